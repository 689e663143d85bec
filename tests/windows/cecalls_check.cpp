// What CECALLS.dll gives the libraries on desktop Windows: the board, the battery, message queues
// with the power manager's resume broadcasts, exports by wide name, and bitmaps from files.

#include <msgqueue.h>
#include <pkfuncs.h>
#include <pm.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/windows/check.h"

namespace {

constexpr DWORD kGpioCode = 0x01012030;
constexpr DWORD kUartRouterCode = 0x01012010;
constexpr DWORD kReadIdentityCode = 0x01012058;
constexpr BYTE kGunGripQuery = 4;

// The answer starts at 0xEE and the size at 0, so a call that reports success without writing
// either one can't pass for a real answer of 0, 1 or 2.
BYTE Query(DWORD code, BYTE sub_code) {
  BYTE answer = 0xEE;
  DWORD size = 0;
  EXPECT(KernelIoControl(code, &sub_code, 1, &answer, 1, &size));
  EXPECT_EQ(size, 1);
  return answer;
}

// With no output buffer the size must come back as 0; it starts at 7 so that the check shows the
// call wrote it.
void Set(DWORD code, BYTE sub_code) {
  DWORD size = 7;
  EXPECT(KernelIoControl(code, &sub_code, 1, nullptr, 0, &size));
  EXPECT_EQ(size, 0);
}

void CheckBoard() {
  // A GPIO sub-code is 5 x line + operation: 2 sets the line, 3 clears it, 4 reads it.
  Set(kGpioCode, 5 * 7 + 2);
  EXPECT_EQ(Query(kGpioCode, 5 * 7 + 4), 1);
  EXPECT_EQ(Query(kGpioCode, 5 * 6 + 4), 0);
  Set(kGpioCode, 5 * 7 + 3);
  EXPECT_EQ(Query(kGpioCode, 5 * 7 + 4), 0);

  // Other codes keep the last sub-code set, except the gun-grip query: no grip is fitted.
  Set(kUartRouterCode, 2);
  EXPECT_EQ(Query(kUartRouterCode, 1), 2);
  // The router still keeps 2 from the set above, so this 0 can't be the kept sub-code.
  EXPECT_EQ(Query(kUartRouterCode, kGunGripQuery), 0);

  BYTE identity[32] = {};
  DWORD size = 0;
  EXPECT(KernelIoControl(kReadIdentityCode, nullptr, 0, identity, sizeof identity, &size));
  EXPECT_EQ(size, 16);
  // The identity begins with four zero bytes, so both strings need their length of 16; built from
  // a bare pointer, each would end at once and compare as empty.
  EXPECT_TEXT(std::string(reinterpret_cast<char*>(identity), 16),
              std::string("\0\0\0\0OV4100000001", 16));
}

void CheckBattery() {
  SYSTEM_POWER_STATUS_EX status{};
  EXPECT(GetSystemPowerStatusEx(&status, TRUE));
  EXPECT_EQ(status.BatteryLifePercent, 100);
  EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
}

// Makes an unnamed queue, so each call gives a separate one, opened for reading and with no limit
// on its messages. The caller ends it with CloseMsgQueue.
HANDLE MakeQueue() {
  MSGQUEUEOPTIONS options = {sizeof options, MSGQUEUE_NOPRECOMMIT, 0, sizeof(POWER_BROADCAST),
                             TRUE};
  return CreateMsgQueue(nullptr, &options);
}

// A resume, as the desktop announces it to every top-level window.
void Resume() {
  DWORD_PTR result = 0;
  // The send returns once the windows have handled the message, or after at most five seconds for
  // one that does not answer.
  SendMessageTimeoutW(HWND_BROADCAST, WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, SMTO_NORMAL, 5000,
                      &result);
}

void CheckPowerNotifications() {
  const HANDLE resumes = MakeQueue();
  const HANDLE transitions = MakeQueue();
  EXPECT(resumes && transitions);
  const HANDLE on_resume = RequestPowerNotifications(resumes, PBT_RESUME);
  const HANDLE on_transition = RequestPowerNotifications(transitions, PBT_TRANSITION);
  EXPECT(on_resume && on_transition);
  // The first argument must be a queue; the handle of a request is refused.
  EXPECT(!RequestPowerNotifications(on_resume, PBT_RESUME));

  // A queue's handle is signalled while a message waits in it, so this shows that asking for
  // notifications queues nothing by itself.
  EXPECT_EQ(WaitForSingleObject(resumes, 0), WAIT_TIMEOUT);
  Resume();
  EXPECT_EQ(WaitForSingleObject(resumes, 5000), WAIT_OBJECT_0);
  POWER_BROADCAST broadcast{};
  DWORD size = 0;
  DWORD flags = 1;
  EXPECT(ReadMsgQueue(resumes, &broadcast, sizeof broadcast, &size, 0, &flags));
  EXPECT_EQ(size, sizeof broadcast);
  EXPECT_EQ(broadcast.Message, PBT_RESUME);
  EXPECT_EQ(flags, 0);
  // One resume makes one message: the second read finds the queue empty and gives up after 100 ms.
  EXPECT(!ReadMsgQueue(resumes, &broadcast, sizeof broadcast, &size, 100, &flags));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT(!ReadMsgQueue(transitions, &broadcast, sizeof broadcast, &size, 100, &flags));

  // After its request ends, a queue hears no more.
  EXPECT_EQ(StopPowerNotifications(on_resume), ERROR_SUCCESS);
  EXPECT_EQ(StopPowerNotifications(on_resume), ERROR_INVALID_HANDLE);
  Resume();
  EXPECT_EQ(WaitForSingleObject(resumes, 300), WAIT_TIMEOUT);
  EXPECT_EQ(StopPowerNotifications(on_transition), ERROR_SUCCESS);
  EXPECT(CloseMsgQueue(resumes));
  EXPECT(CloseMsgQueue(transitions));
  EXPECT(!CloseMsgQueue(resumes));
}

void CheckExportsByWideName() {
  const HMODULE module = GetModuleHandleW(L"CECALLS.dll");
  EXPECT(module != nullptr);
  EXPECT(GetProcAddressW(module, L"KernelIoControl") == GetProcAddress(module, "KernelIoControl"));
  // Rules out that the two lookups above were equal only because both failed.
  EXPECT(GetProcAddressW(module, L"KernelIoControl") != nullptr);
  EXPECT(GetProcAddressW(module, L"KernelIoControlX") == nullptr);
  // U+00C9 differs from the letter I, 0x49, only in bit 0x80, so a lookup that cut characters to
  // seven bits would wrongly find KernelIoControl.
  EXPECT(GetProcAddressW(module, L"Kernel\x00C9oControl") == nullptr);
}

// The file is 14 + 40 + 8 = 62 bytes long, its pixels starting at 54: two pixels take 6 bytes,
// padded to 8.
void CheckBitmaps() {
  // Two by one pixels of 24 bits, each row padded to four bytes.
  const BYTE file[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0,    0, 54, 0, 0,    0,         // file header
                       40,  0,   0,  0, 2, 0, 0, 0, 1,    0, 0,  0, 1,    0, 24, 0,  // info header
                       0,   0,   0,  0, 8, 0, 0, 0, 0,    0, 0,  0, 0,    0, 0,  0,
                       0,   0,   0,  0, 0, 0, 0, 0, 0xFF, 0, 0,  0, 0xFF, 0, 0,  0};
  WCHAR folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"cecalls-check.bmp";
  const HANDLE written =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD size = 0;
  EXPECT(WriteFile(written, file, sizeof file, &size, nullptr));
  // The file was opened without sharing, so it must be closed before the loader can open it.
  CloseHandle(written);

  const HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
  EXPECT(bitmap != nullptr);
  BITMAP description{};
  EXPECT_EQ(GetObjectW(bitmap, sizeof description, &description), sizeof description);
  EXPECT_EQ(description.bmWidth, 2);
  EXPECT_EQ(description.bmHeight, 1);
  EXPECT_EQ(description.bmBitsPixel, 24);
  DeleteObject(bitmap);
  DeleteFileW(path.c_str());
  EXPECT(SHLoadDIBitmap(path.c_str()) == nullptr);
}

}  // namespace

int main() {
  CheckBoard();
  CheckBattery();
  CheckPowerNotifications();
  CheckExportsByWideName();
  CheckBitmaps();
  return ov410::wine::Verdict("CECALLS");
}
