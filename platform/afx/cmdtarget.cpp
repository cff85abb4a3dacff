// Command targets, message-map lookup and command UI.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/afxwin.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The window-message table of one class: every window-message entry of the class and its
// bases, the most derived first, sorted by message. Registered and thread messages keep
// their order in a list since their numbers are known only at run time.
struct MapTable {
  std::vector<std::pair<UINT, const AFX_MSGMAP_ENTRY*>> messages;
  std::vector<const AFX_MSGMAP_ENTRY*> registered;
};

std::mutex& TableLock() {
  static std::mutex m;
  return m;
}

const MapTable* BuildTable(const AFX_MSGMAP* pMap) {
  std::lock_guard<std::mutex> g(TableLock());
  if (const void* done = pMap->pCache.load(std::memory_order_acquire)) return static_cast<const MapTable*>(done);
  auto* table = new MapTable;  // lives as long as the class
  for (const AFX_MSGMAP* m = pMap; m; m = m->pfnGetBaseMap ? m->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = m->lpEntries; e && e->nSig != AfxSig_end; ++e) {
      if (e->nSig == AfxSig_registered || (e->nSig == AfxSig_thread && e->pnMessage)) {
        table->registered.push_back(e);
      } else if (e->nSig == AfxSig_msg || e->nSig == AfxSig_thread ||
                 (e->nSig == AfxSig_reflect && e->nMessage != WM_REFLECT_BASE + WM_NOTIFY &&
                  e->nMessage != WM_REFLECT_BASE + WM_COMMAND)) {
        table->messages.emplace_back(e->nMessage, e);
      }
    }
  }
  // Stable: the first (most derived) entry of a message stays in front.
  std::stable_sort(table->messages.begin(), table->messages.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  table->messages.erase(std::unique(table->messages.begin(), table->messages.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        table->messages.end());
  pMap->pCache.store(table, std::memory_order_release);
  return table;
}

}  // namespace

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage) {
  const void* cached = pMap->pCache.load(std::memory_order_acquire);
  const MapTable* table = cached ? static_cast<const MapTable*>(cached) : BuildTable(pMap);
  auto it = std::lower_bound(table->messages.begin(), table->messages.end(), nMessage,
                             [](const auto& e, UINT m) { return e.first < m; });
  if (it != table->messages.end() && it->first == nMessage) return it->second;
  if (nMessage >= 0xC000) {
    for (const AFX_MSGMAP_ENTRY* e : table->registered)
      if (*e->pnMessage == nMessage) return e;
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindCommandEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMessage,
                                                           UINT nCode, UINT nID) {
  for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
    if (lpEntry->nMessage == nMessage && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
      return lpEntry;
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT nMsg = 0;
  UINT code = (UINT)nCode;
  if (code != CN_UPDATE_COMMAND_UI) {
    nMsg = HIWORD(code);
    code = LOWORD(code);
  }
  if (nMsg == 0) nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    const AFX_MSGMAP_ENTRY* e = FindCommandEntry(pMap->lpEntries, nMsg, code, nID);
    if (!e) continue;
    if (pHandlerInfo) {
      pHandlerInfo->pTarget = this;
      pHandlerInfo->pEntry = e;
      return TRUE;
    }
    AFX_MSGCALL call{nMsg, 0, 0, nID, nCode, pExtra, 0};
    return e->pfn(this, call);
  }
  return FALSE;
}

void CCmdTarget::OnFinalRelease() { delete this; }

void CCmdTarget::BeginWaitCursor() {}
void CCmdTarget::EndWaitCursor() {}
void CCmdTarget::RestoreWaitCursor() {}

// ---------------------------------------------------------------------------------------

CCmdUI::CCmdUI() = default;
CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(BOOL bOn) {
  if (m_pOther) {
    // A window that loses its enabled state while it has the focus hands the focus on.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      CWnd* pParent = m_pOther->GetParent();
      if (pParent) ::SendMessage(pParent->m_hWnd, WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pOther) m_pOther->SendMessage(0x00F1 /* BM_SETCHECK */, (WPARAM)nCheck, 0);
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
  if (m_pOther) {
    CString cur;
    m_pOther->GetWindowText(cur);
    if (cur != (lpszText ? lpszText : "")) m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and pop-ups
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}
