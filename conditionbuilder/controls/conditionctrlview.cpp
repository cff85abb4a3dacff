#include "conditionbuilder/panes.h"

IMPLEMENT_DYNCREATE(CConditionCtrlView, CCBBaseView)

void CConditionCtrlView::SetFinalMergeView(CFinalMergeView* pView) { m_pFinalMergeView = pView; }

void CConditionCtrlView::EditEntry(CONDITION_ITEM*, INT_PTR) {}

void CConditionCtrlView::EndEntryEdit() {}
