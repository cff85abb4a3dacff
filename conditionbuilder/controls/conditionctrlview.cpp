#include "conditionbuilder/panes.h"

IMPLEMENT_DYNCREATE(CConditionCtrlView, CCBBaseView)

void CConditionCtrlView::SetFinalMergeView(CFinalMergeView* pView) { m_pFinalMergeView = pView; }
