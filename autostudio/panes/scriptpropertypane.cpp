// The script-property pane: its tool bar, its grid and the rules between the items.
#include "panes/scriptpropertypane.h"

#include "document/strategydocument.h"
#include "objects/spotobject.h"
#include "panes/scriptobjectpane.h"
#include "app/end_to_end_watch.h"
#include "properties/scriptitems.h"
#include "tables/referencetables.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

constexpr UINT kToolBarResource = 156;
constexpr UINT kSortCategorized = 315;
constexpr UINT kSortAlphabetical = 316;

// Every item under the changed item's parent with the id becomes editable and 100 when the
// switch is on, read-only and 0 when it is off.
void FollowSwitch(CXTPPropertyGridItem* pSwitch, UINT nCountID) {
  auto* onOff = dynamic_cast<CXTPPropertyGridItemBool*>(pSwitch);
  CXTPPropertyGridItem* parent = pSwitch->GetParentItem();
  if (onOff == nullptr || parent == nullptr) return;
  for (int i = 0; i < parent->GetChildCount(); ++i) {
    auto* count = dynamic_cast<CXTPPropertyGridItemNumber*>(parent->GetChild(i));
    if (count == nullptr || count->GetID() != nCountID) continue;
    count->SetReadOnly(!onOff->GetBool());
    count->SetNumber(onOff->GetBool() ? 100 : 0);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CScriptPropertyPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(XTPWM_PROPERTYGRID_NOTIFY, &CScriptPropertyPane::OnGridNotifyMessage)
  ON_COMMAND(kSortCategorized, &CScriptPropertyPane::OnSortCategorized)
  ON_COMMAND(kSortAlphabetical, &CScriptPropertyPane::OnSortAlphabetical)
  ON_UPDATE_COMMAND_UI(kSortCategorized, &CScriptPropertyPane::OnUpdateSortCategorized)
  ON_UPDATE_COMMAND_UI(kSortAlphabetical, &CScriptPropertyPane::OnUpdateSortAlphabetical)
END_MESSAGE_MAP()

BOOL CScriptPropertyPane::Create(CWnd* pParent, CChildFrame* pFrame) {
  m_pFrame = pFrame;
  if (!panehost::CreateHost(*this, pParent, 0)) return FALSE;
  if (!panehost::CreateToolBar(m_wndToolBar, *this, panehost::kTabStopBarStyle, panehost::kFrameBarID,
                               kToolBarResource))
    return FALSE;
  if (!m_wndGrid.Create(CRect(0, 0, 0, 0), this, 0)) return FALSE;
  m_wndGrid.SetOwner(this);
  m_wndGrid.SetTheme(xtpGridThemeFlat);
  m_wndGrid.HighlightChangedItems(TRUE);
  ShowSortChecks();
  return TRUE;
}

void CScriptPropertyPane::Layout() {
  if (m_wndGrid.GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const CSize bar = m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
  m_wndToolBar.MoveWindow(0, 0, client.Width(), bar.cy);
  m_wndGrid.MoveWindow(0, bar.cy, client.Width(), std::max(0, static_cast<int>(client.Height()) - bar.cy));
  m_wndGrid.Invalidate(FALSE);
}

void CScriptPropertyPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

void CScriptPropertyPane::OnSetFocus(CWnd*) {
  if (m_wndGrid.GetSafeHwnd() != nullptr) m_wndGrid.SetFocus();
}

void CScriptPropertyPane::ShowObject(CSpotObject* pObject) {
  m_pShown = pObject;
  if (pObject == nullptr) {
    m_wndGrid.ResetContent();
    return;
  }
  pObject->BuildProperties(&m_wndGrid);
  // The symbol item's row and button on the screen, for end-to-end runs.
  for (int row = 0; row < m_wndGrid.GetRowCount(); ++row) {
    if (m_wndGrid.GetRow(row)->GetID() != 2202) continue;
    CRect value = m_wndGrid.GetValueRect(row), button = m_wndGrid.GetButtonRect(row);
    m_wndGrid.ClientToScreen(&value);
    m_wndGrid.ClientToScreen(&button);
    CString where;
    where.Format("%s %d %d %d %d", static_cast<LPCSTR>(pObject->GetName()), value.CenterPoint().x, value.CenterPoint().y,
                 button.CenterPoint().x, button.CenterPoint().y);
    WatchStrategy("properties", where);
  }
}

void CScriptPropertyPane::ShowMember(const SPOT_MEMBER_INFO* pMember, UINT nCategory) {
  m_pShown = nullptr;
  m_wndGrid.ResetContent();
  if (pMember == nullptr) return;
  // Category n: name item n+1 (caption before "\n"), return or data type n+2; parameters 3301.
  CXTPPropertyGridItem* category = m_wndGrid.AddCategory(nCategory);
  CString caption = StudioString(nCategory + 1);
  if (caption.Find('\n') >= 0) caption = caption.Left(caption.Find('\n'));
  auto* name = category->AddChildItem(new CXTPPropertyGridItem(caption, pMember->strName));
  name->SetDescription(pMember->strComment);
  name->SetReadOnly();
  CXTPPropertyGridItem* type = category->AddChildItem(new CXTPPropertyGridItem(nCategory + 2, CScriptObjectPane::GetTypeDisplayName(pMember->strType)));
  type->SetReadOnly();
  category->Expand();
  const auto addParameters = [this](const SpotParameterList& parameters) {
    CXTPPropertyGridItem* list = m_wndGrid.AddCategory(3301);
    for (const SPOT_PARAMETER_INFO& parameter : parameters) {
      auto* item = list->AddChildItem(new CXTPPropertyGridItem(parameter.strName, CScriptObjectPane::GetTypeDisplayName(parameter.strType)));
      item->SetDescription(parameter.strComment);
      item->SetReadOnly();
    }
    list->Expand();
  };
  if (nCategory == 3100)
    for (const SpotParameterList& prototype : pMember->arPrototypes) addParameters(prototype);
  if (nCategory == 3200) addParameters(pMember->arParameters);
  name->Select();
}

void CScriptPropertyPane::ShowProperty(const SPOT_MEMBER_INFO* pMember) { ShowMember(pMember, 3000); }
void CScriptPropertyPane::ShowMethod(const SPOT_MEMBER_INFO* pMember) { ShowMember(pMember, 3100); }
void CScriptPropertyPane::ShowEvent(const SPOT_MEMBER_INFO* pMember) { ShowMember(pMember, 3200); }

CSpotObject* CScriptPropertyPane::GetShownObject() const {
  return m_pShown != nullptr && m_wndGrid.GetContentOwner() == m_pShown ? m_pShown : nullptr;
}

LRESULT CScriptPropertyPane::OnGridNotifyMessage(WPARAM wParam, LPARAM lParam) { return OnGridNotify(wParam, lParam); }

LRESULT CScriptPropertyPane::OnGridNotify(WPARAM wParam, LPARAM lParam) {
  if (wParam != XTP_PGN_ITEMVALUE_CHANGED) return 0;
  auto* item = reinterpret_cast<CXTPPropertyGridItem*>(lParam);
  if (item == nullptr) return 0;
  const UINT id = item->GetID();
  auto* option = dynamic_cast<CSpotOptionData*>(GetShownObject());
  if (id == 2001 || id == 2101) {
    if (m_pObjectPane != nullptr && m_pObjectPane->GetSafeHwnd() != nullptr) m_pObjectPane->Invalidate();
  } else if (id == 2204) {
    FollowSwitch(item, 2205);
  } else if (id == 2601) {
    FollowSwitch(item, 2602);
  } else if (id == 3401) {
    if (option != nullptr) option->OnGoodsChanged(&m_wndGrid);
  } else if (id >= 3402 && id <= 3405) {
    if (option != nullptr) option->OnMonthChanged(item);
  }
  if (m_pFrame != nullptr)
    if (CDocument* doc = m_pFrame->GetActiveDocument()) doc->SetModifiedFlag(TRUE);
  return 0;
}

void CScriptPropertyPane::ShowSortChecks() {
  if (m_wndToolBar.GetSafeHwnd() == nullptr) return;
  m_wndToolBar.GetToolBarCtrl().CheckButton(kSortCategorized, m_wndGrid.GetPropertySort() == xtpGridSortCategorized);
  m_wndToolBar.GetToolBarCtrl().CheckButton(kSortAlphabetical, m_wndGrid.GetPropertySort() == xtpGridSortAlphabetical);
}

void CScriptPropertyPane::OnSortCategorized() {
  m_wndGrid.SetPropertySort(xtpGridSortCategorized);
  ShowSortChecks();
}

void CScriptPropertyPane::OnSortAlphabetical() {
  m_wndGrid.SetPropertySort(xtpGridSortAlphabetical);
  ShowSortChecks();
}

void CScriptPropertyPane::OnUpdateSortCategorized(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_wndGrid.GetPropertySort() == xtpGridSortCategorized);
}

void CScriptPropertyPane::OnUpdateSortAlphabetical(CCmdUI* pCmdUI) {
  pCmdUI->SetCheck(m_wndGrid.GetPropertySort() == xtpGridSortAlphabetical);
}

}  // namespace autostudio
