#include "readerfront/legacy/legacy_tag_reader.h"

#include "readerfront/chunked_transfer.h"
#include "readerfront/legacy/legacy_commands.h"
#include "readerfront/protocol_code.h"
#include "readerfront/tag_records.h"

namespace ov410::readerfront {
namespace {

using namespace legacy_command;

constexpr DWORD kInventoryTime = 100;
constexpr std::size_t kLongestMultiReply = 512;

}  // namespace

Bytes FollowedBy(ByteView bytes, std::uint8_t last) {
  Bytes joined(bytes.begin(), bytes.end());
  joined.push_back(last);
  return joined;
}

LegacyTagReader::LegacyTagReader(ModulePort& port, const LegacyProtocol& protocol)
    : LegacyReader(port, PowerScale::kInverted), protocol_(protocol) {}

// ---- Settings ----

bool LegacyTagReader::SetPortalIDsFilter(std::uint8_t filter) {
  return Command(kPortalIdsFilter, filter);
}

bool LegacyTagReader::SetSensitivity(std::uint8_t value, int /*protocol*/) {
  return SetSensitivityOf(protocol_.inventory.family, value);
}

bool LegacyTagReader::SetSensitivityOf(std::uint8_t family, std::uint8_t value) {
  return Command(Sensitivity(family), Bytes{0, value});
}

bool LegacyTagReader::EnableClass1ChipChoice(std::uint8_t value) {
  return Command(kClass1ChipChoice, value);
}

bool LegacyTagReader::EnableOutputDelay(std::uint8_t value) { return Command(kOutputDelay, value); }

bool LegacyTagReader::EnablePulseShapingControl(std::uint8_t value) {
  return Command(kPulseShaping, value);
}

// ---- Reading tags ----

bool LegacyTagReader::ReadPortalID(TagCallback callback, int parameter) {
  return ReadOneProtocol(callback, nullptr, parameter);
}

bool LegacyTagReader::ReadPortalIDHWND(HWND window, int parameter) {
  return ReadOneProtocol(nullptr, window, parameter);
}

bool LegacyTagReader::ReadOneProtocol(TagCallback callback, HWND window, int parameter) {
  PrepareReading(callback, window);
  StartPortalRead(
      BuildLegacyCommand(protocol_.inventory, Bytes{0, static_cast<std::uint8_t>(parameter)}),
      std::bind_front(&LegacyTagReader::ReportFrame, this));

  // Applications have always been given 0 under the other codes, though the reading starts.
  return protocol_code() == kProtocol1;
}

bool LegacyTagReader::ReadMultiPortalID(TagCallback callback, HWND window, int protocols) {
  PrepareReading(callback, window);
  StartReading(Reading::kTags, [this, protocols](const StopSignal& stop) {
    MultiPortalReadThread(stop, protocols);
  });
  return true;
}

bool LegacyTagReader::StopPortalID() {
  RequestEndOf(Reading::kTags);
  return true;
}

void LegacyTagReader::MultiPortalReadThread(const StopSignal& stop, int protocols) {
  while (!stop.Requested() && port().IsOpen()) {
    bool served_any = false;
    for (const auto [code, family] : ProtocolFamilies()) {
      if (!(protocols & code) || stop.Requested()) continue;
      ServeFamily(stop, family);
      served_any = true;
    }
    if (!served_any) stop.Sleep(kInventoryTime);
  }
}

void LegacyTagReader::ServeFamily(const StopSignal& stop, std::uint8_t family) {
  LegacyLink link(port());
  if (family == kFamilyGen2) link.Stop();
  if (stop.Requested()) return;
  link.Send(Inventory(family), Bytes{1, 0});
  if (!stop.Sleep(kInventoryTime)) return;

  const Bytes received = port().Receive(
      [](ByteView so_far) { return ParseMultiReply(so_far).data.has_value(); }, kLongestMultiReply);
  const auto [frame, met_bad_frame] = ParseMultiReply(received);
  if (met_bad_frame) SetLastError(ERROR_CRC);
  if (frame) ReportFrame(stop, *frame);
}

bool LegacyTagReader::ReportFrame(const StopSignal& stop, ByteView frame) {
  const auto id = IdToReport(frame);
  return !id || ReportFromThread(stop, *id, FamilyToProtocolCode(frame[1]));
}

// ---- Tag commands ----

bool LegacyTagReader::WriteID(const BYTE* id, bool long_id) {
  return protocol_.write_id && ExecTagWrite(*protocol_.write_id, IdAt(id, long_id));
}

bool LegacyTagReader::ReadID(BYTE* id, int& long_id) {
  const auto found = protocol_.read_id ? Link().AskForId(*protocol_.read_id) : std::nullopt;
  if (found) long_id = found->size() == kLongIdSize;
  return CopyOut(found, id);
}

bool LegacyTagReader::ExecTagWrite(const LegacyCommand& command, ByteView arguments) {
  return Command(command, arguments);
}

bool LegacyTagReader::WriteToTagInField(const LegacyCommand& command, std::uint8_t value) {
  const auto id = Link().AskForId(protocol_.read_id.value());
  return id && ExecTagWrite(command, FollowedBy(*id, value));
}

bool LegacyTagReader::WritePieces(const LegacyCommand& command, int address, ByteView data) {
  if (data.empty()) return true;
  return AddressesFitOneByte(address, 1, data.size(), kPieceSize) &&
         WriteInChunks(data, {kPieceSize, kPieceSize, 1}, [&](std::size_t offset, ByteView piece) {
           return ExecTagWrite(command, FollowedBy(piece, address + offset));
         });
}

bool LegacyTagReader::ReadPieces(const LegacyCommand& command, int address, std::span<BYTE> buffer,
                                 const std::function<std::optional<Bytes>()>& find_id) {
  if (!AddressesFitOneByte(address, 1, buffer.size(), kPieceSize)) return false;
  const auto id = find_id();
  if (!id) return false;
  const auto read_piece = [&](std::size_t offset, std::size_t /*size*/) {
    return Link().Ask(command, FollowedBy(*id, address + offset));
  };
  return buffer.empty() ||
         CopyOut(ReadInChunks(buffer.size(), {kPieceSize, kPieceSize, 1}, read_piece),
                 buffer.data());
}

}  // namespace ov410::readerfront
