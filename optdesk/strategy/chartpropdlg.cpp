// The profit chart's property dialog: background, font with a live preview, grid lines and
// the colour, style and weight of the chart's lines, on four pages; it edits a copy of the
// chart's look.
#include <cstring>

#include "basekit/kitdata.h"
#include "optdesk/profitchart.h"

namespace {

constexpr UINT kEntryList = 10077;
constexpr UINT kPickerChanged = 10028;

// Display rows 1 to 5: picker, style and weight combo, check box, entry.
struct DispRow {
  // A check of 0 marks a row without a check box; entry is the row's index into m_lines.
  UINT picker, style, weight, check;
  int entry;
};
// Row one's entry serves for the defaults registered in OnInitDialog. What that row shows and
// edits afterwards is the curve picked in the list.
constexpr DispRow kRows[5] = {
    {1274, 1264, 1265, 0, kOptLineExpire},       {1275, 1266, 1267, 10217, kOptLineTheory},
    {1276, 1272, 1273, 10218, kOptLineLegs},     {1277, 1268, 1269, 10219, kOptLineBase},
    {1278, 1270, 1271, 10220, kOptLineIndex},
};

}  // namespace

int COptProfitChartPropertyDlg::s_nLastPage = 0;

// ---- Background, font and grid-line pages -------------------------------------------------

COptProfitChartPropBkPage::COptProfitChartPropBkPage() : CChartLookBkPage(IDD_OPT_CHART_BK_PAGE) {}

namespace optdesk {

// The window class is registered on the first call and its name kept in m_strClass. Its styles
// repaint the whole sample after a resize; it has no background brush, so Windows erases nothing
// before the sample is drawn.
BOOL CFontPrevViewWnd::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent) {
  if (m_strClass.IsEmpty()) m_strClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  return CreateEx(dwExStyle, m_strClass, "", dwStyle, rect, pParent, 0);
}

void CFontPrevViewWnd::DrawPreview(COLORREF clrBack, const OPT_CHART_FONT& font) {
  DrawSample(clrBack, font, IDS_OPT_CHART_PREVIEW);
}

// The analysis screens' face list takes a typed face when its edit is about to show it.
BEGIN_MESSAGE_MAP(COPBProfitChartPropFontPage, CChartLookFontPage)
  ON_CBN_EDITUPDATE(CChartLookFontPage::kFaceCombo, &COPBProfitChartPropFontPage::OnFaceEditUpdate)
END_MESSAGE_MAP()

COPBProfitChartPropFontPage::COPBProfitChartPropFontPage() : CChartLookFontPage(IDD_OPT_CHART_FONT_PAGE) {}

void COPBProfitChartPropFontPage::CreatePreview(const CRect& rc) { m_preview.Create(0, WS_CHILD | WS_VISIBLE, rc, this); }

// Climbs two parents to reach the dialog. A live picker on the background page wins, so a colour
// chosen there shows in the preview at once; before that page has a window, its stored colour is
// used. A nonzero flag or another owner gives black.
COLORREF COPBProfitChartPropFontPage::GetPreviewBkColor(int nFlag) {
  if (nFlag != 0) return 0;
  auto* dlg = dynamic_cast<COptProfitChartPropertyDlg*>(GetParent() != nullptr ? GetParent()->GetParent() : nullptr);
  if (dlg == nullptr) return 0;
  COptProfitChartPropBkPage& bk = dlg->m_bkPage;
  if (bk.GetSafeHwnd() != nullptr && bk.m_picker.GetSafeHwnd() != nullptr) return bk.m_picker.GetColor();
  return bk.m_clrBack;
}

void COPBProfitChartPropFontPage::DrawPreview() { m_preview.DrawPreview(GetPreviewBkColor(m_nPreviewFlag), m_font); }

void COPBProfitChartPropFontPage::OnFaceEditUpdate() { OnFaceEdit(); }

COPBProfitChartPropGridPage::COPBProfitChartPropGridPage() : CChartLookGridPage(IDD_OPT_CHART_GRID_PAGE) {}

// ---- Display page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COPBProfitChartPropDispPage, CPropertyPage)
  ON_CBN_SELCHANGE(kEntryList, &COPBProfitChartPropDispPage::OnListChange)
  ON_CBN_SELCHANGE(1264, &COPBProfitChartPropDispPage::OnRowOneStyle)
  ON_CBN_SELCHANGE(1265, &COPBProfitChartPropDispPage::OnRowOneStyle)
END_MESSAGE_MAP()

COPBProfitChartPropDispPage::COPBProfitChartPropDispPage() : CPropertyPage(IDD_OPT_CHART_DISP_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

void COPBProfitChartPropDispPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kEntryList, m_list);
  for (int r = 0; r < 5; ++r) {
    DDX_Control(pDX, kRows[r].picker, m_pickers[r]);
    DDX_Control(pDX, kRows[r].style, m_styles[r]);
    DDX_Control(pDX, kRows[r].weight, m_weights[r]);
  }
  // Row one is left out because it shows whichever curve the list selects. Exchanging it here
  // would write, say, a sensitivity's colour into the expiry line; ShowSelected, OnRowOneStyle and
  // OnCommand move its values by hand instead.
  for (int r = 1; r < 5; ++r) {
    OPT_CHART_LINE& line = m_lines[kRows[r].entry];
    DDX_Check(pDX, static_cast<int>(kRows[r].check), line.Draw);
    DDX_XTColorPicker(pDX, static_cast<int>(kRows[r].picker), line.Color);
    DDX_CBIndex(pDX, static_cast<int>(kRows[r].style), line.Style);
    DDX_CBIndex(pDX, static_cast<int>(kRows[r].weight), line.Weight);
  }
}

BOOL COPBProfitChartPropDispPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CString names;
  names.LoadString(IDS_OPT_CHART_CURVES);
  // Part 5 goes first so that item 0 is the expiry curve and items 1 to 5 are the sensitivities.
  // SelectedEntry relies on this order, so the combo must keep the order of insertion.
  for (int part : {5, 0, 1, 2, 3, 4}) m_list.AddString(ConvertStringTable(names, part));
  for (int r = 0; r < 5; ++r) {
    const OPT_CHART_LINE& line = m_lines[kRows[r].entry];
    m_pickers[r].RegisterDefaultItem(line.Color);
    m_styles[r].RegisterDefaultItem(line.Style);
    m_weights[r].RegisterDefaultItem(line.Weight);
  }
  m_list.SetCurSel(0);
  ShowSelected();
  // The base call has already filled the controls once; this second pass puts the lines' values
  // back after the defaults were registered.
  UpdateData(FALSE);
  return TRUE;
}

// Item 3, for example, gives m_lines[kOptLineGreeks + 2]. Null means that the list has no window
// yet or nothing is selected, and callers must test for it.
OPT_CHART_LINE* COPBProfitChartPropDispPage::SelectedEntry() {
  const int item = m_list.GetSafeHwnd() != nullptr ? m_list.GetCurSel() : -1;
  if (item == 0) return &m_lines[kOptLineExpire];
  if (item >= 1 && item <= 5) return &m_lines[kOptLineGreeks + item - 1];
  return nullptr;
}

void COPBProfitChartPropDispPage::ShowSelected() {
  const OPT_CHART_LINE* line = SelectedEntry();
  if (line == nullptr) return;
  m_pickers[0].SetColor(line->Color);
  m_styles[0].SetCurSel(line->Style);
  m_weights[0].SetCurSel(line->Weight);
}

void COPBProfitChartPropDispPage::OnListChange() { ShowSelected(); }

// UpdateData brings in rows two to five; row one's two combos are then stored in the selected
// curve's entry.
void COPBProfitChartPropDispPage::OnRowOneStyle() {
  UpdateData(TRUE);
  if (OPT_CHART_LINE* line = SelectedEntry()) {
    line->Style = m_styles[0].GetCurSel();
    line->Weight = m_weights[0].GetCurSel();
  }
}

// The picker reports a new colour as a WM_COMMAND with its own notification code, caught here
// before the normal routing.
BOOL COPBProfitChartPropDispPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kRows[0].picker && HIWORD(wParam) == kPickerChanged) {
    UpdateData(TRUE);
    if (OPT_CHART_LINE* line = SelectedEntry()) line->Color = m_pickers[0].GetColor();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

}  // namespace optdesk

// ---- The dialog ---------------------------------------------------------------------------------

COptProfitChartPropertyDlg::COptProfitChartPropertyDlg(int nMode, CWnd* pParent)
    : CChartLookDialog(IDD_OPT_CHART_PROPERTY, pParent, s_nLastPage), m_nMode(nMode) {
  // These loads are a starting value: the pages are filled in OnInitDialog, so a caller may still
  // replace m_setting between construction and DoModal.
  LoadBkSetting(&m_setting.BkColor, nMode);
  LoadFontSetting(&m_setting.Font, nMode);
  LoadGridSetting(&m_setting.Grid, nMode);
  LoadDispSetting(m_setting.Line, nMode);
  AddPages({&m_bkPage, &m_fontPage, &m_gridPage, &m_dispPage});
}

COptProfitChartPropertyDlg::~COptProfitChartPropertyDlg() = default;

// The pages get their copies before the base start-up runs, so that a page created there already
// has its values to show.
BOOL COptProfitChartPropertyDlg::OnInitDialog() {
  m_bkPage.m_clrBack = m_setting.BkColor;
  m_fontPage.m_font = m_setting.Font;
  m_gridPage.m_grid = m_setting.Grid;
  std::memcpy(m_dispPage.m_lines, m_setting.Line, sizeof m_setting.Line);
  return CChartLookDialog::OnInitDialog();
}

// Reads the pages' members, not their controls, so the active page must have been taken over
// first. A page that was not opened still holds what OnInitDialog gave it.
void COptProfitChartPropertyDlg::CollectPages() {
  m_setting.BkColor = m_bkPage.m_clrBack;
  m_setting.Font = m_fontPage.m_font;
  m_setting.Grid = m_gridPage.m_grid;
  std::memcpy(m_setting.Line, m_dispPage.m_lines, sizeof m_setting.Line);
}

// If the active page refuses its input the dialog stays open. Saving is left to the caller, which
// finds the result in m_setting.
void COptProfitChartPropertyDlg::OnOK() {
  if (!TakeActivePage()) return;
  CollectPages();
  EndDialog(IDOK);
}
