// The list control printer: direct print jobs and page-wise printing for views.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/afxcdlg.h"
#include "platform/afxext.h"
#include "platform/commdlg.h"
#include "platform/winglobal.h"
#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

namespace {

const int kMargin = 180;
const int kTop = 100;

// Copies at most size - 1 bytes, never splitting a multibyte character.
void CopyBounded(char* dst, size_t size, const char* src) {
  size_t n = 0;
  if (src != nullptr) {
    for (const char* p = src; *p != 0;) {
      const char* next = ::CharNext(p);
      size_t len = (size_t)(next - p);
      if (len == 0 || n + len > size - 1) break;
      std::memcpy(dst + n, p, len);
      n += len;
      p = next;
    }
  }
  dst[n] = 0;
}

CString ItemText(HWND hList, int row, int col) {
  char buffer[256] = {0};
  LVITEMA item{};
  item.iSubItem = col;
  item.pszText = buffer;
  item.cchTextMax = (int)sizeof(buffer);
  ::SendMessage(hList, LVM_GETITEMTEXTA, (WPARAM)row, (LPARAM)&item);
  buffer[255] = 0;
  return buffer;
}

int CharCount(const CString& s) {
  int n = 0;
  for (const char* p = s; *p != 0; p = ::CharNext(p)) n++;
  return n;
}

void Line(HDC hDC, int x1, int y1, int x2, int y2) {
  ::MoveToEx(hDC, x1, y1, nullptr);
  ::LineTo(hDC, x2, y2);
}

// Walks the printed columns from the left margin: draw(c, x, w, first) for each column of some
// width, first for the first of them; a column past nRight (or, truncating, reaching past it)
// ends the walk.
// A screen length in printer pixels along the axis of the device capability given (LOGPIXELSX
// or LOGPIXELSY); -1 without a printer or a screen resolution.
int ScreenToPrinter(HDC hPrinter, int n, int nPixelsPerInch) {
  if (hPrinter == nullptr) return -1;
  HDC screen = ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(screen, nPixelsPerInch);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? ::MulDiv(n, ::GetDeviceCaps(hPrinter, nPixelsPerInch), dpi) : -1;
}

template <class Draw>
void ForEachPrintedColumn(const CUIntArray& widths, int bTruncate, int nRight, Draw draw) {
  int x = kMargin;
  bool first = true;
  for (int c = 0; c < widths.GetSize(); c++) {
    int w = (int)widths[c];
    if ((bTruncate && x + w > nRight) || x > nRight) break;
    if (w > 0) {
      draw(c, x, w, first);
      first = false;
    }
    x += w;
  }
}

}  // namespace

CPrintListCtrl::CPrintListCtrl()
    : m_hList(nullptr),
      m_hPrinterDC(nullptr),
      m_bResize(0),
      m_bPrintHead(1),
      m_bPrintFoot(1),
      m_bTruncate(1),
      m_bColSep(1),
      m_bLineSep(0),
      m_bHeadBk(0),
      m_bFootBk(0),
      m_bLine1(0),
      m_bLine2(0),
      m_nHeadHeight(10),
      m_nFootHeight(10),
      m_nListHeight(10),
      m_nLine1Align(DT_RIGHT),
      m_nLine2Align(DT_RIGHT),
      m_clrHeadBk(RGB(255, 255, 255)),
      m_clrFootBk(RGB(255, 255, 255)),
      m_time{},
      m_hHeadFont(nullptr),
      m_hListFont(nullptr),
      m_hFootFont(nullptr),
      m_nRows(0),
      m_nCols(0),
      m_nLinesPerPage(1),
      m_nPageHeight(0),
      m_nPageWidth(0) {
  std::strcpy(m_szHeadFace, "Arial");
  std::strcpy(m_szFootFace, "Arial");
  std::strcpy(m_szListFace, "Arial");
  m_szLine1[0] = m_szLine2[0] = 0;
  m_hDevMode = ::GlobalAlloc(GHND, sizeof(DEVMODEA));
  if (m_hDevMode != nullptr) {
    auto* dm = static_cast<DEVMODEA*>(::GlobalLock(m_hDevMode));
    if (dm != nullptr) {
      dm->dmSize = (WORD)sizeof(DEVMODEA);
      ::GlobalUnlock(m_hDevMode);
    }
  }
}

CPrintListCtrl::~CPrintListCtrl() {
  DeleteFonts();
  if (m_hPrinterDC != nullptr) ::DeleteDC(m_hPrinterDC);
  if (m_hDevMode != nullptr) ::GlobalFree(m_hDevMode);
}

void CPrintListCtrl::SetHeadFont(const char* lpszFace, int nHeight) {
  CopyBounded(m_szHeadFace, sizeof m_szHeadFace, lpszFace);
  m_nHeadHeight = nHeight;
}

void CPrintListCtrl::SetFootFont(const char* lpszFace, int nHeight) {
  CopyBounded(m_szFootFace, sizeof m_szFootFace, lpszFace);
  m_nFootHeight = nHeight;
}

void CPrintListCtrl::SetListFont(const char* lpszFace, int nHeight) {
  CopyBounded(m_szListFace, sizeof m_szListFace, lpszFace);
  m_nListHeight = nHeight;
}

void CPrintListCtrl::SetHeaderLine1(const char* lpszText, UINT nAlign) {
  m_bLine1 = lpszText != nullptr;
  CopyBounded(m_szLine1, sizeof m_szLine1, lpszText);
  m_nLine1Align = nAlign;
}

void CPrintListCtrl::SetHeaderLine2(const char* lpszText, UINT nAlign) {
  m_bLine2 = lpszText != nullptr;
  CopyBounded(m_szLine2, sizeof m_szLine2, lpszText);
  m_nLine2Align = nAlign;
}

void CPrintListCtrl::PrintHeadBkgnd(int bOn, COLORREF clr) {
  m_bHeadBk = bOn;
  m_clrHeadBk = clr;
}

void CPrintListCtrl::PrintFootBkgnd(int bOn, COLORREF clr) {
  m_bFootBk = bOn;
  m_clrFootBk = clr;
}

int CPrintListCtrl::SetPrinterOrientation(int bLandscape) {
  if (m_hDevMode == nullptr) return 0;
  auto* dm = static_cast<DEVMODEA*>(::GlobalLock(m_hDevMode));
  if (dm == nullptr) return 0;
  dm->dmFields |= DM_ORIENTATION;
  dm->dmOrientation = (short)(bLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
  ::GlobalUnlock(m_hDevMode);
  return 1;
}

int CPrintListCtrl::SetPrinterPaperSize(int nSize) {
  if (m_hDevMode == nullptr) return 0;
  auto* dm = static_cast<DEVMODEA*>(::GlobalLock(m_hDevMode));
  if (dm == nullptr) return 0;
  dm->dmFields |= DM_PAPERSIZE;
  dm->dmPaperSize = (short)nSize;
  ::GlobalUnlock(m_hDevMode);
  return 1;
}

int CPrintListCtrl::PrintSetup(CWnd* pOwner, int bUseDefault) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
  pd.Flags = PD_RETURNDC | PD_DISABLEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION;
  if (bUseDefault)
    pd.Flags |= PD_RETURNDEFAULT;
  else
    pd.hDevMode = m_hDevMode;
  BOOL ok = ::PrintDlgA(&pd);
  if (pd.hDevMode != nullptr && pd.hDevMode != m_hDevMode) ::GlobalFree(pd.hDevMode);
  if (pd.hDevNames != nullptr) ::GlobalFree(pd.hDevNames);
  if (ok && pd.hDC != nullptr) {
    if (m_hPrinterDC != nullptr) ::DeleteDC(m_hPrinterDC);
    m_hPrinterDC = pd.hDC;
    return 1;
  }
  if (::CommDlgExtendedError() != 0)
    ::MessageBoxA(pOwner ? pOwner->GetSafeHwnd() : nullptr, "Print Error!", nullptr, MB_ICONINFORMATION);
  return 0;
}

void CPrintListCtrl::SetDefaultPrinterSettings(CWnd* pOwner) {
  if (m_hPrinterDC != nullptr) ::DeleteDC(m_hPrinterDC);
  m_hPrinterDC = nullptr;
  PrintSetup(pOwner, 1);
}

int CPrintListCtrl::ScreenHeightToPrinterHeight(int n) { return ScreenToPrinter(m_hPrinterDC, n, LOGPIXELSY); }

int CPrintListCtrl::ScreenWidthToPrinterWidth(int n) { return ScreenToPrinter(m_hPrinterDC, n, LOGPIXELSX); }

HWND CPrintListCtrl::Header() const {
  return m_hList ? (HWND)::SendMessage(m_hList, LVM_GETHEADER, 0, 0) : nullptr;
}

BOOL CPrintListCtrl::MakeFonts(HDC) {
  DeleteFonts();
  auto make = [this](const char* face, int height) {
    return ::CreateFontA(ScreenHeightToPrinterHeight(height), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  };
  m_hHeadFont = make(m_szHeadFace, m_nHeadHeight);
  m_hListFont = make(m_szListFace, m_nListHeight);
  m_hFootFont = make(m_szFootFace, m_nFootHeight);
  return m_hHeadFont && m_hListFont && m_hFootFont;
}

void CPrintListCtrl::DeleteFonts() {
  for (HFONT* f : {&m_hHeadFont, &m_hListFont, &m_hFootFont}) {
    if (*f) ::DeleteObject(*f);
    *f = nullptr;
  }
}

void CPrintListCtrl::LayoutColumns(int nExtra) {
  FreeColumns();
  HWND hHeader = Header();
  int cols = hHeader ? (int)::SendMessage(hHeader, HDM_GETITEMCOUNT, 0, 0) : 0;
  int rows = (int)::SendMessage(m_hList, LVM_GETITEMCOUNT, 0, 0);
  HGDIOBJ old = ::SelectObject(m_hPrinterDC, m_hListFont);
  SIZE x{};
  ::GetTextExtentPoint32A(m_hPrinterDC, "X", 1, &x);
  for (int c = 0; c < cols; c++) {
    char title[256] = {0};
    HDITEMA hdi{};
    hdi.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
    hdi.pszText = title;
    hdi.cchTextMax = (int)sizeof(title);
    ::SendMessage(hHeader, HDM_GETITEMA, (WPARAM)c, (LPARAM)&hdi);
    title[255] = 0;
    int width = 0;
    if (hdi.cxy > 0) {
      int longest = CharCount(title);
      for (int r = 0; r < rows; r++) longest = std::max(longest, CharCount(ItemText(m_hList, r, c)));
      width = (longest + nExtra) * x.cx;
    }
    UINT align = (hdi.fmt & HDF_CENTER) ? DT_CENTER : (hdi.fmt & HDF_RIGHT) ? DT_RIGHT : DT_LEFT;
    m_arrWidth.Add((UINT)width);
    m_arrAlign.Add(align);
    m_arrTitle.Add(title);
  }
  ::SelectObject(m_hPrinterDC, old);
  m_nCols = cols;
  m_nRows = rows;
}

void CPrintListCtrl::FreeColumns() {
  m_arrWidth.RemoveAll();
  m_arrAlign.RemoveAll();
  m_arrTitle.RemoveAll();
}

int CPrintListCtrl::DrawHead(HDC hDC, int t, const char* lpszTitle, const char* lpszSubtitle, int nPage) {
  int h = ScreenHeightToPrinterHeight(m_nHeadHeight);
  LOGFONTA lf{};
  ::GetObjectA(m_hHeadFont, sizeof lf, &lf);
  LOGFONTA lfSub = lf, lfTitle = lf;
  lfSub.lfHeight = h + 10;
  lfTitle.lfHeight = 2 * h;
  HFONT hSub = ::CreateFontIndirectA(&lfSub);
  HFONT hTitle = ::CreateFontIndirectA(&lfTitle);
  RECT block{kMargin, t, m_nPageWidth - kMargin, t + 6 * h};
  if (m_bHeadBk) {
    HBRUSH br = ::CreateSolidBrush(m_clrHeadBk);
    ::FillRect(hDC, &block, br);
    ::DeleteObject(br);
  }
  int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  HGDIOBJ oldFont = ::SelectObject(hDC, m_hHeadFont);
  char buffer[64];
  RECT r1{kMargin, t, m_nPageWidth - kMargin, t + h};
  if (!m_bPrintFoot) {
    std::snprintf(buffer, sizeof buffer, "Page : %d", nPage);
    ::DrawTextA(hDC, buffer, -1, &r1, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  } else if (m_bLine1) {
    ::DrawTextA(hDC, m_szLine1, -1, &r1, m_nLine1Align | DT_SINGLELINE | DT_NOPREFIX);
  }
  ::SelectObject(hDC, hTitle);
  RECT r2{kMargin, t + h, m_nPageWidth - kMargin, t + 3 * h};
  ::DrawTextA(hDC, lpszTitle ? lpszTitle : "", -1, &r2, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(hDC, hSub);
  RECT r3{kMargin, t + 4 * h, m_nPageWidth - kMargin, t + 5 * h};
  ::DrawTextA(hDC, lpszSubtitle ? lpszSubtitle : "", -1, &r3, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(hDC, m_hHeadFont);
  RECT r4{kMargin, t + 5 * h, m_nPageWidth - kMargin, t + 6 * h};
  if (!m_bPrintFoot) {
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d  %02d:%02d:%02d", m_time.wDay, m_time.wMonth, m_time.wYear,
                  m_time.wHour, m_time.wMinute, m_time.wSecond);
    ::DrawTextA(hDC, buffer, -1, &r4, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  } else if (m_bLine2) {
    ::DrawTextA(hDC, m_szLine2, -1, &r4, m_nLine2Align | DT_SINGLELINE | DT_NOPREFIX);
  }
  HBRUSH black = (HBRUSH)::GetStockObject(BLACK_BRUSH);
  ::FrameRect(hDC, &block, black);
  ::SelectObject(hDC, oldFont);
  ::SetBkMode(hDC, oldMode);
  ::DeleteObject(hSub);
  ::DeleteObject(hTitle);
  return t + 6 * h + 20;
}

int CPrintListCtrl::DrawColumnTitles(HDC hDC, int t, int nRight) {
  int h = ScreenHeightToPrinterHeight(m_nListHeight);
  HGDIOBJ oldFont = ::SelectObject(hDC, m_hListFont);
  int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  ForEachPrintedColumn(m_arrWidth, m_bTruncate, nRight, [&](int c, int x, int w, bool first) {
    RECT cell{x + 4, t, x + w - 1 - 4, t + h};
    ::DrawTextA(hDC, m_arrTitle[c], -1, &cell, m_arrAlign[c] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (m_bColSep && !first) Line(hDC, x - 2, t, x - 2, t + h + 10);
  });
  HPEN pen = ::CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
  HGDIOBJ oldPen = ::SelectObject(hDC, pen);
  Line(hDC, 0, t + h, m_nPageWidth, t + h);
  ::SelectObject(hDC, oldPen);
  ::DeleteObject(pen);
  ::SetBkMode(hDC, oldMode);
  ::SelectObject(hDC, oldFont);
  return t + h + 10;
}

int CPrintListCtrl::DrawLine(HDC hDC, int nRow, int t, int nRight, int nBottom) {
  int h = ScreenHeightToPrinterHeight(m_nListHeight);
  if (t + h > nBottom) return -1;
  HGDIOBJ oldFont = ::SelectObject(hDC, m_hListFont);
  int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  ForEachPrintedColumn(m_arrWidth, m_bTruncate, nRight, [&](int c, int x, int w, bool first) {
    RECT cell{x + 4, t, x + w - 4, t + h};
    ::DrawTextA(hDC, ItemText(m_hList, nRow, c), -1, &cell, m_arrAlign[c] | DT_SINGLELINE | DT_NOPREFIX);
    if (m_bColSep && !first) Line(hDC, x - 2, t, x - 2, t + h + 6);
  });
  if (m_bLineSep) Line(hDC, 0, t + h + 3, nRight, t + h + 3);
  ::SetBkMode(hDC, oldMode);
  ::SelectObject(hDC, oldFont);
  return t + h + 6;
}

void CPrintListCtrl::DrawFoot(HDC hDC, int nPage) {
  int fh = ScreenHeightToPrinterHeight(m_nFootHeight) + 4;
  HGDIOBJ oldFont = ::SelectObject(hDC, m_hFootFont);
  int oldMode = ::SetBkMode(hDC, TRANSPARENT);
  int bottom = m_nPageHeight - kTop;
  RECT box{m_nPageWidth / 2, bottom - fh, m_nPageWidth - kMargin, bottom};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Page : %d", nPage);
  ::DrawTextA(hDC, buffer, -1, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  ::SetBkMode(hDC, oldMode);
  ::SelectObject(hDC, oldFont);
}

int CPrintListCtrl::Print(CWnd* pOwner, const char* lpszTitle, const char* lpszSubtitle, int bUseDefault) {
  if (m_hPrinterDC == nullptr && !PrintSetup(pOwner, bUseDefault)) return 0;
  if (m_hPrinterDC == nullptr || m_hList == nullptr || Header() == nullptr) return 0;
  ::GetLocalTime(&m_time);
  if (!MakeFonts(m_hPrinterDC)) {
    DeleteFonts();
    return 0;
  }
  HDC hDC = m_hPrinterDC;
  m_nPageWidth = ::GetDeviceCaps(hDC, HORZRES);
  m_nPageHeight = ::GetDeviceCaps(hDC, VERTRES);
  LayoutColumns(0);
  DOCINFOA di{};
  di.cbSize = sizeof di;
  di.lpszDocName = lpszTitle ? lpszTitle : "";
  if (::StartDocA(hDC, &di) <= 0) {
    DeleteFonts();
    FreeColumns();
    return 0;
  }
  int page = 0;
  int t = 0, bottom = 0;
  bool pageOpen = false;
  for (int r = 0; r < m_nRows; r++) {
    for (int attempt = 0; attempt < 2; attempt++) {
      if (!pageOpen) {
        ::StartPage(hDC);
        pageOpen = true;
        page++;
        t = kTop;
        if (m_bPrintHead) t = DrawHead(hDC, t, lpszTitle, lpszSubtitle, page);
        t = DrawColumnTitles(hDC, t, m_nPageWidth);
        bottom = m_nPageHeight - kTop;
        if (m_bPrintFoot) {
          DrawFoot(hDC, page);
          bottom -= ScreenHeightToPrinterHeight(m_nFootHeight) + 4 + 10;
        }
      }
      int next = DrawLine(hDC, r, t, m_nPageWidth, bottom);
      if (next >= 0) {
        t = next;
        break;
      }
      ::EndPage(hDC);
      pageOpen = false;
      // A row taller than an empty page is left out rather than retried forever.
    }
  }
  if (pageOpen) ::EndPage(hDC);
  ::EndDoc(hDC);
  DeleteFonts();
  FreeColumns();
  return 1;
}

int CPrintListCtrl::OnPreparePrinting(CPrintInfo*, const char* lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (m_hList == nullptr || Header() == nullptr) return 0;
  HWND hHeader = Header();
  int cols = (int)::SendMessage(hHeader, HDM_GETITEMCOUNT, 0, 0);
  if (m_bResize)
    for (int c = 0; c < cols; c++) ::SendMessage(m_hList, LVM_SETCOLUMNWIDTH, (WPARAM)c, LVSCW_AUTOSIZE_USEHEADER);
  m_nCols = cols;
  m_nRows = (int)::SendMessage(m_hList, LVM_GETITEMCOUNT, 0, 0);
  ::GetLocalTime(&m_time);
  return 1;
}

void CPrintListCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  m_hPrinterDC = pDC->m_hAttribDC;
  MakeFonts(m_hPrinterDC);
  m_nPageWidth = ::GetDeviceCaps(m_hPrinterDC, HORZRES);
  m_nPageHeight = ::GetDeviceCaps(m_hPrinterDC, VERTRES);
  LayoutColumns(1);
  int listH = ScreenHeightToPrinterHeight(m_nListHeight);
  int height = m_nPageHeight;
  if (m_bPrintFoot) height -= ScreenHeightToPrinterHeight(m_nFootHeight) + 4 + 10;
  int head = m_bPrintHead ? 4 * ScreenHeightToPrinterHeight(m_nHeadHeight) + 20 : 0;
  int lines = (height - listH - head - 10) / std::max(1, listH + 6);
  m_nLinesPerPage = std::max(1, lines);  // at least one row a page, even on a tiny page
  if (pInfo != nullptr) {
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage((UINT)(m_nRows / m_nLinesPerPage + 1));
  }
}

void CPrintListCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!m_hHeadFont || !m_hListFont || !m_hFootFont) {
    DeleteFonts();
    return;
  }
  HDC hDC = pDC->m_hDC;
  int page = pInfo ? (int)pInfo->m_nCurPage : 1;
  int t = DrawColumnTitles(hDC, kTop, m_nPageWidth);
  int bottom = m_nPageHeight;
  if (m_bPrintFoot) {
    int fh = ScreenHeightToPrinterHeight(m_nFootHeight) + 4;
    HGDIOBJ oldFont = ::SelectObject(hDC, m_hFootFont);
    RECT box{m_nPageWidth / 2, m_nPageHeight - fh, m_nPageWidth - kMargin, m_nPageHeight};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Page : %d", page);
    int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    ::DrawTextA(hDC, buffer, -1, &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    ::SetBkMode(hDC, oldMode);
    ::SelectObject(hDC, oldFont);
    bottom = m_nPageHeight - fh - 10;
  }
  int first = (page - 1) * m_nLinesPerPage;
  int last = std::min(m_nRows, page * m_nLinesPerPage);
  for (int r = first; r < last; r++) {
    int next = DrawLine(hDC, r, t, m_nPageWidth, bottom);
    if (next < 0) break;
    t = next;
  }
}

void CPrintListCtrl::OnEndPrinting(CDC*, CPrintInfo*) {
  DeleteFonts();
  FreeColumns();
  m_hPrinterDC = nullptr;
}

}  // namespace widgetlegacy
