// The program-wide list of the strategies' pop-up windows: their class, the cascade they open
// in, and the operations that open, close, show, hide and notify them.
#include "autopanel/popupwnds.h"
#include "plotwindows/spotstratlabchart.h"

namespace popuplist {

// Item 0 the chart windows' caption, item 1 the grid windows'.
const char kKindCaptions[] = "티브스팟 차트객체|티브스팟 그리드객체";

struct PopupList {
  CPtrArray entries;  // SPOT_POPUP_ENTRY*, owned, in creation order
  int nNextId = 0;
  int nCascade = 0;
};

PopupList& List() {
  static PopupList list;
  return list;
}

SPOT_POPUP_ENTRY* At(INT_PTR i) { return static_cast<SPOT_POPUP_ENTRY*>(List().entries[i]); }

bool KindMatches(int nEntryKind, int nKind) { return (nKind != 0 && nKind != 1) || nEntryKind == nKind; }

void CloseEntry(INT_PTR i) {
  SPOT_POPUP_ENTRY* entry = At(i);
  List().entries.RemoveAt(i);
  if (entry->pWnd != nullptr) {
    if (::IsWindow(entry->pWnd->GetSafeHwnd())) entry->pWnd->SendMessage(WM_CLOSE);
    if (::IsWindow(entry->pWnd->GetSafeHwnd())) entry->pWnd->DestroyWindow();
    delete entry->pWnd;
  }
  delete entry;
}

CRect Placement() {
  CRect rect(0, 0, autopanel::kPopupWidth, autopanel::kPopupHeight);
  PopupList& list = List();
  if (list.entries.GetSize() == 0) {
    list.nNextId = 0;
    list.nCascade = 0;
    return rect;
  }
  const int step = ::GetSystemMetrics(SM_CYBORDER) + ::GetSystemMetrics(SM_CYCAPTION);
  if (step <= 0) return rect;
  const int across = (::GetSystemMetrics(SM_CXSCREEN) - autopanel::kPopupWidth) / step;
  const int down = (::GetSystemMetrics(SM_CYSCREEN) - autopanel::kPopupHeight) / step;
  const int n = across >= list.nCascade && down >= list.nCascade ? list.nCascade : 0;
  list.nCascade = n + 1;
  rect.OffsetRect(step * (n + 1), step * (n + 1));
  return rect;
}

CString NameOf(const char* pszTitle) {
  CString title = pszTitle != nullptr ? pszTitle : "";
  const int mark = title.Find("] - ");
  return mark >= 0 ? title.Mid(mark + 4) : title;
}

}  // namespace popuplist

void autopanel::RegisterPopupClass() {
  WNDCLASS wc{};
  if (::GetClassInfo(AfxGetInstanceHandle(), TIV_SPOT_POPUP_CLASS, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hIcon = nullptr;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = TIV_SPOT_POPUP_CLASS;
  AfxRegisterClass(&wc);
}

int autopanel::OpenPopupWnd(CWnd* pParent, POPUP_WND_REQ* pReq) {
  if (pReq == nullptr || (pReq->nWindowKind != 0 && pReq->nWindowKind != 1)) return 0;
  RegisterPopupClass();
  const int kind = pReq->nWindowKind;
  CWnd* window = nullptr;
  CSpotGridWnd* grid = nullptr;
  CTivSpotStratlabChart* chart = nullptr;
  if (kind == 1) window = grid = new CSpotGridWnd;
  else window = chart = new CTivSpotStratlabChart;
  try {
    const CRect rect = popuplist::Placement();
    CString caption;
    AfxExtractSubString(caption, popuplist::kKindCaptions, kind, '|');
    if (!window->CreateEx(WS_EX_TOOLWINDOW, TIV_SPOT_POPUP_CLASS, caption,
                          WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_THICKFRAME, rect, pParent, 0)) {
      delete window;
      return 0;
    }
    int result = 0;
    if (grid != nullptr) {
      result = grid->BuildGrid(static_cast<const SPOT_GRID_REQ*>(pReq->pRequest));
      grid->SetTitle(pReq->pszTitle);
      pReq->pCreated = grid;
    } else {
      result = chart->SetChart(reinterpret_cast<LONG_PTR>(pReq->pRequest));
      chart->SetWindowTitleBar(pReq->pszTitle);
    }
    if (result == 0) {
      // Only working windows are listed.
      pReq->pCreated = nullptr;
      if (::IsWindow(window->GetSafeHwnd())) window->DestroyWindow();
      delete window;
      return 0;
    }
    auto* entry = new SPOT_POPUP_ENTRY;
    entry->nKind = kind;
    entry->pHost = pReq->pHost;
    entry->strName = popuplist::NameOf(pReq->pszTitle);
    entry->nId = popuplist::List().nNextId++;
    entry->pWnd = window;
    popuplist::List().entries.Add(entry);
    return 1;
  } catch (...) {
    pReq->pCreated = nullptr;
    if (::IsWindow(window->GetSafeHwnd())) window->DestroyWindow();
    delete window;
    return 0;
  }
}

int autopanel::ClosePopupWnds(POPUP_WND_REQ* pReq) {
  if (pReq == nullptr) return 0;
  for (INT_PTR i = popuplist::List().entries.GetSize() - 1; i >= 0; --i)
    if (popuplist::At(i)->pHost == pReq->pHost) popuplist::CloseEntry(i);
  return 0;
}

void autopanel::CloseAllPopupWnds() {
  for (INT_PTR i = popuplist::List().entries.GetSize() - 1; i >= 0; --i) popuplist::CloseEntry(i);
}

int autopanel::SendToPopupWnds(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPtrArray& entries = popuplist::List().entries;
  if (entries.GetSize() == 0) return 0;
  for (INT_PTR i = entries.GetSize() - 1; i >= 0; --i) {
    CWnd* window = popuplist::At(i)->pWnd;
    if (window != nullptr && ::IsWindow(window->GetSafeHwnd())) window->SendMessage(message, wParam, lParam);
  }
  return 1;
}

void autopanel::GetPopupWnds(CPtrArray& arEntries, CWrapSpotWnd* pHost, int nKind) {
  arEntries.RemoveAll();
  const CPtrArray& entries = popuplist::List().entries;
  for (INT_PTR i = entries.GetSize() - 1; i >= 0; --i) {
    SPOT_POPUP_ENTRY* entry = popuplist::At(i);
    if (entry->pHost == pHost && popuplist::KindMatches(entry->nKind, nKind)) arEntries.Add(entry);
  }
}

int autopanel::ShowPopupWnds(CWrapSpotWnd* pHost, int nKind, int nCmdShow) {
  const CPtrArray& entries = popuplist::List().entries;
  for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
    SPOT_POPUP_ENTRY* entry = popuplist::At(i);
    if (entry->pHost != pHost || !popuplist::KindMatches(entry->nKind, nKind)) continue;
    CWnd* window = entry->pWnd;
    if (window == nullptr || !::IsWindow(window->GetSafeHwnd())) continue;
    if (nCmdShow == SW_SHOWNOACTIVATE)
      window->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    window->ShowWindow(nCmdShow);
  }
  return static_cast<int>(entries.GetSize());
}

const CPtrArray& autopanel::PopupEntries() { return popuplist::List().entries; }
