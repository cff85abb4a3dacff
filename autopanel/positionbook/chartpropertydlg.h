#pragma once
// The position book chart's look: the display record kept in [ChartSettings] of
// .\SysFiles\user\OPBConfig.cfg with its load, save and compare operations, and the modal
// property dialog of four pages (background, font with a preview, grid lines, the lines
// drawn) through which the user edits a copy of it.
#include <cstddef>

#include "platform/afxwin.h"
#include "widgetplus/chartlook.h"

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

// The font, grid-line and line records are the profit charts' shared ones.
using OPB_CHART_FONT = CHART_LOOK_FONT;
using OPB_CHART_GRID = CHART_LOOK_GRID;
using OPB_CHART_LINE = CHART_LOOK_LINE;

#pragma pack(push, 1)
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

class AUTOPANEL_API COPBProfitChartPropBkPage : public CChartLookBkPage {
 public:
  COPBProfitChartPropBkPage();
};

// The font page's sample text in the chosen font on the background colour.
class AUTOPANEL_API CFontPrevViewWnd : public CChartLookPreview {
 public:
  BOOL Create(const RECT& rect, CWnd* pParent);
  void DrawPreview(COLORREF clrBack, const OPB_CHART_FONT& font);
  CString GetLastFace() const { return m_strLastFace; }

 protected:
  CString m_strLastFace;
};

class AUTOPANEL_API COPBProfitChartPropFontPage : public CChartLookFontPage {
 public:
  COPBProfitChartPropFontPage();
  void DrawPreview() override;

  CFontPrevViewWnd m_preview;

 protected:
  void CreatePreview(const CRect& rc) override;
  COLORREF PreviewBack();
  afx_msg void OnFaceEditChange();
  DECLARE_MESSAGE_MAP()
};

class AUTOPANEL_API COPBProfitChartPropGridPage : public CChartLookGridPage {
 public:
  COPBProfitChartPropGridPage();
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

class AUTOPANEL_API COPBProfitChartPropertyDlg : public CChartLookDialog {
 public:
  explicit COPBProfitChartPropertyDlg(CWnd* pParent);
  ~COPBProfitChartPropertyDlg() override;

  COPBProfitChartPropBkPage m_bkPage;
  COPBProfitChartPropFontPage m_fontPage;
  COPBProfitChartPropGridPage m_gridPage;
  COPBProfitChartPropDispPage m_dispPage;
  // Read by the chart after IDOK.
  OPB_CHART_PROPERTY m_property{};

  // The page active when a dialog of the book last closed or switched; one for the process.
  static int s_nLastPage;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

}  // namespace autopanel
