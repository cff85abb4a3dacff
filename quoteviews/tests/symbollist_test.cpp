// The data-information window (selector choices, strikes, the at-the-money mark, value
// buttons, snapshot replies, saved state) and the symbol list pane's layout and messages.
#include <chrono>
#include <cstring>
#include <filesystem>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "qvtest.h"
#include "quoteviews/symbollist.h"

namespace qvtest {
namespace {

// Builds a future whose derived fields all follow from its code and month, so a test only names
// those. The fixed settlement and limits (1000, 900 to 1100) are shared by the options, because
// Opt() starts from this record.
instruments::Instrument Fut(const std::string& exchange, const std::string& code, int month) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code + "fut";
  in.kind = instruments::Kind::Future;
  // The product is the text before the first digit, so "cu2702" gives "cu" and "IF2701" gives
  // "IF". A code without digits would keep its whole text, since substr() then gets npos as its
  // length.
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = month;
  in.multiplier = 5;
  in.tick = 10;
  in.openDate = 20260101;
  // The month is written YYMM and the day is always the 15th: 2702 gives 20000000 + 270200 + 15 =
  // 20270215.
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = in.expireDate;
  in.preSettle = 1000;
  in.upperLimit = 1100;
  in.lowerLimit = 900;
  return in;
}

// Takes a future's record and turns it into an option on that underlying: "cu2702", call and 1050
// give the code "cu2702C1050". Fut() has already filled the product as "cu" and set delivery
// dates, so these are overwritten here.
instruments::Instrument Opt(const std::string& underlying, bool call, int strike) {
  // Skipping two characters presumes a two-letter product; "cu2702" leaves "2702", which also
  // gives the option the same expiry as its future.
  const int month = std::atoi(underlying.substr(2).c_str());
  instruments::Instrument in = Fut("SHFE", underlying + (call ? "C" : "P") + std::to_string(strike), month);
  in.name = in.code;
  in.product = "cu_o";
  in.kind = call ? instruments::Kind::Call : instruments::Kind::Put;
  in.underlying = underlying;
  in.series = underlying;
  in.strike = strike;
  in.tick = 1;
  in.startDelivDate = in.endDelivDate = 0;
  return in;
}

// Records what the window tells its parent: list changes, chosen symbols, height requests and
// screen-number requests (answered with 300).
class CRecordingParent : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> notices;
  std::vector<MAINFRAME_REQUEST> requests;
  std::vector<int> subCodes;

 protected:
  // Notices are answered 0 and kept in order of arrival, so tests can compare whole sequences. Any
  // other message takes the normal CWnd path.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_QV_SYMBOL_CHOSEN:
      case WM_QV_LIST_CHANGED:
      case WM_QV_WANT_HEIGHT:
        notices.emplace_back(message, wParam);
        return 0;
      case WM_TIV_MAINFRAME_REQUEST: {
        const auto* r = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
        // The request is copied while the message is being handled, because the sender may keep it
        // on its stack, as the handle request test below does. The sub code behind pData is read
        // now for the same reason, with -1 standing for a null pointer.
        requests.push_back(*r);
        subCodes.push_back(r->pData != nullptr ? *static_cast<const int*>(r->pData) : -1);
        // The 300 is the section name under which the tests write and read the window's settings.
        // The 7 is an arbitrary mark by which a test can recognise that an answer came from this
        // parent.
        return r->nRequestCode == 1030 ? 300 : 7;
      }
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

// Gives each test an instrument set, a recording parent and two windows that are not yet created.
// A test calls Create() for the data window alone or creates pane_, and the helpers below read the
// grid of wnd_, not that of the pane.
class SymbolListTest : public QuoteviewsTest {
 protected:
  // The base runs first, since the code tables are written into temp_. They must be written before
  // SetCodeTableOnMemory() loads them, and loaded before a window is created that looks symbols
  // up.
  void SetUp() override {
    QuoteviewsTest::SetUp();
    instruments::InstrumentSet set;
    set.exchanges = {{"CFFEX", "CFFEX"}, {"SHFE", "SHFE"}};
    auto& v = set.instruments;
    v.push_back(Fut("CFFEX", "IF2701", 2701));
    v.push_back(Fut("SHFE", "cu2702", 2702));
    v.push_back(Fut("SHFE", "cu2703", 2703));
    v.push_back(Fut("SHFE", "al2702", 2702));
    // The continuous future carries the kind Link and points at cu2702. It counts among the
    // exchange's futures, so month text "A" lists four SHFE rows, not three.
    instruments::Instrument link = Fut("SHFE", "cu00", 2702);
    link.kind = instruments::Kind::Link;
    link.product = "cu";
    link.underlying = "cu2702";
    v.push_back(link);
    // The strikes are added out of order on purpose: a chain that merely kept the order of the
    // table would show 1050 first and fail the ordering test.
    for (int strike : {1050, 950, 1000}) {
      v.push_back(Opt("cu2702", true, strike));
      v.push_back(Opt("cu2702", false, strike));
    }
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    std::filesystem::create_directories(temp_ + "/SysFiles/User");
    ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 CRect(40, 40, 340, 640), nullptr, 0));
  }
  // A test may have created just one of the windows, or destroyed wnd_ itself, hence the handle
  // checks. The children go before their parent, and before the base's tear-down, because the data
  // window writes its settings on destroy.
  void TearDown() override {
    if (wnd_.GetSafeHwnd()) wnd_.DestroyWindow();
    if (pane_.GetSafeHwnd()) pane_.DestroyWindow();
    parent_.DestroyWindow();
    QuoteviewsTest::TearDown();
  }
  // The parent and the mode are set before the window exists, because creation already depends on
  // them: mode 1 gets no buttons, and in mode 0 the selector makes its first choice during
  // creation.
  void Create(int mode) {
    wnd_.SetMessageParent(&parent_, mode);
    ASSERT_TRUE(wnd_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 500), &parent_, 1));
  }
  CFuoptOptionGrid& Grid() { return wnd_.GetGrid(); }
  COLORREF Back(int col, LONG row) {
    CUGCell cell;
    Grid().GetCell(col, row, &cell);
    return cell.GetBackColor();
  }
  // Reads from row 0 down, so the heading in row -1 is not part of the result.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> out;
    for (LONG r = 0; r < Grid().GetNumberRows(); ++r) out.emplace_back(Grid().QuickGetText(col, r));
    return out;
  }
  // Serves the receivers' notices for a moment (a push that is ignored shows no change to wait for).
  static void Settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // The condition stays false until 100 ms have gone by, which keeps PumpUntil() serving
    // messages all that time, well inside its own two-second limit.
    PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
  }
  void Click(int k) {  // as the button does: toggles itself, then tells the window
    wnd_.GetButton(k).OnChangeClick();
    // The high word of wParam is zero, which is the BN_CLICKED notification.
    wnd_.SendMessage(WM_COMMAND, IDC_DATAINFO_KIND0 + k, 0);
  }
  // Returns the index of the pressed button if exactly one is pressed. Otherwise the result is -10
  // minus the number pressed, -10 for none and -12 for two, so a failure tells which of these it
  // was and cannot be taken for an index.
  int Pressed() {
    int n = 0, which = -1;
    for (int k = 0; k < DATAINFO_KINDS; ++k)
      if (wnd_.GetButton(k).GetClickMode()) ++n, which = k;
    return n == 1 ? which : -10 - n;
  }

  // Declared ahead of the windows, so C++ destroys it after them.
  CRecordingParent parent_;
  CFuoptDataInfoWnd wnd_;
  CFuoptLeftWnd pane_;
};

// The month text selects the futures: "A" takes all of the exchange, "C" its continuous ones, and
// a product code those of that product. A text matching nothing must leave the list empty, return
// 0 and send no snapshot request.
TEST_F(SymbolListTest, FuturesChoicesByMonthText) {
  Create(0);
  struct Case {
    const char* exchange;
    const char* month;
    std::vector<std::string> codes;
  } cases[] = {{"SHFE", "A", {"cu00", "cu2702", "cu2703", "al2702"}},
               {"SHFE", "C", {"cu00"}},
               {"SHFE", "cu", {"cu00", "cu2702", "cu2703"}},
               {"CFFEX", "IF", {"IF2701"}},
               {"SHFE", "zz", {}}};
  for (const Case& c : cases) {
    // Cleared for each case, so that the count below belongs to this choice and not to creation or
    // the case before.
    Frame().requests.clear();
    const int result = wnd_.SelChangeMonthCombo(c.exchange, "", "", c.month);
    EXPECT_EQ(wnd_.GetViewKind(), OPTGRID_VIEW_FUTURES) << c.month;
    std::vector<std::string> got = Column(0);
    // Both sides are sorted because this test settles which futures are listed, not their row
    // order.
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = c.codes;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.month;
    EXPECT_EQ(result, want.empty() ? 0 : 1) << c.month;
    EXPECT_EQ(Frame().RequestsOf(1110).size(), want.empty() ? 0u : 1u) << c.month;
  }
}

// Strikes must sort by value: compared as text, "950" would come after "1050". The chain has one
// row more than it has strikes, with row 0 above them.
TEST_F(SymbolListTest, ChainOrdersStrikesByNumberInBothDirections) {
  Create(0);
  Frame().requests.clear();  // the selector's first choice at creation
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  EXPECT_EQ(wnd_.GetViewKind(), OPTGRID_VIEW_CHAIN);
  ASSERT_EQ(Grid().GetNumberRows(), 4);
  // The first element is compared with itself, which leaves the text of row 0 open while the
  // strikes from row 1 on are checked.
  EXPECT_EQ(Column(1), (std::vector<std::string>{Column(1)[0], "950", "1000", "1050"}));
  for (LONG r = 1; r < 4; ++r) {
    // Column 0 holds the call, column 1 the strike and column 2 the put. Comparing each call's own
    // strike with the text beside it shows that the cells moved along with the sorted strikes.
    ASSERT_NE(Grid().CellData(0, r), nullptr);
    ASSERT_NE(Grid().CellData(2, r), nullptr);
    EXPECT_EQ(Grid().CellData(0, r)->pCode->dStrikePrice, std::atof(Grid().QuickGetText(1, r)));
    EXPECT_EQ(Grid().CellData(0, r)->pCode->cOptionType, '1');
    EXPECT_EQ(Grid().CellData(2, r)->pCode->cOptionType, '2');
  }
  const auto snapshots = Frame().RequestsOf(1110);
  ASSERT_EQ(snapshots.size(), 1u);
  // The explicit length 5 keeps the zero byte after the four digits; a plain literal would end
  // before it and the comparison would fail.
  EXPECT_EQ(snapshots[0].key.substr(0, 5), std::string("0006\0", 5));  // three strikes, call and put
  ASSERT_FALSE(parent_.notices.empty());
  EXPECT_EQ(parent_.notices.back().first, static_cast<UINT>(WM_QV_LIST_CHANGED));
  // The notice carries the underlying's code record as a pointer in wParam. Only the last one is
  // looked at, because creation may have sent others.
  EXPECT_EQ(parent_.notices.back().second, reinterpret_cast<WPARAM>(Code("cu2702")));

  // Order 1 puts the highest strike on top. The chain is chosen again before its rows are read.
  wnd_.SetStrikeOrder(1);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{Column(1)[0], "1050", "1000", "950"}));

  Frame().requests.clear();
  EXPECT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2799"), 0);  // no strikes that month
  EXPECT_EQ(Grid().GetNumberRows(), 0);
  EXPECT_TRUE(Frame().RequestsOf(1110).empty());
}

// After a renewed log-in the window must repeat its request with the same keys and keep its rows,
// without a new choice by the user.
TEST_F(SymbolListTest, TheDataServersNewLogInAsksForTheChainsSnapshotsAgain) {
  Create(0);
  Frame().requests.clear();  // the selector's first choice at creation
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  // RequestsOf() returns copies, so this one survives the clearing of the records below.
  const auto first = Frame().RequestsOf(1110);
  ASSERT_EQ(first.size(), 1u);
  Frame().requests.clear();
  // As the main frame tells a screen: the window and every window under it.
  const UINT restored = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
  // TRUE sends the message to windows at every depth, so the grid inside the data window gets it
  // too. Were the grid to ask as well, two requests would be recorded instead of one.
  CWnd::SendMessageToDescendants(parent_.GetSafeHwnd(), restored, 0, 0, TRUE, FALSE);
  const auto again = Frame().RequestsOf(1110);
  ASSERT_EQ(again.size(), 1u) << "the chain grid's cells are its window's: asked once";
  EXPECT_EQ(again[0].key.substr(0, 5), std::string("0006\0", 5));
  EXPECT_EQ(again[0].body, first[0].body);
  EXPECT_EQ(Grid().GetNumberRows(), 4);
}

// The mark goes to the strike nearest the price, and to the upper row when two are equally near.
// Moving it must also give the old row its plain colours back.
TEST_F(SymbolListTest, AtTheMoneyMarkPrefersTheUpperRowOnATie) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  // Taken from another strike row before any mark is set; the later check on row 1 relies on
  // unmarked strike cells sharing one background.
  const COLORREF plainBack = Back(1, 2);
  // Both neighbours are 25 away, so row 1 wins over row 2. The second argument equals the length
  // of the price text in each of these calls.
  wnd_.CheckATM("975", 3);  // halfway between 950 and 1000
  EXPECT_EQ(Grid().m_nAtmRow, 1);
  EXPECT_EQ(Grid().QuickGetTextColor(1, 1), RGB(223, 2, 2));
  EXPECT_EQ(Back(1, 1), RGB(255, 233, 208));
  // 1040 is 10 from 1050 and 40 from 1000, so the mark moves to row 3 and row 1 loses its colours.
  wnd_.CheckATM("1040", 4);
  EXPECT_EQ(Grid().m_nAtmRow, 3);
  EXPECT_EQ(Grid().QuickGetTextColor(1, 1), RGB(67, 67, 67));
  EXPECT_EQ(Back(1, 1), plainBack);
  // The price may come with a thousands separator. If reading stopped at the comma the value would
  // be 1, and the mark would land on 950 in row 1 instead of 1000 in row 2.
  wnd_.CheckATM("1,001", 5);
  EXPECT_EQ(Grid().m_nAtmRow, 2);
}

// The settings are written ahead of creation, under the number the parent answers. The second
// argument 1 of SetJongmokByParent() asks for the saved choice, and the code passed along becomes
// the clicked symbol.
TEST_F(SymbolListTest, RestoringReadsTheScreensSettings) {
  const CString file = CFuoptDataInfoWnd::SettingsFile();
  ASSERT_TRUE(::WritePrivateProfileString("300", "Exchange", "SHFE", file));
  ASSERT_TRUE(::WritePrivateProfileString("300", "Underlying", "cu2702", file));
  // The month is given here as "2702", while a window writes "2027.02" on destroy; restoring has
  // to accept both forms.
  ASSERT_TRUE(::WritePrivateProfileString("300", "Month", "2702", file));
  Create(0);
  EXPECT_EQ(wnd_.SetJongmokByParent(Code("cu2702C1000"), 1), 1);
  EXPECT_EQ(wnd_.GetViewKind(), OPTGRID_VIEW_CHAIN);
  EXPECT_EQ(Grid().GetNumberRows(), 4);
  EXPECT_EQ(wnd_.GetClickCode(), Code("cu2702C1000"));
}

// What a window writes on destroy brings the next window of the screen back to the same chain.
TEST_F(SymbolListTest, SettingsWrittenOnDestroyRestoreTheChain) {
  const CString file = CFuoptDataInfoWnd::SettingsFile();
  {
    // The first window lives in its own block so that it has written its settings and is gone
    // before the next one reads them.
    CFuoptDataInfoWnd first;
    first.SetMessageParent(&parent_, 0);
    ASSERT_TRUE(first.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 500), &parent_, 1));
    first.SetJongmokByParent(Code("cu2702C950"), 0);  // as the screen hands a symbol over
    ASSERT_EQ(first.GetViewKind(), OPTGRID_VIEW_CHAIN);
    first.GetButton(2).OnChangeClick();
    first.SendMessage(WM_COMMAND, IDC_DATAINFO_KIND0 + 2, 0);
    first.DestroyWindow();
  }
  // The default 7 and the "?" below differ from what is expected, so a key that was never written
  // shows up as a failure.
  EXPECT_EQ(::GetPrivateProfileInt("300", "ClickID", 7, file), 2u);
  char underlying[32] = {}, month[32] = {};
  ::GetPrivateProfileString("300", "Underlying", "?", underlying, sizeof underlying, file);
  ::GetPrivateProfileString("300", "Month", "?", month, sizeof month, file);
  EXPECT_STREQ(underlying, "cu2702");
  EXPECT_STREQ(month, "2027.02");  // the month list's text

  CFuoptDataInfoWnd next;
  next.SetMessageParent(&parent_, 0);
  ASSERT_TRUE(next.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 500), &parent_, 1));
  // The button and the kind are already restored by creation; the chain comes only with the
  // SetJongmokByParent() call that follows.
  EXPECT_EQ(next.GetGrid().m_nValueKind, 2);
  EXPECT_TRUE(next.GetButton(2).GetClickMode());
  // A null code with 1 still brings the chain back, as the saved settings alone are enough.
  next.SetJongmokByParent(nullptr, 1);
  EXPECT_EQ(next.GetViewKind(), OPTGRID_VIEW_CHAIN);
  EXPECT_EQ(next.GetGrid().GetNumberRows(), 4);
  next.DestroyWindow();
}

TEST_F(SymbolListTest, ValueButtons) {
  Create(0);
  EXPECT_EQ(Pressed(), 0);  // no saved kind: the first button
  EXPECT_EQ(Grid().m_nValueKind, 0);
  // The click makes the pressed button release itself first, so the window has to press it again;
  // otherwise Pressed() would give -10 here.
  Click(0);
  EXPECT_EQ(Pressed(), 0);
  Click(4);
  EXPECT_EQ(Pressed(), 4);
  EXPECT_EQ(Grid().m_nValueKind, 4);
}

TEST_F(SymbolListTest, SavedKindOutsideTheButtonsIsIgnored) {
  ASSERT_TRUE(::WritePrivateProfileString("300", "ClickID", "9", CFuoptDataInfoWnd::SettingsFile()));
  Create(0);
  // The saved 9 names no button, so none is pressed and the grid keeps the kind -1.
  EXPECT_EQ(Pressed(), -10);
  EXPECT_EQ(Grid().m_nValueKind, -1);
  wnd_.DestroyWindow();
  // On destroy the -1 replaces the 9 in the file. GetPrivateProfileInt() returns an unsigned
  // value, hence the cast, and the default 5 would reveal a missing key.
  EXPECT_EQ(::GetPrivateProfileInt("300", "ClickID", 5, CFuoptDataInfoWnd::SettingsFile()), static_cast<UINT>(-1));
}

TEST_F(SymbolListTest, CompactModeHasNoButtonsAndListsContinuousFutures) {
  // A valid saved kind is put in place to show that mode 1 does not take it over: without buttons
  // the kind stays -1.
  ASSERT_TRUE(::WritePrivateProfileString("300", "ClickID", "3", CFuoptDataInfoWnd::SettingsFile()));
  Create(1);
  EXPECT_EQ(wnd_.GetButton(0).GetSafeHwnd(), nullptr);
  EXPECT_EQ(Grid().m_nValueKind, -1);
  wnd_.MoveControls();
  CRect rc;
  Grid().GetWindowRect(&rc);
  wnd_.ScreenToClient(&rc);
  EXPECT_EQ(rc.top, 27);
  wnd_.SelChangeMonthCombo("", "", "", "");
  CPtrArray* all = CCodeTableMan::GetContinuousArray("");
  ASSERT_NE(all, nullptr);
  // Checked first, so that the equality below cannot hold merely because both counts are zero.
  ASSERT_GT(all->GetSize(), 0);
  EXPECT_EQ(Grid().GetNumberRows(), all->GetSize());
}

// The count field of TR 1110 holds four digits: a longer list goes in requests of 9,999.
class LongListTest : public QuoteviewsTest {};

TEST_F(LongListTest, TenThousandFuturesGoInTwoSnapshotRequests) {
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}};
  // Counting from 100000 keeps each code at eight characters, "zz100000" to "zz109999", which the
  // fixed-length comparison further down relies on.
  for (int i = 0; i < 10000; ++i) set.instruments.push_back(Fut("SHFE", "zz" + std::to_string(100000 + i), 2702));
  instruments::WriteCodeTables(set, temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 300, 600), nullptr, 0));
  CFuoptDataInfoWnd wnd;
  wnd.SetMessageParent(&parent, 0);
  ASSERT_TRUE(wnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 500), &parent, 1));
  Frame().requests.clear();
  ASSERT_EQ(wnd.SelChangeMonthCombo("SHFE", "", "", "A"), 1);
  ASSERT_EQ(wnd.GetGrid().GetNumberRows(), 10000);
  const auto snapshots = Frame().RequestsOf(1110);
  ASSERT_EQ(snapshots.size(), 2u);
  EXPECT_EQ(snapshots[0].key.substr(0, 5), std::string("9999\0", 5));
  EXPECT_EQ(snapshots[1].key.substr(0, 5), std::string("0001\0", 5));
  // Each symbol takes 40 bytes, 9 for the exchange and 31 for the code, so the first body is 9999
  // * 40 = 399960 bytes and the second holds the one left over.
  ASSERT_EQ(snapshots[0].body.size(), 9999u * 40);
  ASSERT_EQ(snapshots[1].body.size(), 40u);
  // Every listed symbol once, in row order.
  const std::string all = snapshots[0].body + snapshots[1].body;
  // These are the first row, the last row of the first request and the only row of the second. Row
  // 9999 starts at byte 399960 of the joined text, exactly where the second body begins.
  for (LONG r : {0L, 9998L, 9999L}) {
    const CString code = wnd.GetGrid().QuickGetText(0, r);
    // The exchange is padded with spaces to its 9 bytes, and the code starts right after it.
    EXPECT_EQ(all.substr(static_cast<size_t>(r) * 40, 9), std::string("SHFE     ")) << r;
    EXPECT_EQ(all.substr(static_cast<size_t>(r) * 40 + 9, 8), std::string(code.GetString())) << r;
  }
  wnd.DestroyWindow();
  parent.DestroyWindow();
}

// The pane gives the data-information window the height it asks for: 22 pixels a row, the
// selector and, in a chain, the buttons.
TEST_F(LongListTest, PaneGivesAChainOfTenStrikesItsHeight) {
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}};
  set.instruments.push_back(Fut("SHFE", "cu2702", 2702));
  // From 910 to 1090 in steps of 20 there are ten strikes, which with row 0 makes eleven rows. Row
  // r holds 910 + (r - 1) * 20, so rows 5 and 6 are 990 and 1010.
  for (int strike = 910; strike <= 1090; strike += 20) {
    set.instruments.push_back(Opt("cu2702", true, strike));
    set.instruments.push_back(Opt("cu2702", false, strike));
  }
  instruments::WriteCodeTables(set, temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, CRect(0, 0, 300, 800), nullptr, 0));
  CFuoptLeftWnd pane;
  ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 700), &parent, 1));
  CFuoptDataInfoWnd* data = pane.GetDataWnd();
  ASSERT_EQ(data->SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  ASSERT_EQ(data->GetGrid().GetNumberRows(), 11);
  EXPECT_STREQ(data->GetGrid().QuickGetText(1, 5), "990");
  EXPECT_STREQ(data->GetGrid().QuickGetText(1, 6), "1010");
  // The rows take 11 * 22 = 242 pixels, leaving 104. The list of futures below needs 24 + 28 = 52
  // besides its rows, so the buttons of a chain account for the other 52.
  EXPECT_EQ(pane.GetWantedHeight(), 346);
  // At 700 pixels the pane has room for the full wanted height, so the data window gets it uncut.
  pane.MoveControls(260, 700);
  CRect rc;
  data->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 346);
  ASSERT_EQ(data->SelChangeMonthCombo("SHFE", "", "", "A"), 1);  // one future
  EXPECT_EQ(pane.GetWantedHeight(), 1 * 22 + 24 + 28);
  pane.DestroyWindow();
  parent.DestroyWindow();
}

// The count in a reply is not to be believed beyond the bytes received: this one claims nine
// records but carries one, which must be drawn without reading past the packet.
TEST_F(SymbolListTest, SnapshotDrawsOnlyTheRecordsItHolds) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "", "", "cu"), 1);
  // One header, a five-digit count and a single 358-byte record. The spaces leave unset fields
  // blank; the header is then zeroed, since spaces would be nonsense in its numbers.
  std::vector<char> packet(sizeof(DATA_RCVHEADER) + 5 + 358, ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1110;
  char* body = packet.data() + sizeof(DATA_RCVHEADER);
  std::memcpy(body, "00009", 5);  // claims nine records
  char* rec = body + 5;
  // The record starts with the same 9-byte exchange and code as the request's key, which is how
  // its row is found. The text at offset 40 appears in column 1 with a separator, and the one at
  // 99 in column 2.
  std::memcpy(rec, "SHFE", 4);
  std::memcpy(rec + 9, "cu2703", 6);
  std::memcpy(rec + 40, "1234", 4);
  rec[56] = '2';
  std::memcpy(rec + 99, "77", 2);
  const LONG row = Grid().FindCodeRow(Code("cu2703"));
  ASSERT_GE(row, 0);
  // wParam is the length without the header, 5 + 358 = 363 here, and bounds what the window may
  // read.
  EXPECT_EQ(wnd_.SendMessage(WM_TIV_RCV_DATA, packet.size() - sizeof(DATA_RCVHEADER),
                             reinterpret_cast<LPARAM>(packet.data())),
            1);
  EXPECT_STREQ(Grid().QuickGetText(1, row), "1,234");
  EXPECT_STREQ(Grid().QuickGetText(2, row), "77");
}

TEST_F(SymbolListTest, SavedStateRoundTrip) {
  Create(0);
  Click(5);
  CMemFile file;
  {
    // The archive buffers its output, so its block must end, and with it the destructor's flush,
    // before the file's length is read.
    CArchive ar(&file, CArchive::store);
    wnd_.Serialize(ar);
  }
  const ULONGLONG size = file.GetLength();
  std::vector<char> bytes(static_cast<size_t>(size));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(size));
  ASSERT_GE(bytes.size(), 20u);
  int32_t words[3];
  std::memcpy(words, bytes.data(), sizeof words);
  EXPECT_EQ(words[0], 0);  // version
  EXPECT_EQ(words[1], 5);  // kind
  EXPECT_EQ(words[2], 0);  // no underlying registered

  // Another button is pressed before loading, so that the expected 5 can only come from the
  // archive.
  Click(2);
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    wnd_.Serialize(ar);
  }
  EXPECT_EQ(Pressed(), 5);
  EXPECT_EQ(Grid().m_nValueKind, 5);
  // A load that simply toggled the button would release it in this case, and Pressed() would
  // return -10.
  file.SeekToBegin();  // the saved kind is the one already selected: it stays pressed
  {
    CArchive ar(&file, CArchive::load);
    wnd_.Serialize(ar);
  }
  EXPECT_EQ(Pressed(), 5);
}

// The archive of a window showing a chain: version, kind, the registered underlying's code,
// then the selector's exchange, underlying and month; a fresh window loads the same chain.
TEST_F(SymbolListTest, SavedStateCarriesTheChainAndBringsItBack) {
  Create(0);
  wnd_.SetJongmokByParent(Code("cu2702C950"), 0);
  ASSERT_EQ(wnd_.GetUnderlying(), Code("cu2702"));
  Click(3);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    wnd_.Serialize(ar);
  }
  std::vector<char> bytes(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  size_t at = 0;
  // Reads the next four bytes as a number. Past the end it yields 0 but still moves on, so a short
  // archive fails the final position check instead of overrunning the buffer.
  auto word = [&] {
    int32_t v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
  };
  // A text is stored as its length followed by that many bytes, with no terminator. A negative
  // length moves the position no further than the length word itself.
  auto text = [&] {
    const int32_t n = word();
    std::string t = n > 0 && at + static_cast<size_t>(n) <= bytes.size() ? std::string(bytes.data() + at, static_cast<size_t>(n)) : "";
    at += static_cast<size_t>(std::max(n, 0));
    return t;
  };
  EXPECT_EQ(word(), 0);
  EXPECT_EQ(word(), 3);
  EXPECT_EQ(text(), "cu2702");
  EXPECT_EQ(CString(text().c_str()).Trim(), "");  // the exchange list is hidden
  EXPECT_EQ(text(), "cu2702");
  EXPECT_EQ(text(), "2027.02");
  // Ending exactly at the last byte shows that nothing follows the month.
  EXPECT_EQ(at, bytes.size());

  CFuoptDataInfoWnd next;
  next.SetMessageParent(&parent_, 0);
  // The window is created before it loads, because loading sets its selector, buttons and grid.
  ASSERT_TRUE(next.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 280, 500), &parent_, 1));
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    next.Serialize(ar);
  }
  EXPECT_EQ(next.GetViewKind(), OPTGRID_VIEW_CHAIN);
  EXPECT_EQ(next.GetGrid().GetNumberRows(), 4);
  EXPECT_EQ(next.GetGrid().m_nValueKind, 3);
  next.DestroyWindow();
}

// ---- The pane ---------------------------------------------------------------------------

CRect ChildRect(CWnd* child, CWnd* pane) {
  CRect rc;
  child->GetWindowRect(&rc);
  pane->ScreenToClient(&rc);
  return rc;
}

// The data window starts at 69 and gets what the time pane leaves, up to the height it asked for.
// From a height of 285 the time pane takes 121; at 284 it takes 163, leaving the data window 284 -
// 163 - 69 = 52.
TEST_F(SymbolListTest, PaneLayoutSharesHeightWithTheTimePane) {
  ASSERT_TRUE(pane_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 400), &parent_, 2));
  // 1000 is more than any case can offer, so the data window fills the remaining space and the
  // sums below hold.
  pane_.SendMessage(WM_QV_WANT_HEIGHT, 1000, 0);
  struct Case {
    int cy, time;
  } cases[] = {{284, 163}, {285, 121}, {600, 121}};
  for (const Case& c : cases) {
    pane_.MoveControls(260, c.cy);
    EXPECT_EQ(ChildRect(pane_.GetTimeWnd(), &pane_).Height(), c.time) << c.cy;
    EXPECT_EQ(ChildRect(pane_.GetDataWnd(), &pane_).top, 69) << c.cy;
    EXPECT_EQ(ChildRect(pane_.GetDataWnd(), &pane_).Height(), c.cy - c.time - 69) << c.cy;
  }
  // Now the wish is smaller than the room: 100 - 69 - 30 leaves a single pixel for the time pane.
  pane_.SendMessage(WM_QV_WANT_HEIGHT, 30, 0);
  pane_.MoveControls(260, 100);  // below 121: the time pane gets what the data window leaves
  EXPECT_EQ(ChildRect(pane_.GetDataWnd(), &pane_).Height(), 30);
  EXPECT_EQ(ChildRect(pane_.GetTimeWnd(), &pane_).Height(), 1);
}

TEST_F(SymbolListTest, CompactPaneHoldsTheDataWindowAlone) {
  // The mode decides which children are made, so it is set before creation.
  pane_.SetMode(1, 0, 0);
  ASSERT_TRUE(pane_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 400), &parent_, 2));
  EXPECT_EQ(pane_.GetTopWnd(), nullptr);
  EXPECT_EQ(pane_.GetTimeWnd(), nullptr);
  ASSERT_NE(pane_.GetDataWnd(), nullptr);
  EXPECT_EQ(pane_.GetDataWnd()->GetMode(), 1);
  pane_.MoveControls(260, 400);
  // The data window takes the full height from the top, and two pixels less than the pane's width.
  EXPECT_EQ(ChildRect(pane_.GetDataWnd(), &pane_), CRect(0, 0, 258, 400));
}

TEST_F(SymbolListTest, PaneAnswersItsHandleRequestAndPassesNotices) {
  pane_.SetMode(0, 0, 0);
  ASSERT_TRUE(pane_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 400), &parent_, 2));
  // With sub code 3 the pane enters its own handle before passing the request up; with 2 the
  // sender stays null. The result 7 is the recording parent's, so the request went up and its
  // answer came back.
  for (int sub : {3, 2}) {
    int data = sub;
    MAINFRAME_REQUEST r{1027, nullptr, &data};
    EXPECT_EQ(pane_.SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&r)), 7);
    EXPECT_EQ(parent_.requests.back().hSender, sub == 3 ? pane_.GetSafeHwnd() : nullptr) << sub;
  }
  // Creation may already have sent notices, and the comparison below covers the whole list.
  parent_.notices.clear();
  pane_.SendMessage(WM_QV_SYMBOL_CHOSEN, 11, 0);
  pane_.SendMessage(WM_QV_LIST_CHANGED, 12, 0);
  EXPECT_EQ(parent_.notices, (std::vector<std::pair<UINT, WPARAM>>{{WM_QV_SYMBOL_CHOSEN, 11}, {WM_QV_LIST_CHANGED, 12}}));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A quote is applied when its time is the same as or later than the one shown, and dropped when it
// is earlier. The date is equal in all steps, so the time alone decides; it must be compared as
// unsigned.
TEST_F(SymbolListTest, QuotesFollowTheirStampAcrossTheNight) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "", "", "cu"), 1);
  const LONG row = Grid().FindCodeRow(Code("cu2702"));
  ASSERT_GE(row, 0);
  struct Step {
    unsigned time;
    const char* price;
    const char* shown;
  } steps[] = {{2150000000u, "1001", "1,001"},   // 21:50
               {2330000000u, "1002", "1,002"},   // 23:30, beyond a signed 32-bit time
               {2330000000u, "1003", "1,003"},   // the same stamp is applied
               {2150000001u, "1004", "1,003"}};  // earlier: ignored
  for (const Step& s : steps) {
    RT_TICK t = Tick("cu2702", 20261216, s.time);
    // The price field is 16 bytes padded with spaces, and the text is copied without its
    // terminator.
    std::memset(t.szPrice, ' ', 16);
    std::memcpy(t.szPrice, s.price, std::strlen(s.price));
    PushQuote(wnd_.GetPriceThread(), TIV_PUSH_TICK, &t, sizeof t);
    EXPECT_TRUE(PumpUntil([&] { return Grid().CellData(0, row)->nQuoteStamp != 0; })) << s.price;
    Settle();  // the condition above holds after the first step
    EXPECT_STREQ(Grid().QuickGetText(1, row), s.shown) << s.price;
  }
}

TEST_F(SymbolListTest, OneBatchShowsTheNewestQuoteOfTheUnderlyingAndEachOption) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  ASSERT_EQ(wnd_.GetUnderlying(), Code("cu2702"));
  const LONG row = Grid().FindCodeRow(Code("cu2702C1000"));
  ASSERT_GT(row, 0);
  // Two quotes each of the underlying and of an option in one batch, the newer last.
  struct Quote {
    const char* code;
    unsigned time;
    const char* price;
  } quotes[] = {{"cu2702", 1000000000u, "1001"},
                {"cu2702C1000", 1000000000u, "51"},
                {"cu2702", 1000010000u, "1002"},
                {"cu2702C1000", 1000010000u, "52"}};
  // Nothing is pumped between the pushes, so the four records wait in the receiver together. The
  // single notice sent afterwards has to take them all and end with 10:00:01, not 10:00:00.
  for (const Quote& q : quotes) {
    RT_TICK t = Tick(q.code, 20261216, q.time);
    std::memset(t.szPrice, ' ', 16);
    std::memcpy(t.szPrice, q.price, std::strlen(q.price));
    PushQuote(wnd_.GetPriceThread(), TIV_PUSH_TICK, &t, sizeof t);
  }
  EXPECT_EQ(wnd_.SendMessage(WM_QV_AUTODATA_NOTIFY), 1);
  // Row -1 is the heading, where column 2 shows the underlying's price.
  EXPECT_STREQ(Grid().QuickGetText(2, -1), "1,002");
  EXPECT_STREQ(Grid().QuickGetText(0, row), "52");
}

// Choosing the chain registers greeks for each of its six options, three strikes with a call and a
// put. Values with an older stamp than the one held must not replace it.
TEST_F(SymbolListTest, GreeksFollowTheirStampAndRegisterPerOption) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  ASSERT_FALSE(Frame().greeks.empty());
  EXPECT_EQ(Frame().greeks.back().mode, 1);
  EXPECT_EQ(Frame().greeks.back().count, 6);
  EXPECT_EQ(Frame().greeks.back().entry.nFieldMask, 0x101);  // the first entry is a call
  // The option cells show the kind of the pressed button, so the delta can only be read back as
  // text after this click.
  Click(4);  // delta
  CODE_TABLE* call = Code("cu2702C1000");
  ASSERT_NE(call, nullptr);
  const LONG row = Grid().FindCodeRow(call);
  ASSERT_EQ(row, 2);
  struct Step {
    uint64_t stamp;
    double delta;
    const char* shown;
  } steps[] = {{20261216ULL * 10000000000ULL + 2330000000ULL, 0.6, "0.6000"},
               {20261216ULL * 10000000000ULL + 2150000000ULL, 0.1, "0.6000"}};
  for (const Step& s : steps) {
    GREEKS_DATA g;
    std::memset(&g, 0, sizeof g);
    g.pCodeTable = call;
    g.values.llQuoteStamp = static_cast<int64_t>(s.stamp);
    g.values.dDelta = s.delta;
    PushGreeks(wnd_.GetGreeksThread(), g);
    PumpUntil([&] { return Grid().CellData(0, row)->nGreeksStamp != 0; });
    Settle();
    EXPECT_STREQ(Grid().QuickGetText(0, row), s.shown) << s.delta;
  }
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(SymbolListTest, ClicksPassTheSymbolToTheMessageParent) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  parent_.notices.clear();
  // Column 2 is the put side and row 3 the strike 1050, hence cu2702P1050.
  EXPECT_EQ(wnd_.SendMessage(WM_QV_OPTGRID_CLICK, 2, 3), 1);
  EXPECT_EQ(wnd_.GetClickCode(), Code("cu2702P1050"));
  ASSERT_EQ(wnd_.GetUnderlying(), Code("cu2702"));  // chosen by the grid's month list
  EXPECT_EQ(wnd_.SendMessage(WM_QV_OPTGRID_CLICK, 2, -1), 1);  // the put heading: the underlying
  EXPECT_EQ(wnd_.SendMessage(WM_QV_OPTGRID_CLICK, 1, 2), 0);   // a strike holds no symbol
  const std::vector<std::pair<UINT, WPARAM>> want = {
      {WM_QV_SYMBOL_CHOSEN, reinterpret_cast<WPARAM>(Code("cu2702P1050"))},
      {WM_QV_SYMBOL_CHOSEN, reinterpret_cast<WPARAM>(Code("cu2702"))}};
  EXPECT_EQ(parent_.notices, want);
}

TEST_F(SymbolListTest, Screenshots) {
  // Created with the pane's style, and chosen through the selector so that its lists show
  // what the grid holds.
  constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  wnd_.SetMessageParent(&parent_, 0);
  ASSERT_TRUE(wnd_.Create(nullptr, "", kStyle, CRect(0, 0, 280, 400), &parent_, 1));
  // Going through the selector makes the window load the chain by itself; SelChangeMonthCombo()
  // would fill the grid without the selector's lists being checked.
  wnd_.GetSelector().SetSelectedInfo("SHFE", "cu2702", "2702");
  ASSERT_EQ(wnd_.GetViewKind(), OPTGRID_VIEW_CHAIN);
  ASSERT_EQ(Grid().GetNumberRows(), 4);
  CString exchange, underlying, ori, month;
  wnd_.GetSelector().GetSelectedInfo(exchange, underlying, ori, month);
  EXPECT_EQ(underlying, "cu2702");
  for (LONG r = 1; r < Grid().GetNumberRows(); ++r)
    for (int col : {0, 2}) {
      // The cell data is filled in directly, as no quotes are pushed here; row 0 is left out
      // because it holds no strike. The calls get deltas 0.5, 0.3 and 0.1 down the rows, the puts
      // -0.2, -0.4 and -0.6.
      OPT_CELL_DATA* d = Grid().CellData(col, r);
      std::memcpy(d->szPrice, col == 0 ? "52.5" : "18.0", 4);
      d->cSign = col == 0 ? '2' : '5';
      d->dDelta = col == 0 ? 0.7 - 0.2 * static_cast<double>(r) : -0.2 * static_cast<double>(r);
    }
  // The cells changed without the grid's knowledge, so they have to be drawn again before the
  // picture is taken.
  Grid().DrawValueKind(0, -1, -1);
  // 1010 is nearest to 1000, so the mark stands in row 2.
  wnd_.CheckATM("1010", 4);
  CRect rc;
  wnd_.GetWindowRect(&rc);
  Shot(rc, "quote-chain-price");
  Click(4);
  Shot(rc, "quote-chain-delta");
  wnd_.SetJongmokByParent(Code("cu2703"), 0);  // a future: its exchange's futures
  ASSERT_EQ(wnd_.GetViewKind(), OPTGRID_VIEW_FUTURES);
  EXPECT_EQ(Grid().GetNumberRows(), 4);  // month "A": every future of the exchange
  Shot(rc, "quote-futures-list");
  wnd_.DestroyWindow();

  CFuoptDataInfoWnd compact;
  compact.SetMessageParent(&parent_, 1);
  ASSERT_TRUE(compact.Create(nullptr, "", kStyle, CRect(0, 0, 280, 400), &parent_, 1));
  compact.SetJongmokByParent(Code("cu2702"), 0);
  ASSERT_EQ(compact.GetGrid().GetNumberRows(), 1);  // the continuous future cu00
  // Same packet layout as in the snapshot test above, this time with a count that matches its
  // single record.
  std::vector<char> packet(sizeof(DATA_RCVHEADER) + 5 + 358, ' ');
  auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
  std::memset(head, 0, sizeof *head);
  head->nTrCode = 1110;
  char* body = packet.data() + sizeof(DATA_RCVHEADER);
  std::memcpy(body, "00001", 5);
  std::memcpy(body + 5, "SHFE", 4);
  std::memcpy(body + 5 + 9, "cu00", 4);
  std::memcpy(body + 5 + 40, "78120", 5);
  body[5 + 56] = '2';
  std::memcpy(body + 5 + 57, "120", 3);
  std::memcpy(body + 5 + 73, "0.15", 4);
  compact.SendMessage(WM_TIV_RCV_DATA, packet.size() - sizeof(DATA_RCVHEADER), reinterpret_cast<LPARAM>(packet.data()));
  EXPECT_STREQ(compact.GetGrid().QuickGetText(1, 0), "78,120");
  compact.GetWindowRect(&rc);
  Shot(rc, "quote-compact-list");
  compact.DestroyWindow();
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

// A suite name of its own lets a test filter pick or leave out the threaded test.
class SymbolListThreadTest : public SymbolListTest {};

// The underlying's quotes and an option's greeks pushed from two other threads while the
// window draws them and the caller reads the cells: the newest of each is shown at the end.
TEST_F(SymbolListThreadTest, QuotesAndGreeksFromOtherThreadsEndWithTheNewestOfEach) {
  Create(0);
  ASSERT_EQ(wnd_.SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702"), 1);
  Click(4);  // delta
  CODE_TABLE* call = Code("cu2702C1000");
  ASSERT_NE(call, nullptr);
  const LONG row = Grid().FindCodeRow(call);
  ASSERT_GT(row, 0);
  constexpr int kCount = 200;
  std::vector<RT_TICK> ticks;
  std::vector<GREEKS_DATA> greeks;
  for (int i = 1; i <= kCount; ++i) {
    // The times rise by 100 units, 10 ms, with each quote, so none is older than the one before.
    // The last one, i = 200, carries 1200 and 10:00:02.
    RT_TICK t = Tick("cu2702", 20261216, 1000000000u + 100u * unsigned(i));
    const std::string price = std::to_string(1000 + i);
    std::memset(t.szPrice, ' ', 16);
    std::memcpy(t.szPrice, price.data(), price.size());
    ticks.push_back(t);
    GREEKS_DATA g;
    std::memset(&g, 0, sizeof g);
    g.pCodeTable = call;
    // Built like the stamps in the greeks test, date times 10^10 plus time, and rising in step
    // with the quotes. The last delta is 200 / 1000 = 0.2.
    g.values.llQuoteStamp = static_cast<int64_t>(20261216ULL * 10000000000ULL + 1000000000ULL + 100ULL * unsigned(i));
    g.values.dDelta = i / 1000.0;
    greeks.push_back(g);
  }
  std::string underlying, delta;
  {
    // Both threads start here and run at once. Their destructors wait for them, so leaving the
    // block guarantees that nothing is pushed during the final checks.
    Pusher quotes(wnd_.GetPriceThread(), ticks);
    Pusher values(wnd_.GetGreeksThread(), greeks);
    // Reads on the window's own thread while the pushes go on, so drawing and reading alternate
    // there and only the receivers' queues are shared with the pushers.
    auto read = [&] {
      underlying = Grid().QuickGetText(2, -1);
      delta = Grid().QuickGetText(0, row);
    };
    // Serving notices during this first wait also draws greeks, so the second wait may find its
    // value already shown.
    EXPECT_TRUE(ReadWhilePushing(quotes, read, [&] { return underlying == "1,200"; })) << underlying;
    EXPECT_TRUE(ReadWhilePushing(values, read, [&] { return delta == "0.2000"; })) << delta;
    // Counted after both waits, when the pushers have ended. A refused record could be the newest
    // one, and then the final text would be wrong for another reason than the drawing.
    EXPECT_EQ(quotes.Refused() + values.Refused(), 0);
  }
  // Any notice still pending is served before the last look, which shows that nothing late puts an
  // older value back.
  Settle();
  EXPECT_STREQ(Grid().QuickGetText(2, -1), "1,200");
  EXPECT_STREQ(Grid().QuickGetText(0, row), "0.2000");
}

}  // namespace
}  // namespace qvtest
