// The menu view's layout, drawing, selection and hit testing.
#include "navigator/menuview.h"

#include <algorithm>
#include <memory>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"

IMPLEMENT_DYNCREATE(CMenuView, CWnd)

BEGIN_MESSAGE_MAP(CMenuView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_COMMAND(CMenuView::ID_MENU_INSERT, &CMenuView::OnInsert)
  ON_COMMAND(CMenuView::ID_MENU_ADD, &CMenuView::OnAdd)
  ON_COMMAND(CMenuView::ID_MENU_DELETE, &CMenuView::OnDel)
  ON_COMMAND(CMenuView::ID_MENU_MODIFY, &CMenuView::OnModify)
  ON_COMMAND(CMenuView::ID_MENU_CANCEL, &CMenuView::OnCancel)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMarkerColour = RGB(51, 153, 255);
constexpr COLORREF kMarkMask = RGB(51, 255, 0);

COLORREF SharedTextColour() { return TIV_AFX_DATA::GetData().clrTextSteady; }

// The shared background brush; a brush of the shared background colour until the
// terminal has made one.
HBRUSH SharedBackBrush() {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (data.hbrScreenBack) return data.hbrScreenBack;
  static HBRUSH fallback = ::CreateSolidBrush(data.clrScreenBack);
  return fallback;
}

void Line(CDC* pDC, int x1, int y1, int x2, int y2) {
  pDC->MoveTo(x1, y1);
  pDC->LineTo(x2, y2);
}

CString TrimmedText(const char* field, size_t size) {
  return FieldText(field, static_cast<int>(size), FieldTrim::TrailingPadding);
}

}  // namespace

CMenuView::CMenuView(int nMode) : m_nMode(nMode) {
  m_penShadow.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  m_penMarker.CreatePen(PS_SOLID, 2, kMarkerColour);
  m_images.Create(kMarkBitmap, 16, 1, kMarkMask);
}

CMenuView::~CMenuView() {
  m_dropTarget.Revoke();
  DelMenuInfo(-1);
}

BOOL CMenuView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return CWnd::Create(cls, "", dwStyle, rect, pParentWnd, nID);
}

MENUDRAWINFO* CMenuView::Entry(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetEntryCount()) AfxThrowInvalidArgException();
  return m_entries[static_cast<size_t>(nIndex)];
}

int CMenuView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  InitView(0, "", 0);
  m_dropTarget.Register(this);
  return 0;
}

void CMenuView::OnDestroy() {
  DelMenuInfo(-1);
  CWnd::OnDestroy();
}

void CMenuView::DelMenuInfo(int nIndex) {
  if (nIndex == -1) {
    for (MENUDRAWINFO* p : m_entries) delete p;
    m_entries.clear();
    m_pCurrent = nullptr;
    m_nCurrentIndex = -1;
    m_openPopups.clear();
    return;
  }
  MENUDRAWINFO* p = Entry(nIndex);
  if (p == m_pCurrent) m_pCurrent = nullptr;
  delete p;
  m_entries.erase(m_entries.begin() + nIndex);
}

CString CMenuView::MakeCaption(void* pRecord) {
  const MAINMENU* m = static_cast<const MAINMENU*>(pRecord);
  if (m == nullptr) return CString();
  const CString title = TrimmedText(m->title, sizeof(m->title));
  if (m->kind == 'N' || m->kind == 'W') return "[" + CString(m->screenNo, 4) + "] " + title;
  return title;
}

int CMenuView::CaptionWidth(const CString& caption) {
  std::unique_ptr<CDC> dc;
  if (GetSafeHwnd() == nullptr)
    dc = std::make_unique<CWindowDC>(nullptr);
  else
    dc = std::make_unique<CClientDC>(this);
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) dc->SelectObject(&font);
  return dc->GetTextExtent(caption).cx;
}

// ---- Titles ----

void CMenuView::PlaceTitleAtLoad(MENUDRAWINFO* pInfo, bool bFirstRecord, CRect& running) {
  if (pInfo->caption.IsEmpty()) pInfo->caption = MakeCaption(pInfo->record);
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const int width = CaptionWidth(pInfo->caption);
  running.left = running.right;
  running.right = running.left + width + (bFirstRecord ? 0 : 10);
  if (!bFirstRecord && running.right > client.right) {
    running.top = running.bottom + 10;
    running.bottom = running.bottom + 34;
    running.left = 10;
    running.right = 10 + width;
  }
  pInfo->rect = running;
  m_nBarBottom = running.bottom + 10;
}

void CMenuView::PlaceTitles(bool bKeepWidths) {
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  CRect running(10, 10, 10, 10 + kTitleHeight);
  bool first = true;
  bool any = false;
  for (MENUDRAWINFO* p : m_entries) {
    if (p->record == nullptr || !IsTitle(p)) continue;
    if (bKeepWidths && p->rect.IsRectEmpty()) continue;
    int width;
    if (bKeepWidths) {
      width = p->rect.Width();
    } else {
      if (p->caption.IsEmpty()) p->caption = MakeCaption(p->record);
      width = CaptionWidth(p->caption) + (p == m_entries.front() ? 0 : 10);
    }
    running.left = running.right;
    running.right = running.left + width;
    if (!first && running.right > client.right) {
      running.top = running.bottom;
      running.bottom = running.top + kTitleHeight;
      running.left = 10;
      running.right = 10 + width;
    }
    p->rect = running;
    first = false;
    any = true;
  }
  if (any) m_nBarBottom = running.bottom;
}

void CMenuView::RecountDepths() {
  int depth = 0;
  bool afterPopup = false;
  m_nMaxDepth = -1;
  for (int i = 0; i < GetEntryCount(); ++i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record == nullptr) continue;
    const char kind = p->Kind();
    if (kind == 'X') {
      FindEnd(i - 1, depth);
      if (depth > 0) --depth;
    }
    p->depth = depth;
    m_nMaxDepth = std::max(m_nMaxDepth, depth);
    if (kind == 'P') {
      ++depth;
      afterPopup = true;
    } else if (afterPopup) {
      p->edge = 1;
      afterPopup = false;
    }
  }
}

void CMenuView::FindEnd(int nFrom, int nDepth) {
  for (int i = std::min(nFrom, GetEntryCount() - 1); i >= 0; --i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record == nullptr || p->depth != nDepth || p->Kind() == 'X') continue;
    p->edge = 2;
    return;
  }
}

// ---- Sub-menus ----

int CMenuView::SubMenu(int nIndex) {
  MENUDRAWINFO* popup = Entry(nIndex);
  if (popup->Kind() != 'P') return 0;
  const int left = popup->depth == 0 ? popup->rect.left : popup->rect.right - 10;
  int top = popup->depth == 0 ? popup->rect.bottom : popup->rect.top;
  std::vector<MENUDRAWINFO*> children;
  int widest = 0;
  int nest = 0;
  for (int i = nIndex + 1; i < GetEntryCount(); ++i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record == nullptr) continue;
    const char kind = p->Kind();
    if (kind == 'X') {
      if (nest == 0) break;
      --nest;
      continue;
    }
    if (nest == 0) {
      if (p->caption.IsEmpty()) p->caption = MakeCaption(p->record);
      widest = std::max(widest, CaptionWidth(p->caption));
      const int height = kind == 'S' ? kSeparatorHeight : kTitleHeight;
      p->rect.SetRect(left, top, popup->rect.right, top + height);
      top += height;
      children.push_back(p);
    }
    if (kind == 'P') ++nest;
  }
  for (MENUDRAWINFO* p : children) p->rect.right = left + widest + 40;
  DrawMenu();
  return 1;
}

void CMenuView::HideMenu(int nIndex, int nEnd) {
  (void)nEnd;
  if (Entry(nIndex)->Kind() != 'P') return;
  int nest = 0;
  for (int i = nIndex + 1; i < GetEntryCount(); ++i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record == nullptr) continue;
    if (p->Kind() == 'X') {
      if (nest == 0) break;
      --nest;
      continue;
    }
    if (nest == 0) p->rect.SetRectEmpty();
    if (p->Kind() == 'P') ++nest;
  }
}

void CMenuView::HidePopupsFrom(size_t nDepth) {
  while (m_openPopups.size() > nDepth) {
    const UINT index = m_openPopups.back();
    m_openPopups.pop_back();
    if (index < m_entries.size()) HideMenu(static_cast<int>(index), -1);
  }
}

void CMenuView::CloseAllPopups() { HidePopupsFrom(0); }

void CMenuView::ReDrawMenu() {
  for (MENUDRAWINFO* p : m_entries) p->edge = -1;
  RecountDepths();
  const std::vector<UINT> open = m_openPopups;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (*it < m_entries.size()) HideMenu(static_cast<int>(*it), -1);
  for (UINT index : open)
    if (index < m_entries.size()) SubMenu(static_cast<int>(index));
  DrawMenu();
}

void CMenuView::NormalisePlaceholders(int& nIndex) {
  int counted = 0;
  int placeholder = -1;
  for (int i = 0; i < GetEntryCount(); ++i) {
    MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record == nullptr) continue;
    const char kind = p->Kind();
    if (kind == 'P') {
      counted = 0;
      placeholder = -1;
    } else if (kind == '#') {
      if (counted > 0 || placeholder >= 0) {
        DelMenuInfo(i);
        if (i < nIndex) --nIndex;
        --i;
      } else {
        placeholder = i;
      }
    } else if (kind == 'X') {
      if (counted == 0 && placeholder < 0) {
        MAINMENU blank = *p->record;
        blank.kind = '#';
        std::memset(blank.title, ' ', sizeof(blank.title));
        m_entries.insert(m_entries.begin() + i, new MENUDRAWINFO(blank));
        if (i <= nIndex) ++nIndex;
        placeholder = i;
        ++i;
      }
    } else {
      ++counted;
      if (placeholder >= 0) {
        DelMenuInfo(placeholder);
        if (placeholder < nIndex) --nIndex;
        placeholder = -1;
        --i;
      }
    }
  }
}

void CMenuView::ReCalcRect(int nIndex, bool bReopen) {
  CloseAllPopups();
  NormalisePlaceholders(nIndex);
  for (MENUDRAWINFO* p : m_entries) {
    p->selected = 0;
    p->edge = -1;
  }
  RecountDepths();
  PlaceTitles(false);
  if (nIndex >= 0 && nIndex < GetEntryCount()) {
    m_entries[static_cast<size_t>(nIndex)]->selected = 1;
    for (int i = 0; i <= nIndex; ++i) {
      MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
      if (p->record == nullptr) continue;
      if (p->Kind() == 'P') {
        m_openPopups.resize(static_cast<size_t>(p->depth));
        m_openPopups.push_back(static_cast<UINT>(i));
      } else if (p->Kind() == 'X') {
        m_openPopups.resize(std::min(m_openPopups.size(), static_cast<size_t>(p->depth)));
      }
    }
  }
  if (bReopen) {
    for (UINT index : m_openPopups) SubMenu(static_cast<int>(index));
    DrawMenu();
  }
}

void CMenuView::MoveTopPopUpMenu() {
  const std::vector<UINT> open = m_openPopups;
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (*it < m_entries.size()) HideMenu(static_cast<int>(*it), -1);
  PlaceTitles(true);
  for (UINT index : open)
    if (index < m_entries.size()) SubMenu(static_cast<int>(index));
  CRect client;
  GetClientRect(&client);
  ReDrawByResizing(client);
}

// ---- Selection and hit testing ----

void CMenuView::DelSelect() {
  for (MENUDRAWINFO* p : m_entries) {
    p->selected = 0;
    p->marked = 0;
  }
}

int CMenuView::CountSelectMenu() const {
  return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const MENUDRAWINFO* p) {
    return p->selected != 0;
  }));
}

void CMenuView::OnSelPopUp(int nIndex, int bHover, int bExtend) {
  if (nIndex == m_nCurrentIndex) return;
  if (nIndex == -1) {
    CloseAllPopups();
    DrawMenu();
    m_nCurrentIndex = -1;
    m_pCurrent = nullptr;
    return;
  }
  MENUDRAWINFO* previous = m_pCurrent;
  MENUDRAWINFO* entry = Entry(nIndex);
  m_pCurrent = entry;
  if (!bHover) {
    if (!(bExtend && previous != nullptr && previous->depth == entry->depth)) DelSelect();
    entry->selected = 1;
    m_nTargetIndex = nIndex;
  }
  m_nCurrentIndex = nIndex;
  HidePopupsFrom(static_cast<size_t>(std::max(entry->depth, 0)));
  if (entry->Kind() == 'P' && SubMenu(nIndex)) {
    m_openPopups.resize(static_cast<size_t>(std::max(entry->depth, 0)));
    m_openPopups.push_back(static_cast<UINT>(nIndex));
  }
  if (!bHover) DrawMenu();
}

int CMenuView::FindIdx(CPoint point) {
  for (int i = 0; i < GetEntryCount(); ++i) {
    const MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record && !p->rect.IsRectEmpty() && !IsTitle(p) && p->rect.PtInRect(point)) return i;
  }
  for (int i = 0; i < GetEntryCount(); ++i) {
    const MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record && !p->rect.IsRectEmpty() && (p->depth == 0 || p->Kind() == 'P') && p->rect.PtInRect(point))
      return i;
  }
  return -1;
}

int CMenuView::FindIdxNear(CPoint point) {
  const int found = FindIdx(point);
  if (found < 0) return -1;
  int best = -1;
  int bestScore = 0;
  for (int i = found; i < GetEntryCount(); ++i) {
    const MENUDRAWINFO* p = m_entries[static_cast<size_t>(i)];
    if (p->record == nullptr || p->rect.IsRectEmpty()) continue;
    int score;
    if (!IsTitle(p)) {
      if (point.x < p->rect.left || point.x >= p->rect.right) continue;
      score = std::min(std::abs(point.y - p->rect.top), std::abs(point.y - p->rect.bottom));
    } else {
      if (point.y < p->rect.top || point.y >= p->rect.bottom) continue;
      score = std::min(std::abs(point.x - p->rect.left), std::abs(point.x - p->rect.right));
    }
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best < 0 ? found : best;
}

void CMenuView::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bMouseDown = 1;
  const bool extend = (nFlags & (MK_SHIFT | MK_CONTROL)) != 0;
  const int index = FindIdx(point);
  if (index < 0) {
    if ((nFlags & ~MK_LBUTTON) == 0) DelSelect();
    if (!extend) OnSelPopUp(-1, 0, 0);
    return;
  }
  OnSelPopUp(index, 0, extend ? 1 : 0);
  DragEntry();
}

void CMenuView::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bMouseDown) RemoveMarker();
  ::ReleaseCapture();
  CWnd::OnLButtonUp(nFlags, point);
}

void CMenuView::OnRButtonDown(UINT nFlags, CPoint point) {
  const int index = FindIdx(point);
  if (index >= 0 && Entry(index)->selected) return;  // keeps the selection for the context menu
  DelSelect();
  if (index < 0) {
    OnSelPopUp(-1, 0, 0);
    DrawMenu();
    return;
  }
  OnSelPopUp(index, 0, 0);
}

// ---- Drawing ----

void CMenuView::CreateBitmap(CRect rect) {
  m_bmpOffscreen.DeleteObject();
  CClientDC dc(this);
  m_bmpOffscreen.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height());
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_bmpOffscreen);
  ::FillRect(mem.GetSafeHdc(), CRect(0, 0, rect.Width(), rect.Height()), SharedBackBrush());
  mem.SelectObject(old);
}

void CMenuView::PrepareDraw(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  m_rgnClip.DeleteObject();
  m_rgnClip.CreateRectRgn(1, 1, client.right + 1, client.bottom + 1);
  CClientDC window(this);
  dc.CreateCompatibleDC(&window);
  m_nSavedDC = dc.SaveDC();
  dc.SelectObject(&m_bmpOffscreen);
  dc.SetROP2(R2_COPYPEN);
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  if (data.fontNormal.GetSafeHandle()) dc.SelectObject(&data.fontNormal);
  dc.SelectClipRgn(&m_rgnClip);
  dc.SetBkColor(data.clrScreenBack);
  dc.SetTextColor(SharedTextColour());
  dc.SetBkMode(TRANSPARENT);
  dc.SelectStockObject(BLACK_PEN);
  ::SelectObject(dc.GetSafeHdc(), SharedBackBrush());
  dc.Rectangle(1, 1, client.right, client.bottom);
}

void CMenuView::Draw(CDC* pDC) {
  const int saved = pDC->SaveDC();
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(CRect(client.left + 1, client.top, client.right - 1, m_nBarBottom), ::GetSysColor(COLOR_MENU));
  for (MENUDRAWINFO* p : m_entries)
    if (p->record && !p->rect.IsRectEmpty() && IsTitle(p)) DrawMenuCtrl(pDC, p);
  for (int depth = 1; depth <= m_nMaxDepth; ++depth)
    for (MENUDRAWINFO* p : m_entries)
      if (p->record && !p->rect.IsRectEmpty() && p->depth == depth) DrawMenuCtrl(pDC, p);
  pDC->RestoreDC(saved);
}

void CMenuView::DrawMenuCtrl(CDC* pDC, MENUDRAWINFO* pInfo) {
  if (pInfo == nullptr || pInfo->record == nullptr) return;
  const CRect r = pInfo->rect;
  const COLORREF text =
      CMainMenuMan::IsViewMenu(pInfo->record) == '2' ? ::GetSysColor(COLOR_GRAYTEXT) : SharedTextColour();
  pDC->SetTextColor(text);
  pDC->FillSolidRect(r, ::GetSysColor(COLOR_MENU));
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = pDC->SelectObject(&m_penShadow);
  const bool title = IsTitle(pInfo);
  if (pInfo->Kind() == 'S') {
    const int mid = r.top + r.Height() / 2;
    Line(pDC, r.left + 10, mid, r.right - 10, mid);
    pDC->SelectObject(&white);
    Line(pDC, r.left + 10, mid + 1, r.right - 10, mid + 1);
  } else {
    if (pInfo->caption.IsEmpty()) pInfo->caption = MakeCaption(pInfo->record);
    CRect textRect = r;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (title)
      format |= DT_CENTER;
    else
      textRect.left += 25;
    pDC->DrawText(pInfo->caption, textRect, format);
    if (pInfo->depth > 0 && pInfo->Kind() == 'P') {
      CPen arrow(PS_SOLID, 1, text);
      pDC->SelectObject(&arrow);
      for (int i = 0; i < 5; ++i) Line(pDC, r.right - 15 + i, r.top + 6 + i, r.right - 15 + i, r.bottom - 6 - i);
      pDC->SelectObject(&m_penShadow);
    }
    const char mark = pInfo->record->newMark;
    if ((mark == 'N' || mark == 'R') && m_images.GetSafeHandle())
      m_images.Draw(pDC, mark == 'N' ? 0 : 1, CPoint(r.left + 4, r.top + 2), ILD_TRANSPARENT);
  }
  if (pInfo->selected) {
    CRect focus = r;
    focus.DeflateRect(2, 0);
    pDC->DrawFocusRect(focus);
    focus.DeflateRect(1, 1);
    pDC->DrawFocusRect(focus);
  }
  if (!title) {
    pDC->SelectObject(&white);
    Line(pDC, r.left + 1, r.top, r.left + 1, r.bottom);
    pDC->SelectObject(&m_penShadow);
    Line(pDC, r.right, r.top, r.right, r.bottom);
  }
  if (pInfo->edge == 1) {
    pDC->SelectObject(&white);
    Line(pDC, r.left + 1, r.top, r.right - 1, r.top);
  } else if (pInfo->edge == 2) {
    pDC->SelectObject(&m_penShadow);
    Line(pDC, r.left + 1, r.bottom, r.right + 1, r.bottom);
  }
  pDC->SelectObject(old);
}

void CMenuView::CompleteDraw(CDC& dc) {
  dc.RestoreDC(m_nSavedDC);
  dc.DeleteDC();
  m_rgnClip.DeleteObject();
}

void CMenuView::DrawMenu() {
  if (GetSafeHwnd() == nullptr || m_bmpOffscreen.GetSafeHandle() == nullptr) return;
  CDC dc;
  PrepareDraw(dc);
  if (!m_entries.empty()) {
    CRect client;
    GetClientRect(&client);
    dc.Rectangle(1, 1, client.right, client.bottom);
    Draw(&dc);
  }
  CompleteDraw(dc);
  Invalidate(TRUE);
}

void CMenuView::ReDrawByResizing(CRect rect) {
  CreateBitmap(rect);
  CDC dc;
  PrepareDraw(dc);
  if (!m_entries.empty()) Draw(&dc);
  CompleteDraw(dc);
  if (!m_entries.empty()) Invalidate(FALSE);
}

void CMenuView::OnPaint() {
  CPaintDC dc(this);
  if (m_bmpOffscreen.GetSafeHandle() == nullptr) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_bmpOffscreen);
  const CRect& area = dc.m_ps.rcPaint;
  dc.BitBlt(area.left, area.top, area.Width(), area.Height(), &mem, area.left, area.top, SRCCOPY);
  mem.SelectObject(old);
}

BOOL CMenuView::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CRect band = client;
  band.bottom = std::min(client.bottom, m_nBarBottom);
  pDC->FillSolidRect(band, ::GetSysColor(COLOR_BTNFACE));
  CRect rest = client;
  rest.top = band.bottom;
  ::FillRect(pDC->GetSafeHdc(), rest, SharedBackBrush());
  return TRUE;
}

void CMenuView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx != 0 && cy != 0) MoveTopPopUpMenu();
}
