#include "platform/x11/NubrikX11Alert.h"

#include "platform/x11/NubrikX11AlertState.h"
#include "platform/x11/NubrikX11Display.h"
#include "platform/x11/NubrikX11ModalLoop.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11Surface.h"
#include "platform/x11/NubrikX11TextInput.h"
#include "platform/x11/NubrikX11Window.h"

#include <X11/keysym.h>

NubrikX11Alert::NubrikX11Alert(NubrikX11Display& display, NubrikX11Painter& painter, NubrikX11Window& editor,
                               std::vector<NubrikX11Window*> editors)
  : mDisplay(display), mPainter(painter), mEditor(editor), mEditors(std::move(editors))
{
}

NubrikX11Alert::~NubrikX11Alert() = default;

NubrikAlertAnswer NubrikX11Alert::Run(const NubrikAlertShown& shown)
{
  mState = std::make_unique<NubrikX11AlertState>(shown,
                                                 [this](const std::string& text) { return mPainter.TextWidth(text); });
  mSurface = NubrikX11Surface::Create(mDisplay, NubrikX11Surface::Kind::kDialog, mEditor.XWindow(), 0, 0,
                                      mState->Width(), mState->Height(),
                                      shown.header.length() > 0 ? shown.header.utf8() : std::string("Nubrik"));
  if (!mSurface)
    return NubrikAlertAnswer::Response(kCFUserNotificationDefaultResponse);
  Draw();
  NubrikX11ModalLoop loop(mDisplay, mEditors);
  loop.Run([this](const XEvent& e) { return e.xany.window == mSurface->XWindow(); },
           [this](XEvent& e) { Handle(e); }, [this] { return mState->Done(); });
  mSurface.reset();
  NubrikX11TextInput::ReturnFocus(mDisplay.XDisplay(), mEditor.XWindow());
  return mState->Answer();
}

void NubrikX11Alert::Handle(XEvent& event)
{
  bool changed = false;
  switch (event.type)
  {
    case Expose:
      if (event.xexpose.count == 0)
        mSurface->Present();
      return;
    case MapNotify: NubrikX11TextInput::TakeFocus(mDisplay.XDisplay(), mSurface->XWindow()); return;
    case ClientMessage: changed = mSurface->IsCloseRequest(event) && mState->Close(); break;
    case ButtonPress:
      if (event.xbutton.button == Button1)
        changed = mState->ButtonPressed(event.xbutton.x, event.xbutton.y);
      break;
    case ButtonRelease:
      if (event.xbutton.button == Button1)
        changed = mState->ButtonReleased(event.xbutton.x, event.xbutton.y);
      break;
    case KeyPress:
    {
      const KeySym keysym = NubrikX11TextInput::Read(event.xkey).keysym;
      if (keysym == XK_Return || keysym == XK_KP_Enter)
        changed = mState->KeyPressed(NubrikX11AlertState::Key::kReturn);
      else if (keysym == XK_Escape)
        changed = mState->KeyPressed(NubrikX11AlertState::Key::kEscape);
      break;
    }
    default: return;
  }
  if (changed && !mState->Done())
  {
    Draw();
    mSurface->Present();
  }
}

void NubrikX11Alert::Draw()
{
  using P = NubrikX11Painter;
  const NubrikX11AlertState& s = *mState;
  LICE_IBitmap& canvas = mSurface->Canvas();
  P::Fill(canvas, NubrikX11Box{0, 0, s.Width(), s.Height()}, P::kBackground);
  const int textWidth = s.Width() - 2 * s.kMargin;
  int y = s.kMargin;
  for (const std::string& line : s.HeaderLines())
  {
    mPainter.Text(canvas, line, NubrikX11Box{s.kMargin, y, textWidth, s.kLineHeight}, P::kText, P::Align::kLeft);
    y += s.kLineHeight;
  }
  y = s.MessageTop();
  for (const std::string& line : s.MessageLines())
  {
    mPainter.Text(canvas, line, NubrikX11Box{s.kMargin, y, textWidth, s.kLineHeight}, P::kText, P::Align::kLeft);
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
