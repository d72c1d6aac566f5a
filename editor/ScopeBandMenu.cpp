/*
 * Builds the scope's band menu and its type and channel submenus as lists of item records, and
 * maps a chosen index back to an action code. BuildBandMenu's push order fixes the indices that
 * BandMenuChoice's switch expects, so adding or moving an item means changing both together. Texts
 * are printf-formatted into at most 40 characters.
 */
#include "editor/ScopeBandMenu.h"

#include "editor/ScopeFrequencyText.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Menu texts are formatted into at most 40 characters.
constexpr int kMenuTextChars = 40;

std::string Format(const char* format, ...)
{
  // vsnprintf writes at most sizeof buf - 1 characters plus a terminator, so a longer text is cut
  // to 40.
  char buf[kMenuTextChars + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

ScopeMenuItem Item(std::string text, bool disabled = false, bool checked = false)
{
  ScopeMenuItem item;
  item.text = std::move(text);
  item.disabled = disabled;
  item.checked = checked;
  return item;
}

ScopeMenuItem Separator()
{
  ScopeMenuItem item;
  item.separator = true;
  return item;
}

ScopeMenuItem Submenu(const char* text, ScopeMenuId menu)
{
  ScopeMenuItem item = Item(text);
  item.hasSubmenu = true;
  item.submenu = menu;
  return item;
}

const char* TextAt(const std::vector<std::string>& texts, int index)
{
  // An index outside the list shows as an empty name instead of reading past the vector.
  return index >= 0 && index < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(index)].c_str() : "";
}
}  // namespace

void BuildBandMenu(const ScopeBandMenuBand& band, const std::vector<std::string>& typeTexts,
                   const std::vector<std::string>& channelTexts, std::vector<ScopeMenuItem>& out)
{
  // The formats differ only in decimals. FrequencyDecimals indexes this array, so it must return 0
  // to 3. Each format then takes the frequency, the note name and the cents text.
  static const char* const kFreqFormats[4] = {"Freq. : %.0lf Hz (%s %s)", "Freq. : %.1lf Hz (%s %s)",
                                              "Freq. : %.2lf Hz (%s %s)", "Freq. : %.3lf Hz (%s %s)"};
  const ScopeNote note = FrequencyToNote(band.freq);

  out.clear();
  // Index 0 is the title, shown 1-based and ticked while the band is not off. Choosing it maps to
  // kBandMenuToggle.
  out.push_back(Item(Format("Filter %d", band.band + 1), false, band.active != 0));
  out.push_back(Separator());
  // Indices 2 to 6 are disabled info lines, so BandMenuChoice gives them no action.
  out.push_back(Item(Format("Type : %s", TextAt(typeTexts, band.type)), true));
  out.push_back(Item(Format("Channel : %s", TextAt(channelTexts, band.channel)), true));
  out.push_back(Item(Format(kFreqFormats[FrequencyDecimals(band.freq)], band.freq, note.name, note.cents), true));
  out.push_back(Item(Format("Gain : %.2lf dB", band.gain), true));
  out.push_back(Item(Format("Q : %.3lf", band.q), true));
  out.push_back(Separator());
  out.push_back(Submenu("Type", ScopeMenuId::kType));
  out.push_back(Submenu("Channel", ScopeMenuId::kChannel));
  out.push_back(Separator());
  // Index 11 is disabled while the band is off (active 0) and ticked only in dynamic mode (active
  // 2).
  out.push_back(Item("Dynamic", band.active == 0, band.active == 2));
  out.push_back(Item("Solo", false, band.solo == 1));
  out.push_back(Item("Reset"));
  out.push_back(Separator());
  out.push_back(Item("Invert Gain"));
  out.push_back(Item("Invert Gain All"));
  out.push_back(Separator());
  // Index 18 is the last of the nineteen items.
  out.push_back(Item("Move Out"));
}

void BuildChoiceMenu(const std::vector<std::string>& texts, int selected, std::vector<ScopeMenuItem>& out)
{
  out.clear();
  for (size_t i = 0; i < texts.size(); ++i)
    out.push_back(Item(texts[i], false, static_cast<int>(i) == selected));
}

bool BandMenuChoice(ScopeMenuId menu, int index, int& action, int& value)
{
  // A negative index, meaning nothing was chosen, yields no action in every menu.
  if (index < 0)
    return false;
  switch (menu)
  {
    case ScopeMenuId::kType:
      action = kBandMenuType;
      // A submenu choice carries its item index as the value. That index equals the type or
      // channel index because BuildChoiceMenu adds one item per text, in order.
      value = index;
      return true;
    case ScopeMenuId::kChannel:
      action = kBandMenuChannel;
      value = index;
      return true;
    case ScopeMenuId::kBand:
      break;
  }
  // Band-menu indices follow BuildBandMenu's order. The separators at 1, 7, 10, 14 and 17, the
  // info lines at 2 to 6, and the submenu openers at 8 and 9 all fall to default.
  switch (index)
  {
    case 0: action = kBandMenuToggle; return true;
    case 11: action = kBandMenuDynamic; return true;
    case 12: action = kBandMenuSolo; return true;
    case 13: action = kBandMenuReset; return true;
    case 15: action = kBandMenuInvertGain; return true;
    case 16: action = kBandMenuInvertGainAll; return true;
    case 18: action = kBandMenuMoveOut; return true;
    // value is written only for submenu choices. On false, action and value keep whatever the
    // caller had in them.
    default: return false;
  }
}
