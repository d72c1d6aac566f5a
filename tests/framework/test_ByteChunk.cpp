/*
 * Checks ByteChunk's append-and-read API. Values are appended in order and read back by byte
 * position, and each Get call returns the next position, or -1 when the read fails. Further cases
 * cover the string layout, the limits GetStr enforces, growth over many puts, zero-filled
 * resizing, copying and appending a chunk to itself.
 */
#include "framework/ByteChunk.h"

#include "platform/wdl/WDL_String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

TEST(ByteChunk, ValuesRoundTripAtTheirPositions)
{
  ByteChunk c;
  c.Put(1.25);
  c.PutInt32(-7);
  c.PutBool(true);
  c.PutStr("Init");
  // Sizes: 8 for the double, 4 for the int32, 1 for the bool, and 4 + 4 for "Init" (a length
  // prefix plus its characters).
  EXPECT_EQ(c.Size(), 8 + 4 + 1 + 4 + 4);
  double d;
  int32_t i;
  bool b;
  WDL_String s;
  int pos = c.Get(&d, 0);
  EXPECT_EQ(d, 1.25);
  pos = c.GetInt32(&i, pos);
  EXPECT_EQ(i, -7);
  pos = c.GetBool(&b, pos);
  EXPECT_TRUE(b);
  pos = c.GetStr(&s, pos);
  EXPECT_STREQ(s.Get(), "Init");
  EXPECT_EQ(pos, c.Size());
  // A read at the end fails with -1 and leaves the output at 0.0. A negative position also fails.
  EXPECT_EQ(c.Get(&d, pos), -1);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(c.GetBool(&b, pos), -1);
  EXPECT_EQ(c.Get(&d, -1), -1);
}

TEST(ByteChunk, StringsAreLengthPrefixedWithoutTerminator)
{
  ByteChunk c;
  c.PutStr("abc");
  ASSERT_EQ(c.Size(), 7);
  int32_t len;
  std::memcpy(&len, c.GetBytes(), 4);
  EXPECT_EQ(len, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(c.GetBytes()) + 4, 3), "abc");
  c.Clear();
  c.PutStr(nullptr);
  EXPECT_EQ(c.Size(), 4);
}

TEST(ByteChunk, GetStrEdgeCases)
{
  const struct
  {
    int32_t length;
    const char* bytes;  // payload after the length
    int payload;
    int pos;
    int expectedPos;
    const char* expectedText;
  } cases[] = {
    {3, "abc", 3, 0, 7, "abc"},
    {0, "", 0, 0, 4, ""},
    {5, "ab\0cd", 5, 0, 9, "ab"},     // cut at the first zero byte
    {10, "abc", 3, 0, 14, ""},        // beyond the chunk: "" but the end position
    {-1, "", 0, 0, -1, ""},           // negative length
    {3, "abc", 3, -2, -1, ""},        // negative position
    {3, "abc", 3, 5, -1, ""},         // fewer than 4 bytes at pos
    {INT_MAX, "", 0, 0, -1, ""},      // end position would overflow
  };
  for (const auto& c : cases)
  {
    ByteChunk chunk;
    chunk.PutInt32(c.length);
    chunk.PutBytes(c.bytes, c.payload);
    WDL_String s("old");
    // s starts as "old", so the text check shows that GetStr replaced it. For cases expected to
    // fail, the text is not checked. The length-10 case has only 3 payload bytes but still returns
    // 4 + 10 = 14.
    EXPECT_EQ(chunk.GetStr(&s, c.pos), c.expectedPos) << c.length << " at " << c.pos;
    if (c.expectedPos >= 0)
    {
      EXPECT_STREQ(s.Get(), c.expectedText);
    }
  }
}

TEST(ByteChunk, GrowsAcrossManyPutsAndResizesWithZeroes)
{
  ByteChunk c;
  for (int i = 0; i < 5000; ++i)
    c.PutInt32(i);
  for (int i = 0, pos = 0; i < 5000; ++i)
  {
    int32_t v;
    pos = c.GetInt32(&v, pos);
    ASSERT_EQ(v, i);
  }
  c.Resize(4);
  // After shrinking to 4 and growing to 12, bytes 4 to 11 are new, and the read at offset 8 finds
  // them zero.
  c.Resize(12);
  int32_t v = -1;
  c.GetInt32(&v, 8);
  EXPECT_EQ(v, 0);
  ByteChunk copy(c);
  EXPECT_TRUE(copy.IsEqual(c));
  // Self-append doubles 12 bytes to 24, and the second half matches the first.
  copy.PutChunk(&copy);  // appending itself
  EXPECT_EQ(copy.Size(), 24);
  EXPECT_EQ(std::memcmp(copy.GetBytes(), copy.GetBytes() + 12, 12), 0);
}
