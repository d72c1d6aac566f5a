#pragma once

#include "lv2/LV2PortLayout.h"

#include <string>
#include <vector>

// The port values the plug-in's settings stand for, saved beside the state
// document: after a restore, a port that still holds its recorded value is no
// change of the host's, and one that holds another value is. Text, one
// "symbol value" line per control input.
namespace LV2PortRecord
{
enum class Outcome
{
  kWhole,
  // A record of the earlier ports, a toggle per band's solo: it stands for
  // ports that are no more.
  kEarlierPorts,
  kBad
};

// One value per control, in the layout's order.
std::string Write(const LV2PortLayout& layout, const std::vector<float>& values);
// The whole text or nothing: exactly one line for every control, each its
// symbol, one space and a finite number within the port's range. One value
// per control into *values when whole; the reason in *why when bad.
Outcome Read(const LV2PortLayout& layout, const std::string& text, std::vector<float>* values, std::string* why);
}  // namespace LV2PortRecord
