/*
 * Edits the candle part of a display record through byte offsets, so that one up picker, one down
 * picker and one weight combo can serve nine bar styles. FieldsOf turns a style into four offsets,
 * m_Fields holds them, and Field and SetField read and write the record at those places.
 * SelectStyle is the switch between styles: it changes the offsets first and then reloads the
 * controls from the new fields. Colour and weight edits go into the record as they are made, while
 * the check boxes and the volume controls wait for a saving exchange.
 */
#include "stratlab/canvas/chartproperty/candle_page.h"

#include <cstddef>
#include <initializer_list>

#include "legacykit.h"
#include "stratengine/dialogs.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/chartproperty/page_controls.h"
#include "toolkitex/xtglobals.h"

using namespace chartproperty;

namespace {

// The message map below repeats 8012, 8014 and 8037 as plain numbers, so a change to those three
// here must be made there as well.
constexpr UINT kStyleList = 8012;
constexpr UINT kUpPicker = 10621, kDownPicker = 10622, kThirdPicker = 10623, kVolumePicker = 10624;
constexpr UINT kWeightCombo = 8037, kVolumeWeightCombo = 8039;
constexpr UINT kUpLabel = 10249, kDownLabel = 10251, kWeightLabel = 10253, kThirdLabel = 10254;
constexpr UINT kFillUp = 8016, kFillDown = 8017, kVolumeByPrice = 8014, kVolumeText = 377, kPositionChart = 8015;
constexpr UINT kVolumeGroup = 10241, kSignalGroup = 10242, kVolumeColorLabel = 10243, kVolumeWeightLabel = 10244;
// Index of the style that uses the third colour; it has to stay equal to the case in FieldsOf that
// picks CT_Up and CT_Dn.
constexpr int kTrendStyle = 5;
constexpr int kThirdRowGap = 23;   // pixels from the third colour's row to the weight row
constexpr int kSignalGroupRise = 114;
// The styles in list order, by their strings.
constexpr UINT kStyleNames[9] = {60126, 60124, 60125, 60127, 62655, 62656, 62751, 62752, 62753};

// The two fill boxes have a meaning for styles 0, 6 and 7 only; SelectStyle disables them for the
// others.
bool Fills(int nStyle) { return nStyle == 0 || nStyle == 6 || nStyle == 7; }

}  // namespace

IMPLEMENT_DYNCREATE(CChartPropertyDisplayBongPage, CDefBtnPropPage)

BEGIN_MESSAGE_MAP(CChartPropertyDisplayBongPage, CDefBtnPropPage)
  ON_NOTIFY(LVN_ITEMCHANGED, 8012, &CChartPropertyDisplayBongPage::OnStyleChanged)
  ON_MESSAGE(CPN_XT_SELENDOK, &CChartPropertyDisplayBongPage::OnColorChosen)
  ON_BN_CLICKED(8014, &CChartPropertyDisplayBongPage::OnVolumeByPrice)
  ON_CBN_SELCHANGE(8037, &CChartPropertyDisplayBongPage::OnWeightChanged)
END_MESSAGE_MAP()

CChartPropertyDisplayBongPage::CChartPropertyDisplayBongPage()
    : CDefBtnPropPage(8013, 15069),
      m_nShowPosition(0),
      m_nStyle(-1),
      m_Fields{},
      m_bTrendLayout(false),
      m_bFilling(false) {
  // Zeroing comes before the read, since the other order would wipe the stored settings. The style
  // stays at -1 until OnInitDialog, which tells DoDataExchange that the offsets are not set yet.
  std::memset(&m_Display, 0, sizeof m_Display);
  CChartPropertySheet::ReadBongProperty(m_Display);
}

CChartPropertyDisplayBongPage::~CChartPropertyDisplayBongPage() = default;

// Starts from the plain candle fields and replaces only what a style keeps elsewhere. Styles 0, 6
// and 7 change nothing and so share the same colours and weight; editing one of them edits all
// three.
CChartPropertyDisplayBongPage::StyleFields CChartPropertyDisplayBongPage::FieldsOf(int nStyle,
                                                                                  const CHART_DISPLAY_INFO& display) {
// The offsets count from the start of CHART_BONG_INFO but are applied to m_Display.raw, so both
// must begin at the same address.
#define AT(field) offsetof(CHART_BONG_INFO, field)
  StyleFields f{AT(bong_upcolor), AT(bong_downcolor), AT(CT_SM), AT(bong_lineweight)};
  switch (nStyle) {
    case 1: f.up = AT(usbong_upcolor), f.down = AT(usbong_downcolor); break;
    case 2: f.up = AT(usplusjong_upcolor), f.down = AT(usplusjong_downcolor); break;
    case 3: f.up = AT(jongga_upcolor), f.down = AT(jonnga_downcolor); break;
    case 4:
      // The comma keeps both assignments under the condition. With kind 5 the colours stay at
      // bong_upcolor and bong_downcolor, while the weight still moves to ClosePointWeight.
      if (display.bong.ClosePoint_Kind != 5) f.up = AT(ClosePoint_Up), f.down = AT(ClosePoint_Dn);
      f.weight = AT(ClosePointWeight);
      break;
    case 5: f.up = AT(CT_Up), f.down = AT(CT_Dn); break;
    case 8: f.up = AT(Flow_UpColor), f.down = AT(Flow_DnColor); break;
    default: break;
  }
#undef AT
  return f;
}

// Copies four bytes, so an offset must name a 32-bit field; memcpy also avoids any alignment
// demand on the raw bytes.
int32_t CChartPropertyDisplayBongPage::Field(size_t nOffset) const {
  int32_t value;
  std::memcpy(&value, m_Display.raw + nOffset, sizeof value);
  return value;
}

void CChartPropertyDisplayBongPage::SetField(size_t nOffset, int32_t nValue) {
  std::memcpy(m_Display.raw + nOffset, &nValue, sizeof nValue);
}

void CChartPropertyDisplayBongPage::DoDataExchange(CDataExchange* pDX) {
  CDefBtnPropPage::DoDataExchange(pDX);
  DDX_Control(pDX, kStyleList, m_lcStyle);
  DDX_Control(pDX, kUpPicker, m_cpUp);
  DDX_Control(pDX, kDownPicker, m_cpDown);
  DDX_Control(pDX, kThirdPicker, m_cpThird);
  DDX_Control(pDX, kVolumePicker, m_cpVolume);
  DDX_Control(pDX, kWeightCombo, m_cbWeight);
  DDX_Control(pDX, kVolumeWeightCombo, m_cbVolumeWeight);
  // The controls above are bound even on this early return; only the transfer of values needs
  // valid offsets.
  if (m_nStyle < 0) return;  // not initialised yet
  const bool save = pDX->m_bSaveAndValidate != FALSE;
  struct Picked {
    int id;
    size_t offset;
  };
  // The first three offsets follow the current style, the volume colour is fixed. A save therefore
  // writes to the fields of the style in m_Fields, which must match what the pickers show.
  for (const Picked& p : {Picked{kUpPicker, m_Fields.up}, Picked{kDownPicker, m_Fields.down},
                          Picked{kThirdPicker, m_Fields.third},
                          Picked{kVolumePicker, offsetof(CHART_BONG_INFO, memulte_linecolor)}}) {
    COLORREF color = static_cast<COLORREF>(Field(p.offset));
    DDX_XTColorPicker(pDX, p.id, color);
    if (save) SetField(p.offset, static_cast<int32_t>(color));
  }
  struct Indexed {
    int id;
    size_t offset;
  };
  for (const Indexed& c : {Indexed{kWeightCombo, m_Fields.weight},
                           Indexed{kVolumeWeightCombo, offsetof(CHART_BONG_INFO, memulte_lineweight)}}) {
    int index = Field(c.offset);
    DDX_CBIndex(pDX, c.id, index);
    // A combo without a selection gives -1, and the stored weight is then kept.
    if (save && index >= 0) SetField(c.offset, index);
  }
  for (const Indexed& b : {Indexed{kFillUp, offsetof(CHART_BONG_INFO, plusbong_fill)},
                           Indexed{kFillDown, offsetof(CHART_BONG_INFO, minusbong_fill)},
                           Indexed{kVolumeByPrice, offsetof(CHART_BONG_INFO, memulte)},
                           Indexed{kVolumeText, offsetof(CHART_BONG_INFO, VP_USE_TEXT)}}) {
    int checked = Field(b.offset);
    DDX_Check(pDX, b.id, checked);
    if (save) SetField(b.offset, checked);
  }
  // The position chart flag is not part of the display record, so it is exchanged with its own
  // member.
  DDX_Check(pDX, kPositionChart, m_nShowPosition);
}

BOOL CChartPropertyDisplayBongPage::OnInitDialog() {
  // Wraps any stored number into 0 to 8: 10 becomes 1 and -1 becomes 8. Style and offsets are set
  // before the base call, because the base dialog loads the controls through DoDataExchange.
  m_nStyle = ((m_Display.bong.bongkind % 9) + 9) % 9;
  m_Fields = FieldsOf(m_nStyle, m_Display);
  CDefBtnPropPage::OnInitDialog();
  m_cpUp.RegisterDefaultItem(static_cast<DWORD>(Field(m_Fields.up)));
  m_cpDown.RegisterDefaultItem(static_cast<DWORD>(Field(m_Fields.down)));
  m_cpThird.RegisterDefaultItem(static_cast<DWORD>(Field(m_Fields.third)));
  m_cpVolume.RegisterDefaultItem(static_cast<DWORD>(m_Display.bong.memulte_linecolor));
  m_cbWeight.RegisterDefaultItem(Field(m_Fields.weight));
  m_cbVolumeWeight.AvailableAuto(1);
  m_cbVolumeWeight.RegisterDefaultItem(m_Display.bong.memulte_lineweight, 1);
  // The weight row's place must be noted before SelectStyle below, which may already move the row
  // for style 5; SetTrendLayout returns it to these rectangles.
  m_rcWeightLabel = ItemRect(this, kWeightLabel);
  m_rcWeight = ItemRect(this, kWeightCombo);

  // Inserting and selecting rows sends change notifications too. The flag makes OnStyleChanged
  // ignore them, and SelectStyle is called once by hand after the filling.
  m_bFilling = true;
  m_lcStyle.InsertColumn(0, legacykit::LoadResString(60170), LVCFMT_LEFT, 150);
  m_lcStyle.SetExtendedStyle(m_lcStyle.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // Price kinds 1 and 2 get a single row whose index 0 does not mean style 0. For that reason
  // OnStyleChanged acts on a selection only when the price kind is 0.
  const int32_t priceKind = CodeInt(CodeOf(this), kCodePriceKind);
  if (priceKind == 1) {
    m_lcStyle.InsertItem(0, legacykit::LoadResString(60127));
  } else if (priceKind == 2) {
    m_lcStyle.InsertItem(0, legacykit::LoadResString(62704));
  } else {
    for (int i = 0; i < 9; ++i) m_lcStyle.InsertItem(i, legacykit::LoadResString(kStyleNames[i]));
    m_lcStyle.SetItemState(m_nStyle, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_lcStyle.EnsureVisible(m_nStyle, FALSE);
  }
  m_bFilling = false;
  if (priceKind == 0) SelectStyle(m_nStyle);

  Enable(this, kVolumeText, m_Display.bong.memulte != 0);
  if (UsageType() == 9) {
    for (UINT id : {kVolumeGroup, kVolumeByPrice, kVolumeColorLabel, kVolumeWeightLabel, kVolumePicker,
                    kVolumeWeightCombo, kVolumeText})
      Show(this, id, false);
    // The group and its check box move by the same distance into the space of the hidden volume
    // group, so they stay aligned with each other.
    CDefDlg::MoveVertCtrlWnd(kSignalGroup, this, -kSignalGroupRise);
    CDefDlg::MoveVertCtrlWnd(kPositionChart, this, -kSignalGroupRise);
  }
  UpdateData(FALSE);
  return TRUE;
}

BOOL CChartPropertyDisplayBongPage::OnSetActive() {
  m_lcStyle.SetFocus();
  return CDefBtnPropPage::OnSetActive();
}

void CChartPropertyDisplayBongPage::OnStyleChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  *pResult = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
  if (m_bFilling || change->iItem < 0 || change->iItem > 8) return;
  // Going from row 2 to row 5 sends one change for the row that loses the selection and another
  // for the row that gains it. Only the step from unselected to selected counts; focus changes are
  // dropped as well.
  if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
  if (CodeInt(CodeOf(this), kCodePriceKind) != 0) return;
  SelectStyle(change->iItem);
}

// Does not save the controls first, and need not: OnColorChosen and OnWeightChanged have stored
// the old style's edits by then. The offsets must change before the pickers are set, or they would
// show the previous style's colours.
void CChartPropertyDisplayBongPage::SelectStyle(int nStyle) {
  m_nStyle = nStyle;
  m_Display.bong.bongkind = nStyle;
  m_Fields = FieldsOf(nStyle, m_Display);
  m_cpUp.SetColor(static_cast<COLORREF>(Field(m_Fields.up)));
  m_cpDown.SetColor(static_cast<COLORREF>(Field(m_Fields.down)));
  m_cpThird.SetColor(static_cast<COLORREF>(Field(m_Fields.third)));
  m_cbWeight.SetCurSel(Field(m_Fields.weight));
  Enable(this, kFillUp, Fills(nStyle));
  Enable(this, kFillDown, Fills(nStyle));
  // The ordinary layout is restored only after style 5 was shown, so changes among the other
  // styles move nothing.
  if (nStyle == kTrendStyle)
    SetTrendLayout(true);
  else if (m_bTrendLayout)
    SetTrendLayout(false);
}

// Style 5 has a third colour: its row shows and the weight row moves below it; the fill boxes
// go and the captions name the open and the previous close.
void CChartPropertyDisplayBongPage::SetTrendLayout(bool bTrend) {
  m_bTrendLayout = bTrend;
  Show(this, kFillUp, !bTrend);
  Show(this, kFillDown, !bTrend);
  SetDlgItemText(kUpLabel, legacykit::ExtractSubString(62657, bTrend ? 2 : 0));
  SetDlgItemText(kDownLabel, legacykit::ExtractSubString(62657, bTrend ? 3 : 1));
  Show(this, kThirdLabel, bTrend);
  Show(this, kThirdPicker, bTrend);
  // The third colour's row itself never moves, so its rectangle can be measured whether it is
  // hidden or shown. With the third picker's top at 100 the weight combo goes to 123.
  const CRect thirdLabel = ItemRect(this, kThirdLabel), third = ItemRect(this, kThirdPicker);
  const int labelTop = bTrend ? thirdLabel.top + kThirdRowGap : m_rcWeightLabel.top;
  const int comboTop = bTrend ? third.top + kThirdRowGap : m_rcWeight.top;
  if (CWnd* label = GetDlgItem(kWeightLabel))
    label->SetWindowPos(nullptr, m_rcWeightLabel.left, labelTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* combo = GetDlgItem(kWeightCombo))
    combo->SetWindowPos(nullptr, m_rcWeight.left, comboTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The message carries the picker's control ID in lParam. The volume picker falls to the default
// case: its field is the same for each style, so the next saving exchange is early enough.
LRESULT CChartPropertyDisplayBongPage::OnColorChosen(WPARAM, LPARAM lParam) {
  switch (static_cast<UINT>(lParam)) {
    case kUpPicker: SetField(m_Fields.up, static_cast<int32_t>(m_cpUp.GetColor())); break;
    case kDownPicker: SetField(m_Fields.down, static_cast<int32_t>(m_cpDown.GetColor())); break;
    case kThirdPicker: SetField(m_Fields.third, static_cast<int32_t>(m_cpThird.GetColor())); break;
    default: break;
  }
  return 0;
}

// Changes only whether the text box can be used; the check mark itself reaches the record with a
// saving exchange.
void CChartPropertyDisplayBongPage::OnVolumeByPrice() {
  Enable(this, kVolumeText, IsDlgButtonChecked(kVolumeByPrice) == BST_CHECKED);
}

// Stored at once, because a later style change overwrites the combo's selection with the new
// style's weight.
void CChartPropertyDisplayBongPage::OnWeightChanged() {
  const int index = m_cbWeight.GetCurSel();
  if (index >= 0) SetField(m_Fields.weight, index);
}

CHART_DISPLAY_INFO CChartPropertyDisplayBongPage::GetDisplayProperty() { return m_Display; }
