#pragma once
// The look of the option profit charts: the font, grid and line records their settings
// files keep, the canvas settings they make of them, and the bases of their property
// dialog of four pages (background, font with a preview, grid lines, the lines drawn). The
// screens derive their own pages and dialog; what one screen does otherwise stays there.
#include <cstddef>
#include <initializer_list>

#include "platform/afxdlg.h"
#include "platform/afxwin.h"
#include "widgetplus/buttons.h"
#include "widgetplus/combos.h"
#include "widgetplus/common.h"
#include "widgetplus/layout.h"

#pragma pack(push, 1)
struct CHART_LOOK_FONT {
  int FontSize;
  COLORREF FontColor;
  BOOL FontIsBold;
  BOOL FontItalic;
  char FontKind[33];
};

struct CHART_LOOK_GRID {
  int GridKind;
  int GridStyle;
  COLORREF GridColor;
};

struct CHART_LOOK_LINE {
  BOOL Draw;
  COLORREF Color;
  int Style;
  int Weight;
};
#pragma pack(pop)
static_assert(sizeof(CHART_LOOK_FONT) == 49);
static_assert(sizeof(CHART_LOOK_GRID) == 12);
static_assert(sizeof(CHART_LOOK_LINE) == 16);

// The face, at most 32 characters, into the record's buffer, the rest zeroed.
WIDGETPLUS_API void SetChartLookFace(CHART_LOOK_FONT& font, const CString& face);
// The canvas font of the record: its size as the height, bold, italic, the default
// character set and the face up to its terminator (at most 31 characters).
WIDGETPLUS_API LOGFONTA ChartLookLogFont(const CHART_LOOK_FONT& font);

// Sets a profit chart's canvas (the small chart control's) to the look: one x-axis row of
// numbers, the font, background, margins, the grid when its kind is 0 to 3, its colour and
// a y axis of five characters.
template <class Canvas>
void ApplyChartLook(Canvas* canvas, COLORREF clrBack, const CHART_LOOK_FONT& font, const CHART_LOOK_GRID& grid) {
  canvas->SetXAxisHeight(1);
  canvas->SetXAxisType(0, 0, 2);
  canvas->SetFont(ChartLookLogFont(font));
  canvas->SetFontColor(font.FontColor);
  canvas->SetBkColor(clrBack);
  canvas->SetMargin(0, 20, 20, 0);
  if (grid.GridKind >= 0 && grid.GridKind <= 3) canvas->SetGridMode(grid.GridKind, grid.GridStyle);
  canvas->SetGridColor(grid.GridColor);
  canvas->SetYAxisWidth(5);
}

// ---- The property dialog's bases ---------------------------------------------------------

// The background page: one colour picker.
class WIDGETPLUS_API CChartLookBkPage : public CPropertyPage {
 public:
  enum { kPickerId = 1279 };
  explicit CChartLookBkPage(UINT nIDTemplate);
  // The colour shown: the picker's while the page is up.
  COLORREF CurrentColor() const;
  COLORREF m_clrBack = 0;
  CTivColorPicker m_picker;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The font page's sample: a text in the chosen font on a background, drawn into a bitmap of
// the window's size and shown from it.
class WIDGETPLUS_API CChartLookPreview : public CWnd {
 public:
  CChartLookPreview();
  ~CChartLookPreview() override;
  // Draws the string nTextId centred on clrBack.
  void DrawSample(COLORREF clrBack, const CHART_LOOK_FONT& font, UINT nTextId);
  COLORREF GetLastBack() const { return m_clrLast; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CBitmap* m_pBitmap = nullptr;
  COLORREF m_clrLast = 0;
};

// The font page: face and size lists, bold and italic, the colour, and the sample, which
// the derived page creates in the place of the template's frame and redraws.
class WIDGETPLUS_API CChartLookFontPage : public CPropertyPage {
 public:
  enum {
    kFaceCombo = 1263, kSizeCombo = 1264, kPickerId = 1279, kBoldId = 1281, kItalicId = 1282, kPreviewId = 1283,
    kSelectFaceMessage = 2024, kPickerChanged = 10028
  };
  explicit CChartLookFontPage(UINT nIDTemplate);
  virtual void DrawPreview() = 0;

  CHART_LOOK_FONT m_font{};
  CFontKindComboBox m_comboFace;
  CFontSizeComboBox m_comboSize;
  CTivColorPicker m_picker;

 protected:
  // Creates the sample window over rc, in client co-ordinates.
  virtual void CreatePreview(const CRect& rc) = 0;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  void SetFace(const CString& face);
  // A face typed into the list's edit that the list holds is selected (after the edit).
  void OnFaceEdit();
  afx_msg void OnFaceChange();
  afx_msg void OnSizeChange();
  afx_msg void OnBold();
  afx_msg void OnItalic();
  afx_msg LRESULT OnSelectFace(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The grid-line page: kind, style and colour.
class WIDGETPLUS_API CChartLookGridPage : public CPropertyPage {
 public:
  enum { kKindCombo = 1263, kStyleCombo = 1264, kPickerId = 1279 };
  explicit CChartLookGridPage(UINT nIDTemplate);
  CHART_LOOK_GRID m_grid{};
  CGridTypeComboBox m_comboKind;
  CLineStyleComboBox m_comboStyle;
  CTivColorPicker m_picker;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// The dialog: the four pages on the page tab control, OK and Cancel, and the page last
// active when a dialog closed or switched, kept in the derived dialog's own variable.
class WIDGETPLUS_API CChartLookDialog : public CDialog {
 public:
  enum { kTabId = 10794 };
  CChartLookDialog(UINT nIDTemplate, CWnd* pParent, int& nLastPage);

  CXTPageTabCtrl m_tabCtrl;
  CButton m_btnOK;
  CButton m_btnCancel;

 protected:
  void AddPages(std::initializer_list<CPropertyPage*> pages);
  // The framework's set-up, then the remembered page and the pages' values.
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The active page's values taken; FALSE when its check refuses them.
  BOOL TakeActivePage();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int& m_nLastPage;
};
