#include "lv2/LV2PortRecord.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string LV2PortRecord::Write(const LV2PortLayout& layout, const std::vector<float>& values)
{
  std::string text;
  for (uint32_t i = 0; i < layout.NumParameters() && i < values.size(); ++i)
  {
    // Nine significant digits give every float back exactly.
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", double(values[i]));
    text += layout.ParameterSymbol(i) + " " + number + "\n";
  }
  return text;
}

std::vector<float> LV2PortRecord::Read(const LV2PortLayout& layout, const std::string& text)
{
  std::vector<float> values(layout.NumParameters(), std::nanf(""));
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
  {
    const size_t gap = line.find(' ');
    if (gap == std::string::npos)
      continue;
    const std::string symbol = line.substr(0, gap);
    const char* start = line.c_str() + gap + 1;
    char* end = nullptr;
    const float value = std::strtof(start, &end);
    if (end == start || *end != '\0' || !std::isfinite(value))
      continue;
    for (uint32_t i = 0; i < layout.NumParameters(); ++i)
      if (layout.ParameterSymbol(i) == symbol)
      {
        values[i] = value;
        break;
      }
  }
  return values;
}
