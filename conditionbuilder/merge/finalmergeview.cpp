#include "conditionbuilder/panes.h"

IMPLEMENT_DYNCREATE(CFinalMergeView, CCBBaseView)

void CFinalMergeView::SetCompoundListView(CCompoundListView* pView) { m_pCompoundListView = pView; }

void CFinalMergeView::SetConditionCtrlView(CConditionCtrlView* pView) { m_pConditionCtrlView = pView; }

BOOL CFinalMergeView::IsChanged() const { return m_bChanged; }

CString CFinalMergeView::BuildFormulaText() { return CString("\r\n"); }

int CFinalMergeView::SaveBeforeClosing() { return 1; }
