#include "common/device/radio_state_format.h"
#include "platform/control/phone_number_codec.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410;
using fuzz::Require;

// The input is taken both as a radio-state file and as what the modem says.
OV410_FUZZ_TARGET(input) {
  const Bytes mended = WithRadioState(input, kBluetoothRecord, true);
  Require(mended.size() == 882);
  Require(WithRadioState(mended, kBluetoothRecord, true) == mended);
  Require(WithRadioState(input, kWlanRecord, false).size() == 442);

  Require(!platform::IsPhoneNumberEcho(input) || input.size() >= 13);
  if (const auto number = platform::PhoneNumberIn(input)) {
    Require(number->size() < input.size() && number->find(u',') == number->npos);
  }
}
