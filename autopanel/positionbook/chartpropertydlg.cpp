// The position book chart's display record in its settings file and the property dialog
// with its four pages.
#include "positionbook/chartpropertydlg.h"

#include <cstring>

#include "basekit/profile.h"

namespace autopanel {

namespace {

constexpr char kSection[] = "ChartSettings";

// Key names are the prefix followed by a field name, so "Tho" yields ThoDraw, ThoColor, ThoStyle
// and ThoWeight. Changing a prefix cuts users off from the values they have already saved under
// it.
struct LineKeys {
  const char* prefix;
  // The member pointer lets loading and saving walk all the lines in one loop, so a new line needs
  // a table entry and no further code in either function.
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
// The page order differs from the record's: Individual is the third row here but the last member
// of OPB_CHART_LINES. The pages must therefore go through the member pointer and never use a row
// number as a position in the record.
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

}  // namespace

const char* PositionBookConfigPath() { return ".\\SysFiles\\user\\OPBConfig.cfg"; }

void LoadChartFont(OPB_CHART_FONT* pFont) {
  CProfile profile(PositionBookConfigPath(), kSection);
  CString fallback;
  if (!fallback.LoadString(IDS_OPB_CHART_FONT_NAME)) fallback = "宋体";
  CString face = profile.GetProfileStringA("FontKind", fallback);
  // The record's face field holds 32 bytes, and a name of exactly 32 fills it completely, so
  // readers must not count on a terminator there.
  if (face.GetLength() > 32) face = "System";
  SetChartLookFace(*pFont, face);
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
  // The length is bounded by hand because a 32-character face has no terminator inside the field.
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

// The memory comparison works because the records are packed and have no padding. Bytes after the
// face's terminator take part as well, so 1 means that the bytes differ, not necessarily that the
// chart would look different.
int CompareChartProperty(OPB_CHART_PROPERTY a, OPB_CHART_PROPERTY b) {
  if (a.BkColor != b.BkColor) return 1;
  if (std::memcmp(&a.Font, &b.Font, sizeof a.Font) != 0) return 1;
  if (std::memcmp(&a.Grid, &b.Grid, sizeof a.Grid) != 0) return 1;
  return std::memcmp(&a.Lines, &b.Lines, sizeof a.Lines) != 0 ? 1 : 0;
}

// ---- Background, font and grid-line pages ------------------------------------------------

COPBProfitChartPropBkPage::COPBProfitChartPropBkPage() : CChartLookBkPage(IDD_OPB_CHART_BK_PAGE) {}

BOOL CFontPrevViewWnd::Create(const RECT& rect, CWnd* pParent) {
  const CString cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, rect, pParent, 0);
}

void CFontPrevViewWnd::DrawPreview(COLORREF clrBack, const OPB_CHART_FONT& font) {
  // One byte more than the field and zeroed first, so a face that fills all 32 bytes still ends in
  // a terminator.
  char face[33] = {};
  std::memcpy(face, font.FontKind, 32);
  m_strLastFace = face;
  DrawSample(clrBack, font, IDS_OPB_CHART_PREVIEW);
}

// The book's face list takes a typed face on every change of its edit text.
BEGIN_MESSAGE_MAP(COPBProfitChartPropFontPage, CChartLookFontPage)
  ON_CBN_EDITCHANGE(CChartLookFontPage::kFaceCombo, &COPBProfitChartPropFontPage::OnFaceEditChange)
END_MESSAGE_MAP()

COPBProfitChartPropFontPage::COPBProfitChartPropFontPage() : CChartLookFontPage(IDD_OPB_CHART_FONT_PAGE) {
  // Gives the page a usable font from the settings file at once; the dialog's OnInitDialog later
  // overwrites it with the font of the record being edited.
  LoadChartFont(&m_font);
}

void COPBProfitChartPropFontPage::CreatePreview(const CRect& rc) { m_preview.Create(rc, this); }

COLORREF COPBProfitChartPropFontPage::PreviewBack() {
  CWnd* sheet = GetParent();
  // The page sits in a sheet and the sheet in the dialog, hence two steps up. Reading the
  // background page's current colour shows a choice not yet confirmed; under any other parent the
  // preview falls back to black.
  auto* dlg = dynamic_cast<COPBProfitChartPropertyDlg*>(sheet != nullptr ? sheet->GetParent() : nullptr);
  return dlg != nullptr ? dlg->m_bkPage.CurrentColor() : 0;
}

void COPBProfitChartPropFontPage::DrawPreview() { m_preview.DrawPreview(PreviewBack(), m_font); }

void COPBProfitChartPropFontPage::OnFaceEditChange() { OnFaceEdit(); }

COPBProfitChartPropGridPage::COPBProfitChartPropGridPage() : CChartLookGridPage(IDD_OPB_CHART_GRID_PAGE) {}

// ---- Display page ------------------------------------------------------------------------

COPBProfitChartPropDispPage::COPBProfitChartPropDispPage() : CPropertyPage(IDD_OPB_CHART_DISP_PAGE) {
  m_psp.dwFlags &= ~PSP_HASHELP;
}

// nRow must be 0 to 4. The reference points into m_lines, so the data exchange writes the user's
// choices straight into the page's copy; Row(2), for example, is Individual.
OPB_CHART_LINE& COPBProfitChartPropDispPage::Row(int nRow) { return m_lines.*kRows[nRow].member; }

void COPBProfitChartPropDispPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int r = 0; r < 5; ++r) {
    const DispRow& row = kRows[r];
    // The three controls of a row are attached before their values are exchanged, since the colour
    // and list values are transferred through them.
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
  // The base class has already run one exchange, which attached the controls. This second one sets
  // the values again now that the default items are registered.
  UpdateData(FALSE);
  return TRUE;
}

// ---- The dialog --------------------------------------------------------------------------

int COPBProfitChartPropertyDlg::s_nLastPage = 0;

COPBProfitChartPropertyDlg::COPBProfitChartPropertyDlg(CWnd* pParent)
    : CChartLookDialog(IDD_OPB_CHART_PROPERTY, pParent, s_nLastPage) {
  // Starts from the saved settings; a caller may assign m_property before running the dialog to
  // edit its own record instead.
  LoadChartProperty(&m_property);
  AddPages({&m_bkPage, &m_fontPage, &m_gridPage, &m_dispPage});
}

COPBProfitChartPropertyDlg::~COPBProfitChartPropertyDlg() = default;

BOOL COPBProfitChartPropertyDlg::OnInitDialog() {
  // The pages receive their copies before the base class runs, so anything it starts on them
  // already sees the record's values.
  m_bkPage.m_clrBack = m_property.BkColor;
  m_fontPage.m_font = m_property.Font;
  m_gridPage.m_grid = m_property.Grid;
  m_dispPage.m_lines = m_property.Lines;
  return CChartLookDialog::OnInitDialog();
}

void COPBProfitChartPropertyDlg::OnOK() {
  // When the active page refuses its input, the dialog stays open and m_property keeps its old
  // content.
  if (!TakeActivePage()) return;
  // The record changes only here, which is why leaving by Cancel gives the caller back what it put
  // in.
  m_property.BkColor = m_bkPage.m_clrBack;
  m_property.Font = m_fontPage.m_font;
  m_property.Grid = m_gridPage.m_grid;
  m_property.Lines = m_dispPage.m_lines;
  EndDialog(IDOK);
}

void COPBProfitChartPropertyDlg::OnCancel() { EndDialog(IDCANCEL); }

}  // namespace autopanel
