// A tag operation: rounds of one host call each, on the worker thread, and then its last results.
#pragma once

#include <uhfrfid.h>
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "common/event.h"
#include "uhfradio/packet_parser.h"
#include "uhfradio/result_code.h"
#include "uhfradio/results.h"

namespace ov410::uhfradio {

// What the application asked for, beyond the command itself.
struct OperationOptions {
  bool selecting = false;    // Only tags that match the select criterion take part.
  DWORD time_out = 0;        // In milliseconds; 0 is no limit.
  bool synchronous = false;  // The results are for the caller of a _Done function.
};

// Each object runs once. Nothing that it does on the worker thread waits for the application
// without also heeding RequestEnd, so any thread may wait for its end while holding any lock.
class Operation {
 public:
  struct Context {
    RfidHandle radio;
    std::uint32_t mac_version;  // A byte each for major, minor and patch.
    OperationOptions options;
    Results* results;
  };

  Operation();
  virtual ~Operation() = default;

  // False if the system had no events to give.
  bool CanRun() const { return end_requested_.handle() && ended_.handle(); }

  // The body of the worker thread.
  void RunOperation(const Context& context);

  // ---- For other threads ----

  // It ends at its next packet at the latest. A tag that was waiting for its turn is still queued.
  void RequestEnd();

  // Has it report nothing more. If it is about to end anyway, its last results still come.
  void Silence();

  bool HasEnded() const { return ended_.Wait(0); }
  void AwaitEnd() const { ended_.Wait(INFINITE); }

  // An application hears of the outcome a moment before the thread is done, and may rightly go on
  // at once. So this waits up to half a second for an operation that is about to end, and then
  // says whether it still runs.
  bool StillRunsAfterWindUp() const;

  // Only once it has ended.
  const SyncOutcome& outcome() const { return outcome_; }

  // Only once it has ended: whether its own last result is "OK". The library's cannot tell, for
  // nearly every call from another thread sets that to "OK", even one that cuts this short.
  bool LeftResultOk() const { return result_ok_; }

 protected:
  virtual RfidStatus CallHost() = 0;

  // After a round that has neither failed nor used up the time: readies another, if one is due.
  virtual bool PrepareNextRound() = 0;

  // After any error of the radio has been reported.
  virtual void ReportEnd() = 0;

  virtual bool EndsAtFirstTag() const { return false; }

  // Whether the tag's "done" is the end of the matter, and so to be reported.
  virtual bool IsAtLastStep() const { return true; }

  RfidCommonParameters CommonParameters(std::uint32_t tag_stop_count);
  void Report(ResultCode code);

  const Context& context() const { return context_; }
  const Round& round() const { return parser_.round(); }
  bool tag_seen() const { return tag_seen_; }
  bool answered() const { return answered_; }

 private:
  static std::int32_t OnHostPackets(RfidHandle, std::uint32_t size, const std::uint8_t* buffer,
                                    void* operation);

  void RunRounds();
  bool IsAborted() const { return aborted_ || parser_.refused(); }
  void Abort();
  void OnRadioEvent(const RadioEvent& event);
  void OnTagFound(const RadioEvent& event);
  void NoteAnswer();
  SyncOutcome* sync() { return context_.options.synchronous ? &outcome_ : nullptr; }

  // The worker thread's own.
  Context context_ = {};
  PacketParser parser_;
  SyncOutcome outcome_;
  bool result_ok_ = true;
  bool tag_seen_ = false;
  bool answered_ = false;  // The tag has carried out the whole command.

  std::atomic<bool> aborted_ = false;
  std::atomic<bool> about_to_end_ = false;
  std::atomic<bool> silenced_ = false;
  Event end_requested_{Event::kManualReset};
  Event ended_{Event::kManualReset};
};

}  // namespace ov410::uhfradio
