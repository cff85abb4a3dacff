#pragma once
// The base of a chart frame's view window: its place in the splitter's tree, its dock handle,
// its maximised flag and its view index.
#include "platform/afxwin.h"
#include "stratlab/canvas/chart_dock_handle.h"
#include "stratlab/shell/module.h"

class CArchive;
class CChartCraft;
class CChartSplitter;

class STRATLAB_API CCanvasViewWndBase : public CWnd {
  DECLARE_DYNAMIC(CCanvasViewWndBase)
 public:
  static constexpr UINT kDockHandleId = 4093;

  explicit CCanvasViewWndBase(CChartSplitter* pSplitter = nullptr);
  ~CCanvasViewWndBase() override;

  CChartCraft* GetOwnerNode() const { return m_pOwnerNode; }
  void SetOwnerNode(CChartCraft* pNode) { m_pOwnerNode = pNode; }
  CChartSplitter* GetSplitter() const { return m_pSplitter; }
  void SetSplitter(CChartSplitter* pSplitter) { m_pSplitter = pSplitter; }
  int GetViewIndex() const { return m_nViewIndex; }
  void SetViewIndex(int nIndex) { m_nViewIndex = nIndex; }
  int IsMaximized() const { return m_bMaximized; }
  void SetMaximized(int bMaximized) { m_bMaximized = bMaximized; }
  CChartDockHandle& GetDockHandle() { return m_DockHandle; }

  // Splits this view's half between it and the view.
  void InsertViewBeside(CCanvasViewWndBase* pView, int nSide);
  // 1 when this is the maximised view or its right edge lies less than 2 pixels left of the
  // splitter's.
  int IsAtRightEdge() const;
  // The layout record {version 0, maximised flag, view index}; a version other than 0 ends it.
  virtual void SerializeView(CArchive& ar, CCanvasViewWndBase** ppMaximized);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:
  CChartCraft* m_pOwnerNode;
  CChartDockHandle m_DockHandle;
  int m_bMaximized;
  int m_nViewIndex;
  CChartSplitter* m_pSplitter;
};
