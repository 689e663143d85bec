#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <list>
#include <thread>

#include "common/event.h"
#include "common/lock.h"
#include "tests/support/terminal_test.h"

// A child of a fork here may start threads, as the mutex test's does, which the thread sanitizer
// refuses by default. Other builds never call this.
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }

namespace ov410::test {
namespace {

using ThreadsTest = TerminalTest;
using testing::ElementsAre;

// A producer, a slow consumer and a rival for their lock, with eight seconds of waits among them.
std::vector<DWORD> TimesOfAHandOver() {
  const Stopwatch stopwatch;
  const UniqueHandle items(CreateSemaphoreW(nullptr, 0, 3, nullptr));
  CriticalSection section;
  std::vector<DWORD> times;

  InBackground producer([&] {
    for (int i = 0; i < 3; ++i) {
      Sleep(1000);
      ReleaseSemaphore(items.get(), 1, nullptr);
    }
  });
  InBackground consumer([&] {
    while (WaitForSingleObject(items.get(), 2500) == WAIT_OBJECT_0) {
      const Lock lock(section);
      times.push_back(stopwatch.Elapsed());
      Sleep(1500);
    }
  });
  Sleep(3100);
  {
    const Lock lock(section);
    times.push_back(stopwatch.Elapsed());
  }
  consumer.Join();
  times.push_back(stopwatch.Elapsed());
  return times;
}

TEST_F(ThreadsTest, VirtualTimeIsExactOnALoadedMachine) {
  std::list<std::jthread> load;
  for (int i = 0; i < 4; ++i) {
    load.emplace_back([](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::yield();
    });
  }
  for (int run = 0; run < 200; ++run) {
    ASSERT_THAT(TimesOfAHandOver(), ElementsAre(1000, 2500, 4000, 4000, 8000)) << "run " << run;
  }
}

TEST_F(ThreadsTest, ADeadlockEndsTheProcess) {
  EXPECT_DEATH(Event(Event::kAutoReset).Wait(INFINITE), "deadlock");
}

TEST_F(ThreadsTest, AnAutoResetEventReleasesOneWaiterAndAManualOneAll) {
  for (const auto& [kind, released] : {std::pair(Event::kAutoReset, 1), {Event::kManualReset, 2}}) {
    Event event(kind);
    std::atomic<int> count = 0;
    InBackground first([&] { count += event.Wait(100); });
    InBackground second([&] { count += event.Wait(100); });
    Sleep(10);
    event.Set();
    event.Reset();
    Sleep(200);
    EXPECT_EQ(count, released);
  }
}

TEST_F(ThreadsTest, AWaitTakesOnlyTheFirstSignalledObject) {
  Event unsignalled(Event::kAutoReset);
  Event named(Event::kAutoReset, u"Shared");
  Event same(Event::kAutoReset, u"Shared");
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
  const UniqueHandle semaphore(CreateSemaphoreW(nullptr, 1, 1, nullptr));
  EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 1, nullptr));
  same.Set();

  const HANDLE handles[] = {unsignalled.handle(), named.handle(), semaphore.get()};
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 50), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);
}

TEST_F(ThreadsTest, AMutexIsFreeOnceItsOwnerHasReleasedItAsOftenAsItTookIt) {
  const UniqueHandle mutex(CreateMutexW(nullptr, TRUE, nullptr));
  ASSERT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
  const Stopwatch stopwatch;
  const InBackground rival([&] {
    EXPECT_FALSE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(stopwatch.Elapsed(), 20u);
  });
  for (int i = 0; i < 2; ++i) {
    Sleep(10);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
  }
}

// One byte through a pipe of the host, to keep two processes in step.
void Signal(int pipe) { ASSERT_EQ(write(pipe, "!", 1), 1); }
void AwaitSignal(int pipe) {
  char signal = 0;
  ASSERT_EQ(read(pipe, &signal, 1), 1);
}

TEST_F(ThreadsTest, ANamedMutexIsOneForAllProcessesAndIsAbandonedWithItsOwner) {
  constexpr WCHAR kName[] = u"one for all";
  InChildProcess([&] {
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    if (fork() == 0) {
      const HANDLE mutex = CreateMutexW(nullptr, TRUE, kName);
      EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
      EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "Its owner may take it again.";
      Signal(to_parent[1]);
      AwaitSignal(to_child[0]);
      std::_Exit(0);  // Without releasing it.
    }
    AwaitSignal(to_parent[0]);
    const UniqueHandle mutex(CreateMutexW(nullptr, TRUE, kName));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    Signal(to_child[1]);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), INFINITE), WAIT_ABANDONED);
    wait(nullptr);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0) << "It was released.";
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_FALSE(ReleaseMutex(mutex.get()));
  });
}

// Each time, a wait that timed out has left this process's service waiting for the other process
// to let the mutex go, and it does so just as a thread here tries again.
TEST_F(ThreadsTest, AMutexThatAnotherProcessLetsGoIsFreeAtOnceForTheThreadsHere) {
  constexpr WCHAR kName[] = u"let go";
  constexpr int kRounds = 5000;
  InChildProcess([&] {
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    if (fork() == 0) {
      // So that each side sees the other's end, should it come early.
      close(to_parent[0]);
      close(to_child[1]);
      const HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
      for (int round = 0; round < kRounds; ++round) {
        WaitForSingleObject(mutex, INFINITE);
        Signal(to_parent[1]);
        AwaitSignal(to_child[0]);
        ReleaseMutex(mutex);
        Signal(to_parent[1]);
        AwaitSignal(to_child[0]);
      }
      std::_Exit(0);
    }
    close(to_parent[1]);
    close(to_child[0]);
    AwaitSignal(to_parent[0]);
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kName));
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
      if (round > 0) AwaitSignal(to_parent[0]);
      ASSERT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_TIMEOUT);
      Signal(to_child[1]);
      AwaitSignal(to_parent[0]);
      if (WaitForSingleObject(mutex.get(), 0) == WAIT_OBJECT_0) {
        ReleaseMutex(mutex.get());
      } else {
        ++refused;
      }
      Signal(to_child[1]);
    }
    wait(nullptr);
    EXPECT_EQ(refused, 0) << "of " << kRounds;
  });
}

// Two threads in each process, so that a thread often takes the mutex back while the other waits
// for the other process to let it go.
TEST_F(ThreadsTest, ThreadsOfTwoProcessesTakeTurnsWithANamedMutex) {
  constexpr int kTurns = 200;
  const auto take_turns = [] {
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, u"turns"));
    for (int turn = 0; turn < kTurns; ++turn) {
      ASSERT_EQ(WaitForSingleObject(mutex.get(), INFINITE), WAIT_OBJECT_0);
      const Bytes count = ReadDeviceFile(u"\\count");
      WriteDeviceFile(u"\\count", Ascii(std::to_string(std::stoi(std::string(AsText(count))) + 1)));
      ASSERT_TRUE(ReleaseMutex(mutex.get()));
    }
  };
  WriteDeviceFile(u"\\count", Ascii("0"));
  InChildProcess([&] {
    const bool is_second = fork() == 0;
    {
      const InBackground other_thread(take_turns);
      take_turns();
    }
    if (is_second) std::exit(::testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    int status = 0;
    wait(&status);
    EXPECT_EQ(status, 0);
  });
  EXPECT_EQ(ReadDeviceFile(u"\\count"), Ascii(std::to_string(4 * kTurns)));
}

// A mutex whose owner ends without releasing it is abandoned, to the next thread that takes it.
TEST_F(ThreadsTest, AMutexIsAbandonedByAThreadThatEndsOwningIt) {
  for (const WCHAR* name : {static_cast<const WCHAR*>(nullptr), u"left behind"}) {
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, name));
    InBackground([&] { EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0); }).Join();
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 100), WAIT_ABANDONED)
        << (name ? "named" : "unnamed");
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
  }
}

TEST_F(ThreadsTest, AMutexNameMayBeAsLongAsAPathAndEmptyForNone) {
  const std::u16string long_name(MAX_PATH - 1, u'm');
  const UniqueHandle first(CreateMutexW(nullptr, TRUE, long_name.c_str()));
  EXPECT_NE(first.get(), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  const UniqueHandle second(CreateMutexW(nullptr, FALSE, long_name.c_str()));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
  InBackground([&] { EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_TIMEOUT); }).Join();

  const UniqueHandle unnamed(CreateMutexW(nullptr, TRUE, u""));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  const UniqueHandle other_unnamed(CreateMutexW(nullptr, FALSE, u""));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  InBackground([&] {
    EXPECT_EQ(WaitForSingleObject(other_unnamed.get(), 0), WAIT_OBJECT_0);
  }).Join();
}

TEST_F(ThreadsTest, AMutexCannotTakeTheNameOfAnEvent) {
  const Event event(Event::kAutoReset, u"taken");
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"taken"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, u"a mutex"));
  EXPECT_EQ(CreateEventW(nullptr, FALSE, FALSE, u"a mutex"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
}

// Two processes create the same fresh names, asking to own them. Whoever is told that it created a
// mutex owns it, and no two are inside at once.
TEST_F(ThreadsTest, CreatingANamedMutexAndOwningItIsOneStep) {
  constexpr int kNames = 300;
  InChildProcess([&] {
    const bool is_second = fork() == 0;
    std::vector<UniqueHandle> kept;
    for (int i = 0; i < kNames; ++i) {
      const std::u16string name =
          u"fresh " + std::u16string(1, u'a' + i % 26) + std::u16string(i / 26 + 1, u'z');
      kept.emplace_back(CreateMutexW(nullptr, TRUE, name.c_str()));
      ASSERT_NE(kept.back().get(), nullptr);
      if (GetLastError() == ERROR_ALREADY_EXISTS) {
        const DWORD waited = WaitForSingleObject(kept.back().get(), INFINITE);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << waited;
      }
      const std::u16string count_file = u"\\inside " + name;
      const std::string inside(AsText(ReadDeviceFile(count_file)));
      WriteDeviceFile(count_file, Ascii(inside + "x"));
      EXPECT_EQ(AsText(ReadDeviceFile(count_file)), inside + "x") << "Both are inside " << i;
      WriteDeviceFile(count_file, Ascii(inside));
      ASSERT_TRUE(ReleaseMutex(kept.back().get())) << "round " << i;
    }
    if (is_second) std::exit(::testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    int status = 0;
    wait(&status);
    EXPECT_EQ(status, 0);
  });
}

// The last handle's close deletes a named mutex, even while its owner lives; the next creation
// makes a new one, which its creator owns. A second handle keeps it.
TEST_F(ThreadsTest, ANamedMutexGoesWithItsLastHandle) {
  constexpr WCHAR kName[] = u"with its last handle";
  const auto create_owned = [&] {
    const HANDLE mutex = CreateMutexW(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
    return mutex;
  };
  const auto owned_here_alone = [&](HANDLE mutex) {
    InBackground([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT); }).Join();
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex)) << "Owned once, as it was made.";
  };

  // Its owner closes it, and ends or lives on.
  for (const bool owner_ends : {true, false}) {
    Event closed(Event::kManualReset);
    Event done(Event::kManualReset);
    InBackground owner([&] {
      const HANDLE mutex = create_owned();
      EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "It owns it twice now.";
      CloseHandle(mutex);
      closed.Set();
      if (!owner_ends) done.Wait(INFINITE);
    });
    closed.Wait(INFINITE);
    if (owner_ends) owner.Join();
    const UniqueHandle again(create_owned());
    owned_here_alone(again.get());
    done.Set();
  }

  // A second handle keeps it, owned, while the first goes.
  const HANDLE first = create_owned();
  const UniqueHandle second(CreateMutexW(nullptr, FALSE, kName));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
  CloseHandle(first);
  const UniqueHandle third(CreateMutexW(nullptr, TRUE, kName));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
  owned_here_alone(third.get());
}

// Another process keeps the mutex that this one's owner closed, and finds it abandoned when the
// owner ends. Once that process closes it too, the name makes a new mutex.
TEST_F(ThreadsTest, ANamedMutexGoesWithTheLastHandleOfAnyProcess) {
  constexpr WCHAR kName[] = u"across processes";
  InChildProcess([&] {
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    if (fork() == 0) {
      const UniqueHandle kept(CreateMutexW(nullptr, FALSE, kName));
      Signal(to_parent[1]);
      AwaitSignal(to_child[0]);
      EXPECT_EQ(WaitForSingleObject(kept.get(), INFINITE), WAIT_ABANDONED);
      EXPECT_TRUE(ReleaseMutex(kept.get()));
      std::_Exit(::testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    AwaitSignal(to_parent[0]);
    InBackground([&] {
      const HANDLE mutex = CreateMutexW(nullptr, TRUE, kName);
      EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
      EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
      CloseHandle(mutex);
      Signal(to_child[1]);
      Sleep(50);
    }).Join();
    int status = 0;
    wait(&status);
    EXPECT_EQ(status, 0);

    const UniqueHandle made(CreateMutexW(nullptr, TRUE, kName));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
    EXPECT_TRUE(ReleaseMutex(made.get()));
    EXPECT_FALSE(ReleaseMutex(made.get()));
  });
}

// Names that differ only in surrogates that stand alone are names of different mutexes.
TEST_F(ThreadsTest, EveryUnitOfAMutexNameCounts) {
  const UniqueHandle high(CreateMutexW(nullptr, TRUE, u"\xD800"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  const UniqueHandle other_high(CreateMutexW(nullptr, TRUE, u"\xDBFF"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  const UniqueHandle replacement(CreateMutexW(nullptr, TRUE, u"\uFFFD"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_SUCCESS});
  const UniqueHandle again(CreateMutexW(nullptr, FALSE, u"\xDBFF"));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
}

// An event and a mutex of one fresh name, made at once: only one of them is.
TEST_F(ThreadsTest, AnEventAndAMutexOfOneNameAreNeverBothMade) {
  constexpr int kRounds = 2000;
  int both = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::u16string name = u"contested " + std::u16string(round % 20 + 1, u'a' + round / 20);
    Event go(Event::kManualReset);
    HANDLE event = nullptr;
    HANDLE mutex = nullptr;
    {
      const InBackground event_maker([&] {
        go.Wait(INFINITE);
        event = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
      });
      const InBackground mutex_maker([&] {
        go.Wait(INFINITE);
        mutex = CreateMutexW(nullptr, FALSE, name.c_str());
      });
      Sleep(0);
      go.Set();
    }
    both += event && mutex;
    EXPECT_TRUE(event || mutex);
    if (event) CloseHandle(event);
    if (mutex) CloseHandle(mutex);
  }
  EXPECT_EQ(both, 0) << "of " << kRounds;
}

// A child of a fork does not hold its parent's mutex through the openings that it inherits: the
// parent's end abandons it at once.
TEST_F(ThreadsTest, AForkedChildKeepsNoLockOfItsParentsMutex) {
  constexpr WCHAR kName[] = u"inherited";
  InChildProcess([&] {
    int to_parent[2], to_owner[2], to_grandchild[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_owner), 0);
    ASSERT_EQ(pipe(to_grandchild), 0);
    const pid_t owner = fork();
    if (owner == 0) {
      CreateMutexW(nullptr, TRUE, kName);
      if (fork() == 0) {
        // Lives on after its parent, doing nothing, until the test's process is done.
        close(to_grandchild[1]);
        char ignored;
        [[maybe_unused]] const auto ended = read(to_grandchild[0], &ignored, 1);
        std::_Exit(0);
      }
      Signal(to_parent[1]);
      AwaitSignal(to_owner[0]);
      std::_Exit(0);  // Without releasing it.
    }
    close(to_grandchild[0]);
    AwaitSignal(to_parent[0]);
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kName));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
    Signal(to_owner[1]);
    waitpid(owner, nullptr, 0);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 5000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    close(to_grandchild[1]);
  });
}

// A child that makes again a name that its parent made before the fork has a mutex of its own,
// which the parent's owns.
TEST_F(ThreadsTest, AForkedChildDoesNotShareItsParentsHoldOfANamedMutex) {
#if defined(__arm__)
  GTEST_SKIP() << "qemu-user fails when the child of a fork with threads starts one.";
#endif
  const UniqueHandle mutex(CreateMutexW(nullptr, TRUE, u"parent's"));
  InChildProcess([] {
    const UniqueHandle again(CreateMutexW(nullptr, FALSE, u"parent's"));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_ALREADY_EXISTS});
    EXPECT_EQ(WaitForSingleObject(again.get(), 0), WAIT_TIMEOUT);
  });
}

// While another process holds a mutex, the virtual clock goes on: waits and sleeps end on time.
TEST_F(ThreadsTest, TheVirtualClockGoesOnWhileAnotherProcessHoldsAMutex) {
  constexpr WCHAR kName[] = u"held elsewhere";
  InChildProcess([&] {
    int to_parent[2], to_child[2];
    ASSERT_EQ(pipe(to_parent), 0);
    ASSERT_EQ(pipe(to_child), 0);
    if (fork() == 0) {
      CreateMutexW(nullptr, TRUE, kName);
      Signal(to_parent[1]);
      AwaitSignal(to_child[0]);
      std::_Exit(0);
    }
    AwaitSignal(to_parent[0]);
    const UniqueHandle mutex(CreateMutexW(nullptr, FALSE, kName));
    const auto real_start = std::chrono::steady_clock::now();
    const Stopwatch stopwatch;
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 100), WAIT_TIMEOUT);
    EXPECT_EQ(stopwatch.Elapsed(), 100u);
    Sleep(10);
    EXPECT_EQ(stopwatch.Elapsed(), 110u);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(2));
    Signal(to_child[1]);
    EXPECT_EQ(WaitForSingleObject(mutex.get(), INFINITE), WAIT_ABANDONED);
    wait(nullptr);
  });
}

TEST_F(RealTimeTest, TheRealClockIsTheDefault) {
  LARGE_INTEGER before, after, frequency;
  const auto start = std::chrono::steady_clock::now();
  QueryPerformanceCounter(&before);
  Sleep(50);
  QueryPerformanceCounter(&after);
  QueryPerformanceFrequency(&frequency);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(49));
  EXPECT_GE((after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart, 50);
}

}  // namespace
}  // namespace ov410::test
