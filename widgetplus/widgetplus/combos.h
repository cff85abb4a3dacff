#pragma once
// Combo boxes: the coloured combo under this library's name and the combos that widen
// their list to the widest item, the style combos of drawing settings (line style and
// weight, font face and size, grid-line and figure kinds), the range input combos for
// whole numbers (chart periods, date counts) and the multi-column combo with its title tip.
#include <memory>
#include <vector>

#include "platform/afxwin.h"
#include "widgetbase/colorcombo.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"

class WIDGETPLUS_API CColorComboBox : public CColorBaseComboBox {
  DECLARE_DYNAMIC(CColorComboBox)
 public:
  CColorComboBox();
  ~CColorComboBox() override;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

 protected:
  DECLARE_MESSAGE_MAP()
};

class WIDGETPLUS_API CColorAdjustWidthCombo : public CColorComboBox {
  DECLARE_DYNAMIC(CColorAdjustWidthCombo)
 public:
  CColorAdjustWidthCombo();
  ~CColorAdjustWidthCombo() override;

 protected:
  afx_msg void OnDropdown();
  DECLARE_MESSAGE_MAP()
};

class WIDGETPLUS_API CXTAdjustWidthCombo : public CComboBox {
  DECLARE_DYNAMIC(CXTAdjustWidthCombo)
 public:
  CXTAdjustWidthCombo();
  ~CXTAdjustWidthCombo() override;

 protected:
  afx_msg void OnDropdown();
  DECLARE_MESSAGE_MAP()
};

// The list width that shows the widest item of the combo in its own font, with room for
// a vertical scroll bar; 0 for an empty combo.
WIDGETPLUS_API int WpWidestItemWidth(CComboBox* pCombo);

// Drop-down list with its own look: thin frame, a drop button from a three-image strip
// (normal, hover, pressed), the current text centred and shortened.
class WIDGETPLUS_API CCustomComboBox : public CComboBox {
  DECLARE_DYNAMIC(CCustomComboBox)
 public:
  CCustomComboBox();
  ~CCustomComboBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, UINT = 0, UINT = 0, UINT = 0,
              int = 0);
  void SetComboID(WORD wID) { m_wComboID = wID; }
  void SetColorKey(COLORREF clr) { m_clrKey = clr; }
  void SetDropBtnImage(UINT nBitmapID, int cx, int cy);
  void OnSizeDynamic(int bDynamic) { m_bDynamicSize = bDynamic; }
  void DrawEventImg(CDC& dc);
  void DrawSelectedItem(CDC& dc);
  // The image drawn for the drop button now: 0 normal, 1 hover, 2 pressed.
  int GetDropImageIndex() const { return !m_bButtonUp ? 2 : (m_bHover ? 1 : 0); }
  CRect GetDropButtonRect() const { return m_rcDropBtn; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT) override {}
  int CompareItem(LPCOMPAREITEMSTRUCT) override { return 0; }
  void DeleteItem(LPDELETEITEMSTRUCT) override {}

 protected:
  virtual void OnPaint();
  // The face painted through a memory DC: white, the frame, the drop button and shown, from
  // textLeft pixels in or, when textLeft is negative, centred left of the drop button.
  void PaintFace(const CString& shown, int textLeft);
  virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  CBitmap m_bmp[3];
  BITMAP m_bmpInfo[3];
  COLORREF m_clrKey;
  COLORREF m_clrSelText;
  WORD m_wComboID;
  CImageList m_imgDrop;
  int m_bDynamicSize;
  BYTE m_bListRectPending;
  CRect m_rcList;
  BYTE m_bWidenList;
  int m_bImageLoaded;
  int m_nImageCx, m_nImageCy;
  int m_bTracking;
  int m_bHover;
  int m_bButtonUp;
  CRect m_rcDropBtn;
};

// ---- Style combo boxes ------------------------------------------------------------------

// Owner-drawn combo base: paints each item's background by state and leaves the picture
// to DrawComboBoxItem.
class WIDGETPLUS_API COwnerComboBox : public CComboBox {
 public:
  explicit COwnerComboBox(UINT nItemHeight = 20);
  ~COwnerComboBox() override;

  using CComboBox::SetItemHeight;
  void SetItemHeight(UINT nHeight) { m_nItemHeight = nHeight; }
  UINT GetItemHeight() const { return m_nItemHeight; }
  // Only for CBS_OWNERDRAWVARIABLE: applies the height to every item and answers the
  // previous one; 0 otherwise.
  UINT SetReItemHeight(UINT nHeight);
  int AddItem(long lData);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  virtual void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrText, DWORD dwRop);

  // About a tenth of the right edge: the horizontal inset of an item's picture.
  static int CalcRectResize(int nRight);

 protected:
  void DrawEntireItem(LPDRAWITEMSTRUCT lpDIS);
  void DrawHiliteItem(LPDRAWITEMSTRUCT lpDIS);
  void DrawSelectItem(LPDRAWITEMSTRUCT lpDIS);
  // The item on the system colours given (the text inverted where it equals the back).
  void DrawItemInSysColors(LPDRAWITEMSTRUCT lpDIS, int nBackIndex, int nTextIndex, DWORD dwRop);
  void DrawFillRect(CDC* pDC, RECT rc, COLORREF clr);
  void DrawFrameRect(CDC* pDC, RECT rc, COLORREF clr);
  DECLARE_MESSAGE_MAP()

  UINT m_nItemHeight;
};

class WIDGETPLUS_API CLineStyleComboBox : public COwnerComboBox {
 public:
  explicit CLineStyleComboBox(UINT nItemHeight = 20) : COwnerComboBox(nItemHeight) {}
  void RegisterDefaultItem(int nSel);
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrText, DWORD dwRop) override;
};

class WIDGETPLUS_API CLineWeightComboBox : public COwnerComboBox {
 public:
  explicit CLineWeightComboBox(UINT nItemHeight = 20) : COwnerComboBox(nItemHeight) {}
  void RegisterDefaultItem(int nSel);
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrText, DWORD dwRop) override;
};

#pragma pack(push, 1)
// One installed font family: the leading 60 bytes of its logical font and its font type.
struct WQ_FONT_RECORD {
  BYTE logFont[60];
  DWORD fontType;
};
#pragma pack(pop)
static_assert(sizeof(WQ_FONT_RECORD) == 64, "font table records are 64 bytes");

class WIDGETPLUS_API CFontKindComboBox : public COwnerComboBox {
 public:
  explicit CFontKindComboBox(UINT nItemHeight = 20);
  ~CFontKindComboBox() override;

  void RegisterDefaultItem(const char* lpszFace);
  int GetFontNameToIndex(CString strFace) const;
  void GetIndexToFontName(int nIndex, CString& strFace) const;
  int GetIndexToFontName(int nIndex, char* pszFace) const;
  int GetFontCount() const { return m_nFonts; }
  const WQ_FONT_RECORD* GetFontRecord(int nIndex) const;
  static RECT CalcRectReDefine(int nTextHeight, RECT rcItem);
  static int Compare(const void* a, const void* b);
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrText, DWORD dwRop) override;

 protected:
  void DrawBitMapItem(CDC* pDC, int x, int y, int cx, int cy, DWORD dwRop);
  static int CALLBACK FontEnumProc(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM lParam);

  HGLOBAL m_hFonts = nullptr;
  int m_nFonts = 0;
  CBitmap m_bmpTrueType;
};

class WIDGETPLUS_API CFontSizeComboBox : public CComboBox {
 public:
  void RegisterDefaultItem(long lSize);
  int GetFontSizeToIndex(CString strSize);
  int GetIndexToFontSize(int nIndex);
};

class WIDGETPLUS_API CGridTypeComboBox : public CComboBox {
 public:
  void RegisterDefaultItem(const char* lpszName);
  void RegisterDefaultItem(int nSel);
  int GetGridTypeToIndex(CString strName);
  void GetIndexToGridType(int nIndex, CString& strName);
  int GetIndexToGridType(int nIndex, char* pszName);
};

class WIDGETPLUS_API CFigureTypeComboBox : public CComboBox {
 public:
  void RegisterDefaultItem(const char* lpszName);
  int GetFigureTypeToIndex(CString strName);
  void GetIndexToFigureType(int nIndex, CString& strName);
  int GetIndexToFigureType(int nIndex, char* pszName);
};

// ---- Range input combos -----------------------------------------------------------------

// The edit field of the input combos: digits only, and every change that leaves the
// range [min, max] is taken back at once. Enter is sent to the combo as WM_COMMAND with
// the edit's id and notification 0. The range starts as -1..-1, so nothing can be typed
// before it is set.
class WIDGETPLUS_API CComboNumRangeEdit : public CVCBaseEdit {
  DECLARE_DYNAMIC(CComboNumRangeEdit)
 public:
  CComboNumRangeEdit();
  ~CComboNumRangeEdit() override;

  void SetMinMaxRange(UINT nMin, UINT nMax);
  int GetMin() const { return m_nMin; }
  int GetMax() const { return m_nMax; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnUpdateReflect();
  DECLARE_MESSAGE_MAP()

  int m_nMin;
  int m_nMax;
  int m_bUndoing;
  // Undo takes back one change at a time: the text after the last accepted change and
  // the text before it.
  CString m_strAccepted;
  CString m_strBefore;
};

// What the period, period-box and date-count combos share: the drop-down style, the range
// edit that takes over the edit field, and colours and font handed on to it.
class WIDGETPLUS_API CRangeInputComboBase : public CColorComboBox {
 public:
  virtual BOOL Create(CWnd* pParentWnd, CRect rect, UINT nID);
  using CColorComboBox::Create;
  BOOL SubClassEdit() override;
  virtual void SetMinMaxValue(UINT nMin, UINT nMax);
  CComboNumRangeEdit& GetRangeEdit() { return m_edtRange; }
  BOOL IsEditTakenOver() const { return m_edtRange.GetSafeHwnd() != nullptr; }
  // Colours and font reach the range edit as well.
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

 protected:
  // The base builds its parts (and takes over the edit) as it handles WM_CREATE.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  // Enter in the edit: the value goes to the grandparent; a refused value takes back the
  // last change; then the whole text is selected in the focused edit.
  void ConfirmValue();

  CComboNumRangeEdit m_edtRange;
};

// Period combo: Enter or a chosen list entry reports the value to the combo's
// grandparent (WM_COMMAND, own id, notification 0, own window), which refuses it by
// answering 0.
class WIDGETPLUS_API CPeriodInputCombo : public CRangeInputComboBase {
  DECLARE_DYNCREATE(CPeriodInputCombo)
 public:
  CPeriodInputCombo();
  ~CPeriodInputCombo() override;

  void SetSel(int nStart, int nEnd);

 protected:
  afx_msg void OnNumRangeEditOK();
  afx_msg void OnSelectOK();
  DECLARE_MESSAGE_MAP()
};

// As the period combo, but Enter sends the grandparent IDOK, and a combo made by Create
// keeps its plain edit field: the range edit takes over only an existing window that is
// attached (subclassed).
class WIDGETPLUS_API CPeriodInputComboBox : public CRangeInputComboBase {
  DECLARE_DYNCREATE(CPeriodInputComboBox)
 public:
  CPeriodInputComboBox();
  ~CPeriodInputComboBox() override;

  void SetSel(int nStart, int nEnd);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnNumRangeEditOK();
  DECLARE_MESSAGE_MAP()
};

// Date-count combo: reports Enter as the period combo does.
class WIDGETPLUS_API CDateInputCombo : public CRangeInputComboBase {
  DECLARE_DYNCREATE(CDateInputCombo)
 public:
  CDateInputCombo();
  ~CDateInputCombo() override;

 protected:
  afx_msg void OnNumRangeEditOK();
  DECLARE_MESSAGE_MAP()
};

// ---- Multi-column combo box -------------------------------------------------------------

class CMultiColComboBox;

// The pop-up that shows a row's full text over the drop-down list when it does not fit.
class WIDGETPLUS_API CTitleTip : public CWnd {
 public:
  CTitleTip();
  ~CTitleTip() override;

  virtual BOOL Create(CWnd* pParentWnd);
  // rcRow in the parent's client coordinates; nothing shows unless a window has the focus
  // and the tip is enabled.
  void Show(CRect rcRow, LPCSTR lpszText, int xOffset);
  void Hide();
  void Enable(BOOL bEnable) { m_bEnabled = bEnable ? 1 : 0; }
  BOOL IsEnabled() const { return m_bEnabled; }
  const CString& GetTipText() const { return m_strText; }

  static LPCSTR ClassName() { return "MULTICOLCOMBO_TITTILETIP"; }

 protected:
  void PaintTip(CDC* pDC);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  int m_bEnabled;
  CDC* m_pDC;  // the device context drawn into while showing, else null
  CWnd* m_pParentWnd;
  CString m_strText;
};

// List styles of the multi-column combo.
enum : UINT { MCCB_STYLE_TABBED = 0, MCCB_STYLE_GRID = 0xF000 };
// Drawing parts of DrawDropList.
enum : UINT {
  MCCB_PART_TAB_NORMAL = 4096,
  MCCB_PART_TAB_SELECTED = 4097,
  MCCB_PART_CHECK = 4098,
  MCCB_PART_GRID_NORMAL = 61441,
  MCCB_PART_GRID_SELECTED = 61442,
};

// Owner-drawn combo whose list shows up to five columns per row, tabbed or as a grid with
// etched separators, with optional check marks. The bound column supplies the combo's own
// item strings. Rows are added column by column, column 0 first.
class WIDGETPLUS_API CMultiColComboBox : public CColorBaseComboBox {
  DECLARE_DYNAMIC(CMultiColComboBox)
 public:
  enum { kMaxColumns = 5 };
  struct ROW_RECORD {
    int nRow;
    CString strText[kMaxColumns];
  };

  CMultiColComboBox();
  ~CMultiColComboBox() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  void FormatList(int nColumns, int nTextFormat, int bCheckMode, UINT nListStyle, int nBoundColumn);
  void ResetContent(int nColumns, int nTextFormat, int bCheckMode, UINT nListStyle, int nBoundColumn);
  int AddItem(CString strText, int nColumn, int = 0, int = 0, int = 0);
  int AddString(LPCSTR lpszText);
  void AddItemPtr(int nColumn, int nRow);
  using CComboBox::GetLBText;
  int GetLBText(int nRow, CString& strText, int nColumn);
  CString GetItemDataString(int nItem, int nColumn);
  int SetCurSel(int nItem);
  int SelectString(LPCSTR lpszText, int nRow = -1, int = 0);
  CRect OnDrawThisText(CDC* pDC, CRect rcItem, int nRow);
  int DrawThisText(CDC* pDC, CRect rcCell, int nColumn, int nRow);
  void DrawDropList(LPDRAWITEMSTRUCT lpDIS, UINT nPart);
  // A row on the system colours given: its face, the check box where the combo has them, the text.
  void DrawRow(CDC* pDC, const CRect& rcItem, const CRect& rcText, int nRow, int nBackIndex, int nTextIndex,
               bool bChecked);
  void Finish() {}

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  int CompareItem(LPCOMPAREITEMSTRUCT) override { return -1; }

  int GetColumnCount() const { return m_nColumns; }
  int GetColumnWidth(int nColumn) const {
    return nColumn >= 0 && nColumn < kMaxColumns ? m_nColWidth[nColumn] : 0;
  }
  int GetStoredSel() const { return m_nCurSel; }
  int GetRowCount() const { return (int)m_rows.size(); }
  const ROW_RECORD* GetCurrentRecord() const { return m_pCurrent; }
  CTitleTip& GetTitleTip() { return m_tip; }

 protected:
  // The entry of a column list, null when the row has none.
  const CString* ColumnEntry(int nColumn, int nRow) const;
  const ROW_RECORD* RecordOf(int nItem) const;
  bool IsGrid() const { return m_nListStyle == MCCB_STYLE_GRID; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void FreeRows();
  DECLARE_MESSAGE_MAP()

  int m_nTipState;
  CTitleTip m_tip;
  int m_nTextFormat;
  int m_bCheckMode;
  int m_nColWidth[kMaxColumns];
  UINT m_nListStyle;
  int m_nCurSel;
  int m_nColumns;
  std::vector<CString> m_columnText[kMaxColumns];
  int m_nLastRow;
  std::vector<std::unique_ptr<ROW_RECORD>> m_rows;
  ROW_RECORD* m_pCurrent;
  int m_nBoundColumn;
};
