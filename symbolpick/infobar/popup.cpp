// The memo pop-up and its category panel.
#include "basekit/kitdata.h"
#include "common/fields.h"
#include "symbolpick/infobar.h"

namespace {
// Shows a pop-up for one instrument with two views, a category panel and a memo editor, switched
// by two tabs. OnCreate builds the close button, tabs and panel, and the editor is created and its
// file read when the memo view is first shown. The memo is written back in OnDestroy, provided it
// was read properly or had no file yet. The ways to close the window in this class post WM_CLOSE,
// after which PostNcDestroy clears the owner's pointer and deletes the object, so it must be
// allocated with new.
constexpr UINT kStrTabs = 8148;  // "商品分类\n|\n商品记录"
constexpr UINT kCloseBitmap = 599;
constexpr int kDlgCodeAll = 131;  // DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS
}  // namespace

// ---- The category panel ----

BEGIN_MESSAGE_MAP(CJongMokDetailInfoWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

int CJongMokDetailInfoWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  // OnPaint copies exactly this size; the picture is drawn once here and is not rebuilt for a
  // later size.
  m_size = rc.Size();
  CClientDC screen(this);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  // Made compatible with the screen DC, since a new memory DC holds a monochrome bitmap and would
  // give a monochrome copy. The minimum of 1 keeps an empty client area from asking for a bitmap
  // without pixels.
  m_bitmap.CreateCompatibleBitmap(&screen, std::max(1, m_size.cx), std::max(1, m_size.cy));
  CBitmap* old = dc.SelectObject(&m_bitmap);
  ::FillRect(dc.GetSafeHdc(), &rc, symbolpick::PanelBrush());
  // A bitmap can be selected into one DC at a time, so it is released here for OnPaint to select.
  dc.SelectObject(old);
  return 0;
}

void CJongMokDetailInfoWnd::OnPaint() {
  CPaintDC paint(this);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap* old = dc.SelectObject(&m_bitmap);
  paint.BitBlt(0, 0, m_size.cx, m_size.cy, &dc, 0, 0, SRCCOPY);
  dc.SelectObject(old);
}

// ---- The pop-up ----

BEGIN_MESSAGE_MAP(CJongInfoExplainWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_GETDLGCODE()
  ON_WM_ACTIVATE()
  ON_BN_CLICKED(IDC_MEMO_CLOSE, &CJongInfoExplainWnd::OnCloseButton)
  ON_COMMAND(IDC_INFOBAR_MARK, &CJongInfoExplainWnd::OnCategoryView)
  ON_COMMAND(IDC_INFOBAR_NAME, &CJongInfoExplainWnd::OnMemoView)
END_MESSAGE_MAP()

CJongInfoExplainWnd::CJongInfoExplainWnd(const CString& strFullCode, LONG nDeviceID, int bMemoFirst)
    : m_strFullCode(strFullCode), m_nDeviceID(nDeviceID), m_bMemoFirst(bMemoFirst) {}

CJongInfoExplainWnd::~CJongInfoExplainWnd() = default;

BOOL CJongInfoExplainWnd::CreatePopup(const RECT& rect, CWnd* pParent, CJongInfoExplainWnd** ppSlot) {
  // Stored before the window exists, so that PostNcDestroy can clear the slot however soon the
  // window goes. The slot must outlive the window.
  m_ppSlot = ppSlot;
  const CString cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_DLGFRAME, rect, pParent, 0);
}

int CJongInfoExplainWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect rc;
  GetClientRect(&rc);
  m_btnClose.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(rc.right - 18, 3, rc.right - 3, 18), this,
                    IDC_MEMO_CLOSE);
  m_btnClose.SetButtonImage(kCloseBitmap, 3, RGB(0, 255, 0));
  m_btnClose.SetAlignStyle(48);

  const CString captions = symbolpick::ResString(kStrTabs);
  CString fields[3];
  // Cuts the captions at line feeds. For "A\n|\nB" the starts are 0, 2 and 4 and the fields "A",
  // "|" and "B"; the last field runs to the end, and missing fields become empty.
  for (int i = 0, at = 0; i < 3; ++i) {
    const int end = captions.Find('\n', at);
    fields[i] = end < 0 ? captions.Mid(at) : captions.Mid(at, end - at);
    at = end < 0 ? captions.GetLength() : end + 1;
  }
  int left = 6;
  for (int i = 0; i < 3; ++i) {
    // Device 2 gets the memo tab alone, placed at 6 to 76. Otherwise the first tab takes 6 to 76,
    // the bar 82 to 87 and the memo tab 93 to 163.
    if (m_nDeviceID == 2 && i != 2) continue;
    const bool bar = i == 1;
    const int width = bar ? 5 : 70;
    const CRect r(left, bar ? 2 : 4, left + width, bar ? 23 : 25);
    m_tab[i].Create(fields[i], 0x56000300, r, this, IDC_INFOBAR_MARK + i);
    left += width + 6;
  }
  // Created without WS_VISIBLE, and before either view is chosen because both of them show or hide
  // it.
  m_panel.Create(nullptr, "", WS_CHILD, CRect(2, 25, rc.right - 2, rc.bottom - 2), this, IDC_INFOBAR_MARK);
  if (m_nDeviceID == 2 || m_bMemoFirst)
    ShowMemoView();
  else
    ShowCategoryView();
  return 0;
}

void CJongInfoExplainWnd::StyleTabs() {
  // On device 2 this tab has no window, hence the test.
  if (m_tab[0].GetSafeHwnd()) {
    m_tab[0].SetFont(symbolpick::SharedFont(), FALSE);
    m_tab[0].SetTextColor(symbolpick::NeutralText());
  }
  if (m_tab[2].GetSafeHwnd()) {
    m_tab[2].SetFont(symbolpick::SecondFont(), FALSE);
    m_tab[2].SetTextColor(symbolpick::LabelText());
  }
}

void CJongInfoExplainWnd::ShowCategoryView() {
  StyleTabs();
  if (m_edit.GetSafeHwnd()) m_edit.ShowWindow(SW_HIDE);
  m_panel.ShowWindow(SW_SHOW);
  m_bMemoView = FALSE;
}

void CJongInfoExplainWnd::ShowMemoView() {
  StyleTabs();
  // The editor is created once, so switching views keeps the text typed so far and does not read
  // the file again.
  if (!m_edit.GetSafeHwnd()) {
    CRect rc;
    GetClientRect(&rc);
    m_edit.Create(0x50200004, CRect(2, 25, rc.right - 2, rc.bottom - 2), this, 0);
    m_edit.SetFont(symbolpick::SharedFont(), FALSE);
    // The same limit that ReadMemoFile puts on a file, so a memo saved from here can be read back.
    m_edit.LimitText(static_cast<long>(symbolpick::kMemoMaxBytes));
    CString text;
    const CString path = symbolpick::MemoFilePath(m_strFullCode);
    const symbolpick::MemoRead read = symbolpick::ReadMemoFile(path, text);
    // A missing file counts as loaded, otherwise a first memo could not be saved. A code without a
    // path, a failed read or a file over the limit leaves the flag off, and OnDestroy then writes
    // nothing.
    m_bMemoLoaded = !path.IsEmpty() && (read == symbolpick::MemoRead::Loaded || read == symbolpick::MemoRead::Missing);
    m_edit.SetWindowText(text);
    // A memo that was not read whole stays as it is on disk: the editor cannot change it.
    if (!m_bMemoLoaded) m_edit.SetReadOnly(TRUE);
  }
  m_panel.ShowWindow(SW_HIDE);
  m_edit.ShowWindow(SW_SHOW);
  m_edit.SetFocus();
  m_bMemoView = TRUE;
}

void CJongInfoExplainWnd::OnCategoryView() { ShowCategoryView(); }
void CJongInfoExplainWnd::OnMemoView() { ShowMemoView(); }
// Posted, not sent, because closing ends in "delete this" while the button, a member of this
// object, is still handling its click.
void CJongInfoExplainWnd::OnCloseButton() { PostMessage(WM_CLOSE); }

BOOL CJongInfoExplainWnd::PreTranslateMessage(MSG* pMsg) {
  // Caught before the message reaches the focused child, so Escape also closes the pop-up while
  // the editor has the focus.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CJongInfoExplainWnd::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized) {
  CWnd::OnActivate(nState, pOther, bMinimized);
  // Losing activation closes the pop-up, and so saves the memo, unless the window becoming active
  // is a child of this one.
  if (nState == WA_INACTIVE && !(pOther && ::IsChild(m_hWnd, pOther->GetSafeHwnd()))) PostMessage(WM_CLOSE);
}

LRESULT CJongInfoExplainWnd::OnNcHitTest(CPoint point) {
  const LRESULT hit = CWnd::OnNcHitTest(point);
  // Reporting the bare client area as caption lets the user drag the window by it. The children
  // are windows of their own and get their own hit tests.
  return hit == HTCLIENT ? HTCAPTION : hit;
}

UINT CJongInfoExplainWnd::OnGetDlgCode() { return kDlgCodeAll; }

BOOL CJongInfoExplainWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // The same rectangle that the panel and the editor fill. Only the four strips around it are
  // painted, so the views are not erased underneath. In a client area of 200 by 150 it spans 2,25
  // to 198,148, which leaves 25 rows above, 2 below and 2 columns on each side.
  const CRect inner(2, 25, rc.right - 2, rc.bottom - 2);
  const COLORREF back = symbolpick::ScreenBack();
  pDC->FillSolidRect(0, 0, rc.right, inner.top, back);
  pDC->FillSolidRect(0, inner.bottom, rc.right, rc.bottom - inner.bottom, back);
  pDC->FillSolidRect(0, inner.top, inner.left, inner.Height(), back);
  pDC->FillSolidRect(inner.right, inner.top, rc.right - inner.right, inner.Height(), back);
  return TRUE;
}

void CJongInfoExplainWnd::OnDestroy() {
  // Child windows still exist during WM_DESTROY, so the text can be read here. If the memo view
  // was never opened there is no editor and the file stays untouched; if the text was cleared,
  // WriteMemoFile deletes the file.
  if (m_edit.GetSafeHwnd() && m_bMemoLoaded) {
    CString text;
    m_edit.GetWindowText(text);
    symbolpick::WriteMemoFile(symbolpick::MemoFilePath(m_strFullCode), text);
  }
  CWnd::OnDestroy();
}

void CJongInfoExplainWnd::PostNcDestroy() {
  // The slot may already point to a newer pop-up, which must not be cleared. This is the last
  // message of the window, so the object can go.
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  delete this;
}
