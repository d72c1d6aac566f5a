#pragma once

#include "gui/IGraphics.h"
#include "platform/wdl/WDL_HeapBuf.h"
#include "platform/wdl/WDL_String.h"

#include <memory>

class CustomCocoaWindow_vNubrik_au;
class IGraphicsCocoa_vNubrik_au;
class NSTimer;
class NSWindow;
struct CGColorSpace;

// The editor object on the Cocoa platform: the view it presents its frame
// buffer in, the platform's menus, text fields, alerts, panels, cursor and
// workspace, and the paths and images of the plug-in's bundle (found by
// mBundleID). Everything but UpdateFPS runs on the main thread.
class IGraphicsMac : public IGraphics
{
public:
  IGraphicsMac(IPlugBase* plug, int w, int h, int fps);
  // Closes an open view first.
  ~IGraphicsMac() override;

  // ---- Platform slots ----
  // Presents the whole frame buffer into the view's drawing context, pixel
  // doubled on a high-resolution screen; false without a view or context.
  bool DrawScreen(const IRECT* rect) override;
  bool MeasureIText(IText* text, const char* str, IRECT* rect) override;
  void EndTextEntry() override;
  // The view takes the new size, and its tooltip areas are registered again
  // for the rescaled controls.
  void Resize(int w, int h, bool keepControls) override;
  bool WindowIsOpen() override;
  const char* GetGUIAPI() override;
  // Type 4: Yes / No, 3: Yes / No / Cancel, 1: the default button / Cancel,
  // else the default button alone. 1 for the default button, 7 for the
  // alternate one, 2 for the other one, 0 else.
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  // Always followed by a release without buttons at the rectangle's top left.
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str,
                       IParam* param) override;
  // Path queries leave path unchanged when the bundle or folder is unknown.
  void HostPath(WDL_String* path) override;
  void PluginPath(WDL_String* path) override;
  void DesktopPath(WDL_String* path) override;
  void AppSupportPath(WDL_String* path) override;
  // action 1 saves, any other opens; extensions separated by blanks. file is
  // "" unless a file was chosen; dir becomes the chosen file's folder.
  void PromptForFile(WDL_String* file, int action, WDL_String* dir, const char* extensions) override;
  bool PromptForColor(IColor* color) override;
  // A text holding "http" opens as a web address, any other as a file, by the
  // workspace (never a shell). False when no address can be made of it or
  // the system refuses it.
  bool OpenURL(const char* url) override;
  // parent: an NSView to add the new view to, or null.
  void* OpenWindow(void* parent) override;
  void AttachToHostWindow(void* hostWindow) override;
  void DetachFromHostWindow() override;
  void CloseWindow() override;
  void* GetWindow() override;
  bool ReservedQuery() override;
  // Any thread; a call from another thread than the main one is carried out
  // on the main thread at its run loop's next turn.
  void UpdateFPS(int fps) override;
  void SetCursorType(int type) override;
  void SetWindowTransparency(int alpha) override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void UpdateTooltips() override;
  // Owned by the caller.
  LICE_IBitmap* OSLoadBitmap(int id, const char* name) override;

  // ---- The bundle ----
  // "dir/name.png" (the extension in any case) is the bundle's resource
  // "name" of type "png"; null when there is no such file or it does not
  // decode.
  std::unique_ptr<LICE_IBitmap> LoadPNGResourceFromBundle(const char* name);
  void* OpenCocoaWindow(void* parent);

  IGraphicsCocoa_vNubrik_au* GetCocoaView() const { return mGraphicsCocoa.get(); }

  // Identifier of the plug-in's bundle.
  WDL_String mBundleID;

private:
  friend class IGraphicsCocoa_vNubrik_au;
  struct MainThreadLink;

  std::shared_ptr<IGraphicsCocoa_vNubrik_au> mGraphicsCocoa;
  CGColorSpace* mColorSpace = nullptr;
  WDL_HeapBuf mRetinaBuffer{4096};
  std::unique_ptr<NSWindow> mHostWindow;
  // The borderless child window AttachToHostWindow puts over the host's.
  std::unique_ptr<CustomCocoaWindow_vNubrik_au> mChildWindow;
  std::shared_ptr<NSTimer> mChildFrontTimer;
  // Lets frame-rate changes from other threads reach this editor on the main
  // thread, or nothing once it is gone.
  std::shared_ptr<MainThreadLink> mMainThreadLink;
};

// ---- Free functions of the binding ----
// The user's Application Support folder; emptied when none is known.
void GetAppSupportPath(WDL_String* path);
// Makes the folder, and any missing folder above it, with mode 0755 under the
// process's own file-creation mask. True when it is a folder afterwards.
bool CreateDirectoryIfMissing(const WDL_String* path);
// The system version as 0x1090 for 10.9; 0 when it cannot be read.
int GetUserOSVersion();
