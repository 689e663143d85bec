// The fixture of every test that touches the system, and the tools that come with it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/stopwatch.h"
#include "common/worker_thread.h"
#include "tests/support/byte_literals.h"

namespace ov410::test {

// A fresh terminal on the real clock, for tests that talk to the outside: a tty or a server.
class RealTimeTest : public ::testing::Test {
 protected:
  RealTimeTest();
};

// A fresh terminal on the virtual clock. Sleep lets time pass, and Sleep(0) returns once every
// other thread has come to rest.
class TerminalTest : public RealTimeTest {
 protected:
  TerminalTest();
};

// ---- The terminal's state ----

void SetBoardVersion(std::u16string_view version);
void SetModuleValue(const WCHAR* name, DWORD value);

// The board calls since the last time, such as "804:2 20 22 808". A GPIO call is its sub-code
// alone; any other is its function number in hexadecimal, and its sub-code if it has one.
std::string TakeBoardTrace();

// Files by their device paths. One that does not exist reads as empty.
Bytes ReadDeviceFile(std::u16string_view path);
void WriteDeviceFile(std::u16string_view path, const Bytes& content);

// Makes the built lib<name>.so loadable as "\Application\<name>.dll".
void InstallBesideApplication(std::string_view name);

// ---- Other threads and processes ----

// Runs a function on another thread, which is joined when this object goes.
class InBackground {
 public:
  explicit InBackground(std::function<void()> body);
  bool IsDone() const { return !thread_.IsRunning(); }
  void Join() { thread_.Join(); }

 private:
  WorkerThread thread_;
};

// Runs a function in a new process on the same terminal, which then exits as a program does, and
// fails the test unless all went well there, within 30 s of real time: a child that hangs is
// killed. Call it before this process has started any thread.
void InChildProcess(const std::function<void()>& body);

}  // namespace ov410::test
