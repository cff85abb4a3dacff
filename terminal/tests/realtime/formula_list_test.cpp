// The formula list: records from the settings file of bought formulas and from replies of
// TR 7001, and the query by kind of the chart windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gateway/commdef.h"
#include "support/mainframe_fixture.h"

namespace {

std::string Bytes(const FORMULA_LIST_RECORD* p) { return std::string(reinterpret_cast<const char*>(p), sizeof *p); }

std::string Expected(const std::string& key1, const std::string& key2, const std::string& name) {
  std::string r(113, ' ');
  r.replace(0, key1.size(), key1);
  r.replace(18, key2.size(), key2);
  r.replace(26, name.size(), name);
  r.replace(90, 8, "00000000");
  r[98] = '1';
  r[112] = '5';
  return r;
}

std::vector<BYTE> Reply(int trCode, int result, int count, const std::vector<std::string>& records) {
  std::vector<BYTE> reply(sizeof(DATA_RCVHEADER) + 4 + records.size() * 113, 0);
  DATA_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nTrCode = trCode;
  head.nResult = result;
  std::memcpy(reply.data(), &head, sizeof head);
  std::memcpy(reply.data() + sizeof head, &count, 4);
  for (size_t i = 0; i < records.size(); ++i)
    std::memcpy(reply.data() + sizeof head + 4 + i * 113, records[i].data(), 113);
  return reply;
}

std::string ServerRecord(char kind, char fill) {
  std::string r(113, fill);
  r[112] = kind;
  return r;
}

class FormulaListTest : public termtest::MainFrameTest {};

TEST_F(FormulaListTest, SettingsEntriesBecomeKindFiveRecords) {
  const std::string longName(70, 'N');
  folder_->Write("SysFiles/Default/BuyFormulaList.ini",
                 "[Formula_Info]\r\ncount=5\r\n"
                 "formula_0=FourteenByteNm|MA|MA2\r\n"
                 "formula_2=" + longName + "|LONGKEY12345|K2\r\n"
                 "formula_3=" + std::string("均线") + "|a" + std::string("甲乙丙丁") + "|x\r\n"
                 "formula_4=OnlyName\r\n"
                 "formula_7=beyond the count|A|B\r\n");
  CFormulaArray list;
  EXPECT_EQ(list.LoadFile(kFormulaListFile), 4);  // formula_1 is missing
  ASSERT_EQ(list.GetSize(), 4);
  auto r = [&](int i) { return static_cast<const FORMULA_LIST_RECORD*>(list.GetAt(i)); };
  EXPECT_EQ(Bytes(r(0)), Expected("MA", "MA2", "FourteenByteNm"));
  EXPECT_EQ(Bytes(r(1)), Expected("LONGKEY1", "K2", longName.substr(0, 64)));
  // A key cut at 8 bytes keeps whole characters.
  EXPECT_EQ(Bytes(r(2)), Expected("a" + std::string("甲乙丙"), "x", std::string("均线")));
  EXPECT_EQ(Bytes(r(3)), Expected("", "", "OnlyName"));

  // A missing file adds nothing; loading again duplicates.
  CFormulaArray empty;
  EXPECT_EQ(empty.LoadFile("SysFiles\\default\\NoSuchFile.ini"), 0);
  EXPECT_EQ(list.LoadFile(kFormulaListFile), 4);
  EXPECT_EQ(list.GetSize(), 8);
}

TEST_F(FormulaListTest, RepliesAppendServerRecordsAsFarAsTheReplyReaches) {
  const std::string a = ServerRecord('6', 'a'), b = ServerRecord('5', 'b');
  struct Case {
    const char* what;
    std::vector<BYTE> reply;
    int bodyLength;  // -1: the whole body
    int added;
  };
  std::vector<Case> cases;
  cases.push_back({"two records", Reply(7001, 0, 2, {a, b}), -1, 2});
  cases.push_back({"count beyond the body", Reply(7001, 0, 3, {a, b}), -1, 2});
  cases.push_back({"body cut inside the second", Reply(7001, 0, 2, {a, b}), 4 + 113 + 50, 1});
  cases.push_back({"error reply", Reply(7001, 5, 2, {a, b}), -1, 0});
  cases.push_back({"zero count", Reply(7001, 0, 0, {a}), -1, 0});
  cases.push_back({"negative count", Reply(7001, 0, -4, {a}), -1, 0});
  cases.push_back({"another transaction", Reply(7002, 0, 1, {a}), -1, 0});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFormulaArray list;
    const int body = c.bodyLength >= 0 ? c.bodyLength : static_cast<int>(c.reply.size() - sizeof(DATA_RCVHEADER));
    EXPECT_EQ(list.AddReply(c.reply.data(), body), c.added);
    ASSERT_EQ(list.GetSize(), c.added);
    if (c.added > 0) {
      EXPECT_EQ(Bytes(static_cast<FORMULA_LIST_RECORD*>(list.GetAt(0))), a);
    }
    if (c.added > 1) {
      EXPECT_EQ(Bytes(static_cast<FORMULA_LIST_RECORD*>(list.GetAt(1))), b);
    }
  }
}

TEST_F(FormulaListTest, ChartWindowsQueryByKindThroughTheFrame) {
  folder_->Write("SysFiles/Default/BuyFormulaList.ini", "[Formula_Info]\r\ncount=1\r\nformula_0=Mine|K1|K2\r\n");
  auto* frame = new termtest::NoGreeksFrame;
  Load(frame);
  const INT_PTR before = GetFormulaArray().GetSize();
  frame->LoadFormulaListFile();
  const std::vector<BYTE> reply = Reply(7001, 0, 2, {ServerRecord('6', 's'), ServerRecord('5', 't')});
  frame->AddFormulaListReply(reply.data(), static_cast<int>(reply.size() - sizeof(DATA_RCVHEADER)));
  ASSERT_EQ(GetFormulaArray().GetSize(), before + 3);

  auto query = [&](char kind, CPtrArray* out) {
    return ::SendMessage(frame->GetSafeHwnd(), WM_TIV_GET_CODE_LIST_BY_KIND, static_cast<WPARAM>(kind),
                         reinterpret_cast<LPARAM>(out));
  };
  CPtrArray all, five, none;
  EXPECT_EQ(query('A', &all), 1);
  EXPECT_EQ(all.GetSize(), before + 3);
  EXPECT_EQ(query('5', &five), 1);
  for (INT_PTR i = 0; i < five.GetSize(); ++i) EXPECT_EQ(static_cast<FORMULA_LIST_RECORD*>(five[i])->cKind, '5');
  ASSERT_GE(five.GetSize(), 2);
  EXPECT_EQ(std::string(static_cast<FORMULA_LIST_RECORD*>(five[five.GetSize() - 2])->szName, 4), "Mine");
  EXPECT_EQ(static_cast<FORMULA_LIST_RECORD*>(five[five.GetSize() - 1])->szName[0], 't');
  EXPECT_EQ(query('Q', &none), 1);
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_EQ(query('A', nullptr), 0);
}

}  // namespace
