// The exports of CeNorbelRas.

#include <ov410/cenorbelras.h>

#include "common/guarded.h"
#include "dialup/ras_connector.h"

using namespace ov410;

namespace {

dialup::RasConnector connector;

}  // namespace

int RasConnection(HWND window) {
  return Guarded(false, [&] { return connector.Connect(window); });
}

int RasDisConnection() {
  Guarded([] { connector.Disconnect(); });
  return 0;
}
