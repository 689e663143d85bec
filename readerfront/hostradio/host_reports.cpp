#include "readerfront/hostradio/host_reports.h"

#include <algorithm>

#include "common/host_packets.h"
#include "readerfront/gen2_tag.h"

namespace ov410::readerfront {

std::vector<ByteView> IdsInHostPackets(ByteView buffer) {
  constexpr std::size_t kOversizedTagData = 492;
  std::vector<ByteView> ids;
  while (const auto packet = TakeHostPacket(buffer)) {
    const auto* tag = std::get_if<InventoryPacket>(&packet->content);
    if (!tag || tag->crc_error || tag->tag_data.size() >= kOversizedTagData) continue;
    if (const auto id = IdAtStartOf(tag->tag_data)) ids.push_back(*id);
  }
  return ids;
}

bool AccessOutcome::Absorb(ByteView buffer) {
  while (const auto packet = TakeHostPacket(buffer)) {
    const auto* access = std::get_if<TagAccessPacket>(&packet->content);
    if (!access) continue;
    ++packet_count;
    succeeded = !access->failed;
    any_succeeded |= succeeded;
    if (succeeded && access->command == TagAccessPacket::kRead && !access->data.empty()) {
      const ByteView data = access->data.first(std::min(access->data.size(), kLongestHostRead));
      read_data.assign(data.begin(), data.end());
    }
  }
  return buffer.empty();
}

}  // namespace ov410::readerfront
