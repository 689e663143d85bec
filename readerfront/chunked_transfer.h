// Moves tag memory through a module that carries only a few bytes in one command.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "common/bytes.h"

namespace ov410::readerfront {

struct Chunking {
  std::size_t size;  // Of every chunk but the last.
  std::size_t unit;  // The last is padded to a multiple of this.
  int passes;        // A chunk that fails ends a pass, and the next one starts from the beginning.
};

constexpr std::size_t RoundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// Whether every chunk's address fits into the one byte that carries it, and so none would wrap
// around to the start of the memory. An address counts units of `bytes_per_address`.
bool AddressesFitOneByte(int first_address, std::size_t bytes_per_address, std::size_t length,
                         std::size_t chunk_size);

// Calls `attempt` until it succeeds, but no more than that many times.
bool Retry(int tries, const std::function<bool()>& attempt);

using ChunkWriter = std::function<bool(std::size_t offset, ByteView chunk)>;
using ChunkReader = std::function<std::optional<Bytes>(std::size_t offset, std::size_t size)>;

// Both fail for a length of 0. Reading gives exactly `length` bytes, all from the same pass.
bool WriteInChunks(ByteView data, const Chunking& chunking, const ChunkWriter& write);
std::optional<Bytes> ReadInChunks(std::size_t length, const Chunking& chunking,
                                  const ChunkReader& read);

}  // namespace ov410::readerfront
