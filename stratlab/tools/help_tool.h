#pragma once
// CHelpTool, the base of the line tools (family 501): on top of the tool protocol it shows a
// value tip, a small box with the tool's values 10 pixels right of and below the mouse while
// the line is dragged, keeps the tool's labels off during the drag, and carries the angle
// formats of string 62687.
//
// The tip saves the screen under its box in a bitmap and copies it back to erase itself. Its
// size is measured once from the tip text: the longest line's bytes (of the system code page,
// so a Chinese character counts two) times the width of "9", by the lines times its height;
// the box is 4 pixels larger each way. A tool without tip text has no tip from then on.
//
// Chart form: the drawing object's number, then the class version (int32 major, int32 minor;
// 1, 1 unless the tool says otherwise); no CToolObject part. Tools that keep their points here
// append them (int32 count, then int64 key and double value each).
#include "stratlab/tools/tool_object.h"

class CBitmap;
class CHorzPosValueTipWnd;

class STRATLAB_API CHelpTool : public CToolObject {
 public:
  explicit CHelpTool(int nObjectKind = TOOL_FAMILY_HELP, CChartObject* pOwner = nullptr);
  ~CHelpTool() override;

  void Serialize(CArchive& ar) override;
  // Labels off; nothing drawn (tools drawn in XOR while dragged draw their outline).
  void DrawDragImage(CDC* pDC) override;
  // Every line tool is edited in place.
  int GetEditTag() override { return kDrawObjectEditTag; }
  // A tip buffer made anew for the drag when the tip is enabled; then the base.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The tip buffer goes; then the base.
  int EndDrag(CDC* pDC) override;
  // Erases (bErase 1) or draws the tip at (x + 10, y + 10); (0, 0) means where it was last.
  void DrawValueTip(CDC* pDC, int bErase, int x, int y) override;
  // The base copy, then the tip's size, state and place, the labels flag and the formats.
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;

  // The tip's text, lines separated by line feeds, and their number; empty here.
  virtual void GetTipText(CString* pText, int* pLines);
  // First and last key a channel or regression covers; nothing here.
  virtual void GetChannelPoints(LONGLONG* pFrom, LONGLONG* pTo);
  // Keys and values of the two end points (the first point twice for one-point tools);
  // zeros without points.
  virtual void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2);
  virtual void SetLabelsVisible(int bVisible) { m_bLabelsVisible = bVisible; }
  int GetLabelsVisible() const { return m_bLabelsVisible; }
  // 1 when the tool lies outside the keys from..to and the values low..high; 0 here.
  virtual int IsOutsideRange(LONGLONG llFrom, LONGLONG llTo, double dLow, double dHigh);

  // The size of the tip text on the context (see the file's opening comment).
  static CSize MeasureTipText(CDC* pDC, const CString& strText, int nLines);
  // A rectangle in the current pen, filled with the tip colour.
  static void FillTipBox(CDC* pDC, const CRect& rect);
  // Once, when the tip is enabled and not measured: measures it and draws it, or disables it
  // when there is no text.
  void PrepareValueTip(CDC* pDC, int x, int y);
  virtual int HasTipBuffer() const;
  // The angle in degrees of the line from (x1, y1) to (x2, y2), the screen's y turned
  // upwards, rounded half away from zero.
  static int AngleOf(int x2, int y2, int x1, int y1);

  // The data source of the level tools from their apply item: 3 (the price bars) unless the
  // owner chart is an indicator, where items 1 to 4 give 11 to 14 and any other 10 (plot
  // source - 10). Answers the previous source.
  int SetLevelApplyItem(int nApplyItem);
  int GetLevelSource() const { return m_nLevelSource; }
  // The x of the date-time, -32768 when it maps to none.
  int TimeToXOrMissing(LONGLONG llTime);

  int IsValueTipEnabled() const { return m_bValueTipEnabled; }
  void SetValueTipEnabled(int bEnabled) { m_bValueTipEnabled = bEnabled; }
  CRect GetTipRect() const { return m_rcTip; }
  CSize GetTipSize() const { return CSize(m_nTipWidth, m_nTipHeight); }
  const CString& GetIntegerAngleFormat() const { return m_strAngleFormat; }
  const CString& GetDecimalAngleFormat() const { return m_strDecimalAngleFormat; }

 protected:
  // A tool that keeps its own points: chart-form version (1, nMinor), no points kept here, on
  // the pane when one is given.
  void InitDrawnTool(int nMinor, CSubCanvas* pSubCanvas);
  void FreeTipBuffer();
  // The end of a drag of a tool's two points, its pens gone: 0 for a new tool not moved;
  // else the points from the screen, the base end, the tool and its tracker drawn, 1.
  int EndPointsDrag(CDC* pDC, LONGLONG* pKey1, float* pValue1, LONGLONG* pKey2, float* pValue2);
  // The value tip of the pane's right (bRight) or left axis on the canvas, made when there is
  // none; left null when it cannot be made.
  void MakeAxisTip(CHorzPosValueTipWnd** ppTip, bool bRight);
  // Both axis tips gone (one with a window deletes itself with it) and cleared.
  static void DestroyAxisTips(CHorzPosValueTipWnd** ppRight, CHorzPosValueTipWnd** ppLeft);
  // The start of a drag of a line along one row (the horizontal and price lines): the owner
  // chart first in its pane, the screen points along row nLineY from 0 to rect's right, and
  // the axis tips the canvas's y-axis mode shows (1 right, 2 left, 3 both).
  void BeginRowDrag(const CRect& rect, int nLineY, CHorzPosValueTipWnd** ppRight, CHorzPosValueTipWnd** ppLeft);
  // The handle of such a line: at half the rectangle's width (its right edge counted) on row y;
  // nothing without a DC or rectangle.
  static void DrawRowHandle(CDC* pDC, const CRect& rect, int y);
  // The row of such a drag moved to y, kept inside the drag's frame, the drag image drawn
  // away and again; false when the row stays.
  bool MoveRowTo(CDC* pDC, int y);

  CBitmap* m_pTipBitmap = nullptr;
  CDC* m_pTipDC = nullptr;
  int m_bValueTipEnabled = 0;
  int m_nTipWidth = 0;
  int m_nTipHeight = 0;
  CRect m_rcTip;
  int m_bLabelsVisible = 0;
  CString m_strAngleFormat;         // "%d°"
  CString m_strDecimalAngleFormat;  // "%.2f°"
  // The class version written to the chart form, and whether the kept points follow it
  // (tools with their own record append that instead).
  int m_nClassMajor = 1;
  int m_nClassMinor = 1;
  int m_bRecordsPoints = 1;
  int m_nLevelSource = 3;
};
