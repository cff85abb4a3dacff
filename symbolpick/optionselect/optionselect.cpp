// The option selection strip: list filling, the three change cascades, selection from
// outside and the layout.
#include "symbolpick/optionselect.h"

#include <algorithm>
#include <cstring>

#include "basekit/clientfill.h"
#include "basekit/convert.h"
#include "common/fields.h"

using symbolpick::ResField;

namespace {

// Links three lists, exchange, underlying and month, so that a change in one rebuilds those to its
// right and ends in SelChangeMonthCombo, the report to m_pClient. The last choice is kept in
// m_strExchange, m_strUnderlying and m_strMonth, and the handlers use it to recognise repeats. A
// choice made from outside is put into the m_strPend fields or m_pPendCode; the handlers look for
// it while filling the lists. Futures and option chains share the underlying list, so the position
// of a row decides how its item data is read.
constexpr UINT kStrAll = 8230;        // "全部"
constexpr UINT kStrTitles = 60748;    // titles | days-to-expiry format
constexpr UINT kStrKinds = 60798;     // | futures | options suffixes
constexpr UINT kStrFuMonths = 60163;  // all | continuous
const char kNineSpaces[] = "         ";

// A null record gives an empty code, which lets callers pass on the result of a lookup or of the
// "全部" row.
CString ExchangeCodeOf(const EXCHANGE_RECORD* p) { return p ? FieldText(p->szExchangeCode, 9, FieldTrim::TrailingSpaces) : CString(); }

// Whether a fixed field begins with the text, compared over the text's length (at most n).
bool BeginsWith(const char* field, size_t n, const CString& text) {
  // "AB" matches the field "AB2701", but "AB2701" does not match "AB", since the field is shorter.
  // Case is ignored. An empty text matches every field, so callers for whom empty means no choice
  // must test that first.
  size_t len = static_cast<size_t>(text.GetLength());
  if (len > n) len = n;
  CString head = FieldText(field, n, FieldTrim::TrailingSpaces);
  return head.GetLength() >= static_cast<int>(len) && _strnicmp(head, text, len) == 0;
}

// The month key yymm of a month text "2027.01", "27.01" or "2701": the last four
// characters once '.' is removed.
CString MonthKeyOf(CString text) {
  // Text of four characters or fewer comes back whole, and an empty text stays empty.
  text.Remove('.');
  text.Trim();
  return text.GetLength() > 4 ? text.Right(4) : text;
}

// For month fields without a dot: "202701" gives "2701".
CString LastFour(const CString& text) { return text.GetLength() > 4 ? text.Right(4) : text; }

// The option product of a chain's representative: exchange and product id; a chain
// without a product id is a product of its own.
CString ProductOf(const CODE_TABLE* p) {
  // With exchange "X" and product "P" the key is "X|P". Without a product the key starts with the
  // bar, which sets it apart from the keys of chains that have an exchange and a product.
  CString product = SP_FIELD(p, szProductId);
  product.Trim();
  if (product.IsEmpty()) return "|" + SP_FIELD(p, szOptUnderlying);
  return FieldText(p->szExchangeId, 9, FieldTrim::TrailingSpaces) + "|" + product;
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionSelectWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_CBN_SELCHANGE(IDC_OPTSEL_EXCHANGE, &COptionSelectWnd::OnExchangeComboChange)
  ON_CBN_SELCHANGE(IDC_OPTSEL_UNDERLYING, &COptionSelectWnd::OnUnderlyingComboChange)
  ON_CBN_SELCHANGE(IDC_OPTSEL_MONTH, &COptionSelectWnd::OnMonthComboChange)
END_MESSAGE_MAP()

COptionSelectWnd::COptionSelectWnd() = default;
COptionSelectWnd::~COptionSelectWnd() = default;

BOOL COptionSelectWnd::CreateWnd(CRect rc, CWnd* pParent, CIFOptSelWndMan* pClient, UINT nID) {
  // Creation fills the lists and may already report a choice, so the client must be stored first
  // and be ready for calls before CreateWnd returns.
  m_pParent = pParent;
  m_pClient = pClient;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc, pParent, nID);
}

void COptionSelectWnd::SetViewMode(int bExchange, int bUnderlying, int bMonth, int bInfo) {
  m_bShowExchange = bExchange;
  m_bShowUnderlying = bUnderlying;
  m_bShowMonth = bMonth;
  // The days label describes an option month, so it needs the month list and is dropped in futures
  // mode. m_bFutureMode must therefore be set before this call, and this call must come before
  // creation, which builds the label and the titles.
  m_bShowInfo = (m_bFutureMode || !bMonth) ? 0 : bInfo;
}

void COptionSelectWnd::SetViewTitle(int bTitle, int bTitleBack) {
  m_bShowTitle = bTitle;
  m_bTitleBack = bTitleBack;
}

// ---- Creation and layout ----

int COptionSelectWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  return CreateControls() ? 0 : -1;
}

BOOL COptionSelectWnd::CreateControls() {
  CRect rcClient;
  GetClientRect(&rcClient);
  CFont* font = symbolpick::SharedFont();
  // Titles are created for shown lists alone, but all three lists are created in every case
  // because the handlers read them even when they are hidden.
  const int shown[3] = {m_bShowExchange, m_bShowUnderlying, m_bShowMonth};
  if (m_bShowTitle) {
    for (int i = 0; i < 3; ++i) {
      if (!shown[i]) continue;
      m_stTitle[i].Create(ResField(kStrTitles, i), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_CENTERIMAGE | SS_CENTER,
                          CRect(0, 0, 0, 0), this, static_cast<UINT>(-1));
    }
  }
  const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
  // The height of a drop-down list includes its open part, so m_nComboHeight is added.
  const CRect rcList(0, 0, 0, rcClient.bottom + m_nComboHeight);
  CColorBaseComboBox* lists[3] = {&m_cmbExchange, &m_cmbUnderlying, &m_cmbMonth};
  const UINT ids[3] = {IDC_OPTSEL_EXCHANGE, IDC_OPTSEL_UNDERLYING, IDC_OPTSEL_MONTH};
  for (int i = 0; i < 3; ++i) {
    if (!lists[i]->Create(listStyle, rcList, this, ids[i])) return FALSE;
    lists[i]->SetFont(font, FALSE);
  }
  if (m_bShowInfo) {
    m_stInfo.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_CENTERIMAGE, CRect(0, 0, 0, 0), this,
                    static_cast<UINT>(-1));
    m_stInfo.CWnd::SetFont(font, FALSE);
    if (m_bTitleBack) m_stInfo.SetBackColor(::GetSysColor(COLOR_BTNFACE));
  }
  // Runs the whole chain of handlers with the choice that was left pending before creation, so the
  // lists and the days label must exist by now.
  ReloadOnlyAllExchangeList(m_strPendExchange);
  for (CTPStatic& title : m_stTitle) {
    if (!title.GetSafeHwnd()) continue;
    title.CWnd::SetFont(font, FALSE);
    if (m_bTitleBack) title.SetBkMode(TRANSPARENT);
  }
  // The chain lays out the strip only when it reaches the month handler, and the "全部" row ends
  // before that, so the layout is done here in any case.
  MoveControls();
  return TRUE;
}

void COptionSelectWnd::MoveControls() {
  // A size message can arrive before the lists exist; the month list is the last of them to be
  // created.
  if (!GetSafeHwnd() || !m_cmbMonth.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Shares the width among the shown controls. At width 600 with everything but titles shown, 85
  // go to the days label, leaving 515; the month takes 82, and each of the other two has a share
  // of 216. The exchange list spans 0 to 210, the underlying list 212 to 426, the month list 428
  // to 515, and the label starts at 517.
  if (m_bShowInfo) rc.right -= 85;
  const int width = rc.Width();
  const int n = (m_bShowExchange ? 1 : 0) + (m_bShowUnderlying ? 1 : 0);
  const int g = 2 * ((m_bShowExchange ? 1 : 0) + (m_bShowUnderlying ? 1 : 0) + (m_bShowInfo ? 1 : 0));
  int month = 0;
  // Futures rows hold product names and get more room, so the layout depends on the selected
  // underlying. The month handler repeats it for that reason.
  if (m_bShowMonth) month = (m_bFutureMode && IsFutureSelected()) ? 125 : 82;
  if (m_bShowMonth && m_bShowTitle) month += 37;
  const int share = n > 0 ? (width - month) / n : 0;
  const int drop = rc.bottom + m_nComboHeight;
  auto place = [&](CWnd& w, int left, int right, int bottom) {
    // Controls that were not created are skipped, and a strip too narrow gives a width of 0
    // instead of a negative one.
    if (w.GetSafeHwnd()) w.MoveWindow(left, rc.top, right > left ? right - left : 0, bottom - rc.top);
  };
  int left = rc.left;
  if (m_bShowExchange) {
    if (m_bShowTitle) {
      place(m_stTitle[0], left, left + 51, rc.top + 24);
      left += 53;
    }
    const int x = rc.left + share - g;
    place(m_cmbExchange, left, x, drop);
    left = x + 2;
  } else {
    // A list that is not shown keeps its window but gets no width, so its selection can still be
    // read.
    place(m_cmbExchange, left, left, drop);
  }
  int u = left;
  if (m_bShowUnderlying) {
    int start = left;
    if (m_bShowTitle) {
      place(m_stTitle[1], start, start + 35, rc.top + 24);
      start += 37;
    }
    u = left + share - 2;
    place(m_cmbUnderlying, start, u, drop);
  } else {
    place(m_cmbUnderlying, u, u, drop);
  }
  if (m_bShowMonth) {
    int start = u + 2;
    if (m_bShowTitle) {
      place(m_stTitle[2], start, start + 35, rc.top + 24);
      start = u + 39;
    }
    place(m_cmbMonth, start, rc.right, drop);
  } else {
    place(m_cmbMonth, rc.right, rc.right, drop);
  }
  if (m_stInfo.GetSafeHwnd()) m_stInfo.MoveWindow(rc.right + 2, rc.top, 83, 24);
}

void COptionSelectWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size of zero in either direction, as when minimised, keeps the last layout.
  if (cx != 0 && cy != 0) MoveControls();
}

BOOL COptionSelectWnd::OnEraseBkgnd(CDC* pDC) {
  return FillClientWithColor(this, pDC, m_bTitleBack ? ::GetSysColor(COLOR_BTNFACE) : symbolpick::DesignArea1());
}

void COptionSelectWnd::OnDestroy() { CWnd::OnDestroy(); }

// ---- Entries ----

bool COptionSelectWnd::IsAllEntry(int nIndex) const { return m_bInsertAll && nIndex == 0; }

bool COptionSelectWnd::IsFutureEntry(int nIndex) const {
  if (!m_bFutureMode || nIndex < 0) return false;
  // The rows stand in the order "全部", futures, options. With "全部" and 5 futures, row 0 is "全部" and
  // rows 1 to 5 are futures; without it the futures are rows 0 to 4 and options start at 5.
  // Outside futures mode no row is a future.
  const int first = m_bInsertAll ? 1 : 0;
  return nIndex >= first && nIndex < first + m_nFutureCount;
}

bool COptionSelectWnd::IsFutureSelected() const {
  return m_cmbUnderlying.GetSafeHwnd() && IsFutureEntry(m_cmbUnderlying.GetCurSel());
}

int COptionSelectWnd::FirstOptionEntry() const { return (m_bInsertAll ? 1 : 0) + (m_bFutureMode ? m_nFutureCount : 0); }

EXCHANGE_RECORD* COptionSelectWnd::FutureEntryRecord(int nIndex) const {
  // Futures rows carry an exchange record and option rows a CODE_TABLE, so the position must be
  // tested before the cast.
  return IsFutureEntry(nIndex) ? static_cast<EXCHANGE_RECORD*>(m_cmbUnderlying.GetItemDataPtr(nIndex)) : nullptr;
}

CString COptionSelectWnd::GetSelectedExchangeCode() {
  // Nine spaces mean no particular exchange: the list is hidden, nothing is selected, or the "全部"
  // row is.
  if (!m_bShowExchange || !m_cmbExchange.GetSafeHwnd()) return kNineSpaces;
  const int sel = m_cmbExchange.GetCurSel();
  auto* p = sel >= 0 ? static_cast<EXCHANGE_RECORD*>(m_cmbExchange.GetItemDataPtr(sel)) : nullptr;
  return p ? ExchangeCodeOf(p) : CString(kNineSpaces);
}

CString COptionSelectWnd::GetSelectedUnderlying() {
  if (!m_cmbUnderlying.GetSafeHwnd()) return "";
  const int sel = m_cmbUnderlying.GetCurSel();
  if (sel < 0 || IsAllEntry(sel)) return "";
  // For a futures row the exchange code is given only if the list has a "全部" row, otherwise an
  // empty text.
  if (IsFutureEntry(sel)) return m_bInsertAll ? ExchangeCodeOf(FutureEntryRecord(sel)) : CString();
  // An entry can hold several chains, so the chain of the selected month comes first. The entry's
  // first chain stands in when no month is selected.
  const CString month = MonthSeries();
  if (!month.IsEmpty()) return month;
  auto* p = static_cast<CODE_TABLE*>(m_cmbUnderlying.GetItemDataPtr(sel));
  return p ? SP_FIELD(p, szOptUnderlying) : CString();
}

const std::vector<CODE_TABLE*>* COptionSelectWnd::EntrySeries(int nIndex) const {
  // m_entrySeries has one element per option row, in list order. With options starting at row 5,
  // row 7 gives element 2. The "全部" row, futures rows and no selection give null. The pointer
  // holds until the exchange handler rebuilds the vector.
  const int k = nIndex - FirstOptionEntry();
  if (nIndex < 0 || k < 0 || k >= static_cast<int>(m_entrySeries.size())) return nullptr;
  return &m_entrySeries[static_cast<size_t>(k)];
}

bool COptionSelectWnd::EntryHolds(int nIndex, const CString& strSeries) const {
  // Compares the whole chain code, while EntryOfSeries accepts the beginning of one.
  const std::vector<CODE_TABLE*>* series = EntrySeries(nIndex);
  if (!series || strSeries.IsEmpty()) return false;
  for (const CODE_TABLE* p : *series)
    if (SP_FIELD(p, szOptUnderlying).CompareNoCase(strSeries) == 0) return true;
  return false;
}

int COptionSelectWnd::EntryOfSeries(const CString& strSeries) const {
  // Searches the option rows alone and returns the first one holding a chain that begins with the
  // text, or -1.
  for (int i = FirstOptionEntry(); i < m_cmbUnderlying.GetCount(); ++i) {
    const std::vector<CODE_TABLE*>* series = EntrySeries(i);
    for (size_t k = 0; series && k < series->size(); ++k)
      if (BeginsWith((*series)[k]->szOptUnderlying, 31, strSeries)) return i;
  }
  return -1;
}

CString COptionSelectWnd::MonthSeries() const {
  if (!m_cmbMonth.GetSafeHwnd() || !EntrySeries(m_cmbUnderlying.GetCurSel())) return CString();
  const int sel = m_cmbMonth.GetCurSel();
  // m_arrMonthCodes runs parallel to the month rows of an option entry, so the row number finds
  // the record and, through it, the chain to which the month belongs.
  if (sel < 0 || sel >= m_arrMonthCodes.GetSize()) return CString();
  auto* p = static_cast<CODE_TABLE*>(m_arrMonthCodes[sel]);
  return p ? SP_FIELD(p, szOptUnderlying) : CString();
}

CString COptionSelectWnd::GetSelectedOriUnderlying(CString) {
  if (!m_cmbUnderlying.GetSafeHwnd()) return "";
  const int sel = m_cmbUnderlying.GetCurSel();
  // For an option row this gives the underlying code of the entry's first chain, whichever month
  // is selected.
  if (sel < 0 || IsAllEntry(sel) || IsFutureEntry(sel)) return GetSelectedUnderlying();
  auto* p = static_cast<CODE_TABLE*>(m_cmbUnderlying.GetItemDataPtr(sel));
  return p ? SP_FIELD(p, szUnderlyingCode) : CString();
}

void COptionSelectWnd::ClearMonths() {
  // The arrays are indexed by the row number in the list, so all four must be emptied together.
  m_cmbMonth.ResetContent();
  m_arrMonthCodes.RemoveAll();
  m_arrMonthKeys.RemoveAll();
  m_arrMonthDays.RemoveAll();
}

// ---- Cascades ----

void COptionSelectWnd::Prelude() {
  // Copies the last choice into the pending fields that are empty. A rebuilt list can then select
  // the same item again, and a refused change has something to return to. Values set from outside
  // are kept.
  if (m_strPendExchange.IsEmpty()) m_strPendExchange = m_strExchange;
  if (m_strPendUnderlying.IsEmpty()) m_strPendUnderlying = m_strUnderlying;
  if (m_strPendMonth.IsEmpty()) m_strPendMonth = m_strMonth;
}

void COptionSelectWnd::ReloadOnlyAllExchangeList(CString strExchange) {
  if (!m_cmbExchange.GetSafeHwnd()) return;
  m_cmbExchange.ResetContent();
  CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
  for (INT_PTR i = 0; exchanges && i < exchanges->GetSize(); ++i) {
    auto* p = static_cast<EXCHANGE_RECORD*>(exchanges->GetAt(i));
    CPtrArray* underlyings = CCodeTableMan::GetoptUnderlyingArrayByExchangeCode(ExchangeCodeOf(p));
    // Exchanges without options are left out.
    if (!underlyings || underlyings->GetSize() == 0) continue;
    const int at = m_cmbExchange.AddString(FieldText(p->szExchangeName, sizeof(p->szExchangeName), FieldTrim::TrailingSpaces));
    m_cmbExchange.SetItemDataPtr(at, p);
  }
  strExchange.Trim();
  int chosen = -1;
  for (int i = 0; i < m_cmbExchange.GetCount(); ++i) {
    auto* p = static_cast<EXCHANGE_RECORD*>(m_cmbExchange.GetItemDataPtr(i));
    if (!strExchange.IsEmpty() && ExchangeCodeOf(p).CompareNoCase(strExchange) == 0) chosen = i;
  }
  // The "全部" row is added from two exchanges on and shifts the others: a match at row 1 becomes
  // row 2, and no match selects "全部". A single exchange is selected directly.
  if (m_cmbExchange.GetCount() >= 2) {
    m_cmbExchange.InsertString(0, symbolpick::ResString(kStrAll));
    m_cmbExchange.SetItemDataPtr(0, nullptr);
    chosen = chosen < 0 ? 0 : chosen + 1;
  } else if (chosen < 0) {
    chosen = 0;
  }
  m_cmbExchange.SetCurSel(chosen);
  // SetCurSel sends no change notification, so the handler is called by hand here and after the
  // other selections made in code.
  OnExchangeComboChange();
}

void COptionSelectWnd::OnExchangeComboChange() {
  Prelude();
  CString exchange = GetSelectedExchangeCode();
  // Stops when the same exchange is selected again. Nine spaces as the last exchange are exempt,
  // because a hidden list gives them every time and the entries could then not be reloaded.
  if (m_strExchange != kNineSpaces && exchange.CompareNoCase(m_strExchange) == 0) return;

  m_cmbUnderlying.ResetContent();
  m_entrySeries.clear();
  m_nFutureCount = 0;
  int chosen = -1;
  // The futures rows come first and m_nFutureCount must be final before any option row is added,
  // since FirstOptionEntry counts from it.
  if (m_bFutureMode) {
    CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
    const CString fuSuffix = ResField(kStrKinds, 1);
    for (INT_PTR i = 0; exchanges && i < exchanges->GetSize(); ++i) {
      auto* p = static_cast<EXCHANGE_RECORD*>(exchanges->GetAt(i));
      CString text = FieldText(p->szExchangeName, sizeof(p->szExchangeName), FieldTrim::TrailingSpaces);
      // The suffix is added only to names that do not contain it yet.
      if (text.Find(fuSuffix) < 0) text += fuSuffix;
      const int at = m_cmbUnderlying.AddString(text);
      m_cmbUnderlying.SetItemDataPtr(at, p);
      const CString code = ExchangeCodeOf(p);
      // The first row matching the pending choice wins. A pending code with kind '4' is matched by
      // its exchange; a pending underlying is compared with the exchange code, which is what
      // GetSelectedUnderlying returns for futures when there is a "全部" row.
      if (chosen < 0 && ((m_pPendCode && m_pPendCode->cInstKind == '4' &&
                          code.CompareNoCase(FieldText(m_pPendCode->szExchangeId, 9, FieldTrim::TrailingSpaces)) == 0) ||
                         (!m_strPendUnderlying.IsEmpty() && code.CompareNoCase(m_strPendUnderlying) == 0)))
        chosen = at;
      ++m_nFutureCount;
    }
  }
  if (m_bInsertAll) {
    m_cmbUnderlying.InsertString(0, symbolpick::ResString(kStrAll));
    m_cmbUnderlying.SetItemDataPtr(0, nullptr);
    // The new top row pushes the chosen one down by one. A list with "全部" gets no option rows.
    if (chosen >= 0) ++chosen;
  } else {
    const CString optSuffix = ResField(kStrKinds, 2);
    CPtrArray* underlyings = CCodeTableMan::GetoptUnderlyingArrayByExchangeCode(exchange);
    std::vector<CString> products;  // of the option entries, in list order
    for (INT_PTR i = 0; underlyings && i < underlyings->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(underlyings->GetAt(i));
      if (!p) continue;
      const CString code = SP_FIELD(p, szOptUnderlying);
      const CString product = ProductOf(p);
      // Chains of the same product share one row. With 5 futures and the chains C1 and C2 of
      // product P and C3 of product Q, C1 makes row 5, C2 joins it, and C3 makes row 6;
      // m_entrySeries is then {C1, C2} and {C3}.
      const size_t k = static_cast<size_t>(std::find(products.begin(), products.end(), product) - products.begin());
      int at = FirstOptionEntry() + static_cast<int>(k);
      if (k < products.size()) {
        m_entrySeries[k].push_back(p);  // another chain of a product listed already
      } else {
        CODE_TABLE* named = CCodeTableMan::GetCodeRecord(code, 1);
        // The name comes from the record found under the chain code, and the code itself serves
        // when there is none.
        CString text = named ? SP_FIELD(named, szSubName) : code;
        text.Trim();
        at = m_cmbUnderlying.AddString(text + optSuffix);
        m_cmbUnderlying.SetItemDataPtr(at, p);
        products.push_back(product);
        m_entrySeries.push_back({p});
      }
      if (chosen >= 0) continue;
      const bool pendRecord = m_pPendCode && m_pPendCode->cInstKind == '6' &&
                              code.CompareNoCase(SP_FIELD(m_pPendCode, szOptUnderlying)) == 0;
      // The test runs for joined chains too, so a pending chain selects its row even if another
      // chain gave the row its name.
      if (pendRecord || (!m_strPendUnderlying.IsEmpty() && BeginsWith(p->szOptUnderlying, 31, m_strPendUnderlying)))
        chosen = at;
    }
  }
  if (m_cmbUnderlying.GetCount() > 0) {
    m_cmbUnderlying.SetCurSel(chosen < 0 ? 0 : chosen);
    if (m_bFutureMode && IsFutureSelected())
      m_strExchangeFu = ExchangeCodeOf(FutureEntryRecord(m_cmbUnderlying.GetCurSel()));
    // With "全部" selected no exchange is remembered, so selecting a real one later is not taken for
    // a repeat.
    if (m_bInsertAll && IsAllEntry(m_cmbUnderlying.GetCurSel())) exchange.Empty();
  }
  m_strExchange = exchange;
  m_strPendExchange.Empty();
  // Emptied because the next two handlers would otherwise see an unchanged choice and stop before
  // filling or reporting. The pending underlying and month stay for them to use.
  m_strUnderlying.Empty();
  m_strMonth.Empty();
  OnUnderlyingComboChange();
}

void COptionSelectWnd::OnUnderlyingComboChange() {
  Prelude();
  const int sel = m_cmbUnderlying.GetCurSel();

  if (IsAllEntry(sel)) {
    // Reported from here with four empty texts, since this row has no month to choose and the
    // month handler is not reached.
    SelChangeMonthCombo("", "", "", "");
    ClearMonths();
    m_cmbMonth.Invalidate();
    m_strUnderlying.Empty();
    m_strMonth.Empty();
    // With futures in the list there is nothing to pick in the month list until an exchange is
    // chosen, so it is disabled; the other branches enable it again.
    m_cmbMonth.EnableWindow(!(m_bFutureMode && m_nFutureCount > 0));
    return;
  }

  if (IsFutureEntry(sel)) {
    m_strExchangeFu = ExchangeCodeOf(FutureEntryRecord(sel));
    ClearMonths();
    m_cmbMonth.EnableWindow(TRUE);
    const int all = m_cmbMonth.AddString(ResField(kStrFuMonths, 0));
    // The month rows of a futures entry carry either a letter or a CODE_TABLE pointer as item
    // data: 'A' for all, 'C' for continuous. OnMonthComboChange tests the letters before it treats
    // the value as a pointer.
    m_cmbMonth.SetItemData(all, 'A');
    const CString contText = ResField(kStrFuMonths, 1);
    const int cont = m_cmbMonth.AddString(contText);
    m_cmbMonth.SetItemData(cont, 'C');
    CPtrArray* products = CCodeTableMan::GetfuKindArray();
    for (INT_PTR i = 0; products && i < products->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(products->GetAt(i));
      if (!p || p->cInstKind != '4' || FieldText(p->szExchangeId, 9, FieldTrim::TrailingSpaces).CompareNoCase(m_strExchangeFu) != 0) continue;
      const int at = m_cmbMonth.AddString(SP_FIELD(p, szSubName));
      m_cmbMonth.SetItemDataPtr(at, p);
    }
    // Of a pending month only the continuous row is restored; anything else selects all.
    m_cmbMonth.SetCurSel(m_strPendMonth == contText ? cont : all);
    m_strUnderlying.Empty();
    m_strMonth.Empty();
    m_strPendMonth.Empty();
    OnMonthComboChange();
    return;
  }

  const std::vector<CODE_TABLE*>* entrySeries = EntrySeries(sel);
  // m_strUnderlying names the chain of the selected month, which can be any chain of the row. The
  // test therefore asks whether the row holds it, and leaves the months alone if so.
  if (sel < 0 || !entrySeries || EntryHolds(sel, m_strUnderlying)) return;

  ClearMonths();
  m_cmbMonth.EnableWindow(TRUE);
  // The months of every chain of the entry, ascending, each once.
  struct Month {
    CString text;
    CODE_TABLE* record;
  };
  std::vector<Month> months;
  for (const CODE_TABLE* chain : *entrySeries) {
    CPtrArray* options =
        CCodeTableMan::GetOptCodeArrayByUnderlying(SP_FIELD(chain, szOptUnderlying), GetSelectedExchangeCode());
    CString last;
    for (INT_PTR i = 0; options && i < options->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(options->GetAt(i));
      if (!p || p->cOptionType != '1') continue;
      const CString month = LastFour(SP_FIELD(p, szMonth));
      // Takes a month only when it is later than the last one taken from this chain, so the
      // records must come in month order: 2701, 2701, 2702 gives 2701 and 2702.
      if (month.Compare(last) <= 0) continue;
      last = month;
      months.push_back({month, p});
    }
  }
  // The stable sort keeps chain order within a month, so the earlier chain supplies the record
  // when duplicates are dropped. Months 2701 and 2703 of A with 2701 and 2702 of B become 2701
  // from A, 2702 from B and 2703 from A.
  std::stable_sort(months.begin(), months.end(), [](const Month& a, const Month& b) { return a.text.Compare(b.text) < 0; });
  for (size_t i = 0; i < months.size(); ++i) {
    if (i > 0 && months[i].text == months[i - 1].text) continue;
    CODE_TABLE* p = months[i].record;
    m_arrMonthKeys.Add(static_cast<UINT>(atoi(months[i].text)));
    m_arrMonthDays.Add(static_cast<UINT>(atoi(FieldText(p->szDaysLeft, sizeof(p->szDaysLeft), FieldTrim::TrailingSpaces))));
    m_arrMonthCodes.Add(p);
  }
  CString pendDisplay;
  if (m_pPendCode && m_pPendCode->cInstKind == '6') {
    pendDisplay = CCodeTableMan::GetDisplayOptionMonth(m_pPendCode, 0);
    // Used once and then dropped, so later changes by the user are not pulled back to this code.
    m_pPendCode = nullptr;
  }
  const CString pendKey = MonthKeyOf(m_strPendMonth);
  int chosen = -1;
  for (INT_PTR i = 0; i < m_arrMonthKeys.GetSize(); ++i) {
    CString key;
    // The keys are stored as numbers, so the leading zero has to be restored: 901 becomes "0901"
    // and then "2009.01", while 2701 becomes "2027.01". The number stays as item data for later
    // searches.
    key.Format("%04u", m_arrMonthKeys[i]);
    const CString text = "20" + key.Left(2) + "." + key.Mid(2);
    const int at = m_cmbMonth.AddString(text);
    m_cmbMonth.SetItemData(at, m_arrMonthKeys[i]);
    if (chosen < 0 && ((!pendKey.IsEmpty() && key == pendKey) || (!pendDisplay.IsEmpty() && text == pendDisplay)))
      chosen = at;
  }
  if (m_cmbMonth.GetCount() > 0) m_cmbMonth.SetCurSel(chosen < 0 ? 0 : chosen);
  // Read after the month is selected, because that month decides which chain of the entry is
  // meant. Without one, the entry's first chain is used.
  m_strUnderlying = MonthSeries().IsEmpty() ? SP_FIELD(entrySeries->front(), szOptUnderlying) : MonthSeries();
  m_strPendUnderlying.Empty();
  // Emptied so that the month handler reports even if the new list shows the same month text as
  // before.
  m_strMonth.Empty();
  m_strPendMonth.Empty();
  OnMonthComboChange();
}

CString COptionSelectWnd::MonthKeyOfSelection() const {
  CString text;
  // Returns the text as the list shows it, such as "2027.01", not the four-digit key.
  if (m_cmbMonth.GetCurSel() >= 0) m_cmbMonth.GetLBText(m_cmbMonth.GetCurSel(), text);
  return text;
}

void COptionSelectWnd::OnMonthComboChange() {
  Prelude();
  // The month list is wider for futures than for options, so the strip is laid out again before
  // anything else.
  MoveControls();
  const int sel = m_cmbMonth.GetCurSel();
  if (m_bFutureMode && IsFutureSelected()) {
    CString key;
    if (sel >= 0) {
      const DWORD_PTR data = m_cmbMonth.GetItemData(sel);
      // The client gets "A", "C" or a product id as the month of a futures choice. This branch
      // reports every time, without a test for repeats.
      if (data == 'A' || data == 'C')
        key = static_cast<char>(data);
      else if (auto* p = reinterpret_cast<CODE_TABLE*>(data))
        key = SP_FIELD(p, szProductId);
    }
    SelChangeMonthCombo(m_strExchangeFu, "", "", key);
    return;
  }
  if (m_stInfo.GetSafeHwnd()) {
    m_stInfo.SetWindowText("");
    if (sel >= 0 && sel < m_arrMonthDays.GetSize()) {
      CString info;
      // One less than the stored number is shown: 15 gives 14. This stands before the repeat test,
      // so the label is refreshed even when nothing is reported.
      info.Format(ResField(kStrTitles, 3), static_cast<int>(m_arrMonthDays[sel]) - 1);
      m_stInfo.SetWindowText(info);
    }
  }
  const CString text = MonthKeyOfSelection();
  // The same month again is not reported. The underlying handler empties m_strMonth to get past
  // this test.
  if (text.CompareNoCase(m_strMonth) == 0) return;
  m_strMonth = text;
  // Months of one entry can belong to different chains, so the current underlying follows the
  // month.
  if (!MonthSeries().IsEmpty()) m_strUnderlying = MonthSeries();
  // "2027.01" loses its century and dot and is reported as "2701".
  CString key = text.Mid(2);
  key.Remove('.');
  // The pricing underlying comes from the record of the month, and the chain code stands in if
  // there is no record.
  CString pricing = GetSelectedUnderlying();
  if (sel >= 0 && sel < m_arrMonthCodes.GetSize())
    if (auto* p = static_cast<CODE_TABLE*>(m_arrMonthCodes[sel])) pricing = SP_FIELD(p, szUnderlyingCode);
  SelChangeMonthCombo(GetSelectedExchangeCode(), GetSelectedUnderlying(), pricing, key);
}

int COptionSelectWnd::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                                          CString strMonth) {
  if (!m_pClient) return 0;
  // Without a selected exchange the client is told that of the underlying's own record, if one is
  // found.
  if (strExchange.IsEmpty() || strExchange == kNineSpaces) {
    if (CODE_TABLE* p = CCodeTableMan::GetCodeRecord(strUnderlying, 1)) strExchange = FieldText(p->szExchangeId, 9, FieldTrim::TrailingSpaces);
  }
  const int accepted = m_pClient->SelChangeMonthCombo(strExchange, strUnderlying, strOriUnderlying, strMonth);
  // A refusal of the pending choice itself is not answered by selecting it again, which
  // would report it again without end.
  static int s_nRestoring = 0;
  // The pending fields hold the choice saved by Prelude or set from outside, and a refused change
  // goes back to it. The counter is static, so it covers all instances of the strip.
  if (!accepted && s_nRestoring == 0) {
    ++s_nRestoring;
    SetSelectedInfo(m_strPendExchange, m_strPendUnderlying, m_strPendMonth);
    --s_nRestoring;
  }
  return accepted;
}

// ---- From outside ----

void COptionSelectWnd::SetSelectedInfo(CString strExchange, CString strUnderlying, CString strMonth) {
  CString key;
  // Without a month, the key is taken from the record of the underlying if there is one.
  // SetSelectedInfo then looks for the leftmost list that differs, selects there and leaves the
  // rest to the handlers, which is why most branches return right after calling one.
  if (!strMonth.IsEmpty()) {
    key = MonthKeyOf(strMonth);
  } else if (CODE_TABLE* p = CCodeTableMan::GetCodeRecord(strUnderlying, 1)) {
    key = LastFour(SP_FIELD(p, szMonth));
  }
  if (!m_pClient || !m_cmbMonth.GetSafeHwnd()) {
    // Until there is a client and the lists exist, the choice is only stored; the handlers find it
    // during creation.
    m_strPendExchange = strExchange;
    m_strPendUnderlying = strUnderlying;
    m_strPendMonth = key;
    return;
  }
  strExchange.Trim();
  // Only a shown exchange list is chosen from: a hidden one keeps nine spaces as its exchange,
  // which every exchange differs from, and the futures or option entries below are meant.
  if (!strExchange.IsEmpty() && strExchange.CompareNoCase(CString(m_strExchange).Trim()) != 0 && m_bShowExchange &&
      m_cmbExchange.GetCount() > 0) {
    for (int i = 0; i < m_cmbExchange.GetCount(); ++i) {
      auto* p = static_cast<EXCHANGE_RECORD*>(m_cmbExchange.GetItemDataPtr(i));
      // The "全部" row has no record and is passed over.
      if (!p || !BeginsWith(p->szExchangeCode, 9, strExchange)) continue;
      m_cmbExchange.SetCurSel(i);
      // Set before the call, as the handler and those after it look for these values while filling
      // their lists.
      m_strPendExchange = strExchange;
      m_strPendUnderlying = strUnderlying;
      m_strPendMonth = key;
      OnExchangeComboChange();
      return;
    }
  }
  // In futures mode an empty underlying means a futures row, found by exchange; an empty exchange
  // takes the first one. Without a match nothing changes, and option rows are not tried.
  if (m_bFutureMode && strUnderlying.IsEmpty()) {
    if (strExchange.IsEmpty() || strExchange.CompareNoCase(m_strExchangeFu) != 0 || !IsFutureSelected()) {
      const int first = m_bInsertAll ? 1 : 0;
      for (int i = first; i < first + m_nFutureCount; ++i) {
        if (!strExchange.IsEmpty() && !BeginsWith(FutureEntryRecord(i)->szExchangeCode, 9, strExchange)) continue;
        m_cmbUnderlying.SetCurSel(i);
        m_strPendUnderlying = strUnderlying;
        m_strPendMonth = key;
        OnUnderlyingComboChange();
        break;
      }
    }
    return;
  }
  const int sel = m_cmbUnderlying.GetCurSel();
  const bool optionSelected = sel >= FirstOptionEntry();
  // Another chain of the selected entry is one of its months.
  bool otherChain = false;
  if (strUnderlying.CompareNoCase(m_strUnderlying) != 0 || !optionSelected) {
    const int i = EntryOfSeries(strUnderlying);
    // If the selected row holds C1 and C2 with C1 current, asking for C2 does not need a new month
    // list. The search below then moves to the month of C2.
    otherChain = i >= 0 && i == sel && EntryHolds(i, m_strUnderlying);
    if (i >= 0 && !otherChain) {
      m_cmbUnderlying.SetCurSel(i);
      m_strPendMonth = key;
      OnUnderlyingComboChange();
      return;
    }
  }
  // Another chain of the same row moves the month even without a given month, using the key from
  // that chain's record. A month that is not in the list leaves the selection alone.
  if ((!strMonth.IsEmpty() || otherChain) && key != MonthKeyOf(m_strMonth)) {
    for (int i = 0; i < m_cmbMonth.GetCount(); ++i) {
      if (m_cmbMonth.GetItemData(i) != static_cast<DWORD_PTR>(atoi(key))) continue;
      m_cmbMonth.SetCurSel(i);
      OnMonthComboChange();
      return;
    }
  }
}

void COptionSelectWnd::SetCodeTable(CODE_TABLE* pCode) {
  // Kept for the handlers, which use it to find the row and month, so the record must stay valid
  // until then. Before creation this is all that happens.
  m_pPendCode = pCode;
  if (!m_pClient || !pCode || !m_cmbMonth.GetSafeHwnd()) return;
  const CString exchange = FieldText(pCode->szExchangeId, 9, FieldTrim::TrailingSpaces);
  if (!exchange.IsEmpty() && exchange.CompareNoCase(CString(m_strExchange).Trim()) != 0 && m_bShowExchange &&
      m_cmbExchange.GetCount() > 0) {
    for (int i = 0; i < m_cmbExchange.GetCount(); ++i) {
      auto* p = static_cast<EXCHANGE_RECORD*>(m_cmbExchange.GetItemDataPtr(i));
      if (!p || !BeginsWith(p->szExchangeCode, 9, exchange)) continue;
      m_cmbExchange.SetCurSel(i);
      // The handler rebuilds the entries and picks the matching row and month from m_pPendCode, so
      // nothing further is selected here.
      OnExchangeComboChange();
      return;
    }
  }
  if (pCode->cInstKind == '4' && m_bFutureMode) {
    // Selecting the same futures row again is avoided, as that would report it once more.
    if (exchange.CompareNoCase(m_strExchangeFu) != 0 || !IsFutureSelected()) {
      const int first = m_bInsertAll ? 1 : 0;
      for (int i = first; i < first + m_nFutureCount; ++i) {
        if (ExchangeCodeOf(FutureEntryRecord(i)).CompareNoCase(exchange) != 0) continue;
        m_cmbUnderlying.SetCurSel(i);
        OnUnderlyingComboChange();
        break;
      }
    }
    return;
  }
  const CString underlying = SP_FIELD(pCode, szOptUnderlying);
  if (!underlying.IsEmpty() && (underlying.CompareNoCase(m_strUnderlying) != 0 || IsFutureSelected())) {
    const int i = EntryOfSeries(underlying);
    const int sel = m_cmbUnderlying.GetCurSel();
    // A chain that belongs to the selected row needs only another month, so it goes on to the
    // search below. A different row starts the underlying handler, which also chooses the month.
    if (i >= 0 && !(i == sel && EntryHolds(i, m_strUnderlying))) {
      m_cmbUnderlying.SetCurSel(i);
      OnUnderlyingComboChange();
      return;
    }
  }
  const CString display = CCodeTableMan::GetDisplayOptionMonth(pCode, 0);
  if (!display.IsEmpty() && display.CompareNoCase(m_strMonth) != 0) {
    // The shown month is turned into the number stored with the rows, "2027.01" into 2701.
    const DWORD_PTR key = static_cast<DWORD_PTR>(atoi(MonthKeyOf(display)));
    for (int i = 0; i < m_cmbMonth.GetCount(); ++i) {
      if (m_cmbMonth.GetItemData(i) != key) continue;
      m_cmbMonth.SetCurSel(i);
      OnMonthComboChange();
      return;
    }
  }
}

void COptionSelectWnd::SetExchangeCodeFu(CString strExchange) {
  // Meant for a futures list with a "全部" row, so that row 0 is "全部" and the futures start at 1. An
  // empty exchange selects "全部", and an unknown one changes nothing.
  if (!m_bFutureMode || !m_bInsertAll || !m_cmbUnderlying.GetSafeHwnd()) return;
  strExchange.Trim();
  int target = -1;
  if (strExchange.IsEmpty()) {
    target = 0;
  } else {
    for (int i = 1; i < 1 + m_nFutureCount; ++i)
      if (BeginsWith(FutureEntryRecord(i)->szExchangeCode, 9, strExchange)) {
        target = i;
        break;
      }
  }
  if (target < 0) return;
  m_cmbUnderlying.SetCurSel(target);
  OnUnderlyingComboChange();
}

int COptionSelectWnd::GetSelectedInfo(CString& strExchange, CString& strUnderlying, CString& strOriUnderlying,
                                      CString& strMonth) {
  strExchange = GetSelectedExchangeCode();
  strMonth = MonthKeyOfSelection();
  strUnderlying = GetSelectedUnderlying();
  const int sel = m_cmbMonth.GetSafeHwnd() ? m_cmbMonth.GetCurSel() : -1;
  // Without a month record strOriUnderlying keeps what the caller passed in.
  if (sel >= 0 && sel < m_arrMonthCodes.GetSize())
    if (auto* p = static_cast<CODE_TABLE*>(m_arrMonthCodes[sel])) strOriUnderlying = SP_FIELD(p, szUnderlyingCode);
  if (m_bFutureMode && IsFutureSelected()) {
    // For futures the exchange comes from the selected row instead of the exchange list. The month
    // text is returned for the continuous row alone and is empty for the others.
    strExchange = ExchangeCodeOf(FutureEntryRecord(m_cmbUnderlying.GetCurSel()));
    strUnderlying.Empty();
    if (strMonth != ResField(kStrFuMonths, 1)) strMonth.Empty();
  }
  return 1;
}

void COptionSelectWnd::EnableCombo(BOOL bEnable) {
  m_cmbExchange.EnableWindow(bEnable);
  m_cmbUnderlying.EnableWindow(bEnable);
  // Sets the month list as well, whatever state the underlying handler gave it.
  m_cmbMonth.EnableWindow(bEnable);
}
