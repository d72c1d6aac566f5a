/*
 * Closes an owned file on destruction and gives empty info and array defaults.
 */
#include "dsp/CPluginProcessor.h"

CPluginProcessor::~CPluginProcessor()
{
  if (mOwnsFile && mFile)
    std::fclose(mFile);
}

double CPluginProcessor::GetInfo(int)
{
  return 0.0;
}

double* CPluginProcessor::GetArray(int)
{
  return nullptr;
}
