#pragma once
// The series base: CChartObject, everything a pane draws against a value scale (price series
// and formula objects), with its four value ranges and the scale mode that picks one, its
// selection marks and caption entries, and the virtual interface the canvas, panes, axes
// and tools use on every series; and CMergeMan, the merge groups of one pane: series that
// share one y scale.
//
// Scale modes: 0 whole data, 1 the bars in view, 2 fixed, 3 merged with the canvas's main
// price series, 4 as 1, 5 merged without it.
#include "platform/afxcoll.h"
#include "stratlab/series/drawobject.h"

class CCanvas;
class CStock;
class CXPoint;
struct CODE_INFO;
struct DATA_OBJECT;

// The no-value mark of prices and series values: 2^64.
constexpr double kChartNoValue = 18446744073709551616.0;
// The longest caption text, in bytes.
constexpr int kCaptionTextLimit = 2047;

// One entry of GetValueNames: a value's name and its field number.
class STRATLAB_API CChartValueName : public CObject {
 public:
  CChartValueName(const char* pszName, int nField) : m_strName(pszName), m_nField(nField) {}
  CString m_strName;
  int m_nField;
};

class STRATLAB_API CChartObject : public CDrawObject {
  DECLARE_DYNCREATE(CChartObject)
 public:
  explicit CChartObject(int nObjectKind = 0, CStock* pStock = nullptr);
  ~CChartObject() override;

  // Leaves the old pane's list (the old pane may go with its last object), sets the y-axis
  // side the first time and goes to the head of the new pane's list; null only leaves.
  void SetSubCanvas(CSubCanvas* pSubCanvas) override;
  // The selection marks: every k-th bar counted back from the last entry of the x mapping.
  void DrawTracker(CDC* pDC) override;
  // With a pane: 1 when it is the canvas's selected object and 1 when it heads its pane,
  // then the base; loading puts the object at its stored place in the pane set before.
  void Serialize(CArchive& ar) override;

  // ---- Virtual interface of every series (defaults here) ----
  virtual void DrawTrackerMark(CDC* pDC, int x, LONGLONG llStamp, int nIndex);
  virtual CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra);
  virtual void SetScaleMode(int nMode);
  virtual CXPoint* GetXPoint();
  virtual void PrepareTracker(CDC* pDC);
  virtual void DrawToolObjects(CDC* pDC);
  // Computes the range record for the view; here it only takes the log-scale flag.
  virtual void CalcRange();
  virtual COLORREF GetColor();
  virtual COLORREF GetBackColor();
  virtual CDrawObject* CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y);
  virtual int RemoveToolObject(CDrawObject* pTool);
  virtual void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText);
  virtual int GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int nFlag);
  virtual double GetPrice(int nIndex, LONGLONG llStamp, int nField);
  // A new list (the caller owns it and its entries) of CChartValueName; null on a memory
  // failure.
  virtual CObList* GetValueNames();
  // Passes a date-time key range to the object's tools.
  virtual void ShiftAnchors(LONGLONG llFirst, LONGLONG llLast);
  virtual CObList* GetToolList();
  virtual int IsLogScale();
  virtual CPtrList* GetScaleStack();
  virtual int PopScale();
  virtual int PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow, double dViewHigh,
                        double dNewLow, double dNewHigh);
  virtual int FindIndexOfDateTime(LONGLONG llStamp);
  virtual int GetPriceFormat();
  virtual CODE_INFO* GetCodeInfo();
  virtual int SetDisplayValue(int nValue);
  // 1 while hidden by the user, else the pane's display mode (non-zero while minimised).
  virtual int IsHidden();
  virtual void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText);
  virtual CDrawObject* CreateToolObjectAt(int nKind, int x, int y);

  // ---- Ranges ----
  void SetDataRange(double dLow, double dHigh);
  void GetDataRange(double* pLow, double* pHigh) const;
  void SetViewRange(double dLow, double dHigh);
  void GetViewRange(double* pLow, double* pHigh) const;
  // An empty pair (low == high) stores the data pair instead.
  void SetScaleRange(double dLow, double dHigh);
  void GetScaleRange(double* pLow, double* pHigh) const;
  void SetMergedRange(double dLow, double dHigh);
  void GetMergedRange(double* pLow, double* pHigh) const;
  // The drawing range: the merged pair while merged, else by scale mode.
  void GetValueRange(double* pLow, double* pHigh) const;
  void SetValueRange(double dLow, double dHigh);
  void ResetRange();
  // The row of a value on the pane's y axis with the drawing range and the log flag, and
  // the value at a row; row 0 and value 0 without a pane.
  int GetYPos(double dValue);
  double GetValueAtY(int nY);
  void GetBarYPositions(const DATA_OBJECT& bar, int* pOpen, int* pHigh, int* pLow, int* pClose);
  int GetScaleMode() const { return m_nScaleMode; }
  void SetMerged(int bMerged) { m_bMerged = bMerged; }
  int GetMerged() const { return m_bMerged; }
  int GetLogScaleFlag() const { return m_bLogScale; }
  int GetAxisSide() const { return m_nAxisSide; }
  void SetAxisSide(int nSide) { m_nAxisSide = nSide; }
  int GetHiddenFlag() const { return m_bHidden; }

  // ---- Marks, captions, margins ----
  // Bars between two selection marks for a bar spacing; at least 1.
  static int CalcMarkInterval(double dSpacing);
  // Appends "text colour\bback colour\b" + the bytes + "\b"; 0 (nothing appended) when the
  // text would pass kCaptionTextLimit with 20 bytes to spare.
  static int AddTipItem(int nTextColor, int nBackColor, const char* pBytes, int nLength, CString* pText);
  // count less the canvas's MaginCount (not below 0) while the canvas keeps an x margin.
  int ExcludeMarginBars(int nCount);
  // 1 without an x margin or when the stamp is not after the last bar before the margin.
  int IsBeforeMargin(LONGLONG llStamp);
  // 1 when the object's price series has formula objects or drawing tools.
  int HasAttachedObjects();
  // The object's record in its price series' archive: two ints 1, then the y-axis side.
  void SerializeAxisSide(CArchive& ar);
  // 0 when the flag is unchanged; else the pane recounts its visible objects (*pPaneEmpty
  // its answer) and a selection of the object is cleared.
  int SetHidden(int bHidden, int* pPaneEmpty);
  // Mode 0: another member of the merge group. Otherwise, for a price chart the last price
  // chart of the pane merged with the main series, for other objects their price series'
  // chart when it stands on the same pane.
  CChartObject* GetLinkedChart(int nMode);
  // Keeps the log scale equal inside a merge group.
  int SyncLogScale(CChartObject* pOther, int* pLogScale);
  int RemoveFromPane();

  CStock* GetStock() const { return m_pStock; }
  void SetStock(CStock* pStock) { m_pStock = pStock; }
  CCanvas* GetCanvas() const;

 protected:
  int m_nScaleMode;
  double m_Range[8];  // data, scale, view, merged: (low, high) each
  int m_bMerged;
  int m_bLogScale;
  int m_nAxisSide;
  int m_bHidden;
  CStock* m_pStock;
};

class STRATLAB_API CMergeMan : public CObject {
 public:
  explicit CMergeMan(CCanvas* pCanvas = nullptr);
  ~CMergeMan() override;
  CMergeMan(const CMergeMan&) = delete;
  CMergeMan& operator=(const CMergeMan&) = delete;

  void SetCanvas(CCanvas* pCanvas) { m_pCanvas = pCanvas; }
  int GetGroupCount() const { return static_cast<int>(m_Groups.GetSize()); }
  // Searched from the last group and member; -1 when none.
  int FindGroup(CChartObject* pObject) const;
  CPtrArray* GetGroup(int nIndex) const;
  int AddToGroup(int nIndex, CChartObject* pObject);
  // Merges the object into the target's group (a new group of the two when the target has
  // none): scale mode 3 with the canvas's main price chart in the group, else 5 (the main
  // chart itself keeps its mode). 1 always.
  int AddMerge(CChartObject* pObject, CChartObject* pTarget);
  // A member in mode 3 or 5 returns to 1; a group left with one member is dissolved.
  void RemoveMerge(CChartObject* pObject);
  int ReplaceMember(CChartObject* pNew, CChartObject* pOld);
  CChartObject* GetPartner(CChartObject* pObject) const;
  // The last other member that is a price chart.
  CChartObject* FindMainMember(CChartObject* pObject) const;
  // The group count only; loading makes that many empty groups.
  void Serialize(CArchive& ar) override;

 protected:
  CChartObject* MainChart() const;
  void FreeGroups();

  CPtrArray m_Groups;
  CCanvas* m_pCanvas;
};
