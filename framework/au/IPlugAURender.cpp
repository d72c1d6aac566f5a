// IPlugAU: the render path, buses, connections and stream formats.
#include "framework/au/IPlugAU.h"

#include "framework/Log.h"

#include <cmath>

namespace
{
constexpr UInt32 kBytesPerSample = sizeof(Float32);

// Each callback gets its own copy of the phase flags, so one callback changing its flags cannot
// change what the next one sees.
void Notify(const WDL_PtrList<IPlugAU::RenderNotifyCallback>& list, AudioUnitRenderActionFlags phase,
            const AudioTimeStamp* timeStamp, UInt32 busIdx, UInt32 nFrames, AudioBufferList* bufferList)
{
  for (int i = 0; i < list.GetSize(); ++i)
  {
    const IPlugAU::RenderNotifyCallback* c = list.Get(i);
    AudioUnitRenderActionFlags flags = phase;
    c->mFunc(c->mUserData, &flags, timeStamp, busIdx, nFrames, bufferList);
  }
}
}

ComponentResult IPlugAU::RenderProc(void* plug, AudioUnitRenderActionFlags*, const AudioTimeStamp* timeStamp,
                                    UInt32 outputBusIdx, UInt32 nFrames, AudioBufferList* bufferList)
{
  IPlugAU* _this = static_cast<IPlugAU*>(plug);
  if (!_this)
    return kAudioUnitErr_InvalidPropertyValue;
  try
  {
    // The one hand-over rule between the render thread and everything else
    // (handler, reset, rate change, connection changes): the render path
    // holds the plug-in mutex for the whole block.
    WDL_MutexLock lock(&_this->mMutex);
    // Exceptions are turned into an error code inside the lock's scope, so the mutex is released
    // on unwind before the host sees the result.
    return _this->Render(timeStamp, outputBusIdx, nFrames, bufferList);
  }
  catch (...)
  {
    return coreFoundationUnknownErr;
  }
}

ComponentResult IPlugAU::Render(const AudioTimeStamp* timeStamp, UInt32 outputBusIdx, UInt32 nFrames,
                                AudioBufferList* bufferList)
{
  BusChannels* outBus = mOutBuses.Get(int(outputBusIdx));
  // nFrames may not exceed the block size. The scratch buffers are sized to that, and every
  // per-channel offset below relies on it.
  if (!timeStamp || !(timeStamp->mFlags & kAudioTimeStampSampleTimeValid) || !outBus ||
      nFrames > UInt32(mBlockSize) || !bufferList)
    return kAudioUnitErr_InvalidPropertyValue;
  const UInt32 nBuffers = bufferList->mNumberBuffers;
  if (nBuffers > UInt32(outBus->mNPlugChannels))
    return kAudioUnitErr_InvalidPropertyValue;
  for (UInt32 k = 0; k < nBuffers; ++k)
  {
    const AudioBuffer& b = bufferList->mBuffers[k];
    // A null mData is allowed and filled below. A buffer the host supplies must hold at least
    // nFrames floats.
    if (b.mData && b.mDataByteSize < nFrames * kBytesPerSample)
      return kAudioUnitErr_InvalidPropertyValue;
  }

  Notify(mRenderNotify, kAudioUnitRenderAction_PreRender, timeStamp, outputBusIdx, nFrames, bufferList);

  // Inputs are pulled once per timestamp. When several output buses render at, say, sample time
  // 4096, only the first call pulls. The time is recorded only after a successful pull, so a
  // failed pull is retried on the next call.
  if (timeStamp->mSampleTime != mLastRenderSampleTime)
  {
    if (ComponentResult r = PullInputs(timeStamp, nFrames))
      return r;
    mLastRenderSampleTime = timeStamp->mSampleTime;
  }

  const int start = outBus->mPlugChannelStartIdx;
  // Channel connections are recalculated when the bus is first rendered or the host's buffer count
  // no longer matches. The first min(host channels, buffers) channels count as connected and the
  // rest of the bus as not.
  if (!outBus->mConnected || outBus->mNHostChannels != int(nBuffers))
  {
    const int nHost = outBus->mNHostChannels < 0 ? outBus->mNPlugChannels : outBus->mNHostChannels;
    const int c = nHost < int(nBuffers) ? nHost : int(nBuffers);
    SetOutputChannelConnections(start, c, true);
    const int rest = outBus->mNPlugChannels - c;
    SetOutputChannelConnections(start + c, rest > 0 ? rest : 0, false);
    outBus->mConnected = true;
  }

  for (UInt32 k = 0; k < nBuffers; ++k)
  {
    AudioBuffer& b = bufferList->mBuffers[k];
    if (!b.mData)
    {
      // A null buffer is pointed at this channel's slice of the output scratch, with stride
      // nFrames. For example, channel 3 at 256 frames starts 768 floats in.
      b.mData = mOutScratchBuf.Get() + size_t(start + int(k)) * nFrames;
      b.mDataByteSize = nFrames * kBytesPerSample;
    }
    float* dest = static_cast<float*>(b.mData);
    AttachOutputBuffers(start + int(k), 1, &dest);
  }

  // lastConnected is the end of the unbroken run of connected buses starting at bus 0. Processing
  // happens once, on the call for that bus, after the earlier buses' buffers have been attached.
  // With buses 0 and 1 connected, rendering bus 0 only attaches, and rendering bus 1 processes
  // both.
  int lastConnected = -1;
  for (int i = 0; i < mOutBuses.GetSize() && mOutBuses.Get(i)->mConnected; ++i)
    lastConnected = i;
  if (int(outputBusIdx) == lastConnected)
  {
    // Buses after the run are marked unconnected so processing does not write to buffers nobody
    // attached this block.
    for (int i = lastConnected + 1; i < mOutBuses.GetSize(); ++i)
    {
      const BusChannels* later = mOutBuses.Get(i);
      SetOutputChannelConnections(later->mPlugChannelStartIdx, later->mNPlugChannels, false);
    }
    if (mIsBypassed)
      PassThroughBuffers(0.0f, int(nFrames));
    else
      ProcessBuffers(0.0f, int(nFrames));
  }

  Notify(mRenderNotify, kAudioUnitRenderAction_PostRender, timeStamp, outputBusIdx, nFrames, bufferList);
  return noErr;
}

ComponentResult IPlugAU::PullInputs(const AudioTimeStamp* timeStamp, UInt32 nFrames)
{
  // One preallocated list is reused for every bus, so nothing is allocated on the render thread.
  AudioBufferList* list = reinterpret_cast<AudioBufferList*>(mPullListMem.Get());
  for (int i = 0; i < mInBuses.GetSize(); ++i)
  {
    const BusChannels* bus = mInBuses.Get(i);
    const InputBusConnection* conn = mInBusConnections.Get(i);
    if (!bus->mConnected || !conn)
      continue;
    // A connected bus always has its host count set, because AssessInputConnections fills it in
    // when it marks the bus connected.
    const int nChannels = bus->mNHostChannels;
    const int start = bus->mPlugChannelStartIdx;
    list->mNumberBuffers = UInt32(nChannels);
    for (int k = 0; k < nChannels; ++k)
      list->mBuffers[k] = AudioBuffer{1, nFrames * kBytesPerSample, nullptr};

    AudioUnitRenderActionFlags flags = 0;
    ComponentResult r = noErr;
    switch (conn->mInputType)
    {
      case eRenderCallback:
        for (int k = 0; k < nChannels; ++k)
          list->mBuffers[k].mData = mInScratchBuf.Get() + size_t(start + k) * nFrames;
        r = conn->mUpstreamRenderCallback.inputProc(conn->mUpstreamRenderCallback.inputProcRefCon, &flags,
                                                    timeStamp, UInt32(i), nFrames, list);
        break;
      case eDirectNoFastProc:
        r = AudioUnitRender(conn->mUpstreamUnit, &flags, timeStamp, UInt32(conn->mUpstreamBusIdx), nFrames, list);
        break;
      case eDirectFastProc:
        r = conn->mUpstreamRenderProc(conn->mUpstreamObj, &flags, timeStamp, UInt32(conn->mUpstreamBusIdx),
                                      nFrames, list);
        break;
      default:
        continue;
    }
    if (r)
      return r;
    // What the source handed back is checked before it is read.
    if (list->mNumberBuffers != UInt32(nChannels))
      return kAudioUnitErr_InvalidPropertyValue;
    for (int k = 0; k < nChannels; ++k)
      if (!list->mBuffers[k].mData || list->mBuffers[k].mDataByteSize < nFrames * kBytesPerSample)
        return kAudioUnitErr_InvalidPropertyValue;
    for (int k = 0; k < nChannels; ++k)
    {
      float* src = static_cast<float*>(list->mBuffers[k].mData);
      AttachInputBuffers(start + k, 1, &src, int(nFrames));
    }
  }
  return noErr;
}

// All input channels are first marked unconnected, so a bus that lost its source drops out. Each
// connection then takes the first available source type in this order: fast proc with object,
// upstream unit, render callback.
void IPlugAU::AssessInputConnections()
{
  WDL_MutexLock lock(&mMutex);
  SetInputChannelConnections(0, NInChannels(), false);
  for (int i = 0; i < mInBuses.GetSize(); ++i)
  {
    BusChannels* bus = mInBuses.Get(i);
    InputBusConnection* conn = mInBusConnections.Get(i);
    if (!conn)
      continue;
    if (conn->mUpstreamRenderProc && conn->mUpstreamObj)
      conn->mInputType = eDirectFastProc;
    else if (conn->mUpstreamUnit)
      conn->mInputType = eDirectNoFastProc;
    else if (conn->mUpstreamRenderCallback.inputProc)
      conn->mInputType = eRenderCallback;
    else
      conn->mInputType = eNotConnected;

    bus->mConnected = conn->mInputType != eNotConnected;
    if (!bus->mConnected)
      continue;
    // An unset host count defaults to all plug-in channels. For a 2-channel bus starting at
    // channel 4 with host count 1, channel 4 is connected and channel 5 is not.
    if (bus->mNHostChannels < 0)
      bus->mNHostChannels = bus->mNPlugChannels;
    const int start = bus->mPlugChannelStartIdx;
    SetInputChannelConnections(start, bus->mNHostChannels, true);
    SetInputChannelConnections(start + bus->mNHostChannels, bus->mNPlugChannels - bus->mNHostChannels, false);
  }
}

// The known host channel counts are summed, skipping excludeIdx. -1 means no other bus has a
// count. For example, counts [2, -1, 1] with bus 2 excluded give 2, and [2, -1] with bus 0
// excluded give -1.
int IPlugAU::NHostChannelsConnected(const WDL_PtrList<BusChannels>* buses, int excludeIdx) const
{
  bool anyKnown = false;
  int n = 0;
  for (int i = 0; i < buses->GetSize(); ++i)
  {
    const int nHost = buses->Get(i)->mNHostChannels;
    if (i != excludeIdx && nHost >= 0)
    {
      anyKnown = true;
      n += nHost;
    }
  }
  return anyKnown ? n : -1;
}

bool IPlugAU::CheckLegalIOForBus(AudioUnitScope scope, int busIdx, int nChannels)
{
  if (scope == kAudioUnitScope_Input)
  {
    // The proposed count is added to the other buses on the same side. The other side is counted
    // only while mActive and is otherwise passed as -1. For example, proposing 2 on input bus 1
    // with bus 0 at 2 checks 4 inputs.
    const int others = NHostChannelsConnected(&mInBuses, busIdx);
    const int nIn = nChannels + (others > 0 ? others : 0);
    const int nOut = mActive ? NHostChannelsConnected(&mOutBuses, -1) : -1;
    return LegalIO(nIn, nOut);
  }
  const int others = NHostChannelsConnected(&mOutBuses, busIdx);
  const int nOut = nChannels + (others > 0 ? others : 0);
  const int nIn = mActive ? NHostChannelsConnected(&mInBuses, -1) : -1;
  return LegalIO(nIn, nOut);
}

IPlugAU::BusChannels* IPlugAU::GetBus(AudioUnitScope scope, int busIdx)
{
  if (scope == kAudioUnitScope_Input)
    return mInBuses.Get(busIdx);
  // Global scope refers to the output buses.
  if (scope == kAudioUnitScope_Global || scope == kAudioUnitScope_Output)
    return mOutBuses.Get(busIdx);
  return nullptr;
}

ComponentResult IPlugAU::SetStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                         const AudioStreamBasicDescription* format)
{
  BusChannels* bus = element < 0x7FFFFFFFu ? GetBus(scope, int(element)) : nullptr;
  if (!bus || !format)
    return kAudioUnitErr_InvalidProperty;
  // Counts above INT_MAX become -1 so they fail the nChannels > 0 test instead of wrapping.
  const int nChannels = format->mChannelsPerFrame <= 0x7FFFFFFFu ? int(format->mChannelsPerFrame) : -1;
  // 32-bit float, one channel per buffer, at most the bus's own channels.
  const bool accepted =
      nChannels > 0 && nChannels <= bus->mNPlugChannels && format->mFormatID == kAudioFormatLinearPCM &&
      (format->mFormatFlags & kAudioFormatFlagIsFloat) && format->mBitsPerChannel == 32 &&
      (nChannels == 1 || (format->mFormatFlags & kAudioFormatFlagIsNonInterleaved)) &&
      std::isfinite(format->mSampleRate) && format->mSampleRate >= 0.0 &&
      CheckLegalIOForBus(scope == kAudioUnitScope_Input ? AudioUnitScope(kAudioUnitScope_Input) : AudioUnitScope(kAudioUnitScope_Output),
                         int(element), nChannels);
  if (accepted)
  {
    bus->mNHostChannels = nChannels;
    // A sample rate of 0 is accepted and keeps the current rate.
    if (format->mSampleRate > 0.0)
      SetSampleRate(format->mSampleRate);
  }
  // Connections are reassessed even when the format is refused.
  AssessInputConnections();
  return accepted ? ComponentResult(noErr) : ComponentResult(kAudioUnitErr_InvalidProperty);
}

// The bus's old connection is always cleared first. A null source therefore disconnects and
// returns noErr, and a failed source leaves the bus unconnected.
ComponentResult IPlugAU::MakeConnection(AudioUnitScope scope, const AudioUnitConnection* connection)
{
  // A unit fed by itself would pull itself without end.
  if ((scope != kAudioUnitScope_Global && scope != kAudioUnitScope_Input) || !connection ||
      connection->destInputNumber >= UInt32(mInBusConnections.GetSize()) ||
      (mCI && connection->sourceAudioUnit == mCI))
    return kAudioUnitErr_InvalidProperty;
  const int busIdx = int(connection->destInputNumber);
  InputBusConnection* conn = mInBusConnections.Get(busIdx);
  *conn = InputBusConnection{};

  ComponentResult result = noErr;
  if (AudioUnit source = connection->sourceAudioUnit)
  {
    AudioStreamBasicDescription format{};
    UInt32 size = sizeof(format);
    // The source's output format is applied to our input through SetProperty, so it passes the
    // same checks and listener event as a host write. A shorter reply than the full record counts
    // as failure.
    ComponentResult r = AudioUnitGetProperty(source, kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output,
                                             connection->sourceOutputNumber, &format, &size);
    if (r == noErr && size >= sizeof(format))
    {
      size = sizeof(format);
      r = SetProperty(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, AudioUnitElement(busIdx), &size,
                      &format);
    }
    else if (r == noErr)
      r = kAudioUnitErr_InvalidProperty;
    if (r == noErr)
    {
      conn->mUpstreamUnit = source;
      conn->mUpstreamBusIdx = int(connection->sourceOutputNumber);
      AudioUnitRenderProc proc = nullptr;
      size = sizeof(proc);
      // If the source gives a fast render proc, it is stored with the instance storage PullInputs
      // passes it. Otherwise pulls go through AudioUnitRender.
      if (AudioUnitGetProperty(source, kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global,
                               kAudioUnitRenderSelect, &proc, &size) == noErr &&
          proc)
      {
        conn->mUpstreamRenderProc = proc;
        conn->mUpstreamObj = GetComponentInstanceStorage(source);
      }
    }
    else
      result = kAudioUnitErr_InvalidProperty;
  }
  AssessInputConnections();
  return result;
}

void IPlugAU::SetBlockSize(int blockSize)
{
  // Negative sizes are clamped to 0. Under the lock, each scratch buffer is resized to channels ×
  // block size and zeroed, for example 2 outputs at 512 give 1024 floats, before the base class
  // records the size.
  if (blockSize < 0)
    blockSize = 0;
  WDL_MutexLock lock(&mMutex);
  mInScratchBuf.Resize(NInChannels() * blockSize);
  mInScratchBuf.Zero();
  mOutScratchBuf.Resize(NOutChannels() * blockSize);
  mOutScratchBuf.Zero();
  IPlugBase::SetBlockSize(blockSize);
}

UInt32 IPlugAU::GetChannelLayoutTag(int nChannels)
{
  // Mono and stereo each have a fixed tag, and every other count gets the same fallback tag.
  switch (nChannels)
  {
    case 1:
      return 0x640001;
    case 2:
      return 0x650002;
    default:
      return 0xFFFF0000;
  }
}

// Values that are not a connected type all read as "NotConnected".
const char* IPlugAU::AUInputTypeStr(int type)
{
  switch (type)
  {
    case eDirectFastProc:
      return "DirectFastProc";
    case eDirectNoFastProc:
      return "DirectNoFastProc";
    case eRenderCallback:
      return "RenderCallback";
    default:
      return "NotConnected";
  }
}

void IPlugAU::PutDefaultStreamFormat(AudioStreamBasicDescription* format, double sampleRate, int nChannels)
{
  *format = AudioStreamBasicDescription{};
  format->mSampleRate = sampleRate;
  format->mFormatID = kAudioFormatLinearPCM;
  format->mFormatFlags = kAudioFormatFlagsNativeFloatPacked | kAudioFormatFlagIsNonInterleaved;
  format->mBytesPerPacket = kBytesPerSample;
  format->mFramesPerPacket = 1;
  format->mBytesPerFrame = kBytesPerSample;
  format->mChannelsPerFrame = UInt32(nChannels);
  format->mBitsPerChannel = 32;
}
