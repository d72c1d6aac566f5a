// Asking the user for a parameter value: a popup of a list's display texts,
// or an in-place text field whose text comes back as a number.
#include "gui/IGraphics.h"

#include "framework/IParam.h"
#include "gui/IControl.h"
#include "gui/IPopupMenu.h"
#include "gui/ParseNumberWithKiloSuffix.h"

#include <cstring>
#include <optional>

namespace
{
// A parameter chosen from its display texts rather than typed.
bool IsListParam(const IParam& param)
{
  return param.Type() == IParam::kTypeEnum ||
         (param.Type() == IParam::kTypeBool && param.GetNDisplayTexts() > 0);
}

constexpr size_t kDisplayLen = 128;
}  // namespace

void IGraphics::PromptUserInput(IControl* control, IParam* param, IRECT* rect)
{
  if (!control || !param || !rect)
    return;

  char current[kDisplayLen];
  if (!IsListParam(*param))
  {
    param->GetDisplayForHost(param->Value(), false, current, sizeof(current), false);
    CreateTextEntry(control, control->GetText(), rect, current, param);
    return;
  }

  // One item per value from 0 up, whether or not the value has a text; the
  // chosen position is the value.
  param->GetDisplayForHost(param->Value(), false, current, sizeof(current), true);
  IPopupMenu menu;
  const int n = param->GetNDisplayTexts();
  for (int v = 0; v < n; ++v)
  {
    const char* text = param->GetDisplayText(v);
    menu.AddItem(text, -1, std::strcmp(text, current) == 0 ? IPopupMenuItem::kChecked : IPopupMenuItem::kNoFlags);
  }
  const IPopupMenu* chosenIn = CreateIPopupMenu(&menu, rect);
  if (!chosenIn)
    return;
  const int chosen = chosenIn->GetChosenItemIdx();
  if (chosen >= 0)
    control->SetValueFromUserInput(param->ToNormalized(chosen));
}

void IGraphics::SetFromStringAfterPrompt(IControl* control, IParam* param, const char* text)
{
  if (!control || !param)
    return;
  // A text that names no value leaves the parameter as it was.
  double value = 0.0;
  if (param->Type() == IParam::kTypeBool || param->Type() == IParam::kTypeEnum)
  {
    int mapped = 0;
    if (!param->MapDisplayText(text, &mapped))
      return;
    value = mapped;
  }
  else
  {
    const std::optional<double> typed = ParseNumberWithKiloSuffix(text ? text : "", param->GetLabel());
    if (!typed)
      return;
    value = param->GetNegateDisplay() ? -*typed : *typed;
  }
  control->SetValueFromUserInput(param->ToNormalized(value));
}
