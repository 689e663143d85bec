/*
 * Checks the simulated tag field by the outcomes and raw bytes its calls give. The fixture places
 * a tag of six EPC words with both passwords, then a tag of one word with none, and inventories
 * are expected in that order. Writes, locks and kills last for the rest of a test, so later lines
 * depend on earlier ones.
 */
#include "simulator/tag_field.h"

#include "tests/support/terminal_test.h"

namespace ov410::test {
namespace {

using namespace simulator;
using enum TagOutcome;
using testing::ElementsAre;

constexpr std::uint32_t kKill = 0xDEADBEEF;
constexpr std::uint32_t kAccess = 0x12345678;

class TagFieldTest : public testing::Test {
 protected:
  TagFieldTest() {
    Tag first(Hex("1111 2222 3333 4444 5555 6666"));
    first.SetPasswords(kKill, kAccess);
    field_.Place({first, Tag(Hex("1111"))});
  }

  TagOutcome WriteUser(std::uint32_t password) {
    return field_.Write(kUserBank, 0, Words{0xABCD}, password).outcome;
  }

  TagField field_;
};

// The checks are those of the worked examples in the Gen2 standard.
TEST_F(TagFieldTest, RepliesFollowThePcWordAndCarryTheCrc) {
  EXPECT_THAT(field_.Inventory(),
              ElementsAre(Hex("3000 1111 2222 3333 4444 5555 6666 1835"), Hex("0800 1111 CCAE")));
  // The top five bits of the PC word count the EPC words sent: 0x3000 means 6 and 0x1000 means 2,
  // so the reply now ends after 2222, with a new CRC.
  EXPECT_EQ(field_.Write(kEpcBank, 1, Words{0x1000}, 0).outcome, kDone);
  EXPECT_EQ(field_.Inventory().front(), Hex("1000 1111 2222 968F"));
  EXPECT_EQ(field_.Read(kEpcBank, 0, 3, 0).data, Hex("968F 1000 1111"));
  EXPECT_EQ(field_.Write(kEpcBank, 1, Words{0xF800}, 0).outcome, kMemoryOverrun);
}

TEST_F(TagFieldTest, MasksMatchBitByBit) {
  EXPECT_EQ(field_.Inventory({kEpcBank, 32, 16, Hex("1111")}).size(), 2u);
  // Bits 44 to 50 of the first tag are 0001 001, like the first seven bits of 0x13. Its next bit
  // is 0 where the mask has 1, so eight bits no longer match.
  EXPECT_EQ(field_.Inventory({kEpcBank, 44, 7, Hex("13")}).size(), 1u);
  EXPECT_EQ(field_.Inventory({kEpcBank, 44, 8, Hex("13")}).size(), 0u);
  EXPECT_EQ(field_.Read(kUserBank, 0, 1, 0, {kEpcBank, 16, 8, Hex("08")}).tag,
            Hex("0800 1111 CCAE"));
  EXPECT_EQ(field_.Read(kUserBank, 0, 1, 0, {kTidBank, 60, 8, Hex("00")}).outcome, kNoAnswer);
}

TEST_F(TagFieldTest, LocksYieldToThePasswordUntilTheyArePermanent) {
  EXPECT_EQ(field_.Lock(0x003 << 10 | 0x002, 0).outcome, kNoAnswer);
  // The mask stands above the ten action bits: 0x303 selects the kill password and user memory,
  // and 0x202 locks both.
  EXPECT_EQ(field_.Lock(0x303 << 10 | 0x202, kAccess).outcome, kDone);
  EXPECT_EQ(WriteUser(0), kMemoryLocked);
  EXPECT_EQ(WriteUser(1), kBadPassword);
  EXPECT_EQ(WriteUser(kAccess), kDone);
  EXPECT_EQ(field_.Read(kUserBank, 0, 1, 0).data, Hex("ABCD"));
  EXPECT_EQ(field_.Read(kReservedBank, 0, 2, 0).outcome, kMemoryLocked);
  EXPECT_EQ(field_.Read(kReservedBank, 2, 0, 0).data, Hex("1234 5678"));

  // Sets just the permanent bit of user memory. The lock bit set before stays, so the password no
  // longer helps.
  EXPECT_EQ(field_.Lock(0x001 << 10 | 0x001, kAccess).outcome, kDone);
  EXPECT_EQ(WriteUser(kAccess), kMemoryLocked);
  EXPECT_EQ(field_.Lock(0x002 << 10, kAccess).outcome, kMemoryLocked);
  EXPECT_EQ(field_.Write(kTidBank, 0, Words{0}, kAccess).outcome, kMemoryLocked);
  EXPECT_EQ(field_.Read(kUserBank, 63, 2, 0).outcome, kMemoryOverrun);
}

TEST_F(TagFieldTest, OnlyItsKillPasswordSilencesATag) {
  EXPECT_EQ(field_.Kill(1, 0).outcome, kNoAnswer);
  EXPECT_EQ(field_.Kill(kKill, 0).outcome, kDone);
  EXPECT_THAT(field_.Inventory(), ElementsAre(Hex("0800 1111 CCAE")));
  EXPECT_EQ(field_.Kill(0, 0).outcome, kOtherError);
}

}  // namespace
}  // namespace ov410::test
