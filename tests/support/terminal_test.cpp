/*
 * Sets up the terminal a test runs on and gives it ways to change and observe that terminal. The
 * fixtures' constructors run before the test body, so the one-test rule and the choice of clock
 * are settled by then. The helpers then work on state that belongs to the whole process: the
 * registry, the recorded board calls and the device's files.
 */
#include "tests/support/terminal_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "common/registry_key.h"
#include "common/text.h"
#include "wince/control/board.h"
#include "wince/control/clock.h"
#include "wince/control/process.h"

namespace ov410::test {

using wince::control::HostPathOf;

// The flag lives as long as the process, so the second fixture made in it ends the run instead of
// starting on the first one's leftovers.
RealTimeTest::RealTimeTest() {
  static bool terminal_used = false;
  if (std::exchange(terminal_used, true)) {
    std::fputs("Each test needs a process of its own: use ctest or --gtest_filter.\n", stderr);
    std::exit(EXIT_FAILURE);
  }
}

TerminalTest::TerminalTest() { wince::control::UseVirtualClock(); }

void SetBoardVersion(std::u16string_view version) {
  ASSERT_TRUE(
      RegistryKey::Create(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Version")
          .SetString(u"Ver", version));
}

void SetModuleValue(const WCHAR* name, DWORD value) {
  ASSERT_TRUE(
      RegistryKey::Create(HKEY_CURRENT_USER, u"ControlPanel\\Config").SetDword(name, value));
}

std::string TakeBoardTrace() {
  constexpr DWORD kGpioCode = 0x01012030;
  constexpr DWORD kHalDevice = 0x01010000;
  std::string trace;
  for (const auto& call : wince::control::TakeBoardCalls()) {
    if (!trace.empty()) trace += ' ';
    if (call.code != kGpioCode || !call.sub_code) {
      // Recovers the function number from the control code: 0x01012010 less 0x01010000 is 0x2010,
      // and a quarter of that is 0x804.
      trace += Format("%X%s", (call.code - kHalDevice) / 4, call.sub_code ? ":" : "");
    }
    if (call.sub_code) trace += std::to_string(*call.sub_code);
  }
  return trace;
}

Bytes ReadDeviceFile(std::u16string_view path) {
  std::ifstream file(HostPathOf(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteDeviceFile(std::u16string_view path, const Bytes& content) {
  ASSERT_TRUE(std::ofstream(HostPathOf(path), std::ios::binary) << AsText(content));
}

void InstallBesideApplication(std::string_view name) {
  namespace fs = std::filesystem;
  const std::string file = "lib" + std::string(name) + ".so";
  // The running test lies one folder below the build folder, beside `lib`, hence the two steps up.
  const fs::path build_folder = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  fs::create_symlink(build_folder / "lib" / file, HostPathOf(u"\\Application") / file);
}

InBackground::InBackground(std::function<void()> body) {
  EXPECT_TRUE(
      thread_.Start([run = std::move(body)](const StopSignal&) { EXPECT_NO_THROW(run()); }));
}

void InChildProcess(const std::function<void()>& body) {
  // In seconds of real time, for the child and its exit. A child that hangs is killed, and fails.
  constexpr unsigned kChildTimeLimit = 30;
  // Output still buffered here would be copied into the child and printed twice, since exit
  // flushes it there too.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(kChildTimeLimit);
    EXPECT_NO_THROW(body());
    // Leaving by exit keeps the child from returning into the rest of the parent's test. A failure
    // recorded before the fork is copied along and counts here as well.
    std::exit(::testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    ADD_FAILURE() << "The child process hung for " << kChildTimeLimit << " s.";
  } else {
    EXPECT_EQ(status, 0) << "The child process failed.";
  }
}

}  // namespace ov410::test
