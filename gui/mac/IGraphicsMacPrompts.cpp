// What the editor asks of the user through the view or the system: menus,
// text fields, alerts, file panels, the colour picker, the workspace.
#include "gui/mac/IGraphicsMac.h"

#include "gui/EMessageBoxType.h"
#include "gui/mac/CocoaCoordinates.h"
#include "gui/mac/IGraphicsCocoa_vNubrik_au.h"
#include "gui/mac/ToNSString.h"
#include "platform/cocoa/CFUserNotification.h"
#include "platform/cocoa/ColorPicker.h"
#include "platform/cocoa/NSOpenPanel.h"
#include "platform/cocoa/NSWorkspace.h"

#include <cstring>
#include <optional>

namespace
{
// Codes ShowMessageBox returns for the button pressed; kResultNone also covers a cancel response
// and an alert that never displayed.
enum EMessageBoxResult
{
  kResultNone = 0,
  kResultDefault = 1,
  kResultOther = 2,
  kResultAlternate = 7
};
// The action value that asks PromptForFile for a save panel; any other value opens an open panel.
constexpr int kPromptSave = 1;
constexpr const char* kStartFolder = "~/Desktop";

// Owns a Core Foundation string made from UTF-8 text and releases it on destruction; copying is
// deleted so no second release happens, and null text leaves the reference null.
class CFText
{
public:
  explicit CFText(const char* text)
    : mRef(text ? CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8) : nullptr)
  {
  }
  ~CFText()
  {
    if (mRef)
      CFRelease(mRef);
  }
  CFText(const CFText&) = delete;
  CFText& operator=(const CFText&) = delete;
  CFStringRef Get() const { return mRef; }

private:
  CFStringRef mRef;
};

// 0 .. 255 and 0 .. 65535.
unsigned short To16Bit(int c)
{
  // Scales by exactly 257, as 65535 is 255 times 257: 128 gives 32896, and From16Bit turns 32896
  // back into 128, so each 8-bit value survives the round trip.
  return static_cast<unsigned short>(c * 65535 / 255);
}
int From16Bit(unsigned short c)
{
  return c * 255 / 65535;
}
}  // namespace

int IGraphicsMac::ShowMessageBox(const char* text, const char* caption, int type)
{
  const CFText header(caption ? caption : "");
  const CFText message(text ? text : "");
  const CFText yes("Yes");
  const CFText no("No");
  const CFText cancel("Cancel");
  CFStringRef defaultButton = nullptr;  // the system's own
  CFStringRef alternateButton = nullptr;
  CFStringRef otherButton = nullptr;
  // OK/Cancel keeps the system's default button and adds Cancel as the alternate; types other than
  // the three listed show the default button alone.
  switch (type & kMessageBoxButtons)
  {
    case kMessageBoxYesNo:
      defaultButton = yes.Get();
      alternateButton = no.Get();
      break;
    case kMessageBoxYesNoCancel:
      defaultButton = yes.Get();
      alternateButton = no.Get();
      otherButton = cancel.Get();
      break;
    case kMessageBoxOKCancel:
      alternateButton = cancel.Get();
      break;
    default:
      break;
  }
  // Starting from the cancel response makes an alert that fails to display return kResultNone.
  CFOptionFlags response = kCFUserNotificationCancelResponse;
  const CFOptionFlags level =
      (type & kMessageBoxError) ? kCFUserNotificationStopAlertLevel : kCFUserNotificationNoteAlertLevel;
  CFUserNotificationDisplayAlert(0, level, nullptr, nullptr, nullptr, header.Get(),
                                 message.Get(), defaultButton, alternateButton, otherButton, &response);
  // The low two bits of the response name the button, whatever other flags come with it.
  switch (response & 3)
  {
    case kCFUserNotificationDefaultResponse: return kResultDefault;
    case kCFUserNotificationAlternateResponse: return kResultAlternate;
    case kCFUserNotificationOtherResponse: return kResultOther;
    default: return kResultNone;
  }
}

IPopupMenu* IGraphicsMac::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect)
{
  ReleaseMouseCapture();
  if (!rect)
    return nullptr;
  IPopupMenu* chosenIn = nullptr;
  if (const auto view = mGraphicsCocoa)
    chosenIn = view->createIPopupMenu(menu, ToViewRect(*rect, mHeight));
  // The menu took the release of the press that opened it.
  IMouseMod none;
  // The release is reported at the rect's top-left corner with no modifiers, whether or not a view
  // showed the menu.
  OnMouseUp(rect->L, rect->T, &none);
  return chosenIn;
}

// Nothing happens without both a view and a rect; the rect is flipped into view coordinates using
// mHeight.
void IGraphicsMac::CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param)
{
  if (const auto view = mGraphicsCocoa)
    if (rect)
      view->createTextEntry(control, param, text, str, ToViewRect(*rect, mHeight));
}

void IGraphicsMac::EndTextEntry()
{
  if (const auto view = mGraphicsCocoa)
    view->endUserInput();
}

void IGraphicsMac::PromptForFile(WDL_String* file, int action, WDL_String* dir, const char* extensions)
{
  if (!file)
    return;
  if (!WindowIsOpen())
  {
    file->Set("");
    return;
  }
  // Read before the file is cleared below, so the caller's file name still seeds the panel.
  const NSString startName = ToNSString(file->Get());
  if (dir && dir->GetLength() == 0)
    dir->Set(kStartFolder);
  const NSString startFolder = ToNSString(dir ? dir->Get() : kStartFolder);
  file->Set("");

  std::vector<NSString> types;
  // Extensions are split on spaces and empty pieces dropped: "wav  aif" gives wav and aif.
  for (const NSString& t : ToNSString(extensions).componentsSeparatedByString(" "))
    if (t.length() > 0)
      types.push_back(t);

  std::shared_ptr<NSSavePanel> panel;
  if (action == kPromptSave)
  {
    panel = NSSavePanel::savePanel();
    panel->setAllowsOtherFileTypes(false);
  }
  else
  {
    const auto open = NSOpenPanel::openPanel();
    open->setCanChooseFiles(true);
    open->setCanChooseDirectories(false);
    open->setResolvesAliases(true);
    panel = open;
  }
  panel->setAllowedFileTypes(types);
  // On cancel the file stays empty, and dir keeps whatever it held, the start folder included.
  if (panel->runModalForDirectory(startFolder, startName) != NSOKButton)
    return;
  const NSString chosen = panel->filename();
  file->Set(chosen.UTF8String());
  if (dir)
  {
    // dir becomes the chosen file's folder with a trailing slash: /tmp/a.wav leaves /tmp/.
    dir->Set(chosen.stringByDeletingLastPathComponent().UTF8String());
    dir->Append("/");
  }
}

bool IGraphicsMac::PromptForColor(IColor* color)
{
  if (!color)
    return false;
  static const unsigned char kPrompt[] = "\x0cSelect Color";
  const RGBColor start{To16Bit(color->R), To16Bit(color->G), To16Bit(color->B)};
  RGBColor chosen{};
  // A cancelled picker returns false with the colour untouched.
  if (!GetColor(Point{-1, -1}, kPrompt, &start, &chosen))
    return false;
  color->R = From16Bit(chosen.red);
  color->G = From16Bit(chosen.green);
  color->B = From16Bit(chosen.blue);
  return true;
}

bool IGraphicsMac::OpenURL(const char* url)
{
  if (!url)
    return false;
  const NSString text = ToNSString(url);
  // A url with "http" anywhere in it is parsed as a URL string; anything else is taken as a file
  // path.
  const std::optional<NSURL> address =
      std::strstr(url, "http") ? NSURL::URLWithString(text) : NSURL::fileURLWithPath(text);
  // Nothing to open is a failure, not a success.
  if (!address)
    return false;
  return NSWorkspace::sharedWorkspace()->openURL(*address);
}
