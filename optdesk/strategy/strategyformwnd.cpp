// The strategy form: underlying and month of the analysis, the template pages, and the
// application of a template as legs at the current at-the-money strike.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenback.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/quoterecords.h"
#include "optdesk/strategytemplates.h"
#include "strategy/ownersection.h"
#include "symboltable/symboltable.h"

namespace {

namespace st = optdesk::strategy;

constexpr char kLauncherIni[] = ".\\SysFiles\\User\\launcher.ini";
constexpr char kAnalysisFile[] = ".\\SysFiles\\user\\OptAnalysis.cfg";
constexpr char kStrategySection[] = "FuOptStrategySetting";
constexpr UINT kNoPrice = 15654;
constexpr UINT kNoLegs = 15655;
constexpr UINT kWaitPrice = 15656;
constexpr int kArchiveVersion = 2;
constexpr UINT kPlacePage = WM_APP + 61;  // posted after a page became active

CString Field(const char* p, size_t n) {
  CString text(p, static_cast<int>(::strnlen(p, n)));
  text.TrimRight();
  return text;
}

// The contract month: the last four characters of the month field, blanks removed.
CString ContractMonth(const CODE_TABLE* p) {
  const CString month = Field(p->szMonth, sizeof p->szMonth);
  return month.GetLength() > 4 ? month.Right(4) : month;
}

bool IsPlainFutures(const CODE_TABLE* p) {
  return p != nullptr && p->cTradingFlag == '1' && p->cInstKind == '4' && p->cCodeKind != '1' && p->cCodeKind != '2';
}

STRATEGY_ITEM* NewItem(CODE_TABLE* p) {
  auto* item = new STRATEGY_ITEM;
  item->pCode = p;
  item->cInstKind = p->cInstKind;
  item->strName = CString(p->szName, static_cast<int>(::strnlen(p->szName, sizeof p->szName)));
  item->strCode = CString(p->szCode, static_cast<int>(::strnlen(p->szCode, sizeof p->szCode)));
  return item;
}

// Highest strike first.
void SortByStrike(std::vector<STRATEGY_ITEM*>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const STRATEGY_ITEM* a, const STRATEGY_ITEM* b) { return a->pCode->dStrikePrice > b->pCode->dStrikePrice; });
}

int AtmIndexOf(const std::vector<STRATEGY_ITEM*>& items, double dPrice) {
  std::vector<double> strikes;
  strikes.reserve(items.size());
  for (const STRATEGY_ITEM* item : items) strikes.push_back(item->pCode->dStrikePrice);
  return st::NearestStrikeIndex(strikes, dPrice);
}

void FreeItems(std::vector<STRATEGY_ITEM*>& items) {
  for (STRATEGY_ITEM* item : items) delete item;
  items.clear();
}

}  // namespace

IMPLEMENT_DYNCREATE(CStrategyFormWnd, CFormWnd)

BEGIN_MESSAGE_MAP(CStrategyFormWnd, CFormWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CStrategyFormWnd::OnNotifyDataLoad)
  ON_MESSAGE(WM_STRATEGY_TEMPLATE_CHOSEN, &CStrategyFormWnd::OnListDbClicked)
  ON_MESSAGE(WM_STRATEGY_PAGE_ACTIVE, &CStrategyFormWnd::OnPageActive)
  ON_MESSAGE(kPlacePage, &CStrategyFormWnd::OnPlacePage)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CStrategyFormWnd::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_KICKIDLE, &CStrategyFormWnd::OnIdleUpdateCmdUI)
  ON_BN_CLICKED(CStrategyFormWnd::kApply, &CStrategyFormWnd::OnApplyClicked)
  ON_BN_CLICKED(CStrategyFormWnd::kAdd, &CStrategyFormWnd::OnAddClicked)
END_MESSAGE_MAP()

CStrategyFormWnd::CStrategyFormWnd(CWnd* pMain) : CFormWnd(IDD_STRATEGY_FORM), m_pMainWnd(pMain) {}

CStrategyFormWnd::~CStrategyFormWnd() { DeleteStarategyItems(); }

BOOL CStrategyFormWnd::Create(CWnd* pParent, UINT nID, CWnd* pMain) {
  m_pMainWnd = pMain;
  return CFormWnd::Create(CRect(0, 0, 0, 0), pParent, nID);
}

COptionMainWnd* CStrategyFormWnd::Main() const { return dynamic_cast<COptionMainWnd*>(m_pMainWnd); }

void CStrategyFormWnd::DoDataExchange(CDataExchange* pDX) {
  CFormWnd::DoDataExchange(pDX);
  DDX_Control(pDX, kTab, m_tabCtrl);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kApply, m_btnApply);
}

BOOL CStrategyFormWnd::PreTranslateMessage(MSG* pMsg) { return CFormWnd::PreTranslateMessage(pMsg); }

void CStrategyFormWnd::OnInitialUpdate() {
  if (CWnd* explain = GetDlgItem(kExplain)) explain->ShowWindow(SW_HIDE);
  m_tabCtrl.AddPage(&m_basicPage);
  m_tabCtrl.AddPage(&m_userPage);
  CFormWnd::OnInitialUpdate();
  CPropertySheet& sheet = m_tabCtrl.Sheet();
  if (sheet.GetSafeHwnd() != nullptr) {
    sheet.BringWindowToTop();
    if (CTabCtrl* strip = m_tabCtrl.GetTabControl()) {
      m_tabStrip.SetBoxDrawMode(1);
      if (m_tabStrip.SubclassWindow(strip->GetSafeHwnd())) m_tabStrip.SendMessage(TCM_SETMINTABWIDTH, 0, 100);
    }
  }
  m_tabCtrl.SetActivePage(m_nPendingPage > 0 ? m_nPendingPage : 0);
  m_nPendingPage = -1;
}

void CStrategyFormWnd::CreateOptSelWnd(CODE_TABLE* pUnderlying) {
  if (m_optSel.GetSafeHwnd() != nullptr) {
    if (pUnderlying != nullptr) m_optSel.SetCodeTable(pUnderlying);
    return;
  }
  m_optSel.SetViewFuture(0);
  m_optSel.SetViewMode(0, 1, 1, 1);
  m_optSel.SetViewTitle(1, 0);
  if (pUnderlying != nullptr) m_optSel.SetCodeTable(pUnderlying);
  m_optSel.CreateWnd(CRect(5, 3, 372, 27), this, this, kOptSel);
  if (m_optSel.GetSafeHwnd() != nullptr) m_optSel.BringWindowToTop();
}

void CStrategyFormWnd::ChangeUnderlyingCode(CODE_TABLE* pCode) {
  if (pCode != nullptr && m_optSel.GetSafeHwnd() != nullptr) m_optSel.SetCodeTable(pCode);
}

void CStrategyFormWnd::ChangeUL(CODE_TABLE* pCode) { m_optSel.SetCodeTable(pCode); }

int CStrategyFormWnd::ActivePage() const {
  return m_tabCtrl.GetSafeHwnd() != nullptr ? std::max(0, const_cast<CStrategyTabCtrl&>(m_tabCtrl).GetActiveIndex()) : 0;
}

// ---- Option selection and the at-the-money price ----------------------------------------------

int CStrategyFormWnd::SelChangeMonthCombo(CString strExchange, CString strUnderlying, CString strFutures,
                                          CString strMonth) {
  m_dAtmBasePrice = 0;
  m_bPriceArrived = 0;
  COptionMainWnd* main = Main();
  if (main == nullptr) return 0;
  const int accepted = main->SelChangeMonthCombo(strExchange, strUnderlying, strFutures, strMonth);
  if (accepted) REQ_ForATMPrice(strExchange, strFutures);
  return accepted;
}

void CStrategyFormWnd::REQ_ForATMPrice(CString strExchange, CString strUnderlying) {
  QuoteRequestItem item;
  std::memset(&item, 0, sizeof item);
  std::memcpy(item.szExchange, strExchange.GetString(), std::min<size_t>(sizeof item.szExchange, strExchange.GetLength()));
  std::memcpy(item.szCode, strUnderlying.GetString(), std::min<size_t>(sizeof item.szCode, strUnderlying.GetLength()));
  TR1110_INPUT body;
  std::snprintf(body.szCount, sizeof body.szCount, "%04d", 1);
  body.pRows = reinterpret_cast<const char*>(&item);
  if (CWnd* frame = AfxGetMainWnd())
    gateway::SendDataRequest(frame->GetSafeHwnd(), GetSafeHwnd(), 1110, &body);
}

LRESULT CStrategyFormWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  COptionMainWnd* main = Main();
  if (head->nResult != 0) {
    if (main != nullptr) main->SetStatusBarText(Field(head->szMessage, sizeof head->szMessage));
    return 0;
  }
  if (head->nTrCode != 1110 || main == nullptr) return 1;
  // The first record only when the body holds it.
  const auto* body = reinterpret_cast<const BYTE*>(lParam) + sizeof(DATA_RCVHEADER);
  const gateway::QuoteReply reply = gateway::ReadQuoteReply(body, static_cast<long>(wParam));
  if (reply.count < 1) return 1;
  const CString base = main->GetOrgULFullCode();
  const TR1110_ROW& row = reply.rows[0];
  if (base.IsEmpty() || std::strncmp(row.szCode, base.GetString(), std::min<size_t>(sizeof row.szCode, base.GetLength())) != 0)
    return 1;
  m_dAtmBasePrice = gateway::FieldNumber(row.szPrice, sizeof row.szPrice);
  m_bPriceArrived = 1;
  return 1;
}

// ---- Applying ---------------------------------------------------------------------------------

void CStrategyFormWnd::OnApplyClicked() { OnAcceptOk(); }
void CStrategyFormWnd::OnAddClicked() { OnAcceptAdd(); }

void CStrategyFormWnd::OnAcceptOk() { LoadOption(0); }
void CStrategyFormWnd::OnAcceptAdd() { LoadOption(1); }

LRESULT CStrategyFormWnd::OnListDbClicked(WPARAM, LPARAM) {
  OnAcceptOk();
  return 1;
}

LRESULT CStrategyFormWnd::OnPageActive(WPARAM wParam, LPARAM lParam) {
  // The sheet shows the page after telling it: it is placed once that is done.
  PostMessage(kPlacePage, 0, 0);
  return OnTabChange(wParam, lParam);
}

LRESULT CStrategyFormWnd::OnPlacePage(WPARAM, LPARAM) {
  if (m_tabCtrl.GetSafeHwnd() != nullptr) m_tabCtrl.PlaceSheet();
  return 0;
}
LRESULT CStrategyFormWnd::OnTabChange(WPARAM, LPARAM) { return 1; }

void CStrategyFormWnd::ShowError(UINT nID) { ScreenMsgBox(4, nID, this, MB_ICONERROR | MB_TOPMOST); }

void CStrategyFormWnd::DeleteStarategyItems() {
  for (INT_PTR i = 0; i < m_arrBasket.GetSize(); ++i) delete static_cast<OPT_JONGINFO*>(m_arrBasket[i]);
  m_arrBasket.RemoveAll();
}

void CStrategyFormWnd::MergeMonth(const CString& strMonth) {
  const int value = std::atoi(strMonth.GetString());
  INT_PTR at = 0;
  for (; at < m_arrMonths.GetSize(); ++at) {
    const int have = std::atoi(m_arrMonths[at].GetString());
    if (have == value) return;
    if (have > value) break;
  }
  m_arrMonths.InsertAt(at, strMonth);
}

const STRATEGY_TEMPLATE* CStrategyFormWnd::ChosenTemplate() {
  if (ActivePage() != 0) {
    const int sel = m_userPage.GetSelection();
    std::vector<STRATEGY_TEMPLATE>& all = m_userPage.GetTemplates();
    return sel >= 0 && sel < static_cast<int>(all.size()) ? &all[static_cast<size_t>(sel)] : nullptr;
  }
  return m_basicPage.GetCurrentTemplate();
}

void CStrategyFormWnd::LoadOption(int bAppend) {
  COptionMainWnd* main = Main();
  if (main == nullptr || main->GetCurrentULFullCode().IsEmpty()) return;
  if (const STRATEGY_TEMPLATE* chosen = ChosenTemplate(); chosen != nullptr && chosen->nFault != STRATEGY_FILE_READ) {
    ScreenMsgBox(4, 0, this, MB_ICONERROR | MB_TOPMOST, st::TemplateFaultText(*chosen));
    return;
  }
  // Without the underlying's price the lowest strike would count as at the money.
  if (!m_bPriceArrived) {
    ShowError(kWaitPrice);
    return;
  }
  DeleteStarategyItems();
  m_bHasLegs = 1;
  m_bAllStrikesFound = 1;
  std::vector<STRATEGY_ITEM*> candidates;
  const CString month = main->GetCurrentULMonth();
  CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(main->GetCurrentULFullCode(), main->GetCurrentULExchangeCode());
  CString previous;
  for (INT_PTR i = 0; options != nullptr && i < options->GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(options->GetAt(i));
    if (p == nullptr) continue;
    const CString own = ContractMonth(p);
    if (own != previous) MergeMonth(own);
    previous = own;
    if (own == month && p->cOptionType == '1') candidates.push_back(NewItem(p));
  }
  SortByStrike(candidates);
  const int atm = AtmIndexOf(candidates, m_dAtmBasePrice);
  CatchJong(atm, candidates, 0);
  SendInterest(bAppend);
  FreeItems(candidates);
}

void CStrategyFormWnd::CatchJong(int nAtmIndex, std::vector<STRATEGY_ITEM*>& candidates, int bSkipFutures) {
  COptionMainWnd* main = Main();
  const STRATEGY_TEMPLATE* tmpl = ChosenTemplate();
  if (tmpl == nullptr || tmpl->arrParam.empty()) {
    m_bHasLegs = 0;
    return;
  }
  const int count = static_cast<int>(tmpl->arrParam.size());
  const bool hasStandard = tmpl->bStandard == 1 && tmpl->nStandardIndex >= 0 && tmpl->nStandardIndex < count;
  int notional = 0;
  if (hasStandard && main != nullptr) {
    const STRATEGY_PARAM& standard = tmpl->arrParam[static_cast<size_t>(tmpl->nStandardIndex)];
    CPtrArray* list = standard.nKind == 1
                          ? CCodeTableMan::GetFuCodeArrayByUnderlying(main->GetCurrentULFullCode(), main->GetCurrentULExchangeCode())
                          : CCodeTableMan::GetOptCodeArrayByUnderlying(main->GetCurrentULFullCode(), main->GetCurrentULExchangeCode());
    if (list != nullptr && list->GetSize() > 0 && list->GetAt(0) != nullptr)
      notional = static_cast<CODE_TABLE*>(list->GetAt(0))->nMultiplier * standard.nQty;
  }
  for (int i = 0; i < count; ++i) {
    STRATEGY_PARAM leg = tmpl->arrParam[static_cast<size_t>(i)];
    m_bPutConversion = 0;
    const int derive = hasStandard && i != tmpl->nStandardIndex && leg.nQty == -1 ? 1 : 0;
    if (!derive && leg.nQty < 1) leg.nQty = 1;
    if (leg.nKind == 1 && bSkipFutures) continue;
    if (leg.nMonth == 1 && leg.nKind == 1) {
      LoadFuture(derive, notional, leg, 1, 0);
    } else if (leg.nMonth == 1) {
      LoadKospiOptionNext(derive, notional, leg);
    } else if (leg.nKind != 1) {
      const int index = nAtmIndex - leg.nOffset;
      if (index < 0 || index >= static_cast<int>(candidates.size())) {
        m_bAllStrikesFound = 0;
        continue;
      }
      STRATEGY_ITEM& item = *candidates[static_cast<size_t>(index)];
      item.nSide = leg.nSide;
      const int multiplier = item.pCode->nMultiplier;
      item.nQty = derive ? (multiplier > 0 ? notional / multiplier : 0) : leg.nQty;
      if (leg.nType != 0) m_bPutConversion = 1;
      TransFormBasketInfo(item);
    } else {
      LoadFuture(derive, notional, leg, 0, 1);
    }
  }
}

void CStrategyFormWnd::LoadFuture(int bDerive, int nNotional, const STRATEGY_PARAM& leg, int bSkipFirst, int bByMonth) {
  COptionMainWnd* main = Main();
  if (main == nullptr) return;
  CPtrArray* futures = CCodeTableMan::GetFuCodeArrayByUnderlying(main->GetCurrentULFullCode(), main->GetCurrentULExchangeCode());
  const int current = std::atoi(main->GetCurrentULMonth().GetString());
  CODE_TABLE* chosen = nullptr;
  int seen = 0;
  for (INT_PTR i = 0; futures != nullptr && i < futures->GetSize() && chosen == nullptr; ++i) {
    auto* p = static_cast<CODE_TABLE*>(futures->GetAt(i));
    if (!IsPlainFutures(p)) continue;
    if (bByMonth) {
      if (std::atoi(ContractMonth(p).GetString()) >= current) chosen = p;
    } else if (bSkipFirst) {
      if (++seen == 2) chosen = p;
    } else {
      chosen = p;
    }
  }
  if (chosen == nullptr) return;
  STRATEGY_ITEM* item = NewItem(chosen);
  item->nSide = leg.nSide;
  item->nQty = bDerive ? (chosen->nMultiplier > 0 ? nNotional / chosen->nMultiplier : 0) : leg.nQty;
  TransFormBasketInfo(*item);
  delete item;
}

void CStrategyFormWnd::LoadKospiOptionNext(int bDerive, int nNotional, const STRATEGY_PARAM& leg) {
  COptionMainWnd* main = Main();
  // The basic page has no next month: such a leg is never resolved.
  if (main == nullptr || ActivePage() == 0) {
    m_bAllStrikesFound = 0;
    return;
  }
  if (m_arrMonths.GetSize() < 2) return;
  const CString next = m_arrMonths[1];
  std::vector<STRATEGY_ITEM*> candidates;
  CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(main->GetCurrentULFullCode(), main->GetCurrentULExchangeCode());
  const char type = leg.nType != 0 ? '2' : '1';
  for (INT_PTR i = 0; options != nullptr && i < options->GetSize(); ++i) {
    auto* p = static_cast<CODE_TABLE*>(options->GetAt(i));
    if (p == nullptr || p->cTradingFlag != '1' || p->cInstKind != '6') continue;
    const bool typeMatches = type == '1' ? p->cOptionType == '1' : p->cOptionType != '1';
    if (typeMatches && ContractMonth(p) == next) candidates.push_back(NewItem(p));
  }
  SortByStrike(candidates);
  const int index = AtmIndexOf(candidates, m_dAtmBasePrice) - leg.nOffset;
  if (index < 0 || index >= static_cast<int>(candidates.size())) {
    m_bAllStrikesFound = 0;
  } else {
    STRATEGY_ITEM& item = *candidates[static_cast<size_t>(index)];
    item.nSide = leg.nSide;
    item.nQty = bDerive ? (item.pCode->nMultiplier > 0 ? nNotional / item.pCode->nMultiplier : 0) : leg.nQty;
    TransFormBasketInfo(item);
  }
  FreeItems(candidates);
}

CODE_TABLE* CStrategyFormWnd::TransFormTable(CODE_TABLE* pCode) {
  COptionMainWnd* main = Main();
  if (main == nullptr || pCode == nullptr || pCode->cOptionType != '1') return pCode;
  CString code = Field(pCode->szCode, sizeof pCode->szCode);
  const int at = code.ReverseFind('C');
  if (at >= 0) code.SetAt(at, 'P');
  return CCodeTableMan::GetCodeRecord(code, main->GetCurrentULExchangeCode());
}

void CStrategyFormWnd::TransFormBasketInfo(const STRATEGY_ITEM& item) {
  auto* leg = new OPT_JONGINFO;
  leg->bCheck = 1;
  leg->pCode = m_bPutConversion ? TransFormTable(item.pCode) : item.pCode;
  leg->nQty = item.nQty;
  leg->bSide = static_cast<BYTE>(item.nSide & 0xFF);
  leg->nReserved1 = leg->nReserved2 = 0;
  leg->dPrice = item.nPrice;
  leg->pUnderlying = nullptr;
  m_arrBasket.Add(leg);
}

void CStrategyFormWnd::SendInterest(int bAppend) {
  if (!m_bAllStrikesFound) {
    ShowError(kNoPrice);
    if (m_arrBasket.GetSize() == 0) return;
  } else if (!m_bHasLegs) {
    ShowError(kNoLegs);
    return;
  }
  HandOver(m_arrBasket, bAppend);
  // The records belong to the leg grid now.
  m_arrBasket.RemoveAll();
}

void CStrategyFormWnd::HandOver(CPtrArray& basket, int bAppend) {
  if (COptionMainWnd* main = Main()) main->AddFromStrategy(&basket, bAppend);
}

int CStrategyFormWnd::CanApply() {
  COptionMainWnd* main = Main();
  if (main == nullptr || main->GetCurrentULFullCode().IsEmpty()) return 0;
  if (ActivePage() == 0) return m_basicPage.GetCurrentIndex() >= 0 && !m_basicPage.GetTemplates().empty() ? 1 : 0;
  return m_userPage.GetSelection() >= 0 ? 1 : 0;
}

LRESULT CStrategyFormWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  const BOOL enable = CanApply() ? TRUE : FALSE;
  if (m_btnApply.GetSafeHwnd() != nullptr && m_btnApply.IsWindowEnabled() != enable) m_btnApply.EnableWindow(enable);
  if (m_btnAdd.GetSafeHwnd() != nullptr && m_btnAdd.IsWindowEnabled() != enable) m_btnAdd.EnableWindow(enable);
  return 0;
}

// ---- Settings, archive and layout --------------------------------------------------------------

CString CStrategyFormWnd::SettingsSection() { return optstrategy::OwnerScreenSection(this); }

void CStrategyFormWnd::LoadLastSetting() {
  const CString section = SettingsSection();
  if (section.IsEmpty()) return;
  CProfile profile(kLauncherIni, section);
  m_optSel.SetSelectedInfo(profile.GetProfileStringA("ExchangeCode", ""), profile.GetProfileStringA("Underlying", ""), "");
  const int page = std::clamp(profile.GetProfileIntA("TabActive", 0), 0, 1);
  if (m_tabCtrl.GetSafeHwnd() != nullptr && m_tabCtrl.Sheet().GetSafeHwnd() != nullptr)
    m_tabCtrl.SetActivePage(page);
  else
    m_nPendingPage = page;
}

void CStrategyFormWnd::SaveLastSetting() {
  const CString section = SettingsSection();
  if (section.IsEmpty()) return;
  CString exchange, underlying, futures, month;
  if (m_optSel.GetSafeHwnd() != nullptr) m_optSel.GetSelectedInfo(exchange, underlying, futures, month);
  CProfile profile(kLauncherIni, section);
  profile.WriteProfileStringA("Underlying", underlying);
  profile.WriteProfileStringA("ExchangeCode", exchange);
  profile.WriteProfileInt("TabActive", ActivePage());
}

void CStrategyFormWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CString exchange, underlying, futures, month;
    if (m_optSel.GetSafeHwnd() != nullptr) m_optSel.GetSelectedInfo(exchange, underlying, futures, month);
    ar << kArchiveVersion << underlying << exchange << month << ActivePage();
    return;
  }
  int version = 0;
  CString underlying, exchange, month;
  ar >> version >> underlying >> exchange;
  if (version > 1) ar >> month;
  m_optSel.SetSelectedInfo(exchange, underlying, month);
  int page = 0;
  ar >> page;
  page = std::clamp(page, 0, 1);
  if (m_tabCtrl.GetSafeHwnd() != nullptr && m_tabCtrl.Sheet().GetSafeHwnd() != nullptr)
    m_tabCtrl.SetActivePage(page);
  else
    m_nPendingPage = page;
}

void CStrategyFormWnd::OnDestroy() {
  SaveLastSetting();
  DeleteStarategyItems();
  CProfile(kAnalysisFile, kStrategySection).WriteProfileInt("Kind", ActivePage());
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.UnsubclassWindow();
  CFormWnd::OnDestroy();
}

void CStrategyFormWnd::OnSize(UINT nType, int cx, int cy) {
  CFormWnd::OnSize(nType, cx, cy);
  if (cx < 1 && cy < 1) return;
  if (m_tabCtrl.GetSafeHwnd() != nullptr)
    m_tabCtrl.SetWindowPos(nullptr, 6, 30, std::max(0, cx - 5), std::max(0, cy - 31), SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_btnAdd.GetSafeHwnd() != nullptr && m_btnApply.GetSafeHwnd() != nullptr) {
    CRect add;
    m_btnAdd.GetWindowRect(&add);
    const int w = add.Width();
    m_btnAdd.SetWindowPos(nullptr, cx - w - 5, cy - 27, w, 24, SWP_NOZORDER | SWP_NOACTIVATE);
    m_btnApply.SetWindowPos(nullptr, cx - 2 * w - 8, cy - 27, w, 24, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

BOOL CStrategyFormWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

HBRUSH CStrategyFormWnd::OnCtlColor(CDC* pDC, CWnd*, UINT) { return st::FaceBrush(pDC); }
