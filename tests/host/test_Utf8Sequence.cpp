// The host's UTF-8 reading: which byte sequences are well-formed (the table
// of well-formed sequences of the Unicode standard, chapter 3), and how
// a script's text is shown in a message.
#include "hosting/Utf8Sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Sequence
{
  const char* what;
  std::string bytes;
  size_t length;  // of the sequence at 0; 0 when ill-formed
};
}  // namespace

TEST(Utf8Sequence, TakesTheWellFormedSequencesAndNothingElse)
{
  const Sequence cases[] = {
      {"ASCII", "A", 1},
      {"NUL", std::string(1, '\0'), 1},
      {"lowest two-byte", "\xC2\x80", 2},
      {"highest two-byte", "\xDF\xBF", 2},
      {"overlong two-byte C0", "\xC0\xAF", 0},
      {"overlong two-byte C1", "\xC1\xBF", 0},
      {"lowest three-byte", "\xE0\xA0\x80", 3},
      {"overlong three-byte", "\xE0\x9F\xBF", 0},
      {"last before surrogates", "\xED\x9F\xBF", 3},
      {"high surrogate", "\xED\xA0\x80", 0},
      {"low surrogate", "\xED\xBF\xBF", 0},
      {"after surrogates", "\xEE\x80\x80", 3},
      {"U+FFFF", "\xEF\xBF\xBF", 3},
      {"lowest four-byte", "\xF0\x90\x80\x80", 4},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", 4},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"lead F5", "\xF5\x80\x80\x80", 0},
      {"lead FF", "\xFF", 0},
      {"stray continuation", "\x80", 0},
      {"cut two-byte", "\xC3", 0},
      {"cut three-byte", "\xE2\x82", 0},
      {"cut four-byte", "\xF0\x9F\x98", 0},
      {"continuation replaced by ASCII", "\xE2\x41\x82", 0},
      {"last byte not a continuation", "\xF0\x9F\x98\x41", 0},
  };
  for (const Sequence& c : cases)
    EXPECT_EQ(Utf8SequenceLength(c.bytes, 0), c.length) << c.what;
  // Past the end there is nothing.
  EXPECT_EQ(Utf8SequenceLength("A", 1), 0u);
}

TEST(Utf8Sequence, PrintableTextEscapesControlsAndStrayBytesOnly)
{
  const struct
  {
    std::string text;
    std::string shown;
  } cases[] = {
      {"click 1,1", "click 1,1"},
      {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1B[31mred\x07", "\\x1B[31mred\\x07"},
      {"\x7F", "\\x7F"},
      {"\xC2\x9B" "2J", "\\xC2\\x9B2J"},  // C1 control: a terminal's CSI
      {"\xC2\xA0", "\xC2\xA0"},           // the first character after the C1 controls
      {"\xFF\xFE" "a", "\\xFF\\xFEa"},
      {"\xE2\x82", "\\xE2\\x82"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrintableText(c.text), c.shown);
}
