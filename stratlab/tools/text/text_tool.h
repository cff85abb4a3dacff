#pragma once
// The text tool (kind 561): a text of one or more lines anchored at a bar and a value, drawn
// in its own font and colour, aligned left, right or centred around the anchor both ways, and
// edited in place in a CTextEditWnd. A new text opens its editor where it was clicked; a
// press and release on a selected text opens it 10 ms later at the text (timer 110 on the
// canvas window, then message 4567 to the canvas); ending an edit posts message 4544.
//
// Chart form, after the drawing tools' part (version 1, 2): int64 key (a double in the old
// date form when that part is of version 1, 1), float value, int32 text width, int32 text
// height, the text as an archive string, the 49-byte font record.
#include <memory>

#include "formulacore/engine.h"
#include "stratlab/shell/chartrecords.h"
#include "stratlab/tools/draw_tool.h"

class CCanvas;
class CTextEditWnd;

// The text tool's font record: face, size, colour, bold and italic.
using TEXT_TOOL_STYLE = CANVAS_DSP_FONT_INFO;

// Section TEXT_SECTION of the tools' settings file; the face is the user-interface font
// unless one is set, "System" when the one set is longer than 32 characters.
STRATLAB_API void LoadTextToolDefaults(TEXT_TOOL_STYLE* pStyle);

// The text tool's click timer on the canvas window, and its period.
constexpr UINT_PTR kTextToolClickTimer = 110;
constexpr UINT kTextToolClickPeriod = 10;
// Sent by the click timer to the canvas window, lParam the TEXT_CLICK_STATE.
constexpr UINT kTextToolClickMessage = 4567;
// Posted to the canvas window when an edit ends: wParam 1 when the text is not empty.
constexpr UINT kTextToolEditEndMessage = 4544;

class CTextTool;
// The process's one click in progress on a selected text.
struct TEXT_CLICK_STATE {
  int stage = 0;  // 0 idle, 1 pressed, 2 released and the timer running
  CTextTool* pTool = nullptr;
  int x = 0;  // the press
  int y = 0;
};

class STRATLAB_API CTextTool : public CDrawTool {
  DECLARE_DYNCREATE(CTextTool)

 public:
  // With '1' the style comes from LoadTextToolDefaults; texts of formulas get theirs from
  // SetFormulaDrawing.
  explicit CTextTool(CChartObject* pOwner = nullptr, char cDefaults = '1');
  // A pending click on the tool goes with it, and an edit of it ends unapplied.
  ~CTextTool() override;

  void Serialize(CArchive& ar) override;
  // The text at its anchor, clipped to the pane; its extent is kept for hit tests.
  void Draw(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  // The text's rectangle, inverted; a second call removes it.
  void DrawTracker(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  void DrawDragImage(CDC* pDC) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // 1 when the pointer moved during the drag.
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  void GetAnchor(LONGLONG* pKey, double* pValue) override;
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  // ---- Placing and editing ----
  // Starts a new text at the bar under x and the value under y and opens its editor there
  // (in the canvas window of the tool's pane when pView is not a window of its own): 1
  // when the anchor lies on a bar.
  static int PlaceAtValue(CTextTool* pTool, CSubCanvas* pSubCanvas, CXPoint* pXPoint, int x, int y, CWnd* pView);
  // The editor at (x, y) with the caret where (click x, click y) is: 1 when it opened.
  int OpenEditor(int x, int y, int nClickX, int nClickY, CWnd* pView);
  // The editor over the text's rectangle; 0 when the text is not shown.
  int EditSelectedText(int nClickX, int nClickY, CWnd* pView);
  // The edited text, trimmed, becomes the tool's; a new text is anchored where its editor
  // opened; the canvas is told with message 4544.
  void ApplyEditedText(int bModified, const CString& strText);
  CRect GetTextRect();
  // The extent of the drawn text; an empty text takes 1.5 widest characters by a line.
  CSize MeasureText(CDC* pDC);
  // The font of the record; on a printer's DC in the point size of the print.
  static HFONT CreateTextFont(const TEXT_TOOL_STYLE& style, CDC* pDC);

  LONGLONG GetStamp() const { return Key(); }
  double GetValue() const { return Value(); }
  void SetAnchor(LONGLONG llKey, double dValue);
  CString GetText() const { return m_strText; }
  void SetText(const CString& strText) { m_strText = strText; }
  const TEXT_TOOL_STYLE& GetStyle() const { return m_Style; }
  void SetStyle(const TEXT_TOOL_STYLE& style) { m_Style = style; }
  CSize GetTextSize() const { return CSize(m_nTextWidth, m_nTextHeight); }
  void SetTextSize(int cx, int cy) { m_nTextWidth = cx, m_nTextHeight = cy; }
  int GetHorzAlign() const { return m_nHorzAlign; }
  int GetVertAlign() const { return m_nVertAlign; }
  void SetAlignment(int nHorz, int nVert) { m_nHorzAlign = nHorz, m_nVertAlign = nVert; }
  CPoint GetPendingEditPoint() const { return m_ptPendingEdit; }

  // ---- Drawn by a formula ----
  void SetFormulaDrawing(const Text* pRecord, const TEXT_TOOL_STYLE* pStyle);
  // The text as the engine's record, owned by the tool and refilled on each call.
  Text* GetFormulaDrawing();
  void SetFormulaBarCount(int nCount) override { m_nFormulaBarCount = nCount; }
  int IsFormulaDrawingCurrent() override { return IsBarCountCurrent(m_nFormulaBarCount); }
  int GetFormulaTextId() const { return m_nFormulaId; }

  // ---- The click state ----
  // A press on the selected text: stage 1 with the tool and the press.
  static void RecordFirstClick(CTextTool* pTool, CSubCanvas* pPane, CCanvas* pCanvas, CPoint pt);
  // A move at stage 1 that changes both x and y ends the click and answers 1: the tool,
  // still GetPendingTool()'s, is the canvas's to drag. Else 0.
  static int OnClickMove(CSubCanvas* pPane, CCanvas* pCanvas, CPoint pt);
  // The release: stage 1 becomes 2 and starts timer 110 (0); stage 2 cancels the click (1);
  // stage 0 answers 1.
  static int OnClickRelease(CCanvas* pCanvas);
  // Timer 110: a pending click sends message 4567 to the canvas; 1 when it did.
  static int OnClickTimer(CCanvas* pCanvas);
  static void ResetClickState();
  static int GetClickStage() { return s_Click.stage; }
  static CTextTool* GetPendingTool() { return s_Click.pTool; }
  // 1 while an editor is open.
  static int IsEditWindowOpen() { return s_pEditor != nullptr; }
  static CTextEditWnd* GetEditor() { return s_pEditor; }
  // The editor leaves without applying (its window or the canvas went).
  static void ForgetEditor(CTextEditWnd* pEditor);
  // A canvas window going: its editor ends unapplied and the click is dropped.
  static void OnCanvasDestroyed(HWND hCanvas);

 protected:
  void OnAnchorLost() override;
  void TakeScreenKeys() override;
  int32_t* LineColor() override { return &m_Style.color; }

 private:
  // The anchor is the tool's one point.
  LONGLONG Key() const { return m_nPoints > 0 ? m_Points[0].stamp : 0; }
  double Value() const { return m_nPoints > 0 ? m_Points[0].value : 0.0; }
  bool AnchorToScreen(int* pX, int* pY);
  void MakeOutlineGdi();
  void DeleteOutlineGdi();
  // The rectangle in the outline pen and brush, xor then not-xor, clipped to the pane (the
  // outline made for it when it is not made).
  void DrawOutlineRect(CDC* pDC, const CRect& rect);
  COLORREF OutlineColor();

  HPEN m_hOutlinePen = nullptr;
  HBRUSH m_hOutlineBrush = nullptr;
  int m_nTextWidth = 0;
  int m_nTextHeight = 0;
  CString m_strText;
  TEXT_TOOL_STYLE m_Style{};
  std::unique_ptr<Text> m_pDrawing;
  int m_nFormulaBarCount = -1;
  int m_nHorzAlign = 0;
  int m_nVertAlign = 0;
  CPoint m_ptPendingEdit{0x7FFFFFFF, 0x7FFFFFFF};
  int m_nFormulaId = -1;

  static TEXT_CLICK_STATE s_Click;
  static HWND s_hTimerWnd;  // the window timer 110 runs on
  static CTextEditWnd* s_pEditor;
};
