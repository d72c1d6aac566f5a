#include "lv2/NubrikLV2.h"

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
// editor's controls, which tell the editor and every listener (a band's solo
// switches the others' off; a band's activity or channel mode, and the curve
// buttons, change which curves show while the editor's mouse is down).
constexpr const char* kWorkerParameters[] = {"OS Mode",         "HiRes Analyzer",   "GUI Scale",
                                             "Main Meter Mode", "Pelvo Lite Mode",  "Analyzer Mode",
                                             "Analyzer Speed",  "Show Curve All",   "Show Curve Left",
                                             "Show Curve Right", "Show Curve Mid",  "Show Curve Side",
                                             "Show only selected curve"};
constexpr const char* kWorkerBandParameters[] = {"Solo ", "Active ", "ChMode "};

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
    const LV2_URID stringType = map ? map->map(map->handle, LV2_ATOM__String) : 0;
    return std::unique_ptr<NubrikLV2>(
        new NubrikLV2(std::move(unit), log, stateKey, stringType, slice, worker, component));
  }
  catch (const std::exception& e)
  {
    log.Error("Nubrik: %s\n", e.what());
    return nullptr;
  }
}

NubrikLV2::NubrikLV2(std::unique_ptr<HostUnit> unit, const LV2Log& log, LV2_URID stateKey, LV2_URID stringType,
                     uint32_t slice, const LV2_Worker_Schedule* worker, const ComponentLinks& component)
  : mUnit(std::move(unit)),
    mLayout(mUnit->Parameters()),
    mLog(log),
    mStateKey(stateKey),
    mStringType(stringType),
    mSlice(slice),
    mWorker(worker),
    mReadings(component.readings),
    mRenderLock(component.renderLock)
{
  const uint32_t n = mLayout.NumParameters();
  mControls.assign(n, nullptr);
  mEvents.assign(n, AudioUnitParameterEvent{});
  mOnWorker.assign(n, false);
  mEditorValues = std::make_unique<EditorValues[]>(n);
  mSeen = std::make_unique<std::atomic<float>[]>(n);
  for (uint32_t i = 0; i < n; ++i)
  {
    const HostUnit::ParameterDesc& p = mLayout.Parameters()[i];
    // The component starts at the parameters' defaults, as the ports do.
    mSeen[i].store(p.mDefault, std::memory_order_relaxed);
    mOnWorker[i] = AppliedOnWorker(p.mName);
  }
}

NubrikLV2::~NubrikLV2() = default;

void NubrikLV2::ConnectPort(uint32_t port, void* data)
{
  if (port < LV2PortLayout::kNumAudioPorts)
    mAudio[port] = static_cast<float*>(data);
  else if (port < mLayout.LatencyPort())
    mControls[port - LV2PortLayout::kFirstParameter] = static_cast<const float*>(data);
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
  if (mUnit->IsInitialized())
    mUnit->Reset();
  else if (OSStatus err = mUnit->Initialize())
    mLog.Error("Nubrik: the plug-in does not initialise (error %d)\n", int(err));
}

void NubrikLV2::Deactivate() { mUnit->Uninitialize(); }

void NubrikLV2::ApplyControls()
{
  // After a restore the document holds every setting, even where a port
  // could not follow the plug-in (a solo it switched off with no editor open
  // to tell the host): the ports the host restored with it say the same.
  const bool adopt = mAdoptPorts.exchange(false, std::memory_order_acq_rel);
  UInt32 n = 0;
  for (uint32_t i = 0; i < mControls.size(); ++i)
  {
    const float* port = mControls[i];
    if (!port)
      continue;
    const float value = *port;
    if (value == mSeen[i].load(std::memory_order_relaxed) || std::isnan(value))
      continue;
    mSeen[i].store(value, std::memory_order_relaxed);
    if (IsEditorValue(i, value) || adopt)
      continue;
    const AudioUnitParameterID id = mLayout.Parameters()[i].mID;
    if (mOnWorker[i] && mWorker)
    {
      const WorkerChange change{id, value};
      if (mWorker->schedule_work(mWorker->handle, sizeof change, &change) == LV2_WORKER_SUCCESS)
        continue;
    }
    AudioUnitParameterEvent& e = mEvents[n++];
    e.scope = kAudioUnitScope_Global;
    e.element = 0;
    e.parameter = id;
    e.eventType = kParameterEvent_Immediate;
    e.eventValues.immediate.bufferOffset = 0;
    e.eventValues.immediate.value = value;
  }
  if (n > 0)
    mUnit->ScheduleParameters(mEvents.data(), n);
}

void NubrikLV2::NoteEditorValue(uint32_t position, float value)
{
  if (position >= mLayout.NumParameters())
    return;
  // The port holds it already: no change of the port will bring it back.
  if (value == mSeen[position].load(std::memory_order_relaxed))
    return;
  EditorValues& q = mEditorValues[position];
  const uint32_t tail = q.mTail.load(std::memory_order_relaxed);
  // Full: the host echoes nothing back; run() then applies what comes.
  if (tail - q.mHead.load(std::memory_order_acquire) >= EditorValues::kCapacity)
    return;
  q.mValues[tail % EditorValues::kCapacity].store(value, std::memory_order_relaxed);
  q.mTail.store(tail + 1, std::memory_order_release);
}

bool NubrikLV2::IsEditorValue(uint32_t position, float value)
{
  EditorValues& q = mEditorValues[position];
  const uint32_t tail = q.mTail.load(std::memory_order_acquire);
  for (uint32_t k = q.mHead.load(std::memory_order_relaxed); k != tail; ++k)
    if (q.mValues[k % EditorValues::kCapacity].load(std::memory_order_relaxed) == value)
    {
      q.mHead.store(k + 1, std::memory_order_release);
      return true;
    }
  q.mHead.store(tail, std::memory_order_release);
  return false;
}

LV2_Worker_Status NubrikLV2::Work(LV2_Worker_Respond_Function, LV2_Worker_Respond_Handle, uint32_t size,
                                  const void* data)
{
  if (size != sizeof(WorkerChange) || !data)
    return LV2_WORKER_ERR_UNKNOWN;
  WorkerChange change;
  std::memcpy(&change, data, sizeof change);
  return mUnit->SetParameter(change.id, change.value) == noErr ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_UNKNOWN;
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
  const std::string document = mUnit->SaveState();
  if (document.empty())
  {
    mLog.Error("Nubrik: the plug-in gave no state to save\n");
    return LV2_STATE_ERR_UNKNOWN;
  }
  return store(handle, mStateKey, document.c_str(), document.size() + 1, mStringType,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status NubrikLV2::Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
  if (!mStateKey)
    return LV2_STATE_ERR_NO_FEATURE;
  size_t size = 0;
  uint32_t type = 0;
  uint32_t flags = 0;
  const void* value = retrieve(handle, mStateKey, &size, &type, &flags);
  if (!value)
    return LV2_STATE_ERR_NO_PROPERTY;
  if (type != mStringType)
  {
    mLog.Error("Nubrik: the state was not loaded: it is no text\n");
    return LV2_STATE_ERR_BAD_TYPE;
  }
  const auto* text = static_cast<const char*>(value);
  const std::string document(text, strnlen(text, size));
  if (const OSStatus err = mUnit->RestoreState(document))
  {
    mLog.Error("Nubrik: the state was not loaded (error %d); the settings are as they were\n", int(err));
    return LV2_STATE_ERR_UNKNOWN;
  }
  mAdoptPorts.store(true, std::memory_order_release);
  return LV2_STATE_SUCCESS;
}
