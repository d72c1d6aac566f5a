/*
 * Shows an alert in a modal X dialog and returns the response of the button chosen. Run builds a
 * NubrikX11AlertState, which wraps the text and places the buttons using the painter's text
 * widths. It then hands the state's size and its Done test to the dialog's modal loop. While that
 * loop runs, Input turns left-button, Return and Escape events into state calls and Draw paints
 * the canvas from the state, so the state must exist before RunModal starts.
 */
#include "platform/x11/NubrikX11Alert.h"

#include "platform/x11/NubrikX11AlertState.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11Surface.h"
#include "platform/x11/NubrikX11TextInput.h"

#include <X11/keysym.h>

NubrikX11Alert::NubrikX11Alert(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                               std::vector<NubrikX11Window*> editors)
  : NubrikX11Dialog(display, editor, std::move(editors)), mPainter(painter)
{
}

NubrikX11Alert::~NubrikX11Alert() = default;

NubrikAlertAnswer NubrikX11Alert::Run(const NubrikAlertShown& shown)
{
  // The state measures text with this painter, so its wrapping matches what Draw renders; a fresh
  // state for each Run clears any earlier answer.
  mState = std::make_unique<NubrikX11AlertState>(shown,
                                                 [this](const std::string& text) { return mPainter.TextWidth(text); });
  const std::string title = shown.header.length() > 0 ? shown.header.utf8() : std::string("Nubrik");
  // When no dialog window could be created, the default button's response is returned without
  // asking.
  if (!RunModal(mState->Width(), mState->Height(), title, [this] { return mState->Done(); }))
    return NubrikAlertAnswer::Response(kCFUserNotificationDefaultResponse);
  return mState->Answer();
}

bool NubrikX11Alert::CloseRequested() { return mState->Close(); }

bool NubrikX11Alert::Input(XEvent& event)
{
  switch (event.type)
  {
    case ButtonPress:
      // Only the left button counts; the state's return says whether the pressed highlight changed
      // and a redraw is needed.
      return event.xbutton.button == Button1 && mState->ButtonPressed(event.xbutton.x, event.xbutton.y);
    case ButtonRelease:
      return event.xbutton.button == Button1 && mState->ButtonReleased(event.xbutton.x, event.xbutton.y);
    case KeyPress:
    {
      const KeySym keysym = NubrikX11TextInput::Read(event.xkey).keysym;
      if (keysym == XK_Return || keysym == XK_KP_Enter)
        return mState->KeyPressed(NubrikX11AlertState::Key::kReturn);
      if (keysym == XK_Escape)
        return mState->KeyPressed(NubrikX11AlertState::Key::kEscape);
      return false;
    }
    default: return false;
  }
}

void NubrikX11Alert::Draw()
{
  using P = NubrikX11Painter;
  const NubrikX11AlertState& s = *mState;
  LICE_IBitmap& canvas = Surface().Canvas();
  P::Fill(canvas, NubrikPixelRect{0, 0, s.Width(), s.Height()}, P::kBackground);
  const int textWidth = s.Width() - 2 * s.kMargin;
  int y = s.kMargin;
  for (const std::string& line : s.HeaderLines())
  {
    mPainter.Text(canvas, line, NubrikPixelRect{s.kMargin, y, textWidth, s.kLineHeight}, P::kText, P::Align::kLeft);
    y += s.kLineHeight;
  }
  y = s.MessageTop();
  for (const std::string& line : s.MessageLines())
  {
    mPainter.Text(canvas, line, NubrikPixelRect{s.kMargin, y, textWidth, s.kLineHeight}, P::kText, P::Align::kLeft);
    y += s.kLineHeight;
  }
  for (std::size_t i = 0; i < s.Buttons().size(); ++i)
  {
    const NubrikX11AlertState::Button& b = s.Buttons()[i];
    P::Fill(canvas, b.box, int(i) == s.Pressed() ? P::kButtonPressed : P::kButton);
    // The default button, which Return presses, stands out.
    P::Frame(canvas, b.box, i == 0 ? P::kHighlight : P::kBorder);
    mPainter.Text(canvas, b.title, b.box, P::kText, P::Align::kCentre);
  }
}
