#pragma once

// Values of the enumerated parameters that the editor code tests for.

// kFilter_Active
enum EBandMode
{
  kBandOff = 0,
  kBandStatic = 1,
  kBandDynamic = 2
};

// kGRMeterMode: the gain-reduction meters' full scale.
enum EGRMeterMode
{
  kGRMeter12dB = 0,
  kGRMeter6dB = 1,
  kGRMeter3dB = 2
};

// kMainChannelMode
enum EMainChannelMode
{
  kMainChannelInOut = 0,
  kMainChannelInLR,
  kMainChannelOutLR,
  kMainChannelInMS,
  kMainChannelOutMS,
  kMainChannelOff
};
