#include "conditionbuilder/panes.h"

IMPLEMENT_DYNCREATE(CConditionListView, CCBBaseView)

void CConditionListView::SetConditionCtrlView(CConditionCtrlView* pView) { m_pConditionCtrlView = pView; }

void CConditionListView::SelectFirstItem() {}
