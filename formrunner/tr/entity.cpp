// CBaseTREntity: binding controls to a TR's fields, building its requests and spreading
// its replies. Every read of a packet or reply stays inside its length.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "formparts/accountinputs.h"
#include "formparts/baseobject.h"
#include "formparts/dataunits.h"
#include "formparts/orderinputs.h"
#include "formparts/textobjects.h"
#include "formrunner/tr.h"
#include "tr/codecs.h"

using formparts::CDataCTRLMan;

namespace {

// A request whose writing would pass its packet's length.
struct PacketOverflow {};

// Keeps the current data of an outer spreading across a request built or a reply spread
// from inside its script events.
class CurrentDataKeeper {
 public:
  CurrentDataKeeper(const BYTE*& pData, int& nLength)
      : m_pData(pData), m_nLength(nLength), m_pSaved(pData), m_nSaved(nLength) {}
  ~CurrentDataKeeper() {
    m_pData = m_pSaved;
    m_nLength = m_nSaved;
  }
  CurrentDataKeeper(const CurrentDataKeeper&) = delete;
  CurrentDataKeeper& operator=(const CurrentDataKeeper&) = delete;

 private:
  const BYTE*& m_pData;
  int& m_nLength;
  const BYTE* m_pSaved;
  int m_nSaved;
};

// Whether a binding's text comes from a password input.
bool IsPasswordInput(_IFData* pBinding) {
  formparts::CBaseObject* object = pBinding->GetBaseObject();
  if (object == nullptr) return false;
  if (dynamic_cast<formparts::CBasePassWord*>(object) != nullptr) return true;
  auto* edit = dynamic_cast<formparts::CBaseEdit*>(object);
  return edit != nullptr && edit->GetDSPKind() == 3;
}

template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

CBaseTREntity::CBaseTREntity(_IFTRScreen* pScreen) : m_pScreen(pScreen) {}

CBaseTREntity::~CBaseTREntity() {
  ClearTable();
  FreeCodeParams(m_codeParams);
  FreeCodeParams(m_rowParams);
  FreeCodeParams(m_oldRowParams);
}

void CBaseTREntity::FreeCodeParams(std::vector<CODE_PARAM*>& params) {
  for (CODE_PARAM* param : params) {
    CScriptHandles::Instance().Forget(param);
    delete param;
  }
  params.clear();
}

// ---- Binding ----------------------------------------------------------------------------------

BOOL CBaseTREntity::BindList(TR_ITEM_LIST& items, _IFData* pBinding, long nDataIndex, bool bReply) {
  for (TR_ITEM* item : items) {
    if (item->IsGroup()) {
      if (BindList(item->children, pBinding, nDataIndex, bReply)) return TRUE;
      continue;
    }
    if (!MatchItem(item, nDataIndex, pBinding->IsUpDnMode())) continue;
    item->bindings.push_back(pBinding);
    if (bReply && CDataCTRLMan::IsLoopUnit(item->wPerUnit)) AddOnce(m_repeatReceivers, pBinding);
    return TRUE;
  }
  return FALSE;
}

BOOL CBaseTREntity::RegisterControl(CIFControl* pControl) {
  if (pControl == nullptr || !m_bUsable) return TRUE;
  auto bind = [this](_IFData* binding) {
    if (binding->GetReqDID() != 0 && !BindList(m_requestItems, binding, binding->GetReqDataIndex(), false)) return;
    if (binding->GetRcvDID() != 0) BindList(m_replyItems, binding, binding->GetRcvDataIndex(), true);
  };
  if (_IFData* own = pControl->GetIFData()) bind(own);
  for (int i = 0; i < formrunner::kMaxBindings; ++i) {
    _IFData* sub = pControl->GetSubIFData(i);
    if (sub == nullptr) break;
    bind(sub);
  }
  for (int i = 0; i < formrunner::kMaxBindings; ++i) {
    _IFData* updn = pControl->GetUpdnIFData(i);
    if (updn == nullptr) break;
    BindList(m_replyItems, updn, updn->GetRcvDataIndex(), true);
  }
  return TRUE;
}

BOOL CBaseTREntity::MatchItem(TR_ITEM* pField, long nDataIndex, BOOL) { return pField->nUnique == nDataIndex; }

void CBaseTREntity::SetConverter(TR_ITEM* pField, BOOL) {
  pField->nConverter = m_nByteOrder == 1 ? formrunner::kConvertBigEndian : formrunner::kConvertLittleEndian;
}

CString CBaseTREntity::DecodeField(const TR_ITEM* pField, const BYTE* pAt, const CODE_PARAM* pSymbol) const {
  return formrunner::DecodeBytes(*pField, pAt, pSymbol, pField->nConverter == formrunner::kConvertBigEndian,
                                 pField->nConverter == formrunner::kConvertRealtime);
}

// ---- Building a request -------------------------------------------------------------------------

int CBaseTREntity::CountAt(const TR_ITEM* pCountField, const BYTE* pRoot, int nRootLength) const {
  if (pRoot == nullptr || pCountField->nPlace < 0 || pCountField->nSize < 0 ||
      pCountField->nPlace > nRootLength - pCountField->nSize)
    return 0;
  const int count = std::atoi(DecodeField(pCountField, pRoot + pCountField->nPlace, nullptr));
  return count < 0 ? 0 : count;
}

int CBaseTREntity::WriteItems(BYTE* pDest, int nBase, int nLimit, TR_ITEM_LIST& items, int nGroup, int nRecord,
                              BOOL bNext) {
  int p = 0;
  int group = 0;
  for (size_t index = 0; index < items.size(); ++index) {
    TR_ITEM* item = items[index];
    if (item->IsGroup()) {
      const int count = item->pCountField != nullptr ? CountAt(item->pCountField, m_pWriteRoot, nLimit) : 1;
      for (int j = 0; j < count; ++j) {
        const int written = WriteItems(pDest + p, nBase + p, nLimit, item->children, group, j, bNext);
        p += written;
        if (written == 0) break;  // empty records: the rest write nothing either
      }
      ++group;
      continue;
    }
    if (item->nSize > nLimit - (nBase + p)) throw PacketOverflow();
    CString text;
    _IFData* source = nullptr;
    if (bNext || !CDataCTRLMan::IsNextKeyUnit(item->wPerUnit)) {
      for (_IFData* binding : item->bindings) {
        CString value;
        binding->GetReqData(&value, nRecord, item->wType, item->nSize, bNext);
        if (!m_replyItems.empty()) binding->EnableControl(FALSE);
        if (!value.IsEmpty()) {
          text = value;
          source = binding;
          break;
        }
      }
    }
    if (text.IsEmpty()) {
      if (CDataCTRLMan::IsDelayData(item->wPerUnit)) {
        _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
        if (host != nullptr) text = host->OnGetUserInfo(6);
      } else if (m_pScreen != nullptr) {
        text = m_pScreen->FireNotifyReqData(m_nTRNumber, nGroup, nGroup < 0 ? static_cast<int>(index) : nRecord);
      }
    }
    if (!formrunner::EncodeText(*item, text, pDest + p, item->nConverter == formrunner::kConvertBigEndian)) {
      CString message;
      message.Format("TR %d: the value of field %d does not fit its %d characters", m_nTRNumber, item->nID,
                     item->nSize);
      throw CQVException(message);
    }
    item->nPlace = nBase + p;
    if (source != nullptr && item->nSize > 0 && IsPasswordInput(source))
      m_passwordRanges.push_back({nBase + p, item->nSize});
    p += item->nSize;
  }
  return p;
}

void CBaseTREntity::AbandonRequest(BYTE* pPacket) {
  m_bWaiting = FALSE;
  EnableBindings(TRUE, m_requestItems);
  if (pPacket != nullptr) {
    std::memset(pPacket, 0, static_cast<size_t>(m_nCurrentLength > 0 ? m_nCurrentLength : 0));
    delete[] pPacket;
  }
  m_passwordRanges.clear();
  m_pWriteRoot = nullptr;
  m_pCurrentData = nullptr;
  m_nCurrentLength = 0;
}

BYTE* CBaseTREntity::BuildRequest(int* pnLength, BOOL bNext) {
  *pnLength = 0;
  m_passwordRanges.clear();
  if (!m_bUsable) return nullptr;
  CurrentDataKeeper keeper(m_pCurrentData, m_nCurrentLength);
  long long length = 0;
  for (TR_ITEM* item : m_requestItems) {
    if (item->IsGroup() && item->pCountField != nullptr) {
      long long count = 1;
      if (!item->pCountField->bindings.empty()) {
        CString text;
        item->pCountField->bindings.back()->GetReqData(&text, 0, 0, item->nSize, FALSE);
        count = std::atoi(text);
        if (count < 0) count = 0;
      }
      length += count * item->nSize;
    } else {
      length += item->nSize;
    }
    if (length > formrunner::kMaxRequestLength) {
      m_bWaiting = FALSE;
      EnableBindings(TRUE, m_requestItems);
      CString message;
      message.Format("TR %d: the request is longer than %d bytes", m_nTRNumber, formrunner::kMaxRequestLength);
      throw CQVException(message);
    }
  }
  if (length <= 0) return nullptr;
  const int size = static_cast<int>(length);
  BYTE* packet = new (std::nothrow) BYTE[static_cast<size_t>(size) + 1];
  if (packet == nullptr) {
    AbandonRequest(nullptr);
    throw CQVException(CString("The request cannot be built: out of memory"));
  }
  std::memset(packet, ' ', static_cast<size_t>(size));
  packet[size] = 0;
  m_nCurrentLength = size;
  m_pWriteRoot = packet;
  int written = 0;
  try {
    written = WriteItems(packet, 0, size, m_requestItems, -1, 0, bNext);
  } catch (const PacketOverflow&) {
    AbandonRequest(packet);
    CString message;
    message.Format("TR %d: the request's counts do not fit its packet", m_nTRNumber);
    throw CQVException(message);
  } catch (const CQVException&) {
    AbandonRequest(packet);
    throw;
  }
  m_pWriteRoot = nullptr;
  if (written <= 0) {
    AbandonRequest(packet);
    throw CQVException();
  }
  m_pCurrentData = packet;
  int refused = 0;
  try {
    refused = m_pScreen != nullptr ? m_pScreen->FireCheckReqData(m_nTransmission) : 0;
  } catch (const CQVException&) {
    AbandonRequest(packet);
    throw;
  }
  m_pCurrentData = nullptr;
  if (refused != 0) {
    AbandonRequest(packet);
    throw CQVException();
  }
  m_nCurrentLength = 0;
  for (_IFData* binding : m_repeatReceivers) binding->SetNextMode(bNext != 0);
  *pnLength = size;
  return packet;
}

// ---- Spreading a reply --------------------------------------------------------------------------

int CBaseTREntity::PrepareSpread() {
  return m_pScreen != nullptr ? m_pScreen->FireNotifyDataLoad(m_nTRNumber, TRUE) : 0;
}

void CBaseTREntity::SetItemValue(CString strValue, _IFData* pBinding, int nRow, const CODE_PARAM* pSymbol) {
  pBinding->SetRcvData(strValue, nRow, pSymbol);
}

void CBaseTREntity::SetItemColor(COLORREF clr, _IFData* pBinding, int nRow) {
  pBinding->SetDataColor(clr, nRow + pBinding->GetRowOffset());
}

int CBaseTREntity::MeasureItems(const BYTE* pData, int nLength, const TR_ITEM_LIST& items) const {
  int p = 0;
  for (TR_ITEM* item : items) {
    if (item->IsGroup()) {
      const int count = item->pCountField != nullptr ? CountAt(item->pCountField, m_pCurrentData, m_nCurrentLength) : 1;
      for (int j = 0; j < count; ++j) {
        const int size = MeasureItems(pData + p, nLength - p, item->children);
        if (size < 0) return -1;
        if (size == 0) break;
        p += size;
      }
      continue;
    }
    if (item->nSize > nLength - p) return -1;
    item->nPlace = static_cast<int>(pData + p - m_pCurrentData);
    p += item->nSize;
  }
  return p;
}

CODE_PARAM* CBaseTREntity::LookupCode(const char* lpszText, int nLength, _IFData* pCountBinding, BOOL* pbMade,
                                      BOOL bFull) {
  *pbMade = FALSE;
  _IFBaseForm* host = m_pScreen != nullptr ? m_pScreen->GetTRHost() : nullptr;
  if (host == nullptr) return nullptr;
  auto* param = new CODE_PARAM;
  InitCodeParam(param);
  formrunner::MakeSymbolKey(lpszText, nLength, reinterpret_cast<char*>(param));
  if (host->OnGetBaseFormCodeInfo(reinterpret_cast<BYTE*>(param), bFull, m_nServer) == 0) {
    delete param;
    return nullptr;
  }
  *pbMade = TRUE;
  (pCountBinding == nullptr ? m_codeParams : m_rowParams).push_back(param);
  return param;
}

int CBaseTREntity::HeldRecords(const BYTE* pData, int nLength, TR_ITEM_LIST& items, size_t nCountIndex,
                               int nPromised) {
  size_t group = nCountIndex + 1;
  while (group < items.size() && !(items[group]->IsGroup() && items[group]->pCountField == items[nCountIndex])) ++group;
  if (group >= items.size()) return nPromised;
  int p = items[nCountIndex]->nSize;
  for (size_t i = nCountIndex + 1; i < group; ++i) {
    TR_ITEM_LIST one(1, items[i]);
    const int size = MeasureItems(pData + p, nLength - p, one);
    if (size < 0) return 0;
    p += size;
  }
  int held = 0;
  while (held < nPromised) {
    const int size = MeasureItems(pData + p, nLength - p, items[group]->children);
    if (size < 0) break;
    ++held;
    if (size == 0) break;
    p += size;
  }
  return held;
}

int CBaseTREntity::SpreadItems(const BYTE* pData, int nLength, TR_ITEM_LIST& items, CODE_PARAM** ppSymbol, int nRow,
                               _IFData* pCountBinding) {
  int p = 0;
  for (size_t index = 0; index < items.size(); ++index) {
    TR_ITEM* item = items[index];
    if (item->IsGroup()) {
      TR_ITEM* countField = item->pCountField;
      const int count = countField != nullptr ? CountAt(countField, m_pCurrentData, m_nCurrentLength) : 1;
      for (int j = 0; j < count; ++j) {
        const int size = MeasureItems(pData + p, nLength - p, item->children);
        if (size < 0) {
          m_bTruncated = true;
          return -1;
        }
        if (countField == nullptr) {
          if (SpreadItems(pData + p, nLength - p, item->children, ppSymbol, j, nullptr) < 0) return -1;
        } else {
          for (_IFData* binding : countField->bindings) {
            if (binding->OnRcvLoopData(m_nTRNumber, binding->GetRowOffset() + j, j) != 0) continue;
            if (SpreadItems(pData + p, nLength - p, item->children, ppSymbol, j, binding) < 0) return -1;
            if (*ppSymbol != nullptr) AddOnce(m_codeReceivers, binding);
            binding->AfterSetData(binding->GetRowOffset() + j, FALSE, m_nTRNumber);
          }
        }
        p += size;
        if (size == 0) break;
      }
      continue;
    }
    if (item->nSize > nLength - p) {
      m_bTruncated = true;
      return -1;
    }
    const BYTE* at = pData + p;
    item->nPlace = static_cast<int>(at - m_pCurrentData);
    BOOL made = FALSE;
    if (CDataCTRLMan::IsCodeUnit(item->wPerUnit))
      *ppSymbol = LookupCode(reinterpret_cast<const char*>(at), item->nSize, pCountBinding, &made, TRUE);
    else if (CDataCTRLMan::IsShortCodeUnit(item->wPerUnit))
      *ppSymbol = LookupCode(reinterpret_cast<const char*>(at), item->nSize, pCountBinding, &made, FALSE);
    COLORREF color = 0;
    bool hasColor = false;
    if (CDataCTRLMan::IsColorUnit(item->wPerUnit)) {
      const CString text = formrunner::DecodeBytes(*item, at, nullptr, false, false);
      hasColor = CDataCTRLMan::GetColor(text, color) != 0;
    }
    if (!item->bindings.empty()) {
      CString value = DecodeField(item, at, *ppSymbol);
      // A count promises no more records than the reply holds.
      const int promised = std::atoi(value);
      if (promised > 0 && !IsRealtime()) {
        const int held = HeldRecords(pData + p, nLength - p, items, index, promised);
        if (held < promised) value.Format("%d", held);
      }
      for (_IFData* binding : item->bindings) {
        SetItemValue(value, binding, binding->GetRowOffset() + nRow, *ppSymbol);
        if (made && pCountBinding != nullptr) binding->SetRowCodeRecord(*ppSymbol, binding->GetRowOffset() + nRow);
        if (hasColor) SetItemColor(color, binding, nRow);
      }
    }
    p += item->nSize;
  }
  return p;
}

int CBaseTREntity::ProcessReply(const BYTE* pData, int nLength) {
  if (!m_bUsable) return 0;
  if (pData == nullptr || nLength < 0) nLength = 0;
  if (m_nReplyLength > nLength || pData == nullptr) {
    if (m_pScreen != nullptr) m_pScreen->FireNotifyDataLoad(m_nTRNumber, FALSE);
    ResetItems(m_replyItems);
    if (m_pScreen != nullptr) m_pScreen->RedrawChangedObjects();
    return 0;
  }
  CurrentDataKeeper keeper(m_pCurrentData, m_nCurrentLength);
  // Records handed to rows live until the reply after next.
  FreeCodeParams(m_oldRowParams);
  m_oldRowParams.swap(m_rowParams);
  m_pCurrentData = pData;
  m_nCurrentLength = nLength;
  m_bTruncated = false;
  int result = 0;
  if (PrepareSpread() == 0) {
    CODE_PARAM* symbol = nullptr;
    result = SpreadItems(pData, nLength, m_replyItems, &symbol, 0, nullptr);
    if (result < 0) {
      if (!IsRealtime())
        WriteScriptLogF("TR %d: the reply of %d bytes promises more records than it holds; the rest is not shown",
                        m_nTRNumber, nLength);
      result = nLength > 0 ? nLength : 1;
    }
    if (m_pScreen != nullptr) m_pScreen->FireNotifyDataLoadFinished(m_nTRNumber);
  }
  m_pCurrentData = nullptr;
  m_nCurrentLength = 0;
  return result;
}

void CBaseTREntity::ResetItems(TR_ITEM_LIST& items) {
  for (TR_ITEM* item : items) {
    if (item->IsGroup()) continue;
    for (_IFData* binding : item->bindings) {
      binding->SetData(m_strResetText);
      formparts::CBaseObject* object = binding->GetBaseObject();
      SetItemColor(object != nullptr ? object->GetTextColor() : 0, binding, 0);
    }
  }
}

void CBaseTREntity::InitOutput(CString strText, BOOL bRelease) {
  if (bRelease) {
    const CString keys = CollectAutoCodes(FALSE);
    if (m_pTRManager != nullptr) m_pTRManager->RegisterRealtime(keys, FALSE);
  }
  m_strResetText = strText;
  ResetItems(m_replyItems);
  if (m_pScreen != nullptr) m_pScreen->RedrawChangedObjects();
  m_strResetText.Empty();
}

CString CBaseTREntity::CollectAutoCodes(BOOL bKeep) {
  CString keys;
  for (_IFData* binding : m_codeReceivers) {
    CString codes;
    binding->GetAutoCodes(&codes, bKeep);
    keys += codes;
  }
  for (CODE_PARAM* param : m_codeParams)
    keys += CString(reinterpret_cast<const char*>(param), formrunner::kSymbolKeyEntry);
  if (!bKeep) {
    FreeCodeParams(m_codeParams);
    m_codeReceivers.clear();
  }
  return keys;
}

void CBaseTREntity::EnableBindings(BOOL bEnable, TR_ITEM_LIST& items) {
  for (TR_ITEM* item : items) {
    if (item->IsGroup()) {
      if (item->pCountField == nullptr) EnableBindings(bEnable, item->children);
      continue;
    }
    for (_IFData* binding : item->bindings) binding->EnableControl(bEnable);
  }
}

// ---- Reads by index -------------------------------------------------------------------------------

bool CBaseTREntity::InCurrentData(int nOffset, int nSize) const {
  return m_pCurrentData != nullptr && nOffset >= 0 && nSize >= 0 && nOffset <= m_nCurrentLength - nSize;
}

CString* CBaseTREntity::GetValueAt(CString* pOut, int nIndex, TR_ITEM_LIST& items, const CODE_PARAM* pSymbol) {
  pOut->Empty();
  if (m_pCurrentData == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= items.size()) return pOut;
  const TR_ITEM* item = items[static_cast<size_t>(nIndex)];
  if (item->IsGroup() || !InCurrentData(item->nOffset, item->nSize)) return pOut;
  *pOut = DecodeField(item, m_pCurrentData + item->nOffset, pSymbol);
  return pOut;
}

CString* CBaseTREntity::GetValueCounted(CString* pOut, int nIndex, TR_ITEM_LIST& items, const CODE_PARAM* pSymbol) {
  pOut->Empty();
  if (m_pCurrentData == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= items.size()) return pOut;
  long long p = 0;
  for (int i = 0; i < nIndex; ++i) {
    TR_ITEM* item = items[static_cast<size_t>(i)];
    if (item->IsGroup()) {
      const long long count = item->pCountField != nullptr ? item->pCountField->nCount : 1;
      p += item->nSize * count;
    } else {
      if (CDataCTRLMan::IsLoopUnit(item->wPerUnit)) {
        item->nCount = InCurrentData(static_cast<int>(p), item->nSize)
                           ? std::max(0, std::atoi(DecodeField(item, m_pCurrentData + p, nullptr)))
                           : 0;
      }
      p += item->nSize;
    }
    if (p > m_nCurrentLength) return pOut;
  }
  const TR_ITEM* item = items[static_cast<size_t>(nIndex)];
  if (item->IsGroup() || !InCurrentData(static_cast<int>(p), item->nSize)) return pOut;
  *pOut = DecodeField(item, m_pCurrentData + p, pSymbol);
  return pOut;
}

CString* CBaseTREntity::GetLoopValue(CString* pOut, int nGroup, int nRecord, int nIndex, TR_ITEM_LIST& items,
                                     const CODE_PARAM* pSymbol) {
  pOut->Empty();
  if (m_pCurrentData == nullptr) return pOut;
  long long p = 0;
  int group = 0;
  for (TR_ITEM* item : items) {
    if (p > m_nCurrentLength) return pOut;
    if (!item->IsGroup()) {
      if (CDataCTRLMan::IsLoopUnit(item->wPerUnit)) {
        item->nCount = InCurrentData(static_cast<int>(p), item->nSize)
                           ? std::max(0, std::atoi(DecodeField(item, m_pCurrentData + p, nullptr)))
                           : 0;
      }
      p += item->nSize;
      continue;
    }
    const long long count = item->pCountField != nullptr ? item->pCountField->nCount : 1;
    if (group != nGroup) {
      ++group;
      p += item->nSize * count;
      continue;
    }
    if (nRecord < 0 || nRecord >= count || nIndex < 0 || static_cast<size_t>(nIndex) >= item->children.size())
      return pOut;
    long long at = p + static_cast<long long>(nRecord) * item->nSize;
    for (int i = 0; i < nIndex; ++i) at += item->children[static_cast<size_t>(i)]->nSize;
    const TR_ITEM* child = item->children[static_cast<size_t>(nIndex)];
    if (child->IsGroup() || at > m_nCurrentLength || !InCurrentData(static_cast<int>(at), child->nSize)) return pOut;
    *pOut = DecodeField(child, m_pCurrentData + at, pSymbol);
    return pOut;
  }
  return pOut;
}

// ---- Symbols ----------------------------------------------------------------------------------------

CODE_PARAM* CBaseTREntity::FindCodeParam(int nLength, const char* lpszCode) {
  for (CODE_PARAM* param : m_codeParams)
    if (formrunner::CodeMatchesKey(lpszCode, nLength, reinterpret_cast<const char*>(param))) return param;
  return nullptr;
}

BOOL CBaseTREntity::SetRequestCode(const char* lpszCode) {
  if (m_pRequestCodeField == nullptr || lpszCode == nullptr) return FALSE;
  const CString code(lpszCode, static_cast<int>(strnlen(lpszCode, formrunner::kSymbolKeyLength)));
  BOOL taken = FALSE;
  for (_IFData* binding : m_pRequestCodeField->bindings) {
    if (dynamic_cast<formparts::CBaseJongCode*>(binding->GetBaseObject()) == nullptr) continue;
    binding->SetRcvData(code, 0, nullptr);
    taken = TRUE;
  }
  return taken;
}

BOOL CBaseTREntity::ProcessIfNewKey(const BYTE*, int) { return FALSE; }
