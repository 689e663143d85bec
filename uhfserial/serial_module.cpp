#include "uhfserial/serial_module.h"

#include <string_view>

#include "common/battery.h"
#include "common/text.h"
#include "uhfserial/frame.h"

namespace ov410::uhfserial {
namespace {

constexpr DWORD kPauseBeforeQuery = 100;
constexpr DWORD kAnswerTime = 60;
constexpr UINT kBatteryCheckInterval = 500;

constexpr char kVersionQuery = 'v';

int FirmwareNumber(WideView version) {
  constexpr std::size_t kMaxDigits = 9;
  int number = 0;
  for (const WCHAR digit : version.substr(0, kMaxDigits)) {
    if (digit < TEXT('0') || digit > TEXT('9')) break;
    number = 10 * number + (digit - TEXT('0'));
  }
  return number;
}

}  // namespace

bool SerialModule::Open() {
  if (!link_.Open()) return false;
  firmware_ = FirmwareNumber(Query(kVersionQuery).value_or(TEXT("")));
  return true;
}

void SerialModule::Close() {
  ReplaceBatteryTimer(0);
  link_.Close();
}

bool SerialModule::Execute(const Command& command) {
  const auto frame = command.Frame();
  if (!frame) {
    link_.PostResultText("Invalid Parameter");
    return false;
  }

  link_.WakeModule();
  if (const auto refusal = command.Refusal({firmware_, BatteryPercent()})) {
    if (!refusal->empty()) link_.PostResultText(*refusal);
    return false;
  }
  if (!link_.Write(*frame)) return false;
  FollowUp(command.sequel());
  return true;
}

bool SerialModule::Stop() {
  link_.DiscardQueues();
  ReplaceBatteryTimer(0);
  const bool written = link_.Write(kStopByte);
  link_.DiscardQueues();
  link_.ForgetInput();
  return written;
}

std::optional<WideString> SerialModule::Query(int letter) {
  link_.WakeModule();
  Sleep(kPauseBeforeQuery);
  if (!link_.Write(*Command(Command::kQuery, letter).Frame())) return std::nullopt;
  Sleep(kAnswerTime);
  return link_.PeekResult();
}

// A read does not start on a low battery, but one that runs is ended only by an empty one.
void SerialModule::OnBatteryTimer() {
  if (BatteryPercent() > 0) return;
  link_.Write(kStopByte);
  link_.DiscardQueues();
  link_.PostResultText(kLowBattery);
  ReplaceBatteryTimer(0);
}

void SerialModule::FollowUp(Command::Sequel sequel) {
  switch (sequel) {
    case Command::kNothing:
      break;
    case Command::kWatchBattery:
      ReplaceBatteryTimer(SetTimer(nullptr, 0, kBatteryCheckInterval, battery_timer_procedure_));
      break;
    case Command::kPause:
      Sleep(kAnswerTime);
      break;
    case Command::kPauseAndConfirm:
      Sleep(kAnswerTime);
      link_.PostResultText("OK");
      break;
  }
}

void SerialModule::ReplaceBatteryTimer(UINT_PTR timer) {
  if (const UINT_PTR old = battery_timer_.exchange(timer)) KillTimer(nullptr, old);
}

}  // namespace ov410::uhfserial
