#pragma once

#include "hosting/HostUnit.h"
#include "hosting/NubrikHostReadings.h"
#include "hosting/NubrikRenderLock.h"
#include "lv2/LV2Log.h"
#include "lv2/LV2PortLayout.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// One LV2 instance: the component opened through its Audio Unit entry, as a
// host opens it, with the LV2 ports mapped onto its buses, parameters and
// readings. Thread of each function as the LV2 threading classes say:
// instantiation (Create, the destructor, Activate, Deactivate), audio (Run,
// WorkResponse), worker (Work) and any (Save, Restore, ConnectPort).
class NubrikLV2
{
public:
  static constexpr double kMinSampleRate = 8000.0;
  static constexpr double kMaxSampleRate = 768000.0;
  // Block length when the host announces none, and the largest handed to
  // the component in one piece.
  static constexpr uint32_t kDefaultSlice = 4096;
  static constexpr uint32_t kMaxSlice = 16384;
  // The meter ports' range, in dB.
  static constexpr float kMeterFloorDb = -90.0f;
  static constexpr float kMeterCeilingDb = 24.0f;

  // What the shell calls in the component it carries.
  struct ComponentLinks
  {
    ComponentRoutine entry;
    NubrikHostReadingsProc readings;
    NubrikRenderLockProcs renderLock;
  };

  // Null, with a log message when the host gives the log feature, when the
  // rate is out of range or the component does not open.
  static std::unique_ptr<NubrikLV2> Create(double sampleRate, const char* bundlePath,
                                           const LV2_Feature* const* features, const ComponentLinks& component);
  ~NubrikLV2();
  NubrikLV2(const NubrikLV2&) = delete;
  NubrikLV2& operator=(const NubrikLV2&) = delete;

  void ConnectPort(uint32_t port, void* data);
  void Activate();
  void Deactivate();
  void Run(uint32_t frames);

  LV2_State_Status Save(LV2_State_Store_Function store, LV2_State_Handle handle);
  LV2_State_Status Restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

  LV2_Worker_Status Work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle, uint32_t size,
                         const void* data);

  // Main thread: the editor set the parameter at position to value and sent
  // it to the host; when the host's port brings it back, run() does not apply
  // it again (the editor may be further on by then). A value the port held
  // when run() last looked brings nothing back, and is not kept.
  void NoteEditorValue(uint32_t position, float value);

  HostUnit& Unit() { return *mUnit; }
  const LV2PortLayout& Layout() const { return mLayout; }

private:
  // A parameter change for the worker.
  struct WorkerChange
  {
    AudioUnitParameterID id;
    AudioUnitParameterValue value;
  };

  // The values the editor sent for one parameter, oldest first, that its
  // port has not brought back yet: one writer (the editor), one reader (run()).
  struct EditorValues
  {
    static constexpr uint32_t kCapacity = 64;
    std::atomic<uint32_t> mHead{0};  // run()'s
    std::atomic<uint32_t> mTail{0};  // the editor's
    std::atomic<float> mValues[kCapacity];
  };
  // run(): whether the port's new value is one the editor sent; it and those
  // before it are done. Any other value is the host's: nothing the editor
  // sent earlier comes back after it, so all are done.
  bool IsEditorValue(uint32_t position, float value);

  NubrikLV2(std::unique_ptr<HostUnit> unit, const LV2Log& log, LV2_URID stateKey, LV2_URID stringType,
            uint32_t slice, const LV2_Worker_Schedule* worker, const ComponentLinks& component);
  void ApplyControls();
  void Silence(uint32_t frames);
  void PublishReadings();

  std::unique_ptr<HostUnit> mUnit;
  LV2PortLayout mLayout;
  LV2Log mLog;
  const LV2_URID mStateKey;
  const LV2_URID mStringType;
  const uint32_t mSlice;
  const LV2_Worker_Schedule* const mWorker;
  const NubrikHostReadingsProc mReadings;
  const NubrikRenderLockProcs mRenderLock;

  float* mAudio[LV2PortLayout::kNumAudioPorts] = {};
  std::vector<const float*> mControls;  // one per parameter
  // The value each control had when run() last applied it (run() writes,
  // the editor reads).
  std::unique_ptr<std::atomic<float>[]> mSeen;
  // Parameters applied off the audio thread when the host has a worker.
  std::vector<bool> mOnWorker;
  // A restore set every setting: the next run() takes the ports as they are
  // then as saying the same (any thread sets, run() clears).
  std::atomic<bool> mAdoptPorts{false};
  std::unique_ptr<EditorValues[]> mEditorValues;
  std::vector<AudioUnitParameterEvent> mEvents;
  NubrikHostReadings mReadingsRecord = NubrikFreshReadings();
  float* mLatencyPort = nullptr;
  float* mMeterPorts[LV2PortLayout::kNumMeters] = {};
};
