#pragma once

// The system colour picker. Headless: the next scripted answer
// (NubrikColorScript) is what the user picks; with none waiting the user
// cancels.

#include "platform/audiounit/MacTypes.h"
#include "platform/cocoa/NSString.h"
#include "platform/cocoa/NubrikScript.h"

struct Point
{
  short v;
  short h;
};

struct RGBColor
{
  unsigned short red;
  unsigned short green;
  unsigned short blue;
};

typedef unsigned char Str255[256];
typedef const unsigned char* ConstStr255Param;

// Shows the picker at where (global; (-1, -1) centres it) with a prompt
// (a length-prefixed string) starting from inColor; true with *outColor set
// when the user picks a colour.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

struct NubrikColorAnswer
{
  bool ok = false;
  RGBColor color{};

  static NubrikColorAnswer Pick(RGBColor color) { return NubrikColorAnswer{true, color}; }
  static NubrikColorAnswer Cancel() { return NubrikColorAnswer{}; }
};

struct NubrikColorShown
{
  NSString prompt;
  RGBColor start;
  bool picked;
};

using NubrikColorScriptType = NubrikScript<NubrikColorAnswer, NubrikColorShown>;
NubrikColorScriptType& NubrikColorScript();
