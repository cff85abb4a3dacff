// CScreenTRLink: the TR layer's calls into a screen manager, its Screen object and its host.
#include <algorithm>

#include "formparts/baseobject.h"
#include "formrunner/screen.h"
#include "formrunner/grid.h"
#include "formrunner/tr.h"

namespace {

int NumberOf(const _variant_t& value) {
  _variant_t number;
  if (value.vt == VT_EMPTY || FAILED(::VariantChangeType(&number, &value, 0, VT_I4))) return 0;
  return number.lVal;
}

VARIANT Bool(BOOL bValue) {
  VARIANT v;
  v.vt = VT_BOOL;
  v.boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

}  // namespace

_IFBaseForm* CScreenTRLink::GetTRHost() { return m_pManager != nullptr ? m_pManager->GetIFBaseForm() : nullptr; }

void* CScreenTRLink::GetTRHostScreen() { return m_pManager != nullptr ? m_pManager->GetWrappingScreen() : nullptr; }

int CScreenTRLink::FireNotifyDataLoad(int nTRNumber, BOOL bOk) {
  if (m_pManager == nullptr) return 0;
  return NumberOf(
      m_pManager->GetScreen().RaiseEvent(CScreen::eventNotifyDataLoad, {CScreen::Long(nTRNumber), Bool(bOk)}));
}

void CScreenTRLink::FireNotifyDataLoadFinished(int nTRNumber) {
  if (m_pManager != nullptr)
    m_pManager->GetScreen().RaiseEvent(CScreen::eventNotifyDataLoadFinished, {CScreen::Long(nTRNumber)});
}

CString CScreenTRLink::FireNotifyReqData(int nTRNumber, int nGroup, int nIndex) {
  if (m_pManager == nullptr) return CString();
  const _variant_t value = m_pManager->GetScreen().RaiseEvent(
      CScreen::eventNotifyReqData, {CScreen::Long(nTRNumber), CScreen::Long(nGroup), CScreen::Long(nIndex)});
  _variant_t text;
  if (value.vt == VT_EMPTY || FAILED(::VariantChangeType(&text, &value, 0, VT_BSTR)) || text.bstrVal == nullptr)
    return CString();
  return CString(text.bstrVal);
}

int CScreenTRLink::FireCheckReqData(int nTrCode) {
  if (m_pManager == nullptr) return 0;
  return NumberOf(m_pManager->GetScreen().RaiseEvent(CScreen::eventEventCheckReqData, {CScreen::Long(nTrCode)}));
}

int CScreenTRLink::FireNotifyAutoUpdate(int nTRNumber) {
  if (m_pManager == nullptr) return 0;
  return NumberOf(m_pManager->GetScreen().RaiseEvent(CScreen::eventNotifyAutoUpdate, {CScreen::Long(nTRNumber)}));
}

void CScreenTRLink::FireRawData(int nTrCode, BYTE* pData, int nLength) {
  if (m_pManager == nullptr) return;
  m_pManager->GetScreen().AttachAndRaise(nTrCode, pData, nLength, CScreen::eventNotifyDataLoadEX,
                                         {CScreen::Long(nTrCode), CScreen::Long(nLength)});
}

BOOL CScreenTRLink::IsStatusHeld() { return m_pManager != nullptr && m_pManager->HoldsScriptError(); }

void CScreenTRLink::RedrawChangedObjects() {
  if (m_pManager == nullptr || m_pManager->GetSafeHwnd() == nullptr) return;
  const float rx = m_pManager->GetRatioX();
  const float ry = m_pManager->GetRatioY();
  for (formparts::CBaseObject* object : m_pManager->GetWindowlessObjects()) {
    if (!object->IsVisible() || !object->GetReDrawMode()) continue;
    const CRect design = object->GetRect();
    const CRect rect(static_cast<int>(design.left * rx), static_cast<int>(design.top * ry),
                     static_cast<int>(design.right * rx) + 1, static_cast<int>(design.bottom * ry) + 1);
    m_pManager->InvalidateRect(&rect, FALSE);
    object->SetReDrawMode(FALSE);
  }
  for (CIFControl* control : m_pManager->GetControls())
    if (auto* grid = dynamic_cast<CQVGrid*>(control)) grid->RedrawAfterData();
}

std::vector<CBaseTREntity*> CScreenTRLink::StartScreen(CBaseTRManager& trManager, CScreenManager& manager) {
  CEgMainDataMananger::Instance().LoadDataControlTable();
  CDWordArray& realtime = manager.GetTRList();
  for (INT_PTR i = 0; i < realtime.GetSize(); ++i) trManager.AddAutoTR(static_cast<int>(realtime[i]));
  std::vector<CBaseTREntity*> automatic;
  for (CIFControl* control : manager.GetControls()) {
    CBaseTREntity* entity = trManager.AddControl(control);
    formparts::CBaseObject* object = control->GetBaseObject();
    if (entity != nullptr && object != nullptr && object->IsAutoREQ() &&
        std::find(automatic.begin(), automatic.end(), entity) == automatic.end())
      automatic.push_back(entity);
  }
  return automatic;
}
