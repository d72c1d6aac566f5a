#include "framework/au/IPlugAU.h"

#include "framework/NChanDelayLine.h"

#include <utility>

IPlugAU::IPlugAU(IPlugInstanceInfo info, int nParamsForHost, int nParams, const char* channelIOStr, int nPresets,
                 const char* effectName, const char* productName, const char* mfrName, int version, int uniqueID,
                 int mfrID, int latency, bool doesMIDI, bool doesChunks, bool isInst, int plugScChans)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, version, uniqueID, mfrID,
              latency, doesMIDI, doesChunks, isInst, kAPIAU),
    mOSXBundleID(std::move(info.mOSXBundleID)),
    mCocoaViewFactoryClassName(std::move(info.mCocoaViewFactoryClassName)),
    mNumParamsForHost(nParamsForHost)
{
  const int nIn = NInChannels();
  const int nOut = NOutChannels();

  if (plugScChans > 0 && nIn > plugScChans)
  {
    const int nMain = nIn - plugScChans;
    for (int i = 0; i < 2; ++i)
      mInBusConnections.Add(new InputBusConnection);
    BusChannels* main = new BusChannels;
    main->mNPlugChannels = nMain;
    main->mPlugChannelStartIdx = 0;
    mInBuses.Add(main);
    SetInputBusLabel(0, "main input");
    BusChannels* aux = new BusChannels;
    aux->mNPlugChannels = plugScChans;
    aux->mPlugChannelStartIdx = nMain;
    mInBuses.Add(aux);
    SetInputBusLabel(1, "aux input");
  }
  else if (nIn > 0)
  {
    mInBusConnections.Add(new InputBusConnection);
    BusChannels* main = new BusChannels;
    main->mNPlugChannels = nIn;
    mInBuses.Add(main);
    SetInputBusLabel(0, "input");
  }

  if (!isInst || nOut > 0)
  {
    BusChannels* out = new BusChannels;
    out->mNPlugChannels = nOut;
    mOutBuses.Add(out);
    SetOutputBusLabel(0, "output");
  }

  AssessInputConnections();

  NChanDelayLine* delay = new NChanDelayLine(nIn, nOut);
  delay->SetDelayTime(latency);
  SetDelayLine(delay);

  SetBlockSize(1024);
}

IPlugAU::~IPlugAU()
{
  mInBuses.Empty(true);
  mOutBuses.Empty(true);
  mInBusConnections.Empty(true);
}

void IPlugAU::GetTimeSig(int* numerator, int* denominator)
{
  if (numerator)
    *numerator = 0;
  if (denominator)
    *denominator = 0;
}

void IPlugAU::SetBlockSize(int maxFrames)
{
  const int n = maxFrames > 0 ? maxFrames : 0;
  mInScratchBuf.Resize(NInChannels() * n);
  mInScratchBuf.Zero();
  mOutScratchBuf.Resize(NOutChannels() * n);
  mOutScratchBuf.Zero();
  IPlugBase::SetBlockSize(maxFrames);
}

void IPlugAU::AssessInputConnections()
{
  WDL_MutexLock lock(&mMutex);
  SetInputChannelConnections(0, NInChannels(), false);

  for (int i = 0; i < mInBuses.GetSize(); ++i)
  {
    BusChannels* bus = mInBuses.Get(i);
    InputBusConnection* con = mInBusConnections.Get(i);
    if (!con)
      continue;

    if (con->mUpstreamRenderProc && con->mUpstreamObj)
      con->mConnectionType = kDirectFastProc;
    else if (con->mUpstreamUnit)
      con->mConnectionType = kDirectNoFastProc;
    else if (con->mCallbackProc)
      con->mConnectionType = kRenderCallback;
    else
      con->mConnectionType = kNotConnected;

    bus->mConnected = con->mConnectionType != kNotConnected;
    if (!bus->mConnected)
      continue;
    if (bus->mNHostChannels < 0)
      bus->mNHostChannels = bus->mNPlugChannels;
    const int start = bus->mPlugChannelStartIdx;
    const int nHost = bus->mNHostChannels < bus->mNPlugChannels ? bus->mNHostChannels : bus->mNPlugChannels;
    SetInputChannelConnections(start, nHost, true);
    SetInputChannelConnections(start + nHost, bus->mNPlugChannels - nHost, false);
  }
}
