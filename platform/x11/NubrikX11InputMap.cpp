#include "platform/x11/NubrikX11InputMap.h"

#include <X11/keysym.h>

namespace
{
struct KeyRow
{
  const char* pcKey;
  KeySym keysyms[6];
  NSEventModifierFlags flag;
  const char* editor;
};

// Shift and Control stay what they are: fine adjustment (Shift or Control),
// the audition (a Control-press) and the band menu (Shift-Control) read as
// the editor's help says. Alt is the key in the Option position, and AltGr,
// which like Option gives a keyboard's other characters, is Option too: a
// desktop that takes Alt-drags for itself leaves that one. Super is the key
// in the Command position.
const KeyRow kKeys[] = {
    {"Shift", {XK_Shift_L, XK_Shift_R}, NSShiftKeyMask, "Shift"},
    {"Ctrl", {XK_Control_L, XK_Control_R}, NSControlKeyMask, "Control"},
    {"Alt or AltGr", {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R, XK_ISO_Level3_Shift, XK_Mode_switch},
     NSAlternateKeyMask, "Option"},
    {"Super", {XK_Super_L, XK_Super_R}, NSCommandKeyMask, "Command"},
};

struct ButtonRow
{
  unsigned int button;
  const char* pcButton;
  NubrikX11InputMap::Button role;
  const char* editor;
};

// The middle button is a Command-click, as a desktop that takes Super-clicks
// for itself would otherwise leave none. The wheel steps as the other
// platform's: up and left are positive.
const ButtonRow kButtons[] = {
    {Button1, "left button", {NubrikX11InputMap::Button::kLeft, 0, 0, 0}, "left button"},
    {Button2, "middle button", {NubrikX11InputMap::Button::kLeft, NSCommandKeyMask, 0, 0},
     "left button with Command"},
    {Button3, "right button", {NubrikX11InputMap::Button::kRight, 0, 0, 0}, "right button"},
    {Button4, "wheel up", {NubrikX11InputMap::Button::kWheel, 0, 0, 1}, "wheel step up (+1)"},
    {Button5, "wheel down", {NubrikX11InputMap::Button::kWheel, 0, 0, -1}, "wheel step down (-1)"},
    {6, "wheel left (tilt)", {NubrikX11InputMap::Button::kWheel, 0, 1, 0}, "horizontal step (+1)"},
    {7, "wheel right (tilt)", {NubrikX11InputMap::Button::kWheel, 0, -1, 0}, "horizontal step (-1)"},
};
}  // namespace

NSEventModifierFlags NubrikX11InputMap::FlagOfKeysym(KeySym keysym)
{
  for (const KeyRow& row : kKeys)
    for (const KeySym k : row.keysyms)
      if (k != NoSymbol && k == keysym)
        return row.flag;
  return 0;
}

NubrikX11InputMap::Button NubrikX11InputMap::ButtonOf(unsigned int button)
{
  for (const ButtonRow& row : kButtons)
    if (row.button == button)
      return row.role;
  return Button{};
}

std::string NubrikX11InputMap::Describe()
{
  std::string text = "| PC | editor |\n|---|---|\n";
  for (const KeyRow& row : kKeys)
    text += std::string("| ") + row.pcKey + " | " + row.editor + " |\n";
  for (const ButtonRow& row : kButtons)
    text += std::string("| ") + row.pcButton + " | " + row.editor + " |\n";
  return text;
}
