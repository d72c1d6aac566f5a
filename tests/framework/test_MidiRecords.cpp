/*
 * Checks the MIDI message record and the SysEx text helper. Pitch-wheel values go through the two
 * 7-bit data bytes and back. Status bytes are classified, and per-kind accessors return -1 when
 * the message is not of their kind. The status-name table is covered too, as is ISysEx::SysExStr
 * writing hex text into a buffer bounded by maxLen.
 */
#include "framework/IMidiMsg.h"
#include "framework/ISysEx.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(IMidiMsg, PitchWheelEncoding)
{
  // Values are clamped to -1..1 and split into two 7-bit bytes, low byte first. 0.5 encodes to
  // 8192 + 4096 = 12288 = 0 + 96*128, giving d1 0 and d2 96.
  const struct
  {
    double value;
    int d1, d2;
  } cases[] = {{1.0, 127, 127}, {-1.0, 0, 0}, {0.0, 0, 64}, {0.5, 0, 96}, {5.0, 127, 127},
               {-7.0, 0, 0}};
  for (const auto& c : cases)
  {
    IMidiMsg m;
    m.MakePitchWheelMsg(c.value, 3);
    // 0xE0 is the pitch-wheel status; the low nibble carries channel 3.
    EXPECT_EQ(m.mStatus, 0xE3);
    EXPECT_EQ(m.mData1, c.d1) << c.value;
    EXPECT_EQ(m.mData2, c.d2) << c.value;
    const int v = c.d1 + 128 * c.d2;
    // Decoding is checked against the formula, not against c.value. For example, 1.0 encodes to
    // 16383, which decodes to (16383 - 8192)/8192, just under 1.
    EXPECT_DOUBLE_EQ(m.PitchWheel(), (v - 8192) / 8192.0);
  }
}

TEST(IMidiMsg, KindsAndQueries)
{
  IMidiMsg on;
  on.MakeNoteOnMsg(60, 100, 12, 2);
  EXPECT_EQ(on.StatusMsg(), IMidiMsg::kNoteOn);
  EXPECT_EQ(on.Channel(), 2);
  EXPECT_EQ(on.NoteNumber(), 60);
  EXPECT_EQ(on.Velocity(), 100);
  EXPECT_EQ(on.mOffset, 12);
  EXPECT_EQ(on.Program(), -1);
  IMidiMsg off;
  off.MakeNoteOffMsg(61, 0);
  EXPECT_EQ(off.mStatus, 0x80);
  EXPECT_EQ(off.Velocity(), 0);

  // 0xF0 system messages and bytes below 0x80 both classify as kNone, so the note accessors return
  // -1.
  IMidiMsg sys(0, 0xF0, 1, 2);
  EXPECT_EQ(sys.StatusMsg(), IMidiMsg::kNone);
  EXPECT_EQ(sys.NoteNumber(), -1);
  IMidiMsg low(0, 0x45, 1, 2);
  EXPECT_EQ(low.StatusMsg(), IMidiMsg::kNone);

  IMidiMsg cc;
  cc.MakeControlChangeMsg(7, 1.0);
  EXPECT_EQ(cc.ControlChange(7), 1.0);
  // ControlChange returns a value only for the controller it is asked about; any other index gives
  // -1.
  EXPECT_EQ(cc.ControlChange(8), -1.0);
  EXPECT_EQ(cc.ControlChangeIdx(), 7);
  EXPECT_EQ(IMidiMsg(0, 0xC0, 5, 0).Program(), 5);
  EXPECT_EQ(IMidiMsg(0, 0xD0, 9, 0).ChannelAfterTouch(), 9);
  EXPECT_EQ(IMidiMsg(0, 0xA0, 9, 33).PolyAfterTouch(), 33);

  const char* names[] = {"none", "unknown", "unknown", "noteoff", "noteon", "aftertouch",
                         "controlchange", "programchange", "channelaftertouch", "pitchwheel",
                         "unknown"};
  // Kind 0 is "none"; kinds 1, 7 and 15 fall outside the named kinds and read "unknown".
  const int kinds[] = {0, 1, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 11; ++i)
    EXPECT_STREQ(IMidiMsg::StatusMsgStr(kinds[i]), names[i]);
}

TEST(ISysEx, HexTextIsBoundedByMaxLen)
{
  const uint8_t bytes[] = {0xF0, 0x7E, 0xF7};
  const struct
  {
    int maxLen;
    const char* text;
  } cases[] = {{9, "F0 7E F7"}, {6, "F0 7E"}, {100, "F0 7E F7"}, {2, ""}, {3, "F0"}};
  for (const auto& c : cases)
  {
    char out[16];
    std::memset(out, '#', sizeof(out));
    ISysEx::SysExStr(out, c.maxLen, bytes, 3);
    EXPECT_STREQ(out, c.text) << c.maxLen;
    for (int i = c.maxLen; i < 16; ++i)
    {
      EXPECT_EQ(out[i], '#');  // nothing written past maxLen
    }
  }
  char out[4] = "x";
  // A null byte pointer yields an empty string.
  ISysEx::SysExStr(out, 4, nullptr, 3);
  EXPECT_STREQ(out, "");
}
