// The exports that save the registry to flash and delete the saved copy.

#include <ov410/ov410lib.h>

#include "common/guarded.h"
#include "common/shell.h"

using namespace ov410;

int OV410_Registry_Save() {
  return GuardedDone(
      [] { OpenWithShell(nullptr, TEXT("\\Windows\\Hivesafe.exe"), ShowCommand::kNormal); });
}
int OV410_Registry_Delete() {
  return GuardedDone([] { DeleteFileW(TEXT("\\Flash Disk\\registry.dat")); });
}
