#pragma once
// Text cell types (coloured lines, two-colour lines, captioned values), button cell
// types (push, drop-down, ellipsis, sort arrow, radio groups, indented text) and the
// numeric in-place editor for number, date and time cells.
#include "platform/afxcoll.h"
#include "platform/afxstdctl.h"
#include "tablekit/ugcelltype.h"

class CUGCtrl;

// ---- Text cell types ------------------------------------------------------------------

// Lines "colour|text" each ended by a line feed; the colour is an unsigned decimal
// 0x00BBGGRR. A text without such lines is drawn whole, word-wrapped.
class TABLEKIT_API CUGMultiLineType : public CUGCellType {
 public:
  CUGMultiLineType();
  ~CUGMultiLineType() override;
  virtual void CheckOption(LPCSTR text);
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

  int GetLineCount() const { return static_cast<int>(m_lines.GetSize()); }
  CString GetLine(int i) const { return m_lines.GetAt(i); }
  COLORREF GetLineColor(int i) const { return static_cast<COLORREF>(m_colors.GetAt(i)); }

 protected:
  // The background colour of a draw call.
  static COLORREF BackColor(CUGCell* cell, int selected);
  // False when value is the text last parsed; else the lines and colours are cleared for it.
  bool StartParse(const CString& value);
  CString m_lastText;
  CDWordArray m_colors;
  CStringArray m_lines;
  bool m_parsed = false;
};

// Plain lines centred as a block, all in the cell's text colour.
class TABLEKIT_API CUGMultiLineType2 : public CUGMultiLineType {
 public:
  void CheckOption(LPCSTR text) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
};

// Segments "colour|text" separated by ';': the first at the left, the second ending at
// the right edge.
class TABLEKIT_API CUGMultiColorType : public CUGMultiLineType {
 public:
  void CheckOption(LPCSTR) override {}
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // Splits a text into colours and texts; returns the number of segments.
  static int ParseSegments(LPCSTR text, CDWordArray* colors, CStringArray* texts);
};

// Inline tags in the text: "<:F,face,height,weight>" selects a font, "<:C,r,g,b>" a
// text colour; every other character is drawn one by one.
class TABLEKIT_API CUGMultiFontType : public CUGCellType {
 public:
  CUGMultiFontType();
  ~CUGMultiFontType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

 protected:
  CFont* m_tagFont = nullptr;
  CFont* m_oldFont = nullptr;
};

// The font is sized so that the text fills the cell's width.
class TABLEKIT_API CUGAutoFontType : public CUGCellType {
 public:
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  // The font height that fits a text into a width with a face (at least 1).
  static int FitHeight(CDC* dc, LPCSTR face, const CString& text, int width);
};

// A small caption (the cell's label) above the value.
class TABLEKIT_API CUGLabeledType : public CUGCellType {
 public:
  CUGLabeledType();
  ~CUGLabeledType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int GetEditArea(RECT* rect) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

  int m_captionHeight = 12;
  CFont m_captionFont;
  COLORREF m_captionColor = RGB(0, 0, 0);
};

// ---- Button cell types ----------------------------------------------------------------

// Cell-type notification codes of the button types.
#define UGCT_BUTTONCLICK 1
#define UGCT_BUTTONDOWN 2
#define UGCT_BUTTONUP 3
#define UGCT_BUTTONCHOSEN 100
// Suppression value that keeps the click notification back.
#define UGCT_BUTTONNOCLICK 32

class TABLEKIT_API CUGButtonType : public CUGCellType {
 public:
  CUGButtonType();
  ~CUGButtonType() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnKeyDown(int col, LONG row, UINT* key) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnKillFocus(int col, LONG row, CUGCell* cell) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  void SetFlatType(char flat, char hoverPress) {
    m_flat = flat;
    m_hoverPress = hoverPress;
  }

  int m_btnDown = 0;
  int m_btnCol = -1;
  LONG m_btnRow = -1;
  int m_suppress = -1;
  RECT m_btnRect{};
  char m_flat = 0;
  char m_hoverPress = 0;
  char m_pointerOver = 0;

 protected:
  // The press and release steps; release reports whether it counted as on the cell.
  int Press(int col, LONG row, RECT* rect);
  bool Release(int col, LONG row, POINT* point, bool sendClick);
  void Notify(int col, LONG row, LONG code, LONG_PTR param = 0);
  bool PressedHere(int col, LONG row, int current) const;
};

// The border always shows raised, or recessed while pressed.
class TABLEKIT_API CNonFlatBtnType : public CUGButtonType {
 public:
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
};

// The second click of a double click is a release only.
class TABLEKIT_API CUGButton2Type : public CUGButtonType {
 public:
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
};

// Commands of a multi-button menu that go to the screens through the main window.
#define UGCT_MULTIBTN_SCREENCMD_FIRST 40000
#define UGCT_MULTIBTN_SCREENCMD_LAST 40020
#define UGCT_MULTIBTN_OWNERCMD 33116

class TABLEKIT_API CUGMultiBtnType : public CUGButtonType {
 public:
  CUGMultiBtnType();
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  void SetPopMenuView(int menuId, int subMenu, int checkMark) {
    m_menuId = menuId;
    m_subMenu = subMenu;
    m_checkMark = checkMark;
  }
  void SetArrowPosColor(int corner, int) { m_corner = corner; }
  // The message that asks the grid for the item to check; 0 when the number is not a
  // private window message.
  UINT CheckMessage() const;
  // Sends a chosen command where it belongs.
  void RouteCommand(UINT command);

  int m_corner = -1;
  int m_subMenu = -1;
  int m_menuId = 0;
  int m_checkMark = 0;
  COLORREF m_arrowColor = RGB(237, 225, 55);

 protected:
  void ShowMenu(int col, LONG row, RECT* rect);
};

class TABLEKIT_API CUGRightBtnType : public CUGCellType {
 public:
  CUGRightBtnType();
  ~CUGRightBtnType() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  void SetShowAlways(int show) { m_showAlways = show; }
  void SetFlatType(char flat) { m_flat = flat; }
  char IsFlatType() const { return m_flat; }
  BOOL SetRightBitmap(UINT id);

  int m_btnWidth;
  int m_btnDown = 0;
  int m_btnCol = -1;
  LONG m_btnRow = -1;
  RECT m_btnRect{};
  int m_showAlways = 0;
  char m_flat = 0;
  CBitmap* m_bitmap = nullptr;

 protected:
  static CPen* m_facePen;
  static CBrush* m_faceBrush;
  static int m_sharedCount;
};

class TABLEKIT_API CUGEllipsisType : public CUGCellType {
 public:
  CUGEllipsisType();
  ~CUGEllipsisType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int GetEditArea(RECT* rect) override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnDClicked(int col, LONG row, RECT* rect, POINT* point) override;
  int OnMouseMove(int col, LONG row, POINT* point, UINT flags) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;

  int m_btnWidth;
  int m_btnDown = 0;
  int m_btnCol = -1;
  LONG m_btnRow = -1;
  RECT m_btnRect{};
  CPen m_pen;
  CBrush m_brush;
};

// Extended style bit: the arrow points up.
#define UGCT_SORTARROWUP 16
// Extended style bit of the ellipsis type: the button shows on the current cell only.
#define UGCT_ELLIPSISHIDEBUTTON 512

class TABLEKIT_API CUGSortArrowType : public CUGCellType {
 public:
  CUGSortArrowType();
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  int m_arrowWidth;
};

// Options are the label's lines; the cell's number is the chosen index.
class TABLEKIT_API CUGRadioType : public CUGCellType {
 public:
  CUGRadioType();
  ~CUGRadioType() override;
  LPCSTR GetName() override;
  const UGID* GetUGID() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  int OnKeyDown(int col, LONG row, UINT* key) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
  static int SplitOptions(LPCSTR label, CStringArray* options);

 protected:
  // Stores a chosen index, redraws and reports it.
  void Choose(int col, LONG row, int index);
  int LineHeight(CUGCell* cell);
  // Reads the cell at col, row into cell; the number of its options.
  int OptionsAt(int col, LONG row, CUGCell* cell);
  CPen m_pen1, m_pen2;
  CUGCell m_cell;
};

class TABLEKIT_API CUGRadioTypeExt : public CUGRadioType {
 public:
  LPCSTR GetName() override;
  int OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point) override;
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
};

class TABLEKIT_API CUGNullCheckBoxType : public CUGCellType {
 public:
  void OnDraw(CDC* dc, RECT* rect, int col, LONG row, CUGCell* cell, int selected, int current) override;
};

// ---- Numeric cell editor --------------------------------------------------------------

#define UGNUMEDIT_NUMBER 1
#define UGNUMEDIT_DATE 2
#define UGNUMEDIT_HOURMIN 3
#define UGNUMEDIT_TIME 4

class TABLEKIT_API CUGNumEdit : public CEdit {
 public:
  CUGNumEdit();
  ~CUGNumEdit() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  void SetInitNumEdit(int digits, int decimals, int minus, int minimum, int minimumCheck);
  void SetInitNumEdit(int digits, int decimals);
  void SetInitNumEdit(int mode);
  void SetText(LPCSTR text);
  int Get9mode(CString& out);
  int GetDayTime(CString& out);
  void GetUpperNum(const CString& text, CString& integer, CString& decimal) const;
  static int InsComma(char* buffer);
  static CString DeleteComma(LPCSTR text);
  int CheckDayTime(LPCSTR text) const;
  int SetDayTime(UINT ch, int source);
  void IME_SetHangulMode() {}

  int GetMode() const { return m_mode; }
  int GetDecimals() const { return m_decimals; }
  int GetMaxDigits() const { return m_maxDigits; }
  int GetTextLimit() const { return m_textLimit; }
  // The mask of a date or time mode.
  static LPCSTR MaskOf(int mode);

  int m_minimum = 0;
  int m_minimumCheck = 0;
  CString m_work;
  CString m_lastFormatted;
  int m_decimals = 0;
  int m_maxDigits = 50;
  int m_mode = UGNUMEDIT_NUMBER;
  int m_minus = 0;
  CUGCtrl* m_ctrl = nullptr;
  int m_nextCol = 0;
  LONG m_nextRow = 0;
  int m_continue = 0;
  int m_cancel = 0;

 protected:
  // Adds the separators to the typed number text (the change-update step).
  void FormatNumber();
  void ShowMasked(const CString& text, int caret);
  int m_textLimit = 0;
  bool m_formatting = false;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()
};
