#pragma once

class IParam;

// What an in-place text field lets the user type, checked on every edit by
// the platform's field: the characters a parameter's value is written with
// and the control's entry length. A field opened without a parameter takes
// any text.
class ITextEntryFormat
{
public:
  // Booleans, integers and enumerations.
  static constexpr const char* kIntegerChars = "0123456789-+";
  // Doubles: a point, or a kilo letter in its place.
  static constexpr const char* kDoubleChars = "0123456789.-+kK";
  // A parameter of no known kind: nothing can be typed.
  static constexpr const char* kNoChars = "";

  // param null: no limits. maxLength 0 or less: no length limit.
  ITextEntryFormat(const IParam* param, int maxLength);

  // False when the text has a character outside the set or more characters
  // than the entry length; the field then keeps its previous text.
  bool IsPartialStringValid(const char* text) const;

  // Null: any character.
  const char* GetAcceptableChars() const { return mChars; }
  // 0: unlimited.
  int GetMaxLength() const { return mMaxLength; }

private:
  const char* mChars = nullptr;
  int mMaxLength = 0;
};
