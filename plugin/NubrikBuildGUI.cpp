// The editor's layout: every control in drawing (and hit) order, a later
// control lying over an earlier one.
#include "plugin/Nubrik.h"

#include "editor/EditorBitmaps.h"
#include "editor/IBackgroundControl.h"
#include "editor/IExtPresetMenuNew1.h"
#include "editor/IMyHelpMenuTTScaleOS.h"
#include "editor/IMyPopupMenu.h"
#include "editor/InfoMenuAddresses.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"

using NubrikLayout::Attach;

void Nubrik::BuildGUI(IGraphics* g, int mode)
{
  if (!g || (mode != kBuildGUI && mode != kRescaleGUI))
    return;

  if (mode == kRescaleGUI)
  {
    // At the scale the editor was resized for (ResizeToGUIScale), which a
    // host thread's newer scale does not change halfway.
    g->ReleaseScaledBitmaps();
    g->mBitmapScaleX = g->mBitmapScaleY = kEditorBitmapScale;
    g->RescaleControls(static_cast<int>(mRefWidth), static_cast<int>(mRefHeight), g->mGUIScaleX, g->mGUIScaleY);
    return;
  }

  const IColor black = kColorBlack;
  g->AttachPanelBackground(&black);
  g->mEnableTooltips = true;
  g->mHandleMouseOver = true;
  g->mGUIScaleX = mScaleX;
  g->mGUIScaleY = mScaleY;
  g->mBitmapScaleX = g->mBitmapScaleY = kEditorBitmapScale;

  BuildHeader(g);
  BuildScope(g);
  BuildBandStrips(g);
  BuildAllBandsColumn(g);
  BuildSideControls(g);
  BuildBandMeters(g);
  BuildMainMeters(g);
}

void Nubrik::BuildHeader(IGraphics* g)
{
  IBitmap bmp = LoadEditorBitmap(g, kImgBackground);
  mBackgroundIdx = Attach(g, new IBackgroundControl(this, &bmp));
  bmp = LoadEditorBitmap(g, kImgBackgroundLarge);
  mLargeBackgroundIdx = Attach(g, new IBackgroundControl(this, &bmp));

  const IBitmap presets = LoadEditorBitmap(g, kImgButtonPresets);
  const IBitmap previous = LoadEditorBitmap(g, kImgButtonPrevious);
  const IBitmap next = LoadEditorBitmap(g, kImgButtonNext);
  Attach(g,
         new IExtPresetMenuNew1(this, IRECT(199, 14, 199 + 268, 14 + 23), 199, 14, &presets, IRECT(225, 14, 409, 37),
                                416, 14, &previous, 444, 14, &next, NubrikLayout::PresetNameStyle(),
                                kCmdSaveDefaultPreset, -1, IPlugPathes::mProductFolder.Get(), "nvx", 17,
                                &mFactoryDefault),
         "Preset menu");

  Attach(g,
         new IMyHelpMenuTTScaleOS(this, IRECT(974, 22, 1054, 55), kManualURL, kVersionCheckURL, kToggleTooltips, -1,
                                  kGUIScale, -1, -1),
         "Info menu");

  bmp = LoadEditorBitmap(g, kImgSelectorOS);
  Attach(g, new IMyPopupMenu(this, 41, 15, kos_mode, &bmp, true, false, false), "Oversampling");
  bmp = LoadEditorBitmap(g, kImgFilterSource);
  Attach(g, new IMyPopupMenu(this, 133, 15, kAnalyzerMode, &bmp, true, false, false), "Analyzer mode");
}
