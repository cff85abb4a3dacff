// The price pop-ups: the price list between limits, off the tick grid, without limits and
// without a tick; the bounds and the answer's prices; the pop-up that asks its prices,
// filled by an answer, picking by a click, a short or late answer and no answer (also on
// the manual clock), with a picture.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "dptest.h"
#include "gateway/commdef.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"

namespace priceselecttest {

using dptest::DealpadTest;

class PriceSelectTest : public DealpadTest {
 protected:
  // The list of a dialog given its limits, reference and current price.
  static std::vector<long> List(CODE_TABLE& code, long lUpper, long lLower, long lReference, long lCurrent) {
    // The dialog is never opened; the list is worked out from the symbol and the prices alone.
    CPriceSelectDlg dlg(POINT{0, 0});
    dlg.SetInfo(lUpper, lLower, lReference, 0, 0, 0, static_cast<int>(lCurrent), &code);
    double dUpper = 0, dLower = 0;
    dealpad::PriceListBounds(&code, lUpper, lLower, lReference, dUpper, dLower);
    CDWordArray list;
    // Takes the lower bound before the upper one, the reverse of PriceListBounds. Both are real
    // prices such as 3863.4, while lCurrent and the list are scaled.
    dlg.GetHokaPricesArray(&code, dLower, dUpper, list, lCurrent);
    std::vector<long> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(static_cast<long>(list[i]));
    return out;
  }

  // A TR 1100 answer packet: head, then the body with the price texts where they stand.
  static std::vector<char> Answer(int nResult, int nBodyLength, const char* current, const char* change,
                                  const char* upper, const char* lower) {
    // Filled with spaces, because the texts are copied in without a closing zero and the blanks
    // after them mark their end.
    std::vector<char> packet(sizeof(DATA_RCVHEADER) + std::max(nBodyLength, 0), ' ');
    DATA_RCVHEADER head{};
    head.nResult = nResult;
    head.nTrCode = 1100;
    std::strcpy(head.szMessage, "合约不存在");
    std::memcpy(packet.data(), &head, sizeof head);
    char* body = packet.data() + sizeof head;
    auto put = [&](int at, const char* text) {
      // Leaves out a text whose 16 bytes would pass the end of the body. With 200 bytes the text
      // at 177 still fits, ending at 193, but the one at 193 would end at 209 and is dropped.
      if (at + 16 <= nBodyLength) std::memcpy(body + at, text, std::strlen(text));
    };
    put(92, current);
    put(109, change);
    put(161, "3500.0");
    put(177, "3520.4");
    put(193, "3490.0");
    put(225, upper);
    put(241, lower);
    return packet;
  }
};

TEST_F(PriceSelectTest, ListsBetweenTheLimitsOneTickApart) {
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  const std::vector<long> list = List(code, 38634, 31610, 35000, 35122);
  // Both limits are in the list: (38634 - 31610) / 2 + 1 = 3513.
  ASSERT_EQ(list.size(), 3513u);
  EXPECT_EQ(list.front(), 38634);
  EXPECT_EQ(list.back(), 31610);
  for (size_t i = 1; i < list.size(); ++i) ASSERT_EQ(list[i - 1] - list[i], 2) << "at " << i;
  // A current price that lies on the grid must not be added a second time.
  EXPECT_EQ(std::count(list.begin(), list.end(), 35122), 1);
}

TEST_F(PriceSelectTest, CurrentPriceOffTheGridStandsBetweenItsTicks) {
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  // 35123 is odd while the grid here holds even numbers, so the current price needs a row of its
  // own.
  const std::vector<long> list = List(code, 38634, 31610, 35000, 35123);
  const auto at = std::find(list.begin(), list.end(), 35123);
  ASSERT_NE(at, list.end());
  ASSERT_TRUE(at != list.begin() && at + 1 != list.end());
  EXPECT_EQ(*(at - 1), 35124);
  EXPECT_EQ(*(at + 1), 35122);
  EXPECT_EQ(std::count(list.begin(), list.end(), 35123), 1);
}

TEST_F(PriceSelectTest, WithoutLimitsTheListIsBoundedAroundTheCurrentPrice) {
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  double dUpper = 0, dLower = 0;
  dealpad::PriceListBounds(&code, 0, 0, 35122, dUpper, dLower);
  EXPECT_DOUBLE_EQ(dUpper, 7024.4);
  // Half of 3512.2 is 1756.1, or 8780.5 ticks; 8780 whole ticks make 1756.0.
  EXPECT_DOUBLE_EQ(dLower, 1756.0) << "half the reference aligned down to the tick grid";

  const std::vector<long> list = List(code, 0, 0, 35122, 35122);
  // The current price, 299 ticks above it and 301 below. The bounds, 17560 and 70244 when scaled,
  // lie far outside, so here the row count ends the list.
  ASSERT_EQ(list.size(), 1u + 299 + 301);
  EXPECT_EQ(list.front(), 35122 + 299 * 2);
  EXPECT_EQ(list.back(), 35122 - 301 * 2);

  // A bound that comes first closes the list.
  const std::vector<long> near = List(code, 0, 0, 1000, 900);
  // Half of the reference 1000 is 500, reached 200 ticks below 900 and so before the 301 allowed.
  // Upwards the bound is 2000, and the count of 299 ends the list first, at 1498.
  EXPECT_EQ(near.back(), 500);
  EXPECT_EQ(near.front(), 900 + 299 * 2);
}

TEST_F(PriceSelectTest, NoTickGivesNoListAndTheUserIsTold) {
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.0);
  // Stepping by 0 would never get from one limit to the other, so an empty list is the only result
  // that ends.
  EXPECT_TRUE(List(code, 38634, 31610, 35000, 35122).empty());
  CODE_TABLE negative = dptest::Symbol('4', "IF2701", 1, -0.2);
  EXPECT_TRUE(List(negative, 0, 0, 35000, 35122).empty());

  CPriceSelectDlg dlg(POINT{0, 0}, &Frame());
  dlg.SetInfo(38634, 31610, 35000, 0, 0, 0, 35122, &code);
  WhenModal([&](HWND hDlg) {
    EXPECT_EQ(dlg.Grid().GetNumberRows(), 0);
    ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // One box in all: the two List calls above must not raise any.
  ASSERT_EQ(Frame().boxes.size(), 1u);
  EXPECT_EQ(Frame().boxes[0].stringId, 60824u);
}

TEST_F(PriceSelectTest, RowTextsAndAnswerPricesScaleToTheNearestUnit) {
  // Comma and point are both dropped and the digits read as one number, which gives the scaled
  // price without knowing the decimals.
  EXPECT_EQ(dealpad::PickedPriceFromText("3,512.2"), 35122);
  EXPECT_EQ(dealpad::ScalePrice(3512.2, 1), 35122) << "3512.2 x 10 lies a hair below 35122";
  // 0.29 x 100 comes out just under 29 in a double, so cutting off the fraction would give 28.
  EXPECT_EQ(dealpad::ScalePrice(0.29, 2), 29);

  const std::vector<char> packet = Answer(0, 303, "3512.2", "12.2", "3863.4", "3161.0");
  dealpad::QuotePrices prices{};
  ASSERT_TRUE(dealpad::ReadQuotePrices(packet.data() + sizeof(DATA_RCVHEADER), 303, 1, prices));
  EXPECT_EQ(prices.lCurrent, 35122);
  EXPECT_EQ(prices.lReference, 35000);
  EXPECT_EQ(prices.lUpper, 38634);
  EXPECT_EQ(prices.lLower, 31610);
  EXPECT_EQ(prices.lHigh, 35204);
  // The lower limit starts at 241 and takes 16 bytes. One byte too few fails the whole read, not
  // just that field.
  EXPECT_FALSE(dealpad::ReadQuotePrices(packet.data() + sizeof(DATA_RCVHEADER), 256, 1, prices))
      << "the lower limit needs 257 bytes";
}

TEST_F(PriceSelectTest, AskingDialogFillsFromTheAnswerAndPicksByClick) {
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  CPriceSelectGetCurrentDlg none(POINT{0, 0}, &Frame());
  EXPECT_EQ(none.DoModal(), -1) << "without a symbol";

  CPriceSelectGetCurrentDlg dlg(POINT{0, 0}, &Frame());
  dlg.SetJongMokInfo(&code);
  WhenModal([&](HWND hDlg) {
    EXPECT_TRUE(dlg.IsWaiting());
    EXPECT_FALSE(dlg.Grid().IsWindowEnabled());
    const std::vector<char> packet = Answer(0, 303, "3512.2", "12.2", "3863.4", "3161.0");
    // SendMessage returns only after the dialog has handled the packet, so the local buffer lives
    // long enough. The result 1 means taken, 0 ignored.
    EXPECT_EQ(::SendMessage(hDlg, WM_TIV_RCV_DATA, 303, reinterpret_cast<LPARAM>(packet.data())), 1);
    EXPECT_EQ(::SendMessage(hDlg, WM_TIV_RCV_DATA, 303, reinterpret_cast<LPARAM>(packet.data())), 0)
        << "a second answer is ignored";
    EXPECT_TRUE(dlg.Grid().IsWindowEnabled());
    ASSERT_EQ(dlg.Grid().GetNumberRows(), 3513);
    LONG row = -1;
    // Stops at the first match; row stays -1 if the price is not listed, which the ASSERT below
    // catches.
    for (LONG r = 0; r < dlg.Grid().GetNumberRows() && row < 0; ++r)
      if (Cell(dlg.Grid(), 1, r) == "3,512.2") row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(dlg.Grid(), 0, row), "现");
    // The change of 122 over the reference 35000 is 0.3486 percent, shown rounded.
    EXPECT_EQ(Cell(dlg.Grid(), 2, row), "0.35%");
    EXPECT_EQ(Cell(dlg.Grid(), 3, row), "12.2");
    // Prices fall from row to row, so the row above is one tick higher.
    EXPECT_EQ(Cell(dlg.Grid(), 0, row - 1), "") << "3512.4 carries no mark";
    EXPECT_LE(dlg.Grid().GetTopRow(), row);
    EXPECT_GT(dlg.Grid().GetTopRow(), row - 20) << "the current row stands in the middle";
    CString strUpper;
    dlg.UpperButton().GetWindowText(strUpper);
    EXPECT_EQ(std::string(strUpper), "上  3,863.4");
    Pump();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("price_select")));
    // Clicks the percent column: the price picked is that of the row, not the text of the clicked
    // cell.
    dlg.Grid().OnLClicked(2, row, 1, nullptr, nullptr, 0);
    Pump();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetSelectedPrice(), 35122);
}

TEST_F(PriceSelectTest, ErrorShortOrMissingAnswerCancels) {
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  struct Case {
    const char* name;
    int nResult;
    int nLength;  // -1: no answer, the reply timer fires
    UINT nStringID;
    // Set when the message comes from the answer's own head, in which case the recorded string id
    // is 0. Left empty, only the id is compared.
    std::string text;
  } cases[] = {
      {"error", 7, 0, 0, "合约不存在"},
      {"short", 0, 200, 60881, ""},
      {"none", 0, -1, 60881, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same frame serves each case, so boxes of the case before would spoil the count.
    Frame().boxes.clear();
    CPriceSelectGetCurrentDlg dlg(POINT{0, 0}, &Frame());
    dlg.SetJongMokInfo(&code);
    // No IDCANCEL is sent: each of the three failures must end the dialog by itself.
    WhenModal([&](HWND hDlg) {
      if (c.nLength < 0) {
        ::SendMessage(hDlg, WM_TIMER, 500, 0);
      } else {
        const std::vector<char> packet = Answer(c.nResult, c.nLength, "3512.2", "12.2", "3863.4", "3161.0");
        ::SendMessage(hDlg, WM_TIV_RCV_DATA, c.nLength, reinterpret_cast<LPARAM>(packet.data()));
      }
      EXPECT_EQ(dlg.Grid().GetNumberRows(), 0);
      const std::vector<char> late = Answer(0, 303, "3512.2", "12.2", "3863.4", "3161.0");
      // The window still takes messages until this step returns to the modal loop, so even a
      // complete answer must be turned away once the wait has failed.
      EXPECT_EQ(::SendMessage(hDlg, WM_TIV_RCV_DATA, 303, reinterpret_cast<LPARAM>(late.data())), 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetSelectedPrice(), dealpad::kNoPricePicked);
    ASSERT_EQ(Frame().boxes.size(), 1u);
    EXPECT_EQ(Frame().boxes[0].stringId, c.nStringID);
    if (!c.text.empty()) {
      EXPECT_EQ(Frame().boxes[0].text, c.text);
    }
  }
}

TEST_F(PriceSelectTest, LimitButtonsAndMarketWithoutLimits) {
  struct Case {
    char cMarket;
    long lReference;
    int nResult;
    int nSelected;
    std::string upper, change;
  } cases[] = {
      {'4', 35000, IDOK, 38634, "上  3,863.4", "0.35%"},
      {'L', 35000, IDCANCEL, dealpad::kNoPricePicked, "上  0.0", "0.35%"},
      {'4', 0, IDOK, 38634, "上  3,863.4", ""},
  };
  // Market L is given the same limits as market 4 but must treat them as absent: the button shows
  // 0.0 and picks nothing. With a reference of 0 there is nothing to take a percentage of, so the
  // change stays blank.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.cMarket) + std::to_string(c.lReference));
    CODE_TABLE code = dptest::Symbol(c.cMarket, "IF2701", 1, 0.2);
    CPriceSelectDlg dlg(POINT{0, 0}, &Frame());
    dlg.SetInfo(38634, 31610, c.lReference, 0, 0, 0, 35122, &code);
    WhenModal([&](HWND hDlg) {
      CString strUpper;
      dlg.UpperButton().GetWindowText(strUpper);
      EXPECT_EQ(std::string(strUpper), c.upper);
      LONG row = -1;
      for (LONG r = 0; r < dlg.Grid().GetNumberRows() && row < 0; ++r)
        if (Cell(dlg.Grid(), 1, r) == "3,512.2") row = r;
      ASSERT_GE(row, 0);
      EXPECT_EQ(Cell(dlg.Grid(), 2, row), c.change);
      if (c.lReference == 0) {
        CUGCell cell;
        dlg.Grid().GetCell(1, row, &cell);
        EXPECT_EQ(cell.GetTextColor(), TIV_AFX_DATA::GetData().clrTextUp);
      }
      ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_PRICE_SELECT_UPPER, BN_CLICKED), 0);
      // Ends the dialog where the button picked nothing; after a pick it is already closing with
      // IDOK.
      if (dlg.GetSelectedPrice() == dealpad::kNoPricePicked) ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), c.nResult);
    EXPECT_EQ(dlg.GetSelectedPrice(), c.nSelected);
  }
}

// A main window that records the quote request and, once the dialog waits, runs a step
// inside its loop.
class QuoteFrame : public dptest::CTestMainFrame {
 public:
  std::string body;
  int nTrCode = 0;
  std::function<void()> whenAsked;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      nTrCode = request->hdr.nTrCode;
      // Copies the request while its sender is still inside the call. The explicit length keeps
      // the zero bytes, at which a plain string copy would stop.
      body.assign(static_cast<const char*>(request->pInData), 40);
      // Posted rather than called, so the request is answered first and the step runs later, from
      // the message loop.
      PostMessage(WM_APP);
      return 1;
    }
    if (message == WM_APP) {
      if (auto fn = std::move(whenAsked)) fn();
      return 0;
    }
    return dptest::CTestMainFrame::WindowProc(message, wParam, lParam);
  }
};

TEST_F(PriceSelectTest, NoAnswerWithinFiveSecondsOnTheManualClock) {
  platform::ManualClock clock;
  CODE_TABLE code = dptest::Symbol('4', "IF2701", 1, 0.2);
  auto* frame = new QuoteFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Quotes"));
  CWnd* saved = AfxGetApp()->m_pMainWnd;
  // The dialog's parent is still Frame(), but the request and the message box are expected at the
  // application's main window, hence the swap.
  AfxGetApp()->m_pMainWnd = frame;

  CPriceSelectGetCurrentDlg dlg(POINT{0, 0}, &Frame());
  dlg.SetJongMokInfo(&code);
  frame->whenAsked = [&] {
    // Stops one millisecond short of the 5000, and pumping gives a timer that fires too early the
    // chance to show itself.
    clock.AdvanceMs(4999);
    Pump();
    EXPECT_TRUE(dlg.IsWaiting()) << "still waiting just before 5 seconds";
    // Completes the 5000. Nothing is pumped here, as the dialog's own loop goes on once the step
    // returns.
    clock.AdvanceMs(1);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.IsWaiting());
  EXPECT_EQ(frame->nTrCode, 1100);
  // CFFEX is padded with four spaces to 9 bytes, and the 6 of IF2701 with 25 zeros to 31, which
  // makes the 40 bytes recorded.
  EXPECT_EQ(frame->body, std::string("CFFEX    IF2701") + std::string(25, '\0')) << "exchange (9), code (31)";
  ASSERT_EQ(frame->boxes.size(), 1u);
  EXPECT_EQ(frame->boxes[0].stringId, 60881u);

  // Put back before the frame is destroyed, so the application does not point at a dead window;
  // MFC also posts a quit message when its main window goes.
  AfxGetApp()->m_pMainWnd = saved;
  frame->DestroyWindow();
}

}  // namespace priceselecttest
