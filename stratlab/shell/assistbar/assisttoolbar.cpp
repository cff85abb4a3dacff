// The drawing-tool bar: its buttons from the settings, the shared image lists, the chevron
// for clipped buttons and its menu, the delayed tool tip and the painting in the face colour.
#include "stratlab/shell/assistbar/assisttoolbar.h"

#include <vector>

#include "legacykit.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/toolbars/chevronmenu.h"
#include "toolkitex/xtglobals.h"
#include "stratlab/tools/toolbarsetup/toolbarsetup.h"
#include "widgetlegacy/common.h"

namespace {

constexpr UINT kTipTimer = 4500;
constexpr int kChevronSize = 12;
constexpr UINT kImageListFlags = 0x19;  // 24-bit colour with a mask

// One image list per button set, shared by every bar; the last bar deletes them.
CImageList* g_pImageLists[2] = {nullptr, nullptr};
int g_nInstances = 0;

COLORREF ModuleFace() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace; }

void FreeImageList(int nSet) {
  delete g_pImageLists[nSet];
  g_pImageLists[nSet] = nullptr;
}

// A new list filled with the bitmaps of the items.
CImageList* MakeImageList(const CPtrArray& items) {
  const int count = static_cast<int>(items.GetSize());
  auto* list = new CImageList;
  if (!list->Create(18, 18, kImageListFlags, count, count)) {
    delete list;
    return nullptr;
  }
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    AddAssistTBImage(list, static_cast<UINT>(static_cast<ASSIST_TB_ITEM*>(items[i])->image));
  return list;
}

CString SecondLine(UINT nCommand) {
  if (nCommand == 0) return "";
  const CString text = widgetlegacy::LoadKitString(nCommand);
  const int newline = text.Find('\n');
  return newline >= 0 ? text.Mid(newline + 1) : CString();
}

}  // namespace

// ---- The chevron button -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTExpandButton, CXTButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CXTExpandButton::OnPaint() { CXTButton::OnPaint(); }

void CXTExpandButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  DRAWITEMSTRUCT copy = *lpDIS;
  if (m_pBar && m_pBar->IsMenuShown()) copy.itemState |= ODS_SELECTED;
  CXTButton::DrawItem(&copy);
}

void CXTExpandButton::DrawButtonBitmap(CDC* pDC, UINT nState, CRect& rcItem) {
  static const BYTE kHorizontal[5] = {0x33, 0x99, 0xCC, 0x99, 0x33};
  static const BYTE kVertical[8] = {0xEE, 0xE4, 0xF1, 0xFB, 0xEE, 0xE4, 0xF1, 0xFB};
  const bool vertical = m_pBar && m_pBar->IsVertical();
  const BYTE* rows = vertical ? kVertical : kHorizontal;
  const int height = vertical ? 8 : 5;
  // Monochrome rows are word aligned: one byte of glyph, one of padding.
  WORD bits[8] = {};
  for (int i = 0; i < height; ++i) bits[i] = static_cast<WORD>(rows[i] | 0xFF00);
  CBitmap glyph;
  if (!glyph.CreateBitmap(8, height, 1, 1, bits)) return;
  CPoint at = vertical ? CPoint(rcItem.right - 2 - 8, rcItem.top + (rcItem.Height() - height) / 2)
                       : CPoint(rcItem.left + (rcItem.Width() - 8) / 2, rcItem.top + 2);
  if ((nState & ODS_SELECTED) && !CXTAuxData::GetData().bXPMode) at.Offset(1, 1);
  UINT flags = DST_BITMAP;
  if (nState & ODS_DISABLED) flags |= DSS_DISABLED;
  pDC->DrawState(at, CSize(8, height), static_cast<HBITMAP>(glyph.GetSafeHandle()), flags);
}

// ---- The bar ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAssistToolBar, CToolBar)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_COMMAND(ID_ASSIST_CHEVRON, &CAssistToolBar::OnChevron)
  ON_UPDATE_COMMAND_UI(ID_ASSIST_CHEVRON, &CAssistToolBar::OnUpdateChevron)
END_MESSAGE_MAP()

CAssistToolBar::CAssistToolBar()
    : m_nButtonSet(GetAssistTBDisplayMode() ? 1 : 0), m_bMenuShown(0), m_pChevron(nullptr), m_ptLastMouse(-1, -1) {
  m_bDelayedButtonLayout = TRUE;
  ++g_nInstances;
}

CAssistToolBar::~CAssistToolBar() {
  SetAssistTBDisplayMode(m_nButtonSet);
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pChevron;
  if (--g_nInstances == 0) {
    FreeImageList(0);
    FreeImageList(1);
  }
}

CImageList* CAssistToolBar::GetSharedImageList(int nSet) { return g_pImageLists[nSet ? 1 : 0]; }

BOOL CAssistToolBar::CreateBar(CWnd* pParent, DWORD dwStyle) {
  if (!CreateEx(pParent, TBSTYLE_FLAT, dwStyle, CRect(0, 0, 0, 0), ID_ASSIST_TOOLBAR)) return FALSE;
  RebuildButtons();
  EnableToolTips(TRUE);
  return TRUE;
}

int CAssistToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CToolBar::OnCreate(lpCreateStruct) == -1) return -1;
  m_pChevron = new CXTExpandButton(this);
  if (!m_pChevron->Create("", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                          ID_ASSIST_CHEVRON)) {
    delete m_pChevron;
    m_pChevron = nullptr;
    return -1;
  }
  m_pChevron->SetXButtonStyle(BS_XT_FLAT, FALSE);
  m_pChevron->SetColorFace(ModuleFace());
  if (m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) m_ToolTip.AddTool(this, m_strTipText);
  return 0;
}

void CAssistToolBar::RebuildButtons() {
  if (GetSafeHwnd() == nullptr) return;
  CPtrArray items;
  LoadAssistTBItems(&items, m_nButtonSet);
  if (g_pImageLists[m_nButtonSet] == nullptr) g_pImageLists[m_nButtonSet] = MakeImageList(items);
  std::vector<UINT> ids;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) ids.push_back(static_cast<UINT>(static_cast<ASSIST_TB_ITEM*>(items[i])->command));
  FreeAssistTBItems(&items);
  SetButtons(ids.data(), static_cast<int>(ids.size()));
  SetSizes(CSize(25, 25), CSize(18, 18));
  if (CImageList* list = g_pImageLists[m_nButtonSet]) GetToolBarCtrl().SetImageList(list);
  if (m_pChevron && !m_pChevron->IsWindowVisible()) m_pChevron->SetWindowPos(nullptr, 0, 0, 0, 0,
      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
}

void CAssistToolBar::RebuildImageLists() {
  for (int set = 0; set < 2; ++set) {
    FreeImageList(set);
    CPtrArray items;
    LoadAssistTBItems(&items, set);
    g_pImageLists[set] = MakeImageList(items);
    FreeAssistTBItems(&items);
  }
}

int CAssistToolBar::HasCommand(UINT nCommand) const {
  return GetSafeHwnd() && CommandToIndex(nCommand) >= 0 ? 1 : 0;
}

void CAssistToolBar::GetButtonAnchor(UINT nCommand, POINT* pPoint) const {
  if (pPoint == nullptr || GetSafeHwnd() == nullptr) return;
  const int index = CommandToIndex(nCommand);
  if (index < 0) return;
  CRect item, client;
  GetItemRect(index, &item);
  GetClientRect(&client);
  CPoint corner(item.right, std::min(item.top, client.bottom));
  ClientToScreen(&corner);
  *pPoint = corner;
}

void CAssistToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  // The chart view's handlers enable and check the buttons.
  auto* view = dynamic_cast<CFrameWnd*>(GetParent());
  CToolBar::OnUpdateCmdUI(view ? view : pTarget, bDisableIfNoHndler);
}

CSize CAssistToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  const CSize size = CToolBar::CalcDynamicLayout(nLength, dwMode);
  UpdateChevron();
  return size;
}

CRect CAssistToolBar::ChevronRect() const {
  CRect client;
  GetClientRect(&client);
  if (IsVertical()) client.top = std::max(client.top, client.bottom - kChevronSize);
  else client.left = std::max(client.left, client.right - kChevronSize);
  return client;
}

BOOL CAssistToolBar::IsButtonClipped(int nIndex) const {
  CRect item, client, inside;
  GetItemRect(nIndex, &item);
  GetClientRect(&client);
  inside.IntersectRect(&item, &client);
  return inside != item;
}

void CAssistToolBar::UpdateChevron() {
  if (m_pChevron == nullptr || m_pChevron->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return;
  bool clipped = false;
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count && !clipped; ++i) clipped = IsButtonClipped(i) != FALSE;
  if (!clipped) {
    if (!m_pChevron->IsWindowVisible()) return;
    m_pChevron->ShowWindow(SW_HIDE);
  } else {
    const CRect area = ChevronRect();
    CRect now;
    m_pChevron->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now == area && m_pChevron->IsWindowVisible()) return;
    m_pChevron->SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
  PostMessage(WM_IDLEUPDATECMDUI, 1, 0);
}

void CAssistToolBar::OnSize(UINT nType, int cx, int cy) {
  CToolBar::OnSize(nType, cx, cy);
  UpdateChevron();
}

void CAssistToolBar::DrawBorders(CDC* pDC, CRect& rect) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  const DWORD style = m_dwStyle;
  const bool threeD = (style & CBRS_BORDER_3D) != 0;
  if (style & CBRS_BORDER_LEFT) {
    pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), aux.clr3DShadow);
    if (threeD) pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), aux.clr3DHilight);
    rect.left += threeD ? 2 : 1;
  }
  if (style & CBRS_BORDER_TOP) {
    pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, aux.clr3DShadow);
    if (threeD) pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, aux.clr3DHilight);
    rect.top += threeD ? 2 : 1;
  }
  if (style & CBRS_BORDER_RIGHT) {
    pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), aux.clr3DShadow);
    if (threeD) pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), aux.clr3DHilight);
    rect.right -= threeD ? 2 : 1;
  }
  if (style & CBRS_BORDER_BOTTOM) {
    pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, aux.clr3DShadow);
    if (threeD) pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, aux.clr3DHilight);
    rect.bottom -= threeD ? 2 : 1;
  }
}

// ---- The chevron menu -----------------------------------------------------------------------

int CAssistToolBar::FillChevronMenu(CMenu& menu) {
  int added = 0;
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count; ++i) {
    UINT id = 0, style = 0;
    int image = 0;
    GetButtonInfo(i, id, style, image);
    if ((style & TBBS_SEPARATOR) || !IsButtonClipped(i)) continue;
    UINT flags = MF_OWNERDRAW;
    if (style & TBBS_DISABLED) flags |= MF_GRAYED;
    if (style & (TBBS_CHECKED | TBBS_PRESSED)) flags |= MF_CHECKED;
    menu.AppendMenu(flags, id, static_cast<LPCSTR>(nullptr));
    ++added;
  }
  return added;
}

void CAssistToolBar::TrackChevronMenu(CMenu& menu, CPoint point) {
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, GetParent());
}

void CAssistToolBar::OnChevron() {
  CTivChevronMenu menu(this);
  if (!menu.CreatePopupMenu()) return;
  if (FillChevronMenu(menu) > 0) {
    m_bMenuShown = 1;
    const CRect area = ChevronRect();
    CPoint corner(area.right, area.top);
    ClientToScreen(&corner);
    TrackChevronMenu(menu, corner);
  }
  menu.DestroyMenu();
  m_bMenuShown = 0;
  if (m_pChevron && m_pChevron->GetSafeHwnd())
    m_pChevron->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CAssistToolBar::OnUpdateChevron(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

BOOL CAssistToolBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The chevron's click is the bar's own; the buttons' commands go to the chart view.
  if (LOWORD(wParam) == ID_ASSIST_CHEVRON) {
    OnChevron();
    return TRUE;
  }
  return CToolBar::OnCommand(wParam, lParam);
}

// ---- Tool tips ------------------------------------------------------------------------------

void CAssistToolBar::OnMouseMove(UINT nFlags, CPoint point) {
  if (point != m_ptLastMouse) {
    m_strTipText.Empty();
    if (m_ToolTip.GetSafeHwnd()) m_ToolTip.UpdateTipText(m_strTipText, this);
    KillTimer(kTipTimer);
    SetTimer(kTipTimer, 500, nullptr);
    m_ptLastMouse = point;
  }
  if (m_ToolTip.GetSafeHwnd()) {
    MSG msg{};
    msg.hwnd = m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = nFlags;
    msg.lParam = MAKELPARAM(point.x, point.y);
    m_ToolTip.RelayEvent(&msg);
  }
  CToolBar::OnMouseMove(nFlags, point);
}

void CAssistToolBar::ShowTipForCursor() {
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  UINT command = 0;
  const int count = GetToolBarCtrl().GetButtonCount();
  for (int i = 0; i < count && command == 0; ++i) {
    CRect item;
    GetItemRect(i, &item);
    if (item.PtInRect(cursor)) command = GetItemID(i);
  }
  CWnd* top = GetParent() ? GetParent()->GetTopLevelOwner() : nullptr;
  const bool wrongParent = m_ToolTip.GetSafeHwnd() && top && m_ToolTip.GetParent() != top;
  if (m_ToolTip.GetSafeHwnd() == nullptr || wrongParent) {
    if (m_ToolTip.GetSafeHwnd()) {
      m_ToolTip.ShowWindow(SW_HIDE);
      m_ToolTip.DestroyWindow();
    }
    if (m_ToolTip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) m_ToolTip.AddTool(this, "");
  }
  m_strTipText = command == ID_SEPARATOR ? CString() : SecondLine(command);
  if (m_ToolTip.GetSafeHwnd()) {
    m_ToolTip.SetMaxTipWidth(-1);
    m_ToolTip.UpdateTipText(m_strTipText, this);
  }
}

void CAssistToolBar::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTipTimer) {
    CToolBar::OnTimer(nIDEvent);
    return;
  }
  KillTimer(kTipTimer);
  ShowTipForCursor();
}

// ---- Painting -------------------------------------------------------------------------------

BOOL CAssistToolBar::IsPaintAllowed() const {
  auto* view = dynamic_cast<CStratlabChart*>(GetParent());
  return view == nullptr || view->IsAssistBarFrameDrawn();
}

BOOL CAssistToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CAssistToolBar::OnPaint() {
  if (m_bDelayedButtonLayout) Layout();
  if (!IsPaintAllowed()) {
    CPaintDC ignored(this);
    return;
  }
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC dc(&paint, client, ModuleFace());
  DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
}

void CAssistToolBar::OnNcPaint() {
  if (!IsPaintAllowed()) return;
  CWindowDC window(this);
  CRect outer, client;
  GetWindowRect(&outer);
  GetClientRect(&client);
  ClientToScreen(&client);
  client.OffsetRect(-outer.left, -outer.top);
  outer.OffsetRect(-outer.left, -outer.top);
  // The frame in the face colour, the borders over it.
  window.ExcludeClipRect(&client);
  {
    CXTMemDC dc(&window, outer, ModuleFace());
    CRect borders = outer;
    DrawBorders(&dc, borders);
  }
}
