#pragma once
// The strategy window's script-property pane: a tool bar with the two sort orders over the
// property grid, which shows the settings of the object selected in the object pane. It
// applies the rules between items when one reports a changed value (the day switches and
// their counts, the option product and its months, the name and the object tree) and marks
// the strategy modified.
#include "platform/afxbars.h"
#include "platform/afxwin.h"
#include "toolkitpro/xtppropertygrid.h"

namespace autostudio {

class CChildFrame;
class CScriptObjectPane;
class CSpotObject;
struct SPOT_MEMBER_INFO;

class CScriptPropertyPane : public CWnd {
 public:
  // The pane of a strategy window (or none, in tests).
  BOOL Create(CWnd* pParent, CChildFrame* pFrame = nullptr);
  CXTPPropertyGrid& GetGrid() { return m_wndGrid; }
  CToolBar& GetToolBar() { return m_wndToolBar; }
  void SetObjectPane(CScriptObjectPane* pObjectPane) { m_pObjectPane = pObjectPane; }
  // The object's properties; null empties the grid.
  void ShowObject(CSpotObject* pObject);
  CSpotObject* GetShownObject() const;
  // A member's description, every item read-only: its name (the comment as description,
  // selected) and type; a method's or event's return type and, per prototype, its
  // parameters.
  void ShowProperty(const SPOT_MEMBER_INFO* pMember);
  void ShowMethod(const SPOT_MEMBER_INFO* pMember);
  void ShowEvent(const SPOT_MEMBER_INFO* pMember);
  // The grid's notification: code 3 (a changed value) applies the rules; others are ignored.
  LRESULT OnGridNotify(WPARAM wParam, LPARAM lParam);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnGridNotifyMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSortCategorized();
  afx_msg void OnSortAlphabetical();
  afx_msg void OnUpdateSortCategorized(CCmdUI* pCmdUI);
  afx_msg void OnUpdateSortAlphabetical(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void ShowMember(const SPOT_MEMBER_INFO* pMember, UINT nCategory);
  void ShowSortChecks();
  CXTPPropertyGrid m_wndGrid;
  CScriptObjectPane* m_pObjectPane = nullptr;
  CToolBar m_wndToolBar;
  CChildFrame* m_pFrame = nullptr;
  CSpotObject* m_pShown = nullptr;
};

}  // namespace autostudio
