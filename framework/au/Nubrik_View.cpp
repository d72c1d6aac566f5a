#include "framework/au/Nubrik_View.h"

#include "framework/Log.h"
#include "framework/au/IPlugAU.h"
#include "platform/cocoa/NSView.h"

std::shared_ptr<NSView> Nubrik_View::uiViewForAudioUnit(AudioUnit unit, NSSize)
{
  Trace("Nubrik_View::uiViewForAudioUnit", __LINE__, "%p", static_cast<void*>(unit));
  mPlug = static_cast<IPlugAU*>(GetComponentInstanceStorage(unit));
  IPlugEditor* editor = mPlug ? mPlug->GetEditor() : nullptr;
  if (!editor)
    return nullptr;
  auto* opened = static_cast<NSView*>(editor->OpenWindow(nullptr));
  const std::shared_ptr<NSView> view = opened ? opened->shared_from_this() : nullptr;
  mPlug->OnGUIOpen();
  return view;
}
