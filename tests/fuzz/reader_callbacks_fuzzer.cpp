#include "readerfront/hostradio/host_reports.h"
#include "readerfront/kwan/kw_inventory_data.h"
#include "tests/fuzz/fuzz.h"

// Whatever the KWAN and PZDRFID libraries hand to their callbacks, IDs and data keep their bounds.
OV410_FUZZ_TARGET(input) {
  using namespace ov410::readerfront;
  using ov410::fuzz::Require;

  auto ids = IdsInHostPackets(input);
  if (const auto id = IdInInventoryData(input)) ids.push_back(*id);
  for (const ov410::ByteView id : ids) {
    Require((id.size() == 14 || id.size() == 18) &&
            id.data() + id.size() <= input.data() + input.size());
  }
  AccessOutcome outcome;
  outcome.Absorb(input);
  Require(outcome.read_data.size() <= kLongestHostRead);
  CheckedEpcOf(input);
}
