// The leg grid window: the button bar over the leg grid, the leg list's changes, the
// underlying with its history, the data requests and replies, the basket order and the
// legs' archive.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/window_messages.h"
#include "dealpad/basket.h"
#include "gateway/datarequest.h"
#include "gateway/orderrecords.h"
#include "gateway/quoterecords.h"
#include "greeks/pricing.h"
#include "optdesk/leggrid.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"

namespace {

// The message map uses the numbers 4003 to 4008 directly, so the first ID and the order of the
// buttons must stay in step with it.
constexpr UINT kFirstButton = 4003;
constexpr UINT kGridId = 4001;
constexpr UINT kButtonTitles = 60742;
constexpr int kButtonTop = 2;
constexpr int kButtonHeight = 24;
// The bar is the button height of 24 with the top gap of 2 and the same below.
constexpr int kBarHeight = 28;
constexpr int kArchiveVersion = 1;

// Left and width of button i (4003 + i); the wide button follows the language.
CRect ButtonRect(int i) {
  // Buttons stand 71 apart, so button 4 starts at 1 + 71 * 4 = 285. With a wide width of 134 it
  // ends at 419 and button 5 starts at 420; with 150, button 5 starts at 436.
  const int wide = IsKoreanVersion() == 'C' ? 150 : 134;
  int left = 1 + 71 * i;
  int width = 70;
  if (i == 4) width = wide;
  if (i == 5) left = 285 + wide + 1;
  return CRect(left, kButtonTop, left + width, kButtonTop + kButtonHeight);
}

// Record fields have a fixed width and may fill it without a terminator, so the length is bounded
// by n. Trailing blanks go: "ABC" padded to 8 characters gives "ABC", and an all-blank field gives
// an empty string.
CString Field(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.TrimRight();
  return s;
}

// A blank field means no code and gives null without a table lookup.
CODE_TABLE* Lookup(const char* p, size_t n) {
  const CString code = Field(p, n);
  return code.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(code, 1);
}

// Spreads carry the same kind as futures and are ruled out here. The const_cast is there only
// because IsSpread takes a non-const pointer.
bool IsFutures(const CODE_TABLE* pCode) {
  return pCode != nullptr && pCode->cInstKind == '4' && !CCodeTableMan::IsSpread(const_cast<CODE_TABLE*>(pCode));
}

// Only the first two characters count, so "AB12" and "AB34" match. A null on either side is no
// match.
bool SamePrefix(const CODE_TABLE* a, const CODE_TABLE* b) {
  return a != nullptr && b != nullptr && std::strncmp(a->szCode, b->szCode, 2) == 0;
}

// An index outside the list gives null, which lets callers pass a row number from the grid menu
// unchecked.
OPT_JONGINFO* LegAt(CPtrArray& legs, INT_PTR i) {
  return i >= 0 && i < legs.GetSize() ? static_cast<OPT_JONGINFO*>(legs[i]) : nullptr;
}

// A request to the main frame: the head and a pointer to the body.
void SendRequest(CWnd* pWnd, int nTr, void* pBody) {
  // Callers pass bodies that live on their stack, so the pointer is good only for the length of
  // this call. Without a main frame the request is dropped.
  if (CWnd* frame = AfxGetMainWnd())
    gateway::SendDataRequest(frame->GetSafeHwnd(), pWnd->GetSafeHwnd(), nTr, pBody);
}

}  // namespace

// The legs belong to the main window's list; this window edits that list and keeps one
// m_pUnderlying that the legs share. The first leg creates it and sends request 1140 for the
// history. The reply yields the volatility and sets bReady, and only then are quotes requested
// with 1110 and passed to the grid. Changes to the list end with ReloadItems, so that the grid's
// rows follow the list.
IMPLEMENT_DYNCREATE(COptionGridWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_RCV_DATA, &COptionGridWnd::OnReceiveData)
  ON_BN_CLICKED(4003, &COptionGridWnd::OnAddSymbol)
  ON_BN_CLICKED(4004, &COptionGridWnd::OnCondition)
  ON_BN_CLICKED(4005, &COptionGridWnd::OnDisplaySetting)
  ON_BN_CLICKED(4006, &COptionGridWnd::OnDeleteChecked)
  ON_BN_CLICKED(4007, &COptionGridWnd::OnDeleteAll)
  ON_BN_CLICKED(4008, &COptionGridWnd::OnBatchOrderButton)
END_MESSAGE_MAP()

COptionGridWnd::COptionGridWnd() = default;

COptionGridWnd::~COptionGridWnd() {
  // OnDestroy has normally freed this and left null, so the delete matters only for an object
  // whose window never got that far.
  delete m_pUnderlying;
  delete m_pGrid;
}

void COptionGridWnd::PostNcDestroy() { delete this; }

int COptionGridWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CString titles;
  titles.LoadString(kButtonTitles);
  // The titles are picked from one string resource by index, so their order there must match the
  // button order.
  for (int i = 0; i < 6; ++i) {
    if (!m_buttons[i].Create(ConvertStringTable(titles, i), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, ButtonRect(i), this,
                             kFirstButton + i))
      return -1;
    m_buttons[i].SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  }
  CRect client;
  GetClientRect(&client);
  m_pGrid = NewLegGrid();
  m_pGrid->SetGridWnd(this);
  if (!m_pGrid->CreateGrid(WS_CHILD | WS_VISIBLE, client, this, kGridId)) {
    // The pointer is cleared with the delete; otherwise the destructor would free the grid a
    // second time once creation has failed.
    delete m_pGrid;
    m_pGrid = nullptr;
    return -1;
  }
  return 0;
}

COptionBaseGrid* COptionGridWnd::NewLegGrid() { return new COptionBaseGrid; }

void COptionGridWnd::OnDestroy() {
  FreeUnderlying();
  DestroyOwnedWindow(m_pGrid);
  CWnd::OnDestroy();
}

void COptionGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The grid takes what is left under the bar. A window lower than the bar gives it height 0
  // instead of a negative one.
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->MoveWindow(0, kBarHeight, cx, cy > kBarHeight ? cy - kBarHeight : 0);
}

BOOL COptionGridWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  // Only the bar strip is painted, since the grid covers the rest.
  rc.bottom = kBarHeight;
  pDC->FillSolidRect(rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

// IDs outside 4003 to 4008 give null; 4006, for example, is index 3.
CButton* COptionGridWnd::GetButton(UINT nID) {
  return nID >= kFirstButton && nID < kFirstButton + 6 ? &m_buttons[nID - kFirstButton] : nullptr;
}

void COptionGridWnd::EnableOrderButtons(int bEnable) {
  // These are the delete-checked button and the basket order button. The handle test allows a call
  // before the buttons have been created.
  for (UINT id : {4006u, 4008u})
    if (GetButton(id)->GetSafeHwnd() != nullptr) GetButton(id)->EnableWindow(bEnable != 0);
}

void COptionGridWnd::SetMainWnd(COptionMainWnd* pMain, OPT_PROPERTY* pCondition) {
  // The grid learns the main window on the first call only; later calls just replace its condition
  // record.
  const bool first = m_pMain == nullptr;
  m_pMain = pMain;
  m_pCondition = pCondition;
  if (m_pGrid == nullptr) return;
  if (first)
    m_pGrid->SetMainWnd(pMain, pCondition);
  else
    m_pGrid->SetConditionRecord(pCondition);
}

CODE_TABLE* COptionGridWnd::GetUnderlyingCode() const {
  return m_pUnderlying != nullptr ? m_pUnderlying->pUnderlying : nullptr;
}

// The exchange, when the main window has one, narrows the lookup to that exchange's record;
// otherwise the code alone decides.
CODE_TABLE* COptionGridWnd::CurrentUnderlying() {
  if (m_pMain == nullptr) return nullptr;
  const CString code = m_pMain->GetOrgULFullCode();
  if (code.IsEmpty()) return nullptr;
  const CString exchange = m_pMain->GetCurrentULExchangeCode();
  return exchange.IsEmpty() ? CCodeTableMan::GetCodeRecord(code, 1) : CCodeTableMan::GetCodeRecord(code, exchange);
}

// Attached legs hold this same pointer in pUnderlying, so no leg may be used through it after this
// call.
void COptionGridWnd::FreeUnderlying() {
  delete m_pUnderlying;
  m_pUnderlying = nullptr;
}

// The setting 0, 1, 2 gives 30, 60, 90 days, and from 3 on the steps are wider: 3 gives 180 and 4
// gives 270.
int COptionGridWnd::PeriodDays(int nConDay) { return nConDay < 3 ? 30 * nConDay + 30 : 90 * nConDay - 90; }

// One information record serves the whole list. The first leg creates it and later legs get it
// back if their reference matches. A leg with another reference gets null, and the existing record
// stays untouched.
OPT_UNDERLYING_INFO* COptionGridWnd::SetUnderlying(CODE_TABLE* pUnderlying, CODE_TABLE* pReference) {
  if (m_pUnderlying != nullptr) {
    // The stored reference is never null, so a leg without one fails this test and is judged by
    // its underlying below.
    if (m_pUnderlying->pReference == pReference) return m_pUnderlying;
    // A leg without a reference of its own (a futures leg) shares the information of its
    // underlying.
    if (pReference == nullptr && pUnderlying != nullptr && pUnderlying == m_pUnderlying->pUnderlying)
      return m_pUnderlying;
    return nullptr;
  }
  if (pUnderlying == nullptr) return nullptr;
  if (pReference == nullptr) {
    // The reference is looked up under the product ID followed by "0000"; a product "AB" asks for
    // "AB0000".
    const CString product = Field(pUnderlying->szProductId, sizeof pUnderlying->szProductId);
    pReference = product.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(product + "0000", 1);
    // No such record here: the underlying's own history gives the volatility.
    if (pReference == nullptr) pReference = pUnderlying;
  }
  m_pUnderlying = new OPT_UNDERLYING_INFO;
  m_pUnderlying->pReference = pReference;
  m_pUnderlying->pUnderlying = pUnderlying;
  // The request reads the reference from the record, so both pointers must be set before it.
  // Volatility comes only with the reply.
  RequestHistory();
  return m_pUnderlying;
}

void COptionGridWnd::RequestHistory() {
  if (m_pUnderlying == nullptr || m_pUnderlying->pReference == nullptr) return;
  const CODE_TABLE* r = m_pUnderlying->pReference;
  TR1140_INPUT body;
  // Fields are padded with blanks, and each copy stops at the text's length so that no terminator
  // lands among the blanks.
  std::memset(&body, ' ', sizeof body);
  std::memcpy(body.szExchange, r->szExchangeId, ::strnlen(r->szExchangeId, sizeof r->szExchangeId));
  std::memcpy(body.szCode, r->szCode, ::strnlen(r->szCode, sizeof r->szCode));
  char days[8];
  // With ConDay 1, also assumed without a condition record, this is "0060". The five bytes copied
  // below are the four digits and the terminator.
  std::snprintf(days, sizeof days, "%04d", PeriodDays(m_pCondition != nullptr ? m_pCondition->ConDay : 1));
  std::memcpy(body.szDays, days, 5);
  SendRequest(this, 1140, &body);
}

void COptionGridWnd::RequestLegQuotes() {
  if (m_pMain == nullptr) return;
  CPtrArray& legs = m_pMain->GetLegList();
  const int count = static_cast<int>(legs.GetSize());
  if (count == 0) return;
  // There is one row per list entry. A leg without a code leaves its row zeroed instead of being
  // left out, so the rows and the count stay in line with the list.
  std::vector<QuoteRequestItem> items(static_cast<size_t>(count));
  std::memset(items.data(), 0, items.size() * sizeof(QuoteRequestItem));
  for (int i = 0; i < count; ++i) {
    const OPT_JONGINFO* leg = LegAt(legs, i);
    if (leg == nullptr || leg->pCode == nullptr) continue;
    QuoteRequestItem& item = items[static_cast<size_t>(i)];
    std::memset(&item, ' ', sizeof item);
    std::memcpy(item.szExchange, leg->pCode->szExchangeId, ::strnlen(leg->pCode->szExchangeId, 9));
    std::memcpy(item.szCode, leg->pCode->szCode, ::strnlen(leg->pCode->szCode, 31));
  }
  TR1110_INPUT body;
  std::snprintf(body.szCount, sizeof body.szCount, "%04d", count);
  // The body points into the local vector, which must live until the request call has returned.
  body.pRows = reinterpret_cast<const char*>(items.data());
  SendRequest(this, 1110, &body);
}

void COptionGridWnd::ComputeHistoricalVolatility() {
  if (m_pUnderlying == nullptr || m_pUnderlying->pReference == nullptr || m_pMain == nullptr) return;
  OPT_UNDERLYING_INFO& u = *m_pUnderlying;
  const int days = PeriodDays(m_pCondition != nullptr ? m_pCondition->ConDay : 1);
  // The period is the smaller of what was asked for and what arrived: 45 rows for 60 days are
  // calculated as 45.
  u.dHistoricalVolatility = CDerivativePricingingLib::GetHV(u.dLogSum, u.dLogSquareSum, u.dPrevPrice, u.dPrice,
                                                             u.nHistoryCount < days ? u.nHistoryCount : days);
  // This flag opens the way for quote requests; the other methods hold them back until it is set.
  u.bReady = 1;
}

// An unchanged price returns 0 and skips the calculation. A return of 1 tells the caller that the
// volatility has been worked out anew.
int COptionGridWnd::SetUnderlyingPrice(double dPrice) {
  if (m_pUnderlying == nullptr || m_pUnderlying->pReference == nullptr || dPrice == m_pUnderlying->dPrice) return 0;
  m_pUnderlying->dPrice = dPrice;
  ComputeHistoricalVolatility();
  return 1;
}

LRESULT COptionGridWnd::OnReceiveData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  // A failed request brings a message instead of data. It goes to the status bar and the body is
  // not read.
  if (head->nResult != 0) {
    if (m_pMain != nullptr) m_pMain->SetStatusBarText(Field(head->szMessage, sizeof head->szMessage));
    return 0;
  }
  // The body lies directly behind the header, and wParam is used as its length.
  const BYTE* body = reinterpret_cast<const BYTE*>(lParam) + sizeof(DATA_RCVHEADER);
  const long length = static_cast<long>(wParam);
  if (head->nTrCode == 1140) {
    const gateway::HistoryReply reply = gateway::ReadHistoryReply(body, length);
    // The underlying can change between request and reply, so the code is compared with the
    // present reference. A late answer for an earlier one does not touch the figures.
    if (reply.head != nullptr && m_pUnderlying != nullptr && m_pUnderlying->pReference != nullptr &&
        Field(reply.head->szCode, 31) == Field(m_pUnderlying->pReference->szCode, 31)) {
      OPT_UNDERLYING_INFO& u = *m_pUnderlying;
      u.nHistoryCount = reply.count;
      // The sums are cleared first, so a reply with fewer than two rows does not keep those of the
      // previous history.
      u.dLogSum = u.dLogSquareSum = 0;
      if (reply.count >= 1) {
        // Row 0 supplies the current price and its previous close and stays out of the sums, since
        // ComputeHistoricalVolatility passes both separately.
        u.dPrice = gateway::FieldNumber(reply.rows[0].szClose, 17);
        u.dPrevPrice = gateway::FieldNumber(reply.rows[0].szPrevClose, 17);
      }
      if (reply.count > 1) {
        std::vector<double> closes, previous;
        // Starting at 1 leaves reply.count - 1 pairs: 61 rows give 60 closes, each with its
        // previous close.
        for (int i = 1; i < reply.count; ++i) {
          closes.push_back(gateway::FieldNumber(reply.rows[i].szClose, 17));
          previous.push_back(gateway::FieldNumber(reply.rows[i].szPrevClose, 17));
        }
        CDerivativePricingingLib::GetBasicHvValue(closes.data(), previous.data(), reply.count - 1, u.dLogSum,
                                                  u.dLogSquareSum);
      }
      ComputeHistoricalVolatility();
    }
    // After an archive load m_bRestored holds this request back until InitialLoad has cleared it.
    if (m_bRestored == 0 && m_pUnderlying != nullptr && m_pUnderlying->bReady) RequestLegQuotes();
    return 1;
  }
  if (head->nTrCode == 1110) {
    const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, length);
    // The entries point into the rows of this reply, so they are good only while the message is
    // being handled.
    std::vector<std::pair<CODE_TABLE*, const TR1110_ROW*>> entries;
    for (int i = 0; i < reply.count; ++i) {
      const TR1110_ROW& e = reply.rows[i];
      const CString code = Field(e.szCode, sizeof e.szCode);
      const CString exchange = Field(e.szExchange, sizeof e.szExchange);
      CODE_TABLE* pCode = code.IsEmpty() ? nullptr
                          : exchange.IsEmpty() ? CCodeTableMan::GetCodeRecord(code, 1)
                                               : CCodeTableMan::GetCodeRecord(code, exchange);
      // Rows whose code is not in the symbol table are left out, so an entry's position does not
      // tell which leg it belongs to.
      if (pCode != nullptr) entries.emplace_back(pCode, &e);
    }
    if (m_pGrid != nullptr) {
      m_pGrid->ApplyQuoteSnapshot(entries);
      m_pGrid->OnQuotesLoaded();
    }
    return 1;
  }
  return 0;
}

// Decides whether a code fits the legs already listed, which must share one underlying. Only
// options and non-spread futures can pass.
int COptionGridWnd::IsAdmissibleLeg(CODE_TABLE* pCode) {
  if (pCode == nullptr || m_pMain == nullptr) return 0;
  const bool option = pCode->cInstKind == '6';
  if (!option && !IsFutures(pCode)) return 0;
  CPtrArray& legs = m_pMain->GetLegList();
  OPT_JONGINFO* first = LegAt(legs, 0);
  const bool firstIsFutures = first != nullptr && IsFutures(first->pCode);
  if (!option) {
    // A futures leg must be the very record chosen as the main window's underlying. Further down,
    // the two-character prefix is compared only when no shared record exists and the first leg is
    // a futures.
    if (pCode != CurrentUnderlying()) return 0;
    return m_pUnderlying != nullptr || legs.GetSize() == 0 || !firstIsFutures || SamePrefix(pCode, first->pCode);
  }
  CODE_TABLE* underlying = Lookup(pCode->szUnderlyingCode, sizeof pCode->szUnderlyingCode);
  // Once the shared record exists, an option must have the same underlying. If its underlying is
  // not in the table, the code itself must be that underlying.
  if (m_pUnderlying != nullptr)
    return underlying != nullptr ? underlying == m_pUnderlying->pUnderlying : pCode == m_pUnderlying->pUnderlying;
  // Without a shared record only a futures in first place sets limits: an option then needs the
  // prefix of that futures or of its reference.
  if (legs.GetSize() == 0 || !firstIsFutures || first->pUnderlying == nullptr) return 1;
  return SamePrefix(pCode, first->pCode) || SamePrefix(pCode, first->pUnderlying->pReference);
}

void COptionGridWnd::AttachUnderlying(OPT_JONGINFO* pLeg) {
  if (pLeg == nullptr || pLeg->pCode == nullptr) return;
  CODE_TABLE* s = pLeg->pCode;
  CODE_TABLE* underlying = Lookup(s->szUnderlyingCode, sizeof s->szUnderlyingCode);
  CODE_TABLE* reference = Lookup(s->szOptUnderlying, sizeof s->szOptUnderlying);
  // Without a reference record the leg stands as its own underlying.
  if (reference == nullptr) underlying = s;
  // For futures the main window's current underlying wins over the one looked up, so that they
  // share the record of the options on it.
  if (IsFutures(s)) {
    CODE_TABLE* current = CurrentUnderlying();
    if (current != nullptr && current != underlying) underlying = current;
  }
  // This may be null when the leg's reference differs from that of the existing record, so users
  // of the leg must test it.
  pLeg->pUnderlying = SetUnderlying(underlying, reference);
}

void COptionGridWnd::AfterListChange() {
  if (m_pMain == nullptr) return;
  // With the last leg gone, the shared record is dropped so that the next leg may bring a
  // different underlying.
  if (m_pMain->GetLegList().GetSize() == 0) {
    FreeUnderlying();
    m_pMain->RemoveProfitChartItem();
  } else if (m_pUnderlying != nullptr && m_pUnderlying->bReady) {
    RequestLegQuotes();
  }
  if (m_pGrid != nullptr) m_pGrid->ReloadItems();
}

// Kind 1 appends, 2 inserts before nIndex, 3 replaces the leg there and 4 deletes it. A refused
// code leaves the list unchanged and skips AfterListChange.
void COptionGridWnd::ModifyLeg(int nKind, CODE_TABLE* pCode, int nIndex) {
  if (m_pMain == nullptr) return;
  CPtrArray& legs = m_pMain->GetLegList();
  if (nKind == 4) {
    if (OPT_JONGINFO* leg = LegAt(legs, nIndex)) {
      legs.RemoveAt(nIndex);
      delete leg;
    }
  } else if (nKind >= 1 && nKind <= 3) {
    if (!IsAdmissibleLeg(pCode)) return;
    // Insert and replace need an existing row. This is checked before the new leg is allocated, so
    // the early return leaks nothing.
    if (nKind != 1 && LegAt(legs, nIndex) == nullptr) return;
    auto* leg = new OPT_JONGINFO;
    leg->pCode = pCode;
    AttachUnderlying(leg);
    if (nKind == 1) {
      legs.Add(leg);
    } else if (nKind == 2) {
      legs.InsertAt(nIndex, leg);
    } else {
      delete LegAt(legs, nIndex);
      legs.SetAt(nIndex, leg);
    }
  } else {
    return;
  }
  AfterListChange();
}

void COptionGridWnd::DeleteCheckedLegs() {
  if (m_pMain == nullptr) return;
  CPtrArray& legs = m_pMain->GetLegList();
  // The walk goes backwards because RemoveAt shifts the later entries down: removing index 2
  // leaves 1 and 0 where they were.
  for (INT_PTR i = legs.GetSize() - 1; i >= 0; --i) {
    OPT_JONGINFO* leg = LegAt(legs, i);
    if (leg == nullptr || !leg->bCheck) continue;
    legs.RemoveAt(i);
    delete leg;
  }
  AfterListChange();
}

void COptionGridWnd::DeleteAllLegs() {
  EnableOrderButtons(0);
  if (m_pMain != nullptr) m_pMain->RemoveOPBItems();
  // The shared record goes only if the list is really empty, as remaining legs would still point
  // to it.
  if (m_pMain == nullptr || m_pMain->GetLegList().GetSize() == 0) FreeUnderlying();
  if (m_pGrid != nullptr) m_pGrid->ReloadItems();
}

// Takes over the legs: an admissible one moves into the main list, another is deleted, and pLegs
// comes back empty. The caller must not free them. With bKeep 0 the present legs are cleared
// first.
void COptionGridWnd::AddLegsFromStrategy(CPtrArray* pLegs, int bKeep) {
  if (pLegs == nullptr || m_pMain == nullptr) return;
  CPtrArray& legs = m_pMain->GetLegList();
  if (!bKeep) {
    m_pMain->RemoveOPBItems();
    FreeUnderlying();
    if (m_pGrid != nullptr) m_pGrid->ReloadItems();
  }
  // Counted after the clearing above, so the comparison below tells whether any leg was accepted.
  // If none was, there is nothing to request or reload.
  const INT_PTR before = legs.GetSize();
  for (INT_PTR i = 0; i < pLegs->GetSize(); ++i) {
    auto* leg = static_cast<OPT_JONGINFO*>(pLegs->GetAt(i));
    // Each leg is tested after the previous one was attached, so the first accepted leg can decide
    // which of the later ones fit.
    if (leg != nullptr && IsAdmissibleLeg(leg->pCode)) {
      AttachUnderlying(leg);
      legs.Add(leg);
    } else {
      delete leg;
    }
  }
  pLegs->RemoveAll();
  if (legs.GetSize() == before) return;
  if (m_pUnderlying != nullptr && m_pUnderlying->bReady) RequestLegQuotes();
  if (m_pGrid != nullptr) m_pGrid->ReloadItems();
}

void COptionGridWnd::Refresh() {
  if (m_pUnderlying != nullptr && m_pUnderlying->bReady) RequestLegQuotes();
  if (m_pGrid != nullptr) m_pGrid->ReloadItems();
}

void COptionGridWnd::RecalcHistoricalVolatility() {
  if (m_pGrid != nullptr && m_pCondition != nullptr) m_pGrid->SetConditionRecord(m_pCondition);
  if (m_pUnderlying == nullptr) return;
  // The old volatility belongs to the former period, so quote requests wait until the new history
  // arrives. Changing ConDay from 1 to 3, for instance, asks for 180 days instead of 60.
  m_pUnderlying->bReady = 0;
  RequestHistory();
}

void COptionGridWnd::InitialLoad(int bRequest) {
  if (bRequest && m_pUnderlying != nullptr && m_pUnderlying->bReady) RequestLegQuotes();
  // From here on a history reply leads to a quote request again, which Serialize had suspended for
  // restored legs.
  m_bRestored = 0;
}

void COptionGridWnd::InitScreenMsg(void*) {}

CODE_TABLE* COptionGridWnd::ChooseSymbol() {
  if (m_pMain == nullptr) return nullptr;
  CJongMokSelectDlg dlg(this, 6, CPoint(0, 0));
  dlg.SetLastCode(m_pMain->GetOrgULFullCode(), m_pMain->GetCurrentULFullCode(), 1, 1, m_pMain->GetCurrentULMonth());
  // Cancelling gives null, and both callers then leave the list as it is.
  if (dlg.DoModal() != IDOK) return nullptr;
  return dlg.GetSelectedCodeTable();
}

void COptionGridWnd::OnAddSymbol() {
  if (CODE_TABLE* pCode = ChooseSymbol()) ModifyLeg(1, pCode, 0);
}

void COptionGridWnd::OnGridMenuCommand(UINT nCommand, LONG nRow) {
  const int row = static_cast<int>(nRow);
  switch (nCommand) {
    case 8047:
    case 8048:
    case 8049:
      // The three commands differ only in the kind passed on: 8047 appends, 8048 inserts before
      // the row and 8049 replaces it.
      if (CODE_TABLE* pCode = ChooseSymbol()) ModifyLeg(nCommand == 8047 ? 1 : nCommand == 8048 ? 2 : 3, pCode, row);
      break;
    case 8050: ModifyLeg(4, nullptr, row); break;
    case 8046: DeleteAllLegs(); break;
    default: break;
  }
}

void COptionGridWnd::OnCondition() {
  if (m_pMain != nullptr) m_pMain->SetCondition();
}

void COptionGridWnd::OnDisplaySetting() {
  if (m_pGrid != nullptr) m_pGrid->DisplaySetting();
}

void COptionGridWnd::OnDeleteChecked() { DeleteCheckedLegs(); }

void COptionGridWnd::OnDeleteAll() { DeleteAllLegs(); }

void COptionGridWnd::OnBatchOrderButton() { OnBatchOrder(); }

void COptionGridWnd::BuildBasketFrames(CPtrArray& frames) {
  if (m_pMain == nullptr || m_pGrid == nullptr) return;
  ORDER_COMMONFRAME base;
  // The fields shared by all orders are set once in base, and each order frame starts as a copy of
  // it.
  base.Init();
  if (CScreenBase* screen = CScreenBase::GetParentScreenBaseWnd(m_pMain)) {
    base.nScreenTrNo = static_cast<int>(screen->GetScreenTR());
    base.nScreenNo = screen->GetScreenNo();
  }
  CPtrArray& legs = m_pMain->GetLegList();
  for (INT_PTR i = 0; i < legs.GetSize(); ++i) {
    OPT_JONGINFO* leg = LegAt(legs, i);
    // Only checked legs whose symbol has trading flag '1' become orders.
    if (leg == nullptr || leg->pCode == nullptr || leg->pCode->cTradingFlag != '1' || !leg->bCheck) continue;
    OPT_LEG_ROW* row = m_pGrid->RowRecord(static_cast<LONG>(i));
    // Row and leg are matched by index, so a row that belongs to a different leg is skipped; its
    // price would otherwise go into the wrong order.
    if (row == nullptr || row->pLeg != leg) continue;
    auto* frame = new ORDER_COMMONFRAME(base);
    frame->nOrderKind = leg->bSide == 0 ? ORDERKIND_BUY_OPEN : ORDERKIND_SELL_OPEN;
    frame->nQty = leg->nQty;
    // The order holds its price as an integer: at a scale of 100, a price of 1.25 becomes 125. The
    // unscaled price is kept beside it in dRefPrice.
    frame->nPrice = static_cast<int>(CalcDoubleValidNumber(row->dPrice * optdesk::PriceScale(leg->pCode)));
    frame->dRefPrice = row->dPrice;
    frame->cErrOrderCheck = '1';
    frame->nReqWnd = gateway::HandleToInt(GetSafeHwnd());
    frame->pCodeTable = leg->pCode;
    // The frames are allocated here but belong to the caller, and OnBatchOrder deletes them.
    frames.Add(frame);
  }
}

void COptionGridWnd::RunBasketDialog(CPtrArray& frames) {
  CPackageJumunsDlg dlg(this, 0, 1, &frames, PACKAGEJUMUN_NEW, 1, "", "", 0);
  dlg.DoModal();
}

void COptionGridWnd::OnBatchOrder() {
  CPtrArray frames;
  BuildBasketFrames(frames);
  // With no leg fit for an order the dialog is not opened and the order buttons are disabled.
  if (frames.GetSize() == 0) {
    EnableOrderButtons(0);
    return;
  }
  RunBasketDialog(frames);
  // The dialog is modal and works on these frames, so they may be freed only after it has closed.
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) delete static_cast<ORDER_COMMONFRAME*>(frames[i]);
}

void COptionGridWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CPtrArray* legs = m_pMain != nullptr ? &m_pMain->GetLegList() : nullptr;
    const int size = legs != nullptr ? static_cast<int>(legs->GetSize()) : 0;
    // The count is of the legs written, so that a reader never runs past them.
    int count = 0;
    for (int i = 0; i < size; ++i)
      if (const OPT_JONGINFO* leg = LegAt(*legs, i); leg != nullptr && leg->pCode != nullptr) ++count;
    ar << kArchiveVersion << count;
    for (int i = 0; i < size; ++i) {
      const OPT_JONGINFO* leg = LegAt(*legs, i);
      if (leg == nullptr || leg->pCode == nullptr) continue;
      // Symbols are stored as exchange and code, not as pointers, and are looked up again on
      // loading.
      ar << Field(leg->pCode->szExchangeId, 9) << Field(leg->pCode->szCode, 31);
      ar << leg->bCheck << leg->nQty << leg->bSide << leg->dPrice;
    }
    return;
  }
  int version = 0, count = 0;
  ar >> version;
  // Version 0 carries no count, so it stays 0 and loading only empties the list.
  if (version >= 1) ar >> count;
  DeleteAllLegs();
  if (count <= 0 || m_pMain == nullptr) return;
  for (int i = 0; i < count; ++i) {
    CString exchange, code;
    BYTE check = 0, side = 0;
    int qty = 0;
    double price = 0;
    // All six values are read before the symbol is looked up. A leg whose symbol is gone is then
    // skipped without shifting the read position for the next one.
    ar >> exchange >> code >> check >> qty >> side >> price;
    CODE_TABLE* pCode = code.IsEmpty()       ? nullptr
                        : exchange.IsEmpty() ? CCodeTableMan::GetCodeRecord(code, 1)
                                             : CCodeTableMan::GetCodeRecord(code, exchange);
    if (pCode == nullptr) continue;
    auto* leg = new OPT_JONGINFO;
    leg->pCode = pCode;
    leg->bCheck = check;
    leg->nQty = qty;
    leg->bSide = side;
    leg->dPrice = price;
    // Attaching the first restored leg creates the shared record and sends the history request.
    AttachUnderlying(leg);
    m_pMain->GetLegList().Add(leg);
  }
  if (m_pUnderlying != nullptr && m_pUnderlying->pReference != nullptr)
    m_pMain->ChangeUnderlyingCode(m_pUnderlying->pReference);
  // Set after the legs are in place; a history reply then only computes the volatility, and the
  // quotes wait for InitialLoad.
  m_bRestored = 1;
  if (m_pUnderlying != nullptr && m_pUnderlying->bReady) RequestLegQuotes();
  if (m_pGrid != nullptr) m_pGrid->ReloadItems();
}
