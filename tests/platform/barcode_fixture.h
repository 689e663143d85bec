// What the tests of the barcode engines share.
#pragma once

#include <ov410/ov410lib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/registry_key.h"
#include "common/text.h"
#include "simulator/scripted_device.h"
#include "tests/support/terminal_test.h"
#include "tests/support/test_window.h"
#include "wince/control/faults.h"
#include "wince/control/input.h"
#include "wince/control/process.h"
#include "wince/control/sound.h"

namespace ov410::test {

using namespace wince::control;

// Calls a result export on buffers of just those sizes, which hold "old", "old" and "?". Gives
// "result|text|name|letter", and "|past the end" if anything was written beyond a buffer.
inline std::string Fetch(int (*call)(WCHAR*, WCHAR*, WCHAR*), std::size_t text_size,
                         std::size_t name_size) {
  constexpr WCHAR kGuard = u'#';
  std::vector<WCHAR> text(text_size + 1), name(name_size + 1), letter{u'?', 0, kGuard};
  text.back() = name.back() = kGuard;
  std::ranges::copy(u"old", text.begin());
  std::ranges::copy(u"old", name.begin());
  std::string fetched = std::to_string(call(text.data(), name.data(), letter.data()));
  for (const auto* buffer : {&text, &name, &letter}) {
    fetched += '|' + ToMultiByte(buffer->data(), CP_UTF8);
  }
  if (text.back() != kGuard || name.back() != kGuard || letter.back() != kGuard) {
    fetched += "|past the end";
  }
  return fetched;
}

// The keys that went down, in hexadecimal.
inline std::string TakePressedKeys() {
  std::string keys;
  for (const KeyEvent& event : TakeKeyEvents()) {
    if (!(event.flags & KEYEVENTF_KEYUP))
      keys += Format(keys.empty() ? "%02X" : " %02X", event.key);
  }
  return keys;
}

inline std::u16string TakeSoundPaths() {
  std::u16string paths;
  for (const PlayedSound& sound : TakeSounds()) paths += sound.path;
  return paths;
}

inline DWORD OsKeyValue(const WCHAR* name) {
  return RegistryKey::Open(HKEY_CURRENT_USER, u"ControlPanel\\OV410Key").GetDword(name);
}

// How long a call takes.
template <typename Call>
DWORD TimeOf(Call call) {
  const Stopwatch stopwatch;
  call();
  return stopwatch.Elapsed();
}

// A terminal with a scripted engine on COM1 and an application's window.
class EngineTest : public TerminalTest {
 protected:
  // Lets the library deal with these bytes.
  void Receive(const Bytes& bytes) {
    engine_->Send(bytes);
    Sleep(0);
  }

  const std::shared_ptr<simulator::ScriptedDevice> engine_ = simulator::ScriptedDevice::AttachTo(1);
  TestWindow window_;
};

}  // namespace ov410::test
