#include "readerfront/chunked_transfer.h"

#include <algorithm>
#include <cstdint>

namespace ov410::readerfront {
namespace {

// `move` gets the offset of each chunk and its size before padding.
bool Transfer(std::size_t length, const Chunking& chunking,
              const std::function<bool(std::size_t, std::size_t)>& move) {
  return length > 0 && Retry(chunking.passes, [&] {
           for (std::size_t offset = 0; offset < length; offset += chunking.size) {
             if (!move(offset, std::min(chunking.size, length - offset))) return false;
           }
           return true;
         });
}

}  // namespace

bool AddressesFitOneByte(int first_address, std::size_t bytes_per_address, std::size_t length,
                         std::size_t chunk_size) {
  const std::size_t last_offset = length == 0 ? 0 : RoundUp(length, chunk_size) - chunk_size;
  return first_address >= 0 && first_address + last_offset / bytes_per_address <= UINT8_MAX;
}

bool Retry(int tries, const std::function<bool()>& attempt) {
  for (; tries > 0; --tries) {
    if (attempt()) return true;
  }
  return false;
}

bool WriteInChunks(ByteView data, const Chunking& chunking, const ChunkWriter& write) {
  return Transfer(data.size(), chunking, [&](std::size_t offset, std::size_t size) {
    Bytes chunk(RoundUp(size, chunking.unit));
    std::ranges::copy(data.subspan(offset, size), chunk.begin());
    return write(offset, chunk);
  });
}

std::optional<Bytes> ReadInChunks(std::size_t length, const Chunking& chunking,
                                  const ChunkReader& read) {
  Bytes data(length);
  const bool complete = Transfer(length, chunking, [&](std::size_t offset, std::size_t size) {
    const auto chunk = read(offset, RoundUp(size, chunking.unit));
    if (!chunk || chunk->size() < size) return false;
    std::copy_n(chunk->begin(), size, data.begin() + offset);
    return true;
  });
  return complete ? std::optional(std::move(data)) : std::nullopt;
}

}  // namespace ov410::readerfront
