#pragma once
// CSplitterWnd: static splitters of up to 16 x 16 panes. Pane windows carry the ids
// AFX_IDW_PANE_FIRST + 16 * row + column; the layout gives the first m_nRows x m_nCols
// panes their rows' and columns' current sizes, the last row and column the rest. Bars
// between panes are dragged with an inverted tracker and the sizes applied on release.
#include "platform/afxwin.h"

class PLATFORM_AFX_API CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)
 public:
  CSplitterWnd();
  ~CSplitterWnd() override;

  virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                            UINT nID = AFX_IDW_PANE_FIRST);
  virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  void GetRowInfo(int row, int& cyCur, int& cyMin) const;
  void SetRowInfo(int row, int cyIdeal, int cyMin);
  void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
  void SetColumnInfo(int col, int cxIdeal, int cxMin);
  DWORD GetScrollStyle() const { return m_dwScrollStyle; }
  void SetScrollStyle(DWORD dwStyle) { m_dwScrollStyle = dwStyle; }

  CWnd* GetPane(int row, int col) const;
  BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
  BOOL IsChildPane(CWnd* pWnd, int& row, int& col) { return IsChildPane(pWnd, &row, &col); }
  int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
  virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
  virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
  virtual void RecalcLayout();

  enum ESplitType { splitBox, splitBar, splitIntersection, splitBorder };
  virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
  virtual void OnInvertTracker(const CRect& rect);

  // Hit codes: 0 none; 101 + row for the bar below that row, 201 + column for the bar
  // right of that column, 301 + n for the crossing of bars n.
  enum HitTestValue {
    noHit = 0,
    vSplitterBox = 1,
    hSplitterBox = 2,
    bothSplitterBox = 3,
    vSplitterBar1 = 101,
    vSplitterBar15 = 115,
    hSplitterBar1 = 201,
    hSplitterBar15 = 215,
    splitterIntersection1 = 301,
    splitterIntersection225 = 525
  };
  virtual int HitTest(CPoint pt) const;

  struct CRowColInfo {
    int nMinSize;
    int nIdealSize;
    int nCurSize;
  };

  // Sizes of the bars and gaps, as the framework's splitter keeps them.
  int m_cxSplitter, m_cySplitter;
  int m_cxBorderShare, m_cyBorderShare;
  int m_cxSplitterGap, m_cySplitterGap;
  int m_cxBorder, m_cyBorder;

  int m_nMaxRows = 0, m_nMaxCols = 0;
  int m_nRows = 0, m_nCols = 0;
  BOOL m_bHasHScroll = FALSE, m_bHasVScroll = FALSE;
  CRowColInfo* m_pColInfo = nullptr;
  CRowColInfo* m_pRowInfo = nullptr;
  CRuntimeClass* m_pDynamicViewClass = nullptr;

  BOOL m_bTracking = FALSE;
  BOOL m_bTracking2 = FALSE;
  CPoint m_ptTrackOffset;
  CRect m_rectLimit;
  CRect m_rectTracker;
  CRect m_rectTracker2;
  int m_htTrack = noHit;

 protected:
  DWORD m_dwScrollStyle = 0;

  virtual void StartTracking(int ht);
  virtual void StopTracking(BOOL bAccept);
  virtual void TrackRowSize(int y, int row);
  virtual void TrackColumnSize(int x, int col);
  virtual void GetHitRect(int ht, CRect& rect);
  virtual void GetInsideRect(CRect& rect) const;
  void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCancelMode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  DECLARE_MESSAGE_MAP()
};
