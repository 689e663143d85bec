// The CDMA modem. Where the phone application is running, much is left to it.
#pragma once

#include <windows.h>

namespace ov410::platform {

// Switches the supply and nothing else. Gives the board's result.
int PowerModem(bool on);

// Switches the modem directly or through the phone application. Only 1 is "on".
void SwitchModem(int on);

// Switches the modem on and waits until a data connection can be dialled.
void PrepareModemForDialUp();

// Gives the modem's state. The phone application is told if that is "on".
int ReportModemState();

// Saves the number and has the phone application dial it. Gives the modem's state.
int DialVoiceCall(const WCHAR* number);

// Puts the subscriber number, as far as it can be found out, into a buffer of 50 characters.
void ReadPhoneNumber(WCHAR* buffer);

}  // namespace ov410::platform
