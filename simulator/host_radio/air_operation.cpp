#include "simulator/host_radio/air_operation.h"

#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "common/host_packets.h"
#include "common/stopwatch.h"

namespace ov410::simulator {
namespace {

constexpr DWORD kRoundTime = 10;
constexpr DWORD kTimeToEnd = 1;
constexpr RfidStatus kCancelled = -9990;

constexpr std::uint32_t kAccessCommand = 0x10;
constexpr std::uint32_t kAlarmCommand = 0x25;
constexpr std::uint32_t kSignal = 0x0010'6400;  // Readings of 100 and 180.
constexpr std::uint32_t kCarrierOnChannel1 = 0x0001'0001;

constexpr std::uint8_t kFailedFlag = 0x01;
constexpr std::uint8_t kTagErrorFlag = 0x02;
constexpr std::uint8_t kTimedOutFlag = 0x04;
constexpr std::uint8_t kBadPasswordError = 0x0F;

Bytes Packet(std::uint16_t type, std::uint8_t flags, std::initializer_list<std::uint32_t> fields,
             ByteView data = {}) {
  constexpr std::uint8_t kVersion = 1;
  const std::size_t padding = (4 - data.size() % 4) % 4;
  Bytes packet = {kVersion, static_cast<std::uint8_t>(flags | padding << 6)};
  AppendLittleEndian(packet, type);
  AppendLittleEndian<std::uint16_t>(packet, fields.size() + (data.size() + padding) / 4);
  AppendLittleEndian<std::uint16_t>(packet, 0);
  for (const std::uint32_t field : fields) AppendLittleEndian(packet, field);
  Append(packet, data);
  packet.resize(packet.size() + padding);
  return packet;
}

Bytes TagPacket(ByteView reply) {
  return Packet(InventoryPacket::kType, 0, {GetTickCount(), kSignal, 0}, reply);
}

Bytes AccessPacket(std::uint8_t command, const TagAccess& access) {
  const auto packet = [command](std::uint8_t flags, std::uint32_t tag_error, ByteView data) {
    return Packet(TagAccessPacket::kType, flags, {GetTickCount(), tag_error << 8 | command, 0},
                  data);
  };
  if (access.outcome == TagOutcome::kDone) return packet(0, 0, access.data);
  if (const auto code = TagErrorCode(access.outcome)) {
    return packet(kFailedFlag | kTagErrorFlag, *code, {});
  }
  if (access.outcome == TagOutcome::kBadPassword) {
    return packet(kFailedFlag, 0, Bytes{kBadPasswordError});
  }
  return packet(kFailedFlag | kTimedOutFlag, 0, {});
}

// An operation while it runs, with the settings that the radio had at its start.
class Run {
 public:
  // Says whether the operation has what it came for.
  using Round = std::function<bool(Run&)>;

  Run(const AirOperation& operation, RadioState settings)
      : operation_(operation), settings_(std::move(settings)) {}

  RfidStatus Perform(std::uint32_t command, const Round& round) {
    Send(Packet(CommandBeginPacket::kType, 0, {command, GetTickCount()}));
    for (std::uint32_t cycle = 0; HasCyclesAfter(cycle) && GoesOn(); ++cycle) {
      Send(Packet(CarrierPacket::kType, 0, {GetTickCount(), 0, kCarrierOnChannel1}));
      Sleep(IsTimed() ? std::min(kRoundTime, clock_.LeftOf(settings_.port.dwell_time))
                      : kRoundTime);
      if (IsInterrupted() || round(*this)) break;
    }
    const bool interrupted = IsInterrupted();
    if (interrupted) Sleep(kTimeToEnd);
    if (!operation_.radio.State().attached) return HostRadio::kFailure;
    Send(Packet(CommandEndPacket::kType, 0, {GetTickCount(), 0}));
    return interrupted ? kCancelled : RFID_OK;
  }

  RfidStatus Replay(ByteView buffer) {
    Sleep(kRoundTime);
    Send(buffer);
    return RFID_OK;
  }

  void Send(ByteView buffer) {
    const RfidCommonParameters& common = operation_.common;
    if (common.callback(operation_.handle, buffer.size(), buffer.data(), common.context) != 0) {
      callback_asked_to_end_ = true;
    }
  }

  bool GoesOn() const {
    return !IsInterrupted() && (!IsTimed() || clock_.Elapsed() < settings_.port.dwell_time);
  }

  // The criterion picks tags only if it is sent and the query then asks for the selected ones.
  SelectMask mask() const {
    const bool selecting = operation_.select && settings_.group.selection == RFID_SELECTED_TAGS;
    return selecting ? settings_.criterion : SelectMask{};
  }

 private:
  bool IsLimited() const { return settings_.operation_mode != RFID_MODE_CONTINUOUS; }
  bool IsTimed() const { return IsLimited() && settings_.port.dwell_time != 0; }

  bool HasCyclesAfter(std::uint32_t used) const {
    const std::uint32_t cycles = settings_.port.inventory_cycles;
    return !IsLimited() || cycles == 0 || used < cycles;
  }

  bool IsInterrupted() const {
    bool interrupted = callback_asked_to_end_;
    operation_.radio.Change([&](const RadioState& state) {
      interrupted |= state.asked_to_end || !state.open || !state.attached;
    });
    return interrupted;
  }

  const AirOperation& operation_;
  const RadioState settings_;
  const Stopwatch clock_;
  bool callback_asked_to_end_ = false;
};

RfidStatus RunRounds(const AirOperation& operation, std::uint32_t command,
                     const Run::Round& round) {
  HostRadio::Values values = {operation.common.tag_stop_count, operation.select};
  values.insert(values.end(), operation.values.begin(), operation.values.end());

  std::optional<Run> run;
  std::optional<Bytes> script;
  operation.radio.Call(operation.function, operation.handle, values, [&](RadioState& state) {
    if (std::exchange(state.busy, true)) return;
    state.asked_to_end = false;
    if (!state.scripted_operations.empty()) {
      script = std::move(state.scripted_operations.front());
      state.scripted_operations.pop_front();
    }
    run.emplace(operation, state);
  });
  if (!run) return HostRadio::kFailure;

  const RfidStatus status = script ? run->Replay(*script) : run->Perform(command, round);
  operation.radio.Change([](RadioState& state) { state.busy = false; });
  return status;
}

}  // namespace

RfidStatus RunInventory(const AirOperation& operation) {
  std::uint64_t tags = 0;
  return RunRounds(operation, CommandBeginPacket::kInventoryCommand, [&](Run& run) {
    for (const Bytes& reply : TheTagField().Inventory(run.mask())) {
      run.Send(TagPacket(reply));
      if (++tags == operation.common.tag_stop_count || !run.GoesOn()) return true;
    }
    return false;
  });
}

RfidStatus RunAccess(const AirOperation& operation, std::uint8_t command,
                     const std::function<TagAccess(const SelectMask&)>& access) {
  return RunRounds(operation, kAccessCommand, [&](Run& run) {
    const TagAccess result = access(run.mask());
    if (result.tag.empty()) return false;
    Bytes buffer = TagPacket(result.tag);
    Append(buffer, AccessPacket(command, result));
    run.Send(buffer);
    return true;
  });
}

RfidStatus RunAlarmScan(const AirOperation& operation) {
  constexpr std::uint32_t kAlarmPattern = 0xA55A'A55A;
  return RunRounds(operation, kAlarmCommand, [&](Run& run) {
    if (operation.radio.State().eas_armed) {
      run.Send(Packet(EasAlarmPacket::kType, 0, {GetTickCount(), kAlarmPattern, kAlarmPattern}));
    }
    return false;
  });
}

}  // namespace ov410::simulator
