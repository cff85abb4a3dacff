#pragma once
// The formula manager's small input controls: CNEdit, a number, date or time edit,
// CMaskEdit, an edit typed against a character mask with literals the control inserts, and
// CMixedListBox, a list of plot lines with their colour and width; CFileInfo, the name,
// time and size of one file; AdvHeaderCtrl, a list header with a sort arrow and columns
// that cannot be resized; CCenteredComboBox, a combo of centred items; CQNColorPicker and
// CQNColorPopup, the colour button and its palette with user colours kept in a file;
// CQNPageTabCtrl, a placeholder tab control replaced by an embedded property sheet;
// CQNOwnerComboBox and its line style, line weight and font-name combos, and the font-size
// combo.
#include "formulaui/manager.h"
#include "platform/afxcmn.h"
#include "platform/afxcoll.h"
#include "platform/afxprop.h"
#include "platform/afxwin.h"
#include "toolkitex/xtcolor.h"

// Sent to the parent of a CNEdit after an accepted character (no parameters).
constexpr UINT WM_NEDIT_CHANGED = 1002;

class FORMULAUI_API CNEdit : public CEdit {
  DECLARE_DYNAMIC(CNEdit)

 public:
  enum { kModeNumber = 1, kModeDate = 2, kModeTimeHM = 3, kModeTimeHMS = 4 };

  CNEdit();
  ~CNEdit() override;

  // Number mode with a digit limit and decimals, with or without a minus sign.
  void SetInitNumEdit(int nDigits, int nDecimals, int nMinus);
  void SetInitNumEdit(int nDigits, int nDecimals);
  // Date (2), hours and minutes (3) or hours, minutes and seconds (any other value).
  void SetInitNumEdit(int nMode);
  // The maximum applies while typing, the minimum when the focus leaves or on Enter; a
  // maximum not above the minimum sets no limit.
  void SetRange(double dMin, double dMax, int bEnable);
  void SetCommaInsertMode(int bComma) { m_bComma = bComma; }
  void EnableIME(int bEnable);

  void SetText(LPCSTR lpszText);
  // The number as a fixed-width digit text; returns 1.
  int Get9mode(CString& strOut);
  // The date or time digits, "_" read as 0; returns 1.
  int GetDayTime(CString& strOut);
  // Whether a date or time text (with its separators) is a valid one of the mode.
  BOOL CheckDayTime(const CString& strText) const;

  static CString DeleteComma(const CString& strText);
  static CString InsComma(const CString& strText);

  int GetDigits() const { return m_nDigits; }
  int GetDecimals() const { return m_nDecimals; }
  int GetMode() const { return m_nMode; }

 protected:
  // The integer part (before the point) and the fraction cut to the decimals.
  void GetUpperNum(const CString& strText, CString& strUpper, CString& strFraction) const;
  void InsertItemComma();
  void SetDayTime(const CString& strText, int nCaret);
  void ApplyRange(bool bMinimumToo);
  BOOL TypeDayTime(UINT nChar);

  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnUpdate();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  CString m_strText;
  CString m_strCommaText;
  int m_nDecimals = 0;
  int m_nDigits = 50;
  int m_nMode = kModeNumber;
  int m_bMinus = 0;
  int m_bComma = 1;
  double m_dMin = 0;
  double m_dMax = 0;
  int m_bRange = 0;
  int m_bIME = 0;
};

// Named in the library's namespace: the older control library has a masked edit of the same
// class name with another layout.
namespace formulaui {

class FORMULAUI_API CMaskEdit : public CEdit {
  DECLARE_DYNAMIC(CMaskEdit)

 public:
  CMaskEdit();
  ~CMaskEdit() override;

  // An empty or null mask leaves the control unmasked; the template is kept when it is as
  // long as the mask.
  void SetMask(LPCSTR lpszMask, LPCSTR lpszLiteral, LPCSTR lpszValid);
  // Sends the control a character that bypasses the checks.
  void SendChar(UINT nChar);
  // 1 when the character may be typed at the caret.
  BOOL CheckChar(UINT nChar);

  int m_bUseMask = 0;
  int m_isdate = 0;  // "0" positions read as day and month instead of hours and minutes
  CString m_str;     // the text as typed
  CString m_strMask;
  CString m_strLiteral;
  CString m_strValid;
  int m_bMaskKeyInProgress = 0;
  CString m_strHours = "47";
  CString m_strMins = "59";
  CString m_strFill;  // put back where backspace clears

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

}  // namespace formulaui

// An owner-drawn list of "name|second|third|colour|width" rows: the texts, a colour swatch
// and a line sample of the width (15: a thick line).
class FORMULAUI_API CMixedListBox : public CListBox {
  DECLARE_DYNAMIC(CMixedListBox)

 public:
  enum { kItemHeight = 20, kThickLine = 15 };

  CMixedListBox();
  ~CMixedListBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // A dialog's list measured its items before it was subclassed: the height is set here.
  void PreSubclassWindow() override;

  // A text fitted to 11 characters: a longer one than 10 cut to 8 bytes (a double-byte
  // character kept whole) and "...", a shorter one padded with spaces.
  static CString FitText(const CString& strText);
};

// The parts of one file's path with its last-write time and size (both zero when the file
// cannot be opened).
class FORMULAUI_API CFileInfo {
 public:
  CFileInfo() = default;
  explicit CFileInfo(LPCSTR lpszPathName);

  const CString& GetPathName() const { return pathName; }
  const CString& GetPath() const { return path; }  // drive and folder, with the separator
  const CString& GetTitle() const { return title; }
  const CString& GetExtention() const { return extension; }  // with its dot
  CString GetName() const { return title + extension; }
  const FILETIME& GetModified() const { return modified; }
  DWORD GetSize() const { return size; }
  void SetModified(const FILETIME& time) { modified = time; }
  void SetSize(DWORD dwSize) { size = dwSize; }

  CString pathName;
  CString path;
  CString title;
  CString extension;
  FILETIME modified = {};
  DWORD size = 0;
};

class FORMULAUI_API AdvHeaderCtrl : public CHeaderCtrl {
  DECLARE_DYNAMIC(AdvHeaderCtrl)

 public:
  AdvHeaderCtrl();
  ~AdvHeaderCtrl() override;

  // Shows the arrow on the column, which becomes owner-drawn; returns the previous column.
  int SetSortImage(int nCol, BOOL bAsc);
  void SetSortFlag(int bShift) { m_bArrowShift = bShift; }
  void EnableFreeze(bool bEnable) { m_bFreeze = bEnable; }
  void SetFrozenCols(const CList<int, int>& columns);
  int GetSortColumn() const { return m_nSortCol; }
  BOOL IsSortAscending() const { return m_bSortAsc; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  bool IsFrozen(int nCol) const;
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnItemchanging(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnBeginTrack(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  int m_nSortCol = -1;
  int m_bSortAsc = 1;
  int m_bArrowShift = 1;
  CList<int, int> m_frozen;
  bool m_bFreeze = false;
  bool m_bRightToLeft = false;
  bool m_bDirectionKnown = false;
};

// Owner-drawn with strings: each item centred, twice its text's height.
class FORMULAUI_API CCenteredComboBox : public CComboBox {
  DECLARE_DYNAMIC(CCenteredComboBox)

 public:
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
};

// Picker notices: the current colour chosen again, a new colour (to the picker), a new
// colour (to the owner, in WM_COMMAND), and the change message sent to the owner after it.
constexpr UINT kColorSameChosen = 35268;
constexpr UINT kColorNewChosen = 35271;
constexpr UINT kColorChangedCommand = 35270;
constexpr UINT WM_COLOR_CHANGED = 5864;

// The palette popup; with user colours (style 4) it reads them from ".\UserColor.dat" when it
// opens (at most one row) and writes them back when its window is gone.
class FORMULAUI_API CQNColorPopup : public CXTColorPopup {
  DECLARE_DYNAMIC(CQNColorPopup)

 public:
  enum { kUserColorRow = 8 };
  static const char* const kUserColorFile;

  explicit CQNColorPopup(BOOL bAutoDelete = FALSE);
  BOOL CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                   COLORREF clrDefault = CLR_DEFAULT) override;

  // The shared user colours from and to the file; a bad or short file adds what it holds.
  static void ReadUserColors();
  static bool WriteUserColors();

 protected:
  // The button texts and the cells' tooltip ids of the language library.
  void LabelCells();
  CString GetCellTipText(XT_COLOR_CELL* pCell) override;
  void PostNcDestroy() override;
};

class FORMULAUI_API CQNColorPicker : public CXTColorPicker {
  DECLARE_DYNAMIC(CQNColorPicker)

 public:
  void ShowPopupWindow() override;
  // Stores and redraws a colour that differs from the current one.
  void SetCurSel(int nColor);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  CWnd* Owner();
  afx_msg LRESULT OnSelChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelEndOK(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// Sent by the embedded sheet to its parent when its tab selection changed (no parameters).
constexpr UINT WM_SHEET_TAB_CHANGED = 1524;

class FORMULAUI_API CQNTabNotifySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CQNTabNotifySheet)

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Each page's own record, whatever its size, with its header title and subtitle when
  // they are not empty.
  void BuildPropPageArray() override;
};

// The owner adds the sheet's pages before the placeholder is subclassed; the placeholder is
// then hidden and disabled, and the sheet, when it has pages, takes its place.
class FORMULAUI_API CQNPageTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CQNPageTabCtrl)

 public:
  CQNTabNotifySheet m_sheet;

 protected:
  void PreSubclassWindow() override;
};

// An owner-drawn combo whose items are values drawn by DrawComboBoxItem.
class FORMULAUI_API CQNOwnerComboBox : public CComboBox {
  DECLARE_DYNAMIC(CQNOwnerComboBox)

 public:
  explicit CQNOwnerComboBox(UINT nItemHeight = 20);
  ~CQNOwnerComboBox() override;

  int AddItem(long lValue);
  // Only with the variable-height style: every item gets the height; the old one, else 0.
  UINT SetReItemHeight(UINT nHeight);
  void SetItemHeight(UINT nHeight) { m_nItemHeight = nHeight; }
  UINT GetItemHeight() const { return m_nItemHeight; }

  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // Draws the item's value over its filled background; empty here.
  virtual void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF crBack, COLORREF crText, DWORD dwRop);

 protected:
  void DrawEntireItem(LPDRAWITEMSTRUCT lpDIS);
  void DrawHiliteItem(LPDRAWITEMSTRUCT lpDIS);
  void DrawSelectItem(LPDRAWITEMSTRUCT lpDIS);
  void DrawColored(LPDRAWITEMSTRUCT lpDIS, bool bHighlight, bool bFocusFrame);
  static void DrawFillRect(CDC* pDC, const CRect& rect, COLORREF color);
  static void DrawFrameRect(CDC* pDC, const CRect& rect, COLORREF color);

  UINT m_nItemHeight;
};

// Pen styles 0 to 4 as a line across the item.
class FORMULAUI_API CQNLineStyleComboBox : public CQNOwnerComboBox {
 public:
  using CQNOwnerComboBox::CQNOwnerComboBox;
  void Fill();  // five styles, the first selected
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF crBack, COLORREF crText, DWORD dwRop) override;
};

// Widths as w + 1 one-pixel lines, 15 as a 15-pixel line, 8 as a text when asked.
class FORMULAUI_API CQNLineWeightComboBox : public CQNOwnerComboBox {
 public:
  using CQNOwnerComboBox::CQNOwnerComboBox;
  void Fill(bool bTextItem = false);  // eight widths and the text item, the first selected
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF crBack, COLORREF crText, DWORD dwRop) override;
  int m_bTextItem = 0;
};

class FORMULAUI_API CQNFontSizeComboBox : public CComboBox {
 public:
  // Sizes 1 to 50; the given one selected, else the first.
  void RegisterDefaultItem(long lSize);
  int GetFontSizeToIndex(LPCSTR lpszText);  // 0 when missing
  int GetIndexToFontSize(int nIndex);
};

// The font families of the control's device context, sorted by face name.
class FORMULAUI_API CQNFontKindComboBox : public CQNOwnerComboBox {
 public:
  struct Font {
    LOGFONT logFont;
    DWORD fontType;
  };

  explicit CQNFontKindComboBox(UINT nItemHeight = 20);
  ~CQNFontKindComboBox() override;

  // All families, or fixed-pitch ones of the language's character set only; the face is
  // selected (case ignored), else the first item.
  void RegisterDefaultItem(LPCSTR lpszFace, int bFixedPitchOnly);
  int GetFontNameToIndex(LPCSTR lpszName);  // -1 when unknown
  int GetIndexToFontName(int nIndex, CString& strName);
  // Into a buffer of LF_FACESIZE bytes; the name's length.
  int GetIndexToFontName(int nIndex, LPSTR lpszName);
  int GetFontCount() const { return m_nFonts; }
  const Font* GetFont(int nIndex) const;

  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF crBack, COLORREF crText, DWORD dwRop) override;

 protected:
  // The item narrowed by a tenth of its right edge on each side, centred on the text height.
  CRect CalcRectReDefine(CDC* pDC, const CRect& item) const;
  // The scalable-font mark at the left of the text rectangle, a tenth of its width.
  void DrawBitMapItem(CDC* pDC, const CRect& rect, int nItemTop, int nItemHeight, DWORD dwRop);
  // Face names byte by byte (a sort callback over Font entries).
  static int Compare(const void* a, const void* b);
  static int CALLBACK FontEnumProc(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data);
  static int CALLBACK FIXED_PITCHFontEnumProc(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM data);

  Font* m_pFonts = nullptr;  // grows by one entry per font
  int m_nFonts = 0;
  CBitmap m_trueType;        // "TRUETYPEFONT", loaded on the first drawing
  bool m_bMarkLoaded = false;
  int m_nCharSet = -1;       // the fixed-pitch list's character set; -1 any
};

// Signal kinds 0 to 3 (buy, exit long, sell, exit short) as their mark and text.
class FORMULAUI_API CSignComboBox2 : public CQNOwnerComboBox {
 public:
  using CQNOwnerComboBox::CQNOwnerComboBox;
  void Fill();  // four kinds, the first selected
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF crBack, COLORREF crText, DWORD dwRop) override;

 protected:
  void LoadMarks();
  CBitmap m_marks[6];  // 10504, 10503, 10505, 10500, 10502, 10501
  bool m_bLoaded = false;
};
