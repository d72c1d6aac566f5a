#pragma once

#include <atomic>
#include <thread>

class IPlugBase;

// The editor object. For now it holds what the plug-in needs without a view:
// the mouse-down flag the handler reads, the parameter push the base calls,
// and the worker thread that publishes latency changes to the host.
class IGraphics
{
public:
  IGraphics(IPlugBase* plug, int w, int h, int fps);
  virtual ~IGraphics();
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Prepares the frame buffer; nothing to prepare without a view.
  virtual void PrepDraw();
  // Moves the controls bound to paramIdx; there are none yet.
  virtual void SetParameterFromPlug(int paramIdx, double value, bool normalized);
  // Replaces the redraw timer of an open view; without a view it has no
  // effect and the rate is not remembered.
  virtual void UpdateFPS(int fps);
  // Marks every control for redraw; there are none yet.
  virtual void SetAllControlsDirty();

  // Starts the worker (idempotent); true while it runs.
  bool StartWorkerThread();
  // Stops and joins the worker; safe to call more than once.
  void StopWorkerThread();
  bool IsWorkerRunning() const { return mRunning.load(std::memory_order_acquire); }

  IPlugBase* GetPlug() const { return mPlug; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int FPS() const { return mFPS; }

  bool mMouseDown = false;

private:
  static void WorkerThreadProc(IGraphics* graphics);

  int mFPS;
  IPlugBase* mPlug;
  int mWidth;
  int mHeight;
  std::thread mWorker;
  std::atomic<bool> mRunning{false};
};
