#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// Per parameter, the values the editor sent to the host that the host's port
// has not brought back yet, oldest first: one writer (the editor's thread)
// and one reader (run()). run() does not apply a value the port brings back
// (the editor may be further on by then). Nothing allocates after
// construction.
class LV2EditorValues
{
public:
  static constexpr uint32_t kCapacity = 64;

  explicit LV2EditorValues(uint32_t parameters);

  // Editor thread: the editor sent value for the parameter at position. When
  // a parameter has kCapacity values pending, more are not kept: run() then
  // takes them as the host's, which sets what the editor set.
  void Note(uint32_t position, float value);
  // run(): the port moved to value. Whether it is one the editor sent. When
  // it is the editor's latest, every value pending is done; when an earlier
  // one, it and those before it. Any other value is the host's: nothing the
  // editor sent earlier comes back after it, so all are done.
  bool IsEcho(uint32_t position, float value);
  // run(): the port still holds value. When that is the editor's latest, the
  // host has taken it, or took it at once with those before it (a quick
  // double toggle that ends where the port was): all are done, so that none
  // of them is taken for an echo of a later host change.
  void Settle(uint32_t position, float value);
  // run(): nothing the editor sent before now is pending any more.
  void Clear();

private:
  struct Queue
  {
    std::atomic<uint32_t> mHead{0};  // run()'s
    std::atomic<uint32_t> mTail{0};  // the editor's
    std::atomic<float> mValues[kCapacity];
  };

  const uint32_t mCount;
  std::unique_ptr<Queue[]> mQueues;
};
