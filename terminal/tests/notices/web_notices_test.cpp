// The emergency notice viewer and the web notice window: replacement of the viewer, the
// screens a page may open, the daily "not again today" choice, page addresses.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "core/mainframe/mainframe.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

const std::string g_distDir = std::filesystem::current_path().string();

// Stands as the main window: records the screens asked for with 1614.
class OpenRecorder : public CWnd {
 public:
  std::vector<UINT> opened;
  OpenRecorder() { CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~OpenRecorder() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    if (nMsg == WM_TIV_MAINFRAME_REQUEST && lParam != 0) {
      auto* pReq = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
      if (pReq->nRequestCode == TIV_REQUEST_OPEN_SCREEN && pReq->pData != nullptr)
        opened.push_back(static_cast<OPEN_SCREEN_INFO*>(pReq->pData)->nScreenNo);
      return 1;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
  }
};

std::set<int> g_screens;
BOOL KnownScreen(int n) { return g_screens.count(n) ? TRUE : FALSE; }

CString Today() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  CString s;
  s.Format("%04d/%02d/%02d", st.wYear, st.wMonth, st.wDay);
  return s;
}

class NoticeWebTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new termtest::NoGreeksFrame;
    Load(frame_);
    folder_->Write("Table/servermenu.ini", "[S01]\r\nDate=0\r\n");
    folder_->Write("SysFiles/Default/WebLinkURL.ini", "[Board]\r\ncx=320\r\ncy=200\r\n");
    folder_->Write("notice/board.html", "<html><body>notice</body></html>");
  }
  void TearDown() override {
    if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = nullptr;
    CHtmlCtrl::SetScreenCheck(nullptr);
    MainFrameTest::TearDown();
  }
  termtest::NoGreeksFrame* frame_ = nullptr;
};

TEST_F(NoticeWebTest, APageMayOpenOnlyScreensOfTheMenuTable) {
  // The check every page's request passes, whoever posts 21024.
  g_screens = {500, 8401, 64005, 70001};
  CHtmlCtrl::SetScreenCheck(&KnownScreen);
  OpenRecorder main;
  AfxGetApp()->m_pMainWnd = &main;
  auto* pWnd = new CNoticePopupWnd("Board");
  ASSERT_TRUE(pWnd->CreateNoticeWnd(frame_, 0));
  const HWND hWnd = pWnd->GetSafeHwnd();
  const struct {
    int number;
    bool opens;
  } cases[] = {
      {500, true},     // a screen
      {8401, true},    // a screen
      {0, false},      // only goes back
      {-3, false},
      {777, false},    // not in the menu table
      {64005, false},  // a dialog or frame command, even when the lookup knows it
      {70001, false},
  };
  std::vector<UINT> expected;
  for (const auto& c : cases) {
    ::SendMessage(hWnd, WM_TIV_HTML_OPEN_SCREEN, static_cast<WPARAM>(c.number), 0);
    if (c.opens) expected.push_back(static_cast<UINT>(c.number));
  }
  EXPECT_EQ(main.opened, expected);
  EXPECT_TRUE(CNoticePopupWnd::IsScreenAllowed(500));
  EXPECT_FALSE(CNoticePopupWnd::IsScreenAllowed(64005));
  ::DestroyWindow(hWnd);  // deletes the object
}

TEST_F(NoticeWebTest, TheDailyChoiceIsStoredWhenClosedByTheCaptionToo) {
  EXPECT_EQ(CNoticePopupWnd::IsShownToday("Table\\servermenu.ini", "S01", "Date"), 0);
  auto* pWnd = new CNoticePopupWnd("Board", 0, 0, 0);
  pWnd->SetDailyMode(1, "Table\\servermenu.ini", "S01", "Date");
  ASSERT_TRUE(pWnd->CreateNoticeWnd(frame_, 0));
  const HWND hWnd = pWnd->GetSafeHwnd();
  EXPECT_FALSE(::IsWindowVisible(hWnd));  // hidden until the first page
  HWND hCheck = ::GetDlgItem(hWnd, kNoticeCheckID);
  ASSERT_NE(hCheck, nullptr);
  ASSERT_NE(::GetDlgItem(hWnd, kNoticeOkID), nullptr);
  // The box does not toggle by itself: the window toggles it.
  ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(kNoticeCheckID, BN_CLICKED), reinterpret_cast<LPARAM>(hCheck));
  EXPECT_EQ(::SendMessage(hCheck, BM_GETCHECK, 0, 0), BST_CHECKED);
  pWnd->NavigateNotice("/notice/board.html", FALSE);
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  // The caption's close button.
  ::SendMessage(hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(hWnd));
  EXPECT_EQ(CNoticePopupWnd::IsShownToday("Table\\servermenu.ini", "S01", "Date"), 1);
  folder_->Write("Table/servermenu.ini", ("[S01]\r\nDate=" + std::string(Today()) + "\r\n").c_str());
  EXPECT_EQ(CNoticePopupWnd::IsShownToday("Table\\servermenu.ini", "S01", "Date"), 1);
  folder_->Write("Table/servermenu.ini", "[S01]\r\nDate=2001/01/01\r\n");
  EXPECT_EQ(CNoticePopupWnd::IsShownToday("Table\\servermenu.ini", "S01", "Date"), 0);
}

TEST_F(NoticeWebTest, AddressesSizeAndTheFixedFrame) {
  auto* pWnd = new CNoticePopupWnd("Board", 0, 0, 1);
  ASSERT_TRUE(pWnd->CreateNoticeWnd(frame_, 0));
  const HWND hWnd = pWnd->GetSafeHwnd();
  // Made at the page's size with the bar below it.
  CRect made, before;
  ::GetWindowRect(hWnd, &made);
  EXPECT_EQ(made.Size(), CSize(320, 226));
  ::GetClientRect(hWnd, &before);
  pWnd->NavigateNotice("/notice/board.html", FALSE);
  char szDir[MAX_PATH] = {};
  ::GetCurrentDirectory(MAX_PATH, szDir);
  EXPECT_EQ(pWnd->GetNavigatedAddress(), CString(szDir) + "/notice/board.html");
  // The first navigation keeps the client size for the fixed frame, shown.
  CRect client;
  ::GetClientRect(hWnd, &client);
  EXPECT_EQ(client.Size(), before.Size());
  EXPECT_EQ(::GetWindowLong(hWnd, GWL_STYLE) & WS_THICKFRAME, 0);
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  CRect html;
  ::GetWindowRect(::GetDlgItem(hWnd, kNoticeHtmlID), &html);
  EXPECT_EQ(html.Size(), CSize(client.Width(), client.Height() - 26));
  // Not resizable: the sizing borders answer as plain borders.
  CRect frame;
  ::GetWindowRect(hWnd, &frame);
  EXPECT_EQ(::SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(frame.right - 1, frame.bottom - 1)), HTBORDER);
  // Later pages keep the size; addresses with a scheme are taken as they are.
  pWnd->NavigateNotice("https://notice.example.invalid/a.html", TRUE);
  EXPECT_EQ(pWnd->GetNavigatedAddress(), "https://notice.example.invalid/a.html");
  EXPECT_EQ(pWnd->IsResizable(), 0);
  ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(kNoticeOkID, BN_CLICKED),
                reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, kNoticeOkID)));
  EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(NoticeWebTest, ANewEmergencyNoticeReplacesTheViewer) {
  // Transaction 101: a 128-byte title without a zero byte is taken whole; the text's
  // length is decimal text, and never read past what arrived.
  std::string title(128, 'T');
  const std::string text = "交易系统将于今晚22:00进行维护,\r\n请提前做好准备.";
  char count[12];
  std::snprintf(count, sizeof count, "%4d", (int)text.size() + 50);
  std::string body = title + count + text;
  ASSERT_EQ(frame_->ShowEmergencyNoticeBody((const BYTE*)body.data(), (int)body.size()), 1);
  auto* pFirst = dynamic_cast<CEmergencyContentsViewer*>(frame_->m_pEmergencyViewer);
  ASSERT_NE(pFirst, nullptr);
  const HWND hFirst = pFirst->GetSafeHwnd();
  EXPECT_EQ(pFirst->GetTitleText(), CString(title.c_str()));
  // It stands at the bottom-left of the work area, the size of its picture.
  CRect work, rc;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  ::GetWindowRect(hFirst, &rc);
  EXPECT_EQ(rc.left, work.left);
  EXPECT_EQ(rc.bottom, work.bottom);
  EXPECT_EQ(rc.Size(), CSize(360, 300));
  EXPECT_TRUE(::IsWindowVisible(hFirst));

  const std::string dir = g_distDir + "/screenshots/terminal/notices";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(hFirst, dir + "/emergency_notice.png"));

  CString shownFirst;
  pFirst->m_edText.GetWindowText(shownFirst);
  EXPECT_EQ(shownFirst, CString(text.c_str()));

  // A second notice whose length reads 0: only it exists afterwards, with an empty text.
  std::string second = std::string("系统公告  ") + std::string(118, '\0') + "0   " + "ignored";
  ASSERT_EQ(frame_->ShowEmergencyNoticeBody((const BYTE*)second.data(), (int)second.size()), 1);
  EXPECT_FALSE(::IsWindow(hFirst));
  auto* pSecond = dynamic_cast<CEmergencyContentsViewer*>(frame_->m_pEmergencyViewer);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_EQ(pSecond->GetTitleText(), "系统公告");
  CString shown;
  pSecond->m_edText.GetWindowText(shown);
  EXPECT_TRUE(shown.IsEmpty());
  // A body shorter than its head shows nothing and leaves the viewer.
  EXPECT_EQ(frame_->ShowEmergencyNoticeBody((const BYTE*)second.data(), 131), 0);
  EXPECT_EQ(frame_->m_pEmergencyViewer, pSecond);
  // OK hides it; destroying it clears the frame's pointer.
  pSecond->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(pSecond->IsWindowVisible());
  pSecond->DestroyWindow();
  EXPECT_EQ(frame_->m_pEmergencyViewer, nullptr);
}

}  // namespace
