#pragma once

// Where the layout builder keeps the editor control indices that the
// commands, the meter display and the large-scope layout address. Each enum
// names the slots of one of the editor's index tables, in table order.

// NubrikEditor::mBandControlIdx[band][slot]: the band strip, then its meters.
enum EBandControlSlot
{
  kBandCtlFrame,
  kBandCtlActive,
  kBandCtlSolo,
  kBandCtlExtSC,
  kBandCtlType,
  kBandCtlChMode,
  kBandCtlFreq,
  kBandCtlQ,
  kBandCtlMakeup,
  kBandCtlThreshold,
  kBandCtlRatio,
  kBandCtlAttack,
  kBandCtlRelease,
  kBandCtlRange,
  kBandCtlLevelBar,
  kBandCtlLevelMarker,
  kBandCtlThresholdSlider,
  kBandCtlGRMeter,
  kBandCtlGRMarker,
  kBandCtlMaxInputText,
  kBandCtlMaxGRText,
  kBandCtlGRModeMenu,
  kNumBandControlSlots
};

// NubrikEditor::mBandMeterIdx[band][slot].
enum EBandMeterSlot
{
  kBandMeterLevelBar,
  kBandMeterLevelMarker,
  kBandMeterThresholdSlider,
  kBandMeterGRMeter,
  kBandMeterGRMarker,
  kBandMeterMaxInputText,
  kBandMeterMaxGRText,
  kNumBandMeterSlots
};

// NubrikEditor::mAllBandsButtonIdx[slot]: the all-bands column, top to bottom.
enum EAllBandsButtonSlot
{
  kAllBandsToggleModeButton,
  kAllBandsFreqButton,
  kAllBandsQButton,
  kAllBandsGainButton,
  kAllBandsThresholdButton,
  kAllBandsThresholdFromLevelButton,
  kAllBandsRatioButton,
  kAllBandsAttackButton,
  kAllBandsAttackFromFreqButton,
  kAllBandsReleaseButton,
  kAllBandsReleaseFromFreqButton,
  kAllBandsRangeButton,
  kNumAllBandsButtons
};

// NubrikEditor::mZoomButtonIdx[slot].
enum EZoomButtonSlot
{
  kZoomEQOutButton,
  kZoomEQInButton,
  kZoomFreqOutButton,
  kZoomFreqInButton,
  kZoomViewResetButton,
  kNumZoomButtons
};

// NubrikEditor::mMainMeterIdx[slot].
enum EMainMeterSlot
{
  kMainMeterInputBar,
  kMainMeterInputMarker,
  kMainMeterInputMaxText,
  kMainMeterInputOverLed,
  kMainMeterOutputBar,
  kMainMeterOutputMarker,
  kMainMeterOutputMaxText,
  kMainMeterOutputOverLed,
  kNumMainMeterSlots
};
