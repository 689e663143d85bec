#include "uhfradio/host_errors.h"

#include <algorithm>
#include <span>

#include "common/text.h"

namespace ov410::uhfradio {
namespace {

struct Error {
  std::uint8_t code;
  const char* text;
};

constexpr Error kTagErrors[] = {
    {0x00, "Tag Error Code 0x00 - general error (catch-all for errors not covered by codes)"},
    {0x03,
     "Tag Error Code 0x03 - specified memory location does not exist or the PC value is not "
     "supported by the tag"},
    {0x04,
     "Tag Error Code 0x04 - specified memory location is locked and/or permalocked and is not "
     "writeable"},
    {0x0B, "Tag Error Code 0x0B - tag has insufficient power to perform the memory write"},
    {0x0F, "Tag Error Code 0x0F - tag does not support error-specific codes"},
};

constexpr std::uint8_t kBadWritePassword = 0x0F;
constexpr std::uint8_t kBadReadPassword = 0x81;

constexpr Error kMacErrors[] = {
    {0x01, "MAC error 0x01 - Verify after write failed"},
    {0x02, "MAC error 0x02 - Problem transmitting tag command"},
    {0x03, "MAC error 0x03 - CRC error on tag response to a write"},
    {0x04, "MAC error 0x04 - CRC error on the read packet when verifying the write"},
    {0x05, "MAC error 0x05 - Maximum retry's on the write exceeded"},
    {0x06, "MAC error 0x06 - Write failed"},
    {0x07, "MAC error 0x07 - Failure requesting a new tag handle"},
    {0x08, "MAC error 0x08 - RN16 Error"},
    {0x09, "MAC error 0x08 - Invalid Read Count"},
    {0x0A, "MAC error 0x0A - Error waiting for tag response, possible timeout"},
    {0x0B, "MAC error 0x0B - CRC error on tag response to a kill"},
    {0x0C, "MAC error 0x0C - Problem transmitting 2nd half of tag kill"},
    {0x0D, "MAC error 0x0D - Tag responded with an invalid handle on first kill command"},
    {0x0F, "MAC error 0x0f - Bad Access Password"},
    {0x81, "MAC error 0x81 - Bad Access password"},
    {0x82, "MAC error 0x82 - Command to tag transmission error"},
    {0x83, "MAC error 0x83 - Can't receive response"},
    {0x84, "MAC error 0x84 - Response time-out"},
    {0x85, "MAC error 0x85 - Response crc error"},
    {0x86, "MAC error 0x86 - Crc error detected during verification"},
    {0x87, "MAC error 0x87 - Maximum retry exceeded"},
    {0x88, "MAC error 0x88 - Invalid handle is responded"},
};

struct ShortText {
  std::string_view key;
  WideView text;
};

// The first key that occurs in the full text decides.
constexpr ShortText kShortTexts[] = {
    {"Tag Error Code 0x00", TEXT("Other Error")},
    {"Tag Error Code 0x03", TEXT("Memory Overrun")},
    {"Tag Error Code 0x04", TEXT("Memory Locked")},
    {"Tag Error Code 0x0B", TEXT("Insufficient Tag Power")},
    {"Tag Error Code 0x0F", TEXT("Non-specific Error")},
    {kNoAnswerText, TEXT("Access Timeout")},
    {kBadCrcText, TEXT("Access Timeout")},
    {"MAC error 0x0f", TEXT("Bad Access Password")},
    {"MAC error 0x81", TEXT("Bad Access Password")},
    {"MAC error 0x87", TEXT("Access Timeout")},
    {"MAC error 0x", TEXT("Not Detect")},
    {"command terminated by 0x031a", TEXT("Check Antenna")},
    {"command terminated by 0x0305", TEXT("Try after cooled")},
    {"command terminated by 0x", TEXT("Not Detect")},
};

const char* FindText(std::span<const Error> errors, std::uint8_t code) {
  const auto found = std::ranges::find(errors, code, &Error::code);
  return found == errors.end() ? nullptr : found->text;
}

}  // namespace

std::string CommandErrorText(std::uint32_t status) {
  return Format("command terminated by 0x%04x", status);
}

std::string TagErrorText(std::uint8_t code) {
  const char* text = FindText(kTagErrors, code);
  return text ? text : Format("Tag Error Code 0x%02X - Unknown Error Code", code);
}

std::string MacErrorText(std::uint32_t code) {
  const std::uint8_t low_byte = code;
  const char* text = FindText(kMacErrors, low_byte);
  return text ? text : Format("MAC error 0x%02x - Unknown Error Code 0x%08x", low_byte, code);
}

bool IsBadPassword(std::uint32_t mac_error) {
  const std::uint8_t low_byte = mac_error;
  return low_byte == kBadWritePassword || low_byte == kBadReadPassword;
}

WideString MapHostErrorText(std::string_view text) {
  for (const ShortText& entry : kShortTexts) {
    if (text.find(entry.key) != text.npos) return WideString(entry.text);
  }
  return ToWide(text);
}

}  // namespace ov410::uhfradio
