// Split screens: the splitter a split form's manager builds, its two pane views with their
// screens, and the manager's part in building it.
#include <algorithm>

#include "formrunner/screen.h"
#include "formrunner/subscreens.h"

namespace {

// Splits a form into two panes, each a child window that owns a screen loaded by name. The
// manager's BuildSplitter creates the splitter, whose Build makes the panes, sizes the first,
// passes fonts down and loads the two screens. Settings made later go both to the pane views,
// which keep them for loading and resizing, and to the managers of screens already loaded. The
// pane pointers become null when a pane's window is destroyed, so the loops over the panes test
// each one.
constexpr char kSplitterElement[] = "SplitterWnd";
constexpr char kPaneElement[] = "Pane";

// MFC names its hit codes by the direction of the drag: the hSplitterBar codes belong to the
// upright bars between columns, which move horizontally.
bool IsVerticalBar(int nHit) {
  return nHit >= CSplitterWnd::hSplitterBar1 && nHit <= CSplitterWnd::hSplitterBar15;
}

}  // namespace

// ---- The pane view --------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CScreenSplitterView, CWnd)

BEGIN_MESSAGE_MAP(CScreenSplitterView, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CScreenSplitterView::CScreenSplitterView()
    : m_nSizeMode(1), m_pScreen(nullptr), m_hFont(nullptr), m_pBoldFont(nullptr), m_fRatioX(1.0f), m_fRatioY(1.0f) {}

// After OnDestroy the pointer is already null and this does nothing; it matters for a view that
// goes without having received WM_DESTROY.
CScreenSplitterView::~CScreenSplitterView() { delete m_pScreen; }

void CScreenSplitterView::PostNcDestroy() { delete this; }  // made by the splitter's CreateView

int CScreenSplitterView::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

CScreenManager* CScreenSplitterView::GetPaneManager() const {
  return m_pScreen != nullptr ? m_pScreen->GetScreenManager() : nullptr;
}

void CScreenSplitterView::SetZoomRatio(float fRatioX, float fRatioY) {
  m_fRatioX = fRatioX;
  m_fRatioY = fRatioY;
}

// Creates the pane's screen on first use and loads it into the current client area. A failed load
// deletes the screen again, so GetPaneManager answers null and the splitter's loops pass over this
// pane. The fonts stored in the view before the load are applied here, since no manager existed to
// take them earlier.
BOOL CScreenSplitterView::LoadPaneScreen(const CString& strName, _IFBaseForm* pHost) {
  if (m_pScreen == nullptr) m_pScreen = new CWrappingScreen(1);
  CRect client;
  GetClientRect(&client);
  if (!m_pScreen->LoadScreen(CWrappingScreen::GetScreenPath(strName), client, this, pHost, static_cast<UINT>(-1), -1)) {
    delete m_pScreen;
    m_pScreen = nullptr;
    return FALSE;
  }
  m_pScreen->SetSplitterWnd(1);
  if (m_pBoldFont != nullptr) m_pScreen->SetBoldFont(m_pBoldFont);
  m_pScreen->SetFont(m_hFont != nullptr ? CFont::FromHandle(m_hFont) : nullptr);
  // Mode 1 keeps the screen as loaded. Other modes zoom it by the stored ratios, and mode 2 then
  // also fits it to the client rectangle.
  if (m_nSizeMode != 1) {
    m_pScreen->SetSizeMode(m_nSizeMode);
    m_pScreen->ZoomScreen(client.left, client.top, m_fRatioX, m_fRatioY);
    if (m_nSizeMode == 2) m_pScreen->MoveScreen(client.left, client.top, client.Width(), client.Height());
  }
  return TRUE;
}

void CScreenSplitterView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // WM_SIZE can arrive while the window is being created, before LoadPaneScreen has run.
  if (m_pScreen == nullptr || m_pScreen->GetScreenManager() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_nSizeMode == 4) m_pScreen->ZoomScreen(client.left, client.top, client.Width(), client.Height());
  else m_pScreen->MoveScreen(client.left, client.top, client.Width(), client.Height());
}

void CScreenSplitterView::OnDestroy() {
  // The splitter must drop its pointer first, because its loops would otherwise reach a view that
  // is about to delete itself in PostNcDestroy.
  if (auto* splitter = dynamic_cast<CScreenSplitterWnd*>(GetParent())) splitter->ForgetPane(this);
  delete m_pScreen;  // the facade lets its manager go
  m_pScreen = nullptr;
  CWnd::OnDestroy();
}

// ---- The splitter ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScreenSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CScreenSplitterWnd, CSplitterWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_MESSAGE(formrunner::WM_FORMRUNNER_MOVE_SPLITTER, &CScreenSplitterWnd::OnMoveSplitter)
END_MESSAGE_MAP()

CScreenSplitterWnd::CScreenSplitterWnd()
    : m_pFirstPane(nullptr), m_pLastPane(nullptr), m_nSizeMode(1), m_fFirstRatioX(1.0f), m_fFirstRatioY(1.0f) {}

CScreenSplitterWnd::~CScreenSplitterWnd() = default;

// Mode 2 puts the panes side by side (1 row, 2 columns); any other mode stacks them (2 rows, 1
// column). FALSE does not mean that nothing was made: with an empty screen title the window and
// both panes already exist. The results of the two screen loads do not affect the return value.
BOOL CScreenSplitterWnd::Build(CScreenManager* pManager) {
  if (pManager == nullptr) return FALSE;
  const bool sideBySide = pManager->GetSplitMode() == 2;
  const int rows = sideBySide ? 1 : 2;
  const int cols = sideBySide ? 2 : 1;
  if (!CreateStatic(pManager, rows, cols, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!CreateView(0, 0, RUNTIME_CLASS(CScreenSplitterView), CSize(0, 0), nullptr)) return FALSE;
  if (!CreateView(rows - 1, cols - 1, RUNTIME_CLASS(CScreenSplitterView), CSize(0, 0), nullptr)) return FALSE;
  m_pFirstPane = dynamic_cast<CScreenSplitterView*>(GetPane(0, 0));
  m_pLastPane = dynamic_cast<CScreenSplitterView*>(GetPane(rows - 1, cols - 1));
  const int first = std::max(0, pManager->GetSplitterWidth());
  // The form rectangle is set by the first sizing; before it the design size stands for it.
  CRect form = pManager->GetRect();
  if (form.IsRectEmpty()) form = CRect(CPoint(0, 0), pManager->GetDesignSize());
  if (sideBySide) {
    SetColumnInfo(0, first, 0);
    // The first pane's share of the form, which OnSize uses in mode 4. A splitter width of 200 in
    // a form 800 wide gives 0.25, so at a width of 1000 the first pane asks for 250.
    if (form.Width() != 0) m_fFirstRatioX = static_cast<float>(pManager->GetSplitterWidth()) / form.Width();
  } else {
    SetRowInfo(0, first, 0);
    if (form.Height() != 0) m_fFirstRatioY = static_cast<float>(pManager->GetSplitterWidth()) / form.Height();
  }
  // SetColumnInfo and SetRowInfo just record the wanted sizes; the panes move when the layout is
  // recalculated.
  RecalcLayout();
  const CString firstName = pManager->GetFirstScrnTitle();
  const CString secondName = pManager->GetSecondScrnTitle();
  if (firstName.IsEmpty() || secondName.IsEmpty()) return FALSE;
  // Both fonts are set before the screens are loaded: the views hold them and LoadPaneScreen
  // passes them on.
  if (CFont* bold = pManager->GetBoldFont()) SetPaneBoldFont(bold);
  HFONT font = reinterpret_cast<HFONT>(pManager->SendMessage(WM_GETFONT));
  // WM_GETFONT answers null for a window that uses the system font.
  if (font == nullptr) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  SetPaneFont(CFont::FromHandle(font));
  if (HasBothPanes()) {
    _IFBaseForm* host = pManager->GetIFBaseForm();
    m_pFirstPane->LoadPaneScreen(firstName, host);
    m_pLastPane->LoadPaneScreen(secondName, host);
    m_strFirstScreen = firstName;
    m_strSecondScreen = secondName;
  }
  // This has to follow the loading: the colour goes straight to the pane managers and is not kept
  // in the views.
  SetPaneBackground(pManager->GetBackgroundColor());
  return TRUE;
}

void CScreenSplitterWnd::ForgetPane(CScreenSplitterView* pView) {
  if (m_pFirstPane == pView) m_pFirstPane = nullptr;
  if (m_pLastPane == pView) m_pLastPane = nullptr;
}

// Panes without a loaded screen are left out, so a place in this list does not tell which pane it
// is. SaveState and LoadState walk the views instead, because they need the pane's number.
std::vector<CScreenManager*> CScreenSplitterWnd::PaneManagers() const {
  std::vector<CScreenManager*> managers;
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane})
    if (view != nullptr && view->GetPaneManager() != nullptr) managers.push_back(view->GetPaneManager());
  return managers;
}

void CScreenSplitterWnd::SetSizeMode(int nMode) {
  m_nSizeMode = nMode;
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane})
    if (view != nullptr) view->SetSizeMode(nMode);
  for (CScreenManager* manager : PaneManagers()) manager->SetSizeMode(nMode);
}

void CScreenSplitterWnd::SetPaneZoomRatio(float fRatioX, float fRatioY) {
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane})
    if (view != nullptr) view->SetZoomRatio(fRatioX, fRatioY);
}

void CScreenSplitterWnd::SetPaneFont(CFont* pFont) {
  // A null font is passed on as a null handle, which WM_SETFONT takes as the system font.
  HFONT font = pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane})
    if (view != nullptr) view->SetViewFont(font);
  for (CScreenManager* manager : PaneManagers())
    manager->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CScreenSplitterWnd::SetPaneBoldFont(CFont* pFont) {
  if (pFont == nullptr) return;
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane})
    if (view != nullptr) view->SetViewBoldFont(pFont);
  for (CScreenManager* manager : PaneManagers()) manager->SetBoldFont(pFont);
}

void CScreenSplitterWnd::SetPaneBackground(COLORREF clr) {
  for (CScreenManager* manager : PaneManagers()) manager->SetBackgroundColor(clr);
}

// Finds the pane by its screen title, ignoring case. If both panes show the same screen, the first
// one answers.
IDispatch* CScreenSplitterWnd::PaneScreenObject(const CString& strName) const {
  if (!HasBothPanes()) return nullptr;
  CScreenSplitterView* pane = nullptr;
  if (strName.CompareNoCase(m_strFirstScreen) == 0) pane = m_pFirstPane;
  else if (strName.CompareNoCase(m_strSecondScreen) == 0) pane = m_pLastPane;
  if (pane == nullptr || pane->GetScreen() == nullptr || pane->GetPaneManager() == nullptr) return nullptr;
  return pane->GetScreen()->GetScreenDispatch();
}

void CScreenSplitterWnd::SaveState(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pElement) {
  if (pDocument == nullptr || pElement == nullptr) return;
  IXMLDOMElementPtr splitter = pDocument->createElement(kSplitterElement);
  pElement->appendChild(splitter);
  int index = 0;
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane}) {
    CScreenManager* manager = view != nullptr ? view->GetPaneManager() : nullptr;
    if (manager != nullptr) {
      IXMLDOMElementPtr pane = pDocument->createElement(kPaneElement);
      pane->setAttribute(_bstr_t("Index"), _variant_t(static_cast<long>(index)));
      splitter->appendChild(pane);
      manager->SaveScreenData(pDocument, pane);
    }
    // Counted for a pane without a screen too, so the second pane is written as Index 1 even when
    // the first is missing, and LoadState finds it under that number.
    ++index;
  }
}

void CScreenSplitterWnd::LoadState(IXMLDOMElementPtr pElement) {
  if (pElement == nullptr) return;
  IXMLDOMElementPtr splitter = pElement->selectSingleNode(kSplitterElement);
  if (splitter == nullptr) return;
  // A state written before each pane had an element of its own: both panes read it whole.
  const bool ownElements = splitter->selectSingleNode(kPaneElement) != nullptr;
  int index = 0;
  for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane}) {
    CScreenManager* manager = view != nullptr ? view->GetPaneManager() : nullptr;
    if (manager != nullptr) {
      if (!ownElements) {
        manager->LoadScreenData(splitter);
      } else {
        CString path;
        // For the second pane this gives Pane[@Index='1'].
        path.Format("%s[@Index='%d']", kPaneElement, index);
        IXMLDOMElementPtr pane = splitter->selectSingleNode(_bstr_t(path.GetString()));
        if (pane != nullptr) manager->LoadScreenData(pane);
      }
    }
    ++index;
  }
}

void CScreenSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
}

void CScreenSplitterWnd::StopTracking(BOOL bAccept) {
  // The base class reads the new column width from the tracker rectangle's left edge, so the shift
  // has to come before its call. A cancelled drag or a bar between rows is left alone.
  if (m_bTracking && bAccept && IsVerticalBar(m_htTrack)) m_rectTracker.OffsetRect(m_cxSplitterGap - 2 * m_cxBorder, 0);
  CSplitterWnd::StopTracking(bAccept);
}

int CScreenSplitterWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

void CScreenSplitterWnd::OnSize(UINT nType, int cx, int cy) {
  // In mode 4 the first pane keeps its share of the new size, but not less than kMinFirstPane. The
  // new size must be recorded before the base call, which lays out the panes from it. The two
  // arrays are tested because SetColumnInfo and SetRowInfo write into them.
  if (m_nSizeMode == 4 && m_pColInfo != nullptr && m_pRowInfo != nullptr) {
    if (m_nCols == 2)
      SetColumnInfo(0, std::max(formrunner::kMinFirstPane, static_cast<int>(cx * m_fFirstRatioX)), 0);
    else
      SetRowInfo(0, std::max(formrunner::kMinFirstPane, static_cast<int>(cy * m_fFirstRatioY)), 0);
  }
  CSplitterWnd::OnSize(nType, cx, cy);
}

void CScreenSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  // From the first drag on, the panes keep their pixel sizes.
  if (m_nSizeMode != 2) {
    // Leaving mode 4 stops OnSize from applying the old ratio, which would undo the dragged
    // position at the next resize.
    m_nSizeMode = 2;
    for (CScreenSplitterView* view : {m_pFirstPane, m_pLastPane})
      if (view != nullptr) view->SetSizeMode(2);
    for (CScreenManager* manager : PaneManagers()) manager->SetSizeMode(2);
  }
  CSplitterWnd::OnLButtonDown(nFlags, point);
}

void CScreenSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) { CSplitterWnd::OnLButtonUp(nFlags, point); }

LRESULT CScreenSplitterWnd::OnMoveSplitter(WPARAM wParam, LPARAM lParam) {
  // The message carries the new width in wParam and the height in lParam. The resize then runs
  // through OnSize like any other.
  MoveWindow(0, 0, static_cast<int>(wParam), static_cast<int>(lParam), TRUE);
  return 0;
}

// ---- The split screen's manager ---------------------------------------------------------------

void CScreenManager::BuildSplitter() {
  // Mode 1 means no split. A second call while a splitter exists does nothing, so the panes are
  // not built twice.
  if (GetSplitMode() == 1 || IsDLLForm() || m_pSplitter != nullptr) return;
  m_pSplitter = new CScreenSplitterWnd;
  // The result is ignored on purpose of the test below: a splitter whose window exists is kept
  // even if Build answered FALSE.
  m_pSplitter->Build(this);
  // Without its window the split screen opens without panes.
  if (m_pSplitter->GetSafeHwnd() == nullptr) DeleteSplitter();
}

void CScreenManager::DeleteSplitter() {
  delete m_pSplitter;
  m_pSplitter = nullptr;
}
