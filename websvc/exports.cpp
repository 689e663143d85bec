#include <ov410/telviorfid.h>

#include <functional>
#include <optional>

#include "common/guarded.h"
#include "common/text.h"
#include "websvc/logs.h"
#include "websvc/service.h"

using namespace ov410;
using namespace ov410::websvc;

namespace {

std::optional<TlvxSvc> service;

// Each of the functions below finds what its exports work on, and gives their failure result if it
// is not there or the work throws.

TlvxMgr* FindManager(int id) { return service ? service->Find(id) : nullptr; }

TlvxResultSet* FindResults(int id) {
  TlvxMgr* manager = FindManager(id);
  return manager ? manager->connection().result_set() : nullptr;
}

int Configure(int id, auto change, auto... arguments) {
  TlvxMgr* manager = FindManager(id);
  return manager && Guarded(false, [&] {
           std::invoke(change, manager->connection(), arguments...);
           return true;
         });
}

int Move(int id, auto move, auto... index) {
  TlvxResultSet* results = FindResults(id);
  if (results) std::invoke(move, *results, index...);
  return results != nullptr;
}

int Number(int id, auto number, auto... arguments) {
  const TlvxResultSet* results = FindResults(id);
  return results ? std::invoke(number, *results, arguments...) : -1;
}

const WCHAR* Lend(TlvxMgr& manager, WideView text) {
  return Guarded<const WCHAR*>(nullptr, [&] { return manager.Lend(text); });
}

// A name or a value, written straight into the text that the manager lends.
const WCHAR* Text(int id, auto write, auto... indexes) {
  const TlvxResultSet* results = FindResults(id);
  if (!results) return nullptr;
  return Guarded<const WCHAR*>(nullptr, [&] {
    return FindManager(id)->LendWritten(
        [&](WideString& text) { std::invoke(write, *results, indexes..., text); });
  });
}

int CurrentSet(int id) { return Number(id, &TlvxResultSet::current_set); }
int CurrentRecord(int id) { return Number(id, &TlvxResultSet::current_record); }

}  // namespace

// ---- The service and its managers ----

int tlvxStartTlvxSvc() {
  service.emplace();
  return 1;
}

int tlvxCloseTlvxSvc() {
  service.reset();
  return 1;
}

int tlvxCreateTlvxMgr() { return service ? service->Create() : -1; }

int tlvxRemoveTlvxMgr(int id) {
  if (id < 0 || !service) return 0;
  service->Remove(id);
  return 1;
}

// ---- The request and the call ----

int tlvxSetConnectionInfo(int id, const WCHAR* url, int) {
  return url && Configure(id, &TlvxConnection::SetUrl, url);
}

int tlvxSetMethodName(int id, const WCHAR* name) {
  return name && Configure(id, &TlvxConnection::SetMethodName, name);
}

int tlvxSetParamFieldCount(int id, int count) {
  return count > 0 && Configure(id, &TlvxConnection::SetFieldCount, count);
}

int tlvxAddParam(int id, const WCHAR* value) {
  return Configure(id, &TlvxConnection::AddParam, TextAt(value));
}

int tlvxEmptyParam(int id) { return Configure(id, &TlvxConnection::EmptyParams); }

int tlvxExecuteMethod(int id) {
  TlvxMgr* manager = FindManager(id);
  return manager && Guarded(false, [&] { return manager->connection().ExecuteRequest(); });
}

int tlvxExecuteQuery(int id) { return tlvxExecuteMethod(id); }

const WCHAR* tlvxGetError(int id) {
  TlvxMgr* manager = FindManager(id);
  return manager ? Lend(*manager, manager->connection().error().text) : nullptr;
}

int tlvxFreeMemory(int id) { return Configure(id, &TlvxConnection::FreeResultSet); }

// ---- The cursor ----

int tlvxDATA_MoveFirstResultSet(int id) { return Move(id, &TlvxResultSet::MoveFirstResultSet); }
int tlvxDATA_MoveLastResultSet(int id) { return Move(id, &TlvxResultSet::MoveLastResultSet); }
int tlvxDATA_MoveNextResultSet(int id) { return Move(id, &TlvxResultSet::MoveNextResultSet); }

int tlvxDATA_MovePreviousResultSet(int id) {
  return Move(id, &TlvxResultSet::MovePreviousResultSet);
}

int tlvxDATA_MoveResultSet(int id, int set) { return Move(id, &TlvxResultSet::MoveResultSet, set); }

int tlvxDATA_MoveFirst(int id) { return Move(id, &TlvxResultSet::MoveFirst); }
int tlvxDATA_MoveLast(int id) { return Move(id, &TlvxResultSet::MoveLast); }
int tlvxDATA_MoveNext(int id) { return Move(id, &TlvxResultSet::MoveNext); }
int tlvxDATA_MovePrevious(int id) { return Move(id, &TlvxResultSet::MovePrevious); }

int tlvxDATA_MoveRecordSet(int id, int record) {
  return Move(id, &TlvxResultSet::MoveRecordSet, record);
}

const WCHAR* tlvxDATA_GetError(int id) {
  const TlvxResultSet* results = FindResults(id);
  return results ? Lend(*FindManager(id), results->error_text()) : nullptr;
}

// ---- Counts ----

int tlvxDATA_GetResultSetCount(int id) { return Number(id, &TlvxResultSet::SetCount); }
int tlvxDATA_GetResultSet(int id) { return CurrentSet(id); }

int tlvxDATA_GetRecordCount(int id) { return tlvxDATA_GetRecordCountAt(id, CurrentSet(id)); }
int tlvxDATA_GetRecordCountAt(int id, int set) {
  return Number(id, &TlvxResultSet::RecordCount, set);
}

int tlvxDATA_GetFieldCount(int id) { return tlvxDATA_GetFieldCountAt(id, CurrentSet(id)); }
int tlvxDATA_GetFieldCountAt(int id, int set) {
  return Number(id, &TlvxResultSet::FieldCount, set);
}

// ---- Names and values ----

const WCHAR* tlvxDATA_GetFieldName(int id, int field) {
  return tlvxDATA_GetFieldNameAt(id, CurrentSet(id), field);
}

const WCHAR* tlvxDATA_GetFieldNameAt(int id, int set, int field) {
  return Text(id, &TlvxResultSet::FieldNameInto, set, field);
}

const WCHAR* tlvxDATA_GetField(int id, int field) {
  return tlvxDATA_GetFieldAtRow(id, CurrentRecord(id), field);
}

const WCHAR* tlvxDATA_GetFieldAtRow(int id, int record, int field) {
  return tlvxDATA_GetFieldAtRs(id, CurrentSet(id), record, field);
}

const WCHAR* tlvxDATA_GetFieldAtRs(int id, int set, int record, int field) {
  return Text(id, &TlvxResultSet::ValueInto, set, record, field);
}

const WCHAR* tlvxDATA_GetFieldAtName(int id, const WCHAR* name) {
  return tlvxDATA_GetFieldAtRowNm(id, CurrentRecord(id), name);
}

const WCHAR* tlvxDATA_GetFieldAtRowNm(int id, int record, const WCHAR* name) {
  return tlvxDATA_GetFieldAtAll(id, CurrentSet(id), record, name);
}

const WCHAR* tlvxDATA_GetFieldAtAll(int id, int set, int record, const WCHAR* name) {
  const int field = Number(id, &TlvxResultSet::FieldNamed, set, TextAt(name));
  return tlvxDATA_GetFieldAtRs(id, set, record, field);
}

// ---- The rest ----

int tlvxDATA_WriteLog(int id, const WCHAR* text) {
  if (!FindResults(id)) return 0;
  Guarded([&] { WriteLogLine(TextAt(text)); });
  return 1;
}

int fnTelvioRFID() { return 42; }

int nTelvioRFID = 0;
