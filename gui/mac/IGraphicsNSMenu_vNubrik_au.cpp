/*
 * Builds a platform menu from a popup menu, item by item in order, so that an entry's index
 * matches its item's. Submenus become nested menus that share the receiver, and separators stay.
 * Every other item gets a handler that records the chosen entry in the receiver; title items are
 * indented, and checked and enabled states are copied.
 */
#include "gui/mac/IGraphicsNSMenu_vNubrik_au.h"

#include "gui/IPopupMenu.h"
#include "gui/mac/IGraphicsMenuRcvr_vNubrik_au.h"
#include "gui/mac/ToNSString.h"

IGraphicsNSMenu_vNubrik_au::IGraphicsNSMenu_vNubrik_au(IPopupMenu* menu, IGraphicsMenuRcvr_vNubrik_au* receiver)
  : NSMenu(NSString()), mIPopupMenu(menu)
{
  // Automatic enabling is off so that each item's own enabled state holds.
  setAutoenablesItems(false);
  if (!menu)
    return;
  for (int i = 0; i < menu->GetNItems(); ++i)
  {
    const IPopupMenuItem* item = menu->GetItem(i);
    WDL_String text;
    menu->GetItemDisplayText(i, &text);
    const NSString title = ToNSString(text.Get());
    if (IPopupMenu* sub = item->GetSubmenu())
    {
      NSMenuItem* entry = addItemWithTitle(title, nullptr, NSString());
      setSubmenu(std::make_shared<IGraphicsNSMenu_vNubrik_au>(sub, receiver), entry);
    }
    else if (item->GetIsSeparator())
      addItem(NSMenuItem::separatorItem());
    else
    {
      NSMenuItem* entry = addItemWithTitle(
          title, [receiver](NSMenuItem* sender) { receiver->OnMenuSelection(sender); }, NSString());
      if (item->GetIsTitle())
        entry->setIndentationLevel(1);
      entry->setState(item->GetChecked() ? NSOnState : NSOffState);
      entry->setEnabled(item->GetEnabled());
    }
  }
}
