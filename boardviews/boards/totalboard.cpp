// The total favourites board: the splitter in the exchange mode with the auto-rotation
// control, the favourites link and the item settings, and its screen.
#include <cstring>

#include "basekit/clientfill.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "boards_internal.h"
#include "symbolpick/watchlist.h"
#include "symboltable/symboltable.h"
#include "tablekit/commongrids.h"

namespace {

constexpr UINT kRotateSettingBitmap = 9086;
constexpr UINT kRotateIdleBitmap = 9087;
constexpr UINT kRotatingBitmap = 9090;
constexpr UINT kItemSettingBitmap = 784;
constexpr int kFavouritesLink = 2;
constexpr int kCodeFlagOffset = 489;

}  // namespace

// ---- Rotation control -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CAutoRotateBtn, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_COMMAND(IDC_ROTATE_SETTING, &CAutoRotateBtn::OnSettings)
  ON_COMMAND(IDC_ROTATE_START_STOP, &CAutoRotateBtn::OnStartStop)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CAutoRotateBtn::OnSkinChanged)
END_MESSAGE_MAP()

CAutoRotateBtn::CAutoRotateBtn() : m_clrBack(TIV_AFX_DATA::GetData().clrScreenBack) {}
CAutoRotateBtn::~CAutoRotateBtn() = default;

int CAutoRotateBtn::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_btnSettings.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 24, 24), this, IDC_ROTATE_SETTING);
  m_btnSettings.SetBitmaps(kRotateSettingBitmap, 24, 24, RGB(51, 255, 0));
  m_btnStartStop.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(26, 0, 50, 24), this, IDC_ROTATE_START_STOP);
  ShowStateImage();
  return 0;
}

void CAutoRotateBtn::ShowStateImage() {
  if (m_btnStartStop.GetSafeHwnd() == nullptr) return;
  m_btnStartStop.SetBitmaps(m_bRotating ? kRotatingBitmap : kRotateIdleBitmap, 24, 24, RGB(51, 255, 0));
  m_btnStartStop.Invalidate();
}

CScreenBase* CAutoRotateBtn::OwnerScreen() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return nullptr;
  auto* screen = reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this), 0));
  return screen != nullptr && screen->GetSafeHwnd() != nullptr ? screen : nullptr;
}

BOOL CAutoRotateBtn::RunRotateDialog() {
  CTotalRotateSettingDlg dlg(0, this);
  return dlg.DoModal() == IDOK;
}

void CAutoRotateBtn::OnSettings() {
  if (!RunRotateDialog()) return;
  m_setting = CTotalRotateSettingDlg::LoadRotateSetting(0);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_BOARD_ROTATE_SETTING, reinterpret_cast<WPARAM>(&m_setting), 0);
}

void CAutoRotateBtn::OnStartStop() { StartStop(); }

void CAutoRotateBtn::StartStop() {
  CScreenBase* screen = OwnerScreen();
  if (screen == nullptr) return;
  if (m_bRotating) {
    Stop();
    return;
  }
  // One board rotates at a time: the board that holds the slot stops first.
  CScreenBase* holder = CScreenBase::GetRotateScreen();
  if (holder != nullptr && holder != screen && holder->GetSafeHwnd() != nullptr)
    holder->SendMessage(WM_BOARD_STOP_AUTO_ROTATE, 0, 0);
  m_bRotating = TRUE;
  CScreenBase::SetRotateScreen(screen);
  ShowStateImage();
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_BOARD_ROTATE_START, 0, 0);
}

void CAutoRotateBtn::Stop() {
  CScreenBase* screen = OwnerScreen();
  if (screen == nullptr || !m_bRotating) return;
  if (CScreenBase::GetRotateScreen() == screen) CScreenBase::SetRotateScreen(nullptr);
  m_bRotating = FALSE;
  ShowStateImage();
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_BOARD_ROTATE_STOP, 1, 0);
}

void CAutoRotateBtn::SetColor(COLORREF colour) {
  m_clrBack = colour;
  m_btnSettings.SetBkColor(colour);
  m_btnStartStop.SetBkColor(colour);
  if (GetSafeHwnd() == nullptr) return;
  Invalidate();
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    child->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CAutoRotateBtn::OnEraseBkgnd(CDC* pDC) { return FillClientWithColor(this, pDC, m_clrBack); }

LRESULT CAutoRotateBtn::OnSkinChanged(WPARAM, LPARAM) {
  Invalidate();
  return 1;
}

// ---- The left window ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTotalFavoritesLeftWnd, CInterestSplitterBaseWnd)

BEGIN_MESSAGE_MAP(CTotalFavoritesLeftWnd, CInterestSplitterBaseWnd)
  ON_WM_CREATE()
  ON_COMMAND(IDC_BOARD_FAVOURITES, &CTotalFavoritesLeftWnd::OnFavourites)
  ON_COMMAND(IDC_BOARD_ITEM_SETTING, &CTotalFavoritesLeftWnd::OnItemSetting)
  ON_MESSAGE(WM_BOARD_ROTATE_SETTING, &CTotalFavoritesLeftWnd::OnRotateSetting)
  ON_MESSAGE(WM_BOARD_ROTATE_START, &CTotalFavoritesLeftWnd::OnRotateStart)
  ON_MESSAGE(WM_BOARD_ROTATE_STOP, &CTotalFavoritesLeftWnd::OnRotateStop)
  ON_MESSAGE(WM_BOARD_ROTATE_STEP, &CTotalFavoritesLeftWnd::OnRotateStep)
  ON_MESSAGE(WM_BOARD_STOP_AUTO_ROTATE, &CTotalFavoritesLeftWnd::OnStopAutoRotate)
  ON_MESSAGE(WM_TIV_SPLITTER_ACTIVE_PANE, &CTotalFavoritesLeftWnd::OnTotalActivePane)
END_MESSAGE_MAP()

CTotalFavoritesLeftWnd::CTotalFavoritesLeftWnd() : CInterestSplitterBaseWnd("INTEREST_TOTAL") {}
CTotalFavoritesLeftWnd::~CTotalFavoritesLeftWnd() = default;

int CTotalFavoritesLeftWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CInterestSplitterBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  m_rotate.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, none, this, IDC_BOARD_ROTATE);
  m_btnFavourites.Create(ButtonText(1, -1), WS_CHILD | WS_VISIBLE, none, this, IDC_BOARD_FAVOURITES);
  m_btnItemSetting.Create("", WS_CHILD | WS_VISIBLE, none, this, IDC_BOARD_ITEM_SETTING);
  m_btnItemSetting.SetBitmaps(kItemSettingBitmap, 24, 24, RGB(51, 255, 0));
  ApplyBackground();
  return 0;
}

void CTotalFavoritesLeftWnd::LayoutToolbar(int cx, int) {
  static const ToolbarSlot kLead[] = {
      {IDC_BOARD_ROWCOL, 33}, {IDC_BOARD_BAR_TOGGLE, 24}, {IDC_BOARD_EXCHANGE_COMBO, 138}, {IDC_BOARD_ROTATE, 50}};
  static const ToolbarSlot kTrail[] = {{IDC_BOARD_FAVOURITES, 70},
                                       {IDC_BOARD_CHART, 38},
                                       {IDC_BOARD_BACKGROUND, 24},
                                       {IDC_BOARD_BOLD, 24},
                                       {IDC_BOARD_ITEM_SETTING, 24}};
  PlaceToolbarRow(cx, kLead, kTrail);
  if (m_pBar->GetSafeHwnd() != nullptr) m_pBar->MoveWindow(1, 28, cx - 2, 24);
}

void CTotalFavoritesLeftWnd::ApplyBackground() {
  CInterestSplitterBaseWnd::ApplyBackground();
  m_rotate.SetColor(m_nBackType == 0 ? RGB(0, 0, 0) : TIV_AFX_DATA::GetData().clrScreenBack);
}

void CTotalFavoritesLeftWnd::OnFavourites() {
  const int screen = CScreenBase::GetScreenID("ID_SCREEN_TOTAL_FAVORITES");
  OpenScreenWindow(static_cast<UINT>(screen), kFavouritesLink, nullptr, nullptr);
}

BOOL CTotalFavoritesLeftWnd::RunItemDialog(CResultBaseGrid* grid) {
  CUIntArray items;
  items.Copy(grid->ItemList());
  CTotalGridSettingDlg dlg(&items, grid->GetResultCheck(), this);
  return dlg.DoModal() == IDOK;
}

void CTotalFavoritesLeftWnd::OnItemSetting() {
  bool asked = false;
  for (int c = 0; c < boardviews::kBoardCols; ++c) {
    for (int r = 0; r < boardviews::kBoardRows; ++r) {
      CFavoriteBaseWnd* pane = GetPane(r, c);
      CResultBaseGrid* grid = pane != nullptr ? pane->GetResultGrid() : nullptr;
      if (grid == nullptr) continue;
      if (!asked) {
        asked = true;
        if (!RunItemDialog(grid)) return;
      }
      grid->LoadItemList();
      grid->ApplyItemList(TRUE);
    }
  }
}

LRESULT CTotalFavoritesLeftWnd::OnRotateSetting(WPARAM wParam, LPARAM) {
  const auto* setting = reinterpret_cast<const ROTATE_SETTING*>(wParam);
  CFavoriteBaseWnd* pane = GetActivePane();
  if (setting != nullptr && pane != nullptr && pane->GetResultGrid() != nullptr)
    pane->GetResultGrid()->SetRotateSetting(*setting);
  return 0;
}

LRESULT CTotalFavoritesLeftWnd::OnRotateStart(WPARAM, LPARAM) {
  CFavoriteBaseWnd* pane = GetActivePane();
  if (pane != nullptr && pane->GetResultGrid() != nullptr) {
    pane->GetResultGrid()->SetAutoRotating(TRUE);
    pane->GetResultGrid()->StartAutoRotate();
  }
  return 0;
}

void CTotalFavoritesLeftWnd::StopRotation() {
  CFavoriteBaseWnd* pane = GetActivePane();
  if (pane != nullptr && pane->GetResultGrid() != nullptr) {
    pane->GetResultGrid()->SetAutoRotating(FALSE);
    pane->GetResultGrid()->StopAutoRotate();
  }
  if (m_rotate.IsRotating()) m_rotate.StartStop();
}

LRESULT CTotalFavoritesLeftWnd::OnRotateStop(WPARAM, LPARAM) {
  StopRotation();
  return 0;
}

LRESULT CTotalFavoritesLeftWnd::OnRotateStep(WPARAM, LPARAM) {
  CFavoriteBaseWnd* pane = GetActivePane();
  if (m_rotate.IsRotating() && pane != nullptr && pane->GetResultGrid() != nullptr)
    pane->GetResultGrid()->OnAutoRotateLoop();
  return 0;
}

// Another board starts rotating: this one stops as its own control would.
LRESULT CTotalFavoritesLeftWnd::OnStopAutoRotate(WPARAM, LPARAM) {
  if (m_rotate.IsRotating()) m_rotate.Stop();
  return 0;
}

LRESULT CTotalFavoritesLeftWnd::OnTotalActivePane(WPARAM wParam, LPARAM lParam) {
  const int row = m_nActiveRow, col = m_nActiveCol;
  CInterestSplitterBaseWnd::OnActivePane(wParam, lParam);
  if (row != m_nActiveRow || col != m_nActiveCol) {
    // The grid that rotated is stopped in every pane: the active one changed already.
    for (int r = 0; r < boardviews::kBoardRows; ++r)
      for (int c = 0; c < boardviews::kBoardCols; ++c)
        if (CFavoriteBaseWnd* pane = GetPane(r, c))
          if (CResultBaseGrid* grid = pane->GetResultGrid(); grid != nullptr && grid->IsAutoRotating()) {
            grid->SetAutoRotating(FALSE);
            grid->StopAutoRotate();
          }
    if (m_rotate.IsRotating()) m_rotate.StartStop();
  }
  return 0;
}

void CTotalFavoritesLeftWnd::Serialize(CArchive& ar) {
  CInterestSplitterBaseWnd::Serialize(ar);
  if (ar.IsStoring()) {
    ar << 1 << m_nFit1 << m_nFit2;
    StoreLook(ar);
    return;
  }
  int version = 0;
  ar >> version;
  if (version > 1) AfxThrowArchiveException(CArchiveException::badSchema);
  ar >> m_nFit1 >> m_nFit2;
  if (version <= 0) {
    m_nBackType = 0;
    m_bBold = m_bBold ? 0 : 1;
  } else {
    LoadLook(ar);
  }
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(this))
    screen->SendMessage(WM_TIV_FIT_FRAME, static_cast<WPARAM>(m_nFit1), static_cast<LPARAM>(m_nFit2));
  ToggleBold();
  ApplyBackground();
}

// ---- The screen -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTotalFavoritesScreen, CScreenBase)

BEGIN_MESSAGE_MAP(CTotalFavoritesScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_BOARD_STOP_AUTO_ROTATE, &CTotalFavoritesScreen::OnStopAutoRotate)
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CTotalFavoritesScreen::OnChangeInterestGroup)
  ON_MESSAGE(WM_TIV_FIT_FRAME, &CTotalFavoritesScreen::OnScreenResizeFrame)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CTotalFavoritesScreen::OnInitScreen)
END_MESSAGE_MAP()

CTotalFavoritesScreen::CTotalFavoritesScreen() {
  m_bUseInterLock = TRUE;
  m_bUseDragDrop = TRUE;
  m_nInterLockMask = 255;
  m_strInterLockCode = "         ";
}

CTotalFavoritesScreen::~CTotalFavoritesScreen() { delete m_pLeft; }

int CTotalFavoritesScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_pLeft = static_cast<CTotalFavoritesLeftWnd*>(
      boardviews::CreateBoardWindow(this, IDS_BOARD_TOTAL_TITLE, new CTotalFavoritesLeftWnd, static_cast<UINT>(-1)));
  return m_pLeft != nullptr ? 0 : -1;
}

void CTotalFavoritesScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  boardviews::SizeBoardWindow(m_pLeft, cx, cy, m_bFirstSize);
}

void CTotalFavoritesScreen::OnInitialScreenBase(int bRestored) { CScreenBase::OnInitialScreenBase(bRestored); }

LRESULT CTotalFavoritesScreen::OnStopAutoRotate(WPARAM, LPARAM) {
  if (m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr) m_pLeft->SendMessage(WM_BOARD_STOP_AUTO_ROTATE, 0, 0);
  return 0;
}

LRESULT CTotalFavoritesScreen::OnChangeInterestGroup(WPARAM wParam, LPARAM) {
  if (m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr) m_pLeft->SendMessage(WM_TIV_BROADCAST_2524, wParam, 0);
  return 0;
}

// The left window's two integers: nothing for the dock's frame fitting to read.
LRESULT CTotalFavoritesScreen::OnScreenResizeFrame(WPARAM, LPARAM) { return 0; }
LRESULT CTotalFavoritesScreen::OnInitScreen(WPARAM, LPARAM) { return 0; }

LRESULT CTotalFavoritesScreen::OnInterLocking(WPARAM wParam, LPARAM) {
  const auto* code = reinterpret_cast<const char*>(wParam);
  if (code != nullptr && code[kCodeFlagOffset] == '1' && m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr)
    return m_pLeft->SendMessage(WM_CODE_SELECTED, wParam, 1);
  return 1;
}

int CTotalFavoritesScreen::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  return boardviews::FillBoardLinkInfo(m_pLeft, pLinkInfo);
}

void CTotalFavoritesScreen::Serialize(CArchive& ar) {
  boardviews::SerializeBoardWindow(ar, m_pLeft);
  CScreenBase::Serialize(ar);
}
