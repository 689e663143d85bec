// What the plain serial 1D engine speaks: lines of ANSI text, each ended by CR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "common/bytes.h"
#include "platform/control_bytes.h"
#include "platform/scanners/barcode.h"

namespace ov410::platform {

inline constexpr std::size_t kLongestLine = 511;

// The engine answers this with a line that describes its configuration.
inline constexpr std::uint8_t kConfigurationRequest[] = {kStx, 'L'};

// Whether that answer says that every barcode begins with a code-ID letter.
bool AnnouncesCodeIdLetters(ByteView reply);

// A zero byte ends the text.
Barcode Decode1DLine(ByteView line, bool code_id_letters);

// Collects lines byte by byte. One that is too long or has lost bytes is dropped up to its CR, so
// that its tail cannot pass for a barcode.
class ScanLineReader {
 public:
  // The line that this byte completes, without the CR.
  std::optional<Bytes> Add(std::uint8_t byte);

  // Bytes may have been lost here.
  void NoteGap();

  bool is_dropping() const { return dropping_; }

 private:
  Bytes line_;
  bool dropping_ = false;
};

}  // namespace ov410::platform
