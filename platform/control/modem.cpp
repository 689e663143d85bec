#include "platform/control/modem.h"

#include <ov410/ov410lib.h>

#include <algorithm>
#include <array>
#include <string>

#include "common/device/board.h"
#include "common/device/configuration.h"
#include "common/device/controls.h"
#include "common/device/settings.h"
#include "common/lock.h"
#include "common/registry_key.h"
#include "common/text.h"
#include "platform/control/phone_number_query.h"

namespace ov410::platform {
namespace {

// In milliseconds.
constexpr DWORD kDirectStartTime = 200;
constexpr DWORD kStartTimeBeforeHandOver = 4000;
constexpr DWORD kPhoneDialUpTime = 3500;
constexpr DWORD kPhoneAnswerTime = 70;

constexpr WCHAR kModemKey[] = TEXT("ControlPanel\\CDMA");
constexpr WCHAR kPhoneNumberName[] = TEXT("PhoneNo");
constexpr std::size_t kPhoneNumberBufferSize = kTextSettingBytes / sizeof(WCHAR);
constexpr std::size_t kShortestPhoneNumber = 2;

// The lParam of MSG_PHONE_UI_COMMAND.
enum class PhoneCommand : LPARAM {
  kModemIsOn = 1,
  kSwitchOn = 2,
  kSwitchOff = 3,
  kReportNumber = 10,
  kDial = 11,
};

constexpr WCHAR kPhoneApplicationTitle[] = TEXT("Phone UI");

// The boards on which the library drives the modem itself, whatever else runs.
bool BoardIgnoresPhoneApplication() {
  return BoardIsOneOf({TEXT("OB"), TEXT("OG"), TEXT("OH"), TEXT("OK")});
}

// A phone application that runs on a board where it counts dials and reports the subscriber
// number for the library. Whether it also switches the modem is for the module values to say.
class PhoneApplication {
 public:
  // Reads which board this is and, where the phone application counts, looks for its window.
  static PhoneApplication Find() {
    if (BoardIgnoresPhoneApplication()) return PhoneApplication(nullptr);
    return PhoneApplication(FindWindowW(nullptr, kPhoneApplicationTitle));
  }

  // Whether the library hands dialling and the number query to the phone application.
  bool TakesRequests() const { return window_ != nullptr; }

  // Whether the library also leaves switching the modem to it, as the module values may ask.
  bool OwnsModem() const {
    return TakesRequests() && HasExtendedRules() && ModuleValue(module_value::kPhoneOwnsModem) == 1;
  }

  // A command without a text carries its own number twice.
  void Post(PhoneCommand command, const WCHAR* text = nullptr) const {
    const auto number = static_cast<LPARAM>(command);
    PostMessageW(window_, MSG_PHONE_UI_COMMAND, text ? reinterpret_cast<WPARAM>(text) : number,
                 number);
  }

 private:
  explicit PhoneApplication(HWND window) : window_(window) {}

  HWND window_;
};

// The phone application reads the number from here when it comes to the message.
struct {
  CriticalSection lock;
  std::array<WCHAR, 130> number{};
} last_call;

void SelectModemUart() {
  constexpr int kModem = 1;
  SelectExternalUart(kModem);
}

int QueryModem() { return Board().Query(ControlCode::kModemPower, kQueryState); }

void HandModemOver(const PhoneApplication& phone) {
  const bool was_on = QueryModem();
  SelectModemUart();
  if (!was_on) {
    PowerModem(true);
    Sleep(kStartTimeBeforeHandOver);
  }
  phone.Post(PhoneCommand::kSwitchOn);
}

void CopyStoredPhoneNumber(WCHAR* buffer) {
  const auto stored = RegistryKey::Open(HKEY_CURRENT_USER, kModemKey)
                          .GetString(kPhoneNumberName, kTextSettingBytes);
  if (stored) CopyText(*stored, buffer, kPhoneNumberBufferSize);
}

bool HoldsPhoneNumber(const WCHAR* buffer) {
  return TextAt(buffer, kPhoneNumberBufferSize).size() >= kShortestPhoneNumber;
}

}  // namespace

int PowerModem(bool on) { return Board().Switch(ControlCode::kModemPower, on); }

void SwitchModem(int on) {
  SelectModemUart();
  const auto phone = PhoneApplication::Find();
  if (phone.OwnsModem()) {
    if (on == 1) {
      HandModemOver(phone);
    } else {
      phone.Post(PhoneCommand::kSwitchOff);
    }
  } else if (on == 1) {
    PowerModem(true);
    SelectModemUart();
    Sleep(kDirectStartTime);
  } else if (on != 0 || !phone.TakesRequests()) {
    PowerModem(false);  // A plain 0 leaves the modem to a phone application that takes requests.
  }
}

void PrepareModemForDialUp() {
  SwitchModem(1);
  if (PhoneApplication::Find().OwnsModem()) Sleep(kPhoneDialUpTime);
}

int ReportModemState() {
  const int state = QueryModem();
  const auto phone = PhoneApplication::Find();
  if (state != 0 && phone.OwnsModem()) phone.Post(PhoneCommand::kModemIsOn);
  return state;
}

int DialVoiceCall(const WCHAR* number) {
  if (!number) return 0;
  const Lock lock(last_call.lock);
  decltype(last_call.number) padded{};  // `number` may be the very buffer that it replaces.
  std::ranges::copy(TextAt(number, padded.size() - 1), padded.begin());
  last_call.number = padded;

  WriteTextSetting(TEXT("ControlPanel\\CallNo"), TEXT("CallNo"), last_call.number.data());
  const int state = QueryModem();
  if (const auto phone = PhoneApplication::Find(); phone.TakesRequests()) {
    phone.Post(PhoneCommand::kDial, last_call.number.data());
  }
  return state;
}

void ReadPhoneNumber(WCHAR* buffer) {
  if (!buffer) return;
  std::fill_n(buffer, TextAt(buffer, kPhoneNumberBufferSize).size(), 0);

  if (const auto phone = PhoneApplication::Find(); phone.TakesRequests() && QueryModem() != 0) {
    phone.Post(PhoneCommand::kReportNumber, buffer);
    Sleep(kPhoneAnswerTime);
    CopyStoredPhoneNumber(buffer);
    return;
  }
  CopyStoredPhoneNumber(buffer);
  if (HoldsPhoneNumber(buffer)) return;

  SelectModemUart();
  if (QueryModem() == 0) PowerModem(true);
  if (const auto number = AskModemForPhoneNumber()) {
    CopyText(*number, buffer, kPhoneNumberBufferSize);
    if (HoldsPhoneNumber(buffer)) WriteTextSetting(kModemKey, kPhoneNumberName, buffer);
  }
}

}  // namespace ov410::platform
