// The real-time registration table: registrations and their frames, the list operations,
// the last quote values, deal days and quote time stamps.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "rttest.h"

namespace {

using rttest::Apply;
using rttest::Frame;
using rttest::Quote;
using rttest::SetInfo;
using rttest::Window;

// The tests expect certain code records: au2902 with 2 decimals, cu00 as a link to cu2902, and
// none for zz999.
class RtRegisterTest : public rttest::CodeTableTest {};

// ---- Registrations --------------------------------------------------------------------------

TEST_F(RtRegisterTest, TwoWindowsOnOneCodeGiveOneRegisterAndOneUnregisterEntry) {
  CAutoUpdateCodeMemInfoMan table;
  // The third argument is the mode: 1 registers, 0 unregisters. It comes back as the first int of
  // the frame.
  Frame first = Apply(table, Window(1), 1, {SetInfo("cu2901", "SHFE", AUTOUPDATE_BIT_TICK, '0')});
  ASSERT_FALSE(first.null);
  // 8 bytes of head and one entry of 48.
  ASSERT_EQ(first.size, 56);
  // Head in host order, then the entry: exchange, code, mask big-endian at 40, kind, spaces.
  std::string expected(56, '\0');
  // Mode 1, then a count of 1 entry.
  const int head[2] = {1, 1};
  std::memcpy(&expected[0], head, 8);
  std::memcpy(&expected[8], "SHFE", 4);
  // The exchange field is 9 bytes wide and the code field 31, which puts the mask at 9 + 31 = 40
  // within the entry.
  std::memcpy(&expected[8 + 9], "cu2901", 6);
  // The length is given because the text starts with zero bytes.
  expected.replace(8 + 40, 4, std::string("\0\0\0\1", 4));
  expected[8 + 44] = '0';
  expected.replace(8 + 45, 3, "   ");
  EXPECT_EQ(first.bytes, expected);

  // The code is already registered for window 1, so nothing needs sending. The result is a block
  // of size 0, not a null handle; the counts in the record still go up.
  Frame second = Apply(table, Window(2), 1, {SetInfo("cu2901", "SHFE", AUTOUPDATE_BIT_TICK)});
  EXPECT_FALSE(second.null);
  EXPECT_EQ(second.size, 0);
  AUTOUPDATE_CODEINFO* info = table.GetJongMokAutoUpdateCodeInfo("SHFE", "cu2901");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->nTickCount, 2);
  EXPECT_EQ(info->nWndCount, 2);

  // Window 2 still holds the code, so the record stays and no unregister entry is made.
  EXPECT_EQ(Apply(table, Window(1), 0, {SetInfo("cu2901", "SHFE", AUTOUPDATE_BIT_TICK)}).size, 0);
  ASSERT_NE(table.GetJongMokAutoUpdateCodeInfo("SHFE", "cu2901"), nullptr);

  Frame last = Apply(table, Window(2), 0, {SetInfo("cu2901", "SHFE", AUTOUPDATE_BIT_TICK)});
  ASSERT_EQ(last.items.size(), 1u);
  EXPECT_EQ(last.mode, 0);
  EXPECT_EQ(last.items[0].code, "cu2901");
  EXPECT_EQ(last.items[0].exchange, "SHFE");
  EXPECT_EQ(last.items[0].mask, 0u);
  // Starts at 7, so that -1 proves a failed search writes the index.
  int index = 7;
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("SHFE", "cu2901", &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(table.GetCodeInfoCount(), 0);
}

// The table asks the server once per code. A further kind changes the record's mask and counters
// but produces no entry.
TEST_F(RtRegisterTest, ASecondKindOfASubscribedCodeIsNotSentAgain) {
  CAutoUpdateCodeMemInfoMan table;
  ASSERT_EQ(Apply(table, Window(1), 1, {SetInfo("cu2901", "SHFE", AUTOUPDATE_BIT_TICK)}).items.size(), 1u);
  EXPECT_EQ(Apply(table, Window(1), 1, {SetInfo("cu2901", "SHFE", AUTOUPDATE_BIT_HOKA)}).size, 0);
  // Without an exchange, the code alone finds the record.
  AUTOUPDATE_CODEINFO* info = table.GetJongMokAutoUpdateCodeInfo(nullptr, "cu2901");
  ASSERT_NE(info, nullptr);
  // Tick (1) and hoka (2) together.
  EXPECT_EQ(info->nSetMask, 3);
  EXPECT_EQ(info->nTickCount, 1);
  EXPECT_EQ(info->nHokaCount, 1);

  int count = -1;
  // The list has one entry per kind, so this single code appears twice. The caller unlocks and
  // frees the block.
  HGLOBAL h = table.GetWindowAutoUpdateSetList(Window(1), &count);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(count, 2);
  auto* list = static_cast<AUTOUPDATE_SETINFO*>(::GlobalLock(h));
  EXPECT_STREQ(list[0].szCode, "cu2901");
  // Joined with OR, so the test does not depend on which kind comes first.
  EXPECT_EQ(list[0].nFieldMask | list[1].nFieldMask, 3);
  ::GlobalUnlock(h);
  ::GlobalFree(h);

  // Both kinds in one entry: the frame's mask is 3, big-endian.
  Frame both = Apply(table, Window(1), 1, {SetInfo("cu2902", "SHFE", AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA)});
  ASSERT_EQ(both.items.size(), 1u);
  EXPECT_EQ(both.items[0].raw.substr(40, 4), std::string("\0\0\0\3", 4));
}

// Two outcomes are kept apart: a usable request that changes nothing gives a block of size 0,
// while a missing request, a count of 0 or less, or a null entry pointer gives a null handle.
TEST_F(RtRegisterTest, RequestsWithoutEntriesOrNewCodes) {
  CAutoUpdateCodeMemInfoMan table;
  Apply(table, Window(1), 1, {SetInfo("cu2901", "SHFE", 1), SetInfo("cu2902", "SHFE", 1)});
  Frame again = Apply(table, Window(2), 1, {SetInfo("cu2901", "SHFE", 1), SetInfo("cu2902", "SHFE", 1)});
  EXPECT_FALSE(again.null);
  EXPECT_EQ(again.size, 0);
  EXPECT_EQ(again.mode, 0);  // the bare block: no head written

  std::vector<AUTOUPDATE_SETINFO> none;
  AUTOUPDATE_REQUEST empty = rttest::Request(1, none);
  // Starts at -1, so that 0 proves the size is written even when no block is returned.
  int size = -1;
  EXPECT_EQ(table.SetAutoUpdateCode(Window(1), &empty, &size), nullptr);
  EXPECT_EQ(size, 0);
  empty.nCount = -3;
  EXPECT_EQ(table.SetAutoUpdateCode(Window(1), &empty, &size), nullptr);
  std::vector<AUTOUPDATE_SETINFO> one{SetInfo("SR905", "CZCE", 1)};
  AUTOUPDATE_REQUEST noPointer = rttest::Request(1, one);
  noPointer.pSetInfo = nullptr;
  EXPECT_EQ(table.SetAutoUpdateCode(Window(1), &noPointer, &size), nullptr);
  EXPECT_EQ(table.SetAutoUpdateCode(Window(1), nullptr, &size), nullptr);

  // Entries that name no kind of the table, or unregister what nobody holds: no change.
  EXPECT_EQ(Apply(table, Window(1), 1, {SetInfo("SR905", "CZCE", 0x40)}).size, 0);
  // Window 3 holds neither entry: cu2901 belongs to other windows, and SR905 is not in the table.
  EXPECT_EQ(Apply(table, Window(3), 0, {SetInfo("cu2901", "SHFE", 1), SetInfo("SR905", "CZCE", 1)}).size, 0);
  // The entry with mask 0x40 added no record for SR905.
  EXPECT_EQ(table.GetCodeInfoCount(), 2);
}

TEST_F(RtRegisterTest, CodesAreKeysUpToTheirEndWhateverFollows) {
  CAutoUpdateCodeMemInfoMan table;
  AUTOUPDATE_SETINFO padded = SetInfo("cu2901", "SHFE", 1);
  // Fills positions 6 to 15, where the terminator would stand, so the key has to end at the first
  // trailing blank.
  std::memset(padded.szCode + 6, ' ', 10);  // blank-padded text
  AUTOUPDATE_SETINFO dirty = SetInfo("cu2901", "SHFE", 1);
  // Starts at 7 and so leaves the terminator at 6 in place. The bytes after it must not become
  // part of the key, or this would be a second code.
  std::memset(dirty.szCode + 7, 'x', 20);   // bytes after the terminator
  ASSERT_EQ(Apply(table, Window(1), 1, {padded}).items.size(), 1u);
  EXPECT_EQ(Apply(table, Window(2), 1, {dirty}).size, 0);
  EXPECT_EQ(table.GetCodeInfoCount(), 1);
  // The search trims its argument too: "cu2901 " finds the record that both windows share.
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("SHFE", "cu2901 ")->nWndCount, 2);
}

// A code of 31 characters and an exchange of 9 fill their fields: they are keys of their
// own, not their shorter prefixes, in the table, its frames and its lists.
TEST_F(RtRegisterTest, KeysHoldTheWholeField) {
  // 26 letters and 5 digits fill the field's 31 bytes, which leaves no room for a terminator.
  const std::string code(std::string("abcdefghijklmnopqrstuvwxyz") + "01234");
  const std::string exchange = "EXCHANGE9";
  ASSERT_EQ(code.size(), 31u);
  // One character shorter than the full fields. A table that cut its keys at size - 1 would take
  // both pairs for the same code.
  const std::string shortCode = code.substr(0, 30), shortExchange = exchange.substr(0, 8);
  CAutoUpdateCodeMemInfoMan table;
  Frame full = Apply(table, Window(1), 1, {SetInfo(code, exchange, AUTOUPDATE_BIT_TICK)});
  ASSERT_EQ(full.items.size(), 1u);
  EXPECT_EQ(full.items[0].code, code);
  EXPECT_EQ(full.items[0].exchange, exchange);
  Frame prefix = Apply(table, Window(1), 1, {SetInfo(shortCode, shortExchange, AUTOUPDATE_BIT_TICK)});
  ASSERT_EQ(prefix.items.size(), 1u);
  EXPECT_EQ(prefix.items[0].code, shortCode);
  EXPECT_EQ(prefix.items[0].exchange, shortExchange);
  EXPECT_EQ(table.GetCodeInfoCount(), 2);

  AUTOUPDATE_CODEINFO* info = table.GetJongMokAutoUpdateCodeInfo(nullptr, code.c_str());
  AUTOUPDATE_CODEINFO* shortInfo = table.GetJongMokAutoUpdateCodeInfo(nullptr, shortCode.c_str());
  ASSERT_NE(info, nullptr);
  ASSERT_NE(shortInfo, nullptr);
  EXPECT_NE(info, shortInfo);
  // Built from the field's size, because a full field has no terminator to stop at.
  EXPECT_EQ(std::string(info->szCode, sizeof info->szCode), code);
  EXPECT_EQ(std::string(info->szExchange, sizeof info->szExchange), exchange);

  int size = -1;
  HGLOBAL h = table.GetExchangeAutoUpdateSetList(exchange.c_str(), &size, 1);
  ASSERT_NE(h, nullptr);
  Frame listed = rttest::TakeFrame(h, size, true);
  ASSERT_EQ(listed.items.size(), 1u);
  EXPECT_EQ(listed.items[0].code, code);

  Frame gone = Apply(table, Window(1), 0, {SetInfo(code, exchange, AUTOUPDATE_BIT_TICK)});
  ASSERT_EQ(gone.items.size(), 1u);
  EXPECT_EQ(gone.items[0].code, code);
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo(nullptr, code.c_str()), nullptr);
  // Removing the long code must leave the short one's record in place, at the same address.
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo(nullptr, shortCode.c_str()), shortInfo);
}

TEST_F(RtRegisterTest, RecordsStaySortedAndAreFoundByBinarySearch) {
  CAutoUpdateCodeMemInfoMan table;
  std::vector<std::string> codes;
  // 37 and 60 share no factor, so the remainders run through 0 to 59 once each in mixed order:
  // c100, c137, c114 and so on up to 60 different codes.
  for (int i = 0; i < 60; ++i) codes.push_back("c" + std::to_string((i * 37) % 60 + 100));
  for (const std::string& c : codes) Apply(table, Window(1), 1, {SetInfo(c, "DCE", 1)});
  ASSERT_EQ(table.GetCodeInfoCount(), 60);
  // The array itself must be in strcmp order, since the search relies on it.
  CPtrArray* records = table.GetCodeInfoArray();
  for (int i = 1; i < 60; ++i)
    EXPECT_LT(std::strcmp(static_cast<AUTOUPDATE_CODEINFO*>(records->GetAt(i - 1))->szCode,
                          static_cast<AUTOUPDATE_CODEINFO*>(records->GetAt(i))->szCode),
              0);
  for (const std::string& c : codes) {
    int index = -1;
    AUTOUPDATE_CODEINFO* info = table.GetJongMokAutoUpdateCodeInfo("DCE", c.c_str(), &index);
    ASSERT_NE(info, nullptr) << c;
    // The index returned is the record's position in that same array.
    EXPECT_EQ(records->GetAt(index), info);
  }
  // Both missing codes sort behind the last record, c159: "c99" because '9' is greater than '1',
  // and "c160" directly after it. The search has to stop at the end of the array.
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("DCE", "c99"), nullptr);
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("DCE", "c160"), nullptr);
}

TEST_F(RtRegisterTest, RemovingAWindowUnregistersOnlyTheCodesLeftWithoutOne) {
  CAutoUpdateCodeMemInfoMan table;
  // Mask 3 registers both kinds for cu2901.
  Apply(table, Window(1), 1, {SetInfo("cu2901", "SHFE", 3), SetInfo("cu2902", "SHFE", 1)});
  Apply(table, Window(1), 1, {SetInfo("cu2902", "SHFE", 1)});  // held twice
  Apply(table, Window(2), 1, {SetInfo("cu2902", "SHFE", 1), SetInfo("SR905", "CZCE", 2)});
  // Two registrations by window 1 and one by window 2. Ticks are counted per registration, windows
  // once.
  ASSERT_EQ(table.GetJongMokAutoUpdateCodeInfo("", "cu2902")->nTickCount, 3);

  int size = -1;
  // Takes back everything window 1 holds. cu2901 has no holder left and gets an unregister entry;
  // cu2902 loses both of window 1's registrations, 3 - 2 = 1, and stays.
  HGLOBAL hGone = table.RemoveAutoUpdateWindow(Window(1), &size);
  Frame gone = rttest::TakeFrame(hGone, size, true);
  ASSERT_EQ(gone.items.size(), 1u);
  EXPECT_EQ(gone.mode, 0);
  EXPECT_EQ(gone.items[0].code, "cu2901");
  AUTOUPDATE_CODEINFO* shared = table.GetJongMokAutoUpdateCodeInfo("", "cu2902");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->nTickCount, 1);
  EXPECT_EQ(shared->nWndCount, 1);
  EXPECT_EQ(shared->nSetMask, 1);

  // Unknown windows change nothing.
  HGLOBAL hNothing = table.RemoveAutoUpdateWindow(Window(9), &size);
  Frame nothing = rttest::TakeFrame(hNothing, size, true);
  EXPECT_FALSE(nothing.null);
  EXPECT_EQ(nothing.size, 0);

  HGLOBAL hRest = table.RemoveAutoUpdateWindow(Window(2), &size);
  Frame rest = rttest::TakeFrame(hRest, size, true);
  ASSERT_EQ(rest.items.size(), 2u);
  // strcmp order puts capital letters before small ones, so SR905 comes before cu2902.
  EXPECT_EQ(rest.items[0].code, "SR905");
  EXPECT_EQ(rest.items[1].code, "cu2902");
  EXPECT_EQ(table.GetCodeInfoCount(), 0);
}

// The last argument of the list call decides whether link codes are replaced by their contract.
// With 1, cu00 becomes cu2902 and joins that code's own entry instead of making a second one.
TEST_F(RtRegisterTest, ExchangeListsSendLinkCodesAsTheirContractOnce) {
  CAutoUpdateCodeMemInfoMan table;
  Apply(table, Window(1), 1,
        {SetInfo("cu00", "SHFE", 1, '1'), SetInfo("cu2902", "SHFE", 2), SetInfo("SR905", "CZCE", 1)});
  int size = -1;
  // A null exchange lists the codes of every exchange.
  HGLOBAL hAll = table.GetExchangeAutoUpdateSetList(nullptr, &size, 1);
  Frame all = rttest::TakeFrame(hAll, size, true);
  ASSERT_EQ(all.items.size(), 2u);
  EXPECT_EQ(all.mode, 1);
  EXPECT_EQ(all.items[0].code, "SR905");
  EXPECT_EQ(all.items[1].code, "cu2902");
  // cu00 was registered with mask 1 and cu2902 with 2, which gives 3 in the joined entry.
  EXPECT_EQ(all.items[1].mask, 3u);  // the link's kinds and the contract's own

  // With 0 the codes appear as they were registered, the link included.
  HGLOBAL hUnresolved = table.GetExchangeAutoUpdateSetList("SHFE", &size, 0);
  Frame unresolved = rttest::TakeFrame(hUnresolved, size, true);
  ASSERT_EQ(unresolved.items.size(), 2u);
  EXPECT_EQ(unresolved.items[0].code, "cu00");
  EXPECT_EQ(unresolved.items[1].code, "cu2902");

  // The exchange matches regardless of case and trailing blanks.
  HGLOBAL hOne = table.GetExchangeAutoUpdateSetList("czce ", &size, 1);
  Frame one = rttest::TakeFrame(hOne, size, true);
  ASSERT_EQ(one.items.size(), 1u);
  EXPECT_EQ(one.items[0].code, "SR905");
  HGLOBAL hNone = table.GetExchangeAutoUpdateSetList("DCE", &size, 1);
  Frame none = rttest::TakeFrame(hNone, size, true);
  EXPECT_FALSE(none.null);
  EXPECT_EQ(none.size, 0);
}

TEST_F(RtRegisterTest, NewCodesTakeCodeRecordDecimalsAndExchange) {
  CAutoUpdateCodeMemInfoMan table;
  Apply(table, Window(1), 1, {SetInfo("au2902", "SHFE", 1), SetInfo("cu2901", "SHFE", 1), SetInfo("zz999", "DCE", 1)});
  AUTOUPDATE_CODEINFO* au = table.GetJongMokAutoUpdateCodeInfo("", "au2902");
  ASSERT_NE(au->pCodeTable, nullptr);
  EXPECT_EQ(au->nPriceDecimals, 2);
  ASSERT_NE(au->pExchange, nullptr);
  EXPECT_STREQ(au->pExchange->szExchangeCode, "SHFE");
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("", "cu2901")->nPriceDecimals, 0);
  // A code without a code record is registered all the same. Its pointers stay null, so users of a
  // record must check them.
  AUTOUPDATE_CODEINFO* unknown = table.GetJongMokAutoUpdateCodeInfo("", "zz999");
  EXPECT_EQ(unknown->pCodeTable, nullptr);
  EXPECT_EQ(unknown->pExchange, nullptr);
  // '3' is the sign for unchanged, the start value until a quote arrives.
  EXPECT_EQ(unknown->stLastSise.cChangeSign, '3');
}

TEST_F(RtRegisterTest, NewCodesStartFromTheirLinkOrContract) {
  CAutoUpdateCodeMemInfoMan table;
  Apply(table, Window(1), 1, {SetInfo("cu2902", "SHFE", 1)});
  CThostFtdcDepthMarketDataField q = Quote("20261215", "10:00:00", 0, 78000, 77000, 10, 1e6, 500, 83000, 72000);
  // 4 is the result of a first quote.
  ASSERT_EQ(table.SetCurrentSiseValue(table.GetJongMokAutoUpdateCodeInfo("", "cu2902"), &q), 4);
  Apply(table, Window(2), 1, {SetInfo("cu00", "SHFE", 1, '1')});
  // The link is registered after its contract has a quote and starts with the contract's last
  // values, so its window need not wait for the next tick.
  const LAST_SISE_DATA& link = table.GetJongMokAutoUpdateCodeInfo("", "cu00")->stLastSise;
  EXPECT_EQ(link.bValid, 1);
  EXPECT_EQ(link.dLastPrice, 78000);
  EXPECT_EQ(link.nVolume, 10);

  // The other direction: the link has the quote first and the contract takes it over. cu2901 is
  // not the contract of cu00 and starts without valid values.
  CAutoUpdateCodeMemInfoMan other;
  Apply(other, Window(1), 1, {SetInfo("cu00", "SHFE", 1, '1')});
  other.SetCurrentSiseValue(other.GetJongMokAutoUpdateCodeInfo("", "cu00"), &q);
  Apply(other, Window(1), 1, {SetInfo("cu2902", "SHFE", 1), SetInfo("cu2901", "SHFE", 1)});
  EXPECT_EQ(other.GetJongMokAutoUpdateCodeInfo("", "cu2902")->stLastSise.dLastPrice, 78000);
  EXPECT_EQ(other.GetJongMokAutoUpdateCodeInfo("", "cu2901")->stLastSise.bValid, 0);
}

TEST_F(RtRegisterTest, InitLastSiseDataResetsOneExchangeAndFreesKeptRecords) {
  CAutoUpdateCodeMemInfoMan table;
  Apply(table, Window(1), 1, {SetInfo("cu2901", "SHFE", 1), SetInfo("SR905", "CZCE", 1)});
  CThostFtdcDepthMarketDataField q = Quote("20261215", "10:00:00", 0, 100, 99, 10, 1e4, 5, 110, 90);
  for (const char* code : {"cu2901", "SR905"}) {
    AUTOUPDATE_CODEINFO* info = table.GetJongMokAutoUpdateCodeInfo("", code);
    table.SetCurrentSiseValue(info, &q);
    // The record belongs to the table once it is stored here. It must come from new[], and the
    // reset frees it, so the test does not.
    info->pLastRecord = new BYTE[431]();
    info->nLastRecordLen = 431;
  }
  // Affects the codes of this exchange only; SR905 keeps its values until the call with null,
  // which resets every exchange.
  table.InitLastSiseData("SHFE");
  AUTOUPDATE_CODEINFO* cu = table.GetJongMokAutoUpdateCodeInfo("", "cu2901");
  EXPECT_EQ(cu->stLastSise.bValid, 0);
  EXPECT_EQ(cu->stLastSise.cChangeSign, '3');
  EXPECT_EQ(cu->pLastRecord, nullptr);
  EXPECT_EQ(cu->nLastRecordLen, 0);
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("", "SR905")->stLastSise.bValid, 1);
  table.InitLastSiseData(nullptr);
  EXPECT_EQ(table.GetJongMokAutoUpdateCodeInfo("", "SR905")->pLastRecord, nullptr);
}

// A connection that records the pieces it is given.
class CPieceThread : public CCommThread {
 public:
  CPieceThread() : CCommThread(2, 0) {}
  // The piece is stored before the answer is chosen, so a refused piece is in the list as well.
  int SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int) override {
    pieces.emplace_back(reinterpret_cast<const char*>(pBlock), static_cast<size_t>(nLen));
    return refuse == static_cast<int>(pieces.size()) ? 0 : 1;
  }
  std::vector<std::string> pieces;
  // Number of the piece to refuse, counted from 1. With 0 none is refused, since the list is never
  // empty at the comparison.
  int refuse = 0;
};

// A large frame is split at entry borders, and the pieces get heads of their own. Entry bytes are
// passed on unchanged.
TEST_F(RtRegisterTest, FramesGoToTheConnectionInPiecesOfFifteen) {
  CAutoUpdateCodeMemInfoMan table;
  std::vector<AUTOUPDATE_SETINFO> entries;
  for (int i = 0; i < 32; ++i) entries.push_back(SetInfo("m" + std::to_string(2700 + i), "DCE", 1));
  AUTOUPDATE_REQUEST r = rttest::Request(1, entries);
  int size = 0;
  HGLOBAL h = table.SetAutoUpdateCode(Window(1), &r, &size);
  ASSERT_EQ(size, 8 + 32 * 48);
  const BYTE* frame = static_cast<const BYTE*>(::GlobalLock(h));
  CPieceThread thread;
  ASSERT_EQ(CAutoUpdateCodeMemInfoMan::SendAutoUpdateFrame(&thread, frame, size, 0), 1);
  ASSERT_EQ(thread.pieces.size(), 3u);
  // 32 entries make two full pieces and a rest of 2.
  const int counts[3] = {15, 15, 2};
  for (int p = 0; p < 3; ++p) {
    const std::string& piece = thread.pieces[p];
    // A full piece has 8 + 48 * 15 = 728 bytes, the last one 8 + 48 * 2 = 104.
    ASSERT_EQ(piece.size(), 8u + 48u * counts[p]);
    int head[2];
    std::memcpy(head, piece.data(), 8);
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], counts[p]);
    // Piece p starts at entry 15 * p of the whole frame, behind its 8-byte head.
    EXPECT_EQ(piece.substr(8), std::string(reinterpret_cast<const char*>(frame) + 8 + 15 * 48 * p, 48 * counts[p]));
  }
  CPieceThread refusing;
  refusing.refuse = 2;
  // Sending ends at the first refusal: the second piece was offered, the third was not.
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::SendAutoUpdateFrame(&refusing, frame, size, 0), 0);
  EXPECT_EQ(refusing.pieces.size(), 2u);
  CPieceThread untouched;
  // The size must agree with the count in the head. One byte too few, or a head of 32 entries with
  // nothing behind it, is refused before the first piece goes out.
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::SendAutoUpdateFrame(&untouched, frame, size - 1, 0), 0);
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::SendAutoUpdateFrame(&untouched, frame, 8, 0), 0);
  EXPECT_TRUE(untouched.pieces.empty());
  ::GlobalUnlock(h);
  ::GlobalFree(h);
}

// ---- Last quote values ----------------------------------------------------------------------

class RtQuoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gwtest::EnsureApp();
    Apply(table_, Window(1), 1, {SetInfo("x2901", "TEST", 1)});
    info_ = table_.GetJongMokAutoUpdateCodeInfo("", "x2901");
    ASSERT_NE(info_, nullptr);
    // Set by hand, because the price tolerance in the tests below depends on it.
    info_->nPriceDecimals = 2;
  }
  // Takes the quote by value, so a test can pass a temporary and still hand the table a pointer.
  int Set(CThostFtdcDepthMarketDataField q) { return table_.SetCurrentSiseValue(info_, &q); }
  const LAST_SISE_DATA& S() const { return info_->stLastSise; }

  CAutoUpdateCodeMemInfoMan table_;
  AUTOUPDATE_CODEINFO* info_ = nullptr;
};

// The results are sums of flags: 4 stands alone for the first quote; later quotes give 2, plus 1
// when the volume grew and plus 8 when a limit changed.
TEST_F(RtQuoteTest, FirstQuoteThenTradesAndLimitChanges) {
  EXPECT_EQ(Set(Quote("20261215", "09:00:01", 0, 101, 100, 5, 5000, 70, 110, 90)), 4);
  EXPECT_EQ(S().bValid, 1);
  EXPECT_EQ(S().dUpperLimit, 110);
  EXPECT_EQ(S().dLowerLimit, 90);
  EXPECT_EQ(S().nVolume, 5);
  // '2' means up: 101 against a base of 100. The change is 1, and the rate is 1 because it is in
  // percent.
  EXPECT_EQ(S().cChangeSign, '2');
  EXPECT_DOUBLE_EQ(S().dChange, 1);
  EXPECT_DOUBLE_EQ(S().dChangeRate, 1);
  // The stamp is the date times 10^10 plus hhmmssffff, so 09:00:01.000 adds 900010000.
  EXPECT_EQ(S().nUpdateTime, 20261215LL * 10000000000LL + 900010000LL);

  EXPECT_EQ(Set(Quote("20261215", "09:00:02", 0, 102, 100, 8, 8060, 72, 110, 90)), 3);
  // Trade values are differences from the quote before: volume 8 - 5, turnover 8060 - 5000, open
  // interest 72 - 70.
  EXPECT_EQ(S().nTradeVolume, 3);
  EXPECT_DOUBLE_EQ(S().dTradeTurnover, 3060);
  EXPECT_DOUBLE_EQ(S().dOpenInterestChange, 2);
  EXPECT_EQ(S().nVolume, 8);

  EXPECT_EQ(Set(Quote("20261215", "09:00:03", 0, 102, 100, 8, 8060, 72, 110, 90)), 2);  // no trade
  EXPECT_EQ(S().nTradeVolume, 0);
  EXPECT_EQ(Set(Quote("20261215", "09:00:04", 0, 102, 100, 8, 8060, 72, 112, 90)), 10);  // new upper limit
  EXPECT_EQ(S().dUpperLimit, 112);
  // A trade (volume 9 after 8) and a new lower limit in one quote: 2 + 1 + 8.
  EXPECT_EQ(Set(Quote("20261215", "09:00:05", 0, 102, 100, 9, 9080, 72, 112, 88)), 11);
  EXPECT_EQ(S().dLowerLimit, 88);
}

TEST_F(RtQuoteTest, ChangeSignsAgainstTheLimits) {
  struct Case {
    double last;
    char sign;
  };
  // '1' is limit up, '2' up, '3' unchanged, '4' limit down and '5' down. Prices within the
  // tolerance count as equal: 109.9996 is at the limit of 110, and 100.0004 is unchanged.
  const Case cases[] = {{110, '1'}, {109.9996, '1'}, {109, '2'}, {100, '3'}, {100.0004, '3'},
                        {95, '5'},  {90, '4'},       {90.0004, '4'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    // The reset makes each case a first quote, free of the values of the case before.
    table_.InitLastSiseData(nullptr);
    Set(Quote("20261215", "09:00:01", 0, c.last, 100, 5, 5000, 70, 110, 90));
    EXPECT_EQ(S().cChangeSign, c.sign);
    if (c.sign == '3') {
      // An unchanged price has a change of exactly 0, even where the raw difference is 0.0004.
      EXPECT_EQ(S().dChange, 0);
    }
  }
  // Without limits nothing is limit up or down.
  table_.InitLastSiseData(nullptr);
  // Limits of 0 mean there are none. Otherwise 120 would lie above the upper limit and get '1'.
  Set(Quote("20261215", "09:00:01", 0, 120, 100, 5, 5000, 70, 0, 0));
  EXPECT_EQ(S().cChangeSign, '2');
}

// More decimals give a finer tolerance. A difference of 0.0004 in the limit is ignored with 2
// decimals or 0, but is a change with 3.
TEST_F(RtQuoteTest, PriceToleranceFollowsTheDecimals) {
  struct Case {
    int decimals;
    double upper;
    int result;
  };
  const Case cases[] = {{2, 110.0004, 2}, {2, 110.0006, 10}, {3, 110.00004, 2}, {3, 110.0004, 10}, {0, 110.0004, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimals);
    table_.InitLastSiseData(nullptr);
    info_->nPriceDecimals = c.decimals;
    Set(Quote("20261215", "09:00:01", 0, 101, 100, 5, 5000, 70, 110, 90));
    // Price and volume stay the same, so the result depends on the upper limit alone: 2 when it
    // counts as equal, 10 when it counts as new.
    EXPECT_EQ(Set(Quote("20261215", "09:00:02", 0, 101, 100, 5, 5000, 70, c.upper, 90)), c.result);
  }
}

TEST_F(RtQuoteTest, SameUpdateTimeCountsUpTheTickSequence) {
  Set(Quote("20261215", "09:00:01", 0, 101, 100, 5, 5000, 70, 110, 90));
  Set(Quote("20261215", "09:00:02", 500, 101, 100, 6, 6000, 70, 110, 90));
  const int64_t u = 20261215LL * 10000000000LL + 900020500LL;
  // For the first quote of a stamp the sequence equals the stamp. A second quote with the same
  // stamp gets one more, which keeps the order of quotes the time cannot tell apart.
  EXPECT_EQ(S().nTickSequence, u);
  Set(Quote("20261215", "09:00:02", 500, 101, 100, 7, 7000, 70, 110, 90));
  EXPECT_EQ(S().nTickSequence, u + 1);
  Set(Quote("20261215", "09:00:03", 0, 101, 100, 8, 8000, 70, 110, 90));
  // A new stamp starts the count again.
  EXPECT_EQ(S().nSameTimeCount, 0);
}

TEST_F(RtQuoteTest, ValuesThatAreNotNumbersAreKeptOrCountAsZero) {
  // DBL_MAX is the feed's mark for no value. Here last price, base, turnover and upper limit have
  // none, the open interest is NaN and the volume is negative.
  CThostFtdcDepthMarketDataField q = Quote("20261215", "09:00:01", 0, DBL_MAX, DBL_MAX, -3, DBL_MAX, NAN, DBL_MAX, 90);
  q.AskPrice1 = 101;
  q.AskVolume1 = 4;
  q.AskPrice2 = DBL_MAX;
  q.AskVolume2 = 50;
  q.BidPrice1 = INFINITY;
  q.BidVolume1 = 9;
  q.BidPrice2 = 99;
  q.BidVolume2 = 6;
  EXPECT_EQ(Set(q), 4);
  EXPECT_EQ(S().nVolume, 0);
  EXPECT_EQ(S().dTurnover, 0);
  EXPECT_EQ(S().dOpenInterest, 0);
  // Prices keep the exchange's no-value mark; no change is made of them.
  EXPECT_EQ(S().dBasePrice, DBL_MAX);
  EXPECT_EQ(S().dLastPrice, DBL_MAX);
  EXPECT_EQ(S().dUpperLimit, DBL_MAX);
  EXPECT_EQ(S().dChange, 0);
  EXPECT_EQ(S().cChangeSign, '3');
  // A level counts only if its price is a number: the 4 at 101 does, the 50 at DBL_MAX does not.
  EXPECT_EQ(S().nAskTotal, 4);
  // Likewise the 9 at infinity is left out and the 6 at 99 remains.
  EXPECT_EQ(S().nBidTotal, 6);
  // A limit that is not a number is not a change on every record.
  EXPECT_EQ(Set(q), 2);
  q.UpperLimitPrice = NAN;  // no value either
  // DBL_MAX and NaN are both no value, so going from one to the other is not a limit change. A
  // plain comparison would report one here, since NaN equals nothing.
  EXPECT_EQ(Set(q), 2);
  q.UpperLimitPrice = 110;
  // Gaining a value is a change, and so is losing it again below. The quote after that reports
  // none.
  EXPECT_EQ(Set(q), 10);
  q.UpperLimitPrice = NAN;
  EXPECT_EQ(Set(q), 10);
  EXPECT_EQ(Set(q), 2);
  // One real price and one without value: still no change.
  for (const auto& prices : {std::pair<double, double>{101, DBL_MAX}, std::pair<double, double>{DBL_MAX, 100}}) {
    q.LastPrice = prices.first;
    q.PreSettlementPrice = prices.second;
    Set(q);
    EXPECT_EQ(S().dLastPrice, prices.first);
    EXPECT_EQ(S().dBasePrice, prices.second);
    EXPECT_EQ(S().dChange, 0);
    EXPECT_EQ(S().dChangeRate, 0);
    EXPECT_EQ(S().cChangeSign, '3');
  }
}

TEST_F(RtQuoteTest, ANewTradingDayStartsTheVolumeAgain) {
  // Leaves a volume of 9000, so the next day's first quote, with 12, has a smaller one.
  Set(Quote("20261215", "14:59:00", 0, 101, 100, 9000, 9e6, 70, 110, 90));
  // The night session belongs to the next trading day; its volume starts from 0.
  EXPECT_EQ(Set(Quote("20261216", "21:00:01", 0, 102, 101, 12, 12000, 72, 111, 91)) & 1, 0);
  // The new day's volume replaces the old one without a trade being reported; 12 - 9000 must not
  // become a trade volume.
  EXPECT_EQ(S().nVolume, 12);
  // From here differences count again: 15 - 12 = 3.
  EXPECT_EQ(Set(Quote("20261216", "21:00:02", 0, 102, 101, 15, 15000, 73, 111, 91)), 3);
  EXPECT_EQ(S().nTradeVolume, 3);
}

// ---- Deal days, time stamps, time texts -----------------------------------------------------

struct DealDayCase {
  const char* name;
  const char* exchange;
  const char* tradingDay;
  // Copied into the quote's ActionDay; empty in the SHFE cases.
  const char* actionDay;
  const char* time;
  const char* dealDay;
  // Expected TradingDay of the quote afterwards, because GetCalcDealDay may correct that field in
  // the caller's quote.
  const char* tradingDayAfter;
};

class DealDayTest : public ::testing::TestWithParam<DealDayCase> {};

// The deal day is the calendar day on which a quote was made. It differs from the trading day in
// the night session, which opens the trading day on the evening of the weekday before.
TEST_P(DealDayTest, NightQuotesBelongToTheEveningBefore) {
  const DealDayCase& c = GetParam();
  const bool czce = std::strcmp(c.exchange, "CZCE") == 0;
  // The numbers are hhmmss starts and ends. This night runs from 21:00 to 23:00, while the one
  // below ends at 02:30 and so has quotes after midnight.
  EXCHANGE_RECORD x = czce ? rttest::ExchangeRecord("CZCE", 210000, 230000, 90000, 133000)
                           : rttest::ExchangeRecord(c.exchange, 210000, 23000, 90000, 133000);
  CThostFtdcDepthMarketDataField q = Quote(c.tradingDay, c.time, 0, 1, 1, 1, 1, 1, 1, 1);
  std::strncpy(q.ActionDay, c.actionDay, sizeof(q.ActionDay) - 1);
  // Filled with 'x', so that a function that wrote nothing would fail the comparison. 8 digits and
  // the terminator need 9 bytes.
  char day[9] = "xxxxxxxx";
  CAutoUpdateCodeMemInfoMan::GetCalcDealDay(&x, &q, day);
  EXPECT_STREQ(day, c.dealDay);
  EXPECT_STREQ(q.TradingDay, c.tradingDayAfter);
}

// For Monday the 14th the evening is Friday the 11th, and the hours after midnight are Saturday
// the 12th. CZCE may give the calendar date as trading day: then the deal day is that date and the
// trading day moves on to the next weekday, from Friday the 11th to Monday the 14th. Texts that
// are not a date or a time leave the trading day as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, DealDayTest,
    ::testing::Values(
        // 2026-12-14 is a Monday.
        DealDayCase{"DayTrading", "SHFE", "20261215", "", "10:00:00", "20261215", "20261215"},
        DealDayCase{"EveningBeforeTuesday", "SHFE", "20261215", "", "22:00:00", "20261214", "20261215"},
        DealDayCase{"AfterMidnightTuesday", "SHFE", "20261215", "", "01:00:00", "20261215", "20261215"},
        DealDayCase{"EveningBeforeMondayIsFriday", "SHFE", "20261214", "", "21:30:00", "20261211", "20261214"},
        DealDayCase{"AfterMidnightMondayIsSaturday", "SHFE", "20261214", "", "00:30:00", "20261212", "20261214"},
        DealDayCase{"AcrossAMonth", "SHFE", "20270301", "", "22:00:00", "20270226", "20270301"},
        DealDayCase{"LeapDay", "SHFE", "20240301", "", "22:00:00", "20240229", "20240301"},
        DealDayCase{"AcrossAYear", "SHFE", "20270101", "", "23:00:00", "20261231", "20270101"},
        DealDayCase{"ZhengzhouCalendarDateOnThursday", "CZCE", "20261210", "20261210", "21:30:00", "20261210",
                    "20261211"},
        DealDayCase{"ZhengzhouCalendarDateOnFriday", "CZCE", "20261211", "20261211", "22:00:00", "20261211",
                    "20261214"},
        DealDayCase{"ZhengzhouWithItsTradingDay", "CZCE", "20261214", "20261211", "22:00:00", "20261211",
                    "20261214"},
        DealDayCase{"NotADate", "SHFE", "2026121", "", "22:00:00", "2026121", "2026121"},
        DealDayCase{"NoTimeOfDay", "SHFE", "20261215", "", "xx", "20261215", "20261215"}),
    [](const ::testing::TestParamInfo<DealDayCase>& info) { return std::string(info.param.name); });

TEST(DealDayRulesTest, WithoutNightPeriodTheTradingDayIsTheDealDay) {
  // 22:00 would be an evening quote on an exchange with a night session. Without an exchange
  // record, or with night times of 0, the trading day is copied.
  CThostFtdcDepthMarketDataField q = Quote("20261215", "22:00:00", 0, 1, 1, 1, 1, 1, 1, 1);
  char day[9];
  CAutoUpdateCodeMemInfoMan::GetCalcDealDay(nullptr, &q, day);
  EXPECT_STREQ(day, "20261215");
  EXCHANGE_RECORD dayOnly = rttest::ExchangeRecord("CFFEX", 0, 0, 93000, 130000);
  CAutoUpdateCodeMemInfoMan::GetCalcDealDay(&dayOnly, &q, day);
  EXPECT_STREQ(day, "20261215");
}

struct StampCase {
  const char* name;
  // Selects the CFFEX record and a code record with product TF; otherwise SHFE without a code
  // record.
  bool treasury;
  int64_t time;   // hhmmssffff
  const char* out;
  // Which period's start replaced the time: 8 for the night, 1 for the morning, 2 for the
  // afternoon, 0 when the time was kept.
  int result;
};

class SiseTimeTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(SiseTimeTest, TimesBeforeAPeriodTakeItsStart) {
  const StampCase& c = GetParam();
  EXCHANGE_RECORD shfe = rttest::ExchangeRecord("SHFE", 210000, 23000, 90000, 133000);
  EXCHANGE_RECORD cffex = rttest::ExchangeRecord("CFFEX", 0, 0, 93000, 130000);
  CODE_TABLE code;
  // Blanks, not zeros, surround the product id, so "TF" has to be recognized with padding behind
  // it.
  std::memset(&code, ' ', sizeof(code));
  std::memcpy(code.szProductId, "TF", 2);
  AUTOUPDATE_CODEINFO info;
  std::memset(&info, 0, sizeof(info));
  info.pExchange = c.treasury ? &cffex : &shfe;
  info.pCodeTable = c.treasury ? &code : nullptr;
  CString out;
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::CheckUpdateSiseTime(&info, 20261215LL * 10000000000LL + c.time, out), c.result);
  EXPECT_STREQ(out, c.out);
}

// A quote shortly before a period is moved to its start: 20:59 becomes 21:00. Treasury futures
// start at 09:15 although the exchange record says 09:30. Their lead is five minutes and
// inclusive, so 09:10:00 is moved and 09:09:59 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SiseTimeTest,
    ::testing::Values(StampCase{"BeforeTheNight", false, 2059000500, "2100000000", 8},
                      StampCase{"BeforeTheMorning", false, 857000000, "0900000000", 1},
                      StampCase{"BeforeTheAfternoon", false, 1327000000, "1330000000", 2},
                      StampCase{"InTrading", false, 1000000000, "1000000000", 0},
                      StampCase{"AtTheStart", false, 900000000, "0900000000", 0},
                      StampCase{"TreasuryFiveMinutesBefore", true, 910000000, "0915000000", 1},
                      StampCase{"TreasuryBeforeItsLead", true, 909590000, "0909590000", 0},
                      StampCase{"TreasuryAtItsStart", true, 915000000, "0915000000", 0}),
    [](const ::testing::TestParamInfo<StampCase>& info) { return std::string(info.param.name); });

// Without a code record that names a treasury product, the exchange's 09:30 applies. 09:10 is too
// early to be moved to it; 09:26 is moved.
TEST(SiseTimeRulesTest, IndexFuturesKeepTheExchangeStart) {
  EXCHANGE_RECORD cffex = rttest::ExchangeRecord("CFFEX", 0, 0, 93000, 130000);
  AUTOUPDATE_CODEINFO info;
  std::memset(&info, 0, sizeof(info));
  info.pExchange = &cffex;
  CString out;
  // The stamp carries no date here; only its last ten digits matter, and they come back with
  // leading zeros.
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::CheckUpdateSiseTime(&info, 910000000, out), 0);
  EXPECT_STREQ(out, "0910000000");
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::CheckUpdateSiseTime(&info, 926000000, out), 1);
  EXPECT_STREQ(out, "0930000000");
  info.pExchange = nullptr;
  // Without an exchange there is no period to compare with, so the time is passed through.
  EXPECT_EQ(CAutoUpdateCodeMemInfoMan::CheckUpdateSiseTime(&info, 20261215LL * 10000000000LL + 5, out), 0);
  EXPECT_STREQ(out, "0000000005");
}

TEST(UpdateTimeTest, MergeSeparateAndConvert) {
  using M = CAutoUpdateCodeMemInfoMan;
  // Milliseconds fill the last four digits: 21:30:05 and 500 give 2130050500.
  EXPECT_EQ(M::MergeUpdateDateTime("20261215", "21:30:05", 500), 20261215LL * 10000000000LL + 2130050500LL);
  // Colons are optional; the digits count.
  EXPECT_EQ(M::MergeUpdateDateTime("20261215", "213005", 0), 20261215LL * 10000000000LL + 2130050000LL);
  // Malformed input gives 0 for the whole stamp: a letter in the date, a time that is too short,
  // negative milliseconds, a date of nine digits, or null.
  EXPECT_EQ(M::MergeUpdateDateTime("2026121a", "21:30:05", 0), 0);
  EXPECT_EQ(M::MergeUpdateDateTime("20261215", "21h30", 0), 0);
  EXPECT_EQ(M::MergeUpdateDateTime("20261215", "21:30:05", -1), 0);
  EXPECT_EQ(M::MergeUpdateDateTime("202612150", "21:30:05", 0), 0);
  EXPECT_EQ(M::MergeUpdateDateTime(nullptr, "21:30:05", 0), 0);
  // More digits than a time of day has do not run into the date.
  EXPECT_EQ(M::MergeUpdateDateTime("20261215", "21:30:05:77", 0), 20261215LL * 10000000000LL + 2130050000LL);

  CString date, time;
  M::SeparateUpdateDateTime(20261215LL * 10000000000LL + 930000500LL, date, time);
  EXPECT_STREQ(date, "20261215");
  // The number has lost the leading zero of 09:30, so the time is padded back to ten digits.
  EXPECT_STREQ(time, "0930000500");
  M::SeparateUpdateDateTime(5, date, time);
  EXPECT_STREQ(date, "00000000");
  EXPECT_STREQ(time, "0000000005");

  CString text;
  // Parts of one digit are padded one by one: 9:5:3 becomes 090503, and the 7 milliseconds become
  // 0007.
  M::ConvUpdateTime("9:5:3", 7, text);
  EXPECT_STREQ(text, "0905030007");
  M::ConvUpdateTimeNoMilliSec("21:30:05", text);
  EXPECT_STREQ(text, "213005");
  M::ConvUpdateTimeNoMilliSec(nullptr, text);
  EXPECT_STREQ(text, "");

  EXPECT_EQ(M::GetTrCodeToSetCode(50000), 1);
  EXPECT_EQ(M::GetTrCodeToSetCode(50001), 2);
  // A TR code that belongs to no kind gives -1, which cannot be mistaken for a mask of kinds.
  EXPECT_EQ(M::GetTrCodeToSetCode(40000), -1);
  EXPECT_EQ(IsDoubleNormal(1.5), 1);
  EXPECT_EQ(IsDoubleNormal(0), 1);
  // DBL_MAX is finite, so a check for infinity and NaN alone would let the feed's no-value mark
  // through.
  EXPECT_EQ(IsDoubleNormal(DBL_MAX), 0);
  EXPECT_EQ(IsDoubleNormal(-DBL_MAX), 0);
  EXPECT_EQ(IsDoubleNormal(INFINITY), 0);
  EXPECT_EQ(IsDoubleNormal(NAN), 0);
}

}  // namespace
