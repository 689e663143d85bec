// The modem and the network behind the Remote Access Service.
#pragma once

#include <ras.h>
#include <windows.h>

#include <string>
#include <vector>

namespace wince::control {

// From RasDial to RASCS_Connected, in milliseconds.
inline constexpr DWORD kDialTime = 2000;

struct RasDevice {
  std::u16string type;
  std::u16string name;
};

// In place of the terminal's one modem.
void SetRasDevices(std::vector<RasDevice> devices);

// Later dials end with this error where the far end should have answered; with 0 they succeed.
void SetDialError(DWORD error);

// How long a connection stays listed after it has been hung up, which may be INFINITE.
void SetHangUpTime(DWORD milliseconds);

// Every connection loses its link.
void DropLinks();

// The dials begun and the calls of RasHangUp since the last time each was asked for.
std::vector<RASDIALPARAMS> TakeDials();
std::vector<HRASCONN> TakeHangUps();

}  // namespace wince::control
