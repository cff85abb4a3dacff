#include "stratlab/canvas/canvas_view.h"

#include <algorithm>
#include <cstdlib>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_splitter.h"
#include "stratlab/objects/stock.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/tips/charttooltip.h"
#include "stratlab/shell/chartview.h"

IMPLEMENT_DYNCREATE(CCanvasViewWnd, CCanvasViewWndBase)

BEGIN_MESSAGE_MAP(CCanvasViewWnd, CCanvasViewWndBase)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_CREATE()
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_SCROLLBAR_SETPAGE, &CCanvasViewWnd::OnScrollBarSetPage)
END_MESSAGE_MAP()

CCanvasViewWnd::CCanvasViewWnd() : CCanvasViewWnd(nullptr) {}

CCanvasViewWnd::CCanvasViewWnd(CChartSplitter* pSplitter)
    : CCanvasViewWndBase(pSplitter),
      m_pCanvas(nullptr),
      m_pScrollBar(nullptr),
      m_pDataTip(nullptr),
      m_nScrollViewFlag(0),
      m_bActive(FALSE) {}

CCanvasViewWnd::~CCanvasViewWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pScrollBar;
  delete m_pDataTip;
}

BOOL CCanvasViewWnd::CreateView(CWnd* pParent, UINT nID) {
  return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
                      pParent, nID);
}

CStratlabChart* CCanvasViewWnd::GetFrame() const { return m_pSplitter ? m_pSplitter->GetFrame() : nullptr; }

void CCanvasViewWnd::AttachCanvas(CCanvas* pCanvas) {
  if (m_pCanvas == pCanvas) return;
  if (m_pCanvas) {
    if (m_pCanvas->GetSafeHwnd()) m_pCanvas->ShowWindow(SW_HIDE);
    m_pCanvas->SetViewWnd(nullptr);
  }
  m_pCanvas = pCanvas;
  if (pCanvas) {
    if (CCanvasViewWnd* old = pCanvas->GetViewWnd(); old && old != this) old->m_pCanvas = nullptr;
    pCanvas->SetViewWnd(this);
    if (pCanvas->GetSafeHwnd() && GetSafeHwnd()) {
      pCanvas->SetParent(this);
      pCanvas->MoveWindow(GetCanvasRect(), FALSE);
      pCanvas->ShowWindow(SW_SHOW);
    }
  }
  if (GetSafeHwnd()) InvalidateAll();
}

CCanvas* CCanvasViewWnd::CreateDefaultCanvas() {
  CStratlabChart* frame = GetFrame();
  if (frame == nullptr || GetSafeHwnd() == nullptr) return nullptr;
  return frame->CreateCanvasInView(this, 1, GetViewIndex());
}

void CCanvasViewWnd::SetActiveState(BOOL bActive) {
  if (m_bActive == bActive) return;
  m_bActive = bActive;
  if (GetSafeHwnd()) {
    CRect caption;
    GetClientRect(&caption);
    caption.bottom = caption.top + kCaptionHeight;
    InvalidateRect(&caption, FALSE);
  }
}

int CCanvasViewWnd::GetDisplayMode() const {
  CStratlabChart* frame = GetFrame();
  const int mode = frame ? frame->GetChartMode() : 0;
  if (mode == 2 || mode == 3) return mode;
  if (m_pCanvas && m_pCanvas->GetFrame()) return m_pCanvas->GetFrame()->GetChartMode();
  return mode;
}

void CCanvasViewWnd::InvalidateAll() {
  if (GetSafeHwnd() == nullptr) return;
  Invalidate(FALSE);
  if (m_pCanvas && m_pCanvas->GetSafeHwnd()) m_pCanvas->Invalidate(FALSE);
}

CRect CCanvasViewWnd::GetCanvasRect() const {
  CRect rect(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&rect);
  rect.top = std::min(rect.bottom, rect.top + kCaptionHeight);
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd() && (m_pScrollBar->GetStyle() & WS_VISIBLE))
    rect.bottom = std::max(rect.top, rect.bottom - m_pScrollBar->GetBarHeight());
  return rect;
}

int CCanvasViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCanvasViewWndBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_pScrollBar = new CHScrollBarExt;
  if (m_pScrollBar->Create(this)) {
    m_pScrollBar->SetScrollRange(0, 0, FALSE);
  } else {
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
  }
  m_pDataTip = new CChartToolTip;
  if (m_pDataTip->Create(this)) {
    m_pDataTip->AddTool(this, "");
    m_pDataTip->SetMaxTipWidth(400);
    m_pDataTip->SetDelayTime(TTDT_AUTOPOP, 60000);
  } else {
    delete m_pDataTip;
    m_pDataTip = nullptr;
  }
  CreateDropTarget();
  return 0;
}

void CCanvasViewWnd::UpdateDataTip(const CString& strText) {
  if (m_pDataTip == nullptr || m_pDataTip->GetSafeHwnd() == nullptr) return;
  constexpr int kMaxDataText = 1000;
  CString text = strText;
  if (text.GetLength() > kMaxDataText) text = text.Left(kMaxDataText) + "....";
  m_pDataTip->UpdateTipText(text, this);
}

void CCanvasViewWnd::PlaceDockHandle() {
  if (m_DockHandle.GetSafeHwnd() == nullptr) return;
  CStratlabChart* frame = GetFrame();
  const int mode = frame ? frame->GetChartMode() : CHARTMODE_REALTIME;
  unsigned ability = 0;
  if (frame && frame->GetHost()) frame->GetHost()->TivGetLimitAbility(ability);
  CRect client;
  GetClientRect(&client);
  constexpr int kHandleWidth = 35, kHandleHeight = 16;
  CRect place(0, 0, 0, 0);
  if ((mode == CHARTMODE_REALTIME || mode == CHARTMODE_SYNTHETIC) && (ability & 0x400) == 0)
    place.SetRect(0, client.bottom - kHandleHeight, kHandleWidth, client.bottom);
  m_DockHandle.SetWindowPos(&CWnd::wndTop, place.left, place.top, place.Width(), place.Height(), SWP_NOACTIVATE);
}

void CCanvasViewWnd::LayoutChildren() {
  PlaceDockHandle();
  if (m_pScrollBar && m_pScrollBar->GetSafeHwnd()) m_pScrollBar->RecalcLayout();
  if (m_pCanvas && m_pCanvas->GetSafeHwnd()) {
    m_pCanvas->MoveWindow(GetCanvasRect(), TRUE);
    m_pCanvas->RecalcLayout();
  }
}

void CCanvasViewWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (m_pCanvas && m_pCanvas->GetSafeHwnd())
    m_pCanvas->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos & 0xFFFF),
                           reinterpret_cast<LPARAM>(pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr));
}

LRESULT CCanvasViewWnd::OnScrollBarSetPage(WPARAM wParam, LPARAM lParam) {
  return m_pCanvas && m_pCanvas->GetSafeHwnd() ? m_pCanvas->SendMessage(WM_SCROLLBAR_SETPAGE, wParam, lParam) : 0;
}

BOOL CCanvasViewWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The auto-scroll button's speed menu.
  if (id >= 33059 && id <= 33066) {
    if (m_pCanvas && m_pCanvas->GetSafeHwnd()) m_pCanvas->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  switch (id) {
    case ID_SCROLL_VIEW_TOGGLE:
      m_nScrollViewFlag = m_nScrollViewFlag ? 0 : 1;
      if (m_pScrollBar) {
        m_pScrollBar->SetToggleState(static_cast<BYTE>(m_nScrollViewFlag));
        m_pScrollBar->RedrawAll();
      }
      return TRUE;
    case ID_SCROLL_APPLY_COUNT:
    case ID_SCROLL_BAR_COUNT: {
      if (HIWORD(wParam) != 0 && HIWORD(wParam) != BN_CLICKED) break;  // edit notifications other than Enter
      CWnd* edit = m_pScrollBar ? m_pScrollBar->GetCompanion(ID_SCROLL_BAR_COUNT) : nullptr;
      if (edit == nullptr || edit->GetSafeHwnd() == nullptr) return TRUE;
      CString text;
      edit->GetWindowText(text);
      if (m_pCanvas) m_pCanvas->SetVisibleBarCount(std::atoi(text));
      edit->SendMessage(EM_SETSEL, 0, -1);
      return TRUE;
    }
    case ID_SCROLL_FEWER_BARS:
    case ID_SCROLL_MORE_BARS:
    case ID_SCROLL_ZOOM:
    case ID_SCROLL_ZOOM_BACK:
      if (m_pCanvas && m_pCanvas->GetSafeHwnd()) m_pCanvas->SendMessage(WM_COMMAND, wParam, lParam);
      return TRUE;
    default:
      break;
  }
  return CWnd::OnCommand(wParam, lParam);
}

CDC* CCanvasViewWnd::BeginBackBuffer(CWnd* pWnd) {
  CStratlabChart* frame = GetFrame();
  if (frame == nullptr || pWnd == nullptr) return nullptr;
  CPoint offset;
  CBitmap* bitmap = frame->GetSharedBitmap(this, offset);
  if (bitmap == nullptr) return nullptr;
  if (pWnd != this) {
    CPoint inView(0, 0);
    pWnd->ClientToScreen(&inView);
    ScreenToClient(&inView);
    offset += inView;
  }
  CClientDC screen(pWnd);
  auto* buffer = new CDC;
  if (!buffer->CreateCompatibleDC(&screen)) {
    delete buffer;
    return nullptr;
  }
  buffer->SelectObject(bitmap);
  buffer->SetViewportOrg(offset.x, offset.y);
  return buffer;
}

void CCanvasViewWnd::EndBackBuffer(CDC* pBuffer, CDC* pTarget, const CRect& rcClient) {
  if (pBuffer == nullptr) return;
  if (pTarget)
    pTarget->BitBlt(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), pBuffer, rcClient.left,
                    rcClient.top, SRCCOPY);
  delete pBuffer;
}

void CCanvasViewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CRect caption = client;
  caption.bottom = caption.top + kCaptionHeight;
  CDC* buffer = BeginBackBuffer(this);
  CDC* target = buffer ? buffer : &dc;
  target->FillSolidRect(&caption, m_bActive ? RGB(10, 36, 106) : RGB(128, 128, 128));
  CString text;
  if (m_pCanvas) {
    text = m_pCanvas->GetTitleText();
    if (text.IsEmpty()) {
      CString code = m_pCanvas->GetMainFullCode();
      if (!code.IsEmpty()) {
        const int bars = m_pCanvas->GetMainStockObject() ? m_pCanvas->GetMainStockObject()->GetMainStockDataCount() : 0;
        text.Format("%s  %d", static_cast<LPCSTR>(code), bars);
      }
    }
  }
  if (!text.IsEmpty()) {
    target->SetBkMode(TRANSPARENT);
    target->SetTextColor(RGB(255, 255, 255));
    CRect textRect = caption;
    textRect.left += 4;
    target->DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  if (m_pCanvas == nullptr) {
    CRect body = client;
    body.top = caption.bottom;
    target->FillSolidRect(&body, RGB(255, 255, 255));
  }
  EndBackBuffer(buffer, &dc, client);
}

BOOL CCanvasViewWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CCanvasViewWnd::OnSize(UINT, int, int) { LayoutChildren(); }

void CCanvasViewWnd::OnDestroy() {
  // The canvas outlives its view (the frame owns it): it must not keep pointing here.
  if (m_pCanvas) {
    m_pCanvas->SetViewWnd(nullptr);
    m_pCanvas = nullptr;
  }
  DestroyDropTarget();
  CCanvasViewWndBase::OnDestroy();
}
