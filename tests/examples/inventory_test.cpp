/*
 * Runs the example's main function inside the test process and compares its exit code and whole
 * output with what the tag field, a scripted serial module or a failing library load should give.
 * Run captures standard output around the call, so a test sets up its devices and faults first.
 */
#include "tests/uhfserial/scripted_module.h"
#include "wince/control/faults.h"

// The example's main function, compiled under this name so that it can run on the virtual clock.
extern "C" int InventoryMain();

namespace ov410::test {
namespace {

class InventoryExampleTest : public TerminalTest {
 protected:
  static std::string Run(int exit_code) {
    testing::internal::CaptureStdout();
    const int result = InventoryMain();
    const std::string output = testing::internal::GetCapturedStdout();
    // A wrong exit code is recorded without ending the test, so the output is still returned and
    // compared.
    EXPECT_EQ(result, exit_code);
    return output;
  }
};

TEST_F(InventoryExampleTest, ListsTheTagsBeforeTheRadio) {
  EXPECT_THAT(Run(0), testing::MatchesRegex("Powering the UHF module on...\n"
                                            "3000303402420C41000000000001  x [1-9][0-9]*\n"
                                            "3000303402420C41000000000002  x [1-9][0-9]*\n"
                                            "3000303402420C41000000000003  x [1-9][0-9]*\n"
                                            "Tags found: 3\n"));
}

TEST_F(InventoryExampleTest, CountsTheTagsOfASerialModule) {
  const auto module = AttachModule();
  // Three readings of two tags: the first tag comes twice and gets a count of 2, while the total
  // counts distinct tags and stays 2.
  module->Expect(kReadContinuously, kFirstTag + kSecondTag + kFirstTag, 20);
  module->Expect(Ascii("#"), {});
  EXPECT_EQ(Run(0),
            "Powering the UHF module on...\n"
            "1000AAAA0001  x 2\n"
            "1000AAAA0002  x 1\n"
            "Tags found: 2\n");
  EXPECT_TRUE(module->Finished());
}

// The serial library's battery timer comes first, and its procedure is dispatched.
TEST_F(InventoryExampleTest, ReadsForTheWholeSecondWhateverOtherTimersRun) {
  const auto module = AttachModule();
  module->Expect(kReadContinuously, kFirstTag, 900);
  module->Expect(Ascii("#"), {});
  const Stopwatch stopwatch;
  EXPECT_EQ(Run(0),
            "Powering the UHF module on...\n"
            "1000AAAA0001  x 1\n"
            "Tags found: 1\n");
  // Only a lower bound, since the run covers more than the reading; ending at the tag, before the
  // second is over, would fail.
  EXPECT_GE(stopwatch.Elapsed(), 1000u);
  EXPECT_TRUE(module->Finished());
}

TEST_F(InventoryExampleTest, FailsWithoutAModule) {
  // The power line is printed before the failure shows, and no total follows it.
  wince::control::MakeFail("LoadLibraryW", wince::control::kAlways);
  EXPECT_EQ(Run(1), "Powering the UHF module on...\n");
}

}  // namespace
}  // namespace ov410::test
