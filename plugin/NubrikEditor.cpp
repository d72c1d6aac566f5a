/*
 * Sets up the editor state and gives access to the host's GUI. The constructor and ForgetLayout
 * mark every stored control index as -1. The accessors read the plug-in's current IGraphics, so
 * with no GUI they return null, false or a cleared mouse state.
 */
#include "plugin/NubrikEditor.h"

#include "framework/IPlugBase.h"
#include "gui/IGraphics.h"

#include <algorithm>
#include <iterator>

namespace
{
template <typename T, size_t N>
void FillIdx(T (&a)[N], int v)
{
  std::fill(std::begin(a), std::end(a), v);
}
}  // namespace

NubrikEditor::NubrikEditor(INubrikEditorHost& host) : mHost(host)
{
  // -144 dB is the starting level each band reads until a real one arrives.
  std::fill(std::begin(mBandLevelDb), std::end(mBandLevelDb), -144.0);
  ForgetLayout();
}

void NubrikEditor::ForgetLayout()
{
  mScope = nullptr;
  mScopeControlIdx = -1;
  mBackgroundIdx = -1;
  mLargeBackgroundIdx = -1;
  for (auto& row : mBandControlIdx)
    FillIdx(row, -1);
  for (auto& row : mBandMeterIdx)
    FillIdx(row, -1);
  FillIdx(mBandFrameIdx, -1);
  FillIdx(mAllBandsButtonIdx, -1);
  FillIdx(mZoomButtonIdx, -1);
  FillIdx(mMainMeterIdx, -1);
}

IGraphics* NubrikEditor::GetGUI() const
{
  return mHost.EditorPlug()->GetGUI();
}

IControl* NubrikEditor::EditorControl(int idx) const
{
  const IGraphics* gui = GetGUI();
  // A negative index, the unset mark, yields null without asking the GUI.
  return gui && idx >= 0 ? gui->GetControl(idx) : nullptr;
}

bool NubrikEditor::IsEditorMouseDown() const
{
  const IGraphics* gui = GetGUI();
  return gui && gui->mMouseDown;
}

NubrikEditor::EditorMouseMod NubrikEditor::GetEditorMouseMod() const
{
  EditorMouseMod mod;
  const IGraphics* gui = GetGUI();
  if (!gui)
    return mod;
  const IMouseMod m = gui->mMouseMod;
  mod.mLeft = m.L;
  mod.mRight = m.R;
  mod.mShift = m.S;
  mod.mControl = m.C;
  // The GUI's A modifier is passed on as Option, and Option-clicks set thresholds and times to 0.
  mod.mOption = m.A;
  mod.mWheel = m.Wheel;
  return mod;
}
