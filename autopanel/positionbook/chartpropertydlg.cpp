// The position book chart's display record in its settings file and the property dialog
// with its four pages.
#include "positionbook/chartpropertydlg.h"

#include <algorithm>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/profile.h"

namespace autopanel {

namespace {

constexpr char kSection[] = "ChartSettings";
constexpr UINT kTabId = 10794;
constexpr UINT kPickerId = 1279;
constexpr UINT kFirstCombo = 1263;
constexpr UINT kSecondCombo = 1264;
constexpr UINT kBoldId = 1281;
constexpr UINT kItalicId = 1282;
constexpr UINT kPreviewId = 1283;
constexpr UINT kColourChanged = 10028;

struct LineKeys {
  const char* prefix;
  OPB_CHART_LINE OPB_CHART_LINES::*member;
  OPB_CHART_LINE defaults;
};

// In the record's and the file's order.
const LineKeys kLineKeys[5] = {
    {"Expire", &OPB_CHART_LINES::Expire, {1, 255, 0, 1}},
    {"Tho", &OPB_CHART_LINES::Tho, {1, 65535, 0, 0}},
    {"BaseLine", &OPB_CHART_LINES::BaseLine, {1, 16777215, 0, 0}},
    {"CurJisu", &OPB_CHART_LINES::CurJisu, {1, 16711935, 2, 0}},
    {"Individual", &OPB_CHART_LINES::Individual, {0, 12632256, 0, 0}},
};

// Display page rows top to bottom: check, picker, style, weight and the record's line.
struct DispRow {
  UINT check, picker, style, weight;
  OPB_CHART_LINE OPB_CHART_LINES::*member;
};
const DispRow kRows[5] = {
    {10221, 1274, 1264, 1265, &OPB_CHART_LINES::Expire},
    {10217, 1275, 1266, 1267, &OPB_CHART_LINES::Tho},
    {10218, 1276, 1272, 1273, &OPB_CHART_LINES::Individual},
    {10219, 1277, 1268, 1269, &OPB_CHART_LINES::BaseLine},
    {10220, 1278, 1270, 1271, &OPB_CHART_LINES::CurJisu},
};

CString Key(const char* prefix, const char* field) {
  CString key;
  key.Format("%s%s", prefix, field);
  return key;
}

void CopyFace(char (&dest)[33], const CString& face) {
  std::memset(dest, 0, sizeof dest);
  std::memcpy(dest, face.GetString(), std::min<size_t>(32, static_cast<size_t>(face.GetLength())));
}

}  // namespace

const char* PositionBookConfigPath() { return ".\\SysFiles\\user\\OPBConfig.cfg"; }

void LoadChartFont(OPB_CHART_FONT* pFont) {
  CProfile profile(PositionBookConfigPath(), kSection);
  CString fallback;
  if (!fallback.LoadString(IDS_OPB_CHART_FONT_NAME)) fallback = "宋体";
  CString face = profile.GetProfileStringA("FontKind", fallback);
  if (face.GetLength() > 32) face = "System";
  CopyFace(pFont->FontKind, face);
  pFont->FontSize = profile.GetProfileIntA("FontSize", 12);
  pFont->FontColor = static_cast<COLORREF>(profile.GetProfileIntA("FontColor", 16777215));
  pFont->FontIsBold = profile.GetProfileIntA("FontIsBold", 0);
  pFont->FontItalic = profile.GetProfileIntA("FontItalic", 0);
}

void LoadChartProperty(OPB_CHART_PROPERTY* p) {
  CProfile profile(PositionBookConfigPath(), kSection);
  p->BkColor = static_cast<COLORREF>(profile.GetProfileIntA("BkColor", 0));
  LoadChartFont(&p->Font);
  p->Grid.GridKind = profile.GetProfileIntA("GridKind", 3);
  p->Grid.GridStyle = profile.GetProfileIntA("GridStyle", 2);
  p->Grid.GridColor = static_cast<COLORREF>(profile.GetProfileIntA("GridColor", 12632256));
  for (const LineKeys& k : kLineKeys) {
    OPB_CHART_LINE& line = p->Lines.*k.member;
    line.Draw = profile.GetProfileIntA(Key(k.prefix, "Draw"), k.defaults.Draw);
    line.Color = static_cast<COLORREF>(profile.GetProfileIntA(Key(k.prefix, "Color"), static_cast<int>(k.defaults.Color)));
    line.Style = profile.GetProfileIntA(Key(k.prefix, "Style"), k.defaults.Style);
    line.Weight = profile.GetProfileIntA(Key(k.prefix, "Weight"), k.defaults.Weight);
  }
}

int SaveChartProperty(const OPB_CHART_PROPERTY& p) {
  CProfile profile(PositionBookConfigPath(), kSection);
  profile.WriteProfileInt("BkColor", static_cast<int>(p.BkColor));
  profile.WriteProfileStringA("FontKind", CString(p.Font.FontKind, static_cast<int>(::strnlen(p.Font.FontKind, 32))));
  profile.WriteProfileInt("FontSize", p.Font.FontSize);
  profile.WriteProfileInt("FontColor", static_cast<int>(p.Font.FontColor));
  profile.WriteProfileInt("FontIsBold", p.Font.FontIsBold ? 1 : 0);
  profile.WriteProfileInt("FontItalic", p.Font.FontItalic ? 1 : 0);
  profile.WriteProfileInt("GridKind", p.Grid.GridKind);
  profile.WriteProfileInt("GridStyle", p.Grid.GridStyle);
  profile.WriteProfileInt("GridColor", static_cast<int>(p.Grid.GridColor));
  for (const LineKeys& k : kLineKeys) {
    const OPB_CHART_LINE& line = p.Lines.*k.member;
    profile.WriteProfileInt(Key(k.prefix, "Draw"), line.Draw);
    profile.WriteProfileInt(Key(k.prefix, "Color"), static_cast<int>(line.Color));
    profile.WriteProfileInt(Key(k.prefix, "Style"), line.Style);
    profile.WriteProfileInt(Key(k.prefix, "Weight"), line.Weight);
  }
  return 1;
}

int CompareChartProperty(OPB_CHART_PROPERTY a, OPB_CHART_PROPERTY b) {
  if (a.BkColor != b.BkColor) return 1;
  if (std::memcmp(&a.Font, &b.Font, sizeof a.Font) != 0) return 1;
  if (std::memcmp(&a.Grid, &b.Grid, sizeof a.Grid) != 0) return 1;
  return std::memcmp(&a.Lines, &b.Lines, sizeof a.Lines) != 0 ? 1 : 0;
}

// ---- Background page ----------------------------------------------------------------------

COPBProfitChartPropBkPage::COPBProfitChartPropBkPage() : CPropertyPage(IDD_OPB_CHART_BK_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

BOOL COPBProfitChartPropBkPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_picker.RegisterDefaultItem(m_clrBack);
  UpdateData(FALSE);
  return TRUE;
}

void COPBProfitChartPropBkPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_XTColorPicker(pDX, kPickerId, m_clrBack);
}

COLORREF COPBProfitChartPropBkPage::CurrentColor() const {
  return m_picker.GetSafeHwnd() != nullptr ? m_picker.GetColor() : m_clrBack;
}

// ---- Font preview ------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFontPrevViewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CFontPrevViewWnd::CFontPrevViewWnd() = default;
CFontPrevViewWnd::~CFontPrevViewWnd() { delete m_pBitmap; }

BOOL CFontPrevViewWnd::Create(const RECT& rect, CWnd* pParent) {
  const CString cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, rect, pParent, 0);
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
  CRect rc;
  GetClientRect(&rc);
  dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

void CFontPrevViewWnd::DrawPreview(COLORREF clrBack, const OPB_CHART_FONT& font) {
  m_clrLast = clrBack;
  char face[33] = {};
  std::memcpy(face, font.FontKind, 32);
  m_strLastFace = face;
  if (GetSafeHwnd() == nullptr || m_pBitmap == nullptr) return;
  CFont f;
  f.CreateFont(-font.FontSize, 0, 0, 0, font.FontIsBold ? 700 : 400, static_cast<BYTE>(font.FontItalic ? 1 : 0), 0, 0,
               1, 3, 2, 1, 1, face);
  CClientDC screen(this);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap* oldBitmap = mem.SelectObject(m_pBitmap);
  CFont* oldFont = mem.SelectObject(&f);
  CRect rc;
  GetClientRect(&rc);
  mem.FillSolidRect(rc, clrBack);
  mem.SetBkMode(TRANSPARENT);
  mem.SetTextColor(font.FontColor);
  CString text;
  text.LoadString(IDS_OPB_CHART_PREVIEW);
  const CSize size = mem.GetTextExtent(text);
  mem.TextOut((rc.Width() - size.cx) / 2, (rc.Height() - size.cy) / 2, text);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  Invalidate(FALSE);
}

// ---- Font page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COPBProfitChartPropFontPage, CPropertyPage)
  ON_CBN_EDITCHANGE(kFirstCombo, &COPBProfitChartPropFontPage::OnFaceEditChange)
  ON_CBN_SELCHANGE(kFirstCombo, &COPBProfitChartPropFontPage::OnFaceChange)
  ON_CBN_SELCHANGE(kSecondCombo, &COPBProfitChartPropFontPage::OnSizeChange)
  ON_BN_CLICKED(kBoldId, &COPBProfitChartPropFontPage::OnBold)
  ON_BN_CLICKED(kItalicId, &COPBProfitChartPropFontPage::OnItalic)
  ON_MESSAGE(COPBProfitChartPropFontPage::kSelectFaceMessage, &COPBProfitChartPropFontPage::OnSelectFace)
END_MESSAGE_MAP()

COPBProfitChartPropFontPage::COPBProfitChartPropFontPage()
    : CPropertyPage(IDD_OPB_CHART_FONT_PAGE), m_comboFace(20) {
  m_psp.dwFlags &= ~PSP_HASHELP;
  LoadChartFont(&m_font);
}

void COPBProfitChartPropFontPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFirstCombo, m_comboFace);
  DDX_Control(pDX, kSecondCombo, m_comboSize);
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
  m_comboFace.ModifyStyle(0, CBS_OWNERDRAWVARIABLE);
  m_comboFace.SetFont(&TIV_AFX_DATA::GetData().fontNormal);
  m_comboFace.SetReItemHeight(24);
  m_comboSize.RegisterDefaultItem(m_font.FontSize);
  m_picker.RegisterDefaultItem(m_font.FontColor);
  if (CWnd* holder = GetDlgItem(kPreviewId)) {
    CRect rc;
    holder->GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_preview.Create(rc, this);
  }
  DrawPreview();
  UpdateData(FALSE);
  return TRUE;
}

BOOL COPBProfitChartPropFontPage::OnSetActive() {
  DrawPreview();  // the background page may have changed the colour
  return CPropertyPage::OnSetActive();
}

COLORREF COPBProfitChartPropFontPage::PreviewBack() {
  CWnd* sheet = GetParent();
  auto* dlg = dynamic_cast<COPBProfitChartPropertyDlg*>(sheet != nullptr ? sheet->GetParent() : nullptr);
  return dlg != nullptr ? dlg->m_bkPage.CurrentColor() : 0;
}

void COPBProfitChartPropFontPage::DrawPreview() { m_preview.DrawPreview(PreviewBack(), m_font); }

void COPBProfitChartPropFontPage::SetFace(const CString& face) {
  CopyFace(m_font.FontKind, face);
  DrawPreview();
}

void COPBProfitChartPropFontPage::OnFaceEditChange() {
  CString text;
  m_comboFace.GetWindowText(text);
  const int index = m_comboFace.GetFontNameToIndex(text);
  if (index >= 0) PostMessage(kSelectFaceMessage, static_cast<WPARAM>(index), kFirstCombo);
}

LRESULT COPBProfitChartPropFontPage::OnSelectFace(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  m_comboFace.SetCurSel(index);
  m_comboFace.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  CString face;
  m_comboFace.GetLBText(index, face);
  SetFace(face);
  return 0;
}

void COPBProfitChartPropFontPage::OnFaceChange() {
  CString face;
  m_comboFace.GetIndexToFontName(m_comboFace.GetCurSel(), face);
  SetFace(face);
}

void COPBProfitChartPropFontPage::OnSizeChange() {
  m_font.FontSize = m_comboSize.GetIndexToFontSize(m_comboSize.GetCurSel());
  DrawPreview();
}

void COPBProfitChartPropFontPage::OnBold() {
  m_font.FontIsBold = IsDlgButtonChecked(kBoldId) ? 1 : 0;
  DrawPreview();
}

void COPBProfitChartPropFontPage::OnItalic() {
  m_font.FontItalic = IsDlgButtonChecked(kItalicId) ? 1 : 0;
  DrawPreview();
}

BOOL COPBProfitChartPropFontPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kPickerId && HIWORD(wParam) == kColourChanged) {
    m_font.FontColor = m_picker.GetColor();
    DrawPreview();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- Grid-line page ----------------------------------------------------------------------

COPBProfitChartPropGridPage::COPBProfitChartPropGridPage()
    : CPropertyPage(IDD_OPB_CHART_GRID_PAGE), m_comboStyle(20) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

void COPBProfitChartPropGridPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFirstCombo, m_comboKind);
  DDX_Control(pDX, kSecondCombo, m_comboStyle);
  DDX_Control(pDX, kPickerId, m_picker);
  DDX_CBIndex(pDX, kFirstCombo, m_grid.GridKind);
  DDX_CBIndex(pDX, kSecondCombo, m_grid.GridStyle);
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

// ---- Display page ------------------------------------------------------------------------

COPBProfitChartPropDispPage::COPBProfitChartPropDispPage() : CPropertyPage(IDD_OPB_CHART_DISP_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

OPB_CHART_LINE& COPBProfitChartPropDispPage::Row(int nRow) { return m_lines.*kRows[nRow].member; }

void COPBProfitChartPropDispPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int r = 0; r < 5; ++r) {
    const DispRow& row = kRows[r];
    DDX_Control(pDX, static_cast<int>(row.picker), m_pickers[r]);
    DDX_Control(pDX, static_cast<int>(row.style), m_styles[r]);
    DDX_Control(pDX, static_cast<int>(row.weight), m_weights[r]);
    OPB_CHART_LINE& line = Row(r);
    DDX_Check(pDX, static_cast<int>(row.check), line.Draw);
    DDX_XTColorPicker(pDX, static_cast<int>(row.picker), line.Color);
    DDX_CBIndex(pDX, static_cast<int>(row.style), line.Style);
    DDX_CBIndex(pDX, static_cast<int>(row.weight), line.Weight);
  }
}

BOOL COPBProfitChartPropDispPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int r = 0; r < 5; ++r) {
    const OPB_CHART_LINE& line = Row(r);
    m_pickers[r].RegisterDefaultItem(line.Color);
    m_styles[r].RegisterDefaultItem(line.Style);
    m_weights[r].RegisterDefaultItem(line.Weight);
  }
  UpdateData(FALSE);
  return TRUE;
}

// ---- The dialog --------------------------------------------------------------------------

int COPBProfitChartPropertyDlg::s_nLastPage = 0;

BEGIN_MESSAGE_MAP(COPBProfitChartPropertyDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

COPBProfitChartPropertyDlg::COPBProfitChartPropertyDlg(CWnd* pParent)
    : CDialog(IDD_OPB_CHART_PROPERTY, pParent) {
  LoadChartProperty(&m_property);
  m_tabCtrl.AddPage(&m_bkPage);
  m_tabCtrl.AddPage(&m_fontPage);
  m_tabCtrl.AddPage(&m_gridPage);
  m_tabCtrl.AddPage(&m_dispPage);
}

COPBProfitChartPropertyDlg::~COPBProfitChartPropertyDlg() = default;

void COPBProfitChartPropertyDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
}

BOOL COPBProfitChartPropertyDlg::OnInitDialog() {
  m_bkPage.m_clrBack = m_property.BkColor;
  m_fontPage.m_font = m_property.Font;
  m_gridPage.m_grid = m_property.Grid;
  m_dispPage.m_lines = m_property.Lines;
  CDialog::OnInitDialog();
  const int count = m_tabCtrl.GetPageCount();
  m_tabCtrl.SetActivePage(s_nLastPage >= 0 && s_nLastPage < count ? s_nLastPage : 0);
  UpdateData(FALSE);
  return TRUE;
}

void COPBProfitChartPropertyDlg::OnOK() {
  if (CPropertyPage* page = m_tabCtrl.GetActivePage())
    if (page->GetSafeHwnd() != nullptr && !page->UpdateData(TRUE)) return;
  m_property.BkColor = m_bkPage.m_clrBack;
  m_property.Font = m_fontPage.m_font;
  m_property.Grid = m_gridPage.m_grid;
  m_property.Lines = m_dispPage.m_lines;
  EndDialog(IDOK);
}

void COPBProfitChartPropertyDlg::OnCancel() { EndDialog(IDCANCEL); }

BOOL COPBProfitChartPropertyDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->code == TCN_SELCHANGE && m_tabCtrl.GetSafeHwnd() != nullptr)
    s_nLastPage = m_tabCtrl.GetActiveIndex();
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void COPBProfitChartPropertyDlg::OnDestroy() {
  if (m_tabCtrl.GetSafeHwnd() != nullptr) s_nLastPage = m_tabCtrl.GetActiveIndex();
  CDialog::OnDestroy();
}

}  // namespace autopanel
