#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "common/loaded_library.h"
#include "common/this_library.h"
#include "common/unique_handle.h"
#include "tests/support/terminal_test.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using LibraryEntryTest = TerminalTest;

// What the probe libraries have written down since the last time.
std::string TakeLog() {
  const Bytes log = ReadDeviceFile(u"\\entry_probe.log");
  WriteDeviceFile(u"\\entry_probe.log", {});
  return std::string(AsText(log));
}

TEST_F(LibraryEntryTest, TheEntryFunctionRunsAfterTheGlobalObjectsAreMadeAndBeforeTheyGo) {
  for (int round = 0; round < 2; ++round) {
    LoadedLibrary library(u"entry_probe_a.dll");
    ASSERT_TRUE(library);
    EXPECT_EQ(TakeLog(), "a constructed\na constructed second\na attached\n");
    library.Free();
    EXPECT_EQ(TakeLog(), "a detached\na destroyed second\na destroyed\n");
  }
}

TEST_F(LibraryEntryTest, ALibraryIsNamedAsItIsLoaded) {
  InstallBesideApplication("entry_probe_b");
  for (const std::u16string name : {u"entry_probe_a.dll", u"\\Application\\entry_probe_b.dll"}) {
    const LoadedLibrary library(name.c_str());
    ASSERT_TRUE(library);
    const auto named = library.Find<DWORD(WCHAR*, DWORD)>(u"EntryProbeName");
    ASSERT_NE(named, nullptr);
    WCHAR found[MAX_PATH] = {};
    EXPECT_EQ(named(found, MAX_PATH), name.size());
    EXPECT_EQ(std::u16string(found), name);
    EXPECT_EQ(LoadedLibrary(found).Find<DWORD(WCHAR*, DWORD)>(u"EntryProbeName"), named);
  }
  int not_a_library = 0;
  WCHAR found[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(&not_a_library), found, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  TakeLog();
}

// Every load of a library gives its instance, which its DllMain is given, and counts a reference.
TEST_F(LibraryEntryTest, EveryLoadGivesTheInstanceAndCountsAReference) {
  const HMODULE first = LoadLibraryW(u"entry_probe_a.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadLibraryW(u"entry_probe_a.dll"), first);
  const auto instance = FunctionAt<HINSTANCE()>(GetProcAddressW(first, u"EntryProbeInstance"));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance(), first);
  WCHAR name[MAX_PATH] = {};
  EXPECT_EQ(GetModuleFileNameW(first, name, MAX_PATH), 17u);
  EXPECT_EQ(std::u16string(name), u"entry_probe_a.dll");

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(wince::control::IsLibraryLoaded(u"entry_probe_a.dll"));
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(wince::control::IsLibraryLoaded(u"entry_probe_a.dll"));
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_HANDLE});
  EXPECT_EQ(GetProcAddressW(first, u"EntryProbeInstance"), nullptr);
  TakeLog();
}

// The terminal's file system ignores case, in a library's name as in the folders on its way.
TEST_F(LibraryEntryTest, ALibraryIsFoundWhateverTheCaseOfItsName) {
  InstallBesideApplication("entry_probe_b");
  for (const auto& [name, in_other_case] :
       {std::pair(u"entry_probe_a.dll", u"ENTRY_PROBE_A.DLL"),
        std::pair(u"\\Application\\entry_probe_b.dll", u"\\APPLICATION\\Entry_Probe_B.Dll")}) {
    const HMODULE library = LoadLibraryW(name);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(LoadLibraryW(in_other_case), library) << GetLastError();
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_TRUE(FreeLibrary(library));
  }
  EXPECT_EQ(LoadLibraryW(u"entry_probe_c.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
  TakeLog();
}

// An ordinal lies in the low word of the name's place. The first probe gives 1 and 2, and 7 to a
// name that it does not export; the second gives none.
TEST_F(LibraryEntryTest, AnExportIsFoundByTheOrdinalThatTheLibraryGivesIt) {
  const auto by_ordinal = [](HMODULE library, UINT_PTR ordinal) {
    return GetProcAddressW(library, reinterpret_cast<LPCWSTR>(ordinal));
  };
  const HMODULE library = LoadLibraryW(u"entry_probe_a.dll");
  const HMODULE other = LoadLibraryW(u"entry_probe_b.dll");
  ASSERT_NE(library, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(by_ordinal(library, 1), GetProcAddressW(library, u"EntryProbeName"));
  EXPECT_EQ(by_ordinal(library, 2), GetProcAddressW(library, u"EntryProbeInstance"));
  EXPECT_NE(by_ordinal(library, 2), nullptr);
  for (const auto& [module, ordinal] : {std::pair(library, 0),
                                        {library, 3},
                                        {library, 7},
                                        {library, 0xFFFF},
                                        {other, 1},
                                        {other, 2}}) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(by_ordinal(module, ordinal), nullptr) << ordinal;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND}) << ordinal;
  }
  FreeLibrary(library);
  FreeLibrary(other);
  TakeLog();
}

TEST_F(LibraryEntryTest, TheProgramHasAnInstanceOfItsOwn) {
  const HMODULE program = GetModuleHandleW(nullptr);
  EXPECT_EQ(program, ThisLibrary());
  WCHAR by_instance[MAX_PATH] = {};
  WCHAR by_null[MAX_PATH] = {};
  EXPECT_GT(GetModuleFileNameW(program, by_instance, MAX_PATH), 0u);
  GetModuleFileNameW(nullptr, by_null, MAX_PATH);
  EXPECT_EQ(std::u16string(by_instance), std::u16string(by_null));
  EXPECT_EQ(GetModuleHandleW(u"entry_probe_a.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INVALID_PARAMETER});
}

TEST_F(LibraryEntryTest, AThreadThatHoldsItsLibraryUnloadsItAsItEnds) {
  LoadedLibrary library(u"entry_probe_a.dll");
  const auto start = library.Find<HANDLE(HANDLE)>(u"EntryProbeStartHeldThread");
  ASSERT_NE(start, nullptr);
  TakeLog();
  const UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const UniqueHandle thread(start(go.get()));
  ASSERT_NE(thread.get(), nullptr);
  library.Free();
  EXPECT_TRUE(wince::control::IsLibraryLoaded(u"entry_probe_a.dll"));
  EXPECT_EQ(TakeLog(), "");

  SetEvent(go.get());
  EXPECT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(wince::control::IsLibraryLoaded(u"entry_probe_a.dll"));
  EXPECT_EQ(TakeLog(), "a detached\na destroyed second\na destroyed\n");
}

// A thread that lets go of its library just as the process exits either unloads it before the exit
// begins or leaves it to the exit, which then detaches it. Either way it is detached once, before
// its objects are destroyed.
TEST_F(LibraryEntryTest, ALibraryLetGoOfAsTheProcessExitsIsDetachedOnceBeforeItIsDestroyed) {
  const std::string attached = "a constructed\na constructed second\na attached\n";
  const std::string destroyed = "a destroyed second\na destroyed\n";
  std::minstd_rand random(std::random_device{}());
  for (int round = 0; round < 200; ++round) {
    const auto exit_after = std::chrono::microseconds(random() % 200);
    InChildProcess([exit_after] {
      alarm(30);  // A hang fails.
      LoadedLibrary library(u"entry_probe_a.dll");
      const auto start = library.Find<HANDLE(HANDLE)>(u"EntryProbeStartHeldThread");
      ASSERT_NE(start, nullptr);
      const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      ASSERT_NE(start(go), nullptr);
      library.Free();
      SetEvent(go);
      std::this_thread::sleep_for(exit_after);
    });
    ASSERT_THAT(TakeLog(), testing::AnyOf(attached + "a detached\n" + destroyed,
                                          attached + "a detached at exit\n" + destroyed))
        << "round " << round;
  }
}

// Looking for a library while its last thread lets go of it never makes the look the last release,
// which would unload the library as if the process were exiting.
TEST_F(LibraryEntryTest, LookingForALibraryNeverUnloadsIt) {
  InChildProcess([] {
    alarm(60);  // A hang fails.
    for (int round = 0; round < 200; ++round) {
      LoadedLibrary library(u"entry_probe_a.dll");
      const auto start = library.Find<HANDLE(HANDLE)>(u"EntryProbeStartHeldThread");
      ASSERT_NE(start, nullptr);
      const UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      const UniqueHandle thread(start(go.get()));
      library.Free();
      SetEvent(go.get());
      while (wince::control::IsLibraryLoaded(u"entry_probe_a.dll")) {
      }
      EXPECT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
      ASSERT_EQ(TakeLog(),
                "a constructed\na constructed second\na attached\n"
                "a detached\na destroyed second\na destroyed\n")
          << "round " << round;
    }
  });
}

// No code of a thread runs once it has called FreeLibraryAndExitThread: no destructor, no catch
// (...), and no noexcept frame that would end the process, through C frames as well.
TEST_F(LibraryEntryTest, AThreadLeavesItsFramesAsItLetsGoOfItsLibrary) {
  LoadedLibrary library(u"entry_probe_a.dll");
  const auto start = library.Find<HANDLE()>(u"EntryProbeStartLeavingThread");
  ASSERT_NE(start, nullptr);
  TakeLog();
  const UniqueHandle thread(start());
  ASSERT_NE(thread.get(), nullptr);
  library.Free();
  EXPECT_EQ(WaitForSingleObject(thread.get(), INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(wince::control::IsLibraryLoaded(u"entry_probe_a.dll"));
  EXPECT_EQ(TakeLog(), "a detached\na destroyed second\na destroyed\n");
}

// The main thread too, which the layer did not start. Being the last thread, it ends the process
// with its exit code, and the library is detached as the process exits.
TEST_F(LibraryEntryTest, TheMainThreadLeavesItsFramesAndEndsTheProcess) {
  TakeLog();
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(60);
    const auto* const library = new LoadedLibrary(u"entry_probe_a.dll");
    library->Find<void()>(u"EntryProbeLeaveThisThread")();
    std::_Exit(EXIT_FAILURE);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_EQ(TakeLog(),
            "a constructed\na constructed second\na attached\n"
            "a detached at exit\na destroyed second\na destroyed\n");
}

// And a thread of the host's that the layer did not start either, which ends on its own. (It is not
// joined: the thread sanitizer cannot join a thread that ends without the host's unwinding.)
TEST_F(LibraryEntryTest, AThreadOfTheHostLeavesItsFramesAndEndsAlone) {
  LoadedLibrary library(u"entry_probe_a.dll");
  const auto leave = library.Find<void()>(u"EntryProbeLeaveThisThread");
  ASSERT_NE(leave, nullptr);
  TakeLog();
  std::atomic<pid_t> host_thread = 0;
  std::thread([&host_thread, leave] {
    host_thread = gettid();
    leave();
  }).detach();
  const auto task = [&host_thread] {
    return std::filesystem::path("/proc/self/task") / std::to_string(host_thread);
  };
  // In real time: the virtual clock does not wait for a thread that the layer does not know yet.
  for (int tries = 0; tries < 1000 && (host_thread == 0 || exists(task())); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(host_thread, 0);
  EXPECT_FALSE(exists(task())) << "The thread goes on.";
  EXPECT_EQ(TakeLog(), "");
  library.Free();
  EXPECT_FALSE(wince::control::IsLibraryLoaded(u"entry_probe_a.dll"));
  EXPECT_EQ(TakeLog(), "a detached\na destroyed second\na destroyed\n");
}

// As on the system, no thread can end while the loader is busy with an unload.
TEST_F(LibraryEntryTest, ADetachThatWaitsForAThreadNeverReturns) {
  EXPECT_DEATH(
      {
        LoadedLibrary library(u"entry_probe_a.dll");
        library.Find<void()>(u"EntryProbeAwaitAThreadInTheDetach")();
        library.Free();
      },
      "wince: deadlock");
  TakeLog();
}

TEST_F(LibraryEntryTest, ARefusedLoadFailsAndIsDetachedAllTheSame) {
  WriteDeviceFile(u"\\refuse", Ascii("yes"));
  EXPECT_EQ(LoadLibraryW(u"entry_probe_a.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_DLL_INIT_FAILED});
  EXPECT_EQ(TakeLog(),
            "a constructed\na constructed second\na attached\n"
            "a detached\na destroyed second\na destroyed\n");
}

TEST_F(LibraryEntryTest, AtTheExitEveryLibraryIsDetachedBeforeAnyIsDestroyed) {
  InChildProcess([] {
    static const auto* const first = new LoadedLibrary(u"entry_probe_a.dll");
    static const auto* const second = new LoadedLibrary(u"entry_probe_b.dll");
    EXPECT_TRUE(*first && *second);
  });
  EXPECT_EQ(TakeLog(),
            "a constructed\na constructed second\na attached\n"
            "b constructed\nb constructed second\nb attached\n"
            "b detached at exit\na detached at exit\n"
            "b destroyed second\nb destroyed\na destroyed second\na destroyed\n");
}

}  // namespace
}  // namespace ov410::test
