#pragma once

#include "hosting/HostUnit.h"
#include "lv2/LV2Log.h"
#include "lv2/LV2PortLayout.h"
#include "hosting/NubrikHostReadings.h"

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

  // Null, with a log message when the host gives the log feature, when the
  // rate is out of range or the component does not open.
  static std::unique_ptr<NubrikLV2> Create(double sampleRate, const char* bundlePath,
                                           const LV2_Feature* const* features, ComponentRoutine entry,
                                           NubrikHostReadingsProc readings);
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
  // it again (the editor may be further on by then).
  void NoteEditorValue(uint32_t position, float value);

  HostUnit& Unit() { return *mUnit; }
  const LV2PortLayout& Layout() const { return mLayout; }

private:
  // A parameter change that does set-up work (allocates), for the worker.
  struct SetUpChange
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
  // run(): whether value is one the editor sent; it and those before it are done.
  bool IsEditorValue(uint32_t position, float value);

  NubrikLV2(std::unique_ptr<HostUnit> unit, const LV2Log& log, LV2_URID stateKey, LV2_URID stringType,
            uint32_t slice, const LV2_Worker_Schedule* worker, NubrikHostReadingsProc readings);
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

  float* mAudio[LV2PortLayout::kNumAudioPorts] = {};
  std::vector<const float*> mControls;  // one per parameter
  std::vector<float> mSeen;             // the value each control had when last applied
  std::vector<bool> mSetUp;             // parameters whose change allocates
  std::unique_ptr<EditorValues[]> mEditorValues;
  std::vector<AudioUnitParameterEvent> mEvents;
  NubrikHostReadings mReadingsRecord = NubrikFreshReadings();
  float* mLatencyPort = nullptr;
  float* mMeterPorts[LV2PortLayout::kNumMeters] = {};
};
