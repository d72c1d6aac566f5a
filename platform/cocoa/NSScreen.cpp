/*
 * Hands every caller the screen object kept under the name "NSScreen.main".
 */
#include "platform/cocoa/NSScreen.h"

#include "platform/cocoa/NubrikCocoaShared.h"

NSScreen* NSScreen::mainScreen() { return &NubrikCocoaShared<NSScreen>("NSScreen.main"); }
