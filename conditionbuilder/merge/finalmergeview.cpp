#include "conditionbuilder/panes.h"

IMPLEMENT_DYNCREATE(CFinalMergeView, CCBBaseView)

void CFinalMergeView::SetCompoundListView(CCompoundListView* pView) { m_pCompoundListView = pView; }

void CFinalMergeView::SetConditionCtrlView(CConditionCtrlView* pView) { m_pConditionCtrlView = pView; }

// No tab holds anything yet, so nothing is unsaved.
BOOL CFinalMergeView::IsChanged() const { return FALSE; }

CString CFinalMergeView::BuildFormulaText() { return CString("\r\n"); }

int CFinalMergeView::SaveBeforeClosing() { return 1; }
