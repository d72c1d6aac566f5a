#pragma once

#include <string>

class HostUnit;

// Name, maker and version as a host shows them. The name and maker come from
// the plug-in's own state document, the version from the component.
struct PluginIdentity
{
  std::string mName;
  std::string mMaker;
  std::string mVersion;

  static PluginIdentity Of(const HostUnit& unit);
  // "3.2.5" from 0x030205.
  static std::string VersionText(unsigned version);
  // Text of the first <tag>...</tag> of an XML document, entities decoded.
  static std::string ElementText(const std::string& xml, const std::string& tag);
};
