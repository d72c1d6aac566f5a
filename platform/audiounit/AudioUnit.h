/*
 * Declares the Audio Unit interface that the rest of the program compiles against: integer
 * typedefs, anonymous enums of selectors and constants, fixed-layout records, callback types and
 * the host-side call prototypes. The byte sizes noted beside the records add up only with 8-byte
 * pointers and CF references, so they describe a 64-bit target. Records that end in a one-element
 * array are variable length and need storage sized past their declared size. The event listener
 * code matches registrations on AudioUnitParameter and AudioUnitProperty records, and hooks
 * property changes through AudioUnitAddPropertyListener.
 */
#pragma once

// Audio Unit version 2 stand-in: types, selectors, property ids, scopes,
// result codes and records with the platform's published names, values and
// layouts, and the host-side calls, which pack their arguments into
// ComponentParameters (convention in Components.h) and call the unit's entry.
//
// Argument order in params[] for each selector (the public call's order):
//   Initialize, Uninitialize        -
//   GetPropertyInfo                 id, scope, element, UInt32* outDataSize, Boolean* outWritable
//   GetProperty                     id, scope, element, void* outData, UInt32* ioDataSize
//   SetProperty                     id, scope, element, const void* inData, UInt32 inDataSize
//   GetParameter                    id, scope, element, AudioUnitParameterValue* outValue
//   SetParameter                    id, scope, element, AudioUnitParameterValue value, UInt32 bufferOffset
//   Reset                           scope, element
//   AddPropertyListener             id, AudioUnitPropertyListenerProc, void* userData
//   RemovePropertyListener          id, AudioUnitPropertyListenerProc
//   RemovePropertyListenerWithUserData  id, AudioUnitPropertyListenerProc, void* userData
//   Render                          AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32 bus,
//                                   UInt32 frames, AudioBufferList*
//   AddRenderNotify, RemoveRenderNotify  AURenderCallback, void* refCon
//   ScheduleParameters              const AudioUnitParameterEvent*, UInt32 count
//   MusicDeviceMIDIEvent            UInt32 status, UInt32 data1, UInt32 data2, UInt32 offset
//   MusicDeviceSysEx                const UInt8* data, UInt32 length
//   MusicDevicePrepare/ReleaseInstrument  MusicDeviceInstrumentID
//   MusicDeviceStartNote            instrument, group, NoteInstanceID* outNote, UInt32 offset,
//                                   const MusicDeviceNoteParams*
//   MusicDeviceStopNote             group, NoteInstanceID, UInt32 offset
//   AudioUnitCarbonViewCreate       AudioUnit editUnit, WindowRef, ControlRef parent,
//                                   const Float32Point* location, const Float32Point* size,
//                                   ControlRef* outControl

#include "platform/audiounit/Components.h"
#include "platform/audiounit/CoreFoundation.h"

// All three names alias the same ComponentInstance type, so they convert to one another without
// casts, and overloads cannot tell an AudioUnit from a Carbon view.
typedef ComponentInstance AudioUnit;
typedef ComponentInstance AudioComponentInstance;
typedef ComponentInstance AudioUnitCarbonView;

typedef UInt32 AudioUnitPropertyID;
typedef UInt32 AudioUnitScope;
typedef UInt32 AudioUnitElement;
typedef UInt32 AudioUnitParameterID;
// Parameter values are 32-bit floats all the way through, from AudioUnitGetParameter to the value
// handed to event listener procs.
typedef Float32 AudioUnitParameterValue;
typedef UInt32 AudioUnitRenderActionFlags;
typedef UInt32 AudioUnitParameterUnit;
typedef UInt32 AudioUnitParameterOptions;
typedef UInt32 AudioFormatID;
typedef UInt32 AudioFormatFlags;
typedef UInt32 AUParameterEventType;
// The event listener treats every type up to kAudioUnitEvent_EndParameterChangeGesture as a
// parameter event, and AUEventListenerAddEventType refuses any type above
// kAudioUnitEvent_PropertyChange with paramErr.
typedef UInt32 AudioUnitEventType;

// ---- Selectors ----
enum : SInt16
{
  // Selectors are SInt16 so they fit the component call's selector field; the numbering has gaps
  // (8, 12, 13), and the music device and Carbon view selectors begin at 0x0101 and 0x0301.
  kAudioUnitInitializeSelect = 1,
  kAudioUnitUninitializeSelect = 2,
  kAudioUnitGetPropertyInfoSelect = 3,
  kAudioUnitGetPropertySelect = 4,
  kAudioUnitSetPropertySelect = 5,
  kAudioUnitGetParameterSelect = 6,
  kAudioUnitSetParameterSelect = 7,
  kAudioUnitResetSelect = 9,
  kAudioUnitAddPropertyListenerSelect = 10,
  kAudioUnitRemovePropertyListenerSelect = 11,
  kAudioUnitRenderSelect = 14,
  kAudioUnitAddRenderNotifySelect = 15,
  kAudioUnitRemoveRenderNotifySelect = 16,
  kAudioUnitScheduleParametersSelect = 17,
  kAudioUnitRemovePropertyListenerWithUserDataSelect = 18,
  kMusicDeviceMIDIEventSelect = 0x0101,
  kMusicDeviceSysExSelect = 0x0102,
  kMusicDevicePrepareInstrumentSelect = 0x0103,
  kMusicDeviceReleaseInstrumentSelect = 0x0104,
  kMusicDeviceStartNoteSelect = 0x0105,
  kMusicDeviceStopNoteSelect = 0x0106,
  kAudioUnitCarbonViewCreateSelect = 0x0301,
};

// ---- Component types ----
enum : OSType
{
  // Each type code is built from a four-character string by NubrikFourCC, so it is a compile-time
  // OSType constant.
  kAudioUnitType_Output = NubrikFourCC("auou"),
  kAudioUnitType_MusicDevice = NubrikFourCC("aumu"),
  kAudioUnitType_MusicEffect = NubrikFourCC("aumf"),
  kAudioUnitType_Effect = NubrikFourCC("aufx"),
  kAudioUnitType_Mixer = NubrikFourCC("aumx"),
  kAudioUnitType_Panner = NubrikFourCC("aupn"),
  kAudioUnitType_OfflineEffect = NubrikFourCC("auol"),
  kAudioUnitType_Generator = NubrikFourCC("augn"),
  kAudioUnitCarbonViewComponentType = NubrikFourCC("auvw"),
};

// ---- Scopes ----
enum : AudioUnitScope
{
  // Event matching compares scopes for exact equality, so a listener registered on Global scope
  // does not hear an Input-scope change of the same parameter or property.
  kAudioUnitScope_Global = 0,
  kAudioUnitScope_Input = 1,
  kAudioUnitScope_Output = 2,
  kAudioUnitScope_Group = 3,
  kAudioUnitScope_Part = 4,
  kAudioUnitScope_Note = 5,
};

// ---- Property ids ----
enum : AudioUnitPropertyID
{
  // Property ids are not contiguous (7, 9, 10 and several after 40 are absent), so code must not
  // index tables by id; kMusicDeviceProperty_InstrumentCount at 1000 shares the enum.
  kAudioUnitProperty_ClassInfo = 0,
  kAudioUnitProperty_MakeConnection = 1,
  kAudioUnitProperty_SampleRate = 2,
  kAudioUnitProperty_ParameterList = 3,
  kAudioUnitProperty_ParameterInfo = 4,
  kAudioUnitProperty_FastDispatch = 5,
  kAudioUnitProperty_CPULoad = 6,
  kAudioUnitProperty_StreamFormat = 8,
  kAudioUnitProperty_ElementCount = 11,
  kAudioUnitProperty_Latency = 12,
  kAudioUnitProperty_SupportedNumChannels = 13,
  kAudioUnitProperty_MaximumFramesPerSlice = 14,
  kAudioUnitProperty_SetExternalBuffer = 15,
  kAudioUnitProperty_ParameterValueStrings = 16,
  kAudioUnitProperty_GetUIComponentList = 18,
  kAudioUnitProperty_AudioChannelLayout = 19,
  kAudioUnitProperty_TailTime = 20,
  kAudioUnitProperty_BypassEffect = 21,
  kAudioUnitProperty_LastRenderError = 22,
  kAudioUnitProperty_SetRenderCallback = 23,
  kAudioUnitProperty_FactoryPresets = 24,
  kAudioUnitProperty_ContextName = 25,
  kAudioUnitProperty_RenderQuality = 26,
  kAudioUnitProperty_HostCallbacks = 27,
  kAudioUnitProperty_CurrentPreset = 28,
  kAudioUnitProperty_InPlaceProcessing = 29,
  kAudioUnitProperty_ElementName = 30,
  kAudioUnitProperty_CocoaUI = 31,
  kAudioUnitProperty_SupportedChannelLayoutTags = 32,
  kAudioUnitProperty_ParameterStringFromValue = 33,
  kAudioUnitProperty_ParameterIDName = 34,
  kAudioUnitProperty_ParameterClumpName = 35,
  kAudioUnitProperty_PresentPreset = 36,
  kAudioUnitProperty_OfflineRender = 37,
  kAudioUnitProperty_ParameterValueFromString = 38,
  kAudioUnitProperty_IconLocation = 39,
  kAudioUnitProperty_PresentationLatency = 40,
  kAudioUnitProperty_DependentParameters = 45,
  kAudioUnitProperty_AUHostIdentifier = 46,
  kMusicDeviceProperty_InstrumentCount = 1000,
};

// ---- Result codes ----
enum : OSStatus
{
  // Errors are negative OSStatus values; coreFoundationUnknownErr is placed in the same enum so it
  // takes the same type.
  kAudioUnitErr_InvalidProperty = -10879,
  kAudioUnitErr_InvalidParameter = -10878,
  kAudioUnitErr_InvalidElement = -10877,
  kAudioUnitErr_NoConnection = -10876,
  kAudioUnitErr_FailedInitialization = -10875,
  kAudioUnitErr_TooManyFramesToProcess = -10874,
  kAudioUnitErr_InvalidFile = -10871,
  kAudioUnitErr_FormatNotSupported = -10868,
  kAudioUnitErr_Uninitialized = -10867,
  kAudioUnitErr_InvalidScope = -10866,
  kAudioUnitErr_PropertyNotWritable = -10865,
  kAudioUnitErr_CannotDoInCurrentContext = -10863,
  kAudioUnitErr_InvalidPropertyValue = -10851,
  kAudioUnitErr_PropertyNotInUse = -10850,
  kAudioUnitErr_Initialized = -10849,
  kAudioUnitErr_InvalidOfflineRender = -10848,
  kAudioUnitErr_Unauthorized = -10847,
  coreFoundationUnknownErr = -4960,
};

// ---- Render action flags ----
enum : AudioUnitRenderActionFlags
{
  // Single-bit flags starting at bit 2, so they can be combined in one AudioUnitRenderActionFlags
  // word; for example PreRender with OutputIsSilence is 4 | 16 = 20.
  kAudioUnitRenderAction_PreRender = 1u << 2,
  kAudioUnitRenderAction_PostRender = 1u << 3,
  kAudioUnitRenderAction_OutputIsSilence = 1u << 4,
  kAudioOfflineUnitRenderAction_Preflight = 1u << 5,
  kAudioOfflineUnitRenderAction_Render = 1u << 6,
  kAudioOfflineUnitRenderAction_Complete = 1u << 7,
  kAudioUnitRenderAction_PostRenderError = 1u << 8,
  kAudioUnitRenderAction_DoNotCheckRenderArgs = 1u << 9,
};

// ---- Stream formats ----
enum : AudioFormatID
{
  kAudioFormatLinearPCM = NubrikFourCC("lpcm"),
};
enum : AudioFormatFlags
{
  // Flag bits combine by OR; the LinearPCM names that follow are aliases with the same bit values,
  // not new bits.
  kAudioFormatFlagIsFloat = 1u << 0,
  kAudioFormatFlagIsBigEndian = 1u << 1,
  kAudioFormatFlagIsSignedInteger = 1u << 2,
  kAudioFormatFlagIsPacked = 1u << 3,
  kAudioFormatFlagIsAlignedHigh = 1u << 4,
  kAudioFormatFlagIsNonInterleaved = 1u << 5,
  kAudioFormatFlagIsNonMixable = 1u << 6,
  // kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked is 1 | 8 = 9.
  kAudioFormatFlagsNativeFloatPacked = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked,
  kLinearPCMFormatFlagIsFloat = kAudioFormatFlagIsFloat,
  kLinearPCMFormatFlagIsPacked = kAudioFormatFlagIsPacked,
  kLinearPCMFormatFlagIsNonInterleaved = kAudioFormatFlagIsNonInterleaved,
};

// One Float64 followed by eight UInt32 fields: 8 + 8 × 4 = 40 bytes with no padding.
struct AudioStreamBasicDescription  // 40 bytes
{
  Float64 mSampleRate;
  AudioFormatID mFormatID;
  AudioFormatFlags mFormatFlags;
  UInt32 mBytesPerPacket;
  UInt32 mFramesPerPacket;
  UInt32 mBytesPerFrame;
  UInt32 mChannelsPerFrame;
  UInt32 mBitsPerChannel;
  UInt32 mReserved;
};

// Two UInt32 fields take 8 bytes, after which mData, an 8-byte pointer, lies aligned at offset 8,
// for 16 in all.
struct AudioBuffer  // 16 bytes
{
  UInt32 mNumberChannels;
  UInt32 mDataByteSize;
  void* mData;
};

// Variable length: mNumberBuffers entries follow; allocate
// AudioBufferListByteSize(n) bytes (or use AudioBufferListN<n>).
struct AudioBufferList
{
  // mBuffers is declared with one entry; indexing past 0 is only valid in storage sized with
  // AudioBufferListByteSize for that count.
  UInt32 mNumberBuffers;
  AudioBuffer mBuffers[1];
};

constexpr size_t AudioBufferListByteSize(UInt32 numberBuffers)
{
  // The header size is the offset of mBuffers (8, since AudioBuffer aligns to 8 after the UInt32),
  // plus 16 per buffer; a request for 0 buffers is treated as 1, so 0 and 1 both give 24, and 2
  // gives 40.
  return offsetof(AudioBufferList, mBuffers) + sizeof(AudioBuffer) * (numberBuffers > 0 ? numberBuffers : 1);
}

// A buffer list of up to N buffers with storage of its own, for the stack.
template <UInt32 N>
struct AudioBufferListN
{
  static_assert(N >= 1, "at least one buffer");
  // The array is zero-initialized, so mNumberBuffers starts at 0 and the caller must set it before
  // use; get() points into this object's own storage and is valid only while the object lives.
  alignas(AudioBufferList) unsigned char bytes[AudioBufferListByteSize(N)] = {};
  AudioBufferList* get() { return reinterpret_cast<AudioBufferList*>(bytes); }
};

// ---- Time stamps ----
struct SMPTETime  // 24 bytes
{
  // Fields in this order pack to 2 + 2 + 4 + 4 + 4 + 4 × 2 = 24 bytes with no padding.
  SInt16 mSubframes;
  SInt16 mSubframeDivisor;
  UInt32 mCounter;
  UInt32 mType;
  UInt32 mFlags;
  SInt16 mHours;
  SInt16 mMinutes;
  SInt16 mSeconds;
  SInt16 mFrames;
};

enum : UInt32
{
  kAudioTimeStampSampleTimeValid = 1u << 0,
  kAudioTimeStampHostTimeValid = 1u << 1,
  kAudioTimeStampRateScalarValid = 1u << 2,
  kAudioTimeStampWordClockTimeValid = 1u << 3,
  kAudioTimeStampSMPTETimeValid = 1u << 4,
  // The combined mask is 1 | 2 = 3, for checking that both the sample time and the host time are
  // valid.
  kAudioTimeStampSampleHostTimeValid = kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid,
};

// Four 8-byte fields (32), the 24-byte SMPTETime, and two UInt32 fields (8) add up to 64 bytes.
struct AudioTimeStamp  // 64 bytes
{
  Float64 mSampleTime;
  UInt64 mHostTime;
  Float64 mRateScalar;
  UInt64 mWordClockTime;
  SMPTETime mSMPTETime;
  UInt32 mFlags;
  UInt32 mReserved;
};

// ---- Callbacks and connection records ----
typedef OSStatus (*AURenderCallback)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                     const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber, UInt32 inNumberFrames,
                                     AudioBufferList* ioData);

// Function pointer and refCon at 8 bytes each make 16.
struct AURenderCallbackStruct  // 16 bytes
{
  AURenderCallback inputProc;
  void* inputProcRefCon;
};

// An 8-byte unit handle and two UInt32 fields make 16 bytes.
struct AudioUnitConnection  // 16 bytes
{
  AudioUnit sourceAudioUnit;
  UInt32 sourceOutputNumber;
  UInt32 destInputNumber;
};

// The event listener's PropertyHook has this signature: it rebuilds an AudioUnitProperty from
// unit, id, scope and element and sends it out as a property-change event.
typedef void (*AudioUnitPropertyListenerProc)(void* inRefCon, AudioUnit inUnit, AudioUnitPropertyID inID,
                                              AudioUnitScope inScope, AudioUnitElement inElement);

// Fast-dispatch procedures (FastDispatch property; element = the selector).
typedef ComponentResult (*AudioUnitGetParameterProc)(void* inComponentStorage, AudioUnitParameterID inID,
                                                     AudioUnitScope inScope, AudioUnitElement inElement,
                                                     AudioUnitParameterValue* outValue);
// Takes inComponentStorage rather than an AudioUnit, so a caller must hold the unit's storage
// pointer; inBufferOffsetInFrames matches the last SetParameter argument in the table above.
typedef ComponentResult (*AudioUnitSetParameterProc)(void* inComponentStorage, AudioUnitParameterID inID,
                                                     AudioUnitScope inScope, AudioUnitElement inElement,
                                                     AudioUnitParameterValue inValue, UInt32 inBufferOffsetInFrames);
// The render counterpart of the fast-dispatch procs, with AudioUnitRender's arguments after the
// storage pointer.
typedef ComponentResult (*AudioUnitRenderProc)(void* inComponentStorage, AudioUnitRenderActionFlags* ioActionFlags,
                                               const AudioTimeStamp* inTimeStamp, UInt32 inOutputBusNumber,
                                               UInt32 inNumberFrames, AudioBufferList* ioData);

// Channel counts are signed 16-bit, two per record, 4 bytes in all.
struct AUChannelInfo  // 4 bytes
{
  SInt16 inChannels;
  SInt16 outChannels;
};

struct AudioUnitExternalBuffer
{
  // A raw byte pointer and its size; nothing in the record says who owns the buffer.
  Byte* buffer;
  UInt32 size;
};

// ---- Parameters ----
enum : AudioUnitParameterUnit
{
  // Unit codes run without gaps from 0 to 26.
  kAudioUnitParameterUnit_Generic = 0,
  kAudioUnitParameterUnit_Indexed = 1,
  kAudioUnitParameterUnit_Boolean = 2,
  kAudioUnitParameterUnit_Percent = 3,
  kAudioUnitParameterUnit_Seconds = 4,
  kAudioUnitParameterUnit_SampleFrames = 5,
  kAudioUnitParameterUnit_Phase = 6,
  kAudioUnitParameterUnit_Rate = 7,
  kAudioUnitParameterUnit_Hertz = 8,
  kAudioUnitParameterUnit_Cents = 9,
  kAudioUnitParameterUnit_RelativeSemiTones = 10,
  kAudioUnitParameterUnit_MIDINoteNumber = 11,
  kAudioUnitParameterUnit_MIDIController = 12,
  kAudioUnitParameterUnit_Decibels = 13,
  kAudioUnitParameterUnit_LinearGain = 14,
  kAudioUnitParameterUnit_Degrees = 15,
  kAudioUnitParameterUnit_EqualPowerCrossfade = 16,
  kAudioUnitParameterUnit_MixerFaderCurve1 = 17,
  kAudioUnitParameterUnit_Pan = 18,
  kAudioUnitParameterUnit_Meters = 19,
  kAudioUnitParameterUnit_AbsoluteCents = 20,
  kAudioUnitParameterUnit_Octaves = 21,
  kAudioUnitParameterUnit_BPM = 22,
  kAudioUnitParameterUnit_Beats = 23,
  kAudioUnitParameterUnit_Milliseconds = 24,
  kAudioUnitParameterUnit_Ratio = 25,
  kAudioUnitParameterUnit_CustomUnit = 26,
};

enum : AudioUnitParameterOptions
{
  // Options are single bits in one 32-bit word; kAudioUnitParameterFlag_IsWritable uses the top
  // bit, 1u << 31, and needs the unsigned literal to avoid signed overflow.
  kAudioUnitParameterFlag_CFNameRelease = 1u << 4,
  kAudioUnitParameterFlag_OmitFromPresets = 1u << 13,
  kAudioUnitParameterFlag_PlotHistory = 1u << 14,
  kAudioUnitParameterFlag_MeterReadOnly = 1u << 15,
  kAudioUnitParameterFlag_HasClump = 1u << 20,
  kAudioUnitParameterFlag_ValuesHaveStrings = 1u << 21,
  kAudioUnitParameterFlag_IsHighResolution = 1u << 23,
  kAudioUnitParameterFlag_NonRealTime = 1u << 24,
  kAudioUnitParameterFlag_CanRamp = 1u << 25,
  kAudioUnitParameterFlag_ExpertMode = 1u << 26,
  kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
  kAudioUnitParameterFlag_IsGlobalMeta = 1u << 28,
  kAudioUnitParameterFlag_IsElementMeta = 1u << 29,
  kAudioUnitParameterFlag_IsReadable = 1u << 30,
  kAudioUnitParameterFlag_IsWritable = 1u << 31,
};

struct AudioUnitParameterInfo  // 104 bytes
{
  // name takes 52 bytes and is padded to 56 before unitName; 56 + 8 = 64, clumpID brings it to 68,
  // padded to 72, cfNameString to 80, the five 4-byte fields to 100, and tail padding to 104.
  char name[52];
  CFStringRef unitName;
  UInt32 clumpID;
  CFStringRef cfNameString;
  AudioUnitParameterUnit unit;
  AudioUnitParameterValue minValue;
  AudioUnitParameterValue maxValue;
  AudioUnitParameterValue defaultValue;
  AudioUnitParameterOptions flags;
};

enum : UInt32
{
  kAudioUnitClumpID_System = 0,
};
enum : SInt32
{
  // Declared SInt32 so that -1 fits in AudioUnitParameterNameInfo::inDesiredLength, which has that
  // type.
  kAudioUnitParameterName_Full = -1,
};

struct AudioUnitParameterStringFromValue  // 24 bytes
{
  // A 4-byte id padded to 8, then two 8-byte pointers: 24 bytes.
  AudioUnitParameterID inParamID;
  const AudioUnitParameterValue* inValue;
  CFStringRef outString;
};

struct AudioUnitParameterValueFromString  // 24 bytes
{
  // 4-byte id, 4 padding, 8-byte string, 4-byte value and 4 of tail padding make 24.
  AudioUnitParameterID inParamID;
  CFStringRef inString;
  AudioUnitParameterValue outValue;
};

struct AudioUnitParameterNameInfo  // 16 bytes; also the clump-name record
{
  // 4 + 4 + 8 = 16 bytes; the same record serves for clump names through the typedef below.
  AudioUnitParameterID inID;
  SInt32 inDesiredLength;
  CFStringRef outName;
};
typedef AudioUnitParameterNameInfo AudioUnitParameterIDName;

enum : AUParameterEventType
{
  // Values of the eventType field in AudioUnitParameterEvent.
  kParameterEvent_Immediate = 1,
  kParameterEvent_Ramped = 2,
};

struct AudioUnitParameterEvent
{
  AudioUnitScope scope;
  AudioUnitElement element;
  AudioUnitParameterID parameter;
  AUParameterEventType eventType;
  // ramp (16 bytes) and immediate (8 bytes) share storage, so only the member that eventType names
  // holds meaningful data; startBufferOffset is signed while the immediate bufferOffset is not.
  union
  {
    struct
    {
      SInt32 startBufferOffset;
      UInt32 durationInFrames;
      AudioUnitParameterValue startValue;
      AudioUnitParameterValue endValue;
    } ramp;
    struct
    {
      UInt32 bufferOffset;
      AudioUnitParameterValue value;
    } immediate;
  } eventValues;
};

// The event listener's registrations match on all four fields, except that a registered
// mParameterID of kAUParameterListener_AnyParameter matches any id on that unit, scope and
// element.
struct AudioUnitParameter
{
  AudioUnit mAudioUnit;
  AudioUnitParameterID mParameterID;
  AudioUnitScope mScope;
  AudioUnitElement mElement;
};

// Property events match on all four fields, but the property hook added to the unit is counted per
// unit and id only, so registrations that differ in scope or element share one hook.
struct AudioUnitProperty
{
  AudioUnit mAudioUnit;
  AudioUnitPropertyID mPropertyID;
  AudioUnitScope mScope;
  AudioUnitElement mElement;
};

// ---- Presets, views, host records ----
struct AUPreset  // 16 bytes
{
  // A 4-byte number, 4 of padding and an 8-byte name make 16.
  SInt32 presetNumber;
  CFStringRef presetName;
};

struct AudioUnitCocoaViewInfo  // 16 bytes
{
  // One 8-byte bundle URL and a one-entry array of class names add up to 16 bytes.
  CFURLRef mCocoaAUViewBundleLocation;
  CFStringRef mCocoaAUViewClass[1];
};

typedef OSStatus (*HostCallback_GetBeatAndTempo)(void* inHostUserData, Float64* outCurrentBeat,
                                                 Float64* outCurrentTempo);
typedef OSStatus (*HostCallback_GetMusicalTimeLocation)(void* inHostUserData, UInt32* outDeltaSampleOffsetToNextBeat,
                                                        Float32* outTimeSig_Numerator,
                                                        UInt32* outTimeSig_Denominator,
                                                        Float64* outCurrentMeasureDownBeat);
typedef OSStatus (*HostCallback_GetTransportState)(void* inHostUserData, Boolean* outIsPlaying,
                                                   Boolean* outTransportStateChanged,
                                                   Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                                                   Float64* outCycleStartBeat, Float64* outCycleEndBeat);
typedef OSStatus (*HostCallback_GetTransportState2)(void* inHostUserData, Boolean* outIsPlaying,
                                                    Boolean* outIsRecording, Boolean* outTransportStateChanged,
                                                    Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                                                    Float64* outCycleStartBeat, Float64* outCycleEndBeat);

// Five 8-byte pointers make 40 bytes.
struct HostCallbackInfo  // 40 bytes
{
  void* hostUserData;
  HostCallback_GetBeatAndTempo beatAndTempoProc;
  HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
  HostCallback_GetTransportState transportStateProc;
  HostCallback_GetTransportState2 transportStateProc2;
};

// NumVersion in memory order on a little-endian machine.
struct AUNumVersion
{
  // Fields are reversed from NumVersion's declared order so that, read as one little-endian
  // UInt32, majorRev is the top byte: majorRev 1, minorAndBugRev 0x20 and the rest 0 read as
  // 0x01200000.
  UInt8 nonRelRev;
  UInt8 stage;
  UInt8 minorAndBugRev;
  UInt8 majorRev;
};

struct AUHostIdentifier
{
  CFStringRef hostName;
  AUNumVersion hostVersion;
};

// ---- Music device and Carbon view records ----
typedef UInt32 MusicDeviceInstrumentID;
typedef UInt32 MusicDeviceGroupID;
typedef UInt32 NoteInstanceID;

struct NoteParamsControlValue
{
  AudioUnitParameterID mID;
  AudioUnitParameterValue mValue;
};

struct MusicDeviceNoteParams
{
  UInt32 argCount;
  Float32 mPitch;
  Float32 mVelocity;
  NoteParamsControlValue mControls[1];
};

// Opaque pointer types declared only by name, so window and control handles stay distinct types
// without any definition.
typedef struct OpaqueWindowPtr* WindowRef;
typedef struct OpaqueControlRef* ControlRef;
struct Float32Point
{
  Float32 x;
  Float32 y;
};

// ---- Host-side calls (pack and call the unit's entry) ----
OSStatus AudioUnitInitialize(AudioUnit unit);
OSStatus AudioUnitUninitialize(AudioUnit unit);
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable);
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, UInt32* ioDataSize);
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, UInt32 inDataSize);
// The event listener calls this only for a unit and id's first property registration, outside its
// registry mutex, passing the registry's address as userData.
OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                      void* userData);
OSStatus AudioUnitRemovePropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc);
// Used by the event listener when the last registration for a unit and id goes away; the userData
// it passes, the registry's address, singles out its own hooks from any other listener using the
// same proc.
OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc, void* userData);
OSStatus AudioUnitAddRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon);
OSStatus AudioUnitRemoveRenderNotify(AudioUnit unit, AURenderCallback proc, void* refCon);
// NubrikLocalEventListenerNotify calls this for a parameter value-change event to pass the current
// value to listeners, using 0 when the call fails.
OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue);
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value, UInt32 bufferOffsetInFrames);
OSStatus AudioUnitScheduleParameters(AudioUnit unit, const AudioUnitParameterEvent* events, UInt32 numEvents);
// ioData carries buffers in and rendered audio out; inOutputBusNumber picks which output is
// rendered.
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData);
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);

OSStatus MusicDeviceMIDIEvent(AudioUnit unit, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame);
OSStatus MusicDeviceSysEx(AudioUnit unit, const UInt8* data, UInt32 length);
OSStatus MusicDevicePrepareInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument);
OSStatus MusicDeviceReleaseInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument);
OSStatus MusicDeviceStartNote(AudioUnit unit, MusicDeviceInstrumentID instrument, MusicDeviceGroupID group,
                              NoteInstanceID* outNoteInstanceID, UInt32 offsetSampleFrame,
                              const MusicDeviceNoteParams* params);
OSStatus MusicDeviceStopNote(AudioUnit unit, MusicDeviceGroupID group, NoteInstanceID note, UInt32 offsetSampleFrame);

// view and editUnit are the same underlying type, so swapping them compiles without error.
OSStatus AudioUnitCarbonViewCreate(AudioUnitCarbonView view, AudioUnit editUnit, WindowRef window,
                                   ControlRef parentControl, const Float32Point* location, const Float32Point* size,
                                   ControlRef* outControl);
