#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/bytes.h"
#include "uhfmodule/debug_log.h"
#include "uhfmodule/module_link.h"
#include "uhfmodule/reader_settings.h"

namespace ov410::uhfmodule {

// Reads, writes, locks and kills the one tag that answers first. Positions and counts are in bytes,
// and come from the application unchecked.
class TagAccess {
 public:
  struct Tries {
    int read = 8;
    int write = 16;  // For each chunk.
  };

  TagAccess(ModuleLink& link, const ReaderSettings& settings, DebugLog& log)
      : link_(link), settings_(settings), log_(log) {}

  bool ReadTagMemory(int position, int count, std::uint8_t* buffer);
  bool WriteTagMemory(int position, int count, const std::uint8_t* data);
  bool LockTag(std::uint32_t payload, std::uint32_t access_password);
  bool KillTag(std::uint32_t access_password, std::uint32_t kill_password);

  Tries& tries() { return tries_; }

 private:
  // Runs an operation with Q at 0, so that the module takes the first tag at once.
  bool OnSingleTag(const std::function<bool()>& operation);

  // Starts the command until it brings a reply of that kind with at least `data_size` bytes.
  std::optional<ModulePacket> Run(Command command, AccessCommand reply_kind, int tries,
                                  std::size_t data_size = 0);

  bool WriteChunk(std::uint32_t position, ByteView bytes);

  ModuleLink& link_;
  const ReaderSettings& settings_;
  DebugLog& log_;
  Tries tries_;
};

}  // namespace ov410::uhfmodule
