// The band meters and the main meters, once per meter period on the
// editor's thread.
#include "plugin/NubrikEditor.h"

#include "gui/IGraphics.h"
#include "gui/ITextHolderControl.h"
#include "plugin/NubrikMainThread.h"
#include "plugin/NubrikMeterScale.h"

namespace MS = NubrikMeterScale;

namespace
{
// Sets a text control's string and marks it dirty so it is redrawn. When the control at idx is not
// an ITextHolderControl, or there is none, the cast yields null and the call does nothing.
void SetText(IGraphics* g, int idx, const char* text)
{
  if (auto* c = dynamic_cast<ITextHolderControl*>(g->GetControl(idx)))
  {
    c->SetTextFromPlug(text);
    c->SetDirty(true);
  }
}
}  // namespace

// Reads the meters once into one snapshot and feeds every band meter and both main meters from it,
// so one refresh shows readings taken together. Each band passes a pointer into its row of
// mBandControlIdx, offset by kBandCtlLevelBar. The output meter reuses the input meter's offsets
// from a base shifted by kMainMeterOutputBar.
void NubrikEditor::UpdateMeterDisplay()
{
  AssertMainThread();
  // Without an open GUI there are no controls to set.
  if (!GetGUI())
    return;
  NubrikMeterSnapshot r;
  mHost.ReadMeters(r);
  for (int b = 0; b < kNumBands; ++b)
    UpdateBandMeterDisplay(r, b, mBandControlIdx[b] + kBandCtlLevelBar);
  UpdateMainMeterDisplay(r.input, mMainMeterIdx + kMainMeterInputBar);
  UpdateMainMeterDisplay(r.output, mMainMeterIdx + kMainMeterOutputBar);
}

void NubrikEditor::UpdateBandMeterDisplay(int band, const int* idx)
{
  AssertMainThread();
  // An out-of-range band or a null index table is ignored rather than indexed.
  if (!GetGUI() || band < 0 || band >= kNumBands || !idx)
    return;
  NubrikMeterSnapshot r;
  mHost.ReadMeters(r);
  UpdateBandMeterDisplay(r, band, idx);
}

// Callers check GetGUI and the band first. With r.on false the bars drop to the floor and the
// reductions to 0 dB, but the dB mirrors still take the readings. The zoom scales a reduction
// before it is mapped: in 6 dB mode (zoom 2), -3 dB is drawn as -6 dB, a bar value of 54/72 =
// 0.75.
void NubrikEditor::UpdateBandMeterDisplay(const NubrikMeterSnapshot& r, int band, const int* idx)
{
  IGraphics* g = GetGUI();
  const NubrikMeterSnapshot::Band& m = r.bands[band];
  const double zoom = MS::GRMeterZoom(r.grMeterMode);
  char text[32];

  mBandLevelDb[band] = MS::LevelToDb(m.envelope);
  g->SetControlFromPlug(idx[kBandMeterLevelBar], MS::BarValue(r.on ? mBandLevelDb[band] : MS::kFloorDb));
  g->SetControlFromPlug(idx[kBandMeterLevelMarker], MS::MarkerValue(r.on ? MS::LevelToDb(m.peak) : MS::kFloorDb));
  g->SetControlFromPlug(idx[kBandMeterThresholdSlider], MS::ThresholdSliderValue(m.threshold));

  mBandGainReductionDb[band] = MS::LevelToDb(m.value);
  g->SetControlFromPlug(idx[kBandMeterGRMeter], MS::BarValue((r.on ? mBandGainReductionDb[band] : 0.0) * zoom));
  mBandMaxGainReductionDb[band] = MS::LevelToDb(m.hold);
  g->SetControlFromPlug(idx[kBandMeterGRMarker],
                        MS::GRMarkerValue((r.on ? mBandMaxGainReductionDb[band] : 0.0) * zoom));

  MS::FormatMaxLevel(r.on ? MS::RoundToTenth(MS::LevelToDb(m.peak)) : MS::kFloorDb, text, sizeof text);
  SetText(g, idx[kBandMeterMaxInputText], text);
  MS::FormatMaxReduction(r.on ? MS::RoundToTenth(mBandMaxGainReductionDb[band]) : 0.0, text, sizeof text);
  SetText(g, idx[kBandMeterMaxGRText], text);
}

// The controls are found through the input meter's offsets from idx. The LED reading goes to its
// control as it is.
void NubrikEditor::UpdateMainMeterDisplay(const NubrikMeterSnapshot::Main& m, const int* idx)
{
  IGraphics* g = GetGUI();
  const double level = MS::MainLevelToDb(m.reading, m.dbFactor);
  const double max = MS::MainLevelToDb(m.max, m.dbFactor);
  char text[32];
  g->SetControlFromPlug(idx[kMainMeterInputBar], MS::BarValue(level));
  g->SetControlFromPlug(idx[kMainMeterInputMarker], MS::MarkerValue(max));
  MS::FormatMaxLevel(MS::RoundToTenth(max), text, sizeof text);
  SetText(g, idx[kMainMeterInputMaxText], text);
  g->SetControlFromPlug(idx[kMainMeterInputOverLed], m.led);
}
