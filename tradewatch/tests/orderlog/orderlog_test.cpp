// The trade manager's order log: lines to the registered windows by mask, the server copy
// through the main frame, the order-send entry of a frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderlog.h"

namespace orderlog_cases {

using namespace orderlog;

const char kUser[16] = "trader01       ";

// Records the lines of message 1614 and the data requests of 2033; answers the date and time.
class CRecorderWnd : public CWnd {
 public:
  // A popup without WS_VISIBLE, so nothing appears on the screen. EXPECT is used because gtest's
  // ASSERT macros return from the function and do not compile in a constructor.
  CRecorderWnd() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "recorder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CRecorderWnd() override {
    // A test may have destroyed the window already, as the first one does with "both".
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }

  struct Line {
    HWND hMain;
    int bit, trNo;
    std::string text;
  };
  // Filled by the line request. The three vectors after it are filled together by the data
  // request, so one index names the same request in copies, trCodes and requesters.
  std::vector<Line> lines;
  std::vector<std::string> copies;
  std::vector<int> trCodes;
  std::vector<HWND> requesters;

 protected:
  // One class plays both parts: a registered window that gets lines, and the main frame that
  // answers date and time and takes the server copies. Checks here must be EXPECT, since the
  // function returns a value.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* r = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      EXPECT_EQ(r->nRequestCode, kRequestOrderLogLine);
      const auto* l = static_cast<const ORDERLOG_LINE*>(r->pData);
      EXPECT_EQ(l->nType, 2);
      // The text is copied by its length and does not rely on a terminator; the copy stays valid
      // after the sender's buffer is gone.
      lines.push_back({r->hSender, l->nMaskBit, l->nScreenTrNo, std::string(l->szText, static_cast<size_t>(l->nTextLen))});
      return 1;
    }
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      trCodes.push_back(int{r->hdr.nTrCode});
      requesters.push_back(reinterpret_cast<HWND>(wParam));
      // Takes the full fixed size whatever the text's length, so the sender must supply that many
      // bytes.
      copies.emplace_back(static_cast<const char*>(r->pInData), kServerCopySize);
      return 1;
    }
    if (message == 1610) return 20261216;
    // The time is a plain number, 93005 for 09:30:05. The leading zero is missing here and has to
    // be put back in the copy, which shows 093005.
    if (message == 1554) return 93005;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class OrderLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "tradelog.XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    log_ = std::make_unique<COrderLog>((dir_ + "/OrderLog.rpt").c_str(), 777);
    log_->SetUser(kUser);
    // main_ stands for the main frame and self_ for the window named as the requester of the
    // server copy.
    log_->SetWindows(main_.GetSafeHwnd(), self_.GetSafeHwnd());
    const BYTE ip[4] = {192, 168, 1, 20};
    log_->SetLocalAddress(ip);
  }
  void TearDown() override {
    // The log goes before its folder is removed, so it no longer holds the file there.
    log_.reset();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  // Logs an error text, kind '3', and returns what LogOrderInfo returns. The entry and its text
  // are only borrowed for the call.
  int LogError(const char* text, LONG mask, int trNo = 5) {
    LOG_ORDERINFO e{};
    e.cKind = '3';
    e.nScreenTrNo = trNo;
    e.nDataLen = static_cast<int>(std::strlen(text));
    e.pData = reinterpret_cast<BYTE*>(const_cast<char*>(text));
    return log_->LogOrderInfo(&e, mask);
  }

  std::string dir_;
  CRecorderWnd main_, self_;
  std::unique_ptr<COrderLog> log_;
};

TEST_F(OrderLogTest, LinesGoToTheWindowsOfTheEntrysBit) {
  CRecorderWnd screens, manager, both;
  ASSERT_TRUE(log_->AddWindow(screens.GetSafeHwnd(), kWindowBitScreens));
  ASSERT_TRUE(log_->AddWindow(manager.GetSafeHwnd(), kWindowBitTradeManager));
  // Registered for both bits, yet it gets one line per entry, not two: its count below goes from 1
  // to 2 over two entries.
  ASSERT_TRUE(log_->AddWindow(both.GetSafeHwnd(), kWindowBitScreens | kWindowBitTradeManager));

  EXPECT_EQ(LogError("refused", kMaskTradeManager, 6001), 1);
  EXPECT_TRUE(screens.lines.empty());  // mask 16 gets none of the trade manager's lines
  ASSERT_EQ(manager.lines.size(), 1u);
  EXPECT_EQ(manager.lines[0].bit, 32);
  EXPECT_EQ(manager.lines[0].trNo, 6001);
  EXPECT_EQ(manager.lines[0].text, "refused");
  EXPECT_EQ(manager.lines[0].hMain, main_.GetSafeHwnd());
  EXPECT_EQ(both.lines.size(), 1u);

  // 0x1234 contains the bits 16 and 32, but the mask is compared as a whole value and not bit by
  // bit. The trade manager's window therefore stays at one line.
  EXPECT_EQ(LogError("from a screen", 0x1234, 7), 1);  // any other mask counts as the screens'
  ASSERT_EQ(screens.lines.size(), 1u);
  EXPECT_EQ(screens.lines[0].bit, 16);
  EXPECT_EQ(manager.lines.size(), 1u);
  EXPECT_EQ(both.lines.size(), 2u);

  EXPECT_FALSE(log_->RemoveWindow(manager.GetSafeHwnd(), kWindowBitScreens));  // both values must match
  EXPECT_TRUE(log_->RemoveWindow(manager.GetSafeHwnd(), kWindowBitTradeManager));
  // Destroyed without RemoveWindow, to show that the next logged entry clears it from the list.
  // With the manager removed above, only "screens" is left of the three.
  both.DestroyWindow();
  EXPECT_EQ(LogError("again", kMaskTradeManager), 1);
  EXPECT_EQ(log_->WindowCount(), 1);  // the window that went is dropped
  EXPECT_EQ(log_->LogOrderInfo(nullptr, kMaskTradeManager), 0);
  EXPECT_TRUE(main_.copies.empty());  // the server log is off
}

TEST_F(OrderLogTest, ServerCopyGoesAsADataRequestWhenSwitchedOn) {
  log_->SetServerLog(TRUE);
  const std::string text(320, 'e');
  EXPECT_EQ(LogError(text.c_str(), kMaskTradeManager, 42), 1);
  ASSERT_EQ(main_.copies.size(), 1u);
  EXPECT_EQ(main_.trCodes[0], orders::kTrOrderLogCopy);
  EXPECT_EQ(main_.requesters[0], self_.GetSafeHwnd());
  const std::string& r = main_.copies[0];
  EXPECT_EQ(r.substr(0, 15), std::string(kUser, 15));
  // The kind, the number 42 right-aligned in six places, then date and time: 1 + 6 + 14 = 21
  // bytes.
  EXPECT_EQ(r.substr(15, 21), "3    4220261216093005");
  // The address with three digits to each part, 15 bytes, then the text size in five digits.
  EXPECT_EQ(r.substr(36, 20), "192.168.001.02000300");
  EXPECT_EQ(r.substr(56), std::string(300, 'e'));  // cut at 300 bytes
}

TEST_F(OrderLogTest, FramesAreLoggedWithoutPasswordAndReadBackAsLines) {
  CRecorderWnd manager;
  log_->AddWindow(manager.GetSafeHwnd(), kWindowBitTradeManager);
  CODE_TABLE code;
  std::memset(&code, 0, sizeof code);
  std::memcpy(code.szCode, "zz9999", 6);
  // One decimal place comes from the code table, so the price 35125 below is printed as 3512.5.
  code.cTickDecimals = '1';
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = ORDERKIND_BUY_OPEN;
  f.nScreenTrNo = 6001;
  std::memcpy(f.szAccountNo, "demo01", 6);
  std::memcpy(f.szPassword, "secret", 6);
  f.nQty = 2;
  f.nPrice = 35125;
  // Not zero, so that the check after the call can see it being cleared.
  f.nReqWnd = 1234;
  f.pCodeTable = &code;
  // Changes the caller's frame: the password is blanked over its full 40 bytes and the window
  // handle set to zero. A caller that still needs them must log a copy.
  log_->LogTradeInfo(kMaskTradeManager, f);
  EXPECT_EQ(std::string(f.szPassword, 40), std::string(40, ' '));
  EXPECT_EQ(int{f.nReqWnd}, 0);
  ASSERT_EQ(manager.lines.size(), 1u);
  EXPECT_NE(manager.lines[0].text.find("数量:2 价格:3512.5"), std::string::npos);

  // Copied after the first call, so the password is already blank in it and has to be set again
  // for this check.
  ORDER_COMMONFRAME check = f;
  check.nOrderKind = ORDERKIND_CHECK_PASSWORD;
  std::memcpy(check.szPassword, "secret", 6);
  log_->LogTradeInfo(kMaskTradeManager, check);
  EXPECT_EQ(std::string(check.szPassword, 6), "      ");  // blanked, not logged
  EXPECT_EQ(manager.lines.size(), 1u);

  LogError("  trailing blanks  ", kMaskTradeManager, 6002);
  CStringArray lines;
  ASSERT_TRUE(log_->GetLogOrderMsgInfo(lines, 0));
  // The sent order and the error text; the password check left nothing in the file either. Key 0
  // selects no particular number.
  ASSERT_EQ(lines.GetSize(), 2);
  EXPECT_EQ(std::string(lines[1].GetString()), "trailing blanks");
  CPtrArray entries;
  ASSERT_TRUE(log_->GetLogInfo(entries, 6001));
  ASSERT_EQ(entries.GetSize(), 1);
  const auto* body = reinterpret_cast<const LOG_ORDERSEND*>(static_cast<LOG_ORDERINFO*>(entries[0])->pData);
  // The instrument name was set only in the code table, so pCodeTable must still point to a live
  // table when a frame is logged.
  EXPECT_STREQ(body->szInstrumentID, "zz9999");
  FreeEntries(entries);
}

}  // namespace orderlog_cases
