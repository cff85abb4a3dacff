#pragma once
// The text tool (kind 561): placed at the bar under a point and the value under it in one
// step, and its click sequence. The click sequence is process-wide: a second click on a
// selected text tool records the first click (stage 1); the release turns it into stage 2
// and starts timer 110 on the canvas window (every 10 ms); a release at stage 2 ends it
// (back to 0). A pointer that leaves the first click's pane, canvas or spot hands the
// pending tool back to the canvas, which then moves it.
#include <memory>

#include "formulacore/engine.h"
#include "stratlab/tools/draw_tool.h"

class CCanvas;

// The font and colour a text tool takes.
struct TEXT_TOOL_STYLE {
  CString face = "宋体";  // the user-interface font
  int size = 12;
  COLORREF color = 0x000000;
  int bold = 0;
  int italic = 0;
};

// The built-in text defaults.
STRATLAB_API void LoadTextToolDefaults(TEXT_TOOL_STYLE* pStyle);

// The text tool's click timer on the canvas window, and its period.
constexpr UINT_PTR kTextToolClickTimer = 110;
constexpr UINT kTextToolClickPeriod = 10;

class STRATLAB_API CTextTool : public CDrawTool {
 public:
  explicit CTextTool(CChartObject* pOwner = nullptr) : CDrawTool(TOOL_KIND_TEXT, pOwner) {}
  // A pending click on the tool goes with it.
  ~CTextTool() override;

  // Places the tool at the stamp of the bar under x and the owner's value under y, and
  // keeps the screen point of both: 0 when no bar lies under x (or no tool, pane or x
  // mapping is given), else 1. The view window is where the text is edited later.
  static int PlaceAtValue(CTextTool* pTool, CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y, CWnd* pView);

  LONGLONG GetStamp() const { return m_Points[0].stamp; }
  double GetValue() const { return m_Points[0].value; }
  CPoint GetPoint() const { return m_ptText; }
  CString GetText() const { return m_strText; }
  void SetText(const CString& strText) { m_strText = strText; }

  // The outline of the text's box at its point.
  void Draw(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  // A move starts at (x, y) from the text's point; 1.
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The text box follows the pointer by its offset; non-zero when it moved.
  int DragTo(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // The text stays, dragged or not: 1.
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  CString GetName() override { return "Text"; }
  // The box the text takes, at its point.
  CRect GetTextRect();

  // ---- Drawn by a formula ----
  // Takes the engine's record with the style: the key of the record's bar in the owner's
  // bars when its bar index is 0 or more, else its date and time; value, text, id, colour
  // and both alignments.
  void SetFormulaDrawing(const Text* pRecord, const TEXT_TOOL_STYLE* pStyle);
  // The text as the engine's record (owned by the tool, refilled on each call); the bar
  // index is -1.
  Text* GetFormulaDrawing();
  void SetFormulaBarCount(int nCount) override { m_nFormulaBarCount = nCount; }
  int IsFormulaDrawingCurrent() override { return IsBarCountCurrent(m_nFormulaBarCount); }
  const TEXT_TOOL_STYLE& GetStyle() const { return m_Style; }
  int GetFormulaTextId() const { return m_nFormulaId; }
  int GetHorzAlign() const { return m_nHorzAlign; }
  int GetVertAlign() const { return m_nVertAlign; }

  // ---- The click sequence ----
  // Cancels a pending click: stage 0, no pending tool, timer 110 killed when stage 2 ran.
  static void ResetClickState();
  // 1 while the text's edit window is open.
  static int IsEditWindowOpen() { return s_bEditWindowOpen; }
  static void SetEditWindowOpen(int bOpen) { s_bEditWindowOpen = bOpen; }
  // A pointer move during stage 1: when it is in another pane or canvas than the first
  // click's, or more than two pixels from it, stage 1 is dropped and 1 returned; the tool
  // handed back is GetPendingTool()'s until the next click or reset. Else 0.
  static int OnClickMove(CSubCanvas* pPane, CCanvas* pCanvas, CPoint pt);
  // The release: stage 1 becomes 2 (timer 110 starts) and answers 0; stage 2 becomes 0
  // (timer killed) and answers 1; stage 0 answers 1.
  static int OnClickRelease(CCanvas* pCanvas);
  // Timer 110: the pending click stands (no second release came), the edit box opens at
  // the recorded point; 1 when it did.
  static int OnClickTimer(CCanvas* pCanvas);
  static void RecordFirstClick(CTextTool* pTool, CSubCanvas* pPane, CCanvas* pCanvas, CPoint pt);
  static int GetClickStage() { return s_nStage; }
  static CTextTool* GetPendingTool() { return s_pPendingTool; }
  // Opens the edit box at the point unless the tool's box is empty; the recorded click
  // point then becomes (0x7FFFFFFF, 0x7FFFFFFF). 1 when it opened.
  static int OpenEditBox(CTextTool* pTool, CPoint pt);

 private:
  // The box's point anew from the key and value; non-zero when it moved.
  int SyncTextPoint(CXPoint* pXPoint);

  CPoint m_ptText;
  CPoint m_ptMoveFrom;     // the pointer where the move started
  TOOL_POINT m_MoveStart;  // the point then
  CString m_strText;
  TEXT_TOOL_STYLE m_Style;
  int m_nFormulaId = -1;
  int m_nHorzAlign = 0;
  int m_nVertAlign = 0;
  int m_nFormulaBarCount = 0;
  std::unique_ptr<Text> m_pDrawing;

  static int s_nStage;
  static CTextTool* s_pPendingTool;
  static CSubCanvas* s_pPendingPane;
  static CCanvas* s_pPendingCanvas;  // compared, never used: it may be gone
  static HWND s_hTimerWnd;            // the window timer 110 runs on
  static CPoint s_ptFirstClick;
  static int s_bEditWindowOpen;
};
