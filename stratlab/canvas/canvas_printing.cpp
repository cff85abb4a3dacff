// Printing, page setup and the chart picture. The print lays the canvas out once more on
// the printer page and puts the screen layout back afterwards; the picture is the view's
// back buffer with the pane captions and a frame, left on the clipboard and written as a
// BMP file:
//   offset 0  2 bytes  "BM"
//          2  4        file size (the DIB's + 14)
//          6  4        0
//         10  4        54: the pixels follow a 40-byte header without colour table
//         14  ...      the DIB: BITMAPINFOHEADER, then the rows bottom-up, 4-byte aligned
// Margins in [Print_Setup] are hundredths of a millimetre; the page layout takes each as
// m / 100 + 1 printer pixels, as the chart always has.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "platform/afxcdlg.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/shlobj.h"
#include "platform/winclipboard.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"
#include "widgetlegacy/common.h"

namespace {

constexpr char kPageSettingsFile[] = ".\\TivCanvas.ini";
constexpr char kPageSection[] = "Print_Setup";
// One of these bits in the printer's status is enough to refuse the print; the job bits below
// count only for a job that is being printed.
constexpr DWORD kPrinterFaults = PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_PAPER_OUT |
                                 PRINTER_STATUS_PAPER_PROBLEM | PRINTER_STATUS_OFFLINE |
                                 PRINTER_STATUS_OUTPUT_BIN_FULL | PRINTER_STATUS_NOT_AVAILABLE |
                                 PRINTER_STATUS_NO_TONER | PRINTER_STATUS_OUT_OF_MEMORY | PRINTER_STATUS_DOOR_OPEN;
constexpr DWORD kJobFaults = JOB_STATUS_ERROR | JOB_STATUS_OFFLINE | JOB_STATUS_PAPEROUT | JOB_STATUS_BLOCKED_DEVQ;
// Pins both masks, so a flag added or dropped by accident stops the build. For the jobs: 0x2 +
// 0x20 + 0x40 + 0x200 = 0x262.
static_assert(kPrinterFaults == 0x6418DA && kJobFaults == 0x262);
// Dialog controls the hooks hide: the sample page, the paper and orientation groups of the
// page setup dialog; the print range group of the print dialog.
constexpr int kSamplePage = 1080;
constexpr int kPaperGroup = 1073;
// The same id serves both hooks: the orientation group in the page setup dialog, the range group
// in the print dialog.
constexpr int kFirstGroup = 1072;

// What the print changes of the screen layout, kept from BeginPrintLayout to EndPrintLayout.
struct CanvasPrintSave {
  // Set by BeginPrintLayout and cleared by EndPrintLayout. While it is false, GetPrintRect gives
  // an empty rectangle and EndPrintLayout does nothing.
  bool active = false;
  // The page less its margins, in printer pixels with the top-left at 0; the frame is drawn around
  // it.
  CRect printable;
  CRect canvas;
  double spacing = 0.0;
  int firstIndex = 0, lastIndex = 0;
  LONGLONG firstStamp = 0, lastStamp = 0;
};
// One record for the whole process, so a print layout has to be ended before another canvas begins
// one.
CanvasPrintSave g_CanvasPrintSave;

struct PageMargins {
  LONG left, top, right, bottom;
};

// nDefault stands in for a margin the settings file does not hold: the setup dialog passes 1000
// (10 mm), the print layout 0.
PageMargins ReadMargins(int nDefault) {
  legacykit::CProfile profile(kPageSettingsFile, kPageSection);
  return {profile.GetProfileLong("LeftMargin", nDefault), profile.GetProfileLong("TopMargin", nDefault),
          profile.GetProfileLong("RightMargin", nDefault), profile.GetProfileLong("BottomMargin", nDefault)};
}

void ShowPrintMessage(CWnd* pOwner, LPCSTR lpszText) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_OK | MB_ICONERROR, lpszText);
}

// A control's rectangle in its dialog's client coordinates.
CRect ChildRect(HWND hDlg, HWND hChild) {
  CRect rect;
  ::GetWindowRect(hChild, &rect);
  ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// A positive dy moves the control up; its size and its place in the child order stay.
void MoveChildBy(HWND hDlg, HWND hChild, int dy) {
  const CRect rect = ChildRect(hDlg, hChild);
  ::SetWindowPos(hChild, nullptr, rect.left, rect.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Takes dy off the bottom and leaves the dialog where it stands; the height does not fall below 1.
void ShortenDialog(HWND hDlg, int dy) {
  CRect rect;
  ::GetWindowRect(hDlg, &rect);
  ::SetWindowPos(hDlg, nullptr, 0, 0, rect.Width(), std::max(1, rect.Height() - dy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Looks for a dot in the last path part alone: data.v1\chart becomes data.v1\chart.bmp, while
// data\chart.png stays as it is. Without a separator slash is -1 and the whole string is searched.
CString WithBitmapExtension(const CString& strPath) {
  const int slash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
  return strPath.Mid(slash + 1).Find('.') < 0 ? strPath + ".bmp" : strPath;
}

}  // namespace

// ---- Page setup --------------------------------------------------------------------------

INT_PTR CCanvas::RunPageSetupDialog(CPageSetupDialog& dialog) { return dialog.DoModal(); }
INT_PTR CCanvas::RunPrintDialog(CPrintDialog& dialog) { return dialog.DoModal(); }

void CCanvas::OnFilePageSetup() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  CPageSetupDialog dialog(PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_DISABLEPAGEPAINTING, this);
  PRINTDLG defaults{};
  defaults.lStructSize = sizeof defaults;
  // Without a default printer the handles stay null, which leads to the "not connected" message
  // below.
  if (app->GetPrinterDeviceDefaults(&defaults)) {
    dialog.m_psd.hDevMode = defaults.hDevMode;
    dialog.m_psd.hDevNames = defaults.hDevNames;
  }
  dialog.m_psd.Flags |= PSD_ENABLEPAGESETUPHOOK;
  dialog.m_psd.lpfnPageSetupHook = &CCanvas::PageSetupDlgHook;
  // Same unit as PSD_INHUNDREDTHSOFMILLIMETERS above, so the values pass between file and dialog
  // unconverted.
  const PageMargins margins = ReadMargins(1000);
  dialog.m_psd.rtMargin = CRect(margins.left, margins.top, margins.right, margins.bottom);
  auto* mode = dialog.m_psd.hDevMode ? static_cast<DEVMODE*>(::GlobalLock(dialog.m_psd.hDevMode)) : nullptr;
  if (!mode) {
    legacykit::ScreenMsgBox(4, kPrinterNotConnectedString, this, MB_OK | MB_ICONERROR);
    return;
  }
  legacykit::CProfile profile(kPageSettingsFile, kPageSection);
  mode->dmOrientation = static_cast<short>(profile.GetProfileIntA("Orientation", DMORIENT_PORTRAIT));
  // A DEVMODE member counts only when its bit in dmFields is set.
  mode->dmFields |= DM_ORIENTATION;
  ::GlobalUnlock(dialog.m_psd.hDevMode);
  // Cancel leaves the settings file and the selected printer as they were.
  if (RunPageSetupDialog(dialog) != IDOK) return;
  // The dialog replaced the blocks it was lent.
  app->SelectPrinter(dialog.m_psd.hDevNames, dialog.m_psd.hDevMode, FALSE);
  const RECT& chosen = dialog.m_psd.rtMargin;
  profile.WriteProfileLong("LeftMargin", chosen.left);
  profile.WriteProfileLong("TopMargin", chosen.top);
  profile.WriteProfileLong("RightMargin", chosen.right);
  profile.WriteProfileLong("BottomMargin", chosen.bottom);
  // Locked anew through the handle the dialog left, because the block locked before it ran may be
  // gone. The orientation is read from there.
  if (auto* written = static_cast<DEVMODE*>(::GlobalLock(dialog.m_psd.hDevMode))) {
    profile.WriteProfileInt("Orientation", written->dmOrientation);
    ::GlobalUnlock(dialog.m_psd.hDevMode);
  }
}

// Works once, when the dialog is initialised, and hands other messages back with 0. It hides the
// controls from the sample page up to the paper group, moves the rest up and shortens the dialog
// by the same amount.
UINT_PTR CALLBACK CCanvas::PageSetupDlgHook(HWND hDlg, UINT nMessage, WPARAM, LPARAM) {
  if (nMessage != WM_INITDIALOG) return 0;
  HWND sample = ::GetDlgItem(hDlg, kSamplePage), paper = ::GetDlgItem(hDlg, kPaperGroup);
  HWND orientation = ::GetDlgItem(hDlg, kFirstGroup);
  // If one of the three controls is not found, the dialog keeps its stock layout.
  if (!sample || !paper || !orientation) return 1;
  // The paper group comes up to where the sample page began, less the gap it keeps below.
  const CRect paperRect = ChildRect(hDlg, paper), orientationRect = ChildRect(hDlg, orientation);
  // With the paper group from 200 to 280 and the orientation group starting at 290, freed is 200 +
  // (280 - 290) = 190: the paper group moves to 10, which is the gap between the two groups.
  const int freed = paperRect.top + (paperRect.bottom - orientationRect.top);
  int stage = 0;  // 0 before the sample page, 1 hiding, 2 moving
  // The stages rely on the order of the children, and moving keeps that order, so the walk is not
  // disturbed by it.
  for (HWND child = ::GetWindow(hDlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == sample) stage = 1;
    if (child == paper) stage = 2;
    if (stage == 1) ::ShowWindow(child, SW_HIDE);
    if (stage == 2) MoveChildBy(hDlg, child, freed);
  }
  ShortenDialog(hDlg, freed);
  return 1;
}

// Hides the range group with what follows it up to OK, and whatever comes after Cancel. OK and
// Cancel then move up by the height of the group.
UINT_PTR CALLBACK CCanvas::PrintDlgHook(HWND hDlg, UINT nMessage, WPARAM, LPARAM) {
  if (nMessage != WM_INITDIALOG) return 0;
  HWND range = ::GetDlgItem(hDlg, kFirstGroup), ok = ::GetDlgItem(hDlg, IDOK), cancel = ::GetDlgItem(hDlg, IDCANCEL);
  if (!range || !ok || !cancel) return 1;
  const int freed = ChildRect(hDlg, range).Height();
  int stage = 0;  // 0 before the range group, 1 hiding, 2 the buttons, 3 hiding after Cancel
  for (HWND child = ::GetWindow(hDlg, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (child == range) stage = 1;
    if (child == ok && stage < 2) stage = 2;
    if (stage == 1 || stage == 3) ::ShowWindow(child, SW_HIDE);
    // Tested after the hiding step, so Cancel itself stays visible and hiding starts with the next
    // child.
    if (child == cancel) stage = 3;
  }
  MoveChildBy(hDlg, ok, freed);
  MoveChildBy(hDlg, cancel, freed);
  ShortenDialog(hDlg, freed);
  return 1;
}

// ---- Printing ------------------------------------------------------------------------------

int CCanvas::GetPrinterJobs(HANDLE hPrinter, JOB_INFO_2** ppJobs, DWORD* pCount, DWORD* pStatus) {
  *ppJobs = nullptr;
  *pCount = 0;
  // Both queries run twice, first without a buffer to learn the size, then with a block of that
  // size, because the records carry their strings behind them.
  DWORD need = 0;
  ::GetPrinter(hPrinter, 2, nullptr, 0, &need);
  if (need == 0) return 0;
  auto* info = static_cast<PRINTER_INFO_2*>(std::malloc(need));
  if (!info) return 0;
  if (!::GetPrinter(hPrinter, 2, reinterpret_cast<LPBYTE>(info), need, &need)) {
    std::free(info);
    return 0;
  }
  *pStatus = info->Status;
  std::free(info);
  DWORD returned = 0;
  need = 0;
  // An empty queue succeeds without needing a buffer: the result is 1 with a count of 0 and no
  // block. A size of 0 after a failed call is an error.
  if (::EnumJobs(hPrinter, 0, 0xFFFFFFFF, 2, nullptr, 0, &need, &returned) && need == 0) return 1;
  if (need == 0) return 0;
  // On success the block goes to the caller, who releases it with std::free. The strings of the
  // jobs lie in the same block, so one free covers them.
  auto* jobs = static_cast<JOB_INFO_2*>(std::malloc(need));
  if (!jobs) return 0;
  if (!::EnumJobs(hPrinter, 0, 0xFFFFFFFF, 2, reinterpret_cast<LPBYTE>(jobs), need, &need, &returned)) {
    std::free(jobs);
    return 0;
  }
  *ppJobs = jobs;
  *pCount = returned;
  return 1;
}

// Gives 0 also when the printer or its queue cannot be read, so OnFilePrint then goes on to the
// dialog.
int CCanvas::PrinterHasErrorJob(HANDLE hPrinter) {
  JOB_INFO_2* jobs = nullptr;
  DWORD count = 0, status = 0;
  if (!GetPrinterJobs(hPrinter, &jobs, &count, &status)) return 0;
  int fault = (status & kPrinterFaults) ? 1 : 0;
  // A job counts when it is printing and has a fault: printing with paper out (0x10 + 0x40) does,
  // paper out on a waiting job does not.
  for (DWORD i = 0; i < count; ++i)
    if ((jobs[i].Status & JOB_STATUS_PRINTING) && (jobs[i].Status & kJobFaults)) fault = 1;
  std::free(jobs);
  return fault;
}

// Checks the default printer first, then shows the dialog, opens the document and its single page,
// and has BeginPrintLayout draw the canvas on it. A failure on the way ends with a message and no
// page.
void CCanvas::OnFilePrint() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  CPrintDialog dialog(FALSE, PD_NOPAGENUMS | PD_SHOWHELP | PD_HIDEPRINTTOFILE, this);
  // Filled before the dialog is shown, so that the device name can be asked for below.
  app->GetPrinterDeviceDefaults(&dialog.m_pd);
  dialog.m_pd.Flags |= PD_ENABLEPRINTHOOK;
  // The hook finds the controls by the ids of the stock template, so no other template may be in
  // use.
  dialog.m_pd.Flags &= ~(PD_ENABLEPRINTTEMPLATE | PD_ENABLEPRINTTEMPLATEHANDLE);
  dialog.m_pd.lpfnPrintHook = &CCanvas::PrintDlgHook;
  CString name = dialog.GetDeviceName();
  HANDLE printer = nullptr;
  PRINTER_DEFAULTS access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (name.IsEmpty() || !::OpenPrinter(name.GetBuffer(), &printer, &access)) {
    legacykit::ScreenMsgBox(5, 0, this, MB_OK, "프린터 정보를 얻어올 수 없습니다.", AfxGetAppName());
    return;
  }
  // The handle is closed before the result is looked at, which covers both ways on.
  const int fault = PrinterHasErrorJob(printer);
  ::ClosePrinter(printer);
  if (fault) {
    legacykit::ScreenMsgBox(5, 0, this, MB_OK, "현재 프린터를 출력할 수 없습니다.", AfxGetAppName());
    return;
  }
  if (RunPrintDialog(dialog) != IDOK) return;
  // The dialog replaced the blocks it was lent.
  app->SelectPrinter(dialog.m_pd.hDevNames, dialog.m_pd.hDevMode, FALSE);
  HDC hdc = dialog.GetPrinterDC();
  if (!hdc) {
    ShowPrintMessage(this, "Printer is Not Install");
    return;
  }
  CDC dc;
  dc.Attach(hdc);
  // DrawPaneCaptions asks IsPrinting to tell the page from a screen context.
  dc.m_bPrinting = TRUE;
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = "SystemChart";
  // Both start calls report success with a value above 0. Once the document is open a failed page
  // must abort it; before that there is nothing to abort.
  if (dc.StartDoc(&info) <= 0) {
    ShowPrintMessage(this, "Printer wouldn't initalize");
  } else if (dc.StartPage() <= 0) {
    ShowPrintMessage(this, "Could not start page");
    dc.AbortDoc();
  } else {
    // This lays out and also draws. The screen layout is put back before the page is closed, as
    // the drawing is done by then.
    BeginPrintLayout(&dc);
    EndPrintLayout();
    dc.EndPage();
    dc.EndDoc();
  }
  // Reached from all three branches; the context was attached above and is released here.
  dc.DeleteDC();
}

CRect CCanvas::GetPrintRect() { return g_CanvasPrintSave.active ? g_CanvasPrintSave.printable : CRect(); }

// Replaces the canvas font by one sized for the printer. EndPrintLayout has CreateCanvasFont make
// the screen's font again.
void CCanvas::CreatePrintFont(CDC* pDC) {
  const float scale = static_cast<float>(pDC->GetDeviceCaps(LOGPIXELSY)) / 300.0f;
  const LOGFONT font =
      GetCanvasLogFont(static_cast<LONG>(scale * static_cast<float>(m_CanvasProperty.font.FontSize) * -23.0f));
  auto* made = new CFont;
  // On failure the present font stays in use, which is why it is deleted only after this
  // succeeded.
  if (!made->CreatePointFontIndirect(&font, pDC)) {
    delete made;
    return;
  }
  delete m_pCanvasFont;
  m_pCanvasFont = made;
}

void CCanvas::DrawPrintFrame(CDC* pDC) {
  const CRect& rect = g_CanvasPrintSave.printable;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = pDC->SelectObject(&pen);
  CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
  const CPoint origin = pDC->GetViewportOrg();
  // Moves the frame one pixel up and left of the drawing: with an origin of 2 its corner falls on
  // pixel 1 and the panes begin on 2. Rectangle leaves out its right and bottom edge, hence the +
  // 1.
  pDC->SetViewportOrg(origin.x - 1, origin.y - 1);
  pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
  pDC->SetViewportOrg(origin);
  // The old objects go back before the local pen is destroyed, since a pen still selected cannot
  // be deleted.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

// Serves the printed page and the chart picture. SaveDC and RestoreDC undo the font and whatever
// else is changed here.
void CCanvas::DrawPaneCaptions(CDC* pDC) {
  if (!pDC) return;
  const int saved = pDC->SaveDC();
  // The printer context has been prepared by BeginPrintLayout; a screen context is prepared here
  // and given the window's own font if it has one.
  if (!pDC->IsPrinting()) {
    PrepareDC(pDC);
    if (CFont* own = GetSafeHwnd() ? GetFont() : nullptr) pDC->SelectObject(own);
  }
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
    static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos))->PaintCaption(pDC, m_CanvasProperty.info.SubTitleKind);
  pDC->RestoreDC(saved);
}

// Saves the screen layout, lays the canvas out on the page and draws it. Must be followed by
// EndPrintLayout. When it returns early nothing has been saved, and EndPrintLayout then does
// nothing.
void CCanvas::BeginPrintLayout(CDC* pDC) {
  if (!pDC || !m_pXPoint || !m_pXAxisPane) return;
  pDC->m_bPrinting = TRUE;
  // Each margin becomes m / 100 + 1 pixels; the rectangle keeps its top-left at 0.
  const PageMargins m = ReadMargins(0);
  const int left = m.left / 100 + 1, top = m.top / 100 + 1, right = m.right / 100 + 1, bottom = m.bottom / 100 + 1;
  CRect printable(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  printable.right -= left + right;
  printable.bottom -= top + bottom;
  // Two pixels go to the frame, and a tiny page still leaves 1. With 2400 pixels across and
  // margins of 1000 on both sides, printable.right is 2400 - 22 = 2378 and the canvas is 2376
  // wide.
  const int width = printable.Width() < 3 ? 1 : printable.right - 2;
  const int height = printable.Height() < 3 ? 1 : printable.bottom - 2;
  CreatePrintFont(pDC);

  CanvasPrintSave& save = g_CanvasPrintSave;
  // The values are saved before the canvas rectangle and the spacing change below; saved later,
  // they would be the page's own.
  save.active = true;
  save.printable = printable;
  save.canvas = m_rcCanvas;
  save.spacing = m_pXPoint->GetBarSpacing();
  m_pXPoint->GetViewIndexRange(save.firstIndex, save.lastIndex);
  const XPOINT_VIEW_BLOCK& view = m_pXPoint->GetView();
  save.firstStamp = view.firstStamp;
  save.lastStamp = view.lastStamp;
  m_rcCanvas = CRect(0, 0, width, height);
  // A page narrower than the screen canvas keeps the screen's spacing.
  const int times = std::max(1, printable.Width()) / std::max(1, save.canvas.Width());
  // Whole multiples only: a page of 2378 pixels over a canvas of 1000 gives 2, so a spacing of 6
  // becomes 12. A page of 800 gives 0, which is raised to 1.
  m_pXPoint->SetBarSpacingRaw(save.spacing * std::max(1, times));

  PrepareDC(pDC);
  pDC->SetBkColor(RGB(255, 255, 255));
  pDC->SetMapMode(MM_TEXT);
  // One pixel further in than the margin, which leaves room for the frame.
  pDC->SetViewportOrg(m.left / 100 + 2, m.top / 100 + 2);
  LayoutPanes(pDC);
  // The width of the axis pane is known only after LayoutPanes, and the positions depend on the
  // fitted bars, so these three steps keep their order.
  m_pXPoint->FitBarsToWidth(m_pXAxisPane->GetChartRect().Width());
  m_pXPoint->RecalcPositions();
  DrawPrintFrame(pDC);
  DrawPaneCaptions(pDC);
  DrawAll(pDC);
}

void CCanvas::EndPrintLayout() {
  CanvasPrintSave& save = g_CanvasPrintSave;
  if (!save.active) return;
  // Cleared before the redraw below, so that GetPrintRect is empty again while the screen is
  // drawn.
  save.active = false;
  m_rcCanvas = save.canvas;
  if (m_pXPoint) {
    // Spacing, index range and date range go back together, before the redraw that uses them.
    m_pXPoint->SetBarSpacingRaw(save.spacing);
    m_pXPoint->SetViewIndexRange(save.firstIndex, save.lastIndex);
    m_pXPoint->SetViewDateRange(save.firstStamp, save.lastStamp);
  }
  CreateCanvasFont();
  RedrawAll();
  CCanvasViewWnd* view = GetViewWnd();
  CHScrollBarExt* bar = view ? view->GetScrollBar() : nullptr;
  if (bar && bar->GetSafeHwnd() && m_pXPoint) bar->SetBarCountText(m_pXPoint->GetVisibleBarCount());
}

// ---- The chart picture ---------------------------------------------------------------------

int CCanvas::AskBitmapFileName(CString& strPath) {
  // The dialog starts in the folder and leaves the process's current directory as it was.
  const CString folder = legacykit::GetCurrentDirectoryA() + "\\Data";
  ::SHCreateDirectoryEx(nullptr, folder, nullptr);
  CFileDialog dialog(FALSE, "bmp", "CurrentChart.bmp", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                     "Bitmap File (*.bmp)|*.bmp|", this);
  dialog.m_ofn.lpstrInitialDir = folder;
  if (RunFileDialog(dialog) != IDOK) {
    // A cancelled dialog leaves an empty path and 0, and OnSaveChartBitmap then saves nothing.
    strPath.Empty();
    return 0;
  }
  strPath = WithBitmapExtension(dialog.GetPathName());
  return 1;
}

void CCanvas::OnSaveChartBitmap() {
  CString path;
  if (!AskBitmapFileName(path)) return;
  SaveChartPicture(path);
}

// Copies the view's back buffer into a new bitmap, then adds the captions and the frame. The
// caller owns the result; it is null without a view, a frame window, a back buffer or a visible
// area.
CBitmap* CCanvas::MakeChartPicture() {
  CCanvasViewWnd* view = GetViewWnd();
  if (!view || !m_pFrame) return nullptr;
  // The picture comes from the back buffer and not from the screen, so the buffer has to be up to
  // date first.
  CatchUpBackBuffer();
  CPoint offset;
  CBitmap* shared = m_pFrame->GetSharedBitmap(view, offset);
  BITMAP format{};
  if (!shared || !shared->GetSafeHandle() || !shared->GetBitmap(&format)) return nullptr;
  CRect client;
  view->GetClientRect(&client);
  CHScrollBarExt* bar = view->GetScrollBar();
  // A visible scroll bar is cut off at the bottom: a view 600 high with a bar of 17 gives a
  // picture of 583.
  if (bar && bar->GetSafeHwnd() && (bar->GetStyle() & WS_VISIBLE)) client.bottom -= bar->GetBarHeight();
  if (client.Width() <= 0 || client.Height() <= 0) return nullptr;
  auto* picture = new CBitmap;
  // Takes planes and bit depth from the back buffer's bitmap; a memory context accepts only a
  // bitmap whose colour format suits it.
  if (!picture->CreateBitmap(client.Width(), client.Height(), format.bmPlanes, format.bmBitsPixel, nullptr)) {
    delete picture;
    return nullptr;
  }
  CClientDC screen(this);
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  CBitmap* old = memory.SelectObject(picture);
  if (CDC* buffer = view->BeginBackBuffer(view)) {
    memory.BitBlt(0, 0, client.Width(), client.Height(), buffer, 0, 0, SRCCOPY);
    view->EndBackBuffer(buffer, nullptr, CRect());
  }
  // The panes' captions where the canvas sits in the view.
  CRect inView(0, 0, 0, 0);
  if (GetSafeHwnd()) {
    GetWindowRect(&inView);
    view->ScreenToClient(&inView);
  }
  // The captions are drawn in canvas coordinates. A canvas that starts 30 pixels down in the view
  // needs an origin of 30, and the frame below needs 0 again.
  memory.SetViewportOrg(inView.left, inView.top);
  DrawPaneCaptions(&memory);
  memory.SetViewportOrg(0, 0);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = memory.SelectObject(&pen);
  CGdiObject* oldBrush = memory.SelectStockObject(HOLLOW_BRUSH);
  memory.Rectangle(0, 0, client.Width(), client.Height());
  memory.SelectObject(oldBrush);
  memory.SelectObject(oldPen);
  // The bitmap must leave the context before it is returned: GetDIBits and the clipboard need it
  // unselected.
  memory.SelectObject(old);
  return picture;
}

// Builds the whole file in memory; an empty vector means failure.
std::vector<BYTE> CCanvas::BitmapFileBytes(CBitmap* pBitmap) {
  BITMAP format{};
  if (!pBitmap || !pBitmap->GetBitmap(&format) || format.bmWidth <= 0 || format.bmHeight <= 0) return {};
  BITMAPINFOHEADER head{};
  head.biSize = sizeof head;
  head.biWidth = format.bmWidth;
  // A positive height stands for rows stored bottom-up.
  head.biHeight = format.bmHeight;
  head.biPlanes = 1;
  head.biBitCount = 32;
  head.biCompression = BI_RGB;
  // At four bytes a pixel the rows are aligned without padding. A picture of 800 by 500 has a
  // stride of 3200, 1600000 bytes of pixels and a file of 1600054 bytes.
  const size_t stride = static_cast<size_t>(format.bmWidth) * 4;
  head.biSizeImage = static_cast<DWORD>(stride * format.bmHeight);
  const size_t dib = sizeof head + head.biSizeImage;
  std::vector<BYTE> bytes(sizeof(BITMAPFILEHEADER) + dib);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(bytes.size());
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof head;
  std::memcpy(bytes.data(), &file, sizeof file);
  // The header at byte 14 is not aligned for the call: it is filled in a record of its own.
  BITMAPINFO info{};
  info.bmiHeader = head;
  CClientDC screen(nullptr);
  // The call converts from the bitmap's own depth to 32 bits and writes the pixels straight to
  // their place at offset 54. Fewer rows than asked for count as failure.
  if (::GetDIBits(screen.GetSafeHdc(), static_cast<HBITMAP>(pBitmap->GetSafeHandle()), 0,
                  static_cast<UINT>(format.bmHeight), bytes.data() + file.bfOffBits, &info,
                  DIB_RGB_COLORS) != format.bmHeight)
    return {};
  // Copied after the call, because GetDIBits may fill in fields of the header.
  std::memcpy(bytes.data() + sizeof file, &info.bmiHeader, sizeof info.bmiHeader);
  return bytes;
}

int CCanvas::SaveChartPicture(const CString& strPath) {
  CBitmap* picture = MakeChartPicture();
  if (!picture) return 0;
  // Read before the clipboard gets the bitmap, as the handle belongs to the system from then on.
  const std::vector<BYTE> bytes = BitmapFileBytes(picture);
  // The clipboard takes the bitmap.
  if (::OpenClipboard(GetSafeHwnd())) {
    ::EmptyClipboard();
    // Detach keeps the delete below from destroying a bitmap the clipboard now owns. If the
    // clipboard refuses it, the handle stays attached and goes with the object.
    if (::SetClipboardData(CF_BITMAP, picture->GetSafeHandle())) picture->Detach();
    ::CloseClipboard();
  }
  delete picture;
  // The result speaks for the file alone: the picture may be on the clipboard even when this fails
  // and 0 is returned.
  const bool written =
      !bytes.empty() &&
      platform::WriteFileAtomically(platform::ResolvePath(strPath),
                                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!written) {
    CString text = widgetlegacy::LoadKitString(kPictureNotSavedString);
    text += "\n" + strPath;
    legacykit::ScreenMsgBox(5, 0, this, MB_OK | MB_ICONSTOP, text);
    return 0;
  }
  return 1;
}
