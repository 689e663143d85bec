// What each protocol code adds to the legacy reader.

#include <algorithm>

#include "common/stopwatch.h"
#include "readerfront/chunked_transfer.h"
#include "readerfront/legacy/legacy_commands.h"
#include "readerfront/legacy/legacy_tag_reader.h"
#include "readerfront/protocol_code.h"
#include "readerfront/tag_records.h"

namespace ov410::readerfront {
namespace {

using namespace legacy_command;

// Copies no more than the reply holds, the caller asked for, or the tag has.
bool CopyUpTo(const std::optional<Bytes>& data, int length, std::size_t limit, BYTE* buffer) {
  return data &&
         CopyOut(ByteView(*data).first(std::min({data->size(), SizeOf(length), limit})), buffer);
}

class LegacyP1Reader final : public LegacyTagReader {
 public:
  explicit LegacyP1Reader(ModulePort& port)
      : LegacyTagReader(port, {Inventory(kFamily1), kP1WriteId, kP1ReadId}) {}

  bool WriteData(int address, ByteView data) override {
    return WritePieces(kP1WritePiece, address, data);
  }

  bool WriteUserData(const BYTE* data, int length) override {
    return WriteData(kUserDataAddress, {data, SizeOf(length)});
  }

  bool ReadData(const BYTE* id, bool long_id, std::span<BYTE> buffer) override {
    const ByteView given = IdAt(id, long_id);
    return ReadPieces(kP1ReadPiece, kUserDataAddress, buffer,
                      [&] { return Bytes(given.begin(), given.end()); });
  }

  bool ReadUserData(BYTE* buffer, int length) override {
    return ReadPieces(kP1ReadPiece, kUserDataAddress, {buffer, SizeOf(length)},
                      [&] { return Link().AskForId(kP1ReadIdForData); });
  }

  bool LockByte(std::uint8_t value) override { return WriteToTagInField(kP1LockByte, value); }
  bool LockBlock(std::uint8_t value) override { return WriteToTagInField(kP1LockBlock, value); }

  bool ReadUserDataThread(TagCallback callback) override {
    PrepareReading(nullptr, nullptr);
    StartReading(Reading::kUserData,
                 [this, callback](const StopSignal& stop) { UserDataThread(stop, callback); });
    return true;
  }

  bool StopUserDataThread() override {
    RequestEndOf(Reading::kUserData);
    return true;
  }

 private:
  static constexpr std::uint8_t kUserDataAddress = 22;
  static constexpr std::size_t kReportedDataSize = 3;

  // The reader would go on trying a write that has failed.
  bool ExecTagWrite(const LegacyCommand& command, ByteView arguments) override {
    const bool written = Command(command, arguments);
    if (!written) Stop();
    return written;
  }

  void UserDataThread(const StopSignal& stop, TagCallback callback) {
    LegacyLink link(port());
    while (!stop.Requested() && port().IsOpen()) {
      const Stopwatch round;
      auto report = link.AskForId(kP1FindTag);
      const auto data = report && !stop.Requested()
                            ? link.Ask(kP1ReadPiece, FollowedBy(*report, kUserDataAddress))
                            : std::nullopt;
      if (callback && data && data->size() >= kReportedDataSize) {
        Append(*report, ByteView(*data).first(kReportedDataSize));
        stop.CallApplication([&] { callback(report->data(), static_cast<int>(report->size())); });
      }

      // Only a round on a port that fails is quicker than this.
      if (const DWORD pause = round.LeftOf(kPauseAfterFailure)) stop.Sleep(pause);
    }
  }
};

class LegacyP2Reader final : public LegacyTagReader {
 public:
  explicit LegacyP2Reader(ModulePort& port)
      : LegacyTagReader(port, {Inventory(kFamily2), kP2WriteId, kP2ReadId}) {}

  bool WriteID(const BYTE* id, bool /*long_id*/) override {
    return LegacyTagReader::WriteID(id, false);
  }

  bool WriteData(int address, ByteView data) override {
    return WritePieces(kP2WritePiece, address, data);
  }

  bool ReadAddressUserData(BYTE address, std::span<BYTE> buffer) override {
    return ReadPieces(kP2ReadPiece, address, buffer, [&] { return Link().AskForId(kP2ReadId); });
  }

  // The caller's buffer has room for the blocks it asked for, however many the reader sends.
  bool ReadNBlockData(BYTE first, BYTE count, BYTE* buffer, BYTE& length) override {
    const auto data = Link().Ask(kP2ReadBlocks, Bytes{first, count});
    if (!data) return false;
    const ByteView kept = ByteView(*data).first(std::min(data->size(), count * kBlockSize));
    length = static_cast<BYTE>(kept.size());
    return CopyOut(kept, buffer);
  }

 private:
  // A block of this family is a piece of the piecewise reads and writes.
  static constexpr std::size_t kBlockSize = kPieceSize;
};

class LegacyP4Reader final : public LegacyTagReader {
 public:
  explicit LegacyP4Reader(ModulePort& port)
      : LegacyTagReader(port, {Inventory(kFamilyGen2), kP4WriteId, kP4ReadId}) {}

  bool ReadID(BYTE* id, int& long_id) override {
    const bool found = LegacyTagReader::ReadID(id, long_id);
    Stop();
    return found;
  }

  bool WriteUserMemory(const BYTE* data, int block) override {
    if (block < 0 || block > UINT8_MAX) return false;
    Bytes arguments = {static_cast<std::uint8_t>(block)};
    Append(arguments, {data, kPieceSize});
    return ExecTagWrite(kP4WriteUserBlock, arguments);
  }

  bool WriteUserData(const BYTE* data, int length) override {
    if (length < 1) return true;
    return SizeOf(length) <= kBankSize &&
           WriteInChunks({data, SizeOf(length)}, {kPieceSize, kPieceSize, 1},
                         [&](std::size_t offset, ByteView piece) {
                           return WriteUserMemory(piece.data(), offset / kWordSize);
                         });
  }

  bool ReadUserData(BYTE* buffer, int length) override {
    return CopyUpTo(ReadBank(kUserBank), length, kBankSize, buffer);
  }

  int ReadCode(TagAddress address, BYTE* code) override {
    if (address == kTidAddress) {
      const auto tid = IsConnected() ? ReadBank(kTidBank) : std::nullopt;
      return CopyOut(tid, code) ? static_cast<int>(tid->size()) : -1;
    }
    const std::size_t offset = address.word * kWordSize;
    const auto passwords = ReadBank(kReservedBank);
    if (!passwords || passwords->size() < offset + kCodeSize) return -1;
    CopyOut(ByteView(*passwords).subspan(offset, kCodeSize), code);
    return kCodeSize;
  }

  bool WriteCode(TagAddress address, const Password& password) override {
    return ExecTagWrite(address == kKillPasswordAddress ? kP4WriteKillCode : kP4WriteAccessCode,
                        password);
  }

  bool ChangeLock(LockArea area, LockAction action, const Password& password) override {
    if (area == kEpcArea) return ExecTagWrite(action == kLock ? kP4LockId : kP4UnlockId, password);
    return ExecTagWrite(action == kLock ? kP4LockBank : kP4UnlockBank,
                        FollowedBy(password, kUserBank));
  }

  bool LockMemoryBank(std::uint8_t bank, const Password& password) override {
    return ExecTagWrite(kP4LockBank, FollowedBy(password, bank));
  }

  bool KillTag(const Password& password) override { return ExecTagWrite(kP4Kill, password); }

 private:
  static constexpr std::size_t kBankSize = 24;

  // No more than a bank holds, whatever length the reader announces: the callers' buffers are
  // sized for a bank.
  std::optional<Bytes> ReadBank(std::uint8_t bank) {
    const auto data = Link().Ask(kP4ReadBank, Bytes{bank});
    Stop();
    if (!data) return std::nullopt;
    Bytes content = ShiftBitsLeft(*data);
    content.resize(std::min(kBankSize, content.size()));
    return content;
  }
};

class LegacyP8Reader final : public LegacyTagReader {
 public:
  explicit LegacyP8Reader(ModulePort& port)
      : LegacyTagReader(port, {Inventory(kFamily8), kP8WriteId, kP8ReadId}) {}

  bool ChangeLock(LockArea area, LockAction action, const Password& password) override {
    return area == kEpcArea && action == kLock && WriteToTagInField(kP8LockId, password[0]);
  }
};

class LegacyP16Reader final : public LegacyTagReader {
 public:
  explicit LegacyP16Reader(ModulePort& port)
      : LegacyTagReader(port, {Inventory(kFamily16), kP16WriteId, kP16ReadId}) {}

  bool WriteUserData(const BYTE* data, int length) override {
    if (length < 0 || SizeOf(length) > kUserDataSize) return false;
    Bytes padded(kUserDataSize);
    std::copy_n(data, length, padded.begin());
    return ExecTagWrite(kP16WriteUserData, padded);
  }

  bool ReadUserData(BYTE* buffer, int length) override {
    return CopyUpTo(Link().Ask(kP16ReadUserData), length, kUserDataSize, buffer);
  }

 private:
  static constexpr std::size_t kUserDataSize = 12;
};

// Any protocol.
class LegacyP32Reader final : public LegacyTagReader {
 public:
  explicit LegacyP32Reader(ModulePort& port)
      : LegacyTagReader(port, {kP32Inventory, std::nullopt, std::nullopt}) {}

  bool WriteID(const BYTE* id, bool long_id) override {
    return std::ranges::any_of(kP32WriteIdTries, [&](const LegacyCommand& command) {
      return ExecTagWrite(command, IdAt(id, long_id));
    });
  }

  bool SetSensitivity(std::uint8_t value, int protocol) override {
    for (const auto [code, family] : ProtocolFamilies()) {
      if (code == protocol) return SetSensitivityOf(family, value);
    }
    return false;
  }

  bool SetWritePowerLevel(std::uint8_t /*level*/) override { return false; }
  bool SetPortalIDsFilter(std::uint8_t /*filter*/) override { return false; }
};

// The application speaks the reader's protocol itself.
class LegacyP64Reader final : public LegacyReader {
 public:
  explicit LegacyP64Reader(ModulePort& port) : LegacyReader(port, PowerScale::kRaw) {}

  bool AppToReader(std::span<BYTE> bytes, TagCallback callback) override {
    if (IsReadingCommand(bytes)) return StartRawReading(bytes, callback);
    if (!IsBusyWith(Reading::kTags)) {
      FinishStoppedReading();
      return port().Write(bytes);
    }
    if (bytes.empty() || bytes[0] != kStopByte) return false;
    RequestEndOf(Reading::kTags);
    return true;
  }

  bool ReaderToApp(std::span<BYTE> buffer, int& length) override {
    FinishStoppedReading();
    const Bytes received = port().Receive([](ByteView) { return true; }, buffer.size());
    if (received.empty()) return false;
    length = static_cast<int>(received.size());
    return CopyOut(received, buffer.data());
  }

  // The application gets frames, not tags.
  void TagIDMessageReturn(BYTE* /*buffer*/) override {}
  void SetDuplicationCheck(int /*on*/) override {}

 private:
  bool StartRawReading(std::span<BYTE> frame, TagCallback callback) {
    if (!callback || frame.size() < kShortestLegacyFrame || frame.size() > kLongestLegacyFrame) {
      return false;
    }
    PrepareReading(callback, nullptr);
    SealLegacyFrame(frame);
    StartPortalRead(frame, [this](const StopSignal& stop, ByteView reply) {
      return ReportFromThread(stop, reply);
    });
    return true;
  }
};

std::shared_ptr<LegacyReader> NewReader(int code, ModulePort& port) {
  switch (code) {
    case kProtocol1:
      return std::make_shared<LegacyP1Reader>(port);
    case kProtocol2:
      return std::make_shared<LegacyP2Reader>(port);
    case kProtocolGen2:
      return std::make_shared<LegacyP4Reader>(port);
    case kProtocol8:
      return std::make_shared<LegacyP8Reader>(port);
    case kProtocol16:
      return std::make_shared<LegacyP16Reader>(port);
    case kProtocolAny:
      return std::make_shared<LegacyP32Reader>(port);
    case kProtocolPassThrough:
      return std::make_shared<LegacyP64Reader>(port);
    default:
      return nullptr;
  }
}

}  // namespace

std::shared_ptr<LegacyReader> LegacyReader::ForProtocol(int code, ModulePort& port) {
  auto reader = NewReader(code, port);
  if (reader) reader->SetProtocolCode(code);
  return reader;
}

}  // namespace ov410::readerfront
