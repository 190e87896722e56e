// Helper threads for work on memory alone: the parsing and the formatting of
// records. Every file call, every message and every change of a store stays
// in the thread that hands the work out; a helper only turns one buffer of a
// job into another. Jobs are taken back in the order they were handed out,
// so that whatever follows from them happens in the order it would without
// helpers.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

// The helper threads a run uses for one piece of work (0: the work is done
// in place, by the thread that hands it out). By default one less than the
// processors, at most 4.
unsigned helperThreads();
void setHelperThreads(unsigned n);

// A ring of `slots` jobs, each worked by work(slot) on a helper thread.
// The handing thread fills the slot nextSlot() names, hands it over, and
// later takes back the oldest job with oldest() and frees it with release().
class Lanes {
 public:
  Lanes(std::size_t slots, unsigned helpers, std::function<void(std::size_t slot)> work);
  Lanes(const Lanes&) = delete;
  Lanes& operator=(const Lanes&) = delete;
  ~Lanes();  // waits for the jobs handed out, then for the helpers

  bool full() const { return inFlight_ == slots_; }
  bool idle() const { return inFlight_ == 0; }
  // The slot the next job is put in (while not full()).
  std::size_t nextSlot() const { return (head_ + inFlight_) % slots_; }
  // The job in nextSlot() goes to a helper (without helpers: it is worked
  // here and now).
  void hand();
  // Waits until the oldest job is worked; gives its slot. A helper's
  // exception is thrown again here.
  std::size_t oldest();
  // The oldest job's slot is free again.
  void release();

 private:
  void helper();
  std::size_t slots_;
  std::function<void(std::size_t)> work_;
  std::vector<std::thread> threads_;
  std::size_t head_ = 0;      // the oldest job's slot
  std::size_t inFlight_ = 0;  // jobs handed out and not released
  // Shared with the helpers, under mutex_:
  std::mutex mutex_;
  std::condition_variable toWork_, worked_;
  std::size_t handed_ = 0;  // jobs handed out so far
  std::size_t taken_ = 0;   // jobs a helper has begun so far
  std::size_t working_ = 0; // jobs a helper is working now
  std::vector<char> done_;  // per slot: its job is worked
  std::vector<std::exception_ptr> errors_;
  bool stop_ = false;
};

}  // namespace kit
