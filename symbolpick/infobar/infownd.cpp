// The composite of an information bar and a side label.
#include <algorithm>

#include "basekit/clientfill.h"
#include "basekit/resizing.h"
#include "basekit/window_messages.h"
#include "common/fields.h"
#include "symbolpick/infobar.h"

// Hosts an information bar and, in split mode, a side label, and lays them out in one of two ways.
// OnCreate asks the owner screen for the resize mode, creates both children, places them with
// MoveControls and, for mode 1, sets up a CResizingMan. From then on OnSize hands each new size to
// that object if it exists, otherwise to MoveControls. The code table and device id may be set
// before or after creation, because the members keep them until the bar exists.
BEGIN_MESSAGE_MAP(CJongmokInfoWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &CJongmokInfoWnd::OnIsOwnResizingWnd)
END_MESSAGE_MAP()

CJongmokInfoWnd::CJongmokInfoWnd() = default;
// OnDestroy sets the pointer to null after deleting, so this second delete does nothing once the
// window has been destroyed.
CJongmokInfoWnd::~CJongmokInfoWnd() { delete m_pResizing; }

BOOL CJongmokInfoWnd::Create(const RECT& rect, CWnd* pParent, UINT nID, int nBarStyle, int bSplit, LONG nSideWidth) {
  // OnCreate runs inside CWnd::Create and reads these three members, so they must be set before
  // that call.
  m_nBarStyle = nBarStyle;
  m_bSplit = bSplit;
  m_nSideWidth = nSideWidth;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CJongmokInfoWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (CWnd* main = AfxGetMainWnd()) {
    auto* screen = reinterpret_cast<CWnd*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
    if (screen && screen->GetSafeHwnd())
      m_bOwnResizing = static_cast<int>(screen->SendMessage(WM_TIV_GET_RESIZE_MODE)) == 1;
  }
  GetClientRect(&m_rcCreate);
  m_bar.SetDeviceID(m_nDeviceID);
  // The bar receives its device id first and a failure here fails the whole window. The side
  // label's result is not checked; MoveControls tests for its window instead.
  if (!m_bar.Create(m_rcCreate, this, IDC_INFOBAR_MARK, m_nBarStyle)) return -1;
  m_side.CreateEx(0x20000, "STATIC", "", 0x52000200, CRect(0, 0, 0, 0), this, IDC_INFOBAR_EXCHANGE);
  m_side.SetBrush(symbolpick::PanelBrush());
  m_side.SetFont(symbolpick::SharedFont(), FALSE);
  if (m_pCode) m_bar.SetCodeTable(m_pCode);
  // The children get their places before CreateDefInfo is called, as they are still unplaced until
  // this point.
  MoveControls(m_rcCreate.Width(), m_rcCreate.Height());
  if (m_bOwnResizing) {
    m_pResizing = new CResizingMan;
    // When this fails the pointer goes back to null, which makes OnSize fall back to MoveControls.
    if (!m_pResizing->CreateDefInfo(this, m_rcCreate.Width(), m_rcCreate.Height())) {
      delete m_pResizing;
      m_pResizing = nullptr;
    }
  }
  return 0;
}

void CJongmokInfoWnd::OnDestroy() {
  delete m_pResizing;
  m_pResizing = nullptr;
  CWnd::OnDestroy();
}

void CJongmokInfoWnd::SetCodeTable(CODE_TABLE* pCode) {
  // The pointer is kept but not owned. Before creation it waits here and OnCreate passes it on.
  m_pCode = pCode;
  if (m_bar.GetSafeHwnd()) m_bar.SetCodeTable(pCode);
}

void CJongmokInfoWnd::SetDeviceID(LONG nDeviceID) {
  m_nDeviceID = nDeviceID;
  m_bar.SetDeviceID(nDeviceID);
}

void CJongmokInfoWnd::MoveControls(int cx, int cy) {
  if (!m_bar.GetSafeHwnd()) return;
  if (!m_bSplit) {
    m_bar.MoveWindow(0, 0, cx, cy);
    return;
  }
  // A positive side width is taken off the total, otherwise the bar gets 70 percent. With cx 400
  // and side width 100 the bar is 300 wide and the label runs from 302 for 98; with side width 0
  // the bar is 280 and the label runs from 282 for 118. The 2 pixels between them stay uncovered.
  const int bar = m_nSideWidth > 0 ? cx - static_cast<int>(m_nSideWidth) : cx * 70 / 100;
  m_bar.MoveWindow(0, 0, bar, cy);
  if (m_side.GetSafeHwnd()) m_side.MoveWindow(bar + 2, 0, std::max(0, cx - bar - 2), cy);
}

void CJongmokInfoWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_pResizing)
    m_pResizing->ChangeSize(cx, cy, 0);
  else
    MoveControls(cx, cy);
}

BOOL CJongmokInfoWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithColor(this, pDC, symbolpick::ScreenBack()); }

LRESULT CJongmokInfoWnd::OnIsOwnResizingWnd(WPARAM, LPARAM) { return m_bOwnResizing; }
