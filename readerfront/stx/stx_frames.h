// The frames of the "M" module: STX, two address bytes, a length, the payload, an XOR check and
// ETX. A request's payload is two capital letters and parameters; a reply's is the same letters in
// lower case, a status and data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace ov410::readerfront {

Bytes BuildStxFrame(std::string_view command, ByteView parameters);

// The payload of the first sound frame among the bytes.
std::optional<ByteView> FindStxPayload(ByteView received);

// The data of a reply. Nothing if it answers another command or tells of failure.
std::optional<ByteView> StxReplyData(std::string_view command, ByteView payload);

// What the data of a reply to "RB" or "WB" says was read. Nothing if the tag failed.
std::optional<ByteView> TagBlockData(ByteView data);

// Whether the module has confirmed the end of its stream of tags.
bool HoldsStopReply(ByteView received);

// Collects the frames of that stream, which may hold anything between them.
class StxTagFrameReader {
 public:
  void Append(std::uint8_t byte) { pending_.push_back(byte); }

  // The oldest complete frame, or nothing while its last byte is still on the way.
  std::optional<Bytes> Next();

 private:
  Bytes pending_;
};

// The IDs that a frame from that reader reports, as views into it.
std::vector<ByteView> IdsInStxFrame(ByteView frame);

// The frame as a line of the tag log: "0x02.0xFF. ...".
std::string StxLogLine(ByteView frame);

}  // namespace ov410::readerfront
