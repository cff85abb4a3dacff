// CBaseAutoTREntity: a real-time TR. Its records go to the controls that accept the
// record's symbol, the symbol found among the codes the screen's replies showed.
#include <algorithm>
#include <cstring>

#include "formparts/dataunits.h"
#include "formrunner/tr.h"
#include "tr/codecs.h"

using formparts::CDataCTRLMan;

namespace {

// The symbol a control took a record with (a grid's own record of the row), else the one found.
CODE_PARAM* TakenSymbol(CIFControl* pControl, CODE_PARAM* pFound) {
  const CODE_PARAM* taken = pControl->GetCodeRecord();
  return taken != nullptr ? const_cast<CODE_PARAM*>(taken) : pFound;
}

}  // namespace

CBaseAutoTREntity::CBaseAutoTREntity(_IFTRScreen* pScreen) : CBaseTREntity(pScreen) {}

CBaseAutoTREntity::~CBaseAutoTREntity() = default;

BOOL CBaseAutoTREntity::RegisterControl(CIFControl* pControl) {
  if (pControl == nullptr || !m_bUsable) return FALSE;
  bool matched = false;
  auto bind = [&](_IFData* binding, bool bTestID) {
    if (bTestID && binding->GetRcvDID() == 0) return;
    if (BindList(m_replyItems, binding, binding->GetRcvDID(), true)) matched = true;
  };
  if (_IFData* own = pControl->GetIFData()) bind(own, true);
  for (int i = 0; i < formrunner::kMaxBindings; ++i) {
    _IFData* sub = pControl->GetSubIFData(i);
    if (sub == nullptr) break;
    bind(sub, true);
  }
  for (int i = 0; i < formrunner::kMaxBindings; ++i) {
    _IFData* updn = pControl->GetUpdnIFData(i);
    if (updn == nullptr) break;
    bind(updn, false);
  }
  if (matched && std::find(m_registered.begin(), m_registered.end(), pControl) == m_registered.end())
    m_registered.push_back(pControl);
  return FALSE;
}

BOOL CBaseAutoTREntity::MatchItem(TR_ITEM* pField, long nDataIndex, BOOL bUpDnMode) {
  return pField->nID == nDataIndex || (bUpDnMode && CDataCTRLMan::IsUPDNUnit(pField->wPerUnit));
}

void CBaseAutoTREntity::SetConverter(TR_ITEM* pField, BOOL) { pField->nConverter = formrunner::kConvertRealtime; }

int CBaseAutoTREntity::KeyItemIndex(int nUpdateCol) const {
  for (size_t i = 0; i < m_replyItems.size(); ++i)
    if (m_replyItems[i]->nID == nUpdateCol) return static_cast<int>(i);
  // A symbol key the reply names in a field of its own (exchange and code together, say)
  // while the push carries the code alone: the record's code field keys the rows.
  const CEgMainDataMananger::Entry* key = CEgMainDataMananger::Instance().Find(nUpdateCol);
  if (key == nullptr || !CDataCTRLMan::IsCodeUnit(key->wPerUnit) || m_pReplyCodeField == nullptr) return -1;
  for (size_t i = 0; i < m_replyItems.size(); ++i)
    if (m_replyItems[i] == m_pReplyCodeField) return static_cast<int>(i);
  return -1;
}

int CBaseAutoTREntity::PrepareSpread() {
  m_accepting.clear();
  m_pCurrentParam = nullptr;
  if (m_pScreen != nullptr && m_pScreen->FireNotifyAutoUpdate(m_nTRNumber) == 1) return 1;

  // The record's code and the symbol of the first reply code that names it whole.
  CString code;
  CODE_PARAM* symbol = nullptr;
  if (m_nCodeOffset >= 0 && m_pReplyCodeField != nullptr && InCurrentData(m_nCodeOffset, m_pReplyCodeField->nSize)) {
    const char* at = reinterpret_cast<const char*>(m_pCurrentData + m_nCodeOffset);
    const int size = m_pReplyCodeField->nSize;
    code = formrunner::DecodeBytes(*m_pReplyCodeField, m_pCurrentData + m_nCodeOffset, nullptr, false, true);
    if (m_pTRManager != nullptr && !code.IsEmpty()) {
      for (CBaseTREntity* entity : m_pTRManager->GetEntities()) {
        for (CODE_PARAM* param : entity->GetCodeParams()) {
          if (formrunner::CodeMatchesKey(at, size, reinterpret_cast<const char*>(param))) {
            symbol = param;
            break;
          }
        }
        if (symbol != nullptr) break;
      }
    }
  }

  for (CIFControl* control : m_registered) {
    int index = control->GetAutoItemIndex();
    if (index == -1) {
      if (control->GetUpdateCol() <= 0) {
        if (control->OnRealData(CString(), code, symbol, m_nTRNumber)) {
          m_pCurrentParam = TakenSymbol(control, symbol);
          m_accepting.push_back(control);
        }
        continue;
      }
      index = KeyItemIndex(control->GetUpdateCol());
      control->SetAutoItemIndex(index);
    }
    if (index >= 0) {
      CString value;
      GetValueAt(&value, index, m_replyItems, symbol);
      if (control->OnRealData(value, code, symbol, m_nTRNumber)) {
        m_pCurrentParam = TakenSymbol(control, symbol);
        m_accepting.push_back(control);
      }
    }
  }
  return 0;
}

void CBaseAutoTREntity::SetItemValue(CString strValue, _IFData* pBinding, int, const CODE_PARAM* pSymbol) {
  CIFControl* owner = pBinding->GetOwner();
  const int row = owner != nullptr ? owner->GetAutoRow() : -1;
  if (row < 0) return;
  pBinding->SetRealData(strValue, row, pSymbol);
}

void CBaseAutoTREntity::SetItemColor(COLORREF clr, _IFData* pBinding, int) {
  CIFControl* owner = pBinding->GetOwner();
  const int row = owner != nullptr ? owner->GetAutoRow() : -1;
  if (row < 0) return;
  pBinding->SetDataColor(clr, row);
}

CString* CBaseAutoTREntity::GetValueCounted(CString* pOut, int nIndex, TR_ITEM_LIST& items,
                                            const CODE_PARAM* pSymbol) {
  return GetValueAt(pOut, nIndex, items, pSymbol);
}

int CBaseAutoTREntity::SpreadItems(const BYTE* pData, int nLength, TR_ITEM_LIST& items, CODE_PARAM** ppSymbol,
                                   int nRow, _IFData* pCountBinding) {
  ++m_nSpreadDepth;
  const int result = CBaseTREntity::SpreadItems(pData, nLength, items, ppSymbol, nRow, pCountBinding);
  --m_nSpreadDepth;
  if (m_nSpreadDepth == 0)
    for (CIFControl* control : m_accepting) control->AfterSetData(control->GetAutoRow(), TRUE, m_nTRNumber);
  return result;
}

CODE_PARAM* CBaseAutoTREntity::LookupCode(const char*, int, _IFData*, BOOL* pbMade, BOOL) {
  *pbMade = FALSE;
  return m_pCurrentParam;
}

BOOL CBaseAutoTREntity::ProcessIfNewKey(const BYTE* pRecord, int nLength) {
  if (m_nCodeOffset < 0 || m_pReplyCodeField == nullptr) return FALSE;
  if (pRecord == nullptr || m_nCodeOffset > nLength - m_pReplyCodeField->nSize)
    return ProcessReply(pRecord, nLength) > 0;
  char key[formrunner::kSymbolKeyLength];
  formrunner::MakeSymbolKey(reinterpret_cast<const char*>(pRecord + m_nCodeOffset), m_pReplyCodeField->nSize, key);
  if (!m_seenKeys.insert(std::string(key, sizeof key)).second) return FALSE;
  return ProcessReply(pRecord, nLength) > 0;
}
