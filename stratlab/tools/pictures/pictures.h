#pragma once
// The picture tools: one-point marks dropped on a pane with a click and moved whole. CPicAssistTool
// is their base; the eight arrows and triangles (kinds 553 to 560) have their tip or apex on the
// anchor, the numbered ellipse (563) and the face (562) hang below it.
//
// Sizes (head size n, length L) by size index 0, 1, 2 (and any other): arrows and triangles
// 5/7, 7/10, 10/13, both doubled when printing; number and face 8/7, 10/9, 12/11, both times 5
// when printing. A triangle has (n + L) * 3 / 7 rows. The number's and the face's ellipse has
// the half width hw = n * 10 / 8 and spans (x - hw, y - 1) to (x + hw, y + hw + L * 10 / 8).
//
// Arrows and triangles draw in two xor passes, the background colour and then their own, so a
// second drawing erases them; the number and the face draw opaque (an outline in the inverse
// of their colour). The tracker inverts the picture rectangle's frame (the number's one pixel
// larger); a point within 3 pixels of the rectangle hits the picture.
//
// Chart form, after the drawing tools' part (version 1, 2): int64 key, float value, the style:
// 8 bytes (colour, size index) for arrows and triangles, 12 (number index or face, colour,
// size index) for the number and the face. A form whose drawing-tool part is of version
// (1, 1) has the key as a double (truncated, times 100) and 8 style bytes, which the number
// and the face skip (they keep their defaults).
#include <cstdint>

#include "stratlab/tools/draw_tool.h"

enum : int {
  TOOL_KIND_UP_ARROW = 553,
  TOOL_KIND_DOWN_ARROW = 554,
  TOOL_KIND_LEFT_ARROW = 555,
  TOOL_KIND_RIGHT_ARROW = 556,
  TOOL_KIND_UP_TRIANGLE = 557,
  TOOL_KIND_DOWN_TRIANGLE = 558,
  TOOL_KIND_LEFT_TRIANGLE = 559,
  TOOL_KIND_RIGHT_TRIANGLE = 560,
  TOOL_KIND_SMILE = 562,
  TOOL_KIND_NUMBER = 563,
};

// The face kinds.
enum : int { PICTURE_FACE_SMILING = 0, PICTURE_FACE_NEUTRAL = 1, PICTURE_FACE_FROWNING = 2 };

// 8 bytes: the arrows' and triangles' style.
struct PICTURE_STYLE {
  int32_t color = 0;
  int32_t size = 0;  // 0 small, 1 medium, 2 large
};
// 12 bytes: the number's and the face's style.
struct PICTURE_MARK_STYLE {
  int32_t kind = 0;  // number index (shown as index + 1) or face
  int32_t color = 0;
  int32_t size = 0;  // the number is bold from 1 on
};
// The record's name in the sheets.
using PICTURE_SYMBOL_STYLE = PICTURE_MARK_STYLE;
static_assert(sizeof(PICTURE_STYLE) == 8, "PICTURE_STYLE is a record of the chart form");
static_assert(sizeof(PICTURE_MARK_STYLE) == 12, "PICTURE_MARK_STYLE is a record of the chart form");

// The defaults of the tools' settings file: the arrow or triangle section of the kind (any
// other kind reads the right triangle's), Picture_Number_Section, Picture_Smile_Section.
STRATLAB_API void LoadPictureDefaults(int nKind, PICTURE_STYLE* pStyle);
STRATLAB_API void LoadPictureNumberDefaults(PICTURE_MARK_STYLE* pStyle);
STRATLAB_API void LoadPictureSmileDefaults(PICTURE_MARK_STYLE* pStyle);
// The same keys written back to the kind's section: the colour and size; a number's (bNumber)
// or a face's colour, size and symbol.
STRATLAB_API void SavePictureDefaults(int nKind, const PICTURE_STYLE& style);
STRATLAB_API void SavePictureMarkDefaults(int nKind, bool bNumber, const PICTURE_MARK_STYLE& style);
// The section of the kind's defaults.
STRATLAB_API const char* PictureSection(int nKind);

class STRATLAB_API CPicAssistTool : public CDrawTool {
  DECLARE_DYNCREATE(CPicAssistTool)

 public:
  explicit CPicAssistTool(int nObjectKind = 0, CSubCanvas* pSubCanvas = nullptr);
  ~CPicAssistTool() override;

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  int EditProperty(CCanvas* pCanvas) override;
  void DrawTracker(CDC* pDC) override;
  CDrawObject* HitTest(CPoint point) override;
  CString GetName() override;
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  void DrawDragImage(CDC* pDC) override;
  int BeginPlace(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  int BeginDrag(CDC* pDC, CXPoint* pXPoint, int x, int y) override;
  // Always 1: a picture placed by a click stays.
  int EndDrag(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  void GetAnchor(LONGLONG* pKey, double* pValue) override;
  void GetEndPoints(LONGLONG* pKey1, double* pValue1, LONGLONG* pKey2, double* pValue2) override;

  // The size table without the printing factor.
  virtual void GetPictureSize(int nSizeIndex, int* pHeadSize, int* pLength);
  // The picture with its tip, apex or top at (x, y) in the selected pen and brush; its bounds
  // become the picture rectangle. The base draws nothing.
  virtual void DrawPicture(CDC* pDC, int x, int y);
  // The outline rectangle at the current drag point in the selected pen and brush.
  virtual void DrawDragOutline(CDC* pDC);

  void SetAnchor(LONGLONG llKey, double dValue);
  LONGLONG GetKey() const { return m_llKey; }
  float GetValue() const { return m_fValue; }
  CRect GetPictureRect() const { return m_rcPicture; }
  int GetHeadSize() const { return m_nHeadSize; }
  int GetLength() const { return m_nLength; }
  PICTURE_STYLE& Style() { return m_Style; }
  // The colour and size index the picture draws with (the number's and the face's are in
  // their own style).
  virtual COLORREF GetPictureColor() { return static_cast<COLORREF>(m_Style.color); }
  virtual int GetSizeIndex() { return m_Style.size; }
  // Number and face: opaque, their own style, kept width at the range ends.
  virtual bool IsMark() const { return false; }

 protected:
  void OnAnchorLost() override;
  void TakeScreenKeys() override;
  virtual void SetPictureColor(COLORREF clr) { m_Style.color = static_cast<int32_t>(clr); }
  // The property sheet on a copy of the style; 1 when it ended with OK and a change, which is
  // then stored.
  virtual int RunStyleSheet(CCanvas* pCanvas);
  // Rectangle from (x1, y1) to (x2, y2).
  static void OutlineBox(CDC* pDC, int x1, int y1, int x2, int y2);
  void DeleteGdi();
  // Around a change of the style: the picture erased from the canvas's view (the DC to hand
  // back, or null), then drawn anew, the DC released and, for number and face, the canvas
  // redrawn.
  CDC* EraseFromView(CCanvas* pCanvas);
  void ShowOnView(CCanvas* pCanvas, CDC* pDC);

  CRect m_rcPicture;
  float m_fValue = 0;
  LONGLONG m_llKey = 0;
  int m_nHeadSize = 0;
  int m_nLength = 0;
  PICTURE_STYLE m_Style;
  HPEN m_hPen = nullptr;
  HBRUSH m_hBrush = nullptr;
  HPEN m_hBackPen = nullptr;
  HBRUSH m_hBackBrush = nullptr;
};

// Arrows: head rows k = 0 .. n - 1 2k + 1 pixels wide, then a body 2 (n / 3) + 1 wide and L long.
class STRATLAB_API CPicUpArrow : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicUpArrow)
 public:
  explicit CPicUpArrow(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicDnArrow : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicDnArrow)
 public:
  explicit CPicDnArrow(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicLtArrow : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicLtArrow)
 public:
  explicit CPicLtArrow(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicRtArrow : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicRtArrow)
 public:
  explicit CPicRtArrow(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicUpTriangle : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicUpTriangle)
 public:
  explicit CPicUpTriangle(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicDnTriangle : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicDnTriangle)
 public:
  explicit CPicDnTriangle(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicLtTriangle : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicLtTriangle)
 public:
  explicit CPicLtTriangle(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

class STRATLAB_API CPicRtTriangle : public CPicAssistTool {
  DECLARE_DYNCREATE(CPicRtTriangle)
 public:
  explicit CPicRtTriangle(CSubCanvas* pSubCanvas = nullptr);
  void DrawPicture(CDC* pDC, int x, int y) override;
  void DrawDragOutline(CDC* pDC) override;
};

// What the number and the face share: their 12-byte style, opaque drawing and their ellipse.
class STRATLAB_API CPictureMark : public CPicAssistTool {
 public:
  CPictureMark(int nObjectKind, CSubCanvas* pSubCanvas);

  void Serialize(CArchive& ar) override;
  void Draw(CDC* pDC) override;
  void CopyFrom(CToolObject* pSource, float fOffsetFactor) override;
  void GetPictureSize(int nSizeIndex, int* pHeadSize, int* pLength) override;
  // From (x - w/2, y) to (x + w/2, y + h).
  void DrawDragOutline(CDC* pDC) override;
  COLORREF GetPictureColor() override { return static_cast<COLORREF>(m_MarkStyle.color); }
  int GetSizeIndex() override { return m_MarkStyle.size; }
  bool IsMark() const override { return true; }

  PICTURE_MARK_STYLE& MarkStyle() { return m_MarkStyle; }
  // The ellipse's rectangle for the anchor and the sizes.
  static CRect MarkRect(int x, int y, int nHeadSize, int nLength);

 protected:
  void SetPictureColor(COLORREF clr) override { m_MarkStyle.color = static_cast<int32_t>(clr); }
  // The ellipse and its outline again.
  static void DrawEllipse(CDC* pDC, const CRect& rect);
  // The style sheet of the mark's kind on its style; a change is erased, taken and drawn
  // again on the view (1), else 0.
  template <class Sheet>
  int RunMarkSheet(CCanvas* pCanvas);

  PICTURE_MARK_STYLE m_MarkStyle;
};

class STRATLAB_API CPictureNumber : public CPictureMark {
  DECLARE_DYNCREATE(CPictureNumber)
 public:
  explicit CPictureNumber(CSubCanvas* pSubCanvas = nullptr);
  // The ellipse with index + 1 centred in it, in the inverse colour.
  void DrawPicture(CDC* pDC, int x, int y) override;

 protected:
  int RunStyleSheet(CCanvas* pCanvas) override;
};

class STRATLAB_API CPictureSmile : public CPictureMark {
  DECLARE_DYNCREATE(CPictureSmile)
 public:
  explicit CPictureSmile(CSubCanvas* pSubCanvas = nullptr);
  // The ellipse, two eyes on the upper third and the mouth of the face kind.
  void DrawPicture(CDC* pDC, int x, int y) override;

 protected:
  int RunStyleSheet(CCanvas* pCanvas) override;
};
