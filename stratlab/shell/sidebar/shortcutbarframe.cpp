/*
 * Ties a child pane to the chart window two levels above it and paints the pane as a plain area in
 * the system window colour. On creation the pane looks up its grandparent and, if that is a
 * CSyntheticChart, hands itself over to it; otherwise creation still succeeds with no link.
 */
#include "shell/sidebar/shortcutbarframe.h"

#include "stratlab/syntheticchart.h"

IMPLEMENT_DYNCREATE(CShortCutBarFrame, CWnd)

BEGIN_MESSAGE_MAP(CShortCutBarFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CShortCutBarFrame::CShortCutBarFrame() : m_pTopWindow(nullptr) {}
CShortCutBarFrame::~CShortCutBarFrame() = default;

int CShortCutBarFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The top window is the parent of the splitter that holds this pane.
  CWnd* splitter = GetParent();
  m_pTopWindow = splitter ? dynamic_cast<CSyntheticChart*>(splitter->GetParent()) : nullptr;
  if (m_pTopWindow) m_pTopWindow->SetShortCutBarFrame(this);
  return 0;
}

// The window's end frees the object, so frames must be made with new and not deleted while their
// window exists.
void CShortCutBarFrame::PostNcDestroy() { delete this; }

void CShortCutBarFrame::OnChartViewCreated(CStratlabChart*) {}
void CShortCutBarFrame::ReceiveInterestItemsByGroup(void*, int) {}
void CShortCutBarFrame::Serialize(CArchive&) {}

// Claims the erase as done because OnPaint fills the whole client area, which avoids flicker.
BOOL CShortCutBarFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CShortCutBarFrame::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
}
