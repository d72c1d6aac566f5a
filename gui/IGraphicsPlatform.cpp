// The platform slots of an editor without a window system: there is no view
// to present to, no menu or field to show and no resource to load. A
// platform binding overrides them.
#include "gui/IGraphics.h"

bool IGraphics::DrawScreen(const IRECT*)
{
  return false;
}

void IGraphics::EndTextEntry() {}

bool IGraphics::WindowIsOpen()
{
  return GetWindow() != nullptr;
}

const char* IGraphics::GetGUIAPI()
{
  return "";
}

int IGraphics::ShowMessageBox(const char*, const char*, int)
{
  return 0;
}

IPopupMenu* IGraphics::CreateIPopupMenu(IPopupMenu*, IRECT*)
{
  return nullptr;
}

void IGraphics::CreateTextEntry(IControl*, IText*, IRECT*, const char*, IParam*) {}

void IGraphics::HostPath(WDL_String*) {}

void IGraphics::PluginPath(WDL_String*) {}

void IGraphics::DesktopPath(WDL_String*) {}

void IGraphics::AppSupportPath(WDL_String*) {}

void IGraphics::PromptForFile(WDL_String* file, int, WDL_String*, const char*)
{
  // No window: nothing chosen.
  if (file)
    file->Set("");
}

bool IGraphics::PromptForColor(IColor*)
{
  return false;
}

bool IGraphics::OpenURL(const char*)
{
  return false;
}

void* IGraphics::OpenWindow(void*)
{
  return nullptr;
}

void* IGraphics::OpenCarbonWindow(void*, void*, int, int)
{
  return nullptr;
}

void IGraphics::AttachToHostWindow(void*) {}

void IGraphics::DetachFromHostWindow() {}

void IGraphics::CloseWindow() {}

void* IGraphics::GetWindow()
{
  return nullptr;
}

bool IGraphics::ReservedQuery()
{
  return false;
}

void IGraphics::UpdateFPS(int) {}

void IGraphics::SetCursorType(int) {}

void IGraphics::SetWindowTransparency(int) {}

void IGraphics::HideMouseCursor() {}

void IGraphics::ShowMouseCursor() {}

void IGraphics::UpdateTooltips() {}

LICE_IBitmap* IGraphics::OSLoadBitmap(int, const char*)
{
  return nullptr;
}
