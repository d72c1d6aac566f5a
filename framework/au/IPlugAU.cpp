// IPlugAU: construction, the component dispatch and the listener lists.
#include "framework/au/IPlugAU.h"

#include "framework/Log.h"

#include <cmath>
#include <memory>
#include <new>
#include <vector>

// The bus records are built first, because the pull buffer sizing and AssessInputConnections below
// both read them.
IPlugAU::IPlugAU(IPlugInstanceInfo instanceInfo, int nParamsForHost, int nParams, const char* channelIOStr,
                 int nPresets, const char* effectName, const char* productName, const char* mfrName,
                 int vendorVersion, int uniqueID, int mfrID, int latency, bool plugDoesMidi,
                 bool plugDoesChunks, bool plugIsInst, int plugScChans)
  : IPlugBase(nParams, channelIOStr, nPresets, effectName, productName, mfrName, vendorVersion, uniqueID,
              mfrID, latency, plugDoesMidi, plugDoesChunks, plugIsInst, kAPIAU),
    mOSXBundleID(instanceInfo.mOSXBundleID),
    mCocoaViewFactoryClassName(instanceInfo.mCocoaViewFactoryClassName),
    // Never publish ids that have no parameter behind them.
    mNumParamsForHost(nParamsForHost < 0 ? 0 : (nParamsForHost > nParams ? nParams : nParamsForHost))
{
  Trace("IPlugAU", __LINE__, "%s", effectName ? effectName : "");
  const int nInputs = NInChannels();
  const int nOutputs = NOutChannels();
  // The side-chain count is clamped to 0..nInputs; for example, 4 inputs with plugScChans 2 give a
  // main bus of channels 0-1 and an aux bus of channels 2-3, while plugScChans 0 gives one main
  // bus of all 4.
  if (plugScChans < 0)
    plugScChans = 0;
  if (plugScChans > nInputs)
    plugScChans = nInputs;

  if (nInputs > 0)
  {
    const int nMain = nInputs - plugScChans;
    const int nBuses = plugScChans > 0 ? 2 : 1;
    for (int b = 0; b < nBuses; ++b)
    {
      // Each input bus gets a zeroed connection record at the same index.
      mInBusConnections.Add(new InputBusConnection{});
      const bool main = b == 0;
      // A bus starts unconnected with host channel count -1, the same state ClearConnections
      // returns it to.
      mInBuses.Add(new BusChannels{false, -1, main ? nMain : plugScChans, main ? 0 : nMain});
      SetInputBusLabel(b, main ? "main input" : "aux input");
    }
  }
  if (nOutputs > 0)
  {
    // An effect has one output bus of all its channels.
    mOutBuses.Add(new BusChannels{false, -1, nOutputs, 0});
    SetOutputBusLabel(0, "output");
  }

  // widest starts at 1, so a plug-in with no input buses still gets a list sized for 1.
  int widest = 1;
  for (int b = 0; b < mInBuses.GetSize(); ++b)
    if (mInBuses.Get(b)->mNPlugChannels > widest)
      widest = mInBuses.Get(b)->mNPlugChannels;
  // Bytes are rounded up to whole 8-byte words, so 20 bytes give (20 + 7) / 8 = 3 words, or 24
  // bytes; uint64_t storage also keeps the list 8-byte aligned.
  mPullListMem.Resize(int((AudioBufferListByteSize(UInt32(widest)) + 7) / 8));
  mPullListMem.Zero();

  AssessInputConnections();
  SetDelayLine(new NChanDelayLine(nInputs, nOutputs));
  // mDelay is checked because the latency is set only when a delay line exists.
  if (mDelay)
    mDelay->SetDelayTime(latency);
  SetBlockSize(1024);
}

IPlugAU::~IPlugAU()
{
  // Empty(true) deletes each owned record as well as emptying the list.
  mRenderNotify.Empty(true);
  mInBuses.Empty(true);
  mOutBuses.Empty(true);
  mInBusConnections.Empty(true);
  mPropertyListeners.Empty(true);
}

// Returns every bus to unconnected with an unknown host channel count and zeroes every input
// connection record; the bus records themselves stay.
void IPlugAU::ClearConnections()
{
  for (int i = 0; i < mInBuses.GetSize(); ++i)
  {
    mInBuses.Get(i)->mConnected = false;
    mInBuses.Get(i)->mNHostChannels = -1;
  }
  for (int i = 0; i < mInBusConnections.GetSize(); ++i)
    *mInBusConnections.Get(i) = InputBusConnection{};
  for (int i = 0; i < mOutBuses.GetSize(); ++i)
  {
    mOutBuses.Get(i)->mConnected = false;
    mOutBuses.Get(i)->mNHostChannels = -1;
  }
}

void IPlugAU::SendAUEvent(AudioUnitPropertyID propID, AudioUnitScope scope, AudioUnitElement element)
{
  // Called from host threads and the editor's worker thread. The listeners
  // run under the plug-in mutex, so a host that removes a listener on
  // another thread never sees it called afterwards; they are called from a
  // copy, so a listener may add or remove listeners while it runs.
  WDL_MutexLock lock(&mMutex);
  // Matching listeners are copied by value in list order, so one removed from the list during this
  // pass is still called once.
  std::vector<PropertyListener> matching;
  for (int i = 0; i < mPropertyListeners.GetSize(); ++i)
    if (mPropertyListeners.Get(i)->mPropID == propID)
      matching.push_back(*mPropertyListeners.Get(i));
  for (const PropertyListener& l : matching)
    l.mListenerProc(l.mProcArgs, mCI, propID, scope, element);
}

namespace
{
// Answers the CanDo query: true for the listed selectors, false for every other one.
bool CanDo(int selector)
{
  switch (selector)
  {
    case kAudioUnitInitializeSelect:
    case kAudioUnitUninitializeSelect:
    case kAudioUnitGetPropertyInfoSelect:
    case kAudioUnitGetPropertySelect:
    case kAudioUnitSetPropertySelect:
    case kAudioUnitGetParameterSelect:
    case kAudioUnitSetParameterSelect:
    case kAudioUnitResetSelect:
    case kAudioUnitAddPropertyListenerSelect:
    case kAudioUnitRemovePropertyListenerSelect:
    case kAudioUnitRenderSelect:
    case kAudioUnitAddRenderNotifySelect:
    case kAudioUnitRemoveRenderNotifySelect:
    case kAudioUnitScheduleParametersSelect:
      return true;
    default:
      return false;
  }
}

// A host asking for the class-info state, to save it, or handing one over.
bool IsClassInfo(ComponentParameters* params, int select)
{
  // Argument 0 of both the get and the set property selectors is the property id.
  return params->what == select && ComponentParamArg<AudioUnitPropertyID>(params, 0) == kAudioUnitProperty_ClassInfo;
}

// The unique_ptr keeps ownership until set-up is done; if HostSpecificInit or the pruning throws,
// it deletes the half-made plug-in, and the catch in IPlugAUEntry turns the exception into an
// error.
ComponentResult Open(ComponentParameters* params, IPlugAUFactory makePlug)
{
  ComponentInstance ci = ComponentParamArg<ComponentInstance>(params, 0);
  // Without an instance there is nowhere to store the plug-in.
  if (!ci || !makePlug)
    return badComponentSelector;
  std::unique_ptr<IPlugAU> plug(makePlug());
  if (!plug)
    return coreFoundationUnknownErr;
  plug->HostSpecificInit();
  plug->PruneUninitializedPresets();
  // mCI is set only after HostSpecificInit and preset pruning, just before the storage takes the
  // object.
  plug->mCI = ci;
  SetComponentInstanceStorage(ci, plug.release());
  return noErr;
}
}

// Open, Close and CanDo need neither storage nor the mutex; every other selector needs the plug-in
// in storage and runs Dispatch under one of three kinds of lock.
ComponentResult IPlugAUEntry(ComponentParameters* params, void* storage, IPlugAUFactory makePlug)
{
  if (!params)
    return badComponentSelector;
  const int select = params->what;
  Trace("IPlugAUEntry", __LINE__, "(%d:%s)", select, AUSelectorName(select));
  try
  {
    switch (select)
    {
      case kComponentOpenSelect:
        return Open(params, makePlug);
      case kComponentCloseSelect:
      {
        // Close with empty storage still reports success.
        if (IPlugAU* plug = static_cast<IPlugAU*>(storage))
        {
          plug->ClearConnections();
          delete plug;
        }
        return noErr;
      }
      case kComponentCanDoSelect:
        // The selector asked about is argument 0, read as a 16-bit value; the answer is 1 or 0.
        return CanDo(ComponentParamArg<SInt16>(params, 0)) ? 1 : 0;
      default:
        break;
    }
    IPlugAU* plug = static_cast<IPlugAU*>(storage);
    if (!plug)
      return badComponentSelector;
    // A save takes the mutex only while it copies the state (GetState): the
    // render, which waits for the mutex, need not wait for the document.
    if (IsClassInfo(params, kAudioUnitGetPropertySelect))
      return plug->Dispatch(params);
    // A restore is set-up work from its first check of the state on.
    if (IsClassInfo(params, kAudioUnitSetPropertySelect))
    {
      const IPlugBase::SetUpLock setUp(*plug);
      return plug->Dispatch(params);
    }
    // All other selectors, render included, run under the plug-in mutex, so any two of them run
    // one at a time.
    WDL_MutexLock lock(&plug->mMutex);
    return plug->Dispatch(params);
  }
  catch (...)
  {
    // Allocation failures and the like: the host hears an error, never the exception.
    return coreFoundationUnknownErr;
  }
}

ComponentResult IPlugAU::Dispatch(ComponentParameters* params)
{
  switch (params->what)
  {
    case kComponentVersionSelect:
      // The version is returned as the result itself, not as an error code.
      return ComponentResult(GetEffectVersion(false));

    case kAudioUnitInitializeSelect:
    {
      // Host channel totals over each scope's buses, with -1 passed as the excluded index.
      int nIn = NHostChannelsConnected(&mInBuses, -1);
      int nOut = NHostChannelsConnected(&mOutBuses, -1);
      // With no host channels in either scope, initializing skips LegalIO; otherwise the pair,
      // e.g. 2 in and 2 out, must pass LegalIO or the host gets badComponentSelector.
      if (!(nIn == 0 && nOut == 0) && !LegalIO(nIn, nOut))
        return badComponentSelector;
      // mActive is set before OnParamReset and OnActivate(true), so both already see the plug-in
      // as active.
      mActive = true;
      OnParamReset();
      OnActivate(true);
      return noErr;
    }
    case kAudioUnitUninitializeSelect:
      mActive = false;
      OnActivate(false);
      return noErr;

    case kAudioUnitGetPropertyInfoSelect:
    {
      // A host may pass null for either out-pointer; the locals then take the write, so
      // GetProperty needs no check.
      UInt32 localSize = 0;
      Boolean localWritable = false;
      UInt32* size = ComponentParamArg<UInt32*>(params, 3);
      Boolean* writable = ComponentParamArg<Boolean*>(params, 4);
      if (!size)
        size = &localSize;
      if (!writable)
        writable = &localWritable;
      *writable = false;
      // This call differs from the get below only in passing writable and a null data pointer.
      return GetProperty(ComponentParamArg<AudioUnitPropertyID>(params, 0),
                         ComponentParamArg<AudioUnitScope>(params, 1),
                         ComponentParamArg<AudioUnitElement>(params, 2), size, writable, nullptr);
    }
    case kAudioUnitGetPropertySelect:
    {
      void* data = ComponentParamArg<void*>(params, 3);
      UInt32* size = ComponentParamArg<UInt32*>(params, 4);
      // Without the buffer's size nothing can be written safely.
      if (!data || !size)
        return kAudioUnitErr_InvalidPropertyValue;
      return GetProperty(ComponentParamArg<AudioUnitPropertyID>(params, 0),
                         ComponentParamArg<AudioUnitScope>(params, 1),
                         ComponentParamArg<AudioUnitElement>(params, 2), size, nullptr, data);
    }
    case kAudioUnitSetPropertySelect:
    {
      // The size arrives by value; a local copy lets SetProperty take it by pointer as GetProperty
      // does.
      UInt32 size = ComponentParamArg<UInt32>(params, 4);
      return SetProperty(ComponentParamArg<AudioUnitPropertyID>(params, 0),
                         ComponentParamArg<AudioUnitScope>(params, 1),
                         ComponentParamArg<AudioUnitElement>(params, 2), &size,
                         ComponentParamArg<const void*>(params, 3));
    }
    case kAudioUnitGetParameterSelect:
      // Get and set parameter go through the same static procedures as fast dispatch, with this
      // passed as the storage.
      return GetParamProc(this, ComponentParamArg<AudioUnitParameterID>(params, 0),
                          ComponentParamArg<AudioUnitScope>(params, 1),
                          ComponentParamArg<AudioUnitElement>(params, 2),
                          ComponentParamArg<AudioUnitParameterValue*>(params, 3));
    case kAudioUnitSetParameterSelect:
      return SetParamProc(this, ComponentParamArg<AudioUnitParameterID>(params, 0),
                          ComponentParamArg<AudioUnitScope>(params, 1),
                          ComponentParamArg<AudioUnitElement>(params, 2),
                          ComponentParamArg<AudioUnitParameterValue>(params, 3),
                          ComponentParamArg<UInt32>(params, 4));
    case kAudioUnitResetSelect:
      Reset();
      return noErr;

    case kAudioUnitAddPropertyListenerSelect:
    {
      PropertyListener l{ComponentParamArg<AudioUnitPropertyID>(params, 0),
                         ComponentParamArg<AudioUnitPropertyListenerProc>(params, 1),
                         ComponentParamArg<void*>(params, 2)};
      if (!l.mListenerProc)
        return kAudioUnitErr_InvalidPropertyValue;
      // A listener already registered for the same property and procedure is not added again, even
      // with other user data; the call still succeeds and the first user data stays.
      for (int i = 0; i < mPropertyListeners.GetSize(); ++i)
      {
        const PropertyListener* p = mPropertyListeners.Get(i);
        if (p->mPropID == l.mPropID && p->mListenerProc == l.mListenerProc)
          return noErr;
      }
      mPropertyListeners.Add(new PropertyListener(l));
      return noErr;
    }
    case kAudioUnitRemovePropertyListenerSelect:
    case kAudioUnitRemovePropertyListenerWithUserDataSelect:
    {
      // Only the first matching listener is removed. The plain selector ignores user data, while
      // the WithUserData one also needs it to match; no match still returns noErr.
      const auto id = ComponentParamArg<AudioUnitPropertyID>(params, 0);
      const auto proc = ComponentParamArg<AudioUnitPropertyListenerProc>(params, 1);
      const bool withUserData = params->what == kAudioUnitRemovePropertyListenerWithUserDataSelect;
      void* userData = ComponentParamArg<void*>(params, 2);
      for (int i = 0; i < mPropertyListeners.GetSize(); ++i)
      {
        const PropertyListener* p = mPropertyListeners.Get(i);
        if (p->mPropID == id && p->mListenerProc == proc && (!withUserData || p->mProcArgs == userData))
        {
          mPropertyListeners.Delete(i, true);
          break;
        }
      }
      return noErr;
    }

    case kAudioUnitRenderSelect:
      return RenderProc(this, ComponentParamArg<AudioUnitRenderActionFlags*>(params, 0),
                        ComponentParamArg<const AudioTimeStamp*>(params, 1), ComponentParamArg<UInt32>(params, 2),
                        ComponentParamArg<UInt32>(params, 3), ComponentParamArg<AudioBufferList*>(params, 4));
    case kAudioUnitAddRenderNotifySelect:
    {
      // There is no duplicate check, so adding the same callback twice appends two entries, and
      // one remove takes out only the first entry with that function, whatever its user data.
      RenderNotifyCallback c{ComponentParamArg<AURenderCallback>(params, 0), ComponentParamArg<void*>(params, 1)};
      if (!c.mFunc)
        return kAudioUnitErr_InvalidPropertyValue;
      mRenderNotify.Add(new RenderNotifyCallback(c));
      return noErr;
    }
    case kAudioUnitRemoveRenderNotifySelect:
    {
      const auto func = ComponentParamArg<AURenderCallback>(params, 0);
      for (int i = 0; i < mRenderNotify.GetSize(); ++i)
        if (mRenderNotify.Get(i)->mFunc == func)
        {
          mRenderNotify.Delete(i, true);
          break;
        }
      return noErr;
    }
    case kAudioUnitScheduleParametersSelect:
    {
      const auto* events = ComponentParamArg<const AudioUnitParameterEvent*>(params, 0);
      const auto n = ComponentParamArg<UInt32>(params, 1);
      // Zero events with a null array is accepted and does nothing.
      if (n > 0 && !events)
        return kAudioUnitErr_InvalidPropertyValue;
      for (UInt32 i = 0; i < n; ++i)
      {
        const AudioUnitParameterEvent& e = events[i];
        // Only immediate events are applied; ramped ones are skipped.
        if (e.eventType != kParameterEvent_Immediate)
          continue;
        // The first failing event returns its error; events before it stay applied and later ones
        // are not tried.
        if (ComponentResult r = SetParamProc(this, e.parameter, e.scope, e.element,
                                             e.eventValues.immediate.value, e.eventValues.immediate.bufferOffset))
          return r;
      }
      return noErr;
    }

    case kMusicDeviceMIDIEventSelect:
    {
      // Arguments 0-2 are each cut to 8 bits before they reach the message.
      IMidiMsg msg(ComponentParamArg<int>(params, 3), UInt8(ComponentParamArg<UInt32>(params, 0)),
                   UInt8(ComponentParamArg<UInt32>(params, 1)), UInt8(ComponentParamArg<UInt32>(params, 2)));
      ProcessMidiMsg(&msg);
      return noErr;
    }
    case kMusicDeviceSysExSelect:
    {
      const auto* data = ComponentParamArg<const UInt8*>(params, 0);
      const auto length = ComponentParamArg<UInt32>(params, 1);
      // Lengths above 0x7FFFFFFF are refused, since they would not fit the int that ISysEx takes;
      // a zero length may come with null data.
      if ((length > 0 && !data) || length > 0x7FFFFFFFu)
        return kAudioUnitErr_InvalidPropertyValue;
      ISysEx sysex(0, data, int(length));
      ProcessSysEx(&sysex);
      return noErr;
    }
    // Accepted and ignored: nothing is prepared, released or stopped.
    case kMusicDevicePrepareInstrumentSelect:
    case kMusicDeviceReleaseInstrumentSelect:
    case kMusicDeviceStopNoteSelect:
      return noErr;
    case kMusicDeviceStartNoteSelect:
    {
      auto* note = ComponentParamArg<NoteInstanceID*>(params, 2);
      const auto* noteParams = ComponentParamArg<const MusicDeviceNoteParams*>(params, 4);
      if (!note || !noteParams)
        return kAudioUnitErr_InvalidPropertyValue;
      // The note id is the pitch truncated toward zero, so 60.7 gives 60. NaN, infinities,
      // negatives and values of 2^32 or more give 0, since converting them to the 32-bit unsigned
      // id would be undefined.
      const double pitch = noteParams->mPitch;
      *note = (std::isfinite(pitch) && pitch >= 0.0 && pitch < 4294967296.0) ? NoteInstanceID(pitch) : 0;
      return noErr;
    }
    default:
      // Any selector not handled above answers badComponentSelector.
      return badComponentSelector;
  }
}
