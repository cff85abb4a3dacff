// The symbol selection dialog run modally over small code tables: which pages it offers
// and which it opens on, the futures page's filters, lock and exact modes, product list,
// sorting and search, the option chain with strikes in either order and the at-the-money
// mark from hostsim's TR 1100, choosing with OK, and pictures of the three pages.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <tuple>

#include "basekit/profile.h"
#include "basekit/window_messages.h"
#include "gateway/gateway.h"
#include "hostsim_fixture.h"
#include "platform/testing/display.h"
#include "sptest.h"

namespace sptest {
namespace {

// A modal dialog that runs a script once it is up, then ends if the script left it open.
class ScriptedDlg : public CJongMokSelectDlg {
 public:
  using CJongMokSelectDlg::CJongMokSelectDlg;
  // DoModal blocks the test until the dialog closes, so whatever a test does to the open dialog
  // has to run from inside its message loop. Results are passed out through variables captured by
  // reference.
  std::function<void(ScriptedDlg&)> script;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CJongMokSelectDlg::OnInitDialog();
    // The timer message is handled only after OnInitDialog has returned and the modal loop runs,
    // so the script finds the pages built and the start page chosen.
    SetTimer(77, 10, nullptr);
    return result;
  }
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIMER && wParam == 77) {
      // The timer is stopped before the script runs, because a script that pumps messages for
      // longer than 10 ms would otherwise be entered a second time.
      KillTimer(77);
      if (script) script(*this);
      // ContinueModal is false once the script has closed the dialog, so a result such as IDOK is
      // kept. IDABORT therefore tells a test that nothing was chosen.
      if (ContinueModal()) EndDialog(IDABORT);
      return 0;
    }
    return CJongMokSelectDlg::WindowProc(nMsg, wParam, lParam);
  }
};

// The data server of hostsim behind a connection thread of the gateway: TR 1100 asked as
// the main frame would, the reply delivered as the main frame delivers it.
class PriceLink {
 public:
  ~PriceLink() { Stop(); }
  // The steps depend on each other: the server must run before Connect can use its port, the
  // notify window must exist before its handle is passed on, and the log-in (TR 501) comes before
  // other requests. Each failure sets the error text and returns false through the comma operator.
  bool Start(std::string* error) {
    AfxSocketInit();
    if (!server_.Start()) return *error = server_.error(), false;
    notify_.CreateEx(0, AfxRegisterWndClass(0), "link", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
    thread_ = new CCommRcvDataManTivSvrThread(1, 0);
    // The slot is filled before the thread gets its address, since a null slot is what Alive reads
    // as an ended thread.
    slot_ = thread_;
    thread_->SetNetworkInfo(&info_, &slot_);
    thread_->InitializeCriticalSec();
    thread_->SetThreadParams(new RcvDataBuffManParam{nullptr, 1});
    if (thread_->Connect("127.0.0.1", UINT(server_.dataPort()), notify_.GetSafeHwnd(), WM_TIV_CONNECTION_STATE,
                         WM_TIV_NETWORK_ERROR) != 1 ||
        !thread_->CreateThread())
      return *error = "no connection thread", false;
    if (!PumpUntil([&] { return thread_->IsConnectStatus(); })) return *error = "not connected", false;
    // Fixed-width text: 10 + 15 + 20 characters padded with blanks, then one letter, 46 bytes in
    // all.
    std::string login = Field("9999", 10) + Field("demo01", 15) + Field("127.000.000.001", 20) + "C";
    std::vector<BYTE> reply;
    int length = 0;
    if (!Ask(501, login, &reply, &length)) return *error = "no log-in", false;
    return true;
  }
  // One request and its reply record (DATA_RCVHEADER + body) with the body's length.
  bool Ask(int tr, const std::string& body, std::vector<BYTE>* record, int* bodyLength) {
    DATA_REQHEADER head;
    head.Init();
    head.nTrCode = tr;
    if (thread_->SendDataPacket(notify_.GetSafeHwnd(), &head, reinterpret_cast<const BYTE*>(body.data()),
                                int(body.size()), 0) != 1)
      return false;
    DATA_RCVITEM* item = nullptr;
    if (!PumpUntil([&] {
          CPtrArray got;
          thread_->GetDataSvrData(got);
          for (INT_PTR i = 0; i < got.GetSize(); ++i) {
            // The first item is kept for the conversion below; further ones are released here
            // because this loop takes them off the thread's list and nobody else will.
            if (!item) item = static_cast<DATA_RCVITEM*>(got[i]);
            else FreeDataRcvItem(static_cast<DATA_RCVITEM*>(got[i]));
          }
          return item != nullptr;
        }))
      return false;
    *bodyLength = item->head.nResult == 0 ? item->head.nBodyLen : 0;
    // The buffer is sized from the body length and zero-filled before the conversion writes into
    // it. The item is freed only afterwards, as the conversion reads from it.
    record->assign(DataRcvRecordCapacity(item->head.nBodyLen), 0);
    const int ok = ConvDataServerRcvPacket(item, record->data(), 1, 0);
    FreeDataRcvItem(item);
    return ok == 1;
  }
  // Closing the socket makes the thread end, and the wait lasts until it has cleared slot_. Only
  // then are the window it reports to and the server taken down. The thread object is not deleted
  // here, and the pointer is dropped so that a second call skips this part.
  void Stop() {
    if (thread_ && Alive()) {
      thread_->CloseSocket();
      PumpUntil([&] { return !Alive(); });
    }
    thread_ = nullptr;
    if (notify_.GetSafeHwnd()) notify_.DestroyWindow();
    server_.Stop();
  }

 private:
  bool Alive() {
    // Comparing with null and exchanging for null changes nothing, so this is an atomic read of a
    // pointer that the other thread clears.
    return ::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&slot_), nullptr, nullptr) !=
           nullptr;
  }
  // Cuts longer text to n characters and pads shorter text with blanks, so the fields behind it
  // keep their offsets.
  static std::string Field(const std::string& text, size_t n) {
    std::string s = text.substr(0, n);
    s.resize(n, ' ');
    return s;
  }
  static bool PumpUntil(const std::function<bool()>& done) {
    // Waits about 10 seconds at most (1000 rounds of 10 ms). Messages are dispatched in each round
    // so that the notify window is served during the wait.
    for (int i = 0; i < 1000; ++i) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  hostsim::HostSimProcess server_;
  CWnd notify_;
  int info_ = 0;
  CCommRcvDataManTivSvrThread* thread_ = nullptr;
  CWinThread* slot_ = nullptr;  // cleared by the thread when it ends
};

class SymbolDialogTest : public SymbolPickTest {
 protected:
  void SetUp() override {
    SymbolPickTest::SetUp();
    // The settings helpers below use a path relative to the current folder, so each test writes
    // its own launcher.ini in its temporary folder and starts without saved settings.
    std::filesystem::create_directories(temp_ + "/SysFiles/User");  // as the program folder has it
  }
  // StandardSet with names unlike the codes, a second DCE product and user-data records.
  static instruments::InstrumentSet DialogSet() {
    instruments::InstrumentSet set = StandardSet();
    set.instruments.push_back(Future("DCE", "y2705", 2705));
    // Names become N plus the upper-case code, so m2705 is named NM2705. A test can then tell
    // whether a grid shows, sorts or searches codes or names. Options keep their code as name.
    for (auto& in : set.instruments)
      if (!in.IsOption()) {
        std::string upper = in.code;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        in.name = "N" + upper;
      }
    return set;
  }
  static void WriteSetting(const char* key, int value) {
    CProfile(".\\SysFiles\\User\\launcher.ini", "JONGMOK_SELECT").WriteProfileInt(key, value);
  }
  static int ReadSetting(const char* key) {
    // The default of -99 shows up as a mismatch when the dialog has not written the key.
    return CProfile(".\\SysFiles\\User\\launcher.ini", "JONGMOK_SELECT").GetProfileIntA(key, -99);
  }
  static CODE_TABLE* Code(const char* code) {
    CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, 1);
    EXPECT_NE(record, nullptr) << code;
    return record;
  }
  static std::vector<std::string> Column(CUGCtrl& grid, int col) {
    std::vector<std::string> out;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) out.push_back(grid.QuickGetText(col, r));
    return out;
  }
  // GridColumnOf turns the logical column (1 is the code, 2 the name) into its present position,
  // which is needed because the grid has two or three columns depending on the filter.
  static std::vector<std::string> Codes(CJongMokSelectChinaGrid& grid) { return Column(grid, grid.GridColumnOf(1)); }
  // Needed when the dialog opens on another page, as it does under the lock.
  static CJongMokSelectChinaFuturePage& ShowFutures(CJongMokSelectDlg& d) {
    d.PageTab().SetActivePage(0);
    Pump();
    return *d.FuturePage();
  }
  int Run(ScriptedDlg& dlg) { return static_cast<int>(dlg.DoModal()); }
};

// Each case sets the pages asked for, the data that exists for them and the saved TabIndex. With
// TabIndex 9 and no user data, the index first counts as the last page, 2, and since that page is
// missing the options page, 1, opens.
TEST_F(SymbolDialogTest, PagesOfferedAndTheSavedTabNeverNameAMissingPage) {
  struct Case {
    const char* name;
    bool options;
    UINT flags;
    bool userData;
    int tabIndex;
    std::vector<int> visible;
    int active;
  } const cases[] = {
      {"options asked without option codes: the saved options tab gives futures", false,
       SYMSEL_FUTURES | SYMSEL_OPTIONS, false, 1, {1, 0, 0}, 0},
      {"user data asked without records: TabIndex 2 gives the options tab", true,
       SYMSEL_FUTURES | SYMSEL_OPTIONS | SYMSEL_USERDATA, false, 2, {1, 1, 0}, 1},
      {"all three pages: TabIndex 2", true, SYMSEL_FUTURES | SYMSEL_OPTIONS | SYMSEL_USERDATA, true, 2, {1, 1, 1}, 2},
      {"TabIndex beyond the pages counts as the last", true, SYMSEL_FUTURES | SYMSEL_OPTIONS, false, 9, {1, 1, 0}, 1},
      {"options only: TabIndex 0 still opens it", true, SYMSEL_OPTIONS, false, 0, {0, 1, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    instruments::InstrumentSet set = DialogSet();
    if (!c.options) std::erase_if(set.instruments, [](const instruments::Instrument& in) { return in.IsOption(); });
    Load(set);
    WriteSetting("TabIndex", c.tabIndex);
    CPtrArray userData;
    // The null entry is in the list in every case, so the cases without records also show that a
    // list holding only null does not bring up the user data page.
    userData.Add(nullptr);
    if (c.userData) userData.Add(Code("m2705"));
    ScriptedDlg dlg(&Host(), c.flags, CPoint(0, 0));
    dlg.SetDMListArray(&userData);
    std::vector<int> visible;
    int active = -1;
    dlg.script = [&](ScriptedDlg& d) {
      for (int i = 0; i < 3; ++i) visible.push_back(d.IsPageVisible(i));
      active = d.GetActivePageIndex();
    };
    EXPECT_EQ(Run(dlg), IDABORT);
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(active, c.active);
    EXPECT_EQ(dlg.GetSelectedCodeTable(), nullptr);
  }
}

// The dialog returns IDOK here although no record was chosen, and the start record is not handed
// back either. A caller has to look at GetSelectedCodeTable and not at the result alone.
TEST_F(SymbolDialogTest, WithoutAnyPageTheDialogEndsAtOnceWithoutARecord) {
  Load(DialogSet());
  ScriptedDlg dlg(&Host(), 0x0001, CPoint(0, 0));
  dlg.SetLastCode(Code("cu2702"), 0, 0);
  bool scripted = false;
  dlg.script = [&](ScriptedDlg&) { scripted = true; };
  EXPECT_EQ(Run(dlg), IDOK);
  EXPECT_FALSE(scripted);
  EXPECT_EQ(dlg.GetSelectedCodeTable(), nullptr);
}

TEST_F(SymbolDialogTest, AStartRecordChoosesThePageAndTheLockAlwaysTheOptions) {
  Load(DialogSet());
  // The saved tab is the futures page, so an options page in the cases below comes from the start
  // record or from the lock. The last case locks with a future and still opens the options.
  WriteSetting("TabIndex", 0);
  struct Case {
    const char* code;
    int lock;
    int active;
  } const cases[] = {{"cu2702", 0, 0}, {"m2709-C-2900", 0, 1}, {"cu2702", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + (c.lock ? " locked" : ""));
    ScriptedDlg dlg(&Host(), SYMSEL_FUTURES | SYMSEL_OPTIONS, CPoint(0, 0));
    dlg.SetLastCode(Code(c.code), c.lock, 0);
    int active = -1;
    dlg.script = [&](ScriptedDlg& d) { active = d.GetActivePageIndex(); };
    Run(dlg);
    EXPECT_EQ(active, c.active);
  }
}

TEST_F(SymbolDialogTest, ExactListsOnlyTheStartRecordAndOkReturnsIt) {
  Load(DialogSet());
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES | SYMSEL_OPTIONS, CPoint(300, 200));
  // The last argument turns on the exact mode: the grid holds m2709 alone, although the DCE filter
  // would otherwise list m2705, m2801 and y2705 as well.
  dlg.SetLastCode(Code("m2709"), 0, 1);
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    EXPECT_EQ(page.GetFilter(), 2 + 2) << "the DCE button (CFFEX, SHFE, DCE present)";
    EXPECT_EQ(Codes(page.CodeGrid()), (std::vector<std::string>{"m2709"}));
    CRect rc;
    d.GetWindowRect(&rc);
    EXPECT_EQ(rc.TopLeft(), CPoint(300, 200)) << "moved to the start position";
    // A current row is set first, because OK without a chosen row would leave the dialog open.
    page.CodeGrid().GotoCell(0, 0);
    d.SendMessage(WM_COMMAND, IDOK);
  };
  EXPECT_EQ(Run(dlg), IDOK);
  EXPECT_EQ(dlg.GetSelectedCodeTable(), Code("m2709"));
  EXPECT_EQ(ReadSetting("TabIndex"), 0);
}

TEST_F(SymbolDialogTest, TheLockKeepsOneFilterAndOnlyTheStartRecordsUnderlying) {
  Load(DialogSet());
  // Masters of other brokers give futures their underlying code too; here the product.
  for (const char* code : {"m2705", "m2709", "m2801", "y2705", "cu2702", "cu2703", "IF2701"}) {
    CODE_TABLE* record = Code(code);
    std::memset(record->szOptUnderlying, 0, sizeof record->szOptUnderlying);
    // Copies only the letters before the first digit, so m2705, m2709 and m2801 all get m while
    // y2705 gets y. The records are changed in memory only; the fixture resets the tables for the
    // next test.
    std::memcpy(record->szOptUnderlying, code, std::strcspn(code, "0123456789"));
  }
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES | SYMSEL_OPTIONS, CPoint(0, 0));
  // The lock is the second argument. It opens the options page, so the script has to switch to the
  // futures page before it can read the filter.
  dlg.SetLastCode(Code("m2709"), 1, 0);
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaFuturePage& page = ShowFutures(d);
    ASSERT_EQ(page.GetFilter(), 4);
    // Button 4 is DCE, the exchange of m2709. It alone stays enabled, so the user cannot leave the
    // locked exchange.
    for (int i = 0; i < page.FilterButtonCount(); ++i)
      EXPECT_EQ(page.FilterButton(i)->IsWindowEnabled() != FALSE, i == 4) << "button " << i;
    EXPECT_EQ(Column(page.ProductList(), 0), (std::vector<std::string>{"mfut"})) << "one product: no all row";
    EXPECT_EQ(Codes(page.CodeGrid()), (std::vector<std::string>{"m2705", "m2709", "m2801"}));
  };
  Run(dlg);
}

TEST_F(SymbolDialogTest, TheAllRowComesWithTwoProductsAndListsEveryCodeOfTheFilter) {
  Load(DialogSet());
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES, CPoint(0, 0));
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    page.PressFilter(2 + 1);  // SHFE: copper alone
    EXPECT_EQ(Column(page.ProductList(), 0), (std::vector<std::string>{"cufut"}));
    page.PressFilter(2 + 2);  // DCE: soybean meal and oil
    ASSERT_EQ(Column(page.ProductList(), 0), (std::vector<std::string>{"全部", "mfut", "yfut"}));
    // The arguments are column, row and button state. Row 0 is the all row, which moves the
    // products down by one, so row 2 is yfut.
    page.ProductList().OnLClicked(0, 2, 1, nullptr, nullptr, 0);
    EXPECT_EQ(Codes(page.CodeGrid()), (std::vector<std::string>{"y2705"}));
    EXPECT_EQ(page.CodeGrid().GetNumberCols(), 2) << "an exchange filter shows no exchange column";
    page.ProductList().OnLClicked(0, 0, 1, nullptr, nullptr, 0);
    EXPECT_EQ(Codes(page.CodeGrid()), (std::vector<std::string>{"m2705", "m2709", "m2801", "y2705"}));
    // All products: three columns, every exchange.
    page.PressFilter(0);
    EXPECT_EQ(page.CodeGrid().GetNumberCols(), 3);
    // The seven futures of DialogSet: IF2701, two of copper, three of soybean meal and y2705.
    // Options are not listed on this page.
    EXPECT_EQ(page.CodeGrid().GetNumberRows(), 7);
    Shot([&] { CRect rc; d.GetWindowRect(&rc); return rc; }(), "symboldialog_futures");
  };
  Run(dlg);
}

TEST_F(SymbolDialogTest, TheContinuousFilterListsTheExchangesAndTheirLinkCodes) {
  instruments::InstrumentSet set = DialogSet();
  // Each link code names the contract it stands for in its underlying. CFFEX gets none, yet the
  // list below still shows that exchange.
  for (auto [exchange, code, contract] : {std::tuple{"DCE", "m00", "m2705"}, std::tuple{"SHFE", "cu00", "cu2702"}}) {
    instruments::Instrument link = Future(exchange, code, 2705);
    link.kind = instruments::Kind::Link;
    link.underlying = contract;
    set.instruments.push_back(link);
  }
  Load(set);
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES, CPoint(0, 0));
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    page.PressFilter(1);
    EXPECT_EQ(Column(page.ProductList(), 0), (std::vector<std::string>{"全部", "中金所", "上期所", "大商所"}));
    EXPECT_EQ(Codes(page.CodeGrid()), (std::vector<std::string>{"cu00", "m00"}));
    EXPECT_EQ(page.CodeGrid().GetNumberCols(), 3);
    // Row 3 is DCE, behind the all row and two other exchanges. With a single exchange chosen, the
    // grid drops from three columns to two.
    page.ProductList().OnLClicked(0, 3, 1, nullptr, nullptr, 0);
    EXPECT_EQ(Codes(page.CodeGrid()), (std::vector<std::string>{"m00"}));
    EXPECT_EQ(page.CodeGrid().GetNumberCols(), 2);
  };
  Run(dlg);
}

TEST_F(SymbolDialogTest, SearchingByNameSortsByNameFirstAndADescendingColumnIsSearchedUpward) {
  Load(DialogSet());
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES, CPoint(0, 0));
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    page.PressFilter(0);
    CJongMokSelectChinaGrid& grid = page.CodeGrid();
    ASSERT_EQ(grid.GetSortedLogical(), 1) << "sorted by code";
    // Returns the name in the found row, or an empty string when the search leaves no current row,
    // so both outcomes can be compared as text.
    auto search = [&](const char* text) {
      page.SearchEdit().SetWindowText(text);
      page.FindCode();
      return grid.GetCurrentRow() >= 0 ? std::string(grid.QuickGetText(grid.GridColumnOf(2), grid.GetCurrentRow()))
                                       : std::string();
    };
    // Codes are written as the exchanges write them; the search text is upper-cased.
    EXPECT_EQ(search("cu27"), "NCU2702");

    page.SearchKind().SetCurSel(1);
    // The text is found inside the name, not only at its start: M27 matches NM2705. In ascending
    // order the names NCU2702, NCU2703 and NIF2701 are passed before it.
    EXPECT_EQ(search("M27"), "NM2705") << "downward from the top";
    EXPECT_EQ(grid.GetSortedLogical(), 2) << "re-sorted by name";
    EXPECT_EQ(grid.GetSortDirection(2), 1) << "ascending";
    const std::vector<std::string> names = Column(grid, grid.GridColumnOf(2));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    // Direction 2 is descending, which gives NY2705, NM2801, NM2709, NM2705 and so on. A search
    // from the top would stop at NM2709, while going up from the last row reaches NM2705 first.
    grid.SortByColumn(grid.GridColumnOf(2), 2);
    EXPECT_EQ(search("M27"), "NM2705") << "upward from the last row finds the lowest match";
    EXPECT_EQ(grid.GetSortDirection(2), 2) << "no re-sort of the sorted column";
    // A heading click toggles.
    grid.OnCellTypeNotify(0, grid.GridColumnOf(2), -1, UGCT_BUTTONUP, 0);
    EXPECT_EQ(grid.GetSortDirection(2), 1);
    EXPECT_EQ(search(""), "") << "empty text leaves no current row";
  };
  Run(dlg);
}

TEST_F(SymbolDialogTest, ACodeTypedIntoTheSearchAndEnterChooseIt) {
  Load(DialogSet());
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES | SYMSEL_OPTIONS, CPoint(0, 0));
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaFuturePage& page = *d.FuturePage();
    page.PressFilter(0);
    ASSERT_EQ(::GetFocus(), page.SearchEdit().GetSafeHwnd());
    // Injected keys arrive as input messages, so nothing reaches the edit until Pump dispatches
    // them. The search follows the typing, with no call to FindCode. Only m2801 matches m28.
    platform::test::InjectText("m28");
    Pump();
    CJongMokSelectChinaGrid& grid = page.CodeGrid();
    ASSERT_GE(grid.GetCurrentRow(), 0);
    EXPECT_STREQ(grid.QuickGetText(grid.GridColumnOf(1), grid.GetCurrentRow()), "m2801");
    // The button states are updated on idle. The modal loop does not get there while the script
    // runs, so the message is sent by hand.
    d.SendMessage(WM_KICKIDLE);
    EXPECT_TRUE(d.GetDlgItem(IDOK)->IsWindowEnabled()) << "a row is chosen";
    platform::test::InjectKeyPress(VK_RETURN);
    Pump();
  };
  EXPECT_EQ(Run(dlg), IDOK);
  EXPECT_EQ(dlg.GetSelectedCodeTable(), Code("m2801"));
}

TEST_F(SymbolDialogTest, TheSavedFilterButtonIsUsedOnlyWhenItExists) {
  Load(DialogSet());
  struct Case {
    int saved;
    // Filters run from 0 to 4: all, continuous, then the three exchanges. Saved values outside
    // that range, 5, 99 and -3, fall back to 0.
    int filter;
  } const cases[] = {{1, 1}, {4, 4}, {5, 0}, {99, 0}, {-3, 0}};  // 3 exchanges: buttons 0 to 4
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    WriteSetting("Select_Button", c.saved);
    ScriptedDlg dlg(&Host(), SYMSEL_FUTURES, CPoint(0, 0));
    int filter = -1, selected = -1;
    dlg.script = [&](ScriptedDlg& d) {
      filter = d.FuturePage()->GetFilter();
      selected = d.FuturePage()->FilterButton(c.filter)->IsSelected();
    };
    Run(dlg);
    EXPECT_EQ(filter, c.filter);
    EXPECT_EQ(selected, 1);
    // The settings are read after Run, because the page writes them only when it ends. A value
    // that was out of range is thereby replaced by the one in use.
    EXPECT_EQ(ReadSetting("Select_Button"), c.filter) << "written back at the page's end";
    EXPECT_EQ(ReadSetting("Abroad_SortStatus"), 1);
  }
}

TEST_F(SymbolDialogTest, StrikesDescendShareOneRowAndAChainClickChooses) {
  Load(DialogSet());
  // The dialog asks the main frame for the order of the strikes, so the answer has to be set
  // before the dialog runs. With 1 the highest strike comes first.
  Frame().strikeOrder = 1;
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES | SYMSEL_OPTIONS, CPoint(0, 0));
  dlg.SetLastCode(Code("m2709-P-2900"), 0, 0);
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaOptPage& page = *d.OptionPage();
    ASSERT_EQ(d.GetActivePageIndex(), 1);
    CJongMokSelectChaOptGrid& grid = page.ChainGrid();
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"3000", "2900", "2800"}));
    CString code;
    // Column 0 holds the call, 1 the strike and 2 the put. Both records of a row must have the
    // same strike, or a click would choose an option other than the one shown.
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) {
      CODE_TABLE* call = grid.GetFullCode(0, r, code);
      CODE_TABLE* put = grid.GetFullCode(2, r, code);
      ASSERT_TRUE(call && put) << "row " << r;
      EXPECT_EQ(double{call->dStrikePrice}, double{put->dStrikePrice});  // fields of a byte-packed record
      EXPECT_EQ(call->cOptionType, '1');
    }
    EXPECT_EQ(grid.GetFullCode(1, 0, code), nullptr) << "the strike column holds no record";
    d.SendMessage(WM_KICKIDLE);
    EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowVisible()) << "a chain click chooses at once";
    // OK with nothing chosen keeps the dialog open.
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(d.ContinueModal());
    Shot([&] { CRect rc; d.GetWindowRect(&rc); return rc; }(), "symboldialog_options");
    // A click on the put of 2900.
    CRect cell;
    // With descending strikes 3000, 2900, 2800, row 1 is 2900 and column 2 its put. The point is
    // converted to screen coordinates because the injected click works on the whole screen.
    ASSERT_EQ(grid.GetCellRect(2, 1, &cell), UG_SUCCESS);
    CPoint at = cell.CenterPoint();
    grid.m_CUGGrid->ClientToScreen(&at);
    platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
    Pump();
  };
  EXPECT_EQ(Run(dlg), IDOK);
  EXPECT_EQ(dlg.GetSelectedCodeTable(), Code("m2709-P-2900"));
  EXPECT_EQ(ReadSetting("TabIndex"), 1);
}

TEST_F(SymbolDialogTest, TheStrikeNearestHostsimsPriceIsMarkedAndAShortReplyMarksNothing) {
  instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
  Load(set);
  // The connection is logged in before the dialog opens, so the script only has to ask for the
  // price.
  PriceLink link;
  std::string error;
  ASSERT_TRUE(link.Start(&error)) << error;

  ScriptedDlg dlg(&Host(), SYMSEL_OPTIONS, CPoint(0, 0));
  dlg.SetLastCode(Code("cu2702C76000"), 0, 0);
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectChinaOptPage& page = *d.OptionPage();
    CJongMokSelectChaOptGrid& grid = page.ChainGrid();
    ASSERT_GT(grid.GetNumberRows(), 2);
    ASSERT_FALSE(Frame().requests.empty());
    // The page's latest request is copied and sent on to hostsim unchanged, so the reply answers
    // exactly what the page asked for.
    const DataRequest asked = Frame().requests.back();
    ASSERT_EQ(asked.trCode, 1100);
    EXPECT_EQ(asked.requester, page.GetSafeHwnd());
    EXPECT_EQ(asked.body.substr(0, 4), std::string("SHFE", 4));
    // The exchange takes the first 9 bytes and the code starts at byte 9. Seven characters are
    // compared so that the zero byte after cu2702 is checked too.
    EXPECT_EQ(asked.body.substr(9, 7), std::string("cu2702\0", 7));

    std::vector<BYTE> reply;
    int length = 0;
    ASSERT_TRUE(link.Ask(1100, asked.body, &reply, &length));
    // The price text is 16 characters at byte 92 of the body, so a body needs 92 + 16 = 108 bytes
    // to hold it. The length of 100 sent next cuts it off.
    ASSERT_GE(length, 108);
    // A reply that ends before the price text is not read.
    page.SendMessage(WM_TIV_RCV_DATA, 100, reinterpret_cast<LPARAM>(reply.data()));
    EXPECT_EQ(page.GetAtTheMoneyRow(), -1);
    page.SendMessage(WM_TIV_RCV_DATA, length, reinterpret_cast<LPARAM>(reply.data()));

    // The body follows a header of 117 bytes in the reply record, so the price text starts at byte
    // 117 + 92 = 209.
    const double price = std::atof(std::string(reinterpret_cast<char*>(reply.data()) + 117 + 92, 16).c_str());
    ASSERT_GT(price, 0);
    EXPECT_EQ(page.GetUnderlyingPrice(), price);
    // The expected row is worked out from the strikes the grid shows. With equal distances the
    // first row stays, because the comparison is strict.
    LONG nearest = 0;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r)
      if (std::fabs(std::atof(grid.QuickGetText(1, r)) - price) <
          std::fabs(std::atof(grid.QuickGetText(1, nearest)) - price))
        nearest = r;
    EXPECT_EQ(page.GetAtTheMoneyRow(), nearest) << "price " << price;
    CUGCell cell;
    grid.GetCell(1, nearest, &cell);
    // COLORREF stores blue, green, red from the high byte down: red text on a pale orange ground.
    EXPECT_EQ(cell.GetTextColor(), COLORREF(0x0202DF));
    EXPECT_EQ(cell.GetBackColor(), COLORREF(0xD0E9FF));
  };
  Run(dlg);
}

TEST_F(SymbolDialogTest, UserDataRowsCarryTheirKindMarkAndADoubleClickChooses) {
  Load(DialogSet());
  WriteSetting("TabIndex", 2);
  CPtrArray userData;
  userData.Add(Code("m2705"));
  // The null between the records must neither become a row nor end the list, as cu2702 after it
  // still has to appear.
  userData.Add(nullptr);
  userData.Add(Code("cu2702"));
  ScriptedDlg dlg(&Host(), SYMSEL_FUTURES | SYMSEL_USERDATA, CPoint(0, 0));
  dlg.SetDMListArray(&userData);
  dlg.script = [&](ScriptedDlg& d) {
    CJongMokSelectGrid& grid = d.UserDataPage()->Grid();
    ASSERT_EQ(d.GetActivePageIndex(), 2);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"NCU2702", "NM2705"})) << "by name, ascending";
    EXPECT_EQ(userData.GetSize(), 3) << "the caller's list stays";
    Shot([&] { CRect rc; d.GetWindowRect(&rc); return rc; }(), "symboldialog_userdata");
    // Sorting by name put m2705 in row 1, although it was added first.
    grid.GotoCell(0, 1);
    grid.OnDClicked(0, 1, nullptr, nullptr, 0);
  };
  EXPECT_EQ(Run(dlg), IDOK);
  EXPECT_EQ(dlg.GetSelectedCodeTable(), Code("m2705"));
  EXPECT_EQ(ReadSetting("Seriesfeed_SortNameAccending"), 1);

  struct Case {
    char kind;
    const char* text;
  } const cases[] = {{'1', "ab1234    "}, {'2', "ab1234   Q"}, {'3', "ab1234   B"}, {'9', "ab1234   E"},
                     {'4', "ab12345678"}, {'Z', "ab"}};
  // For kinds 1, 2, 3 and 9 the expected text keeps six of the eight code characters and fills up
  // to ten, the last being blank, Q, B or E. Kind 4 shows all ten characters of its code, and an
  // unknown kind leaves the code as it is.
  for (const Case& c : cases) {
    CODE_TABLE record;
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.szCode, c.kind == 'Z' ? "ab" : c.kind == '4' ? "ab12345678" : "ab123456");
    record.cInstKind = c.kind;
    EXPECT_EQ(std::string(CJongMokSelectGrid::MarkedCodeText(&record)), c.text)
        << "kind " << c.kind;
  }
}

// A plain TEST without the fixture: these functions work on values alone and need no window or
// code tables.
TEST(SymbolDialogRules, StrikesAndTheAtTheMoneyRow) {
  CStringArray up, down;
  for (const char* s : {"2900", "1,000", "950", "2900", "3000"}) {
    symbolpick::InsertStrikeText(up, s, 0);
    symbolpick::InsertStrikeText(down, s, 1);
  }
  auto list = [](const CStringArray& a) {
    std::vector<std::string> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i].GetString());
    return v;
  };
  // By value, not as texts ("1000" < "950"); one row per strike; no thousands separators.
  EXPECT_EQ(list(up), (std::vector<std::string>{"950", "1000", "2900", "3000"}));
  EXPECT_EQ(list(down), (std::vector<std::string>{"3000", "2900", "1000", "950"}));

  // The rows are walked while the distance to the price shrinks, and the row above the first
  // growth is taken. For 2940 the distances are 140, 40, 60, so row 1. In the case without a call,
  // 190 and 90 are followed by the skipped row and then 110, so the row above is 2, the skipped
  // one itself.
  struct Case {
    const char* name;
    std::vector<double> strikes;
    std::vector<bool> calls;
    double price;
    LONG row;
  } const cases[] = {
      {"ascending, between strikes", {2800, 2900, 3000, 3100}, {1, 1, 1, 1}, 2940, 1},
      {"descending, below every strike: the last row", {3100, 3000, 2900}, {1, 1, 1}, 2000, 2},
      {"ascending, above every strike: the last row", {2800, 2900}, {1, 1}, 5000, 1},
      {"a row without a call is passed over, yet the row above the growth is taken", {2800, 2900, 3000, 3100},
       {1, 1, 0, 1}, 2990, 2},
      {"no rows", {}, {}, 2900, -1},
  };
  for (const Case& c : cases) {
    // vector<bool> packs its values and has no bool array to pass on, so they are copied. The
    // extra element keeps the array from being empty in the case without rows.
    std::unique_ptr<bool[]> calls(new bool[c.calls.size() + 1]);
    for (size_t i = 0; i < c.calls.size(); ++i) calls[i] = c.calls[i];
    EXPECT_EQ(symbolpick::AtTheMoneyRow(c.strikes.data(), calls.get(), LONG(c.strikes.size()), c.price), c.row)
        << c.name;
  }

  // The expected tab position is the number of visible pages up to and including the asked one,
  // less one: page 2 gives 2 - 1 = 1, and the missing page 1 gives 1 - 1 = 0.
  const int visible[3] = {1, 0, 1};
  EXPECT_EQ(symbolpick::TabPositionOf(visible, 0), 0);
  EXPECT_EQ(symbolpick::TabPositionOf(visible, 1), 0) << "a missing page gives the one before";
  EXPECT_EQ(symbolpick::TabPositionOf(visible, 2), 1);
  const int none[3] = {0, 0, 1};
  EXPECT_EQ(symbolpick::TabPositionOf(none, 0), 0) << "never below 0";
  EXPECT_EQ(symbolpick::FilterButtonWidth(8), 70);
  EXPECT_EQ(symbolpick::FilterButtonWidth(0), 0);
}

}  // namespace
}  // namespace sptest
