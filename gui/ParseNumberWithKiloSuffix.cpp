#include "gui/ParseNumberWithKiloSuffix.h"

#include <cstdlib>
#include <string>

double ParseNumberWithKiloSuffix(const char* text)
{
  constexpr double kKilo = 1000.0;
  if (!text)
    return 0.0;
  std::string copy(text);
  std::string::size_type pos = copy.find('k');
  if (pos == std::string::npos)
    pos = copy.find('K');
  if (pos == std::string::npos)
    return std::strtod(copy.c_str(), nullptr);
  copy[pos] = '.';
  return std::strtod(copy.c_str(), nullptr) * kKilo;
}
