/*
 * Chooses the characters and length a text field accepts from the parameter's type, then checks
 * each partial edit against them.
 */
#include "gui/ITextEntryFormat.h"

#include "framework/IParam.h"

#include <cstring>

ITextEntryFormat::ITextEntryFormat(const IParam* param, int maxLength)
{
  if (!param)
    return;
  switch (param->Type())
  {
    case IParam::kTypeBool:
    case IParam::kTypeInt:
    case IParam::kTypeEnum:
      mChars = kIntegerChars;
      break;
    case IParam::kTypeDouble:
      mChars = kDoubleChars;
      break;
    default:
      mChars = kNoChars;
      break;
  }
  mMaxLength = maxLength > 0 ? maxLength : 0;
}

bool ITextEntryFormat::IsPartialStringValid(const char* text) const
{
  if (!text)
    return true;
  // The length counts bytes and is checked before the character set.
  if (mMaxLength > 0 && std::strlen(text) > static_cast<size_t>(mMaxLength))
    return false;
  if (!mChars)
    return true;
  // The text is valid only when the run of accepted characters covers all of it.
  return std::strspn(text, mChars) == std::strlen(text);
}
