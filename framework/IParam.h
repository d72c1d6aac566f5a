#pragma once

#include "platform/wdl/WDL_TypedBuf.h"

#include <atomic>
#include <cstddef>

// One point of a custom normalised mapping.
struct ValPair
{
  double mValue = 0.0;
  double mNormalized = 0.0;
};

// Breakpoint table of a custom mapping, ascending in both coordinates.
struct ICustomShape
{
  ValPair* mPoints = nullptr;  // owned by the parameter
  int mNumPoints = 0;
  ValPair mLowest;
  ValPair mHighest;
};

// One automatable parameter: kind, range, step, shape, value, the texts shown
// for it and the flags the host binding and the preset code read.
class IParam
{
public:
  enum EParamType
  {
    kTypeNone = 0,
    kTypeBool = 1,
    kTypeInt = 2,
    kTypeEnum = 3,
    kTypeDouble = 4
  };

  // Fixed text fields hold this many bytes, terminator included; longer
  // texts are cut.
  static constexpr int kTextLen = 32;

  struct DisplayText
  {
    int mValue;
    char mText[kTextLen];
  };

  IParam();
  ~IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitBool(const char* name, bool defaultVal, const char* label = "", const char* group = "");
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               const char* group = "");
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label = "",
                const char* group = "");
  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", const char* group = "", double shape = 1.0);

  void SetDisplayText(int value, const char* text);
  void SetShape(double shape);
  void SetLogShape();
  void SetBounds(double lo, double hi);
  // Copies the breakpoints and maps through them from now on (null or n <= 0 clears).
  void SetCustomShape(const ValPair* points, int n);

  // Stores v limited to the range, not rounded. NaN is refused.
  void Set(double v);
  void SetNormalized(double normalized);
  double GetNormalized() const;
  double FromNormalized(double normalized) const;
  double ToNormalized(double nonNormalized) const;
  double GetNonNormalized(double normalized) const;
  double DBToAmp() const;
  void GetBounds(double* lo, double* hi) const;

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }
  EParamType Type() const { return static_cast<EParamType>(mType); }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetStep() const { return mStep; }
  double GetShape() const { return mShape; }
  double GetDefault() const { return mDefault; }
  int GetPrecision() const { return mDisplayPrecision; }
  void SetPrecision(int precision) { mDisplayPrecision = precision; }

  const char* GetNameForHost() const { return mName; }
  const char* GetParamGroupForHost() const { return mParamGroup; }
  const char* GetLabelForHost() const;
  const char* GetLabel() const { return mLabel; }

  // "" when the value has no display text.
  const char* GetDisplayText(int value) const;
  int GetNDisplayTexts() const { return mDisplayTexts.GetSize(); }
  // "" (and value untouched) for an index outside the list.
  const char* GetDisplayTextAtIdx(int idx, int* value = nullptr) const;
  bool MapDisplayText(const char* text, int* value) const;

  // Writes the display string of value into out (outSize bytes, terminator included).
  void GetDisplayForHost(double value, bool isNormalized, char* out, size_t outSize,
                         bool withDisplayText = true) const;
  template <size_t N>
  void GetDisplayForHost(double value, bool isNormalized, char (&out)[N],
                         bool withDisplayText = true) const
  {
    GetDisplayForHost(value, isNormalized, out, N, withDisplayText);
  }

  bool GetNegateDisplay() const { return mNegateDisplay; }
  void SetNegateDisplay(bool negate) { mNegateDisplay = negate; }
  bool GetCanAutomate() const { return mCanAutomate; }
  void SetCanAutomate(bool canAutomate) { mCanAutomate = canAutomate; }
  bool GetIsMeta() const { return mIsMeta; }
  void SetIsMeta(bool meta) { mIsMeta = meta; }
  bool GetInPresetSubset() const { return mInPresetSubset; }
  void SetInPresetSubset(bool inSubset) { mInPresetSubset = inSubset; }
  bool GetUseCustomShape() const { return mUseCustomShape; }

private:
  void InitCommon(const char* name, double defaultVal, const char* label, const char* group);
  double MapFromNormalized(double n) const;  // no limiting, no rounding

  int mType = kTypeNone;
  // Set on whatever thread the host or the handler uses, read by the editor
  // while it draws: read and written whole.
  std::atomic<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  bool mUseCustomShape = false;
  int mDisplayPrecision = 0;
  char mName[kTextLen] = {};
  char mLabel[kTextLen] = {};
  char mParamGroup[kTextLen] = {};
  bool mNegateDisplay = false;
  [[maybe_unused]] bool mSpare = false;  // reserved: the record keeps its place
  bool mCanAutomate = true;
  bool mIsMeta = false;
  ICustomShape mShapeTable;
  bool mInPresetSubset = true;
  WDL_TypedBuf<DisplayText> mDisplayTexts{16 * static_cast<int>(sizeof(DisplayText))};
};
