#pragma once
// The drawn form of one price series on a canvas (object kind 101): the base of every
// concrete price chart. It holds the series' bar array and the index table that aligns the
// bars with the canvas's shared x positions, and answers the texts and level queries the
// pane's caption, tags and tips ask of a price chart.
#include "series/chartobject.h"
#include "stratengine/bases.h"

class CCanvas;
class CStock;

enum : int { CHART_OBJECT_BASIC = 101 };

class STRATLAB_API CBasicChart : public CChartObject {
  DECLARE_DYNCREATE(CBasicChart)
 public:
  CBasicChart();
  CBasicChart(CCanvas* pCanvas, CStock* pStock, int nObjectKind = CHART_OBJECT_BASIC);
  ~CBasicChart() override;

  // The symbol name of the price series.
  CString GetName() override;
  // 1 when the series' record asks for a log scale.
  int IsLogScale() override;

  // ---- Value-axis charts label their levels; empty and null here ----
  virtual CString GetLevelLabel(CString* pOut, int nIndex);
  virtual CString GetLevelText(CString* pOut, int nIndex);
  virtual CDrawObject* HitTestLevel(int x, int y, int* pOut);
  // 1 when the chart's values follow its own volume-based scaling; the canvas then paints
  // the panes' frames itself.
  virtual int IsVolumeScaled();
  // Maps every bar again (the overview of the frame's scroll bar starts anew); nothing here.
  virtual void RecalcBars();

  // The bars (owned by the price series) and the index table: entry i is the data index of
  // the bar drawn at x position i.
  CDataObjectArray* GetData() const { return m_pData; }
  virtual void SetData(CDataObjectArray* pData) { m_pData = pData; }
  void SetIndexTable(const int* pEntries, int nCount);
  int GetIndexTableLength() const { return m_nIndexCount; }
  // *pIndex becomes its table entry (a negative index the first, one past the end the last
  // entry); 0 without a table.
  int MapBarIndex(int* pIndex) const;
  // Labels from string 60327: the date line, and the time to the second when the process
  // usage type is 2 and the code record allows seconds.
  CString GetDateTipText(LONGLONG llStamp);

 protected:
  CCanvas* m_pChartCanvas;
  CDataObjectArray* m_pData;
  int* m_pIndexTable;
  int m_nIndexCount;
};
