#pragma once

#include "lv2/LV2PortLayout.h"

#include <string>
#include <vector>

// The port values the plug-in's settings stand for, saved beside the state
// document: after a restore, a port that still holds its recorded value is no
// change of the host's, and one that holds another value is. Text, one
// "symbol value" line per parameter, so that a port added or renamed later
// only goes missing from the record.
namespace LV2PortRecord
{
// One value per parameter, in the layout's order.
std::string Write(const LV2PortLayout& layout, const std::vector<float>& values);
// One value per parameter; NaN where the text records none.
std::vector<float> Read(const LV2PortLayout& layout, const std::string& text);
}  // namespace LV2PortRecord
