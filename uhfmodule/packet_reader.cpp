#include "uhfmodule/packet_reader.h"

#include <utility>

namespace ov410::uhfmodule {
namespace {

// The faults of the bytes before the first place at which a packet begins, or may yet.
std::vector<HeaderCheck> ScanForHeader(ByteView bytes) {
  std::vector<HeaderCheck> faults;
  for (;; bytes = bytes.subspan(1)) {
    const HeaderCheck check = CheckPacketHeader(bytes);
    if (check == HeaderCheck::kAccepted || check == HeaderCheck::kIncomplete) return faults;
    faults.push_back(check);
  }
}

}  // namespace

void PacketReader::Append(ByteView bytes) {
  ov410::Append(incomplete_, bytes);
  ByteView rest = incomplete_;
  std::size_t position = 0;
  while (rest.size() >= kHeaderSize) {
    const HeaderCheck check = CheckPacketHeader(rest);
    if (check == HeaderCheck::kIncomplete) break;
    if (check == HeaderCheck::kAccepted) {
      const std::size_t size = PacketSize(rest);
      if (size > rest.size()) break;
      items_.emplace_back(ModulePacket(rest.first(size)));
      rest = rest.subspan(size);
      position += size;
    } else {
      Noise noise{std::exchange(position, 0), rest.size(), ScanForHeader(rest)};
      rest = rest.subspan(noise.faults.size());
      items_.emplace_back(std::move(noise));
    }
  }
  incomplete_.erase(incomplete_.begin(), incomplete_.end() - rest.size());
}

PacketReader::Item PacketReader::Take() {
  Item item = std::move(items_.front());
  items_.pop_front();
  return item;
}

}  // namespace ov410::uhfmodule
