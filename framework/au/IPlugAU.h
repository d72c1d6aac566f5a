#pragma once

#include "framework/IPlugBase.h"
#include "framework/au/IPlugInstanceInfo.h"
#include "platform/audiounit/AudioUnit.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_String.h"
#include "platform/wdl/WDL_TypedBuf.h"

#include <memory>

class IPlugAU;

// Creates one plug-in object; called by the dispatch for Open only.
typedef IPlugAU* (*IPlugAUFactory)();

// The component dispatch. The exported entry of a plug-in passes its factory:
//   return IPlugAUEntry(params, storage, [] () -> IPlugAU* { return MakePlug(); });
// No exception leaves it.
ComponentResult IPlugAUEntry(ComponentParameters* params, void* storage, IPlugAUFactory makePlug);

// Binds an IPlugBase plug-in to the Audio Unit version 2 interface.
class IPlugAU : public IPlugBase
{
public:
  struct RenderNotifyCallback
  {
    AURenderCallback mFunc;
    void* mUserData;
  };

  struct BusChannels
  {
    bool mConnected;
    int mNHostChannels;  // -1 while unknown
    int mNPlugChannels;
    int mPlugChannelStartIdx;
  };

  enum EAUInputType
  {
    eNotConnected = 0,
    eDirectFastProc = 1,
    eDirectNoFastProc = 2,
    eRenderCallback = 3
  };

  struct InputBusConnection
  {
    void* mUpstreamObj;
    AudioUnit mUpstreamUnit;
    int mUpstreamBusIdx;
    AudioUnitRenderProc mUpstreamRenderProc;
    AURenderCallbackStruct mUpstreamRenderCallback;
    int mInputType;
  };

  struct PropertyListener
  {
    AudioUnitPropertyID mPropID;
    AudioUnitPropertyListenerProc mListenerProc;
    void* mProcArgs;
  };

  IPlugAU(IPlugInstanceInfo instanceInfo, int nParamsForHost, int nParams, const char* channelIOStr,
          int nPresets, const char* effectName, const char* productName, const char* mfrName,
          int vendorVersion, int uniqueID, int mfrID, int latency, bool plugDoesMidi,
          bool plugDoesChunks, bool plugIsInst, int plugScChans);
  ~IPlugAU() override;

  // ---- IPlugBase operations the binding supplies, in slot order ----
  void BeginInformHostOfParamChange(int idx) override;
  void InformHostOfParamChange(int idx, double normalizedValue) override;
  void EndInformHostOfParamChange(int idx) override;
  void InformHostOfProgramChange() override;
  bool IsRenderingOffline() override { return mIsOffline; }
  int GetSamplePos() override;
  double GetTempo() override;
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITimeInfo* timeInfo) override;
  EHost GetHost() override;
  bool ResizeGraphics(int w, int h, bool keepControls) override;
  void HostSpecificInit() override;
  void SetLatency(int samples) override;
  bool SendMidiMsg(IMidiMsg* msg) override;
  void SetBlockSize(int blockSize) override;

  // ---- Fast-dispatch procedures (plug is the instance storage) ----
  static ComponentResult GetParamProc(void* plug, AudioUnitParameterID paramID, AudioUnitScope scope,
                                      AudioUnitElement element, AudioUnitParameterValue* value);
  static ComponentResult SetParamProc(void* plug, AudioUnitParameterID paramID, AudioUnitScope scope,
                                      AudioUnitElement element, AudioUnitParameterValue value,
                                      UInt32 offsetFrames);
  static ComponentResult RenderProc(void* plug, AudioUnitRenderActionFlags* flags,
                                    const AudioTimeStamp* timeStamp, UInt32 outputBusIdx, UInt32 nFrames,
                                    AudioBufferList* bufferList);
  // The fast-dispatch procedure for a selector, or null.
  static void* GetProc(int selector);

  ComponentResult GetProperty(AudioUnitPropertyID propID, AudioUnitScope scope, AudioUnitElement element,
                              UInt32* size, Boolean* writable, void* data);
  ComponentResult SetProperty(AudioUnitPropertyID propID, AudioUnitScope scope, AudioUnitElement element,
                              UInt32* size, const void* data);

  // Any thread; takes the mutex itself, only for its copies of the state.
  ComponentResult GetState(CFPropertyListRef* out);
  ComponentResult SetState(CFPropertyListRef dict);

  void AssessInputConnections();
  bool CheckLegalIOForBus(AudioUnitScope scope, int busIdx, int nChannels);

  // Calls every listener of the property in list order.
  void SendAUEvent(AudioUnitPropertyID propID, AudioUnitScope scope, AudioUnitElement element);
  // Sends one parameter event of the given type to the host's event listeners.
  void SendParamEvent(AudioUnitEventType type, int paramIdx);

  // Less-used bus operations.
  static UInt32 GetChannelLayoutTag(int nChannels);
  BusChannels* GetBus(AudioUnitScope scope, int busIdx);
  int NHostChannelsConnected(const WDL_PtrList<BusChannels>* buses, int excludeIdx) const;
  static const char* AUInputTypeStr(int type);
  static void PutDefaultStreamFormat(AudioStreamBasicDescription* format, double sampleRate, int nChannels);

  ComponentInstance GetComponentInstance() const { return mCI; }
  // Expires when the plug-in goes: records that may outlive it (the Carbon
  // view's) can tell.
  std::weak_ptr<const void> GetLifetime() const { return mLifetime; }
  int NInBuses() const { return mInBuses.GetSize(); }
  int NOutBuses() const { return mOutBuses.GetSize(); }
  const BusChannels* GetInBus(int idx) const { return mInBuses.Get(idx); }
  const BusChannels* GetOutBus(int idx) const { return mOutBuses.Get(idx); }

private:
  friend ComponentResult IPlugAUEntry(ComponentParameters* params, void* storage, IPlugAUFactory makePlug);
  ComponentResult Dispatch(ComponentParameters* params);
  void ClearConnections();
  ComponentResult Render(const AudioTimeStamp* timeStamp, UInt32 outputBusIdx, UInt32 nFrames,
                         AudioBufferList* bufferList);
  ComponentResult PullInputs(const AudioTimeStamp* timeStamp, UInt32 nFrames);
  ComponentResult SetStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                  const AudioStreamBasicDescription* format);
  ComponentResult MakeConnection(AudioUnitScope scope, const AudioUnitConnection* connection);
  ComponentResult SetParameterInfo(AudioUnitElement element, AudioUnitParameterInfo* info);
  // The parameter of a host id, or null when the id is not published.
  IParam* GetHostParam(AudioUnitParameterID paramID) const;
  int ClumpIDFor(const char* groupName);
  void NotifyGraphicsParam(int paramIdx, double value);
  void SetAllGraphicsDirty();

public:
  WDL_String mOSXBundleID;
  WDL_String mCocoaViewFactoryClassName;
  char mParamValueString[32] = {};
  ComponentInstance mCI = nullptr;
  bool mActive = false;
  bool mIsOffline = false;
  double mLastRenderSampleTime = -1.0;
  double mTempo = 120.0;
  HostCallbackInfo mHostCallbacks = {};
  int mNumParamsForHost;

private:
  WDL_TypedBuf<float> mInScratchBuf;
  WDL_TypedBuf<float> mOutScratchBuf;
  WDL_PtrList<RenderNotifyCallback> mRenderNotify;
  WDL_PtrList<BusChannels> mInBuses, mOutBuses;
  WDL_PtrList<InputBusConnection> mInBusConnections;
  WDL_PtrList<PropertyListener> mPropertyListeners;
  // Buffer list for pulling one input bus, sized for the widest bus.
  WDL_TypedBuf<uint64_t> mPullListMem;
  std::shared_ptr<const void> mLifetime = std::make_shared<const char>('\0');
};

// The Carbon view component's dispatch; it offers no Carbon editor.
ComponentResult IPlugAUCarbonViewEntry(ComponentParameters* params, void* storage);

// Class-info dictionary helpers.
void PutStrInDict(CFMutableDictionaryRef dict, const char* key, const char* value);
bool GetStrFromDict(CFDictionaryRef dict, const char* key, char* value, size_t size);
bool GetDataFromDict(CFDictionaryRef dict, const char* key, ByteChunk* chunk);
