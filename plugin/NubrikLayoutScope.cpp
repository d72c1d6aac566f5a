// The scope; NubrikEditorScope.cpp wires it to the plug-in.
#include "plugin/NubrikEditor.h"

#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"

namespace
{
constexpr double kScopeFreqMax = 30000.0;
}  // namespace

// The scope spans the analyzer's minimum frequency to 30 kHz at the DSP sample rate. WireScope
// gets null when attaching returned a negative index.
void NubrikEditor::BuildScope(IGraphics* g)
{
  IPlugBase* plug = mHost.EditorPlug();
  auto* scope = new IScope(plug, IRECT(98, 54, 962, 404), kCmdScope, mHost.AnalyzerMinFreq(), kScopeFreqMax,
                           mHost.DSPSampleRate());
  mScopeControlIdx = NubrikLayout::Attach(g, scope);
  WireScope(mScopeControlIdx >= 0 ? scope : nullptr);
}
