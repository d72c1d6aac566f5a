// The editor's layout: every control in drawing (and hit) order, a later
// control lying over an earlier one.
#include "plugin/NubrikEditor.h"

#include "editor/EditorBitmaps.h"
#include "editor/IBackgroundControl.h"
#include "editor/IExtPresetMenuNew1.h"
#include "editor/IMyHelpMenuTTScaleOS.h"
#include "editor/IMyPopupMenu.h"
#include "editor/InfoMenuAddresses.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"
#include "plugin/NubrikMainThread.h"

using NubrikLayout::Attach;

void NubrikEditor::BuildGUI(IGraphics* g, int mode)
{
  // Modes other than build and rescale, or no GUI at all, do nothing.
  AssertMainThread();
  if (!g || (mode != kBuildGUI && mode != kRescaleGUI))
    return;

  // Rescaling keeps the controls in place: it drops scaled bitmaps and repositions everything
  // against the host's reference size at the scale already stored on g.
  if (mode == kRescaleGUI)
  {
    // At the scale the editor was resized for (ResizeToGUIScale), which a
    // host thread's newer scale does not change halfway.
    g->ReleaseScaledBitmaps();
    g->mBitmapScaleX = g->mBitmapScaleY = kEditorBitmapScale;
    double refW, refH;
    mHost.GetGUIReferenceSize(refW, refH);
    // The reference size is truncated to whole pixels.
    g->RescaleControls(static_cast<int>(refW), static_cast<int>(refH), g->mGUIScaleX, g->mGUIScaleY);
    return;
  }

  const IColor black = kColorBlack;
  g->AttachPanelBackground(&black);
  g->mEnableTooltips = true;
  g->mHandleMouseOver = true;
  double sx, sy;
  // The host's scale is read once here and stored on g, and later rescales reuse it.
  mHost.GetGUIScale(sx, sy);
  g->mGUIScaleX = sx;
  g->mGUIScaleY = sy;
  g->mBitmapScaleX = g->mBitmapScaleY = kEditorBitmapScale;

  // Each builder attaches on top of the previous one, so the header's backgrounds lie under every
  // later control.
  BuildHeader(g);
  BuildScope(g);
  BuildBandStrips(g);
  BuildAllBandsColumn(g);
  BuildSideControls(g);
  BuildBandMeters(g);
  BuildMainMeters(g);
}

void NubrikEditor::BuildHeader(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  IBitmap bmp = LoadEditorBitmap(g, kImgBackground);
  // Both backgrounds are attached. Their indices are kept so each can be addressed later by slot.
  mBackgroundIdx = Attach(g, new IBackgroundControl(plug, &bmp));
  bmp = LoadEditorBitmap(g, kImgBackgroundLarge);
  mLargeBackgroundIdx = Attach(g, new IBackgroundControl(plug, &bmp));

  const IBitmap presets = LoadEditorBitmap(g, kImgButtonPresets);
  const IBitmap previous = LoadEditorBitmap(g, kImgButtonPrevious);
  const IBitmap next = LoadEditorBitmap(g, kImgButtonNext);
  // The preset strip spans x 199 to 467. Its name field runs from 225 to 409, and the previous and
  // next buttons sit at x 416 and 444. Saving the default preset sends kCmdSaveDefaultPreset.
  Attach(g,
         new IExtPresetMenuNew1(plug, IRECT(199, 14, 199 + 268, 14 + 23), 199, 14, &presets, IRECT(225, 14, 409, 37),
                                416, 14, &previous, 444, 14, &next, NubrikLayout::PresetNameStyle(),
                                kCmdSaveDefaultPreset, -1, mHost.PresetProductFolder(), "nvx", 17,
                                mHost.FactoryDefaultPreset()),
         "Preset menu");

  Attach(g,
         new IMyHelpMenuTTScaleOS(plug, IRECT(974, 22, 1054, 55), kManualURL, kVersionCheckURL, kToggleTooltips, -1,
                                  kGUIScale, -1, -1),
         "Info menu");

  bmp = LoadEditorBitmap(g, kImgSelectorOS);
  // The oversampling and analyser-mode selectors are bitmap popups at x 41 and 133, bound to the
  // kos_mode and kAnalyzerMode parameters.
  Attach(g, new IMyPopupMenu(plug, 41, 15, kos_mode, &bmp, true, false, false), "Oversampling");
  bmp = LoadEditorBitmap(g, kImgFilterSource);
  Attach(g, new IMyPopupMenu(plug, 133, 15, kAnalyzerMode, &bmp, true, false, false), "Analyzer mode");
}
