// How the five families of 13.56 MHz readers differ.
#pragma once

#include <ov410/ov410lib.h>
#include <windows.h>

#include <string_view>

namespace ov410::platform {

// The lParam of a status message.
enum class HfStatus {
  kNoPort = 0,
  kUid = 1,
  kBlocksRead = 2,
  kReadAgain = 3,
  kWritten = 4,
  kWriteFailed = 5,
  kLocked = 6,
  kLockRefused = 7,
  kProgress = 8,
};

// What is posted when the port cannot be set up.
struct HfSetUpReports {
  const WCHAR* no_port;  // Null if nothing is.
  const WCHAR* no_timeouts;
  const WCHAR* no_state;
  HfStatus status;
};

// How a family's readers answer.
struct HfDialect {
  std::string_view uid_ends;     // Any of these bytes ends a UID.
  std::string_view uid_ignores;  // These are no part of one.
  bool reverses_uid = false;     // It comes with its last byte first.
  bool streams_uids = false;     // They keep coming until the reader is told to stop.
  bool nak_refuses_write = false;

  // Every answer is an ACK and one frame from STX to ETX. The other families follow block data, and
  // confirm a write, with the tag's UID.
  bool frames_answers = false;

  // A block read is reported by its UID, and only once it has been acknowledged.
  bool reports_blocks_by_uid = false;

  // The UID that follows a write confirms it, acknowledged or not.
  bool writes_need_no_ack = false;
};

// How a family sends block reads and writes.
struct HfBlockSteps {
  // Reads and writes first wake the reader (HfReader::WakeAndRead and HfReader::WakeForWrite): they
  // switch it on, purge and settle (HfReader::PowerUpForFrame).
  bool wakes_reader = false;

  // The reader is switched on once more just before the frame goes out.
  bool powers_on_at_frame = false;

  // For a write: its data must fill exactly one block; a busy reader is stopped first; input that
  // came before the frame is kept; and the written frame is posted as progress.
  bool write_fills_one_block = false;
  bool stops_before_write = false;
  bool purges_before_write = true;
  bool posts_write_progress = false;
};

// A family is this table and, where its steps are sequences of their own, its kind.
//
// The kind picks the sequences of power calls, waits and commands for reading a UID
// (HfReader::ReadUid, hf_operations.cpp), for stopping (HfReader::Stop) and for the end of an
// exchange that the read thread sees (HfReader::EndExchange, both in hf_reader.cpp). What only one
// family does is a member of HfReader's own: WriteStopMark for RF2, LockBlock, ReadBack and
// FinishLock for RF3.
struct HfFamily {
  enum Kind { kRf1, kRf2, kRf3, kRf1Uhf, kRfsUhf };

  Kind kind;
  UINT message;
  DWORD baud_rate = 9600;
  bool powered_at_open = false;
  bool stopped_at_open = false;
  bool closes_to_uid_mode = false;  // Opened again, it reports a UID without being asked.
  HfSetUpReports set_up;
  HfBlockSteps blocks;
  HfDialect dialect;
};

inline constexpr HfSetUpReports kPortReports = {TEXT("Port Open Fail"),
                                                TEXT("Port SetCommTimeouts"),
                                                TEXT("Port GetCommState"), HfStatus::kNoPort};

// Applications expect these with the same code as a written block.
constexpr HfSetUpReports CallReports(const WCHAR* no_port) {
  return {no_port, TEXT("SetCommTimeouts"), TEXT("GetCommState"), HfStatus::kWritten};
}

inline constexpr HfFamily kRf1 = {
    .kind = HfFamily::kRf1,
    .message = MSG_RF1_STATUS,
    .stopped_at_open = true,
    .set_up = kPortReports,
    .blocks = {.powers_on_at_frame = true},
    .dialect = {.uid_ends = "\n",
                .uid_ignores = "\r\x03",
                .reverses_uid = true,
                .nak_refuses_write = true},
};

inline constexpr HfFamily kRf2 = {
    .kind = HfFamily::kRf2,
    .message = MSG_RF2_STATUS,
    .closes_to_uid_mode = true,
    .set_up = CallReports(TEXT("INVALID_HANDLE_VALUE")),
    .blocks = {.wakes_reader = true},
    .dialect = {.uid_ends = "\x03",
                .uid_ignores = "",
                .nak_refuses_write = true,
                .reports_blocks_by_uid = true,
                .writes_need_no_ack = true},
};

inline constexpr HfFamily kRf3 = {
    .kind = HfFamily::kRf3,
    .message = MSG_RF1_STATUS,
    .powered_at_open = true,
    .set_up = kPortReports,
    .blocks = {.write_fills_one_block = true,
               .stops_before_write = true,
               .purges_before_write = false,
               .posts_write_progress = true},
    .dialect = {.uid_ends = "\x03",
                .uid_ignores = "\r\n",
                .nak_refuses_write = true,
                .frames_answers = true},
};

inline constexpr HfFamily kRf1Uhf = {
    .kind = HfFamily::kRf1Uhf,
    .message = MSG_RF1UHF_STATUS,
    .stopped_at_open = true,
    .closes_to_uid_mode = true,
    .set_up = CallReports(nullptr),
    .blocks = {.wakes_reader = true},
    .dialect = {.uid_ends = "\n",
                .uid_ignores = "\r\x03",
                .reports_blocks_by_uid = true,
                .writes_need_no_ack = true},
};

inline constexpr HfFamily kRfsUhf = {
    .kind = HfFamily::kRfsUhf,
    .message = MSG_RFSUHF_STATUS,
    .baud_rate = 115200,
    .powered_at_open = true,
    .stopped_at_open = true,
    .closes_to_uid_mode = true,
    .set_up = CallReports(nullptr),
    .blocks = {.wakes_reader = true},
    .dialect = {.uid_ends = "\r\n",
                .uid_ignores = "",
                .streams_uids = true,
                .reports_blocks_by_uid = true,
                .writes_need_no_ack = true},
};

}  // namespace ov410::platform
