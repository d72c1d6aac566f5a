// The band menu on the editor: built from the band's settings and the
// display texts of the type and channel parameters, shown at the handle.
#include "editor/IScope.h"

#include "framework/IParam.h"
#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <string>
#include <vector>

namespace
{
std::vector<std::string> DisplayTexts(const IPlugBase* plug, int paramIdx)
{
  std::vector<std::string> texts;
  const IParam* param = plug ? plug->GetParam(paramIdx) : nullptr;
  if (!param)
    return texts;
  for (int i = 0; i < param->GetNDisplayTexts(); ++i)
    texts.emplace_back(param->GetDisplayTextAtIdx(i));
  return texts;
}
}  // namespace

void IScope::ClearMenus()
{
  for (IPopupMenu* m : {&mBandMenu, &mTypeMenu, &mChannelMenu, &mSpareMenu})
  {
    m->Clear();
    m->SetChosenItemIdx(-1);
  }
}

bool IScope::OpenBandMenu(int band, const IMouseMod& pressMod, ScopeMenuId& menu, int& index)
{
  ClearMenus();
  IGraphics* g = Graphics();
  if (!g || band < 0 || band >= BandCount())
    return false;

  const std::vector<std::string> typeTexts = DisplayTexts(mPlug, mTypeParam);
  const std::vector<std::string> channelTexts = DisplayTexts(mPlug, mChannelParam);
  const auto fill = [this](IPopupMenu& target, const std::vector<ScopeMenuItem>& items) {
    for (const ScopeMenuItem& item : items)
    {
      if (item.separator)
        target.AddSeparator();
      else if (item.hasSubmenu)
        target.AddItem(item.text.c_str(), item.submenu == ScopeMenuId::kType ? &mTypeMenu : &mChannelMenu);
      else
        target.AddItem(item.text.c_str(), -1,
                       (item.disabled ? IPopupMenuItem::kDisabled : 0) | (item.checked ? IPopupMenuItem::kChecked : 0));
    }
  };
  std::vector<ScopeMenuItem> items;
  BuildBandMenu(BandMenuBand(band), typeTexts, channelTexts, items);
  fill(mBandMenu, items);
  BuildChoiceMenu(typeTexts, mBandType[band], items);
  fill(mTypeMenu, items);
  BuildChoiceMenu(channelTexts, mBandChannel[band], items);
  fill(mChannelMenu, items);

  IRECT at = mHandleRECT[band];
  IPopupMenu* chosen = g->CreateIPopupMenu(&mBandMenu, &at);
  // The release that ends the menu recorded no buttons and no keys; the
  // handler tells the menu's gesture by those of the press that opened it.
  IMouseMod press = pressMod;
  press.L = true;
  g->mMouseMod = press;

  if (chosen == &mBandMenu)
    menu = ScopeMenuId::kBand;
  else if (chosen == &mTypeMenu)
    menu = ScopeMenuId::kType;
  else if (chosen == &mChannelMenu)
    menu = ScopeMenuId::kChannel;
  else
    return false;
  index = chosen->GetChosenItemIdx();
  return index >= 0;
}
