/*
 * Abstract block processor: subclasses supply processing, channel counts, sample rate, numbered
 * parameters and a name, while GetInfo and GetArray default to 0 and null so a subclass answers
 * only the indices it serves. Copying is disabled because the base may own an open file that its
 * destructor closes.
 */
#pragma once

#include <cstdint>
#include <cstdio>

// Interface of a self-contained block processor: channel counts, a sample
// rate, numbered parameters and result arrays.
class CPluginProcessor
{
public:
  CPluginProcessor() = default;
  CPluginProcessor(const CPluginProcessor&) = delete;
  CPluginProcessor& operator=(const CPluginProcessor&) = delete;
  virtual ~CPluginProcessor();

  virtual void Process(double** in, double** out, int nFrames) = 0;
  virtual void SetNumInputs(int n) = 0;
  virtual void SetNumOutputs(int n) = 0;
  virtual void SetSampleRate(double fs) = 0;
  virtual int GetNumParams() = 0;
  virtual void SetParam(int idx, double value) = 0;
  virtual double GetParam(int idx) = 0;
  virtual double GetInfo(int idx);
  virtual double* GetArray(int idx);
  virtual void GetName(char* buf) = 0;
  virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
  virtual bool IsEnabled() const { return mEnabled; }
  virtual void SetFlag2(bool flag) { mFlag2 = flag; }
  virtual bool GetFlag2() const { return mFlag2; }

protected:
  int32_t mNumInputs = 2;
  int32_t mNumOutputs = 2;
  double mSampleRate = 44100.0;
  // When set, the destructor closes mFile; when clear, the file is left open for whoever else
  // holds it.
  bool mOwnsFile = false;
  std::FILE* mFile = nullptr;
  bool mEnabled = true;
  bool mFlag2 = false;
};
