#include <windows.h>

#include <string>

#include "common/loaded_library.h"
#include "tests/support/terminal_test.h"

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
