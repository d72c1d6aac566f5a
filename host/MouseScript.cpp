/*
 * Parses and replays a script of editor gestures. Parse takes the script inline or from a file
 * named after '@', drops a leading byte order mark and splits it into steps at newlines and ';',
 * with '#' starting a comment. Each step's verb, modifiers, argument count and ranges are checked,
 * and a failure names its line. Replay first checks each step's points against the editor. It then
 * sends the step's events, ticks, and settles queued menu and file-panel answers through two
 * AnswerLedgers. These fail when an answer chose nothing, was not taken by the next step that
 * should have asked, or is left at the end.
 */
#include "host/MouseScript.h"

#include "host/EditorView.h"
#include "hosting/HostError.h"
#include "host/UnitSettings.h"

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>

namespace
{
// A drag without N sends eight intermediate dragged events.
constexpr int kDefaultDragSteps = 8;
// Upper bound for drag steps, tick counts, menu item numbers and, with its negative, wheel steps.
constexpr int kMaxCount = 10000;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

[[noreturn]] void Fail(int line, const std::string& what)
{
  throw HostError("--mouse line " + std::to_string(line) + ": " + what);
}

std::string Quoted(const std::string& text)
{
  return "'" + text + "'";
}

// The whole text must be consumed and errno catches values beyond long, so "12x", "" and an
// overflowing string all fail.
int ParseInt(int line, const std::string& text, int lo, int hi, const std::string& what)
{
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || errno != 0 || v < lo || v > hi)
    Fail(line, what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not '" +
                   text + "'");
  return int(v);
}

// Splits at the first comma only, so "1,2,3" fails on Y "2,3"; both coordinates run 0 to 65536.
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
  // A single letter or digit is sent as that character with its case, so "A" and "a" differ; any
  // other text must be a table name.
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
  // Every piece before a '+' must be a modifier, so "shift++click" fails on the empty piece;
  // repeating a modifier only sets its flag again.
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

// "cancel" cancels. Otherwise the path is split at '/' and an empty part, as in "a//b" or a
// trailing '/', is refused. A path of only digits and slashes, such as "2/0", picks items by
// number at each level. Any other path is matched by titles, so in "Filter/2" the "2" is a title.
NubrikMenuAnswer MenuAnswer(int line, const std::string& path)
{
  if (path == "cancel")
    return NubrikMenuAnswer::Cancel();
  std::vector<std::string> parts;
  for (size_t start = 0;;)
  {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos)
      break;
    start = slash + 1;
  }
  for (const auto& p : parts)
    if (p.empty())
      Fail(line, "menu " + Quoted(path) + " has an empty item; items are joined by one '/'");
  if (path.find_first_not_of("0123456789/") == std::string::npos)
  {
    std::vector<int> indices;
    for (const auto& p : parts)
      indices.push_back(ParseInt(line, p, 0, kMaxCount, "a menu item number"));
    return NubrikMenuAnswer::IndexPath(indices);
  }
  std::vector<NSString> titles;
  for (const auto& p : parts)
    titles.emplace_back(p);
  return NubrikMenuAnswer::TitlePath(titles);
}

MouseScript::Step ParseStep(int line, const std::string& text)
{
  MouseScript::Step step;
  step.line = line;
  std::vector<std::string> words = Words(text);
  // Parse only calls this for text with at least one word, so words.front() exists.
  step.verb = SplitModifiers(line, words.front(), &step.flags);
  const std::string& v = step.verb;
  const size_t args = words.size() - 1;
  const auto expect = [&](size_t lo, size_t hi, const char* usage) {
    if (args < lo || args > hi)
      Fail(line, "usage: " + std::string(usage));
  };
  // These verbs take free text or a count, not a gesture, so modifiers are refused.
  const bool takesModifiers = v != "type" && v != "menu" && v != "file" && v != "tick";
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
  else if (v == "type" || v == "menu" || v == "file")
  {
    // The rest of the line as it stands.
    const size_t at = text.find(words.front()) + words.front().size();
    const size_t start = text.find_first_not_of(" \t", at);
    step.text = start == std::string::npos ? std::string() : text.substr(start);
    if (step.text.empty())
      Fail(line, "usage: " + v + (v == "type" ? " TEXT" : " PATH"));
    if (v == "menu")
      step.menu = MenuAnswer(line, step.text);
    else if (v == "file")
      step.file = step.text == "cancel" ? NubrikPanelAnswer::Cancel() : NubrikPanelAnswer::Choose(NSString(step.text));
  }
  else if (v == "tick")
  {
    expect(0, 1, "tick [N]");
    // tick 0 is allowed: it runs no tick but still settles the answers.
    step.count = args == 1 ? ParseInt(line, words[1], 0, kMaxCount, "N") : 1;
  }
  else
    Fail(line, "unknown step '" + v + "'");
  return step;
}

// Why a menu took an answer that chose nothing: the items of the level where
// it named nothing, by number and title ("-" for a separator).
std::string MenuMismatch(const MouseScript::Step& step, const NubrikMenuShown& shown)
{
  std::string items;
  for (size_t i = 0; i < shown.offered.size(); ++i)
  {
    const std::string& title = shown.offered[i].utf8();
    items += (i ? ", " : "") + std::to_string(i) + " " + (title.empty() ? "-" : Quoted(title));
  }
  return "menu " + Quoted(step.text) + " names no item that can be chosen (titles are exact; that menu holds " +
         items + ")";
}

// Why a panel could not take a path.
std::string PanelMismatch(const MouseScript::Step& step, const NubrikPanelShown& shown)
{
  std::string types;
  for (const NSString& t : shown.allowedTypes)
    types += (types.empty() ? "" : " or ") + t.utf8();
  if (shown.open)
    return "file " + Quoted(step.text) + ": the open panel takes an existing file" +
           (types.empty() ? std::string() : " of type " + types) + ", named in UTF-8";
  return "file " + Quoted(step.text) + ": the save panel takes a path that ends in a file name, in UTF-8";
}

// The answers a script gives to one kind of question (menus, file panels),
// with the steps that gave them, until a question takes each.
template <class Answer, class Asked>
class AnswerLedger
{
public:
  using Mismatch = std::string (*)(const MouseScript::Step&, const Asked&);

  AnswerLedger(NubrikScript<Answer, Asked>& script, const char* question, Mismatch mismatch)
    : mScript(script), mQuestion(question), mMismatch(mismatch), mSeen(script.HistorySize())
  {
  }

  void Give(const MouseScript::Step& step, const Answer& answer)
  {
    mPending.push_back(&step);
    mScript.Push(answer);
  }

  // Reads the questions asked since the last call; throws for an answer
  // that named nothing the question offered.
  void Settle()
  {
    // Answers and scripted questions pair in order: each scripted question takes the oldest
    // pending step. Questions not answered from the script, or arriving with none pending, are
    // skipped.
    for (const Asked& asked : mScript.HistoryFrom(mSeen))
    {
      ++mSeen;
      if (!asked.scripted || mPending.empty())
        continue;
      const MouseScript::Step& gave = *mPending.front();
      mPending.pop_front();
      if (!asked.matched)
        Fail(gave.line, mMismatch(gave, asked));
    }
  }

  // After a step that should have asked: every answer given before it must
  // have been taken.
  void ExpectTakenBy(const MouseScript::Step& step) const
  {
    FailIfPending("was not used: the step on line " + std::to_string(step.line) + " opened no " + mQuestion +
                  " for it");
  }

  void ExpectNoneLeft() const { FailIfPending("was never used: no " + std::string(mQuestion) + " opened after it"); }

private:
  void FailIfPending(const std::string& why) const
  {
    if (!mPending.empty())
    {
      const MouseScript::Step& gave = *mPending.front();
      // Names the earliest untaken answer, which is the first one the script gave.
      Fail(gave.line, gave.verb + " " + Quoted(gave.text) + " " + why);
    }
  }

  NubrikScript<Answer, Asked>& mScript;
  const char* mQuestion;
  Mismatch mMismatch;
  size_t mSeen;
  std::deque<const MouseScript::Step*> mPending;
};
}  // namespace

MouseScript MouseScript::Parse(const std::string& script)
{
  if (script == "@")
    throw HostError("--mouse @FILE: the file name is empty");
  // A leading '@' names a file to read; any other argument is the script itself.
  std::string text = script.rfind('@', 0) == 0 ? UnitSettings::ReadTextFile(script.substr(1)) : script;
  if (text.rfind(kByteOrderMark, 0) == 0)
    text.erase(0, sizeof kByteOrderMark - 1);
  MouseScript result;
  int line = 1;
  std::string current;
  const auto finish = [&] {
    // Comments end at ';' as well as at a newline, because steps are split first: in "click 1,1 #
    // note; click 2,2" the second click still runs.
    const size_t hash = current.find('#');
    if (hash != std::string::npos)
      current.erase(hash);
    // Blank or comment-only pieces make no step.
    if (!Words(current).empty())
      result.mSteps.push_back(ParseStep(line, current));
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i)
  {
    const char c = text[i];
    // A line may end in CR LF.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    // Steps split by ';' share the line number, so errors point at the physical line.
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
  AnswerLedger<NubrikMenuAnswer, NubrikMenuShown> menus(NubrikMenuScript(), "menu", MenuMismatch);
  AnswerLedger<NubrikPanelAnswer, NubrikPanelShown> panels(NubrikPanelScript(), "file panel", PanelMismatch);
  for (const Step& s : mSteps)
  {
    // All points are checked before the step sends any event.
    for (const Point& p : s.points)
      if (!view.Reaches(p.x, p.y))
        Fail(s.line, "point " + std::to_string(p.x) + "," + std::to_string(p.y) + " is outside the editor (" +
                         std::to_string(view.Width()) + " x " + std::to_string(view.Height()) + ")");
    const NSEventModifierFlags f = s.flags;
    const std::string& v = s.verb;
    // Steps without points use a default Point they never read.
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
      // A move carries click count 0; the presses carry 1.
      view.Mouse(kTypes.at(v), p.x, p.y, f, v == "move" ? 0 : 1);
    }
    else if (v == "drag" || v == "rdrag")
    {
      const bool right = v == "rdrag";
      const Point q = s.points[1];
      view.Mouse(right ? NSRightMouseDown : NSLeftMouseDown, p.x, p.y, f, 1);
      // The drag is split into count equal steps with integer division, the last at the end point:
      // from 0,0 to 10,5 with N 4 it visits 2,1, 5,2, 7,3 and 10,5.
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
      // Each UTF-16 unit goes as an unmodified key press, followed by Return.
      for (const char16_t c : NSString(s.text).characters())
        view.Key(unichar(c), 0);
      view.Key('\r', 0);
    }
    else if (v == "menu")
      menus.Give(s, s.menu);
    else if (v == "file")
      panels.Give(s, s.file);
    // Every step ticks once, except tick, which ticks its count.
    const int ticks = v == "tick" ? s.count : 1;
    for (int k = 0; k < ticks; ++k)
      tick();
    // A wrong menu answer first: it may be why a file answer went unused.
    menus.Settle();
    panels.Settle();
    // Steps that could open a menu or panel must have used the answers queued before them. Menu,
    // file, move and tick steps are exempt, so answers can be queued ahead and ticks can pass
    // first.
    if (v != "menu" && v != "file" && v != "move" && v != "tick")
    {
      menus.ExpectTakenBy(s);
      panels.ExpectTakenBy(s);
    }
  }
  // Answers still queued after the last step fail the script.
  menus.ExpectNoneLeft();
  panels.ExpectNoneLeft();
}
