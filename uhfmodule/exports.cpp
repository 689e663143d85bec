#include <ov410/kwan210lib.h>

#include <algorithm>
#include <tuple>

#include "uhfmodule/library_app.h"
#include "uhfmodule/raw_registers.h"

using namespace ov410;
using namespace ov410::uhfmodule;

namespace {

static_assert(KW_MAX_TAG_SIZE == std::tuple_size_v<TagRecord::Key>);

constexpr int kUnknown = -1;

// For an export that fails with 0.
template <typename Use>
int OnReader(Use use) {
  return App().WithReader(0, use);
}

template <typename Result, typename Use>
Result OnRecord(int index, Use use) {
  return App().WithReader(Result{}, [&](ReaderDialog& reader) -> Result {
    const TagRecord* record = reader.inventory().table().At(index);
    return record ? use(*record) : 0;
  });
}

int ReadSetting(std::optional<int> (ReaderSettings::*read)(), int failure) {
  return App().WithReader(
      failure, [=](ReaderDialog& reader) { return (reader.settings().*read)().value_or(failure); });
}

}  // namespace

// ---- The library and its instance ----

const WCHAR* KwLibVersion() { return TEXT("1.3.4"); }

int KwInstanceOpen() {
  return Guarded(0, [] { return App().OpenInstance(); });
}

int KwInstanceClose() { return App().CloseInstance(); }

int KwConnect(const WCHAR* port_name) {
  return OnReader([=](ReaderDialog& reader) { return reader.Connect(port_name); });
}

void KwDisconnect() {
  App().WithReader([](ReaderDialog& reader) { reader.Disconnect(); });
}

int KwIsOpenComm() { return 1; }

int KwSetLUT() { return 1; }

// ---- Continuous reading ----

int KwBeginReadTag() {
  return OnReader([](ReaderDialog& reader) { return reader.inventory().BeginReadTag(); });
}

int KwFinishReadTag() {
  return OnReader([](ReaderDialog& reader) { return reader.inventory().FinishReadTag(); });
}

int KwIsRunTagRead() {
  return OnReader([](ReaderDialog& reader) { return reader.inventory().reading(); });
}

void KwSetReadingInterval(int milliseconds) {
  App().WithReader([=](ReaderDialog& reader) { reader.inventory().set_interval(milliseconds); });
}

int KwSetCallbackFunction(InventoryCallback callback, void* context) {
  return OnReader(
      [=](ReaderDialog& reader) { return reader.inventory().SetCallback(callback, context); });
}

// ---- The tag table ----

int KwGetTagUIDCount() {
  return OnReader([](ReaderDialog& reader) { return reader.inventory().table().size(); });
}

int KwGetTagUID(int index, BYTE* buffer) {
  if (!buffer) return 0;
  return OnRecord<int>(index, [=](const TagRecord& record) {
    std::ranges::copy(record.id(), buffer);
    return record.length;
  });
}

int KwGetTagReadCount(int index) {
  return OnRecord<int>(index, [](const TagRecord& record) { return record.read_count; });
}

LONGLONG KWGetTagReadTime(int index) {
  return OnRecord<LONGLONG>(index, [](const TagRecord& record) { return record.last_read_time; });
}

void KwDeleteAllDB() {
  App().WithReader([](ReaderDialog& reader) { reader.inventory().table().Clear(); });
}

// ---- Tag access ----

int KwReadTagMemory(int position, int count, BYTE* buffer) {
  return OnReader(
      [=](ReaderDialog& reader) { return reader.access().ReadTagMemory(position, count, buffer); });
}

int KwWriteTagMemory(int position, int count, const BYTE* data) {
  return OnReader(
      [=](ReaderDialog& reader) { return reader.access().WriteTagMemory(position, count, data); });
}

int KwLockTag(DWORD payload, DWORD access_password) {
  return OnReader(
      [=](ReaderDialog& reader) { return reader.access().LockTag(payload, access_password); });
}

int KwKillTag(DWORD access_password, DWORD kill_password) {
  return OnReader([=](ReaderDialog& reader) {
    return reader.access().KillTag(access_password, kill_password);
  });
}

void KwSetReadRetryCount(int count) {
  App().WithReader([=](ReaderDialog& reader) { reader.access().tries().read = count; });
}

int KwGetReadRetryCount() {
  return App().WithReader(kUnknown,
                          [](ReaderDialog& reader) { return reader.access().tries().read; });
}

void KwSetWriteRetryCount(int count) {
  App().WithReader([=](ReaderDialog& reader) { reader.access().tries().write = count; });
}

int KwGetWriteRetryCount() {
  return App().WithReader(kUnknown,
                          [](ReaderDialog& reader) { return reader.access().tries().write; });
}

// ---- Settings ----

int KwSetMemoryBank(int bank) {
  return OnReader([=](ReaderDialog& reader) { return reader.settings().SetMemoryBank(bank); });
}

int KwGetMemoryBank() { return ReadSetting(&ReaderSettings::ReadMemoryBank, kUnknown); }

int KwSetGen2QValue(int q) {
  return App().WithReader([=](ReaderDialog& reader) { reader.settings().SetQ(q); });
}

int KwGetGen2QValue() { return ReadSetting(&ReaderSettings::ReadQ, kUnknown); }

int KwSetRfPowerAttenuation(int attenuation) {
  return OnReader(
      [=](ReaderDialog& reader) { return reader.settings().SetAttenuation(attenuation); });
}

int KwGetRfPowerAttenuation() {
  return ReadSetting(&ReaderSettings::ReadAttenuation, KW_ATTENUATION_UNKNOWN);
}

int KwSetReaderTagProtocol(int bits) {
  return App().WithReader([=](ReaderDialog& reader) { reader.settings().SetTarget(bits); });
}

int KwGetReaerTagProtocol() {
  return App().WithReader(kUnknown,
                          [](ReaderDialog& reader) { return reader.settings().target(); });
}

int KwSetFrequency(double start, double end, double step, int mode) {
  return OnReader([=](ReaderDialog& reader) {
    return reader.settings().SetChannels({start, end, step, mode});
  });
}

// ---- The module itself ----

const WCHAR* KwGetReaderVersion() {
  return App().WithReader(TEXT(""),
                          [](ReaderDialog& reader) { return reader.settings().ReadVersion(); });
}

int KwSetCWPowerOn() {
  return OnReader(
      [](ReaderDialog& reader) { return reader.link().StartCommand(Command::kCarrierOn); });
}

int KwSetCWPowerOff() {
  return OnReader(
      [](ReaderDialog& reader) { return reader.link().StartCommand(Command::kCarrierOff); });
}

void KwEnterPowerSave(int on) {
  App().WithReader([=](ReaderDialog& reader) { reader.settings().SetPowerSave(on != 0); });
}

void KwResetReader() {
  App().WithReader([](ReaderDialog& reader) { reader.ReaderSoftReset(); });
}

int KwReadReaderRegister(int type, int address, DWORD* value) {
  if (!value) return 0;
  return OnReader([=](ReaderDialog& reader) {
    const auto read = ReadRawRegister(reader.link(), type, address);
    if (read) *value = *read;
    return read.has_value();
  });
}

int KwWriteReaderRegister(int type, int address, DWORD value) {
  return OnReader(
      [=](ReaderDialog& reader) { return WriteRawRegister(reader.link(), type, address, value); });
}

// ---- The debug window ----

void KwShowDebugWindow(int show) {
  App().WithReader([=](ReaderDialog& reader) { reader.window().Show(show != 0); });
}

void KwSetDebugLevel(int bits) {
  App().WithReader([=](ReaderDialog& reader) { reader.log().SetLevel(bits); });
}
