#pragma once

// Audio Unit events: listeners a host registers for parameter changes,
// gestures and property changes of units, and AUEventListenerNotify, through
// which a unit (or anyone) sends such events.
//
// Events are delivered synchronously on the notifying thread (there is no run
// loop); the run-loop arguments are accepted and ignored. A listener is called
// without any lock held, so it may call the unit back. A parameter-value event
// carries the parameter's current value, read with AudioUnitGetParameter. For a
// property-change event type the listener also installs a property listener on
// the unit, so the unit's own property notifications arrive as events; remove
// event types (or dispose the listener) before closing the unit.
//
// The registry belongs to the host: a component's AUEventListenerNotify reaches
// it through the table of NubrikPlatform.h.

#include "platform/audiounit/AudioUnit.h"

enum : AudioUnitEventType
{
  kAudioUnitEvent_ParameterValueChange = 0,
  kAudioUnitEvent_BeginParameterChangeGesture = 1,
  kAudioUnitEvent_EndParameterChangeGesture = 2,
  kAudioUnitEvent_PropertyChange = 3,
};

enum : AudioUnitParameterID
{
  kAUParameterListener_AnyParameter = 0xFFFFFFFF,
};

struct AudioUnitEvent
{
  AudioUnitEventType mEventType;
  union
  {
    AudioUnitParameter mParameter;  // value change and gestures
    AudioUnitProperty mProperty;    // property change
  } mArgument;
};

typedef struct AUListenerBase* AUEventListenerRef;
typedef AUEventListenerRef AUParameterListenerRef;

typedef void (*AUEventListenerProc)(void* inCallbackRefCon, void* inObject, const AudioUnitEvent* inEvent,
                                    UInt64 inEventHostTime, AudioUnitParameterValue inParameterValue);

OSStatus AUEventListenerCreate(AUEventListenerProc inProc, void* inCallbackRefCon, CFRunLoopRef inRunLoop,
                               CFStringRef inRunLoopMode, Float32 inNotificationInterval,
                               Float32 inValueChangeGranularity, AUEventListenerRef* outListener);
// inObject is handed back to the listener with each matching event. A
// parameter registration with kAUParameterListener_AnyParameter matches every
// parameter of that unit, scope and element.
OSStatus AUEventListenerAddEventType(AUEventListenerRef inListener, void* inObject, const AudioUnitEvent* inEvent);
// A removal does not wait: a call on another thread that picked the
// registration before may still arrive. Dispose does wait: it returns once no
// call into the listener is under way on another thread, and none starts
// after it, so its owner may then free what the proc uses. A proc may dispose
// its own listener; dispose must not be called holding a lock that the proc,
// or a thread that notifies it, may wait for.
OSStatus AUEventListenerRemoveEventType(AUEventListenerRef inListener, void* inObject, const AudioUnitEvent* inEvent);
OSStatus AUListenerDispose(AUEventListenerRef inListener);

// Delivers inEvent to every matching registration, except those of
// inSendingListener (only those with inSendingObject, when that is given).
OSStatus AUEventListenerNotify(AUEventListenerRef inSendingListener, void* inSendingObject,
                               const AudioUnitEvent* inEvent);
