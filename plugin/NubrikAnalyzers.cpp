#include "plugin/Nubrik.h"

void Nubrik::RunAnalyzers()
{
  // The ring is taken under the plug-in mutex (the audio thread feeds it
  // under the same mutex); the FFT work runs under the analyser mutex only,
  // which is entered before the plug-in mutex is left so that no set-up can
  // replace an analyser in between.
  mMutex.Enter();
  if (mHold)
  {
    mMutex.Leave();
    return;
  }
  CSpectrumAnalyzer* active[3] = {};
  int n = 0;
  if (mPreFilterSpectrum && mPreAnalyzer)
    active[n++] = mPreAnalyzer;
  if (mSidechainSpectrum && mSideChainAnalyzer)
    active[n++] = mSideChainAnalyzer;
  if (mPostFilterSpectrum && mPostAnalyzer)
    active[n++] = mPostAnalyzer;

  mAnalyzerMutex.Enter();
  for (int i = 0; i < n; ++i)
    active[i]->CollectFrames();
  mMutex.Leave();

  for (int i = 0; i < n; ++i)
    active[i]->TransformFrames(&mAnalyzerSetupWaiting);
  // Hold may have been switched on while the frames were transformed.
  if (!mHold)
    for (int i = 0; i < n; ++i)
      active[i]->UpdateDisplay();
  mAnalyzerMutex.Leave();
}
