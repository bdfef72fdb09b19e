// CTicketMutex between real threads: waiters are served in the order they queued, a holder that
// unlocks and locks again does not overtake a waiter, try_lock never jumps the queue, and many
// threads mixing lock and try_lock neither deadlock nor overlap. Each thread is known to have
// queued (Waiting()) before the next one starts, so every order here is deterministic.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "shell/ticket_mutex.h"

namespace {

// Returns once `count` threads have queued behind the holder.
void WaitUntilQueued(const CTicketMutex& mutex, std::uint64_t count) {
  while (mutex.Waiting() < count) std::this_thread::yield();
}

// A thread that queues for the mutex, appends its name to the log under it and leaves.
std::thread QueueAndLog(CTicketMutex& mutex, std::vector<std::string>& log, std::string name) {
  return std::thread([&mutex, &log, name] {
    CTicketLock lock(mutex);
    log.push_back(name);
  });
}

TEST(TicketMutex, ServesWaitersInTheOrderTheyQueued) {
  CTicketMutex mutex;
  std::vector<std::string> log;
  std::vector<std::thread> waiters;
  mutex.lock();
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    waiters.push_back(QueueAndLog(mutex, log, name));
    WaitUntilQueued(mutex, waiters.size());
  }
  mutex.unlock();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(mutex.Waiting(), 0u);
}

// The Auto job's pattern: one generation after another, each under the lock, with nothing in
// between. The threads that queued during a generation are served before the next one.
TEST(TicketMutex, AWaiterGoesBeforeTheHoldersNextLock) {
  CTicketMutex mutex;
  std::vector<std::string> log;
  std::vector<std::thread> waiters;
  mutex.lock();
  for (int generation = 0; generation < 3; ++generation) {
    for (const char* name : {"a", "b"}) {
      waiters.push_back(QueueAndLog(mutex, log, std::string(name) + std::to_string(generation)));
      WaitUntilQueued(mutex, waiters.size() - 2 * generation);
    }
    log.push_back("generation " + std::to_string(generation));
    mutex.unlock();
    mutex.lock();
  }
  log.push_back("end");
  mutex.unlock();
  for (std::thread& waiter : waiters) waiter.join();
  EXPECT_EQ(log, (std::vector<std::string>{"generation 0", "a0", "b0", "generation 1", "a1", "b1",
                                           "generation 2", "a2", "b2", "end"}));
}

TEST(TicketMutex, TryLockFailsWhileHeldOrWhileSomeoneWaits) {
  CTicketMutex mutex;
  const auto tryLockFromAnotherThread = [&mutex] {
    bool taken = false;
    std::thread([&] {
      taken = mutex.try_lock();
      if (taken) mutex.unlock();
    }).join();
    return taken;
  };
  ASSERT_TRUE(tryLockFromAnotherThread()) << "a free mutex";

  mutex.lock();
  EXPECT_FALSE(tryLockFromAnotherThread()) << "held, nobody waiting";

  std::vector<std::string> log;
  std::thread waiter = QueueAndLog(mutex, log, "waiter");
  WaitUntilQueued(mutex, 1);
  EXPECT_FALSE(tryLockFromAnotherThread()) << "held, one waiting";
  mutex.unlock();
  // The lock now belongs to the waiter, whether or not it has woken yet: try_lock may take it
  // only once the waiter has been and gone.
  if (mutex.try_lock()) {
    EXPECT_EQ(log, (std::vector<std::string>{"waiter"}))
        << "taken from the waiter it was released to";
    mutex.unlock();
  }
  waiter.join();

  ASSERT_TRUE(mutex.try_lock()) << "free again";
  // A lock taken by try_lock queues the next thread like any other.
  std::thread late = QueueAndLog(mutex, log, "late");
  WaitUntilQueued(mutex, 1);
  log.push_back("try_lock holder");
  mutex.unlock();
  late.join();
  EXPECT_EQ(log, (std::vector<std::string>{"waiter", "try_lock holder", "late"}));
}

// Threads hammer the mutex with lock and try_lock; every one finishes (no deadlock, no lost
// wake-up) and the plain counter shows no two of them held it at once.
TEST(TicketMutex, ManyThreadsMixingLockAndTryLockAllFinish) {
  constexpr int THREADS = 4;
  constexpr int ROUNDS = 2000;
  CTicketMutex mutex;
  long counter = 0;
  long expected = 0;
  std::vector<long> taken(THREADS, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < ROUNDS; ++round) {
        if (round % 3 == 0) {
          if (!mutex.try_lock()) continue;
        } else {
          mutex.lock();
        }
        ++counter;
        mutex.unlock();
        ++taken[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const long n : taken) expected += n;
  EXPECT_EQ(counter, expected);
  EXPECT_EQ(mutex.Waiting(), 0u);
  EXPECT_TRUE(mutex.try_lock());
  mutex.unlock();
}

}  // namespace
