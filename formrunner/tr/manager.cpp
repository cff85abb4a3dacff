// CBaseTRManager: a screen's TR entities, its requests, replies, real-time records and the
// host's real-time registration.
#include <cstring>
#include <vector>

#include "formparts/baseobject.h"
#include "formrunner/tr.h"

namespace {

std::vector<CString> SplitKeys(const CString& strKeys) {
  std::vector<CString> keys;
  const int count = strKeys.GetLength() / formrunner::kSymbolKeyEntry;
  keys.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    keys.push_back(strKeys.Mid(i * formrunner::kSymbolKeyEntry, formrunner::kSymbolKeyEntry));
  return keys;
}

CString JoinKeys(const std::vector<CString>& keys) {
  CString text;
  for (const CString& key : keys) text += key;
  return text;
}

}  // namespace

CBaseTRManager::CBaseTRManager(_IFTRScreen* pScreen) : m_pScreen(pScreen) {}

CBaseTRManager::~CBaseTRManager() {
  StopRealtimeThread();
  for (CBaseTREntity* entity : m_entities) delete entity;
  for (CBaseAutoTREntity* entity : m_autoEntities) delete entity;
  m_entities.clear();
  m_autoEntities.clear();
}

void CBaseTRManager::ShowStatus(const CString& strText) {
  if (m_pScreen != nullptr && m_pScreen->IsStatusHeld()) return;
  _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
  if (host != nullptr) host->OnSetBaseFormStringtoStatusBar(strText);
}

// ---- Entities --------------------------------------------------------------------------------

CBaseTREntity* CBaseTRManager::FindEntity(int nTRNumber) const {
  for (CBaseTREntity* entity : m_entities)
    if (entity->GetTRNumber() == nTRNumber) return entity;
  for (CBaseAutoTREntity* entity : m_autoEntities)
    if (entity->GetTRNumber() == nTRNumber) return entity;
  return nullptr;
}

CBaseAutoTREntity* CBaseTRManager::FindAutoEntity(int nTRNumber) const {
  for (CBaseAutoTREntity* entity : m_autoEntities)
    if (entity->GetTRNumber() == nTRNumber) return entity;
  // The first quote after a registration comes as its own kind; the quote TR takes it.
  if (nTRNumber == formrunner::kRealtimeFirstQuoteTR) return FindAutoEntity(formrunner::kRealtimeQuoteTR);
  return nullptr;
}

void CBaseTRManager::AddAutoTR(int nTRNumber) {
  for (CBaseAutoTREntity* entity : m_autoEntities)
    if (entity->GetTRNumber() == nTRNumber) return;
  auto* entity = new CBaseAutoTREntity(m_pScreen);
  entity->LoadTRTable(nTRNumber);
  entity->SetTRManager(this);
  m_autoEntities.push_back(entity);
  if (entity->IsUsable()) m_dwKindMask |= formrunner::RealtimeKindBits(entity->GetTransmission());
}

CBaseTREntity* CBaseTRManager::AddControl(CIFControl* pControl) {
  if (pControl == nullptr) return nullptr;
  formparts::CBaseObject* object = pControl->GetBaseObject();
  const int trNumber = object != nullptr ? object->GetTRID() : 0;
  if (trNumber <= 0) return nullptr;
  CBaseTREntity* found = nullptr;
  for (CBaseTREntity* entity : m_entities) {
    if (entity->GetTRNumber() == trNumber) {
      found = entity;
      break;
    }
  }
  if (found == nullptr) {
    found = new CBaseTREntity(m_pScreen);
    found->LoadTRTable(trNumber);
    found->SetTRManager(this);
    m_entities.push_back(found);
  }
  found->RegisterControl(pControl);
  for (CBaseAutoTREntity* entity : m_autoEntities) entity->RegisterControl(pControl);
  return found;
}

// ---- Requests and replies --------------------------------------------------------------------

int CBaseTRManager::SendRequest(CBaseTREntity* pEntity, BOOL bNext, BOOL bQuiet) {
  if (pEntity == nullptr || pEntity->IsWaiting() || !pEntity->IsUsable()) return 0;
  int length = 0;
  BYTE* packet = nullptr;
  try {
    packet = pEntity->BuildRequest(&length, bNext);
  } catch (const CQVException& error) {
    if (!bQuiet && !error.GetMessage().IsEmpty()) ShowStatus(error.GetMessage());
    if (pEntity->GetReplyLength() > 0) {
      pEntity->SetWaiting(FALSE);
      pEntity->EnableBindings(TRUE, pEntity->GetRequestItems());
    }
    return 0;
  }
  formrunner::TR_REQUEST_RECORD record;
  record.nTrCode = pEntity->GetTransmission();
  record.nLength = packet != nullptr ? length : 0;
  record.nType = pEntity->GetType();
  record.nServer = pEntity->GetServer();
  record.nEncryption = pEntity->GetEncryption();
  record.pData = packet;
  _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
  const int answer = host != nullptr
                         ? host->OnSetBaseFormReqData(m_pScreen->GetTRHostScreen(), reinterpret_cast<BYTE*>(&record), 0)
                         : 0;
  if (packet != nullptr) {
    std::memset(packet, 0, static_cast<size_t>(length));  // it may hold a password
    delete[] packet;
  }
  if (answer != 0 && pEntity->GetReplyLength() > 0) {
    pEntity->SetWaiting(TRUE);
    return answer;
  }
  pEntity->SetWaiting(FALSE);
  pEntity->EnableBindings(TRUE, pEntity->GetRequestItems());
  ShowStatus(CString());
  return answer;
}

int CBaseTRManager::SendRequestByTR(int nTRNumber, BOOL bNext) {
  for (CBaseTREntity* entity : m_entities)
    if (entity->GetTRNumber() == nTRNumber) return SendRequest(entity, bNext, FALSE);
  return 0;
}

BOOL CBaseTRManager::ReceiveData(int nTrCode, const BYTE* pData, int nLength, BOOL bContinuation) {
  CBaseTREntity* entity = nullptr;
  for (CBaseTREntity* candidate : m_entities) {
    if (candidate->GetTransmission() == nTrCode) {
      entity = candidate;
      break;
    }
  }
  if (entity == nullptr || bContinuation == 1) {
    if (m_pScreen != nullptr) m_pScreen->FireRawData(nTrCode, const_cast<BYTE*>(pData), nLength);
    return TRUE;
  }
  // Pushes waiting from before the reply are of the old state.
  if (m_pThread != nullptr) {
    m_pThread->SetRunning(FALSE);
    m_pThread->ClearQueue();
  }
  const CString oldKeys = entity->CollectAutoCodes(FALSE);
  entity->SetWaiting(FALSE);
  entity->EnableBindings(TRUE, entity->GetRequestItems());
  const int spread = entity->ProcessReply(pData, nLength);
  if (!m_autoEntities.empty()) UpdateRegistration(entity->CollectAutoCodes(TRUE), oldKeys, 0, 0);
  if (m_pThread != nullptr) m_pThread->SetRunning(TRUE);
  return spread > 0;
}

// ---- Real-time records -----------------------------------------------------------------------

BOOL CBaseTRManager::ReceiveAutoRecord(const formrunner::AUTO_RCV_INFO* pHead, int nLength) {
  if (pHead == nullptr) return FALSE;
  CBaseAutoTREntity* entity = FindAutoEntity(pHead->nTRNumber);
  if (entity == nullptr) return FALSE;
  const BOOL spread = entity->ProcessReply(pHead->pData, nLength) > 0;
  if (spread && m_pScreen != nullptr) m_pScreen->RedrawChangedObjects();
  return spread;
}

BOOL CBaseTRManager::ReceivePush(const formrunner::AUTO_RCV_INFO* pHead, int nLength) {
  if (pHead == nullptr) return FALSE;
  if (m_pThread != nullptr)
    return FindAutoEntity(pHead->nTRNumber) != nullptr && m_pThread->QueueRecord(pHead, nLength);
  return ReceiveAutoRecord(pHead, nLength);
}

void CBaseTRManager::ProcessQueuedRecords(std::vector<CRealDataThread::Record*>& records) {
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    CRealDataThread::Record* record = *it;
    // A screen closed by a handler during the batch: the rest is only freed.
    CBaseAutoTREntity* entity = m_bClosed ? nullptr : FindAutoEntity(record->head.nTRNumber);
    if (entity != nullptr && entity->ProcessIfNewKey(record->data.data(), static_cast<int>(record->data.size())) &&
        m_pScreen != nullptr)
      m_pScreen->RedrawChangedObjects();
    delete record;
    *it = nullptr;
  }
  records.clear();
  for (CBaseAutoTREntity* entity : m_autoEntities) entity->ClearKeys();
}

BOOL CBaseTRManager::StartRealtimeThread(HWND hTarget, int nWaitMs) {
  if (m_pThread != nullptr) return TRUE;
  m_bClosed = FALSE;
  auto* thread = new CRealDataThread(hTarget, nWaitMs);
  thread->SetRunning(TRUE);
  if (!thread->Start()) {
    thread->Stop();
    return FALSE;
  }
  m_pThread = thread;
  return TRUE;
}

void CBaseTRManager::StopRealtimeThread(HANDLE hEnded) {
  m_bClosed = TRUE;
  if (m_pThread == nullptr) {
    if (hEnded != nullptr) ::SetEvent(hEnded);
    return;
  }
  CRealDataThread* thread = m_pThread;
  m_pThread = nullptr;
  thread->Stop(hEnded);
}

LRESULT CBaseTRManager::OnRealDataReady() {
  if (::InSendMessage()) ::ReplyMessage(0);
  if (m_bDelivering || m_pThread == nullptr) return 0;
  m_bDelivering = TRUE;
  std::vector<CRealDataThread::Record*> records;
  m_pThread->TakeRecords(records);
  ProcessQueuedRecords(records);
  m_bDelivering = FALSE;
  return 0;
}

// ---- Reads for the Screen object ---------------------------------------------------------------

CString* CBaseTRManager::GetTRData(CString* pOut, int nTRNumber, int nIndex, const CODE_PARAM* pSymbol) {
  pOut->Empty();
  for (CBaseTREntity* entity : m_entities)
    if (entity->GetTRNumber() == nTRNumber)
      return entity->GetValueCounted(pOut, nIndex, entity->GetReplyItems(), pSymbol);
  return pOut;
}

CString* CBaseTRManager::GetTRAutoData(CString* pOut, int nTRNumber, int nIndex, const CODE_PARAM* pSymbol) {
  pOut->Empty();
  for (CBaseAutoTREntity* entity : m_autoEntities)
    if (entity->GetTRNumber() == nTRNumber) return entity->GetValueAt(pOut, nIndex, entity->GetReplyItems(), pSymbol);
  return pOut;
}

CString* CBaseTRManager::GetTRLoopData(CString* pOut, int nTRNumber, int nGroup, int nRecord, int nIndex,
                                       const CODE_PARAM* pSymbol) {
  pOut->Empty();
  for (CBaseTREntity* entity : m_entities)
    if (entity->GetTRNumber() == nTRNumber)
      return entity->GetLoopValue(pOut, nGroup, nRecord, nIndex, entity->GetReplyItems(), pSymbol);
  return pOut;
}

BOOL CBaseTRManager::SetCode(const char* lpszCode) {
  BOOL taken = FALSE;
  for (CBaseTREntity* entity : m_entities) {
    if (!entity->SetRequestCode(lpszCode)) continue;
    taken = TRUE;
    SendRequest(entity, FALSE, FALSE);
  }
  return taken;
}

std::vector<formrunner::TrByteRange> CBaseTRManager::PasswordRangesOf(int nTrCode) const {
  for (CBaseTREntity* entity : m_entities)
    if (entity->GetTransmission() == nTrCode) return entity->GetPasswordRanges();
  return {};
}

// ---- Registration ---------------------------------------------------------------------------------

void CBaseTRManager::UpdateRegistration(CString strNewKeys, CString strOldKeys, int nCodeListTR, int nTRNumber) {
  if (strNewKeys.IsEmpty() && strOldKeys.IsEmpty()) return;
  std::vector<CString> oldOnly = SplitKeys(strOldKeys);
  std::vector<CString> newOnly;
  for (const CString& key : SplitKeys(strNewKeys)) {
    bool found = false;
    for (auto it = oldOnly.begin(); it != oldOnly.end(); ++it) {
      if (it->CompareNoCase(key) == 0) {
        oldOnly.erase(it);
        found = true;
        break;
      }
    }
    if (!found) newOnly.push_back(key);
  }
  RegisterRealtime(JoinKeys(oldOnly), FALSE);
  if (nTRNumber >= 1) {
    _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
    for (CBaseTREntity* entity : m_entities) {
      if (entity->GetTRNumber() != nTRNumber) continue;
      if (host != nullptr)
        host->OnSetBaseFormDataCodeList(m_pScreen->GetTRHostScreen(), strNewKeys, entity->GetServer(), nCodeListTR);
      break;
    }
  }
  RegisterRealtime(JoinKeys(newOnly), TRUE);
}

void CBaseTRManager::RegisterRealtime(CString strKeys, BOOL bOn) {
  // Without a real-time TR there is no server to register with: the keys are dropped.
  if (m_autoEntities.empty()) return;
  const int count = strKeys.GetLength() / formrunner::kSymbolKeyEntry;
  if (count == 0) return;
  _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
  if (host == nullptr) return;
  std::vector<BYTE> entries(static_cast<size_t>(count) * formrunner::kRealtimeEntryLength);
  const DWORD mask = m_dwKindMask;
  for (int i = 0; i < count; ++i) {
    BYTE* entry = entries.data() + static_cast<size_t>(i) * formrunner::kRealtimeEntryLength;
    std::memcpy(entry, strKeys.GetString() + i * formrunner::kSymbolKeyEntry, formrunner::kSymbolKeyEntry);
    for (int b = 0; b < 4; ++b) entry[formrunner::kSymbolKeyEntry + b] = static_cast<BYTE>((mask >> (8 * b)) & 0xFF);
  }
  formrunner::TR_REALTIME_RECORD record;
  record.nOn = bOn ? 1 : 0;
  record.nCount = count;
  record.pEntries = entries.data();
  host->OnSetBaseFormReqUpdate(m_pScreen->GetTRHostScreen(), reinterpret_cast<BYTE*>(&record),
                               m_autoEntities.front()->GetServer());
}

void CBaseTRManager::UnregisterAll() {
  if (m_autoEntities.empty()) return;
  CString keys;
  for (CBaseTREntity* entity : m_entities) keys += entity->CollectAutoCodes(FALSE);
  RegisterRealtime(keys, FALSE);
}
