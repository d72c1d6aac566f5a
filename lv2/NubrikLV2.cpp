#include "lv2/NubrikLV2.h"

#include "lv2/LV2PortRecord.h"
#include "lv2/NubrikLV2URIs.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Parameters applied off the audio thread when the host has a worker: those
// whose change rebuilds part of the plug-in (the resamplers, the analysers'
// transforms, the editor's size, the main meters' windows, the loudness
// matcher), those that reset the analysers, whose lock the editor's analysis
// holds for a whole transform (Analyzer Mode and Speed change only what the
// editor shows), and those whose change may set other parameters through the
// editor's controls, which tell the editor and every listener (the solo
// switches bands' solo off; a band's activity or channel mode, and the curve
// buttons, change which curves show while the editor's mouse is down).
constexpr const char* kWorkerParameters[] = {"OS Mode",         "HiRes Analyzer",   "GUI Scale",
                                             "Main Meter Mode", "Pelvo Lite Mode",  "Analyzer Mode",
                                             "Analyzer Speed",  "Show Curve All",   "Show Curve Left",
                                             "Show Curve Right", "Show Curve Mid",  "Show Curve Side",
                                             "Show only selected curve", "Solo"};
constexpr const char* kWorkerBandParameters[] = {"Active ", "ChMode "};

bool AppliedOnWorker(const std::string& name)
{
  if (std::any_of(std::begin(kWorkerParameters), std::end(kWorkerParameters),
                  [&](const char* n) { return name == n; }))
    return true;
  return std::any_of(std::begin(kWorkerBandParameters), std::end(kWorkerBandParameters), [&](const char* prefix) {
    const size_t n = std::strlen(prefix);
    return name.size() == n + 1 && name.compare(0, n, prefix) == 0 && name[n] >= '1' && name[n] <= '9';
  });
}

const void* Feature(const LV2_Feature* const* features, const char* uri)
{
  for (; features && *features; ++features)
    if (std::strcmp((*features)->URI, uri) == 0)
      return (*features)->data;
  return nullptr;
}

// The block lengths the host announces: its largest, else its usual one.
uint32_t SliceFromOptions(const LV2_Options_Option* options, LV2_URID_Map* map)
{
  if (!options)
    return NubrikLV2::kDefaultSlice;
  const LV2_URID atomInt = map->map(map->handle, LV2_ATOM__Int);
  const LV2_URID maxKey = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID nominalKey = map->map(map->handle, LV2_BUF_SIZE__nominalBlockLength);
  int32_t maxLength = 0;
  int32_t nominal = 0;
  for (const LV2_Options_Option* o = options; o->key || o->value; ++o)
  {
    if (o->type != atomInt || o->size != sizeof(int32_t) || !o->value)
      continue;
    if (o->key == maxKey)
      maxLength = *static_cast<const int32_t*>(o->value);
    else if (o->key == nominalKey)
      nominal = *static_cast<const int32_t*>(o->value);
  }
  const int32_t slice = maxLength > 0 ? maxLength : (nominal > 0 ? nominal : int32_t(NubrikLV2::kDefaultSlice));
  return uint32_t(std::min<int32_t>(slice, NubrikLV2::kMaxSlice));
}

std::string BundleFolder(const char* bundlePath)
{
  std::string folder = bundlePath ? bundlePath : "";
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  return folder;
}
}  // namespace

std::unique_ptr<NubrikLV2> NubrikLV2::Create(double sampleRate, const char* bundlePath,
                                             const LV2_Feature* const* features, const ComponentLinks& component)
{
  auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(Feature(features, LV2_URID__map)));
  const LV2Log log(static_cast<LV2_Log_Log*>(const_cast<void*>(Feature(features, LV2_LOG__log))), map);
  if (!(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate))
  {
    log.Error("Nubrik: a sample rate of %g Hz is not supported (8000 to 768000 Hz)\n", sampleRate);
    return nullptr;
  }
  // Options and state need the host's URIs; a host without them (a plain
  // file processor) still runs the plug-in.
  const uint32_t slice =
      map ? SliceFromOptions(static_cast<const LV2_Options_Option*>(Feature(features, LV2_OPTIONS__options)), map)
          : kDefaultSlice;
  const auto* worker = static_cast<const LV2_Worker_Schedule*>(Feature(features, LV2_WORKER__schedule));
  try
  {
    auto unit = std::make_unique<HostUnit>(BundleFolder(bundlePath), component.entry);
    unit->Configure(sampleRate, true, slice);
    const LV2_URID stateKey = map ? map->map(map->handle, kNubrikLV2StateKey) : 0;
    const LV2_URID portsKey = map ? map->map(map->handle, kNubrikLV2PortsKey) : 0;
    const LV2_URID stringType = map ? map->map(map->handle, LV2_ATOM__String) : 0;
    return std::unique_ptr<NubrikLV2>(
        new NubrikLV2(std::move(unit), log, stateKey, portsKey, stringType, slice, worker, component));
  }
  catch (const std::exception& e)
  {
    log.Error("Nubrik: %s\n", e.what());
    return nullptr;
  }
}

NubrikLV2::NubrikLV2(std::unique_ptr<HostUnit> unit, const LV2Log& log, LV2_URID stateKey, LV2_URID portsKey,
                     LV2_URID stringType, uint32_t slice, const LV2_Worker_Schedule* worker,
                     const ComponentLinks& component)
  : mUnit(std::move(unit)),
    mLayout(mUnit->Parameters()),
    mLog(log),
    mStateKey(stateKey),
    mPortsKey(portsKey),
    mStringType(stringType),
    mSlice(slice),
    mWorker(worker),
    mReadings(component.readings),
    mRenderLock(component.renderLock),
    mEditorValues(mLayout.NumControls())
{
  const uint32_t n = mLayout.NumControls();
  mControls.assign(n, nullptr);
  // Every control's settings together set each parameter once.
  mEvents.assign(mLayout.NumParameters(), AudioUnitParameterEvent{});
  mOnWorker.assign(n, false);
  mSeen.assign(n, 0.0f);
  mInEffect = std::make_unique<std::atomic<float>[]>(n);
  mRestoredRecord = std::make_unique<std::atomic<float>[]>(n);
  mRecordCopy.assign(n, 0.0f);
  for (uint32_t i = 0; i < n; ++i)
  {
    const HostUnit::ParameterDesc& p = mLayout.Control(i);
    // The component starts at the parameters' defaults, as the ports do.
    mSeen[i] = p.mDefault;
    mInEffect[i].store(p.mDefault, std::memory_order_relaxed);
    mOnWorker[i] = AppliedOnWorker(p.mName);
  }
  // Without a worker run() does set-up work, and takes the latency too.
  if (!mWorker)
    mRenderLock.takeLatency(mUnit->Unit());
}

NubrikLV2::~NubrikLV2() = default;

void NubrikLV2::ConnectPort(uint32_t port, void* data)
{
  if (port < LV2PortLayout::kNumAudioPorts)
    mAudio[port] = static_cast<float*>(data);
  else if (port < mLayout.LatencyPort())
    mControls[port - LV2PortLayout::kFirstControl] = static_cast<const float*>(data);
  else if (port == mLayout.LatencyPort())
    mLatencyPort = static_cast<float*>(data);
  else if (port < mLayout.NumPorts())
    mMeterPorts[port - mLayout.MeterPort(0)] = static_cast<float*>(data);
}

// As the component's Initialize and Reset: the settings stay, and so does
// what its filters and delay lines hold (its Reset rebuilds only for a new
// rate or block length).
void NubrikLV2::Activate()
{
  // The component's initialise runs the handler over every parameter: a
  // host's doing, never an editor gesture, whatever mouse state the editor
  // last saw (which would have the curve buttons follow the bands).
  const HostWork hold(*this, true);
  if (mUnit->IsInitialized())
    mUnit->Reset();
  else if (OSStatus err = mUnit->Initialize())
    mLog.Error("Nubrik: the plug-in does not initialise (error %d)\n", int(err));
}

void NubrikLV2::Deactivate() { mUnit->Uninitialize(); }

NubrikLV2::HostWork::HostWork(const NubrikLV2& shell, bool setUp)
  : mLock(shell.mRenderLock), mUnit(shell.mUnit->Unit())
{
  mLock.enterHostWork(mUnit, setUp);
}

NubrikLV2::HostWork::~HostWork() { mLock.leaveHostWork(mUnit); }

bool NubrikLV2::TakeRestore()
{
  const uint32_t sequence = mRestoreSequence.load(std::memory_order_acquire);
  if (sequence == mTakenSequence)
    return true;
  if (sequence % 2 != 0)
    return false;
  const RestoreKind kind = mRestoredKind.load(std::memory_order_relaxed);
  const uint32_t n = mLayout.NumControls();
  for (uint32_t i = 0; i < n; ++i)
    mRecordCopy[i] = mRestoredRecord[i].load(std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_acquire);
  // Another restore began meanwhile: take that one when it is whole.
  if (mRestoreSequence.load(std::memory_order_relaxed) != sequence)
    return false;
  mTakenSequence = sequence;
  if (kind == RestoreKind::kRecord)
  {
    // What the editor sent before is no echo of anything now: the record
    // says what each port stands for.
    mEditorValues.Clear();
    std::copy(mRecordCopy.begin(), mRecordCopy.end(), mSeen.begin());
    return true;
  }
  // Nothing recorded: the ports as they are now say the same as the
  // document.
  for (uint32_t i = 0; i < n; ++i)
  {
    const float* port = mControls[i];
    const float value = port ? *port : std::nanf("");
    if (!std::isnan(value) && value != mSeen[i])
    {
      mEditorValues.IsEcho(i, value);
      mSeen[i] = value;
    }
    mInEffect[i].store(mSeen[i], std::memory_order_relaxed);
  }
  return true;
}

void NubrikLV2::ApplyControls()
{
  if (!TakeRestore())
    return;
  UInt32 n = 0;
  for (uint32_t i = 0; i < mControls.size(); ++i)
  {
    const float* port = mControls[i];
    if (!port)
      continue;
    const float value = *port;
    if (std::isnan(value))
      continue;
    if (value == mSeen[i])
    {
      mEditorValues.Settle(i, value);
      continue;
    }
    mSeen[i] = value;
    // The editor has set it, and its record with it.
    if (mEditorValues.IsEcho(i, value))
      continue;
    if (mOnWorker[i] && mWorker)
    {
      const WorkerChange change{i, value, mTakenSequence};
      if (mWorker->schedule_work(mWorker->handle, sizeof change, &change) == LV2_WORKER_SUCCESS)
        continue;
    }
    LV2PortLayout::Setting settings[LV2PortLayout::kMaxSettings];
    const uint32_t count = mLayout.Settings(i, value, settings);
    for (uint32_t k = 0; k < count && n < mEvents.size(); ++k)
    {
      AudioUnitParameterEvent& e = mEvents[n++];
      e.scope = kAudioUnitScope_Global;
      e.element = 0;
      e.parameter = mLayout.Parameters()[settings[k].mPosition].mID;
      e.eventType = kParameterEvent_Immediate;
      e.eventValues.immediate.bufferOffset = 0;
      e.eventValues.immediate.value = settings[k].mValue;
    }
    mInEffect[i].store(value, std::memory_order_relaxed);
  }
  if (n > 0)
    mUnit->ScheduleParameters(mEvents.data(), n);
}

LV2_Worker_Status NubrikLV2::Work(LV2_Worker_Respond_Function, LV2_Worker_Respond_Handle, uint32_t size,
                                  const void* data)
{
  if (size != sizeof(WorkerChange) || !data)
    return LV2_WORKER_ERR_UNKNOWN;
  WorkerChange change;
  std::memcpy(&change, data, sizeof change);
  if (change.control >= mLayout.NumControls())
    return LV2_WORKER_ERR_UNKNOWN;
  // Checked and applied under the lock that a restore holds while it
  // changes the settings and the sequence: a restore since run() asked
  // supersedes the change. run() then compares the port with what the
  // restore brought, and asks again when it differs.
  const HostWork hold(*this, false);
  if (change.restoreSequence != mRestoreSequence.load(std::memory_order_relaxed))
    return LV2_WORKER_SUCCESS;
  if (!SetControl(change.control, change.value))
    return LV2_WORKER_ERR_UNKNOWN;
  mInEffect[change.control].store(change.value, std::memory_order_relaxed);
  return LV2_WORKER_SUCCESS;
}

bool NubrikLV2::SetControl(uint32_t control, float value)
{
  LV2PortLayout::Setting settings[LV2PortLayout::kMaxSettings];
  const uint32_t count = mLayout.Settings(control, value, settings);
  bool set = true;
  for (uint32_t k = 0; k < count; ++k)
    set = mUnit->SetParameter(mLayout.Parameters()[settings[k].mPosition].mID, settings[k].mValue) == noErr && set;
  return set;
}

void NubrikLV2::Silence(uint32_t frames)
{
  for (uint32_t port : {LV2PortLayout::kOutputL, LV2PortLayout::kOutputR})
    if (mAudio[port])
      std::fill_n(mAudio[port], frames, 0.0f);
}

void NubrikLV2::Run(uint32_t frames)
{
  // The component's lock for the whole block, so that nothing inside waits
  // again. While a restore or a rebuild holds it, the block is silent and
  // the ports (controls, latency, meters) wait for the next one.
  AudioUnit unit = mUnit->Unit();
  if (!mRenderLock.enter(unit))
  {
    Silence(frames);
    mSilentBlocks.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  struct Leave
  {
    const NubrikRenderLockProcs& lock;
    AudioUnit unit;
    ~Leave() { lock.leave(unit); }
  } leave{mRenderLock, unit};
  ApplyControls();
  if (!mUnit->IsInitialized() || !mAudio[LV2PortLayout::kOutputL] || !mAudio[LV2PortLayout::kOutputR])
  {
    Silence(frames);
    return;
  }
  for (uint32_t offset = 0; offset < frames;)
  {
    const uint32_t n = std::min(mSlice, frames - offset);
    const auto at = [offset](const float* p) { return p ? p + offset : nullptr; };
    const float* in[2] = {at(mAudio[LV2PortLayout::kInputL]), at(mAudio[LV2PortLayout::kInputR])};
    const float* sidechain[2] = {at(mAudio[LV2PortLayout::kSidechainL]), at(mAudio[LV2PortLayout::kSidechainR])};
    float* out[2] = {mAudio[LV2PortLayout::kOutputL] + offset, mAudio[LV2PortLayout::kOutputR] + offset};
    if (mUnit->RenderBlock(n, in, sidechain, out) != noErr)
      for (float* o : out)
        std::fill_n(o, n, 0.0f);
    offset += n;
  }
  if (!mWorker)
    mRenderLock.applyLatency(unit);
  PublishReadings();
}

void NubrikLV2::PublishReadings()
{
  NubrikHostReadings& r = mReadingsRecord;
  if (!mReadings || !mReadings(mUnit->Unit(), &r))
    return;
  if (mLatencyPort)
    *mLatencyPort = float(r.latency);
  const auto put = [this](uint32_t meter, float db) {
    if (float* port = mMeterPorts[meter])
      *port = std::clamp(db, kMeterFloorDb, kMeterCeilingDb);
  };
  put(LV2PortLayout::kMeterInput, r.inputDb);
  put(LV2PortLayout::kMeterOutput, r.outputDb);
  for (uint32_t b = 0; b < uint32_t(kNubrikReadingBands); ++b)
    put(LV2PortLayout::kMeterGainReduction1 + b, r.gainReductionDb[b]);
}

LV2_State_Status NubrikLV2::Save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
  if (!mStateKey)
    return LV2_STATE_ERR_NO_FEATURE;
  // The record is read before the document: a change that lands in between
  // is in the document and, as a port that differs from its record, is
  // applied again after a restore, which sets what the document holds.
  std::vector<float> inEffect(mLayout.NumControls());
  bool known = true;
  for (uint32_t i = 0; i < mLayout.NumControls(); ++i)
  {
    inEffect[i] = mInEffect[i].load(std::memory_order_relaxed);
    known = known && !std::isnan(inEffect[i]);
  }
  const std::string document = mUnit->SaveState();
  if (document.empty())
  {
    mLog.Error("Nubrik: the plug-in gave no state to save\n");
    return LV2_STATE_ERR_UNKNOWN;
  }
  const uint32_t flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  const LV2_State_Status status =
      store(handle, mStateKey, document.c_str(), document.size() + 1, mStringType, flags);
  if (status != LV2_STATE_SUCCESS || !known)
    return status;
  const std::string record = LV2PortRecord::Write(mLayout, inEffect);
  return store(handle, mPortsKey, record.c_str(), record.size() + 1, mStringType, flags);
}

LV2_State_Status NubrikLV2::Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
  if (!mStateKey)
    return LV2_STATE_ERR_NO_FEATURE;
  const auto text = [&](LV2_URID key, std::string* out) -> LV2_State_Status {
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* value = retrieve(handle, key, &size, &type, &flags);
    if (!value)
      return LV2_STATE_ERR_NO_PROPERTY;
    if (type != mStringType)
      return LV2_STATE_ERR_BAD_TYPE;
    const auto* chars = static_cast<const char*>(value);
    out->assign(chars, strnlen(chars, size));
    return LV2_STATE_SUCCESS;
  };
  std::string document;
  switch (text(mStateKey, &document))
  {
    case LV2_STATE_ERR_NO_PROPERTY:
      return LV2_STATE_ERR_NO_PROPERTY;
    case LV2_STATE_ERR_BAD_TYPE:
      mLog.Error("Nubrik: the state was not loaded: it is no text\n");
      return LV2_STATE_ERR_BAD_TYPE;
    default:
      break;
  }
  std::string recordText;
  std::vector<float> record;
  bool recorded = text(mPortsKey, &recordText) == LV2_STATE_SUCCESS;
  std::string badRecord;
  // A record of the earlier ports, with a toggle per band's solo, stands
  // for ports the host no longer has: that session restores as one without
  // a record, and its document's solo plays.
  if (recorded && LV2PortRecord::Read(mLayout, recordText, &record, &badRecord) != LV2PortRecord::Outcome::kWhole)
    recorded = false;

  // The one rule by which the port or the document wins: after a restore,
  // the next run() takes a port that holds the value the record gives it as
  // no change, and a port that holds any other value as the host's change,
  // which applies at once. Without a record (an older session) every port is
  // taken as saying the same as the document. A host should write the
  // restored port values before it runs the plug-in again, as restore() is
  // not thread-safe; one that runs it between (Ardour, loading a preset)
  // has the old ports applied as its changes until it writes the new ones,
  // and every control, the solo among them, ends where its port says.
  //
  // All of it happens under the component's lock, which the worker takes to
  // check and apply a change: a change that run() asked for before this
  // restore is dropped. A document that does not load changes nothing: not
  // the settings, the record, what run() takes next, or the worker's
  // pending changes.
  const HostWork hold(*this, true);
  if (const OSStatus err = mUnit->RestoreState(document))
  {
    mLog.Error("Nubrik: the state was not loaded (error %d); the settings are as they were\n", int(err));
    return LV2_STATE_ERR_UNKNOWN;
  }
  // The solo plays as its recorded port says, whatever bands the document
  // solos: that port then tells what plays until the host moves it.
  if (recorded && mLayout.SoloControl() != LV2PortLayout::kNone)
    SetControl(mLayout.SoloControl(), record[mLayout.SoloControl()]);
  const uint32_t sequence = mRestoreSequence.load(std::memory_order_relaxed);
  mRestoreSequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  mRestoredKind.store(recorded ? RestoreKind::kRecord : RestoreKind::kAdopt, std::memory_order_relaxed);
  for (uint32_t i = 0; i < mLayout.NumControls(); ++i)
  {
    const float value = recorded ? record[i] : std::nanf("");
    mRestoredRecord[i].store(value, std::memory_order_relaxed);
    mInEffect[i].store(value, std::memory_order_relaxed);
  }
  mRestoreSequence.store(sequence + 2, std::memory_order_release);
  if (!badRecord.empty())
    mLog.Error("Nubrik: the port values saved with the state do not read (%s); the ports are taken as they are\n",
               badRecord.c_str());
  return LV2_STATE_SUCCESS;
}
