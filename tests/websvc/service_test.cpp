// Managers, their ids and the logs.

#include <cstdlib>
#include <ctime>

#include "tests/websvc/client_test.h"
#include "wince/control/faults.h"
#include "wince/control/wall_clock.h"

namespace ov410::test {
namespace {

using WebService = ClientTest;

// Holds for an id without a manager and for a manager without results alike: moves and the log
// give 0, counts -1 and texts null. Where there are results, a text that is not found is empty
// instead.
void ExpectNoResults(int id) {
  for (const auto move :
       {tlvxDATA_MoveFirstResultSet, tlvxDATA_MoveLastResultSet, tlvxDATA_MoveNextResultSet,
        tlvxDATA_MovePreviousResultSet, tlvxDATA_MoveFirst, tlvxDATA_MoveLast, tlvxDATA_MoveNext,
        tlvxDATA_MovePrevious}) {
    EXPECT_EQ(move(id), 0);
  }
  for (const auto count : {tlvxDATA_GetResultSetCount, tlvxDATA_GetResultSet,
                           tlvxDATA_GetRecordCount, tlvxDATA_GetFieldCount}) {
    EXPECT_EQ(count(id), -1);
  }
  EXPECT_EQ(tlvxDATA_MoveResultSet(id, 0), 0);
  EXPECT_EQ(tlvxDATA_MoveRecordSet(id, 0), 0);
  EXPECT_EQ(tlvxDATA_WriteLog(id, u"text"), 0);
  EXPECT_EQ(tlvxDATA_GetError(id), nullptr);
  EXPECT_EQ(tlvxDATA_GetFieldName(id, 0), nullptr);
  EXPECT_EQ(tlvxDATA_GetField(id, 0), nullptr);
  EXPECT_EQ(tlvxDATA_GetFieldAtName(id, u"V"), nullptr);
}

void ExpectNoManager(int id) {
  for (const auto action : {tlvxEmptyParam, tlvxExecuteMethod, tlvxExecuteQuery, tlvxFreeMemory}) {
    EXPECT_EQ(action(id), 0);
  }
  EXPECT_EQ(tlvxSetConnectionInfo(id, u"http://localhost/", 60), 0);
  EXPECT_EQ(tlvxSetMethodName(id, u"Find"), 0);
  EXPECT_EQ(tlvxSetParamFieldCount(id, 1), 0);
  EXPECT_EQ(tlvxAddParam(id, u"x"), 0);
  EXPECT_EQ(tlvxGetError(id), nullptr);
  ExpectNoResults(id);
}

TEST_F(WebService, GivesTheHighestIdPlusOne) {
  EXPECT_EQ(tlvxCreateTlvxMgr(), 1);
  EXPECT_EQ(tlvxCreateTlvxMgr(), 2);
  EXPECT_EQ(tlvxRemoveTlvxMgr(1), 1);
  // Id 1 is free again but is not reused, as 2 is still the highest. Once 2 and 3 are gone too,
  // the next id is 1.
  EXPECT_EQ(tlvxCreateTlvxMgr(), 3);
  EXPECT_EQ(tlvxRemoveTlvxMgr(2), 1);
  EXPECT_EQ(tlvxRemoveTlvxMgr(3), 1);
  EXPECT_EQ(tlvxCreateTlvxMgr(), 1);

  // Removing an id that was never given succeeds; a negative one is refused.
  EXPECT_EQ(tlvxRemoveTlvxMgr(99), 1);
  EXPECT_EQ(tlvxRemoveTlvxMgr(-1), 0);
}

TEST_F(WebService, RefusesWhatIsNotThere) {
  ExpectNoResults(kId);
  ASSERT_EQ(Call(WithLength(OneValue("x"))), 1);
  ExpectNoManager(-1);
  ExpectNoManager(1);
  ExpectNoResults(tlvxCreateTlvxMgr());
  // This drops the results but not the manager, which can execute its request again below.
  EXPECT_EQ(tlvxFreeMemory(kId), 1);
  ExpectNoResults(kId);

  ASSERT_EQ(tlvxExecuteMethod(kId), 1);
  // Starting the service again removes every manager, so the numbering begins anew at kId.
  EXPECT_EQ(tlvxStartTlvxSvc(), 1);
  ExpectNoManager(kId);
  EXPECT_EQ(tlvxCreateTlvxMgr(), kId);

  EXPECT_EQ(tlvxCloseTlvxSvc(), 1);
  ExpectNoManager(kId);
  // Once the service is closed no manager can be made, and removing one fails. Closing it twice
  // does no harm.
  EXPECT_EQ(tlvxCreateTlvxMgr(), -1);
  EXPECT_EQ(tlvxRemoveTlvxMgr(kId), 0);
  EXPECT_EQ(tlvxCloseTlvxSvc(), 1);
  EXPECT_EQ(fnTelvioRFID(), 42);
  EXPECT_EQ(nTelvioRFID, 0);
}

TEST_F(WebService, LogsWithTheLocalTime) {
  // In POSIX notation "KST-9" is nine hours ahead of UTC, so 307 seconds past midnight UTC is
  // 9:05:07, logged unpadded as "9:5:7".
  setenv("TZ", "KST-9", true);
  tzset();
  wince::control::SetWallClock(5 * 60 + 7);
  DeleteFileW(u"debug.txt");

  ASSERT_EQ(Call(WithLength(OneValue("x"))), 1);
  // The "%s" must arrive unchanged, as the text is no format, and the Korean letter becomes two
  // bytes of the Korean code page.
  EXPECT_EQ(tlvxDATA_WriteLog(kId, u"abc %s 한"), 1);
  // Moves the virtual clock on by a minute. A null text still logs the time, "[9:6:7]".
  Sleep(60'000);
  EXPECT_EQ(tlvxDATA_WriteLog(kId, nullptr), 1);
  // The log cannot be opened now: the text is lost, yet the call returns 1.
  wince::control::MakeFail("CreateFileW");
  EXPECT_EQ(tlvxDATA_WriteLog(kId, u"lost"), 1);
  EXPECT_EQ(AsText(ReadDeviceFile(u"\\My Documents\\telvioRFID.log")),
            "[9:5:7]\t\t1000000 - 1000000 = 2 0\r\n"
            "[9:5:7]\t\t1000000 - 1000000 = 3 0\r\n"
            "[9:5:7]abc %s \xC7\xD1[9:6:7]");

  // The start writes nothing to debug.txt; each new manager adds two lines, with the number of
  // managers before and after it.
  tlvxStartTlvxSvc();
  tlvxCreateTlvxMgr();
  tlvxCreateTlvxMgr();
  EXPECT_EQ(AsText(ReadDeviceFile(u"debug.txt")),
            "date:9:6:7 pos=0\r\ndate:9:6:7 pcAddTlvxEx=1\r\n"
            "date:9:6:7 pos=1\r\ndate:9:6:7 pcAddTlvxEx=2\r\n");
}

}  // namespace
}  // namespace ov410::test
