// The Linux side of a check under Wine: puts a pseudo-terminal behind each COM port that the check
// needs, through the prefix's dosdevices, plays the device there from a script, and runs the
// Windows program. It fails if the program fails or did not write what the device expects.
//
//   device_peer CHECK DOSDEVICES -- COMMAND...

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/hex.h"
#include "tests/support/byte_literals.h"

namespace {

using Clock = std::chrono::steady_clock;
using ov410::Bytes;

using ov410::test::Ascii;
using ov410::test::Hex;
using ov410::test::operator+;

// A device on one port. A request is matched once the bytes written since the last match end with
// it, however the host splits its writes; steps are taken once each and in order, a standing rule
// answers whenever the next step does not match.
class ScriptedPort {
 public:
  struct Rule {
    Bytes request;
    Bytes reply;
    int delay_ms = 0;
  };

  ScriptedPort(int number, const std::filesystem::path& dosdevices)
      : number_(number), link_(dosdevices / ("com" + std::to_string(number))) {
    termios mode{};
    cfmakeraw(&mode);
    if (openpty(&far_end_, &near_end_, nullptr, &mode, nullptr) != 0) std::perror("openpty");
    fcntl(far_end_, F_SETFL, O_NONBLOCK);
    std::filesystem::remove(link_);
    std::filesystem::create_symlink(ptsname(far_end_), link_);
  }
  // The port goes with its device: a later check that opens it must not reach whatever terminal
  // has since been given the pseudo-terminal's number.
  ~ScriptedPort() {
    std::error_code ignored;
    std::filesystem::remove(link_, ignored);
  }
  ScriptedPort(const ScriptedPort&) = delete;
  ScriptedPort& operator=(const ScriptedPort&) = delete;

  void Expect(Bytes request, Bytes reply, int delay_ms = 0) {
    steps_.push_back({std::move(request), std::move(reply), delay_ms});
  }
  void Always(Bytes request, Bytes reply, int delay_ms = 0) {
    standing_.push_front({std::move(request), std::move(reply), delay_ms});
  }
  // Sends bytes of its own accord, once the step before has been taken.
  void SendAfterStep(std::size_t step, Bytes bytes, int delay_ms) {
    unprompted_[step].push_back({{}, std::move(bytes), delay_ms});
  }

  int descriptor() const { return far_end_; }

  // Leaves the terminal with XON/XOFF flow control in both directions and the usual characters,
  // as an earlier program of the host might have.
  void LeaveXonXoff() {
    constexpr cc_t kXon = 0x11;
    constexpr cc_t kXoff = 0x13;
    termios mode{};
    tcgetattr(near_end_, &mode);
    mode.c_iflag |= IXON | IXOFF;
    mode.c_cc[VSTART] = kXon;
    mode.c_cc[VSTOP] = kXoff;
    tcsetattr(near_end_, TCSANOW, &mode);
  }

  void OnReadable() {
    std::uint8_t buffer[4096];
    ssize_t count = 0;
    while ((count = read(far_end_, buffer, sizeof buffer)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        unmatched_.push_back(buffer[i]);
        written_.push_back(buffer[i]);
        Match();
      }
    }
  }

  // Sends what is due, and gives the milliseconds until the next is.
  int SendDue() {
    const auto now = Clock::now();
    while (!outgoing_.empty() && outgoing_.front().first <= now) {
      const Bytes& bytes = outgoing_.front().second;
      if (write(far_end_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror("write to the pseudo-terminal");
      }
      outgoing_.pop_front();
    }
    if (outgoing_.empty()) return -1;
    return static_cast<int>(
               std::chrono::duration_cast<std::chrono::milliseconds>(outgoing_.front().first - now)
                   .count()) +
           1;
  }

  // Whether every step was taken; says which was not.
  bool Finished() const {
    if (steps_.empty()) return true;
    std::fprintf(stderr, "COM%d: the host never wrote %s; it wrote %s\n", number_,
                 ov410::ToHex(steps_.front().request).c_str(), ov410::ToHex(written_).c_str());
    return false;
  }

 private:
  static bool EndsWith(const Bytes& bytes, const Bytes& end) {
    return bytes.size() >= end.size() && std::equal(end.rbegin(), end.rend(), bytes.rbegin());
  }

  void Match() {
    if (!steps_.empty() && EndsWith(unmatched_, steps_.front().request)) {
      Schedule(steps_.front());
      steps_.pop_front();
      ++steps_taken_;
      for (const Rule& push : unprompted_[steps_taken_]) Schedule(push);
      return;
    }
    for (const Rule& rule : standing_) {
      if (EndsWith(unmatched_, rule.request)) return Schedule(rule);
    }
  }

  void Schedule(const Rule& rule) {
    unmatched_.clear();
    auto at = outgoing_.empty() ? Clock::now() : outgoing_.back().first;
    at = std::max(at, Clock::now()) + std::chrono::milliseconds(rule.delay_ms);
    if (!rule.reply.empty()) outgoing_.emplace_back(at, rule.reply);
  }

  const int number_;
  const std::filesystem::path link_;
  int far_end_ = -1;
  int near_end_ = -1;  // Kept open, or the far end would see a hang-up while the port is closed.
  std::deque<Rule> steps_;
  std::deque<Rule> standing_;
  std::map<std::size_t, std::vector<Rule>> unprompted_;
  std::size_t steps_taken_ = 0;
  Bytes unmatched_;
  Bytes written_;
  std::deque<std::pair<Clock::time_point, Bytes>> outgoing_;
};

using Ports = std::map<int, ScriptedPort>;

// ---- The scripts ----

// A KWAN-210 module that connects, and then sends tags split into small pieces and mixed with
// noise: bytes that only look like a packet's start, unknown types, a bad CRC.
void KwanModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& port = ports.try_emplace(8, 8, dosdevices).first->second;
  port.Expect(Hex("00 00 00 00 00000000"), Hex("00 00 00 00 00500001"));
  port.Expect(Hex("01 00 00 F0 19000000"), Hex("01 00 0100 0200 0000 D2040000 00000000"));

  const auto tag = [](const std::string& id) {
    return Hex("01 00 0500 0400 0000 00000000 00000000 00000000" + id);
  };
  const Bytes end = Hex("01 00 0100 0200 0000 D2040000 00000000");
  const Bytes noises[] = {
      Hex("FF"),
      Hex("01 7E"),
      Hex("55 01 00 05"),
      Hex("01 00 0200 0000 0000"),
      Hex("01 00 0500 3F00 0000"),
      Hex("01 01 0500 0400 0000 00000000 00000000 00000000 0BAD0BAD"),
      Bytes(300, 0x01),
  };
  const std::string ids[] = {"C0FFEE01", "A1B2C3D4", "B0B0B0B0", "A1B2C3D4",
                             "C0FFEE01", "A1B2C3D4", "B0B0B0B0"};
  Bytes stream;
  for (std::size_t i = 0; i < std::size(ids); ++i) stream = stream + noises[i] + tag(ids[i]) + end;
  // The stream begins once the library has connected: a register write while connecting would
  // discard what has come.
  constexpr std::size_t kPiece = 7;
  constexpr int kConnectTime = 1000;
  for (std::size_t at = 0; at < stream.size(); at += kPiece) {
    const auto stop = stream.begin() + std::min(at + kPiece, stream.size());
    port.SendAfterStep(2, Bytes(stream.begin() + at, stop), at == 0 ? kConnectTime : 3);
  }
}

// ---- The "M" module: frames of two command letters, between 02 and 03 with an XOR check ----

Bytes StxFrame(std::uint8_t from, std::uint8_t to, const Bytes& payload) {
  constexpr std::uint8_t kStart = 0x02;
  constexpr std::uint8_t kEnd = 0x03;
  Bytes frame{kStart, from, to, static_cast<std::uint8_t>(payload.size())};
  ov410::Append(frame, payload);
  std::uint8_t check = 0;
  for (std::size_t i = 1; i < frame.size(); ++i) check ^= frame[i];
  frame.push_back(check);
  frame.push_back(kEnd);
  return frame;
}
Bytes StxRequest(std::string_view letters, std::string_view parameters) {
  return StxFrame(0x01, 0xFF, Ascii(letters) + Hex(parameters));
}
Bytes StxReply(std::string_view letters, std::string_view status_and_data) {
  return StxFrame(0xFF, 0x01, Ascii(letters) + Hex(status_and_data));
}

// An "M" module that tells its firmware version and, in each of three readings, sends two tags,
// the first three times and the second twice.
void StxModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& port = ports.try_emplace(8, 8, dosdevices).first->second;
  const Bytes version = StxReply("fv", "01" + ov410::ToHex(Ascii("V2.5")));
  const Bytes gen2_tags = StxRequest("HS", "00 00 01 0A 00 50");
  const Bytes done = StxReply("hs", "01");
  const auto tag = [](std::string_view last) {
    return StxReply("ac", "01 50 00 00 3000303402420C4100000000000" + std::string(last));
  };
  const Bytes tags = tag("1") + tag("1") + tag("2") + tag("1") + tag("2");

  port.Expect(StxRequest("FV", "00 00"), version);  // Detection.
  port.Expect(gen2_tags, done);                     // The protocol code, once detected.
  port.Expect(StxRequest("FV", "00 00"), version);
  for (int reading = 0; reading < 3; ++reading) {
    port.Expect(gen2_tags, done);
    port.Expect(StxRequest("HS", "00 00 01 13 00 20"), done);
    port.Expect(StxRequest("AC", "50 01"), tags, 100);
    port.Expect(StxRequest("AC", "00 FF"), StxReply("ac", "01"));
  }
  port.Always(StxRequest("AC", "00 FF"), StxReply("ac", "01"));
}

// ---- OV410Lib's devices ----

// A packet of an SSI engine: length, opcode, source 0, status 0, the data, and the two's
// complement of the sum, high byte first.
Bytes SsiFromEngine(std::uint8_t opcode, const Bytes& data) {
  Bytes packet = Bytes{static_cast<std::uint8_t>(4 + data.size()), opcode, 0x00, 0x00} + data;
  unsigned sum = 0;
  for (const std::uint8_t byte : packet) sum += byte;
  const auto check = static_cast<std::uint16_t>(0x10000 - (sum & 0xFFFF));
  return packet + Bytes{static_cast<std::uint8_t>(check >> 8), static_cast<std::uint8_t>(check)};
}

// A decode: the symbology's code type, its code-ID letter and the text.
Bytes SsiDecode(std::uint8_t code_type, char letter, std::string_view text) {
  constexpr std::uint8_t kDecodeData = 0xF3;
  return SsiFromEngine(kDecodeData,
                       Bytes{code_type, static_cast<std::uint8_t>(letter)} + Ascii(text));
}

// An SSI scan engine on COM1 that takes its settings, sends two barcodes in one piece when the scan
// has started, each of which the host acknowledges, and is sent to sleep; and
// an RF1 reader on COM9 that answers a block read with its data and the tag's UID.
void TerminalDevices(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& engine = ports.try_emplace(1, 1, dosdevices).first->second;
  const Bytes ack = Hex("04 D0 00 00 FF 2C");
  const Bytes host_ack = Hex("04 D0 04 08 FF 20");
  engine.Expect(Hex("00 13 C6 04 08 FF 80 00 8A 08 2D 02 EE 01 EB 00 9F 01 88 FF F8 DA"), ack);
  engine.Expect(Hex("0A C7 04 08 80 8A 2D EE EB 9F FB 74"), Hex("07 C6 00 00 FF 80 00 FD B4"));
  // The trigger is a line of the board, which the peer does not see: the barcodes come a while
  // after the settings, when the check has started the scan.
  constexpr int kScanTime = 500;
  engine.SendAfterStep(2, SsiDecode(0x0B, 'F', "4006381333931") + SsiDecode(0x01, 'B', "OV-410"),
                       kScanTime);
  engine.Expect(host_ack, {});
  engine.Expect(host_ack, {});
  engine.Expect(Hex("04 EB 04 08 FF 05"), ack);  // To sleep.

  ScriptedPort& reader = ports.try_emplace(9, 9, dosdevices).first->second;
  constexpr char kStart = 0x02;
  constexpr char kEnd = 0x03;
  constexpr char kAcknowledge = 0x06;
  reader.Expect(Ascii(std::string{kStart} + "R0203" + kEnd),
                Ascii(std::string{kAcknowledge, kStart} + "0011223344556677" + kEnd + kEnd +
                      "E0040100A1B2C3D4\r\n"));
}

// ---- The serial UHF module: frames between 7E and 7D ----

// The length byte and the check byte are given, not computed.
Bytes TildeFrame(std::uint8_t length, std::string_view payload, std::uint8_t check) {
  constexpr std::uint8_t kStart = 0x7E;
  constexpr std::uint8_t kEnd = 0x7D;
  return Bytes{kStart, length} + Ascii(payload) + Bytes{check, kEnd};
}

// A serial UHF module on COM9 that wakes, tells firmware 83, reads three tags in a continuous
// reading, and locks a tag.
void UhfModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& module = ports.try_emplace(9, 9, dosdevices).first->second;
  module.Always(Hex("00"), Hex("7E 02 90 90 7D"), 5);
  const Bytes first_tag = TildeFrame(0x0E,
                                     "\xA0"
                                     "1000AAAA0001",
                                     0xA0);
  const Bytes second_tag = TildeFrame(0x0E,
                                      "\xA0"
                                      "1000AAAA0002",
                                      0xA3);
  module.Expect(Hex("7E 03 6D 76 1B 7D"), TildeFrame(0x05, "nv83", 0x13), 5);
  // The host fetches each tag when it is announced, and the next one replaces one not yet fetched.
  module.Expect(Hex("7E 03 60 67 07 7D"), first_tag, 20);
  module.SendAfterStep(2, second_tag, 100);
  module.SendAfterStep(2, first_tag, 100);
  // The host purges both directions right after the stop byte, which must reach the module all
  // the same.
  module.Expect(Ascii("#"), {});
  module.Expect(TildeFrame(0x16, "`l 0282 0282 1234ABCD", 0x2C),
                TildeFrame(0x04,
                           "\xAE"
                           "01",
                           0xAE ^ '0' ^ '1'),
                20);
}

// A serial UHF module on COM9 as above, on a terminal left with XON/XOFF flow control in both
// directions. Its firmware reply has the check byte 13, the stop character.
void UhfModuleAfterXonXoff(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& module = ports.try_emplace(9, 9, dosdevices).first->second;
  module.LeaveXonXoff();
  module.Always(Hex("00"), Hex("7E 02 90 90 7D"), 5);
  module.Expect(Hex("7E 03 6D 76 1B 7D"), TildeFrame(0x05, "nv83", 0x13), 5);
  module.Expect(TildeFrame(0x05, "ls 1", 0x0E), {});
  module.Expect(Hex("7E 03 60 67 07 7D"),
                TildeFrame(0x0E,
                           "\xA0"
                           "1000AAAA0001",
                           0xA0),
                20);
  module.Expect(Ascii("#"), {});
}

// ---- Devices that have gone silent ----

// COM1, COM8 and COM9 are there, and nothing ever answers.
void SilentDevices(Ports& ports, const std::filesystem::path& dosdevices) {
  for (const int number : {1, 8, 9}) ports.try_emplace(number, number, dosdevices);
}

// A serial UHF module on COM9 that answers the wake byte of the probe, and nothing else.
void SilentUhfModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& module = ports.try_emplace(9, 9, dosdevices).first->second;
  module.Always(Hex("00"), Hex("7E 02 90 90 7D"), 5);
}

// An "M" module on COM8 that connects and starts reading, and then finds no tag.
void SilentStxModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& port = ports.try_emplace(8, 8, dosdevices).first->second;
  const Bytes done = StxReply("hs", "01");
  port.Always(StxRequest("FV", "00 00"), StxReply("fv", "01" + ov410::ToHex(Ascii("V2.5"))));
  port.Always(StxRequest("HS", "00 00 01 0A 00 50"), done);
  port.Always(StxRequest("HS", "00 00 01 13 00 20"), done);
  port.Always(StxRequest("AC", "00 FF"), StxReply("ac", "01"));
}

// An "N" module on COM8 that tells its status when it connects, and then finds no tag.
void SilentTildeModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& port = ports.try_emplace(8, 8, dosdevices).first->second;
  // The status command, ended by '#'; the reply's last byte before 7D is its check value.
  port.Always(TildeFrame(0x03, "ma", 0x0C) + Ascii("#"), TildeFrame(0x09, "np25v103", '7'));
}

// ---- The legacy reader: a length byte, the family, operation and data, and a CRC-16 ----

// The CRC is CCITT's, from FFFF, of all before it, high byte first; a request carries its
// complement.
Bytes LegacyFrame(const Bytes& body, bool request) {
  Bytes frame = Bytes{static_cast<std::uint8_t>(body.size() + 3)} + body;
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : frame) {
    for (int bit = 7; bit >= 0; --bit) {
      crc = static_cast<std::uint16_t>(crc << 1 ^ ((crc >> 15 ^ byte >> bit) & 1 ? 0x1021 : 0));
    }
  }
  if (request) crc = static_cast<std::uint16_t>(~crc);
  return frame + Bytes{static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
}

// A legacy reader on COM8 that takes the stop and tells its version when it connects, and then
// finds no tag in the Gen2 reading. The version request holds the stop byte, so the two are steps.
void SilentLegacyReader(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& port = ports.try_emplace(8, 8, dosdevices).first->second;
  port.Expect(Hex("00"), Hex("00"));
  port.Expect(LegacyFrame(Hex("00 00"), true), LegacyFrame(Hex("00 00 56 31"), false));
  port.Expect(LegacyFrame(Hex("20 1E 00 00"), true), {});
}

// A KWAN-210 module on COM8 that connects, and then sends nothing.
void SilentKwanModule(Ports& ports, const std::filesystem::path& dosdevices) {
  ScriptedPort& port = ports.try_emplace(8, 8, dosdevices).first->second;
  port.Expect(Hex("00 00 00 00 00000000"), Hex("00 00 00 00 00500001"));
  port.Expect(Hex("01 00 00 F0 19000000"), Hex("01 00 0100 0200 0000 D2040000 00000000"));
}

const std::map<std::string, std::function<void(Ports&, const std::filesystem::path&)>> kScripts = {
    {"uhf", UhfModule},
    {"uhf-xon-xoff", UhfModuleAfterXonXoff},
    {"terminal", TerminalDevices},
    {"kwan", KwanModule},
    {"stx", StxModule},
    // For the closes.
    {"silent", SilentDevices},
    {"silent-uhf", SilentUhfModule},
    {"silent-m", SilentStxModule},
    {"silent-kwan", SilentKwanModule},
    {"silent-n", SilentTildeModule},
    {"silent-legacy", SilentLegacyReader},
};

int Run(char** command, Ports& ports) {
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    int wait_ms = 50;
    std::vector<pollfd> readable;
    for (auto& [number, port] : ports) {
      const int due = port.SendDue();
      if (due >= 0) wait_ms = std::min(wait_ms, due);
      readable.push_back({port.descriptor(), POLLIN, 0});
    }
    poll(readable.data(), readable.size(), wait_ms);
    for (auto& [number, port] : ports) port.OnReadable();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || std::strcmp(argv[3], "--") != 0 || !kScripts.contains(argv[1])) {
    std::fprintf(stderr, "usage: %s CHECK DOSDEVICES -- COMMAND...\n", argv[0]);
    return 2;
  }
  Ports ports;
  kScripts.at(argv[1])(ports, argv[2]);
  int result = Run(argv + 4, ports);
  for (const auto& [number, port] : ports) {
    if (!port.Finished() && result == 0) result = 1;
  }
  return result;
}
