// Key emulation: a barcode goes to the window with the focus as though it had been typed.
#pragma once

#include <windows.h>

#include <string_view>

#include "common/text.h"

namespace ov410::platform {

// Whose settings apply.
enum class ScanSource { k1DEngine, kImager };

// Types or pastes the text and presses the terminator key, as the settings say. An empty text sends
// nothing, and neither does one that is to be pasted, when the clipboard cannot be had and the text
// has characters without a key.
void WedgeScanText(WideView text, ScanSource source);

// Sounds and vibrates as the settings say, and returns when the vibration is over.
void SignalGoodScan(ScanSource source);

// Gives an OS key to a window. The result is 0 or an error number of the system.
LONG SetEmulKey(HWND window, int os_key);

// What closing an engine does to the key that starts a scan.
void FreeScanKey();

}  // namespace ov410::platform
