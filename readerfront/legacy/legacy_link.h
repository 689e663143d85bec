#pragma once

#include <optional>

#include "readerfront/legacy/legacy_frames.h"
#include "readerfront/module_port.h"

namespace ov410::readerfront {

// Commands and replies on a legacy reader's port. Every command is tried once, and a frame with a
// bad check value leaves ERROR_CRC as the thread's last error.
class LegacyLink {
 public:
  explicit LegacyLink(ModulePort& port) : port_(port) {}

  bool Send(const LegacyCommand& command, ByteView arguments = {});

  // The data of the reply. Nothing if none came, or if it is a status that tells of failure.
  std::optional<Bytes> Ask(const LegacyCommand& command, ByteView arguments = {});

  // The same for a command that a tag answers with its ID.
  std::optional<Bytes> AskForId(const LegacyCommand& command);

  // Ends whatever the reader is doing.
  bool Stop();

 private:
  std::optional<Bytes> ReadLegacyReply(const LegacyCommand& command);

  ModulePort& port_;
};

}  // namespace ov410::readerfront
