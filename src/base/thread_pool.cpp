#include "base/thread_pool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zet::base {

int CoreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

namespace {

std::atomic<int> threadsStarted{0};
std::atomic<int> widestCall{0};

void NoteCall(int threads) {
  int widest = widestCall.load();
  while (threads > widest && !widestCall.compare_exchange_weak(widest, threads)) {
  }
}

// One call's indices and its first error, shared by the threads working on it.
struct Job {
  const std::function<void(int)>* Function = nullptr;
  int Count = 0;
  std::atomic<int> Next{0};
  std::atomic<bool> Failed{false};
  std::exception_ptr Error;
  std::mutex ErrorMutex;

  void Work() {
    for (int i = Next++; i < Count && !Failed; i = Next++) {
      try {
        (*Function)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(ErrorMutex);
        if (!Error) Error = std::current_exception();
        Failed = true;
      }
    }
  }
};

// How long an idle thread keeps looking for work before it sleeps: a computation often calls
// again after a short serial step, and waking sleeping threads costs more than such a step.
constexpr auto SpinTime = std::chrono::microseconds(200);

template <typename Ready>
bool SpinUntil(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + SpinTime;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > until) return false;
    // Yielding, not spinning hard: a thread that waits must not keep a busy one off its core.
    std::this_thread::yield();
  }
  return true;
}

// Helpers that stay from call to call: starting threads costs more than a short scan, and
// what a thread keeps for itself (thread_local buffers) stays allocated and paged in.
class Pool {
 public:
  // Runs the job on the caller and threads - 1 helpers; false when the pool is busy with
  // another caller (or is the caller), which then uses threads of its own.
  bool Run(Job& job, int threads) {
    if (insideHelper_) return false;
    std::unique_lock<std::mutex> use(useMutex_, std::try_to_lock);
    if (!use.owns_lock()) return false;
    const int helpers = threads - 1;
    while (static_cast<int>(slots_.size()) < helpers) {
      slots_.push_back(std::make_unique<Slot>());
      Slot* slot = slots_.back().get();
      ++threadsStarted;
      std::thread([this, slot] { Serve(*slot); }).detach();
    }
    running_ = helpers;
    for (int h = 0; h < helpers; ++h) slots_[h]->Work = &job;
    {
      // Taken so that a helper between its check and its sleep cannot miss the job.
      std::lock_guard<std::mutex> lock(mutex_);
    }
    for (int h = 0; h < helpers; ++h) slots_[h]->Wake.notify_one();
    job.Work();
    if (!SpinUntil([this] { return running_ == 0; })) {
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [this] { return running_ == 0; });
    }
    return true;
  }

 private:
  // One helper's job, on a cache line of its own.
  struct alignas(64) Slot {
    std::atomic<Job*> Work{nullptr};
    std::condition_variable Wake;
  };

  void Serve(Slot& slot) {
    insideHelper_ = true;
    for (;;) {
      if (!SpinUntil([&] { return slot.Work != nullptr; })) {
        std::unique_lock<std::mutex> lock(mutex_);
        slot.Wake.wait(lock, [&] { return slot.Work != nullptr; });
      }
      slot.Work.load()->Work();
      slot.Work = nullptr;
      // The job belongs to the caller, which may return as soon as the count reaches 0.
      if (--running_ == 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_one();
      }
    }
  }

  std::mutex useMutex_;  // one caller at a time
  std::mutex mutex_;     // for sleeping and waking only
  std::condition_variable done_;
  std::vector<std::unique_ptr<Slot>> slots_;
  alignas(64) std::atomic<int> running_{0};
  static thread_local bool insideHelper_;
};

thread_local bool Pool::insideHelper_ = false;

// Never destroyed: the helpers (detached) wait for work until the process ends, and a call made
// while static objects are destroyed still finds the pool.
Pool& SharedPool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void ParallelFor(int count, int threads, const std::function<void(int)>& function) {
  if (count <= 0) return;
  if (threads < 1) threads = 1;
  if (threads > count) threads = count;
  NoteCall(threads);
  Job job;
  job.Function = &function;
  job.Count = count;
  if (threads == 1) {
    job.Work();
  } else if (!SharedPool().Run(job, threads)) {
    // Called from within a pool helper or beside another caller: threads of this call's own.
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    threadsStarted += threads - 1;
    for (int t = 1; t < threads; ++t) helpers.emplace_back([&job] { job.Work(); });
    job.Work();
    for (std::thread& helper : helpers) helper.join();
  }
  if (job.Error) std::rethrow_exception(job.Error);
}

ParallelRecord TakeParallelRecord() {
  return {threadsStarted.exchange(0), widestCall.exchange(0)};
}

}  // namespace zet::base
