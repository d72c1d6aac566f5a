#pragma once

// Where the layout keeps the indices of the controls that other code
// reaches: the slots of Nubrik::mBandControlIdx[b], Nubrik::mBandMeterIdx[b],
// Nubrik::mMainMeterIdx and Nubrik::mZoomButtonIdx.

// Per band: the strip, then its meters.
enum EBandControlSlot
{
  kBandSlotFrame = 0,
  kBandSlotActive,
  kBandSlotSolo,
  kBandSlotExtSC,
  kBandSlotType,
  kBandSlotSource,
  kBandSlotFreq,
  kBandSlotQ,
  kBandSlotGain,
  kBandSlotThreshold,
  kBandSlotRatio,
  kBandSlotAttack,
  kBandSlotRelease,
  kBandSlotMaxGR,
  kBandSlotLevelBar,  // the first of the band's meter controls
  kBandSlotLevelMarker,
  kBandSlotThresholdSlider,
  kBandSlotGRMeter,
  kBandSlotGRMarker,
  kBandSlotMaxInputText,
  kBandSlotMaxGRText,
  kBandSlotGRModeMenu,
  kNumBandControlSlots
};

// Per band, the meter controls alone (mBandMeterIdx[b]).
enum EBandMeterSlot
{
  kMeterSlotLevelBar = 0,
  kMeterSlotLevelMarker,
  kMeterSlotThresholdSlider,
  kMeterSlotGRMeter,
  kMeterSlotGRMarker,
  kMeterSlotMaxInputText,
  kMeterSlotMaxGRText,
  kNumBandMeterSlots
};

// The two main meters (mMainMeterIdx).
enum EMainMeterSlot
{
  kMainSlotInputBar = 0,
  kMainSlotInputMarker,
  kMainSlotInputText,
  kMainSlotInputLed,
  kMainSlotOutputBar,
  kMainSlotOutputMarker,
  kMainSlotOutputText,
  kMainSlotOutputLed,
  kNumMainMeterSlots
};
// The output side's slots lie this far after the input side's.
constexpr int kMainSlotsPerSide = kMainSlotOutputBar - kMainSlotInputBar;

// The zoom buttons (mZoomButtonIdx); the layout attaches them in another order.
enum EZoomButtonSlot
{
  kZoomSlotEQOut = 0,
  kZoomSlotEQIn,
  kZoomSlotFreqOut,
  kZoomSlotFreqIn,
  kZoomSlotViewReset,
  kNumZoomButtonSlots
};

constexpr int kNumAllBandsButtons = 12;
