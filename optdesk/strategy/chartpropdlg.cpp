// The profit chart's property dialog: background, font with a live preview, grid lines and
// the colour, style and weight of the chart's lines, on four pages; it edits a copy of the
// chart's look.
#include <cstring>

#include "basekit/kitdata.h"
#include "optdesk/profitchart.h"

namespace {

constexpr UINT kTabId = 10794;
constexpr UINT kPickerId = 1279;
constexpr UINT kCombo1 = 1263;
constexpr UINT kCombo2 = 1264;
constexpr UINT kBoldId = 1281;
constexpr UINT kItalicId = 1282;
constexpr UINT kPreviewId = 1283;
constexpr UINT kEntryList = 10077;
constexpr UINT kSelectFace = 2024;
constexpr UINT kPickerChanged = 10028;

// Display rows 1 to 5: picker, style and weight combo, check box, entry.
struct DispRow {
  UINT picker, style, weight, check;
  int entry;
};
constexpr DispRow kRows[5] = {
    {1274, 1264, 1265, 0, kOptLineExpire},       {1275, 1266, 1267, 10217, kOptLineTheory},
    {1276, 1272, 1273, 10218, kOptLineLegs},     {1277, 1268, 1269, 10219, kOptLineBase},
    {1278, 1270, 1271, 10220, kOptLineIndex},
};

}  // namespace

int COptProfitChartPropertyDlg::s_nLastPage = 0;

// ---- Background page -----------------------------------------------------------------------

COptProfitChartPropBkPage::COptProfitChartPropBkPage() : CPropertyPage(IDD_OPT_CHART_BK_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL COptProfitChartPropBkPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_picker.RegisterDefaultItem(m_clrBack);
  UpdateData(FALSE);
  return TRUE;
}

void COptProfitChartPropBkPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_XTColorPicker(pDX, kPickerId, m_clrBack);
}

namespace optdesk {

// ---- Font preview ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFontPrevViewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CFontPrevViewWnd::CFontPrevViewWnd() = default;
CFontPrevViewWnd::~CFontPrevViewWnd() { delete m_pBitmap; }

BOOL CFontPrevViewWnd::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParent) {
  if (m_strClass.IsEmpty()) m_strClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  return CreateEx(dwExStyle, m_strClass, "", dwStyle, rect, pParent, 0);
}

int CFontPrevViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CClientDC dc(this);
  m_pBitmap = new CBitmap;
  m_pBitmap->CreateCompatibleBitmap(&dc, std::max(1, lpCreateStruct->cx), std::max(1, lpCreateStruct->cy));
  return 0;
}

void CFontPrevViewWnd::OnPaint() {
  CPaintDC dc(this);
  if (m_pBitmap == nullptr) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(m_pBitmap);
  const CRect& r = dc.m_ps.rcPaint;
  dc.BitBlt(r.left, r.top, r.Width(), r.Height(), &mem, r.left, r.top, SRCCOPY);
  mem.SelectObject(old);
}

void CFontPrevViewWnd::DrawPreview(COLORREF clrBack, const OPT_CHART_FONT& font) {
  m_clrLast = clrBack;
  if (GetSafeHwnd() == nullptr || m_pBitmap == nullptr) return;
  char face[33] = {};
  std::memcpy(face, font.FontKind, 32);
  CFont f;
  f.CreateFont(-font.FontSize, 0, 0, 0, font.FontIsBold ? 700 : 400, static_cast<BYTE>(font.FontItalic ? 1 : 0), 0, 0,
               DEFAULT_CHARSET, OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH, face);
  CClientDC screen(this);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap* oldBitmap = mem.SelectObject(m_pBitmap);
  CFont* oldFont = mem.SelectObject(&f);
  mem.SetBkColor(clrBack);
  mem.SetTextColor(font.FontColor);
  CRect rc;
  GetClientRect(&rc);
  mem.FillSolidRect(rc, clrBack);
  CString text;
  text.LoadString(IDS_OPT_CHART_PREVIEW);
  const CSize size = mem.GetTextExtent(text);
  mem.TextOut(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2, text);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  Invalidate(FALSE);
}

// ---- Font page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COPBProfitChartPropFontPage, CPropertyPage)
  ON_CBN_EDITUPDATE(kCombo1, &COPBProfitChartPropFontPage::OnFaceEditUpdate)
  ON_CBN_SELCHANGE(kCombo1, &COPBProfitChartPropFontPage::OnFaceChange)
  ON_CBN_SELCHANGE(kCombo2, &COPBProfitChartPropFontPage::OnSizeChange)
  ON_BN_CLICKED(kBoldId, &COPBProfitChartPropFontPage::OnBold)
  ON_BN_CLICKED(kItalicId, &COPBProfitChartPropFontPage::OnItalic)
  ON_MESSAGE(kSelectFace, &COPBProfitChartPropFontPage::OnSelectFace)
END_MESSAGE_MAP()

COPBProfitChartPropFontPage::COPBProfitChartPropFontPage() : CPropertyPage(IDD_OPT_CHART_FONT_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

void COPBProfitChartPropFontPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kCombo1, m_comboFace);
  DDX_Control(pDX, kCombo2, m_comboSize);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_Check(pDX, kBoldId, m_font.FontIsBold);
  DDX_Check(pDX, kItalicId, m_font.FontItalic);
  DDX_XTColorPicker(pDX, kPickerId, m_font.FontColor);
}

BOOL COPBProfitChartPropFontPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  char face[33] = {};
  std::memcpy(face, m_font.FontKind, 32);
  m_comboFace.RegisterDefaultItem(face);
  m_comboFace.ModifyStyle(0, 0x20);
  m_comboFace.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_comboFace.SetReItemHeight(24);
  m_comboSize.RegisterDefaultItem(m_font.FontSize);
  m_picker.RegisterDefaultItem(m_font.FontColor);
  if (CWnd* holder = GetDlgItem(kPreviewId)) {
    CRect rc;
    holder->GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_preview.Create(0, WS_CHILD | WS_VISIBLE, rc, this);
  }
  DrawPreview();
  UpdateData(FALSE);
  return TRUE;
}

BOOL COPBProfitChartPropFontPage::OnSetActive() {
  DrawPreview();
  return CPropertyPage::OnSetActive();
}

COLORREF COPBProfitChartPropFontPage::GetPreviewBkColor(int nFlag) {
  if (nFlag != 0) return 0;
  auto* dlg = dynamic_cast<COptProfitChartPropertyDlg*>(GetParent() != nullptr ? GetParent()->GetParent() : nullptr);
  if (dlg == nullptr) return 0;
  COptProfitChartPropBkPage& bk = dlg->m_bkPage;
  if (bk.GetSafeHwnd() != nullptr && bk.m_picker.GetSafeHwnd() != nullptr) return bk.m_picker.GetColor();
  return bk.m_clrBack;
}

void COPBProfitChartPropFontPage::DrawPreview() { m_preview.DrawPreview(GetPreviewBkColor(m_nPreviewFlag), m_font); }

void COPBProfitChartPropFontPage::OnFaceEditUpdate() {
  CString text;
  m_comboFace.GetWindowText(text);
  const int index = m_comboFace.GetFontNameToIndex(text);
  if (index >= 0) PostMessage(kSelectFace, static_cast<WPARAM>(index), kCombo1);
}

LRESULT COPBProfitChartPropFontPage::OnSelectFace(WPARAM wParam, LPARAM) {
  m_comboFace.SetCurSel(static_cast<int>(wParam));
  m_comboFace.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  CString face;
  m_comboFace.GetLBText(static_cast<int>(wParam), face);
  std::memset(m_font.FontKind, 0, sizeof m_font.FontKind);
  std::memcpy(m_font.FontKind, face.GetString(), std::min<size_t>(32, static_cast<size_t>(face.GetLength())));
  DrawPreview();
  return 0;
}

void COPBProfitChartPropFontPage::OnFaceChange() {
  CString face;
  m_comboFace.GetIndexToFontName(m_comboFace.GetCurSel(), face);
  std::memset(m_font.FontKind, 0, sizeof m_font.FontKind);
  std::memcpy(m_font.FontKind, face.GetString(), std::min<size_t>(32, static_cast<size_t>(face.GetLength())));
  DrawPreview();
}

void COPBProfitChartPropFontPage::OnSizeChange() {
  m_font.FontSize = m_comboSize.GetIndexToFontSize(m_comboSize.GetCurSel());
  DrawPreview();
}

void COPBProfitChartPropFontPage::OnBold() {
  m_font.FontIsBold = IsDlgButtonChecked(kBoldId) ? TRUE : FALSE;
  DrawPreview();
}

void COPBProfitChartPropFontPage::OnItalic() {
  m_font.FontItalic = IsDlgButtonChecked(kItalicId) ? TRUE : FALSE;
  DrawPreview();
}

BOOL COPBProfitChartPropFontPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kPickerId && HIWORD(wParam) == kPickerChanged) {
    m_font.FontColor = m_picker.GetColor();
    DrawPreview();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- Grid-line page -----------------------------------------------------------------------------

COPBProfitChartPropGridPage::COPBProfitChartPropGridPage() : CPropertyPage(IDD_OPT_CHART_GRID_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

void COPBProfitChartPropGridPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kCombo1, m_comboKind);
  DDX_Control(pDX, kCombo2, m_comboStyle);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_CBIndex(pDX, kCombo1, m_grid.GridKind);
  DDX_CBIndex(pDX, kCombo2, m_grid.GridStyle);
  DDX_XTColorPicker(pDX, kPickerId, m_grid.GridColor);
}

BOOL COPBProfitChartPropGridPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_comboKind.RegisterDefaultItem(m_grid.GridKind);
  m_picker.RegisterDefaultItem(m_grid.GridColor);
  m_comboStyle.RegisterDefaultItem(m_grid.GridStyle);
  UpdateData(FALSE);
  return TRUE;
}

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
  for (int part : {5, 0, 1, 2, 3, 4}) m_list.AddString(ConvertStringTable(names, part));
  for (int r = 0; r < 5; ++r) {
    const OPT_CHART_LINE& line = m_lines[kRows[r].entry];
    m_pickers[r].RegisterDefaultItem(line.Color);
    m_styles[r].RegisterDefaultItem(line.Style);
    m_weights[r].RegisterDefaultItem(line.Weight);
  }
  m_list.SetCurSel(0);
  ShowSelected();
  UpdateData(FALSE);
  return TRUE;
}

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

void COPBProfitChartPropDispPage::OnRowOneStyle() {
  UpdateData(TRUE);
  if (OPT_CHART_LINE* line = SelectedEntry()) {
    line->Style = m_styles[0].GetCurSel();
    line->Weight = m_weights[0].GetCurSel();
  }
}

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

BEGIN_MESSAGE_MAP(COptProfitChartPropertyDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

COptProfitChartPropertyDlg::COptProfitChartPropertyDlg(int nMode, CWnd* pParent)
    : CDialog(IDD_OPT_CHART_PROPERTY, pParent), m_nMode(nMode) {
  LoadBkSetting(&m_setting.BkColor, nMode);
  LoadFontSetting(&m_setting.Font, nMode);
  LoadGridSetting(&m_setting.Grid, nMode);
  LoadDispSetting(m_setting.Line, nMode);
  m_tabCtrl.AddPage(&m_bkPage);
  m_tabCtrl.AddPage(&m_fontPage);
  m_tabCtrl.AddPage(&m_gridPage);
  m_tabCtrl.AddPage(&m_dispPage);
}

COptProfitChartPropertyDlg::~COptProfitChartPropertyDlg() = default;

void COptProfitChartPropertyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL COptProfitChartPropertyDlg::OnInitDialog() {
  m_bkPage.m_clrBack = m_setting.BkColor;
  m_fontPage.m_font = m_setting.Font;
  m_gridPage.m_grid = m_setting.Grid;
  std::memcpy(m_dispPage.m_lines, m_setting.Line, sizeof m_setting.Line);
  CDialog::OnInitDialog();
  const int count = m_tabCtrl.GetPageCount();
  m_tabCtrl.SetActivePage(s_nLastPage >= 0 && s_nLastPage < count ? s_nLastPage : 0);
  UpdateData(FALSE);
  return TRUE;
}

void COptProfitChartPropertyDlg::CollectPages() {
  m_setting.BkColor = m_bkPage.m_clrBack;
  m_setting.Font = m_fontPage.m_font;
  m_setting.Grid = m_gridPage.m_grid;
  std::memcpy(m_setting.Line, m_dispPage.m_lines, sizeof m_setting.Line);
}

void COptProfitChartPropertyDlg::OnOK() {
  if (CPropertyPage* page = m_tabCtrl.GetActivePage())
    if (page->GetSafeHwnd() != nullptr && !page->UpdateData(TRUE)) return;
  CollectPages();
  EndDialog(IDOK);
}

BOOL COptProfitChartPropertyDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->code == TCN_SELCHANGE && m_tabCtrl.GetSafeHwnd() != nullptr)
    s_nLastPage = m_tabCtrl.GetActiveIndex();
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void COptProfitChartPropertyDlg::OnDestroy() {
  if (m_tabCtrl.GetSafeHwnd() != nullptr) s_nLastPage = m_tabCtrl.GetActiveIndex();
  CDialog::OnDestroy();
}
