/*
 * Runs the dialogs in which a user edits an arc's or a fan's style, prices and ratios. Each page
 * works on its own part of one sheet record: the ratio page finds its part by a byte offset, which
 * lets one class serve both sheets. The sheet's constructor fills the record from the defaults
 * file, and the tool's EditProperty then puts its own values over it before DoModal. Edits reach
 * the tool only when it takes the record back after OK.
 */
#include "stratlab/tools/speedresistance/speed_resistance_sheets.h"

#include <cstddef>
#include <cstring>

#include "legacykit.h"
#include "stratengine/series.h"
#include "stratlab/tools/tool_object.h"
#include "toolkitex/xtcolor.h"

namespace {

constexpr UINT kArcSheetTemplate = 15049;
constexpr UINT kArcDisplayTemplate = 15048;
constexpr UINT kArcValueTemplate = 15320;
constexpr UINT kArcRatioTemplate = 15310;
constexpr UINT kFanSheetTemplate = 15051;
constexpr UINT kFanDisplayTemplate = 15050;
constexpr UINT kFanValueTemplate = 15308;
constexpr UINT kFanRatioTemplate = 15309;

constexpr int kPriceDivisionId = 9601;


}  // namespace

// ---- Display pages ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpeedRegistanceArcPage, CToolPage)
  ON_BN_CLICKED(kToolShowValueId, &CSpeedRegistanceArcPage::OnShowDataClicked)
END_MESSAGE_MAP()

CSpeedRegistanceArcPage::CSpeedRegistanceArcPage() : CToolFieldPage(kArcDisplayTemplate) {
  LoadSpeedArcStyleDefaults(&m_Style);
  // BindPen receives the addresses of fields inside m_Style, so new values must be written into
  // this same object for the pen controls to see them.
  BindPen(&m_Style.lineStyle, &m_Style.lineWeight, &m_Style.lineColor);
}

void CSpeedRegistanceArcPage::DoDataExchange(CDataExchange* pDX) {
  CToolPenPage::DoDataExchange(pDX);
  ExchangeCheck(pDX, kToolFirstSwitchId, m_Style.fullCircle);
  ExchangeCheck(pDX, kToolShowValueId, m_Style.showLabels);
  ExchangeCheck(pDX, kToolShowRatioId, m_Style.showRatio);
  ExchangeCheck(pDX, kToolShowPriceId, m_Style.showPrice);
}

BOOL CSpeedRegistanceArcPage::OnInitDialog() {
  CToolPenPage::OnInitDialog();
  // Setting a check box from code sends no BN_CLICKED, so the handler is called by hand to give
  // the two dependent boxes their first enabled state.
  OnShowDataClicked();
  return TRUE;
}

void CSpeedRegistanceArcPage::OnShowDataClicked() { EnableByCheck(this, kToolShowValueId, {kToolShowRatioId, kToolShowPriceId}); }

CSpeedRegistanceFanPage::CSpeedRegistanceFanPage() : CToolFieldPage(kFanDisplayTemplate) {
  LoadSpeedFanStyleDefaults(&m_Style);
  BindPen(&m_Style.lineStyle, &m_Style.lineWeight, &m_Style.lineColor);
}

void CSpeedRegistanceFanPage::DoDataExchange(CDataExchange* pDX) {
  CToolPenPage::DoDataExchange(pDX);
  ExchangeCheck(pDX, kToolFirstSwitchId, m_Style.timeFan);
  ExchangeCheck(pDX, kPriceDivisionId, m_Style.priceFan);
}

// ---- Ratio page ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSpeedResistanceRatioPage, CToolPage)
  ON_BN_CLICKED(kToolInitValuesId, &CSpeedResistanceRatioPage::OnInitValues)
END_MESSAGE_MAP()

CSpeedResistanceRatioPage::CSpeedResistanceRatioPage(UINT nIDTemplate, size_t nOffset, void (*pSave)(const FIBO_LEVELS&))
    : CToolPage(nIDTemplate), m_nOffset(nOffset), m_pSave(pSave) {}

void CSpeedResistanceRatioPage::SetValues(const void* pRecord) {
  // The record's type is unknown here, so it must be the one the offset was taken from: the ratio
  // set starts at byte 64 of the arc's 132 and at byte 56 of the fan's 124.
  std::memcpy(&m_Levels, static_cast<const unsigned char*>(pRecord) + m_nOffset, sizeof m_Levels);
}

int CSpeedResistanceRatioPage::GetValues(void* pRecord) {
  // A property page gets its window when it is first shown. If the user didn't open this one,
  // there are no controls to read and the set given to SetValues goes back unchanged.
  if (GetSafeHwnd()) {
    FIBO_LEVELS levels;
    for (int i = 0; i < kFiboLevelCount; ++i) {
      CString text;
      GetDlgItemText(kToolFirstEditId + i, text);
      text.Trim();
      // A blank row stays at 0 and off even if its box is ticked. With "33.33" ticked, " 50 "
      // unticked and a blank ticked, the ratios are 33.33, 50 and 0, the ticks 1, 0 and 0, and the
      // count 1.
      if (text.IsEmpty()) continue;
      levels.percent[i] = static_cast<float>(legacykit::ConvertStringToDouble(text, 1));
      levels.show[i] = IsDlgButtonChecked(kToolFirstSwitchId + i) == BST_CHECKED ? 1 : 0;
      if (levels.show[i]) ++levels.count;
    }
    m_Levels = levels;
  }
  std::memcpy(static_cast<unsigned char*>(pRecord) + m_nOffset, &m_Levels, sizeof m_Levels);
  return 1;
}

void CSpeedResistanceRatioPage::SaveDefaults(const void* pRecord) {
  FIBO_LEVELS levels;
  // Takes the set from the record passed in, not from m_Levels, so what is stored is what the
  // caller's record holds.
  std::memcpy(&levels, static_cast<const unsigned char*>(pRecord) + m_nOffset, sizeof levels);
  if (m_pSave) m_pSave(levels);
}

BOOL CSpeedResistanceRatioPage::OnInitDialog() {
  CToolPage::OnInitDialog();
  for (int i = 0; i < kFiboLevelCount; ++i) {
    if (GetDlgItem(kToolFirstEditId + i)) m_edRatios[i].SubclassDlgItem(kToolFirstEditId + i, this);
    m_edRatios[i].SetInitNumEdit(5, 2);
  }
  ShowRatios();
  return TRUE;
}

// Mirrors GetValues: a ratio of 0 appears as a blank, unticked row whatever its stored tick. As
// the text has two decimals, a finer ratio is rounded once the page has been shown and read back.
void CSpeedResistanceRatioPage::ShowRatios() {
  for (int i = 0; i < kFiboLevelCount; ++i) {
    CString text;
    if (m_Levels.percent[i] != 0) text.Format("%.2f", m_Levels.percent[i]);
    SetDlgItemText(kToolFirstEditId + i, text);
    CheckDlgButton(kToolFirstSwitchId + i, m_Levels.percent[i] != 0 && m_Levels.show[i] ? BST_CHECKED : BST_UNCHECKED);
  }
}

// Changes the controls only; m_Levels follows when GetValues reads them, so a cancelled sheet
// drops the reset. The texts repeat the numbers of SpeedResistanceLevels and must be changed along
// with them.
void CSpeedResistanceRatioPage::OnInitValues() {
  for (int i = 0; i < kFiboLevelCount; ++i) {
    SetDlgItemText(kToolFirstEditId + i, i == 0 ? "33.33" : i == 1 ? "66.66" : "");
    CheckDlgButton(kToolFirstSwitchId + i, i < 2 ? BST_CHECKED : BST_UNCHECKED);
  }
}

// ---- The sheets ------------------------------------------------------------------------------

CSpeedRegistanceArcSheet::CSpeedRegistanceArcSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<SPEEDARC_PROPERTY>(kArcSheetTemplate, strCaption, pTool, pParent),
      m_ValuePage(kArcValueTemplate, offsetof(SPEEDARC_PROPERTY, values)),
      m_RatioPage(kArcRatioTemplate, offsetof(SPEEDARC_PROPERTY, levels), &SaveSpeedArcRatioDefaults) {
  m_Record.levels = SpeedResistanceLevels();
  AddToolPage(&m_DisplayPage);
  AddToolPage(&m_ValuePage);
  AddToolPage(&m_RatioPage);
  // These are only starting values for a caller that sets no record; EditProperty overwrites
  // m_Record before the sheet opens.
  LoadSpeedArcDefaults(&m_Record.style, &m_Record.levels);
}

CSpeedRegistanceFanSheet::CSpeedRegistanceFanSheet(const CString& strCaption, CToolObject* pTool, CWnd* pParent)
    : CToolSheetOf<SPEEDFAN_PROPERTY>(kFanSheetTemplate, strCaption, pTool, pParent),
      m_ValuePage(kFanValueTemplate, offsetof(SPEEDFAN_PROPERTY, values)),
      m_RatioPage(kFanRatioTemplate, offsetof(SPEEDFAN_PROPERTY, levels), &SaveSpeedFanRatioDefaults) {
  // Same steps as in the arc's sheet; the offsets and the save function handed to the pages are
  // what bind them to the fan's record and section.
  m_Record.levels = SpeedResistanceLevels();
  AddToolPage(&m_DisplayPage);
  AddToolPage(&m_ValuePage);
  AddToolPage(&m_RatioPage);
  LoadSpeedFanDefaults(&m_Record.style, &m_Record.levels);
}
