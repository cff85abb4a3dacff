#pragma once
// Style combos of the older control library (line style and thickness, font face and
// size, grid-line kind, plot figure, signal mark, picture style) and the host windows
// that create a style control inside a window known only by its handle.
#include "platform/afxwin.h"
#include "platform/afxstdctl.h"
#include "widgetlegacy/common.h"

namespace widgetlegacy {

// ---- Owner-drawn combos ------------------------------------------------------------------

class WIDGETLEGACY_API COwnerComboBox : public CComboBox {
 public:
  explicit COwnerComboBox(UINT nItemHeight = 20);
  ~COwnerComboBox() override;

  // Variable-height lists only: every entry gets the height; returns the old one, or 0.
  UINT SetReItemHeight(UINT nHeight);
  UINT GetItemHeightSetting() const { return m_nItemHeight; }
  int AddItem(long lValue);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;
  // One entry's picture; the base draws nothing.
  virtual void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop);

 protected:
  void PreSubclassWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void DrawPlain(LPDRAWITEMSTRUCT lpDIS);
  void DrawHighlight(LPDRAWITEMSTRUCT lpDIS, BOOL bFocusRect);
  // The side margin of a line drawn across an entry whose right edge is nRight.
  static int LineMargin(int nRight);

  UINT m_nItemHeight;
};

class WIDGETLEGACY_API CLineStyleComboBox : public COwnerComboBox {
 public:
  explicit CLineStyleComboBox(UINT nItemHeight = 20);
  ~CLineStyleComboBox() override;
  void RegisterDefaultItem(int nSel);
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) override;
};

class WIDGETLEGACY_API CLineWeightComboBox : public COwnerComboBox {
 public:
  explicit CLineWeightComboBox(UINT nItemHeight = 20);
  ~CLineWeightComboBox() override;
  void RegisterDefaultItem(int nSel, int bAuto = 0);
  void AvailableAuto(int bAuto) { m_bAutoAvailable = bAuto; }
  int IsAutoAvailable() const { return m_bAutoAvailable; }
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) override;

 protected:
  int m_bAutoAvailable;
};

// One record of the font table: the family's LOGFONT and its font type.
#pragma pack(push, 4)
struct FONTKIND_RECORD {
  LOGFONT lf;
  int nFontType;
};
#pragma pack(pop)
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps its Windows size");
static_assert(sizeof(FONTKIND_RECORD) == 64, "font table records are 64 bytes");

class WIDGETLEGACY_API CFontKindComboBox : public COwnerComboBox {
 public:
  explicit CFontKindComboBox(UINT nItemHeight = 20);
  ~CFontKindComboBox() override;
  void RegisterDefaultItem(const char* lpszFaceName);
  int GetFontNameToIndex(CString strFaceName);
  void GetIndexToFontName(int nIndex, CString& strFaceName);
  int GetIndexToFontName(int nIndex, char* lpszBuffer);
  int GetFontCount() const { return m_nFontCount; }
  // The record of an entry, or nullptr.
  const FONTKIND_RECORD* GetRecord(int nIndex) const;
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) override;

 protected:
  static int CALLBACK EnumProc(const LOGFONT* lplf, const TEXTMETRIC* lptm, DWORD dwType, LPARAM lParam);
  void FreeTable();

  HGLOBAL m_hFontTable;
  int m_nFontCount;
  CBitmap m_bmpTrueType;
};

class WIDGETLEGACY_API CSignalComboBox2 : public COwnerComboBox {
 public:
  explicit CSignalComboBox2(UINT nItemHeight = 20);
  ~CSignalComboBox2() override;
  void RegisterDefaultItem(int nSel);
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) override;

 protected:
  CBitmap m_bmpArrowUp, m_bmpArrowDown, m_bmpTriUp, m_bmpTriDown, m_bmpCircle, m_bmpSquare;
};

class WIDGETLEGACY_API CBitmapComboBox : public COwnerComboBox {
 public:
  explicit CBitmapComboBox(UINT nItemHeight = 16);
  ~CBitmapComboBox() override;
  void RegisterItem(int nCount, int nSel);
  void DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF clrBack, COLORREF clrFore, DWORD dwRop) override;

  int m_nPictureKind;  // 1 numbered circles, 0 faces, -1 not set
};

// ---- Plain string combos ------------------------------------------------------------------

class WIDGETLEGACY_API CFontSizeComboBox : public CComboBox {
 public:
  CFontSizeComboBox();
  ~CFontSizeComboBox() override;
  void RegisterDefaultItem(long lSize);
  int GetIndexToFontSize(int nIndex);
  int GetFontSizeToIndex(CString strText);
};

class WIDGETLEGACY_API CGridTypeComboBox : public CComboBox {
 public:
  CGridTypeComboBox();
  ~CGridTypeComboBox() override;
  void RegisterDefaultItem(int nSel);
  void RegisterDefaultItem(const char* lpszText);
  int GetGridTypeToIndex(CString strText);
  void GetIndexToGridType(int nIndex, CString& strText);
  int GetIndexToGridType(int nIndex, char* lpszBuffer);
};

class WIDGETLEGACY_API CFigureTypeComboBox : public CComboBox {
 public:
  CFigureTypeComboBox();
  ~CFigureTypeComboBox() override;
  void RegisterDefaultItem(const char* lpszText);
  int GetFigureTypeToIndex(CString strText);
  void GetIndexToFigureType(int nIndex, CString& strText);
  int GetIndexToFigureType(int nIndex, char* lpszBuffer);
};

// ---- Host windows for style controls created by handle ------------------------------------

class WIDGETLEGACY_API CExportCtrl : public CWnd {
 public:
  CExportCtrl();
  ~CExportCtrl() override;

  // Creates the host as a child of pParent and its inner control; 1 created, 0 failed
  // (*ppOwnerSlot is then null; a host whose window exists deletes itself).
  int CreateEXT(CWnd** ppOwnerSlot, CWnd* pParent, const RECT& rect, UINT nID, long lInit);
  virtual CWnd* CreateControl(long lInit);
  virtual long GetCurSel();
  CWnd* GetInnerControl() const { return m_pInner; }

 protected:
  void PostNcDestroy() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 protected:

  CWnd** m_ppOwnerSlot;
  CWnd* m_pInner;
};

class WIDGETLEGACY_API CATLLineWeightCombo : public CExportCtrl {
 public:
  CWnd* CreateControl(long lInit) override;
  long GetCurSel() override;
};

class WIDGETLEGACY_API CATLLineStyleCombo : public CExportCtrl {
 public:
  CWnd* CreateControl(long lInit) override;
  long GetCurSel() override;
};

class WIDGETLEGACY_API CATLColorPicker : public CExportCtrl {
 public:
  CWnd* CreateControl(long lInit) override;
  long GetCurSel() override;
};

}  // namespace widgetlegacy
