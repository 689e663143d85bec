/*
 * Starts no socket library: WSAStartup and WSACleanup only raise and lower one shared count.
 */
#include <windows.h>
#include <winsock.h>

#include "wince/src/errors.h"
#include "wince/src/scheduler.h"

namespace wince {
namespace {

unsigned socket_users = 0;  // Under the system lock.

}  // namespace
}  // namespace wince

using namespace wince;

int WSAStartup(WORD version, WSADATA* data) {
  if (MustFail(__func__)) return WSASYSNOTREADY;
  if (!data) return WSAEFAULT;
  *data = {.wVersion = version, .wHighVersion = version};
  const SystemLock lock;
  ++socket_users;
  return 0;
}

int WSACleanup() {
  const SystemLock lock;
  // A cleanup beyond the number of startups fails, so the unsigned count cannot wrap below 0.
  if (socket_users == 0) return Fail(WSANOTINITIALISED, SOCKET_ERROR);
  --socket_users;
  return 0;
}
