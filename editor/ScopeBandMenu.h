#pragma once

#include <string>
#include <vector>

// The scope's band menu (right click on a band handle): its items, and what
// a choice in it asks the plug-in to do.

// Action codes the scope reports in mMenuAction (-1 while nothing was chosen).
enum EBandMenuAction
{
  kBandMenuNone = -1,
  kBandMenuToggle = 0,       // the title line "Filter %d"
  kBandMenuType = 1,         // value: chosen type index
  kBandMenuChannel = 2,      // value: chosen channel index
  kBandMenuDynamic = 3,
  kBandMenuSolo = 4,
  kBandMenuReset = 5,
  kBandMenuInvertGain = 6,
  kBandMenuInvertGainAll = 7,
  kBandMenuMoveOut = 8
};

// The menus a choice can come from: the band menu or one of its submenus.
enum class ScopeMenuId
{
  kBand,
  kType,
  kChannel
};

struct ScopeMenuItem
{
  std::string text;
  bool separator = false;
  bool disabled = false;
  bool checked = false;
  // For the "Type" and "Channel" items: the submenu they open.
  bool hasSubmenu = false;
  ScopeMenuId submenu = ScopeMenuId::kBand;
};

// What the menu shows of one band.
struct ScopeBandMenuBand
{
  int band = 0;     // 0-based
  int active = 0;   // 0 off, 1 static, 2 dynamic
  int type = 0;
  int channel = 0;
  int solo = 0;
  double freq = 1000.0;
  double gain = 0.0;
  double q = 0.7;
};

// The band menu's nineteen items; typeTexts and channelTexts are the display
// texts of the type and channel parameters.
void BuildBandMenu(const ScopeBandMenuBand& band, const std::vector<std::string>& typeTexts,
                   const std::vector<std::string>& channelTexts, std::vector<ScopeMenuItem>& out);
// A submenu: one item per text, the selected one ticked.
void BuildChoiceMenu(const std::vector<std::string>& texts, int selected, std::vector<ScopeMenuItem>& out);

// The action (and value) of the item chosen at index in a menu; false for
// items that do nothing (separators, info lines).
bool BandMenuChoice(ScopeMenuId menu, int index, int& action, int& value);
