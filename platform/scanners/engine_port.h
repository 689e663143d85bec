// The serial port of the barcode engines. Whichever of them is fitted has it to itself.
#pragma once

#include <windows.h>

#include <optional>

#include "common/serial_port.h"
#include "common/worker_thread.h"

namespace ov410::platform {

inline constexpr WCHAR kEnginePort[] = TEXT("COM1:");

// An engine sends without pauses, so after this many milliseconds of silence no more is coming.
inline constexpr DWORD kEndOfTransmission = 1000;

// Opens the port with those time-outs and gives its state. On failure the port is closed.
std::optional<DCB> OpenEnginePort(SerialPort& port, const COMMTIMEOUTS& timeouts);

// Applies the state, asks for receive events and empties the buffers. Says whether the port took
// the state.
bool StartEnginePort(SerialPort& port, const DCB& state);

// Closes the port and waits for the thread that reads it.
void CloseEnginePort(SerialPort& port, WorkerThread& reader);

}  // namespace ov410::platform
