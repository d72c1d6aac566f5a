#pragma once

// A small LV2 host on lilv, for the suites and the benchmarks: it finds a
// plug-in as a Linux host does (LV2_PATH), gives it the features such hosts
// give (URID map and unmap, a log that keeps what it is told, options with
// the block lengths, a worker that runs at once, after run() or on a thread
// of its own), owns its port buffers, and saves and restores its state
// through lilv.

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lilvhost
{
struct NodeFree
{
  void operator()(LilvNode* n) const { lilv_node_free(n); }
};
using Node = std::unique_ptr<LilvNode, NodeFree>;

struct StateFree
{
  void operator()(LilvState* s) const { lilv_state_free(s); }
};
using State = std::unique_ptr<LilvState, StateFree>;

// URIDs for every thread: a plug-in may map from any of them.
class UridMap
{
public:
  UridMap() : mMap{this, &MapProc}, mUnmap{this, &UnmapProc} {}
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;

  LV2_URID Map(const char* uri)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mIds.find(uri);
    if (found != mIds.end())
      return found->second;
    mUris.emplace_back(uri);
    const auto id = LV2_URID(mUris.size());
    mIds.emplace(uri, id);
    return id;
  }
  const char* Unmap(LV2_URID id) const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return id >= 1 && id <= mUris.size() ? mUris[id - 1].c_str() : nullptr;
  }

  LV2_URID_Map* MapFeature() { return &mMap; }
  LV2_URID_Unmap* UnmapFeature() { return &mUnmap; }

private:
  static LV2_URID MapProc(LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*>(h)->Map(uri); }
  static const char* UnmapProc(LV2_URID_Unmap_Handle h, LV2_URID id) { return static_cast<UridMap*>(h)->Unmap(id); }

  mutable std::mutex mMutex;
  std::deque<std::string> mUris;  // URID n is mUris[n - 1]; a deque keeps the texts in place
  std::unordered_map<std::string, LV2_URID> mIds;
  LV2_URID_Map mMap;
  LV2_URID_Unmap mUnmap;
};

// The log feature; keeps every message with its type.
class LogCapture
{
public:
  struct Message
  {
    std::string type;  // the type's URI
    std::string text;
  };

  explicit LogCapture(UridMap& map) : mMap(map), mLog{this, &PrintfProc, &VPrintfProc} {}
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  LV2_Log_Log* Feature() { return &mLog; }

  std::vector<Message> Messages() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mMessages;
  }
  // Messages of one type (LV2_LOG__Error, ...).
  std::vector<std::string> Texts(const char* type) const
  {
    std::vector<std::string> texts;
    for (const Message& m : Messages())
      if (m.type == type)
        texts.push_back(m.text);
    return texts;
  }
  std::string All() const
  {
    std::string all;
    for (const Message& m : Messages())
      all += m.type + ": " + m.text;
    return all;
  }
  void Clear()
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mMessages.clear();
  }

private:
  static int PrintfProc(LV2_Log_Handle h, LV2_URID type, const char* format, ...)
  {
    va_list args;
    va_start(args, format);
    const int n = VPrintfProc(h, type, format, args);
    va_end(args);
    return n;
  }
  static int VPrintfProc(LV2_Log_Handle h, LV2_URID type, const char* format, va_list args)
  {
    auto* self = static_cast<LogCapture*>(h);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(size_t(std::max(n, 0)) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(std::max(n, 0)));
    const char* uri = self->mMap.Unmap(type);
    std::lock_guard<std::mutex> lock(self->mMutex);
    self->mMessages.push_back({uri ? uri : "", std::move(text)});
    return n;
  }

  UridMap& mMap;
  LV2_Log_Log mLog;
  mutable std::mutex mMutex;
  std::vector<Message> mMessages;
};

enum class WorkerMode
{
  None,         // no worker feature
  Synchronous,  // the work runs inside schedule_work, as file renderers do
  Deferred,     // the work runs on run()'s thread after run() returns
  Threaded      // the work runs on a thread of the worker's own
};

// The worker feature. Requests and responses are copied into fixed rings,
// so that scheduling never allocates on run()'s thread.
class Worker
{
public:
  static constexpr size_t kMaxMessage = 256;
  static constexpr size_t kSlots = 256;

  explicit Worker(WorkerMode mode) : mMode(mode), mSchedule{this, &ScheduleProc} {}
  ~Worker() { Stop(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  WorkerMode Mode() const { return mMode; }
  LV2_Worker_Schedule* Feature() { return mMode == WorkerMode::None ? nullptr : &mSchedule; }

  // The instance's worker interface, once it exists.
  void Attach(LV2_Handle handle, const LV2_Worker_Interface* iface)
  {
    mHandle = handle;
    mIface = iface;
    if (mMode == WorkerMode::Threaded && iface && !mThread.joinable())
      mThread = std::thread([this] { Loop(); });
  }
  // Before the instance goes.
  void Stop()
  {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
      mThread.join();
  }

  // What run()'s thread does after each run(): hand over the responses and,
  // when deferred, do the pending work first.
  void AfterRun()
  {
    if (mMode == WorkerMode::Deferred)
      DoPending();
    Slot response;
    while (mResponses.Pop(&response))
      if (mIface && mIface->work_response)
        mIface->work_response(mHandle, response.size, response.data.data());
    if (mIface && mIface->end_run)
      mIface->end_run(mHandle);
  }
  // Waits until every request so far is done (Threaded), or does them.
  void Drain()
  {
    if (mMode == WorkerMode::Deferred)
      DoPending();
    std::unique_lock<std::mutex> lock(mMutex);
    mIdle.wait(lock, [this] { return mRequests.Empty() && !mBusy; });
  }
  // Requests seen so far.
  size_t Scheduled() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mScheduled;
  }

private:
  struct Slot
  {
    uint32_t size = 0;
    std::array<unsigned char, kMaxMessage> data{};
  };
  // A ring of fixed slots; the caller holds the lock where it needs one.
  class Ring
  {
  public:
    bool Push(uint32_t size, const void* data)
    {
      if (size > kMaxMessage || mCount == kSlots)
        return false;
      Slot& s = mSlots[(mFirst + mCount) % kSlots];
      s.size = size;
      std::memcpy(s.data.data(), data, size);
      ++mCount;
      return true;
    }
    bool Pop(Slot* out)
    {
      if (mCount == 0)
        return false;
      *out = mSlots[mFirst];
      mFirst = (mFirst + 1) % kSlots;
      --mCount;
      return true;
    }
    bool Empty() const { return mCount == 0; }

  private:
    std::array<Slot, kSlots> mSlots{};
    size_t mFirst = 0;
    size_t mCount = 0;
  };
  // Responses come from the worker's thread and are taken on run()'s.
  class LockedRing
  {
  public:
    bool Push(uint32_t size, const void* data)
    {
      std::lock_guard<std::mutex> lock(mMutex);
      return mRing.Push(size, data);
    }
    bool Pop(Slot* out)
    {
      std::lock_guard<std::mutex> lock(mMutex);
      return mRing.Pop(out);
    }

  private:
    std::mutex mMutex;
    Ring mRing;
  };

  static LV2_Worker_Status ScheduleProc(LV2_Worker_Schedule_Handle h, uint32_t size, const void* data)
  {
    return static_cast<Worker*>(h)->Schedule(size, data);
  }
  static LV2_Worker_Status RespondProc(LV2_Worker_Respond_Handle h, uint32_t size, const void* data)
  {
    return static_cast<Worker*>(h)->mResponses.Push(size, data) ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
  }

  LV2_Worker_Status Schedule(uint32_t size, const void* data)
  {
    if (!mIface)
      return LV2_WORKER_ERR_UNKNOWN;
    if (mMode == WorkerMode::Synchronous)
    {
      {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mScheduled;
      }
      return mIface->work(mHandle, &RespondProc, this, size, data);
    }
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (!mRequests.Push(size, data))
        return LV2_WORKER_ERR_NO_SPACE;
      ++mScheduled;
    }
    mWake.notify_one();
    return LV2_WORKER_SUCCESS;
  }

  void DoPending()
  {
    Slot request;
    for (;;)
    {
      {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!mRequests.Pop(&request))
          break;
      }
      mIface->work(mHandle, &RespondProc, this, request.size, request.data.data());
    }
  }

  void Loop()
  {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;)
    {
      mWake.wait(lock, [this] { return mStop || !mRequests.Empty(); });
      if (mStop)
        return;
      Slot request;
      mRequests.Pop(&request);
      mBusy = true;
      lock.unlock();
      mIface->work(mHandle, &RespondProc, this, request.size, request.data.data());
      lock.lock();
      mBusy = false;
      if (mRequests.Empty())
        mIdle.notify_all();
    }
  }

  const WorkerMode mMode;
  LV2_Worker_Schedule mSchedule;
  LV2_Handle mHandle = nullptr;
  const LV2_Worker_Interface* mIface = nullptr;
  mutable std::mutex mMutex;
  std::condition_variable mWake;
  std::condition_variable mIdle;
  Ring mRequests;
  LockedRing mResponses;
  bool mBusy = false;
  bool mStop = false;
  size_t mScheduled = 0;
  std::thread mThread;
};

// A lilv world that sees only the bundles under one LV2 path.
class World
{
public:
  explicit World(const std::string& lv2Path) : mWorld(lilv_world_new())
  {
    LilvNode* path = lilv_new_string(mWorld, lv2Path.c_str());
    lilv_world_set_option(mWorld, LILV_OPTION_LV2_PATH, path);
    lilv_node_free(path);
    lilv_world_load_all(mWorld);
  }
  ~World() { lilv_world_free(mWorld); }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  LilvWorld* Get() const { return mWorld; }
  Node URI(const std::string& uri) const { return Node(lilv_new_uri(mWorld, uri.c_str())); }
  // Null when no plug-in has this URI.
  const LilvPlugin* Plugin(const std::string& uri) const
  {
    const Node node = URI(uri);
    return lilv_plugins_get_by_uri(lilv_world_get_all_plugins(mWorld), node.get());
  }

private:
  LilvWorld* mWorld;
};

// What the host gives an instance.
struct HostConfig
{
  double sampleRate = 48000.0;
  bool log = true;
  bool options = true;            // the options feature, with the lengths below that are not 0
  int32_t maxBlockLength = 0;     // bufsz:maxBlockLength
  int32_t nominalBlockLength = 0; // bufsz:nominalBlockLength
  WorkerMode worker = WorkerMode::None;
  uint32_t capacity = 8192;       // frames of each audio buffer the host owns
};

// One instance with the buffers its host owns: a float per control port
// (inputs start at their defaults) and `capacity` frames per audio port.
// Audio ports are connected to those buffers until ConnectAudio says
// otherwise (another buffer, or none).
class Instance
{
public:
  using Channels = std::vector<std::vector<float>>;

  Instance(const World& world, const std::string& uri, const HostConfig& setup = HostConfig())
    : mWorld(world), mSetup(setup), mLog(mMap), mWorker(setup.worker)
  {
    mPlugin = world.Plugin(uri);
    if (!mPlugin)
      throw std::runtime_error("no LV2 plug-in " + uri + " found");
    DescribePorts();
    BuildFeatures();
    mInstance = lilv_plugin_instantiate(mPlugin, setup.sampleRate, mFeatures.data());
    if (!mInstance)
      return;
    const auto* iface = static_cast<const LV2_Worker_Interface*>(
        lilv_instance_get_extension_data(mInstance, LV2_WORKER__interface));
    mWorker.Attach(lilv_instance_get_handle(mInstance), iface);
    for (uint32_t i = 0; i < mPorts.size(); ++i)
      lilv_instance_connect_port(mInstance, i, mPorts[i].audio ? mPorts[i].connection : &mControls[i]);
  }
  ~Instance()
  {
    mWorker.Stop();
    if (mInstance)
    {
      if (mActive)
        lilv_instance_deactivate(mInstance);
      lilv_instance_free(mInstance);
    }
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // False when instantiate gave no instance.
  bool Valid() const { return mInstance != nullptr; }
  LilvInstance* Get() const { return mInstance; }
  const LilvPlugin* Plugin() const { return mPlugin; }
  const World& OfWorld() const { return mWorld; }
  const HostConfig& Settings() const { return mSetup; }
  UridMap& Map() { return mMap; }
  LogCapture& Log() { return mLog; }
  Worker& Work() { return mWorker; }
  const LV2_Feature* const* Features() const { return mFeatures.data(); }

  uint32_t NumPorts() const { return uint32_t(mPorts.size()); }
  // The port with this symbol; throws when there is none.
  uint32_t Port(const std::string& symbol) const
  {
    for (uint32_t i = 0; i < mPorts.size(); ++i)
      if (mPorts[i].symbol == symbol)
        return i;
    throw std::out_of_range("no port " + symbol);
  }
  const std::string& Symbol(uint32_t port) const { return mPorts[port].symbol; }
  bool IsAudio(uint32_t port) const { return mPorts[port].audio; }
  bool IsInput(uint32_t port) const { return mPorts[port].input; }
  float Default(uint32_t port) const { return mPorts[port].defaultValue; }
  std::vector<uint32_t> AudioInputs() const { return Ports(true, true); }
  std::vector<uint32_t> AudioOutputs() const { return Ports(true, false); }
  std::vector<uint32_t> ControlInputs() const { return Ports(false, true); }

  // A control port's buffer (inputs are the host's to write, outputs the
  // plug-in's); only the thread that calls Run touches it while it runs.
  float& Control(uint32_t port) { return mControls[port]; }
  float& Control(const std::string& symbol) { return mControls[Port(symbol)]; }

  float* Buffer(uint32_t port) { return mPorts[port].buffer.data(); }
  float* Connection(uint32_t port) const { return mPorts[port].connection; }
  void ConnectAudio(uint32_t port, float* data)
  {
    mPorts[port].connection = data;
    lilv_instance_connect_port(mInstance, port, data);
  }

  void Activate()
  {
    lilv_instance_activate(mInstance);
    mActive = true;
  }
  void Deactivate()
  {
    lilv_instance_deactivate(mInstance);
    mActive = false;
  }
  // One run() as a host calls it, then what the worker hands back.
  void Run(uint32_t frames)
  {
    lilv_instance_run(mInstance, frames);
    mWorker.AfterRun();
  }

  // The whole signal in blocks of `block` frames (the last one shorter):
  // inputs[k] feeds the k-th connected audio input (silence past the given
  // ones); the result holds one channel per audio output. betweenRuns, when
  // given, runs after each run() (what the host waits for there).
  Channels Process(const Channels& inputs, uint32_t block, const std::function<void()>& betweenRuns = {})
  {
    const std::vector<uint32_t> ins = AudioInputs();
    const std::vector<uint32_t> outs = AudioOutputs();
    size_t frames = 0;
    for (const auto& c : inputs)
      frames = std::max(frames, c.size());
    Channels result(outs.size(), std::vector<float>(frames));
    for (size_t at = 0; at < frames; at += block)
    {
      const auto n = uint32_t(std::min<size_t>(block, frames - at));
      if (n > mSetup.capacity)
        throw std::length_error("a block longer than the host's buffers");
      for (size_t k = 0; k < ins.size(); ++k)
        if (float* to = mPorts[ins[k]].connection)
        {
          const bool given = k < inputs.size() && inputs[k].size() >= at + n;
          if (given)
            std::copy_n(inputs[k].data() + at, n, to);
          else
            std::fill_n(to, n, 0.0f);
        }
      Run(n);
      for (size_t k = 0; k < outs.size(); ++k)
        if (const float* from = mPorts[outs[k]].connection)
          std::copy_n(from, n, result[k].data() + at);
      if (betweenRuns)
        betweenRuns();
    }
    return result;
  }

  // A state through lilv, with the port values from the host's buffers when
  // withPorts (read on the calling thread).
  State SaveState(bool withPorts = true)
  {
    return State(lilv_state_new_from_instance(mPlugin, mInstance, mMap.MapFeature(), nullptr, nullptr, nullptr,
                                              nullptr, withPorts ? &GetPortValue : nullptr, this, 0,
                                              mFeatures.data()));
  }
  // Restores through lilv, the port values into the host's buffers when
  // withPorts.
  void RestoreState(const LilvState* state, bool withPorts = true)
  {
    lilv_state_restore(state, mInstance, withPorts ? &SetPortValue : nullptr, this, 0, mFeatures.data());
  }
  // A preset or another saved state, by URI, as the world knows it.
  State LoadState(const std::string& uri)
  {
    const Node node = mWorld.URI(uri);
    lilv_world_load_resource(mWorld.Get(), node.get());
    return State(lilv_state_new_from_world(mWorld.Get(), mMap.MapFeature(), node.get()));
  }
  State StateFromString(const std::string& text)
  {
    return State(lilv_state_new_from_string(mWorld.Get(), mMap.MapFeature(), text.c_str()));
  }
  std::string StateToString(const LilvState* state)
  {
    char* text = lilv_state_to_string(mWorld.Get(), mMap.MapFeature(), mMap.UnmapFeature(), state,
                                      "urn:lilvhost:state", nullptr);
    std::string s = text ? text : "";
    lilv_free(text);
    return s;
  }

  // The port values a state holds, by symbol (NaN for a type no number has).
  std::map<std::string, float> PortValues(const LilvState* state)
  {
    std::pair<Instance*, std::map<std::string, float>> context{this, {}};
    lilv_state_emit_port_values(
        state,
        [](const char* symbol, void* user, const void* value, uint32_t size, uint32_t type) {
          auto* c = static_cast<std::pair<Instance*, std::map<std::string, float>>*>(user);
          float v = NAN;
          NumberOf(c->first->mMap, value, size, type, &v);
          c->second[symbol] = v;
        },
        &context);
    return context.second;
  }

  // The plug-in's state interface called directly, for what lilv does not
  // show: the status, and the properties themselves.
  struct Property
  {
    std::string key;   // URI
    std::string type;  // URI
    std::string value; // the bytes stored
    uint32_t flags = 0;
  };
  const LV2_State_Interface* StateInterface() const
  {
    return static_cast<const LV2_State_Interface*>(lilv_instance_get_extension_data(mInstance, LV2_STATE__interface));
  }
  LV2_State_Status SaveProperties(std::vector<Property>* properties)
  {
    properties->clear();
    StoreContext context{this, properties};
    return StateInterface()->save(lilv_instance_get_handle(mInstance), &StoreProc, &context, LV2_STATE_IS_POD,
                                  mFeatures.data());
  }
  // Hands the plug-in these properties as a host's retrieve would.
  LV2_State_Status RestoreProperties(const std::vector<Property>& properties)
  {
    RetrieveContext context{this, &properties};
    return StateInterface()->restore(lilv_instance_get_handle(mInstance), &RetrieveProc, &context, 0,
                                     mFeatures.data());
  }

private:
  struct PortInfo
  {
    std::string symbol;
    bool audio = false;
    bool input = false;
    float defaultValue = 0.0f;
    std::vector<float> buffer;
    float* connection = nullptr;
  };
  struct StoreContext
  {
    Instance* self;
    std::vector<Property>* properties;
  };
  struct RetrieveContext
  {
    Instance* self;
    const std::vector<Property>* properties;
  };

  std::vector<uint32_t> Ports(bool audio, bool input) const
  {
    std::vector<uint32_t> ports;
    for (uint32_t i = 0; i < mPorts.size(); ++i)
      if (mPorts[i].audio == audio && mPorts[i].input == input)
        ports.push_back(i);
    return ports;
  }

  void DescribePorts()
  {
    const uint32_t n = lilv_plugin_get_num_ports(mPlugin);
    std::vector<float> defaults(n);
    lilv_plugin_get_port_ranges_float(mPlugin, nullptr, nullptr, defaults.data());
    const Node audioClass = mWorld.URI(LV2_CORE__AudioPort);
    const Node inputClass = mWorld.URI(LV2_CORE__InputPort);
    mPorts.resize(n);
    mControls.assign(n, 0.0f);
    for (uint32_t i = 0; i < n; ++i)
    {
      const LilvPort* port = lilv_plugin_get_port_by_index(mPlugin, i);
      PortInfo& p = mPorts[i];
      p.symbol = lilv_node_as_string(lilv_port_get_symbol(mPlugin, port));
      p.audio = lilv_port_is_a(mPlugin, port, audioClass.get());
      p.input = lilv_port_is_a(mPlugin, port, inputClass.get());
      p.defaultValue = std::isnan(defaults[i]) ? 0.0f : defaults[i];
      if (p.audio)
      {
        p.buffer.assign(mSetup.capacity, 0.0f);
        p.connection = p.buffer.data();
      }
      else
        mControls[i] = p.input ? p.defaultValue : 0.0f;
    }
  }

  void BuildFeatures()
  {
    mMapFeature = {LV2_URID__map, mMap.MapFeature()};
    mUnmapFeature = {LV2_URID__unmap, mMap.UnmapFeature()};
    mLogFeature = {LV2_LOG__log, mLog.Feature()};
    mWorkerFeature = {LV2_WORKER__schedule, mWorker.Feature()};
    mBoundedFeature = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_URID atomInt = mMap.Map(LV2_ATOM__Int);
    const auto option = [&](const char* key, const int32_t* value) {
      mOptions.push_back(
          LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, mMap.Map(key), sizeof(int32_t), atomInt, value});
    };
    if (mSetup.maxBlockLength > 0)
      option(LV2_BUF_SIZE__maxBlockLength, &mSetup.maxBlockLength);
    if (mSetup.nominalBlockLength > 0)
      option(LV2_BUF_SIZE__nominalBlockLength, &mSetup.nominalBlockLength);
    mOptions.push_back(LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr});
    mOptionsFeature = {LV2_OPTIONS__options, mOptions.data()};

    mFeatures = {&mMapFeature, &mUnmapFeature};
    if (mSetup.log)
      mFeatures.push_back(&mLogFeature);
    if (mSetup.options)
      mFeatures.push_back(&mOptionsFeature);
    if (mSetup.options && mSetup.maxBlockLength > 0)
      mFeatures.push_back(&mBoundedFeature);
    if (mWorker.Feature())
      mFeatures.push_back(&mWorkerFeature);
    mFeatures.push_back(nullptr);
  }

  static const void* GetPortValue(const char* symbol, void* user, uint32_t* size, uint32_t* type)
  {
    auto* self = static_cast<Instance*>(user);
    for (uint32_t i = 0; i < self->mPorts.size(); ++i)
      if (self->mPorts[i].symbol == symbol && !self->mPorts[i].audio && self->mPorts[i].input)
      {
        *size = sizeof(float);
        *type = self->mMap.Map(LV2_ATOM__Float);
        return &self->mControls[i];
      }
    *size = 0;
    *type = 0;
    return nullptr;
  }

  static void SetPortValue(const char* symbol, void* user, const void* value, uint32_t size, uint32_t type)
  {
    auto* self = static_cast<Instance*>(user);
    float v = 0.0f;
    if (!NumberOf(self->mMap, value, size, type, &v))
      return;
    for (uint32_t i = 0; i < self->mPorts.size(); ++i)
      if (self->mPorts[i].symbol == symbol && !self->mPorts[i].audio && self->mPorts[i].input)
        self->mControls[i] = v;
  }

public:
  // A port value as lilv hands it over (presets may say 1, 1.0 or true).
  static bool NumberOf(UridMap& map, const void* value, uint32_t size, uint32_t type, float* out)
  {
    if (type == map.Map(LV2_ATOM__Float) && size == sizeof(float))
      *out = *static_cast<const float*>(value);
    else if (type == map.Map(LV2_ATOM__Double) && size == sizeof(double))
      *out = float(*static_cast<const double*>(value));
    else if ((type == map.Map(LV2_ATOM__Int) || type == map.Map(LV2_ATOM__Bool)) && size == sizeof(int32_t))
      *out = float(*static_cast<const int32_t*>(value));
    else if (type == map.Map(LV2_ATOM__Long) && size == sizeof(int64_t))
      *out = float(*static_cast<const int64_t*>(value));
    else
      return false;
    return true;
  }

private:
  static LV2_State_Status StoreProc(LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type,
                                    uint32_t flags)
  {
    auto* c = static_cast<StoreContext*>(h);
    const char* k = c->self->mMap.Unmap(key);
    const char* t = c->self->mMap.Unmap(type);
    c->properties->push_back(
        {k ? k : "", t ? t : "", std::string(static_cast<const char*>(value), size), flags});
    return LV2_STATE_SUCCESS;
  }
  static const void* RetrieveProc(LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
  {
    auto* c = static_cast<RetrieveContext*>(h);
    const char* k = c->self->mMap.Unmap(key);
    for (const Property& p : *c->properties)
      if (k && p.key == k)
      {
        *size = p.value.size();
        *type = c->self->mMap.Map(p.type.c_str());
        *flags = p.flags;
        return p.value.data();
      }
    return nullptr;
  }

  const World& mWorld;
  const HostConfig mSetup;
  UridMap mMap;
  LogCapture mLog;
  Worker mWorker;
  const LilvPlugin* mPlugin = nullptr;
  LilvInstance* mInstance = nullptr;
  bool mActive = false;
  std::vector<PortInfo> mPorts;
  std::vector<float> mControls;  // one per port, audio ones unused
  std::vector<LV2_Options_Option> mOptions;
  LV2_Feature mMapFeature{}, mUnmapFeature{}, mLogFeature{}, mWorkerFeature{}, mOptionsFeature{}, mBoundedFeature{};
  std::vector<const LV2_Feature*> mFeatures;
};

// The state document an instance saves ("" when it saves none).
inline std::string InstanceDocument(Instance& host)
{
  std::vector<Instance::Property> properties;
  if (host.SaveProperties(&properties) != LV2_STATE_SUCCESS || properties.empty())
    return "";
  return properties[0].value;
}
}  // namespace lilvhost
