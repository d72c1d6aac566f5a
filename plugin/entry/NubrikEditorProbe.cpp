// The editor's controls for test hosts (NubrikEditorProbe.h).
#include "plugin/entry/NubrikEditorProbe.h"

#include "framework/au/IPlugAU.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace
{
// Demangles the control's dynamic type name. The unique_ptr frees the demangler's buffer with
// std::free, and if demangling fails the raw mangled name is returned.
std::string ClassName(const IControl& control)
{
  const char* mangled = typeid(control).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}
}  // namespace

extern "C" __attribute__((visibility("default"))) bool Nubrik_EditorControls(AudioUnit unit, int* width, int* height,
                                                                             NubrikControlVisitor visit, void* context)
{
  // The IPlugAU instance comes from the component's instance storage. If there is no plug-in or no
  // open editor, the function returns false.
  const auto* plug = static_cast<IPlugAU*>(GetComponentInstanceStorage(unit));
  IGraphics* gui = plug ? plug->GetGUI() : nullptr;
  if (!gui)
    return false;
  if (width)
    *width = gui->Width();
  if (height)
    *height = gui->Height();
  // Without a visitor, the size is still reported and true is returned. Each record's strings
  // point into locals, so they are valid only during that record's visit call.
  for (int i = 0; visit && i < gui->NControls(); ++i)
  {
    const IControl* c = gui->GetControl(i);
    const std::string className = ClassName(*c);
    const IRECT& r = c->GetRECT();
    const NubrikControlRecord record{
        i, className.c_str(), r.L, r.T, r.R, r.B, c->ParamIdx(), c->IsHidden(), c->IsGrayed(), c->GetTooltip()};
    visit(context, &record);
  }
  return true;
}
