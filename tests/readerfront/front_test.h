// A terminal with a reader module of any kind behind COM8.
#pragma once

#include <ov410/rfgate.h>

#include <memory>
#include <string>
#include <vector>

#include "common/hex.h"
#include "common/lock.h"
#include "common/registry_key.h"
#include "simulator/host_radio/pzdrfid_radio.h"
#include "simulator/kwan_module.h"
#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/process.h"

namespace ov410::test {

inline constexpr int kReaderPort = 8;
inline const std::string kFirstTag = "3000303402420C41000000000001";

// A legacy reply: the family, operation and data between a length byte and the plain CRC.
inline Bytes LegacyReply(const std::string& body) {
  Bytes frame = Bytes{0} + Hex(body);
  frame[0] = frame.size() + 2;
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : frame) {
    for (int bit = 7; bit >= 0; --bit)
      crc = crc << 1 ^ ((crc >> 15 ^ byte >> bit) & 1 ? 0x1021 : 0);
  }
  AppendBigEndian(frame, crc);
  return frame;
}

inline Bytes StxReply(const std::string& letters, const std::string& status_and_data) {
  const Bytes payload = Ascii(letters) + Hex(status_and_data);
  const Bytes checked = Bytes{0xFF, 0x01, static_cast<BYTE>(payload.size())} + payload;
  BYTE check = 0;
  for (const BYTE byte : checked) check ^= byte;
  return Hex("02") + checked + Bytes{check, 0x03};
}

inline Bytes TildeReply(const Bytes& payload) {
  return Bytes{'~', static_cast<BYTE>(payload.size())} + payload + Ascii("}");
}

inline Bytes TildeData(const std::string& digits) {
  BYTE check = 0xA0;
  for (const char digit : digits) check ^= digit;
  return TildeReply(Hex("A0") + Ascii(digits) + Bytes{check});
}

// Kinds are named by their letters in the registry.
class FrontTest : public TerminalTest {
 protected:
  // The module answers what connecting and reading need, and a reading finds at least one tag.
  void Fit(char kind) {
    if (kind == 'n') return InstallBesideApplication("PZDRFID");
    if (kind == 'm') {
      kwan_ = simulator::KwanModule::AttachTo(kReaderPort);
      return InstallBesideApplication("NORBELRFID");
    }
    device_ = simulator::ScriptedDevice::AttachTo(kReaderPort);
    if (kind == 'A') {
      device_->Always(Hex("05 00 00 D8 93"), LegacyReply("00 00 56 31"));
      start_request_ = Hex("07 20 1E 00");
      tag_frame_ = LegacyReply("20 1E" + kFirstTag + "AAAA");
    } else if (kind == 'M') {
      device_->Always(Hex("02 01 FF 04 46 56 00 00 EA 03"), StxReply("fv", "01 56 32"));
      device_->Always(Ascii("HS"), StxReply("hs", "01"));
      device_->Always(Ascii("AC") + Hex("00 FF"), StxReply("ac", "01"));
      start_request_ = Ascii("AC") + Hex("50 01");
      tag_frame_ = StxReply("ac", "01 50 00 00" + kFirstTag);
    } else {
      device_->Always(Hex("7E 03 6D 61 0C 7D 23"), TildeReply(Ascii("np25v1037")));
      start_request_ = Ascii("`g");
      tag_frame_ = TildeData(kFirstTag);
    }
    device_->Always(start_request_, tag_frame_ + tag_frame_, 900);
  }

  static void Remember(char kind) {
    auto key = RegistryKey::Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\RFID");
    key.SetString(u"FLAG", std::u16string(1, kind));
    key.SetString(u"PORT", u"COM8:");
    key.SetDword(u"BAUDRATE", kind == 'A' ? 9600 : 115200);
  }

  static void OnTag(const BYTE* id, int length) {
    {
      const Lock lock(tags_lock_);
      tags_.push_back(ToHex({id, id + length}));
    }
    if (during_report_) during_report_();
  }

  static std::vector<std::string> TakeTags(DWORD milliseconds) {
    PumpFor(milliseconds);
    const Lock lock(tags_lock_);
    return std::exchange(tags_, {});
  }

  static inline void (*during_report_)() = nullptr;

  std::shared_ptr<simulator::ScriptedDevice> device_;
  std::shared_ptr<simulator::KwanModule> kwan_;
  Bytes start_request_;
  Bytes tag_frame_;

 private:
  static inline CriticalSection tags_lock_;
  static inline std::vector<std::string> tags_;
};

// For the programs that are linked with rfgate.
class ConnectedTest : public FrontTest {
 protected:
  void Connect(char kind, int code = 4) {
    Fit(kind);
    Remember(kind);
    rfSetProtocol(code);
    ASSERT_EQ(rfConnection(), 1);
    if (device_) device_->TakeWritten();
  }

  void TearDown() override { rfDisConnection(); }
};

inline auto AllKinds() { return testing::Values('A', 'M', 'N', 'm', 'n'); }

inline std::string KindName(const testing::TestParamInfo<char>& kind) {
  const char* const names[] = {"Legacy", "Stx", "Tilde", "Kwan", "HostRadio"};
  return names[std::string("AMNmn").find(kind.param)];
}

}  // namespace ov410::test
