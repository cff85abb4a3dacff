#include <algorithm>
#include <cstdint>
#include "basekit/kitdata.h"
#include "basekit/screenback.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "quoteviews/quotewindow.h"
#include "quoteviews/symbollist.h"
#include "quoteviews/ticklist.h"

namespace {

constexpr int kTopHeight = 68;
constexpr int kTimeBase = 121;
constexpr int kPaneHandleRequest = 1027;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

BEGIN_MESSAGE_MAP(CFuoptLeftWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CFuoptLeftWnd::OnRcvGlobalMSG)
  ON_MESSAGE(WM_QV_SYMBOL_CHOSEN, &CFuoptLeftWnd::OnPassJongmokByChild)
  ON_MESSAGE(WM_QV_LIST_CHANGED, &CFuoptLeftWnd::OnChange)
  ON_MESSAGE(WM_QV_WANT_HEIGHT, &CFuoptLeftWnd::OnChangeSizeByChild)
END_MESSAGE_MAP()

CFuoptLeftWnd::CFuoptLeftWnd() = default;

CFuoptLeftWnd::~CFuoptLeftWnd() {
  delete m_pTopWnd;
  delete m_pDataWnd;
  delete m_pTimeWnd;
}

void CFuoptLeftWnd::SetMode(int nMode, int bShowTop, int bShowTime) {
  m_nMode = nMode;
  m_bShowTop = bShowTop;
  m_bShowTime = bShowTime;
}

int CFuoptLeftWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (m_bShowTop && m_pTopWnd == nullptr) {
    m_pTopWnd = new CFuoptCommSiseWnd;
    m_pTopWnd->Create(nullptr, "", kChildStyle, CRect(0, 0, client.Width(), kTopHeight), this, static_cast<UINT>(-1));
    m_pTopWnd->BringWindowToTop();
  }
  if (m_pDataWnd == nullptr) {
    m_pDataWnd = new CFuoptDataInfoWnd;
    m_pDataWnd->SetMessageParent(GetParent(), m_nMode);
    m_pDataWnd->Create(nullptr, "", kChildStyle, CRect(0, 54, 218, 385), this, static_cast<UINT>(-1));
    m_pDataWnd->BringWindowToTop();
  }
  if (m_bShowTime && m_pTimeWnd == nullptr) {
    m_pTimeWnd = new CFuoptTimeGridWnd;
    m_pTimeWnd->Create(nullptr, "", kChildStyle, CRect(0, 386, 216, client.bottom - 10), this, static_cast<UINT>(-1));
    m_pTimeWnd->BringWindowToTop();
  }
  return 0;
}

void CFuoptLeftWnd::MoveControls(int cx, int cy) {
  const int top = m_bShowTop ? kTopHeight + 1 : 0;
  int time = 0;
  if (m_bShowTime) time = cy >= 285 ? kTimeBase : std::max(cy - kTimeBase, 0);
  if (m_pTopWnd != nullptr && m_pTopWnd->GetSafeHwnd() != nullptr) m_pTopWnd->MoveWindow(0, 0, cx - 2, kTopHeight);
  if (m_pDataWnd != nullptr && m_pDataWnd->GetSafeHwnd() != nullptr) {
    int data = cy - time - top;
    if (m_bShowTime && data > m_nWantedHeight) {
      time += data - m_nWantedHeight;
      data = m_nWantedHeight;
    }
    m_pDataWnd->MoveWindow(0, top, cx - 2, data);
  }
  if (m_pTimeWnd != nullptr && m_pTimeWnd->GetSafeHwnd() != nullptr) m_pTimeWnd->MoveWindow(0, cy - time, cx - 2, time);
}

void CFuoptLeftWnd::OnSize(UINT nType, int cx, int cy) {
  if (cx <= 0 && cy <= 0) return;
  CWnd::OnSize(nType, cx, cy);
  MoveControls(cx, cy);
}

BOOL CFuoptLeftWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CFuoptLeftWnd::OnDestroy() {
  auto drop = [](auto*& p) {
    if (p == nullptr) return;
    if (p->GetSafeHwnd() != nullptr) p->DestroyWindow();
    delete p;
    p = nullptr;
  };
  drop(m_pTopWnd);
  drop(m_pDataWnd);
  drop(m_pTimeWnd);
  CWnd::OnDestroy();
}

void CFuoptLeftWnd::SetCodeTable(void* pCode, int bRestore) {
  if (pCode == nullptr) return;
  auto* p = static_cast<CODE_TABLE*>(pCode);
  if (m_pTopWnd != nullptr && m_pTopWnd->GetSafeHwnd() != nullptr) m_pTopWnd->SetQuoteCode(p);
  if (m_pDataWnd != nullptr && m_pDataWnd->GetSafeHwnd() != nullptr) m_pDataWnd->SetJongmokByParent(p, bRestore);
  if (m_pTimeWnd != nullptr && m_pTimeWnd->GetSafeHwnd() != nullptr) {
    m_pTimeWnd->m_pCode = p;
    m_pTimeWnd->SetCode(p);
  }
}

LRESULT CFuoptLeftWnd::OnRcvGlobalMSG(WPARAM wParam, LPARAM lParam) {
  auto* request = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
  if (request != nullptr && request->nRequestCode == kPaneHandleRequest && request->pData != nullptr &&
      *static_cast<int*>(request->pData) == 3)
    request->hSender = GetSafeHwnd();
  CWnd* pParent = GetParent();
  return pParent != nullptr ? pParent->SendMessage(WM_TIV_MAINFRAME_REQUEST, wParam, lParam) : 0;
}

LRESULT CFuoptLeftWnd::OnPassJongmokByChild(WPARAM wParam, LPARAM lParam) {
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_QV_SYMBOL_CHOSEN, wParam, lParam);
  return 0;
}

LRESULT CFuoptLeftWnd::OnChange(WPARAM wParam, LPARAM lParam) {
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_QV_LIST_CHANGED, wParam, lParam);
  return 0;
}

LRESULT CFuoptLeftWnd::OnChangeSizeByChild(WPARAM wParam, LPARAM) {
  m_nWantedHeight = static_cast<int>(wParam);
  CRect rc;
  GetClientRect(&rc);
  MoveControls(rc.Width(), rc.Height());
  return 0;
}

void CFuoptLeftWnd::Serialize(CArchive& ar) {
  int32_t head[2] = {0, 0};
  if (ar.IsStoring()) {
    ar.Write(head, sizeof head);
    if (m_pDataWnd != nullptr) m_pDataWnd->Serialize(ar);
    return;
  }
  ar.EnsureRead(head, sizeof head);
  if (head[0] == 0 && head[1] == 0 && m_pDataWnd != nullptr) m_pDataWnd->Serialize(ar);
}
