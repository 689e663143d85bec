// Gives the test of this process a terminal of its own.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  testing::InitGoogleMock(&argc, argv);

  std::string name = fs::temp_directory_path() / "ov410-test-XXXXXX";
  // mkdtemp writes the folder's real name over the six X's, so `folder` can be taken from `name`
  // only after this call.
  if (!mkdtemp(name.data())) return EXIT_FAILURE;
  const fs::path folder = name;
  fs::create_directory(folder / "application");
  setenv("TERMINAL_ROOT", (folder / "root").c_str(), true);
  setenv("TERMINAL_APP_DIR", (folder / "application").c_str(), true);
  // Drops ports inherited from the caller's environment, so that a test starts with none of them
  // set.
  for (int port = 1; port <= 9; ++port) unsetenv(("TERMINAL_COM" + std::to_string(port)).c_str());

  const int result = RUN_ALL_TESTS();
  fs::remove_all(folder);
  return result;
}
