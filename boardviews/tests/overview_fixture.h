/*
 * Stands in for the terminal's main window and fills the code table that the board screens read.
 * The frame answers a handful of window messages from its own members and records what the screens
 * send; everything else falls through to the grid fixture's frame. SetUp runs the grid fixture
 * first, swaps in this frame, then writes a new code table to the temporary folder and loads it.
 * Tests reach the same frame through the typed pointer to change answers or read what was
 * recorded.
 */
#pragma once
// The option total and check-information screens' fixture: a small code table of the six
// exchanges (options and continuous futures on two of them) and a main window that also
// answers the symbol history, accounts, the server block, message boxes and order lists.
#include <string>
#include <vector>

#include "gateway/orderrecords.h"
#include "resultgrid_fixture.h"
#include "symbolpick/codelists.h"

namespace resultgridtest {

// Replies hand out addresses of its own members, so a change a test makes later shows through a
// pointer a screen already holds, and the frame must outlive those screens.
class OverviewFrame : public RecordingFrame {
 public:
  GTS_HISTORY_FILE history{};
  char accountRecord[189] = {};      // the account "8001" at +1
  char serverBlock[64] = {};
  int boxAnswer = IDCANCEL;
  std::vector<std::string> boxes;    // texts of the message boxes asked
  std::vector<std::vector<ORDER_COMMONFRAME>> orderLists;  // 3526
  // Entry i is the window that sent orderLists[i]; both grow together in one message.
  std::vector<HWND> orderSenders;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_GET_FRAME_VALUE_C:
        return reinterpret_cast<LRESULT>(&history);
      case WM_TIV_CHECK_ACCOUNT:
        // Only the first four characters count, so an account padded with blanks, "8001
        // ", matches while "8002" gets 0.
        return wParam != 0 && std::strncmp(reinterpret_cast<const char*>(wParam), "8001", 4) == 0
                   ? reinterpret_cast<LRESULT>(accountRecord)
                   : 0;
      case WM_TIV_SHOW_MESSAGE: {
        const auto* box = reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam);
        // A missing box or text is recorded as an empty string, so the size of boxes still equals
        // the number of times asked.
        boxes.emplace_back(box != nullptr && box->lpszText != nullptr ? box->lpszText : "");
        return boxAnswer;
      }
      case WM_TIV_GET_SESSION_INFO:
        return wParam == 1 ? reinterpret_cast<LRESULT>(serverBlock) : 0;
      case WM_TIV_SEND_ORDER_LIST: {
        const auto* list = reinterpret_cast<const CPtrArray*>(lParam);
        // The records are copied by value, so a test can read them after the sender has released
        // its list. A null list is recorded as an empty one.
        std::vector<ORDER_COMMONFRAME> frames;
        for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i)
          frames.push_back(*static_cast<const ORDER_COMMONFRAME*>((*list)[i]));
        orderLists.push_back(frames);
        orderSenders.push_back(reinterpret_cast<CWnd*>(wParam)->GetSafeHwnd());
        return 1;
      }
      default:
        return RecordingFrame::WindowProc(message, wParam, lParam);
    }
  }
};

class OverviewTest : public ResultGridTest {
 protected:
  // A failed ASSERT leaves only this function, so a derived SetUp has to check HasFatalFailure
  // before it goes on.
  void SetUp() override {
    ResultGridTest::SetUp();
    // The frame of the grid fixture gives way to one that answers more.
    grid_->DestroyWindow();
    frame_->DestroyWindow();
    overview_ = new OverviewFrame;
    frame_ = overview_;
    ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
    // The application's main window must follow the swap, or code that looks it up there would
    // still find the destroyed frame.
    AfxGetApp()->m_pMainWnd = frame_;
    std::memcpy(overview_->accountRecord + 1, "8001", 4);
    std::memcpy(overview_->serverBlock, "8001           ", 15);

    const char* night = "21:00-01:00 09:00-10:15 10:30-11:30 13:30-15:00";
    const char* day = "09:30-11:30 13:00-15:00";
    auto line = [](const std::string& head, const char* sessions) { return head + "," + sessions + "\n"; };
    instruments::InstrumentSet set;
    // Fields follow the header below. In the call's row, 2702 is the month, cu2702 both underlying
    // and series, 76000 the strike, 5 the multiplier and 1 the tick; futures leave underlying,
    // series and strike empty.
    const std::pair<const char*, std::string> files[] = {
        {"SHFE", line("cu2702,cu2702,future,cu,cu,2702,,,,5,10,20260216,20270215,20270216,20270222,77880,83330,72430,0.09,0.09,500,0", night) +
                     line("cu2703,cu2703,future,cu,cu,2703,,,,5,10,20260216,20270315,20270316,20270322,77880,83330,72430,0.09,0.09,500,0", night) +
                     line("cu00,cu00,link,cu,cu,2702,cu2702,,,5,10,20260216,20270215,20270216,20270222,77880,83330,72430,0.09,0.09,500,0", night) +
                     line("cu2702C76000,cu2702C76000,call,cu_o,cu_o,2702,cu2702,cu2702,76000,5,1,20260216,20270125,,,2936,8386,1,0.09,0.09,500,0", night) +
                     line("cu2702P76000,cu2702P76000,put,cu_o,cu_o,2702,cu2702,cu2702,76000,5,1,20260216,20270125,,,1059,6509,1,0.09,0.09,500,0", night)},
        {"DCE", line("m2705,m2705,future,m,m,2705,,,,10,1,20260520,20270519,20270520,20270524,2917,3092,2742,0.08,0.08,1000,1000", night) +
                    line("m00,m00,link,m,m,2705,m2705,,,10,1,20260520,20270519,20270520,20270524,2917,3092,2742,0.08,0.08,1000,1000", night)},
        {"CZCE", line("SR705,SR705,future,SR,SR,2705,,,,10,1,20260520,20270519,20270520,20270524,5917,6092,5742,0.08,0.08,1000,1000", night)},
        {"CFFEX", line("IF2701,IF2701,future,IF,IF,2701,,,,300,0.2,20260520,20270119,20270119,20270119,3917,4092,3742,0.12,0.12,20,0", day)},
        {"INE", line("sc2702,sc2702,future,sc,sc,2702,,,,1000,0.1,20260520,20270119,20270119,20270119,517.1,592.1,442.1,0.12,0.12,20,0", night)},
        {"GFEX", line("si2702,si2702,future,si,si,2702,,,,5,5,20260520,20270119,20270119,20270119,9915,10090,9740,0.12,0.12,20,0", day)},
    };
    for (const auto& [exchange, text] : files) {
      set.exchanges.push_back({exchange, exchange});
      const std::string csv =
          "code,name,type,product,product_name,month,underlying,series,strike,multiplier,tick,open_date,"
          "expire_date,start_deliv,end_deliv,pre_settle,upper_limit,lower_limit,long_margin,short_margin,"
          "max_limit_vol,max_market_vol,sessions\n" + text;
      for (auto& in : instruments::ParseInstruments(csv, std::string(exchange) + ".csv", exchange))
        set.instruments.push_back(in);
    }
    // The reset comes before the load so that the table the grid fixture set up does not stay in
    // use.
    CCodeTableMan::ResetCodeTableOnMemory();
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
    // The symbol history names the default option.
    Put(overview_->history.records[0].szExchange, 9, "SHFE");
    Put(overview_->history.records[0].szCode, 31, "cu2702C76000");
  }

  // Tests compare the returned pointers themselves, not the contents, with the symbol a screen
  // holds.
  static CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }

  // The same object as frame_, kept with its own type; not a second window to destroy.
  OverviewFrame* overview_ = nullptr;
};

}  // namespace resultgridtest
