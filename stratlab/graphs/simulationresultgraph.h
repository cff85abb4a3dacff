#pragma once
// The base window of the back-test graphs that plot one measured value against another
// rather than against time: it owns its CProfitXAxis and converts and formats its values as a
// report does. For now it keeps the page's data list, data kind and unit, frames its plot, and
// draws the points a subclass builds as markers or bars over a value scale on the right and a value
// or class scale below; it prints one page.
#include <vector>

#include "platform/afxwin.h"
#include "stratlab/series/reportvalue.h"
#include "stratlab/shell/module.h"

class CPrintDialog;
class CProfitXAxis;

class STRATLAB_API CSimulationResultGraph : public CWnd, public _ICalcReport {
 public:
  struct Point {
    double x;
    double y;
  };

  // Makes the x axis and sets itself as its graph; memory failures raise the memory
  // exception.
  CSimulationResultGraph();
  ~CSimulationResultGraph() override;
  CSimulationResultGraph(const CSimulationResultGraph&) = delete;
  CSimulationResultGraph& operator=(const CSimulationResultGraph&) = delete;

  CProfitXAxis* GetXAxis() const { return m_pXAxis; }
  // How the graph converts and formats its values.
  _ICalcReport& GetCalcReport() { return *this; }

  // A visible child window in the rectangle.
  BOOL CreateGraphWnd(CWnd* pParent, int nLeft, int nTop, int nRight, int nBottom, UINT nID);
  void SetUnitText(const CString& strUnit) { m_strUnit = strUnit; }
  const CString& GetUnitText() const { return m_strUnit; }
  // The page's list; not owned.
  void SetDataSource(CPtrArray* pSource) { m_pDataSource = pSource; }
  CPtrArray* GetDataSource() const { return m_pDataSource; }
  // Builds the points from the data and redraws.
  void RecalcResultGraph();
  // A print dialog, then the graph on one page.
  void PrintGraph();
  int GetPrintCount() const { return m_nPrints; }
  const std::vector<Point>& GetPoints() const { return m_points; }

  // Which fields of its records a subclass plots; the page sets it before the set-up.
  int m_nDataKind = 0;

 protected:
  // Fills m_points and the x and value ranges from the data.
  virtual void BuildPoints();
  // The frame, the scales and the points in the rectangle.
  virtual void DrawContent(CDC* pDC, const CRect& rcArea);
  // The caption over the plot.
  virtual CString GetCaption() const;
  virtual INT_PTR RunPrintDialog(CPrintDialog& dialog);
  // The text of a value on the scales.
  CString ValueText(double dValue, BOOL bConvert) const;
  void Redraw();

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 protected:
  CProfitXAxis* m_pXAxis = nullptr;  // owned
  CPtrArray* m_pDataSource = nullptr;
  CString m_strUnit;
  std::vector<Point> m_points;
  double m_dXLow = 0, m_dXHigh = 0;          // the horizontal range
  double m_dValueLow = 0, m_dValueHigh = 0;  // the vertical range
  BOOL m_bConvertX = TRUE;                   // x values are money values
  BOOL m_bConvertY = TRUE;
  int m_nPlainDecimals = 2;  // of values shown without the conversion
  double m_dBarSpan = 0;  // above 0: points are bars from zero of that x width, else markers
  CBitmap m_bmpBack;
  int m_nPrints = 0;
};
