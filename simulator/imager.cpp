/*
 * Queues the ways in which captures are to end and hands them out, oldest first, to whoever waits
 * in Capture. The event stays signalled while the queue holds something, and both change under one
 * lock. An outcome added before a capture begins therefore waits for it.
 */
#include "simulator/imager.h"

#include <hhp_imager.h>

#include <iterator>
#include <utility>

namespace ov410::simulator {

void Imager::Present(WideString text, WCHAR symbology_id) {
  Add({IMAGER_EVENT_BARCODE, Symbol{std::move(text), symbology_id}});
}

void Imager::EndWithoutBarcode(DWORD event) { Add({event, std::nullopt}); }

void Imager::Add(Outcome outcome) {
  const Lock lock(lock_);
  outcomes_.push_back(std::move(outcome));
  has_outcome_.Set();
}

std::optional<Imager::Outcome> Imager::Capture(DWORD milliseconds, const Event& cancel) {
  const HANDLE events[] = {cancel.handle(), has_outcome_.handle()};
  const DWORD woken_by = WaitForMultipleObjects(std::size(events), events, FALSE, milliseconds);

  const Lock lock(lock_);
  // If both handles are signalled, the wait reports the lower index, so a cancel wins and the
  // outcome stays queued. The queue can be empty if another capture took the last outcome before
  // this one got the lock.
  if (woken_by != WAIT_OBJECT_0 + 1 || outcomes_.empty()) return std::nullopt;
  Outcome outcome = std::move(outcomes_.front());
  outcomes_.pop_front();
  if (outcomes_.empty()) has_outcome_.Reset();
  return outcome;
}

Imager& TheImager() {
  static Imager* const imager = new Imager();  // A capture may still wait while the process exits.
  return *imager;
}

}  // namespace ov410::simulator
