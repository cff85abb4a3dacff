// Printing from a view: the print loop over the pages the view declares, the print dialog
// answered from the frame's WM_ENTERIDLE, direct printing on the application's printer,
// a job that stops early and one that fails; the pages land in the chosen PDF file.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxext.h"
#include "platform/winglobal.h"

namespace {

namespace fs = std::filesystem;
using Step = std::function<void(HWND dialog)>;

int PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::regex page("/Type\\s*/Page[^s]");
  return static_cast<int>(std::distance(std::sregex_iterator(data.begin(), data.end(), page), std::sregex_iterator()));
}

// A movable DEVNAMES block naming the layer's printer and the PDF file.
HGLOBAL DevNames(const std::string& output) {
  const std::string driver = "PDF", device = "PDF";
  size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
  HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* dn = static_cast<DEVNAMES*>(::GlobalLock(h));
  char* base = reinterpret_cast<char*>(dn);
  WORD at = sizeof(DEVNAMES);
  auto put = [&](const std::string& s) {
    WORD here = at;
    std::memcpy(base + at, s.c_str(), s.size() + 1);
    at = static_cast<WORD>(at + s.size() + 1);
    return here;
  };
  dn->wDriverOffset = put(driver);
  dn->wDeviceOffset = put(device);
  dn->wOutputOffset = put(output);
  ::GlobalUnlock(h);
  return h;
}

// The frame runs the script while a modal dialog it owns is idle.
class ScriptFrame : public CFrameWnd {
 public:
  std::vector<Step> steps;
  size_t next = 0;

 protected:
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho) {
    if (nWhy != MSGF_DIALOGBOX || !pWho || next >= steps.size()) return;
    HWND d = pWho->m_hWnd;
    steps[next++](d);
    if (::IsWindow(d)) ::PostMessage(d, WM_NULL, 0, 0);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScriptFrame, CFrameWnd)
  ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

struct PageCall {
  UINT page;
  CRect draw;
  BOOL printing;
};

class PagesView : public CView {
 public:
  UINT pages = 0;        // 0: length unknown
  UINT stopAfter = 0;    // OnPrepareDC ends the job after this page
  UINT throwOn = 0;      // OnPrint fails on this page
  BOOL direct = FALSE;   // OnPreparePrinting asks for no dialog
  int mapMode = MM_TEXT;
  std::vector<PageCall> calls;
  std::vector<std::string> log;

  BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
    log.push_back("prepare");
    if (pages) pInfo->SetMaxPage(pages);
    if (direct) pInfo->m_bDirect = TRUE;
    return DoPreparePrinting(pInfo);
  }
  void OnBeginPrinting(CDC* pDC, CPrintInfo*) override { log.push_back(pDC->IsPrinting() ? "begin:printer" : "begin"); }
  void OnEndPrinting(CDC*, CPrintInfo*) override { log.push_back("end"); }
  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override {
    CView::OnPrepareDC(pDC, pInfo);
    pDC->SetMapMode(mapMode);
    if (pInfo && stopAfter && pInfo->m_nCurPage > stopAfter) pInfo->m_bContinuePrinting = FALSE;
  }
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
    if (pInfo->m_nCurPage == throwOn) throw std::runtime_error("page failed");
    calls.push_back({pInfo->m_nCurPage, pInfo->m_rectDraw, pDC->IsPrinting()});
    CView::OnPrint(pDC, pInfo);
  }
  void OnDraw(CDC* pDC) override { pDC->Rectangle(10, 10, 200, 200); }

 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PagesView, CView)
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
END_MESSAGE_MAP()

class PrintTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    char tmpl[] = "/tmp/afxprintXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    frame_ = new ScriptFrame;  // deleted with its window
    ASSERT_TRUE(frame_->CreateEx(0, nullptr, "Prices", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
    Track(frame_->m_hWnd);
    afxtest::App().m_pMainWnd = frame_;
    view_ = new PagesView;  // deleted with its window
    ASSERT_TRUE(view_->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 500, 300), frame_,
                              AFX_IDW_PANE_FIRST));
    CWinApp& app = afxtest::App();
    saved_ = {app.m_hDevNames, app.m_hDevMode};
    app.SelectPrinter(nullptr, nullptr, FALSE);
  }
  void TearDown() override {
    CWinApp& app = afxtest::App();
    app.SelectPrinter(saved_.first, saved_.second, TRUE);
    AfxTest::TearDown();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Pdf(const char* name) const { return dir_ + "/" + name; }
  void UsePrinter(const std::string& output) { afxtest::App().SelectPrinter(DevNames(output), nullptr, TRUE); }
  static void Press(HWND d, int id) {
    ::SendMessage(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(d, id)));
  }
  static CRect PrinterPage() {
    HDC dc = ::CreateDC("PDF", "PDF", nullptr, nullptr);
    CRect r(0, 0, ::GetDeviceCaps(dc, HORZRES), ::GetDeviceCaps(dc, VERTRES));
    ::DeleteDC(dc);
    return r;
  }
  std::vector<UINT> Pages() const {
    std::vector<UINT> out;
    for (const PageCall& c : view_->calls) out.push_back(c.page);
    return out;
  }

  std::string dir_;
  ScriptFrame* frame_ = nullptr;
  PagesView* view_ = nullptr;
  std::pair<HGLOBAL, HGLOBAL> saved_{};
};

TEST_F(PrintTest, PrintCommandThroughTheDialogPrintsEveryPageIntoTheChosenFile) {
  view_->pages = 3;
  std::string pdf = Pdf("prices.pdf");
  bool rangeOffered = false;
  frame_->steps = {[&](HWND d) {
    rangeOffered = ::IsWindowEnabled(::GetDlgItem(d, rad3));
    ::SetDlgItemText(d, edt4, pdf.c_str());
    Press(d, IDOK);
  }};
  view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);

  EXPECT_TRUE(rangeOffered);  // a document of known length offers a page range
  EXPECT_EQ(Pages(), (std::vector<UINT>{1, 2, 3}));
  CRect page = PrinterPage();
  for (const PageCall& c : view_->calls) {
    EXPECT_EQ(c.draw, page) << "page " << c.page;
    EXPECT_TRUE(c.printing);
  }
  EXPECT_EQ(view_->log, (std::vector<std::string>{"prepare", "begin:printer", "end"}));
  EXPECT_EQ(PdfPages(pdf), 3);
  // The dialog's choice is the application's printer from now on.
  CPrintDialog pd(FALSE);
  pd.m_pd.hDevNames = afxtest::App().m_hDevNames;
  EXPECT_EQ(std::string(pd.GetPortName()), pdf);
  pd.m_pd.hDevNames = nullptr;
}

TEST_F(PrintTest, PageRangeChosenInTheDialogLimitsThePages) {
  view_->pages = 5;
  std::string pdf = Pdf("range.pdf");
  frame_->steps = {[&](HWND d) {
    ::SetDlgItemText(d, edt4, pdf.c_str());
    ::CheckRadioButton(d, rad1, rad3, rad3);
    ::SetDlgItemInt(d, edt1, 2, FALSE);
    ::SetDlgItemInt(d, edt2, 4, FALSE);
    Press(d, IDOK);
  }};
  view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  EXPECT_EQ(Pages(), (std::vector<UINT>{2, 3, 4}));
  EXPECT_EQ(PdfPages(pdf), 3);
}

TEST_F(PrintTest, CancelledDialogPrintsNothing) {
  view_->pages = 3;
  frame_->steps = {[&](HWND d) { Press(d, IDCANCEL); }};
  view_->SendMessage(WM_COMMAND, ID_FILE_PRINT);
  EXPECT_TRUE(view_->calls.empty());
  EXPECT_EQ(view_->log, (std::vector<std::string>{"prepare"}));
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrintTest, DirectPrintingUsesTheApplicationsPrinterWithoutADialog) {
  view_->pages = 3;
  std::string pdf = Pdf("direct.pdf");
  UsePrinter(pdf);
  frame_->steps = {[&](HWND d) { ADD_FAILURE() << "a dialog was shown"; Press(d, IDCANCEL); }};
  view_->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(Pages(), (std::vector<UINT>{1, 2, 3}));
  EXPECT_EQ(PdfPages(pdf), 3);
}

// Where the job stops: the declared length, an unknown length (one page), or the view
// clearing m_bContinuePrinting.
struct StopCase {
  UINT pages, stopAfter;
  std::vector<UINT> printed;
};

class PrintStopTest : public PrintTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PrintStopTest, PrintsUpToWhereTheViewStops) {
  const StopCase& c = GetParam();
  view_->pages = c.pages;
  view_->stopAfter = c.stopAfter;
  view_->direct = TRUE;
  std::string pdf = Pdf("stop.pdf");
  UsePrinter(pdf);
  view_->OnFilePrint();
  EXPECT_EQ(Pages(), c.printed);
  EXPECT_EQ(PdfPages(pdf), static_cast<int>(c.printed.size()));
}

INSTANTIATE_TEST_SUITE_P(Stops, PrintStopTest,
                         ::testing::Values(StopCase{4, 0, {1, 2, 3, 4}}, StopCase{0, 0, {1}},
                                           StopCase{6, 2, {1, 2}}));

TEST_F(PrintTest, DrawRectangleIsInTheMappingModeOfOnPrepareDC) {
  view_->pages = 1;
  view_->direct = TRUE;
  view_->mapMode = MM_LOMETRIC;
  UsePrinter(Pdf("metric.pdf"));
  view_->OnFilePrint();
  ASSERT_EQ(view_->calls.size(), 1u);
  CRect page = PrinterPage();
  HDC dc = ::CreateDC("PDF", "PDF", nullptr, nullptr);
  int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
  ::DeleteDC(dc);
  const CRect& r = view_->calls[0].draw;
  // Tenths of a millimetre, y growing upwards.
  EXPECT_NEAR(r.Width(), page.Width() * 254 / dpi, 2);
  EXPECT_NEAR(r.bottom, -page.Height() * 254 / dpi, 2);
  EXPECT_EQ(r.top, 0);
}

TEST_F(PrintTest, FailingPageAbortsTheJobAndKeepsThePreviousFile) {
  view_->pages = 3;
  view_->throwOn = 2;
  view_->direct = TRUE;
  std::string pdf = Pdf("kept.pdf");
  { std::ofstream(pdf) << "previous copy"; }
  UsePrinter(pdf);
  EXPECT_THROW(view_->OnFilePrint(), std::runtime_error);
  EXPECT_EQ(view_->log.back(), "end");
  std::ifstream in(pdf);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "previous copy");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no stray temp file
}

TEST_F(PrintTest, PrinterDefaultsAndSelection) {
  CWinApp& app = afxtest::App();
  PRINTDLG pd{};
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));  // the default printer when none is chosen
  EXPECT_NE(pd.hDevNames, nullptr);
  EXPECT_EQ(pd.hDevNames, app.m_hDevNames);
  HGLOBAL names = DevNames(Pdf("chosen.pdf"));
  app.SelectPrinter(names, nullptr, TRUE);
  ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
  EXPECT_EQ(pd.hDevNames, names);
  CDC dc;
  ASSERT_TRUE(app.CreatePrinterDC(dc));
  EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
}

}  // namespace
