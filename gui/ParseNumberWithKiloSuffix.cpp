#include "gui/ParseNumberWithKiloSuffix.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
bool IsKilo(char c)
{
  return c == 'k' || c == 'K';
}

bool SameIgnoringCase(char a, char b)
{
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The text without its unit and the one blank that may stand before it (or
// before a kilo letter that leads the unit).
std::string WithoutUnit(const std::string& text, const std::string& unit)
{
  if (unit.empty() || text.size() <= unit.size())
    return text;
  const size_t at = text.size() - unit.size();
  for (size_t i = 0; i < unit.size(); ++i)
    if (!SameIgnoringCase(text[at + i], unit[i]))
      return text;
  std::string rest = text.substr(0, at);
  if (rest.back() == ' ')
    rest.pop_back();
  else if (rest.size() >= 2 && IsKilo(rest.back()) && rest[rest.size() - 2] == ' ')
    rest.erase(rest.size() - 2, 1);
  return rest;
}

// Checks the number's form and writes it as the C library reads it, the
// kilo letter turned into a point and an exponent of 3. False when the text
// has any other form.
bool Normalise(const std::string& text, std::string* out)
{
  size_t i = 0;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      ++i;
    return i - from;
  };
  auto at = [&](auto is) { return i < text.size() && is(text[i]); };

  if (at([](char c) { return c == '+' || c == '-'; }))
    ++i;
  size_t mantissa = digits();
  bool kilo = false;
  if (at(IsKilo))
  {
    // "1k5": the letter is the point.
    *out = text.substr(0, i) + ".";
    ++i;
    const size_t from = i;
    mantissa += digits();
    *out += text.substr(from, i - from) + "e3";
    kilo = true;
  }
  else
  {
    if (at([](char c) { return c == '.'; }))
    {
      ++i;
      mantissa += digits();
    }
    *out = text.substr(0, i);
    if (at(IsKilo))
    {
      // "1.5k": thousands of a decimal.
      ++i;
      *out += "e3";
      kilo = true;
    }
  }
  if (mantissa == 0)
    return false;
  if (!kilo && at([](char c) { return c == 'e' || c == 'E'; }))
  {
    const size_t from = i;
    ++i;
    if (at([](char c) { return c == '+' || c == '-'; }))
      ++i;
    if (digits() == 0)
      return false;
    *out += text.substr(from, i - from);
  }
  return i == text.size();
}
}  // namespace

std::optional<double> ParseNumberWithKiloSuffix(const std::string& text, const std::string& unit)
{
  std::string number;
  if (!Normalise(WithoutUnit(text, unit), &number))
    return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(number.c_str(), &end);
  if (errno == ERANGE || !std::isfinite(v) || end != number.c_str() + number.size())
    return std::nullopt;
  return v;
}
