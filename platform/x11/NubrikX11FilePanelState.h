#pragma once

// A save or open dialog while it is up: the name field (UTF-8, typed at its
// end), the folder's files of the allowed types as a list that scrolls, the
// OK and Cancel buttons, where each sits in the dialog (pixels, origin top
// left), and what clicks and keys do to them. Its answer is what a scripted
// one would be: the field's text (a name in the folder or a path), or a
// cancel. No X in it.

#include "platform/cocoa/NubrikPanelScript.h"
#include "platform/cocoa/NubrikPixelRect.h"

#include <string>
#include <vector>

class NubrikX11FilePanelState
{
public:
  enum class Key
  {
    kReturn,
    kEscape,
    kBackspace,
    kUp,
    kDown,
  };

  static constexpr int kWidth = 420;
  static constexpr int kHeight = 340;
  static constexpr int kMargin = 12;
  static constexpr int kLabelHeight = 18;
  static constexpr int kFieldHeight = 26;
  static constexpr int kRowHeight = 20;
  static constexpr int kVisibleRows = 10;
  static constexpr int kButtonWidth = 90;
  static constexpr int kButtonHeight = 28;

  // The panel shown describes; its folder ("~" allowed) is listed now.
  explicit NubrikX11FilePanelState(const NubrikPanelShown& shown);

  bool IsOpenPanel() const { return mOpen; }
  const std::string& Folder() const { return mFolder; }
  const std::string& Field() const { return mField; }
  // The listed file names, sorted.
  const std::vector<std::string>& Files() const { return mFiles; }
  // -1 for none.
  int Selected() const { return mSelected; }
  int FirstVisible() const { return mFirst; }

  NubrikPixelRect LabelBox() const;
  NubrikPixelRect FieldBox() const;
  NubrikPixelRect ListBox() const;
  // Of a listed file, while it is in view (else an empty box).
  NubrikPixelRect RowBox(int file) const;
  NubrikPixelRect OkBox() const;
  NubrikPixelRect CancelBox() const;
  // OK takes a non-empty field.
  bool CanAccept() const;

  // Each returns whether what is shown changed.
  bool Type(const std::string& utf8);
  bool KeyPressed(Key key);
  // clicks: 2 for the second press of a double click.
  bool ButtonPressed(int x, int y, int clicks);
  bool ButtonReleased(int x, int y);
  // Wheel steps, down positive.
  bool Scroll(int steps);
  bool Close();  // the window manager's close: a cancel

  bool Done() const { return mDone; }
  const NubrikPanelAnswer& Answer() const { return mAnswer; }

private:
  void Select(int file);
  void Accept();
  void Cancel();
  bool Allowed(const std::string& name) const;

  bool mOpen;
  std::string mFolder;
  std::vector<std::string> mTypes;
  std::string mField;
  std::vector<std::string> mFiles;
  int mSelected = -1;
  int mFirst = 0;
  enum class Pressed
  {
    kNone,
    kOk,
    kCancel,
  };
  Pressed mPressed = Pressed::kNone;
  bool mDone = false;
  NubrikPanelAnswer mAnswer;
};
