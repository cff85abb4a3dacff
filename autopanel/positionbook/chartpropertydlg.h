#pragma once
// The position book chart's look: the display record kept in [ChartSettings] of
// .\SysFiles\user\OPBConfig.cfg with its load, save and compare operations, and the modal
// property dialog of four pages (background, font with a preview, grid lines, the lines
// drawn) through which the user edits a copy of it.
#include <cstddef>

#include "platform/afxwin.h"
#include "widgetplus/buttons.h"
#include "widgetplus/combos.h"
#include "widgetplus/layout.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

#define IDD_OPB_CHART_PROPERTY 1262
#define IDD_OPB_CHART_BK_PAGE 1258
#define IDD_OPB_CHART_DISP_PAGE 1259
#define IDD_OPB_CHART_FONT_PAGE 1260
#define IDD_OPB_CHART_GRID_PAGE 1261
#define IDS_OPB_CHART_FONT_NAME 60229
#define IDS_OPB_CHART_PREVIEW 60322

namespace autopanel {

#pragma pack(push, 1)
struct OPB_CHART_FONT {
  int FontSize;
  COLORREF FontColor;
  int FontIsBold;
  int FontItalic;
  char FontKind[33];
};

struct OPB_CHART_GRID {
  int GridKind;
  int GridStyle;
  COLORREF GridColor;
};

struct OPB_CHART_LINE {
  int Draw;
  COLORREF Color;
  int Style;
  int Weight;
};

struct OPB_CHART_LINES {
  OPB_CHART_LINE Expire;
  OPB_CHART_LINE Tho;
  OPB_CHART_LINE BaseLine;
  OPB_CHART_LINE CurJisu;
  OPB_CHART_LINE Individual;
};

struct OPB_CHART_PROPERTY {
  COLORREF BkColor;
  OPB_CHART_FONT Font;
  OPB_CHART_GRID Grid;
  OPB_CHART_LINES Lines;
};
#pragma pack(pop)
static_assert(sizeof(OPB_CHART_FONT) == 49);
static_assert(sizeof(OPB_CHART_GRID) == 12);
static_assert(sizeof(OPB_CHART_LINES) == 80);
static_assert(sizeof(OPB_CHART_PROPERTY) == 145);
static_assert(offsetof(OPB_CHART_PROPERTY, Grid) == 53);
static_assert(offsetof(OPB_CHART_PROPERTY, Lines) == 65);

// ".\SysFiles\user\OPBConfig.cfg".
AUTOPANEL_API const char* PositionBookConfigPath();
// Fills the record from [ChartSettings]; missing keys give the defaults, a face name
// longer than 32 characters gives "System".
AUTOPANEL_API void LoadChartProperty(OPB_CHART_PROPERTY* pProperty);
AUTOPANEL_API void LoadChartFont(OPB_CHART_FONT* pFont);
// Writes every key (colours as decimal numbers); answers 1.
AUTOPANEL_API int SaveChartProperty(const OPB_CHART_PROPERTY& property);
// 0 when the four parts are equal byte by byte, else 1.
AUTOPANEL_API int CompareChartProperty(OPB_CHART_PROPERTY a, OPB_CHART_PROPERTY b);

class AUTOPANEL_API COPBProfitChartPropBkPage : public CPropertyPage {
 public:
  COPBProfitChartPropBkPage();
  // The colour shown: the picker's while the page is up.
  COLORREF CurrentColor() const;
  COLORREF m_clrBack = 0;
  CTivColorPicker m_picker;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The font page's sample text in the chosen font on the background colour.
class AUTOPANEL_API CFontPrevViewWnd : public CWnd {
 public:
  CFontPrevViewWnd();
  ~CFontPrevViewWnd() override;
  BOOL Create(const RECT& rect, CWnd* pParent);
  void DrawPreview(COLORREF clrBack, const OPB_CHART_FONT& font);
  COLORREF GetLastBack() const { return m_clrLast; }
  CString GetLastFace() const { return m_strLastFace; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CBitmap* m_pBitmap = nullptr;
  COLORREF m_clrLast = 0;
  CString m_strLastFace;
};

class AUTOPANEL_API COPBProfitChartPropFontPage : public CPropertyPage {
 public:
  enum { kSelectFaceMessage = 2024 };
  COPBProfitChartPropFontPage();
  void DrawPreview();

  OPB_CHART_FONT m_font{};
  CFontPrevViewWnd m_preview;
  CFontKindComboBox m_comboFace;
  CFontSizeComboBox m_comboSize;
  CTivColorPicker m_picker;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  COLORREF PreviewBack();
  void SetFace(const CString& face);
  afx_msg void OnFaceEditChange();
  afx_msg void OnFaceChange();
  afx_msg void OnSizeChange();
  afx_msg void OnBold();
  afx_msg void OnItalic();
  afx_msg LRESULT OnSelectFace(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class AUTOPANEL_API COPBProfitChartPropGridPage : public CPropertyPage {
 public:
  COPBProfitChartPropGridPage();
  OPB_CHART_GRID m_grid{};
  CGridTypeComboBox m_comboKind;
  CLineStyleComboBox m_comboStyle;
  CTivColorPicker m_picker;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// One row per line: check box, colour, style and weight.
class AUTOPANEL_API COPBProfitChartPropDispPage : public CPropertyPage {
 public:
  COPBProfitChartPropDispPage();
  OPB_CHART_LINES m_lines{};
  CTivColorPicker m_pickers[5];     // rows top to bottom: expiry, theoretical, individual, base, index
  CLineStyleComboBox m_styles[5];
  CLineWeightComboBox m_weights[5];
  // The record's line of a row.
  OPB_CHART_LINE& Row(int nRow);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

class AUTOPANEL_API COPBProfitChartPropertyDlg : public CDialog {
 public:
  explicit COPBProfitChartPropertyDlg(CWnd* pParent);
  ~COPBProfitChartPropertyDlg() override;

  COPBProfitChartPropBkPage m_bkPage;
  COPBProfitChartPropFontPage m_fontPage;
  COPBProfitChartPropGridPage m_gridPage;
  COPBProfitChartPropDispPage m_dispPage;
  CXTPageTabCtrl m_tabCtrl;
  CButton m_btnOK;
  CButton m_btnCancel;
  // Read by the chart after IDOK.
  OPB_CHART_PROPERTY m_property{};

  // The page active when a dialog of the book last closed or switched; one for the process.
  static int s_nLastPage;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

}  // namespace autopanel
