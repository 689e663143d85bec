// What the module sends, as text for the debug window.
#pragma once

#include <string>
#include <string_view>

#include "uhfmodule/protocol.h"

namespace ov410::uhfmodule {

// Such as "[][Cmd-End][ms_ctr:   1234][Success:0x0000]".
std::string PacketTrace(const ModulePacket& packet);

// The command log's line for a rejected header; empty for a fault that has none.
std::string_view HeaderFaultLine(HeaderCheck fault);

}  // namespace ov410::uhfmodule
