/*
 * Answers GetColor from the next scripted answer and records each call, with its prompt, its
 * starting colour and whether a colour was picked.
 */
#include "platform/cocoa/ColorPicker.h"

#include "platform/cocoa/NubrikCocoaShared.h"

#include <string>

NubrikColorScriptType& NubrikColorScript() { return NubrikCocoaShared<NubrikColorScriptType>("NubrikColorScript"); }

Boolean GetColor(Point, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
  NubrikColorShown shown{NSString(), inColor ? *inColor : RGBColor{}, false};
  // Byte 0 of the prompt is its length and the text follows, so a prompt of 3 then "Red" becomes
  // "Red".
  if (prompt)
    shown.prompt = NSString(std::string(reinterpret_cast<const char*>(prompt + 1), prompt[0]));
  NubrikColorAnswer answer;
  // A pick with a null outColor counts as not picked.
  if (NubrikColorScript().Take(&answer) && answer.ok && outColor)
  {
    *outColor = answer.color;
    shown.picked = true;
  }
  NubrikColorScript().Record(shown);
  return shown.picked;
}
