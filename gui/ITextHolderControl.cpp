#include "gui/ITextHolderControl.h"

#include <cstring>

void ITextHolderControl::SetTextFromPlug(const char* text)
{
  if (!text)
    text = "";
  if (std::strcmp(mStr.Get(), text) == 0)
    return;
  mStr.Set(text);
  SetDirty(false);
}
