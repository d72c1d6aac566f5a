#include "plugin/Nubrik.h"

#include "gui/IGraphics.h"
#include "gui/mac/IGraphicsMac.h"
#include "plugin/FactoryPresets.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int kEditorWidth = 1060;
constexpr int kEditorHeight = 696;
}  // namespace

Nubrik::Nubrik(IPlugInstanceInfo info, ENubrikStartUp startUp)
  : IPlugAU(std::move(info), kNumParams, kNumParams, "2-2 4-2", 1, "Nubrik", "", "Corvelline", 0x030205,
            0x5A713538 /* Zq58 */, 0x5A716D76 /* Zqmv */, 0, false, true, false, 2)
{
  SetXMLState(true);
  SetPluginInfo("Corvelline", "Nubrik", "3.2.5");

  mSampleRate = IPlugBase::mSampleRate;
  mBlockSize = IPlugBase::mBlockSize;
  mLatency = IPlugBase::mLatency.load(std::memory_order_relaxed);
  mNumInputs = NInChannels();
  mNumOutputs = NOutChannels();
  mGUIFps = 60.0;
  mMeterPeriodMs = 1000.0 / 60.0;
  mGUIScaleIdx = 2;

  SetStartValues();
  InitParameters();

  // The editor: its worker publishes latency changes to the host from now
  // on; its images and paths come from the plug-in's bundle.
  auto* gui = new IGraphicsMac(this, kEditorWidth, kEditorHeight, static_cast<int>(mGUIFps));
  gui->mBundleID.Set(mOSXBundleID.Get());
  AttachGraphics(gui);

  IPlugPathes::mPlug = this;
  InitPathes();
  IPlugPresetmanager::Init(this, IPlugPathes::mProductFolder, IPlugPathes::mFormatFolder);

  InitPresetSubset();

  // The handler cannot run yet; the start-up preset keeps one solo here, as
  // a later load of the same file does, before preset 0 takes its values.
  if (LoadDefaultPreset(startUp == ENubrikStartUp::kUserDefaultPreset))
    KeepFirstSolo();
  MakeFactoryDefaultPreset(&mFactoryDefault);
  mFactoryPresetsMade = MakeFactoryPresets() ? 1 : 0;

  // A loaded "default" preset is in the parameters; the handler cannot run
  // yet, so the mirrors take the values directly.
  CopyParamsToMirrors();
  try
  {
    InitDSP();
    BuildGUI(GetGUI(), kBuildGUI);
    RedrawParamControls();
    ApplyScopeSize();
    mEditor.SetConstructed();
  }
  catch (...)
  {
    ReleaseDSP();
    throw;
  }
}

bool Nubrik::MakeFactoryPresets()
{
  return MakeNubrikFactoryPresets(this, mCurrentPresetName.Get());
}

void Nubrik::MakeFactoryDefaultPreset(IPreset* preset)
{
  MakeNubrikFactoryDefaultPreset(this, preset);
}

Nubrik::~Nubrik()
{
  ReleaseDSP();
}

void Nubrik::ReleaseDSP()
{
  // Stop the worker first: it calls into this object.
  if (IGraphics* gui = GetGUI())
    gui->StopWorkerThread();

  delete mPreAnalyzer;
  delete mSideChainAnalyzer;
  delete mPostAnalyzer;
  mPreAnalyzer = mSideChainAnalyzer = mPostAnalyzer = nullptr;
  FreeResamplers();
  for (std::unique_ptr<NubrikResamplerSet>& set : mResamplerSets)
    set.reset();
}

void Nubrik::SetStartValues()
{
  static const double kFreq[kNumBands] = {50.0, 150.0, 400.0, 1000.0, 3000.0, 10000.0};
  static const double kAttack[kNumBands] = {35.0, 19.0, 10.0, 5.0, 2.4, 1.0};
  static const double kRelease[kNumBands] = {80.0, 40.0, 20.0, 11.0, 5.0, 2.0};

  mOversampling = 1;
  mHold = 0;
  mAB = 1;
  mAnalyzerMode = 0;
  mOutputGainDb = 0.0;
  for (int b = 0; b < kNumBands; ++b)
  {
    mBandActive[b] = 0;
    mBandLastActive[b] = 0;
    mBandType[b] = b == 0 ? 0 : (b == kNumBands - 1 ? 2 : 1);
    mBandSource[b] = 0;
    mBandFreq[b] = kFreq[b];
    mBandQ[b] = 0.7;
    mBandGain[b] = 0.0;
    mBandThreshold[b] = 0.0;
    mBandRatio[b] = 2.0;
    mBandAttack[b] = kAttack[b];
    mBandRelease[b] = kRelease[b];
    mBandRange[b] = -9.0;
    mBandSolo[b] = 0;
    mBandExtSC[b] = 0;
  }
  mPreFilterSpectrum = 1;
  mSidechainSpectrum = 0;
  mPostFilterSpectrum = 1;
  mDeltaInOutSpectrum = 0;
  mFScale = 100.0;
  mFOffset = 30.0;
  mGScale = 100.0;
  mDBOffset = 0.0;
  mSlope = 0.0;
  mAnalyzerShowGrid = 1;
  mAnalyzerSpeed = 1000.0;
  mShowPreFilterCurves = 0;
  mShowMusicalNote = 0;
  mEQCheatSheet = 0;
  mLinkEQ = 1;
  mEQScale = 100.0;
  mShowCurveAll = 1;
  mShowCurveLeft = mShowCurveRight = mShowCurveMid = mShowCurveSide = 0;
  mSmoothSpectrumCurve = mShowOnlySelectedCurve = mShowMax = 0;
  mShowAverageSpectrum = 0;
  mShowSmoothedSpectrum = 1;
  mHiResAnalyzer = mFrequencyTracking = mSpectrogramMode = mPredictivePostSpectrum = mLargeScope = 0;
  mMix = 100.0;
  mToggleTooltips = 1;
  mGRMeterMode = mMainMeterMode = mMainChannelMode = mLoudnessMatchMode = mMonitor = 0;
  mMeterUpdateDue.store(false, std::memory_order_relaxed);
  mInParamChange = false;
}

void Nubrik::AttachGraphics(IPlugEditor* graphics)
{
  // The scope and the control indices belong to the editor they were built
  // in; another editor starts without a layout until BuildGUI runs for it.
  if (graphics && GetGUI() && graphics->GetGraphics() != GetGUI())
    ForgetEditorLayout();
  IPlugAU::AttachGraphics(graphics);
}

void Nubrik::OnGUIResize(bool keepControls)
{
  if (!keepControls)
    ForgetEditorLayout();
  mEditor.OnGUIResize(keepControls);
}

void Nubrik::OnGUIRebuild()
{
  ForgetEditorLayout();
}

void Nubrik::ForgetEditorLayout()
{
  // The handler reaches the scope under the mutex.
  WDL_MutexLock lock(&mMutex);
  mEditor.ForgetLayout();
}
