/*
 * Passes ring slots from one handing thread to the helpers through counters under mutex_. hand()
 * raises handed_, a helper claims the next slot through taken_, works it unlocked and marks done_,
 * which oldest() waits for. head_ and inFlight_ belong to the handing thread and take no lock.
 * Neither hand() nor oldest() checks full() or idle(), so the caller must.
 */
#include "lanes.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>

namespace kit {

namespace {
unsigned defaultHelpers() {
  unsigned n = std::thread::hardware_concurrency();
  // An unknown count comes as 0 and gives no helpers, as 1 does; 8 processors give min(7, 4) = 4.
  return n <= 1 ? 0 : std::min(n - 1, 4u);
}
unsigned g_helpers = defaultHelpers();
}  // namespace

unsigned helperThreads() { return g_helpers; }
void setHelperThreads(unsigned n) { g_helpers = n; }

Lanes::Lanes(std::size_t slots, unsigned helpers, std::function<void(std::size_t)> work)
    : slots_(slots > 0 ? slots : 1), work_(std::move(work)), done_(slots_, 0), errors_(slots_) {
  if (helpers == 0) return;
  // The helpers take no signal: a signal reaches the run's own thread, whose
  // calls it interrupts, as without helpers.
  sigset_t all, old;
  // A new thread inherits its creator's mask, so it is blocked before the threads start and
  // restored after.
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { helper(); });
  } catch (...) {
    // No thread to be had: the jobs are worked in place.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

Lanes::~Lanes() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Every job handed out is finished first: its buffers are the caller's.
    worked_.wait(lock, [&] { return taken_ == handed_ && working_ == 0; });
    stop_ = true;
  }
  toWork_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Lanes::helper() {
  for (;;) {
    std::size_t slot;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      toWork_.wait(lock, [&] { return stop_ || taken_ < handed_; });
      if (taken_ == handed_) return;  // stopped, nothing left
      // Follows nextSlot(), as both advance one slot a job: with 3 slots, the fifth job (taken_ 4)
      // is in slot 1.
      slot = (taken_++) % slots_;
      ++working_;
    }
    std::exception_ptr error;
    try {
      work_(slot);
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      errors_[slot] = error;
      done_[slot] = 1;
      --working_;
    }
    worked_.notify_all();
  }
}

void Lanes::hand() {
  std::size_t slot = nextSlot();
  ++inFlight_;
  if (threads_.empty()) {
    errors_[slot] = nullptr;
    try {
      work_(slot);
    } catch (...) {
      errors_[slot] = std::current_exception();
    }
    done_[slot] = 1;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[slot] = 0;
    ++handed_;
  }
  toWork_.notify_one();
}

std::size_t Lanes::oldest() {
  std::size_t slot = head_;
  if (!threads_.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    worked_.wait(lock, [&] { return done_[slot] == 1; });
  }
  // Read without the lock: the helper stored it before done_ was seen set.
  if (errors_[slot]) {
    std::exception_ptr e = errors_[slot];
    errors_[slot] = nullptr;
    // The job stays the oldest after the throw; release() is still needed to move on.
    std::rethrow_exception(e);
  }
  return slot;
}

void Lanes::release() {
  if (!threads_.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[head_] = 0;
  } else {
    done_[head_] = 0;
  }
  head_ = (head_ + 1) % slots_;
  --inFlight_;
}

}  // namespace kit
