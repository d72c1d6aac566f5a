// The Carbon view component: it exists for hosts that ask for one, and never
// yields a Carbon editor.
#include "framework/au/IPlugAU.h"

#include "framework/Log.h"

#include <memory>
#include <new>

namespace
{
struct CarbonViewRecord
{
  ComponentInstance mCI;
  IPlugAU* mPlug;  // not owned
  // The unit may be closed before its view component.
  std::weak_ptr<const void> mPlugLifetime;
};
}

ComponentResult IPlugAUCarbonViewEntry(ComponentParameters* params, void* storage)
{
  if (!params)
    return badComponentSelector;
  Trace("IPlugAUCarbonViewEntry", __LINE__, "%d", int(params->what));
  auto* record = static_cast<CarbonViewRecord*>(storage);
  switch (params->what)
  {
    case kComponentOpenSelect:
    {
      ComponentInstance ci = ComponentParamArg<ComponentInstance>(params, 0);
      if (!ci)
        return badComponentSelector;
      auto* r = new (std::nothrow) CarbonViewRecord{ci, nullptr, {}};
      if (!r)
        return coreFoundationUnknownErr;
      SetComponentInstanceStorage(ci, r);
      return noErr;
    }
    case kAudioUnitCarbonViewCreateSelect:
    {
      if (!record)
        return badComponentSelector;
      AudioUnit unit = ComponentParamArg<AudioUnit>(params, 0);
      auto* outControl = ComponentParamArg<ControlRef*>(params, 5);
      record->mPlug = unit ? static_cast<IPlugAU*>(GetComponentInstanceStorage(unit)) : nullptr;
      record->mPlugLifetime = record->mPlug ? record->mPlug->GetLifetime() : std::weak_ptr<const void>();
      if (!record->mPlug || !record->mPlug->GetEditor())
        return badComponentSelector;
      // There is no Carbon editor: the control is always null.
      if (outControl)
        *outControl = nullptr;
      return noErr;
    }
    case kComponentCloseSelect:
      // The editor's window closes with the view component, unless the unit
      // went first.
      if (record && !record->mPlugLifetime.expired() && record->mPlug)
        if (IPlugEditor* editor = record->mPlug->GetEditor())
          editor->CloseWindow();
      delete record;
      return noErr;
    default:
      return badComponentSelector;
  }
}
