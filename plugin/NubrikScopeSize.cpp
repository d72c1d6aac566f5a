// The compact and the large-scope layout. A rescale puts every control back
// to its compact rectangle; this lays the chosen layout over it again.
#include "plugin/NubrikEditor.h"

#include "editor/EditorBitmaps.h"
#include "editor/IScope.h"
#include "gui/IControl.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikMainThread.h"
#include "plugin/NubrikParamValues.h"

namespace
{
enum ELayout
{
  kCompactLayout = 0,
  kLargeLayout = 1
};

constexpr int kScopeL = 98;
constexpr int kScopeT = 54;
constexpr int kScopeR = 962;
constexpr int kScopeCompactB = 404;
constexpr int kScopeLargeB = 678;

struct ZoomPlace
{
  int x;
  int y;  // compact; the large layout adds the scope's growth
};
// By zoom slot.
constexpr ZoomPlace kZoomPlaces[kNumZoomButtons] = {
  {947, 357},  // EQ zoom out
  {947, 375},  // EQ zoom in
  {911, 393},  // frequency zoom out
  {929, 393},  // frequency zoom in
  {947, 393},  // view reset
};

int Trunc(double v)
{
  return static_cast<int>(v);
}

void HideControl(IGraphics* g, int idx, bool hide)
{
  if (IControl* c = g->GetControl(idx))
    c->Hide(hide);
}

void GrayControl(IGraphics* g, int idx, bool gray)
{
  if (IControl* c = g->GetControl(idx))
    c->GrayOut(gray);
}
}  // namespace

void NubrikEditor::ApplyScopeSize()
{
  AssertMainThread();
  IGraphics* g = GetGUI();
  if (!g || !mScope)
    return;
  const double gx = g->mGUIScaleX;
  const double gy = g->mGUIScaleY;
  // The mirrors as the handler last left them (it may run on a host thread).
  NubrikEditorMirrors mirrors;
  mHost.ReadEditorMirrors(mirrors);
  const int layout = mirrors.largeScope;
  const int linkEQ = mirrors.linkEQ;
  const int channelMode = mirrors.mainChannelMode;

  if (layout == kCompactLayout || layout == kLargeLayout)
  {
    const bool large = layout == kLargeLayout;
    HideControl(g, mBackgroundIdx, large);
    for (int idx : mAllBandsButtonIdx)
      HideControl(g, idx, large);
    for (const auto& band : mBandControlIdx)
      for (int idx : band)
        HideControl(g, idx, large);
    HideControl(g, mLargeBackgroundIdx, !large);

    const int bottom = large ? kScopeLargeB : kScopeCompactB;
    const IRECT r(Trunc(kScopeL * gx), Trunc(kScopeT * gy), Trunc(kScopeR * gx), Trunc(bottom * gy));
    // Also places the plot, the scale strips and the handles, and redraws.
    mScope->SetTargetAndDrawRECTs(r);

    const IBitmap zoom = LoadEditorBitmap(g, kImgZoomMinus);
    const int w = zoom.FrameWidth();
    const int h = zoom.FrameHeight();
    const int dy = large ? kScopeLargeB - kScopeCompactB : 0;
    for (int slot = 0; slot < kNumZoomButtons; ++slot)
    {
      IControl* c = g->GetControl(mZoomButtonIdx[slot]);
      if (!c)
        continue;
      const int x = kZoomPlaces[slot].x;
      const int y = kZoomPlaces[slot].y + dy;
      c->SetTargetAndDrawRECTs(IRECT(Trunc(x * gx), Trunc(y * gy), Trunc((x + w) * gx), Trunc((y + h) * gy)));
      c->SetDirty(false);
    }
  }

  g->GrayOutControl(kEQScale, linkEQ != 0);
  const bool metersOff = channelMode == kMainChannelOff;
  for (int slot : {kMainMeterInputBar, kMainMeterInputMarker, kMainMeterInputMaxText, kMainMeterOutputBar,
                   kMainMeterOutputMarker, kMainMeterOutputMaxText})
    GrayControl(g, mMainMeterIdx[slot], metersOff);
  g->GrayOutControl(kMainMeterMode, metersOff);
}
