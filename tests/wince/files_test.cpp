/*
 * Checks how the terminal's paths map to the host's folders and how files and libraries are found
 * through them. Paths are confined to the root, and names match in any case. A library can be
 * freed and loaded again.
 */
#include <ov410/ov410lib.h>

#include "common/file.h"
#include "common/loaded_library.h"
#include "tests/support/terminal_test.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using FilesTest = TerminalTest;
using wince::control::HostPathOf;
using wince::control::IsLibraryLoaded;

TEST_F(FilesTest, NoPathLeadsOutOfTheRoot) {
  const std::filesystem::path root = getenv("TERMINAL_ROOT");
  // A ".." at the root stays there, so each of these paths ends at the same file.
  for (const WCHAR* path : {u"a.txt", u"..\\a.txt", u"/../../a.txt", u"\\Windows\\..\\..\\.\\a.txt",
                            u"\\Application\\..\\..\\a.txt"}) {
    EXPECT_EQ(HostPathOf(path), root / "a.txt");
  }
  // The application's folder has a host directory of its own.
  EXPECT_EQ(HostPathOf(u"\\application\\a.txt").parent_path(), getenv("TERMINAL_APP_DIR"));
}

TEST_F(FilesTest, AFileIsFoundInAnyCaseUntilItIsDeleted) {
  EXPECT_TRUE(AppendToFile(u"\\Flash Disk\\기록.txt", Ascii("ab")));
  // The other case must find the file just made, or the two halves would not be read back as one.
  EXPECT_TRUE(AppendToFile(u"\\FLASH DISK\\기록.TXT", Ascii("cd")));
  EXPECT_EQ(File(u"flash disk/기록.txt", GENERIC_READ, OPEN_EXISTING).Read(100), Ascii("abcd"));

  EXPECT_TRUE(DeleteFileW(u"\\Flash Disk\\기록.txt"));
  EXPECT_FALSE(File(u"\\Flash Disk\\기록.txt", GENERIC_READ, OPEN_EXISTING));
  // A folder does not open as a file.
  EXPECT_FALSE(File(u"\\My Documents", GENERIC_READ, OPEN_EXISTING));
}

TEST_F(FilesTest, AFreedLibraryIsGoneAndComesBackFresh) {
  InstallBesideApplication("OV410Lib");
  // The library was installed beside the application only.
  EXPECT_FALSE(LoadedLibrary(u"\\Windows\\OV410Lib.dll"));

  for (const WCHAR* name : {u"OV410Lib.dll", u"\\Application\\OV410Lib.DLL"}) {
    LoadedLibrary library(name);
    const auto control_line = OV410_FIND_EXPORT(library, OV410_FFGP2_Ctl);
    ASSERT_TRUE(control_line);
    // Both rounds expect the same answers, the second from a library loaded anew after the first
    // was freed.
    EXPECT_EQ(control_line(1), 0);
    EXPECT_EQ(control_line(2), 11);
    EXPECT_FALSE(OV410_FIND_EXPORT(library, GetTickCount)) << "an export of another library";

    EXPECT_TRUE(IsLibraryLoaded(name));
    EXPECT_TRUE(library.Free());
    EXPECT_FALSE(IsLibraryLoaded(name));
  }
}

}  // namespace
}  // namespace ov410::test
