// A window's pixels printed to the PDF printer and captured into a bitmap file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/outside/outside_requests.h"
#include "support/mainframe_fixture.h"
#include "platform/afxcdlg.h"
#include "platform/testing/capture.h"

namespace {

// Drives the modal dialogs it owns while they are idle, one step per dialog.
class ScriptWnd : public CFrameWnd {
 public:
  std::vector<std::function<void(HWND)>> steps;
  size_t next = 0;

 protected:
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    if (nWhy != MSGF_DIALOGBOX || pWho == nullptr || next >= steps.size()) return;
    const HWND d = pWho->m_hWnd;
    steps[next++](d);
    if (::IsWindow(d)) ::PostMessage(d, WM_NULL, 0, 0);
  }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(rc, RGB(230, 232, 238));
    dc.FillSolidRect(CRect(20, 20, 180, 90), RGB(200, 30, 30));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(30, 110, "IF2406 3520.4");
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScriptWnd, CFrameWnd)
  ON_WM_ENTERIDLE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void Press(HWND d, int id) {
  ::SendMessage(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, id)));
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OutsidePrintTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    start_ = std::filesystem::current_path().string();  // the program folder, before the fixture's
    MainFrameTest::SetUp();
    wnd_ = new ScriptWnd;  // deleted with its window
    ASSERT_TRUE(wnd_->CreateEx(0, nullptr, "Quotes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 260, nullptr,
                               nullptr));
    AfxGetApp()->m_pMainWnd = wnd_;
    wnd_->UpdateWindow();
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(wnd_->GetSafeHwnd())) wnd_->DestroyWindow();
    MainFrameTest::TearDown();
  }
  ScriptWnd* wnd_ = nullptr;
  std::string start_;
};

TEST_F(OutsidePrintTest, PrintsToThePdfPrinterAndCapturesABitmapFile) {
  const std::string pdf = folder_->File("quotes.pdf");
  wnd_->steps = {[&](HWND d) {
    ::SetDlgItemTextA(d, edt4, pdf.c_str());
    Press(d, IDOK);
  }};
  CScreenPrint(wnd_, 4700).PrintScreen();
  EXPECT_EQ(wnd_->next, 1u);
  const std::string printed = ReadAll(pdf);
  ASSERT_GE(printed.size(), 5u);
  EXPECT_EQ(printed.substr(0, 5), "%PDF-");

  const std::string bmp = folder_->File("quotes.bmp");
  std::string offered;
  wnd_->next = 0;
  wnd_->steps = {[&](HWND d) {
    char name[MAX_PATH] = {};
    ::GetDlgItemTextA(d, edt1, name, MAX_PATH);
    offered = name;
    ::SetDlgItemTextA(d, edt1, bmp.c_str());
    Press(d, IDOK);
  }};
  CScreenPrint(wnd_, 4700).CaptureScreen();
  EXPECT_EQ(offered.substr(0, 5), "4700_");
  const std::string file = ReadAll(bmp);
  ASSERT_GT(file.size(), 54u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  uint32_t size = 0, bits = 0, width = 0;
  std::memcpy(&size, file.data() + 2, 4);
  std::memcpy(&bits, file.data() + 10, 4);
  std::memcpy(&width, file.data() + 18, 4);
  EXPECT_EQ(size, file.size());
  EXPECT_EQ(bits, 54u);
  CRect rc;
  wnd_->GetWindowRect(&rc);
  EXPECT_EQ((int)width, rc.Width());  // the whole window, caption included
  const std::filesystem::path shots = std::filesystem::path(start_) / "screenshots/terminal/outside";
  std::error_code ec;
  std::filesystem::create_directories(shots, ec);
  platform::test::CaptureWindowToPng(wnd_->GetSafeHwnd(), (shots / "captured_window.png").string());
}

TEST_F(OutsidePrintTest, NoWindowAndUnwritablePathsWriteNothing) {
  const char dib[40] = {40};
  EXPECT_FALSE(CScreenPrint::WriteBitmapFile("", dib, sizeof(dib)));
  EXPECT_FALSE(CScreenPrint::WriteBitmapFile(folder_->File("x.bmp").c_str(), dib, 10));  // shorter than a header
  EXPECT_FALSE(CScreenPrint::WriteBitmapFile(folder_->File("missing/x.bmp").c_str(), dib, sizeof(dib)));
  EXPECT_FALSE(folder_->Exists("x.bmp"));
  EXPECT_TRUE(CScreenPrint::WriteBitmapFile(folder_->File("x.bmp").c_str(), dib, sizeof(dib)));
  EXPECT_EQ(folder_->Read("x.bmp").size(), sizeof(dib) + 14);
}

}  // namespace
