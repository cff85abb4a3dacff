// The information bar: showing a record, the memo mark, painting, the drag of the
// instrument, the pop-up and the memo watcher's messages.
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitpath.h"
#include "basekit/window_messages.h"
#include "common/fields.h"
#include "platform/afxole.h"
#include "platform/winglobal.h"
#include "symbolpick/infobar.h"
#include "tablekit/layer.h"

namespace {

constexpr int kCorner = 6;  // the memo corner: top-right 6 x 6 pixels

// Draws the corner mark: three nested triangles of vertical lines against the top right.
void DrawCornerMark(CDC& dc, const CRect& rc) {
  struct Band {
    int lines;
    COLORREF colour;
  } const bands[] = {{5, RGB(0xA9, 0xCB, 0x7F)}, {4, RGB(0x92, 0xB3, 0x68)}, {2, RGB(0x62, 0x83, 0x38)}};
  for (const Band& b : bands)
    for (int i = 0; i < b.lines; ++i) dc.FillSolidRect(rc.right - 1 - i, rc.top, 1, b.lines - i, b.colour);
}

}  // namespace

BEGIN_MESSAGE_MAP(CJongmokInfoBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_COMMAND(IDC_INFOBAR_EXCHANGE, &CJongmokInfoBaseWnd::OnDetailInfo)
  ON_COMMAND(IDC_INFOBAR_NAME, &CJongmokInfoBaseWnd::OnDetailInfo)
  ON_MESSAGE(WM_MEMO_FOLDER_CHANGED, &CJongmokInfoBaseWnd::OnNotifyFileChange)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CJongmokInfoBaseWnd::OnBroadCastChangeColor)
END_MESSAGE_MAP()

CJongmokInfoBaseWnd::CJongmokInfoBaseWnd() = default;

CJongmokInfoBaseWnd::~CJongmokInfoBaseWnd() {
  if (m_pPopup && ::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->DestroyWindow();
  StopWatcher();
}

BOOL CJongmokInfoBaseWnd::Create(const RECT& rect, CWnd* pParent, UINT nID, int nStyle) {
  m_nStyle = nStyle;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, pParent, nID);
}

int CJongmokInfoBaseWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  m_bClosing = 0;
  if (CWnd* main = AfxGetMainWnd()) {
    auto* screen = reinterpret_cast<CWnd*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
    if (screen && screen->GetSafeHwnd())
      m_bOwnResizing = static_cast<int>(screen->SendMessage(WM_TIV_GET_RESIZE_MODE)) == 1;
  }
  const DWORD styles[3] = {0x56000381, 0x56000381, 0x56000380};
  for (int i = 0; i < 3; ++i) {
    m_label[i].Create("", styles[i], CRect(0, 0, 0, 0), this, IDC_INFOBAR_MARK + i);
    m_label[i].SetUseDragDrop(TRUE);
    m_label[i].SetFont(symbolpick::SharedFont(), FALSE);
  }
  m_label[2].SetBrush(symbolpick::PanelBrush());
  m_label[0].SetBkColor(symbolpick::ScreenBack());
  m_label[1].SetBkColor(symbolpick::ScreenBack());
  StartWatcher();
  if (m_rcDefault.IsRectEmpty()) GetClientRect(&m_rcDefault);
  MoveControl(m_rcDefault.Width(), m_rcDefault.Height(), m_pCode);
  return 0;
}

void CJongmokInfoBaseWnd::OnDestroy() {
  m_bClosing = 1;
  if (m_pPopup && ::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->DestroyWindow();
  StopWatcher();
  CWnd::OnDestroy();
}

// ---- The watcher ----

void CJongmokInfoBaseWnd::StartWatcher() {
  auto* param = new MEMO_NOTIFY_PARAM{nullptr, this, m_hWnd, WM_MEMO_FOLDER_CHANGED, 1};
  auto* thread = new CMemoFileNotifyThread;
  thread->SetParams(param);
  if (!thread->CreateThread(CREATE_SUSPENDED)) {
    delete thread;
    return;
  }
  ::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &m_hWatcherThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  m_pWatcher = thread;
  ++m_nWatcherStarts;
  thread->ResumeThread();
}

void CJongmokInfoBaseWnd::StopWatcher() {
  if (!m_pWatcher) return;
  m_pWatcher->RequestStop();  // from here on the thread object may be gone
  m_pWatcher = nullptr;
  HANDLE ended = m_hWatcherThread;
  m_hWatcherThread = nullptr;
  if (!ended) return;
  // The watcher may be inside a message sent to this window: serve sent messages while
  // waiting, and give up after the bound (the thread still ends within its time-out).
  m_bStopping = 1;
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD waited = ::GetTickCount() - start;
    if (waited >= symbolpick::kWatcherStopWaitMs) break;
    const DWORD r = ::MsgWaitForMultipleObjects(1, &ended, FALSE, symbolpick::kWatcherStopWaitMs - waited, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) break;
    if (r != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  m_bStopping = 0;
  ::CloseHandle(ended);
}

LRESULT CJongmokInfoBaseWnd::OnNotifyFileChange(WPARAM wParam, LPARAM) {
  if (wParam == 0) {
    ExistMemoFile(m_pCode);
    Invalidate();
    return 1;
  }
  CheckDirectory(symbolpick::MemoFolder());
  ExistMemoFile(m_pCode);
  Invalidate();
  ::ReplyMessage(1);
  // A change reported while a watcher is being stopped (or the bar is closing) is the
  // stopping one's last: the restart under way, or none, takes care of it.
  if (m_bStopping || m_bClosing) return 1;
  StopWatcher();
  StartWatcher();
  return 1;
}

// ---- Showing a record ----

int CJongmokInfoBaseWnd::SetCodeTable(CODE_TABLE* pCode) {
  m_pLastCode = pCode;
  CRect rc = m_rcDefault;
  if (!m_bOwnResizing && GetSafeHwnd()) GetClientRect(&rc);
  if (!pCode) {
    m_pCode = nullptr;
    for (CColorStatic& label : m_label)
      if (label.GetSafeHwnd()) label.SetWindowText("");
    if (GetSafeHwnd()) Invalidate();  // the bands and the mark go with the record
    return 0;
  }
  if (pCode == m_pCode) {
    MoveControl(rc.Width(), rc.Height(), pCode);
    return 0;
  }
  for (CColorStatic& label : m_label)
    if (label.GetSafeHwnd()) label.SetWindowText("");
  MoveControl(rc.Width(), rc.Height(), pCode);
  m_pCode = pCode;
  if (m_label[2].GetSafeHwnd()) {
    CString name(pCode->szName, sizeof(pCode->szName));
    const int nul = name.Find('\0');
    if (nul >= 0) name = name.Left(nul);
    name.TrimRight();
    m_label[2].SetWindowText(name);
    m_label[1].SetWindowText(CCodeTableMan::GetExchangeName(FieldText(pCode->szExchangeId, 9, FieldTrim::TrailingSpaces)).Left(4));
  }
  ExistMemoFile(pCode);
  if (GetSafeHwnd()) Invalidate();
  return 1;
}

void CJongmokInfoBaseWnd::ExistMemoFile(CODE_TABLE* pCode) {
  m_bMemoExists = FALSE;
  if (!pCode) return;
  const CString path = symbolpick::MemoFilePath(SP_FIELD(pCode, szCode));
  CFileStatus status;
  m_bMemoExists = !path.IsEmpty() && CFile::GetStatus(path, status);
}

void CJongmokInfoBaseWnd::MoveControl(int cx, int cy, CODE_TABLE* pCode) {
  if (cx <= 0 || cy <= 0 || !pCode || !m_label[2].GetSafeHwnd()) return;
  m_label[0].MoveWindow(0, 1, 0, cy - 2);
  m_label[1].MoveWindow(0, 1, 0, cy - 2);
  m_label[2].MoveWindow(1, 1, cx - 7, cy - 2);
}

void CJongmokInfoBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_bOwnResizing) MoveControl(cx, cy, m_pCode);
}

// ---- Painting ----

void CJongmokInfoBaseWnd::OnPaint() {
  CPaintDC paint(this);
  CRect rc;
  GetClientRect(&rc);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(rc, RGB(255, 255, 255));
  if (m_pCode) {
    auto band = [&](CColorStatic& label, int left, int width) {
      if (label.GetSafeHwnd()) {
        CRect r;
        label.GetWindowRect(&r);
        ScreenToClient(&r);
        left = r.left;
        width = r.Width();
      }
      dc.FillSolidRect(left, 1, width, rc.Height() - 2, symbolpick::ScreenBack());
      return left + width;
    };
    const int next = band(m_label[0], 1, 13);
    band(m_label[1], next, 24);
    if (m_bMemoExists) DrawCornerMark(dc, rc);
  }
  paint.BitBlt(0, 0, rc.Width(), rc.Height(), &dc, 0, 0, SRCCOPY);
  dc.SelectObject(old);
}

void CJongmokInfoBaseWnd::OnNcPaint() {
  if (!(GetStyle() & WS_BORDER)) {
    Default();
    return;
  }
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  rc.OffsetRect(-rc.left, -rc.top);
  CBrush brush(symbolpick::BorderColor());
  dc.FrameRect(&rc, &brush);
}

LRESULT CJongmokInfoBaseWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  if (m_label[1].GetSafeHwnd()) m_label[1].SetBkColor(symbolpick::ScreenBack());
  Invalidate();
  return 1;
}

// ---- Drag and pop-up ----

void CJongmokInfoBaseWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnLButtonDown(nFlags, point);
  if (nFlags != MK_LBUTTON || !m_pCode) return;
  // The drag loop takes the release of a click that never became a drag: that release
  // is handled here as the bar's own.
  COleDropSource source;
  StartDrag(&source);
  if (!source.m_bDragStarted && ::GetKeyState(VK_LBUTTON) >= 0) {
    m_bAfterDrag = 0;
    OnLButtonUp(0, point);
  }
}

void CJongmokInfoBaseWnd::StartDrag(COleDropSource* pSource) {
  TIV_DRAG_RECORD record;
  std::memset(&record, 0, sizeof(record));
  record.nKind = 2;
  record.nContents = 1;
  std::memcpy(record.szExchange, m_pCode->szExchangeId, sizeof(record.szExchange));
  std::memcpy(record.szCode, m_pCode->szCode, sizeof(record.szCode));
  TivFillDragRecordTail(record, m_pCode);
  TIV_DRAG_RECORD* recordPtr = &record;

  HGLOBAL h = TivMakeDragBlock(m_hWnd, &recordPtr);
  if (!h) return;
  COleDataSource source;
  source.CacheGlobalData(TivDragClipFormat(), h);  // the source owns the block now
  source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, pSource);
  m_bAfterDrag = 1;
}

void CJongmokInfoBaseWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  if (m_bAfterDrag) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_bAfterDrag = 0;
  }
  if (!m_pCode) return;
  CRect rc;
  GetClientRect(&rc);
  const CRect corner(rc.right - kCorner, rc.top, rc.right, rc.top + kCorner);
  OpenPopup(m_bMemoExists && corner.PtInRect(point) ? 1 : 0);
}

void CJongmokInfoBaseWnd::OnDetailInfo() {
  if (m_pCode) OpenPopup(0);
}

void CJongmokInfoBaseWnd::OpenPopup(int bMemoFirst) {
  if (m_pPopup && ::IsWindow(m_pPopup->GetSafeHwnd())) m_pPopup->DestroyWindow();
  CRect rc;
  GetWindowRect(&rc);
  auto* popup = new CJongInfoExplainWnd(SP_FIELD(m_pCode, szCode), m_nDeviceID, bMemoFirst);
  m_pPopup = popup;
  if (!popup->CreatePopup(CRect(rc.left, rc.bottom, rc.right + 110, rc.bottom + 170), this, &m_pPopup)) {
    m_pPopup = nullptr;
    delete popup;
  }
}
