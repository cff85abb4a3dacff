// The multi-column combo box and its title tip.
#include <algorithm>

#include "widgetplus/combos.h"

namespace {

constexpr UINT kGridTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;
constexpr int kCheckBoxSize = 13;

// Registers the tip's window class once per process.
void RegisterTipClass() {
  static bool registered = false;
  if (registered) return;
  WNDCLASS wc{};
  if (::GetClassInfo(AfxGetInstanceHandle(), CTitleTip::ClassName(), &wc)) {
    registered = true;
    return;
  }
  wc = WNDCLASS{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = (HBRUSH)(COLOR_INFOBK + 1);
  wc.lpszClassName = CTitleTip::ClassName();
  if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
  registered = true;
}

CRect CheckBoxRect(const CRect& rcItem) {
  int top = rcItem.top + (rcItem.Height() - kCheckBoxSize) / 2;
  return CRect(rcItem.left + 2, top, rcItem.left + 2 + kCheckBoxSize, top + kCheckBoxSize);
}

}  // namespace

// ---- CTitleTip ---------------------------------------------------------------------------

CTitleTip::CTitleTip() : m_bEnabled(1), m_pDC(nullptr), m_pParentWnd(nullptr) { RegisterTipClass(); }
CTitleTip::~CTitleTip() {
  if (::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, ClassName(), "", WS_POPUP | WS_BORDER, 0, 0, 0, 0,
                  pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

void CTitleTip::Hide() {
  if (::IsWindow(m_hWnd) && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CTitleTip::Show(CRect rcRow, LPCSTR lpszText, int xOffset) {
  if (!::IsWindow(m_hWnd) || m_pParentWnd == nullptr || !::IsWindow(m_pParentWnd->GetSafeHwnd())) return;
  if (::GetFocus() == nullptr || !m_bEnabled) {
    Hide();
    return;
  }
  CString text = lpszText ? lpszText : "";
  text += "  ";
  CClientDC dcParent(m_pParentWnd);
  CFont* pFont = m_pParentWnd->GetFont();
  CFont* pOld = pFont ? dcParent.SelectObject(pFont) : nullptr;
  CSize size = dcParent.GetTextExtent(text);
  if (pOld) dcParent.SelectObject(pOld);

  m_pParentWnd->ClientToScreen(&rcRow);
  CRect rcTip(rcRow.left + xOffset - 4, rcRow.top + 24, 0, rcRow.bottom + 25);
  rcTip.right = rcTip.left + size.cx + 1;
  if (rcTip.right < rcRow.right - xOffset - 5) {
    Hide();
    return;
  }
  m_strText = text;
  SetFont(pFont, FALSE);
  if (IsWindowVisible())
    SetWindowPos(&CWnd::wndTopMost, rcTip.left, rcTip.top, rcTip.Width(), rcTip.Height(), SWP_NOACTIVATE);
  else
    SetWindowPos(&CWnd::wndTopMost, rcTip.left, rcTip.top, rcTip.Width(), rcTip.Height(),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  CClientDC dc(this);
  m_pDC = &dc;
  PaintTip(&dc);
  m_pDC = nullptr;
}

void CTitleTip::PaintTip(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_HIGHLIGHT));
  CFont* pFont = m_pParentWnd ? m_pParentWnd->GetFont() : nullptr;
  CFont* pOld = pFont ? pDC->SelectObject(pFont) : nullptr;
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
  pDC->DrawText(m_strText, rc, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
  if (pOld) pDC->SelectObject(pOld);
  pDC->DrawFocusRect(rc);
}

LRESULT CTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(m_hWnd, &ps);
      PaintTip(CDC::FromHandle(hDC));
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- CMultiColComboBox -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMultiColComboBox, CColorBaseComboBox)

BEGIN_MESSAGE_MAP(CMultiColComboBox, CColorBaseComboBox)
END_MESSAGE_MAP()

CMultiColComboBox::CMultiColComboBox()
    : m_nTipState(-1),
      m_nTextFormat(0),
      m_bCheckMode(0),
      m_nColWidth{0, 0, 0, 0, 0},
      m_nListStyle(MCCB_STYLE_TABBED),
      m_nCurSel(-1),
      m_nColumns(1),
      m_nLastRow(-1),
      m_pCurrent(nullptr),
      m_nBoundColumn(0) {}

CMultiColComboBox::~CMultiColComboBox() = default;

BOOL CMultiColComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CColorBaseComboBox::Create(dwStyle, rect, pParentWnd, nID)) return FALSE;
  m_tip.Create(this);
  return TRUE;
}

void CMultiColComboBox::FormatList(int nColumns, int nTextFormat, int bCheckMode, UINT nListStyle, int nBoundColumn) {
  m_nColumns = std::clamp(nColumns, 1, (int)kMaxColumns);
  m_nTextFormat = nTextFormat;
  m_bCheckMode = bCheckMode;
  m_nListStyle = nListStyle;
  m_nBoundColumn = nBoundColumn;
  m_nTipState = -1;
  m_nCurSel = -1;
  m_pCurrent = nullptr;
  if (m_hWnd) {
    EnableToolTips(TRUE);
    SetItemHeight(0, IsGrid() ? 20 : 16);
  }
}

void CMultiColComboBox::ResetContent(int nColumns, int nTextFormat, int bCheckMode, UINT nListStyle,
                                     int nBoundColumn) {
  FormatList(nColumns, nTextFormat, bCheckMode, nListStyle, nBoundColumn);
  if (m_hWnd) SendMessage(CB_RESETCONTENT);
  FreeRows();
}

void CMultiColComboBox::FreeRows() {
  m_rows.clear();
  for (auto& list : m_columnText) list.clear();
  m_pCurrent = nullptr;
  m_nLastRow = -1;
  for (int& w : m_nColWidth) w = 0;
}

int CMultiColComboBox::AddItem(CString strText, int nColumn, int, int, int) {
  if (nColumn < 0 || nColumn >= kMaxColumns) return -1;
  int nIndex = -1;
  if (nColumn == m_nBoundColumn && m_hWnd) nIndex = (int)CComboBox::AddString(strText);
  m_columnText[nColumn].push_back(strText);
  int nRow = (int)m_columnText[nColumn].size() - 1;
  AddItemPtr(nColumn, nRow);
  m_nLastRow = nRow;
  return nIndex;
}

int CMultiColComboBox::AddString(LPCSTR lpszText) { return AddItem(lpszText ? lpszText : "", 0); }

void CMultiColComboBox::AddItemPtr(int nColumn, int nRow) {
  if (nColumn < 0 || nColumn >= kMaxColumns) return;
  if (nColumn == 0) {
    auto row = std::make_unique<ROW_RECORD>();
    if (const CString* text = ColumnEntry(0, nRow)) row->strText[0] = *text;
    m_pCurrent = row.get();
    m_rows.push_back(std::move(row));
  } else if (m_pCurrent != nullptr) {
    if (const CString* text = ColumnEntry(nColumn, nRow)) m_pCurrent->strText[nColumn] = *text;
  }
  if (m_pCurrent == nullptr) return;  // a column above 0 before any row: nothing to fill
  m_pCurrent->nRow = nRow;
  if (m_hWnd && nRow >= 0 && nRow < GetCount()) SetItemDataPtr(nRow, m_pCurrent);
}

const CString* CMultiColComboBox::ColumnEntry(int nColumn, int nRow) const {
  if (nColumn < 0 || nColumn >= kMaxColumns || nRow < 0) return nullptr;
  const auto& list = m_columnText[nColumn];
  return nRow < (int)list.size() ? &list[(size_t)nRow] : nullptr;
}

const CMultiColComboBox::ROW_RECORD* CMultiColComboBox::RecordOf(int nItem) const {
  if (nItem < 0 || m_hWnd == nullptr || nItem >= (int)::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)) return nullptr;
  LRESULT data = ::SendMessage(m_hWnd, CB_GETITEMDATA, (WPARAM)nItem, 0);
  if (data == CB_ERR || data == 0) return nullptr;
  // Only addresses of this combo's own records are read.
  for (const auto& row : m_rows)
    if ((LRESULT)row.get() == data) return row.get();
  return nullptr;
}

int CMultiColComboBox::GetLBText(int nRow, CString& strText, int nColumn) {
  const CString* text = ColumnEntry(nColumn, nRow);
  strText = text ? *text : CString();
  return strText.GetLength();
}

CString CMultiColComboBox::GetItemDataString(int nItem, int nColumn) {
  const ROW_RECORD* row = RecordOf(nItem);
  if (row == nullptr || nColumn < 0 || nColumn >= kMaxColumns) return CString();
  return row->strText[nColumn];
}

int CMultiColComboBox::SetCurSel(int nItem) {
  m_nCurSel = nItem;
  return CComboBox::SetCurSel(nItem);
}

int CMultiColComboBox::SelectString(LPCSTR lpszText, int nRow, int) {
  CString text = lpszText ? lpszText : "";
  for (int c = 0; c < m_nColumns; ++c) {
    for (const auto& row : m_rows) {
      if (nRow != -1 && row->nRow != nRow) continue;
      if (row->strText[c] == text) return SetCurSel(row->nRow);
    }
  }
  return -1;
}

void CMultiColComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS) lpMIS->itemHeight = IsGrid() ? 20 : 16;
}

void CMultiColComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || lpDIS->hDC == nullptr) return;
  m_tip.Enable(m_hWnd && GetDroppedState());
  if ((int)lpDIS->itemID < 0) return;  // an empty list draws no row
  bool selected = lpDIS->itemAction == ODA_FOCUS || (lpDIS->itemState & ODS_SELECTED);
  UINT part = IsGrid() ? (selected ? MCCB_PART_GRID_SELECTED : MCCB_PART_GRID_NORMAL)
                       : (selected ? MCCB_PART_TAB_SELECTED : MCCB_PART_TAB_NORMAL);
  DrawDropList(lpDIS, part);
  if (m_bCheckMode && (int)lpDIS->itemID == m_nCurSel) DrawDropList(lpDIS, MCCB_PART_CHECK);
}

void CMultiColComboBox::DrawRow(CDC* pDC, const CRect& rcItem, const CRect& rcText, int nRow, int nBackIndex,
                                int nTextIndex, bool bChecked) {
  pDC->FillSolidRect(rcItem, ::GetSysColor(nBackIndex));
  pDC->SetTextColor(::GetSysColor(nTextIndex));
  if (m_bCheckMode) {
    CRect rcBox = CheckBoxRect(rcItem);
    pDC->DrawFrameControl(rcBox, DFC_BUTTON, DFCS_BUTTONCHECK | (bChecked ? DFCS_CHECKED : 0));
  }
  OnDrawThisText(pDC, rcText, nRow);
}

void CMultiColComboBox::DrawDropList(LPDRAWITEMSTRUCT lpDIS, UINT nPart) {
  if (lpDIS == nullptr || lpDIS->hDC == nullptr) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rcItem(lpDIS->rcItem);
  int nRow = (int)lpDIS->itemID;
  int saved = pDC->SaveDC();
  pDC->SetBkMode(TRANSPARENT);
  CRect rcText = rcItem;
  if (m_bCheckMode) rcText.left += kCheckBoxSize + 4;
  switch (nPart) {
    case MCCB_PART_TAB_NORMAL:
    case MCCB_PART_GRID_NORMAL:
    case MCCB_PART_CHECK: {
      DrawRow(pDC, rcItem, rcText, nRow, COLOR_WINDOW, COLOR_WINDOWTEXT, nPart == MCCB_PART_CHECK);
      break;
    }
    case MCCB_PART_TAB_SELECTED:
    case MCCB_PART_GRID_SELECTED: {
      DrawRow(pDC, rcItem, rcText, nRow, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, true);
      if (nPart == MCCB_PART_TAB_SELECTED) pDC->DrawFocusRect(rcItem);
      pDC->RestoreDC(saved);
      saved = 0;
      // The row's full text over the row when it does not fit.
      CString tip;
      if (nPart == MCCB_PART_TAB_SELECTED) {
        GetLBText(nRow, tip, m_nBoundColumn);
        m_tip.Show(rcItem, tip, 10);
      } else {
        int nLast = m_nColumns - 1;
        GetLBText(nRow, tip, nLast);
        CRect rcLast = rcText;
        for (int c = 0; c < nLast; ++c) rcLast.left += m_nColWidth[c];
        rcLast.left += 3 + 5;
        m_tip.Show(rcLast, tip, 0);
      }
      break;
    }
    default:
      break;
  }
  if (saved) pDC->RestoreDC(saved);
}

CRect CMultiColComboBox::OnDrawThisText(CDC* pDC, CRect rcItem, int nRow) {
  CRect rcCell = rcItem;
  int x = rcItem.left;
  for (int c = 0; c < m_nColumns; ++c) {
    bool last = c == m_nColumns - 1;
    if (last) {
      rcCell.left = x + 3;
      rcCell.right = rcItem.right - 1;
    } else {
      rcCell.left = x;
      rcCell.right = x + m_nColWidth[c];
    }
    int width = DrawThisText(pDC, rcCell, c, nRow);
    m_nColWidth[c] = width;
    if (!last) {
      if (IsGrid() && width > 0) {
        CRect rcSep(x, rcItem.top, x + width, rcItem.bottom);
        pDC->DrawEdge(rcSep, EDGE_ETCHED, BF_RIGHT);
      }
      x += width;
    }
  }
  return rcCell;
}

int CMultiColComboBox::DrawThisText(CDC* pDC, CRect rcCell, int nColumn, int nRow) {
  if (IsGrid()) rcCell.top += 1;
  int nList = m_nBoundColumn >= m_nColumns ? m_nBoundColumn : nColumn;
  const CString* entry = ColumnEntry(nList, nRow);
  if (entry == nullptr || entry->IsEmpty()) return 0;
  if (IsGrid())
    pDC->DrawText(*entry, rcCell, (UINT)m_nTextFormat | kGridTextFlags);
  else
    pDC->TabbedTextOut(rcCell.left, rcCell.top, *entry, entry->GetLength(), 0, nullptr, rcCell.left);
  // The column is as wide as its widest entry so far.
  int widest = 0;
  const auto& list = m_columnText[nList];
  for (int r = 0; r <= nRow && r < (int)list.size(); ++r) {
    if (list[(size_t)r].IsEmpty()) continue;
    CSize size = IsGrid() ? pDC->GetTextExtent(list[(size_t)r])
                          : pDC->GetTabbedTextExtent(list[(size_t)r], 0, nullptr);
    widest = std::max(widest, (int)size.cx);
  }
  return widest + 14;
}

BOOL CMultiColComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP) {
    m_tip.Enable(FALSE);
    m_tip.Hide();
    SetCurSel(GetCurSel());
    return FALSE;  // the parent hears of it too
  }
  return CColorBaseComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CMultiColComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      m_tip.Enable(TRUE);
      break;
    case WM_DESTROY:
      FreeRows();
      if (::IsWindow(m_tip.GetSafeHwnd())) m_tip.DestroyWindow();
      break;
    default:
      break;
  }
  return CColorBaseComboBox::WindowProc(message, wParam, lParam);
}
