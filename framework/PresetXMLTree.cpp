/*
 * Converts between PresetXMLTree and TinyXML documents. Print builds the whole tree and prints it.
 * Read walks a parsed document through a fixed order of checks and returns at the first that
 * fails; it moves a locally filled copy into the target only after all of them pass. Parse and
 * Load differ only in where the document comes from, and Reason turns a rejection into the text
 * Load gives in why.
 */
#include "framework/PresetXMLTree.h"

#include "framework/RegularFile.h"
#include "framework/TextUtils.h"
#include "framework/XmlText.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Text of an element; an element without text reads as "".
const char* ElementText(const TiXmlElement* e)
{
  const char* t = e ? e->GetText() : nullptr;
  return t ? t : "";
}

const TiXmlElement* Child(const TiXmlNode* parent, const char* name)
{
  return parent ? parent->FirstChildElement(name) : nullptr;
}

// "%lf" of the attribute; a missing, unreadable or non-finite value reads as 0.
double ReadValue(const TiXmlElement* e)
{
  // sscanf reads the leading number and ignores what follows, so "0.5dB" reads 0.5. "inf" and
  // "nan" are not finite and read as 0.
  const char* s = e->Attribute("val");
  double v = 0.0;
  if (!s || std::sscanf(s, "%lf", &v) != 1 || !std::isfinite(v))
    v = 0.0;
  return v;
}

void AddTextElement(TiXmlElement* parent, const char* name, const std::string& text)
{
  // LinkEndChild makes the parent own the new nodes, so they are deleted with the document.
  TiXmlElement* e = new TiXmlElement(name);
  e->LinkEndChild(new TiXmlText(XmlPrintable(text)));
  parent->LinkEndChild(e);
}

// Why a document that was read is refused.
std::string Reason(PresetXMLTree::EResult result, const char* product)
{
  switch (result)
  {
    case PresetXMLTree::kNoRoot:
    case PresetXMLTree::kForeign: return std::string("it is not a preset of ") + (product ? product : "");
    case PresetXMLTree::kNoPreset: return "it holds no preset";
    case PresetXMLTree::kNoParams: return "its preset holds no parameters";
    case PresetXMLTree::kBadChild: return "its parameters hold an element that is no parameter";
    case PresetXMLTree::kOk:
    // Load passes only Read's rejections here, and these never include these two values; they fall
    // through to the generic text.
    case PresetXMLTree::kUnreadable: break;
  }
  return "it cannot be read";
}

PresetXMLTree::EResult Read(const TiXmlDocument& doc, const char* vendor, const char* product,
                            PresetXMLTree* out)
{
  const TiXmlElement* root = Child(&doc, "PresetXMLTree");
  if (!root)
    return PresetXMLTree::kNoRoot;
  const TiXmlElement* v = Child(root, "PluginVendor");
  const TiXmlElement* n = Child(root, "PluginName");
  const TiXmlElement* ver = Child(root, "PluginVersion");
  // Only the presence of PluginVersion is checked; its text is kept but not compared.
  if (!v || !n || !ver || std::strcmp(ElementText(v), vendor ? vendor : "") != 0 ||
      std::strcmp(ElementText(n), product ? product : "") != 0)
    return PresetXMLTree::kForeign;

  const TiXmlElement* preset = Child(root, "Preset");
  const TiXmlAttribute* first = preset ? preset->FirstAttribute() : nullptr;
  // The name must be the Preset element's first attribute, which is how Print writes it.
  if (!first || std::strcmp(first->Name(), "name") != 0)
    return PresetXMLTree::kNoPreset;

  const TiXmlElement* params = Child(preset, "Parameter");
  if (!params || !params->FirstChildElement())
    return PresetXMLTree::kNoParams;

  PresetXMLTree t;
  // A single child that is not Param rejects the whole document. A Foo after a valid Param gives
  // kBadChild, and out is left untouched.
  for (const TiXmlElement* p = params->FirstChildElement(); p; p = p->NextSiblingElement())
  {
    if (std::strcmp(p->Value(), "Param") != 0)
      return PresetXMLTree::kBadChild;
    const char* name = p->Attribute("name");
    // A Param without a name, or with an empty one, is skipped rather than rejected.
    if (!name || !*name)
      continue;
    t.mParams.push_back({name, ReadValue(p)});
  }

  t.mVendor = ElementText(v);
  t.mProduct = ElementText(n);
  t.mVersion = ElementText(ver);
  if (const TiXmlElement* data = Child(root, "Data"))
  {
    t.mHasData = true;
    t.mData = ElementText(data);
  }
  // first->Value() is the name attribute's value, stripped and cut like any other preset name.
  t.mPresetName = PresetXMLTree::PresetNameOf(first->Value());
  *out = std::move(t);
  return PresetXMLTree::kOk;
}
}

std::string PresetXMLTree::FormatValue(double value)
{
  // The first call measures the text. The second writes those n characters plus the terminator;
  // 0.5 gives "0.500000".
  const int n = std::snprintf(nullptr, 0, "%f", value);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0)
    std::snprintf(&s[0], s.size() + 1, "%f", value);
  return s;
}

std::string PresetXMLTree::CutPresetName(const char* name)
{
  std::string s = name ? name : "";
  if (s.size() > static_cast<size_t>(kMaxPresetNameLen))
  {
    size_t len = kMaxPresetNameLen;
    // Step back over continuation bytes so no character is split.
    while (len > 0 && (static_cast<unsigned char>(s[len]) & 0xC0) == 0x80)
      --len;
    s.resize(len);
  }
  return s;
}

std::string PresetXMLTree::PresetNameOf(const char* name)
{
  // Control characters are removed first, so the cut counts only bytes that are kept.
  return CutPresetName(WithoutControlChars(name).c_str());
}

std::string PresetXMLTree::Print() const
{
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  TiXmlElement* root = new TiXmlElement("PresetXMLTree");
  // Read does not check this version attribute.
  root->SetAttribute("version", "1");
  doc.LinkEndChild(root);
  AddTextElement(root, "PluginVendor", mVendor);
  AddTextElement(root, "PluginName", mProduct);
  AddTextElement(root, "PluginVersion", mVersion);
  if (mHasData)
    AddTextElement(root, "Data", mData);

  TiXmlElement* preset = new TiXmlElement("Preset");
  preset->SetAttribute("name", XmlPrintable(mPresetName));
  root->LinkEndChild(preset);
  TiXmlElement* params = new TiXmlElement("Parameter");
  preset->LinkEndChild(params);
  for (const Param& p : mParams)
  {
    TiXmlElement* e = new TiXmlElement("Param");
    e->SetAttribute("name", XmlPrintable(p.mName));
    // The library's double setter prints "%g"; stored values carry six decimals.
    e->SetAttribute("val", FormatValue(p.mValue));
    params->LinkEndChild(e);
  }

  TiXmlPrinter printer;
  printer.SetIndent("    ");
  doc.Accept(&printer);
  return printer.Str();
}

bool PresetXMLTree::Save(const std::string& path, std::string* why) const
{
  const std::string text = Print();
  // An empty print is refused before any file is touched.
  return !text.empty() && WriteFileReplacing(path, text.data(), text.size(), why);
}

PresetXMLTree::EResult PresetXMLTree::Parse(const char* text, const char* vendor,
                                            const char* product)
{
  TiXmlDocument doc;
  if (!ParseXmlText(&doc, text))
    return kUnreadable;
  return Read(doc, vendor, product, this);
}

PresetXMLTree::EResult PresetXMLTree::Load(const std::string& path, const char* vendor,
                                           const char* product, std::string* why)
{
  TiXmlDocument doc;
  if (!LoadXmlFile(&doc, path, why))
    return kUnreadable;
  const EResult result = Read(doc, vendor, product, this);
  // LoadXmlFile fills why itself when it fails; this covers documents that parse but are rejected.
  if (result != kOk && why)
    *why = path + ": " + Reason(result, product);
  return result;
}
