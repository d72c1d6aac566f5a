#pragma once

class WDL_String;

// The user's application-data folder (the Application Support folder of the
// platform): $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. False, and out emptied, when neither is usable. The
// folder need not exist yet.
bool NSApplicationSupportFolder(WDL_String* out);

// The folder of the bundle whose identifier is bundleID, as the CoreFoundation
// stand-in finds it (bundles registered by the host, then the folders listed
// in $NUBRIK_BUNDLE_PATH). False, and out emptied, when none matches.
bool NSBundleFolderForIdentifier(const char* bundleID, WDL_String* out);
