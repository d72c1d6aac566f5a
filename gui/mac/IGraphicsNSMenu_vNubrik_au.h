#pragma once

#include "platform/cocoa/NSMenu.h"

class IGraphicsMenuRcvr_vNubrik_au;
class IPopupMenu;

// A platform menu built from a popup menu: the same items in the same places
// (separators included, so that an entry's index is the item's), submenus
// built alike, every other entry sent to the receiver when chosen.
class IGraphicsNSMenu_vNubrik_au : public NSMenu
{
public:
  // initWithIPopupMenuAndReciever. Neither is owned; the receiver must
  // outlive the menu's showing.
  IGraphicsNSMenu_vNubrik_au(IPopupMenu* menu, IGraphicsMenuRcvr_vNubrik_au* receiver);

  IPopupMenu* AssociatedIPopupMenu() const { return mIPopupMenu; }

private:
  IPopupMenu* mIPopupMenu;
};
