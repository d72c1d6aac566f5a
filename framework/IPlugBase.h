#pragma once

#include "framework/ByteChunk.h"
#include "framework/Hosts.h"
#include "framework/IMidiMsg.h"
#include "framework/IParam.h"
#include "framework/IPlugEditor.h"
#include "framework/IPreset.h"
#include "framework/ISysEx.h"
#include "framework/ITimeInfo.h"
#include "framework/NChanDelayLine.h"
#include "platform/wdl/WDL_Mutex.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_String.h"
#include "platform/wdl/WDL_TypedBuf.h"

#include <atomic>
#include <cstdint>
#include <string>

// Plug-in programming interfaces; only the Audio Unit is built here.
enum EAPI
{
  kAPIVST2 = 0,
  kAPIVST3 = 1,
  kAPIAU = 2,
  kAPIRTAS = 3,
  kAPIAAX = 4,
  kAPISA = 5
};

class PresetXMLTree;

// The host-independent core of the plug-in: parameters, preset slots, channel
// records and buffers, latency, the editor object, identity and the plug-in
// mutex. The host binding derives from it and supplies the pure operations.
class IPlugBase
{
public:
  // Fixed name fields hold this many bytes, terminator included.
  static constexpr int kNameLen = 128;

  struct ChannelIO
  {
    int32_t mIn;
    int32_t mOut;
  };

  struct InChannel
  {
    bool mConnected = false;
    double** mSrc = nullptr;  // this channel's entry of mInData
    WDL_TypedBuf<double> mScratchBuf;
    WDL_String mLabel;
  };

  struct OutChannel
  {
    bool mConnected = false;
    double** mDest = nullptr;  // this channel's entry of mOutData
    float* mFDest = nullptr;
    WDL_TypedBuf<double> mScratchBuf;
    WDL_String mLabel;
  };

  IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
            const char* productName, const char* mfrName, int version, int uniqueID, int mfrID,
            int latency, bool doesMIDI, bool doesChunks, bool isInst, int api);
  IPlugBase(const IPlugBase&) = delete;
  IPlugBase& operator=(const IPlugBase&) = delete;

  // ---- Virtual interface, in slot order ----
  virtual ~IPlugBase();
  virtual void Reset();
  virtual void OnParamChange(int paramIdx);
  virtual void SpareHook1() {}
  virtual void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames);
  virtual void OnGUIOpen() {}
  virtual void OnGUIClose() {}
  virtual void RedrawScope() {}
  virtual void OnGUITimer() {}
  virtual void ApplyPendingLatency();
  virtual void OnActivate(bool active);
  virtual void ProcessMidiMsg(IMidiMsg* msg);
  virtual void ProcessSysEx(ISysEx*) {}
  virtual bool SpareHook2(int ignored, char* out);
  // The document of values under presetName; reads nothing else of the
  // plug-in but its parameters' names.
  virtual bool SerializePresetParam2XMLString(const double* values, ByteChunk* chunk,
                                              const char* presetName);
  virtual bool SerializeParams2XMLString(ByteChunk* chunk);
  virtual int UnSerializeXMLString2Params(const ByteChunk* chunk, int startPos, bool onlySubset);
  // Any thread, with or without the mutex (a host's save comes without it):
  // takes the mutex for what it reads of the plug-in.
  virtual bool SerializeState(ByteChunk* chunk);
  virtual int UnserializeState(const ByteChunk* chunk, int startPos);
  virtual int UnserializeStateSubset(const ByteChunk* chunk, int startPos, bool onlySubset);
  virtual bool CompareState(const double* state, int startIdx);
  virtual bool SpareHook3() { return false; }
  virtual void OnGUIResize(bool /*keepControls*/) {}
  virtual void OnGUIRebuild() {}
  virtual int SpareHook4() { return 0; }
  virtual void OnHostIdentified() {}
  virtual void SpareHook5() {}
  virtual double SpareHook6() { return 0.0; }
  virtual void SetParameterFromGUI(int paramIdx, double normalizedValue);
  virtual void SetParameterFromGUI1(int paramIdx, bool isNormalized, double value);
  virtual void BeginInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfParamChange(int paramIdx, double normalizedValue) = 0;
  virtual void EndInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfProgramChange() = 0;
  virtual bool IsRenderingOffline() { return false; }
  virtual int GetSamplePos() = 0;
  virtual double GetTempo() = 0;
  virtual void GetTimeSig(int* numerator, int* denominator) = 0;
  virtual void GetTime(ITimeInfo* timeInfo) = 0;
  virtual EHost GetHost();
  virtual EAPI GetAPI() { return static_cast<EAPI>(mAPI); }
  virtual bool ResizeGraphics(int w, int h, bool keepControls) = 0;
  virtual bool SavePresetXMLFile(const WDL_String& vendor, const WDL_String& product,
                                 const WDL_String& version, const WDL_String& folder,
                                 const WDL_String& fileName, const WDL_String& extension,
                                 WDL_String* presetName, bool onlySubset, bool withData,
                                 const WDL_String& data, std::string* error = nullptr);
  virtual bool CheckPresetXMLFile(const WDL_String& vendor, const WDL_String& product,
                                  const WDL_String& version, const WDL_String& folder,
                                  const WDL_String& fileName, const WDL_String& extension);
  virtual bool LoadPresetXMLFile(const WDL_String& vendor, const WDL_String& product,
                                 const WDL_String& version, const WDL_String& folder,
                                 const WDL_String& fileName, const WDL_String& extension,
                                 WDL_String* presetName, bool onlySubset, bool withData,
                                 WDL_String* data);
  virtual bool LoadPresetXMLFileIntoPreset(const WDL_String& vendor, const WDL_String& product,
                                           const WDL_String& version, IPreset* preset,
                                           const WDL_String& folder, const WDL_String& fileName,
                                           const WDL_String& extension, bool onlySubset);
  // The values of a preset document already read (and checked) into the
  // parameters, as LoadPresetXMLFile applies them, under the plug-in mutex:
  // a caller reads the file first, so that no disk access holds the lock.
  void ApplyPresetXMLTree(const PresetXMLTree& tree, WDL_String* presetName, bool onlySubset, bool withData,
                          WDL_String* data);
  virtual void HostSpecificInit() {}
  virtual void AttachGraphics(IPlugEditor* graphics);
  virtual void SetLatency(int samples);
  virtual bool SendMidiMsg(IMidiMsg* msg) = 0;
  virtual bool SpareHook7() { return false; }
  // Preset makers; values follow in each parameter's type (int for bool,
  // int and enum kinds, double for double).
  virtual void MakePreset(const char* name, ...);
  virtual void MakePresetFromNamedParams(const char* name, int nParamsNamed, ...);
  virtual void MakePresetFromDefaults(const char* name);
  virtual void SetPresetFromNamedParams(int idx, const char* name, int nParamsNamed, ...);
  virtual void FillPresetFromNamedParams(IPreset* preset, const char* name, int nParamsNamed, ...);
  virtual void FillPresetWithDefaults(IPreset* preset, const char* name);
  virtual void AddPresetFromNamedParams(const char* name, int nParamsNamed, ...);
  virtual void RedrawParamControls();
  virtual void SpareHook8() {}
  virtual void OnPresetRestored() {}
  virtual void SetBlockSize(int blockSize);

  // ---- Identity and queries ----
  void SetPluginInfo(const char* vendor, const char* product, const char* version);
  int GetEffectVersion(bool decimal) const;
  void GetEffectVersionStr(char* out) const;  // 13 bytes suffice
  const char* GetAPIStr() const;
  const char* GetArchStr() const { return "x64"; }
  const char* GetEffectName() const { return mEffectName; }
  const char* GetProductName() const { return mProductName; }
  const char* GetMfrName() const { return mMfrName; }
  int GetUniqueID() const { return mUniqueID; }
  int GetMfrID() const { return mMfrID; }
  const WDL_String& GetPluginVendor() const { return mPluginVendor; }
  const WDL_String& GetPluginName() const { return mPluginName; }
  const WDL_String& GetPluginVersion() const { return mPluginVersion; }
  bool DoesStateChunks() const { return mStateChunks; }
  bool IsInst() const { return mIsInst; }
  bool DoesMIDI() const { return mDoesMIDI; }
  void SetXMLState(bool on) { mXMLState = on; }
  bool GetXMLState() const { return mXMLState; }

  // Host identification.
  void SetHost(const char* name, int version);
  const char* GetHostName();
  int GetHostVersion(bool decimal);
  void GetHostVersionStr(char* out);  // 13 bytes suffice

  double GetSampleRate() const { return mSampleRate; }
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
  int GetLatencyRequest() const { return mLatencyRequest.load(std::memory_order_relaxed); }
  void SetLatencyRequest(int samples) { mLatencyRequest.store(samples, std::memory_order_relaxed); }
  double GetSamplesPerBeat();
  bool GetIsBypassed() const { return mIsBypassed; }
  void SetIsBypassed(bool bypassed) { mIsBypassed = bypassed; }

  WDL_Mutex& GetMutex() { return mMutex; }

  // Set-up work (a state restore, a preset load, a rebuild that allocates)
  // marks the time it holds the mutex, so that a shell's audio thread renders
  // silence rather than wait for it. Any thread; the holder of the mutex marks.
  class SetUpWork
  {
  public:
    explicit SetUpWork(IPlugBase& plug) : mPlug(plug) { mPlug.mSetUpWork.fetch_add(1, std::memory_order_acq_rel); }
    ~SetUpWork() { mPlug.mSetUpWork.fetch_sub(1, std::memory_order_acq_rel); }
    SetUpWork(const SetUpWork&) = delete;
    SetUpWork& operator=(const SetUpWork&) = delete;

  private:
    IPlugBase& mPlug;
  };
  // The mutex taken for set-up work, marked for as long as it is held.
  class SetUpLock
  {
  public:
    explicit SetUpLock(IPlugBase& plug) : mLock(&plug.mMutex), mWork(plug) {}

  private:
    WDL_MutexLock mLock;
    SetUpWork mWork;
  };
  // Whether some thread marks set-up work now. Any thread.
  bool SetUpWorkMarked() const { return mSetUpWork.load(std::memory_order_acquire) > 0; }
  // The longest a shell's audio thread waits for the mutex, whoever holds it.
  static constexpr long kShellRenderWaitMicroseconds = 300;
  // Audio thread of a shell: enters the mutex for a block, unless set-up work
  // holds it or another holder keeps it for longer than
  // kShellRenderWaitMicroseconds; false, without the mutex, then. The
  // parameter changes made until LeaveShellRender are the host's.
  bool EnterShellRender();
  void LeaveShellRender();
  // Off the audio thread, for a shell's worker or state restore: waits for
  // the mutex and holds it until LeaveShellHostWork; the parameter changes
  // made meanwhile are the host's. setUp marks set-up work as well.
  void EnterShellHostWork(bool setUp);
  void LeaveShellHostWork();
  // A shell whose host does set-up work on its audio thread (a host without
  // a worker, such as a file renderer) takes the latency there too: from now
  // on the editor's worker leaves latency changes to
  // ApplyLatencyInShellRender, so that no other thread takes the mutex while
  // such a host renders. Any thread, before the first block.
  void TakeLatencyInShellRender() { mShellTakesLatency.store(true, std::memory_order_release); }
  // Audio thread of such a shell, inside EnterShellRender, after the block:
  // sets the latency the block asked for (allocating when it changes).
  void ApplyLatencyInShellRender();
  // Under the mutex: a shell holds it for a block or for its host's work, so
  // a parameter change now comes from the host, never from an editor gesture.
  bool InShellHostChange() const { return mShellHostChange > 0; }
  // The editor through the framework's interface, and as the plug-in sees it.
  IPlugEditor* GetEditor() const { return mGraphics; }
  IGraphics* GetGUI() const { return mGraphics ? mGraphics->GetGraphics() : nullptr; }

  // ---- Parameters ----
  int NParams() const { return mParams.GetSize(); }
  IParam* GetParam(int idx) const { return mParams.Get(idx); }
  void OnParamReset();
  void DirtyParameters();

  // ---- Presets ----
  int NPresets() const { return mPresets.GetSize(); }
  IPreset* GetPreset(int idx) const { return mPresets.Get(idx); }
  int GetCurrentPresetIdx() const { return mCurrentPresetIdx; }
  bool RestorePreset(int idx, bool onlySubset);
  bool RestorePresetByName(const char* name);
  const char* GetPresetName(int idx);
  void SetPresetName(int idx, const char* name);
  void ModifyCurrentPreset(const char* name = nullptr);
  void ModifyPreset(int idx, const char* name = nullptr);
  void PruneUninitializedPresets();
  IPreset* GetNextUninitializedPreset();
  void MakeDefaultPreset(const char* name = nullptr, int nPresets = 1);
  void FillUninitializedPresets();
  bool MakePresetFromChunk(const char* name, ByteChunk* chunk);
  bool MakePresetFromBlob(const char* name, const char* blob, int sizeOfChunk);
  bool SerializePresets(ByteChunk* chunk);
  int UnserializePresets(const ByteChunk* chunk, int startPos);

  // ---- State chunks ----
  bool SerializeParams(ByteChunk* chunk);
  int UnserializeParams(const ByteChunk* chunk, int startPos, bool onlySubset);

  // ---- Preset dumps and program files ----
  void DumpPresetSrcCode(const char* filename, const char* paramEnumNames[]);
  void DumpPresetBlob(const char* filename);
  void DumpAllPresetsBlob(const char* filename);
  bool SaveProgramAsFXP(const char* file);
  bool SaveProgramAsFXP(const char* file, const char* presetName);
  bool LoadProgramFromFXP(const char* file, bool noPresetUpdate);
  bool ImportProgramFromFXP(const char* file);

  // ---- MIDI ----
  bool SendMidiMsgs(WDL_TypedBuf<IMidiMsg>* msgs);

  // ---- Channels, buffers and the processing frame ----
  int NInChannels() const { return mInChannels.GetSize(); }
  int NOutChannels() const { return mOutChannels.GetSize(); }
  int NChannelIO() const { return mChannelIO.GetSize(); }
  const ChannelIO* GetChannelIO(int idx) const { return mChannelIO.Get(idx); }
  bool LegalIO(int nIn, int nOut) const;
  bool IsInChannelConnected(int chIdx) const;
  bool IsOutChannelConnected(int chIdx) const;
  void SetInputChannelConnections(int idx, int n, bool connected);
  void SetOutputChannelConnections(int idx, int n, bool connected);
  // The float forms take at most GetBlockSize() frames.
  void AttachInputBuffers(int idx, int n, double** data, int nFrames);
  void AttachInputBuffers(int idx, int n, float** data, int nFrames);
  void AttachOutputBuffers(int idx, int n, double** data);
  void AttachOutputBuffers(int idx, int n, float** data);
  void ProcessBuffers(double sampleType, int nFrames);
  void ProcessBuffers(float sampleType, int nFrames);
  void ProcessBuffersAccumulating(float sampleType, int nFrames);
  void PassThroughBuffers(double sampleType, int nFrames);
  void PassThroughBuffers(float sampleType, int nFrames);
  void ZeroScratchBuffers();
  void SetInputBusLabel(int idx, const char* label);
  void SetOutputBusLabel(int idx, const char* label);
  const WDL_String* GetInputBusLabel(int idx) const { return mInputBusLabels.Get(idx); }
  const WDL_String* GetOutputBusLabel(int idx) const { return mOutputBusLabels.Get(idx); }
  int NInputBusLabels() const { return mInputBusLabels.GetSize(); }
  int NOutputBusLabels() const { return mOutputBusLabels.GetSize(); }
  void SetInputLabel(int idx, const char* label);
  void SetOutputLabel(int idx, const char* label);
  void LimitExtraChannels();
  NChanDelayLine* GetDelay() const { return mDelay; }
  double** GetInData() const { return mInData.Get(); }
  double** GetOutData() const { return mOutData.Get(); }
  const InChannel* GetInChannel(int idx) const { return mInChannels.Get(idx); }
  const OutChannel* GetOutChannel(int idx) const { return mOutChannels.Get(idx); }

protected:
  // Takes ownership of the delay line (the binding creates it).
  void SetDelayLine(NChanDelayLine* delay);

  bool mSuppressParamChangeOnLoad = false;
  WDL_PtrList<ChannelIO> mChannelIO;
  WDL_Mutex mMutex;
  char mEffectName[kNameLen] = {};
  char mProductName[kNameLen] = {};
  char mMfrName[kNameLen] = {};
  int32_t mUniqueID;
  int32_t mMfrID;
  int32_t mVersion;
  int32_t mAPI;
  int32_t mHost = kHostUninit;
  int32_t mHostVersion = 0;
  bool mXMLState = false;
  WDL_String mPluginVendor;
  WDL_String mPluginName;
  WDL_String mPluginVersion;
  bool mStateChunks;
  bool mIsInst;
  bool mDoesMIDI;
  bool mIsBypassed = false;
  bool mPassThroughToProcess = false;
  bool mSpareFlag1 = false;
  int32_t mCurrentPresetIdx = 0;
  double mSampleRate = 44100.0;
  int32_t mBlockSize = 0;
  // Written by the handler or the worker thread, read by the render path
  // and the binding.
  std::atomic<int32_t> mLatency;
  uint32_t mSpareCount = 0;
  NChanDelayLine* mDelay = nullptr;
  WDL_PtrList<const char> mParamGroups;
  int32_t mNumPresetSlots;
  IPlugEditor* mGraphics = nullptr;
  WDL_PtrList<IParam> mParams;
  WDL_PtrList<IPreset> mPresets;
  WDL_TypedBuf<double*> mInData;
  WDL_TypedBuf<double*> mOutData;
  WDL_PtrList<InChannel> mInChannels;
  WDL_PtrList<OutChannel> mOutChannels;
  WDL_PtrList<WDL_String> mInputBusLabels;
  WDL_PtrList<WDL_String> mOutputBusLabels;
  int32_t mSpareInt1 = -1;
  int32_t mSpareInt2 = -1;
  // Written by the audio thread, read by the editor's worker thread.
  std::atomic<int32_t> mLatencyRequest{0};
  std::atomic<bool> mShellTakesLatency{false};
  std::atomic<int> mSetUpWork{0};
  // Read and written by the mutex's holder only: how deep the shell holds it
  // for the host, and whether its host work marked set-up work.
  int mShellHostChange = 0;
  bool mShellHostSetUp = false;
  bool mSpareFlag2 = false;
  bool mSpareFlag3 = false;
  bool mSpareFlag4 = false;

private:
  // The editor calls, kept in IPlugBaseGraphics.cpp.
  void DeleteGraphics();
  void ParseChannelIO(const char* channelIOStr);
  // SetLatency with the requested latency when it differs from the current.
  void SetLatencyToRequest();
};
