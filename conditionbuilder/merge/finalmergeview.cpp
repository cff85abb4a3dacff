// CFinalMergeView: the four signal merge windows and the formula made from them.
#include "conditionbuilder/panes.h"

namespace {

constexpr const char* kPrefixes[CFinalMergeView::kSignalCount] = {"B_", "EL_", "S_", "ES_"};
constexpr UINT kFirstSignalID = 10100;

}  // namespace

IMPLEMENT_DYNCREATE(CFinalMergeView, CCBBaseView)

BEGIN_MESSAGE_MAP(CFinalMergeView, CCBBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
END_MESSAGE_MAP()

int CFinalMergeView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCBBaseView::OnCreate(lpCreateStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  for (int tab = 0; tab < kSignalCount; ++tab) {
    const DWORD style = WS_CHILD | WS_CLIPCHILDREN | (tab == kLongEntry ? WS_VISIBLE : 0);
    if (!m_wndSignals[tab].Create(kPrefixes[tab], style, client, this, kFirstSignalID + tab)) return -1;
    m_wndSignals[tab].SetConditionCtrlView(m_pConditionCtrlView);
  }
  return 0;
}

void CFinalMergeView::OnSize(UINT nType, int cx, int cy) {
  CCBBaseView::OnSize(nType, cx, cy);
  for (CSignalMergeWnd& window : m_wndSignals)
    if (::IsWindow(window.GetSafeHwnd())) window.MoveWindow(0, 0, cx, cy);
}

void CFinalMergeView::SetCompoundListView(CCompoundListView* pView) { m_pCompoundListView = pView; }

void CFinalMergeView::SetConditionCtrlView(CConditionCtrlView* pView) {
  m_pConditionCtrlView = pView;
  for (CSignalMergeWnd& window : m_wndSignals) window.SetConditionCtrlView(pView);
}

BOOL CFinalMergeView::IsChanged() const { return m_bChanged; }

CString CFinalMergeView::BuildFormulaText() {
  CString text;
  for (const CSignalMergeWnd& window : m_wndSignals) text += window.BuildInputText();
  for (const CSignalMergeWnd& window : m_wndSignals) text += window.BuildVarText();
  text += "\n";
  for (const CSignalMergeWnd& window : m_wndSignals) text += window.BuildAssignText() + window.BuildSignalText();
  text.Replace("\n", "\r\n");
  return text;
}

int CFinalMergeView::SaveBeforeClosing() { return 1; }

void CFinalMergeView::AddItemToCurrentTab(CONDITION_ITEM* pItem) {
  m_pReceivedItem.reset(pItem);
  m_nReceivedIndex = -1;
  m_bChanged = TRUE;
}

void CFinalMergeView::ReplaceItemInCurrentTab(CONDITION_ITEM* pItem, int nIndex) {
  m_pReceivedItem.reset(pItem);
  m_nReceivedIndex = nIndex;
  m_bChanged = TRUE;
}
