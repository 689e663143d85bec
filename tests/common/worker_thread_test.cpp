/*
 * Tests how a WorkerThread starts, stops and goes away, above all when the stop comes from a
 * window or callback that the worker itself is calling. The fixture's worker sends to a window of
 * the test's thread, so either thread can end up waiting for the other. The last test moves the
 * worker into a library that is freed while the worker ends.
 */
#include "common/worker_thread.h"

#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "common/loaded_library.h"
#include "common/unique_handle.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using wince::control::OpenHandleCount;
using wince::control::RunningThreadCount;

class WorkerThreadTest : public TerminalTest {
 protected:
  // The worker sends a message, sleeps 10 ms and repeats, until CallApplication or Sleep returns
  // false because of a stop.
  void StartSending() {
    ASSERT_TRUE(worker_->Start([window = window_.handle()](const StopSignal& stop) {
      while (stop.CallApplication([&] { SendMessageW(window, WM_USER, 0, 0); }) && stop.Sleep(10)) {
      }
    }));
  }

  TestWindow window_;
  // Held by pointer so that a test can destroy it while its thread runs.
  std::unique_ptr<WorkerThread> worker_ = std::make_unique<WorkerThread>();
};

TEST_F(WorkerThreadTest, RunsOnceAtATimeAndStopsWithoutDelay) {
  const std::size_t handles = OpenHandleCount();
  const auto sleep = [](const StopSignal& stop) { stop.Sleep(INFINITE); };
  ASSERT_TRUE(worker_->Start(sleep));
  EXPECT_FALSE(worker_->Start(sleep));

  const Stopwatch stopwatch;
  worker_->Stop();
  EXPECT_EQ(stopwatch.Elapsed(), 0u);
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(OpenHandleCount(), handles);
  EXPECT_TRUE(worker_->Start(sleep));
}

TEST_F(WorkerThreadTest, StoppingAnswersWhatTheWorkerIsSending) {
  StartSending();
  // This thread handles no messages while it sleeps, so the worker is stuck in its first
  // SendMessageW. Stop has to let that message be answered, or the two would wait for each other.
  Sleep(5);
  worker_->Stop();
  EXPECT_EQ(RunningThreadCount(), 0u);
  EXPECT_EQ(window_.TakeMessages(100).size(), 1u);
}

TEST_F(WorkerThreadTest, CanBeRestartedAndDestroyedByTheWindowThatItSendsTo) {
  int messages = 0;
  window_.OnMessage([&](const Message&) {
    if (++messages == 1) {
      // The worker being stopped is still inside the SendMessageW that led here. Its successor
      // sends the second message, whose handler destroys it, so a third never comes.
      worker_->Stop();
      StartSending();
    } else {
      worker_.reset();
      EXPECT_EQ(RunningThreadCount(), 0u);
    }
  });
  StartSending();
  PumpFor(100);
  EXPECT_EQ(messages, 2);
}

TEST_F(WorkerThreadTest, CanBeDestroyedByItsOwnCallback) {
  // Starts as true, so that false at the end proves that the assignment after the callback ran,
  // although the WorkerThread was gone by then.
  std::atomic<bool> told_to_go_on = true;
  worker_->Start([&](const StopSignal& stop) {
    stop.Sleep(10);
    told_to_go_on = stop.CallApplication([&] { worker_.reset(); });
  });
  Sleep(20);
  EXPECT_FALSE(told_to_go_on);
  EXPECT_EQ(RunningThreadCount(), 0u);
}

// The application frees the library at any moment around the end of its worker's body, so that the
// last release is now the worker's and now the application's, and sometimes comes after the worker
// has let go of the library but before it has ended. Whoever unloads, nothing waits for the worker.
TEST_F(WorkerThreadTest, TheLibraryMayBeFreedAtAnyMomentAroundTheEndOfItsWorker) {
  InChildProcess([] {
    alarm(120);  // A hang fails.
    std::minstd_rand random(std::random_device{}());
    for (int round = 0; round < 1000; ++round) {
      LoadedLibrary library(u"worker_probe.dll");
      const UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      const auto start = library.Find<BOOL(HANDLE)>(u"WorkerProbeStart");
      ASSERT_NE(start, nullptr);
      ASSERT_TRUE(start(go.get()));
      SetEvent(go.get());
      // A pause of 0 to 199 microseconds, finer than Sleep allows, puts the release before, within
      // or after the end of the body.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
      library.Free();
      while (RunningThreadCount() > 0) Sleep(1);
      ASSERT_FALSE(wince::control::IsLibraryLoaded(u"worker_probe.dll")) << "round " << round;
    }
  });
}

}  // namespace
}  // namespace ov410::test
