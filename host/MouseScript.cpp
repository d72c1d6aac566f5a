#include "host/MouseScript.h"

#include "host/EditorView.h"
#include "host/HostError.h"
#include "host/UnitSettings.h"
#include "platform/cocoa/NubrikMenuScript.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

namespace
{
constexpr int kDefaultDragSteps = 8;
constexpr int kMaxCount = 10000;

[[noreturn]] void Fail(int line, const std::string& what)
{
  throw HostError("--mouse line " + std::to_string(line) + ": " + what);
}

int ParseInt(int line, const std::string& text, int lo, int hi, const std::string& what)
{
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || v < lo || v > hi)
    Fail(line, what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" +
                   text + "'");
  return int(v);
}

MouseScript::Point ParsePoint(int line, const std::string& text)
{
  const size_t comma = text.find(',');
  if (comma == std::string::npos)
    Fail(line, "a point is X,Y, not '" + text + "'");
  return MouseScript::Point{ParseInt(line, text.substr(0, comma), 0, 1 << 16, "X"),
                            ParseInt(line, text.substr(comma + 1), 0, 1 << 16, "Y")};
}

unichar ParseKey(int line, const std::string& text)
{
  static const std::map<std::string, unichar> kNamed = {
      {"space", ' '},
      {"up", NSUpArrowFunctionKey},
      {"down", NSDownArrowFunctionKey},
      {"left", NSLeftArrowFunctionKey},
      {"right", NSRightArrowFunctionKey},
      {"tab", '\t'},
      {"return", '\r'},
      {"escape", 0x1B},
      {"delete", 0x7F},
  };
  if (text.size() == 1 && ((text[0] >= '0' && text[0] <= '9') || (text[0] >= 'a' && text[0] <= 'z') ||
                           (text[0] >= 'A' && text[0] <= 'Z')))
    return unichar(text[0]);
  const auto it = kNamed.find(text);
  if (it == kNamed.end())
    Fail(line, "unknown key '" + text + "'");
  return it->second;
}

// "shift+ctrl+click" -> the flags and "click".
std::string SplitModifiers(int line, const std::string& word, NSEventModifierFlags* flags)
{
  static const std::map<std::string, NSEventModifierFlags> kModifiers = {
      {"shift", NSShiftKeyMask}, {"ctrl", NSControlKeyMask}, {"alt", NSAlternateKeyMask}, {"cmd", NSCommandKeyMask}};
  std::string rest = word;
  for (size_t plus; (plus = rest.find('+')) != std::string::npos;)
  {
    const auto it = kModifiers.find(rest.substr(0, plus));
    if (it == kModifiers.end())
      Fail(line, "unknown modifier '" + rest.substr(0, plus) + "' (shift, ctrl, alt, cmd)");
    *flags |= it->second;
    rest = rest.substr(plus + 1);
  }
  return rest;
}

std::vector<std::string> Words(const std::string& text)
{
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

MouseScript::Step ParseStep(int line, const std::string& text)
{
  MouseScript::Step step;
  step.line = line;
  std::vector<std::string> words = Words(text);
  step.verb = SplitModifiers(line, words.front(), &step.flags);
  const std::string& v = step.verb;
  const size_t args = words.size() - 1;
  const auto expect = [&](size_t lo, size_t hi, const char* usage) {
    if (args < lo || args > hi)
      Fail(line, "usage: " + std::string(usage));
  };
  const bool takesModifiers = v != "type" && v != "menu" && v != "tick";
  if (step.flags && !takesModifiers)
    Fail(line, "'" + v + "' takes no modifiers");

  if (v == "click" || v == "dblclick" || v == "rclick" || v == "down" || v == "up" || v == "rdown" || v == "rup" ||
      v == "move")
  {
    expect(1, 1, (v + " X,Y").c_str());
    step.points.push_back(ParsePoint(line, words[1]));
  }
  else if (v == "drag" || v == "rdrag")
  {
    expect(2, 3, (v + " X,Y X2,Y2 [N]").c_str());
    step.points.push_back(ParsePoint(line, words[1]));
    step.points.push_back(ParsePoint(line, words[2]));
    step.count = args == 3 ? ParseInt(line, words[3], 1, kMaxCount, "N") : kDefaultDragSteps;
  }
  else if (v == "wheel")
  {
    expect(2, 2, "wheel X,Y D");
    step.points.push_back(ParsePoint(line, words[1]));
    step.count = ParseInt(line, words[2], -kMaxCount, kMaxCount, "D");
  }
  else if (v == "key")
  {
    expect(1, 1, "key K");
    step.key = ParseKey(line, words[1]);
  }
  else if (v == "type" || v == "menu")
  {
    // The rest of the line as it stands.
    const size_t at = text.find(words.front()) + words.front().size();
    const size_t start = text.find_first_not_of(" \t", at);
    step.text = start == std::string::npos ? std::string() : text.substr(start);
    if (step.text.empty())
      Fail(line, "usage: " + v + (v == "type" ? " TEXT" : " PATH"));
  }
  else if (v == "tick")
  {
    expect(0, 1, "tick [N]");
    step.count = args == 1 ? ParseInt(line, words[1], 0, kMaxCount, "N") : 1;
  }
  else
    Fail(line, "unknown step '" + v + "'");
  return step;
}

NubrikMenuAnswer MenuAnswer(const std::string& path)
{
  if (path == "cancel")
    return NubrikMenuAnswer::Cancel();
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/'))
    parts.push_back(part);
  const bool numbers = path.find_first_not_of("0123456789/") == std::string::npos;
  if (numbers)
  {
    std::vector<int> indices;
    for (const auto& p : parts)
      indices.push_back(p.empty() ? -1 : std::atoi(p.c_str()));
    return NubrikMenuAnswer::IndexPath(indices);
  }
  std::vector<NSString> titles;
  for (const auto& p : parts)
    titles.emplace_back(p);
  return NubrikMenuAnswer::TitlePath(titles);
}
}  // namespace

MouseScript MouseScript::Parse(const std::string& script)
{
  const std::string text = script.rfind('@', 0) == 0 ? UnitSettings::ReadTextFile(script.substr(1)) : script;
  MouseScript result;
  int line = 1;
  std::string current;
  const auto finish = [&] {
    const size_t hash = current.find('#');
    if (hash != std::string::npos)
      current.erase(hash);
    if (!Words(current).empty())
      result.mSteps.push_back(ParseStep(line, current));
    current.clear();
  };
  for (const char c : text)
  {
    if (c == ';' || c == '\n')
    {
      finish();
      if (c == '\n')
        ++line;
    }
    else
      current += c;
  }
  finish();
  return result;
}

void MouseScript::Replay(EditorView& view, const std::function<void()>& tick) const
{
  for (const Step& s : mSteps)
  {
    for (const Point& p : s.points)
      if (!view.Reaches(p.x, p.y))
        Fail(s.line, "point " + std::to_string(p.x) + "," + std::to_string(p.y) + " is outside the editor (" +
                         std::to_string(view.Width()) + " x " + std::to_string(view.Height()) + ")");
    const NSEventModifierFlags f = s.flags;
    const std::string& v = s.verb;
    const Point p = s.points.empty() ? Point{} : s.points.front();
    if (v == "click" || v == "dblclick")
    {
      view.Mouse(NSLeftMouseDown, p.x, p.y, f, 1);
      view.Mouse(NSLeftMouseUp, p.x, p.y, f, 1);
      if (v == "dblclick")
      {
        view.Mouse(NSLeftMouseDown, p.x, p.y, f, 2);
        view.Mouse(NSLeftMouseUp, p.x, p.y, f, 2);
      }
    }
    else if (v == "rclick")
    {
      view.Mouse(NSRightMouseDown, p.x, p.y, f, 1);
      view.Mouse(NSRightMouseUp, p.x, p.y, f, 1);
    }
    else if (v == "down" || v == "up" || v == "rdown" || v == "rup" || v == "move")
    {
      static const std::map<std::string, NSEventType> kTypes = {{"down", NSLeftMouseDown},
                                                                {"up", NSLeftMouseUp},
                                                                {"rdown", NSRightMouseDown},
                                                                {"rup", NSRightMouseUp},
                                                                {"move", NSMouseMoved}};
      view.Mouse(kTypes.at(v), p.x, p.y, f, v == "move" ? 0 : 1);
    }
    else if (v == "drag" || v == "rdrag")
    {
      const bool right = v == "rdrag";
      const Point q = s.points[1];
      view.Mouse(right ? NSRightMouseDown : NSLeftMouseDown, p.x, p.y, f, 1);
      for (int k = 1; k <= s.count; ++k)
        view.Mouse(right ? NSRightMouseDragged : NSLeftMouseDragged, p.x + (q.x - p.x) * k / s.count,
                   p.y + (q.y - p.y) * k / s.count, f, 1);
      view.Mouse(right ? NSRightMouseUp : NSLeftMouseUp, q.x, q.y, f, 1);
    }
    else if (v == "wheel")
      view.Wheel(p.x, p.y, f, s.count);
    else if (v == "key")
      view.Key(s.key, f);
    else if (v == "type")
    {
      for (const char16_t c : NSString(s.text).characters())
        view.Key(unichar(c), 0);
      view.Key('\r', 0);
    }
    else if (v == "menu")
      NubrikMenuScript().Push(MenuAnswer(s.text));
    const int ticks = v == "tick" ? s.count : 1;
    for (int k = 0; k < ticks; ++k)
      tick();
  }
}
