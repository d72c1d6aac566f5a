/*
 * Shows the open or save panel as a modal X dialog and returns its answer. Run builds a
 * NubrikX11FilePanelState from what was asked. Input translates wheel, left-button and key events
 * into calls on that state, and Draw repaints the whole fixed-size window from it: the label, the
 * typed field with its caret, the scrolled file list and the two buttons.
 */
#include "platform/x11/NubrikX11FileDialog.h"

#include "platform/x11/NubrikX11FilePanelState.h"
#include "platform/x11/NubrikX11Painter.h"
#include "platform/x11/NubrikX11Surface.h"
#include "platform/x11/NubrikX11TextInput.h"

#include <X11/keysym.h>

#include <cstdlib>

NubrikX11FileDialog::NubrikX11FileDialog(NubrikX11Display& display, NubrikX11Painter& painter,
                                         NubrikX11Window& editor, std::vector<NubrikX11Window*> editors)
  : NubrikX11Dialog(display, editor, std::move(editors)), mPainter(painter)
{
}

NubrikX11FileDialog::~NubrikX11FileDialog() = default;

NubrikPanelAnswer NubrikX11FileDialog::Run(const NubrikPanelShown& shown)
{
  mState = std::make_unique<NubrikX11FilePanelState>(shown);
  // The window's size is fixed by the panel state, and its title says Open or Save.
  if (!RunModal(NubrikX11FilePanelState::kWidth, NubrikX11FilePanelState::kHeight, shown.open ? "Open" : "Save",
                [this] { return mState->Done(); }))
    return NubrikPanelAnswer::Cancel();
  return mState->Answer();
}

bool NubrikX11FileDialog::CloseRequested() { return mState->Close(); }

bool NubrikX11FileDialog::Input(XEvent& event)
{
  using Key = NubrikX11FilePanelState::Key;
  switch (event.type)
  {
    case ButtonPress:
    {
      const XButtonEvent& b = event.xbutton;
      // Wheel buttons scroll the list one step on press: Button5 down, Button4 up.
      if (b.button == Button4 || b.button == Button5)
        return mState->Scroll(b.button == Button5 ? 1 : -1);
      // The click counter turns quick repeated presses into counts of 2 or more, which the state
      // receives with the press.
      return b.button == Button1 && mState->ButtonPressed(b.x, b.y, mClicks.Press(b.button, b.time, b.x, b.y));
    }
    case ButtonRelease:
      return event.xbutton.button == Button1 && mState->ButtonReleased(event.xbutton.x, event.xbutton.y);
    case KeyPress:
    {
      const NubrikX11TextInput::Typed typed = NubrikX11TextInput::Read(event.xkey);
      switch (typed.keysym)
      {
        case XK_Return:
        case XK_KP_Enter: return mState->KeyPressed(Key::kReturn);
        case XK_Escape: return mState->KeyPressed(Key::kEscape);
        case XK_BackSpace: return mState->KeyPressed(Key::kBackspace);
        case XK_Up:
        case XK_KP_Up: return mState->KeyPressed(Key::kUp);
        case XK_Down:
        case XK_KP_Down: return mState->KeyPressed(Key::kDown);
        // Any other key goes to Type with whatever text it produced.
        default: return mState->Type(typed.text);
      }
    }
    default: return false;
  }
}

void NubrikX11FileDialog::Draw()
{
  using P = NubrikX11Painter;
  const NubrikX11FilePanelState& s = *mState;
  LICE_IBitmap& canvas = Surface().Canvas();
  P::Fill(canvas, NubrikPixelRect{0, 0, s.kWidth, s.kHeight}, P::kBackground);
  mPainter.Text(canvas, s.IsOpenPanel() ? "Open a file of " + s.Folder() + ", or type its path:"
                                        : "Save as, in " + s.Folder() + ":",
                s.LabelBox(), P::kText, P::Align::kLeft);

  const NubrikPixelRect field = s.FieldBox();
  P::Fill(canvas, field, P::kField);
  P::Frame(canvas, field, P::kBorder);
  // The end of a long name stays in view, with the caret after it.
  const int room = field.width - 12;
  std::string shown = s.Field();
  // Drops whole UTF-8 characters from the front until the rest fits; cut skips continuation bytes,
  // so for "é" (C3 A9) cut ends at 2 and both bytes go together.
  while (!shown.empty() && mPainter.TextWidth(shown) > room)
  {
    std::size_t cut = 1;
    while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
      ++cut;
    shown.erase(0, cut);
  }
  const NubrikPixelRect text{field.x + 5, field.y, field.width - 10, field.height};
  mPainter.Text(canvas, shown, text, P::kText, P::Align::kLeft);
  // The caret is a 1-pixel line just after the visible text, inset 5 pixels top and bottom.
  P::Fill(canvas, NubrikPixelRect{text.x + mPainter.TextWidth(shown) + 1, field.y + 5, 1, field.height - 10}, P::kText);

  const NubrikPixelRect list = s.ListBox();
  P::Fill(canvas, list, P::kField);
  P::Frame(canvas, list, P::kBorder);
  // Rows run from the first visible file and stop at the first whose box has zero width.
  for (int f = s.FirstVisible(); f < int(s.Files().size()); ++f)
  {
    const NubrikPixelRect row = s.RowBox(f);
    if (row.width == 0)
      break;
    const bool lit = f == s.Selected();
    if (lit)
      P::Fill(canvas, row, P::kHighlight);
    mPainter.Text(canvas, s.Files()[std::size_t(f)], NubrikPixelRect{row.x + 6, row.y, row.width - 12, row.height},
                  lit ? P::kHighlightText : P::kText, P::Align::kLeft);
  }

  const struct
  {
    NubrikPixelRect box;
    const char* title;
    bool enabled;
  } buttons[] = {{s.CancelBox(), "Cancel", true}, {s.OkBox(), s.IsOpenPanel() ? "Open" : "Save", s.CanAccept()}};
  for (const auto& b : buttons)
  {
    P::Fill(canvas, b.box, P::kButton);
    P::Frame(canvas, b.box, P::kBorder);
    mPainter.Text(canvas, b.title, b.box, b.enabled ? P::kText : P::kGrayText, P::Align::kCentre);
  }
}
