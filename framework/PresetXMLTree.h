#pragma once

#include <string>
#include <vector>

// The XML state and preset document: identity texts, an optional "Data"
// text, the preset's name and one value per named parameter. It prints the
// document, and reads one back only after checking all of it, so a caller
// never applies half a document.
class PresetXMLTree
{
public:
  struct Param
  {
    std::string mName;
    double mValue = 0.0;
  };

  enum EResult
  {
    kOk = 0,
    kUnreadable,  // no regular file, a text larger or nested deeper than the limits, or one that does not parse
    kNoRoot,      // no "PresetXMLTree" element
    kForeign,     // vendor or plug-in name differs, or "PluginVersion" is missing
    kNoPreset,    // no "Preset" element, or its first attribute is not "name"
    kNoParams,    // no "Parameter" element, or it has no child element
    kBadChild     // a child of "Parameter" is not "Param"
  };

  // Preset names taken from documents are cut to this many bytes (a preset
  // slot's field less its terminator).
  static constexpr int kMaxPresetNameLen = 255;

  std::string mVendor;
  std::string mProduct;
  std::string mVersion;
  bool mHasData = false;
  std::string mData;
  std::string mPresetName;
  // In document order; "Param" elements without a name are left out.
  std::vector<Param> mParams;

  // The printed document: declaration "1.0", four blanks per level, every
  // value with six decimals. Characters XML does not allow are left out of
  // the texts.
  std::string Print() const;
  // Writes the printed document through WriteFileReplacing; why, when given,
  // says what failed.
  bool Save(const std::string& path, std::string* why = nullptr) const;

  // Read and check the whole document against the expected vendor and plug-in
  // name. On failure this object is left as it was; Load's why, when given,
  // names the path and the reason.
  EResult Parse(const char* text, const char* vendor, const char* product);
  EResult Load(const std::string& path, const char* vendor, const char* product, std::string* why = nullptr);

  // "%f" of the value: six decimals, never an exponent.
  static std::string FormatValue(double value);
  // The name cut to kMaxPresetNameLen bytes without splitting a UTF-8 sequence.
  static std::string CutPresetName(const char* name);
  // A name as a preset holds it: without control characters, and cut.
  static std::string PresetNameOf(const char* name);
};
