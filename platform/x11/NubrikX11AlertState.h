#pragma once

// An alert while it is up: its header and message broken into lines that fit,
// its buttons (default rightmost, then alternate, then other), where each
// sits (pixels, origin top left), and what clicks and keys do. Return presses
// the default button; Escape the one titled "Cancel", else the only button.
// No X in it.

#include "platform/cocoa/CFUserNotification.h"
#include "platform/cocoa/NubrikPixelRect.h"

#include <functional>
#include <string>
#include <vector>

class NubrikX11AlertState
{
public:
  using Measure = std::function<int(const std::string& text)>;

  enum class Key
  {
    kReturn,
    kEscape,
  };

  struct Button
  {
    std::string title;
    CFOptionFlags response;
    NubrikPixelRect box;
  };

  static constexpr int kWidth = 400;
  static constexpr int kMargin = 16;
  static constexpr int kLineHeight = 18;
  static constexpr int kButtonMinWidth = 80;
  static constexpr int kButtonHeight = 28;
  static constexpr int kButtonPad = 16;  // each side of a title

  NubrikX11AlertState(const NubrikAlertShown& shown, const Measure& measure);

  int Width() const { return kWidth; }
  int Height() const { return mHeight; }
  // The header's lines, then the message's.
  const std::vector<std::string>& HeaderLines() const { return mHeader; }
  const std::vector<std::string>& MessageLines() const { return mMessage; }
  int MessageTop() const;
  const std::vector<Button>& Buttons() const { return mButtons; }
  // The button held down, -1 for none.
  int Pressed() const { return mPressed; }

  bool KeyPressed(Key key);
  bool ButtonPressed(int x, int y);
  bool ButtonReleased(int x, int y);
  bool Close();

  bool Done() const { return mDone; }
  NubrikAlertAnswer Answer() const { return NubrikAlertAnswer::Response(mResponse); }

private:
  // text in lines no wider than width, broken at spaces where it can be.
  static std::vector<std::string> Wrap(const std::string& text, int width, const Measure& measure);
  int ButtonAt(int x, int y) const;
  void Press(const Button& button);

  std::vector<std::string> mHeader;
  std::vector<std::string> mMessage;
  std::vector<Button> mButtons;
  int mHeight = 0;
  int mPressed = -1;
  bool mDone = false;
  CFOptionFlags mResponse = kCFUserNotificationCancelResponse;
};
