#pragma once
// The top window of one strategy chart inside its host's window. A static splitter holds the
// short-cut column on the left and the chart frame, with the chart view, on the right. The
// window keeps what the host passed at creation, shows the short-cut column only in the
// window modes, when the host embeds the chart with its side panels and once the column is
// ready, and remembers the column's width and visibility per mode in .\TivChartShortCut.ini
// ([RealTime], [Simulation], [Synthetic]: Show, Width) and in the chart's own archive:
//   stored: int 2, int 2, shown flag, width, the column's own data, the view's link mode,
//           then the view's data; with a version pair holding -1 only the view's data.
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "stratlab/shell/shortcutlink.h"
#include "toolkitex/xtsplitter.h"

class CArchive;
class CIFSystemChart;
class CShortCutBarFrame;
class CStratlabChart;

// The splitter of the top window: a release of the left button ends a pending drag.
class STRATLAB_API CChartSplitterWnd : public CXTSplitterWnd {
  DECLARE_DYNAMIC(CChartSplitterWnd)
 public:
  CChartSplitterWnd();
  // Set while the user drags the column's edge; a resize then is the user's.
  BOOL IsDragPending() const { return m_bDragPending; }

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  BOOL m_bDragPending;
};

enum : UINT {
  WM_CHART_CREATE_VIEW = 11024,    // the chart frame asks for its view (wParam the frame)
  WM_CHART_DEFERRED_MOVE = 5574,   // move to the kept rectangle
};

class STRATLAB_API CSyntheticChart : public CFrameWnd, public CShortCutChartLink {
  DECLARE_DYNAMIC(CSyntheticChart)
 public:
  CSyntheticChart();
  ~CSyntheticChart() override;

  // Makes the window in the host's window; 0 when the parent is no window or creation fails.
  BOOL Create(HWND hParentWnd, CIFSystemChart* pHost, const CRect& rect, int nMode, int bToolBar);

  CStratlabChart* GetChartView() const { return m_pChartView; }
  CShortCutBarFrame* GetShortCutBarFrame() const { return m_pShortCutBar; }
  void SetShortCutBarFrame(CShortCutBarFrame* pFrame) { m_pShortCutBar = pFrame; }
  CChartSplitterWnd& GetSplitter() { return m_Splitter; }
  CIFSystemChart* GetHost() const { return m_pHost; }
  int GetChartMode() const { return m_nChartMode; }
  unsigned GetAbility() const { return m_uAbility; }

  // Sends the command to the view synchronously; 0 without the view's window.
  LRESULT SendCommand(UINT nID);
  // Opens a report window (0 performance, 1 optimisation, 2 portfolio) through the view.
  void OpenReportWindow(int nKind);
  // Shows or hides the short-cut column (the view's toggle, command 8258, calls it).
  void ShowShortCutBar(BOOL bShow);
  BOOL IsShortCutBarVisible() const;
  // The column's width: the kept width while it is pending, else the column's own.
  int GetShortCutBarWidth() const;
  int IsWidthPending() const { return m_nWidthPending; }
  // The first two ints of the last chart state loaded.
  int GetShortCutCounter(int nIndex) const { return nIndex == 0 ? m_nShortCutCount1 : m_nShortCutCount2; }

  // What the short-cut column asks of its top window.
  int ShortCutChartMode() override { return m_nChartMode; }
  CIFSystemChart* ShortCutHost() override { return m_pHost; }
  void ShortCutRegisterBar(CShortCutBarFrame* pBar) override { m_pShortCutBar = pBar; }
  void ShortCutAddFormula(_FORMULA_BASICINFO* pInfo) override;
  void ShortCutAddMarketFormula(MarketFormulaRequest* pRequest, int nObjectClass, int nValue, int nFlag) override;
  void ShortCutOpenReport(int nReport) override { OpenReportWindow(nReport); }
  void ShortCutSetModified() override { m_nModified = 1; }
  void ShortCutSerializeCounters(int& nFirst, int& nSecond) override {
    nFirst = m_nShortCutCount1;
    nSecond = m_nShortCutCount2;
  }
  BOOL ShortCutKeepsUnmodified() override { return m_Splitter.IsDragPending(); }
  COLORREF ShortCutBackColor() override;

  // Moves the window to the rectangle, at once here (the deferred move is for older hosts).
  void SetChartPosition(const CRect& rect);
  void SetMainSerializeVer(int nMajor, int nMinor) {
    m_nSerializeMajor = nMajor;
    m_nSerializeMinor = nMinor;
  }
  int GetModified() const { return m_nModified; }
  void SetModified(int bModified) { m_nModified = bModified; }

  void Serialize(CArchive& ar) override;

  // Where the owner keeps its pointer to this window; cleared when the window is gone.
  void SetOwnerPointer(CSyntheticChart** ppOwner) { m_ppOwner = ppOwner; }
  CSyntheticChart** GetOwnerPointer() const { return m_ppOwner; }

  // The top window that holds the view, or null.
  static CSyntheticChart* FromView(CWnd* pView);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
  void PostNcDestroy() override;
  // The settings section of the chart mode, or null for the host modes.
  LPCSTR ShortCutSection() const;
  void SaveShortCutState();

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnCreateView(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredMove(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CChartSplitterWnd m_Splitter;
  CStratlabChart* m_pChartView;
  CShortCutBarFrame* m_pShortCutBar;
  HWND m_hParentWnd;
  CIFSystemChart* m_pHost;
  int m_nLeft, m_nTop, m_nRight, m_nBottom;
  int m_nChartMode;
  int m_nToolBar;
  int m_nWidthPending;
  unsigned m_uAbility;
  int m_nShortCutCount1, m_nShortCutCount2;
  int m_nUnused1, m_nUnused2;
  int m_nSerializeMajor, m_nSerializeMinor;
  int m_nShortCutWidth;
  int m_nModified;
  CSyntheticChart** m_ppOwner;
};
