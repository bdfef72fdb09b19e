// CUiCall between real threads: a thread of the test plays the user-interface thread and serves
// the hand-over whenever it is woken, while workers hand requests over at once.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui_call.h"

namespace {

// The user-interface thread of a test: it serves the hand-over each time a request wakes it,
// until it is stopped.
class CServingThread {
 public:
  CServingThread() : m_call([this] { Wake(); }) {
    m_thread = std::thread([this] {
      m_call.SetUiThread(std::this_thread::get_id());
      m_ready.store(true);
      std::unique_lock lock(m_mutex);
      while (!m_stop) {
        m_woken.wait(lock, [this] { return m_stop || m_wakes > 0; });
        m_wakes = 0;
        lock.unlock();
        m_call.Serve();
        lock.lock();
      }
    });
    while (!m_ready.load()) std::this_thread::yield();
  }
  ~CServingThread() {
    {
      std::scoped_lock lock(m_mutex);
      m_stop = true;
    }
    m_woken.notify_all();
    m_thread.join();
  }
  CUiCall& Call() { return m_call; }

 private:
  void Wake() {
    {
      std::scoped_lock lock(m_mutex);
      ++m_wakes;
    }
    m_woken.notify_all();
  }

  CUiCall m_call;
  std::mutex m_mutex;
  std::condition_variable m_woken;
  int m_wakes = 0;
  bool m_stop = false;
  std::atomic<bool> m_ready{false};
  std::thread m_thread;
};

TEST(UiCall, RequestsOfSeveralWorkersEachRunOnceWholeAndBeforeTheirRunReturns) {
  constexpr int WORKERS = 4;
  constexpr int REQUESTS = 500;
  CServingThread ui;
  std::vector<int> counts(WORKERS, 0);
  // Set while a request runs; a second request that starts meanwhile overlaps it.
  std::atomic<bool> inside{false};
  std::atomic<int> overlaps{0};
  std::atomic<int> unfinished{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < WORKERS; ++w) {
    workers.emplace_back([&, w] {
      for (int r = 0; r < REQUESTS; ++r) {
        int before = 0;
        ui.Call().Run([&] {
          if (inside.exchange(true)) overlaps.fetch_add(1);
          before = counts[w];
          // A little work inside the request, so that another worker's hand-over can try to
          // land in the middle of it.
          std::this_thread::yield();
          counts[w] = before + 1;
          inside.store(false);
        });
        // Run returns only after this request has run.
        if (counts[w] != before + 1 || counts[w] != r + 1) unfinished.fetch_add(1);
      }
    });
  }
  for (std::thread& t : workers) t.join();
  for (int w = 0; w < WORKERS; ++w) EXPECT_EQ(counts[w], REQUESTS) << "worker " << w;
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(unfinished.load(), 0) << "a Run returned before its own request had run";
}

// A message box opened from a request runs a modal loop that serves events, the hand-over
// included: the request must not run again from inside itself.
TEST(UiCall, ARequestThatServesWhileItRunsRunsOnceAndTheNextStillRuns) {
  CServingThread ui;
  int first = 0;
  int second = 0;
  std::thread worker([&] {
    ui.Call().Run([&] {
      // Served from inside only the first time, so that a request run again ends too.
      if (++first == 1) {
        for (int k = 0; k < 3; ++k) ui.Call().Serve();
      }
    });
    ui.Call().Run([&] { ++second; });
  });
  worker.join();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
