#include "base/thread_pool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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

// One call's indices and its first error, shared by the threads working on it. The caller
// waits until every index is done, not until every helper has looked: a helper that its core
// lets run only later finds nothing left, and the job lives until the last one has let go.
struct Job {
  const std::function<void(int)>* Function = nullptr;
  int Count = 0;
  std::atomic<int> Next{0};
  std::atomic<int> Done{0};
  std::atomic<bool> Failed{false};
  std::exception_ptr Error;
  std::mutex ErrorMutex;
  std::mutex DoneMutex;
  std::condition_variable AllDone;
  std::atomic<int> Holders{1};

  void Work() {
    for (int i = Next++; i < Count; i = Next++) {
      if (!Failed) {
        try {
          (*Function)(i);
        } catch (...) {
          std::lock_guard<std::mutex> lock(ErrorMutex);
          if (!Error) Error = std::current_exception();
          Failed = true;
        }
      }
      if (++Done == Count) {
        std::lock_guard<std::mutex> lock(DoneMutex);
        AllDone.notify_all();
      }
    }
  }

  void Release() {
    if (--Holders == 0) delete this;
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
  // another caller (or is the caller), which then uses threads of its own. The job is the
  // caller's until it returns; the helpers hold it as long as they need.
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
    job.Holders += helpers;
    for (int h = 0; h < helpers; ++h) {
      // A helper that never came to the previous job lets go of it here.
      if (Job* missed = slots_[h]->Work.exchange(&job)) missed->Release();
    }
    {
      // Taken so that a helper between its check and its sleep cannot miss the job.
      std::lock_guard<std::mutex> lock(mutex_);
    }
    for (int h = 0; h < helpers; ++h) slots_[h]->Wake.notify_one();
    job.Work();
    if (!SpinUntil([&job] { return job.Done == job.Count; })) {
      std::unique_lock<std::mutex> lock(job.DoneMutex);
      job.AllDone.wait(lock, [&job] { return job.Done == job.Count; });
    }
    return true;
  }

 private:
  // One helper's next job, on a cache line of its own.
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
      if (Job* job = slot.Work.exchange(nullptr)) {
        job->Work();
        job->Release();
      }
    }
  }

  std::mutex useMutex_;  // one caller at a time
  std::mutex mutex_;     // for sleeping and waking only
  std::vector<std::unique_ptr<Slot>> slots_;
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
  // On the heap: helpers of the pool may look at it after this call has returned.
  Job* job = new Job;
  job->Function = &function;
  job->Count = count;
  if (threads == 1) {
    job->Work();
  } else if (!SharedPool().Run(*job, threads)) {
    // Called from within a pool helper or beside another caller: threads of this call's own.
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    threadsStarted += threads - 1;
    for (int t = 1; t < threads; ++t) helpers.emplace_back([job] { job->Work(); });
    job->Work();
    for (std::thread& helper : helpers) helper.join();
  }
  // Every index is done, so the error is the caller's alone: it goes with the caller's thread.
  const std::exception_ptr error = std::exchange(job->Error, nullptr);
  job->Release();
  if (error) std::rethrow_exception(error);
}

ParallelRecord TakeParallelRecord() {
  return {threadsStarted.exchange(0), widestCall.exchange(0)};
}

}  // namespace zet::base
