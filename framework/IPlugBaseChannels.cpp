// Channel records, buffer hand-over and the processing frame of IPlugBase.
#include "framework/IPlugBase.h"

#include "framework/Log.h"

#include <cstring>

namespace
{
// Channels first .. min(first + n, count) - 1, with first limited to 0.
void ChannelRange(int first, int n, int count, int* begin, int* end)
{
  *begin = first < 0 ? 0 : first;
  // Adding in long long keeps first + n from overflowing int. For example, first 2, n 4 and count
  // 5 give begin 2 and end 5, because 6 is cut to the count.
  const long long last = static_cast<long long>(first) + n;
  *end = last < count ? static_cast<int>(last) : count;
}

// Clamps a frame count to 0..blockSize. For example, 600 with a block size of 512 gives 512, and
// -3 gives 0.
int LimitFrames(int nFrames, int blockSize)
{
  if (nFrames < 0)
    return 0;
  return nFrames > blockSize ? blockSize : nFrames;
}

// Converts every connected output's double block into the host's float buffer.
void StoreFloatOutputs(const WDL_PtrList<IPlugBase::OutChannel>& outs, int nFrames, bool accumulate)
{
  for (int i = 0; i < outs.GetSize(); ++i)
  {
    const IPlugBase::OutChannel* ch = outs.Get(i);
    if (!ch->mConnected || !ch->mFDest)
      continue;
    // AttachOutputBuffers(float) pointed mDest at the scratch buffer, so this reads the doubles
    // the processor wrote there. With accumulate set, they are added to the host's floats instead
    // of replacing them.
    const double* src = *ch->mDest;
    for (int s = 0; s < nFrames; ++s)
    {
      if (accumulate)
        ch->mFDest[s] += static_cast<float>(src[s]);
      else
        ch->mFDest[s] = static_cast<float>(src[s]);
    }
  }
}
}

// A negative count matches any value, and the loop stops at the first match. For example, with
// pairs {1,1} and {2,2}, LegalIO(-1, 2) is legal and LegalIO(1, 2) is not.
bool IPlugBase::LegalIO(int nIn, int nOut) const
{
  bool legal = false;
  for (int i = 0; i < mChannelIO.GetSize() && !legal; ++i)
  {
    const ChannelIO* io = mChannelIO.Get(i);
    legal = (nIn < 0 || nIn == io->mIn) && (nOut < 0 || nOut == io->mOut);
  }
  Trace("LegalIO", __LINE__, "%d:%d:%s", nIn, nOut, legal ? "legal" : "illegal");
  return legal;
}

bool IPlugBase::IsInChannelConnected(int chIdx) const
{
  const InChannel* ch = mInChannels.Get(chIdx);
  return ch && ch->mConnected;
}

bool IPlugBase::IsOutChannelConnected(int chIdx) const
{
  const OutChannel* ch = mOutChannels.Get(chIdx);
  return ch && ch->mConnected;
}

void IPlugBase::SetInputChannelConnections(int idx, int n, bool connected)
{
  int begin, end;
  ChannelRange(idx, n, NInChannels(), &begin, &end);
  for (int i = begin; i < end; ++i)
  {
    InChannel* ch = mInChannels.Get(i);
    ch->mConnected = connected;
    // A disconnected input's mInData entry is pointed at its zeroed scratch buffer, so the
    // processor reads silence rather than a stale host block.
    if (!connected)
    {
      // The scratch buffer may still hold the last block the host fed.
      ch->mScratchBuf.Zero();
      *ch->mSrc = ch->mScratchBuf.Get();
    }
  }
}

void IPlugBase::SetOutputChannelConnections(int idx, int n, bool connected)
{
  int begin, end;
  ChannelRange(idx, n, NOutChannels(), &begin, &end);
  for (int i = begin; i < end; ++i)
  {
    OutChannel* ch = mOutChannels.Get(i);
    ch->mConnected = connected;
    // A disconnected output writes into its own scratch buffer, so the processor can still write
    // every output entry.
    if (!connected)
      *ch->mDest = ch->mScratchBuf.Get();
  }
}

void IPlugBase::AttachInputBuffers(int idx, int n, double** data, int)
{
  int begin, end;
  ChannelRange(idx, n, NInChannels(), &begin, &end);
  // data holds only the connected channels' buffers: k advances on a connected channel alone. For
  // example, with channel 1 of 0..3 disconnected, data[0] goes to 0, data[1] to 2 and data[2] to
  // 3.
  int k = 0;
  for (int i = begin; i < end; ++i)
  {
    InChannel* ch = mInChannels.Get(i);
    if (ch->mConnected)
      *ch->mSrc = data[k++];
  }
}

void IPlugBase::AttachInputBuffers(int idx, int n, float** data, int nFrames)
{
  // The scratch buffer holds mBlockSize doubles (SetBlockSize sizes it), so the copy is limited to
  // that many frames.
  nFrames = LimitFrames(nFrames, mBlockSize);
  int begin, end;
  ChannelRange(idx, n, NInChannels(), &begin, &end);
  int k = 0;
  for (int i = begin; i < end; ++i)
  {
    InChannel* ch = mInChannels.Get(i);
    if (!ch->mConnected)
      continue;
    const float* src = data[k++];
    double* dst = ch->mScratchBuf.Get();
    for (int s = 0; s < nFrames; ++s)
      dst[s] = src[s];
    *ch->mSrc = dst;
  }
}

void IPlugBase::AttachOutputBuffers(int idx, int n, double** data)
{
  int begin, end;
  ChannelRange(idx, n, NOutChannels(), &begin, &end);
  int k = 0;
  for (int i = begin; i < end; ++i)
  {
    OutChannel* ch = mOutChannels.Get(i);
    if (ch->mConnected)
      *ch->mDest = data[k++];
  }
}

void IPlugBase::AttachOutputBuffers(int idx, int n, float** data)
{
  int begin, end;
  ChannelRange(idx, n, NOutChannels(), &begin, &end);
  int k = 0;
  for (int i = begin; i < end; ++i)
  {
    OutChannel* ch = mOutChannels.Get(i);
    if (!ch->mConnected)
      continue;
    *ch->mDest = ch->mScratchBuf.Get();
    // The processor writes doubles into the scratch buffer, and mFDest keeps the host's float
    // buffer for StoreFloatOutputs after the block.
    ch->mFDest = data[k++];
  }
}

void IPlugBase::ProcessBuffers(double, int nFrames)
{
  nFrames = LimitFrames(nFrames, mBlockSize);
  // Feed the dry input so that a switch to bypass continues seamlessly.
  if (mLatency.load(std::memory_order_relaxed) != 0 && mDelay)
    mDelay->ProcessBlock(mInData.Get(), nullptr, nFrames);
  // The delay line above is given no output, so it only records the input. The block itself goes
  // through the virtual processor.
  ProcessDoubleReplacing(mInData.Get(), mOutData.Get(), nFrames);
}

void IPlugBase::ProcessBuffers(float, int nFrames)
{
  // Processes in double, then converts each connected output into the host's float buffer.
  nFrames = LimitFrames(nFrames, mBlockSize);
  ProcessBuffers(0.0, nFrames);
  StoreFloatOutputs(mOutChannels, nFrames, false);
}

void IPlugBase::ProcessBuffersAccumulating(float, int nFrames)
{
  nFrames = LimitFrames(nFrames, mBlockSize);
  ProcessBuffers(0.0, nFrames);
  StoreFloatOutputs(mOutChannels, nFrames, true);
}

void IPlugBase::PassThroughBuffers(double, int nFrames)
{
  nFrames = LimitFrames(nFrames, mBlockSize);
  // With latency and a delay line, the input is delayed by the latency on its way to the outputs.
  // mPassThroughToProcess hands the block to the plug-in's own processor. Otherwise, the qualified
  // call runs the base copy and skips any override.
  if (mLatency.load(std::memory_order_relaxed) != 0 && mDelay && !mPassThroughToProcess)
  {
    mDelay->ProcessBlock(mInData.Get(), mOutData.Get(), nFrames);
  }
  else if (mPassThroughToProcess)
  {
    ProcessDoubleReplacing(mInData.Get(), mOutData.Get(), nFrames);
  }
  else
  {
    IPlugBase::ProcessDoubleReplacing(mInData.Get(), mOutData.Get(), nFrames);
  }
}

void IPlugBase::PassThroughBuffers(float, int nFrames)
{
  nFrames = LimitFrames(nFrames, mBlockSize);
  PassThroughBuffers(0.0, nFrames);
  StoreFloatOutputs(mOutChannels, nFrames, false);
}

// Output i takes input i. Outputs with no matching input get zeros, and null outputs are skipped.
// For example, with 1 input and 2 outputs, output 0 copies input 0 and output 1 is silent.
void IPlugBase::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames)
{
  const int nIn = NInChannels();
  const int nOut = NOutChannels();
  for (int i = 0; i < nOut; ++i)
  {
    if (!outputs[i])
      continue;
    if (i < nIn && inputs[i])
    {
      // An in-place block, with the same buffer for input and output, needs no copy.
      if (outputs[i] != inputs[i])
        std::memcpy(outputs[i], inputs[i], sizeof(double) * static_cast<size_t>(nFrames));
    }
    else
    {
      std::memset(outputs[i], 0, sizeof(double) * static_cast<size_t>(nFrames));
    }
  }
}

void IPlugBase::SetBlockSize(int blockSize)
{
  // An unchanged size returns before anything is zeroed. A negative size becomes 0.
  if (blockSize == mBlockSize)
    return;
  if (blockSize < 0)
    blockSize = 0;
  // Entries that pointed at a scratch buffer follow it to its new storage.
  for (int i = 0; i < NInChannels(); ++i)
  {
    InChannel* ch = mInChannels.Get(i);
    const double* old = ch->mScratchBuf.Get();
    ch->mScratchBuf.Resize(blockSize);
    ch->mScratchBuf.Zero();
    // Resize may move the storage. An entry that pointed at the old scratch storage, or a
    // disconnected channel, is pointed at the new one. A connected channel whose entry points at a
    // host buffer keeps it.
    if (!ch->mConnected || *ch->mSrc == old)
      *ch->mSrc = ch->mScratchBuf.Get();
  }
  for (int i = 0; i < NOutChannels(); ++i)
  {
    OutChannel* ch = mOutChannels.Get(i);
    const double* old = ch->mScratchBuf.Get();
    ch->mScratchBuf.Resize(blockSize);
    ch->mScratchBuf.Zero();
    if (!ch->mConnected || *ch->mDest == old)
      *ch->mDest = ch->mScratchBuf.Get();
  }
  mBlockSize = blockSize;
}

void IPlugBase::ZeroScratchBuffers()
{
  for (int i = 0; i < NInChannels(); ++i)
    mInChannels.Get(i)->mScratchBuf.Zero();
  for (int i = 0; i < NOutChannels(); ++i)
    mOutChannels.Get(i)->mScratchBuf.Zero();
}

namespace
{
void SetBusLabel(WDL_PtrList<WDL_String>& labels, int idx, const char* label)
{
  // Replaces the label at idx. When idx is past the end, the label is appended, so it lands at the
  // current size. For example, with one label and idx 3, it becomes label 1.
  labels.Delete(idx, true);
  const int at = idx < labels.GetSize() ? idx : labels.GetSize();
  labels.Insert(at, new WDL_String(label));
}
}

void IPlugBase::SetInputBusLabel(int idx, const char* label)
{
  // Only input buses 0 and 1 take a label; any non-negative output bus does.
  if (idx < 0 || idx > 1)
    return;
  SetBusLabel(mInputBusLabels, idx, label);
}

void IPlugBase::SetOutputBusLabel(int idx, const char* label)
{
  if (idx < 0)
    return;
  SetBusLabel(mOutputBusLabels, idx, label);
}

void IPlugBase::SetInputLabel(int idx, const char* label)
{
  // An index with no channel record is ignored.
  if (InChannel* ch = mInChannels.Get(idx))
    ch->mLabel.Set(label);
}

void IPlugBase::SetOutputLabel(int idx, const char* label)
{
  if (OutChannel* ch = mOutChannels.Get(idx))
    ch->mLabel.Set(label);
}

void IPlugBase::LimitExtraChannels()
{
  // Input channels from index 2 on are disconnected and read their scratch buffers. Output
  // channels from index 2 on are marked connected.
  for (int i = 2; i < NInChannels(); ++i)
  {
    InChannel* ch = mInChannels.Get(i);
    ch->mConnected = false;
    *ch->mSrc = ch->mScratchBuf.Get();
  }
  for (int i = 2; i < NOutChannels(); ++i)
    mOutChannels.Get(i)->mConnected = true;
}
