// The option symbol list window: the series selector, the value buttons and the strike
// ladder; it loads a series, keeps the selected symbols and passes every change of the
// selection on to its notify target.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/resourcefield.h"
#include "basekit/screenback.h"
#include "info/boardsteps.h"
#include "optdesk/optioninfo.h"
#include "symboltable/symboltable.h"

namespace {

// The field position is the value kind: it chooses the button text, the caption and the case in
// WriteValueCell, so the order cannot change without the others.
constexpr UINT kValueCaptions = 63009;  // 涨跌率|总手|未平仓|I.V|Delta|Gamma|Theta|Vega
constexpr UINT kContinuousWords = 60163;
constexpr UINT kGridId = 1010;
constexpr UINT kSelectorId = 1011;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Serialize passes the same width when it writes and when it reads a field, and SaveSelectState
// pads to it; the two sides have to stay equal.
constexpr int kCodeField = 31;
constexpr int kExchangeField = 9;
constexpr int kArchiveVersion = 1;

// The records hold fixed-width fields that may lack a terminator, so the length is bounded by the
// field size before the padding is trimmed.
CString Text(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}

// Strikes are matched by this text, so the ladder and the options must both go through here: 2850
// with one tick decimal gives "2850.0". A decimals field that is no digit counts as 0.
CString StrikeText(const CODE_TABLE* p) {
  const int decimals = p->cTickDecimals >= '0' && p->cTickDecimals <= '9' ? p->cTickDecimals - '0' : 0;
  CString s;
  s.Format("%.*f", decimals, p->dStrikePrice);
  s.Remove(',');
  return s;
}

double Number(CString s) {
  s.Remove(',');
  s.Trim();
  return std::atof(s);
}

// The product part of an underlying code: its letters before the first digit.
CString LeadingLetters(const CString& code) {
  // "m1801" gives "m"; a text without digits comes back whole.
  int n = 0;
  while (n < code.GetLength() && !std::isdigit(static_cast<unsigned char>(code[n]))) ++n;
  return code.Left(n);
}

using optinfo::Padded;

using optinfo::ReadInt;
using optinfo::ReadString;
using optinfo::WriteInt;

// Writes the length and then the bytes without a terminator, cut to the field width so that the
// length never exceeds the width the reader is given.
void WriteString(CArchive& ar, CString s, int field) {
  if (s.GetLength() > field) s = s.Left(field);
  WriteInt(ar, s.GetLength());
  if (s.GetLength() > 0) ar.Write(static_cast<LPCSTR>(s), static_cast<UINT>(s.GetLength()));
}


CWnd* MainFrame() {
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr ? app->m_pMainWnd
                                                                                                    : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(COptionInfoJongmokListWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionInfoJongmokListWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(IDC_OPTINFO_VALUE0, IDC_OPTINFO_VALUE0 + OPTINFO_VALUE_KINDS, &COptionInfoJongmokListWnd::OnValueButton)
  ON_MESSAGE(WM_OPTINFO_CELL_SELECTED, &COptionInfoJongmokListWnd::OnCellSelected)
  ON_MESSAGE(WM_OPTINFO_CELL_DESELECTED, &COptionInfoJongmokListWnd::OnCellDeselected)
  ON_MESSAGE(WM_OPTINFO_CALL_CLICK, &COptionInfoJongmokListWnd::OnCallClick)
  ON_MESSAGE(WM_OPTINFO_PUT_CLICK, &COptionInfoJongmokListWnd::OnPutClick)
  ON_MESSAGE(WM_OPTINFO_HEADING_CHOICE, &COptionInfoJongmokListWnd::OnHeadingChoice)
  ON_MESSAGE(WM_TIV_RCV_DATA, &COptionInfoJongmokListWnd::OnReceiveData)
  ON_MESSAGE(WM_OPTINFO_PRICE_UPDATE, &COptionInfoJongmokListWnd::OnPriceUpdate)
  ON_MESSAGE(WM_TIV_GREEKS_UPDATE_NOTIFY, &COptionInfoJongmokListWnd::OnGreeksUpdate)
END_MESSAGE_MAP()

COptionInfoJongmokListWnd::COptionInfoJongmokListWnd() {
  // 0 puts the lowest strike on the top row, 1 the highest; InsertStrike and the sort in
  // LoadOptionSeries both read it. Without a main window the member keeps its initial value.
  if (CWnd* main = MainFrame()) m_nStrikeOrder = main->SendMessage(WM_TIV_GET_FRAME_VALUE_F) != 0 ? 1 : 0;
}

COptionInfoJongmokListWnd::~COptionInfoJongmokListWnd() {
  FreeData();
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) delete static_cast<CPushButton*>(m_arrButtons[i]);
  m_arrButtons.RemoveAll();
}

// The values are stored for OnCreate, so they must be set before the window is created;
// m_nNotifyFutures is the exception and is read at each month choice.
void COptionInfoJongmokListWnd::SetOptionSelectView(int viewMode1, int viewMode2, int viewMode3, int title,
                                                    int comboHeight, int notifyFuturesChange) {
  m_nView[0] = viewMode1;
  m_nView[1] = viewMode2;
  m_nView[2] = viewMode3;
  m_nTitle = title;
  m_nComboHeight = comboHeight;
  m_nNotifyFutures = notifyFuturesChange;
}

void COptionInfoJongmokListWnd::SetGridSelectMode(int maxPerSide, int singleAcross, int monthChooser,
                                                  int futuresSelectable, int markSelection) {
  m_nGridMode[0] = maxPerSide;
  m_nGridMode[1] = singleAcross;
  m_nGridMode[2] = monthChooser;
  m_nGridMode[3] = futuresSelectable;
  m_nGridMode[4] = markSelection;
}

void COptionInfoJongmokListWnd::SetValueItems(int count, const int* kinds) {
  m_nValueCount = count;
  m_arrValueItems.RemoveAll();
  if (kinds != nullptr)
    for (int i = 0; i < count; ++i) m_arrValueItems.Add(static_cast<UINT>(kinds[i]));
}

BOOL COptionInfoJongmokListWnd::Create(CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), pParent, nID);
}

void COptionInfoJongmokListWnd::SendToTarget(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pNotify != nullptr && m_pNotify->GetSafeHwnd() != nullptr) m_pNotify->SendMessage(message, wParam, lParam);
}

// ---- Creation and layout --------------------------------------------------------------------

int COptionInfoJongmokListWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (CWnd* main = MainFrame())
    m_pScreen = reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  StartReceiverThreads();

  // Only the eight kinds in order make buttons that choose what they show; any other list
  // is ignored.
  bool inOrder = m_nValueCount == OPTINFO_VALUE_KINDS && m_arrValueItems.GetSize() == OPTINFO_VALUE_KINDS;
  // Button k shows kind k, since ChooseValueKind takes the button index as the kind, so the items
  // must read 0, 1, 2 and on.
  for (INT_PTR i = 0; inOrder && i < m_arrValueItems.GetSize(); ++i) inOrder = m_arrValueItems[i] == i;
  if (!inOrder) {
    m_nValueCount = OPTINFO_VALUE_KINDS;
    m_arrValueItems.RemoveAll();
    for (int k = 0; k < OPTINFO_VALUE_KINDS; ++k) m_arrValueItems.Add(static_cast<UINT>(k));
  }
  CFont* font = const_cast<CFont*>(&TIV_AFX_DATA::GetData().fontNormal);
  for (int k = 0; k < m_nValueCount; ++k) {
    auto* button = new CPushButton;
    // Stored before it is created, so that a button whose creation fails still has an owner that
    // deletes it.
    m_arrButtons.Add(button);
    if (!button->Create(basekit::ResourceStringField(kValueCaptions, static_cast<int>(m_arrValueItems[k])), kChildStyle,
                        CRect(0, 0, 0, 0), this, IDC_OPTINFO_VALUE0 + k))
      return -1;
    button->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    button->BringWindowToTop();
  }

  // Set ahead of Create because the grid's OnSetup already reads these flags when it paints the
  // futures cells.
  m_grid.SetSelectMode(m_nGridMode[0], m_nGridMode[1], m_nGridMode[2], m_nGridMode[3], m_nGridMode[4]);
  m_grid.CBasicGridCtrl::Create(this, CRect(0, 0, 0, 0), kGridId);
  m_grid.BringWindowToTop();

  m_selector.SetViewMode(m_nView[0], m_nView[1], m_nView[2], 1);
  m_selector.SetViewTitle(m_nTitle, 0);
  if (m_nComboHeight > 0) m_selector.SetComboHeight(m_nComboHeight);
  if (!m_selector.CreateWnd(CRect(2, 1, std::max(lpcs->cx - 2, 3), 25), this, this, kSelectorId)) return -1;

  if (CPushButton* first = GetButton(0)) first->OnChangeClick();
  m_nValueKind = 0;
  m_grid.SetValueCaption(basekit::ResourceStringField(kValueCaptions, 0));
  return 0;
}

void COptionInfoJongmokListWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx <= 0 && cy <= 0) return;
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.MoveWindow(0, 1, cx, 24);
  // Four buttons share a row with 2 pixels between them. For cx 250, w is 60 and the left edges
  // are 2, 64, 126 and 188; the fourth runs to 249 and so takes up the rounding. Eight buttons
  // make two rows, and the grid starts at 26 + 50 = 76.
  const int w = std::max((cx - 10) / 4, 38);
  const int count = static_cast<int>(m_arrButtons.GetSize());
  const int rows = (count + 3) / 4;
  for (int k = 0; k < count; ++k) {
    auto* button = static_cast<CPushButton*>(m_arrButtons[k]);
    if (button->GetSafeHwnd() == nullptr) continue;
    const int j = k % 4;
    const int left = 2 + j * (w + 2);
    const int right = j == 3 ? cx - 1 : left + w;
    button->MoveWindow(left, 26 + 25 * (k / 4), right - left, 24);
  }
  const int top = 26 + 25 * rows;
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(2, top, cx - 2, cy - top - 1);
}

BOOL COptionInfoJongmokListWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void COptionInfoJongmokListWnd::OnDestroy() {
  // The order matters: feeds first, then the records they fill. The arrays are left empty, so the
  // destructor deletes nothing a second time.
  StopFeeds();
  FreeData();
  for (INT_PTR i = 0; i < m_arrButtons.GetSize(); ++i) {
    auto* button = static_cast<CPushButton*>(m_arrButtons[i]);
    if (button->GetSafeHwnd() != nullptr) button->DestroyWindow();
    delete button;
  }
  m_arrButtons.RemoveAll();
  CWnd::OnDestroy();
}

// ---- The selector ---------------------------------------------------------------------------

void COptionInfoJongmokListWnd::GetOptionSelectInfo(CString& exchange, CString& underlying, CString& code,
                                                    CString& month) {
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.GetSelectedInfo(exchange, underlying, code, month);
}

void COptionInfoJongmokListWnd::SetOptionSelectInfo(CString exchange, CString underlying, CString, CString month) {
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.SetSelectedInfo(exchange, underlying, month);
}

void COptionInfoJongmokListWnd::SetOptionCodeTable(CODE_TABLE* pCode) {
  if (m_selector.GetSafeHwnd() != nullptr) m_selector.SetCodeTable(pCode);
}

// ---- Value kinds ----------------------------------------------------------------------------

void COptionInfoJongmokListWnd::OnValueButton(UINT nID) {
  const int k = static_cast<int>(nID) - IDC_OPTINFO_VALUE0;
  if (k < 0 || k >= GetButtonCount()) return;
  // The click latched or released the button itself; the chosen one ends pressed.
  if (k == m_nValueKind) {
    if (!GetButton(k)->GetClickMode()) GetButton(k)->OnChangeClick();
    return;
  }
  ChooseValueKind(k);
  if (!GetButton(k)->GetClickMode()) GetButton(k)->OnChangeClick();
}

// Releases the old button, changes the caption and refills the value cells of both sides; pressing
// the new button is left to the caller. The cells are written without repaint and drawn once at
// the end.
void COptionInfoJongmokListWnd::ChooseValueKind(int k) {
  if (k < 0 || k >= OPTINFO_VALUE_KINDS) return;
  if (CPushButton* old = GetButton(m_nValueKind); old != nullptr && old->GetClickMode() && m_nValueKind != k)
    old->OnChangeClick();
  m_nValueKind = k;
  m_grid.SetValueCaption(basekit::ResourceStringField(kValueCaptions, k));
  for (const CPtrArray* data : {&m_arrCallData, &m_arrPutData})
    for (INT_PTR i = 0; i < data->GetSize(); ++i)
      WriteValueCell(static_cast<OptionDataRecord*>(data->GetAt(i)), 0);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.RedrawAll();
}

// Null for a row outside the ladder and also for a strike that has no option on this side.
OptionDataRecord* COptionInfoJongmokListWnd::GetData(int isCall, int strikeRow) const {
  const CPtrArray& data = isCall ? m_arrCallData : m_arrPutData;
  return strikeRow >= 0 && strikeRow < data.GetSize() ? static_cast<OptionDataRecord*>(data[strikeRow]) : nullptr;
}

void COptionInfoJongmokListWnd::WriteValueCell(const OptionDataRecord* d, int repaint) {
  if (d == nullptr) return;
  const CPtrArray& data = d->nSide == 1 ? m_arrCallData : m_arrPutData;
  int index = -1;
  // The array position of the record is its strike row, so it is found by pointer; a record that
  // is no longer held draws nothing.
  for (INT_PTR i = 0; i < data.GetSize() && index < 0; ++i)
    if (data[i] == d) index = static_cast<int>(i);
  if (index < 0) return;
  const int isCall = d->nSide == 1;
  switch (m_nValueKind) {
    // Sign mode with raw 1: coloured by sign and printed with it. Volume and open interest arrive
    // as text and use no sign; the later kinds show a dash for a value near zero.
    case 0: m_grid.ShowValue(index, isCall, d->dRate, 2, 1, 1, repaint); break;
    case 1: m_grid.ShowValue(index, isCall, Number(Text(d->szVolume, sizeof d->szVolume)), 0, 0, 0, repaint); break;
    case 2: m_grid.ShowValue(index, isCall, Number(Text(d->szOpenInt, sizeof d->szOpenInt)), 0, 0, 0, repaint); break;
    case 3: m_grid.ShowGreekValue(index, isCall, d->dIV, 2, 0, repaint); break;
    case 4: m_grid.ShowGreekValue(index, isCall, d->dDelta, 4, 0, repaint); break;
    case 5: m_grid.ShowGreekValue(index, isCall, d->dGamma, 4, 0, repaint); break;
    case 6: m_grid.ShowGreekValue(index, isCall, d->dTheta, 4, 0, repaint); break;
    case 7: m_grid.ShowGreekValue(index, isCall, d->dVega, 4, 0, repaint); break;
    default: break;
  }
}

// ---- Loading a series -----------------------------------------------------------------------

void COptionInfoJongmokListWnd::FreeData() {
  // Deletes the records, which this window owns; the symbol entries they point to are borrowed and
  // left alone. The arrays end empty, so GetData answers null until the next load.
  for (CPtrArray* data : {&m_arrCallData, &m_arrPutData}) {
    for (INT_PTR i = 0; i < data->GetSize(); ++i) delete static_cast<OptionDataRecord*>(data->GetAt(i));
    data->RemoveAll();
  }
}

// Asks the notify target first, with "underlying|futures code|month" and the exchange; an answer
// of 0 stops the change before anything is touched. With no target the answer is 1. The texts are
// locals, so the receiver must copy what it wants to keep.
int COptionInfoJongmokListWnd::SelChangeMonthCombo(CString exchange, CString underlying, CString futuresCode,
                                                   CString month) {
  CODE_TABLE* futures = CCodeTableMan::GetCodeRecord(futuresCode, exchange);
  int answer = 1;
  if (m_pNotify != nullptr && m_pNotify->GetSafeHwnd() != nullptr) {
    CString linked;
    linked.Format("%s|%s|%s", static_cast<LPCSTR>(underlying), static_cast<LPCSTR>(futuresCode),
                  static_cast<LPCSTR>(month));
    answer = static_cast<int>(m_pNotify->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES,
                                                     reinterpret_cast<WPARAM>(static_cast<LPCSTR>(linked)),
                                                     reinterpret_cast<LPARAM>(static_cast<LPCSTR>(exchange))));
    if (answer == 0) return 0;
  }
  FreeData();
  m_arrSelected.RemoveAll();
  m_pLastRemoved = nullptr;
  SetFuturesSelection(exchange, underlying, futures);
  LoadOptionSeries(exchange, underlying, month);
  return answer;
}

// 1712 becomes "17.12"; month 0 has its own word from the resource.
CString COptionInfoJongmokListWnd::MonthLabel(UINT month) const {
  if (month == 0) return basekit::ResourceStringField(kContinuousWords, 1);
  CString label;
  label.Format("%02u.%02u", month / 100, month % 100);
  return label;
}

void COptionInfoJongmokListWnd::SetFuturesSelection(const CString& exchange, const CString& underlying,
                                                    CODE_TABLE* futures) {
  CPtrArray* list = exchange.IsEmpty() ? CCodeTableMan::GetCodeArrayByFuture()
                                       : CCodeTableMan::GetFuCodeArrayByUnderlying(underlying, exchange);
  // Nothing has been changed yet at this point, so a missing list leaves the earlier futures and
  // months in place.
  if (list == nullptr) return;
  m_strOptExchange = exchange;
  m_strOptUnderlying = underlying;
  // Has to run while m_pFutures still points to the old contract, which is the one to be dropped.
  UpdateExtraRealtime(m_pFutures, 0);
  m_arrMonths.RemoveAll();
  m_arrMonthFutures.RemoveAll();
  // The product is the underlying's leading letters, whatever the length of its month.
  const CString prefix = LeadingLetters(underlying);
  CString previous;
  for (INT_PTR i = 0; i < list->GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(list->GetAt(i));
    if (p == nullptr || p->cCodeKind == '2') continue;
    if (Text(p->szProductId, sizeof p->szProductId).Find(prefix) != 0) continue;
    const CString code = Text(p->szCode, sizeof p->szCode);
    if (code.GetLength() <= 3) continue;
    // Kind '1' carries the month in the last four characters, so "IF1712" gives 1712, which is why
    // codes of three characters or fewer are skipped above.
    const CString text = p->cCodeKind == '1' ? code.Right(4) : CCodeTableMan::GetDisplayOptionMonth(p, 1);
    // Only a repeat of the month just stored is dropped, so equal months have to be neighbours in
    // the list to collapse into one entry.
    if (m_arrMonthFutures.GetSize() > 0 && text.Left(8) == previous.Left(8)) continue;
    previous = text;
    // Both arrays grow together, and OnHeadingChoice uses the position of a month to find its
    // contract. A text that is no number becomes 0 and gets the continuous label.
    m_arrMonths.Add(static_cast<UINT>(std::atoi(text)));
    m_arrMonthFutures.Add(p);
  }
  m_pFutures = futures;
  m_strMonthList.Empty();
  m_strFuturesMonth.Empty();
  for (INT_PTR i = 0; i < m_arrMonths.GetSize(); ++i) {
    const CString label = MonthLabel(m_arrMonths[i]);
    m_strMonthList += label + "\n";
    if (futures != nullptr && m_arrMonthFutures[i] == futures) m_strFuturesMonth = label;
  }
  m_grid.SetFuturesMonthList(m_strMonthList);
  // The order matters: without a chooser the list text sits in the same cell, and this call
  // overwrites it.
  m_grid.SetFuturesMonthText(m_strFuturesMonth);
  if (futures != nullptr) {
    CPtrArray one;
    one.Add(futures);
    if (RequestQuotes(one)) m_ullFuturesStamp = 0;
  }
}

void COptionInfoJongmokListWnd::InsertStrike(CODE_TABLE* option) {
  const CString text = StrikeText(option);
  const double value = option->dStrikePrice;
  // Keeps the list sorted while it grows. Order 0 is ascending: 2850 going into 2800, 2900 stops
  // at 2900 and is put before it. A text already there adds nothing, so a call and a put share one
  // row.
  for (INT_PTR i = 0; i < m_arrStrikes.GetSize(); ++i) {
    if (m_arrStrikes[i] == text) return;
    const double held = Number(m_arrStrikes[i]);
    if (m_nStrikeOrder == 0 ? held > value : held < value) {
      m_arrStrikes.InsertAt(i, text);
      return;
    }
  }
  m_arrStrikes.Add(text);
}

int COptionInfoJongmokListWnd::LoadOptionSeries(const CString& exchange, const CString& underlying,
                                                const CString& month) {
  // The old codes are unregistered from this array, so it may be emptied just after both calls.
  RegisterGreeksCodes(&m_arrRegistered, 0);
  RegisterRealtimeCodes(&m_arrRegistered, 0);
  m_arrRegistered.RemoveAll();
  UpdateExtraRealtime(m_pUnderlying, 0);
  SendToTarget(WM_OPTINFO_CLEAR, 0, 0);
  // Must come before the code lists are emptied: each deselected row is reported, and CellSymbol
  // needs the old lists to name its symbol.
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.ClearSelection();
  m_arrSelected.RemoveAll();
  m_pLastRemoved = nullptr;

  CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(underlying, exchange);
  if (options == nullptr) return 0;
  m_arrStrikes.RemoveAll();
  m_arrCallCodes.RemoveAll();
  m_arrPutCodes.RemoveAll();
  for (INT_PTR i = 0; i < options->GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(options->GetAt(i));
    if (p == nullptr) continue;
    const CString series = Text(p->szMonth, sizeof p->szMonth);
    // The month is compared with the end of the series text, so "1712" matches "201712". An empty
    // month matches no option and gives an empty ladder.
    if (month.IsEmpty() || series.GetLength() < month.GetLength() ||
        series.Right(month.GetLength()).CompareNoCase(month) != 0)
      continue;
    if (CODE_TABLE* u = CCodeTableMan::GetCodeRecord(Text(p->szUnderlyingCode, sizeof p->szUnderlyingCode), 1))
      m_pUnderlying = u;
    if (p->cOptionType == '1')
      m_arrCallCodes.Add(p);
    else if (p->cOptionType == '2')
      m_arrPutCodes.Add(p);
    else
      continue;
    InsertStrike(p);
  }

  const int strikes = static_cast<int>(m_arrStrikes.GetSize());
  if (m_grid.GetSafeHwnd() != nullptr) {
    // The row count goes first, since the put gradient in GetRowColor and the row heights depend
    // on it.
    m_grid.SetNumberRows(strikes + 2);
    m_grid.ClearDataCells();
    m_grid.FitRows();
    for (int r = 0; r < strikes; ++r) m_grid.SetStrikeRow(r, m_arrStrikes[r]);
  }

  CPtrArray quotes;
  auto place = [&](CPtrArray& codes, CPtrArray& data, int side) {
    data.RemoveAll();
    // Growing the emptied array fills it with nulls, and a null slot means that the strike has no
    // option on this side.
    data.SetSize(strikes);
    std::vector<CODE_TABLE*> sorted;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) sorted.push_back(static_cast<CODE_TABLE*>(codes[i]));
    // The sort is stable, so of two options with the same strike the one listed first reaches the
    // row first and keeps it.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const CODE_TABLE* a, const CODE_TABLE* b) {
      return m_nStrikeOrder == 0 ? a->dStrikePrice > b->dStrikePrice : a->dStrikePrice < b->dStrikePrice;
    });
    for (CODE_TABLE* p : sorted) {
      const CString text = StrikeText(p);
      for (int r = 0; r < strikes; ++r) {
        if (m_arrStrikes[r] != text) continue;
        if (data[r] != nullptr) break;  // one option per strike and side
        auto* record = new OptionDataRecord;
        record->pCode = p;
        record->nSide = side;
        data[r] = record;
        quotes.Add(p);
        break;
      }
    }
    codes.RemoveAll();
    codes.SetSize(strikes);
    for (int r = 0; r < strikes; ++r) {
      auto* record = static_cast<OptionDataRecord*>(data[r]);
      // The code lists are stored in reverse of the ladder: with 3 strikes, row index 0 goes to
      // slot 2. CellSymbol, GetFullCode, GetSymbolRowColor and SetSelectCodes undo this.
      codes[strikes - 1 - r] = record != nullptr ? record->pCode : nullptr;
    }
  };
  place(m_arrCallCodes, m_arrCallData, 1);
  place(m_arrPutCodes, m_arrPutData, 0);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.RedrawAll();
  RequestQuotes(quotes);
  return 1;
}

LRESULT COptionInfoJongmokListWnd::OnHeadingChoice(WPARAM wParam, LPARAM) {
  const auto* chosen = reinterpret_cast<const CString*>(wParam);
  if (chosen == nullptr) return 1;
  CString text = *chosen;
  text.Trim("\n ");
  for (INT_PTR i = 0; i < m_arrMonths.GetSize(); ++i) {
    const CString label = MonthLabel(m_arrMonths[i]);
    if (label.CompareNoCase(text) != 0) continue;
    auto* futures = static_cast<CODE_TABLE*>(m_arrMonthFutures[i]);
    if (futures != m_pFutures) {
      // Dropped while the old pointer is still held. The strikes stay as they are; a month choice
      // in the heading changes the futures alone.
      UpdateExtraRealtime(m_pFutures, 0);
      m_pFutures = futures;
      m_strFuturesMonth = label;
      if (m_nNotifyFutures) SendToTarget(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(futures), 0);
      CPtrArray one;
      one.Add(futures);
      if (RequestQuotes(one)) m_ullFuturesStamp = 0;
    }
    break;
  }
  return 1;
}

// ---- Selection ------------------------------------------------------------------------------

CODE_TABLE* COptionInfoJongmokListWnd::CellSymbol(int isCall, LONG row) const {
  if (row == -1) return m_pFutures;
  const CPtrArray& codes = isCall ? m_arrCallCodes : m_arrPutCodes;
  // Turns a grid row into a slot of the reversed list: with 3 strikes row 2 is slot 2 and row 4 is
  // slot 0. Null also stands for a strike without an option on the side.
  const INT_PTR slot = codes.GetSize() - row + 1;
  if (row < 2 || slot < 0 || slot >= codes.GetSize()) return nullptr;
  return static_cast<CODE_TABLE*>(codes[slot]);
}

void COptionInfoJongmokListWnd::ToggleSelected(CODE_TABLE* pCode) {
  if (pCode == nullptr) return;
  for (INT_PTR i = 0; i < m_arrSelected.GetSize(); ++i)
    if (m_arrSelected[i] == pCode) {
      m_arrSelected.RemoveAt(i);
      return;
    }
  m_arrSelected.Add(pCode);
}

LRESULT COptionInfoJongmokListWnd::OnCellSelected(WPARAM wParam, LPARAM lParam) {
  // Just the target is told here; m_arrSelected is filled by the click message that follows the
  // toggle.
  if (CODE_TABLE* p = CellSymbol(static_cast<int>(wParam), static_cast<LONG>(lParam)))
    SendToTarget(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(p), 0);
  return 0;
}

LRESULT COptionInfoJongmokListWnd::OnCellDeselected(WPARAM wParam, LPARAM lParam) {
  CODE_TABLE* p = CellSymbol(static_cast<int>(wParam), static_cast<LONG>(lParam));
  if (p == nullptr) return 0;
  SendToTarget(WM_OPTINFO_REMOVE_SYMBOL, reinterpret_cast<WPARAM>(p), 0);
  // Remembered for the click message that follows, which would otherwise see the symbol missing
  // from m_arrSelected and add it again. The removal is done here because ClearSelection sends no
  // click.
  m_pLastRemoved = p;
  for (INT_PTR i = 0; i < m_arrSelected.GetSize(); ++i)
    if (m_arrSelected[i] == p) {
      m_arrSelected.RemoveAt(i);
      break;
    }
  return 0;
}

// A click's symbol joins or leaves the selection, but a removal just made stays made (the
// futures' included).
LRESULT COptionInfoJongmokListWnd::OnCallClick(WPARAM, LPARAM lParam) {
  const LONG row = static_cast<LONG>(lParam);
  CODE_TABLE* p = row == -1 ? (m_grid.GetFuturesSelectable() == 1 ? m_pFutures : nullptr) : CellSymbol(1, row);
  // A click on a new row adds its symbol. In single mode the replaced symbol is the one in
  // m_pLastRemoved, so the new one still passes. The reset below lets a later click add the
  // removed symbol back.
  if (p != nullptr && p != m_pLastRemoved) ToggleSelected(p);
  m_pLastRemoved = nullptr;
  return 0;
}

LRESULT COptionInfoJongmokListWnd::OnPutClick(WPARAM, LPARAM lParam) {
  const LONG row = static_cast<LONG>(lParam);
  CODE_TABLE* p = row == -1 ? (m_grid.GetFuturesSelectable() == 1 ? m_pFutures : nullptr) : CellSymbol(0, row);
  if (p != nullptr && p != m_pLastRemoved) ToggleSelected(p);
  m_pLastRemoved = nullptr;
  return 0;
}

void COptionInfoJongmokListWnd::CopySelectedCodes(CPtrArray* out) {
  if (out != nullptr) out->Copy(m_arrSelected);
}

COLORREF COptionInfoJongmokListWnd::GetSymbolRowColor(CODE_TABLE* pCode) {
  if (pCode == nullptr || pCode->cInstKind != '6') return 0;
  for (int isCall : {1, 0}) {
    const CPtrArray& codes = isCall ? m_arrCallCodes : m_arrPutCodes;
    // Slot k lies on row size - 1 - k + 2, the inverse of CellSymbol. A symbol that is not in the
    // ladder falls out as 0, which as a colour is black.
    for (INT_PTR k = 0; k < codes.GetSize(); ++k)
      if (codes[k] == pCode) return m_grid.GetRowColor(static_cast<int>(codes.GetSize() - 1 - k) + 2, isCall);
  }
  return 0;
}

// ---- The at-the-money strike ----------------------------------------------------------------

int COptionInfoJongmokListWnd::FindAtmRow(double price) const {
  const int rows = static_cast<int>(m_arrStrikes.GetSize());
  if (rows == 0) return -1;
  // Without a usable price the last row is taken.
  if (price <= 0) return rows - 1;
  int best = -1;
  double bestDistance = 2147483647.0;
  for (int r = 0; r < rows; ++r) {
    const double distance = std::fabs(Number(m_arrStrikes[r]) - price);
    // The strict comparison keeps the first of two equal distances: 2875 between 2850 and 2900
    // gives 2850 when the strikes ascend.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = r;
    }
  }
  return best;
}

void COptionInfoJongmokListWnd::SetUnderlyingPrice(const CString& price, int fromTick) {
  m_strUnderlyingPrice = price;
  // A price from a tick moves the mark but does not make the automatic first selection. An empty
  // text reads as 0 and marks the last row.
  m_grid.HighlightAtmRow(FindAtmRow(Number(price)), fromTick ? 1 : 0);
}

// ---- Restoring a selection ------------------------------------------------------------------

namespace {
// "2017.12" -> "1712".
CString MonthKey(CString text) {
  text = text.Mid(2);
  text.Remove('.');
  return text;
}
}  // namespace

void COptionInfoJongmokListWnd::SetSelectCodes(CPtrArray* codes) {
  CString exchange, underlying, code, month;
  GetOptionSelectInfo(exchange, underlying, code, month);
  // The series' record gives the exchange and, when it names a listed symbol, the futures.
  auto exchangeOf = [](const CString& und, const CString& fallback, CString* underlyingCode) {
    CODE_TABLE* rec = CCodeTableMan::GetCodeRecord(und, 1);
    if (rec != nullptr && underlyingCode != nullptr) {
      const CString named = Text(rec->szUnderlyingCode, sizeof rec->szUnderlyingCode);
      if (CCodeTableMan::GetCodeRecord(named, 1) != nullptr) *underlyingCode = named;
    }
    return rec != nullptr ? Text(rec->szExchangeId, sizeof rec->szExchangeId) : fallback;
  };
  if (codes == nullptr || codes->GetSize() == 0) {
    CString underlyingCode = code;
    const CString ex = exchangeOf(underlying, exchange, &underlyingCode);
    SelChangeMonthCombo(ex, underlying, underlyingCode, MonthKey(month));
    return;
  }
  // The last entry that is not null decides which series is loaded.
  INT_PTR start = codes->GetSize() - 1;
  while (start >= 0 && codes->GetAt(start) == nullptr) --start;
  if (start < 0) return;
  auto* first = static_cast<CODE_TABLE*>(codes->GetAt(start));
  SetOptionCodeTable(first);
  CString ex2, und2, code2, month2;
  GetOptionSelectInfo(ex2, und2, code2, month2);
  // When the selector ends where it started, the series is loaded from here; in the other case no
  // load is started at this point.
  if (ex2 == exchange && und2 == underlying && month2 == month)
    SelChangeMonthCombo(exchangeOf(und2, ex2, nullptr), und2, Text(first->szUnderlyingCode, sizeof first->szUnderlyingCode),
                        MonthKey(month2));
  // Each symbol is chosen as if clicked, so the usual messages fill m_arrSelected. The walk goes
  // from the end to the front, so in single mode the match nearest the front is the one left.
  for (INT_PTR i = start; i >= 0; --i) {
    auto* p = static_cast<CODE_TABLE*>(codes->GetAt(i));
    if (p == nullptr) continue;
    for (int isCall : {1, 0}) {
      const CPtrArray& list = isCall ? m_arrCallCodes : m_arrPutCodes;
      for (INT_PTR k = 0; k < list.GetSize(); ++k)
        if (list[k] == p) m_grid.OnDataCellClick(isCall ? 1 : 3, static_cast<LONG>(list.GetSize() - 1 - k) + 2);
    }
  }
}

// ---- Saved state ----------------------------------------------------------------------------

void COptionInfoJongmokListWnd::LoadSelectState(CProfile* profile) {
  if (profile == nullptr) return;
  // A stored kind outside the buttons names none and is ignored.
  const LONG kind = profile->GetProfileLong("ClickID", 0);
  if (kind >= 0 && kind < OPTINFO_VALUE_KINDS && kind != m_nValueKind) {
    ChooseValueKind(static_cast<int>(kind));
    if (CPushButton* button = GetButton(static_cast<int>(kind)); button != nullptr && !button->GetClickMode())
      button->OnChangeClick();
  }
  CString code = profile->GetProfileStringA("FutureCode", "");
  CString exchange = profile->GetProfileStringA("FutureExchange", "");
  code.Trim();
  exchange.Trim();
  if (CODE_TABLE* futures = code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, exchange)) {
    const CString optExchange = profile->GetProfileStringA("OptExchange", "");
    const CString optUnderlying = profile->GetProfileStringA("OptUnderLying", "");
    // Emptied first, so that they stay empty when SetFuturesSelection finds no list and returns
    // early. This restores the futures and the month list; the option series is not loaded here.
    m_strOptExchange.Empty();
    m_strOptUnderlying.Empty();
    SetFuturesSelection(optExchange, optUnderlying, futures);
  }
}

void COptionInfoJongmokListWnd::SaveSelectState(CProfile* profile) {
  if (profile == nullptr) return;
  profile->WriteProfileLong("ClickID", m_nValueKind);
  // Without a futures the keys stored earlier are left as they are. The padding is taken off again
  // by the Trim calls in LoadSelectState.
  if (m_pFutures != nullptr) {
    profile->WriteProfileStringA("FutureCode", Padded(m_pFutures->szCode, kCodeField));
    profile->WriteProfileStringA("FutureExchange", Padded(m_pFutures->szExchangeId, kExchangeField));
  }
  profile->WriteProfileStringA("OptExchange", m_strOptExchange);
  profile->WriteProfileStringA("OptUnderLying", m_strOptUnderlying);
}

void COptionInfoJongmokListWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteInt(ar, kArchiveVersion);
    WriteInt(ar, m_nValueKind);
    WriteString(ar, m_strOptUnderlying, kCodeField);
    WriteString(ar, m_strOptExchange, kExchangeField);
    // Without a futures the underlying and its exchange take these places, so the record keeps the
    // same four fields for the reader.
    WriteString(ar, m_pFutures != nullptr ? Text(m_pFutures->szCode, sizeof m_pFutures->szCode) : m_strOptUnderlying,
                kCodeField);
    WriteString(ar, m_pFutures != nullptr ? Text(m_pFutures->szExchangeId, sizeof m_pFutures->szExchangeId)
                                          : m_strOptExchange,
                kExchangeField);
    return;
  }
  const int32_t version = ReadInt(ar);
  // A later record's fields are unknown here: reading on would leave the reader out of step.
  if (version < 0 || version > kArchiveVersion) AfxThrowArchiveException(CArchiveException::badSchema, nullptr);
  const int32_t kind = ReadInt(ar);
  if (kind >= 0 && kind < OPTINFO_VALUE_KINDS && kind != m_nValueKind) {
    ChooseValueKind(kind);
    if (CPushButton* button = GetButton(kind); button != nullptr && !button->GetClickMode()) button->OnChangeClick();
  }
  // A version 0 record ends after the value kind, so it stops here with the futures untouched.
  if (version != 1) return;
  const CString underlying = ReadString(ar, kCodeField);
  const CString exchange = ReadString(ar, kExchangeField);
  const CString futuresCode = ReadString(ar, kCodeField);
  const CString futuresExchange = ReadString(ar, kExchangeField);
  // An unknown code gives null, which SetFuturesSelection accepts: the months are filled, the
  // month text stays empty and no quote is requested.
  CODE_TABLE* futures = CCodeTableMan::GetCodeRecord(futuresCode, futuresExchange);
  m_strOptExchange.Empty();
  m_strOptUnderlying.Empty();
  SetFuturesSelection(exchange, underlying, futures);
}
