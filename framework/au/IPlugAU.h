#pragma once

#include "framework/IPlugBase.h"
#include "platform/wdl/WDL_PtrList.h"
#include "platform/wdl/WDL_String.h"
#include "platform/wdl/WDL_TypedBuf.h"

// What the component entry hands the plug-in's constructor.
struct IPlugInstanceInfo
{
  WDL_String mOSXBundleID;
  WDL_String mCocoaViewFactoryClassName;
};

// Binds an IPlugBase plug-in to the Audio Unit interface. This part holds
// the buses, their channel records and the block size; the host-facing
// records come with the component dispatch.
class IPlugAU : public IPlugBase
{
public:
  enum EAUInputBusConnectionType
  {
    kNotConnected = 0,
    kDirectFastProc = 1,
    kDirectNoFastProc = 2,
    kRenderCallback = 3
  };

  struct BusChannels
  {
    bool mConnected = false;
    int mNHostChannels = -1;
    int mNPlugChannels = 0;
    int mPlugChannelStartIdx = 0;
  };

  // How one input bus is fed. The pointers are opaque here; only whether
  // they are set decides the connection type.
  struct InputBusConnection
  {
    void* mUpstreamObj = nullptr;
    void* mUpstreamUnit = nullptr;
    int mUpstreamBusIdx = 0;
    void* mUpstreamRenderProc = nullptr;
    void* mCallbackProc = nullptr;
    void* mCallbackRefCon = nullptr;
    int mConnectionType = kNotConnected;
  };

  IPlugAU(IPlugInstanceInfo info, int nParamsForHost, int nParams, const char* channelIOStr, int nPresets,
          const char* effectName, const char* productName, const char* mfrName, int version, int uniqueID,
          int mfrID, int latency, bool doesMIDI, bool doesChunks, bool isInst, int plugScChans);
  ~IPlugAU() override;

  // Without a host there is nobody to tell.
  void BeginInformHostOfParamChange(int) override {}
  void InformHostOfParamChange(int, double) override {}
  void EndInformHostOfParamChange(int) override {}
  void InformHostOfProgramChange() override {}
  bool IsRenderingOffline() override { return mIsOffline; }
  int GetSamplePos() override { return 0; }
  double GetTempo() override { return mTempo; }
  void GetTimeSig(int* numerator, int* denominator) override;
  void GetTime(ITimeInfo*) override {}
  bool ResizeGraphics(int, int, bool) override { return false; }
  bool SendMidiMsg(IMidiMsg*) override { return false; }
  void SetBlockSize(int maxFrames) override;

  // Recomputes each input bus's connection type and the connected flags of
  // the input channels.
  void AssessInputConnections();

  void SetOffline(bool offline) { mIsOffline = offline; }
  int NInBuses() const { return mInBuses.GetSize(); }
  int NOutBuses() const { return mOutBuses.GetSize(); }
  BusChannels* GetInBus(int idx) const { return mInBuses.Get(idx); }
  BusChannels* GetOutBus(int idx) const { return mOutBuses.Get(idx); }
  InputBusConnection* GetInBusConnection(int idx) const { return mInBusConnections.Get(idx); }
  const WDL_String& GetBundleID() const { return mOSXBundleID; }
  const WDL_String& GetViewFactoryClassName() const { return mCocoaViewFactoryClassName; }
  int NParamsForHost() const { return mNumParamsForHost; }

protected:
  WDL_String mOSXBundleID;
  WDL_String mCocoaViewFactoryClassName;
  char mParamValueString[32] = {};
  bool mActive = false;
  bool mIsOffline = false;
  double mLastRenderSampleTime = -1.0;
  double mTempo = 120.0;
  int mNumParamsForHost;
  WDL_TypedBuf<float> mInScratchBuf;
  WDL_TypedBuf<float> mOutScratchBuf;
  WDL_PtrList<BusChannels> mInBuses;
  WDL_PtrList<BusChannels> mOutBuses;
  WDL_PtrList<InputBusConnection> mInBusConnections;
};
