#include "PresetTestPlug.h"

#include "framework/PresetXMLTree.h"
#include "framework/XmlText.h"
#include "framework/XmlTree.h"
#include "tests/support/Noise.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>")
{
  std::string s;
  for (int i = 0; i < depth; ++i)
    s += open;
  for (int i = 0; i < depth; ++i)
    s += close;
  return s;
}

int Depth(const std::string& text)
{
  return XmlElementDepth(text.c_str(), text.size(), 1 << 20);
}

// How deep the elements the library built nest (walked without recursion).
int LibraryDepth(const TiXmlNode* root)
{
  int deepest = 0;
  std::vector<std::pair<const TiXmlNode*, int>> todo{{root, 0}};
  while (!todo.empty())
  {
    const auto [node, depth] = todo.back();
    todo.pop_back();
    for (const TiXmlNode* c = node->FirstChild(); c; c = c->NextSibling())
    {
      const int d = depth + (c->ToElement() ? 1 : 0);
      deepest = std::max(deepest, d);
      todo.emplace_back(c, d);
    }
  }
  return deepest;
}

// The measure may refuse a text or count deeper than the library reads it,
// never shallower: the library is given only what the measure accepts.
void ExpectNeverShallower(const std::string& text)
{
  const int measured = Depth(text);
  if (measured < 0)
    return;
  TiXmlDocument doc;
  doc.Parse(text.c_str());
  EXPECT_LE(LibraryDepth(&doc), measured) << text;
}

std::string Utf8(std::initializer_list<int> bytes)
{
  std::string s;
  for (int b : bytes)
    s += static_cast<char>(b);
  return s;
}
}  // namespace

TEST(XmlText, DeepDocumentsAreRefusedBeforeTheLibraryParsesThem)
{
  // 40,000 levels overflow the library's recursion; every reader refuses them.
  const std::string deep = Nested(40000, "<Preset name=\"x\">", "</Preset>");
  EXPECT_FALSE(XmlWithinLimits(deep.c_str(), deep.size()));
  PresetXMLTree tree;
  EXPECT_EQ(tree.Parse(deep.c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kUnreadable);
  EXPECT_EQ(XmlTreeParse(deep.c_str(), static_cast<int>(deep.size()), nullptr), nullptr);
  TiXmlDocument doc;
  EXPECT_FALSE(ParseXmlText(&doc, deep.c_str()));

  // Unclosed, self-closing at the bottom, or deep in a real document.
  std::string opens;
  for (int i = 0; i < 40000; ++i)
    opens += "<a>";
  EXPECT_FALSE(XmlWithinLimits(opens.c_str(), opens.size()));
  const std::string inDocument = "<?xml version=\"1.0\" ?><PresetXMLTree>" + Nested(40000) + "</PresetXMLTree>";
  EXPECT_FALSE(XmlWithinLimits(inDocument.c_str(), inDocument.size()));
}

TEST(XmlText, DepthAndSizeLimitsSitAtTheirValues)
{
  const std::string atLimit = Nested(kMaxXmlDepth);
  const std::string overLimit = Nested(kMaxXmlDepth + 1);
  EXPECT_TRUE(XmlWithinLimits(atLimit.c_str(), atLimit.size()));
  EXPECT_FALSE(XmlWithinLimits(overLimit.c_str(), overLimit.size()));
  // An empty element is a level too.
  const std::string emptyAtLimit = Nested(kMaxXmlDepth - 1, "<a>", "</a>").insert(3 * (kMaxXmlDepth - 1), "<b/>");
  const std::string emptyOverLimit = Nested(kMaxXmlDepth, "<a>", "</a>").insert(3 * kMaxXmlDepth, "<b/>");
  EXPECT_TRUE(XmlWithinLimits(emptyAtLimit.c_str(), emptyAtLimit.size()));
  EXPECT_FALSE(XmlWithinLimits(emptyOverLimit.c_str(), emptyOverLimit.size()));

  // Size: a comment pads a small document to the limit and one byte past it.
  const std::string head = "<a><!--", tail = "--></a>";
  std::string fits = head + std::string(kMaxXmlBytes - head.size() - tail.size(), 'x') + tail;
  ASSERT_EQ(fits.size(), kMaxXmlBytes);
  EXPECT_TRUE(XmlWithinLimits(fits.c_str(), fits.size()));
  fits.insert(head.size(), "x");
  EXPECT_FALSE(XmlWithinLimits(fits.c_str(), fits.size()));
  PresetXMLTree tree;
  EXPECT_EQ(tree.Parse(fits.c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kUnreadable);
}

TEST(XmlText, DocumentsThisSystemWritesPass)
{
  PresetXMLTree t;
  t.mVendor = "Corvelline";
  t.mProduct = "Nubrik";
  t.mVersion = "3.2.5";
  t.mHasData = true;
  t.mData = "some <data> & \"quotes\"";
  t.mPresetName = "Wärme \"in\" <quotes> & 'more'";
  for (int i = 0; i < 120; ++i)
    t.mParams.push_back({"Parameter " + std::to_string(i), -12345.678 + i});
  const std::string text = t.Print();
  EXPECT_EQ(Depth(text), 4);
  PresetXMLTree back;
  ASSERT_EQ(back.Parse(text.c_str(), "Corvelline", "Nubrik"), PresetXMLTree::kOk);
  EXPECT_EQ(back.mPresetName, t.mPresetName);
  EXPECT_EQ(back.mData, t.mData);
  EXPECT_EQ(back.mParams.size(), 120u);
}

TEST(XmlText, TextsThatAreNotCleanUtf8AreRefused)
{
  const std::string good = "<a>" + Utf8({0xC3, 0xA4, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x8E, 0xB5}) + "</a>";
  EXPECT_EQ(Depth(good), 1);
  EXPECT_EQ(Depth(Utf8({0xEF, 0xBB, 0xBF}) + "<a/>"), 1);  // a leading byte-order mark
  for (const std::string& bad :
       {"<a>" + Utf8({0xC3}) + "</a>",               // lead byte without its continuation
        "<a>" + Utf8({0xC3, 0x3C}) + "/a>",          // a lead byte that would swallow the '<'
        "<a x=\"" + Utf8({0xE2, 0x22}) + "\"/>",     // ... or the quote
        "<a/>" + Utf8({0xC3}),                       // at the very end
        "<a>" + Utf8({0xC0, 0x80}) + "</a>",         // overlong
        "<a>" + Utf8({0xF8, 0x80, 0x80, 0x80, 0x80}) + "</a>",
        "<a>" + Utf8({0x80}) + "</a>",               // stray continuation byte
        "<a>" + Utf8({0xEF, 0xBB, 0xBF}) + "</a>",   // a byte-order mark past the start
        "<a>" + Utf8({0xEF, 0xBF, 0xBE}) + "</a>"})  // U+FFFE
    EXPECT_EQ(Depth(bad), -1) << bad;
}

struct NestingCase
{
  const char* text;
  int depth;  // as measured; -1 refused
};

class XmlTextNesting : public ::testing::TestWithParam<NestingCase>
{
};

TEST_P(XmlTextNesting, MeasuresAsTheLibraryReads)
{
  EXPECT_EQ(Depth(GetParam().text), GetParam().depth) << GetParam().text;
  ExpectNeverShallower(GetParam().text);
}

// Texts that would fool a scan that only counts '<' and '>'.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlTextNesting,
    ::testing::Values(NestingCase{"<a><b><c/></b></a>", 3}, NestingCase{"<a x=\"/>\"><a x='</a>'></a></a>", 2},
                      NestingCase{"<a><!-- </a> --><b></b></a>", 2}, NestingCase{"<a><![CDATA[</a>]]><b/></a>", 2},
                      NestingCase{"<a><?pi </a> ?><b/></a>", 2},  // the '>' of "</a" ends the PI
                      NestingCase{"<a><?pi x ?><b/></a>", 2},
                      NestingCase{"<a><!DOCTYPE d [<!ENTITY e \"x\">]><b/></a>", 2},
                      NestingCase{"<?xml version=\"1.0\" encoding='UTF-8' ?><a/>", 1},
                      NestingCase{"<?xml version=\">\"?><a><a/></a>", 2},
                      NestingCase{"<a><?xml version=\">\"</a><b/></a>", 2},  // "</a" is read as part of it
                      NestingCase{"<a><?xml foo=\"a version='b\" ?></a>x'?></a>", 1},
                      NestingCase{"<a/><b><c/></b>", 2}, NestingCase{"</x><a><b/></a>", 2},
                      NestingCase{"<a></b>", -1}, NestingCase{"<a></ab>", -1}, NestingCase{"<a ></a >", 1},
                      NestingCase{"<a x=1/>", -1}, NestingCase{"<a/ >", -1}, NestingCase{"<a", -1},
                      NestingCase{"<a>text &lt; &#x3c; &#60; more</a>", 1}, NestingCase{"<1a><b/>", 1},
                      NestingCase{"< a><b/>", 1}, NestingCase{"text<a/>", 0},
                      NestingCase{"<\xC3\xA4-1.x:y q=\"1\"><_b/></\xC3\xA4-1.x:y>", 2}));

TEST(XmlText, MeasureIsNeverShallowerThanTheLibraryOnMangledDocuments)
{
  // Nested elements with the pieces that could hide or fake a tag (tags in
  // comments, CDATA, declarations, attribute values), then mangled by a few
  // bytes. Most stay readable; many nest several levels.
  static const char* const kFragments[] = {"text", " ", "&#x3c;", "&lt;", "<!-- </a> <b> -->", "<![CDATA[</a><b>]]>",
                                           "<?pi </a> ?>", "<?xml version=\">\"</a>", "<?xml v='>'?>",
                                           "<!DOCTYPE d [<!ENTITY e \"</a>\">]>", "<c/>", "<c x=\"/>\" y='</a>'/>",
                                           "</", "/>", "\"", "'", ">", "<", "\xC3\xA4"};
  static const char* const kAttributes[] = {"", " x=\"1\"", " y='>'", " z=\"</a>\"", " w='/>' v=\"<a>\""};
  constexpr size_t kNumFragments = sizeof(kFragments) / sizeof(kFragments[0]);
  constexpr size_t kNumAttributes = sizeof(kAttributes) / sizeof(kAttributes[0]);
  static const char kBytes[] = "<>/\"'=!?-[] ax";
  NoiseGenerator noise(2024);
  auto pick = [&](size_t n) { return static_cast<size_t>((noise.Next() + 1.0) * 0.5 * double(n)) % n; };
  auto makeText = [&] {
    std::string text;
    std::vector<char> open;
    for (size_t steps = 4 + pick(40); steps > 0; --steps)
    {
      const size_t what = pick(6);
      if (what < 2 || open.empty())
      {
        const char name = "abc"[pick(3)];
        text += std::string("<") + name + kAttributes[pick(kNumAttributes)] + ">";
        open.push_back(name);
      }
      else if (what == 2)
      {
        text += std::string("</") + open.back() + ">";
        open.pop_back();
      }
      else
        text += kFragments[pick(kNumFragments)];
    }
    while (!open.empty())
    {
      text += std::string("</") + open.back() + ">";
      open.pop_back();
    }
    for (size_t m = pick(4); m > 0; --m)
      text[pick(text.size())] = kBytes[pick(sizeof(kBytes) - 1)];
    return text;
  };
  for (int round = 0; round < 20000; ++round)
  {
    ExpectNeverShallower(makeText());
    if (HasFailure())
      return;
  }
}
