#include "readerfront/legacy/legacy_link.h"

namespace ov410::readerfront {
namespace {

constexpr DWORD kReplyDelay = 300;
constexpr std::uint8_t kStatusSuccess = 0;

}  // namespace

bool LegacyLink::Send(const LegacyCommand& command, ByteView arguments) {
  return port_.Write(BuildLegacyCommand(command, arguments));
}

std::optional<Bytes> LegacyLink::Ask(const LegacyCommand& command, ByteView arguments) {
  return Send(command, arguments) ? ReadLegacyReply(command) : std::nullopt;
}

std::optional<Bytes> LegacyLink::AskForId(const LegacyCommand& command) {
  const auto data = Ask(command);
  const auto id = data ? IdInData(command.family, *data) : std::nullopt;
  if (!id) return std::nullopt;
  return Bytes(id->begin(), id->end());
}

bool LegacyLink::Stop() {
  return port_.Write({&kStopByte, 1}) &&
         ReadLegacyReply({kReaderFamily, kStopByte, ReplyKind::kAcknowledge});
}

std::optional<Bytes> LegacyLink::ReadLegacyReply(const LegacyCommand& command) {
  Sleep(kReplyDelay);
  const Bytes received = port_.Receive(
      [&](ByteView so_far) { return FindLegacyReply(command, so_far).data.has_value(); });
  const auto [data, met_bad_frame] = FindLegacyReply(command, received);
  if (met_bad_frame) SetLastError(ERROR_CRC);
  if (!data || (command.reply == ReplyKind::kStatus && data->front() != kStatusSuccess)) {
    return std::nullopt;
  }
  return Bytes(data->begin(), data->end());
}

}  // namespace ov410::readerfront
