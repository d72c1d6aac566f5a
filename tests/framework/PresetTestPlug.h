#pragma once

#include "TestPlug.h"

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A plug-in with a parameter of every kind, in XML state with its identity set.
//   0 "Bypass"  bool, default off
//   1 "Steps"   int 0..10, default 3          (outside the preset subset)
//   2 "Mode"    enum of 3, default 1
//   3 "Freq 1"  double 10..20000, default 1000
//   4 "Gain"    double -48..48, default 0     (outside the preset subset)
//   5 "Q"       double 0.01..100, default 0.7
class PresetTestPlug : public TestPlug
{
public:
  static constexpr int kNumParams = 6;

  explicit PresetTestPlug(int nPresets = 1) : TestPlug(kNumParams, "2-2", nPresets)
  {
    GetParam(0)->InitBool("Bypass", false);
    GetParam(1)->InitInt("Steps", 3, 0, 10);
    GetParam(2)->InitEnum("Mode", 1, 3);
    GetParam(3)->InitDouble("Freq 1", 1000.0, 10.0, 20000.0, 0.001, "Hz");
    GetParam(4)->InitDouble("Gain", 0.0, -48.0, 48.0, 0.01, "dB");
    GetParam(5)->InitDouble("Q", 0.7, 0.01, 100.0, 0.001);
    GetParam(1)->SetInPresetSubset(false);
    GetParam(4)->SetInPresetSubset(false);
    SetXMLState(true);
    SetPluginInfo("Corvelline", "Nubrik", "3.2.5");
  }

  void SetValues(double bypass, double steps, double mode, double freq, double gain, double q)
  {
    const double v[kNumParams] = {bypass, steps, mode, freq, gain, q};
    for (int i = 0; i < kNumParams; ++i)
      GetParam(i)->Set(v[i]);
  }

  double V(int idx) const { return GetParam(idx)->Value(); }

  void OnPresetRestored() override { ++mRestored; }
  int mRestored = 0;

  using IPlugBase::mSuppressParamChangeOnLoad;
};

inline int CountOf(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size()))
    ++n;
  return n;
}
