// The scope; NubrikScopeHooks.cpp wires it to the plug-in.
#include "plugin/Nubrik.h"

#include "editor/IScope.h"
#include "gui/IGraphics.h"
#include "plugin/NubrikCommands.h"
#include "plugin/NubrikLayout.h"

namespace
{
constexpr double kScopeFreqMax = 30000.0;
}  // namespace

void Nubrik::BuildScope(IGraphics* g)
{
  auto* scope = new IScope(this, IRECT(98, 54, 962, 404), kCmdScope, mAnalyzerMinFreq, kScopeFreqMax, mSampleRate);
  mScopeControlIdx = NubrikLayout::Attach(g, scope);
  WireScope(mScopeControlIdx >= 0 ? scope : nullptr);
}
