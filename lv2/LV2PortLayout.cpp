/*
 * Builds the control table from the component's parameters. Each parameter keeps its own control,
 * except the six band Solo switches, which merge into one choice control at the first Solo's
 * position. mControlOf and mParameterOf map between parameters and controls in both directions.
 * Settings and ControlValues translate between a control's value and the parameters' values. The
 * merge happens only when all six switches are found; otherwise each parameter is its own control.
 */
#include "lv2/LV2PortLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
// Band b's Solo parameter among the parameters, by its name ("Solo 1" for
// band 0), as a switch; kNone when there is none.
uint32_t FindSolo(const std::vector<HostUnit::ParameterDesc>& parameters, uint32_t band)
{
  const std::string name = "Solo " + std::to_string(band + 1);
  for (uint32_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].mName == name && parameters[i].mMin == 0.0f && parameters[i].mMax == 1.0f)
      return i;
  return LV2PortLayout::kNone;
}
}  // namespace

LV2PortLayout::LV2PortLayout(std::vector<HostUnit::ParameterDesc> parameters) : mParameters(std::move(parameters))
{
  bool solo = true;
  for (uint32_t b = 0; b < kNumSoloBands; ++b)
  {
    mSoloParameters[b] = FindSolo(mParameters, b);
    solo = solo && mSoloParameters[b] != kNone;
  }
  const auto isSolo = [&](uint32_t position) {
    return solo && std::find(mSoloParameters.begin(), mSoloParameters.end(), position) != mSoloParameters.end();
  };
  // The smallest of the six positions, since the Solo parameters need not be in band order.
  const uint32_t first = solo ? *std::min_element(mSoloParameters.begin(), mSoloParameters.end()) : kNone;
  mControlOf.assign(mParameters.size(), kNone);
  for (uint32_t i = 0; i < mParameters.size(); ++i)
  {
    if (isSolo(i) && i != first)
      continue;
    // The index is the count pushed so far, so skipped Solo parameters shift the later ones down.
    // With Solo 1 to 6 at positions 10 to 15, position 10 becomes control 10 (the solo) and
    // position 16 becomes control 11.
    const uint32_t control = uint32_t(mControls.size());
    if (i != first)
    {
      mControls.push_back(mParameters[i]);
      mParameterOf.push_back(i);
      mControlOf[i] = control;
      continue;
    }
    // The solo control (symbol "solo") where Solo 1 would be, so that the
    // ports before band 2's solo keep their index.
    HostUnit::ParameterDesc choice = mParameters[i];
    choice.mName = "Solo";
    choice.mMin = 0.0f;
    choice.mMax = float(kNumSoloBands);
    choice.mHasValueStrings = true;
    choice.mValueStrings = {"Off"};
    for (uint32_t b = 1; b <= kNumSoloBands; ++b)
      choice.mValueStrings.push_back("Band " + std::to_string(b));
    float defaults[kNumSoloBands];
    for (uint32_t b = 0; b < kNumSoloBands; ++b)
      defaults[b] = mParameters[mSoloParameters[b]].mDefault;
    // The default is the first band whose Solo defaults to 1 or more, else 0 for Off.
    choice.mDefault = SoloChoice(defaults);
    mControls.push_back(std::move(choice));
    mParameterOf.push_back(kNone);
    mSoloControl = control;
  }
  // This runs after the loop, because mSoloControl is known only once first has been passed.
  for (uint32_t b = 0; solo && b < kNumSoloBands; ++b)
    mControlOf[mSoloParameters[b]] = mSoloControl;
  mSymbols.reserve(mControls.size());
  for (const HostUnit::ParameterDesc& p : mControls)
    mSymbols.push_back(SymbolOf(p.mName));
}

uint32_t LV2PortLayout::Settings(uint32_t control, float value, Setting* settings) const
{
  if (!IsSolo(control))
  {
    settings[0] = {mParameterOf[control], value};
    return 1;
  }
  // Clamped before rounding: an infinite value rounds to no number.
  const long chosen = value > 0.0f ? std::lround(std::min(value, float(kNumSoloBands))) : 0L;
  uint32_t n = 0;
  // A band gives five offs and then one on; Off gives six offs.
  for (uint32_t b = 0; b < kNumSoloBands; ++b)
    if (long(b) + 1 != chosen)
      settings[n++] = {mSoloParameters[b], 0.0f};
  if (chosen > 0)
    settings[n++] = {mSoloParameters[size_t(chosen - 1)], 1.0f};
  return n;
}

float LV2PortLayout::SoloChoice(const float* soloValues)
{
  for (uint32_t b = 0; b < kNumSoloBands; ++b)
    if (soloValues[b] >= 1.0f)
      return float(b + 1);
  return 0.0f;
}

std::vector<float> LV2PortLayout::ControlValues(const std::vector<float>& parameterValues) const
{
  std::vector<float> values;
  values.reserve(mControls.size());
  for (uint32_t c = 0; c < mControls.size(); ++c)
  {
    if (!IsSolo(c))
    {
      values.push_back(parameterValues.at(mParameterOf[c]));
      continue;
    }
    float solos[kNumSoloBands];
    for (uint32_t b = 0; b < kNumSoloBands; ++b)
      solos[b] = parameterValues.at(mSoloParameters[b]);
    values.push_back(SoloChoice(solos));
  }
  return values;
}

std::string LV2PortLayout::SymbolOf(const std::string& name)
{
  std::string symbol;
  bool gap = false;
  for (const unsigned char c : name)
  {
    // Only ASCII letters and digits are kept. A gap before the first kept character adds no
    // underscore, and trailing gaps are dropped, so " Freq 1 " gives freq_1.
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
  // Any other meter counts from the first gain reduction: kMeterGainReduction1 + 2 gives gr_3.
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
