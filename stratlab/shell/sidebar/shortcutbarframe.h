#pragma once
// The short-cut column beside a chart: the left pane of the chart's top window. This stand-in
// registers itself with the top window and paints an empty column; it never reports itself
// ready, so the top window keeps the column hidden until the real side bar takes its place.
#include "platform/afxwin.h"
#include "stratlab/module.h"

class CArchive;
class CStratlabChart;
class CSyntheticChart;

class STRATLAB_API CShortCutBarFrame : public CWnd {
  DECLARE_DYNCREATE(CShortCutBarFrame)
 public:
  CShortCutBarFrame();
  ~CShortCutBarFrame() override;

  // Ready once its folders are built; the top window shows the column only then.
  BOOL IsReady() const { return FALSE; }
  // The top window has made its chart view.
  void OnChartViewCreated(CStratlabChart* pView);
  // The items of a watch-list group, delivered by the host.
  void ReceiveInterestItemsByGroup(void* pGroupInfo, int nInterestKind);
  // What the bar keeps with the chart; the stand-in keeps nothing.
  void Serialize(CArchive& ar) override;
  CSyntheticChart* GetTopWindow() const { return m_pTopWindow; }

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CSyntheticChart* m_pTopWindow;
};
