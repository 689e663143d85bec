#include "websvc/logs.h"

#include <windows.h>

#include <string>

#include "common/file.h"
#include "common/text.h"

namespace ov410::websvc {
namespace {

constexpr WCHAR kLogFile[] = TEXT("\\My Documents\\telvioRFID.log");
constexpr WCHAR kDebugFile[] = TEXT("debug.txt");

std::string TimeOfDay() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return Format("%d:%d:%d", now.wHour, now.wMinute, now.wSecond);
}

}  // namespace

void WriteLogLine(WideView text) {
  AppendToFile(kLogFile, AsBytes('[' + TimeOfDay() + ']' + ToMultiByte(text)));
}

void WriteDebugLine(std::string_view text) {
  AppendToFile(kDebugFile, AsBytes("date:" + TimeOfDay() + ' ' + std::string(text) + "\r\n"));
}

}  // namespace ov410::websvc
