// Basket orders: the quote request and answer, the price look-up, the grids of each kind,
// the drop lists, editing and heading commands, and OK with its sending rules, run with a
// stand-in main window that numbers the frames it accepts.
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/passwordstore.h"
#include "basekit/window_messages.h"
#include "dptest.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "platform/testing/capture.h"
#include "tablekit/ugcell.h"

namespace {

using dptest::DealpadTest;
using namespace dealpad;

// The main window: records the quote requests and the orders; frames asking for the
// erroneous-order check are refused, as the trade manager refuses a price beyond its band.
class CBasketMainFrame : public dptest::CTestMainFrame {
 public:
  // One TR 1110 request as it arrived: the four count digits and the rows behind them, 40 bytes
  // each, copied because the request's buffers belong to the sender.
  struct QuoteAsk {
    std::string count;
    std::string items;
  };
  std::vector<QuoteAsk> quoteAsks;
  std::vector<ORDER_COMMONFRAME> singles;   // 3525
  std::vector<size_t> lists;                // 3526: the size of each list
  std::vector<ORDER_COMMONFRAME> sent;      // every frame as it arrived
  // Raised before use, so the first accepted frame gets 101. A frame with a number above 0 was
  // therefore accepted.
  int nextSeq = 100;

 protected:
  // Plays the receiver's part for one frame. The copy in sent is taken first, so it shows the
  // password and number as the dialog sent them. After that the caller's own frame is changed: the
  // password is blanked and, on acceptance, the number is written. Returns 1 for a refused frame,
  // whose number stays as it was, and 3 for an accepted one.
  LRESULT Take(ORDER_COMMONFRAME* f) {
    sent.push_back(*f);
    std::memset(f->szPassword, ' ', sizeof f->szPassword);
    if (f->cErrOrderCheck == '1') return 1;
    f->nOrderSeqNo = ++nextSeq;
    return 3;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_REQUEST_DATA: {
        const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
        // Requests with another transaction code are also answered with 1, but leave no entry in
        // quoteAsks.
        if (r->hdr.nTrCode == 1110) {
          const auto* in = static_cast<const TR1110_INPUT*>(r->pInData);
          // The count field is four digits taken by length, so it goes through a string to give
          // atoi its terminator. "0002" gives n = 2 and 80 bytes of rows.
          const int n = std::atoi(std::string(in->szCount, 4).c_str());
          quoteAsks.push_back({std::string(in->szCount, 4), std::string(in->pRows, static_cast<size_t>(n) * 40)});
        }
        return 1;
      }
      case WM_TIV_GET_ACCOUNT_INFO: {
        // The account goes into the buffer passed in lParam. With a null buffer nothing is copied
        // and the answer is still 1.
        if (char* out = reinterpret_cast<char*>(lParam)) std::strcpy(out, "8001234");
        return 1;
      }
      case WM_TIV_GET_ACCOUNT_PASSWORD: {
        // Here the output buffer comes in wParam, unlike the account request above, which uses
        // lParam.
        char* out = reinterpret_cast<char*>(wParam);
        if (out) std::strcpy(out, "pw-8001");
        return 1;
      }
      case WM_TIV_SEND_INTEGRATION_ORDER: {
        auto* f = reinterpret_cast<ORDER_COMMONFRAME*>(lParam);
        singles.push_back(*f);
        return Take(f);
      }
      case WM_TIV_SEND_ORDER_LIST: {
        auto* list = reinterpret_cast<CPtrArray*>(lParam);
        lists.push_back(static_cast<size_t>(list->GetSize()));
        // Take works on the frames themselves, not on copies, so the sender can tell accepted from
        // refused rows by their sequence numbers. The message result below does not tell them
        // apart.
        for (INT_PTR i = 0; i < list->GetSize(); ++i) Take(static_cast<ORDER_COMMONFRAME*>(list->GetAt(i)));
        return 1;  // whatever the single results
      }
      default:
        return dptest::CTestMainFrame::WindowProc(message, wParam, lParam);
    }
  }
};

// A TR 1110 record of an instrument.
std::string QuoteRecord(const char* exchange, const char* code, const char* current, const char* bid,
                        const char* ask, const char* upper, const char* lower) {
  // The record starts as blanks and put copies text without its terminator, so a short value stays
  // padded with spaces up to the next field. The offsets must match those ReadBasketQuotes reads,
  // and put does no length check of its own.
  std::string r(kBasketQuoteRecord, ' ');
  auto put = [&](int at, const char* text) { std::memcpy(&r[at], text, std::strlen(text)); };
  put(0, exchange);
  put(9, code);
  put(40, current);
  put(109, bid);
  put(135, ask);
  put(290, upper);
  put(306, lower);
  return r;
}

// Only windows with a permanent CWnd object that is a CDialog are cancelled, so the main window
// stays. The command is posted, which lets the enumeration finish before a dialog closes.
// Returning TRUE goes on to the next window.
BOOL CALLBACK CancelDialog(HWND hwnd, LPARAM) {
  if (dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}
// A timer procedure for a timer without a window. Such a timer repeats until it is killed, so it
// is removed by its id first, and then the thread's open dialogs are cancelled.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
}

class BasketTest : public DealpadTest {
 protected:
  void SetUp() override {
    DealpadTest::SetUp();
    LoadMaster();
    main_ = new CBasketMainFrame;
    ASSERT_TRUE(main_->Create(nullptr, "Terminal"));
    // The application's main window and the code table's frame both switch to main_. TearDown has
    // to put both back to the base fixture's frame_.
    AfxGetApp()->m_pMainWnd = main_;
    CCodeTableMan::SetMainFrameWnd(main_);
    main_->SetAccounts({{"8001234", '3'}});
    // The combo lists accounts whose password the store keeps.
    passwordstore::Set(passwordstore::AccountName("8001234"), "pw-8001", 7);
    if_ = CCodeTableMan::GetCodeRecord("IF2701", CString("CFFEX"));
    cu_ = CCodeTableMan::GetCodeRecord("cu2702", CString("SHFE"));
    // The tests use both instruments without checking them again, so a master without them stops
    // here.
    ASSERT_TRUE(if_ && cu_);
  }
  // The order matters: the dialog goes first, while its parent window still exists. Then the two
  // global pointers return to frame_, and only after that is main_ destroyed, so neither is left
  // pointing at a dead window. A test that deletes the dialog itself must set dlg_ to null.
  void TearDown() override {
    if (dlg_) {
      if (::IsWindow(dlg_->GetSafeHwnd())) dlg_->DestroyWindow();
      delete dlg_;
    }
    AfxGetApp()->m_pMainWnd = frame_;
    CCodeTableMan::SetMainFrameWnd(frame_);
    if (::IsWindow(main_->GetSafeHwnd())) main_->DestroyWindow();
    passwordstore::Clear();
    DealpadTest::TearDown();
  }

  // Builds the order in frames_, which owns it. Open and RunModal store addresses of these
  // elements in list_, so no order may be added while a dialog is using the list: a growing vector
  // would move the frames.
  void Add(int nKind, CODE_TABLE* pCode, int nQty, int nPrice, int nPriceType = 0) {
    ORDER_COMMONFRAME f = Frame(nKind, pCode, nQty, nPrice);
    f.nPriceType = nPriceType;
    frames_.push_back(f);
  }
  // The dialog modeless, as OnInitDialog leaves it.
  CPackageJumunsDlg& Open(int bFixed, int bPassword, PACKAGEJUMUN_KIND nKind = PACKAGEJUMUN_NEW, int bEditable = 1) {
    // Rebuilt on each call, so one test can open several dialogs over the same frames, and changes
    // made by one dialog are seen by the next.
    list_.RemoveAll();
    for (ORDER_COMMONFRAME& f : frames_) list_.Add(&f);
    dlg_ = new CPackageJumunsDlg(main_, bFixed, bPassword, &list_, nKind, bEditable, "", "", 0);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(dlg_->Create(IDD_PACKAGE_JUMUNS, main_));
    dlg_->ShowWindow(SW_SHOW);
    Pump();
    return *dlg_;
  }
  // Runs the dialog modally; fn runs inside its loop.
  INT_PTR RunModal(int bFixed, int bPassword, std::function<void(HWND)> fn) {
    list_.RemoveAll();
    for (ORDER_COMMONFRAME& f : frames_) list_.Add(&f);
    CPackageJumunsDlg dlg(main_, bFixed, bPassword, &list_, PACKAGEJUMUN_NEW, 1, "", "", 0);
    // Registered before DoModal, which does not return until the dialog has closed. Whatever
    // closes the dialog has to happen inside fn, or the timer below does it.
    WhenModal(std::move(fn));
    // A step that fails leaves the dialog open: it is cancelled after 10 s.
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 10000, GiveUp);
    const INT_PTR result = dlg.DoModal();
    ::KillTimer(nullptr, guard);
    return result;
  }
  // The quote answer of both instruments (the count as given).
  void Quotes(CPackageJumunsDlg& dlg, const char* count = "00002") {
    std::string body = count;
    body += QuoteRecord("CFFEX", "IF2701", "3512.4", "3512.2", "3512.6", "3850.0", "3150.0");
    body += QuoteRecord("SHFE", "cu2702", "71230", "71220", "71240", "76000", "66000");
    // Zero-filled, so nResult stays 0 and the answer counts as a success. The failed reply in the
    // last test sets it to 5.
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + body.size(), 0);
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(packet.data());
    head->nTrCode = 1110;
    std::memcpy(packet.data() + sizeof(DATA_RCVHEADER), body.data(), body.size());
    // wParam holds the length of the body alone, without the header. The dialog answers 1 when it
    // has taken the quotes.
    EXPECT_EQ(dlg.SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(body.size()), reinterpret_cast<LPARAM>(packet.data())),
              1);
  }
  // Valid only for a dialog opened with the default new-order kind, as its callers do. With
  // another grid class the cast could give null, which is dereferenced here.
  CPackageJumunGrid& NewGrid(CPackageJumunsDlg& dlg) { return *dynamic_cast<CPackageJumunGrid*>(dlg.Grid()); }

  CBasketMainFrame* main_ = nullptr;
  CODE_TABLE* if_ = nullptr;
  CODE_TABLE* cu_ = nullptr;
  std::vector<ORDER_COMMONFRAME> frames_;
  CPtrArray list_;
  CPackageJumunsDlg* dlg_ = nullptr;
};

TEST_F(BasketTest, QuotesAreAskedOncePerInstrumentAndReadAsFarAsTheReplyGoes) {
  frames_.reserve(3);
  Add(ORDERKIND_BUY_OPEN, if_, 1, 351220);
  Add(ORDERKIND_SELL_OPEN, if_, 2, 351220);
  Add(ORDERKIND_BUY_OPEN, cu_, 1, 7123000);
  CPackageJumunsDlg& dlg = Open(0, 0);
  ASSERT_EQ(main_->quoteAsks.size(), 1u);
  // Three orders but two instruments: the second IF2701 order adds no row, so the count is 2 and
  // the rows take 2 x 40 = 80 bytes.
  EXPECT_EQ(main_->quoteAsks[0].count, "0002");
  ASSERT_EQ(main_->quoteAsks[0].items.size(), 80u);
  EXPECT_EQ(main_->quoteAsks[0].items.substr(0, 5), "CFFEX");
  EXPECT_EQ(main_->quoteAsks[0].items.substr(9, 6), "IF2701");
  // In a row the exchange starts at 0 and the code at 9, so the code of the second row is at 40 +
  // 9 = 49.
  EXPECT_EQ(main_->quoteAsks[0].items.substr(49, 6), "cu2702");

  // The count says three, the reply holds two records; an unknown instrument is skipped.
  Quotes(dlg, "00003");
  const std::vector<PACKAGE_PRICE_ITEM>& items = dlg.Grid()->PriceItems();
  ASSERT_EQ(items.size(), 2u);
  // Prices are kept as whole numbers scaled by the instrument's decimals: 3512.4 with one decimal
  // becomes 35124.
  EXPECT_EQ(items[0].nCurrent, 35124) << "IF2701 has one price decimal";
  EXPECT_EQ(items[0].nAsk, 35126);
  EXPECT_EQ(items[0].nBid, 35122);
  EXPECT_EQ(items[0].nUpper, 38500);
  EXPECT_EQ(items[0].nLower, 31500);
  std::string unknown = "00001" + QuoteRecord("CFFEX", "XX9999", "1", "1", "1", "1", "1");
  EXPECT_TRUE(ReadBasketQuotes(unknown.data(), static_cast<int>(unknown.size())).empty());
  // Four bytes are fewer than the five count digits of an answer, so the result is empty.
  EXPECT_TRUE(ReadBasketQuotes("0000", 4).empty());
}

TEST_F(BasketTest, PricesAreFoundBySideAndKindAndRounded) {
  PACKAGE_PRICE_ITEM item{};
  std::strncpy(item.szCode, "IF2701", sizeof item.szCode);
  // Five different values, so a result shows which field it came from. They are not ordered like
  // real quotes: the upper limit is even below the lower one.
  item.nUpper = 11, item.nLower = 12, item.nCurrent = 10, item.nAsk = 4, item.nBid = 5;
  const std::vector<PACKAGE_PRICE_ITEM> items{item};
  struct Case {
    int kind, priceKind, expected;
  } const cases[] = {
      {ORDERKIND_BUY_OPEN, kBasketOpposite, 4},  {ORDERKIND_SELL_OPEN, kBasketOpposite, 5},
      {ORDERKIND_BUY_OPEN, kBasketSameSide, 5},  {ORDERKIND_SELL_CLOSE, kBasketSameSide, 4},
      {ORDERKIND_CANCEL, kBasketOpposite, 10},   {ORDERKIND_BUY_CLOSE, kBasketCurrent, 10},
      {ORDERKIND_BUY_OPEN, kBasketUpper, 11},    {ORDERKIND_SELL_OPEN, kBasketLower, 12},
      {ORDERKIND_BUY_OPEN, 3, kBasketNoPrice},
  };
  // A buy finds the opposite price in the ask (4) and its own side in the bid (5); for sells it is
  // the other way round, opening or closing. A cancel has no side and falls back to the current
  // price, 10. Price kind 3 yields kBasketNoPrice.
  for (const Case& c : cases) EXPECT_EQ(FindBasketPrice(items, item.szCode, c.kind, c.priceKind), c.expected) << c.kind;
  char other[31] = "IC2701";
  EXPECT_EQ(FindBasketPrice(items, other, ORDERKIND_BUY_OPEN, kBasketCurrent), kBasketNoPrice);
  // In binary floating point 3512.37 * 100 comes out just below 351237, and 0.29 * 100 just below
  // 29. Cutting off the fraction would lose one unit in both.
  EXPECT_EQ(BasketScaledPrice(3512.37, 2), 351237) << "not truncated to 351236";
  EXPECT_EQ(BasketScaledPrice(0.29, 2), 29);
}

TEST_F(BasketTest, GridsShowTheirColumnsAndRows) {
  Add(ORDERKIND_BUY_OPEN, if_, 1200, 35122);
  Add(ORDERKIND_SELL_OPEN, cu_, 1, 7123000, 0);
  Add(ORDERKIND_MODIFY, if_, 1, 351220);
  Add(ORDERKIND_CANCEL, if_, 1, 351220);
  {
    CPackageJumunsDlg& dlg = Open(0, 0);
    CPackageJumunsBaseGrid& g = *dlg.Grid();
    ASSERT_EQ(g.GetNumberCols(), 7);
    ASSERT_EQ(g.GetNumberRows(), 4);
    // Row -1 is the heading row, and column -1 the side heading that holds the row numbers,
    // counted from 1.
    EXPECT_EQ(Cell(g, 0, -1), "账户");
    EXPECT_EQ(Cell(g, 0, 0), "8001234 张三");
    EXPECT_EQ(Cell(g, 1, 0), "IF2701");
    EXPECT_EQ(Cell(g, 3, 0), "买入");
    EXPECT_EQ(Cell(g, 3, 1), "卖出");
    EXPECT_EQ(Cell(g, 3, 2), "修改");
    EXPECT_EQ(Cell(g, 3, 3), "取消");
    EXPECT_EQ(Cell(g, 4, 0), "1,200");
    // The frame holds 35122. One price decimal makes that 3512.2, and the grid adds the thousands
    // separator.
    EXPECT_EQ(Cell(g, 5, 0), "3,512.2");
    EXPECT_EQ(Cell(g, 6, 0), "限价");
    EXPECT_EQ(Cell(g, -1, 1), "2");
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_STREQ(caption, "批量下单");
    CUGCell cell;
    g.GetCell(3, 1, &cell);
    EXPECT_EQ(cell.GetTextColor(), TIV_AFX_DATA::GetData().clrTextDown);
    EXPECT_EQ(cell.GetCellType(), 1) << "the side is a drop list";
    // Closed, deleted and set to null before the next Open, which overwrites dlg_. The null also
    // keeps TearDown from deleting the dialog twice.
    dlg.DestroyWindow();
    delete dlg_;
    dlg_ = nullptr;
  }
  {
    CPackageJumunsDlg& dlg = Open(0, 1);  // password mode: no account column
    CPackageJumunsBaseGrid& g = *dlg.Grid();
    ASSERT_EQ(g.GetNumberCols(), 6);
    EXPECT_EQ(Cell(g, 0, -1), "代码");
    EXPECT_EQ(Cell(g, 0, 0), "IF2701");
    // Without the account column the others move one place to the left, and GridCol answers -1 for
    // the missing one. Code that addresses a column should therefore ask GridCol and not use a
    // fixed index.
    EXPECT_EQ(g.GridCol(CPackageJumunsBaseGrid::kColAccount), -1);
    EXPECT_TRUE(::IsWindow(dlg.AccountWnd().GetSafeHwnd()));
    dlg.DestroyWindow();
    delete dlg_;
    dlg_ = nullptr;
  }
  // The columns follow the kind given to the dialog, not the orders in it: the same four mixed
  // orders are used for both.
  for (auto [kind, cols, caption] : {std::tuple{PACKAGEJUMUN_MODIFY, 6, "修改下单"}, std::tuple{PACKAGEJUMUN_CANCEL, 5, "取消下单"}}) {
    CPackageJumunsDlg& dlg = Open(0, 0, kind);
    EXPECT_EQ(dlg.Grid()->GetNumberCols(), cols);
    EXPECT_EQ(Cell(*dlg.Grid(), 0, -1), "账户");
    CString text;
    dlg.GetWindowText(text);
    EXPECT_STREQ(text, caption);
    dlg.DestroyWindow();
    delete dlg_;
    dlg_ = nullptr;
  }
}

// An option's name is the widest text of its row: it shows whole in the grid's font, the
// column taking what the others spare, and every other text keeps room for itself.
TEST_F(BasketTest, OptionNamesFitTheirColumnWhole) {
  // Two records of the loaded future renamed as gold options.
  CODE_TABLE call = *cu_, put = *cu_;
  // The name field is blank-padded to its full size, so the rest of the old name has to be wiped
  // before the shorter bytes go in.
  auto rename = [](CODE_TABLE& c, const char* name) {
    std::memset(c.szName, ' ', sizeof c.szName);
    std::memcpy(c.szName, name, std::strlen(name));
  };
  rename(call, "沪金2702购900");
  rename(put, "沪金2702沽1000");
  Add(ORDERKIND_BUY_OPEN, &call, 1, 9000);
  Add(ORDERKIND_SELL_OPEN, &put, 2, 12000);
  CPackageJumunsDlg& dlg = Open(0, 0);
  CPackageJumunsBaseGrid& g = *dlg.Grid();
  const int name = g.GridCol(CPackageJumunsBaseGrid::kColName);
  EXPECT_EQ(Cell(g, name, 0), "沪金2702购900");
  EXPECT_EQ(Cell(g, name, 1), "沪金2702沽1000");
  CClientDC dc(&g);
  CFont* pOld = dc.SelectObject(g.m_GI->m_defFont);
  for (int col = 0; col < g.GetNumberCols(); ++col) {
    // Starts at -1 so that the headings are measured along with both data rows.
    for (LONG row = -1; row < 2; ++row) {
      const CString text = g.QuickGetText(col, row);
      // The text's width in the grid's default font plus the margin on both sides. Measuring with
      // another font selected would give widths that do not match what is drawn.
      const int need = dc.GetTextExtent(text, text.GetLength()).cx + 2 * g.m_GI->m_margin;
      EXPECT_LE(need, g.GetColWidth(col)) << text.GetString();
    }
  }
  dc.SelectObject(pOld);
}

TEST_F(BasketTest, OrderTypesEditsAndHeadingCommandsChangeTheFrames) {
  frames_.reserve(2);
  Add(ORDERKIND_BUY_OPEN, if_, 1, 351220);
  Add(ORDERKIND_SELL_OPEN, cu_, 1, 7123000);
  CPackageJumunsDlg& dlg = Open(0, 0);
  Quotes(dlg);
  CPackageJumunGrid& g = NewGrid(dlg);
  const int type = g.GridCol(CPackageJumunsBaseGrid::kColType);
  const int price = g.GridCol(CPackageJumunsBaseGrid::kColPrice);

  // The lists: Shanghai rules offer only the limit order.
  CStringList lines;
  // The first argument is the cell type, 1 being the drop list, and the last carries the list to
  // fill. The same list is passed twice here. It holds two lines, then one, so the handler
  // replaces old lines and does not append.
  EXPECT_TRUE(g.OnCellTypeNotify(1, type, 0, UGCT_DROPLISTSTART, reinterpret_cast<LONG_PTR>(&lines)));
  EXPECT_EQ(lines.GetCount(), 2);
  EXPECT_TRUE(g.OnCellTypeNotify(1, type, 1, UGCT_DROPLISTSTART, reinterpret_cast<LONG_PTR>(&lines)));
  ASSERT_EQ(lines.GetCount(), 1);
  EXPECT_STREQ(lines.GetHead(), "限价");

  // Market clears the price, limit fills the current price from the quote.
  g.OnCellTypeNotify(1, type, 0, UGCT_DROPLISTSELECTED, 1);
  EXPECT_EQ(frames_[0].nPriceType, 3);
  EXPECT_EQ(frames_[0].nPrice, 0);
  EXPECT_EQ(Cell(g, type, 0), "市场价");
  g.OnCellTypeNotify(1, type, 0, UGCT_DROPLISTSELECTED, 0);
  EXPECT_EQ(frames_[0].nPriceType, 0);
  EXPECT_EQ(frames_[0].nPrice, 35124);

  // An edited price on a market row makes it a limit order at the rounded price.
  g.OnCellTypeNotify(1, type, 0, UGCT_DROPLISTSELECTED, 1);
  // The row is set to market first, which makes its price 0, so the value below can only come from
  // the edit. The separator is dropped and 3512.37 * 10 = 35123.7 rounds to 35124.
  g.ApplyEditedText(price, 0, "3,512.37");
  EXPECT_EQ(frames_[0].nPrice, 35124) << "rounded, not truncated to 35123";
  EXPECT_EQ(frames_[0].nPriceType, 0);
  EXPECT_EQ(Cell(g, type, 0), "限价");
  g.ApplyEditedText(g.GridCol(CPackageJumunsBaseGrid::kColQty), 0, "0");
  EXPECT_EQ(frames_[0].nQty, 1) << "a quantity of 0 is ignored";
  g.ApplyEditedText(g.GridCol(CPackageJumunsBaseGrid::kColQty), 0, "1,500");
  EXPECT_EQ(frames_[0].nQty, 1500);

  // The heading menu's commands.
  g.ApplyHeadingCommand(ID_PACKAGE_SIDE_SELL);
  EXPECT_EQ(frames_[0].nOrderKind, ORDERKIND_SELL_OPEN);
  // Depends on the side command before it: the first order is now a sell and takes the bid 3512.2.
  // As a buy it would take the ask, 35126.
  g.ApplyHeadingCommand(ID_PACKAGE_PRICE_OPPOSITE);
  EXPECT_EQ(frames_[0].nPrice, 35122) << "a sell takes the bid";
  EXPECT_EQ(frames_[1].nPrice, 712200);
  g.ApplyHeadingCommand(ID_PACKAGE_PRICE_UPPER);
  EXPECT_EQ(frames_[1].nPrice, 760000);
  // The drop list changes its own row only, while the heading commands go through all rows.
  g.OnCellTypeNotify(1, g.GridCol(CPackageJumunsBaseGrid::kColSide), 1, UGCT_DROPLISTSELECTED, 0);
  EXPECT_EQ(frames_[1].nOrderKind, ORDERKIND_BUY_OPEN);

  // A double click edits the price in the numeric editor.
  g.OnDClicked(price, 1, nullptr, nullptr, 0);
  ASSERT_TRUE(g.IsEditing());
  g.m_numEdit.SetWindowText("72,000");
  g.m_CUGGrid->SetFocus();  // leaving the editor finishes the edit with its text
  EXPECT_EQ(frames_[1].nPrice, 720000);
  EXPECT_FALSE(g.IsEditing());
  EXPECT_TRUE(platform::test::CaptureWindowToPng(dlg.GetSafeHwnd(), ShotPath("basket_orders")));
}

TEST_F(BasketTest, TheFixedFlagKeepsSideAndQuantity) {
  Add(ORDERKIND_BUY_OPEN, if_, 2, 351220);
  CPackageJumunsDlg& dlg = Open(1, 0);
  Quotes(dlg);
  CPackageJumunGrid& g = NewGrid(dlg);
  const int side = g.GridCol(CPackageJumunsBaseGrid::kColSide);
  CUGCell cell;
  g.GetCell(side, 0, &cell);
  EXPECT_NE(cell.GetCellType(), 1) << "no side list";
  CStringList lines;
  // Beyond the missing list cell, the notification itself is turned down, and the heading command
  // below leaves the side alone. The flag holds on all three ways to change a side.
  EXPECT_FALSE(g.OnCellTypeNotify(1, side, 0, UGCT_DROPLISTSTART, reinterpret_cast<LONG_PTR>(&lines)));
  g.ApplyHeadingCommand(ID_PACKAGE_SIDE_SELL);
  EXPECT_EQ(frames_[0].nOrderKind, ORDERKIND_BUY_OPEN);
  CWnd* edit = nullptr;
  EXPECT_FALSE(g.OnEditStart(g.GridCol(CPackageJumunsBaseGrid::kColQty), 0, &edit));
  EXPECT_TRUE(g.OnEditStart(g.GridCol(CPackageJumunsBaseGrid::kColPrice), 0, &edit));
  g.ApplyHeadingCommand(ID_PACKAGE_PRICE_LOWER);
  EXPECT_EQ(frames_[0].nPrice, 31500) << "the price menu remains";
}

TEST_F(BasketTest, OkSendsOneFrameAloneAndSeveralAsAList) {
  Add(ORDERKIND_BUY_OPEN, if_, 1, 35122);
  // Posted, not sent, so the callback returns to the modal loop before OK is handled.
  EXPECT_EQ(RunModal(0, 0, [](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); }), IDOK);
  EXPECT_EQ(main_->singles.size(), 1u);
  EXPECT_TRUE(main_->lists.empty());
  EXPECT_GT(frames_[0].nOrderSeqNo, 0);

  frames_.clear();
  frames_.reserve(2);
  Add(ORDERKIND_BUY_OPEN, if_, 1, 35122);
  Add(ORDERKIND_SELL_OPEN, cu_, 1, 712300);
  EXPECT_EQ(RunModal(0, 0, [](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); }), IDOK);
  ASSERT_EQ(main_->lists.size(), 1u);
  EXPECT_EQ(main_->lists[0], 2u);
  // main_ lives through both runs, so the one single order is that of the first run: the list
  // added none.
  EXPECT_EQ(main_->singles.size(), 1u);
}

TEST_F(BasketTest, PasswordModeAppliesTheAccountAndRefusedRowsStayForASecondOk) {
  frames_.reserve(3);
  for (int i = 0; i < 3; ++i) Add(ORDERKIND_BUY_OPEN, if_, 1, 35122);
  // A different account in the frames, so the check below proves that the dialog wrote the chosen
  // one over it.
  for (ORDER_COMMONFRAME& f : frames_) std::memcpy(f.szAccountNo, "9999999", 7);
  frames_[1].cErrOrderCheck = '1';  // the stand-in refuses it
  bool stayed = false;
  const INT_PTR result = RunModal(0, 1, [&](HWND hDlg) {
    auto* dlg = dynamic_cast<CPackageJumunsDlg*>(CWnd::FromHandlePermanent(hDlg));
    // A failed ASSERT leaves only this lambda, not the test. The dialog then stays open until the
    // timer in RunModal cancels it.
    ASSERT_TRUE(dlg->AccountWnd().IsConfirmPassword()) << "the main window knows the password";
    // Sent, not posted, so OK has been handled in full when the next lines look at the results.
    dlg->SendMessage(WM_COMMAND, IDOK);
    ASSERT_EQ(main_->sent.size(), 3u);
    for (const ORDER_COMMONFRAME& f : main_->sent) {
      EXPECT_EQ(std::string(f.szAccountNo, 7), "8001234");
      // The account row shows no password edit: the caller's password is cleared.
      EXPECT_EQ(std::string(f.szPassword, 40), std::string(40, '\0'));
    }
    stayed = ::IsWindow(hDlg) && main_->lists.size() == 1;
    ASSERT_EQ(dlg->Pending().GetSize(), 1);
    // The pending list keeps the caller's own frame, not a copy. That is why clearing the flag in
    // frames_[1] further down changes what the second OK sends.
    EXPECT_EQ(dlg->Pending().GetAt(0), &frames_[1]);
    EXPECT_EQ(dlg->Grid()->GetNumberRows(), 1);
    EXPECT_EQ(Cell(*dlg->Grid(), -1, 0), "!1");
    ASSERT_FALSE(main_->boxes.empty());
    EXPECT_EQ(main_->boxes.back().stringId, 60494u);
    for (const ORDER_COMMONFRAME& f : frames_)
      EXPECT_EQ(std::string(f.szPassword, 40).find("secret"), std::string::npos) << "no password left";
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("basket_orders_left")));
    // The second OK sends only the row left.
    frames_[1].cErrOrderCheck = '0';
    ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(stayed) << "the first OK kept the dialog open";
  // Three frames from the first OK and one from the second: accepted rows are not sent again.
  ASSERT_EQ(main_->sent.size(), 4u);
  EXPECT_EQ(main_->singles.size(), 1u) << "the one frame left goes alone";
  EXPECT_GT(frames_[1].nOrderSeqNo, 0);
  for (const ORDER_COMMONFRAME& f : frames_)
    EXPECT_EQ(std::string(f.szPassword, 40).find("secret"), std::string::npos);
}

TEST_F(BasketTest, AFailedQuoteReplyShowsTheServersMessage) {
  Add(ORDERKIND_BUY_OPEN, if_, 1, 0);
  CPackageJumunsDlg& dlg = Open(0, 0);
  DATA_RCVHEADER head{};
  head.nResult = 5;
  head.nTrCode = 1110;
  std::strcpy(head.szMessage, "no quotes");
  // A header alone, with body length 0 and a result other than 0. The dialog answers 0 here, not
  // the 1 of a good reply, and shows the header's text.
  EXPECT_EQ(dlg.SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(&head)), 0);
  ASSERT_FALSE(main_->boxes.empty());
  EXPECT_EQ(main_->boxes.back().text, "no quotes");
  NewGrid(dlg).ApplyHeadingCommand(ID_PACKAGE_PRICE_CURRENT);
  EXPECT_EQ(frames_[0].nPrice, 0) << "no quote, no price";
}

}  // namespace
