// The option total screen and its left half.
#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "optiontotal_internal.h"
#include "symbolpick/codeselect.h"

using namespace boardviews::optiontotal;

namespace {

// Runs a screen with a script panel on the right and, on the left, a board above a tab window with
// a splitter between them. A new symbol goes through ChangeCodeTable, which checks the record and
// hands it to the left window, the panel and the base class. The account is kept by the panel:
// link notices and init requests set it there, and the account query and GetScreenLinkInfo read it
// back. Saved state is a sequence without field names, so loading has to read in the order of
// storing.
constexpr int kCodeFlagOffset = 489;
constexpr int kKindOffset = 420;
constexpr int kAccountRequest = 1027;
constexpr int kPanelWidth = 360;
constexpr int kTabTop = 249;

// Records are read by byte offset: 31 is the code that is saved and looked up again, 62 the
// exchange, and the two constants above the kind and a flag.
const char* Bytes(const CODE_TABLE* pCode) { return reinterpret_cast<const char*>(pCode); }

// The newest option chosen in the process, else the code table's opening option.
CODE_TABLE* DefaultOption() { return CJongCodeSelect::GetDefaultOption(); }

// The 31-character code field of a saved state, as the symbol master looks it up.
CODE_TABLE* LookUpCode(const char (&code)[31]) {
  // The field is blank-filled and need not end in zero, so its size is passed. The blanks are cut
  // before the look-up, and a field of 31 blanks gives null without a search.
  CString text = FieldText(code, sizeof code, FieldTrim::None);
  text.TrimRight();
  return text.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(text, 1);
}

}  // namespace

// ---- Left window --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COptTotalLeftWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &COptTotalLeftWnd::OnSkinChanged)
  ON_MESSAGE(WM_CODE_SELECTED, &COptTotalLeftWnd::OnCodeChange)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COptTotalLeftWnd::OnInitScreenMsg)
  ON_MESSAGE(WM_TIV_INTERLOCKING, &COptTotalLeftWnd::OnInterLocking)
END_MESSAGE_MAP()

COptTotalLeftWnd::COptTotalLeftWnd() = default;
COptTotalLeftWnd::~COptTotalLeftWnd() = default;

int COptTotalLeftWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  m_board.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, static_cast<UINT>(-1));
  // Must come before Create, during which the tab window lays out its children from the default
  // rectangle. A client area 576 high gives it 576 - 249 = 327.
  m_tabWnd.SetDefaultSize(client.Width(), client.bottom - kTabTop);
  m_tabWnd.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                  CRect(client.left, kTabTop, client.right, client.bottom), this, static_cast<UINT>(-1));
  m_splitter.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | 2, this, &m_board, &m_tabWnd, 3000, client, 163, 205);
  // Serialize puts a loaded position into the member even when there is no splitter yet, and it
  // takes effect here.
  m_splitter.SetSplitterPos(m_nSplitterPos);
  return 0;
}

void COptTotalLeftWnd::InitBoard() {
  if (m_board.GetSafeHwnd() != nullptr) m_board.InitWnd();
}

void COptTotalLeftWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx != 0 && cy != 0 && m_splitter.GetSafeHwnd() != nullptr) m_splitter.MoveWindow(0, 0, cx, cy);
}

BOOL COptTotalLeftWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

LRESULT COptTotalLeftWnd::OnSkinChanged(WPARAM, LPARAM) {
  Invalidate(TRUE);
  return 1;
}

// The board is told of each symbol, the tab window only of one it does not hold yet. The second
// part also stops a symbol that the tab window itself reported from coming back to it.
LRESULT COptTotalLeftWnd::OnCodeChange(WPARAM wParam, LPARAM lParam) {
  if (m_board.GetSafeHwnd() != nullptr) m_board.SendMessage(WM_OPT_SELECT_ROW, wParam, 0);
  auto* pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  if (m_tabWnd.GetIFCodeSelect() == pCode) return 0;
  m_tabWnd.SetIFCodeSelect(pCode);
  // Posted, so the tab's query runs after this handler has returned. The screen passes lParam 1,
  // which the tab window takes as a change from above that it must query.
  if (m_tabWnd.GetSafeHwnd() != nullptr) m_tabWnd.PostMessage(WM_CODE_SELECTED, wParam, lParam);
  return 1;
}

LRESULT COptTotalLeftWnd::OnInitScreenMsg(WPARAM wParam, LPARAM lParam) {
  if (m_tabWnd.GetSafeHwnd() != nullptr) m_tabWnd.SendMessage(WM_TIV_INIT_SCREEN, wParam, lParam);
  return 0;
}

// Only account notices go on. The lParam of 1 marks them as coming from above; with 0 the tab
// window would send them back up to the screen.
LRESULT COptTotalLeftWnd::OnInterLocking(WPARAM wParam, LPARAM) {
  const auto* notice = reinterpret_cast<const TIV_CLICK_LINK*>(wParam);
  if (notice == nullptr) return 1;
  if ((notice->bFlags[0] & 1) && (notice->bFlags[1] & kLinkAccount) && m_tabWnd.GetSafeHwnd() != nullptr)
    m_tabWnd.SendMessage(WM_TIV_INTERLOCKING, wParam, 1);
  return 0;
}

// The order is version, splitter position, board, tabs. A version of 0 carries no position, so 263
// is used and nothing is read for it.
void COptTotalLeftWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The user may have moved the splitter, so its live position replaces the one in the member
    // before storing.
    if (m_splitter.GetSafeHwnd() != nullptr) m_nSplitterPos = m_splitter.GetSplitterPos();
    ar << 1 << m_nSplitterPos;
    m_board.Serialize(ar);
    m_tabWnd.Serialize(ar);
    return;
  }
  int version = 0;
  ar >> version;
  int position = 263;
  if (version > 0) ar >> position;
  m_board.Serialize(ar);
  m_tabWnd.Serialize(ar);
  m_nSplitterPos = position;
  if (m_splitter.GetSafeHwnd() != nullptr) m_splitter.SetSplitterPos(position);
}

// ---- Screen -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptTotalScreen, CScreenBase)

BEGIN_MESSAGE_MAP(COptTotalScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COptTotalScreen::OnInitScreenMsg)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &COptTotalScreen::OnBroadCastingMsg)
  ON_MESSAGE(WM_BOARD_CHILD_CODE_CLICK, &COptTotalScreen::OnCodeChange)
END_MESSAGE_MAP()

COptTotalScreen::COptTotalScreen() {
  m_bUseInterLock = TRUE;
  m_bResizingMode = TRUE;
  m_nInterLockMask = 128;
  m_strInterLockCode = "         ";
}

COptTotalScreen::~COptTotalScreen() = default;

int COptTotalScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_panel.CreateWnd(this, CRect(652, 1, 1009, 577), "821010", static_cast<UINT>(-1), 2)) m_panel.BringWindowToTop();
  m_left.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(1, 1, 650, 577), this, 1000);
  CString line;
  line.Format("option-total opened tab %d tabs %d", m_left.GetTabWnd().GetSelectTab(),
              m_left.GetTabWnd().GetTabCtrl().GetSafeHwnd() != nullptr ? m_left.GetTabWnd().GetTabCtrl().GetItemCount() : 0);
  boardviews::ReportScreenLine(line);
  return 0;
}

void COptTotalScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  // The panel keeps its width and the left window takes the rest. With cx at 1010 the panel starts
  // at 651 and the left window covers 1 to 651.
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.MoveWindow(cx - (kPanelWidth - 1), 0, kPanelWidth, cy);
  if (m_left.GetSafeHwnd() != nullptr) m_left.MoveWindow(1, 0, cx - kPanelWidth, cy);
}

void COptTotalScreen::OnDestroy() {
  if (m_left.GetSafeHwnd() != nullptr) m_left.DestroyWindow();
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.DestroyWindow();
  CScreenBase::OnDestroy();
}

BOOL COptTotalScreen::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void COptTotalScreen::CalcDefaultScreenSize(CRect& rect) { rect.SetRect(0, 0, 1010, 578); }

int COptTotalScreen::IsCorrectItem(CODE_TABLE* pCode) {
  // Both marks are characters, not numbers, and both must match.
  return pCode != nullptr && Bytes(pCode)[kKindOffset] == '6' && Bytes(pCode)[kCodeFlagOffset] == '1' ? 1 : 0;
}

// Null stands for the default option. If that is missing too, or the record is not of the right
// kind, the result is 0 and no window is told. The lParam of 1 tells the left side to query the
// symbol and not to report it upwards again.
int COptTotalScreen::ChangeCodeTable(CODE_TABLE* pCode) {
  if (pCode == nullptr) pCode = DefaultOption();
  if (pCode == nullptr || !IsCorrectItem(pCode)) return 0;
  if (m_left.GetSafeHwnd() != nullptr) m_left.SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(pCode), 1);
  if (m_panel.GetSafeHwnd() != nullptr)
    m_panel.SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, reinterpret_cast<WPARAM>(pCode), 0);
  SetCodeTable(pCode);
  boardviews::ReportScreenLine("option-total code " + FieldText(Bytes(pCode) + 31, 31, FieldTrim::None));
  return 1;
}

// Drops the result of ChangeCodeTable and returns 1 even when the symbol was refused.
int COptTotalScreen::LoadInitCodeTable(CODE_TABLE* pCode) {
  ChangeCodeTable(pCode);
  return 1;
}

LRESULT COptTotalScreen::OnCodeChange(WPARAM wParam, LPARAM) {
  auto* pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  // Reaches the left window only; the panel and the screen's own symbol are not touched here.
  if (pCode != nullptr && Bytes(pCode)[kKindOffset] == '6' && m_left.GetSafeHwnd() != nullptr)
    m_left.SendMessage(WM_CODE_SELECTED, wParam, 1);
  return 1;
}

LRESULT COptTotalScreen::OnInterLocking(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TIV_CLICK_LINK*>(wParam);
  if (notice == nullptr) return 1;
  // A notice with the symbol bit ends here, so one that carries both bits changes the symbol and
  // leaves the account as it was.
  if ((notice->bFlags[0] & 1) && (notice->bFlags[1] & kLinkSymbol)) {
    if (notice->pCodeTable != nullptr) ChangeCodeTable(notice->pCodeTable);
    return 1;
  }
  if ((notice->bFlags[1] & kLinkAccount) && notice->pCodeTable != nullptr) {
    // In an account notice pCodeTable does not point at a symbol: it is an account record, with 15
    // characters of account number from byte 1.
    CString account = FieldText(Bytes(notice->pCodeTable) + 1, 15, FieldTrim::None);
    account.TrimRight();
    m_panel.SetAccountNo(account);
    if (m_left.GetSafeHwnd() != nullptr) m_left.SendMessage(WM_TIV_INTERLOCKING, wParam, lParam);
  }
  return 0;
}

LRESULT COptTotalScreen::OnInitScreenMsg(WPARAM wParam, LPARAM lParam) {
  const auto* request = reinterpret_cast<const boardviews::SCREEN_INIT_REQUEST*>(wParam);
  if (request == nullptr || request->nKind != boardviews::kScreenInitLink) {
    m_bInitBusy = 0;
    return 0;
  }
  const TIV_DRAG_RECORD* info = request->pRecord;
  // Sending to the children can bring another request in before this one is done. Such a request
  // is dropped unless its record is of kind 2; the mark is cleared at the end, or by a request of
  // another kind.
  if ((info == nullptr || info->nKind != 2) && m_bInitBusy) return 0;
  m_bInitBusy = 1;
  if (info != nullptr) {
    if (info->nContents & kLinkAccount) {
      CString account = FieldText(info->szAccount, sizeof info->szAccount, FieldTrim::None);
      account.Trim();
      if (!account.IsEmpty()) m_panel.SetAccountNo(account);
    }
    if (info->nContents & kLinkSymbol) {
      // A ready pointer wins; the code text is looked up only without one.
      CODE_TABLE* pCode = info->pCodeTable != nullptr ? info->pCodeTable : LookUpCode(info->szCode);
      ChangeCodeTable(pCode);
      if (m_panel.GetSafeHwnd() != nullptr)
        m_panel.SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, reinterpret_cast<WPARAM>(pCode), 0);
    }
  }
  if (m_left.GetSafeHwnd() != nullptr) m_left.SendMessage(WM_TIV_INIT_SCREEN, wParam, lParam);
  m_bInitBusy = 0;
  return 0;
}

// The account query among a screen's windows; other requests are the base's.
LRESULT COptTotalScreen::OnBroadCastingMsg(WPARAM wParam, LPARAM lParam) {
  const auto* request = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  if (request == nullptr || request->nRequestCode != kAccountRequest) return CScreenBase::OnBroadCastingMsg(wParam, lParam);
  auto* reply = static_cast<int*>(request->pData);
  // The caller's buffer is an int followed by the text. If the int is not 0, nothing is written.
  if (reply == nullptr || reply[0] != 0) return 0;
  const CString account = m_panel.GetAccountNo();
  if (!account.IsEmpty()) {
    // At most 15 characters are copied and no zero is added, so the caller must provide the
    // terminator. An empty account leaves the buffer as it was and still returns 1.
    const int n = account.GetLength() < 15 ? account.GetLength() : 15;
    std::memcpy(reinterpret_cast<char*>(reply + 1), account.GetString(), static_cast<size_t>(n));
  }
  return 1;
}

// Adds to the caller's record and does not start it afresh. The account is overwritten when the
// panel has one, but the symbol is filled in only if its bit is not set yet. A record that arrives
// empty leaves with 1 | 2 = 3 when both are known.
int COptTotalScreen::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  auto* info = static_cast<TIV_DRAG_RECORD*>(pLinkInfo);
  if (info == nullptr) return 0;
  if (m_panel.GetSafeHwnd() != nullptr) {
    const CString account = m_panel.GetAccountNo();
    if (!account.IsEmpty()) {
      info->nContents |= kLinkAccount;
      // Cleared first, so a shorter account number leaves no characters of a longer one behind.
      std::memset(info->szAccount, 0, sizeof info->szAccount);
      const int n = account.GetLength() < 15 ? account.GetLength() : 15;
      std::memcpy(info->szAccount, account.GetString(), static_cast<size_t>(n));
    }
  }
  if (!(info->nContents & kLinkSymbol) && m_pCode != nullptr) {
    info->nContents |= kLinkSymbol;
    std::memcpy(info->szExchange, Bytes(m_pCode) + 62, sizeof info->szExchange);
    std::memcpy(info->szCode, Bytes(m_pCode) + 31, sizeof info->szCode);
  }
  return 1;
}

void COptTotalScreen::OnInitialScreenBase(int bRestored) {
  CScreenBase::OnInitialScreenBase(bRestored);
  // A restored screen already got its symbol and its panel set-up in Serialize; choosing the
  // default here would replace the saved symbol.
  if (!bRestored) {
    m_panel.InitScreen(0);
    if (CODE_TABLE* pCode = DefaultOption()) ChangeCodeTable(pCode);
  }
  m_left.InitBoard();
}

// The order is version, 31 bytes of code, panel, left window, base. Without a symbol the code is
// stored as blanks.
void COptTotalScreen::Serialize(CArchive& ar) {
  char code[31];
  std::memset(code, ' ', sizeof code);
  if (ar.IsStoring()) {
    if (m_pCode != nullptr) std::memcpy(code, Bytes(m_pCode) + 31, sizeof code);
    ar << 0;
    ar.Write(code, sizeof code);
    m_panel.Serialize(ar, 0);
    m_left.Serialize(ar);
  } else {
    int version = 0;
    ar >> version;
    if (version == 0) {
      // A short read means the archive has ended, and the children could not be read from it.
      if (ar.Read(code, sizeof code) != sizeof code) AfxThrowArchiveException(CArchiveException::endOfFile);
      m_panel.Serialize(ar, 0);
      m_left.Serialize(ar);
    }
    // Comes after both children have read their state, because the change sends the symbol to
    // them. A blank or unknown code gives null, and ChangeCodeTable then takes the default option.
    LoadInitCodeTable(LookUpCode(code));
    m_panel.InitScreen(1);
    // The fields of another version are not known: the base's state would be read out of step.
    if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
  }
  CScreenBase::Serialize(ar);
}
