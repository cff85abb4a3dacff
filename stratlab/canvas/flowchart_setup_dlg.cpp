// The flow chart settings dialog and the defaults of new flow charts.
#include "stratlab/canvas/flowchart_setup_dlg.h"

#include <cstdlib>
#include <utility>

#include "legacykit.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr const char* kSettingsFile = ".\\TivCanvas.ini";
constexpr const char* kFlowSection = "Synthetic_Chart_Property_Section";
constexpr int kBoundLength = 14;
constexpr int kUnitCountLength = 2;
constexpr int32_t kShareBits = 0xF0;

// The range radios and the y-axis format each stands for.
struct RangeRadio {
  UINT id;
  int32_t format;
};
constexpr RangeRadio kRangeRadios[] = {{CFlowChartSeupDlg::kRangeAll, 0},
                                       {CFlowChartSeupDlg::kRangeScreen, 1},
                                       {CFlowChartSeupDlg::kRangePrice, 4},
                                       {CFlowChartSeupDlg::kRangeUser, 2}};

UINT RadioOfFormat(int32_t format) {
  for (const RangeRadio& r : kRangeRadios)
    if (r.format == format) return r.id;
  return CFlowChartSeupDlg::kRangeScreen;
}

bool IsValueChar(char ch) { return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.'; }

}  // namespace

BEGIN_MESSAGE_MAP(CFlowChartSeupDlg, CDialog)
  ON_COMMAND_RANGE(CFlowChartSeupDlg::kRangeAll, CFlowChartSeupDlg::kRangeUser, &CFlowChartSeupDlg::OnRangeClicked)
  ON_EN_CHANGE(CFlowChartSeupDlg::kMaximum, &CFlowChartSeupDlg::OnMaxChanged)
  ON_EN_CHANGE(CFlowChartSeupDlg::kMinimum, &CFlowChartSeupDlg::OnMinChanged)
  ON_MESSAGE(WM_KICKIDLE, &CFlowChartSeupDlg::OnKickIdle)
END_MESSAGE_MAP()

CFlowChartSeupDlg::CFlowChartSeupDlg(CHART_PROPERTY property, CWnd* pParent)
    : CDialog(IDD, pParent), m_Property(property), m_pParentWnd(pParent) {}

CFlowChartSeupDlg::CFlowChartSeupDlg(CWnd* pParent) : CDialog(IDD, pParent), m_pParentWnd(pParent) {
  ResetChartProperty(m_Property);
  m_Property.display.bong.bongkind = 8;
  ReadFlowDefaults(m_Property);
}

CFlowChartSeupDlg::~CFlowChartSeupDlg() = default;

void CFlowChartSeupDlg::NormalizeBounds(CHART_YAXIS_INFO& yaxis) {
  double maximum = yaxis.yaxis_maxvalue, minimum = yaxis.yaxis_minvalue;
  if (!(maximum >= -kBoundLimit && maximum <= kBoundLimit)) maximum = kBoundLimit;
  if (!(minimum >= -kBoundLimit && minimum <= kBoundLimit)) minimum = -kBoundLimit;
  if (minimum > maximum) std::swap(minimum, maximum);
  yaxis.yaxis_maxvalue = maximum;
  yaxis.yaxis_minvalue = minimum;
}

void CFlowChartSeupDlg::ReadFlowDefaults(CHART_PROPERTY& property) {
  legacykit::CProfile file(kSettingsFile, kFlowSection);
  CHART_BONG_INFO& bong = property.display.bong;
  CHART_YAXIS_INFO& yaxis = property.yaxis;
  bong.Flow_UpValue = file.GetProfileIntA("Flow_UpValue", 2);
  bong.Flow_DnValue = file.GetProfileIntA("Flow_DnValue", 4);
  bong.Flow_UpColor = file.GetProfileIntA("Flow_UpColor", 131807);
  bong.Flow_DnColor = file.GetProfileIntA("Flow_DnColor", 131807);
  bong.VP_USE_TEXT = file.GetProfileIntA("Flow_VP_USE_TEXT", 1);
  bong.memulte = file.GetProfileIntA("Flow_Memulte", 0);
  bong.memulte_linecolor = file.GetProfileIntA("Flow_Memulte_LineColor", 12632256);
  bong.memulte_lineweight = file.GetProfileIntA("Flow_Memulte_LineWeight", 7);
  yaxis.yaxis_format = file.GetProfileIntA("Flow_Yaxis_Format", 1);
  yaxis.yaxis_away = file.GetProfileIntA("Flow_Yaxis_Away", 0);
  yaxis.yaxis_maxvalue = legacykit::ConvertStringToDouble(file.GetProfileStringA("Flow_Yaxis_MaxValue", "0"), 1) / 100;
  yaxis.yaxis_minvalue = legacykit::ConvertStringToDouble(file.GetProfileStringA("Flow_Yaxis_MinValue", "0"), 1) / 100;
  yaxis.yaxis_Split = file.GetProfileIntA("Flow_Yaxis_Split", 0);
  yaxis.yaxis_fixCnt = file.GetProfileIntA("Flow_Yaxis_FixCnt", 10);
  if (file.GetProfileIntA("Flow_Yaxis_Share", 1) != 0) yaxis.yaxis_format |= kShareBits;
  NormalizeBounds(yaxis);
}

void CFlowChartSeupDlg::WriteFlowDefaults(CHART_PROPERTY property) {
  legacykit::CProfile file(kSettingsFile, kFlowSection);
  const CHART_BONG_INFO& bong = property.display.bong;
  const CHART_YAXIS_INFO& yaxis = property.yaxis;
  file.WriteProfileInt("Flow_UpValue", bong.Flow_UpValue);
  file.WriteProfileInt("Flow_DnValue", bong.Flow_DnValue);
  file.WriteProfileInt("Flow_UpColor", bong.Flow_UpColor);
  file.WriteProfileInt("Flow_DnColor", bong.Flow_DnColor);
  file.WriteProfileInt("Flow_VP_USE_TEXT", bong.VP_USE_TEXT);
  file.WriteProfileInt("Flow_Memulte", bong.memulte);
  file.WriteProfileInt("Flow_Memulte_LineColor", bong.memulte_linecolor);
  file.WriteProfileInt("Flow_Memulte_LineWeight", bong.memulte_lineweight);
  file.WriteProfileInt("Flow_Yaxis_Format", yaxis.yaxis_format & ~kShareBits);
  file.WriteProfileInt("Flow_Yaxis_Away", yaxis.yaxis_away);
  // Hundredths as whole numbers.
  file.WriteProfileStringA("Flow_Yaxis_MaxValue",
                           legacykit::ConvertDoubleToString(yaxis.yaxis_maxvalue * 100, 1, 0, 0, 0));
  file.WriteProfileStringA("Flow_Yaxis_MinValue",
                           legacykit::ConvertDoubleToString(yaxis.yaxis_minvalue * 100, 1, 0, 0, 0));
  file.WriteProfileInt("Flow_Yaxis_Split", yaxis.yaxis_Split);
  file.WriteProfileInt("Flow_Yaxis_FixCnt", yaxis.yaxis_fixCnt);
  file.WriteProfileInt("Flow_Yaxis_Share", (yaxis.yaxis_format & kShareBits) != 0 ? 1 : 0);
}

CString CFlowChartSeupDlg::BoundText(double dValue) const {
  const CODE_INFO& code = m_Property.code;
  return legacykit::ConvertDoubleToString(dValue, code.notationBase, code.notationSubBase, code.priceDecimals, 0);
}

double CFlowChartSeupDlg::ParseBound(const CString& strText) const {
  return legacykit::ConvertStringToDouble(strText, m_Property.code.notationBase);
}

void CFlowChartSeupDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSetDefault, m_chkSetDefault);
  DDX_Control(pDX, kUnitCount, m_edUnitCount);
  DDX_Control(pDX, kSplitAuto, m_rdSplitAuto);
  DDX_Control(pDX, kMinimum, m_edMinimum);
  DDX_Control(pDX, kMaximum, m_edMaximum);
  DDX_Control(pDX, kRangeUser, m_rdRangeUser);
  DDX_Control(pDX, kChartColor, m_cpChart);
  DDX_Control(pDX, kVolumeColor, m_cpVolume);
  DDX_Control(pDX, kLineWeight, m_cbLineWeight);
  DDX_Text(pDX, kMaximum, m_strMaximum);
  DDX_Text(pDX, kMinimum, m_strMinimum);
  DDX_Text(pDX, kUnitCount, m_strUnitCount);
  // The record is packed: its fields go through locals.
  CHART_BONG_INFO& bong = m_Property.display.bong;
  COLORREF chart = static_cast<COLORREF>(bong.Flow_UpColor), volume = static_cast<COLORREF>(bong.memulte_linecolor);
  DDX_XTColorPicker(pDX, kChartColor, chart);
  DDX_XTColorPicker(pDX, kVolumeColor, volume);
  int weight = bong.memulte_lineweight, byPrice = bong.memulte, text = bong.VP_USE_TEXT;
  int away = m_Property.yaxis.yaxis_away, split = m_Property.yaxis.yaxis_Split;
  DDX_CBIndex(pDX, kLineWeight, weight);
  DDX_Check(pDX, kVolumeByPrice, byPrice);
  DDX_Check(pDX, kVolumeText, text);
  DDX_Radio(pDX, kScaleNormal, away);
  DDX_Radio(pDX, kSplitAuto, split);
  if (pDX->m_bSaveAndValidate) {
    bong.Flow_UpColor = static_cast<int32_t>(chart);
    bong.memulte_linecolor = static_cast<int32_t>(volume);
    bong.memulte_lineweight = weight < 0 ? 0 : weight;
    bong.memulte = byPrice;
    bong.VP_USE_TEXT = text;
    m_Property.yaxis.yaxis_away = away < 0 ? 0 : away;
    m_Property.yaxis.yaxis_Split = split < 0 ? 0 : split;
  }
}

BOOL CFlowChartSeupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CHART_BONG_INFO& bong = m_Property.display.bong;
  m_cpChart.SetColor(static_cast<COLORREF>(bong.Flow_UpColor));
  m_cpVolume.SetColor(static_cast<COLORREF>(bong.memulte_linecolor));
  const int weight = bong.memulte_lineweight;
  m_cbLineWeight.RegisterDefaultItem(weight >= 0 && weight <= 7 ? weight : 0);
  const int32_t format = m_Property.yaxis.yaxis_format & ~kShareBits;
  m_Property.yaxis.yaxis_format = format;
  OnRangeClicked(RadioOfFormat(format));
  m_strUnitCount.Format("%d", static_cast<int>(m_Property.yaxis.yaxis_fixCnt));
  m_edUnitCount.SetLimitText(kUnitCountLength);
  m_edUnitCount.SetRange(0, 99);
  m_edMaximum.SetLimitText(kBoundLength);
  m_edMinimum.SetLimitText(kBoundLength);
  m_strMaximum = BoundText(m_Property.yaxis.yaxis_maxvalue);
  m_strMinimum = BoundText(m_Property.yaxis.yaxis_minvalue);
  m_bFiltering = TRUE;  // the record's own texts are not filtered
  UpdateData(FALSE);
  m_bFiltering = FALSE;
  OnKickIdle(0, 0);
  return TRUE;
}

void CFlowChartSeupDlg::OnRangeClicked(UINT nID) {
  for (const RangeRadio& r : kRangeRadios)
    if (r.id == nID) m_Property.yaxis.yaxis_format = r.format;
  CheckRadioButton(kRangeAll, kRangeUser, static_cast<int>(nID));
}

LRESULT CFlowChartSeupDlg::OnKickIdle(WPARAM, LPARAM) {
  const BOOL user = IsDlgButtonChecked(kRangeUser) == BST_CHECKED;
  if (m_edMaximum.GetSafeHwnd()) m_edMaximum.EnableWindow(user);
  if (m_edMinimum.GetSafeHwnd()) m_edMinimum.EnableWindow(user);
  if (m_edUnitCount.GetSafeHwnd()) m_edUnitCount.EnableWindow(IsDlgButtonChecked(kSplitAuto) != BST_CHECKED);
  return 0;
}

// A text with characters other than digits, '-' and '.' loses as many characters from its
// end, again until none is left: a letter between digits cuts the text before it.
void CFlowChartSeupDlg::FilterValueText(UINT nID) {
  if (m_bFiltering) return;
  CWnd* edit = GetDlgItem(static_cast<int>(nID));
  if (edit == nullptr) return;
  CString text;
  edit->GetWindowText(text);
  const CString before = text;
  for (;;) {
    int stray = 0;
    for (int i = 0; i < text.GetLength(); ++i) stray += IsValueChar(text[i]) ? 0 : 1;
    if (stray == 0) break;
    text = text.Left(text.GetLength() - stray);
    if (text.IsEmpty()) text = "0";
  }
  if (text == before) return;
  m_bFiltering = TRUE;
  edit->SetWindowText(text);
  m_bFiltering = FALSE;
  edit->SetFocus();
  static_cast<CEdit*>(edit)->SetSel(text.GetLength(), text.GetLength());
}

void CFlowChartSeupDlg::OnMaxChanged() { FilterValueText(kMaximum); }
void CFlowChartSeupDlg::OnMinChanged() { FilterValueText(kMinimum); }

void CFlowChartSeupDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CHART_YAXIS_INFO& yaxis = m_Property.yaxis;
  yaxis.yaxis_maxvalue = ParseBound(m_strMaximum);
  yaxis.yaxis_minvalue = ParseBound(m_strMinimum);
  yaxis.yaxis_fixCnt = std::atoi(m_strUnitCount);
  NormalizeBounds(yaxis);
  if (m_chkSetDefault.GetCheck() == BST_CHECKED) WriteFlowDefaults(m_Property);
  EndDialog(IDOK);
}
