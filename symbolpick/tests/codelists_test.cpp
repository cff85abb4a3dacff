// The code drop-down lists on the mapped history files: recording (the same instrument
// twice, a 51st, byte copies, blank-filled records of other writers, a record without
// exchange), loading with the exchange, kind and spread filters, deleting, stepping with
// wrap-around, the row sizing, and the terminal's local and whole-code lists.
#include <cstring>

#include "selectfixture.h"

namespace sptest {
namespace {

class CodeListsTest : public SelectTest {
 protected:
  void SetUp() override {
    SelectTest::SetUp();
    instruments::InstrumentSet set = StandardSet();
    // Fifty-one SHFE futures besides the standard set, and a spread.
    for (int i = 0; i < 51; ++i) set.instruments.push_back(Future("SHFE", "al" + std::to_string(2801 + i), 2801 + i));
    set.instruments.push_back(Future("DCE", "SP_m2705_m2709", 2705, "SP_m"));
    Load(set);
    if (CODE_TABLE* p = Code("SP_m2705_m2709")) p->cCodeKind = '2';
  }
  GTS_HISTORY_FILE& Gts() { return *SFrame().gts; }
};

TEST_F(CodeListsTest, RecordingKeepsOneEntryPerInstrumentAndDropsTheOldest) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"cu2702", "m2705", "IF2701"});
  Choose(s, {"m2705"});
  EXPECT_EQ(GtsCode(0), "m2705");
  EXPECT_EQ(GtsCode(1), "IF2701");
  EXPECT_EQ(GtsCode(2), "cu2702");
  EXPECT_EQ(GtsCode(3), "");
  // The record is a byte copy of the instrument's fields; the current entry copies record 0.
  CODE_TABLE* m = Code("m2705");
  EXPECT_EQ(std::memcmp(Gts().records[0].szCode, m->szCode, 31), 0);
  EXPECT_EQ(std::memcmp(Gts().records[0].szExchange, m->szExchangeId, 9), 0);
  EXPECT_EQ(std::memcmp(&Gts().current, &Gts().records[0], sizeof(GTS_HISTORY_RECORD)), 0);

  for (int i = 0; i < 51; ++i) Choose(s, {("al" + std::to_string(2801 + i)).c_str()});
  EXPECT_EQ(GtsCode(0), "al2851");
  EXPECT_EQ(GtsCode(49), "al2802");  // the 51st pushed out the first of them and the older ones
}

TEST_F(CodeListsTest, BlankFilledRecordsOfOtherWritersAreMatchedTrimmed) {
  CJongCodeSelect& s = NewSelect();
  // Another writer leaves blank-padded fields.
  GTS_HISTORY_RECORD& r = Gts().records[0];
  std::memset(&r, ' ', sizeof r);
  std::memcpy(r.szExchange, "SHFE", 4);
  std::memcpy(r.szCode, "cu2702", 6);
  Choose(s, {"m2705", "cu2702"});
  EXPECT_EQ(GtsCode(0), "cu2702");
  EXPECT_EQ(GtsCode(1), "m2705");
  EXPECT_EQ(GtsCode(2), "");
  EXPECT_EQ(s.GetHistoryList()->LoadJongCodeList(), 2);
}

TEST_F(CodeListsTest, ARecordWithoutExchangeIsNeverWritten) {
  CJongCodeSelect& s = NewSelect();
  CODE_TABLE user;
  std::memset(&user, ' ', sizeof user);
  std::memcpy(user.szCode, "DM$$001", 7);
  user.cInstKind = 'D';
  s.GetHistoryList()->AddStringList(&user);
  EXPECT_EQ(GtsCode(0), "");
  EXPECT_EQ(Gts().current.szCode[0], ' ');
}

TEST_F(CodeListsTest, LoadingFiltersByExchangeKindAndSpreads) {
  CJongCodeSelect& s = NewSelect(1);
  Choose(s, {"SP_m2705_m2709", "m2705-C-2800", "cu2703", "m2705", "cu2702"});
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  struct Case {
    UINT style;
    const char* exchange;
    int shown;
  } cases[] = {
      {CODESELECT_FUTURES, "", 4},                          // futures, with the spread
      {CODESELECT_FUTURES | CODESELECT_NO_SPREADS, "", 3},  // without it
      {CODESELECT_OPTIONS, "", 1},
      {CODESELECT_FUTURES | CODESELECT_OPTIONS, "SHFE", 2},
  };
  for (const Case& c : cases) {
    list.SetCodeStyle(c.style);
    s.SetGtsMode(c.exchange);
    if (*c.exchange == '\0') s.GetExchangeWnd()->GetCombo().SetCurSel(-1);
    list.SetMainWnd(&s);
    EXPECT_EQ(list.LoadJongCodeList(), c.shown) << c.style << " " << c.exchange;
    EXPECT_EQ(list.GetGrid().GetNumberRows(), c.shown + 1);  // the delete-all row
  }
  // The filtered records stay in the file.
  EXPECT_EQ(GtsCode(4), "SP_m2705_m2709");
}

TEST_F(CodeListsTest, DeletingKeepsTheCurrentEntry) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702", "IF2701"});
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  list.SetMainWnd(&s);
  list.ShowSelectCodeList(nullptr);
  ASSERT_EQ(list.GetGrid().GetNumberRows(), 4);
  // The "X" of row 1 deletes cu2702 and the list stays open.
  list.SendMessage(WM_LIST_ROW_CHOSEN, CCodeSelectListGrid::kDelCol, 1);
  EXPECT_EQ(GtsCode(0), "IF2701");
  EXPECT_EQ(GtsCode(1), "m2705");
  EXPECT_TRUE(list.IsWindowVisible());
  // The last row deletes all; the selectors' global code stays.
  list.SendMessage(WM_LIST_ROW_CHOSEN, 0, list.GetGrid().GetNumberRows() - 1);
  EXPECT_EQ(GtsCode(0), "");
  EXPECT_EQ(list.GetGrid().GetNumberRows(), 0);
  EXPECT_EQ(s.GetGlobalCodeTable(), Code("IF2701"));
  list.HideList();
}

TEST_F(CodeListsTest, SteppingWrapsAtBothEnds) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702", "IF2701"});  // rows: IF2701, cu2702, m2705
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  EXPECT_EQ(list.GetCodeFromRcvVK(Code("m2705"), VK_DOWN), Code("IF2701"));
  EXPECT_EQ(list.GetCodeFromRcvVK(Code("IF2701"), VK_UP), Code("m2705"));
  EXPECT_EQ(list.GetCodeFromRcvVK(Code("cu2702"), VK_DOWN), Code("m2705"));
  EXPECT_EQ(list.GetCodeFromRcvVK(nullptr, VK_DOWN), Code("IF2701"));
  EXPECT_EQ(list.GetCodeFromRcvVK(Code("m2801"), VK_UP), Code("m2705"));
}

TEST_F(CodeListsTest, RowSizing) {
  CJongCodeSelect& s = NewSelect();
  const int h = CCodeSelectListGrid::kRowHeight;
  auto height = [](CWnd& w) {
    CRect rc;
    w.GetWindowRect(&rc);
    return rc.Height();
  };
  CGtsCodeFullDownList& history = *s.GetHistoryList();
  history.SetMainWnd(&s);
  history.ShowSelectCodeList(nullptr);
  EXPECT_EQ(history.GetGrid().GetNumberRows(), 0);  // not even the delete-all row
  EXPECT_EQ(height(history), 2 * h + 2);
  history.HideList();

  Choose(s, {"m2705"});
  history.SetMainWnd(&s);
  history.ShowSelectCodeList(Code("m2705"));
  EXPECT_EQ(history.GetGrid().GetNumberRows(), 2);
  EXPECT_EQ(height(history), 2 * h + 2);
  CRect rcList, rcSelect;
  history.GetWindowRect(&rcList);
  s.GetWindowRect(&rcSelect);
  EXPECT_EQ(rcList.top, rcSelect.bottom);
  EXPECT_EQ(rcList.left, rcSelect.left);
  EXPECT_EQ(rcList.Width(), 175);
  history.HideList();

  // A plain list of 25 rows is sized for 20 and scrolls.
  CGtsCodeFullDownList& plain = *s.GetNameList();
  CPtrArray codes;
  for (int i = 0; i < 25; ++i) codes.Add(Code(("al" + std::to_string(2801 + i)).c_str()));
  plain.SetExchangeCodeData(&codes);
  plain.SetMainWnd(&s);
  plain.ShowListWnd();
  EXPECT_EQ(plain.GetGrid().GetNumberRows(), 25);
  EXPECT_EQ(height(plain), 21 * h + 2);
  plain.HideList();
  EXPECT_FALSE(plain.IsWindowVisible());
  EXPECT_EQ(plain.GetMainWnd(), nullptr);
}

TEST_F(CodeListsTest, ChoosingARowTellsTheOwnerAndHides) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702"});
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  list.SetMainWnd(&s);
  list.ShowSelectCodeList(nullptr);
  list.SendMessage(WM_LIST_ROW_CHOSEN, 0, 1);
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_EQ(s.GetSelectedCodeTable(), Code("m2705"));
  CString text;
  s.GetWindowTextA(text);
  EXPECT_STREQ(text, "m2705");
}

TEST_F(CodeListsTest, APressOutsideClosesTheListThroughTheThreadHook) {
  CJongCodeSelect& s = NewSelect();
  Choose(s, {"m2705", "cu2702", "IF2701", "m2709"});
  s.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CODESELECT_DROP, BN_CLICKED), 0);
  CGtsCodeFullDownList& list = *s.GetHistoryList();
  ASSERT_TRUE(list.IsWindowVisible());
  ::ReleaseCapture();
  // A wheel notch anywhere in the thread scrolls the list by three rows.
  list.GetGrid().SetTopRow(3);
  ::PostMessage(Host().GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  Pump();
  EXPECT_EQ(list.GetGrid().GetTopRow(), 0);
  EXPECT_TRUE(list.IsWindowVisible());
  // A press on the host, far from the list, closes it and gives the selector the focus.
  ::PostMessage(Host().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 300));
  Pump();
  EXPECT_FALSE(list.IsWindowVisible());
  EXPECT_EQ(list.GetMainWnd(), nullptr);
  EXPECT_EQ(CWnd::GetFocus(), s.GetEdit());
}

TEST_F(CodeListsTest, LocalAndWholeCodeLists) {
  LOCAL_HISTORY_FILE& file = *SFrame().local;
  CCodeSelectList local;
  local.SetFileMapPtr(&file);
  ASSERT_TRUE(local.Create(CWnd::GetDesktopWindow(), CRect(0, 0, 0, 0), 10144, 1));
  for (const char* c : {"m2705", "cu2702", "m2705", "IF2701"}) local.AddStringList(Code(c));
  EXPECT_EQ(symbolpick::HistoryText(file.records[0].szCode, 31), "IF2701");
  EXPECT_EQ(symbolpick::HistoryText(file.records[1].szCode, 31), "m2705");
  EXPECT_EQ(symbolpick::HistoryText(file.records[2].szCode, 31), "cu2702");
  EXPECT_EQ(file.records[3].szCode[0], ' ');
  local.ModifyLastCode(Code("cu2702")->szCode);
  EXPECT_EQ(std::memcmp(file.szLastCode, Code("cu2702")->szCode, 31), 0);
  EXPECT_EQ(local.LoadJongCodeList(), 3);
  EXPECT_EQ(local.GetGrid().GetNumberRows(), 4);

  // Stepping from no current row: Down gives the first, Up on the first wraps to the last.
  CString name;
  local.GetGrid().GotoRow(-1);
  local.OnRcvVK(name, VK_DOWN, 0);
  local.OnRcvVK(name, VK_UP, 0);
  EXPECT_STREQ(name, symbolpick::HistoryText(Code("cu2702")->szName, 21));

  CCodeSelectList total;
  ASSERT_TRUE(total.Create(CWnd::GetDesktopWindow(), CRect(0, 0, 0, 0), 10145, 0));
  const int n = total.LoadTotCodeList();
  EXPECT_GT(n, 50);
  int options = 0;
  for (LONG r = 0; r < n; ++r) {
    CString a, b;
    total.GetGrid().QuickGetText(1, r, &a);
    if (r + 1 < n) {
      total.GetGrid().QuickGetText(1, r + 1, &b);
      EXPECT_LE(a.Compare(b), 0) << r;
    }
    if (CODE_TABLE* p = CCodeTableMan::GetCodeRecordByName(a)) options += p->cInstKind == '6';
  }
  EXPECT_EQ(options, 0);  // options are kind '6'
}

}  // namespace
}  // namespace sptest
