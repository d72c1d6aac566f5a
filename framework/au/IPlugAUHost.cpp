// IPlugAU: parameter procedures, events to the host, latency, host
// identification and the host's transport callbacks.
#include "framework/au/IPlugAU.h"

#include "framework/Log.h"
#include "framework/au/CFText.h"
#include "platform/audiounit/AudioUnitUtilities.h"

#include <cmath>

// Scope is checked before the instance, so a non-global request fails with InvalidProperty even
// when plug or value is null. The read is taken under the plug-in mutex, the same lock the render
// path holds for a whole block, so it never sees a value half-way through a change.
ComponentResult IPlugAU::GetParamProc(void* plug, AudioUnitParameterID paramID, AudioUnitScope scope,
                                      AudioUnitElement, AudioUnitParameterValue* value)
{
  IPlugAU* _this = static_cast<IPlugAU*>(plug);
  if (scope != kAudioUnitScope_Global)
    return kAudioUnitErr_InvalidProperty;
  if (!_this || !value)
    return kAudioUnitErr_InvalidPropertyValue;
  WDL_MutexLock lock(&_this->mMutex);
  IParam* param = _this->GetHostParam(paramID);
  if (!param)
    return kAudioUnitErr_InvalidElement;
  *value = AudioUnitParameterValue(param->Value());
  return noErr;
}

// This function is handed to hosts through the FastDispatch property, so the parameter update
// happens in order under the mutex: the value is stored first, then the GUI is told and
// OnParamChange runs, so both see the new value.
ComponentResult IPlugAU::SetParamProc(void* plug, AudioUnitParameterID paramID, AudioUnitScope scope,
                                      AudioUnitElement, AudioUnitParameterValue value, UInt32)
{
  Trace("SetParamProc", __LINE__, "%u:%f", paramID, double(value));
  IPlugAU* _this = static_cast<IPlugAU*>(plug);
  if (scope != kAudioUnitScope_Global)
    return kAudioUnitErr_InvalidProperty;
  // A NaN value is rejected before the lock is taken, so it never reaches param->Set or the change
  // handlers.
  if (!_this || std::isnan(value))
    return kAudioUnitErr_InvalidPropertyValue;
  try
  {
    WDL_MutexLock lock(&_this->mMutex);
    IParam* param = _this->GetHostParam(paramID);
    if (!param)
      return kAudioUnitErr_InvalidElement;
    param->Set(double(value));
    _this->NotifyGraphicsParam(int(paramID), double(value));
    _this->OnParamChange(int(paramID));
    return noErr;
  }
  catch (...)
  {
    return coreFoundationUnknownErr;
  }
}

// The event names the unit by mCI and gives the parameter index as its ID, always in global scope,
// element 0. Passing null for the listener and object reaches every registered listener.
void IPlugAU::SendParamEvent(AudioUnitEventType type, int paramIdx)
{
  AudioUnitEvent event{};
  event.mEventType = type;
  event.mArgument.mParameter = AudioUnitParameter{mCI, AudioUnitParameterID(paramIdx), kAudioUnitScope_Global, 0};
  AUEventListenerNotify(nullptr, nullptr, &event);
}

void IPlugAU::BeginInformHostOfParamChange(int idx)
{
  SendParamEvent(kAudioUnitEvent_BeginParameterChangeGesture, idx);
}

// Only the parameter's identity is sent; the double argument is ignored, because the event carries
// no value.
void IPlugAU::InformHostOfParamChange(int idx, double)
{
  SendParamEvent(kAudioUnitEvent_ParameterValueChange, idx);
}

void IPlugAU::EndInformHostOfParamChange(int idx)
{
  SendParamEvent(kAudioUnitEvent_EndParameterChangeGesture, idx);
}

void IPlugAU::InformHostOfProgramChange()
{
  SendAUEvent(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0);
}

void IPlugAU::SetLatency(int samples)
{
  // The base class stores the new latency first, so a listener that reads
  // kAudioUnitProperty_Latency on this event gets the new value.
  IPlugBase::SetLatency(samples);
  SendAUEvent(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0);
}

// The host is worked out once and cached in mHost. The main bundle's identifier is tried first. If
// that leaves mHost unset, an empty name is passed and the result is whatever SetHost makes of it.
EHost IPlugAU::GetHost()
{
  if (mHost != kHostUninit)
    return EHost(mHost);
  if (CFBundleRef mainBundle = CFBundleGetMainBundle())
  {
    const CFText id(CFBundleGetIdentifier(mainBundle));
    SetHost(id.Get(), 0);
    if (mHost != kHostUninit)
      return EHost(mHost);
  }
  SetHost("", 0);
  return EHost(mHost);
}

void IPlugAU::HostSpecificInit()
{
  // GetHost must run first so that OnHostIdentified sees a settled mHost.
  GetHost();
  OnHostIdentified();
}

// Width and height are ignored; the GUI only rebuilds itself around its current size. Without a
// GUI the call reports failure.
bool IPlugAU::ResizeGraphics(int, int, bool keepControls)
{
  if (!GetGUI())
    return false;
  OnGUIResize(keepControls);
  return true;
}

bool IPlugAU::SendMidiMsg(IMidiMsg*)
{
  return false;
}

int IPlugAU::GetSamplePos()
{
  if (mHostCallbacks.transportStateProc)
  {
    Boolean playing = false, changed = false, cycling = false;
    Float64 sample = 0.0, cycleStart = 0.0, cycleEnd = 0.0;
    mHostCallbacks.transportStateProc(mHostCallbacks.hostUserData, &playing, &changed, &sample, &cycling,
                                      &cycleStart, &cycleEnd);
    // The sample time is rounded to nearest by adding 0.5 before the cast, so 1023.6 becomes 1024.
    // The range test keeps the conversion to int defined; out-of-range or non-finite values give
    // 0.
    const double pos = sample + 0.5;
    if (std::isfinite(pos) && pos >= -2147483648.0 && pos < 2147483648.0)
      return int(pos);
  }
  return 0;
}

double IPlugAU::GetTempo()
{
  if (mHostCallbacks.beatAndTempoProc)
  {
    Float64 beat = 0.0, tempo = 0.0;
    mHostCallbacks.beatAndTempoProc(mHostCallbacks.hostUserData, &beat, &tempo);
    // A zero or negative tempo is ignored, so mTempo keeps the last good value and stays at its
    // earlier value if the host never gives one.
    if (tempo > 0.0)
      mTempo = tempo;
  }
  return mTempo;
}

void IPlugAU::GetTimeSig(int* numerator, int* denominator)
{
  // With no callback, both outputs keep whatever the caller put in them.
  if (!mHostCallbacks.musicalTimeLocationProc)
    return;
  UInt32 delta = 0, denom = 0;
  Float32 num = 0.0f;
  Float64 downBeat = 0.0;
  mHostCallbacks.musicalTimeLocationProc(mHostCallbacks.hostUserData, &delta, &num, &denom, &downBeat);
  // The fractional numerator is truncated, so 7.0 gives 7. The range and finite test keeps the
  // float-to-int cast defined.
  if (numerator && std::isfinite(num) && num > -2147483648.0f && num < 2147483648.0f)
    *numerator = int(num);
  if (denominator)
    *denominator = int(denom);
}

// Each host callback is optional and is asked separately. A field is overwritten only when its
// callback exists and reports a positive value; otherwise the caller's value stays. So at sample
// 0, mSamplePos keeps whatever it held.
void IPlugAU::GetTime(ITimeInfo* timeInfo)
{
  if (!timeInfo)
    return;
  void* user = mHostCallbacks.hostUserData;
  if (mHostCallbacks.beatAndTempoProc)
  {
    Float64 beat = 0.0, tempo = 0.0;
    mHostCallbacks.beatAndTempoProc(user, &beat, &tempo);
    if (tempo > 0.0)
      timeInfo->mTempo = tempo;
    if (beat > 0.0)
      timeInfo->mPPQPos = beat;
  }
  if (mHostCallbacks.transportStateProc)
  {
    Boolean playing = false, changed = false, cycling = false;
    Float64 sample = 0.0, cycleStart = 0.0, cycleEnd = 0.0;
    mHostCallbacks.transportStateProc(user, &playing, &changed, &sample, &cycling, &cycleStart, &cycleEnd);
    if (sample > 0.0)
      timeInfo->mSamplePos = sample;
    if (cycleStart > 0.0)
      timeInfo->mCycleStart = cycleStart;
    if (cycleEnd > 0.0)
      timeInfo->mCycleEnd = cycleEnd;
    // The running and loop flags are copied whenever the transport callback exists, even when
    // every position it reports is zero.
    timeInfo->mTransportIsRunning = playing;
    timeInfo->mTransportLoopEnabled = cycling;
  }
  if (mHostCallbacks.musicalTimeLocationProc)
  {
    UInt32 delta = 0, denom = 0;
    Float32 num = 0.0f;
    Float64 downBeat = 0.0;
    mHostCallbacks.musicalTimeLocationProc(user, &delta, &num, &denom, &downBeat);
    if (downBeat > 0.0)
      timeInfo->mLastBar = downBeat;
    if (num > 0.0f && num < 2147483648.0f)
      timeInfo->mNumerator = int(num);
    if (denom > 0)
      timeInfo->mDenominator = int(denom);
  }
}
