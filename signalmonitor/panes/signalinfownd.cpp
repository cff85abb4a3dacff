// The upper pane: the strategy, signal and order-message tabs, the filter bar that decides
// which strategies and signals are listed, and the manager's strategy notices.
#include <cstdio>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "signalmonitor/panes.h"
#include "stratengine/signals.h"

namespace {
constexpr UINT kLabelTexts = 8070;    // 适用区分|显示区分|信号种类|账号
constexpr UINT kApplyKinds = 8071;    // 全部|商品|策略
constexpr UINT kModes = 8020;         // 全部|测试|警报|自动
constexpr UINT kTabTexts = 8400;      // 下单信息|产生信号|策略
constexpr LPARAM kOrderLogKind = 10100;
constexpr int kTabStrategies = 0, kTabSignals = 1, kTabMessages = 2;

CFont* SharedFont() { return &TIV_AFX_DATA::GetData().fontNormal; }

void Place(CWnd& wnd, int x, int y, int cx, int cy) { wnd.SetWindowPos(&CWnd::wndTop, x, y, cx, cy, SWP_NOACTIVATE); }
}  // namespace

IMPLEMENT_DYNCREATE(CSignalInfoWnd, CWnd)

BEGIN_MESSAGE_MAP(CSignalInfoWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_CBN_SELCHANGE(kIdApplyCombo, &CSignalInfoWnd::OnApplyKindChanged)
  ON_CBN_SELCHANGE(kIdDisplayCombo, &CSignalInfoWnd::OnDisplayChanged)
  ON_CBN_SELCHANGE(kIdModeCombo, &CSignalInfoWnd::OnModeChanged)
  ON_CBN_SELCHANGE(kIdAccountCombo, &CSignalInfoWnd::OnAccountChanged)
  ON_MESSAGE(WM_TIV_TAB_SELCHANGED, &CSignalInfoWnd::OnTabChanged)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CSignalInfoWnd::OnSkinChanged)
END_MESSAGE_MAP()

CSignalInfoWnd::CSignalInfoWnd() = default;
CSignalInfoWnd::~CSignalInfoWnd() = default;

void CSignalInfoWnd::PostNcDestroy() { delete this; }

void CSignalInfoWnd::OnDestroy() { CWnd::OnDestroy(); }

int CSignalInfoWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  m_Tab.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_RAGGEDRIGHT, none, this, kIdPaneTab);
  m_Tab.SetFont(SharedFont());
  m_Tab.SetBoxDrawMode(1);
  m_StrategyGrid.Create(this, none, kIdStrategyList, false);
  m_SignalGrid.Create(this, none, kIdSignalList, false);
  m_OrderMsgGrid.Create(this, none, kIdOrderMsgList);
  m_OrderMsgGrid.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  const CString labels = monitortext::Resource(kLabelTexts);
  CColorStatic* pLabels[3] = {&m_Label1, &m_Label2, &m_Label3};
  const UINT labelIds[3] = {kIdLabel1, kIdLabel2, kIdLabel3};
  for (int i = 0; i < 3; ++i)
    pLabels[i]->Create(ConvertStringTable(labels, i), WS_CHILD | SS_CENTERIMAGE | SS_RIGHT, none, this, labelIds[i]);
  m_Totals.Create("", WS_CHILD | SS_CENTERIMAGE, none, this, kIdTotals);

  const DWORD comboStyle = WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST;
  m_ApplyCombo.Create(comboStyle, none, this, kIdApplyCombo);
  m_DisplayCombo.Create(comboStyle, none, this, kIdDisplayCombo);
  m_ModeCombo.Create(comboStyle, none, this, kIdModeCombo);
  m_AccountCombo.Create(comboStyle, none, this, kIdAccountCombo);
  const CString applyKinds = monitortext::Resource(kApplyKinds);
  for (int i = 0; i < 3; ++i) m_ApplyCombo.AddString(ConvertStringTable(applyKinds, i));
  m_ApplyCombo.SetCurSel(0);
  const CString modes = monitortext::Resource(kModes);
  for (int i = 0; i < 4; ++i) m_ModeCombo.AddString(ConvertStringTable(modes, i));
  m_ModeCombo.SetCurSel(0);

  for (CWnd* pWnd : {static_cast<CWnd*>(&m_Label1), static_cast<CWnd*>(&m_Label2), static_cast<CWnd*>(&m_Label3),
                     static_cast<CWnd*>(&m_Totals)})
    pWnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(SharedFont()->GetSafeHandle()), FALSE);
  for (CColorComboBox* pCombo : {static_cast<CColorComboBox*>(&m_ApplyCombo), static_cast<CColorComboBox*>(&m_DisplayCombo),
                                 static_cast<CColorComboBox*>(&m_ModeCombo), static_cast<CColorComboBox*>(&m_AccountCombo)})
    pCombo->SetFont(SharedFont());

  Place(m_Label1, 220, 0, 67, 20);
  Place(m_ApplyCombo, 287, -1, 70, 200);
  Place(m_Label2, 360, 0, 67, 20);
  Place(m_DisplayCombo, 430, -1, 120, 300);
  Place(m_Label3, 550, 0, 67, 20);
  Place(m_ModeCombo, 620, -1, 50, 200);
  Place(m_Totals, 410, 1, 100, 20);
  Place(m_AccountCombo, 287, -1, 110, 200);
  m_StrategyGrid.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_SignalGrid.SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  m_Totals.SetBackColor(TIV_AFX_DATA::GetData().clrScreenBack);

  const CString tabs = monitortext::Resource(kTabTexts);
  for (int i = 0; i < 3; ++i) m_Tab.InsertItem(0, ConvertStringTable(tabs, i));
  m_AccountCombo.EnableWindow(FALSE);
  EnableToolTips(TRUE);
  LayoutTab(0);
  return 0;
}

void CSignalInfoWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 && cy == 0) return;
  if (::IsWindow(m_Tab.GetSafeHwnd())) m_Tab.MoveWindow(0, 0, cx, cy);
  for (CWnd* pList : {static_cast<CWnd*>(&m_StrategyGrid), static_cast<CWnd*>(&m_SignalGrid),
                      static_cast<CWnd*>(&m_OrderMsgGrid)})
    if (::IsWindow(pList->GetSafeHwnd())) pList->MoveWindow(2, 24, cx - 4, cy - 26);
}

BOOL CSignalInfoWnd::OnEraseBkgnd(CDC*) { return TRUE; }

int CSignalInfoWnd::GetSelectedTab() const { return ::IsWindow(m_Tab.GetSafeHwnd()) ? m_Tab.GetCurSel() : 0; }

void CSignalInfoWnd::LayoutTab(int t) {
  if (!::IsWindow(m_Tab.GetSafeHwnd())) return;
  m_StrategyGrid.ShowWindow(t == kTabStrategies ? SW_SHOW : SW_HIDE);
  m_SignalGrid.ShowWindow(t == kTabSignals ? SW_SHOW : SW_HIDE);
  m_OrderMsgGrid.ShowWindow(t == kTabMessages ? SW_SHOW : SW_HIDE);
  if (t != kTabMessages) m_Label1.SetWindowText(monitortext::Piece(kLabelTexts, t == kTabStrategies ? 3 : 0));
  m_Label1.ShowWindow(t == kTabStrategies || t == kTabSignals ? SW_SHOW : SW_HIDE);
  for (CWnd* pWnd : {static_cast<CWnd*>(&m_Label2), static_cast<CWnd*>(&m_Label3), static_cast<CWnd*>(&m_ApplyCombo),
                     static_cast<CWnd*>(&m_DisplayCombo), static_cast<CWnd*>(&m_ModeCombo)})
    pWnd->ShowWindow(t == kTabSignals ? SW_SHOW : SW_HIDE);
  m_AccountCombo.ShowWindow(t == kTabStrategies ? SW_SHOW : SW_HIDE);
  m_Totals.ShowWindow(t == kTabStrategies ? SW_SHOW : SW_HIDE);
}

void CSignalInfoWnd::SelectTab(int nTab) {
  if (!::IsWindow(m_Tab.GetSafeHwnd())) return;
  m_Tab.SetCurSel(nTab);
  LayoutTab(nTab);
}

LRESULT CSignalInfoWnd::OnTabChanged(WPARAM, LPARAM) {
  LayoutTab(GetSelectedTab());
  return 1;
}

LRESULT CSignalInfoWnd::OnSkinChanged(WPARAM, LPARAM) {
  m_Totals.SetBackColor(TIV_AFX_DATA::GetData().clrScreenBack);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 1;
}

void CSignalInfoWnd::RefreshAll(int nTab) {
  if (nTab >= 0) SelectTab(nTab);
  FillStrategyList(TRUE);
  LoadOrderMessages();
}

CPtrArray* CSignalInfoWnd::Strategies() const {
  CSystemMonitor* pScreen = Screen();
  return pScreen ? pScreen->GetSystemInfoArray() : nullptr;
}

SYSTEM_MONITOR_INFO* CSignalInfoWnd::StrategyAt(int nIndex) const {
  CPtrArray* pArray = Strategies();
  if (!pArray) return nullptr;
  if (nIndex < 0 || nIndex >= pArray->GetSize()) {
    // A notice about an entry the array does not have: dropped.
    std::fprintf(stderr, "signalmonitor: a strategy notice names index %d of %d strategies; ignored\n", nIndex,
                 static_cast<int>(pArray->GetSize()));
    return nullptr;
  }
  return static_cast<SYSTEM_MONITOR_INFO*>((*pArray)[nIndex]);
}

// ---- Filters ---------------------------------------------------------------------------------

void CSignalInfoWnd::AddFilterItem(CComboBox& combo, const CString& text) {
  if (text.IsEmpty()) return;
  const int nIndex = combo.FindStringExact(-1, text);
  if (nIndex == CB_ERR) {
    combo.SetItemData(combo.AddString(text), 1);
  } else {
    combo.SetItemData(nIndex, combo.GetItemData(nIndex) + 1);
  }
  combo.EnableWindow(TRUE);
}

int CSignalInfoWnd::RemoveFilterItem(CComboBox& combo, const CString& text) {
  int nResult = 1;
  const int nIndex = text.IsEmpty() ? CB_ERR : combo.FindStringExact(-1, text);
  if (nIndex != CB_ERR) {
    const auto nCount = static_cast<int>(combo.GetItemData(nIndex));
    if (nCount >= 2) {
      combo.SetItemData(nIndex, nCount - 1);
      nResult = nCount - 1;
    } else {
      const int nSelected = combo.GetCurSel();
      CString selected;
      if (nSelected >= 0) combo.GetLBText(nSelected, selected);
      combo.DeleteString(nIndex);
      if (nSelected >= 0 && nSelected != nIndex) {
        combo.SetCurSel(combo.FindStringExact(-1, selected));
        nResult = 1;
      } else {
        combo.SetCurSel(0);
        nResult = 0;
      }
    }
  }
  if (combo.GetCount() <= 1) combo.EnableWindow(FALSE);
  return nResult;
}

CString CSignalInfoWnd::GetFilterLabel(const SYSTEM_MONITOR_INFO& info) const {
  switch (m_ApplyCombo.GetSafeHwnd() ? m_ApplyCombo.GetCurSel() : 0) {
    case 1: {
      CString label = info.SymbolName;
      const CString exchange = monitortext::ExchangeName(info.Code);
      if (!exchange.IsEmpty()) label += " [" + exchange + "]";
      return label;
    }
    case 2: return info.StrategyName;
    default: return CString();
  }
}

SIGNAL_FILTER CSignalInfoWnd::GetSignalFilter() const {
  SIGNAL_FILTER filter;
  if (!::IsWindow(m_ApplyCombo.GetSafeHwnd())) return filter;
  filter.nApplyKind = m_ApplyCombo.GetCurSel() < 0 ? 0 : m_ApplyCombo.GetCurSel();
  const int nDisplay = m_DisplayCombo.GetCurSel();
  if (nDisplay > 0) m_DisplayCombo.GetLBText(nDisplay, filter.strDisplay);
  filter.nMode = m_ModeCombo.GetCurSel() < 0 ? 0 : m_ModeCombo.GetCurSel();
  return filter;
}

void CSignalInfoWnd::AddStrategyFilters(const SYSTEM_MONITOR_INFO& info, bool bDisplay) {
  if (bDisplay) AddFilterItem(m_DisplayCombo, GetFilterLabel(info));
  if (!info.MultiAccount) AddFilterItem(m_AccountCombo, info.AccountNumber);
}

void CSignalInfoWnd::RemoveStrategyFilters(const SYSTEM_MONITOR_INFO& info) {
  if (RemoveFilterItem(m_DisplayCombo, GetFilterLabel(info)) == 0) Reload(kReloadSignals);
  if (!info.MultiAccount && RemoveFilterItem(m_AccountCombo, info.AccountNumber) == 0) FillStrategyList(FALSE);
}

void CSignalInfoWnd::Reload(int nKind) {
  if (CSystemMonitor* pScreen = Screen()) pScreen->SetSystemSignalInfo(nKind);
}

void CSignalInfoWnd::OnApplyKindChanged() {
  m_DisplayCombo.ResetContent();
  m_DisplayCombo.SetItemData(m_DisplayCombo.AddString(monitortext::Piece(kApplyKinds, 0)), 0);
  const int nApply = m_ApplyCombo.GetCurSel();
  if (nApply > 0) {
    if (CPtrArray* pArray = Strategies())
      for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
        AddFilterItem(m_DisplayCombo, GetFilterLabel(*static_cast<SYSTEM_MONITOR_INFO*>((*pArray)[i])));
    m_DisplayCombo.EnableWindow(TRUE);
  } else {
    m_DisplayCombo.EnableWindow(FALSE);
  }
  m_DisplayCombo.SetCurSel(0);
  Reload(kReloadSignals);
}

void CSignalInfoWnd::OnDisplayChanged() { Reload(kReloadSignals); }
void CSignalInfoWnd::OnModeChanged() { Reload(kReloadSignals); }
void CSignalInfoWnd::OnAccountChanged() { FillStrategyList(FALSE); }

// ---- Strategy list ---------------------------------------------------------------------------

void CSignalInfoWnd::FillStrategyList(BOOL bRebuildFilters) {
  CPtrArray* pArray = Strategies();
  const int nApply = m_ApplyCombo.GetCurSel();
  const CString all = monitortext::Piece(kApplyKinds, 0);
  if (bRebuildFilters) {
    for (CComboBox* pCombo : {static_cast<CComboBox*>(&m_DisplayCombo), static_cast<CComboBox*>(&m_AccountCombo)}) {
      pCombo->ResetContent();
      pCombo->SetItemData(pCombo->AddString(all), 0);
    }
  }
  int nLong = 0, nShort = 0, nListed = 0;
  if (pArray) {
    auto count = [&](const SYSTEM_MONITOR_INFO& info) {
      if (info.OpenContracts >= 0) nLong += info.OpenContracts;
      else nShort += info.OpenContracts;
    };
    const int nAccount = m_AccountCombo.GetCurSel();
    if (nAccount <= 0) {
      m_StrategyGrid.SetNumberRows(static_cast<LONG>(pArray->GetSize()), FALSE);
      for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
        auto* pInfo = static_cast<SYSTEM_MONITOR_INFO*>((*pArray)[i]);
        m_StrategyGrid.FillStrategyRow(static_cast<LONG>(i), pInfo, FALSE);
        if (bRebuildFilters) AddStrategyFilters(*pInfo, nApply != 0);
        count(*pInfo);
        ++nListed;
      }
    } else {
      CString account;
      m_AccountCombo.GetLBText(nAccount, account);
      m_StrategyGrid.SetNumberRows(0, FALSE);
      for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
        auto* pInfo = static_cast<SYSTEM_MONITOR_INFO*>((*pArray)[i]);
        if (pInfo->AccountNumber != account) continue;
        m_StrategyGrid.AppendRow();
        m_StrategyGrid.FillStrategyRow(m_StrategyGrid.GetNumberRows() - 1, pInfo, FALSE);
        count(*pInfo);
        ++nListed;
      }
    }
    SetPositionTotals(nLong, nShort);
    m_StrategyGrid.RedrawAll();
  }
  if (bRebuildFilters) {
    m_DisplayCombo.SetCurSel(0);
    m_DisplayCombo.EnableWindow(nApply != 0 && nListed > 0);
    m_AccountCombo.SetCurSel(0);
    m_AccountCombo.EnableWindow(pArray && pArray->GetSize() > 0);
  }
}

void CSignalInfoWnd::SetPositionTotals(int nLong, int nShort) { m_Totals.SetTotals(nLong, nShort); }

void CSignalInfoWnd::OnStrategyDelete(int nIndex) {
  SYSTEM_MONITOR_INFO* pInfo = StrategyAt(nIndex);
  if (!pInfo) return;
  RemoveStrategyFilters(*pInfo);
  m_StrategyGrid.DeleteStrategyRow(pInfo);
}

void CSignalInfoWnd::OnStrategyModify(int nIndex, int nKind) {
  if (nIndex == -1) return;
  SYSTEM_MONITOR_INFO* pInfo = StrategyAt(nIndex);
  if (!pInfo) return;
  if (nKind == 1) {
    RemoveStrategyFilters(*pInfo);
    return;
  }
  AddStrategyFilters(*pInfo, true);
  const int nAccount = m_AccountCombo.GetCurSel();
  if (nAccount < 0) return;
  if (nAccount > 0) {
    CString account;
    m_AccountCombo.GetLBText(nAccount, account);
    if (account != pInfo->AccountNumber) return;
  }
  if (nIndex < m_StrategyGrid.GetNumberRows() && m_StrategyGrid.FindRow(pInfo->Window) >= 0) {
    m_StrategyGrid.FillStrategyRow(-1, pInfo, TRUE);
  } else {
    m_StrategyGrid.AppendRow();
    m_StrategyGrid.FillStrategyRow(m_StrategyGrid.GetNumberRows() - 1, pInfo, TRUE);
  }
}

void CSignalInfoWnd::OnStrategyPosition(int nIndex) {
  if (nIndex == -1) return;
  SYSTEM_MONITOR_INFO* pInfo = StrategyAt(nIndex);
  if (!pInfo) return;
  const int nRow = m_StrategyGrid.FillStrategyRow(-1, pInfo, TRUE);
  if (nRow >= 0) m_StrategyGrid.HighlightRow(nRow);
}

// ---- Signals ---------------------------------------------------------------------------------

void CSignalInfoWnd::ClearSignals() {
  m_SignalGrid.SetNumberRows(0, FALSE);
  if (GetSelectedTab() == kTabSignals) m_SignalGrid.ShowWindow(SW_HIDE);
}

int CSignalInfoWnd::AddSignal(const RISE_SIGNAL_INFO& record) { return m_SignalGrid.AcceptSignal(record); }

void CSignalInfoWnd::EndSignals(BOOL bAdded) {
  if (bAdded) m_SignalGrid.RecolourSignals();
  if (GetSelectedTab() == kTabSignals) m_SignalGrid.ShowWindow(SW_SHOW);
  m_SignalGrid.RedrawAll();
}

void CSignalInfoWnd::AddLiveSignal(const RISE_SIGNAL_INFO& record) {
  if (m_SignalGrid.AddLiveSignalRow(record)) {
    m_SignalGrid.RecolourSignals();
    m_SignalGrid.RedrawAll();
  }
}

// ---- Order messages --------------------------------------------------------------------------

namespace {
CString WithoutLineEnds(CString text) {
  text.Remove('\r');
  text.Remove('\n');
  return text;
}
}  // namespace

void CSignalInfoWnd::LoadOrderMessages() {
  CStringArray lines;
  if (CWnd* pMain = AfxGetMainWnd())
    pMain->SendMessage(WM_TIV_GET_ORDER_LOG, reinterpret_cast<WPARAM>(&lines), kOrderLogKind);
  const auto nCount = static_cast<LONG>(lines.GetSize());
  m_OrderMsgGrid.InitialGrid(nCount, -10);
  for (LONG i = 0; i < nCount; ++i) m_OrderMsgGrid.QuickSetText(0, nCount - 1 - i, WithoutLineEnds(lines[i]));
  if (nCount > 0) m_OrderMsgGrid.RedrawAll();
}

void CSignalInfoWnd::AddOrderMessage(const CString& text) {
  if (m_OrderMsgGrid.GetNumberRows() == 0) m_OrderMsgGrid.InitialGrid(1, -10);
  else m_OrderMsgGrid.InsertRow(0);
  if (m_OrderMsgGrid.GetNumberRows() % 2 == 1) m_OrderMsgGrid.QuickSetBackColor(0, 0, m_OrderMsgGrid.GetVirtualFillColor());
  m_OrderMsgGrid.QuickSetText(0, 0, WithoutLineEnds(text));
  m_OrderMsgGrid.RedrawAll();
}

// ---- Screen links ----------------------------------------------------------------------------

int CSignalInfoWnd::GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) {
  auto owns = [hWnd](CWnd& grid) {
    return ::IsWindow(grid.GetSafeHwnd()) && (grid.GetSafeHwnd() == hWnd || ::IsChild(grid.GetSafeHwnd(), hWnd));
  };
  if (owns(m_StrategyGrid)) return m_StrategyGrid.FillLinkInfo(pLinkInfo);
  if (owns(m_SignalGrid)) return m_SignalGrid.FillLinkInfo(pLinkInfo);
  return 0;
}
