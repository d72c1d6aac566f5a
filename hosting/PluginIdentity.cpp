/*
 * Builds the name, maker and version a host shows for a HostUnit. The name and maker are element
 * texts read from the unit's saved state document. The version is the component's packed version
 * number split into three dotted fields.
 */
#include "hosting/PluginIdentity.h"

#include "hosting/HostUnit.h"

#include <cstdlib>

PluginIdentity PluginIdentity::Of(const HostUnit& unit)
{
  PluginIdentity id;
  const std::string doc = unit.SaveState();
  id.mName = ElementText(doc, "PluginName");
  id.mMaker = ElementText(doc, "PluginVendor");
  id.mVersion = VersionText(unit.Version());
  // SaveState gives "" when the unit has no state, and ElementText then gives "" as well, so the
  // name falls back to a fixed one while the maker stays empty.
  if (id.mName.empty())
    id.mName = "Nubrik";
  return id;
}

std::string PluginIdentity::VersionText(unsigned version)
{
  // Bits 16 to 31, 8 to 15 and 0 to 7 become the three fields, so 0x030205 gives 3, 2 and 5.
  return std::to_string((version >> 16) & 0xFFFF) + "." + std::to_string((version >> 8) & 0xFF) + "." +
         std::to_string(version & 0xFF);
}

std::string PluginIdentity::ElementText(const std::string& xml, const std::string& tag)
{
  // Only an exact opening tag with no attributes matches, and the closing tag is searched for only
  // after it.
  const std::string open = "<" + tag + ">";
  const size_t begin = xml.find(open);
  if (begin == std::string::npos)
    return std::string();
  const size_t from = begin + open.size();
  const size_t end = xml.find("</" + tag + ">", from);
  if (end == std::string::npos)
    return std::string();
  const std::string raw = xml.substr(from, end - from);
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i)
  {
    if (raw[i] != '&')
    {
      out += raw[i];
      continue;
    }
    const size_t semi = raw.find(';', i);
    if (semi == std::string::npos)
    {
      out += raw.substr(i);
      break;
    }
    const std::string entity = raw.substr(i + 1, semi - i - 1);
    if (entity == "amp")
      out += '&';
    else if (entity == "lt")
      out += '<';
    else if (entity == "gt")
      out += '>';
    else if (entity == "quot")
      out += '"';
    else if (entity == "apos")
      out += '\'';
    else if (entity.size() > 1 && entity[0] == '#')
    {
      // A numeric reference is hexadecimal after a lowercase x and decimal otherwise, and is
      // written as one to four bytes of UTF-8: &#233; gives 0xC3 0xA9.
      const unsigned long cp = entity[1] == 'x' ? std::strtoul(entity.c_str() + 2, nullptr, 16)
                                                : std::strtoul(entity.c_str() + 1, nullptr, 10);
      if (cp < 0x80)
        out += char(cp);
      else if (cp < 0x800)
      {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
      }
      else if (cp < 0x10000)
      {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
      }
      else
      {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
      }
    }
    else
      out += raw.substr(i, semi - i + 1);
    // Jumps to the semicolon so the loop's increment steps past it; an unknown entity was copied
    // whole, and an ampersand with no later semicolon copied the rest and ended the loop.
    i = semi;
  }
  return out;
}
