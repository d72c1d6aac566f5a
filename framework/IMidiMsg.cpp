/*
 * Builds MIDI channel messages from a status byte and two data bytes, and reads them back. Each
 * Make method clears first, so any byte it does not set is zero, and it keeps only the low four
 * bits of the channel. Readers decode the high nibble of the status byte through StatusMsg. Most
 * of them return -1, -1.0 or 0.0 when the message is of another kind; ControlChangeIdx returns the
 * first data byte whatever the kind.
 */
#include "framework/IMidiMsg.h"

void IMidiMsg::Clear()
{
  mOffset = 0;
  mStatus = mData1 = mData2 = 0;
}

void IMidiMsg::MakeNoteOnMsg(int noteNumber, int velocity, int offset, int channel)
{
  Clear();
  mStatus = static_cast<uint8_t>(0x90 | (channel & 0x0F));
  // Only the low eight bits of the note number and velocity are kept; no range check is made.
  mData1 = static_cast<uint8_t>(noteNumber);
  mData2 = static_cast<uint8_t>(velocity);
  mOffset = offset;
}

void IMidiMsg::MakeNoteOffMsg(int noteNumber, int offset, int channel)
{
  Clear();
  mStatus = static_cast<uint8_t>(0x80 | (channel & 0x0F));
  mData1 = static_cast<uint8_t>(noteNumber);
  mOffset = offset;
}

void IMidiMsg::MakePitchWheelMsg(double value, int channel)
{
  Clear();
  // Pitch-wheel and control-change messages always carry offset 0, because Clear resets it and
  // these builders take no offset.
  mStatus = static_cast<uint8_t>(0xE0 | (channel & 0x0F));
  // Limit before the conversion so that no value overflows the int.
  double scaled = value * 8192.0;
  // The negated test also catches NaN, which becomes the minimum.
  if (!(scaled >= -8192.0))
    scaled = -8192.0;
  else if (scaled > 8192.0)
    scaled = 8192.0;
  // Example: value 1.0 gives 8192 + 8192 = 16384, which is cut to 16383 to fit 14 bits. Value -1.0
  // gives 0, and 0.0 gives the centre 8192 (data1 0, data2 64).
  int v = static_cast<int>(scaled) + 8192;
  if (v > 16383)
    v = 16383;
  mData1 = static_cast<uint8_t>(v & 127);
  mData2 = static_cast<uint8_t>(v >> 7);
}

void IMidiMsg::MakeControlChangeMsg(int idx, double value, int channel)
{
  Clear();
  mStatus = static_cast<uint8_t>(0xB0 | (channel & 0x0F));
  mData1 = static_cast<uint8_t>(idx);
  double scaled = value * 127.0;
  // NaN fails this test and is stored as 0.
  if (!(scaled >= 0.0))
    scaled = 0.0;
  else if (scaled > 127.0)
    scaled = 127.0;
  // The cast truncates: value 0.5 gives 63.5, which is stored as 63.
  mData2 = static_cast<uint8_t>(scaled);
}

int IMidiMsg::Channel() const
{
  return mStatus & 0x0F;
}

IMidiMsg::EStatusMsg IMidiMsg::StatusMsg() const
{
  const int kind = mStatus >> 4;
  // A high nibble below 8, or equal to 15, is not a kind in the enum, so it reads as kNone.
  if (kind < kNoteOff || kind > kPitchWheel)
    return kNone;
  return static_cast<EStatusMsg>(kind);
}

int IMidiMsg::NoteNumber() const
{
  const EStatusMsg k = StatusMsg();
  return (k == kNoteOn || k == kNoteOff || k == kPolyAftertouch) ? mData1 : -1;
}

int IMidiMsg::Velocity() const
{
  const EStatusMsg k = StatusMsg();
  return (k == kNoteOn || k == kNoteOff) ? mData2 : -1;
}

int IMidiMsg::PolyAfterTouch() const
{
  return StatusMsg() == kPolyAftertouch ? mData2 : -1;
}

int IMidiMsg::ChannelAfterTouch() const
{
  return StatusMsg() == kChannelAftertouch ? mData1 : -1;
}

int IMidiMsg::Program() const
{
  return StatusMsg() == kProgramChange ? mData1 : -1;
}

double IMidiMsg::PitchWheel() const
{
  if (StatusMsg() != kPitchWheel)
    return 0.0;
  // Inverse of MakePitchWheelMsg: the 14-bit value 0 gives -1.0, 8192 gives 0.0 and 16383 gives
  // just under 1.0.
  return static_cast<double>(mData1 + 128 * mData2 - 8192) / 8192.0;
}

int IMidiMsg::ControlChangeIdx() const
{
  return mData1;
}

double IMidiMsg::ControlChange(int idx) const
{
  // Returns -1.0 both for a message of another kind and for a control change with a different
  // index.
  if (StatusMsg() == kControlChange && mData1 == idx)
    return static_cast<double>(mData2) / 127.0;
  return -1.0;
}

const char* IMidiMsg::StatusMsgStr(int kind)
{
  switch (kind)
  {
    case kNone: return "none";
    case kNoteOff: return "noteoff";
    case kNoteOn: return "noteon";
    case kPolyAftertouch: return "aftertouch";
    case kControlChange: return "controlchange";
    case kProgramChange: return "programchange";
    case kChannelAftertouch: return "channelaftertouch";
    case kPitchWheel: return "pitchwheel";
    default: return "unknown";
  }
}
