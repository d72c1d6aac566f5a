#include "lv2/LV2PortLayout.h"

#include <cctype>

LV2PortLayout::LV2PortLayout(std::vector<HostUnit::ParameterDesc> parameters) : mParameters(std::move(parameters))
{
  mSymbols.reserve(mParameters.size());
  for (const HostUnit::ParameterDesc& p : mParameters)
    mSymbols.push_back(SymbolOf(p.mName));
}

std::string LV2PortLayout::SymbolOf(const std::string& name)
{
  std::string symbol;
  bool gap = false;
  for (const unsigned char c : name)
  {
    if (std::isalnum(c) && c < 0x80)
    {
      if (gap && !symbol.empty())
        symbol += '_';
      symbol += char(std::tolower(c));
      gap = false;
    }
    else
      gap = true;
  }
  // A symbol starts with a letter or "_".
  if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol[0])))
    symbol.insert(0, "_");
  return symbol;
}

const char* LV2PortLayout::AudioSymbol(uint32_t port)
{
  static const char* const kSymbols[kNumAudioPorts] = {"in_l", "in_r", "out_l", "out_r", "sc_l", "sc_r"};
  return port < kNumAudioPorts ? kSymbols[port] : "";
}

const char* LV2PortLayout::AudioName(uint32_t port)
{
  static const char* const kNames[kNumAudioPorts] = {"Input L",  "Input R",  "Output L",
                                                     "Output R", "Sidechain L", "Sidechain R"};
  return port < kNumAudioPorts ? kNames[port] : "";
}

std::string LV2PortLayout::MeterSymbol(uint32_t meter)
{
  if (meter == kMeterInput)
    return "meter_in";
  if (meter == kMeterOutput)
    return "meter_out";
  return "gr_" + std::to_string(meter - kMeterGainReduction1 + 1);
}

std::string LV2PortLayout::MeterName(uint32_t meter)
{
  if (meter == kMeterInput)
    return "Input Level";
  if (meter == kMeterOutput)
    return "Output Level";
  return "Gain Reduction " + std::to_string(meter - kMeterGainReduction1 + 1);
}
