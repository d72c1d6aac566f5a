/*
 * Each function here forwards one Audio Unit or music device call to NubrikCallComponent and
 * returns its OSStatus unchanged. The first argument is the component to call, the second is a
 * selector constant naming the operation, and the caller's remaining arguments follow in the same
 * order as the function's own parameters. No function checks, copies or converts anything, so
 * pointers such as output sizes, buffers and callback procs reach the component exactly as given.
 * Adding a call means pairing a new selector with its argument list in the order the component
 * side reads it.
 */
#include "platform/audiounit/AudioUnit.h"

OSStatus AudioUnitInitialize(AudioUnit unit) { return NubrikCallComponent(unit, kAudioUnitInitializeSelect); }

OSStatus AudioUnitUninitialize(AudioUnit unit) { return NubrikCallComponent(unit, kAudioUnitUninitializeSelect); }

// outDataSize and outWritable are passed through as the caller gave them, so any null handling is
// left to the component.
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable)
{
  return NubrikCallComponent(unit, kAudioUnitGetPropertyInfoSelect, id, scope, element, outDataSize, outWritable);
}

// ioDataSize is in and out: it goes to the component as a pointer, so the size the caller supplies
// and any size the component writes back share the same variable.
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, UInt32* ioDataSize)
{
  return NubrikCallComponent(unit, kAudioUnitGetPropertySelect, id, scope, element, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, UInt32 inDataSize)
{
  return NubrikCallComponent(unit, kAudioUnitSetPropertySelect, id, scope, element, inData, inDataSize);
}

OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                      void* userData)
{
  return NubrikCallComponent(unit, kAudioUnitAddPropertyListenerSelect, id, proc, userData);
}

// This removal sends no userData, and it uses a different selector from the WithUserData variant
// below, so the component can tell the two kinds of removal apart.
OSStatus AudioUnitRemovePropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc)
{
  return NubrikCallComponent(unit, kAudioUnitRemovePropertyListenerSelect, id, proc);
}

OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc, void* userData)
{
  return NubrikCallComponent(unit, kAudioUnitRemovePropertyListenerWithUserDataSelect, id, proc, userData);
}

// The proc and refCon travel as a pair, and the removal call below passes the same pair, so a
// matching removal needs both values used at registration.
OSStatus AudioUnitAddRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon)
{
  return NubrikCallComponent(unit, kAudioUnitAddRenderNotifySelect, proc, refCon);
}

OSStatus AudioUnitRemoveRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon)
{
  return NubrikCallComponent(unit, kAudioUnitRemoveRenderNotifySelect, proc, refCon);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue)
{
  return NubrikCallComponent(unit, kAudioUnitGetParameterSelect, id, scope, element, outValue);
}

// value is passed by value, and bufferOffsetInFrames follows it, so swapping these two arguments
// would shift every later argument the component reads.
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value, UInt32 bufferOffsetInFrames)
{
  return NubrikCallComponent(unit, kAudioUnitSetParameterSelect, id, scope, element, value, bufferOffsetInFrames);
}

OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events, UInt32 numEvents)
{
  return NubrikCallComponent(unit, kAudioUnitScheduleParametersSelect, events, numEvents);
}

// The flags pointer and ioData are handed over untouched, so what the render step writes into the
// caller's buffers is entirely up to the component.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData)
{
  return NubrikCallComponent(unit, kAudioUnitRenderSelect, ioActionFlags, inTimeStamp, inOutputBusNumber,
                             inNumberFrames, ioData);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
  return NubrikCallComponent(unit, kAudioUnitResetSelect, scope, element);
}

OSStatus MusicDeviceMIDIEvent(AudioUnit unit, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame)
{
  return NubrikCallComponent(unit, kMusicDeviceMIDIEventSelect, status, data1, data2, offsetSampleFrame);
}

OSStatus MusicDeviceSysEx(AudioUnit unit, const UInt8* data, UInt32 length)
{
  return NubrikCallComponent(unit, kMusicDeviceSysExSelect, data, length);
}

OSStatus MusicDevicePrepareInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument)
{
  return NubrikCallComponent(unit, kMusicDevicePrepareInstrumentSelect, instrument);
}

OSStatus MusicDeviceReleaseInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument)
{
  return NubrikCallComponent(unit, kMusicDeviceReleaseInstrumentSelect, instrument);
}

// outNoteInstanceID is a caller-owned slot for the component to fill, and the same ID is then
// given to MusicDeviceStopNote.
OSStatus MusicDeviceStartNote(AudioUnit unit, MusicDeviceInstrumentID instrument, MusicDeviceGroupID group,
                              NoteInstanceID* outNoteInstanceID, UInt32 offsetSampleFrame,
                              const MusicDeviceNoteParams* params)
{
  return NubrikCallComponent(unit, kMusicDeviceStartNoteSelect, instrument, group, outNoteInstanceID,
                             offsetSampleFrame, params);
}

OSStatus MusicDeviceStopNote(AudioUnit unit, MusicDeviceGroupID group, NoteInstanceID note, UInt32 offsetSampleFrame)
{
  return NubrikCallComponent(unit, kMusicDeviceStopNoteSelect, group, note, offsetSampleFrame);
}

// Here the view, not editUnit, is the component being called, and the unit to edit travels as an
// ordinary argument after the selector.
OSStatus AudioUnitCarbonViewCreate(AudioUnitCarbonView view, AudioUnit editUnit, WindowRef window,
                                   ControlRef parentControl, const Float32Point* location, const Float32Point* size,
                                   ControlRef* outControl)
{
  return NubrikCallComponent(view, kAudioUnitCarbonViewCreateSelect, editUnit, window, parentControl, location, size,
                             outControl);
}
