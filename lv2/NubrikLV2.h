#pragma once

#include "hosting/HostUnit.h"
#include "hosting/NubrikHostReadings.h"
#include "hosting/NubrikRenderLock.h"
#include "lv2/LV2EditorValues.h"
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
// instantiation (Create, the destructor, Activate, Deactivate, Restore, which
// claims no thread-safe restore but is ordered with Work all the same, as
// hosts run their worker on), audio (Run, WorkResponse), worker (Work) and
// any (Save, ConnectPort).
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

  // Main thread: the editor set the control to value and sent it to the
  // host; when the host's port brings it back, run() does not apply it again
  // (the editor may be further on by then).
  // The value stands for the editor's setting from now on, so that a save
  // that catches the host's port a value behind restores as the host shows.
  void NoteEditorValue(uint32_t control, float value)
  {
    mEditorValues.Note(control, value);
    if (control < mLayout.NumControls())
      mInEffect[control].store(value, std::memory_order_relaxed);
  }

  HostUnit& Unit() { return *mUnit; }
  const LV2PortLayout& Layout() const { return mLayout; }
  // The blocks run() has left silent because another thread kept the
  // component (set-up work, or a hold longer than run()'s bound). Any thread.
  uint32_t SilentBlocks() const { return mSilentBlocks.load(std::memory_order_relaxed); }

private:
  // A parameter change for the worker, asked for by run() after it took the
  // restore of this sequence number; a later restore supersedes it.
  struct WorkerChange
  {
    uint32_t control;
    float value;
    uint32_t restoreSequence;
  };

  // What a restore hands to run().
  enum class RestoreKind : int
  {
    kNone,    // no restore yet
    kRecord,  // the document with the port values it stands for
    kAdopt    // a document without them (an older session, or a record
              // that does not read): the ports then are taken as saying the
              // same
  };

  // The component's lock for the shell's worker and restore, which wait for
  // it, so that what they check and what they change is one step for every
  // other holder. The changes made meanwhile are the host's.
  class HostWork
  {
  public:
    HostWork(const NubrikLV2& shell, bool setUp);
    ~HostWork();
    HostWork(const HostWork&) = delete;
    HostWork& operator=(const HostWork&) = delete;

  private:
    const NubrikRenderLockProcs& mLock;
    AudioUnit mUnit;
  };

  NubrikLV2(std::unique_ptr<HostUnit> unit, const LV2Log& log, LV2_URID stateKey, LV2_URID portsKey,
            LV2_URID stringType, uint32_t slice, const LV2_Worker_Schedule* worker, const ComponentLinks& component);
  // run(): false while a restore is under way (the controls then wait for
  // the next block).
  bool TakeRestore();
  void ApplyControls();
  // Off the audio thread: the parameters a control's value sets; false when
  // one of them was refused.
  bool SetControl(uint32_t control, float value);
  void Silence(uint32_t frames);
  void PublishReadings();

  std::unique_ptr<HostUnit> mUnit;
  LV2PortLayout mLayout;
  LV2Log mLog;
  const LV2_URID mStateKey;
  const LV2_URID mPortsKey;
  const LV2_URID mStringType;
  const uint32_t mSlice;
  const LV2_Worker_Schedule* const mWorker;
  const NubrikHostReadingsProc mReadings;
  const NubrikRenderLockProcs mRenderLock;

  float* mAudio[LV2PortLayout::kNumAudioPorts] = {};
  std::vector<const float*> mControls;  // one per control input
  // Controls applied off the audio thread when the host has a worker.
  std::vector<bool> mOnWorker;
  LV2EditorValues mEditorValues;
  std::vector<AudioUnitParameterEvent> mEvents;
  NubrikHostReadings mReadingsRecord = NubrikFreshReadings();
  float* mLatencyPort = nullptr;
  float* mMeterPorts[LV2PortLayout::kNumMeters] = {};
  std::atomic<uint32_t> mSilentBlocks{0};

  // run()'s own: the value each control had when run() last looked.
  std::vector<float> mSeen;
  // The port value each of the plug-in's settings stands for, which save()
  // records beside the document: run(), the worker, the editor and restore()
  // write it, save() reads it. NaN while unknown (an older session's restore
  // that run() has not taken yet): save() then records none.
  std::unique_ptr<std::atomic<float>[]> mInEffect;

  // A restore's record for run(), by sequence number: odd while restore()
  // writes it, even once it is whole. Written under the component's lock, so
  // that the worker reads it there too.
  std::atomic<uint32_t> mRestoreSequence{0};
  std::atomic<RestoreKind> mRestoredKind{RestoreKind::kNone};
  std::unique_ptr<std::atomic<float>[]> mRestoredRecord;
  // run()'s: the last restore it took, and its copy of the record.
  uint32_t mTakenSequence = 0;
  std::vector<float> mRecordCopy;
};
