#pragma once

#include <cstdint>
#include <optional>

#include "readerfront/legacy/legacy_reader.h"

namespace ov410::readerfront {

// The commands by which the protocol codes differ in what they all do.
struct LegacyProtocol {
  LegacyCommand inventory;
  std::optional<LegacyCommand> write_id;
  std::optional<LegacyCommand> read_id;
};

// The legacy reader under a code for which the library itself speaks to the tags: any but 64.
class LegacyTagReader : public LegacyReader {
 public:
  HANDLE GetPortHandle() override { return port().handle(); }
  bool SetPortalIDsFilter(std::uint8_t filter) override;
  bool SetSensitivity(std::uint8_t value, int protocol) override;
  bool EnableClass1ChipChoice(std::uint8_t value) override;
  bool EnableOutputDelay(std::uint8_t value) override;
  bool EnablePulseShapingControl(std::uint8_t value) override;

  bool ReadPortalID(TagCallback callback, int parameter) override;
  bool ReadPortalIDHWND(HWND window, int parameter) override;
  bool ReadMultiPortalID(TagCallback callback, HWND window, int protocols) override;
  bool StopPortalID() override;

  bool WriteID(const BYTE* id, bool long_id) override;
  bool ReadID(BYTE* id, int& long_id) override;

 protected:
  // Codes 1 and 2 move memory in pieces of this size, and code 4 writes it so.
  static constexpr std::size_t kPieceSize = 8;

  LegacyTagReader(ModulePort& port, const LegacyProtocol& protocol);

  static ByteView IdAt(const BYTE* id, bool long_id) {
    return {id, long_id ? kLongIdSize : kShortIdSize};
  }

  // Every command that changes a tag goes through here.
  virtual bool ExecTagWrite(const LegacyCommand& command, ByteView arguments);

  // For a command whose arguments are the ID of the tag in the field and one byte.
  bool WriteToTagInField(const LegacyCommand& command, std::uint8_t value);

  bool WritePieces(const LegacyCommand& command, int address, ByteView data);

  // `find_id` names the tag; it is not called for a transfer that is refused.
  bool ReadPieces(const LegacyCommand& command, int address, std::span<BYTE> buffer,
                  const std::function<std::optional<Bytes>()>& find_id);

  bool SetSensitivityOf(std::uint8_t family, std::uint8_t value);

 private:
  bool ReadOneProtocol(TagCallback callback, HWND window, int parameter);
  void MultiPortalReadThread(const StopSignal& stop, int protocols);
  void ServeFamily(const StopSignal& stop, std::uint8_t family);
  bool ReportFrame(const StopSignal& stop, ByteView frame);

  const LegacyProtocol protocol_;
};

// `bytes` with one more at the end.
Bytes FollowedBy(ByteView bytes, std::uint8_t last);

}  // namespace ov410::readerfront
