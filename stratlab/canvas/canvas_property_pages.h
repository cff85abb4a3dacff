#pragma once
// The pages of the canvas property sheet, each editing one part of the canvas record with a
// set-as-default and an apply-to-all-split-charts box, the fixed-axis dialog of the options
// page and the font page's preview window.
#include "stratlab/canvas/canvas_property.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/defbtnproppage.h"
#include "stratlab/shell/module.h"
#include "widgetlegacy/buttons.h"
#include "widgetlegacy/colors.h"
#include "widgetlegacy/combos.h"
#include "widgetlegacy/edits.h"

class CCanvasPropertySheet;

// A canvas page: the set-as-default box and the apply-to-all box.
class STRATLAB_API CCanvasPropDefPage : public CDefBtnPropPage {
 public:
  CCanvasPropDefPage(UINT nDefaultCheckID, UINT nApplyCheckID, UINT nIDTemplate);
  ~CCanvasPropDefPage() override;

  int GetApplyCheck() const { return m_nApplyCheck; }
  void SetEnableApplyFlag(int bEnable) { m_bEnableApply = bEnable; }
  // The sheet whose flags the page follows; null for a page on its own.
  void SetSheet(CCanvasPropertySheet* pSheet) { m_pSheet = pSheet; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int IsSheetChartType() const;

  int m_nApplyCheck;
  UINT m_nApplyCheckID;
  CButton m_btnApply;
  int m_bEnableApply;
  CCanvasPropertySheet* m_pSheet;
};

class STRATLAB_API CCanvasPropertyInfoPage : public CCanvasPropDefPage {
 public:
  CCanvasPropertyInfoPage();
  ~CCanvasPropertyInfoPage() override;

  void SetProperty(const CANVASPROP_INFO& info) { m_Property = info; }
  const CANVASPROP_INFO& GetProperty() const { return m_Property; }
  // Stores the part as the new defaults; 1.
  int WriteProperty(CANVASPROP_INFO info);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnCloseOptChange();
  DECLARE_MESSAGE_MAP()
  void SetCompareLabel();

  CComboBox m_cbSubTitle;
  CComboBox m_cbYAxis;
  CComboBox m_cbCloseOpt;
  alignas(8) CANVASPROP_INFO m_Property;  // aligned: its fields are exchanged by reference
};

class STRATLAB_API CCanvasPropertyBackgroundPage : public CCanvasPropDefPage {
 public:
  CCanvasPropertyBackgroundPage();
  ~CCanvasPropertyBackgroundPage() override;

  void SetProperty(const CANVASPROP_BACKGROUND& background) { m_Property = background; }
  // The page's copy with, once the page was shown, the time zone and the reference line of
  // its combos.
  CANVASPROP_BACKGROUND GetProperty();
  const CANVASPROP_BACKGROUND& GetCurrentProperty() const { return m_Property; }
  int WriteProperty(CANVASPROP_BACKGROUND background);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPreCloseLineChange();
  DECLARE_MESSAGE_MAP()

  widgetlegacy::CTivColorPicker m_cpBack;
  widgetlegacy::CTivColorPicker m_cpBackSystem;
  widgetlegacy::CTivColorPicker m_cpGrid;
  widgetlegacy::CTivColorPicker m_cpPreClose;
  widgetlegacy::CTivColorPicker m_cpUp;
  widgetlegacy::CTivColorPicker m_cpDown;
  widgetlegacy::CTivColorPicker m_cpSteady;
  widgetlegacy::CGridTypeComboBox m_cbGridType;
  widgetlegacy::CLineStyleComboBox m_cbGridStyle;
  CButton m_chkDayLine;
  CComboBox m_cbPreClose;
  widgetlegacy::CXTAdjustWidthCombo m_cbTimeZone;
  alignas(8) CANVASPROP_BACKGROUND m_Property;  // aligned: its fields are exchanged by reference
};

// The font preview: a child window painting "ABCabc" in the font over a background.
class STRATLAB_API CFontViewWnd : public CWnd {
 public:
  CFontViewWnd();
  ~CFontViewWnd() override;
  BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
  void DrawPreview(COLORREF clrBack, const CANVASPROP_FONT& font);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  CBitmap m_bitmap;
  CString m_strClassName;
};

class STRATLAB_API CCansvasPropertyFontPage : public CCanvasPropDefPage {
 public:
  CCansvasPropertyFontPage();
  ~CCansvasPropertyFontPage() override;

  void SetProperty(const CANVASPROP_FONT& font) { m_Property = font; }
  const CANVASPROP_FONT& GetProperty() const { return m_Property; }
  int WriteProperty(CANVASPROP_FONT font);
  // The page whose background colour the preview shows; null shows white.
  void SetBackgroundPage(const CCanvasPropertyBackgroundPage* pPage) { m_pBackgroundPage = pPage; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  afx_msg void OnFaceChange();
  afx_msg void OnFaceEdit();
  afx_msg void OnSizeChange();
  afx_msg void OnBoldItalic();
  afx_msg LRESULT OnColorChosen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectFace(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void SetFaceName(const CString& face);
  void RedrawPreview();
  // The preview's background: the background page's colour, else white.
  virtual COLORREF GetPreviewBackground() const;

  widgetlegacy::CTivColorPicker m_cpFont;
  widgetlegacy::CFontKindComboBox m_cbFace;
  widgetlegacy::CFontSizeComboBox m_cbSize;
  CButton m_chkBold;
  CButton m_chkItalic;
  CFontViewWnd m_wndPreview;
  const CCanvasPropertyBackgroundPage* m_pBackgroundPage;
  CANVASPROP_FONT m_Property;
};

class STRATLAB_API CCanvasPropertyEtcPage : public CCanvasPropDefPage {
 public:
  CCanvasPropertyEtcPage();
  ~CCanvasPropertyEtcPage() override;

  // Takes the part and formats the edits' texts from it.
  void SetProperty(const CANVASPROP_ETC& etc);
  // The page's copy with, once the page was shown, the values of the texts that parse and
  // lie in range.
  CANVASPROP_ETC GetProperty();
  // Non-zero: the spacing and margin edits and three boxes are disabled and not stored.
  void SetRestrictedMode(int bRestricted) { m_bRestricted = bRestricted; }
  int WriteProperty(CANVASPROP_ETC etc);
  // A bar-spacing text: a number with an optional minus sign from 0.001 to 9999, rounded
  // to three decimals; FALSE leaves dValue alone.
  static BOOL ParseBarSpace(LPCSTR lpszText, double& dValue);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMarginEnter();
  afx_msg void OnFixAxis();
  DECLARE_MESSAGE_MAP()

  widgetlegacy::CNumEdit m_edBarSpace;
  widgetlegacy::CNumRangeEdit m_edMargin;
  widgetlegacy::CNumRangeEdit m_edUpMargin;
  widgetlegacy::CNumRangeEdit m_edDownMargin;
  widgetlegacy::CNumRangeEdit m_edEarlyBird;
  CString m_strBarSpace, m_strMargin, m_strUpMargin, m_strDownMargin, m_strEarlyBird;
  CComboBox m_cbScroll;
  int m_bRestricted;
  alignas(8) CANVASPROP_ETC m_Property;  // aligned: its fields are exchanged by reference
};

// The fixed time axis: whether it is used, and whether the afternoon session's start is a
// solid line.
class STRATLAB_API CCanvasPropertyFixAxisDlg : public CDefDlg {
  DECLARE_DYNAMIC(CCanvasPropertyFixAxisDlg)
 public:
  explicit CCanvasPropertyFixAxisDlg(CWnd* pParent);
  ~CCanvasPropertyFixAxisDlg() override;

  int m_bUseFixAxis;
  int m_bShowRSTime;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  DECLARE_MESSAGE_MAP()
};
