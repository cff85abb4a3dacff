#pragma once
// Input combos for whole numbers in a range (chart periods, date counts), the
// multi-column combo box with its title tip, and the small dialogs for the symbol
// auto-rotation interval and for a new group name.
#include <memory>
#include <vector>

#include "platform/afxdlg.h"
#include "platform/afxwin.h"
#include "widgetbase/vcedit.h"
#include "widgetplus/common.h"
#include "widgetplus/combos.h"
#include "widgetplus/wp_numedit.h"

// ---- Range input combos ----------------------------------------------------------------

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

// Period combo: Enter or a chosen list entry reports the value to the combo's
// grandparent (WM_COMMAND, own id, notification 0, own window), which refuses it by
// answering 0.
class WIDGETPLUS_API CPeriodInputCombo : public CColorComboBox {
  DECLARE_DYNCREATE(CPeriodInputCombo)
 public:
  CPeriodInputCombo();
  ~CPeriodInputCombo() override;

  BOOL Create(CWnd* pParentWnd, CRect rect, UINT nID);
  using CColorComboBox::Create;
  BOOL SubClassEdit() override;
  void SetMinMaxValue(UINT nMin, UINT nMax);
  void SetSel(int nStart, int nEnd);
  CComboNumRangeEdit& GetRangeEdit() { return m_edtRange; }
  BOOL IsEditTakenOver() const { return m_edtRange.GetSafeHwnd() != nullptr; }
  // Colours and font reach the range edit as well.
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnNumRangeEditOK();
  afx_msg void OnSelectOK();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CComboNumRangeEdit m_edtRange;
};

// As the period combo, but Enter sends the grandparent IDOK, and a combo made by Create
// keeps its plain edit field: the range edit takes over only an existing window that is
// attached (subclassed).
class WIDGETPLUS_API CPeriodInputComboBox : public CColorComboBox {
  DECLARE_DYNCREATE(CPeriodInputComboBox)
 public:
  CPeriodInputComboBox();
  ~CPeriodInputComboBox() override;

  BOOL Create(CWnd* pParentWnd, CRect rect, UINT nID);
  using CColorComboBox::Create;
  BOOL SubClassEdit() override;
  void SetMinMaxValue(UINT nMin, UINT nMax);
  void SetSel(int nStart, int nEnd);
  CComboNumRangeEdit& GetRangeEdit() { return m_edtRange; }
  BOOL IsEditTakenOver() const { return m_edtRange.GetSafeHwnd() != nullptr; }
  // Colours and font reach the range edit as well.
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnNumRangeEditOK();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CComboNumRangeEdit m_edtRange;
};

// Date-count combo: reports Enter as the period combo does.
class WIDGETPLUS_API CDateInputCombo : public CColorComboBox {
  DECLARE_DYNCREATE(CDateInputCombo)
 public:
  CDateInputCombo();
  ~CDateInputCombo() override;

  virtual BOOL Create(CWnd* pParentWnd, CRect rect, UINT nID);
  using CColorComboBox::Create;
  virtual void SetMinMaxValue(UINT nMin, UINT nMax);
  BOOL SubClassEdit() override;
  CComboNumRangeEdit& GetRangeEdit() { return m_edtRange; }
  BOOL IsEditTakenOver() const { return m_edtRange.GetSafeHwnd() != nullptr; }
  // Colours and font reach the range edit as well.
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnNumRangeEditOK();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  CComboNumRangeEdit m_edtRange;
};

// ---- Multi-column combo box ------------------------------------------------------------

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

// ---- Symbol auto-rotation and group-name dialogs ---------------------------------------

#define IDD_AUTOROTATE_SETTING 15104
#define IDC_AUTOROTATE_TIME 10818
#define IDD_NEW_GROUP_NAME 15150
#define IDC_NEW_GROUP_NAME 10882
#define IDS_GROUP_NAME_CHARS 60716

// Sets the interval, in seconds (2 to 60), at which a screen rotates through its symbols.
// Store kind 0 keeps it in "./SysFiles/User/JongmokSearch.cfg" [AutoRotate], kind 1 in
// ".\SysFiles\User\launcher.ini" [5200]; other kinds keep nothing and read the default.
class WIDGETPLUS_API CJongmokAutoRotateSettingDlg : public CDialog {
 public:
  explicit CJongmokAutoRotateSettingDlg(CWnd* pParent = nullptr, int nStoreKind = 0);
  ~CJongmokAutoRotateSettingDlg() override;

  INT_PTR DoModal() override;
  int GetAutoRotateTime();
  void SetAutoRotateTime(int nSeconds);
  int GetStoreKind() const { return m_nStoreKind; }

  enum { kDefaultSeconds = 5, kMinSeconds = 2, kMaxSeconds = 60 };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The settings file and section of the store kind; false when it names none.
  bool StorePlace(CString& strFile, CString& strSection) const;

  CButton m_btnOK;
  CButton m_btnCancel;
  CTivMaskEdit m_edtTime;
  int m_nStoreKind;
};

// Asks for the name of a new group, which also becomes a file name. The name belongs to
// the dialog object: DoModal sets it, OK replaces it with the trimmed edit text.
class WIDGETPLUS_API CNewGroupNameDlg : public CDialog {
 public:
  explicit CNewGroupNameDlg(CWnd* pParent = nullptr);
  CNewGroupNameDlg(CString strTitle, int nNameKind, CWnd* pParent = nullptr);
  ~CNewGroupNameDlg() override;

  virtual INT_PTR DoModal(CString strInitialName);
  INT_PTR DoModal() override;
  CString getValue() const { return m_strGroupName; }

  // FALSE when the name holds one of " * / : < > ? \ | (checked by character, so a
  // trail byte is never taken for a sign) or is "." or "..".
  static BOOL IsFilenameAvailable(CString& strName);
  // TRUE for a non-empty name of letters and double-byte characters, digits and '_'
  // allowed after the first character.
  static BOOL IsAvaliableCommName(LPCSTR lpszName);

  enum { kShortNameKind = 4, kShortNameChars = 8 };

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCancelMode();
  void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) override {
    CDialog::CalcWindowRect(lpClientRect, nAdjustType);
  }
  // The name edit of the template.
  CEdit* NameEdit();
  DECLARE_MESSAGE_MAP()

  CString m_strTitle;
  int m_nNameKind;
  CString m_strGroupName;
};
