#pragma once

#include "hosting/HostUnit.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The LV2 ports of the plug-in, in index order: the audio ports, the control
// inputs (one per parameter, in the component's parameter order, but for the
// band solo), the latency and the meters. The shell and the description
// generator both number the ports from this one table.
//
// The band solo is one control, a choice of "Off" or "Band 1" ... "Band 6",
// in place of the six Solo parameters, where "Solo 1" stands. Turning one
// band's solo on turns the others off, and a host cannot be told that one of
// its input ports moved: six toggles would go on showing a solo that no
// longer plays. One choice cannot disagree with what plays. The six Solo
// parameters stay the plug-in's own, in its state document and its editor.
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
  static constexpr uint32_t kFirstControl = kNumAudioPorts;

  // The meters after the latency port, in this order.
  enum Meter : uint32_t
  {
    kMeterInput = 0,
    kMeterOutput,
    kMeterGainReduction1,  // one for each band from here
    kNumMeters = kMeterGainReduction1 + 6
  };

  static constexpr uint32_t kNumSoloBands = 6;
  static constexpr uint32_t kNone = UINT32_MAX;

  // One parameter's value to set.
  struct Setting
  {
    uint32_t mPosition;  // of the parameter
    float mValue;
  };
  // The most settings one control's value makes.
  static constexpr uint32_t kMaxSettings = kNumSoloBands;

  explicit LV2PortLayout(std::vector<HostUnit::ParameterDesc> parameters);

  // The component's parameters, in its order.
  const std::vector<HostUnit::ParameterDesc>& Parameters() const { return mParameters; }
  uint32_t NumParameters() const { return uint32_t(mParameters.size()); }

  // The control inputs, in port order: each one's range, default and texts.
  uint32_t NumControls() const { return uint32_t(mControls.size()); }
  const HostUnit::ParameterDesc& Control(uint32_t control) const { return mControls[control]; }
  const std::string& ControlSymbol(uint32_t control) const { return mSymbols[control]; }
  uint32_t ControlPort(uint32_t control) const { return kFirstControl + control; }
  // The control that shows a parameter (every Solo parameter: the solo).
  uint32_t ControlOf(uint32_t position) const { return mControlOf[position]; }
  // The parameter a control stands for; kNone for the solo.
  uint32_t ParameterOf(uint32_t control) const { return mParameterOf[control]; }
  // The solo control; kNone when the parameters hold no six Solo parameters.
  uint32_t SoloControl() const { return mSoloControl; }
  bool IsSolo(uint32_t control) const { return control == mSoloControl; }
  // Band b's Solo parameter, b from 0 (only with a solo control).
  uint32_t SoloParameter(uint32_t band) const { return mSoloParameters[band]; }

  uint32_t LatencyPort() const { return kFirstControl + NumControls(); }
  uint32_t MeterPort(uint32_t meter) const { return LatencyPort() + 1 + meter; }
  uint32_t NumPorts() const { return MeterPort(kNumMeters); }

  // The parameters a control's value sets, into settings (kMaxSettings at
  // most); how many. The solo sets every band's Solo, those it turns off
  // first.
  uint32_t Settings(uint32_t control, float value, Setting* settings) const;
  // The value of the solo control that six Solo values stand for: the first
  // band soloed (in band order), 0 when none is.
  static float SoloChoice(const float* soloValues);
  // Each control's value for the parameters' values (in the component's
  // order).
  std::vector<float> ControlValues(const std::vector<float>& parameterValues) const;

  // The stable symbol of a parameter: its name in lower case, every run of
  // other characters than letters and digits one "_" ("Freq 1" is freq_1).
  static std::string SymbolOf(const std::string& name);

  static const char* AudioSymbol(uint32_t port);
  static const char* AudioName(uint32_t port);
  static std::string MeterSymbol(uint32_t meter);
  static std::string MeterName(uint32_t meter);

private:
  std::vector<HostUnit::ParameterDesc> mParameters;
  std::vector<HostUnit::ParameterDesc> mControls;
  std::vector<std::string> mSymbols;
  std::vector<uint32_t> mControlOf;
  std::vector<uint32_t> mParameterOf;
  uint32_t mSoloControl = kNone;
  std::array<uint32_t, kNumSoloBands> mSoloParameters{};
};
