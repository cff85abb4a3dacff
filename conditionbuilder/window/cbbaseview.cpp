#include "conditionbuilder/window.h"

IMPLEMENT_DYNCREATE(CCBSplitter, CXTSplitterWnd)
IMPLEMENT_DYNCREATE(CCBChildSplitter, CCBSplitter)
IMPLEMENT_DYNCREATE(CCBBaseView, CView)

void CCBBaseView::OnDraw(CDC*) {}

void CCBBaseView::OnColorChanged() {}
