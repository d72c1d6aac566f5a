// The worker thread: from the editor's construction to its destruction it
// asks the plug-in every 10 ms to publish a pending latency change, so the
// host hears of it off the audio thread, window open or not.
#include "gui/IGraphics.h"

#include "framework/IPlugBase.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <sched.h>

namespace
{
constexpr std::chrono::microseconds kWorkerPeriod(10000);
constexpr int kWorkerPriority = 32;
}  // namespace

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
  param.sched_priority = std::clamp(kWorkerPriority, lo, std::max(lo, hi));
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
    std::this_thread::sleep_for(kWorkerPeriod);
    if (graphics->mPlug)
    {
      // Marked before the pass reads the latency and after it is done with
      // the mutex (sequentially consistent, as IsWorkerInPass reads it).
      graphics->mWorkerInPass.store(true);
      graphics->mPlug->ApplyPendingLatency();
      graphics->mWorkerInPass.store(false);
    }
  }
}
