#pragma once

// Editor commands: ids above the parameter range that controls acting
// rather than holding a value pass to the handler in place of a parameter
// index. Ids 120, 123, 126 and the meters' own 158, 159, 162, 163 run only
// the handler's common tail.
enum ECommands
{
  kCmdScope = 122,
  kCmdSaveDefaultPreset = 124,
  kCmdToggleAllBandsMode = 125,
  kCmdResetAnalyzerView = 127,
  kCmdResetAnalyzer = 128,
  kCmdAllBandsFreq = 129,
  kCmdAllBandsQ = 130,
  kCmdAllBandsGain = 131,
  kCmdAllBandsThreshold = 132,
  kCmdThresholdFromLevel = 133,
  kCmdAllBandsRatio = 134,
  kCmdAllBandsAttack = 135,
  kCmdAttackFromFreq = 136,
  kCmdAllBandsRelease = 137,
  kCmdReleaseFromFreq = 138,
  kCmdAllBandsRange = 139,
  kCmdBandMeterReset = 140,       // 140 + 3b and 141 + 3b for band b
  kCmdBandThresholdSlider = 142,  // 142 + 3b
  kCmdResetMainMeters = 160,      // also 161, 164 and 165
  kCmdEQZoomOut = 166,
  kCmdEQZoomIn = 167,
  kCmdFreqZoomOut = 168,
  kCmdFreqZoomIn = 169,
  kCmdViewReset = 170
};
