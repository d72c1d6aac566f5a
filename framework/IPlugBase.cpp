/*
 * The shared plug-in core owns the parameters, presets, channel records and an optional delay
 * line, records the host, and passes parameter changes from the editor to the host. One mutex
 * guards parameter traffic, the delay line and shell host work. A counter of marked set-up work
 * lets the shell render on the audio thread give up instead of waiting. SetLatencyToRequest
 * applies a requested latency, either from the worker or inside the shell render, depending on
 * mShellTakesLatency.
 */
#include "framework/IPlugBase.h"

#include "framework/Log.h"
#include "framework/TextUtils.h"
#include "framework/Version.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

IPlugBase::IPlugBase(int nParams, const char* channelIOStr, int nPresets, const char* effectName,
                     const char* productName, const char* mfrName, int version, int uniqueID,
                     int mfrID, int latency, bool doesMIDI, bool doesChunks, bool isInst, int api)
  : mUniqueID(uniqueID),
    mMfrID(mfrID),
    mVersion(version),
    mAPI(api),
    mStateChunks(doesChunks),
    mIsInst(isInst),
    mDoesMIDI(doesMIDI),
    mLatency(latency),
    mNumPresetSlots(nPresets)
{
  Trace("IPlugBase", __LINE__, "%s:%s", effectName ? effectName : "", CurrentTime());

  // Parameters and presets are created on the heap and owned by their lists; Empty(true) in the
  // destructor frees them.
  for (int i = 0; i < nParams; ++i)
    mParams.Add(new IParam);

  for (int i = 0; i < nPresets; ++i)
  {
    IPreset* preset = new IPreset;
    // Each preset slot starts out named by its index, for example slot 2 is "empty 2".
    std::snprintf(preset->mName, sizeof(preset->mName), "%s %d", "empty", i);
    mPresets.Add(preset);
  }

  CopyTextBounded(mEffectName, effectName);
  CopyTextBounded(mProductName, productName);
  CopyTextBounded(mMfrName, mfrName);

  ParseChannelIO(channelIOStr);
}

void IPlugBase::ParseChannelIO(const char* channelIOStr)
{
  int nIn = 0;
  int nOut = 0;
  // Reads space-separated "in-out" pairs. For example, "1-1 2-2" adds two records and sizes both
  // sides for 2 channels. Any count that sscanf cannot read stays 0.
  for (const char* p = channelIOStr; p && *p;)
  {
    int in = 0;
    int out = 0;
    std::sscanf(p, "%d-%d", &in, &out);
    mChannelIO.Add(new ChannelIO{in, out});
    if (in > nIn)
      nIn = in;
    if (out > nOut)
      nOut = out;
    p = std::strchr(p, ' ');
    if (p)
      ++p;
  }

  mInData.Resize(nIn);
  mOutData.Resize(nOut);
  // Each channel record points at its own slot in the pointer array, and each slot starts as null.
  for (int i = 0; i < nIn; ++i)
  {
    InChannel* ch = new InChannel;
    ch->mSrc = mInData.Get() + i;
    *ch->mSrc = nullptr;
    mInChannels.Add(ch);
  }
  for (int i = 0; i < nOut; ++i)
  {
    OutChannel* ch = new OutChannel;
    ch->mDest = mOutData.Get() + i;
    *ch->mDest = nullptr;
    mOutChannels.Add(ch);
  }
}

IPlugBase::~IPlugBase()
{
  DeleteGraphics();
  mParams.Empty(true);
  mPresets.Empty(true);
  mInChannels.Empty(true);
  mOutChannels.Empty(true);
  mChannelIO.Empty(true);
  mInputBusLabels.Empty(true);
  mOutputBusLabels.Empty(true);
  delete mDelay;
  mDelay = nullptr;
}

// Returns true while holding the mutex with mShellHostChange raised; the caller must then call
// LeaveShellRender. Returns false, holding nothing, when set-up work is marked or the wait has run
// out.
bool IPlugBase::EnterShellRender()
{
  // Polled against the monotonic clock, so that a change of the system time
  // neither stretches nor cuts the wait. Set-up work marks itself under the
  // mutex: the audio thread gives up as soon as it starts.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::microseconds(kShellRenderWaitMicroseconds);
  for (;;)
  {
    if (SetUpWorkMarked())
      return false;
    // TryEnter does not block, so each round checks the set-up mark and the deadline again.
    if (mMutex.TryEnter())
    {
      ++mShellHostChange;
      return true;
    }
    if (Clock::now() >= deadline)
      return false;
    std::this_thread::yield();
  }
}

void IPlugBase::LeaveShellRender()
{
  --mShellHostChange;
  mMutex.Leave();
}

void IPlugBase::EnterShellHostWork(bool setUp)
{
  // This blocks until the mutex is free. Calls may nest, and each call needs a matching
  // LeaveShellHostWork.
  mMutex.Enter();
  ++mShellHostChange;
  // Only the outermost hold marks, so that leaving unmarks what it marked.
  if (setUp && !mShellHostSetUp)
  {
    mShellHostSetUp = true;
    mSetUpWork.fetch_add(1, std::memory_order_acq_rel);
  }
}

void IPlugBase::LeaveShellHostWork()
{
  // The mark is removed only when the last nested hold leaves.
  if (--mShellHostChange == 0 && mShellHostSetUp)
  {
    mShellHostSetUp = false;
    mSetUpWork.fetch_sub(1, std::memory_order_acq_rel);
  }
  mMutex.Leave();
}

void IPlugBase::SetDelayLine(NChanDelayLine* delay)
{
  WDL_MutexLock lock(&mMutex);
  // Passing the current line again keeps it rather than freeing it; the plug-in owns whatever line
  // it is given.
  if (delay != mDelay)
    delete mDelay;
  mDelay = delay;
}

// ---- Virtual defaults ----

void IPlugBase::Reset()
{
  // The default Reset, OnParamChange and OnActivate only take and release the mutex.
  WDL_MutexLock lock(&mMutex);
}

void IPlugBase::OnParamChange(int)
{
  WDL_MutexLock lock(&mMutex);
}

void IPlugBase::OnActivate(bool)
{
  WDL_MutexLock lock(&mMutex);
}

void IPlugBase::ProcessMidiMsg(IMidiMsg* msg)
{
  // By default each incoming message is passed straight on to the output.
  SendMidiMsg(msg);
}

bool IPlugBase::SpareHook2(int, char* out)
{
  if (out)
    out[0] = 0;
  return false;
}

// ---- Identity ----

void IPlugBase::SetPluginInfo(const char* vendor, const char* product, const char* version)
{
  mPluginVendor.Set(vendor);
  mPluginName.Set(product);
  mPluginVersion.Set(version);
}

int IPlugBase::GetEffectVersion(bool decimal) const
{
  return decimal ? GetDecimalVersion(mVersion) : mVersion;
}

void IPlugBase::GetEffectVersionStr(char* out) const
{
  GetVersionStr(mVersion, out);
}

const char* IPlugBase::GetAPIStr() const
{
  static const char* const kNames[] = {"VST2", "VST3", "AU", "RTAS", "AAX", "App"};
  // An API number outside 0..5 gives an empty string.
  return (mAPI >= 0 && mAPI <= 5) ? kNames[mAPI] : "";
}

EHost IPlugBase::GetHost()
{
  return static_cast<EHost>(mHost);
}

void IPlugBase::SetHost(const char* name, int version)
{
  // A null or unmatched name leaves kHostUnknown, which the trace shows as host_unknown.
  mHost = IdentifyHost(name);
  mHostVersion = version;
  char vStr[16];
  GetVersionStr(version, vStr);
  Trace("SetHost", __LINE__, "host_%sknown:%s:%s", mHost == kHostUnknown ? "un" : "",
        name ? name : "", vStr);
}

const char* IPlugBase::GetHostName()
{
  return HostDisplayName(GetHost());
}

int IPlugBase::GetHostVersion(bool decimal)
{
  GetHost();
  return decimal ? GetDecimalVersion(mHostVersion) : mHostVersion;
}

void IPlugBase::GetHostVersionStr(char* out)
{
  GetHost();
  GetVersionStr(mHostVersion, out);
}

double IPlugBase::GetSamplesPerBeat()
{
  const double tempo = GetTempo();
  // Example: 48000 Hz at tempo 120 gives 48000 x 60 / 120 = 24000 samples per beat. A tempo of 0
  // or less gives 0.
  return tempo > 0.0 ? mSampleRate * 60.0 / tempo : 0.0;
}

// ---- Parameter traffic ----

void IPlugBase::SetParameterFromGUI(int paramIdx, double normalizedValue)
{
  Trace("SetParameterFromGUI", __LINE__, "%d:%f", paramIdx, normalizedValue);
  // Storing, informing the host and OnParamChange all run under the mutex in this order, so the
  // handler sees the newly stored value.
  WDL_MutexLock lock(&mMutex);
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  param->SetNormalized(normalizedValue);
  // The host hears the value the editor sent, not the rounded one.
  InformHostOfParamChange(paramIdx, normalizedValue);
  OnParamChange(paramIdx);
}

void IPlugBase::SetParameterFromGUI1(int paramIdx, bool isNormalized, double value)
{
  Trace("SetParameterFromGUI1", __LINE__, "%d:%f", paramIdx, value);
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  // Plain values are converted with ToNormalized before they are stored. Unlike
  // SetParameterFromGUI, this does not call OnParamChange.
  if (!isNormalized)
    value = param->ToNormalized(value);
  WDL_MutexLock lock(&mMutex);
  param->SetNormalized(value);
  InformHostOfParamChange(paramIdx, value);
}

void IPlugBase::OnParamReset()
{
  // Calls the change handler once for each parameter, without informing the host.
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i);
}

void IPlugBase::DirtyParameters()
{
  WDL_MutexLock lock(&mMutex);
  for (int i = 0; i < NParams(); ++i)
    InformHostOfParamChange(i, GetParam(i)->GetNormalized());
}

// ---- Latency ----

void IPlugBase::SetLatency(int samples)
{
  // A negative request becomes 0.
  if (samples < 0)
    samples = 0;
  // The render path uses the delay line under the plug-in mutex. The new
  // line is made and cleared outside it, so that the render waits only for
  // the swap; the old one goes after the lock is left.
  int nIn = 0;
  int nOut = 0;
  {
    WDL_MutexLock lock(&mMutex);
    // Only the channel counts are read under this first lock.
    if (mDelay)
    {
      nIn = mDelay->NInChans();
      nOut = mDelay->NOutChans();
    }
  }
  std::unique_ptr<NChanDelayLine> spare;
  if (nIn > 0 || nOut > 0)
  {
    spare = std::make_unique<NChanDelayLine>(nIn, nOut);
    spare->SetDelayTime(samples);
  }
  WDL_MutexLock lock(&mMutex);
  mLatency.store(samples, std::memory_order_relaxed);
  if (!mDelay)
    return;
  // The prepared line is swapped in only if the channel counts did not change while the mutex was
  // free; otherwise the current line is retuned in place. With no line at all, only the latency
  // value is recorded.
  if (spare && mDelay->NInChans() == nIn && mDelay->NOutChans() == nOut)
  {
    NChanDelayLine* old = mDelay;
    mDelay = spare.release();
    // lock was declared after spare, so it is destroyed first and the old line is deleted after
    // the mutex is released.
    spare.reset(old);
  }
  else
    mDelay->SetDelayTime(samples);
}

void IPlugBase::ApplyPendingLatency()
{
  // A shell that takes the latency in its render leaves the worker nothing.
  if (!mShellTakesLatency.load(std::memory_order_acquire))
    SetLatencyToRequest();
}

void IPlugBase::ApplyLatencyInShellRender() { SetLatencyToRequest(); }

void IPlugBase::SetLatencyToRequest()
{
  const int request = mLatencyRequest.load(std::memory_order_relaxed);
  // Comparing with the applied latency first means repeated calls with an unchanged request do
  // nothing.
  if (mLatency.load(std::memory_order_relaxed) != request)
    SetLatency(request);
}

// ---- MIDI ----

bool IPlugBase::SendMidiMsgs(WDL_TypedBuf<IMidiMsg>* msgs)
{
  // Every message is sent even after one fails, and the result is false if any send failed. A null
  // buffer counts as success.
  bool ok = true;
  if (msgs)
    for (int i = 0; i < msgs->GetSize(); ++i)
      ok &= SendMidiMsg(msgs->Get() + i);
  return ok;
}
