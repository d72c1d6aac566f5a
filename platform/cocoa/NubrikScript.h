#pragma once

// The answers a host or a test gives in advance to the platform's modal
// questions (menus, alerts, panels), taken in order, and the record of every
// question asked. Thread-safe; one per kind of question, shared by the whole
// process (NubrikCocoaShared).

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

template <class Answer, class Asked>
class NubrikScript
{
public:
  void Push(Answer answer)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers.push_back(std::move(answer));
  }

  // The next answer; false when none is left.
  bool Take(Answer* answer)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mAnswers.empty())
      return false;
    *answer = std::move(mAnswers.front());
    mAnswers.pop_front();
    return true;
  }

  size_t Pending() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAnswers.size();
  }

  void Record(Asked asked)
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mAsked.push_back(std::move(asked));
  }

  std::vector<Asked> History() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAsked;
  }

  // The records from the first-th on; the count so far is HistorySize().
  std::vector<Asked> HistoryFrom(size_t first) const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return first < mAsked.size() ? std::vector<Asked>(mAsked.begin() + std::ptrdiff_t(first), mAsked.end())
                                 : std::vector<Asked>();
  }

  size_t HistorySize() const
  {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAsked.size();
  }

  // Forgets the answers not yet taken and the history.
  void Clear()
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers.clear();
    mAsked.clear();
  }

private:
  mutable std::mutex mMutex;
  std::deque<Answer> mAnswers;
  std::vector<Asked> mAsked;
};
