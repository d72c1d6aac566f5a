/*
 * Writes and reads the per-control record as text. Write emits one "symbol value" line per control
 * in layout order. Read looks each line up by symbol, so the lines may come in any order. Read
 * fills a NaN-filled vector, refuses a second value for a slot, and refuses the whole text if any
 * slot is still NaN at the end.
 */
#include "lv2/LV2PortRecord.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

std::string LV2PortRecord::Write(const LV2PortLayout& layout, const std::vector<float>& values)
{
  std::string text;
  for (uint32_t i = 0; i < layout.NumControls() && i < values.size(); ++i)
  {
    // Nine significant digits give every float back exactly.
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", double(values[i]));
    text += layout.ControlSymbol(i) + " " + number + "\n";
  }
  return text;
}

LV2PortRecord::Outcome LV2PortRecord::Read(const LV2PortLayout& layout, const std::string& text,
                                           std::vector<float>* values, std::string* why)
{
  const uint32_t n = layout.NumControls();
  std::unordered_map<std::string, uint32_t> positions;
  for (uint32_t i = 0; i < n; ++i)
    positions.emplace(layout.ControlSymbol(i), i);
  // NaN marks a control not yet read; no line can store NaN, because non-finite values are
  // refused.
  std::vector<float> read(n, std::nanf(""));
  const auto refuse = [why](size_t line, const std::string& reason) {
    *why = "line " + std::to_string(line) + ": " + reason;
    return Outcome::kBad;
  };
  // The symbols of the toggles the solo once had.
  const auto earlierSolo = [&layout](const std::string& symbol) {
    // This applies only when this layout has a solo control, and only to solo_1 through solo_6,
    // after the lookup has found no current symbol of that name.
    return layout.SoloControl() != LV2PortLayout::kNone && symbol.size() == 6 && symbol.compare(0, 5, "solo_") == 0 &&
           symbol[5] >= '1' && symbol[5] < char('1' + LV2PortLayout::kNumSoloBands);
  };
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();)
  {
    ++lineNumber;
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    // A last line without a newline is read up to the end, and a trailing newline ends the loop
    // because start then equals the size. An empty line in between has no space and is refused.
    start = end + 1;
    const size_t gap = line.find(' ');
    if (gap == std::string::npos)
      return refuse(lineNumber, "no \"symbol value\"");
    const auto found = positions.find(line.substr(0, gap));
    if (found == positions.end() && earlierSolo(line.substr(0, gap)))
      return Outcome::kEarlierPorts;
    if (found == positions.end())
      return refuse(lineNumber, "no port \"" + line.substr(0, gap) + "\"");
    const char* number = line.c_str() + gap + 1;
    const char* const lineEnd = line.c_str() + line.size();
    char* rest = nullptr;
    // strtof would skip leading white space, and none is written.
    const bool numberFirst = *number != '\0' && !std::isspace(static_cast<unsigned char>(*number));
    const float value = numberFirst ? std::strtof(number, &rest) : 0.0f;
    // rest must reach the line's end, so trailing text or a second space is refused: "gain 1 "
    // fails.
    if (!numberFirst || rest != lineEnd || !std::isfinite(value))
      return refuse(lineNumber, "the value of " + found->first + " is not a finite number");
    const HostUnit::ParameterDesc& p = layout.Control(found->second);
    // The range is the control's own, so the solo accepts 0 to 6.
    if (!(value >= p.mMin && value <= p.mMax))
      return refuse(lineNumber, "the value of " + found->first + " is out of its range");
    if (!std::isnan(read[found->second]))
      return refuse(lineNumber, found->first + " twice");
    read[found->second] = value;
  }
  for (uint32_t i = 0; i < n; ++i)
    if (std::isnan(read[i]))
    {
      *why = "no value for " + layout.ControlSymbol(i);
      return Outcome::kBad;
    }
  *values = std::move(read);
  return Outcome::kWhole;
}
