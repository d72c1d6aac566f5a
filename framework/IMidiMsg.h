/*
 * Holds one MIDI message as a status byte, two data bytes and a sample offset. Builders fill those
 * bytes, and accessors decode them by the high nibble of the status byte. Each EStatusMsg value
 * equals its nibble, so StatusMsg can cast the shifted status byte directly.
 */
#pragma once

#include <cstdint>

// One MIDI message at a sample offset of the block.
struct IMidiMsg
{
  enum EStatusMsg
  {
    kNone = 0,
    kNoteOff = 8,
    kNoteOn = 9,
    kPolyAftertouch = 10,
    kControlChange = 11,
    kProgramChange = 12,
    kChannelAftertouch = 13,
    kPitchWheel = 14
  };

  // Position of the message within the block, in samples; among the builders, only the note
  // builders set it.
  int32_t mOffset = 0;
  uint8_t mStatus = 0;
  uint8_t mData1 = 0;
  uint8_t mData2 = 0;

  IMidiMsg() = default;
  IMidiMsg(int offset, uint8_t status, uint8_t data1, uint8_t data2)
    : mOffset(offset), mStatus(status), mData1(data1), mData2(data2)
  {
  }

  void MakeNoteOnMsg(int noteNumber, int velocity, int offset, int channel = 0);
  void MakeNoteOffMsg(int noteNumber, int offset, int channel = 0);
  // value -1..1 around the centre 8192.
  void MakePitchWheelMsg(double value, int channel = 0);
  // value 0..1.
  void MakeControlChangeMsg(int idx, double value, int channel = 0);
  void Clear();

  int Channel() const;
  EStatusMsg StatusMsg() const;
  int NoteNumber() const;
  int Velocity() const;
  int PolyAfterTouch() const;
  int ChannelAfterTouch() const;
  int Program() const;
  double PitchWheel() const;
  int ControlChangeIdx() const;
  double ControlChange(int idx) const;

  static const char* StatusMsgStr(int kind);
};
