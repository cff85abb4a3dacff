// The script-object pane's list work.
#include "panes/scriptobjectpane.h"

#include "document/strategydocument.h"
#include "objects/spotobject.h"
#include "panes/scriptpropertypane.h"

namespace autostudio {

BOOL CScriptObjectPane::Create(CWnd* pParent, CChildFrame* pFrame, CScriptPropertyPane* pProperties) {
  m_pFrame = pFrame;
  m_pProperties = pProperties;
  if (!CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, 0))
    return FALSE;
  CSpotObject* main = m_pFrame->CreateObject(autoshared::SPOT_OBJECT_MAIN, -1);
  if (main == nullptr) return FALSE;
  main->SetName(main->GetClassName());
  SelectObject(main);
  return TRUE;
}

void CScriptObjectPane::AddLoadedObject(CSpotObject* pObject) {
  if (pObject != nullptr) ++m_counters[pObject->GetKind()];
}

int CScriptObjectPane::GetNamingCounter(int nKind) const {
  const auto at = m_counters.find(nKind);
  return at != m_counters.end() ? at->second : 0;
}

CSpotObject* CScriptObjectPane::AddObject(int nKind, LPCSTR lpszName) {
  // Input parameters stay at the end; other kinds go before the first of them.
  int position = -1;
  if (nKind != autoshared::SPOT_OBJECT_INPUTVAR) {
    const auto& objects = m_pFrame->GetObjects();
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->GetKind() == autoshared::SPOT_OBJECT_INPUTVAR) {
        position = static_cast<int>(i);
        break;
      }
  }
  CSpotObject* object = m_pFrame->CreateObject(nKind, position);
  if (object == nullptr) return nullptr;
  CString name = lpszName != nullptr ? lpszName : "";
  if (name.IsEmpty()) name.Format("%s%d", static_cast<LPCSTR>(object->GetClassName()), ++m_counters[nKind]);
  object->SetName(name);
  return object;
}

CSpotObject* CScriptObjectPane::AddSingleObject(int nKind) {
  const int position = nKind == autoshared::SPOT_OBJECT_REFERENCE && m_pFrame->m_nOptionData ? 2 : 1;
  CSpotObject* object = m_pFrame->CreateObject(nKind, position);
  if (object != nullptr) object->SetName(object->GetClassName());
  return object;
}

BOOL CScriptObjectPane::RemoveObjectOfKind(int nKind) {
  for (CSpotObject* object : m_pFrame->ObjectsOfKind(nKind)) {
    if (m_pSelected == object) SelectObject(nullptr);
    m_pFrame->DeleteObject(object);
    if (CDocument* doc = m_pFrame->GetActiveDocument()) doc->SetModifiedFlag(TRUE);
    return TRUE;
  }
  return FALSE;
}

int CScriptObjectPane::OnSelectItem(const char* pRecord) {
  if (m_pSelected == nullptr || m_pSelected->OnSelectItem(pRecord) == 0) return 0;
  if (CDocument* doc = m_pFrame->GetActiveDocument()) doc->SetModifiedFlag(TRUE);
  return 1;
}

void CScriptObjectPane::SelectObject(CSpotObject* pObject) {
  m_pSelected = pObject;
  if (m_pProperties != nullptr && m_pProperties->GetSafeHwnd() != nullptr) m_pProperties->ShowObject(pObject);
}

void CScriptObjectPane::SetObjectText(CSpotObject*, LPCSTR) {
  if (GetSafeHwnd() != nullptr) Invalidate();
}

}  // namespace autostudio
