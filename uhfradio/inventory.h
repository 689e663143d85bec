// The operations that listen for tags without addressing one.
#pragma once

#include "uhfradio/operation.h"

namespace ov410::uhfradio {

class Inventory final : public Operation {
 public:
  enum Kind {
    kAllTags,
    kOneTag,
    kOneTagAtATime,  // Until it is stopped.
  };

  explicit Inventory(Kind kind) : kind_(kind) {}

 private:
  RfidStatus CallHost() override;
  bool PrepareNextRound() override { return kind_ != kAllTags && round().error_text.empty(); }
  void ReportEnd() override;
  bool EndsAtFirstTag() const override { return kind_ == kOneTag; }

  const Kind kind_;
};

class AlarmScan final : public Operation {
 private:
  RfidStatus CallHost() override;
  bool PrepareNextRound() override { return round().error_text.empty(); }
  void ReportEnd() override;
};

}  // namespace ov410::uhfradio
