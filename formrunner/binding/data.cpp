// The plain binding and the order price control's price binding.
#include "formparts/baseobject.h"
#include "formrunner/binding.h"

_IFData::_IFData(CIFControl* pOwner) : m_pOwner(pOwner), m_pBaseObject(nullptr) {}

_IFData::~_IFData() = default;

BOOL _IFData::SetRcvData(CString strValue, int /*nRow*/, const CODE_PARAM* /*pSymbol*/) {
  return m_pOwner != nullptr ? m_pOwner->SetText(strValue) : FALSE;
}

BOOL _IFData::SetRealData(CString strValue, int nRow, const CODE_PARAM* pSymbol) {
  return _IFData::SetRcvData(strValue, nRow, pSymbol);
}

CString* _IFData::GetReqData(CString* pOut, int /*nRecord*/, int nFieldType, int nFieldSize, BOOL bNext) {
  if (m_pOwner == nullptr) {
    if (pOut != nullptr) pOut->Empty();
    return pOut;
  }
  return m_pOwner->GetText(pOut, nFieldType, nFieldSize, bNext);
}

LONG _IFData::GetReqDID() { return m_pBaseObject != nullptr ? m_pBaseObject->GetREQDID() : 0; }

LONG _IFData::GetReqDataIndex() { return m_pBaseObject != nullptr ? m_pBaseObject->GetREQDataIndex() : -1; }

LONG _IFData::GetRcvDID() { return m_pBaseObject != nullptr ? m_pBaseObject->GetRCVDID() : 0; }

LONG _IFData::GetRcvDataIndex() { return m_pBaseObject != nullptr ? m_pBaseObject->GetRCVDataIndex() : -1; }

int _IFData::OnRcvLoopData(int /*nTRNumber*/, int /*nRow*/, int /*nRecord*/) { return 0; }

void _IFData::SetDataColor(COLORREF clr, int /*nRow*/) {
  if (m_pBaseObject != nullptr) m_pBaseObject->SetTextColor(clr);
}

int _IFData::GetRowOffset() { return 0; }

void _IFData::SetRowCodeRecord(const CODE_PARAM* /*pSymbol*/, int /*nRow*/) {}

CString* _IFData::GetAutoCodes(CString* pOut, BOOL /*bKeep*/) {
  if (pOut != nullptr) pOut->Empty();
  return pOut;
}

void* _IFData::GetAutoKeyList() { return nullptr; }

BOOL _IFData::IsUpDnMode() { return m_pOwner != nullptr ? m_pOwner->IsUpDnMode() : FALSE; }

void _IFData::EnableControl(BOOL bEnable) {
  if (m_pOwner != nullptr) m_pOwner->EnableControl(bEnable);
}

void _IFData::SetNextMode(BOOL /*bNext*/) {}

void _IFData::AfterSetData(int nRow, BOOL bRealTime, int nTRNumber) {
  if (m_pOwner != nullptr) m_pOwner->AfterSetData(nRow, bRealTime, nTRNumber);
}

void _IFData::SetData(CString strValue) {
  if (m_pOwner != nullptr) m_pOwner->SetValue(strValue);
}

IFPriceDataEX::IFPriceDataEX(CIFPriceControl* pOwner) : _IFData(pOwner) {}

CString* IFPriceDataEX::GetReqData(CString* pOut, int /*nRecord*/, int /*nFieldType*/, int /*nFieldSize*/,
                                   BOOL /*bNext*/) {
  if (pOut == nullptr) return nullptr;
  pOut->Empty();
  auto* owner = static_cast<CIFPriceControl*>(m_pOwner);
  CWnd* wnd = owner != nullptr ? owner->GetControlWnd() : nullptr;
  if (wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd())) pOut->Format("%d", static_cast<int>(owner->GetCurrentPrice()));
  return pOut;
}

LONG IFPriceDataEX::GetReqDataIndex() {
  return m_pBaseObject != nullptr ? m_pBaseObject->GetSPREQDataIndex() : -1;
}
