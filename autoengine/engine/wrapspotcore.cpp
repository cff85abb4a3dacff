// The engine facade: one engine core per strategy, and the process-wide services.
#include "autoengine/wrapspotcore.h"

#include "engine/core/spotcore.h"
#include "objects/scriptfx.h"
#include "objects/scriptoption.h"
#include "objects/scriptstock.h"
#include "platform/winnls.h"

namespace {

// Passes calls through to the engine core that each wrapper owns, and turns the core's objects and
// accounts into lists for the caller. Create makes the core; until then the forwarding calls do
// nothing or answer with zero, null, an empty text or the waiting state. The list methods walk the
// core's object array and check an object's kind before casting it. The account info pointer is
// the exception to the per-wrapper state: it is held once here and shared by all wrappers.
ISpotAccountInfo* g_pAccountInfo = nullptr;

CScriptObject* ObjectAt(CSpotCoreManager* core, INT_PTR i) { return static_cast<CScriptObject*>(core->GetObjects().GetAt(i)); }

}  // namespace

CWrapSpotCore::CWrapSpotCore() = default;

// The core is ended before it is deleted, the same order Create uses when it replaces one.
CWrapSpotCore::~CWrapSpotCore() {
  if (m_pCore == nullptr) return;
  m_pCore->End();
  delete m_pCore;
  m_pCore = nullptr;
}

// Opens the file and hands it to the other overload. A null path or a failed open returns 0 before
// that, so a core from an earlier Create stays in place. The file is local and closes on return,
// so the core can read from it only during the call.
int CWrapSpotCore::Create(LPCSTR lpszPath, ISpotCoreManager* pHost, CWnd* pParent) {
  CFile file;
  if (lpszPath == nullptr || !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return 0;
  return Create(&file, pHost, pParent);
}

// Each call replaces the core, so pointers obtained from the earlier one, such as the array from
// GetInputVars, are no longer valid afterwards.
int CWrapSpotCore::Create(CFile* pFile, ISpotCoreManager* pHost, CWnd* pParent) {
  if (m_pCore != nullptr) {
    m_pCore->End();
    delete m_pCore;
  }
  // Kept even when loading fails, so that the destructor frees it.
  m_pCore = new CSpotCoreManager;
  return m_pCore->Load(pFile, pHost, pParent);
}

int CWrapSpotCore::Run(int nMode) { return m_pCore != nullptr ? m_pCore->Run(nMode) : 0; }

int CWrapSpotCore::RcvData(void* pReply) {
  // The cast is unchecked: the caller must pass a SPOT_DATA_RCV. RcvUpdate and Notify rely on
  // their own record types in the same way.
  return m_pCore != nullptr ? m_pCore->RcvData(static_cast<SPOT_DATA_RCV*>(pReply)) : 0;
}

int CWrapSpotCore::RcvUpdate(void* pUpdate) {
  return m_pCore != nullptr ? m_pCore->RcvUpdate(static_cast<SPOT_UPDATE_RCV*>(pUpdate)) : 0;
}

int CWrapSpotCore::Notify(void* pNotice) {
  return m_pCore != nullptr ? m_pCore->Notify(static_cast<SPOT_NOTIFY*>(pNotice)) : 0;
}

void CWrapSpotCore::OnUpdateAccount(CString strFirst, CString strSecond, CString strThird, long nValue) {
  if (m_pCore != nullptr) m_pCore->OnUpdateAccount(strFirst, strSecond, strThird, nValue);
}

// The form without a first text; it goes through the longer overload with an empty one, so the
// check for a core stays in one place.
void CWrapSpotCore::OnUpdateAccount(CString strSecond, CString strThird, long nValue) {
  OnUpdateAccount(CString(), strSecond, strThird, nValue);
}

void CWrapSpotCore::OnRcvItemSearch(CStringArray* pCodes, int nFlag, CString strText) {
  if (m_pCore != nullptr) m_pCore->OnRcvItemSearch(pCodes, nFlag, strText);
}

void CWrapSpotCore::OnImportSignal(CString strA, bool bB, CString strC, int nD, double dE, CString strF) {
  if (m_pCore != nullptr) m_pCore->OnImportSignal(strA, bB, strC, nD, dE, strF);
}

void CWrapSpotCore::Pause() {
  if (m_pCore != nullptr) m_pCore->Pause();
}

void CWrapSpotCore::Play() {
  if (m_pCore != nullptr) m_pCore->Resume();
}

// Without a core the answer is 0, the same as for a core that is not paused.
int CWrapSpotCore::IsPaused() { return m_pCore != nullptr ? m_pCore->IsPaused() : 0; }

int CWrapSpotCore::GetRunState() { return m_pCore != nullptr ? m_pCore->GetRunState() : kRunWaiting; }

CString CWrapSpotCore::GetRunProblem(int* pnLine) {
  // The line is written even without a core, so the caller's variable never keeps a stale number;
  // a null pnLine skips it.
  if (pnLine != nullptr) *pnLine = m_pCore != nullptr ? m_pCore->GetRunProblemLine() : 0;
  return m_pCore != nullptr ? m_pCore->GetRunProblem() : CString();
}

void CWrapSpotCore::GetStocks(CStringArray& arStocks) {
  if (m_pCore == nullptr) return;
  CStringArray names;
  for (INT_PTR i = 0; i < m_pCore->GetObjects().GetSize(); ++i) {
    CScriptObject* object = ObjectAt(m_pCore, i);
    // The kind decides the cast, since static_cast does not verify the object's class.
    if (object->GetKind() == autoshared::SPOT_OBJECT_MARKETDATA)
      names.Add(static_cast<CScriptStock*>(object)->GetItemName());
    else if (object->GetKind() == autoshared::SPOT_OBJECT_MARKETDATAFX)
      names.Add(static_cast<CScriptFX*>(object)->GetItemName());
  }
  // Sorted by the system locale with width ignored, each name once.
  auto compare = [](const CString& a, const CString& b) {
    // CompareString answers 1, 2 or 3, so taking away CSTR_EQUAL (2) gives -1, 0 or 1. A failed
    // call answers 0 and becomes -2, which counts as less.
    return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, -1, b, -1) - CSTR_EQUAL;
  };
  CStringArray sorted;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    INT_PTR at = 0;
    while (at < sorted.GetSize() && compare(sorted[at], names[i]) < 0) ++at;
    // Names equal under this comparison count as one, and the first spelling met stays. B, A, B
    // gives B, then A, B; the second B stops at position 1, compares equal and is skipped.
    if (at < sorted.GetSize() && compare(sorted[at], names[i]) == 0) continue;
    sorted.InsertAt(at, names[i]);
  }
  // Appended after what the caller's array already holds; the sorting and the removal of repeats
  // cover only the names added here.
  arStocks.Append(sorted);
}

void CWrapSpotCore::GetAccounts(CStringArray& arAccounts) {
  if (m_pCore == nullptr) return;
  const CPtrArray& accounts = m_pCore->GetAccounts();
  for (INT_PTR i = 0; i < accounts.GetSize(); ++i) {
    const auto* item = static_cast<const SPOT_ACCOUNT_ITEM*>(accounts.GetAt(i));
    // Trims a copy, so the core's own account name keeps its trailing blanks.
    CString name = *item->pAccountName;
    name.TrimRight();
    if (item->pDisplayAccountNumber->IsEmpty()) continue;
    arAccounts.Add(*item->pDisplayAccountNumber + " " + name);
  }
}

void CWrapSpotCore::GetAccounts(CPtrArray& arAccounts) {
  // Copy replaces the caller's contents, unlike the text overload, which adds to them. Only the
  // pointers are copied, so the items are shared with the core.
  if (m_pCore != nullptr) arAccounts.Copy(m_pCore->GetAccounts());
}

void CWrapSpotCore::GetOptions(CStringArray& arOptions) {
  if (m_pCore == nullptr) return;
  for (INT_PTR i = 0; i < m_pCore->GetObjects().GetSize(); ++i)
    if (ObjectAt(m_pCore, i)->GetKind() == autoshared::SPOT_OBJECT_OPTION)
      arOptions.Add(static_cast<CScriptOption*>(ObjectAt(m_pCore, i))->GetCode());
}

void CWrapSpotCore::GetOptions(CPtrArray& arOptions) {
  if (m_pCore == nullptr) return;
  for (INT_PTR i = 0; i < m_pCore->GetObjects().GetSize(); ++i)
    if (ObjectAt(m_pCore, i)->GetKind() == autoshared::SPOT_OBJECT_OPTION)
      arOptions.Add(static_cast<CScriptOption*>(ObjectAt(m_pCore, i))->GetOptionGoods());
}

// Gives out the core's own array, not a copy: changes reach the core, and the pointer lasts only
// as long as that core.
CPtrArray* CWrapSpotCore::GetInputVars() { return m_pCore != nullptr ? &m_pCore->GetInputVars() : nullptr; }

void CWrapSpotCore::SetISpotOptionInfo(CString strUnderlying, void* pInfo) {
  if (m_pCore == nullptr) return;
  for (INT_PTR i = 0; i < m_pCore->GetObjects().GetSize(); ++i) {
    CScriptObject* object = ObjectAt(m_pCore, i);
    if (object->GetKind() != autoshared::SPOT_OBJECT_OPTION) continue;
    auto* option = static_cast<CScriptOption*>(object);
    // Only the first option whose code matches gets the info; when none matches, nothing changes.
    if (option->GetCode() == strUnderlying) {
      option->SetOptionInfo(pInfo);
      return;
    }
  }
}

// Stores the pointer as given and never frees it, so the object must outlive its use through
// GetIAccountInfo.
void CWrapSpotCore::SetIAccountInfo(ISpotAccountInfo* pInfo) { g_pAccountInfo = pInfo; }

ISpotAccountInfo* CWrapSpotCore::GetIAccountInfo() { return g_pAccountInfo; }

void CWrapSpotCore::LeaveScript() { autoengine::LeaveEngineRuntime(); }
