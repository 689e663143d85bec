/* TELVIORFID: the web-service client. It calls a server's method with one HTTP or HTTPS POST, and
 * walks the result sets of the reply.
 *
 *     tlvxStartTlvxSvc();
 *     int id = tlvxCreateTlvxMgr();
 *     tlvxSetConnectionInfo(id, L"https://example.com/service", 60);
 *     tlvxSetMethodName(id, L"FindAsset");
 *     tlvxSetParamFieldCount(id, 1);
 *     tlvxAddParam(id, epc);
 *     if (tlvxExecuteMethod(id)) Show(tlvxDATA_GetFieldAtName(id, L"OWNER"));
 *     tlvxCloseTlvxSvc();
 *
 * Everything runs on the caller's thread, and the library is for one thread at a time.
 *
 * Unless said otherwise an action gives 1, or 0 when `id` names no manager; a count then gives -1
 * and a text null. A text belongs to the library, and stays valid until the next call that gives a
 * text for the same manager, or until that manager is removed. */
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ==== The service and its managers =========================================================== */

/* Comes before everything else. Starting again removes all managers. */
int tlvxStartTlvxSvc(void);

/* Removes all managers and ends the service. Always gives 1. */
int tlvxCloseTlvxSvc(void);

/* A manager holds one request and its results. Gives its id, which is one more than the highest in
 * use, starting at 0; or -1. Adds two lines to the file "debug.txt". */
int tlvxCreateTlvxMgr(void);

/* Gives 1 also when no manager has that id; 0 only for a negative one or without the service. */
int tlvxRemoveTlvxMgr(int id);

/* ==== The request ============================================================================ */

/* A manager keeps all of these settings, and its parameters, from one call to the next. */

/* "https" is verified HTTPS; every other scheme is spoken to in plain HTTP. A user name and a
 * password in the URL are dropped. A text that is no URL is accepted here and fails the call. Gives
 * 0 for null. */
int tlvxSetConnectionInfo(int id, const WCHAR* url, int unused);

/* Gives 0 for null. The name is not form-encoded like a parameter: the server will decode a "%" or
 * a "+" in it. */
int tlvxSetMethodName(int id, const WCHAR* name);

/* Must be set before a call, also one without parameters. Gives 0 for a count below 1. */
int tlvxSetParamFieldCount(int id, int count);

/* Adds a value, without the white space at its ends; null is the empty value. It is sent in the
 * ANSI code page, where a character that is missing becomes "?". */
int tlvxAddParam(int id, const WCHAR* value);

int tlvxEmptyParam(int id);

/* ==== The call =============================================================================== */

/* Posts the request once and waits for the reply, which may hold up to 256 MiB. Gives 1 or 0. Both
 * functions send the same request.
 *
 * A reply with result sets replaces those of the manager and puts the cursor on their first record.
 * If they cannot be parsed none is left, and the reason is told by tlvxDATA_GetError. The reply to
 * an update, and every other failure, leaves the result sets and the cursor as they were.
 *
 * A reply's timing is added to the log that tlvxDATA_WriteLog writes. */
int tlvxExecuteMethod(int id);
int tlvxExecuteQuery(int id);

/* The last failure's reason, in Korean or in the server's words. Success does not clear it. */
const WCHAR* tlvxGetError(int id);

/* Frees the result sets. */
int tlvxFreeMemory(int id);

/* ==== The results ============================================================================ */

/* Until a reply has brought result sets, and after tlvxFreeMemory, the functions below fail as for
 * an unknown id. Sets, records and fields count from 0. */

/* ---- The cursor ----
 *
 * A move to a set goes to its first record. A move beyond an end stops at that end and still gives
 * 1; between sets it then leaves the record number as it was. */

int tlvxDATA_MoveFirstResultSet(int id);
int tlvxDATA_MoveLastResultSet(int id);
int tlvxDATA_MoveNextResultSet(int id);
int tlvxDATA_MovePreviousResultSet(int id);
int tlvxDATA_MoveResultSet(int id, int set);

int tlvxDATA_MoveFirst(int id);
int tlvxDATA_MoveLast(int id);
int tlvxDATA_MoveRecordSet(int id, int record);

/* Nothing tells that these two have reached an end: loop on the record count. */
int tlvxDATA_MoveNext(int id);
int tlvxDATA_MovePrevious(int id);

/* Why the parse failed, or which end a move last went beyond. Only a new parse clears it. */
const WCHAR* tlvxDATA_GetError(int id);

/* ---- Counts ----
 *
 * These are the counts that the reply states; sets and values that it then leaves out are empty. A
 * set that does not exist gives -1. */

int tlvxDATA_GetResultSetCount(int id);
int tlvxDATA_GetResultSet(int id); /* The current set. */
int tlvxDATA_GetRecordCount(int id);
int tlvxDATA_GetRecordCountAt(int id, int set);
int tlvxDATA_GetFieldCount(int id);
int tlvxDATA_GetFieldCountAt(int id, int set);

/* ---- Names and values ----
 *
 * The cursor supplies the set and the record where they are not given. Whatever does not exist is
 * the empty text. Texts are as the server wrote them: XML entities are not resolved. */

const WCHAR* tlvxDATA_GetFieldName(int id, int field);
const WCHAR* tlvxDATA_GetFieldNameAt(int id, int set, int field);

const WCHAR* tlvxDATA_GetField(int id, int field);
const WCHAR* tlvxDATA_GetFieldAtRow(int id, int record, int field);
const WCHAR* tlvxDATA_GetFieldAtRs(int id, int set, int record, int field);

/* The first field of that name. White space at the ends of `name` is ignored; case is not. */
const WCHAR* tlvxDATA_GetFieldAtName(int id, const WCHAR* name);
const WCHAR* tlvxDATA_GetFieldAtRowNm(int id, int record, const WCHAR* name);
const WCHAR* tlvxDATA_GetFieldAtAll(int id, int set, int record, const WCHAR* name);

/* ---- The log ---- */

/* Adds "[hour:minute:second]" and the text, in ANSI and without a line end, to
 * "\My Documents\telvioRFID.log". Gives 1 even if the file cannot be written. */
int tlvxDATA_WriteLog(int id, const WCHAR* text);

/* ==== Without a purpose, but applications may import them ==================================== */

int fnTelvioRFID(void); /* Gives 42. */
extern int nTelvioRFID; /* Starts as 0; the library leaves it alone. */

#ifdef __cplusplus
}
#endif
