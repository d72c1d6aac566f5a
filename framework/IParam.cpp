/*
 * Holds one parameter's range, step, shape and current value, and converts between that value and
 * the 0..1 normalised form. An Init call sets the kind only while it is still unset; it also sets
 * the texts, default and range. Display texts, a shape, bounds or a custom breakpoint table can be
 * added afterwards. FromNormalized limits its input, maps it through the power curve or the
 * breakpoints, then snaps non-double kinds to the step; ToNormalized inverts the mapping without
 * snapping. GetDisplayForHost turns a value into text, preferring a display text for its integer
 * part.
 */
#include "framework/IParam.h"

#include "framework/TextUtils.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Truncates toward zero when the result fits an int.
bool TruncToInt(double v, int* out)
{
  // The test is written so that NaN fails it, as does any value whose truncation would not fit an
  // int. Example: 2147483647.9 passes and truncates to INT_MAX.
  if (!(v > static_cast<double>(INT_MIN) - 1.0 && v < static_cast<double>(INT_MAX) + 1.0))
    return false;
  *out = static_cast<int>(v);
  return true;
}

// Decimal places of a step: multiply by 10 until whole, at most 6.
int StepPrecision(double step)
{
  double s = std::fabs(step);
  int decimals = 0;
  while (decimals < 6)
  {
    const double whole = std::round(s);
    // Tolerance for the binary representation of decimal steps (0.3 x 10).
    if (s == 0.0 || (whole != 0.0 && std::fabs(s - whole) <= 1e-9 * whole))
      break;
    s *= 10.0;
    ++decimals;
  }
  return decimals;
}
}

IParam::IParam() = default;

IParam::~IParam()
{
  // The breakpoint array is owned here; copying is deleted so that no two parameters free the same
  // array.
  delete[] mShapeTable.mPoints;
}

void IParam::InitCommon(const char* name, double defaultVal, const char* label, const char* group)
{
  // Re-initialising drops any display texts added before, so InitBool's texts and any later
  // SetDisplayText calls start from an empty list.
  mDisplayTexts.Resize(0);
  CopyTextBounded(mName, name);
  CopyTextBounded(mLabel, label);
  CopyTextBounded(mParamGroup, group);
  mValue.store(defaultVal, std::memory_order_relaxed);
  mDefault = defaultVal;
  mDisplayPrecision = 0;
  // The shape resets to linear and the precision to 0; InitDouble then sets both again from its
  // own arguments.
  mShape = 1.0;
}

void IParam::InitBool(const char* name, bool defaultVal, const char* label, const char* group)
{
  if (mType == kTypeNone)
    mType = kTypeBool;
  // With range 0..1 and step 1, FromNormalized snaps values below 0.5 to 0 and values from 0.5
  // upward to 1.
  InitCommon(name, defaultVal ? 1.0 : 0.0, label, group);
  mMin = 0.0;
  mMax = 1.0;
  mStep = 1.0;
  SetDisplayText(0, "off");
  SetDisplayText(1, "on");
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label,
                     const char* group)
{
  if (mType == kTypeNone)
    mType = kTypeInt;
  InitCommon(name, defaultVal, label, group);
  mMin = minVal;
  // The maximum is at least min + 1, so a range of 5..5 becomes 5..6 and the range used by
  // ToNormalized stays positive.
  mMax = std::fmax(static_cast<double>(maxVal), static_cast<double>(minVal) + 1.0);
  mStep = 1.0;
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label,
                      const char* group)
{
  if (mType == kTypeNone)
    mType = kTypeEnum;
  InitCommon(name, defaultVal, label, group);
  mMin = 0.0;
  // n entries map to 0..n-1, for example 4 entries to 0..3. Fewer than two entries still get the
  // range 0..1.
  mMax = nEnums < 2 ? 1.0 : static_cast<double>(nEnums) - 1.0;
  mStep = 1.0;
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, const char* group, double shape)
{
  if (mType == kTypeNone)
    mType = kTypeDouble;
  InitCommon(name, defaultVal, label, group);
  mMin = minVal;
  // Example: min 0, max 0 and step 0.1 give a maximum of 0.1.
  mMax = std::fmax(maxVal, minVal + step);
  mStep = step;
  mDisplayPrecision = StepPrecision(step);
  SetShape(shape);
}

void IParam::SetDisplayText(int value, const char* text)
{
  DisplayText dt{};
  dt.mValue = value;
  CopyTextBounded(dt.mText, text);
  mDisplayTexts.Add(dt);
}

void IParam::SetShape(double shape)
{
  // A zero shape is refused, because ToNormalized raises to the power 1 / mShape.
  if (shape != 0.0)
    mShape = shape;
}

void IParam::SetLogShape()
{
  // Both bounds are raised to at least the step, which changes the range itself and not only the
  // shape. The shape becomes the number of decades spanned, so 20..20000 gives 3.
  mMin = std::fmax(mMin, mStep);
  mMax = std::fmax(mMax, mStep);
  const double exponent = std::log10(mMax) - std::log10(mMin);
  if (exponent != 0.0)
    mShape = exponent;
}

void IParam::SetBounds(double lo, double hi)
{
  mMin = lo;
  mMax = hi;
}

void IParam::SetCustomShape(const ValPair* points, int n)
{
  // The old table is freed and reset before any check, so a null or empty input leaves the power
  // curve in force.
  delete[] mShapeTable.mPoints;
  mShapeTable = ICustomShape();
  mUseCustomShape = false;
  if (!points || n <= 0)
    return;
  // The points are copied, so the caller's array need not outlive the call. Only the first and
  // last points serve as limits, which is why the points must be ascending.
  mShapeTable.mPoints = new ValPair[static_cast<size_t>(n)];
  std::memcpy(mShapeTable.mPoints, points, sizeof(ValPair) * static_cast<size_t>(n));
  mShapeTable.mNumPoints = n;
  mShapeTable.mLowest = points[0];
  mShapeTable.mHighest = points[n - 1];
  mUseCustomShape = true;
}

void IParam::Set(double v)
{
  if (std::isnan(v))
    return;
  if (v < mMin)
    v = mMin;
  else if (v > mMax)
    v = mMax;
  mValue.store(v, std::memory_order_relaxed);
}

void IParam::SetNormalized(double normalized)
{
  // Unlike Set, this goes through FromNormalized, so non-double kinds are stored snapped to the
  // step.
  mValue.store(FromNormalized(normalized), std::memory_order_relaxed);
}

double IParam::GetNormalized() const
{
  return ToNormalized(Value());
}

double IParam::MapFromNormalized(double n) const
{
  if (!mUseCustomShape)
    return mMin + (mMax - mMin) * std::pow(n, mShape);

  const ICustomShape& t = mShapeTable;
  if (n < t.mLowest.mNormalized)
    n = t.mLowest.mNormalized;
  else if (n > t.mHighest.mNormalized)
    n = t.mHighest.mNormalized;
  if (t.mNumPoints == 0)
    return 0.0;
  if (t.mNumPoints == 1)
    return t.mPoints[0].mValue;
  int i = 0;
  // Picks the last segment whose start is at or below n, scanning all but the final point so that
  // i + 1 stays valid. Example: for points (0,0) (0.5,10) (1,100) and n 0.75, the segment from 0.5
  // to 1 is chosen and the result is 10 + 90 x 0.25 / 0.5 = 55.
  for (int k = 0; k < t.mNumPoints - 1; ++k)
    if (t.mPoints[k].mNormalized <= n)
      i = k;
  const ValPair& a = t.mPoints[i];
  const ValPair& b = t.mPoints[i + 1];
  const double span = b.mNormalized - a.mNormalized;
  // Two points at the same normalised position give the first point's value instead of dividing by
  // zero.
  if (span == 0.0)
    return a.mValue;
  return a.mValue + (b.mValue - a.mValue) * (n - a.mNormalized) / span;
}

double IParam::FromNormalized(double normalized) const
{
  // NaN falls to 0 here.
  if (!(normalized >= 0.0))
    normalized = 0.0;
  else if (normalized > 1.0)
    normalized = 1.0;

  double v = MapFromNormalized(normalized);

  // Counted from 0, not from the minimum.
  if (mType != kTypeDouble && mStep != 0.0)
    v = std::floor(v / mStep + 0.5) * mStep;

  // Rounding can land above mMax when the maximum is not a whole step, so the result is limited
  // again.
  if (v > mMax)
    v = mMax;
  return v;
}

double IParam::ToNormalized(double v) const
{
  // NaN fails this test and becomes the minimum.
  if (!(v >= mMin))
    v = mMin;
  else if (v > mMax)
    v = mMax;

  if (mUseCustomShape)
  {
    const ICustomShape& t = mShapeTable;
    if (v < t.mLowest.mValue)
      v = t.mLowest.mValue;
    else if (v > t.mHighest.mValue)
      v = t.mHighest.mValue;
    if (t.mNumPoints == 0)
      return 0.0;
    if (t.mNumPoints == 1)
      return t.mPoints[0].mNormalized;
    int i = 0;
    for (int k = 0; k < t.mNumPoints - 1; ++k)
      if (t.mPoints[k].mValue <= v)
        i = k;
    const ValPair& a = t.mPoints[i];
    const ValPair& b = t.mPoints[i + 1];
    const double span = b.mValue - a.mValue;
    if (span == 0.0)
      return a.mNormalized;
    return a.mNormalized + (b.mNormalized - a.mNormalized) * (v - a.mValue) / span;
  }

  const double range = mMax - mMin;
  // A range of zero or less gives 0.
  if (!(range > 0.0))
    return 0.0;
  // Example: for range 0..100, shape 2 and v 25, the result is sqrt(0.25) = 0.5; the forward
  // mapping turns 0.5 into 0.5 squared times 100, which is 25.
  return std::pow((v - mMin) / range, 1.0 / mShape);
}

double IParam::GetNonNormalized(double normalized) const
{
  // Unlike FromNormalized, nothing is limited or snapped here; with the power curve, an input
  // outside 0..1 maps outside the range.
  return MapFromNormalized(normalized);
}

double IParam::DBToAmp() const
{
  return std::exp(Value() * 0.1151292546497);
}

void IParam::GetBounds(double* lo, double* hi) const
{
  if (lo)
    *lo = mMin;
  if (hi)
    *hi = mMax;
}

const char* IParam::GetLabelForHost() const
{
  int iv;
  // The unit label is hidden when the integer part of the current value has a display text.
  if (TruncToInt(Value(), &iv) && *GetDisplayText(iv))
    return "";
  return mLabel;
}

const char* IParam::GetDisplayText(int value) const
{
  const DisplayText* dt = mDisplayTexts.Get();
  for (int i = 0; i < mDisplayTexts.GetSize(); ++i)
    if (dt[i].mValue == value)
      return dt[i].mText;
  return "";
}

const char* IParam::GetDisplayTextAtIdx(int idx, int* value) const
{
  if (idx < 0 || idx >= mDisplayTexts.GetSize())
    return "";
  const DisplayText& dt = mDisplayTexts.Get()[idx];
  if (value)
    *value = dt.mValue;
  return dt.mText;
}

bool IParam::MapDisplayText(const char* text, int* value) const
{
  if (!text)
    return false;
  const DisplayText* dt = mDisplayTexts.Get();
  for (int i = 0; i < mDisplayTexts.GetSize(); ++i)
    if (std::strcmp(dt[i].mText, text) == 0)
    {
      if (value)
        *value = dt[i].mValue;
      return true;
    }
  return false;
}

void IParam::GetDisplayForHost(double value, bool isNormalized, char* out, size_t outSize,
                               bool withDisplayText) const
{
  if (!out || outSize == 0)
    return;
  if (isNormalized)
    value = MapFromNormalized(value);

  int iv;
  // A value that does not fit an int skips the text lookup and is printed as a number.
  if (withDisplayText && TruncToInt(value, &iv))
  {
    // The lookup truncates, while the number below rounds.
    const char* text = GetDisplayText(iv);
    if (*text)
    {
      CopyTextBounded(out, outSize, text);
      return;
    }
  }

  // Negation applies only to the printed number, never to a display text.
  if (mNegateDisplay)
    value = -value;

  if (mDisplayPrecision == 0)
  {
    // Rounds half up: 2.5 prints 3 and -2.5 prints -2. A rounded value outside the int range is
    // printed with %.0f.
    const double r = std::floor(value + 0.5);
    int ir;
    if (TruncToInt(r, &ir))
      std::snprintf(out, outSize, "%d", ir);
    else
      std::snprintf(out, outSize, "%.0f", r);
  }
  else
  {
    std::snprintf(out, outSize, "%.*f", mDisplayPrecision, value);
  }
}
