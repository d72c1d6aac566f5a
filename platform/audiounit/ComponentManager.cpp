/*
 * Host-side component registry and instance lifecycle. Registered records stay in a mutex-guarded
 * vector until exit, so Component pointers never dangle, and unregistering only clears a flag that
 * look-up skips. Opening allocates an instance record, adds it to the set of open instances, then
 * calls the entry with the Open selector. Closing removes it from that set, calls Close and frees
 * it. Dispatch calls go straight through the entry and storage held in the instance.
 */
#include "platform/audiounit/ComponentRecords.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace
{
// Host-side state: registered components (kept until exit so that instances
// and Component values never dangle) and the instances that are open.
struct Registry
{
  std::mutex mutex;
  std::vector<std::unique_ptr<ComponentRecord>> components;
  std::set<ComponentInstanceRecord*> instances;
};

Registry& TheRegistry()
{
  static Registry r;
  return r;
}

// A zero type, subtype or manufacturer matches anything. Flags are compared only under the mask,
// so a mask of 0 accepts every flag value.
bool Matches(const ComponentDescription& d, const ComponentDescription& looking)
{
  if (looking.componentType && looking.componentType != d.componentType)
    return false;
  if (looking.componentSubType && looking.componentSubType != d.componentSubType)
    return false;
  if (looking.componentManufacturer && looking.componentManufacturer != d.componentManufacturer)
    return false;
  return (d.componentFlags & looking.componentFlagsMask) ==
         (looking.componentFlags & looking.componentFlagsMask);
}

// Accepts either a component or an instance cast to Component, told apart by the leading kind
// word; any other kind gives null.
const ComponentRecord* RecordOf(Component c)
{
  if (!c)
    return nullptr;
  if (c->kind == kNubrikComponentKind)
    return c;
  const auto* inst = reinterpret_cast<const ComponentInstanceRecord*>(c);
  if (inst->kind == kNubrikInstanceKind)
    return inst->component;
  return nullptr;
}

// Checks only the kind word, not membership in the set of open instances.
bool Live(ComponentInstance ci) { return ci && ci->kind == kNubrikInstanceKind; }
}  // namespace

Component NubrikRegisterComponent(const ComponentDescription* desc, ComponentRoutine entry, const char* name)
{
  if (!desc || !entry)
    return nullptr;
  auto rec = std::make_unique<ComponentRecord>();
  rec->desc = *desc;
  rec->entry = entry;
  rec->name = name ? name : "";
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.components.push_back(std::move(rec));
  // The pointer stays valid because records are never removed from the vector.
  return r.components.back().get();
}

OSErr UnregisterComponent(Component component)
{
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& c : r.components)
    if (c.get() == component && c->registered)
    {
      c->registered = false;
      return noErr;
    }
  return invalidComponentID;
}

Component FindNextComponent(Component previous, ComponentDescription* looking)
{
  ComponentDescription any{};
  const ComponentDescription& l = looking ? *looking : any;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.components.begin();
  if (previous)
  {
    it = std::find_if(r.components.begin(), r.components.end(),
                      [previous](const auto& c) { return c.get() == previous; });
    // A previous value not found in the registry ends the walk. An unregistered one still serves
    // as a position, because the search compares addresses only.
    if (it == r.components.end())
      return nullptr;
    ++it;
  }
  for (; it != r.components.end(); ++it)
    if ((*it)->registered && Matches((*it)->desc, l))
      return it->get();
  return nullptr;
}

long CountComponents(ComponentDescription* looking)
{
  long n = 0;
  // Each step searches again from the start and takes the lock, so counting n matches costs O(n²).
  for (Component c = FindNextComponent(nullptr, looking); c; c = FindNextComponent(c, looking))
    ++n;
  return n;
}

OSErr GetComponentInfo(Component component, ComponentDescription* desc, Handle, Handle, Handle)
{
  const ComponentRecord* rec = RecordOf(component);
  if (!rec)
    return OSErr(invalidComponentID);
  if (desc)
    *desc = rec->desc;
  return noErr;
}

bool NubrikGetComponentName(Component component, char* name, size_t size)
{
  const ComponentRecord* rec = RecordOf(component);
  if (!rec || !name || size == 0)
    return false;
  // Copies are truncated to fit: with size 4 and the name "Reverb", 3 bytes "Rev" are copied and
  // then the NUL.
  const size_t n = std::min(size - 1, rec->name.size());
  std::memcpy(name, rec->name.data(), n);
  name[n] = '\0';
  return true;
}

OSStatus OpenAComponent(Component component, ComponentInstance* instance)
{
  if (instance)
    *instance = nullptr;
  if (!instance || !component || component->kind != kNubrikComponentKind)
    return invalidComponentID;
  auto* ci = new ComponentInstanceRecord;
  ci->component = component;
  ci->entry = component->entry;
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The lock is released before the entry runs, so an entry that calls back into registry
    // functions does not deadlock on the non-recursive mutex.
    r.instances.insert(ci);
  }
  // The entry may call SetComponentInstanceStorage on ci during Open.
  ComponentParameters p = ComponentParamsMake(kComponentOpenSelect, ci);
  // Storage is still null at Open, so the entry gets nullptr.
  const ComponentResult result = ci->entry(&p, nullptr);
  if (result != noErr)
  {
    {
      Registry& r = TheRegistry();
      std::lock_guard<std::mutex> lock(r.mutex);
      r.instances.erase(ci);
    }
    ci->kind = kNubrikClosedKind;
    delete ci;
    return result;
  }
  *instance = ci;
  return noErr;
}

ComponentInstance OpenComponent(Component component)
{
  ComponentInstance ci = nullptr;
  return OpenAComponent(component, &ci) == noErr ? ci : nullptr;
}

OSStatus CloseComponent(ComponentInstance instance)
{
  {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // An unknown or already-closed instance is not in the set, so the call returns
    // badComponentInstance without touching it.
    if (!r.instances.erase(instance))
      return badComponentInstance;
  }
  ComponentParameters p = ComponentParamsMake(kComponentCloseSelect, instance);
  // The Close result is passed back, but the instance is freed either way.
  const ComponentResult result = instance->entry(&p, instance->storage);
  instance->kind = kNubrikClosedKind;
  delete instance;
  return result;
}

void* GetComponentInstanceStorage(ComponentInstance instance) { return Live(instance) ? instance->storage : nullptr; }

void SetComponentInstanceStorage(ComponentInstance instance, void* storage)
{
  if (Live(instance))
    instance->storage = storage;
}

Component NubrikGetInstanceComponent(ComponentInstance instance)
{
  return Live(instance) ? instance->component : nullptr;
}

ComponentResult CallComponentDispatch(ComponentInstance instance, ComponentParameters* params)
{
  if (!Live(instance) || !params)
    return badComponentInstance;
  // The entry was copied at open, so calls keep working after the component is unregistered.
  return instance->entry(params, instance->storage);
}

long GetComponentVersion(ComponentInstance instance)
{
  return NubrikCallComponent(instance, kComponentVersionSelect);
}

long ComponentFunctionImplemented(ComponentInstance instance, SInt16 selector)
{
  return NubrikCallComponent(instance, kComponentCanDoSelect, selector);
}
