// The order-log inquiry screen against hostsim's transactions: the lines the trade
// manager's order log uploaded (TR 6310) are asked back (TR 6320) page by page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "market.h"
#include "platform/testing/capture.h"
#include "transactions.h"
#include "tradewatch/orderlog.h"
#include "tradewatch/orderloginquiry.h"
#include "users.h"
#include "wire.h"

namespace orderloginquiry_cases {

namespace fs = std::filesystem;

// Drives the order-log inquiry screen end to end, from uploaded log entries to the cells of the
// grid. COrderLog and the screen send their data requests to CDataMain, which asks hostsim at once
// but queues the reply until Flush delivers it. A test therefore uploads, flushes, opens the
// screen, queries, flushes again and then reads the grid; a check made before Flush sees the
// screen while its request is still open. The fixture gives each test its own temporary directory,
// main window, host screen and log.
constexpr UINT kMsgSessionInfo = 10828;
constexpr UINT kMsgToday = 1610;
constexpr UINT kMsgServerTime = 1554;

class InquiryApp : public CWinApp {
 public:
  InquiryApp() : CWinApp("InquiryTest") {}
};

// The static initialiser runs the set-up once per process; later calls do nothing.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new InquiryApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    // Created just when no font exists yet, so a font set up earlier is kept.
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// The environment variable takes precedence over the folder compiled in under the same name. The
// folder is created on demand.
std::string Screenshot(const char* name) {
  const char* dir = std::getenv("TRADEWATCH_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : TRADEWATCH_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name + ".png";
}

// The screen that holds the inquiry: keeps its status texts.
class CHostScreen : public CWnd {
 public:
  std::vector<std::string> status;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_WRITE_STATUS_TEXT) {
      // Copied into a string of its own, because the pointer belongs to the sender.
      status.emplace_back(reinterpret_cast<const char*>(lParam));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// The main frame of the data road: the data requests go to hostsim's transactions for the
// session of the logged-in user, the replies come back to the requesting window on Flush.
class CDataMain : public CWnd {
 public:
  CDataMain()
      : users_(hostsim::UserStore::Parse("[demo01]\nbroker=9999\n[demo02]\nbroker=9999\n", "users.ini")),
        market_(instruments::InstrumentSet{}, 20261216),
        clock_(hostsim::Clock::StartingAt(20261216, 101500)),
        tx_(market_, users_, clock_) {
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr));
    LogIn("demo01");
  }
  ~CDataMain() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }
  // Logs the session in with a blank-padded body: broker at 0, user at 10, a flag at 45. info_ is
  // then refilled, so kMsgSessionInfo answers with the new user.
  void LogIn(const char* user) {
    std::string body(46, ' ');
    std::memcpy(body.data(), "9999", 4);
    std::memcpy(body.data() + 10, user, std::strlen(user));
    body[45] = 'C';
    EXPECT_EQ(Call(501, body).result, hostsim::kResultOk);
    std::memset(info_, ' ', sizeof info_);
    std::memcpy(info_, user, std::strlen(user));
  }
  // Delivers the replies of the requests sent so far; their number.
  int Flush() {
    int n = 0;
    while (!pending_.empty()) {
      // Taken off the queue before the send, because the receiving window may ask for more while
      // it handles the reply. Such a follow-up reply is delivered and counted in the same loop.
      Pending p = std::move(pending_.front());
      pending_.pop_front();
      // wParam is the body's length without the header. A reply to a window that is gone is
      // dropped but still counted.
      if (::IsWindow(p.hWnd)) ::SendMessage(p.hWnd, WM_TIV_RCV_DATA, p.body.size(), reinterpret_cast<LPARAM>(p.bytes.data()));
      ++n;
    }
    return n;
  }
  // The day's order-log records hostsim keeps for the session's user (TR 6320 pages).
  std::vector<std::string> queries;  // request bodies of TR 6320
  int stored = 0;                    // TR 6310 records taken
  CHostScreen* pScreen = nullptr;
  // A reply body put in place of hostsim's answer to the next query (empty: none).
  std::string forcedBody;

 protected:
  // The body is kept beside the full bytes because its length alone goes into the message.
  struct Pending {
    HWND hWnd;
    std::string body;
    std::string bytes;
  };
  // Puts the blank application header, marked 'N' in its first two places, before the body and
  // runs the transaction in the current session.
  hostsim::Answer Call(int tr, const std::string& body) {
    std::string app(hostsim::kAppHeaderSize, ' ');
    app[0] = app[1] = 'N';
    return tx_.Handle(hostsim::PortKind::Data, session_, tr, app + body);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kMsgSessionInfo:
        return reinterpret_cast<LRESULT>(info_);
      case WM_TIV_GET_TRADING_DATE:
        return 20261217;  // a night session: the lines still carry today
      case kMsgToday:
        return 20261216;
      case kMsgServerTime:
        // Moves on one second per question from 93000, so successive entries show 09:30:00,
        // 09:30:01 and so on. It is a plain increment, so more than 60 questions would leave the
        // range of valid times.
        return serverTime_++;
      case WM_TIV_GET_OWNER_SCREEN:
        return reinterpret_cast<LRESULT>(pScreen);
      case WM_TIV_REQUEST_DATA: {
        const auto* rec = reinterpret_cast<const DATA_REQRECORD*>(lParam);
        const int tr = rec->hdr.nTrCode;
        // The size is fixed by the transaction code; codes other than these two are answered with
        // 0 and queue nothing.
        const size_t size = tr == 6310 ? 356 : tr == 6320 ? 47 : 0;
        if (size == 0) return 0;
        // Copied at once, because pInData belongs to the sender.
        const std::string body(static_cast<const char*>(rec->pInData), size);
        if (tr == 6310) ++stored;
        if (tr == 6320) queries.push_back(body);
        hostsim::Answer a = Call(tr, body);
        // hostsim has already handled the query; just its answer is replaced, and for this one
        // query, since the text is cleared afterwards.
        if (tr == 6320 && !forcedBody.empty()) {
          a.result = 0;
          a.body = forcedBody;
          forcedBody.clear();
        }
        DATA_RCVHEADER head{};
        head.nDeviceID = 1;
        head.cStatus = 'N';
        head.nResult = a.result;
        head.nTrCode = tr;
        // One byte less than the field keeps the zero from head{} as the terminator.
        std::memcpy(head.szMessage, a.message.data(), std::min(a.message.size(), sizeof head.szMessage - 1));
        // A refused request delivers the header without a body, so the window sees a length of 0.
        Pending p{reinterpret_cast<HWND>(wParam), a.result == 0 ? a.body : std::string(), {}};
        p.bytes.assign(reinterpret_cast<const char*>(&head), sizeof head);
        p.bytes += p.body;
        pending_.push_back(std::move(p));
        return 1;
      }
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }

  hostsim::UserStore users_;
  hostsim::MarketData market_;
  hostsim::Clock clock_;
  // Initialised from the three members above, so it must stay declared after them.
  hostsim::Transactions tx_;
  hostsim::Session session_;
  char info_[64] = {};
  int serverTime_ = 93000;
  std::deque<Pending> pending_;
};

class OrderLogInquiry : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    home_ = fs::current_path();
    char tmpl[] = "/tmp/inquiryXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "data");
    // The log path below is relative, so the process moves into the temporary directory once its
    // data folder exists.
    fs::current_path(dir_);
    main_ = std::make_unique<CDataMain>();
    AfxGetApp()->m_pMainWnd = main_.get();
    screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_OVERLAPPEDWINDOW, 0, 0, 840, 520, nullptr, nullptr);
    main_->pScreen = &screen_;
    log_ = std::make_unique<orderlog::COrderLog>(".\\data\\OrderLog.rpt", 0);
    // The user is blank-padded to 15 characters, the width it also has in the query body.
    log_->SetUser("demo01         ");
    log_->SetWindows(main_->GetSafeHwnd(), main_->GetSafeHwnd());
    log_->SetServerLog(TRUE);
    const BYTE ip[4] = {127, 0, 0, 1};
    log_->SetLocalAddress(ip);
  }
  void TearDown() override {
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    // The application just borrows this pointer, so it is cleared before main_ is freed.
    AfxGetApp()->m_pMainWnd = nullptr;
    // The log was given main_'s window handle, so it goes first.
    log_.reset();
    main_.reset();
    // Leaves the temporary directory before it is removed.
    fs::current_path(home_);
    fs::remove_all(dir_);
  }

  // Uploads n order-sent entries of seq numbers from first on, through the trade manager's log.
  void UploadOrders(int first, int n) {
    for (int i = 0; i < n; ++i) {
      ORDER_COMMONFRAME f;
      f.Init();
      f.nOrderKind = 4;
      f.nOrderSeqNo = first + i;
      f.nScreenTrNo = 1001;
      std::memcpy(f.szAccountNo, "demo01", 6);
      f.nQty = 1;
      // Scaled by two decimals: the grid is expected to show 3512.50.
      f.nPrice = 351250;
      LOG_ORDERSEND body = orderlog::BuildOrderSendBody(f, "rb2701");
      LOG_ORDERINFO e{};
      e.cKind = orders::kLogOrderSent;
      e.nScreenTrNo = f.nScreenTrNo;
      e.nDataLen = orders::kOrderSendSize;
      // The entry just points at body, which must live until LogOrderInfo returns.
      e.pData = reinterpret_cast<BYTE*>(&body);
      log_->LogOrderInfo(&e, orderlog::kMaskTradeManager, 2);
    }
  }
  void UploadError(const std::string& text) {
    // pData is not const, so the entry points at a copy; the length leaves out the terminator.
    std::string copy = text;
    LOG_ORDERINFO e{};
    e.cKind = orders::kLogError;
    e.nScreenTrNo = 1001;
    e.nDataLen = static_cast<int>(copy.size());
    e.pData = reinterpret_cast<BYTE*>(copy.data());
    log_->LogOrderInfo(&e, orderlog::kMaskTradeManager, 0);
  }
  CTradewatchScript* Open() {
    // The rectangle is a mere 1 by 1; the screen is expected to take the size passed at the end,
    // 820 by 480.
    _IFDLLScreen* p = CreateDLLScreen(&screen_, CRect(0, 0, 1, 1), nullptr, "order log", CSize(820, 480));
    return dynamic_cast<CTradewatchScript*>(p);
  }
  static std::string Cell(CJumunLogGrid& g, int col, LONG row) { return g.QuickGetText(col, row); }

  fs::path home_, dir_;
  std::unique_ptr<CDataMain> main_;
  std::unique_ptr<orderlog::COrderLog> log_;
  CHostScreen screen_;
};

TEST_F(OrderLogInquiry, PagesOfTwentyAreAppendedAndANewQueryStartsOver) {
  UploadOrders(1, 25);
  // Each entry is uploaded as a request of its own, hence 25 replies.
  ASSERT_EQ(main_->Flush(), 25);
  ASSERT_EQ(main_->stored, 25);
  CTradewatchScript* script = Open();
  ASSERT_NE(script, nullptr);
  char cls[64] = {};
  ::GetClassName(script->GetSafeHwnd(), cls, sizeof cls);
  EXPECT_STREQ(cls, "CTradewatchScript");
  CJumunLogWnd* wnd = script->GetJumunLogWnd();
  CRect rc;
  wnd->GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(820, 480)) << "the inquiry fills the screen";
  CString user;
  wnd->UserEdit().GetWindowTextA(user);
  EXPECT_STREQ(user, "demo01") << "the edit starts with the logged-in user";
  EXPECT_FALSE(wnd->NextButton().IsWindowEnabled());

  wnd->SendMessage(WM_COMMAND, MAKEWPARAM(orderloginquiry::kQueryID, BN_CLICKED), 0);
  ASSERT_EQ(main_->Flush(), 1);
  ASSERT_EQ(main_->queries.size(), 1u);
  // 47 characters: 15 for the user, 8 for the day, the next flag, an 18-digit position and the
  // page size in the last 5.
  EXPECT_EQ(main_->queries[0], "demo01         20261216N00000000000000000000020");
  CJumunLogGrid& grid = wnd->Grid();
  ASSERT_EQ(grid.GetNumberRows(), 20);
  EXPECT_EQ(wnd->NextFlag(), 'Y');
  EXPECT_TRUE(wnd->NextButton().IsWindowEnabled());
  EXPECT_EQ(Cell(grid, 0, 0), "下单");
  EXPECT_EQ(Cell(grid, 1, 0), "1001");
  EXPECT_EQ(Cell(grid, 2, 0), "09:30:00");
  EXPECT_EQ(Cell(grid, 3, 0), "127.000.000.001");
  EXPECT_EQ(Cell(grid, 4, 0), "买入 <demo01> 商品:rb2701 数量:1 价格:3512.50    下单类型 : 限价 下单条件 : 没有条件");
  EXPECT_EQ(Cell(grid, 2, 19), "09:30:19");
  EXPECT_EQ(screen_.status, std::vector<std::string>{""}) << "the status text is cleared before asking";

  // The next page is appended below.
  wnd->SendMessage(WM_COMMAND, MAKEWPARAM(orderloginquiry::kNextID, BN_CLICKED), 0);
  ASSERT_EQ(main_->Flush(), 1);
  // Flag 'Y' with position 20, the last row received so far, asks for what follows it.
  EXPECT_EQ(main_->queries[1].substr(23, 19), "Y000000000000000020");
  // The 20 rows stay and the remaining 5 are added, so the flag turns to 'N'.
  ASSERT_EQ(grid.GetNumberRows(), 25);
  EXPECT_EQ(Cell(grid, 2, 20), "09:30:20");
  EXPECT_EQ(wnd->NextFlag(), 'N');
  EXPECT_FALSE(wnd->NextButton().IsWindowEnabled());
  screen_.ShowWindow(SW_SHOW);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(script->GetSafeHwnd(), Screenshot("orderlog_inquiry")));

  // A new query empties the list and starts from the first page.
  wnd->Query();
  // Read before Flush: the list is emptied on asking, not when the reply comes.
  EXPECT_EQ(grid.GetNumberRows(), 0);
  ASSERT_EQ(main_->Flush(), 1);
  // The flag and the position are back at the start, although two pages had been read.
  EXPECT_EQ(main_->queries[2].substr(23, 19), "N000000000000000000");
  EXPECT_EQ(grid.GetNumberRows(), 20);
  EXPECT_EQ(Cell(grid, 2, 0), "09:30:00");
}

// The time, the address and the day show whole at the grid's and the controls' font: each
// column is as wide as its texts, the date control's text fits left of its drop button, and
// the labels and buttons hold their captions.
TEST_F(OrderLogInquiry, TimesAddressesAndTheDayShowWhole) {
  UploadOrders(1, 2);
  ASSERT_EQ(main_->Flush(), 2);
  CTradewatchScript* script = Open();
  ASSERT_NE(script, nullptr);
  CJumunLogWnd* wnd = script->GetJumunLogWnd();
  wnd->SendMessage(WM_COMMAND, MAKEWPARAM(orderloginquiry::kQueryID, BN_CLICKED), 0);
  ASSERT_EQ(main_->Flush(), 1);
  CJumunLogGrid& grid = wnd->Grid();
  ASSERT_EQ(grid.GetNumberRows(), 2);
  CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal;
  // Measures a text in the shared font. The old font is selected back before the device context
  // goes away.
  auto width = [pFont](CWnd* pWnd, const CString& text) {
    CClientDC dc(pWnd);
    CFont* pOld = dc.SelectObject(pFont);
    const int cx = dc.GetTextExtent(text, text.GetLength()).cx;
    dc.SelectObject(pOld);
    return cx;
  };
  // Columns 2 and 3 hold the time and the address; row -1 is the heading.
  for (int col : {2, 3}) {
    for (LONG row = -1; row < 2; ++row) {
      const CString text = grid.QuickGetText(col, row);
      EXPECT_FALSE(text.IsEmpty()) << col << "," << row;
      // The margin counts twice, once for each side of the cell.
      EXPECT_LE(width(&grid, text) + 2 * grid.m_GI->m_margin, grid.GetColWidth(col)) << text.GetString();
    }
  }
  CString day;
  wnd->DateCtrl().GetWindowText(day);
  EXPECT_FALSE(day.IsEmpty());
  CRect rc;
  wnd->DateCtrl().GetClientRect(&rc);
  // The drop button is taken to be as wide as a vertical scroll bar; the 4 extra pixels leave room
  // at the text's edges.
  EXPECT_LE(width(&wnd->DateCtrl(), day) + 4, rc.Width() - GetSystemMetrics(SM_CXVSCROLL)) << day.GetString();
  CWnd* children[] = {wnd->GetDlgItem(orderloginquiry::kQueryID), wnd->GetDlgItem(orderloginquiry::kNextID)};
  for (CWnd* pChild : children) {
    ASSERT_NE(pChild, nullptr);
    CString caption;
    pChild->GetWindowText(caption);
    pChild->GetClientRect(&rc);
    EXPECT_LE(width(pChild, caption) + 4, rc.Width()) << caption.GetString();
  }
  // Controls of the row do not overlap.
  CRect dateRc, queryRc;
  wnd->DateCtrl().GetWindowRect(&dateRc);
  children[0]->GetWindowRect(&queryRc);
  // A rectangle's right edge is exclusive, so equal values mean touching, not overlapping.
  EXPECT_LE(dateRc.right, queryRc.left);
}

TEST_F(OrderLogInquiry, ErrorRowsOtherUsersServerErrorsAndShortReplies) {
  // 296 + 8 = 304 characters, so a cut at 300 must end in "tail".
  const std::string longText = std::string(296, 'e') + "tail-cut";
  UploadError(longText);
  UploadError("无此账号");
  main_->Flush();
  CTradewatchScript* script = Open();
  ASSERT_NE(script, nullptr);
  CJumunLogWnd* wnd = script->GetJumunLogWnd();
  CJumunLogGrid& grid = wnd->Grid();
  wnd->Query();
  main_->Flush();
  ASSERT_EQ(grid.GetNumberRows(), 2);
  EXPECT_EQ(Cell(grid, 0, 0), "错误消息");
  EXPECT_EQ(Cell(grid, 4, 0), longText.substr(0, 300)) << "kind '3': the first 300 characters";
  EXPECT_EQ(Cell(grid, 4, 1), "无此账号");

  // Another user typed in: the server refuses, its text goes to the status bar and the
  // list keeps what it had.
  wnd->UserEdit().SetWindowTextA("demo02");
  // The next page is asked for rather than a new query, because Query empties the list before the
  // refusal arrives.
  wnd->NextPage();
  main_->Flush();
  EXPECT_EQ(grid.GetNumberRows(), 2);
  ASSERT_FALSE(screen_.status.empty());
  EXPECT_EQ(screen_.status.back(), "只能查询本用户的下单记录");

  // A reply that claims more rows than it holds: only the rows its length covers.
  wnd->UserEdit().SetWindowTextA("demo01");
  // The count at the end claims 9 rows.
  std::string reply = "demo01         20261216N00000000000000000000009";
  // A row is 341 bytes: kind at 0, screen number at 1, day and time at 7, address at 21, text
  // length at 36 and 300 bytes of text from 41.
  std::string row(341, ' ');
  row[0] = '3';
  std::memcpy(&row[1], "  1001", 6);
  std::memcpy(&row[7], "20261216101010", 14);
  // A length of 4 limits the text to "full", without the blanks behind it.
  std::memcpy(&row[36], "00004", 5);
  std::memcpy(&row[41], "full", 4);
  // One whole row and 100 bytes of a second: just the first may be shown.
  reply += row + row.substr(0, 100);
  main_->forcedBody = reply;
  wnd->Query();
  main_->Flush();
  ASSERT_EQ(grid.GetNumberRows(), 1);
  EXPECT_EQ(Cell(grid, 2, 0), "10:10:10");
  EXPECT_EQ(Cell(grid, 4, 0), "full");
}

TEST_F(OrderLogInquiry, EnterInTheUserEditQueries) {
  UploadOrders(1, 2);
  main_->Flush();
  CTradewatchScript* script = Open();
  ASSERT_NE(script, nullptr);
  CJumunLogWnd* wnd = script->GetJumunLogWnd();
  CEdit* edit = wnd->UserEdit().GetEditWnd();
  ASSERT_NE(edit, nullptr);
  // Enter is offered through the pre-translate walk, which comes before dispatch; sending
  // WM_KEYDOWN straight to the edit would pass it by.
  MSG msg{};
  msg.hwnd = edit->GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(script->GetSafeHwnd(), &msg));
  main_->Flush();
  // One key press must ask exactly once.
  EXPECT_EQ(main_->queries.size(), 1u);
  EXPECT_EQ(wnd->Grid().GetNumberRows(), 2);
}

}  // namespace orderloginquiry_cases
