#include "gui/IGraphics.h"

#include "framework/IPlugBase.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <sched.h>

IGraphics::IGraphics(IPlugBase* plug, int w, int h, int fps)
  : mFPS(fps), mPlug(plug), mWidth(w), mHeight(h)
{
  StartWorkerThread();
}

IGraphics::~IGraphics()
{
  StopWorkerThread();
}

void IGraphics::PrepDraw() {}

void IGraphics::SetParameterFromPlug(int, double, bool) {}

void IGraphics::UpdateFPS(int) {}

bool IGraphics::StartWorkerThread()
{
  if (mRunning.load(std::memory_order_acquire))
    return true;
  mRunning.store(true, std::memory_order_release);
  mWorker = std::thread(WorkerThreadProc, this);

  // Latency changes should reach the host promptly even under load; a
  // refused priority change (unprivileged process) is harmless.
  int policy = 0;
  sched_param param{};
  if (pthread_getschedparam(mWorker.native_handle(), &policy, &param) != 0)
    return true;
  const int lo = sched_get_priority_min(policy);
  const int hi = sched_get_priority_max(policy);
  param.sched_priority = std::clamp(32, lo, std::max(lo, hi));
  pthread_setschedparam(mWorker.native_handle(), policy, &param);
  return true;
}

void IGraphics::StopWorkerThread()
{
  mRunning.store(false, std::memory_order_release);
  if (mWorker.joinable())
    mWorker.join();
}

void IGraphics::WorkerThreadProc(IGraphics* graphics)
{
  while (graphics->mRunning.load(std::memory_order_acquire))
  {
    std::this_thread::sleep_for(std::chrono::microseconds(10000));
    if (graphics->mPlug)
      graphics->mPlug->ApplyPendingLatency();
  }
}

void IGraphics::SetAllControlsDirty() {}
