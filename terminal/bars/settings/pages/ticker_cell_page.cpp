/*
 * Edits one watch-list cell of the ticker through a dialog page and moves it between the controls
 * and the cell's section of the settings file. OnInitDialog builds the symbol selector and fills
 * the group and exchange lists, and LoadCell needs them filled to find the stored entries. What
 * LoadCell cannot show goes into the kept strings, and StoreCell writes those when the matching
 * control has nothing selected. The linked screen number lives in m_nScreen, because the dialog
 * shows only its name.
 */
#include "bars/settings/pages/ticker_cell_page.h"

#include "bars/ticker/ticker_settings.h"
#include "bars/toolbar/screen_search_dialogs.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "symboltable/symboltable.h"

namespace {

// Reads a fixed-width record field that may fill its whole width without a terminator, hence the
// explicit length. The text ends at the first zero byte and loses its outer blanks, so "AB" padded
// with zeros or with spaces both give "AB".
CString ExchangeText(const char* p, int nWidth) {
  CString s(p, nWidth);
  const int nEnd = s.Find('\0');
  if (nEnd >= 0) s = s.Left(nEnd);
  s.Trim();
  return s;
}

// Turns the index kept as item data back into a record. The result is null for a missing array, an
// index out of range or an empty entry, so callers test it.
const EXCHANGE_RECORD* ExchangeAt(INT_PTR nIndex) {
  CPtrArray* pArray = CCodeTableMan::GetChinaExchangeArray();
  if (pArray == nullptr || nIndex < 0 || nIndex >= pArray->GetSize()) return nullptr;
  return static_cast<const EXCHANGE_RECORD*>(pArray->GetAt(nIndex));
}

// The screen's name, when the menu tables know the 4-character form of the number.
BOOL ScreenName(int nScreen, CString& strName) {
  CString number;
  // Short numbers are padded with zeros: 7 is looked up as "0007".
  number.Format("%04d", nScreen);
  MAINMENU* pRecord = CMainMenuMan::GetMenuRecordbyID(number.Left(4));
  if (pRecord == nullptr) return FALSE;
  strName = CString(pRecord->title, sizeof(pRecord->title));
  strName.Trim();
  return TRUE;
}

}  // namespace

IMPLEMENT_DYNCREATE(CSetupTickerInterest, CPropertyPage)

BEGIN_MESSAGE_MAP(CSetupTickerInterest, CPropertyPage)
  ON_BN_CLICKED(kTickerCellSymbolRadio, &CSetupTickerInterest::OnSymbolSource)
  ON_BN_CLICKED(kTickerCellGroupRadio, &CSetupTickerInterest::OnGroupSource)
  ON_BN_CLICKED(kTickerCellExchangeRadio, &CSetupTickerInterest::OnExchangeSource)
  ON_BN_CLICKED(kTickerCellFindScreen, &CSetupTickerInterest::OnFindScreen)
  ON_MESSAGE(WM_COPY, &CSetupTickerInterest::OnScreenChosen)
END_MESSAGE_MAP()

CSetupTickerInterest::CSetupTickerInterest() : CPropertyPage(kTickerCellDialog), m_nScreen(-1) {}

CSetupTickerInterest::~CSetupTickerInterest() = default;

void CSetupTickerInterest::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kTickerCellTimeEdit, m_editTime);
  DDX_Control(pDX, kTickerCellTimeSpin, m_spinTime);
  DDX_Control(pDX, kTickerCellGroupCombo, m_comboGroup);
  DDX_Control(pDX, kTickerCellExchangeCombo, m_comboExchange);
}

BOOL CSetupTickerInterest::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the edit, spin and combo members to their
  // controls. They have no window before it.
  CPropertyPage::OnInitDialog();
  CheckDlgButton(kTickerCellFirstField, BST_CHECKED);
  CheckDlgButton(kTickerCellSymbolRadio, BST_CHECKED);

  CRect rc(0, 0, 0, 0);
  if (CWnd* pPlace = GetDlgItem(kTickerCellSelectorPlace)) {
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  // A tall place is cut to 24 pixels: one from 10 to 60 becomes 10 to 34.
  if (rc.Height() > 24) rc.bottom = rc.top + 24;
  CFont* pFont = &TIV_AFX_DATA::GetData().fontNormal;
  m_selector.SetControlFont(pFont);
  if (!m_selector.Create(this, rc, kTickerCellSelector, nullptr, this, 0)) return FALSE;
  m_selector.SetBkColor(::GetSysColor(COLOR_BTNFACE));
  m_selector.SendMessage(WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), TRUE);
  // The place control stays in the dialog, so the selector is raised above it without being moved,
  // sized or activated.
  m_selector.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  m_editTime.SetRange(kTickerCellMinTime, kTickerCellMaxTime);
  m_editTime.Verbose(1);
  // Two characters are enough for the highest time, 10.
  m_editTime.LimitText(2);
  m_spinTime.SetRange(kTickerCellMinTime, kTickerCellMaxTime);
  m_spinTime.SetBuddy(&m_editTime);

  FillGroups();
  FillExchanges();
  return TRUE;
}

void CSetupTickerInterest::FillGroups() {
  m_groupNames.RemoveAll();
  CInterestCodeMan::GetInterestGroupList(m_groupNames, 3, 0);
  m_comboGroup.ResetContent();
  for (POSITION pos = m_groupNames.GetHeadPosition(); pos != nullptr;) m_comboGroup.AddString(m_groupNames.GetNext(pos));
  // No selection is a meaningful state: StoreCell then writes the kept group name instead of the
  // combo's text.
  m_comboGroup.SetCurSel(-1);
}

void CSetupTickerInterest::FillExchanges() {
  m_comboExchange.ResetContent();
  CPtrArray* pArray = CCodeTableMan::GetChinaExchangeArray();
  if (pArray == nullptr) return;
  // Each item keeps its index in the array, which may hold empty entries.
  for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
    const auto* pRecord = static_cast<const EXCHANGE_RECORD*>(pArray->GetAt(i));
    if (pRecord == nullptr) continue;
    const int nItem = m_comboExchange.AddString(ExchangeText(pRecord->szExchangeName, sizeof(pRecord->szExchangeName)));
    // With entry 1 empty, entry 2 may become item 1 but still carries 2, the index ExchangeAt
    // expects.
    if (nItem >= 0) m_comboExchange.SetItemData(nItem, (DWORD_PTR)i);
  }
}

// Sets all three radios itself, so LoadCell can use it as well as the click handlers. Both lists
// stay enabled whatever the source, because StoreCell writes the group and the exchange in every
// case.
void CSetupTickerInterest::CheckSource(UINT nRadio) {
  m_comboGroup.EnableWindow(TRUE);
  m_comboExchange.EnableWindow(TRUE);
  for (UINT id : {kTickerCellSymbolRadio, kTickerCellGroupRadio, kTickerCellExchangeRadio})
    CheckDlgButton(id, id == nRadio ? BST_CHECKED : BST_UNCHECKED);
}

void CSetupTickerInterest::OnSymbolSource() { CheckSource(kTickerCellSymbolRadio); }
void CSetupTickerInterest::OnGroupSource() { CheckSource(kTickerCellGroupRadio); }
void CSetupTickerInterest::OnExchangeSource() { CheckSource(kTickerCellExchangeRadio); }

void CSetupTickerInterest::OnFindScreen() {
  CScreenSearchButtonDlg dlg(this);
  dlg.DoModal();
}

// WM_COPY carries a screen number in wParam here. A number without a menu record changes nothing,
// so the earlier screen and its name stay together.
LRESULT CSetupTickerInterest::OnScreenChosen(WPARAM wParam, LPARAM) {
  const int nScreen = (int)wParam;
  CString name;
  if (ScreenName(nScreen, name)) {
    m_nScreen = nScreen;
    SetDlgItemText(kTickerCellScreenName, name);
  }
  return 0;
}

CString CSetupTickerInterest::SelectedExchangeCode() const {
  const int nSel = m_comboExchange.GetSafeHwnd() != nullptr ? m_comboExchange.GetCurSel() : CB_ERR;
  // CB_ERR covers both a list without a window and one without a selection. In either case the
  // code from the last load is returned, not an empty one.
  if (nSel == CB_ERR) return m_strKeptExchange;
  const EXCHANGE_RECORD* pRecord = ExchangeAt((INT_PTR)m_comboExchange.GetItemData(nSel));
  return pRecord != nullptr ? ExchangeText(pRecord->szExchangeCode, sizeof(pRecord->szExchangeCode)) : CString();
}

// Collects every key in the writer and touches the file only in Save. The symbol, group and
// exchange are all written, not just the chosen source, so a later change of source finds the
// others again.
BOOL CSetupTickerInterest::StoreCell(int nCell, CString* pFailedFile) {
  if (GetSafeHwnd() == nullptr) return FALSE;
  const CString section = ticker::CellSection(nCell);
  CProfileWriter writer(ticker::SettingFilePath(ticker::kInterestFile, ticker::kCopyUser));

  // The source is 0 for a symbol, 1 for a group and 2 for an exchange; LoadCell reads the same
  // numbers.
  const int nSource = IsDlgButtonChecked(kTickerCellGroupRadio) ? 1 : IsDlgButtonChecked(kTickerCellExchangeRadio) ? 2 : 0;
  writer.WriteProfileInt(section, "INTEREST_SelectJongmok", nSource);

  CString code;
  m_selector.GetFullCode(code);
  // The kept code is filled only when the selector showed nothing after a load, so it is empty for
  // a cell that had no symbol.
  writer.WriteProfileString(section, "INTEREST_Jongmok", code.IsEmpty() ? m_strKeptCode : code);

  CString group = m_strKeptGroup;
  if (m_comboGroup.GetCurSel() != CB_ERR) m_comboGroup.GetWindowText(group);
  writer.WriteProfileString(section, "INTEREST_GROUP", group);

  writer.WriteProfileInt(section, "INTEREST_Screen", m_nScreen);

  // Bit i stands for check box i: the first and third boxes checked give 1 | 4 = 5.
  int nInfo = IsDlgButtonChecked(kTickerCellFirstField) == BST_CHECKED ? 1 : 0;
  for (int i = 1; i < kTickerCellFieldCount; ++i)
    if (IsDlgButtonChecked(kTickerCellFirstField + i)) nInfo |= 1 << i;
  writer.WriteProfileInt(section, "INTEREST_Info", nInfo);

  writer.WriteProfileString(section, "INTEREST_ExchangeCode", SelectedExchangeCode());

  CString time;
  m_editTime.GetWindowText(time);
  // The edit's number is written as it stands, and empty text gives 0. The range is applied on
  // reading, where LoadCell turns 0 into 3.
  writer.WriteProfileInt(section, "INTEREST_Time", atoi(time));
  return writer.Save(pFailedFile);
}

void CSetupTickerInterest::LoadCell(int nCell, int nCopy) {
  if (GetSafeHwnd() == nullptr) return;
  CProfile profile(ticker::SettingFilePath(ticker::kInterestFile, nCopy == 1 ? ticker::kCopyDefault : ticker::kCopyUser),
                   ticker::CellSection(nCell));
  // Nothing of the cell shown before may reach the next store.
  m_comboGroup.SetCurSel(-1);
  m_comboExchange.SetCurSel(-1);
  SetDlgItemText(kTickerCellScreenName, "");
  m_strKeptCode.Empty();
  m_strKeptGroup.Empty();
  m_strKeptExchange.Empty();

  const int nSource = profile.GetProfileIntA("INTEREST_SelectJongmok", 0);
  // Any value other than 0 and 1 selects the exchange, so a stored 7 is written back as 2.
  CheckSource(nSource == 0 ? kTickerCellSymbolRadio : nSource == 1 ? kTickerCellGroupRadio : kTickerCellExchangeRadio);

  const CString code = profile.GetProfileStringA("INTEREST_Jongmok", "");
  m_selector.SetFullCode(code, 0);
  CString shown;
  // The selector is read back to learn whether it took the code. An empty answer means the code
  // must be kept apart, or the next store would lose it.
  m_selector.GetFullCode(shown);
  if (shown.IsEmpty()) m_strKeptCode = code;

  const CString group = profile.GetProfileStringA("INTEREST_GROUP", "");
  int nGroup = CB_ERR;
  // The search ignores case and stops at the first match. With no match the stored name goes into
  // m_strKeptGroup.
  for (int i = 0; i < m_comboGroup.GetCount() && nGroup == CB_ERR; ++i) {
    CString item;
    m_comboGroup.GetLBText(i, item);
    if (item.CompareNoCase(group) == 0) nGroup = i;
  }
  if (nGroup != CB_ERR)
    m_comboGroup.SetCurSel(nGroup);
  else
    m_strKeptGroup = group;

  m_nScreen = profile.GetProfileIntA("INTEREST_Screen", -1);
  CString name;
  // An unknown screen leaves the name blank, but m_nScreen holds the number and StoreCell writes
  // it back.
  if (ScreenName(m_nScreen, name)) SetDlgItemText(kTickerCellScreenName, name);

  const CString exchange = profile.GetProfileStringA("INTEREST_ExchangeCode", "");
  int nExchange = CB_ERR;
  // An empty stored code is not searched for, since it would match a record whose own code is
  // blank.
  for (int i = 0; i < m_comboExchange.GetCount() && nExchange == CB_ERR && !exchange.IsEmpty(); ++i) {
    const EXCHANGE_RECORD* pRecord = ExchangeAt((INT_PTR)m_comboExchange.GetItemData(i));
    if (pRecord != nullptr &&
        ExchangeText(pRecord->szExchangeCode, sizeof(pRecord->szExchangeCode)).CompareNoCase(exchange) == 0)
      nExchange = i;
  }
  if (nExchange != CB_ERR)
    m_comboExchange.SetCurSel(nExchange);
  else
    m_strKeptExchange = exchange;

  // A missing key gives 15, binary 1111, which checks the first four boxes and clears the other
  // six.
  const int nInfo = profile.GetProfileIntA("INTEREST_Info", 15);
  for (int i = 0; i < kTickerCellFieldCount; ++i)
    CheckDlgButton(kTickerCellFirstField + i, (nInfo >> i) & 1 ? BST_CHECKED : BST_UNCHECKED);

  int nTime = profile.GetProfileIntA("INTEREST_Time", kTickerCellMinTime);
  // The file may hold any number: 1 becomes 3 and 60 becomes 10.
  nTime = nTime < kTickerCellMinTime ? kTickerCellMinTime : nTime > kTickerCellMaxTime ? kTickerCellMaxTime : nTime;
  CString time;
  time.Format("%d", nTime);
  m_editTime.SetWindowText(time);
}
