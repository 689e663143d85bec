#include "uhfradio/tag_selection.h"

#include <algorithm>

namespace ov410::uhfradio {
namespace {

constexpr std::size_t kMaxCriterionBits = 255;
constexpr std::uint32_t kQRange = 3;
constexpr std::uint32_t kMaxQ = 15;

template <typename Parameters, typename Change>
bool ChangeParameters(RfidHandle radio, std::uint32_t algorithm, Change change) {
  Parameters parameters = {.length = sizeof(Parameters)};
  if (RFID_18K6CGetSingulationAlgorithmParameters(radio, algorithm, &parameters) != RFID_OK) {
    return false;
  }
  change(parameters);
  return RFID_18K6CSetSingulationAlgorithmParameters(radio, algorithm, &parameters) == RFID_OK;
}

}  // namespace

bool SetSelectCriterion(RfidHandle radio, std::uint32_t first_word, const BitString& bits) {
  RfidSelectCriterion criterion = {
      .bank = kEpcBank,
      .bit_offset = 16 * first_word,
      .bit_count = static_cast<std::uint32_t>(std::min(bits.bit_count, kMaxCriterionBits)),
      .target = RFID_TARGET_SELECTED_FLAG,
      .action = RFID_ACTION_ASSERT_IF_MATCHING};
  std::copy_n(bits.bytes.begin(), (criterion.bit_count + 7) / 8, criterion.mask);
  const RfidSelectCriteria list = {1, &criterion};
  return RFID_18K6CSetSelectCriteria(radio, &list, 0) == RFID_OK;
}

bool SetQueryGroup(RfidHandle radio, bool selected_only, std::optional<std::uint8_t> session) {
  RfidTagGroup group = {};
  if (RFID_18K6CGetQueryTagGroup(radio, &group) != RFID_OK) return false;
  group.selection = selected_only ? RFID_SELECTED_TAGS : RFID_ALL_TAGS;
  if (session) group.session = *session;
  return RFID_18K6CSetQueryTagGroup(radio, &group) == RFID_OK;
}

bool SetSingulationAlgorithm(RfidHandle radio, std::uint32_t algorithm, std::uint32_t q) {
  if (RFID_18K6CSetCurrentSingulationAlgorithm(radio, algorithm) != RFID_OK) return false;
  if (algorithm == RFID_FIXED_Q) {
    return ChangeParameters<RfidFixedQ>(radio, algorithm, [q](RfidFixedQ& fixed) { fixed.q = q; });
  }
  return ChangeParameters<RfidDynamicQ>(radio, algorithm, [q](RfidDynamicQ& dynamic) {
    dynamic.start_q = q;
    dynamic.minimum_q = q - std::min(q, kQRange);
    dynamic.maximum_q = std::min(q + kQRange, kMaxQ);
  });
}

}  // namespace ov410::uhfradio
