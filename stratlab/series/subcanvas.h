#pragma once
// A pane of the canvas: one band of the chart with its value axis (CYAxis, owned), the
// objects it shows in drawing order (not owned; the head is its main object), the merge
// groups of its series and the caption line that names its objects with their values at
// the cursor bar. The pane lays out its rectangles, paints what belongs to no series (the
// caption and its buttons, the axis, the boundary to the next pane, the price and
// indicator value tags), hit-tests its caption and objects, builds the data tip and
// archives itself inside a chart form.
#include <vector>

#include "platform/afxcoll.h"
#include "platform/afxgdi.h"
#include "platform/afxstr.h"
#include "platform/afxtypes.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/shell/module.h"

class CArchive;
class CCanvas;
class CDC;
class CDrawObject;
class CStock;
class CYAxis;

// Posted to the canvas window by a caption button: wParam the pane, lParam the button.
enum : UINT { WM_SUBCANVAS_CAPTION_CLICK = 4566 };
enum : int {
  SUBCANVAS_BUTTON_MINIMIZE = 1,
  SUBCANVAS_BUTTON_CLOSE = 2,
  SUBCANVAS_BUTTON_OTHER_PANES = 3,
  SUBCANVAS_BUTTON_HIDDEN_MENU = 4,
};
// The pane bitmaps of the resource library (9 x 9 each).
enum : UINT {
  IDB_SUBCANVAS_MINIMIZE = 584,
  IDB_SUBCANVAS_RESTORE = 585,
  IDB_SUBCANVAS_CLOSE = 591,
  IDB_SUBCANVAS_HIDDEN_MENU = 804,
  IDB_SUBCANVAS_OTHER_PANES = 805,
  IDB_SUBCANVAS_MAIN_ONLY = 806,
};
// Host limit flags the pane reads.
enum : unsigned {
  HOST_LIMIT_NO_REFERENCE_CHANGE = 0x400,
  HOST_LIMIT_NO_CAPTION_TITLE = 0x800000,
};
// The second no-value mark of formula values: 3841 x 2^52.
constexpr double kFormulaNoValue = 3841.0 * 4503599627370496.0;

// One caption line: the object it names, its coloured text (segments of text colour,
// backspace, background colour, backspace, text, backspace), where it was last drawn and
// its segment texts joined by blanks.
struct SUBCANVAS_CAPTION_ITEM {
  CDrawObject* pObject = nullptr;
  CString strSource;
  RECT rect = {0, 0, 0, 0};
  CString strPlain;
};

// One parsed segment of a caption text.
struct CAPTION_SEGMENT {
  COLORREF crText;
  COLORREF crBack;
  CString strText;
};

class STRATLAB_API CSubCanvasCaption : public CObject {
 public:
  CSubCanvasCaption() = default;
  ~CSubCanvasCaption() override;
  CSubCanvasCaption(const CSubCanvasCaption&) = delete;
  CSubCanvasCaption& operator=(const CSubCanvasCaption&) = delete;

  int GetItemCount() const { return static_cast<int>(m_Items.GetSize()); }
  SUBCANVAS_CAPTION_ITEM* GetItem(int nIndex) const;
  // Takes the item over; at the head or at the end.
  void AddItem(SUBCANVAS_CAPTION_ITEM* pItem, int bAtHead = 0);
  // The last item naming the object, or null.
  SUBCANVAS_CAPTION_ITEM* FindItem(CDrawObject* pObject, int* pIndex = nullptr) const;
  void MoveItemToHead(int nIndex);
  void RemoveItemsOf(CDrawObject* pObject);
  void RemoveAll();

  CString m_strStrategyCaption;
  int m_bHasStrategy = 0;

  // The segments of a caption text, up to the last complete one.
  static std::vector<CAPTION_SEGMENT> ParseSegments(const CString& strText);
  // The segment texts, each followed by one blank.
  static CString PlainText(const CString& strText);

 private:
  CPtrArray m_Items;  // SUBCANVAS_CAPTION_ITEM*, owned
};

class STRATLAB_API CSubCanvas : public CObject {
 public:
  explicit CSubCanvas(CCanvas* pCanvas = nullptr);
  ~CSubCanvas() override;
  CSubCanvas(const CSubCanvas&) = delete;
  CSubCanvas& operator=(const CSubCanvas&) = delete;

  CCanvas* GetCanvas() const { return m_pCanvas; }
  CYAxis* GetYAxis() const { return m_pYAxis; }
  CMergeMan* GetMergeMan() { return &m_MergeMan; }
  CSubCanvasCaption* GetCaption() { return &m_Caption; }

  // ---- Rectangles and settings ----
  CRect GetPaneRect() const { return m_rcPane; }
  CRect GetChartRect() const { return m_rcChart; }
  CRect GetAxisInnerRect() const { return m_rcInner; }
  CRect GetRightAxisRect() const { return m_rcRightLabel; }
  CRect GetLeftAxisRect() const { return m_rcLeftLabel; }
  CRect GetRightAxisColumnRect() const { return m_rcRightColumn; }
  CRect GetLeftAxisColumnRect() const { return m_rcLeftColumn; }
  CRect GetMinimizeButtonRect() const { return m_rcMinimize; }
  CRect GetCloseButtonRect() const { return m_rcClose; }
  CRect GetOtherPanesButtonRect() const { return m_rcOtherPanes; }
  CRect GetHiddenMenuButtonRect() const { return m_rcHiddenMenu; }
  double GetPaneRatio() const { return m_dPaneRatio; }
  void SetPaneRatio(double dRatio) { m_dPaneRatio = dRatio; }
  int GetDisplayMode() const { return m_nDisplayMode; }
  // A change to 0 also clears the hidden flag and the saved height.
  void SetDisplayMode(int nMode);
  int GetHiddenFlag() const { return m_bHidden; }
  void SetHiddenFlag(int bHidden) { m_bHidden = bHidden; }
  int GetSavedHeight() const { return m_nSavedHeight; }
  void SetSavedHeight(int nHeight) { m_nSavedHeight = nHeight; }
  // The chart frame's view mode; 0 without a canvas.
  int GetViewMode() const;
  void GetXAxisSettings(int* pMode, int* pPeriod) const;
  // 1 when the pane holds the main series of the canvas's main price series.
  int IsMainPane() const;

  // Stores the pane rectangle; a height above 10 restores the display mode. Returns the
  // pane's index in the canvas (the first pane's top moves down by 1).
  int SetPaneRect(int nLeft, int nTop, int nRight, int nBottom);
  // The axis columns, label rectangles and the plotting rectangle from the pane rectangle.
  void CalcLayout(CDC* pDC, int bLastPane);
  // The plotting and axis-column rectangles of a pane laid out elsewhere (printing, tests);
  // the label rectangles follow the columns.
  void SetLayoutRects(const CRect& rcChart, const CRect& rcLeftColumn, const CRect& rcRightColumn);
  // "99999999" in the DC's font plus 11.
  int GetAxisWidth(CDC* pDC) const;
  int GetRightMargin() const;
  int GetCaptionHeight() const;

  // ---- Objects ----
  void AddObject(CDrawObject* pObject, int bAtHead = 0);
  // The last reference to the object goes; an emptied pane is deleted by the canvas, so the
  // pane must not be used after a call that emptied it.
  void RemoveObject(CDrawObject* pObject);
  int MoveObjectToHead(CDrawObject* pObject);
  CDrawObject* GetFirstObject() const;
  CDrawObject* GetObjectAt(int nIndex) const;
  int GetObjectCount() const { return static_cast<int>(m_Objects.GetSize()); }
  int FindObject(CDrawObject* pObject) const;
  // Takes the entry out of the list and nothing else.
  void RemoveListedObject(int nIndex);
  int CountVisibleObjects() const;
  int IsFirstOfKind(CDrawObject* pObject) const;
  // From the second object on, the first price chart or indicator whose y-axis side is not
  // nSide.
  CDrawObject* FindOtherSeries(int nSide) const;
  int HasHighLowMarkedChart() const;
  int ReplaceInMerge(CDrawObject* pOld, CDrawObject* pNew);
  int UpdateVisibility();

  // ---- Caption, buttons, drawing, hit tests ----
  void UpdateCaption(LONGLONG llDateTime, int nBarIndex, int nMode);
  void PaintCaption(CDC* pDC, int nMode);
  void GetObjectCaption(CDrawObject* pObject, CString* pOut) const;
  void DrawYAxisArea(CDC* pDC, int bDrawBoundary);
  void DrawAxesOnly(CDC* pDC);
  // With a message: 1 or 2 for a button (posted to the canvas on a press), 1 for a
  // reference marker that changed the reference chart; otherwise the address of the object
  // whose caption line holds the point, or 0.
  INT_PTR HitCaptionButton(int x, int y, UINT nMessage);
  CDrawObject* HitTestObjects(int x, int y, int bWithCaption);
  CDrawObject* HitTestNonLineObjects(int x, int y, int bWithCaption);
  CDrawObject* HitTestBasicCharts(int x, int y, void* pOut);
  int GetDataTipText(int x, int y, CString* pOut);
  // Label and value lines of a tip text ("label\nvalue\n..."), formatted into pOut.
  static void FormatTipLines(const CString& strText, CString* pOut, int bAllWide);

  // ---- Archive ----
  void Serialize(CArchive& ar) override;
  void LoadOldFormat(CArchive& ar);

  // Panes alive in the process, and the shared bitmap of a pane bitmap id (null when none).
  static int GetPaneCount();
  static HBITMAP GetSharedBitmap(UINT nID);

 protected:
  CDrawObject* HitTestList(int x, int y, int bWithCaption, bool bSkipLines);
  void RebuildCaption(LONGLONG llDateTime, int nBarIndex, int nMode, const CString& strPrefix);
  int DrawCaptionLine(CDC* pDC, SUBCANVAS_CAPTION_ITEM* pItem, int x, int y, int bFirst, const CRect& rcClipBox);
  void DrawCaptionButtons(CDC* pDC);
  void DrawBoundary(CDC* pDC);
  void DrawPriceTags(CDC* pDC);
  void DrawIndicatorTags(CDC* pDC);
  // The area the value tags stand in; 0 when the canvas shows no axis.
  int GetTagArea(CRect* pArea, int* pAxisOnLeft) const;
  void DrawPriceTag(CDC* pDC, CChartObject* pSeries, const CRect& area, int bAxisOnLeft, double dPrice,
                    double dChange, double dUpper, double dLower, CRect* pTagRect);

  double m_dPaneRatio;
  CRect m_rcPane;
  CRect m_rcChart;
  CRect m_rcInner;
  CRect m_rcRightLabel;
  CRect m_rcLeftLabel;
  CRect m_rcLeftColumn;
  CRect m_rcRightColumn;
  CRect m_rcMinimize;
  int m_nSavedHeight;
  CRect m_rcClose;
  CRect m_rcOtherPanes;
  CRect m_rcHiddenMenu;
  CYAxis* m_pYAxis;
  CCanvas* m_pCanvas;
  CMergeMan m_MergeMan;
  CPtrArray m_Objects;  // CDrawObject*, not owned
  CSubCanvasCaption m_Caption;
  int m_nDisplayMode;
  int m_bHidden;
};
