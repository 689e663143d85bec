/*
 * Runs the radio library's tag accesses against a simulated field and checks three things: the
 * text that each reports, the calls that reach the radio and the tags' memory. Queued functions
 * return 1 once started, and their texts are collected with TakeResults. The _Done functions wait
 * and return 0 or a negative code, with the text left for LastResult. Collecting the texts also
 * lets a queued operation finish, so this comes before a look at the host calls.
 */
#include <functional>

#include "tests/uhfradio/radio_test.h"

namespace ov410::test {
namespace {

using RadioAccessTest = OpenRadioTest;
using simulator::kUserBank;
using simulator::Words;

// Where a test sets passwords, this one is for access and kSecond is for killing.
constexpr const WCHAR* kFirst = u"11111111";
constexpr const WCHAR* kSecond = u"22222222";

// The words 0001, 0002 and so on.
std::u16string CountingWords(int count) {
  std::string text;
  for (int word = 1; word <= count; ++word) text += Format("%04X", word);
  return ToWide(text);
}

// After a failed read the returned text is what the buffer held before the call, "untouched".
std::string ReadDone(int bank, int pointer, int count, const WCHAR* mask, int expected = 0) {
  return TextFrom([&](WCHAR* text) {
    EXPECT_EQ(OVKSUHF_BankSelectRead_TagSelect_Done(text, bank, pointer, count, mask, nullptr),
              expected);
  });
}

TEST_F(RadioAccessTest, WhatIsWrittenIsReadBackAndEachResultKeepsItsOwnData) {
  // Six digits are filled up to whole words, so beef12 is read back as BEEF1200.
  EXPECT_EQ(OVKSUHF_BankSelectWrite_TagSelect('3', 2, u"beef12", u"BB", nullptr), 1);
  EXPECT_THAT(TakeResults(), ElementsAre("Success"));
  OVKSUHF_WRITE_USER_MEMORY(0, u"1234");
  EXPECT_THAT(TakeResults(), ElementsAre("Success"));

  // In this mode each read also reports the tag, as in 0800BBBB. Both reads finish before any text
  // is fetched, so results that shared one buffer would show the second read's data twice.
  OVKSUHF_HWND_EX(window_.handle(), OVKSUHF_MODE_ADDRESSED_EPC, 0);
  OVKSUHF_BankSelectRead_TagSelect('3', 2, 2, u"BB", nullptr);
  Sleep(100);
  OVKSUHF_READ_USER_MEMORY(0, 3);
  Sleep(100);
  EXPECT_THAT(TakeResults(), ElementsAre("0800BBBB", "BEEF1200", "0800AAAA", "123400000000"));
}

TEST_F(RadioAccessTest, LockedBanksRefuseAndAKilledTagFallsSilent) {
  const auto write = [](const WCHAR* password) {
    OVKSUHF_BankSelectWrite_TagSelect_Done('1', 3, u"1", nullptr, password);
    return LastResult();
  };
  // Fills the whole reserved bank, the kill password 22222222 first and the access password
  // 11111111 after it.
  OVKSUHF_BankSelectWrite_TagSelect_Done('0', 0, u"2222222211111111", nullptr, nullptr);
  // In the calls recorded below, the five numbers after "1 0" are one action for each field: 2
  // locks, 0 unlocks, 3 and 1 do the same permanently, and 4 leaves the field alone. The flag
  // 0x100 ends up as 4, because its low byte is 0. Permalock takes the number of the field
  // instead, so 3 sets the third action.
  EXPECT_EQ(OVKSUHF_Lock_TagSelect_Done(1, 0, 1, 0, 0x100, kFirst, nullptr), 0);
  EXPECT_EQ(write(nullptr), "Memory Locked");
  EXPECT_EQ(write(kSecond), "Bad Access Password");
  EXPECT_EQ(ReadDone('0', 0, 2, nullptr, -3), "untouched");
  OVKSUHF_UnLock_TagSelect_Done(0, 0, 1, 0, 0, kFirst, nullptr);
  EXPECT_EQ(write(nullptr), "Success");
  OVKSUHF_Permalock_TagSelect_Done(3, 1, kFirst, nullptr);
  EXPECT_EQ(write(kFirst), "Memory Locked");
  OVKSUHF_Permalock_TagSelect_Done(5, 0, kFirst, nullptr);
  EXPECT_THAT(TakeHostCalls("TagLock"), ElementsAre("RFID_18K6CTagLock 1 0 2 4 2 4 4 0x11111111",
                                                    "RFID_18K6CTagLock 1 0 4 4 0 4 4 0x11111111",
                                                    "RFID_18K6CTagLock 1 0 4 4 3 4 4 0x11111111",
                                                    "RFID_18K6CTagLock 1 0 4 4 4 4 1 0x11111111"));

  EXPECT_EQ(OVKSUHF_TagKill_TagSelect_Done(kFirst, nullptr), -3);
  OVKSUHF_TagKill(kSecond);
  EXPECT_THAT(TakeResults(), ElementsAre("Success"));
  // With the first tag killed, the second one answers even without a mask.
  EXPECT_EQ(ReadDone('1', 2, 1, nullptr), "BBBB");
}

TEST_F(RadioAccessTest, TheQueuedLockCommandsPassTheirFieldsPasswordAndMask) {
  const auto check = [this](int started, const std::string& values) {
    EXPECT_EQ(started, 1) << values;
    TakeResults();
    EXPECT_THAT(TakeHostCalls("TagLock"), ElementsAre("RFID_18K6CTagLock 1 " + values));
  };
  // The number after the first 1 tells whether a mask selects the tag: 0 without, 1 with.
  // Passwords are read as hexadecimal, so 1f arrives as 31, and digits after the eighth are
  // dropped, so 123456789 arrives as 0x12345678.
  check(OVKSUHF_Lock(0, 1, 0, 1, 0, kFirst), "0 4 2 4 2 4 0x11111111");
  check(OVKSUHF_Lock_TagSelect(1, 0, 0, 0, 1, u"1f", u"B"), "1 2 4 4 4 2 31");
  check(OVKSUHF_UnLock(0, 1, 1, 0, 0, kFirst), "0 4 0 0 4 4 0x11111111");
  check(OVKSUHF_UnLock_TagSelect(1, 0, 0, 1, 0, u"123456789", u"B"), "1 0 4 4 0 4 0x12345678");
  check(OVKSUHF_Permalock(1, 1, kFirst), "0 3 4 4 4 4 0x11111111");
  check(OVKSUHF_Permalock_TagSelect(2, 0, kFirst, u"B"), "1 4 1 4 4 4 0x11111111");
}

TEST_F(RadioAccessTest, AnAccessThatTheRadioWillNotBeReadiedForIsNotSent) {
  // Each name is a step on the way to the kill. If one fails, the kill must not go out, since it
  // could reach a tag other than the one the mask names.
  for (const char* call : {"RFID_18K6CSetSelectCriteria", "RFID_18K6CSetQueryTagGroup",
                           "RFID_18K6CSetSingulationAlgorithmParameters",
                           "RFID_AntennaPortGetConfiguration", "CreateThread"}) {
    MakeFail(call);
    EXPECT_EQ(OVKSUHF_TagKill_TagSelect(kFirst, u"BB"), 0) << call;
    EXPECT_THAT(TakeResults(), ElementsAre("Command Error")) << call;
    EXPECT_THAT(TakeHostCalls("TagKill"), IsEmpty()) << call;
  }
}

TEST_F(RadioAccessTest, UnusableArgumentsSendNothing) {
  // Each call has one flaw, such as a password of seven digits, a digit that is not hexadecimal,
  // missing data, or an address over 16 bits. Two words at 0xFFFF start within that range but run
  // past its end, and Permalock knows the fields 1 to 5 only.
  const std::function<int()> calls[] = {
      [] { return OVKSUHF_BankSelectRead('3', 0, 1, u"1234567"); },
      [] { return OVKSUHF_BankSelectRead('3', 0x10000, 1, nullptr); },
      [] { return OVKSUHF_BankSelectWrite('3', 0, u"12G4", nullptr); },
      [] { return OVKSUHF_BankSelectWrite('3', 0, nullptr, nullptr); },
      [] { return OVKSUHF_BankSelectWrite('3', 0xFFFF, u"11112222", nullptr); },
      [] { return OVKSUHF_WRITE_USER_MEMORY(0, CountingWords(256).c_str()); },
      [] { return OVKSUHF_Lock(1, 0, 0, 0, 0, u"12 4"); },
      [] { return OVKSUHF_Permalock(6, 1, nullptr); },
      [] { return OVKSUHF_TagKill(nullptr); },
      [] { return OVKSUHF_TagKill_TagSelect(kFirst, u"AAx"); },
      [] { return OVKSUHF_BPWrite_Iflex_TagSelect(0, kFirst, u"123456789", kFirst, nullptr); },
      [] {
        return OVKSUHF_BankSelectWriteMultiple_Secure_TagSelect('3', 0, CountingWords(17).c_str(),
                                                                nullptr, nullptr);
      }};
  for (const auto& call : calls) {
    SCOPED_TRACE(&call - calls);
    EXPECT_EQ(call(), 0);
    EXPECT_THAT(TakeResults(), ElementsAre("Invalid Parameter"));
    EXPECT_THAT(TakeHostCalls(), IsEmpty());
  }
}

TEST_F(RadioAccessTest, TheGuardsGoBatteryOpenedBusy) {
  OVKSUHF_ReadEPC_Continuous();
  Sleep(100);
  EXPECT_EQ(OVKSUHF_TagKill_TagSelect_Done(nullptr, nullptr), -6);
  OVKSUHF_Close();
  EXPECT_EQ(OVKSUHF_TagKill_TagSelect_Done(nullptr, nullptr), -4);
  SetBatteryPercent(9);
  // The radio is still closed at this point, so -7 instead of -4 shows that the battery is checked
  // first.
  EXPECT_EQ(OVKSUHF_TagKill_TagSelect_Done(nullptr, nullptr), -7);
}

TEST_F(RadioAccessTest, PollingWaitsForTheOperationAndPostsNothing) {
  OVKSUHF_HWND_EX(window_.handle(), OVKSUHF_MODE_POLLING, 0);
  // When polling, success is 0 for this write but 1 for the read below.
  EXPECT_EQ(OVKSUHF_WRITE_USER_MEMORY(0, u"1234"), 0);
  EXPECT_EQ(LastResult(), "Success");
  EXPECT_EQ(OVKSUHF_BankSelectRead('3', 0, 1, nullptr), 1);
  EXPECT_EQ(TextFrom(OVKSUHF_GET_DATA), "1234");
  EXPECT_THAT(TakeResults(), IsEmpty());
}

TEST_F(RadioAccessTest, AllChunksOfAWriteGoToTheTagThatTookTheFirst) {
  // The temporary string is gone when this statement ends, while the write runs on, so the library
  // must not hold on to the pointer.
  OVKSUHF_WRITE_USER_MEMORY(1, CountingWords(40).c_str());
  Sleep(15);
  // After the first 32 words a new tag enters the field ahead of the old one. The first chunk was
  // sent without a mask; the second has to select the tag that took it, or words 33 to 40 would
  // land in 7777.
  TheTagField().Place({Tag(Hex("7777")), TheTagField().At(0)});
  EXPECT_THAT(TakeResults(), ElementsAre("Success"));
  EXPECT_THAT(TakeHostCalls("TagWrite"), ElementsAre("RFID_18K6CTagWrite 1 0 3 1 32 1 7 0",
                                                     "RFID_18K6CTagWrite 1 1 3 33 8 1 7 0"));
  EXPECT_EQ(ReadDone('3', 1, 40, u"AAAA"), ToMultiByte(CountingWords(40)));
  EXPECT_EQ(TheTagField().At(0).Memory(kUserBank), Words(64));
}

TEST_F(RadioAccessTest, OldFirmwareWritesSmallChunksEvenToAChangingEpc) {
  ReopenWithFirmware({1, 2, 0x22});
  // The first 8 of the 12 words overwrite the EPC that the mask BB matched. The second chunk must
  // therefore look for the tag by its new EPC, which begins with 0001.
  OVKSUHF_BankSelectWrite_TagSelect('1', 2, CountingWords(12).c_str(), u"BB", nullptr);
  EXPECT_THAT(TakeResults(), ElementsAre("Success"));
  EXPECT_THAT(TakeHostCalls("TagWrite"), ElementsAre("RFID_18K6CTagWrite 1 1 1 2 8 0 3 0",
                                                     "RFID_18K6CTagWrite 1 1 1 10 4 0 3 0"));
  EXPECT_EQ(ReadDone('1', 2, 12, u"0001"), ToMultiByte(CountingWords(12)));
}

TEST_F(RadioAccessTest, AWriteThatLeavesWordsUnwrittenNeverSucceeds) {
  const std::u16string data = CountingWords(40);
  // The bank has 64 words. The first chunk, 30 to 61, still fits, but the second would end at 69,
  // so the result must not be that of the first chunk.
  OVKSUHF_WRITE_USER_MEMORY(30, data.c_str());
  EXPECT_THAT(TakeResults(), ElementsAre("Memory Overrun"));

  MakeFail("RFID_18K6CSetSelectCriteria");
  EXPECT_EQ(OVKSUHF_BankSelectWrite_TagSelect_Done('3', 0, data.c_str(), nullptr, nullptr), -2);

  SetScanTime(1);
  OVKSUHF_WRITE_USER_MEMORY(0, data.c_str());
  Sleep(15);
  // The first chunk has been written when the tag leaves, and the rest finds no tag within the
  // scan time.
  TheTagField().Place({});
  EXPECT_THAT(TakeResults(2000), ElementsAre("Not Detect"));
}

TEST_F(RadioAccessTest, OnlySomeFirmwareRetriesAnAccessThatFoundNoTag) {
  // The script answers the first access without a tag. A result of 0000 can thus only come from a
  // second try, which the simulated tag answers. The values sit at the borders: 0x14 retries and
  // 0x15 does not, 0x47 retries and 0x48 does not.
  for (const auto& [patch, result] : {std::pair{0x14u, "0000"},
                                      {0x15, "Not Detect"},
                                      {0x32, "0000"},
                                      {0x47, "0000"},
                                      {0x48, "Not Detect"}}) {
    ReopenWithFirmware({1, 3, patch});
    Script({AccessBegins() + CommandEnds()});
    OVKSUHF_READ_USER_MEMORY(0, 1);
    EXPECT_THAT(TakeResults(), ElementsAre(result)) << patch;
  }
}

TEST_F(RadioAccessTest, EachQueuedErrorKeepsItsOwnText) {
  // The flags, the tag's error code and the radio's.
  for (const char* failure :
       {"03 0B 00", "03 21 00", "03 22 00", "09 00 00", "01 00 81", "01 00 87", "01 00 44"}) {
    const Bytes f = Hex(failure);
    // The three numbers go to different places: f[0] is the flags, f[1] the tag's code and f[2]
    // the first byte of the data. The codes 0x21 and 0x22 yield texts that differ in the number
    // alone, so a shared buffer would show here.
    Script({AccessBegins() + TagAnswers() + AccessEnds(f[0], 0xC2, {f[2], 0, 0, 0}, f[1]) +
            CommandEnds()});
    OVKSUHF_READ_USER_MEMORY(0, 1);
    Sleep(100);
  }
  EXPECT_THAT(TakeResults(),
              ElementsAre("Insufficient Tag Power", "Tag Error Code 0x21 - Unknown Error Code",
                          "Tag Error Code 0x22 - Unknown Error Code", "Access Timeout",
                          "Bad Access Password", "Access Timeout", "Not Detect"));
}

TEST_F(RadioAccessTest, ChipCommandsFillTheirRecords) {
  // The last host call is the chip command itself, after those that prepare the radio. Its numbers
  // are printed in decimal unless they start with 0x.
  const auto check = [this](int started, std::string call, const Texts& results = {"Success"}) {
    EXPECT_EQ(started, 1) << call;
    EXPECT_EQ(TakeResults(), results) << call;
    EXPECT_EQ(TakeHostCalls().back(), "RFID_" + call);
  };
  check(OVKSUHF_SetReadProtect_Ucode_Tagselect(1, kFirst, u"B"),
        "ReadProtect_Ucode 1 1 1 0x11111111");
  // The 16 bits hold a mask of what to change in the high byte and the new state in the low byte.
  // 8738 is 0x2222, so two flags are changed and both set. ReadUnlock below gives 2048, or 0x0800:
  // one flag is changed and cleared.
  check(OVKSUHF_ReadLock_Secure_TagSelect(1, 0, 1, nullptr, nullptr), "ReadLock_Secure 1 0 8738 0");
  check(OVKSUHF_PermaReadUnlock_Secure_TagSelect(0, 1, 1, nullptr, nullptr),
        "ReadLock_Secure 1 0 1280 0");
  // The block number is cut to its low byte: 0x103 becomes 3, and the value is 0x4403, or 17411.
  check(OVKSUHF_PermaBlockLock_Secure_TagSelect(0x103, 1, 0, kFirst, kSecond, nullptr),
        "BlockLock_Secure 1 0 17411 0x11111111 0x22222222");
  check(OVKSUHF_BlockReadUnlock_Secure_TagSelect(3, 1, nullptr, kSecond, nullptr),
        "BlockReadLock_Secure 1 0 8195 0 0x22222222");
  check(OVKSUHF_PermaReadLock_Secure_TagSelect(1, 0, 0, nullptr, nullptr),
        "ReadLock_Secure 1 0 4112 0");
  check(OVKSUHF_ReadUnlock_Secure_TagSelect(0, 1, 0, nullptr, nullptr),
        "ReadLock_Secure 1 0 2048 0");
  check(OVKSUHF_BlockLock_Secure_TagSelect(3, 0, 1, nullptr, nullptr, nullptr),
        "BlockLock_Secure 1 0 8707 0 0");
  check(OVKSUHF_BlockUnlock_Secure_TagSelect(3, 1, 0, nullptr, nullptr, nullptr),
        "BlockLock_Secure 1 0 32771 0 0");
  check(OVKSUHF_PermaBlockUnlock_Secure_TagSelect(3, 1, 1, nullptr, nullptr, nullptr),
        "BlockLock_Secure 1 0 20483 0 0");
  // 8707 is 0x2203 and BlockReadUnlock's 8195 is 0x2003, so both change the same flag of block 3
  // and just the new state 0x0200 differs.
  check(OVKSUHF_BlockReadLock_Secure_TagSelect(3, 1, nullptr, nullptr, nullptr),
        "BlockReadLock_Secure 1 0 8707 0 0");
  check(OVKSUHF_PermaBlockReadLock_Secure_TagSelect(3, 1, nullptr, nullptr, nullptr),
        "BlockReadLock_Secure 1 0 4355 0 0");
  check(OVKSUHF_PermaBlockReadUnlock_Secure_TagSelect(3, 1, nullptr, nullptr, nullptr),
        "BlockReadLock_Secure 1 0 4099 0 0");
  check(OVKSUHF_MBLock_Iflex_TagSelect(9, 1, 2, nullptr, nullptr, nullptr),
        "MBLock_Iflex 1 0 20 0 0 0 9 0 0");
  check(OVKSUHF_BankSelectWriteMultiple_Secure_TagSelect('3', 4, u"00070008", nullptr, nullptr),
        "WriteMultiple_Secure 1 0 3 4 2 1 3 0 7 8");
  check(OVKSUHF_GetSysInfo_Secure_TagSelect(kFirst, nullptr), "GetSysInfo_Secure 1 0 0x11111111",
        {"E2000410"});
  check(OVKSUHF_SetAttenuate_Secure_TagSelect(1, 2, nullptr, nullptr),
        "SetAttenuate_Secure 1 0 23 0");
  check(OVKSUHF_PermaMBLock_Iflex_TagSelect(9, 1, 2, kFirst, kSecond, nullptr),
        "MBLock_Iflex 1 0 29 0 0 0 9 0x11111111 0x22222222");
  // The empty braces replace the default of "Success", so no text at all is expected.
  check(OVKSUHF_BPRead_Iflex_TagSelect(9, kFirst, nullptr, nullptr),
        "BPRead_Iflex 1 0 0 0 0 0 9 0x11111111 0", {});
  // The two passwords differ, so swapping them would show in the record.
  check(OVKSUHF_BPWrite_Iflex_TagSelect(9, kFirst, kSecond, u"00000003", nullptr),
        "BPWrite_Iflex 1 0 0x22222222 0 0 0 9 0x11111111 3");
  check(OVKSUHF_LBRead_Iflex_TagSelect(5, 6, nullptr, kFirst, nullptr),
        "LBRead_Iflex 1 0 0 5 6 3 0 0 0x11111111", {"E2000410"});
  check(OVKSUHF_LBWrite_Iflex_TagSelect(5, u"0007", kFirst, nullptr, nullptr),
        "LBWrite_Iflex 1 0 0 5 1 3 0 0x11111111 0 7");
  check(OVKSUHF_Refresh_Iflex_TagSelect(kFirst, nullptr),
        "Refresh_Iflex 1 0 0 0 0 0 0 0 0x11111111");
}

}  // namespace
}  // namespace ov410::test
