/*
 * Reads the canvas record's defaults from the settings file and runs the modal sheet that edits
 * one record. The static readers fill one part each and need no sheet; the constructor uses them
 * to give m_CanvasProperty a starting value, which a caller may overwrite before the dialog opens.
 * OnInitDialog hands the parts to the four pages. OnOK takes them back, has the ticked pages store
 * theirs as defaults and keeps copies for the apply group, while OnCancel changes neither record
 * nor group. The last selected page is static, so the next sheet in the process opens on it.
 */
#include "stratlab/canvas/canvas_property_sheet.h"

#include <cstdlib>
#include <cstring>

#include "legacykit.h"
#include "stratlab/canvas/canvas_property_keys.h"
#include "widgetlegacy/common.h"

namespace {

constexpr const char* kFile = kCanvasPropertyFile;
constexpr const char* kSection = kCanvasPropertySection;
constexpr UINT kSheetTemplate = 15068;
constexpr int kTabId = 10794;

int LibraryUsage() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }

// Reduces a stored number to 0 or 1, so a value of 2 in the file reads as 1. Keys read with
// GetProfileIntA directly keep their number.
int Flag(legacykit::CProfile& file, const char* key, int nDefault) {
  return file.GetProfileIntA(key, nDefault) != 0 ? 1 : 0;
}

// The stored spacing, or 0 when the text is not a plain number.
double SpacingOf(const CString& text) {
  const char* begin = text;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // strtod leaves end at the start when it finds no number. Thus "abc" and "8px" give 0 and "8 "
  // gives 8; ReadOptionProperty then turns the 0 into 8, since it lies below 0.001.
  if (end == begin) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' ? value : 0;
}

// The slot must be null or own a heap copy. The old copy is freed first, so part must not refer to
// the object in the slot.
template <typename Part>
void KeepCopy(Part*& slot, const Part& part) {
  delete slot;
  slot = new Part(part);
}

}  // namespace

// ---- Readers --------------------------------------------------------------------------------

void CCanvasPropertySheet::ReadProperty(CANVAS_PROPERTY& property) {
  ReadInfoProperty(property.info);
  ReadBackgroundProperty(property.background);
  ReadFontProperty(property.font);
  ReadOptionProperty(property.etc);
}

void CCanvasPropertySheet::ReadInfoProperty(CANVASPROP_INFO& info) {
  const int closeOpt = LibraryUsage() == 9 ? 1 : 0;
  legacykit::CProfile file(kFile, kSection);
  ReadProfileKeys(file, kCanvasInfoKeys, &info);
  // Both fields are set after the table pass, so these values stand whatever that pass put there.
  // The library usage decides CloseOpt just when the key is missing.
  info.InfoReserved = 0;
  info.CloseOpt = file.GetProfileIntA("CloseOpt", closeOpt);
}

void CCanvasPropertySheet::ReadBackgroundProperty(CANVASPROP_BACKGROUND& background) {
  legacykit::CProfile file(kFile, kSection);
  ReadProfileKeys(file, kCanvasBackgroundKeys, &background);
}

void CCanvasPropertySheet::ReadFontProperty(CANVASPROP_FONT& font) {
  legacykit::CProfile file(kFile, kSection);
  CString face = file.GetProfileStringA("FontKind", widgetlegacy::LoadKitString(60229));
  // An overlong name is replaced, not cut, which limits the copy below to 32 bytes.
  if (face.GetLength() > 32) face = "System";
  // The copy leaves out the terminator; clearing first keeps the tail of an earlier, longer name
  // from following a shorter one.
  std::memset(font.FontKind, 0, sizeof font.FontKind);
  std::memcpy(font.FontKind, static_cast<LPCSTR>(face), face.GetLength());
  font.FontSize = ValidCanvasFontSize(file.GetProfileIntA("FontSize", kDefaultCanvasFontSize));
  font.FontColor = file.GetProfileIntA("FontColor", 0);
  font.FontBold = Flag(file, "FontBold", 0);
  font.FontItalic = Flag(file, "FontItalic", 0);
}

void CCanvasPropertySheet::ReadOptionProperty(CANVASPROP_ETC& etc) {
  const int fixAxis = LibraryUsage() == 1 ? 1 : 0;
  legacykit::CProfile file(kFile, kSection);
  // Read as text because the spacing may have decimals, which an integer read would lose.
  etc.BarSpace = SpacingOf(file.GetProfileStringA("BarSpace", "8"));
  etc.AutoSize = Flag(file, "AutoSize", 0);
  etc.Partition = Flag(file, "Partition", 1);
  etc.MaginCount = file.GetProfileIntA("MaginCount", 5);
  etc.HScrollViewMode = file.GetProfileIntA("HScrollViewMode", 0);
  // Set without a look at the file, like FitAllBars and EarlyBirdTime below, so a caller gets the
  // same value for these on each read.
  etc.ShowAllChartWindows = 1;
  etc.SaveAssistTool = Flag(file, "SaveAssistTool", 0);
  etc.SaveInverseY = Flag(file, "SaveInverseY", 0);
  etc.UpMarginY = file.GetProfileIntA("UpMarginY", 0);
  etc.DownMarginY = file.GetProfileIntA("DownMarginY", 0);
  etc.AlwaysCrossLine = file.GetProfileIntA("AlwaysCrossLine", 0);
  // Written so that a not-a-number spacing fails too.
  if (!(etc.BarSpace >= 0.001 && etc.BarSpace <= 9999)) etc.BarSpace = 8.0;
  // Out of range means the default, not the nearest limit: 150 gives 5, not 100.
  if (etc.MaginCount < 0 || etc.MaginCount > 100) etc.MaginCount = 5;
  etc.ShowRefText = file.GetProfileIntA("ShowRefText", 1);
  etc.IsDrawOrder = file.GetProfileIntA("IsDrawOrder", 1);
  etc.UseFixAxis = file.GetProfileIntA("UseFixAxis", fixAxis);
  etc.ShowRSTIME = file.GetProfileIntA("ShowRSTIME", 0);
  etc.FitAllBars = 0;
  etc.KeepXMargin = file.GetProfileIntA("KeepXMargin", 0);
  etc.EarlyBirdTime = 0;
}

int CCanvasPropertySheet::GetEarlyBird() {
  legacykit::CProfile file(".\\EarlyBird.ini", "SETTING");
  return file.GetProfileIntA("USE", 0);
}

// ---- The sheet ------------------------------------------------------------------------------

UINT CCanvasPropertySheet::m_nLastSelectPage = 0;

IMPLEMENT_DYNAMIC(CCanvasPropertySheet, CDefDlg)

BEGIN_MESSAGE_MAP(CCanvasPropertySheet, CDefDlg)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TABSHEET_SELCHANGE, &CCanvasPropertySheet::OnTabSelChange)
END_MESSAGE_MAP()

CCanvasPropertySheet::CCanvasPropertySheet(CWnd* pParent, int nChartType)
    : CDefDlg(kSheetTemplate, pParent), m_nOtherPageControlMode(0), m_nChartType(nChartType), m_ApplyGroup{} {
  ReadProperty(m_CanvasProperty);
  m_InfoPage.SetSheet(this);
  m_BackgroundPage.SetSheet(this);
  m_FontPage.SetSheet(this);
  m_EtcPage.SetSheet(this);
  // The font page keeps a pointer to its sibling, and both are members of this sheet, so they
  // share its lifetime.
  m_FontPage.SetBackgroundPage(&m_BackgroundPage);
  // The order of these calls fixes the page indexes that m_nLastSelectPage remembers: information
  // 0, background 1, font 2, options 3.
  m_tabCtrl.AddPage(&m_InfoPage);
  m_tabCtrl.AddPage(&m_BackgroundPage);
  m_tabCtrl.AddPage(&m_FontPage);
  m_tabCtrl.AddPage(&m_EtcPage);
}

CCanvasPropertySheet::~CCanvasPropertySheet() { FreeApplyGroup(); }

void CCanvasPropertySheet::FreeApplyGroup() {
  delete m_ApplyGroup.pInfo;
  delete m_ApplyGroup.pBackground;
  delete m_ApplyGroup.pFont;
  delete m_ApplyGroup.pEtc;
  // Nulling the pointers makes a second call harmless and makes GetApplyGorupInfo return null
  // again.
  m_ApplyGroup = {};
}

void CCanvasPropertySheet::SetEnableDefault(int bEnable) {
  m_InfoPage.SetEnableDefaultFlag(bEnable);
  m_BackgroundPage.SetEnableDefaultFlag(bEnable);
  m_FontPage.SetEnableDefaultFlag(bEnable);
  m_EtcPage.SetEnableDefaultFlag(bEnable);
}

void CCanvasPropertySheet::SetEnableApplyGroup(int bEnable) {
  m_InfoPage.SetEnableApplyFlag(bEnable);
  m_BackgroundPage.SetEnableApplyFlag(bEnable);
  m_FontPage.SetEnableApplyFlag(bEnable);
  m_EtcPage.SetEnableApplyFlag(bEnable);
}

CANVASPROP_APPLY_GROUP* CCanvasPropertySheet::GetApplyGorupInfo() {
  const CANVASPROP_APPLY_GROUP& g = m_ApplyGroup;
  return g.pInfo || g.pBackground || g.pFont || g.pEtc ? &m_ApplyGroup : nullptr;
}

void CCanvasPropertySheet::DoDataExchange(CDataExchange* pDX) {
  CDefDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kTabId, m_tabCtrl);
}

BOOL CCanvasPropertySheet::OnInitDialog() {
  // The pages must hold their parts and the restricted mode before the base call below, because
  // that call builds them.
  m_InfoPage.SetProperty(m_CanvasProperty.info);
  m_BackgroundPage.SetProperty(m_CanvasProperty.background);
  m_FontPage.SetProperty(m_CanvasProperty.font);
  m_EtcPage.SetProperty(m_CanvasProperty.etc);
  m_EtcPage.SetRestrictedMode(m_nOtherPageControlMode);
  CDefDlg::OnInitDialog();  // binds the tab control, which builds the pages
  const int count = m_tabCtrl.GetPageCount();
  // A remembered index beyond the last page falls back to page 0; with four pages, 3 is restored
  // and 4 is not.
  if (count > 0) m_tabCtrl.SetActivePage(static_cast<int>(m_nLastSelectPage < static_cast<UINT>(count) ? m_nLastSelectPage : 0));
  UpdateData(FALSE);
  return TRUE;
}

LRESULT CCanvasPropertySheet::OnTabSelChange(WPARAM, LPARAM) {
  // Sent before the sheet switches: the tab already shows the new selection.
  if (CTabCtrl* tab = m_tabCtrl.GetTabControl()) {
    const int sel = tab->GetCurSel();
    // GetCurSel gives -1 when no tab is selected, which would become a huge index as a UINT.
    if (sel >= 0) m_nLastSelectPage = static_cast<UINT>(sel);
  }
  return 0;
}

void CCanvasPropertySheet::OnDestroy() {
  // Runs before the base handler, while the tab's windows can still be asked. GetSafeHwnd also
  // copes with a null sheet pointer.
  if (m_tabCtrl.GetPropertySheet()->GetSafeHwnd()) {
    const int active = m_tabCtrl.GetActiveIndex();
    if (active >= 0) m_nLastSelectPage = static_cast<UINT>(active);
  }
  CDefDlg::OnDestroy();
}

void CCanvasPropertySheet::OnOK() {
  if (CPropertyPage* active = m_tabCtrl.GetActivePage()) {
    // A failed exchange on the visible page keeps the sheet open, before any part is taken over or
    // stored.
    if (!active->UpdateData(TRUE)) return;
  }
  // The same three steps follow for each page: the record takes the page's part first, so the
  // stored default and the apply copy both hold the edited values. The two boxes are independent
  // of each other.
  m_CanvasProperty.info = m_InfoPage.GetProperty();
  if (m_InfoPage.GetDefaultCheck()) m_InfoPage.WriteProperty(m_CanvasProperty.info);
  if (m_InfoPage.GetApplyCheck()) KeepCopy(m_ApplyGroup.pInfo, m_CanvasProperty.info);

  m_CanvasProperty.background = m_BackgroundPage.GetProperty();
  if (m_BackgroundPage.GetDefaultCheck()) m_BackgroundPage.WriteProperty(m_CanvasProperty.background);
  if (m_BackgroundPage.GetApplyCheck()) KeepCopy(m_ApplyGroup.pBackground, m_CanvasProperty.background);

  m_CanvasProperty.font = m_FontPage.GetProperty();
  if (m_FontPage.GetDefaultCheck()) m_FontPage.WriteProperty(m_CanvasProperty.font);
  if (m_FontPage.GetApplyCheck()) KeepCopy(m_ApplyGroup.pFont, m_CanvasProperty.font);

  m_CanvasProperty.etc = m_EtcPage.GetProperty();
  if (m_EtcPage.GetDefaultCheck()) m_EtcPage.WriteProperty(m_CanvasProperty.etc);
  if (m_EtcPage.GetApplyCheck()) KeepCopy(m_ApplyGroup.pEtc, m_CanvasProperty.etc);

  EndDialog(IDOK);
}

void CCanvasPropertySheet::OnCancel() { EndDialog(IDCANCEL); }
