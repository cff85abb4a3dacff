// The strategy list: the strategies applied to charts with the manager's own copies of their
// order settings and ready signals, and the order-book watch of their symbols.
#include <cstring>

#include "autoorders/autoorders.h"
#include "manager/store.h"
#include "stratengine/ifsystemchart.h"
#include "stratengine/signals.h"
#include "stratengine/strategy.h"

namespace {

// Holds one entry per chart window, with its own copies of the extended settings and ready
// signals, so the caller's blocks are not kept. FindSystemApplyInfo turns a window into a list
// index, and that index is what the monitors receive. An entry whose price settings need the order
// book holds one count on the HOKA_INFO of its code; adding, replacing and removing entries move
// these counts, and the first and last count on a code switch its updates on and off.
void CopyReadySignals(CPtrArray*& pTarget, const CPtrArray* pSource) {
  if (!pTarget) pTarget = new CPtrArray;
  for (INT_PTR i = 0; i < pTarget->GetSize(); ++i) delete static_cast<SEQUENCE_SIGNAL*>((*pTarget)[i]);
  pTarget->RemoveAll();
  if (!pSource) return;
  for (INT_PTR i = 0; i < pSource->GetSize(); ++i)
    if (auto* pItem = static_cast<SEQUENCE_SIGNAL*>(pSource->GetAt(i))) pTarget->Add(new SEQUENCE_SIGNAL(*pItem));
}

}  // namespace

void CSystemOrderMan::CopySystemMonitorInfo(SYSTEM_MONITOR_INFO* pTarget, SYSTEM_MONITOR_INFO* pSource) {
  // The struct assignment below overwrites both pointers with those of the source. They are saved
  // and put back so that the target keeps its own blocks and the two never free the same memory.
  void* pOwnBlock = pTarget->ExtInfo;
  CPtrArray* pOwnList = pTarget->Sequences;
  *pTarget = *pSource;
  pTarget->ExtInfo = pOwnBlock;
  pTarget->Sequences = pOwnList;
  auto* pChart = static_cast<CIFSystemChart*>(pSource->Host);
  // The block is copied by the chart itself, so without a Host the target's block stays as it was.
  if (pSource->ExtInfo && pChart) {
    if (!pTarget->ExtInfo) pTarget->ExtInfo = new TRADE_EXTEND_INFO{};
    pChart->TivGetCopyTradeExtendInfo2(pSource->ExtInfo, pTarget->ExtInfo);
  }
  CopyReadySignals(pTarget->Sequences, pSource->Sequences);
}

// CPtrArray does not free what its elements point to, so the signals are deleted one by one before
// the list. The Host chart is not owned and is left alone.
void CSystemOrderMan::DeleteSystemMonitorInfo(SYSTEM_MONITOR_INFO* pInfo) {
  if (!pInfo) return;
  if (pInfo->Sequences) {
    for (INT_PTR i = 0; i < pInfo->Sequences->GetSize(); ++i)
      delete static_cast<SEQUENCE_SIGNAL*>((*pInfo->Sequences)[i]);
    delete pInfo->Sequences;
  }
  delete static_cast<TRADE_EXTEND_INFO*>(pInfo->ExtInfo);
  delete pInfo;
}

int CSystemOrderMan::FindSystemApplyInfo(HWND hChart) {
  if (!hChart) return -1;
  for (INT_PTR i = 0; i < m_arrSystem.GetSize(); ++i)
    if (static_cast<SYSTEM_MONITOR_INFO*>(m_arrSystem[i])->Window == hChart) return static_cast<int>(i);
  return -1;
}

// A replacement is announced twice, with lParam 1 while the old settings are still in the list and
// with 0 once the new ones are. A new entry gets only the second notice.
void CSystemOrderMan::SetSystemApplyInfo(SYSTEM_MONITOR_INFO* pInfo) {
  if (!pInfo) return;
  const int nIndex = FindSystemApplyInfo(pInfo->Window);
  if (nIndex >= 0) SendMonitorWnd(kNoticeSystemModify, static_cast<WPARAM>(nIndex), 1);
  const int nNew = SetSystemApplyInfo(pInfo, nIndex);
  if (nNew >= 0) SendMonitorWnd(kNoticeSystemModify, static_cast<WPARAM>(nNew), 0);
}

// Index -1 appends and a valid index replaces; anything else returns -1 and changes nothing.
int CSystemOrderMan::SetSystemApplyInfo(SYSTEM_MONITOR_INFO* pInfo, int nIndex) {
  if (!pInfo || nIndex < -1 || nIndex >= m_arrSystem.GetSize()) return -1;
  auto* pCopy = new SYSTEM_MONITOR_INFO;
  // Copied before the old entry is freed, so pInfo may be that very entry.
  CopySystemMonitorInfo(pCopy, pInfo);
  if (nIndex == -1) {
    const int nAt = static_cast<int>(m_arrSystem.Add(pCopy));
    SetHokaAutoUpdate(pCopy, 1);
    return nAt;
  }
  auto* pOld = static_cast<SYSTEM_MONITOR_INFO*>(m_arrSystem[nIndex]);
  SetModifySystemOrderByHwnd(pOld->Window, 5);
  // With another code the old entry gives up its count and the new one takes its own, each only if
  // its settings need the book.
  if (std::memcmp(pOld->Code, pCopy->Code, sizeof(pOld->Code)) != 0) {
    SetHokaAutoUpdate(pOld, 0);
    SetHokaAutoUpdate(pCopy, 1);
  } else {
    const bool bOld = CheckHokaReqData(pOld);
    const bool bNew = CheckHokaReqData(pCopy);
    // With the same code only a changed need moves the count: from needed to not needed passes 0,
    // while needed before and after leaves the watch untouched.
    if (bOld != bNew) SetHokaAutoUpdateEX(pCopy->Code, bNew ? 1 : 0);
  }
  m_arrSystem[nIndex] = pCopy;
  DeleteSystemMonitorInfo(pOld);
  return nIndex;
}

void CSystemOrderMan::RemoveSystemInfo(int nIndex) {
  if (nIndex < 0 || nIndex >= m_arrSystem.GetSize()) return;
  auto* pInfo = static_cast<SYSTEM_MONITOR_INFO*>(m_arrSystem[nIndex]);
  SetHokaAutoUpdate(pInfo, 0);
  SetModifySystemOrderByHwnd(pInfo->Window, 6);
  // Sent before RemoveAt, while the index still names this entry. Afterwards later entries move
  // down, so index 3 becomes 2 when 2 is removed.
  SendMonitorWnd(kNoticeSystemDelete, static_cast<WPARAM>(nIndex), 0);
  m_arrSystem.RemoveAt(nIndex);
  DeleteSystemMonitorInfo(pInfo);
}

int CSystemOrderMan::SetSystemPosion(HWND hChart, int nNotify, CPtrArray* pReadySignals, int nPosition) {
  const int nIndex = FindSystemApplyInfo(hChart);
  if (nIndex < 0) return -1;
  auto* pInfo = static_cast<SYSTEM_MONITOR_INFO*>(m_arrSystem[nIndex]);
  pInfo->OpenContracts = nPosition;
  // Decided before the old signals are replaced, so monitors also hear when a list becomes empty.
  // With two old signals, none new and nNotify 0 a notice goes out; the same call repeated sends
  // none.
  const bool bDue = nNotify != 0 || (pReadySignals && pReadySignals->GetSize() > 0) ||
                    (pInfo->Sequences && pInfo->Sequences->GetSize() > 0);
  CopyReadySignals(pInfo->Sequences, pReadySignals);
  if (bDue) SendMonitorWnd(kNoticeSystemPosition, static_cast<WPARAM>(nIndex), 0);
  return nIndex;
}

// ---- Book watch -------------------------------------------------------------------------

bool CSystemOrderMan::CheckHokaReqData(SYSTEM_MONITOR_INFO* pInfo) {
  if (!pInfo) return false;
  auto* pBlock = static_cast<TRADE_EXTEND_INFO*>(pInfo->ExtInfo);
  auto userNeedsBook = [&](int nEntry) {
    USER_ORDER* pOrder = pBlock ? GetUserOrder(pBlock, nEntry) : nullptr;
    if (!pOrder) return false;
    for (const USER_ORDER_T* side : {&pOrder->Buy, &pOrder->Sell})
      for (const ORDER_SETTING& setting : side->Setting)
        if (setting.MarketFlag == 0 && OnGetHokaPriceKind(setting.PriceKind)) return true;
    return false;
  };
  if (OnGetHokaPriceKind(pInfo->EnterPrice)) return true;
  // User prices are looked up in the extended block, with 1 for the entry orders and 0 for the
  // exit orders. Without a block they need no book.
  if (OnGetUserPriceKind(pInfo->EnterPrice) && userNeedsBook(1)) return true;
  if (OnGetHokaPriceKind(pInfo->ExitPrice)) return true;
  if (OnGetUserPriceKind(pInfo->ExitPrice) && userNeedsBook(0)) return true;
  S_ORDER_SETTING_EX* pSetting = pBlock ? GetSOrderInfo(pBlock) : nullptr;
  if (pSetting && pSetting->AutoModify &&
      ((pSetting->FirstModify && OnGetHokaPriceKind(pSetting->FirstPriceKind)) ||
       (pSetting->SecondModify && OnGetHokaPriceKind(pSetting->SecondPriceKind))))
    return true;
  return false;
}

void CSystemOrderMan::SetHokaAutoUpdate(SYSTEM_MONITOR_INFO* pInfo, int nOn) {
  if (!CheckHokaReqData(pInfo)) return;
  SetHokaAutoUpdateEX(pInfo->Code, nOn);
}

void CSystemOrderMan::SetHokaAutoUpdateEX(const char* pszCode, int nOn) {
  int nIndex = -1;
  HOKA_INFO* pHoka = FindHoka(pszCode, &nIndex);
  REQ_UPDATECODE request;
  // Copies the full field width, so pszCode must point to a whole code field and not to a shorter
  // string.
  std::memcpy(request.Code, pszCode, sizeof(request.Code));
  if (nOn) {
    if (pHoka) {
      // Two strategies on one code give a count of 2; the first release leaves 1 and the updates
      // go on, the second removes the watch and sends On = 0.
      ++pHoka->RefCount;
      return;
    }
    OnReqHokaData(pszCode);
    pHoka = new HOKA_INFO;
    pHoka->RefCount = 1;
    std::memcpy(pHoka->Code, pszCode, sizeof(pHoka->Code));
    m_arrHoka.Add(pHoka);
    request.On = 1;
    OnReqUpdateInfo(&request);
    return;
  }
  if (!pHoka) return;
  if (--pHoka->RefCount > 0) return;
  m_arrHoka.RemoveAt(nIndex);
  delete pHoka;
  request.On = 0;
  OnReqUpdateInfo(&request);
}
