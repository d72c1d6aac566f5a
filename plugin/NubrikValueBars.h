#pragma once

#include "gui/IColor.h"

class IGraphics;
class IPlugBase;

// The editor's value bars share everything but their kind, place, parameter,
// colour and tooltip.
namespace NubrikValueBars
{
enum class EBar
{
  kPlain,   // IParameterButton_ColoredBar
  kHz,      // IParameterButton_ColoredBarHz
  kStepped  // IParameterButton_ColoredBarStepped: the wheel steps in plain units
};

struct Bar
{
  EBar kind;
  int x;
  int y;
  int paramIdx;
  IColor color;
  const char* tooltip;
};

// Attaches the bar on the value-bar background with its tooltip; returns
// its index.
int AttachBar(IGraphics* g, IPlugBase* plug, const Bar& bar);
}  // namespace NubrikValueBars
