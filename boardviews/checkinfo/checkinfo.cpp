// The check-information screen.
#include "boardviews/checkinfo.h"

#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenback.h"
#include "basekit/screenmsg.h"
#include "basekit/tivexcept.h"
#include "basekit/window_messages.h"
#include "boardviews/module.h"
#include "gateway/orderrecords.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace {

// Shows the trading periods of the exchanges in an upper grid and the continuous symbols in a
// lower one, and can send an order for each listed symbol. OnCreate builds the controls at zero
// size, fills both grids from the symbol table and sorts the lower one; OnSize then places
// everything from the number of exchange rows. The name cells of the lower grid carry the symbol
// record as cell parameter, and both the order button and the screen link get it back through
// GetFullCode. Orders leave only after the user has confirmed them.
constexpr short kLeftMiddle = 33;
constexpr int kRowHeight = 22;
// Quantity and price go into the order frames and into the confirmation text alike, so the
// question states what is sent.
constexpr int kOrderQuantity = 1;
constexpr int kOrderPrice = 1;

// The titles and the widths below run in parallel, nine of each; the empty third title belongs to
// the one-character column filled from offset 39.
const char kExchangeTitles[] = "ID|Name||NM Start|NM End|AM Start|AM End|PM Start|PM End";
const int kExchangeWidths[9] = {50, 74, 20, 75, 75, 75, 75, 75, 75};
// Offsets of the six period times in an exchange record.
const int kPeriodOffsets[6] = {44, 48, 64, 68, 84, 88};

const char kContinuousTitles[] = "|Exchange|Code|Ori Code|Name";
const int kContinuousWidths[5] = {40, 70, 60, 60, 320};

// A fixed-width field as text (to the first NUL).
CString Field(const char* p, int n) {
  // The record fields need not end in a NUL: a field filled to its full width stops at n, a
  // shorter one at its first NUL.
  int len = 0;
  while (len < n && p[len] != '\0') ++len;
  return CString(p, len);
}

void SetupGrid(CBasicGridCtrl& grid, int cols) {
  grid.SetVS_Width(16);
  grid.SetHS_Height(16);
  grid.SetUserSizingMode(1);
  grid.SetNumberCols(cols);
  grid.SetTH_NumberRows(1);
  grid.SetTH_Height(kRowHeight);
}

// Goes over the rows that exist at the time of the call, so the grid must be filled first; rows
// added later would miss the alignment. Row -1 is the title row.
void TitleAndAlign(CBasicGridCtrl& grid, const char* titles, const int* widths, int cols) {
  for (int c = 0; c < cols; ++c) {
    grid.QuickSetText(c, -1, ConvertStringTable(titles, c));
    grid.SetColWidth(c, widths[c]);
    grid.QuickSetAlignment(c, -1, kLeftMiddle);
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) grid.QuickSetAlignment(c, r, kLeftMiddle);
  }
  grid.RedrawAll();
}

}  // namespace

// Takes the first four digits as two pairs and leaves the rest behind them. The second position
// already counts the first colon: 113000 becomes "11:3000", then "11:30:00".
CString boardviews::CheckInfoTimeText(UINT nValue) {
  char digits[11] = {};
  ultoan(nValue, digits, 10);
  CString text(digits);
  text.Insert(2, ':');
  text.Insert(5, ':');
  return text;
}

// ---- Continuous grid ----------------------------------------------------------------------

CContinuousGrid::CContinuousGrid() = default;
CContinuousGrid::~CContinuousGrid() = default;

// Reads the record from the row's own cell and not from the symbol array by index, since the grid
// is sorted after filling and row numbers no longer match array positions. The code is written
// only when a record is found; otherwise the caller's text stays as it was.
CODE_TABLE* CContinuousGrid::GetFullCode(int, LONG row, CString& code) {
  if (row < 0 || row >= GetNumberRows()) return nullptr;
  auto* pCode = reinterpret_cast<CODE_TABLE*>(GetParamPoint(0, row));
  if (pCode != nullptr) code = Field(reinterpret_cast<const char*>(pCode) + 31, 31);
  return pCode;
}

// ---- Screen -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CCheckInfoScreen, CScreenBase)

BEGIN_MESSAGE_MAP(CCheckInfoScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_CHECKINFO_ORDER, &CCheckInfoScreen::OnOrder)
END_MESSAGE_MAP()

CCheckInfoScreen::CCheckInfoScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_CHECK_INFO")) {}
CCheckInfoScreen::~CCheckInfoScreen() = default;

int CCheckInfoScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  m_exchangeGrid.Create(this, none, 1);
  m_continuousGrid.Create(this, none, 2);
  m_count.Create("", WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, none, this);
  m_order.Create("ORDER", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, IDC_CHECKINFO_ORDER);
  const auto font = reinterpret_cast<WPARAM>(TIV_AFX_DATA::GetData().fontNormal.GetSafeHandle());
  m_count.SendMessage(WM_SETFONT, font, TRUE);
  m_order.SendMessage(WM_SETFONT, font, TRUE);
  // The window raised last ends in front, so the continuous grid lies on top, then the exchange
  // grid, the count and the button.
  m_order.BringWindowToTop();
  m_count.BringWindowToTop();
  m_exchangeGrid.BringWindowToTop();
  m_continuousGrid.BringWindowToTop();

  m_exchangeGrid.SetMargin(3);
  SetupGrid(m_exchangeGrid, 9);
  SetupGrid(m_continuousGrid, 5);
  // Filling comes before the titles, because TitleAndAlign aligns existing rows, and before the
  // first layout, because OnSize derives the upper grid's height from its row count.
  FillExchanges();
  FillContinuous();
  TitleAndAlign(m_exchangeGrid, kExchangeTitles, kExchangeWidths, 9);
  TitleAndAlign(m_continuousGrid, kContinuousTitles, kContinuousWidths, 5);
  m_continuousGrid.SetJongSelectCol(0);
  for (int c = 0; c < 5; ++c) m_continuousGrid.SetSortInfo(c, 0, FALSE);
  m_continuousGrid.GridDataSort(1, true);
  for (LONG r = 0; r < m_exchangeGrid.GetNumberRows(); ++r) {
    CString line = "check-info exchange", cell;
    // Reports the ID and the six period times; columns 1 and 2 are left out.
    for (int c : {0, 3, 4, 5, 6, 7, 8}) {
      m_exchangeGrid.QuickGetText(c, r, &cell);
      line += " " + cell;
    }
    boardviews::ReportScreenLine(line);
  }
  CString line;
  line.Format("check-info continuous %d", static_cast<int>(m_continuousGrid.GetNumberRows()));
  boardviews::ReportScreenLine(line);
  return 0;
}

void CCheckInfoScreen::FillExchanges() {
  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  const LONG rows = exchanges != nullptr ? static_cast<LONG>(exchanges->GetSize()) : 0;
  m_exchangeGrid.InitialGrid(rows, -10);
  for (LONG r = 0; r < rows; ++r) {
    const auto* record = static_cast<const char*>((*exchanges)[r]);
    // A null entry keeps its row, left without text, so that row r still stands for entry r.
    if (record == nullptr) continue;
    m_exchangeGrid.QuickSetText(0, r, Field(record, 9));
    m_exchangeGrid.QuickSetText(1, r, Field(record + 9, 30));
    m_exchangeGrid.QuickSetText(2, r, Field(record + 39, 1));
    for (int i = 0; i < 6; ++i) {
      UINT value = 0;
      // The record is handled as raw bytes, so the number is copied out instead of being read
      // through a cast pointer.
      std::memcpy(&value, record + kPeriodOffsets[i], sizeof value);
      m_exchangeGrid.QuickSetText(3 + i, r, boardviews::CheckInfoTimeText(value));
    }
  }
}

// Stores each record's address in its column 0 cell, where GetFullCode looks for it. The records
// stay the symbol table's; this screen never deletes them.
void CCheckInfoScreen::FillContinuous() {
  CPtrArray* codes = CCodeTableMan::GetContinuousArray("");
  if (codes == nullptr) {
    m_continuousGrid.InitialGrid(0, -10);
    return;
  }
  const LONG rows = static_cast<LONG>(codes->GetSize());
  m_continuousGrid.InitialGrid(rows, -10);
  CString count;
  count.Format("%d", static_cast<int>(rows));
  m_count.SetWindowText(count);
  for (LONG r = 0; r < rows; ++r) {
    auto* pCode = static_cast<CODE_TABLE*>((*codes)[r]);
    if (pCode == nullptr) continue;
    const char* bytes = reinterpret_cast<const char*>(pCode);
    CUGCell cell;
    m_continuousGrid.GetCell(0, r, &cell);
    // The parameter is set on a copy of the cell, so the cell has to be written back with SetCell
    // to take effect.
    cell.SetParam(reinterpret_cast<LONG_PTR>(pCode));
    m_continuousGrid.SetCell(0, r, &cell);
    m_continuousGrid.QuickSetText(0, r, Field(bytes + 259, 4));
    m_continuousGrid.QuickSetText(1, r, Field(bytes + 62, 9));
    m_continuousGrid.QuickSetText(2, r, Field(bytes + 31, 31));
    m_continuousGrid.QuickSetText(3, r, Field(bytes + 423, 31));
    m_continuousGrid.QuickSetText(4, r, CCodeTableMan::GetContMergeName(pCode));
  }
  m_continuousGrid.RedrawAll();
}

void CCheckInfoScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  // A size message may come before the controls exist. The button is created after the count
  // label, so its window proves that both are there.
  if (m_order.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int w = client.right, h = client.bottom;
  int top = 94;
  if (m_exchangeGrid.GetSafeHwnd() != nullptr) {
    const int rows = static_cast<int>(m_exchangeGrid.GetNumberRows());
    // The height holds the rows, the 22-pixel title row and 5 pixels more. With 3 rows the grid is
    // 93 high and ends at 95, the button line starts at 97 and the lower grid at 123, ending 2
    // pixels above the client's bottom.
    m_exchangeGrid.MoveWindow(2, 2, w - 4, kRowHeight * rows + 27);
    top = kRowHeight * rows + 31;
  }
  m_count.MoveWindow(2, top, 35, 24);
  m_order.MoveWindow(40, top, 86, 24);
  if (m_continuousGrid.GetSafeHwnd() != nullptr) m_continuousGrid.MoveWindow(2, top + 26, w - 4, h - top - 28);
}

BOOL CCheckInfoScreen::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CCheckInfoScreen::OnDestroy() {
  if (m_exchangeGrid.GetSafeHwnd() != nullptr) m_exchangeGrid.DestroyWindow();
  if (m_continuousGrid.GetSafeHwnd() != nullptr) m_continuousGrid.DestroyWindow();
  CScreenBase::OnDestroy();
}

// The resource text must take its values in this order: count, account, price, quantity. Anything
// but OK counts as a refusal.
BOOL CCheckInfoScreen::ConfirmOrders(int nCount, const CString& account) {
  CString format, text;
  format.LoadString(IDS_CHECKINFO_ORDER_CONFIRM);
  text.Format(format, nCount, account.GetString(), kOrderPrice, kOrderQuantity);
  return ScreenMsgBox(0, 0, this, MB_OKCANCEL | MB_ICONQUESTION, text) == IDOK;
}

// Builds one frame per row that has a record, asks once for the whole list, and hands the list to
// the main window.
void CCheckInfoScreen::OnOrder() {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->GetSafeHwnd() == nullptr) return;
  const auto* server = reinterpret_cast<const char*>(main->SendMessage(WM_TIV_GET_SESSION_INFO, 1, 0));
  char account[15];
  std::memset(account, 0, sizeof account);
  // Fifteen bytes fill the buffer without room for a NUL, which is why the account is turned into
  // text through Field with its width.
  if (server != nullptr) std::memcpy(account, server, sizeof account);

  CPtrArray frames;
  for (LONG r = 0; r < m_continuousGrid.GetNumberRows(); ++r) {
    CString code;
    CODE_TABLE* pCode = m_continuousGrid.GetFullCode(0, r, code);
    if (pCode == nullptr) continue;
    auto* frame = new ORDER_COMMONFRAME;
    frame->Init();
    frame->nOrderKind = 4;
    std::memcpy(frame->szAccountNo, account, sizeof frame->szAccountNo);
    frame->nQty = kOrderQuantity;
    frame->nPrice = kOrderPrice;
    frame->nReqWnd = static_cast<int>(reinterpret_cast<INT_PTR>(GetSafeHwnd()));
    frame->pCodeTable = pCode;
    frames.Add(frame);
  }
  // Every order is real: nothing goes before the user has seen what would be sent.
  if (ConfirmOrders(static_cast<int>(frames.GetSize()), Field(account, 15)))
    main->SendMessage(WM_TIV_SEND_ORDER_LIST, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&frames));
  // SendMessage returns after the receiver has finished, so the frames can be freed here, sent or
  // refused. A receiver must not keep pointers to them.
  for (INT_PTR i = frames.GetSize() - 1; i >= 0; --i) delete static_cast<ORDER_COMMONFRAME*>(frames[i]);
}

// Returns 0 when there is no grid or no record to fill, and 1 otherwise, even when the current row
// has no symbol and the record is left untouched.
int CCheckInfoScreen::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  if (m_continuousGrid.GetSafeHwnd() == nullptr || pLinkInfo == nullptr) return 0;
  CString code;
  CODE_TABLE* pCode = m_continuousGrid.GetFullCode(0, m_continuousGrid.GetCurrentRow(), code);
  if (pCode == nullptr) return 1;
  auto* info = static_cast<TIV_DRAG_RECORD*>(pLinkInfo);
  // Adds its bit and keeps those already set by others.
  info->nContents |= 1;
  std::memcpy(info->szCode, reinterpret_cast<const char*>(pCode) + 31, sizeof info->szCode);
  info->pCodeTable = pCode;
  return 1;
}

// Two zero numbers precede the base class's data and are dropped on reading. Both directions must
// keep them, or the base class would read from the wrong place.
void CCheckInfoScreen::Serialize(CArchive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << static_cast<int32_t>(0) << static_cast<int32_t>(0);
    } else {
      int32_t first = 0, second = 0;
      ar >> first >> second;
    }
  } catch (CException* e) {
    AfxThrowAllTivException(e);
  }
  CScreenBase::Serialize(ar);
}

void CCheckInfoScreen::OnInitialScreenBase(int bRestored) {
  // With this style, painting the screen's background leaves out the areas of the child windows.
  ModifyStyle(0, WS_CLIPCHILDREN);
  SetModifyState(0);
  SetTitle("Check Info");
  // The tab and the frame are each optional, so the title is passed on to whichever exists.
  if (CTivTab* tab = GetDockTab()) tab->RedrawTitle();
  if (CWnd* frame = GetScreenFrame()) frame->SetWindowText("Check Info");
  if (CWnd* main = AfxGetMainWnd())
    if (main->GetSafeHwnd() != nullptr) main->SendMessage(WM_TIV_UPDATE_SCREEN_BUTTON, reinterpret_cast<WPARAM>(this), 0);
  CScreenBase::OnInitialScreenBase(bRestored);
}
