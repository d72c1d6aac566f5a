#pragma once

#include "editor/IBitmapControlGRMeter.h"
#include "editor/IBitmapControlSlider2.h"
#include "editor/IClickControl.h"
#include "editor/IDragButton.h"
#include "editor/ITextControlClick.h"
#include "gui/IBitmap.h"
#include "plugin/Nubrik.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikControlSlots.h"
#include "tests/support/GuiEvents.h"
#include "tests/support/NubrikEditorHost.h"
#include "tests/support/NubrikStandInLayout.h"
#include "tests/support/TestGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

// The recording plug-in with the scripted test editor at 100 % and a small
// layout of its own: a stand-in control bound to every parameter, and the
// command controls each test attaches at the indices the plug-in's tables
// keep. Events reach the controls as the platform view hands them over.
class NubrikEditorFixture : public testing::Test
{
protected:
  // unboundParam: a parameter left without a control.
  explicit NubrikEditorFixture(int unboundParam = -1) : plug(host.plug.get()), gui(host.gui)
  {
    // The editor the plug-in made for itself went, with every index into it.
    ForgetLayout();
    BindEveryParameter(*plug, unboundParam);
  }

  void ForgetLayout()
  {
    Nubrik& p = *plug;
    p.Editor().mScope = nullptr;
    p.Editor().mScopeControlIdx = -1;
    for (auto& row : p.Editor().mBandControlIdx)
      std::fill(std::begin(row), std::end(row), -1);
    for (auto& row : p.Editor().mBandMeterIdx)
      std::fill(std::begin(row), std::end(row), -1);
    std::fill(std::begin(p.Editor().mBandFrameIdx), std::end(p.Editor().mBandFrameIdx), -1);
    std::fill(std::begin(p.Editor().mAllBandsButtonIdx), std::end(p.Editor().mAllBandsButtonIdx), -1);
    std::fill(std::begin(p.Editor().mZoomButtonIdx), std::end(p.Editor().mZoomButtonIdx), -1);
    std::fill(std::begin(p.Editor().mMainMeterIdx), std::end(p.Editor().mMainMeterIdx), -1);
  }

  // ---- Parameters ----
  void Set(int idx, double value) { SetFromHost(*plug, idx, value); }
  void SetBand(int band, int field, double value) { Set(Nubrik::GetBandParamIndex(field, band), value); }
  double Value(int idx) const { return plug->GetParam(idx)->Value(); }
  double BandValue(int band, int field) const { return plug->BandParamValue(band, field); }
  // Band modes from the host, band 1 first.
  void SetModes(std::initializer_list<int> modes)
  {
    int b = 0;
    for (int m : modes)
      SetBand(b++, kFilter_Active, m);
  }
  // How often the host heard a value of idx.
  int Informed(int idx) const { return plug->Count(RecordingNubrik::HostEvent::kValue, idx); }
  // A command sent directly, as a control sends it.
  void Send(int cmd) { plug->OnParamChange(cmd); }

  // ---- Controls ----
  // A blank image of w x h GUI pixels per frame; the tests never draw.
  static IBitmap Blank(int w, int h, int frames = 1) { return IBitmap(w, h * frames, nullptr, frames); }

  template <class C>
  C* Attach(C* control, int* idx = nullptr)
  {
    const int i = gui->AttachControl(control);
    if (idx)
      *idx = i;
    return control;
  }
  // The all-bands drag button of a slot at (x, y), 30 x 20.
  IDragButton* AttachDragButton(int slot, int cmd, int x, int y)
  {
    const IBitmap b = Blank(30, 20, 2);
    return Attach(new IDragButton(plug, x, y, &b, cmd), &plug->Editor().mAllBandsButtonIdx[slot]);
  }
  // A push button at (x, y), 16 x 16, its index kept in *idx.
  IClickControl* AttachClickButton(int* idx, int cmd, int x, int y)
  {
    const IBitmap b = Blank(16, 16, 2);
    return Attach(new IClickControl(plug, x, y, cmd, &b), idx);
  }
  // Band b's threshold slider at (x, y), 30 x 180, where the layout keeps it.
  IBitmapControlSlider2* AttachThresholdSlider(int band, int x, int y)
  {
    const IBitmap b = Blank(30, kSliderHeight);
    auto* slider = Attach(new IBitmapControlSlider2(plug, x, y, &b, kCmdBandThresholdSlider + 3 * band,
                                                    IColor(255, 255, 255, 0)),
                          &plug->Editor().mBandMeterIdx[band][kBandMeterThresholdSlider]);
    plug->Editor().mBandControlIdx[band][kBandCtlThresholdSlider] = plug->Editor().mBandMeterIdx[band][kBandMeterThresholdSlider];
    return slider;
  }
  // A clickable text sending cmd over r.
  ITextControlClick* AttachClickText(int* idx, int cmd, const IRECT& r)
  {
    const IText style;
    return Attach(new ITextControlClick(plug, r, &style, "-inf", cmd), idx);
  }

  static constexpr int kSliderHeight = 180;

  NubrikEditorHost host;
  RecordingNubrik* plug;
  TestGraphics* gui;  // the plug-in owns it
};
