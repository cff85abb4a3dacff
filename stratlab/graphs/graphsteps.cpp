#include "stratlab/graphs/graphsteps.h"

#include "legacykit.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kNoPrinter = 62500;
constexpr UINT kNoDocument = 62501;
constexpr UINT kNoPage = 62502;
constexpr char kDocumentName[] = "TivTrader System Report > GRAPH";

// The stop box of a string of the resource library.
void ShowFailure(CWnd* pOwner, UINT nStringID) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_OK | MB_ICONSTOP, widgetlegacy::LoadKitString(nStringID));
}

}  // namespace

BOOL graphsteps::RegisterGraphClass(LPCSTR className, bool* pRegistered) {
  if (*pRegistered) return TRUE;
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASS wc{};
  if (!::GetClassInfo(instance, className, &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  *pRegistered = true;
  return TRUE;
}

bool graphsteps::PrintGraphPage(CWnd* pOwner, HDC hdc, const std::function<void(CDC*, int, int)>& draw) {
  if (!hdc) {
    ShowFailure(pOwner, kNoPrinter);
    return false;
  }
  CDC dc;
  dc.Attach(hdc);
  dc.m_bPrinting = TRUE;
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = kDocumentName;
  bool drawn = false;
  if (dc.StartDoc(&info) <= 0) {
    ShowFailure(pOwner, kNoDocument);
  } else if (dc.StartPage() <= 0) {
    ShowFailure(pOwner, kNoPage);
    dc.AbortDoc();
  } else {
    const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
    HGDIOBJ oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(0, 0, width, height);
    dc.SelectObject(static_cast<HBRUSH>(oldBrush));
    draw(&dc, width, height);
    dc.EndPage();
    dc.EndDoc();
    drawn = true;
  }
  dc.DeleteDC();
  return drawn;
}

void graphsteps::PaintFromBackBuffer(CWnd& wnd, CBitmap& back) {
  CPaintDC dc(&wnd);
  if (!back.GetSafeHandle()) return;
  CRect box;
  dc.GetClipBox(&box);
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&back);
  dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, box.left, box.top, SRCCOPY);
  mem.SelectObject(old);
}

int graphsteps::ThumbTrackPosition(CScrollBar& bar) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  bar.GetScrollInfo(&info, SIF_TRACKPOS);
  return info.nTrackPos;
}
