#pragma once

#include "hosting/HostUnit.h"

#include <cstdint>
#include <string>
#include <vector>

// The LV2 ports of the plug-in, in index order: the audio ports, one control
// input per parameter (in the component's parameter order), the latency and
// the meters. The shell and the description generator both number the ports
// from this one table.
class LV2PortLayout
{
public:
  enum AudioPort : uint32_t
  {
    kInputL = 0,
    kInputR,
    kOutputL,
    kOutputR,
    kSidechainL,
    kSidechainR,
    kNumAudioPorts
  };
  static constexpr uint32_t kFirstParameter = kNumAudioPorts;

  // The meters after the latency port, in this order.
  enum Meter : uint32_t
  {
    kMeterInput = 0,
    kMeterOutput,
    kMeterGainReduction1,  // one for each band from here
    kNumMeters = kMeterGainReduction1 + 6
  };

  explicit LV2PortLayout(std::vector<HostUnit::ParameterDesc> parameters);

  const std::vector<HostUnit::ParameterDesc>& Parameters() const { return mParameters; }
  uint32_t NumParameters() const { return uint32_t(mParameters.size()); }
  uint32_t ParameterPort(uint32_t position) const { return kFirstParameter + position; }
  uint32_t LatencyPort() const { return kFirstParameter + NumParameters(); }
  uint32_t MeterPort(uint32_t meter) const { return LatencyPort() + 1 + meter; }
  uint32_t NumPorts() const { return MeterPort(kNumMeters); }

  // The stable symbol of a parameter: its name in lower case, every run of
  // other characters than letters and digits one "_" ("Freq 1" is freq_1).
  static std::string SymbolOf(const std::string& name);
  const std::string& ParameterSymbol(uint32_t position) const { return mSymbols[position]; }

  static const char* AudioSymbol(uint32_t port);
  static const char* AudioName(uint32_t port);
  static std::string MeterSymbol(uint32_t meter);
  static std::string MeterName(uint32_t meter);

private:
  std::vector<HostUnit::ParameterDesc> mParameters;
  std::vector<std::string> mSymbols;
};
