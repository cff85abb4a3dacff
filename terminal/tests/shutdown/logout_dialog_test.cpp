// The log-out dialog: its request, the three lines from the reply, its layout and
// picture, its web links, and the main frame's close that shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/shutdown/logout_dialog.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/commthread.h"
#include "support/mainframe_fixture.h"
#include "platform/afxsock.h"
#include "platform/detail/process.h"
#include "platform/testing/capture.h"
#include "platform/winsock.h"

namespace {

// The request the dialog sends to its parent.
struct SeenRequest {
  int count = 0;
  DATA_REQHEADER head{};
  std::string body;
  HWND hDialog = nullptr;
};

// A stand-in main window that keeps the 6001 request.
class RequestSink : public CWnd {
 public:
  SeenRequest seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* pRec = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      ++seen.count;
      seen.head = pRec->hdr;
      seen.body.assign(static_cast<const char*>(pRec->pInData), kSessionTimeBodyLen);
      seen.hDialog = reinterpret_cast<HWND>(wParam);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

constexpr UINT kRunScript = WM_APP + 60;

// The outline of the delivered program resource, for the pictures.
const int kOutline[] = {32, 1, 6, 96, 0, 0, 255, 221, 3, 0, 252, 1, 2, 1, 253, 2,
                        1, 2, 254, 3, 0, 3, 255, 218, 1, 218, 254, 220, 3, 220, 252, 221};

// The dialog with a script that runs once it stands, and its lines in view.
class ProbeLogOutDlg : public CTivLogOutDlg {
 public:
  using CTivLogOutDlg::CTivLogOutDlg;
  std::function<void(ProbeLogOutDlg&)> script;

  CString Line(int i) const { return (i == 0 ? m_stcStart : i == 1 ? m_stcEnd : m_stcUsage).GetCaption(); }
  CString Working() const { return m_stcWorking.GetCaption(); }
  CRect ChildRect(UINT nID) {
    CRect rc;
    GetDlgItem(nID)->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
  }
  LRESULT Reply(int nResult, int nTrCode, const char* stamps) {
    std::vector<BYTE> record(sizeof(DATA_RCVHEADER) + 35, 0);
    auto* pHead = reinterpret_cast<DATA_RCVHEADER*>(record.data());
    pHead->nDeviceID = 1;
    pHead->nResult = nResult;
    pHead->nTrCode = nTrCode;
    record.insert(record.end(), stamps, stamps + std::strlen(stamps));
    return SendMessage(WM_TIV_RCV_DATA, record.size() - sizeof(DATA_RCVHEADER), reinterpret_cast<LPARAM>(record.data()));
  }

 protected:
  BOOL LoadRegionData(const void*& pData, DWORD& dwSize) override {
    pData = kOutline;
    dwSize = sizeof(kOutline);
    return TRUE;
  }
  BOOL OnInitDialog() override {
    BOOL r = CTivLogOutDlg::OnInitDialog();
    PostMessage(kRunScript);
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRunScript) {
      if (script) script(*this);
      return 0;
    }
    return CTivLogOutDlg::WindowProc(message, wParam, lParam);
  }
};

class LogOutDlgTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    sink_.CreateEx(0, nullptr, "sink", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    platform::SetDesktopOpener(nullptr);
    sink_.DestroyWindow();
    MainFrameTest::TearDown();
  }
  // The delivered background picture in the temp program folder.
  void InstallPicture() {
    std::filesystem::create_directories(folder_->File("SysFiles/Default/Image"));
    std::filesystem::copy_file(std::string(TEST_SOURCE_DIR) + "/../install/SysFiles/Default/Image/LogOutCha.bmp",
                               folder_->File("SysFiles/Default/Image/LogOutCha.bmp"));
  }
  RequestSink sink_;
};

TEST_F(LogOutDlgTest, RequestRepliesLayoutAndOk) {
  InstallPicture();
  ProbeLogOutDlg dlg(&sink_);
  struct Case {
    const char* name;
    int result;
    int trCode;
    const char* stamps;  // log-in date, time, log-out date, time
    LRESULT answer;
    const char* lines[3];  // "" = still empty
  };
  const Case cases[] = {
      {"error result", 3, 6001, "20261215231005000020261215234000000000", 0, {"", "", ""}},
      {"start after end", 0, 6001, "20261215234000000020261215231005000000", 0, {"", "", ""}},
      {"other transaction", 0, 6002, "20261215231005000020261215234000000000", 0, {"", "", ""}},
      {"same evening", 0, 6001, "20261215231005123420261215234000000000", 1,
       {"23点 10分 05秒", "23点 40分 00秒", "00点 29分 55秒"}},
      {"25 hours", 0, 6001, "20261214080000000020261215090010000000", 1,
       {"08点 00分 00秒", "09点 00分 10秒", "01点 00分 10秒"}},
  };
  std::vector<std::string> failures;
  dlg.script = [&](ProbeLogOutDlg& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(d.Reply(c.result, c.trCode, c.stamps), c.answer);
      for (int i = 0; i < 3; ++i) EXPECT_STREQ((LPCSTR)d.Line(i), c.lines[i]) << "line " << i;
    }
    EXPECT_NE(d.GetBackground(), nullptr) << "the Chinese picture is loaded";
    CRect rcWindow;
    d.GetWindowRect(&rcWindow);
    EXPECT_GE(rcWindow.Width(), 255);
    EXPECT_GE(rcWindow.Height(), 221) << "the whole outline fits";
    EXPECT_EQ(d.ChildRect(IDOK), CRect(71, 165, 124, 187));
    EXPECT_EQ(d.ChildRect(IDCANCEL), CRect(132, 165, 185, 187));
    EXPECT_EQ(d.ChildRect(IDC_LOGOUT_START), CRect(125, 97, 235, 112));
    EXPECT_EQ(d.ChildRect(IDC_LOGOUT_END), CRect(125, 117, 235, 132));
    EXPECT_EQ(d.ChildRect(IDC_LOGOUT_USAGE), CRect(125, 137, 235, 152));
    EXPECT_EQ(d.GetDlgItem(IDC_LOGOUT_WORKING)->GetStyle() & WS_VISIBLE, 0u) << "no working orders, no line";
    // The surface outside the buttons drags the window.
    CPoint surface(20, 40);
    d.ClientToScreen(&surface);
    EXPECT_EQ(d.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(surface.x, surface.y)), HTCAPTION);
    if (const char* dir = std::getenv("TERMINAL_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      d.CenterWindow(CWnd::GetDesktopWindow());
      d.ShowWindow(SW_SHOW);
      d.UpdateWindow();
      EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), std::string(dir) + "/logout.png"));
    }
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.Run("trader0123456789XYZ", "192.168.001.010"), IDOK);

  ASSERT_EQ(sink_.seen.count, 1) << "one request per run";
  const DATA_REQHEADER& h = sink_.seen.head;
  EXPECT_EQ(h.nDeviceID, 1);
  EXPECT_EQ(h.nOption, 0);
  EXPECT_EQ(std::string(h.szFlags, 4), "NN0N");
  EXPECT_EQ(h.nReserved, 1);
  EXPECT_EQ(std::string(h.szReqTag, 20), std::string(20, ' '));
  EXPECT_EQ(h.nTrCode, 6001);
  EXPECT_EQ(sink_.seen.body, std::string("trader012345678192.168.001.010\0\0\0\0\0", 35));
  EXPECT_NE(sink_.seen.hDialog, nullptr);
  EXPECT_EQ(dlg.GetBackground(), nullptr) << "the picture goes with the window";
}

TEST_F(LogOutDlgTest, WorkingOrdersAreNamedAboveTheSessionLines) {
  InstallPicture();
  ProbeLogOutDlg dlg(&sink_);
  dlg.script = [&](ProbeLogOutDlg& d) {
    CWnd* pLine = d.GetDlgItem(IDC_LOGOUT_WORKING);
    ASSERT_NE(pLine, nullptr);
    EXPECT_NE(pLine->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_STREQ((LPCSTR)d.Working(), "还有3笔未成交委托");
    EXPECT_EQ(d.ChildRect(IDC_LOGOUT_WORKING), CRect(20, 72, 235, 87));
    if (const char* dir = std::getenv("TERMINAL_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      d.ShowWindow(SW_SHOW);
      d.UpdateWindow();
      EXPECT_TRUE(platform::test::CaptureWindowToPng(d.GetSafeHwnd(), std::string(dir) + "/logout_working.png"));
    }
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.Run("trader", "127.000.000.001", 3), IDOK);
}

TEST_F(LogOutDlgTest, WebLinksOpenOnlyWebAddressesAndCancelStays) {
  // No picture: the dialog runs without one.
  folder_->Write("SysFiles/Default/WebLinkURL.ini",
                 "[REGISTER]\r\nREGURL=https://reg.example.test/a?b=1\r\nOUTREGURL=SysFiles\\User\\launcher.ini\r\n"
                 "[CertHelp]\r\nHELPURL=file:///etc/hosts\r\n[HomePage]\r\nHOMEURL=http://home.example.test/\r\n");
  std::vector<std::string> opened;
  platform::SetDesktopOpener([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  ProbeLogOutDlg dlg(&sink_);
  dlg.script = [&](ProbeLogOutDlg& d) {
    EXPECT_EQ(d.GetBackground(), nullptr);
    for (UINT nCmd : {10150u, 10106u, 10107u, 10108u}) d.SendMessage(WM_COMMAND, nCmd, 0);
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  };
  EXPECT_EQ(dlg.Run("u1", ""), IDCANCEL);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://reg.example.test/a?b=1", "http://home.example.test/"}))
      << "a local file and a file address are refused";
  EXPECT_EQ(sink_.seen.body, std::string("u1\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 35));
}

// ---------------------------------------------------------------------------------------
// The main frame's close

class IdleThread : public CCommThread {
 public:
  IdleThread() : CCommThread(CONN_KIND_TIVSVR, 0) {}
  SOCKET socket = INVALID_SOCKET;
  SOCKET GetSocketHandle() override { return socket; }
};

// Answers the log-out dialog from its request and counts how often it came up.
class CloseFrame : public termtest::NoGreeksFrame {
 public:
  UINT nAnswer = IDCANCEL;
  int nShown = 0;
  std::string body;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_REQUEST_DATA) {
      const auto* pRec = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      if (pRec->hdr.nTrCode == kSessionTimeTrCode) {
        ++nShown;
        body.assign(static_cast<const char*>(pRec->pInData), kSessionTimeBodyLen);
        ::PostMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, MAKEWPARAM(nAnswer, BN_CLICKED), 0);
        return 1;
      }
    }
    return NoGreeksFrame::WindowProc(message, wParam, lParam);
  }
};

class LogOutFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    static const BOOL s_bSockets = AfxSocketInit();
    (void)s_bSockets;
    frame_ = new CloseFrame;
    Load(frame_);
    std::memcpy(frame_->m_LoginInfo.szLoginID, "trader012345678", 15);  // full: no NUL
  }
  void TearDown() override {
    if (udp_ != INVALID_SOCKET) ::closesocket(udp_);
    MainFrameTest::TearDown();
  }
  CONNECTION_ENTRY* Add(int nState, bool bThread) {
    auto* entry = new CONNECTION_ENTRY;
    entry->nState = nState;
    if (bThread) entry->pThread = new IdleThread;  // never started: freed with the list
    frame_->m_ConnList.Add(entry);
    return entry;
  }
  CloseFrame* frame_ = nullptr;
  SOCKET udp_ = INVALID_SOCKET;
};

TEST_F(LogOutFrameTest, OnlyALoggedInConnectionWithAThreadShowsIt) {
  EXPECT_TRUE(ConfirmLogOutOnClose(frame_));
  Add(CONN_CONNECTED, false);
  Add(CONN_LOST, true);
  EXPECT_TRUE(ConfirmLogOutOnClose(frame_));
  EXPECT_EQ(frame_->nShown, 0);

  // The last logged-in one with a thread gives the address; its socket is bound on loopback.
  CONNECTION_ENTRY* pEntry = Add(CONN_CONNECTED, true);
  Add(CONN_CONNECTED, false);
  udp_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_NE(udp_, INVALID_SOCKET);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(udp_, reinterpret_cast<sockaddr*>(&to), sizeof(to)), 0);
  static_cast<IdleThread*>(pEntry->GetThread())->socket = udp_;

  frame_->nAnswer = IDCANCEL;
  EXPECT_FALSE(ConfirmLogOutOnClose(frame_));
  EXPECT_EQ(frame_->nShown, 1);
  EXPECT_EQ(frame_->body, std::string("trader012345678127.000.000.001\0\0\0\0\0", 35));

  // No readable address: an empty text, the dialog all the same.
  static_cast<IdleThread*>(pEntry->GetThread())->socket = INVALID_SOCKET;
  frame_->nAnswer = IDOK;
  EXPECT_TRUE(ConfirmLogOutOnClose(frame_));
  EXPECT_EQ(frame_->nShown, 2);
  EXPECT_EQ(frame_->body.substr(15), std::string(20, '\0'));
}

TEST_F(LogOutFrameTest, CancelKeepsTheTerminalAndShutDownNeverAsks) {
  Add(CONN_CONNECTED, true);
  frame_->nAnswer = IDCANCEL;
  EXPECT_EQ(frame_->QueryCloseProgram(1), 0);
  EXPECT_EQ(frame_->nShown, 1);
  EXPECT_FALSE(frame_->IsClosingProgram()) << "the close was abandoned";
  EXPECT_TRUE(::IsWindow(frameWnd_));

  EXPECT_EQ(frame_->QueryCloseProgram(0), 1) << "system shut-down";
  EXPECT_EQ(frame_->nShown, 1) << "no dialog at the end of the session";
}

}  // namespace
