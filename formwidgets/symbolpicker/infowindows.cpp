// The picker's item-name window with its information panel, the information grid, and the
// roll-over button.
#include <algorithm>

#include "basekit/kitdata.h"
#include "formwidgets/symbolpicker.h"

namespace {

constexpr UINT kPanelId = 10241;
constexpr UINT kTextId = 10242;
constexpr short kRightMiddle = 33;  // the grid's alignment code of the second cell

}  // namespace

// ---- The information grid ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptJongInfoGrid, CBasicGridCtrl)

BEGIN_MESSAGE_MAP(CScriptJongInfoGrid, CBasicGridCtrl)
ON_WM_SIZE()
END_MESSAGE_MAP()

CScriptJongInfoGrid::CScriptJongInfoGrid() : m_nGridWidth(0), m_nGridType(1) {}
CScriptJongInfoGrid::~CScriptJongInfoGrid() = default;

// Leaves a bare single row with no scroll bars or headings. It ends by setting type 1, so a
// different type has to be set after setup.
void CScriptJongInfoGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetVScrollMode(0);
  SetHScrollMode(0);
  SetVS_Width(0);
  SetHS_Height(0);
  SetTH_Height(0);
  SetSH_Width(0);
  SetNumberRows(1, FALSE);
  SetGridType(1);
}

// Type 2 means one column; other values mean two, the second with its own alignment. Before the
// window exists only the type is remembered.
void CScriptJongInfoGrid::SetGridType(int nType) {
  m_nGridType = nType;
  if (GetSafeHwnd() == nullptr) return;
  if (nType == 2) {
    SetNumberCols(1, FALSE);
    LockColumns(1);
  } else {
    SetNumberCols(2, FALSE);
    QuickSetAlignment(1, 0, kRightMiddle);
    LockColumns(2);
  }
  ApplyLayout();
}

void CScriptJongInfoGrid::ApplyLayout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  // A client area that has no width yet falls back to the width given beforehand.
  const int width = rc.Width() > 0 ? rc.Width() : m_nGridWidth;
  if (rc.Height() > 0) SetRowHeight(0, rc.Height());
  if (m_nGridType == 2) {
    SetColWidth(0, width);
  } else {
    SetColWidth(0, width / 2);
    // The second column takes the remainder, so an odd width leaves no gap: 101 becomes 50 and 51.
    SetColWidth(1, width - width / 2);
  }
}

void CScriptJongInfoGrid::OnSize(UINT nType, int cx, int cy) {
  CBasicGridCtrl::OnSize(nType, cx, cy);
  ApplyLayout();
}

// Cells are emptied first and the grid is redrawn once at the end.
void CScriptJongInfoGrid::ResetGridCell() {
  for (int col = 0; col < GetNumberCols(); ++col)
    for (LONG row = 0; row < GetNumberRows(); ++row) QuickSetText(col, row, "");
  RedrawAll();
}

// Deliberately draws nothing, so no focus rectangle appears on the current cell.
void CScriptJongInfoGrid::OnDrawFocusRect(CDC* /*pDC*/, RECT* /*pRect*/) {}

// ---- The information panel --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptJongmokBaseInfo, CWnd)

BEGIN_MESSAGE_MAP(CScriptJongmokBaseInfo, CJongmokInfoBaseWnd)
ON_WM_SIZE()
ON_MESSAGE(WM_SETFONT, &CScriptJongmokBaseInfo::OnSetFont)
END_MESSAGE_MAP()

CScriptJongmokBaseInfo::CScriptJongmokBaseInfo()
    : m_nValue(1), m_bResizeScreen(0), m_pFont(nullptr), m_fHorizontal(1.0f), m_fVertical(1.0f) {}

CScriptJongmokBaseInfo::~CScriptJongmokBaseInfo() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

// Returns 0 for a null rectangle, though the value is already stored by then.
int CScriptJongmokBaseInfo::Create(RECT* pRect, CWnd* pParent, UINT nID, UINT nValue) {
  m_nValue = static_cast<int>(nValue);
  if (pRect == nullptr) return 0;
  if (!CJongmokInfoBaseWnd::Create(*pRect, pParent, nID, m_nValue)) return 0;
  // SWP_FRAMECHANGED makes the window recompute its frame; without it the added border would not
  // take effect at once.
  ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
  return 1;
}

void CScriptJongmokBaseInfo::SetBaseChangeRate(float fHorizontal, float fVertical) {
  m_fHorizontal = fHorizontal;
  m_fVertical = fVertical;
}

// Only the third label is shown: the first two get zero width. A panel of 130 by 20 places it at
// 1,1 with size 123 by 18. Nothing is moved until there is a code and the labels exist.
void CScriptJongmokBaseInfo::MoveControl(int cx, int cy, CODE_TABLE* pCode) {
  if (pCode == nullptr || Label(2).GetSafeHwnd() == nullptr) return;
  Label(0).MoveWindow(1, 1, 0, cy - 2);
  Label(1).MoveWindow(1, 1, 0, cy - 2);
  Label(2).MoveWindow(1, 1, cx - 7, cy - 2);
}

void CScriptJongmokBaseInfo::OnSize(UINT nType, int cx, int cy) {
  // Calls CWnd directly, so size handling in CJongmokInfoBaseWnd is bypassed and MoveControl alone
  // places the labels. A zero width or height is skipped, since it would give negative label
  // sizes.
  CWnd::OnSize(nType, cx, cy);
  if (cx != 0 && cy != 0) MoveControl(cx, cy, GetCodeTable());
}

LRESULT CScriptJongmokBaseInfo::OnSetFont(WPARAM wParam, LPARAM lParam) {
  m_pFont = CFont::FromHandle(reinterpret_cast<HFONT>(wParam));
  for (int i = 0; i < 3; ++i)
    if (Label(i).GetSafeHwnd() != nullptr) Label(i).SendMessage(WM_SETFONT, wParam, lParam);
  return 0;
}

// ---- The item-name window ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CScriptJongmokInfoWnd, CJongmokInfoWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_SETFONT, &CScriptJongmokInfoWnd::OnSetFont)
END_MESSAGE_MAP()

CScriptJongmokInfoWnd::CScriptJongmokInfoWnd()
    : m_pPanel(nullptr),
      m_bSplitMode(0),
      m_nSplitWidth(0),
      m_nPanelValue(1),
      m_pShown(nullptr),
      m_rcLaid(0, 0, 0, 0),
      m_fHorizontal(1.0f),
      m_fVertical(1.0f) {}

CScriptJongmokInfoWnd::~CScriptJongmokInfoWnd() {
  // The window goes first, because OnDestroy still uses the panel object that is deleted next.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  delete m_pPanel;
}

// The values are stored before CWnd::Create, which runs OnCreate before it returns; OnCreate
// passes on the panel value and lays out by the split settings.
BOOL CScriptJongmokInfoWnd::Create(const RECT& rect, CWnd* pParent, UINT nID, int nValue, int bSplit, int nSplitWidth) {
  m_nPanelValue = nValue;
  m_bSplitMode = bSplit;
  m_nSplitWidth = nSplitWidth;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

// A panel that cannot be created does not fail the window: the pointer returns to null, and the
// other methods test it before use.
int CScriptJongmokInfoWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  m_pPanel = new CScriptJongmokBaseInfo;
  m_pPanel->SetResizeScreen(0);
  if (!m_pPanel->Create(&rc, this, kPanelId, static_cast<UINT>(m_nPanelValue))) {
    delete m_pPanel;
    m_pPanel = nullptr;
  }
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  // Created with no size; Layout gives it its place in split mode.
  if (m_text.CreateEx(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_CENTERIMAGE,
                      CRect(0, 0, 0, 0), this, kTextId)) {
    m_text.SetBrush(data.hbrScreenBack);
    m_text.SetFont(&data.fontNormal);
  }
  // Layout measures the split from the last laid width, so it needs a real one at the first pass.
  // Left at zero, a split width of 60 would give a panel of -60.
  m_rcLaid = rc;
  Layout();
  return 0;
}

// Only the panel's window ends here; its object lives until the destructor.
void CScriptJongmokInfoWnd::OnDestroy() {
  if (m_pPanel != nullptr && m_pPanel->GetSafeHwnd() != nullptr) m_pPanel->DestroyWindow();
  CWnd::OnDestroy();
}

// Without split mode the panel fills the window and the text is shrunk to nothing instead of being
// destroyed. With no panel window nothing is moved.
void CScriptJongmokInfoWnd::Layout() {
  CRect rc;
  GetClientRect(&rc);
  if (m_pPanel == nullptr || m_pPanel->GetSafeHwnd() == nullptr) return;
  if (!m_bSplitMode) {
    m_pPanel->MoveWindow(&rc);
    if (m_text.GetSafeHwnd() != nullptr) m_text.MoveWindow(0, 0, 0, 0);
  } else {
    const int previous = m_rcLaid.Width();
    // The split width is the part kept for the text; zero means the panel takes 70 percent. At
    // rate 1.0 and an unchanged width of 200, a split width of 60 gives a panel of 140, and the
    // text starts at 142 with 58 left.
    const int base = m_nSplitWidth != 0 ? previous - m_nSplitWidth : previous * 70 / 100;
    const int d = static_cast<int>(static_cast<float>(base) * m_fHorizontal);
    m_pPanel->MoveWindow(0, 0, d, rc.Height());
    if (m_text.GetSafeHwnd() != nullptr) m_text.MoveWindow(d + 2, 0, std::max(0, rc.Width() - d - 2), rc.Height());
  }
  m_rcLaid = rc;
}

void CScriptJongmokInfoWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

void CScriptJongmokInfoWnd::ShowCode(CODE_TABLE* pCode) {
  // Compares addresses, not contents: a record changed in place is not shown again by passing the
  // same pointer.
  if (pCode == m_pShown) return;
  m_pShown = pCode;
  if (m_pPanel != nullptr && m_pPanel->GetSafeHwnd() != nullptr) m_pPanel->SetCodeTable(pCode);
  if (m_text.GetSafeHwnd() != nullptr) m_text.SetWindowText("");
  Layout();
}

// The device id goes to this window and to its panel, so it should be set once the panel exists
// for both to have it.
void CScriptJongmokInfoWnd::SetDevice(LONG nDeviceID) {
  CJongmokInfoWnd::SetDeviceID(nDeviceID);
  if (m_pPanel != nullptr) m_pPanel->SetDeviceID(nDeviceID);
}

// Only stores the rates and hands them to the panel; nothing moves until the next Layout.
void CScriptJongmokInfoWnd::SetZoom(float fHorizontal, float fVertical) {
  m_fHorizontal = fHorizontal;
  m_fVertical = fVertical;
  if (m_pPanel != nullptr) m_pPanel->SetBaseChangeRate(fHorizontal, fVertical);
}

// A parent's font does not reach its children by itself, so it is passed on to the text and the
// panel, which in turn sends it to its labels.
LRESULT CScriptJongmokInfoWnd::OnSetFont(WPARAM wParam, LPARAM lParam) {
  if (m_text.GetSafeHwnd() != nullptr) m_text.SendMessage(WM_SETFONT, wParam, lParam);
  if (m_pPanel != nullptr && m_pPanel->GetSafeHwnd() != nullptr) m_pPanel->SendMessage(WM_SETFONT, wParam, lParam);
  return 0;
}

// ---- The roll-over button ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScriptRollOverButton, CXTRollOverButton)
