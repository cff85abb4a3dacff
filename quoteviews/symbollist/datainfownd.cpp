/*
 * Shows a futures list or an option chain in a grid under a selector bar and keeps its prices
 * live. The selector's choice is handled in SelChangeMonthCombo, which drops the old
 * registrations, fills the grid, maps symbol pointers to rows in m_codeRows, then asks for a
 * snapshot and registers for pushes. Snapshot replies and pushes from the two receivers find their
 * row through that map and write to the cell or to the record behind it. m_nMode and m_nViewKind
 * decide what the columns hold. The Greeks registration is built from the grid's cells, so it has
 * to be cancelled before they are cleared.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../datagrid/fields.h"
#include "../datagrid/receivers.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/screenback.h"
#include "basekit/trimmedfield.h"
#include "gateway/greeksregister.h"
#include "symboltable/optionsise.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/rtregister.h"
#include "quoteviews/symbollist.h"

using quoteviews::CopyPadded;
using quoteviews::SameCode;
using quoteviews::StrikeText;

namespace {

constexpr UINT kKindLabels = 60005;   // second line: the value-kind buttons
constexpr UINT kChainTitles = 60554;  // the chain's in-grid title row
constexpr int kTrSnapshot = 1110;
constexpr int kTrUnderlying = 1130;
constexpr int kMaxSnapshotSymbols = 9999;  // the count field holds four digits
// Bytes per symbol in a snapshot reply. DrawSnapshot divides the reply's length by it, so it must
// match the field offsets used there.
constexpr int kSnapshotRecord = 358;
constexpr int kScreenNumberRequest = 1030;
constexpr COLORREF kAtmText = RGB(223, 2, 2);
constexpr COLORREF kAtmBack = RGB(255, 233, 208);
constexpr COLORREF kStrikeText = RGB(67, 67, 67);
const COLORREF kTitleBacks[3] = {RGB(238, 111, 102), RGB(89, 89, 89), RGB(58, 118, 194)};

const TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// The index counts from zero: piece 1 of "a|b|c" is "b". An index past the last piece gives an
// empty string.
CString Piece(const CString& text, int index, char sep) {
  CString out;
  AfxExtractSubString(out, text, index, sep);
  return out;
}

// Thousands commas have to go first because atof stops at one: "1,234.5" would otherwise read as
// 1. Text without a leading number gives 0.
double TextNumber(CString s) {
  s.Remove(',');
  s.Trim();
  return std::atof(s);
}

// A month field longer than four characters is compared by its last four, so a year written with
// its century still matches the selector's short form.
bool IsOptionMonth(const CODE_TABLE* p, const CString& month) {
  CString m = TrimmedField(p->szMonth, sizeof p->szMonth);
  if (m.GetLength() > 4) m = m.Right(4);
  return m == month;
}

// Builds the fixed 40-byte symbol key of the requests: 9 bytes of exchange padded with spaces,
// then 31 bytes of code padded with zero bytes. The caller provides all 40 bytes.
void ToSymbolKey(char* key, const CODE_TABLE* p) {
  CopyPadded(key, 9, p->szExchangeId, sizeof p->szExchangeId, ' ');
  CopyPadded(key + 9, 31, p->szCode, sizeof p->szCode, '\0');
}

void WriteInt(CArchive& ar, int32_t v) { ar.Write(&v, sizeof v); }
// The length goes first and the characters follow without a terminator, which is the form ReadText
// expects. An empty text is just a zero length.
void WriteText(CArchive& ar, const CString& s) {
  WriteInt(ar, s.GetLength());
  if (s.GetLength() > 0) ar.Write(static_cast<LPCSTR>(s), static_cast<UINT>(s.GetLength()));
}
int32_t ReadInt(CArchive& ar) {
  int32_t v = 0;
  ar.EnsureRead(&v, sizeof v);
  return v;
}
// A zero or negative length gives an empty string and reads nothing more. EnsureRead throws if the
// archive ends early, so a cut-off text is not returned as a whole one.
CString ReadText(CArchive& ar) {
  const int32_t n = ReadInt(ar);
  if (n <= 0) return CString();
  std::vector<char> buf(static_cast<size_t>(n));
  ar.EnsureRead(buf.data(), static_cast<UINT>(n));
  return CString(buf.data(), n);
}

const UINT kDataInfoDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

}  // namespace

BEGIN_MESSAGE_MAP(CFuoptDataInfoWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CFuoptDataInfoWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CFuoptDataInfoWnd::OnNotifyDataLoad)
  ON_REGISTERED_MESSAGE(kDataInfoDataLinkRestoredMsg, &CFuoptDataInfoWnd::OnDataLinkRestored)
  ON_MESSAGE(WM_QV_OPTGRID_CLICK, &CFuoptDataInfoWnd::OnOneClickOptionGrid)
  ON_MESSAGE(WM_QV_GRID_DBLCLICK, &CFuoptDataInfoWnd::OnDClickOptionGrid)
  ON_MESSAGE(WM_QV_AUTODATA_NOTIFY, &CFuoptDataInfoWnd::OnRcvAutoUpdateData)
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &CFuoptDataInfoWnd::OnRcvGreeksUpdateData)
  ON_COMMAND_RANGE(IDC_DATAINFO_KIND0, IDC_DATAINFO_KIND0 + DATAINFO_KINDS, &CFuoptDataInfoWnd::OnClickButtons)
END_MESSAGE_MAP()

CFuoptDataInfoWnd::CFuoptDataInfoWnd() {
  // A nonzero answer lists strikes from high to low, zero from low to high; SetExePriceArray
  // applies it. Without a main window the member keeps its initial value.
  if (CWnd* pMain = GetLiveMainWnd())
    m_nStrikeOrder = pMain->SendMessage(WM_TIV_GET_FRAME_VALUE_F) != 0 ? 1 : 0;
}

CFuoptDataInfoWnd::~CFuoptDataInfoWnd() = default;

CString CFuoptDataInfoWnd::SettingsFile() { return ".\\SysFiles\\User\\launcher.ini"; }

// The settings section is named after the screen number, so screens with different numbers keep
// separate choices. GetScreenID needs the window and its parent; without them the name is "0".
CString CFuoptDataInfoWnd::Section() {
  CString s;
  s.Format("%d", GetScreenID());
  return s;
}

// The mode has to be set before the window is created, because OnCreate uses it to decide on the
// kind buttons and the selector's layout.
void CFuoptDataInfoWnd::SetMessageParent(CWnd* pParent, int nMode) {
  m_pMessageParent = pParent;
  m_nMode = nMode;
}

// Before the grid has a window the code is just remembered here; OnCreate hands it on later.
void CFuoptDataInfoWnd::SetClickCode(void* pCode) {
  m_pClickCode = static_cast<CODE_TABLE*>(pCode);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.m_pClickCode = m_pClickCode;
}

// The main window answers with a CWnd pointer packed in the message result. Null comes back when
// there is no main window or the screen has no window, so callers have to test for it.
CWnd* CFuoptDataInfoWnd::OwnerScreen() {
  CWnd* pMain = GetLiveMainWnd();
  if (pMain == nullptr) return nullptr;
  auto* pScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  return pScreen != nullptr && pScreen->GetSafeHwnd() != nullptr ? pScreen : nullptr;
}

int CFuoptDataInfoWnd::GetScreenID() {
  CWnd* pParent = GetSafeHwnd() != nullptr ? GetParent() : nullptr;
  if (pParent == nullptr) return 0;
  int one = 1;
  MAINFRAME_REQUEST request{kScreenNumberRequest, nullptr, &one};
  return static_cast<int>(pParent->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request)));
}

void CFuoptDataInfoWnd::SetStatusText(const CString& strText) {
  if (CWnd* pScreen = OwnerScreen())
    pScreen->SendMessage(WM_TIV_WRITE_STATUS_TEXT, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                         reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText)));
}

// ---- Creation and layout --------------------------------------------------------------

int CFuoptDataInfoWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The receivers come before the grid and selector, so a registration made during the rest of
  // creation can already go through them.
  CreateAutoThread();
  if (m_nMode == 0) CreateButton();
  m_grid.m_bCompact = m_nMode;
  m_grid.m_pClickCode = m_pClickCode;
  m_grid.Create(this, CRect(0, 0, 10, 10), static_cast<UINT>(-1));
  m_grid.BringWindowToTop();
  m_selector.SetViewFuture(1);
  if (m_nMode == 1) {
    m_selector.SetViewMode(0, 1, 0, 1);
    m_selector.SetViewInsertAll(1);
  } else {
    m_selector.SetViewMode(0, 1, 1, 0);
  }
  m_selector.SetViewTitle(0, 0);
  CRect client;
  GetClientRect(&client);
  m_selector.CreateWnd(CRect(1, 1, std::max<LONG>(client.right, 120), 25), this, this, static_cast<UINT>(-1));
  m_selector.BringWindowToTop();
  if (m_nMode == 0) {
    // Read after CreateButton, because PressKind ignores a button that has no window yet. A
    // missing entry selects kind 0.
    const int k = static_cast<int>(::GetPrivateProfileInt(Section(), "ClickID", 0, SettingsFile()));
    PressKind(k);
  }
  Invalidate();
  return 0;
}

void CFuoptDataInfoWnd::CreateButton() {
  CString table;
  table.LoadString(kKindLabels);
  const CString labels = Piece(table, 1, '\n');
  for (int k = 0; k < DATAINFO_KINDS; ++k) {
    // The 10 by 10 size is a placeholder; MoveControls gives the buttons their real places.
    m_buttons[k].Create(Piece(labels, k, '|'), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        CRect(0, 0, 10, 10), this, IDC_DATAINFO_KIND0 + k);
    m_buttons[k].SetFont(const_cast<CFont*>(&Kit().fontNormal));
    m_buttons[k].BringWindowToTop();
  }
}

// A saved kind outside the eight buttons names none and is ignored.
void CFuoptDataInfoWnd::PressKind(int k) {
  if (k < 0 || k >= DATAINFO_KINDS || m_buttons[k].GetSafeHwnd() == nullptr) return;
  // OnChangeClick flips the state, so a button that is already pressed must be left alone or it
  // would be released.
  if (!m_buttons[k].GetClickMode()) m_buttons[k].OnChangeClick();
  m_grid.m_nValueKind = k;
}

// The selector takes the top strip and the grid starts at 27. In a chain with kind buttons, two
// rows of four sit at 27 and 53 and push the grid down to 79.
void CFuoptDataInfoWnd::MoveControls() {
  CRect rc;
  GetClientRect(&rc);
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.MoveWindow(rc.left + 1, rc.top + 1, rc.right - rc.left - 1, 24);
  int gridTop = rc.top + 27;
  int gridWidth = rc.right - rc.left - 1;
  if (m_nMode == 0 && m_nViewKind == OPTGRID_VIEW_CHAIN && m_buttons[0].GetSafeHwnd() != nullptr) {
    // Seven pixels go to the margin and gaps, and the remainder of the division widens the
    // leftmost buttons by one each. With rc.right at 310, avail is 303, base 75 and extra 3,
    // giving widths 76, 76, 76 and 75. The grid width then comes to 309, the same as without
    // buttons.
    const int avail = rc.right - 7;
    const int base = avail / 4, extra = avail % 4;
    int widths[4];
    for (int i = 0; i < 4; ++i) widths[i] = base + (i < extra ? 1 : 0);
    int x1 = 0, x2 = rc.left + 1;
    for (int i = 0; i < 4; ++i) {
      m_buttons[i].MoveWindow(i == 0 ? x1 : x2, rc.top + 27, widths[i], 24);
      m_buttons[4 + i].MoveWindow(x2, rc.top + 53, widths[i], 24);
      x2 += widths[i] + 2;
    }
    gridTop = rc.top + 79;
    gridWidth = x2 - 2 - (rc.left + 1);
  }
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(rc.left + 1, gridTop, gridWidth, rc.bottom - 1 - gridTop);
}

void CFuoptDataInfoWnd::OnSize(UINT nType, int cx, int cy) {
  if (cx <= 0 && cy <= 0) return;
  CWnd::OnSize(nType, cx, cy);
  CWnd* pScreen = OwnerScreen();
  // While the owner screen reports a nonzero resize mode, the controls stay where they are. They
  // are also left alone when no owner screen is found.
  if (pScreen == nullptr || pScreen->SendMessage(WM_TIV_GET_RESIZE_MODE) != 0) return;
  MoveControls();
}

BOOL CFuoptDataInfoWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

// Screen number and mode are set before ResumeThread, so a receiver starts with both in place. If
// one can't be created the window still works without it: registrations then go straight to the
// main window.
void CFuoptDataInfoWnd::CreateAutoThread() {
  const LONG screen = GetScreenID();
  if (auto* p = basekit::CreateQuoteReceiver(this, WM_QV_AUTODATA_NOTIFY)) {
    p->SetScreenID(screen);
    p->SetSuspendMode(1);
    p->ResumeThread();
    m_pPriceThread = p;
  }
  if (auto* g = basekit::CreateGreeksReceiver(this)) {
    g->SetScreenID(screen);
    g->SetSuspendMode(1);
    g->ResumeThread();
    m_pGreeksThread = g;
  }
}

// Registrations are cancelled while the receivers still exist, since the cancelling requests are
// sent through them. Stopping the receivers has to stay last.
void CFuoptDataInfoWnd::DestroyAutoThread() {
  ReqGreeksUpdate(0);
  if (m_pUnderlying != nullptr) SetUnderlyingUpdate(m_pUnderlying, 0);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.SetGridAutoUpdate(0);
  quoteviews::StopReceiver(m_pPriceThread);
  quoteviews::StopReceiver(m_pGreeksThread);
}

void CFuoptDataInfoWnd::OnDestroy() {
  DestroyAutoThread();
  // Fetched while the window still has its parent; the section name depends on asking it for the
  // screen number.
  const CString section = Section(), file = SettingsFile();
  CString value;
  value.Format("%d", m_grid.m_nValueKind);
  ::WritePrivateProfileString(section, "ClickID", value, file);
  if (m_selector.GetSafeHwnd() != nullptr) {
    CString exchange, underlying, ori, month;
    m_selector.GetSelectedInfo(exchange, underlying, ori, month);
    ::WritePrivateProfileString(section, "Exchange", exchange, file);
    ::WritePrivateProfileString(section, "Underlying", underlying, file);
    ::WritePrivateProfileString(section, "Month", month, file);
  }
  CWnd::OnDestroy();
}

LRESULT CFuoptDataInfoWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  m_grid.Invalidate();
  const COLORREF back = Kit().clrGridCellBack;
  if (m_nViewKind == OPTGRID_VIEW_CHAIN) {
    // Row -1 is the grid's heading, separate from the chain's own title row 0.
    m_grid.QuickSetBackColor(1, -1, back);
    // Starts at 1 because the titles in row 0 have their own colours, and skips the at-the-money
    // row so that its highlight survives a skin change.
    for (LONG r = 1; r < m_grid.GetNumberRows(); ++r)
      if (r != m_grid.m_nAtmRow) m_grid.QuickSetBackColor(1, r, back);
  } else {
    m_grid.QuickSetBackColor(1, -1, back);
    m_grid.QuickSetBackColor(2, -1, back);
  }
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
  return 1;
}

// ---- The selector's choice ------------------------------------------------------------

void CFuoptDataInfoWnd::SetExePriceArray(CStringArray* pStrikes, CODE_TABLE* pOption) {
  // Keeps the strikes sorted while adding, and lists a strike once although a call and a put share
  // it. With order 0 and the list 100, 105, a strike of 102.5 goes in before 105; one above both
  // is appended.
  const CString text = StrikeText(pOption);
  const double value = pOption->dStrikePrice;
  for (INT_PTR i = 0; i < pStrikes->GetSize(); ++i) {
    CString entry = pStrikes->GetAt(i);
    entry.Remove(',');
    // This test precedes the ordering test, and because the list is sorted an equal strike is met
    // before the place where a new one would be inserted.
    if (entry == text) return;
    const double v = TextNumber(entry);
    if (m_nStrikeOrder == 0 ? v > value : v < value) {
      pStrikes->InsertAt(i, text);
      return;
    }
  }
  pStrikes->Add(text);
}

// Rebuilds the list for a new choice: cancel, clear, collect symbols, fill the grid, index, then
// request and register. Returns 1 when a list was set up, and 0 when there is no grid or nothing
// to show.
int CFuoptDataInfoWnd::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                                           CString strMonth) {
  if (m_grid.GetSafeHwnd() == nullptr) return 0;
  m_grid.SetGridAutoUpdate(0);
  // Must run before ResetGridCell: the symbols to cancel are read back from the cells, and
  // m_nViewKind must still describe the old list.
  ReqGreeksUpdate(0);
  // Forgets the marked row, so CheckATM does not try to restore colours on a row that belonged to
  // the old list.
  m_grid.m_nAtmRow = -1;
  m_grid.ResetGridCell();
  // From here until IndexRows runs, a late push for an old symbol finds no row and is ignored.
  m_codeRows.RemoveAll();
  strExchange.Trim();
  // Changing just the month keeps the underlying's registration; a different underlying cancels
  // it.
  if (strUnderlying != m_strUnderlying) {
    if (m_pUnderlying != nullptr) SetUnderlyingUpdate(m_pUnderlying, 0);
    m_strUnderlying = strUnderlying;
  }
  m_strOriUnderlying = strOriUnderlying;
  m_strMonth = strMonth;

  CPtrArray* list = nullptr;
  CPtrArray futures;
  std::vector<CODE_TABLE*> calls, puts;
  CStringArray strikes;
  int kind = m_nViewKind;
  if (strExchange.IsEmpty()) {
    if (m_nMode == 1 && strUnderlying.IsEmpty()) list = CCodeTableMan::GetContinuousArray("");
  } else if (m_nMode == 1) {
    list = CCodeTableMan::GetContinuousArray(strExchange);
  } else if (!strUnderlying.IsEmpty()) {
    kind = OPTGRID_VIEW_CHAIN;
    if (CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(strUnderlying, strExchange)) {
      for (INT_PTR i = 0; i < options->GetSize(); ++i) {
        auto* p = static_cast<CODE_TABLE*>(options->GetAt(i));
        if (p == nullptr || !IsOptionMonth(p, strMonth)) continue;
        // Type '1' goes to the call side in column 0 and '2' to the put side in column 2. Other
        // types add neither a symbol nor a strike.
        if (p->cOptionType == '1')
          calls.push_back(p);
        else if (p->cOptionType == '2')
          puts.push_back(p);
        else
          continue;
        SetExePriceArray(&strikes, p);
      }
    }
    if (strikes.GetSize() == 0) {
      m_nViewKind = kind;
      return 0;
    }
  } else {
    kind = OPTGRID_VIEW_FUTURES;
    // In this branch the month argument carries a choice instead: "A" takes the exchange's whole
    // futures array, "C" its continuous array, and other text is matched against the product id.
    if (strMonth == "A") {
      list = CCodeTableMan::GetFuCodeArrayByExchangeCode(strExchange);
    } else if (strMonth == "C") {
      list = CCodeTableMan::GetContinuousArray(strExchange);
    } else if (CPtrArray* all = CCodeTableMan::GetFuCodeArrayByExchangeCode(strExchange)) {
      for (INT_PTR i = 0; i < all->GetSize(); ++i) {
        auto* p = static_cast<CODE_TABLE*>(all->GetAt(i));
        if (p != nullptr && TrimmedField(p->szProductId, sizeof p->szProductId) == strMonth) futures.Add(p);
      }
      // Points at a local array, so list may not be kept beyond this call. The array holds
      // pointers to the shared code records, not copies.
      list = &futures;
    }
  }

  // Holds back painting while rows are rebuilt. Each way out below this point has to switch it on
  // again, as the empty-list branch does.
  m_grid.EnableUpdate(0);
  if (kind != m_nViewKind || m_nMode == 1) m_grid.SetViewKind(m_nMode == 1 ? OPTGRID_VIEW_FUTURES : kind);
  m_nViewKind = kind;
  const bool chain = m_nMode == 0 && m_nViewKind == OPTGRID_VIEW_CHAIN;
  CODE_TABLE* first = nullptr;
  if (chain) {
    m_grid.SetUnderlyingMonths(CCodeTableMan::GetFuCodeArrayByUnderlying(strUnderlying, strExchange),
                               strOriUnderlying);
    // One extra row for the titles: five strikes give rows 0 to 5, and row r shows strikes[r - 1].
    const LONG rows = static_cast<LONG>(strikes.GetSize()) + 1;
    m_grid.SetNumberRows(rows);
    m_grid.LockRows(1);
    CString titles;
    titles.LoadString(kChainTitles);
    for (int c = 0; c < 3; ++c) {
      m_grid.QuickSetText(c, 0, Piece(titles, c, '|'));
      m_grid.QuickSetAlignment(c, 0, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      m_grid.QuickSetTextColor(c, 0, RGB(255, 255, 255));
      m_grid.QuickSetBackColor(c, 0, kTitleBacks[c]);
    }
    for (LONG r = 1; r < rows; ++r) {
      m_grid.QuickSetText(1, r, strikes.GetAt(r - 1));
      m_grid.QuickSetAlignment(1, r, UG_ALIGNCENTER | UG_ALIGNVCENTER);
      m_grid.QuickSetCellType(1, r, m_grid.m_nOptionCellType);
      m_grid.QuickSetBackColor(1, r, Kit().clrGridCellBack);
      m_grid.QuickSetTextColor(1, r, kStrikeText);
      m_grid.QuickSetAlignment(0, r, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
      m_grid.QuickSetAlignment(2, r, UG_ALIGNRIGHT | UG_ALIGNVCENTER);
    }
    // Finds the row by comparing strike texts. That works because the strike list was built from
    // these same symbols with the same StrikeText.
    auto place = [&](CODE_TABLE* p, int col) {
      const CString text = StrikeText(p);
      for (LONG r = 1; r < rows; ++r) {
        if (strikes.GetAt(r - 1) != text) continue;
        auto* d = new OPT_CELL_DATA(p);
        CUGCell cell;
        // The cell is read first and just its param is changed, so the alignment set above is kept
        // when it is written back.
        m_grid.GetCell(col, r, &cell);
        cell.SetParam(reinterpret_cast<LONG_PTR>(d));
        m_grid.SetCell(col, r, &cell);
        return;
      }
    };
    for (CODE_TABLE* p : calls) place(p, 0);
    for (CODE_TABLE* p : puts) place(p, 2);
    m_grid.ClearSelections();
  } else {
    // With nothing to list, painting is switched on again and the method leaves before the
    // requests and the message to the parent.
    if (list == nullptr || list->GetSize() == 0) {
      m_grid.EnableUpdate(1);
      m_grid.RedrawAll();
      return 0;
    }
    m_grid.LockRows(0);
    m_grid.SetNumberRows(static_cast<LONG>(list->GetSize()));
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      m_grid.SetFuturesRow(static_cast<CODE_TABLE*>(list->GetAt(i)), static_cast<LONG>(i));
    first = static_cast<CODE_TABLE*>(list->GetAt(0));
  }
  // Row 0 holds titles in a chain but a symbol in a futures list, so its cell type is set again on
  // each rebuild.
  for (int c = 0; c < m_grid.GetNumberCols(); ++c) m_grid.QuickSetCellType(c, 0, chain ? m_grid.m_nOptionCellType : 0);
  if (chain) m_grid.ShadeStrikeRows();
  m_grid.EnableUpdate(1);
  m_grid.ColAutoResize(m_grid.GetNumberCols() - 1);  // by the columns' shares, whatever they hold
  m_grid.RedrawAll();

  // The index must exist before the snapshot and pushes are asked for, since their handlers find
  // rows through it. The registrations in turn need the filled cells.
  IndexRows();
  RequestData();
  m_grid.SetGridAutoUpdate(1);
  ReqGreeksUpdate(1);
  SetGridAfterRcvJongmok(m_pClickCode);

  const LONG rows = m_grid.GetNumberRows();
  // Asks the parent for 22 pixels per row plus fixed space for the parts above, which is larger in
  // a chain because of the button rows. Ten strikes make 11 rows: 242 + 24 + 80 = 346.
  const int height = static_cast<int>(rows) * 22 + 24 + (chain ? 80 : 28);
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_QV_WANT_HEIGHT, static_cast<WPARAM>(height), 0);
  // The kind buttons take up space just in a chain, so the grid may have to move even though the
  // window's size has not changed.
  MoveControls();

  // For a chain the parent is told the underlying's record; for other lists it gets the first
  // listed symbol.
  if (chain) first = CCodeTableMan::GetCodeRecord(strUnderlying, strExchange);
  if (m_pMessageParent != nullptr && m_pMessageParent->GetSafeHwnd() != nullptr)
    m_pMessageParent->SendMessage(WM_QV_LIST_CHANGED, reinterpret_cast<WPARAM>(first),
                                  reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strMonth)));
  return 1;
}

void CFuoptDataInfoWnd::IndexRows() {
  // Rows are stored plus one and RowOf takes the one off again: row 4 is kept as 5. The keys are
  // record pointers, so lookups need the same CODE_TABLE object, not one with equal text.
  m_codeRows.RemoveAll();
  for (LONG r = m_grid.GetNumberRows() - 1; r >= 0; --r)  // the first row of a symbol wins
    for (int col : {2, 0})
      if (const OPT_CELL_DATA* d = m_grid.CellData(col, r))
        if (d->pCode != nullptr) m_codeRows.SetAt(d->pCode, reinterpret_cast<void*>(static_cast<INT_PTR>(r) + 1));
}

// Gives -1 for a null or unlisted symbol, which callers treat as nothing to draw.
LONG CFuoptDataInfoWnd::RowOf(CODE_TABLE* pCode) {
  void* value = nullptr;
  if (pCode == nullptr || !m_codeRows.Lookup(pCode, value)) return -1;
  return static_cast<LONG>(reinterpret_cast<INT_PTR>(value) - 1);
}

int CFuoptDataInfoWnd::SetJongmokByParent(void* pCode, int bRestore) {
  if (pCode != nullptr) {
    // The selector is set first, so that the search for the row runs on the list it leaves in the
    // grid.
    m_selector.SetCodeTable(static_cast<CODE_TABLE*>(pCode));
    SetGridAfterRcvJongmok(pCode);
  }
  // Reads back what OnDestroy saved for this screen. Missing entries come back as empty texts, and
  // values are cut at 63 characters.
  if (bRestore) {
    const CString section = Section(), file = SettingsFile();
    char exchange[64] = {}, underlying[64] = {}, month[64] = {};
    ::GetPrivateProfileString(section, "Exchange", "", exchange, sizeof exchange, file);
    ::GetPrivateProfileString(section, "Underlying", "", underlying, sizeof underlying, file);
    ::GetPrivateProfileString(section, "Month", "", month, sizeof month, file);
    m_selector.SetSelectedInfo(exchange, underlying, month);
  }
  return 1;
}

// Remembers the symbol, then selects and scrolls to its cell. If it is null or not listed, the
// at-the-money row is shown instead, provided one is marked.
int CFuoptDataInfoWnd::SetGridAfterRcvJongmok(void* pCode) {
  SetClickCode(pCode);
  if (m_grid.GetSafeHwnd() == nullptr) return 1;
  const bool chain = m_nViewKind == OPTGRID_VIEW_CHAIN;
  const LONG rows = m_grid.GetNumberRows();
  for (LONG r = 0; pCode != nullptr && r < rows; ++r) {
    for (int col : {0, 2}) {
      // Outside a chain the row's symbol sits in column 0, so column 2 is not searched.
      if (col == 2 && !chain) break;
      const OPT_CELL_DATA* d = m_grid.CellData(col, r);
      if (d == nullptr || d->pCode != pCode) continue;
      m_grid.ClearSelections();
      // The selection runs from the symbol's column to the last one: a call or future selects the
      // whole row, a put just its own side.
      m_grid.SelectRange(col, r, m_grid.GetNumberCols() - 1, r);
      m_grid.GotoCell(col, r);
      return 1;
    }
  }
  if (m_grid.m_nAtmRow >= 0) m_grid.GotoCell(1, m_grid.m_nAtmRow);
  return 1;
}

// ---- Requests and registrations ---------------------------------------------------------

void CFuoptDataInfoWnd::SendRequest(int nTrCode, void* pBody) {
  // Without a main window the request is dropped silently. Answers come back to this window
  // through OnNotifyDataLoad.
  CWnd* pMain = GetLiveMainWnd();
  if (pMain == nullptr) return;
  gateway::SendDataRequest(pMain->GetSafeHwnd(), GetSafeHwnd(), nTrCode, pBody);
}

// Packs the listed symbols as consecutive 40-byte keys, row by row and the call before the put. A
// chain starts at row 1 to pass over the titles.
void CFuoptDataInfoWnd::RequestData() {
  std::vector<char> keys;
  auto add = [&](const OPT_CELL_DATA* d) {
    if (d == nullptr || d->pCode == nullptr) return;
    // An offset is kept rather than a pointer, because resize may move the buffer.
    const size_t at = keys.size();
    keys.resize(at + 40);
    ToSymbolKey(keys.data() + at, d->pCode);
  };
  const bool chain = m_nViewKind == OPTGRID_VIEW_CHAIN && m_nMode == 0;
  for (LONG r = chain ? 1 : 0; r < m_grid.GetNumberRows(); ++r) {
    add(m_grid.CellData(0, r));
    if (chain) add(m_grid.CellData(2, r));
  }
  const int total = static_cast<int>(keys.size() / 40);
  // Long lists are split to fit the count field: 12000 symbols go out as 9999 and then 2001. An
  // empty list sends nothing.
  for (int from = 0; from < total; from += kMaxSnapshotSymbols) {
    const int count = std::min(kMaxSnapshotSymbols, total - from);
#pragma pack(push, 1)
    // Packing to one byte puts the pointer directly behind the five count bytes; default alignment
    // would insert padding between them.
    struct {
      char szCount[5];
      char* pKeys;
    } body;
#pragma pack(pop)
    // count is at most kMaxSnapshotSymbols (9999): four digits.
    std::snprintf(body.szCount, sizeof body.szCount, "%04u", static_cast<unsigned>(count) % 10000u);
    body.pKeys = keys.data() + static_cast<size_t>(from) * 40;
    SendRequest(kTrSnapshot, &body);
  }
}

LRESULT CFuoptDataInfoWnd::OnDataLinkRestored(WPARAM, LPARAM) {
  // The data server logged in again: the listed symbols' and the underlying's snapshots anew.
  RequestData();
  if (m_pUnderlying != nullptr) ReqUnderlying(m_pUnderlying);
  return 0;
}

void CFuoptDataInfoWnd::ReqUnderlying(CODE_TABLE* pUnderlying) {
  // Cancelling clears m_pUnderlying, but pUnderlying is a separate copy. That is why
  // OnDataLinkRestored can pass the member itself and still get it registered again.
  if (m_pUnderlying != nullptr) SetUnderlyingUpdate(m_pUnderlying, 0);
  if (pUnderlying == nullptr) return;
  char key[40];
  ToSymbolKey(key, pUnderlying);
  SendRequest(kTrUnderlying, key);
  m_pUnderlying = pUnderlying;
  SetUnderlyingUpdate(pUnderlying, 1);
}

// Sends a registration with a single tick entry. Switching off also forgets the underlying, so
// clicks on the heading and later pushes no longer refer to it.
void CFuoptDataInfoWnd::SetUnderlyingUpdate(CODE_TABLE* pCode, int bOn) {
  if (pCode == nullptr) return;
  AUTOUPDATE_SETINFO entry = quoteviews::RegistrationEntry(pCode, AUTOUPDATE_BIT_TICK);
  AUTOUPDATE_REQUEST request{1, 0, 'N', bOn ? 1 : 0, 1, &entry};
  Register(&request);
  if (!bOn) m_pUnderlying = nullptr;
}

void CFuoptDataInfoWnd::SendUpdateData(AUTOUPDATE_REQUEST* pRequest) {
  if (pRequest == nullptr) return;
  // An empty request registers nothing but still sets the receiver's state below. In modes other
  // than 1 the receiver is also told to clean up.
  if (pRequest->nCount > 0) Register(pRequest);
  m_bQuoteBusy = 0;
  if (m_pPriceThread != nullptr) {
    m_pPriceThread->SetSuspendMode(pRequest->nMode == 1 ? 1 : 0);
    if (pRequest->nMode != 1) m_pPriceThread->CleanUp();
  }
}

// Goes through the price receiver when there is one, otherwise directly to the main window.
// Without a main window nothing is registered.
void CFuoptDataInfoWnd::Register(AUTOUPDATE_REQUEST* pRequest) {
  CWnd* pMain = GetLiveMainWnd();
  if (pMain == nullptr) return;
  if (m_pPriceThread != nullptr)
    m_pPriceThread->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, pRequest);
  else
    pMain->SendMessage(WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(pRequest));
}

// Switching on and off builds the same entry list from the grid, so the off call must come while
// the cells still hold the symbols that were registered. Outside a chain in mode 0 it does
// nothing.
void CFuoptDataInfoWnd::ReqGreeksUpdate(int bOn) {
  if (m_nViewKind != OPTGRID_VIEW_CHAIN || m_nMode != 0 || m_grid.GetSafeHwnd() == nullptr) return;
  std::vector<AUTOUPDATE_SETINFO> entries;
  const CODE_TABLE* last = nullptr;
  for (LONG r = 1; r < m_grid.GetNumberRows(); ++r) {
    for (int col : {0, 2}) {
      const OPT_CELL_DATA* d = m_grid.CellData(col, r);
      if (d == nullptr || d->pCode == nullptr) continue;
      // At most one entry asks for ticks too: the first, if it is a call. Ticks arriving at the
      // Greeks receiver are what moves the at-the-money mark.
      entries.push_back(quoteviews::RegistrationEntry(d->pCode, entries.empty() && d->pCode->cOptionType == '1'
                                                                    ? GREEKSCALC_BIT_GREEKS | GREEKSCALC_BIT_TICK
                                                                    : GREEKSCALC_BIT_GREEKS));
      last = d->pCode;
    }
  }
  if (entries.empty()) return;
  GREEKS_REQ request;
  request.nMode = bOn ? 1 : 0;
  request.nCount = static_cast<int>(entries.size());
  // The last symbol can stand for the whole list here, because the chain's options were fetched by
  // one underlying.
  CopyPadded(request.szUnderlying, 31, last->szUnderlyingCode, sizeof last->szUnderlyingCode, '\0');
  CopyPadded(request.szSeries, 31, last->szOptUnderlying, sizeof last->szOptUnderlying, '\0');
  request.pSetInfo = entries.data();
  if (CWnd* pMain = GetLiveMainWnd()) {
    if (m_pGreeksThread != nullptr)
      m_pGreeksThread->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &request);
    else
      pMain->SendMessage(WM_TIV_REQUEST_GREEKS, 0, reinterpret_cast<LPARAM>(&request));
  }
  m_bGreeksBusy = 0;
  if (m_pGreeksThread != nullptr) {
    m_pGreeksThread->SetSuspendMode(bOn ? 1 : 0);
    if (!bOn) m_pGreeksThread->CleanUp();
  }
}

// ---- Pushes -------------------------------------------------------------------------------

LRESULT CFuoptDataInfoWnd::OnRcvAutoUpdateData(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  // The busy flag turns away a notification that arrives while a batch is still being worked on.
  // Nothing is taken from the receiver's buffer in that case.
  if (m_grid.GetSafeHwnd() == nullptr || m_bQuoteBusy || m_pPriceThread == nullptr) return 0;
  m_bQuoteBusy = 1;
  CPtrArray items;
  m_pPriceThread->GetAutoUpdateRcvBuffer(&items);
  const bool chain = m_nViewKind == OPTGRID_VIEW_CHAIN && m_nMode == 0;
  // A batch is painted once at its end rather than cell by cell.
  bool underlyingShown = false;
  m_grid.BeginBatch();
  for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
    auto* item = static_cast<RT_PUSH*>(items[k]);
    const auto* t = basekit::PushRecord<const RT_TICK>(item);
    if (t == nullptr || (item->nKind != TIV_PUSH_TICK && item->nKind != TIV_PUSH_FIRST_TICK) || item->nReserved != 0)
      continue;
    CODE_TABLE* p = t->pCodeTable;
    if (p == nullptr) continue;
    if (chain && p == m_pUnderlying && !underlyingShown) {  // the newest comes first
      m_grid.WritePriceCell(2, -1, t->szPrice, 16, t->cSign, 0, 0);
      underlyingShown = true;
    }
    const LONG row = RowOf(p);
    if (row < 0) continue;
    // The index gives just the row, as a call and a put share it; the option type decides the
    // side.
    const int col = chain && p->cOptionType == '2' ? 2 : 0;
    OPT_CELL_DATA* d = m_grid.CellData(col, row);
    if (d == nullptr) continue;
    // Date and time become one comparable number, with ten digits reserved for the time. Date
    // digits 12 and time digits 93015 give 120000093015, so a later date outranks whatever the
    // time is.
    const uint64_t stamp = static_cast<uint64_t>(quoteviews::FieldDigits(t->szDate, sizeof t->szDate)) * 10000000000ULL +
                           static_cast<uint64_t>(quoteviews::FieldDigits(t->szTime, sizeof t->szTime));
    // Drops a tick stamped earlier than the one the cell last took, which matters because the
    // batch is walked backwards.
    if (stamp < d->nQuoteStamp) continue;
    d->nQuoteStamp = stamp;
    if (m_nMode == 1) {
      m_grid.WritePriceCell(1, row, t->szPrice, 16, t->cSign, 0, 0);
      m_grid.WritePriceCell(2, row, t->szChange, 16, t->cSign, 0, 1);
      m_grid.WritePriceCell(3, row, t->szRate, 16, t->cSign, 0, 0);
    } else if (!chain) {
      m_grid.WritePriceCell(1, row, t->szPrice, 16, t->cSign, 1, 0);
      // Volume and open interest are drawn with a fixed '3' in place of the tick's sign, so they
      // do not follow the price's direction.
      m_grid.WritePriceCell(2, row, t->szVolume, 10, '3', 0, 0);
      m_grid.WritePriceCell(3, row, t->szOpenInt, 10, '3', 0, 0);
    } else {
      // The fields are stored whatever kind is on display, so that a later button click can draw
      // them from the record without a new request.
      std::memcpy(d->szPrice, t->szPrice, 16);
      std::memcpy(d->szVolume, t->szVolume, 10);
      std::memcpy(d->szOpenInt, t->szOpenInt, 10);
      d->cSign = t->cSign;
      // Kinds 0 to 2 are drawn from quote fields and kinds from 3 up from Greeks, so a tick
      // repaints nothing while a Greek is shown.
      if (m_grid.m_nValueKind >= 0 && m_grid.m_nValueKind <= 2) m_grid.DrawValueKind(m_grid.m_nValueKind, row, col);
      continue;  // only the cell of the shown kind changes
    }
    for (int c = 1; c <= 3 && c < m_grid.GetNumberCols(); ++c) m_grid.RedrawBatched(c, row);
  }
  m_grid.EndBatch();
  if (underlyingShown) m_grid.RedrawCell(2, -1);
  // Releases the items taken from the receiver. The tick pointers above point into them and must
  // not be used after this.
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&items);
  m_bQuoteBusy = 0;
  return 1;
}

LRESULT CFuoptDataInfoWnd::OnRcvGreeksUpdateData(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  if (m_nViewKind != OPTGRID_VIEW_CHAIN || m_nMode != 0 || m_grid.GetSafeHwnd() == nullptr) return 0;
  if (m_bGreeksBusy || m_pGreeksThread == nullptr) return 0;
  m_bGreeksBusy = 1;
  CPtrArray items;
  m_pGreeksThread->GetAutoUpdateRcvBuffer(&items);
  m_grid.BeginBatch();
  for (INT_PTR k = items.GetSize() - 1; k >= 0; --k) {
    auto* item = static_cast<GREEKS_PUSH*>(items[k]);
    if (item == nullptr || item->pData == nullptr) continue;
    if (item->nKind == TIV_PUSH_GREEKS) {
      const auto* g = basekit::PushRecord<const GREEKS_DATA>(item);
      if (g == nullptr) continue;
      CODE_TABLE* p = g->pCodeTable;
      if (p == nullptr) continue;
      const LONG row = RowOf(p);
      if (row < 0) continue;
      const int col = p->cOptionType == '2' ? 2 : 0;
      OPT_CELL_DATA* d = m_grid.CellData(col, row);
      if (d == nullptr) continue;
      const uint64_t stamp = static_cast<uint64_t>(g->values.llQuoteStamp);
      if (stamp < d->nGreeksStamp) continue;
      // Greeks have their own stamp beside the quote's, so a recent tick does not cause a Greeks
      // update to be dropped.
      d->nGreeksStamp = stamp;
      d->dIV = g->values.dIV;
      d->dDelta = g->values.dDelta;
      d->dGamma = g->values.dGamma;
      d->dTheta = g->values.dTheta;
      d->dVega = g->values.dVega;
      if (m_grid.m_nValueKind >= 3) m_grid.DrawValueKind(m_grid.m_nValueKind, row, col);
    } else if (item->nKind == TIV_PUSH_TICK) {
      const auto* t = basekit::PushRecord<const RT_TICK>(item);
      // The mark follows the selector's original underlying. Ticks of other symbols are ignored,
      // and so are all ticks while that name is empty.
      if (t == nullptr || m_strOriUnderlying.IsEmpty() || !SameCode(t->szCode, m_strOriUnderlying))
        continue;
      const bool unmarked = m_grid.m_nAtmRow < 0;
      CheckATM(t->szPrice, 16);
      // Scrolls just when the mark first appears. Later moves leave the scroll position alone, so
      // the list does not jump while someone reads it.
      if (unmarked && m_grid.m_nAtmRow >= 0) m_grid.SetTopRow(m_grid.m_nAtmRow);
    }
  }
  m_grid.EndBatch();
  CGreeksUpdateRcvThread::DeleteRcvBuffer(&items);
  m_bGreeksBusy = 0;
  return 1;
}

// ---- Replies ------------------------------------------------------------------------------

LRESULT CFuoptDataInfoWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  // A nonzero result carries a message instead of data. Its length is bounded by the field, which
  // may be filled without a terminator.
  if (head->nResult != 0) {
    SetStatusText(CString(head->szMessage, static_cast<int>(::strnlen(head->szMessage, sizeof head->szMessage))));
    return 0;
  }
  // The body follows the header directly, and wParam gives the length against which the handlers
  // check their reads.
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  const int length = static_cast<int>(wParam);
  if (head->nTrCode == kTrUnderlying) {
    // The price takes bytes 40 to 55 and the sign byte 56, hence at least 57 bytes. Comparing the
    // code discards a reply for an underlying that has since been replaced.
    if (m_pUnderlying != nullptr && length >= 57 && SameCode(body + 9, m_pUnderlying->szCode)) {
      m_grid.WritePriceCell(2, -1, body + 40, 16, body[56], 0, 0);
      m_grid.RedrawCell(2, -1);
    }
    return 1;
  }
  if (head->nTrCode == kTrSnapshot) DrawSnapshot(body, length);
  return 1;
}

void CFuoptDataInfoWnd::DrawSnapshot(const char* pBody, int nLength) {
  if (nLength < 5) return;
  const long long claimed = quoteviews::FieldDigits(pBody, 5);
  const long long held = (nLength - 5) / kSnapshotRecord;
  // Takes the smaller of the announced count and the whole records present. A reply of 800 bytes
  // holds (800 - 5) / 358 = 2 records, so an announced 3 still draws 2.
  const long long count = std::min(claimed, held);
  const bool chain = m_nViewKind == OPTGRID_VIEW_CHAIN && m_nMode == 0;
  for (long long i = 0; i < count; ++i) {
    const char* rec = pBody + 5 + i * kSnapshotRecord;
    const CString code = TrimmedField(rec + 9, 31);
    // The reply names symbols by text while the row index is keyed by record pointer, so each code
    // is first looked up in the code table.
    CODE_TABLE* p = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, TrimmedField(rec, 9));
    if (p == nullptr) continue;
    const LONG row = RowOf(p);
    if (row < 0) continue;
    const char sign = rec[56];
    if (m_nMode == 1) {
      m_grid.WritePriceCell(1, row, rec + 40, 16, sign, 0, 0);
      m_grid.WritePriceCell(2, row, rec + 57, 16, sign, 0, 1);
      m_grid.WritePriceCell(3, row, rec + 73, 16, sign, 0, 0);
    } else if (!chain) {
      m_grid.WritePriceCell(1, row, rec + 40, 16, sign, 1, 0);
      m_grid.WritePriceCell(2, row, rec + 99, 10, '3', 0, 0);
      m_grid.WritePriceCell(3, row, rec + 322, 10, '3', 0, 0);
    } else {
      OPT_CELL_DATA* d = m_grid.CellData(p->cOptionType == '1' ? 0 : 2, row);
      if (d == nullptr) continue;
      std::memcpy(d->szPrice, rec + 40, 16);
      std::memcpy(d->szVolume, rec + 99, 10);
      std::memcpy(d->szOpenInt, rec + 322, 10);
      d->cSign = sign;
    }
  }
  // In a chain the loop just fills the records; the cells are drawn once here, for the kind on
  // display.
  if (chain) m_grid.DrawValueKind(m_grid.m_nValueKind, -1, -1);
  m_grid.Invalidate();
}

// ---- At the money -------------------------------------------------------------------------

void CFuoptDataInfoWnd::CheckATM(const char* lpszPrice, int nLength) {
  if (m_nViewKind != OPTGRID_VIEW_CHAIN || lpszPrice == nullptr) return;
  const double price = TextNumber(CString(lpszPrice, static_cast<int>(::strnlen(lpszPrice, nLength))));
  LONG best = 0;
  double bestDistance = HUGE_VAL;
  // Walks down while the distance to the price shrinks and stops at the first row where it
  // doesn't, which works because strikes are sorted, in either direction. For strikes 100, 105,
  // 110 and price 107 the distances are 7, 2, 3, so 105 is marked. On a tie the upper row stays.
  for (LONG r = 0; r < m_grid.GetNumberRows(); ++r) {
    const OPT_CELL_DATA* d = m_grid.CellData(0, r);
    if (d == nullptr || d->pCode == nullptr) continue;
    const double distance = std::fabs(TextNumber(m_grid.QuickGetText(1, r)) - price);
    if (!(distance < bestDistance)) break;
    bestDistance = distance;
    best = r;
  }
  if (best == m_grid.m_nAtmRow) return;
  // The old row gets its normal colours back before the new one is marked. The range check guards
  // against an index that no longer fits the grid.
  if (m_grid.m_nAtmRow > 0 && m_grid.m_nAtmRow < m_grid.GetNumberRows()) {
    m_grid.QuickSetTextColor(1, m_grid.m_nAtmRow, kStrikeText);
    m_grid.QuickSetBackColor(1, m_grid.m_nAtmRow, Kit().clrGridCellBack);
    m_grid.RedrawBatched(1, m_grid.m_nAtmRow);
  }
  m_grid.QuickSetTextColor(1, best, kAtmText);
  m_grid.QuickSetBackColor(1, best, kAtmBack);
  m_grid.RedrawBatched(1, best);
  m_grid.m_nAtmRow = best;
}

// ---- Clicks and buttons -------------------------------------------------------------------

LRESULT CFuoptDataInfoWnd::OnOneClickOptionGrid(WPARAM wParam, LPARAM lParam) {
  const int col = static_cast<int>(wParam);
  const LONG row = static_cast<LONG>(lParam);
  CODE_TABLE* p = nullptr;
  // The heading above column 2 shows the underlying's price, so a click there chooses the
  // underlying. It has no cell record and is handled apart.
  if (col == 2 && row == -1) {
    p = m_pUnderlying;
  } else if (const OPT_CELL_DATA* d = m_grid.CellData(col, row)) {
    p = d->pCode;
  }
  if (p == nullptr || m_pMessageParent == nullptr || m_pMessageParent->GetSafeHwnd() == nullptr) return 0;
  m_pMessageParent->SendMessage(WM_QV_SYMBOL_CHOSEN, reinterpret_cast<WPARAM>(p), 0);
  SetGridAfterRcvJongmok(p);
  return 1;
}

LRESULT CFuoptDataInfoWnd::OnDClickOptionGrid(WPARAM wParam, LPARAM lParam) {
  return OnOneClickOptionGrid(wParam, lParam);
}

void CFuoptDataInfoWnd::OnClickButtons(UINT nID) {
  const int k = static_cast<int>(nID) - IDC_DATAINFO_KIND0;
  if (k < 0 || k >= DATAINFO_KINDS || m_buttons[k].GetSafeHwnd() == nullptr) return;
  if (k == m_grid.m_nValueKind) {
    m_buttons[k].OnChangeClick();  // the click released it: pressed again
    m_buttons[k].Invalidate();
    return;
  }
  const int old = m_grid.m_nValueKind;
  // The kinds behave like radio buttons: the earlier one is released, but just if it is still
  // pressed, since OnChangeClick would otherwise press it.
  if (old >= 0 && old < DATAINFO_KINDS && m_buttons[old].GetClickMode()) {
    m_buttons[old].OnChangeClick();
    m_buttons[old].Invalidate();
  }
  m_grid.m_nValueKind = k;
  // Redraws the shown values from the records the cells already hold; no request is sent.
  m_grid.DrawValueKind(k, -1, -1);
}

// ---- Saved state --------------------------------------------------------------------------

void CFuoptDataInfoWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // A leading 0 marks the layout. The reading half below must take the fields in this same
    // order, as nothing in the archive names them.
    WriteInt(ar, 0);
    WriteInt(ar, m_grid.m_nValueKind);
    WriteText(ar, m_pUnderlying != nullptr ? TrimmedField(m_pUnderlying->szCode, 31) : CString());
    CString exchange, underlying, ori, month;
    if (m_selector.GetSafeHwnd() != nullptr) m_selector.GetSelectedInfo(exchange, underlying, ori, month);
    WriteText(ar, exchange);
    WriteText(ar, underlying);
    WriteText(ar, month);
    return;
  }
  // With another leading number the layout is unknown, so nothing more is read and the current
  // state stays.
  if (ReadInt(ar) != 0) return;
  const int kind = ReadInt(ar);
  // The underlying's code is not used here, but it has to be read to get to the texts behind it.
  ReadText(ar);
  const CString exchange = ReadText(ar), underlying = ReadText(ar), month = ReadText(ar);
  m_selector.SetSelectedInfo(exchange, underlying, month);
  if (kind > 0 && kind < DATAINFO_KINDS && m_nMode == 0 && m_buttons[kind].GetSafeHwnd() != nullptr) {
    // Imitates a real click, which flips the button before OnClickButtons runs. If this kind is
    // already chosen, the flip releases it and OnClickButtons presses it again.
    m_buttons[kind].OnChangeClick();
    OnClickButtons(static_cast<UINT>(IDC_DATAINFO_KIND0 + kind));
  }
}
