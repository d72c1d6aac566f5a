/*
 * Lays out an alert and tracks its clicks and keys without touching X. The constructor wraps
 * header and message to the 368 pixels inside the margins and stacks the buttons leftward from the
 * right margin. The input methods end in Press or Close, which set the response and mark the alert
 * done; after that each of them ignores input, so the first answer sticks.
 */
#include "platform/x11/NubrikX11AlertState.h"

#include <algorithm>

NubrikX11AlertState::NubrikX11AlertState(const NubrikAlertShown& shown, const Measure& measure)
{
  const int textWidth = kWidth - 2 * kMargin;
  mHeader = Wrap(shown.header.utf8(), textWidth, measure);
  mMessage = Wrap(shown.message.utf8(), textWidth, measure);
  const std::pair<const NSString*, CFOptionFlags> titles[] = {
      {&shown.defaultButton, kCFUserNotificationDefaultResponse},
      {&shown.alternateButton, kCFUserNotificationAlternateResponse},
      {&shown.otherButton, kCFUserNotificationOtherResponse}};
  // Example: one header line and two message lines give MessageTop 16+18+9=43, buttons at y
  // 43+36+16=95 and a height of 95+28+16=139.
  const int buttonsTop = MessageTop() + int(mMessage.size()) * kLineHeight + kMargin;
  int right = kWidth - kMargin;
  for (const auto& t : titles)
  {
    if (t.first->length() == 0)
      continue;
    // A title measuring 30 pixels gets max(80, 30+32)=80; with right at 384 its box starts at 304,
    // and the next button ends 8 pixels further left.
    const int w = std::max(kButtonMinWidth, measure(t.first->utf8()) + 2 * kButtonPad);
    mButtons.push_back(Button{t.first->utf8(), t.second, NubrikPixelRect{right - w, buttonsTop, w, kButtonHeight}});
    right -= w + kMargin / 2;
  }
  mHeight = buttonsTop + kButtonHeight + kMargin;
}

std::vector<std::string> NubrikX11AlertState::Wrap(const std::string& text, int width, const Measure& measure)
{
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size())
  {
    const std::size_t newline = text.find('\n', start);
    const std::string paragraph = text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    start = newline == std::string::npos ? text.size() : newline + 1;
    std::string line;
    std::size_t at = 0;
    // The <= lets an empty paragraph still yield one empty line, which keeps blank lines between
    // paragraphs; a word wider than width stays whole on its own line.
    while (at <= paragraph.size())
    {
      std::size_t space = paragraph.find(' ', at);
      if (space == std::string::npos)
        space = paragraph.size();
      const std::string word = paragraph.substr(at, space - at);
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && measure(longer) > width)
      {
        lines.push_back(line);
        line = word;
      }
      else
        line = longer;
      at = space + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

int NubrikX11AlertState::MessageTop() const
{
  return kMargin + int(mHeader.size()) * kLineHeight + (mHeader.empty() ? 0 : kLineHeight / 2);
}

int NubrikX11AlertState::ButtonAt(int x, int y) const
{
  for (std::size_t i = 0; i < mButtons.size(); ++i)
    if (mButtons[i].box.Contains(x, y))
      return int(i);
  return -1;
}

void NubrikX11AlertState::Press(const Button& button)
{
  mResponse = button.response;
  mDone = true;
}

bool NubrikX11AlertState::KeyPressed(Key key)
{
  if (mDone || mButtons.empty())
    return false;
  if (key == Key::kReturn)
  {
    Press(mButtons.front());
    return true;
  }
  // Escape prefers a button titled exactly "Cancel", then a lone button; with two or more buttons
  // and none so titled, Escape does nothing.
  for (const Button& b : mButtons)
    if (b.title == "Cancel")
    {
      Press(b);
      return true;
    }
  if (mButtons.size() == 1)
  {
    Press(mButtons.front());
    return true;
  }
  return false;
}

bool NubrikX11AlertState::ButtonPressed(int x, int y)
{
  if (mDone)
    return false;
  const int was = mPressed;
  mPressed = ButtonAt(x, y);
  return mPressed != was;
}

bool NubrikX11AlertState::ButtonReleased(int x, int y)
{
  if (mDone)
    return false;
  const int pressed = mPressed;
  mPressed = -1;
  // A click only counts when released over the button it was pressed on; the return is true
  // whenever something was held, so its highlight is cleared.
  if (pressed >= 0 && ButtonAt(x, y) == pressed)
    Press(mButtons[std::size_t(pressed)]);
  return pressed >= 0;
}

bool NubrikX11AlertState::Close()
{
  if (mDone)
    return false;
  mResponse = kCFUserNotificationCancelResponse;
  mDone = true;
  return true;
}
