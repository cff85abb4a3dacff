#include "conditionbuilder/panes.h"

IMPLEMENT_DYNCREATE(CCompoundListView, CCBBaseView)

void CCompoundListView::SetFinalMergeView(CFinalMergeView* pView) { m_pFinalMergeView = pView; }

void CCompoundListView::SetInUse(LPCSTR, BOOL) {}
