// The screen search control: its children and their layout, the search, previous and
// next, and the splitter of make mode.
#include <algorithm>

#include "basekit/clientfill.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "navigator/screensearch.h"
#include "platform/winimm.h"

IMPLEMENT_DYNAMIC(CScreenSearch, CWnd)

BEGIN_MESSAGE_MAP(CScreenSearch, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_EN_CHANGE(CScreenSearch::kEditId, &CScreenSearch::OnSearchEditChanged)
  ON_COMMAND(CScreenSearch::kPrevId, &CScreenSearch::OnPrev)
  ON_COMMAND(CScreenSearch::kNextId, &CScreenSearch::OnNext)
  ON_UPDATE_COMMAND_UI(CScreenSearch::kPrevId, &CScreenSearch::OnUpdatePrevBtn)
  ON_UPDATE_COMMAND_UI(CScreenSearch::kNextId, &CScreenSearch::OnUpdateNextBtn)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CScreenSearch::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIV_FIND_SCREEN_COUNT, &CScreenSearch::OnFindScreenCnt)
  ON_MESSAGE(WM_TIV_SCREEN_SEARCH_POS, &CScreenSearch::OnScreenSearchPos)
  ON_MESSAGE(WM_TIV_OPEN_SCREEN, &CScreenSearch::OnSelectScreenID)
END_MESSAGE_MAP()

namespace {

constexpr char kClassName[] = "ScreenSearchClass";
constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
static_assert(kControlStyle == 0x54000000);
constexpr DWORD kDisplayStyle = WS_CHILD | WS_VISIBLE | ES_READONLY | ES_CENTER;
static_assert(kDisplayStyle == 0x50000801);
constexpr DWORD kCaptionStyle = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_CENTER;
static_assert(kCaptionStyle == 0x50000201);
// The conversion-mode bit that a native-language edit clears (katakana in Japanese modes).
constexpr DWORD kConversionKatakana = 0x0002;
constexpr int kMinPane = 24;   // the tree and the list are never lower
constexpr int kBarMargin = 50;  // the splitter stays this far from the top and the bottom

BOOL RegisterSearchClass() {
  WNDCLASS wc{};
  if (::GetClassInfo(AfxGetInstanceHandle(), kClassName, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

void SetSharedFont(CWnd& wnd) {
  CFont& font = TIV_AFX_DATA::GetData().fontNormal;
  if (font.GetSafeHandle()) wnd.SetFont(&font);
}

// The tree item text of a result the tree does not number: "NNNN name", trimmed.
CString TreeText(const CString& number, const CString& name) {
  CString text = number;
  while (text.GetLength() < 4) text += ' ';
  text += " " + name;
  text.TrimRight();
  return text;
}

}  // namespace

CScreenSearch::CScreenSearch(int nReserved) : m_nReserved(nReserved) {}
CScreenSearch::~CScreenSearch() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CScreenSearch::SetOthermenuVisible(int a, int b, int c, int d) {
  m_nOther[0] = a;
  m_nOther[1] = b;
  m_nOther[2] = c;
  m_nOther[3] = d;
}

BOOL CScreenSearch::Create(CWnd* pParentWnd, RECT rect, UINT nID) {
  if (!RegisterSearchClass()) return FALSE;
  if (!CWnd::Create(kClassName, "", kControlStyle, rect, pParentWnd, nID)) return FALSE;
  // The search edit composes in the native language.
  if (HIMC himc = ::ImmGetContext(m_edit.GetSafeHwnd())) {
    DWORD conversion = 0, sentence = 0;
    ::ImmGetConversionStatus(himc, &conversion, &sentence);
    conversion = (conversion | IME_CMODE_NATIVE) & ~kConversionKatakana;
    ::ImmSetConversionStatus(himc, conversion, sentence);
    ::ImmReleaseContext(m_edit.GetSafeHwnd(), himc);
  }
  m_edit.SetFocus();
  m_edit.SetSel(0, -1);
  EnableToolTips(TRUE);
  return TRUE;
}

int CScreenSearch::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CreateSubControl();
  return 0;
}

void CScreenSearch::CreateSubControl() {
  GetClientRect(&m_rectClient);
  const int w = m_rectClient.Width(), h = m_rectClient.Height();
  const CRect edit(4, 4, 4 + (w - 20) / 2, 28);
  m_edit.Create(WS_CHILD | WS_VISIBLE, edit, this, kEditId);
  const CRect display(edit.right + 4, 4, edit.right + 4 + (w - 20) / 4, 28);
  m_display.Create(kDisplayStyle, display, this, kDisplayId);
  m_display.EnableWindow(FALSE);
  const CRect prev(display.right + 4, 4, display.right + 4 + (w - 20) / 8, 28);
  m_btnPrev.Create("<<", WS_CHILD | WS_VISIBLE, prev, this, kPrevId);
  m_btnNext.Create(">>", WS_CHILD | WS_VISIBLE, CRect(prev.right + 4, 4, w - 4, 28), this, kNextId);

  m_tree.SetMakeMode(m_bMakeMode);
  m_tree.AddOtherMenu(m_nOther[0], m_nOther[1], m_nOther[2], m_nOther[3]);
  const CRect tree(4, 32, w - 4, (h - 40) / 2);
  m_tree.Create(tree, this, kTreeId, TRUE, FALSE, TRUE);

  CString caption;
  caption.LoadString(kCaptionString);
  m_rectCaption.SetRect(4, tree.bottom + 4, w - 4, tree.bottom + 28);
  m_caption.CreateEx(WS_EX_STATICEDGE, "STATIC", caption, kCaptionStyle, m_rectCaption, this, kCaptionId);

  m_list.SetMakeMode(m_bMakeMode);
  m_list.Create(CRect(4, m_rectCaption.bottom + 4, w - 4, h - 4), this, kListId);

  for (CWnd* child : {static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(&m_display), static_cast<CWnd*>(&m_btnPrev),
                      static_cast<CWnd*>(&m_btnNext), static_cast<CWnd*>(&m_tree), static_cast<CWnd*>(&m_caption),
                      static_cast<CWnd*>(&m_list)})
    if (child->GetSafeHwnd()) SetSharedFont(*child);
}

// ---- Layout ----

void CScreenSearch::LayOut(int cx, int cy) {
  m_rectClient.SetRect(0, 0, cx, cy);
  int t = (cy - 40) / 2;
  if (t - 32 <= kMinPane) t = 56;
  m_rectCaption.SetRect(4, t + 4, cx - 4, t + 28);
  LayOutAroundCaption();
}

void CScreenSearch::LayOutAroundCaption() {
  const int w = m_rectClient.Width(), h = m_rectClient.Height();
  if (m_tree.GetSafeHwnd()) m_tree.MoveWindow(4, 32, w - 8, std::max(m_rectCaption.top - 4 - 32, 0));
  if (m_caption.GetSafeHwnd()) m_caption.MoveWindow(m_rectCaption);
  const int top = m_rectCaption.bottom + 4;
  if (m_list.GetSafeHwnd()) m_list.MoveWindow(4, top, w - 8, std::max(h - 4 - top, kMinPane));
}

void CScreenSearch::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx != 0 && cy != 0)
    LayOut(cx, cy);
  else
    LayOutAroundCaption();  // the splitter moved the caption
}

BOOL CScreenSearch::OnEraseBkgnd(CDC* pDC) {
  return FillClientWithColor(this, pDC,
                             m_bMakeMode ? TIV_AFX_DATA::GetData().clrScreenBack : ::GetSysColor(COLOR_BTNFACE));
}

void CScreenSearch::OnSetFocus(CWnd* pOldWnd) {
  (void)pOldWnd;
  if (m_edit.GetSafeHwnd()) m_edit.SetFocus();
}

// ---- Searching ----

void CScreenSearch::OnSearchEditChanged() { StartSearch(); }

void CScreenSearch::StartSearch() {
  CString text;
  m_edit.CWnd::GetWindowText(text);
  TrimKoreanSpaceAll(text);
  TrimAll(text, ' ');
  if (text.IsEmpty()) {
    m_list.DeleteAllItems();  // position and count stay as they were
    return;
  }
  m_list.SearchScreen(text, !m_bMakeMode && m_nOther[0] == 1);
}

LRESULT CScreenSearch::OnFindScreenCnt(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  const int count = static_cast<int>(wParam);
  if (count <= 0) {
    m_nPosition = m_nCount = 0;
    m_display.SetWindowText("");
  } else {
    m_nCount = count;
    m_nPosition = 1;
  }
  return 0;
}

LRESULT CScreenSearch::OnScreenSearchPos(WPARAM wParam, LPARAM lParam) {
  m_nPosition = static_cast<int>(wParam);
  CString text;
  text.Format("%d/%d", m_nPosition, static_cast<int>(lParam));
  m_display.SetWindowText(text);
  const int item = m_nPosition - 1;
  if (item < 0 || item >= m_list.GetItemCount()) return 0;
  const DWORD data = static_cast<DWORD>(m_list.GetItemData(item));
  if (data != kNoTreeItem)
    m_tree.MoveSelectItem(data);
  else
    m_tree.MoveSelectItem(TreeText(m_list.ItemNumber(item), m_list.GetItemText(item, 1)));
  return 0;
}

LRESULT CScreenSearch::OnSelectScreenID(WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  (void)lParam;
  return 0;
}

void CScreenSearch::SelectResult(int nItem) {
  m_list.SetItemState(-1, 0, LVIS_SELECTED);
  m_list.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.EnsureVisible(nItem, FALSE);
}

void CScreenSearch::OnPrev() {
  if (m_nPosition >= 2) SelectResult(m_nPosition - 2);
}

void CScreenSearch::OnNext() {
  if (m_nPosition < m_nCount) SelectResult(m_nPosition);
}

void CScreenSearch::OnUpdatePrevBtn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nCount > 0 && m_nPosition > 1); }
void CScreenSearch::OnUpdateNextBtn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nCount > 0 && m_nPosition != m_nCount); }

LRESULT CScreenSearch::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  (void)lParam;
  UpdateDialogControls(this, FALSE);
  return 0;
}

// ---- The splitter of make mode ----

void CScreenSearch::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bMakeMode) return;
  if (nFlags == MK_LBUTTON && m_bDragging && m_bOverBar) {
    const int bottom = m_rectClient.bottom;
    int top = point.y - 12;
    if (bottom - kBarMargin < top + 24) top = bottom - kBarMargin - 24;
    if (top < kBarMargin) top = kBarMargin;
    m_rectCaption.top = top;
    m_rectCaption.bottom = top + 24;
    SendMessage(WM_SIZE, SIZE_RESTORED, 0);
  } else {
    m_bOverBar = m_rectCaption.top < point.y && point.y < m_rectCaption.bottom;
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CScreenSearch::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!m_bMakeMode || !m_rectCaption.PtInRect(point)) return;
  m_bDragging = 1;
  CWnd::OnLButtonDown(nFlags, point);
}

void CScreenSearch::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bMakeMode) return;
  m_bDragging = m_bOverBar = 0;
  CWnd::OnLButtonUp(nFlags, point);
}

BOOL CScreenSearch::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  (void)pWnd;
  (void)nHitTest;
  (void)message;
  if (!m_bMakeMode) return FALSE;
  HCURSOR cursor = m_bOverBar ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSplitterCursor)) : nullptr;
  ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}
