// Printing the canvas to the PDF printer, the page settings, the printer check before the
// dialog, the two dialogs' hooks, and the chart picture on the clipboard and in its file.
// Pictures go to screenshots/stratlab/periphery.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/testing/cannot_run.h"
#include "formula_notices_fixture.h"
#include "widgetlegacy/common.h"
#include "stratlab/objects/stock.h"
#include "platform/afxcdlg.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/printers.h"
#include "platform/winclipboard.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"

namespace canvas_printing_test {
namespace {

namespace fs = std::filesystem;

// Answers the file dialog and the two printing dialogs, or lets the real ones run.
class PrintingCanvas : public CCanvas {
 public:
  std::string fileAnswer;  // empty: cancelled
  std::string fileFolder, fileProposed, fileFilter;
  INT_PTR RunFileDialog(CFileDialog& dialog) override {
    fileFolder = dialog.m_ofn.lpstrInitialDir ? dialog.m_ofn.lpstrInitialDir : "";
    fileProposed = dialog.m_ofn.lpstrFile;
    if (fileAnswer.empty()) return IDCANCEL;
    std::snprintf(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile, "%s", fileAnswer.c_str());
    return IDOK;
  }
  bool realDialogs = false;
  // The print dialog's answer: a printer context of the PDF printer on the paper width
  // (tenths of a millimetre, at 254 dots an inch: one pixel each), writing pdf.
  int printDialogs = 0;
  std::string pdf;
  short paperWidth = 2100, paperLength = 2970;
  INT_PTR RunPrintDialog(CPrintDialog& dialog) override {
    ++printDialogs;
    if (realDialogs) return CCanvas::RunPrintDialog(dialog);
    if (pdf.empty()) return IDCANCEL;
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    mode.dmPaperWidth = paperWidth;
    mode.dmPaperLength = paperLength;
    mode.dmPrintQuality = 254;
    dialog.m_pd.hDC = ::CreateDC(nullptr, "PDF", pdf.c_str(), &mode);
    return IDOK;
  }
  // The page setup dialog: what it was given, and the margins and orientation it answers.
  int pageSetups = 0;
  CRect givenMargins, answerMargins{500, 700, 900, 1100};
  int givenOrientation = 0, answerOrientation = DMORIENT_LANDSCAPE;
  INT_PTR RunPageSetupDialog(CPageSetupDialog& dialog) override {
    ++pageSetups;
    givenMargins = dialog.m_psd.rtMargin;
    if (auto* mode = static_cast<DEVMODE*>(::GlobalLock(dialog.m_psd.hDevMode))) {
      givenOrientation = mode->dmOrientation;
      if (!realDialogs) mode->dmOrientation = static_cast<short>(answerOrientation);
      ::GlobalUnlock(dialog.m_psd.hDevMode);
    }
    if (realDialogs) return CCanvas::RunPageSetupDialog(dialog);
    dialog.m_psd.rtMargin = answerMargins;
    return IDOK;
  }
};

class PrintingFrame : public charttests::TestFrame {
 protected:
  CCanvas* NewCanvasObject() override { return new PrintingCanvas; }
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path PeripheryDir() {
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "periphery";
  fs::create_directories(dir);
  return dir;
}

// A canvas loaded with the daily bars of cu2701. Tests that read or write [Print_Setup] of
// the shared settings file run alone (stratlab/CMakeLists.txt) and start and end without it.
class CanvasPrintingTest : public charttests::FormulaChartTest {
 protected:
  void SetUp() override {
    FormulaChartTest::SetUp();
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    savedResources_ = data.hResourceDll;
    if (!data.hResourceDll) {
      const std::string library = fs::path(TIVCHART_PROGRAM).parent_path().string() + "/kitres.dll";
      data.hResourceDll = ::LoadLibrary(library.c_str());
    }
    frame_ = MakeFrame<PrintingFrame>(CHARTMODE_REALTIME);
    ASSERT_NE(frame_, nullptr);
    canvas_ = static_cast<PrintingCanvas*>(frame_->CreateCanvas(1, 0));
    ASSERT_NE(canvas_, nullptr);
    CHART_REQUEST_INFO& request = canvas_->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    ASSERT_TRUE(canvas_->ChangeMainCode("cu2701"));
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    ASSERT_NE(canvas_->GetMainStock(), nullptr);
    canvas_->GetXPoint()->SetAutoFit(0);  // the spacing is the layout's own
    canvas_->RedrawAll();
    folder_ = fs::temp_directory_path() / ("canvas_printing_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    platform::test::ResetPrinterStates();
    if (usesPageSettings_) ClearPageSettings();
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
    FormulaChartTest::TearDown();
    legacykit::TIV_AFX_DATA::GetData().hResourceDll = savedResources_;
  }
  void UsePageSettings() {
    usesPageSettings_ = true;
    ClearPageSettings();
  }
  static void ClearPageSettings() { ::WritePrivateProfileString("Print_Setup", nullptr, nullptr, ".\\TivCanvas.ini"); }
  static void WriteMargin(const char* key, int value) {
    ::WritePrivateProfileString("Print_Setup", key, std::to_string(value).c_str(), ".\\TivCanvas.ini");
  }
  static int ReadSetting(const char* key) {
    return static_cast<int>(::GetPrivateProfileInt("Print_Setup", key, -1, ".\\TivCanvas.ini"));
  }
  // A printer page of the width and height in pixels, started; its DC is deleted by the caller.
  HDC StartPrinterPage(int width, int height, const fs::path& file) {
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY;
    mode.dmPaperWidth = static_cast<short>(width);
    mode.dmPaperLength = static_cast<short>(height);
    mode.dmPrintQuality = 254;
    HDC dc = ::CreateDC(nullptr, "PDF", file.string().c_str(), &mode);
    EXPECT_NE(dc, nullptr);
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "SystemChart";
    EXPECT_GT(::StartDoc(dc, &info), 0);
    EXPECT_GT(::StartPage(dc), 0);
    EXPECT_EQ(width, ::GetDeviceCaps(dc, HORZRES));
    return dc;
  }
  void Command(UINT nID) { canvas_->SendMessage(WM_COMMAND, nID, 0); }

  PrintingFrame* frame_ = nullptr;
  PrintingCanvas* canvas_ = nullptr;
  HINSTANCE savedResources_ = nullptr;
  fs::path folder_;
  bool usesPageSettings_ = false;
};

// The page layout: margins of m / 100 + 1 pixels, the frame around the printable rectangle
// one pixel before the drawing origin, the spacing scaled by the whole times the page holds
// the screen canvas; and everything back afterwards.
TEST_F(CanvasPrintingTest, LaysTheCanvasOutOnThePageAndRestoresTheScreen) {
  UsePageSettings();
  CXPoint* x = canvas_->GetXPoint();
  const int screen = canvas_->GetCanvasRect().Width();
  ASSERT_GT(screen, 100);
  struct Case {
    const char* rule;
    int printable;  // width of the printable rectangle
    int times;
  } const cases[] = {
      {"three screens triple the spacing", 3 * screen, 3},
      {"one pixel short of three doubles it", 3 * screen - 1, 2},
      {"a page as wide as the screen keeps it", screen, 1},
      {"a narrower page keeps it too, never none", screen / 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const double spacing = x->GetBarSpacing();
    int first = 0, last = 0;
    x->GetViewIndexRange(first, last);
    const XPOINT_VIEW_BLOCK before = x->GetView();
    const CRect canvasRect = canvas_->GetCanvasRect();
    // Without [Print_Setup] each margin is one pixel: the page is the printable width + 2.
    HDC dc = StartPrinterPage(c.printable + 2, 1200, folder_ / "layout.pdf");
    CDC printer;
    printer.Attach(dc);
    canvas_->BeginPrintLayout(&printer);
    EXPECT_DOUBLE_EQ(spacing * c.times, x->GetBarSpacing());
    EXPECT_EQ(CRect(0, 0, c.printable, 1198), CCanvas::GetPrintRect());
    EXPECT_EQ(CRect(0, 0, c.printable - 2, 1196), canvas_->GetCanvasRect());
    EXPECT_EQ(CPoint(2, 2), printer.GetViewportOrg()) << "the drawing offset";
    // The frame: device pixels 1 .. printable + 1 on both axes; nothing before it.
    printer.SetViewportOrg(0, 0);
    EXPECT_EQ(RGB(0, 0, 0), printer.GetPixel(1, 1));
    EXPECT_EQ(RGB(0, 0, 0), printer.GetPixel(1 + c.printable, 600));
    EXPECT_EQ(RGB(0, 0, 0), printer.GetPixel(300, 1 + 1198));
    EXPECT_EQ(RGB(255, 255, 255), printer.GetPixel(0, 0));
    canvas_->EndPrintLayout();
    EXPECT_EQ(CRect(), CCanvas::GetPrintRect());
    EXPECT_EQ(spacing, x->GetBarSpacing()) << "exactly";
    int first2 = -1, last2 = -1;
    x->GetViewIndexRange(first2, last2);
    EXPECT_EQ(first, first2);
    EXPECT_EQ(last, last2);
    EXPECT_EQ(LONGLONG{before.firstStamp}, LONGLONG{x->GetView().firstStamp});
    EXPECT_EQ(LONGLONG{before.lastStamp}, LONGLONG{x->GetView().lastStamp});
    EXPECT_EQ(canvasRect, canvas_->GetCanvasRect());
    ::EndPage(dc);
    ::EndDoc(dc);
    printer.DeleteDC();
  }
}

TEST_F(CanvasPrintingTest, MarginsOfThePageSettingsMoveTheFrame) {
  UsePageSettings();
  struct Case {
    int left, top, right, bottom;  // hundredths of a millimetre
    int frameLeft, frameTop, printableWidth, printableHeight;
  } const cases[] = {
      {1000, 1000, 1000, 1000, 11, 11, 2000 - 22, 1200 - 22},
      {0, 2550, 99, 5000, 1, 26, 2000 - 2, 1200 - 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    WriteMargin("LeftMargin", c.left);
    WriteMargin("TopMargin", c.top);
    WriteMargin("RightMargin", c.right);
    WriteMargin("BottomMargin", c.bottom);
    HDC dc = StartPrinterPage(2000, 1200, folder_ / "margins.pdf");
    CDC printer;
    printer.Attach(dc);
    canvas_->BeginPrintLayout(&printer);
    EXPECT_EQ(CRect(0, 0, c.printableWidth, c.printableHeight), CCanvas::GetPrintRect());
    EXPECT_EQ(CPoint(c.frameLeft + 1, c.frameTop + 1), printer.GetViewportOrg());
    printer.SetViewportOrg(0, 0);
    EXPECT_EQ(RGB(0, 0, 0), printer.GetPixel(c.frameLeft, c.frameTop));
    EXPECT_EQ(RGB(0, 0, 0), printer.GetPixel(c.frameLeft + c.printableWidth, c.frameTop + 5));
    EXPECT_EQ(RGB(255, 255, 255), printer.GetPixel(c.frameLeft - 1, c.frameTop - 1));
    canvas_->EndPrintLayout();
    ::EndPage(dc);
    ::EndDoc(dc);
    printer.DeleteDC();
  }
}

// The print command writes one PDF page; a picture of it, rendered from the PDF.
TEST_F(CanvasPrintingTest, PrintsAPdfPageWithTheChart) {
  UsePageSettings();
  canvas_->pdf = (folder_ / "chart.pdf").string();
  canvas_->paperWidth = 1600;
  canvas_->paperLength = 1100;
  const double spacing = canvas_->GetXPoint()->GetBarSpacing();
  Command(ID_FILE_PRINT);
  EXPECT_EQ(1, canvas_->printDialogs);
  EXPECT_TRUE(Messages().empty());
  const std::string pdf = ReadAll(canvas_->pdf);
  ASSERT_GE(pdf.size(), 5u);
  EXPECT_EQ("%PDF-", pdf.substr(0, 5));
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(1, pages);
  EXPECT_EQ(spacing, canvas_->GetXPoint()->GetBarSpacing());
  if (!fs::exists("/usr/bin/pdftoppm")) return platform::test::CannotRunHere("no PDF renderer for the picture (pdftoppm)");
  const fs::path stem = PeripheryDir() / "printed_page";
  const std::string render = "/usr/bin/pdftoppm -png -r 254 -singlefile '" + canvas_->pdf + "' '" + stem.string() +
                             "' 2>/dev/null";
  EXPECT_EQ(0, std::system(render.c_str()));
  EXPECT_TRUE(fs::exists(stem.string() + ".png"));
}

// A printer that cannot print refuses before the dialog opens; a fault of a job counts only
// while it prints.
TEST_F(CanvasPrintingTest, APrinterWithAFaultRefusesBeforeTheDialog) {
  using platform::test::PrinterJob;
  struct Case {
    const char* name;
    DWORD status;
    std::vector<PrinterJob> jobs;
    bool refused;
  };
  const Case cases[] = {
      {"paper jam", PRINTER_STATUS_PAPER_JAM, {}, true},
      {"door open", PRINTER_STATUS_DOOR_OPEN, {}, true},
      {"offline", PRINTER_STATUS_OFFLINE, {}, true},
      {"toner low is no fault", PRINTER_STATUS_TONER_LOW, {}, false},
      {"a printing job out of paper", 0, {{3, "report", JOB_STATUS_PRINTING | JOB_STATUS_PAPEROUT}}, true},
      {"a blocked job that is not printing", 0, {{3, "report", JOB_STATUS_BLOCKED_DEVQ}}, false},
      {"a job printing well", 0, {{3, "report", JOB_STATUS_PRINTING}}, false},
  };
  canvas_->pdf.clear();  // the dialog is cancelled when it opens
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::test::SetPrinterState("PDF", c.status, c.jobs));
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    canvas_->printDialogs = 0;
    Command(ID_FILE_PRINT);
    EXPECT_EQ(c.refused ? 0 : 1, canvas_->printDialogs);
    EXPECT_EQ(c.refused ? std::vector<std::string>{"현재 프린터를 출력할 수 없습니다."} : std::vector<std::string>{},
              Messages());
  }
}

// Page setup shows the saved margins (10 mm each without a section) and orientation, and
// writes back what the dialog chose.
TEST_F(CanvasPrintingTest, PageSetupWritesTheMarginsAndTheOrientation) {
  UsePageSettings();
  Command(ID_FILE_PAGE_SETUP);
  EXPECT_EQ(1, canvas_->pageSetups);
  EXPECT_EQ(CRect(1000, 1000, 1000, 1000), canvas_->givenMargins);
  EXPECT_EQ(DMORIENT_PORTRAIT, canvas_->givenOrientation);
  EXPECT_EQ(500, ReadSetting("LeftMargin"));
  EXPECT_EQ(700, ReadSetting("TopMargin"));
  EXPECT_EQ(900, ReadSetting("RightMargin"));
  EXPECT_EQ(1100, ReadSetting("BottomMargin"));
  EXPECT_EQ(DMORIENT_LANDSCAPE, ReadSetting("Orientation"));
  // The next dialog starts from them.
  Command(ID_FILE_PAGE_SETUP);
  EXPECT_EQ(CRect(500, 700, 900, 1100), canvas_->givenMargins);
  EXPECT_EQ(DMORIENT_LANDSCAPE, canvas_->givenOrientation);
}

// The real dialogs with their hooks: the page setup dialog without its sample page, the
// print dialog without its range and copies; each shorter by what went. Each dialog is
// looked at, pictured and confirmed when its modal loop first idles.
struct SeenDialog {
  std::vector<int> visible;  // ids of the visible controls
  CRect client, ok, paper, orientation, printer;
  int gap6 = 0;  // six dialog units, in pixels
};

class DialogWatch {
 public:
  static DialogWatch* current;
  std::vector<SeenDialog> seen;
  std::string pdf;  // typed into the print dialog
  DialogWatch() {
    current = this;
    hook_ = ::SetWindowsHookEx(WH_CALLWNDPROC, &DialogWatch::Proc, nullptr, ::GetCurrentThreadId());
  }
  ~DialogWatch() {
    ::UnhookWindowsHookEx(hook_);
    current = nullptr;
  }

 private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code >= 0 && current && msg->message == WM_ENTERIDLE && msg->wParam == MSGF_DIALOGBOX)
      current->Take(reinterpret_cast<HWND>(msg->lParam));
    return ::CallNextHookEx(current ? current->hook_ : nullptr, code, wParam, lParam);
  }
  static CRect RectOf(HWND dialog, int id) {
    CRect rect;
    HWND item = ::GetDlgItem(dialog, id);
    if (!item) return rect;
    ::GetWindowRect(item, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  void Take(HWND dialog) {
    if (!::IsWindow(dialog) || seen.size() >= std::size(names_)) return;
    SeenDialog d;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      if (::IsWindowVisible(child)) d.visible.push_back(::GetDlgCtrlID(child));
    ::GetClientRect(dialog, &d.client);
    d.ok = RectOf(dialog, IDOK);
    d.paper = RectOf(dialog, grp2);
    d.orientation = RectOf(dialog, grp1);
    d.printer = RectOf(dialog, grp4);
    CRect units(0, 0, 0, 6);
    ::MapDialogRect(dialog, &units);
    d.gap6 = units.bottom;
    platform::test::CaptureWindowToPng(dialog, (PeripheryDir() / names_[seen.size()]).string());
    seen.push_back(d);
    // The print dialog's edt4 is its PDF file (the page setup dialog's is the left margin).
    if (seen.size() == 2 && !pdf.empty()) ::SetDlgItemText(dialog, edt4, pdf.c_str());
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  HHOOK hook_;
  const char* names_[2] = {"page_setup_dialog.png", "print_dialog.png"};
};
DialogWatch* DialogWatch::current = nullptr;

TEST_F(CanvasPrintingTest, TheHooksHideTheirControlsAndShortenTheDialogs) {
  UsePageSettings();
  canvas_->realDialogs = true;
  DialogWatch watch;
  watch.pdf = (folder_ / "dialog.pdf").string();
  Command(ID_FILE_PAGE_SETUP);
  Command(ID_FILE_PRINT);
  ASSERT_EQ(2u, watch.seen.size());
  auto has = [](const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  const SeenDialog& setup = watch.seen[0];
  EXPECT_FALSE(has(setup.visible, rct1)) << "the sample page";
  for (int id : {grp2, cmb2, grp1, rad1, rad2, grp4, edt4, edt5, edt6, edt7, IDOK, IDCANCEL})
    EXPECT_TRUE(has(setup.visible, id)) << id;
  // The paper group moved up to the gap it kept below itself; the buttons kept their
  // distance from the dialog's bottom.
  EXPECT_EQ(setup.orientation.top - setup.paper.bottom, setup.paper.top);
  EXPECT_NEAR(setup.gap6, setup.client.bottom - setup.ok.bottom, 1) << "six dialog units, rounded either way";
  const SeenDialog& print = watch.seen[1];
  for (int id : {grp1, rad1, rad2, rad3, edt1, edt2, grp2, edt3, chx2, pshHelp})
    EXPECT_FALSE(has(print.visible, id)) << id;
  for (int id : {grp4, cmb4, edt4, IDOK, IDCANCEL}) EXPECT_TRUE(has(print.visible, id)) << id;
  // OK came up by the range group's height: just below the printer group, as the range
  // group was; the dialog lost the same height.
  EXPECT_GT(print.ok.top, print.printer.bottom);
  EXPECT_LT(print.ok.top, print.printer.bottom + 4 * print.gap6);
  EXPECT_NEAR(print.gap6, print.client.bottom - print.ok.bottom, 1);
  EXPECT_EQ(1, canvas_->pageSetups);
  EXPECT_EQ(1, canvas_->printDialogs);
  EXPECT_TRUE(fs::exists(watch.pdf)) << "the page went to the PDF file the dialog named";
}

// ---- The chart picture ---------------------------------------------------------------------

struct BmpFile {
  std::string bytes;
  uint16_t Word(size_t at) const {
    uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  }
  uint32_t Dword(size_t at) const {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  int Width() const { return static_cast<int>(Dword(18)); }
  int Height() const { return static_cast<int>(Dword(22)); }
  // The pixel at (x, y) from the top, as 0x00RRGGBB.
  uint32_t At(int x, int y) const { return Dword(54 + (static_cast<size_t>(Height() - 1 - y) * Width() + x) * 4) & 0xFFFFFF; }
};

TEST_F(CanvasPrintingTest, TheFileNameGetsBmpOnlyWithoutAnExtension) {
  struct Case {
    const char* typed;
    const char* saved;
  } const cases[] = {
      {"week", "week.bmp"},
      {"week.bmp", "week.bmp"},
      {"week.png", "week.png"},
      {"my.charts/week", "my.charts/week.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    canvas_->fileAnswer = (folder_ / c.typed).string();
    CString path;
    ASSERT_EQ(1, canvas_->AskBitmapFileName(path));
    EXPECT_EQ((folder_ / c.saved).string(), std::string(path.GetString()));
  }
  EXPECT_EQ("CurrentChart.bmp", canvas_->fileProposed);
  EXPECT_EQ(std::string((legacykit::GetCurrentDirectoryA() + "\\Data").GetString()), canvas_->fileFolder);
  EXPECT_TRUE(fs::is_directory(fs::current_path() / "Data")) << "the folder is made";
  canvas_->fileAnswer.clear();
  CString path = "kept?";
  EXPECT_EQ(0, canvas_->AskBitmapFileName(path));
  EXPECT_TRUE(path.IsEmpty());
}

TEST_F(CanvasPrintingTest, ThePictureIsTheViewWithCaptionsAndAFrameOnTheClipboardAndInTheFile) {
  CCanvasViewWnd* view = canvas_->GetViewWnd();
  ASSERT_NE(view, nullptr);
  canvas_->RedrawAll();
  // What the picture should show, made here from the back buffer: the pane captions at the
  // canvas's place in the view, and the frame.
  CRect client;
  view->GetClientRect(&client);
  client.bottom -= view->GetScrollBar()->GetBarHeight();
  CClientDC screen(view);
  CBitmap expected;
  ASSERT_TRUE(expected.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  {
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* old = memory.SelectObject(&expected);
    CDC* buffer = view->BeginBackBuffer(view);
    ASSERT_NE(buffer, nullptr);
    memory.BitBlt(0, 0, client.Width(), client.Height(), buffer, 0, 0, SRCCOPY);
    view->EndBackBuffer(buffer, nullptr, CRect());
    const CRect canvasRect = view->GetCanvasRect();
    memory.SetViewportOrg(canvasRect.left, canvasRect.top);
    canvas_->DrawPaneCaptions(&memory);
    memory.SelectObject(old);
  }
  std::vector<uint32_t> want(static_cast<size_t>(client.Width()) * client.Height());
  ASSERT_GT(::GetBitmapBits(static_cast<HBITMAP>(expected.GetSafeHandle()), static_cast<LONG>(want.size() * 4),
                            want.data()),
            0);

  canvas_->fileAnswer = (folder_ / "chart").string();
  Command(CCanvas::ID_SAVE_CHART_BITMAP);
  EXPECT_TRUE(Messages().empty());
  BmpFile file{ReadAll(folder_ / "chart.bmp")};
  ASSERT_GT(file.bytes.size(), 54u);
  EXPECT_EQ("BM", file.bytes.substr(0, 2));
  EXPECT_EQ(file.bytes.size(), file.Dword(2));
  EXPECT_EQ(0u, file.Dword(6));
  EXPECT_EQ(54u, file.Dword(10));
  EXPECT_EQ(40u, file.Dword(14));
  EXPECT_EQ(client.Width(), file.Width());
  EXPECT_EQ(client.Height(), file.Height());
  EXPECT_EQ(32, file.Word(28));
  int wrong = 0;
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x) {
      const bool edge = x == 0 || y == 0 || x == client.Width() - 1 || y == client.Height() - 1;
      const uint32_t w = edge ? 0 : want[static_cast<size_t>(y) * client.Width() + x] & 0xFFFFFF;
      if (file.At(x, y) != w) ++wrong;
    }
  EXPECT_EQ(0, wrong) << "the view's buffer, the captions, a black frame";

  // The clipboard holds the picture as a bitmap, and its DIB is the file's.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
  HANDLE dib = ::GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  const std::string clip(static_cast<const char*>(::GlobalLock(dib)), ::GlobalSize(dib));
  ::GlobalUnlock(dib);
  ::CloseClipboard();
  EXPECT_EQ(file.bytes.size() - 14, clip.size());
  EXPECT_TRUE(file.bytes.compare(14, std::string::npos, clip) == 0) << "the same DIB bytes";
  // A picture of the picture, from the file's DIB.
  BITMAPINFO info{};  // copied out: the header at byte 14 is not aligned
  std::memcpy(&info.bmiHeader, file.bytes.data() + 14, sizeof info.bmiHeader);
  HBITMAP shown = ::CreateDIBitmap(screen.GetSafeHdc(), &info.bmiHeader, CBM_INIT, file.bytes.data() + 54, &info,
                                   DIB_RGB_COLORS);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(platform::test::SaveBitmapToPng(shown, (PeripheryDir() / "chart_picture.png").string()));
  ::DeleteObject(shown);
}

TEST_F(CanvasPrintingTest, AFileThatCannotBeWrittenShowsTheErrorAndLeavesNoFile) {
  fs::create_directories(folder_ / "taken.bmp");
  std::ofstream(folder_ / "plain.txt") << "not a folder";
  const fs::path locked = folder_ / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    const char* name;
    fs::path target;
    bool applies;
  } const cases[] = {
      {"a folder that does not exist", folder_ / "missing" / "chart.bmp", true},
      {"a name that is a folder", folder_ / "taken", true},
      {"a folder that is a file", folder_ / "plain.txt" / "chart.bmp", true},
      {"a folder without write rights", locked / "chart.bmp", ::access(locked.c_str(), W_OK) != 0},
  };
  for (const Case& c : cases) {
    if (!c.applies) continue;  // rights over every folder
    SCOPED_TRACE(c.name);
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    std::vector<std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied))
      before.push_back(entry.path().string());
    canvas_->fileAnswer = c.target.string();
    Command(CCanvas::ID_SAVE_CHART_BITMAP);
    const std::vector<std::string> messages = Messages();
    ASSERT_EQ(1u, messages.size());
    const std::string shown = std::string(widgetlegacy::LoadKitString(CCanvas::kPictureNotSavedString).GetString());
    EXPECT_EQ(0u, messages[0].find(shown));
    EXPECT_NE(std::string::npos, messages[0].find(c.target.filename().string()));
    std::vector<std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied))
      after.push_back(entry.path().string());
    EXPECT_EQ(before, after) << "no file, no temporary file";
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP)) << "the clipboard still gets the picture";
    ::CloseClipboard();
  }
}

}  // namespace
}  // namespace canvas_printing_test
