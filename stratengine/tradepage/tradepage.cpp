// The trade page of the strategy settings: execution mode, price kinds, the account and its
// confirmed password or several accounts, notices, alarm sounds and the automatic-order
// confirmation. The host's lists are asked for when the page opens and on every mode change.
#include <cstring>
#include <tuple>
#include <utility>

#include "legacykit.h"
#include "stratengine/tradepage.h"

namespace {

// Controls.
constexpr UINT kCodeName = 10812;
constexpr UINT kEntryList = 10446;
constexpr UINT kExitList = 10492;
// The two setting buttons are neighbours because the message map handles them as one range.
constexpr UINT kEntrySetting = 10146;
constexpr UINT kExitSetting = 10147;
constexpr UINT kStartList = 10543;
// The three mode buttons are consecutive, and the mode is the button's number minus this one: 0
// test, 1 alert, 2 automatic. The same value is stored in Excute.
constexpr UINT kRadioTest = 11049;
constexpr UINT kRadioAlert = 11050;
constexpr UINT kRadioAuto = 11051;
constexpr UINT kAccountLabel = 10251;
constexpr UINT kAccountList = 10009;
constexpr UINT kPasswordLabel = 10253;
constexpr UINT kPasswordEdit = 10510;
constexpr UINT kConfirmPassword = 10210;
constexpr UINT kSmsCheck = 10554;
constexpr UINT kMultiCheck = 10212;
constexpr UINT kMultiSetting = 10578;
constexpr UINT kMailCheck = 9600;
constexpr UINT kGroupLabel = 10249;
constexpr UINT kGroupList = 10077;
constexpr UINT kAlarmButton = 407;
constexpr UINT kKeyButton = 460;
constexpr UINT kKeyText = 461;
constexpr UINT kRestriction = 10254;

// Texts.
constexpr UINT kNoAccount = 60611;        // "账户不存在."
constexpr UINT kEnterPassword = 60813;    // "请输入密码."
constexpr UINT kCannotConfirm = 61047;    // question: go on with the typed password
constexpr UINT kNeedAutoPassword = 61096;
constexpr UINT kOtherAndTotal = 61097;    // "外|总"
constexpr UINT kOtherCode = 61190;        // "品种信息不同. 请确认品种."
constexpr UINT kPasswordLabels = 62740;   // "账户密码|交易密码"
// The position in the list is the stored Start value, so the order must not change.
const char* const kStartItems[] = {"所有的信号", "进入信号"};

constexpr unsigned int kAbilityNoNotice = 0x20;
// The leading bytes of a CODE_INFO that serve as the code's text, both for calls to the host and
// when a signal key is compared.
constexpr int kCodeTextBytes = 40;

int LibraryUsage() { return legacykit::TIV_AFX_DATA::GetData().nLibraryUsage; }
TIV_USERINFO& User() { return *CSysTradeMain::GetTivUserInfo(); }

// The name may fill its array without a closing zero, so its length is bounded by the array's
// size.
CString TrimmedName(const CODE_INFO& code) {
  CString name(code.name, static_cast<int>(strnlen(code.name, sizeof code.name)));
  name.TrimRight();
  return name;
}

// Finds a list position by the value attached to the item, not by its text; -1 when no item
// carries it.
int FindData(const CComboBox& box, DWORD_PTR data) {
  for (int i = 0; i < box.GetCount(); ++i)
    if (box.GetItemData(i) == data) return i;
  return -1;
}

// The password is wiped before the memory is given back, so it does not linger in freed memory.
void FreeAccountItem(ACCOUNT_ITEM_INFO* item) {
  if (item == nullptr) return;
  WipeText(item->Password);
  delete item;
}

}  // namespace

// Frees the items and empties the array; the array object itself stays with the caller and can be
// filled again. A null list is ignored.
void FreeAccountItems(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) FreeAccountItem(static_cast<ACCOUNT_ITEM_INFO*>(pList->GetAt(i)));
  pList->RemoveAll();
}

void FreeOrderKinds(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) delete static_cast<ORDER_KIND_INFO*>(pList->GetAt(i));
  pList->RemoveAll();
}

void FreeMailGroups(CPtrArray* pList) {
  if (pList == nullptr) return;
  for (INT_PTR i = 0; i < pList->GetSize(); ++i) delete static_cast<CString*>(pList->GetAt(i));
  pList->RemoveAll();
}

BEGIN_MESSAGE_MAP(CSystemSettingMemePage, CPropertyPage)
  ON_CBN_SELCHANGE(kAccountList, &CSystemSettingMemePage::OnKejaChange)
  ON_BN_CLICKED(kConfirmPassword, &CSystemSettingMemePage::OnCheckPW)
  ON_COMMAND_RANGE(kRadioTest, kRadioAuto, &CSystemSettingMemePage::OnExcuteRadio)
  ON_BN_CLICKED(kMultiCheck, &CSystemSettingMemePage::OnCheckMuti)
  ON_BN_CLICKED(kMultiSetting, &CSystemSettingMemePage::OnMutiAccount)
  ON_BN_CLICKED(kAlarmButton, &CSystemSettingMemePage::OnAlarmSet)
  ON_COMMAND_RANGE(kEntrySetting, kExitSetting, &CSystemSettingMemePage::OnExtendSetting)
  ON_CBN_SELCHANGE(kEntryList, &CSystemSettingMemePage::OnSelChangeEntry)
  ON_CBN_SELCHANGE(kExitList, &CSystemSettingMemePage::OnSelChangeExit)
  ON_BN_CLICKED(kSmsCheck, &CSystemSettingMemePage::OnCheckSMS)
  ON_BN_CLICKED(kKeyButton, &CSystemSettingMemePage::OnSignalKey)
  ON_MESSAGE(WM_KICKIDLE, &CSystemSettingMemePage::OnKickIdle)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSystemSettingMemePage::CSystemSettingMemePage()
    : CPropertyPage(IDD),
      m_code{},
      m_bCodeSet(0),
      m_pHost(nullptr),
      m_chOrderRight('0'),
      m_lSystemKind(0),
      m_nSavedEnter(0),
      m_nSavedExit(0),
      m_nSavedGroup(0),
      m_bAutoPassword(0),
      m_bHoldPassword(0),
      m_bTestMode(0),
      m_bRequestPending(0),
      m_bAccountFound(0) {
  // The setup's list pointer leads to the page's own list, so whoever reads the setup sees the
  // entries that the handlers change.
  m_SysTradeSetup.AccountList = &m_AccountList;
}

CSystemSettingMemePage::~CSystemSettingMemePage() {
  // The page leaves the place where answers are delivered, so that a late answer does not reach a
  // destroyed object. Another receiver registered meanwhile is left alone.
  if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  RemoveAllAccountInfo(&m_AccountList);
  ::operator delete(m_SysTradeSetup.ExtInfo);
  m_SysTradeSetup.ExtInfo = nullptr;
  WipeText(m_strPassword);
}

// Resets the page to a copy of the given setup and is meant to run before the page opens, since
// OnInitDialog fills the controls from what is stored here. A null setup gives default values.
void CSystemSettingMemePage::SetParam(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, char chOrderRight,
                                      long lSystemKind, CIFSystemChart* pHost) {
  RemoveAllAccountInfo(&m_AccountList);
  ::operator delete(m_SysTradeSetup.ExtInfo);
  m_SysTradeSetup = pSetup != nullptr ? *pSetup : SYSTRADE_SETUP();
  // The structure copy above also brought the caller's list and extension pointers. Both are
  // replaced at once, because this page empties its list and releases its ExtInfo later and must
  // not do that to the caller's.
  m_SysTradeSetup.AccountList = &m_AccountList;
  m_SysTradeSetup.ExtInfo = nullptr;
  m_bCodeSet = 0;
  std::memset(m_code, 0, sizeof m_code);
  if (pCode != nullptr) {
    // The code counts as set as soon as one of its first 40 bytes is not zero. A record whose text
    // part is all zero is treated like no code at all, and m_code stays zeroed.
    const auto* bytes = reinterpret_cast<const unsigned char*>(pCode);
    for (int i = 0; i < kCodeTextBytes && !m_bCodeSet; ++i) m_bCodeSet = bytes[i] != 0;
  }
  if (m_bCodeSet) {
    std::memcpy(m_code, pCode, sizeof m_code);
    // The stored accounts are copied only together with a code; without one the list stays empty.
    if (pSetup != nullptr) CopyAccountInfo(pSetup->AccountList, &m_AccountList);
  }
  m_chOrderRight = chOrderRight;
  m_lSystemKind = lSystemKind;
  m_pHost = pHost;
  // Kept apart from the setup because the lists are filled later, in two batches, and each batch
  // looks for the saved kind again.
  m_nSavedEnter = m_SysTradeSetup.EnterPrice;
  m_nSavedExit = m_SysTradeSetup.ExitPrice;
  m_nSavedGroup = m_SysTradeSetup.GroupIndex;
  m_strSignalKey = m_SysTradeSetup.SignalKey;
  // The host makes the page's own extension block from the caller's. The page releases it on the
  // next SetParam or in the destructor.
  if (pHost != nullptr) m_SysTradeSetup.ExtInfo = pHost->TivGetCopyTradeExtendInfo(pSetup ? pSetup->ExtInfo : nullptr, nullptr);
}

// A code of exactly 40 characters has no closing zero, so the length is bounded.
CString CSystemSettingMemePage::CodeText() const {
  const char* text = reinterpret_cast<const char*>(m_code);
  return CString(text, static_cast<int>(strnlen(text, kCodeTextBytes)));
}

M_ACCOUNT_INFO* CSystemSettingMemePage::FirstEntry() const {
  return m_AccountList.GetSize() > 0 ? static_cast<M_ACCOUNT_INFO*>(m_AccountList[0]) : nullptr;
}

// The result belongs to the drop-down and is valid until OnDestroy frees the items. Null when the
// box is missing or nothing is selected, which callers have to expect.
ACCOUNT_ITEM_INFO* CSystemSettingMemePage::ChosenAccount() const {
  auto* box = static_cast<CComboBox*>(GetDlgItem(kAccountList));
  if (box == nullptr) return nullptr;
  const int sel = box->GetCurSel();
  return sel >= 0 ? static_cast<ACCOUNT_ITEM_INFO*>(box->GetItemDataPtr(sel)) : nullptr;
}

// Climbs the parent windows until one of them also implements CTradePageOwner. Only windows with a
// permanent MFC object can match; null when none does, so the callers test the result.
CTradePageOwner* CSystemSettingMemePage::FindOwner() const {
  for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
    if (auto* owner = dynamic_cast<CTradePageOwner*>(CWnd::FromHandlePermanent(h))) return owner;
  return nullptr;
}

// ---- Opening -------------------------------------------------------------------------

BOOL CSystemSettingMemePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const CODE_INFO& code = *reinterpret_cast<const CODE_INFO*>(m_code);
  CTradePageOwner* owner = FindOwner();
  const int chartType = owner != nullptr ? owner->GetChartType() : 0;
  const int usage = LibraryUsage();
  // A reference into the setup: each restriction below lowers the stored mode directly, and step
  // 10 applies what is left.
  int& excute = m_SysTradeSetup.Excute;

  // 1. The password edit in place of the template's.
  if (CWnd* pattern = GetDlgItem(kPasswordEdit)) {
    // Place and styles are read before the template's edit is destroyed, and the new edit takes
    // over its number, so it can be addressed the same way.
    CRect rect;
    pattern->GetWindowRect(&rect);
    ScreenToClient(&rect);
    const DWORD style = pattern->GetStyle(), exStyle = pattern->GetExStyle();
    pattern->DestroyWindow();
    m_editPassword.CreateEditWnd(exStyle, style, rect, this, kPasswordEdit);
    m_editPassword.SetFont(GetFont());
    // Placed right behind its label in the window order, which is also the tab order; otherwise
    // the new edit would come at a different point when tabbing.
    if (CWnd* label = GetDlgItem(kPasswordLabel))
      m_editPassword.SetWindowPos(label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (m_pHost != nullptr && m_pHost->TivUseTradePassword() != 0)
    SetDlgItemText(kPasswordLabel, legacykit::ExtractSubString(kPasswordLabels, 1));

  // 2. What the code allows.
  if (m_bCodeSet) {
    SetDlgItemText(kCodeName, " " + TrimmedName(code));
    // With orderField 0 just the test mode remains. With 1 alerts are possible but automatic
    // orders are not, so a stored mode 2 becomes 1.
    if (code.orderField == 0) {
      excute = 0;
      GetDlgItem(kRadioAlert)->EnableWindow(FALSE);
    } else if (code.orderField == 1 && excute == 2) {
      excute = 1;
    }
    if (code.orderField == 0 || code.orderField == 1) GetDlgItem(kRadioAuto)->EnableWindow(FALSE);
  }
  // One of these conditions is enough to allow nothing but the test mode, whatever orderField
  // said.
  if (!m_bCodeSet || chartType == 1 || legacykit::TIV_AFX_DATA::GetData().nProcessMode == 5 || code.orderFlag == 0) {
    excute = 0;
    GetDlgItem(kRadioAlert)->EnableWindow(FALSE);
    GetDlgItem(kRadioAuto)->EnableWindow(FALSE);
  }
  // 3.
  if (excute == 0) {
    GetDlgItem(kMultiCheck)->ShowWindow(SW_HIDE);
    GetDlgItem(kMultiSetting)->ShowWindow(SW_HIDE);
  }
  auto* start = static_cast<CComboBox*>(GetDlgItem(kStartList));
  for (const char* item : kStartItems) start->AddString(item);
  start->SetCurSel(m_SysTradeSetup.Start == 1 ? 1 : 0);
  // 4.
  if (m_bCodeSet) {
    // Runs after the mode was limited by the code, because the host's additional kinds are
    // requested for the mode in Excute.
    LoadPriceKinds();
  } else {
    for (UINT id : {kMailCheck, kGroupLabel, kGroupList, kKeyButton, kKeyText, kEntrySetting, kExitSetting})
      GetDlgItem(id)->ShowWindow(SW_HIDE);
  }

  // 5. The host's accounts and restriction.
  auto* accounts = static_cast<CComboBox*>(GetDlgItem(kAccountList));
  accounts->ResetContent();
  m_bAutoPassword = User().flags[4] == '1';
  m_strUserID = CString(User().userId, static_cast<int>(strnlen(User().userId, sizeof User().userId)));
  CPtrArray hostAccounts;
  if (m_pHost != nullptr && m_bCodeSet) {
    m_pHost->TivGetAccountInfo(CodeText(), &hostAccounts);
    // With no account from the host a stored entry could match nothing, so the stored entries are
    // dropped.
    if (hostAccounts.GetSize() == 0) RemoveAllAccountInfo(&m_AccountList);
    const CString extra = m_pHost->TivGetExtraText(reinterpret_cast<CODE_INFO*>(m_code));
    // A text from the host is a restriction: it is shown, and the page is held in test mode.
    if (!extra.IsEmpty()) {
      excute = 0;
      GetDlgItem(kRadioAlert)->EnableWindow(FALSE);
      GetDlgItem(kRadioAuto)->EnableWindow(FALSE);
      SetDlgItemText(kRestriction, extra);
    }
  }
  // 6. The account list; it owns the host's items from here on.
  const M_ACCOUNT_INFO* first = FirstEntry();
  int chosen = -1;
  for (INT_PTR i = 0; i < hostAccounts.GetSize(); ++i) {
    auto* item = static_cast<ACCOUNT_ITEM_INFO*>(hostAccounts[i]);
    if (item == nullptr) continue;
    const CString text = item->Number + " " + item->Name;
    const int index = accounts->AddString(text);
    accounts->SetItemDataPtr(index, item);
    // A stored account is recognised when its number starts the item's "number name" text: "123"
    // is found in "123 Main". The first match stays chosen, and an empty number is skipped because
    // it would match every item.
    if (chosen < 0 && first != nullptr && !first->Number.IsEmpty() && text.Find(first->Number) == 0) chosen = index;
  }
  // Only the pointers are dropped here. The items now hang on the drop-down and are freed in
  // OnDestroy.
  hostAccounts.RemoveAll();
  m_bAccountFound = chosen >= 0;
  // Without a match the first account is selected, but m_bAccountFound stays 0, so the stored
  // password is not used for it in step 8.
  accounts->SetCurSel(chosen >= 0 ? chosen : (accounts->GetCount() > 0 ? 0 : -1));

  // 7. What the usage type shows.
  if (usage == 0 || usage == 1) {
    GetDlgItem(kAccountLabel)->ShowWindow(SW_HIDE);
    accounts->ShowWindow(SW_HIDE);
  }
  if (usage == 1) {
    // The mail check moves to where the account label was; a hidden window still reports its
    // rectangle.
    CRect place;
    GetDlgItem(kAccountLabel)->GetWindowRect(&place);
    ScreenToClient(&place);
    for (UINT id : {kPasswordLabel, kConfirmPassword}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    m_editPassword.ShowWindow(SW_HIDE);
    if (CWnd* mail = GetDlgItem(kMailCheck))
      mail->SetWindowPos(nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // 8. The password.
  M_ACCOUNT_INFO* entry = FirstEntry();
  // A stored password is used only when its account is still offered. In multi-account mode an
  // unknown first account empties the whole list. In the remaining cases the stored password is
  // wiped and the one the host delivered with the selected account is taken, which may be empty.
  if (entry != nullptr && !entry->Password.IsEmpty() && m_bAccountFound) {
    HoldPassword(entry->Password);
  } else if (m_SysTradeSetup.MultiAccount && entry != nullptr && !m_bAccountFound) {
    RemoveAllAccountInfo(&m_AccountList);
  } else {
    if (entry != nullptr) WipeText(entry->Password);
    const ACCOUNT_ITEM_INFO* account = ChosenAccount();
    HoldPassword(account != nullptr ? account->Password : CString());
  }
  CheckDlgButton(kMultiCheck, m_SysTradeSetup.MultiAccount ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kMultiSetting)->EnableWindow(m_SysTradeSetup.MultiAccount != 0);

  // 9. The user's rights.
  if (User().flags[0] == '0') excute = 0;
  if (User().flags[1] == '0') {
    GetDlgItem(kRadioAuto)->EnableWindow(FALSE);
    if (excute == 2) excute = 1;
  }

  // 10.
  if (excute < 0 || excute > 2) excute = 0;
  CheckRadioButton(kRadioTest, kRadioAuto, kRadioTest + excute);
  // Called directly because checking a radio button from code sends no click. It adjusts the price
  // kinds, the account controls and the multi-account buttons to the final mode.
  OnExcuteRadio(kRadioTest + excute);
  // Has to follow the mode handler, which may have enabled the account controls; with several
  // accounts they stay locked.
  if (m_SysTradeSetup.MultiAccount) EnableAccountControls(FALSE, FALSE);
  UpdateSMSCheck();
  // UpdateSMSCheck has just unchecked and disabled the box if no listed account can get notices,
  // and the stored switch must not bring the mark back.
  if (GetDlgItem(kSmsCheck)->IsWindowEnabled())
    CheckDlgButton(kSmsCheck, m_SysTradeSetup.SmsOn ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kMailCheck, m_SysTradeSetup.Mail ? BST_CHECKED : BST_UNCHECKED);

  // 11.
  if (!m_bCodeSet)
    for (UINT id : {kEntryList, kExitList, kStartList, kRadioTest, kRadioAlert, kRadioAuto})
      GetDlgItem(id)->EnableWindow(FALSE);
  // While the system runs, the price kinds and the start choice cannot be changed.
  if (owner != nullptr && owner->IsSystemRunning())
    for (UINT id : {kEntryList, kExitList, kStartList}) GetDlgItem(id)->EnableWindow(FALSE);
  UpdateSignalKey();
  return TRUE;
}

// ---- Price kinds ---------------------------------------------------------------------

// Adds the kinds to the lists their flags allow, skipping names already there; with
// bSelectSaved the saved kinds (else the first) are selected when anything was added.
void CSystemSettingMemePage::AddOrderKinds(CPtrArray* pKinds, int bSelectSaved) {
  auto* entry = static_cast<CComboBox*>(GetDlgItem(kEntryList));
  auto* exit = static_cast<CComboBox*>(GetDlgItem(kExitList));
  bool added = false;
  for (INT_PTR i = 0; i < pKinds->GetSize(); ++i) {
    const auto* kind = static_cast<const ORDER_KIND_INFO*>(pKinds->GetAt(i));
    if (kind == nullptr) continue;
    // A kind carrying both flags goes into both lists, and each list is checked for the name
    // separately.
    for (auto [box, flag] : {std::pair{entry, kOrderKindEntry}, std::pair{exit, kOrderKindExit}}) {
      if (!(kind->Flags & flag) || box->FindStringExact(-1, kind->Name) != CB_ERR) continue;
      // The value is attached at the position AddString returns, which in a sorted box need not be
      // the end.
      box->SetItemData(box->AddString(kind->Name), static_cast<DWORD_PTR>(kind->Kind));
      added = true;
    }
  }
  // Frees the kinds that were skipped as well, and leaves the array empty so that the caller can
  // pass it to the host again.
  FreeOrderKinds(pKinds);
  if (!added || !bSelectSaved) return;
  for (auto [box, saved] : {std::pair{entry, m_nSavedEnter}, std::pair{exit, m_nSavedExit}}) {
    const int index = FindData(*box, static_cast<DWORD_PTR>(saved));
    box->SetCurSel(index >= 0 ? index : 0);
  }
}

// The button is shown only while the selected kind has settings of its own, either as an extended
// kind or as a user price kind. No selection or no host hides it.
void CSystemSettingMemePage::ShowSettingButton(int nListID, int nButtonID) {
  auto* box = static_cast<CComboBox*>(GetDlgItem(nListID));
  const int sel = box->GetCurSel();
  bool show = false;
  if (sel >= 0 && m_pHost != nullptr) {
    const int kind = static_cast<int>(box->GetItemData(sel));
    show = m_pHost->TivIsExtendPriceKind(kind) != 0 || m_pHost->TivGetUserPriceKind(kind) != 0;
  }
  GetDlgItem(nButtonID)->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSystemSettingMemePage::LoadPriceKinds() {
  static_cast<CComboBox*>(GetDlgItem(kEntryList))->ResetContent();
  static_cast<CComboBox*>(GetDlgItem(kExitList))->ResetContent();
  CPtrArray kinds;
  if (m_pHost != nullptr) {
    const CString code = CodeText();
    m_pHost->TivGetOrderKind(code, &kinds, m_lSystemKind);
    // Selecting after each batch matters when the saved kind comes only with the second: after the
    // first batch item 0 is selected, after the second the saved kind.
    AddOrderKinds(&kinds, TRUE);
    m_pHost->TivGetAddOrderKind(m_SysTradeSetup.Excute, code, &kinds, m_lSystemKind);
    AddOrderKinds(&kinds, TRUE);
  }
  ShowSettingButton(kEntryList, kEntrySetting);
  ShowSettingButton(kExitList, kExitSetting);

  CPtrArray groups;
  int shown = 0;
  if (m_pHost != nullptr) m_pHost->TivGetMailGroups(&groups, &shown);
  // Without a host the flag is still 0, so the mail check is hidden.
  GetDlgItem(kMailCheck)->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  auto* groupList = static_cast<CComboBox*>(GetDlgItem(kGroupList));
  groupList->ResetContent();
  for (INT_PTR i = 0; i < groups.GetSize(); ++i)
    if (const auto* name = static_cast<const CString*>(groups[i])) groupList->AddString(*name);
  const bool anyGroup = groupList->GetCount() > 0;
  GetDlgItem(kGroupLabel)->ShowWindow(anyGroup ? SW_SHOW : SW_HIDE);
  groupList->ShowWindow(anyGroup ? SW_SHOW : SW_HIDE);
  // The saved group is a position, and the host may now offer fewer groups: with 3 groups a saved
  // 5 falls back to 0.
  if (anyGroup) groupList->SetCurSel(m_nSavedGroup >= 0 && m_nSavedGroup < groupList->GetCount() ? m_nSavedGroup : 0);
  FreeMailGroups(&groups);

  CString caption;
  // The host's caption decides whether the signal key exists at all; an empty one hides the button
  // and its text.
  if (m_pHost != nullptr) m_pHost->TivGetReportTitle(kReportTitleSignalKey, caption);
  GetDlgItem(kKeyButton)->ShowWindow(caption.IsEmpty() ? SW_HIDE : SW_SHOW);
  GetDlgItem(kKeyText)->ShowWindow(caption.IsEmpty() ? SW_HIDE : SW_SHOW);
  if (!caption.IsEmpty()) {
    SetDlgItemText(kKeyButton, caption);
    SetDlgItemText(kKeyText, m_strSignalKey);
  }
}

void CSystemSettingMemePage::OnSelChangeEntry() { ShowSettingButton(kEntryList, kEntrySetting); }
void CSystemSettingMemePage::OnSelChangeExit() { ShowSettingButton(kExitList, kExitSetting); }

void CSystemSettingMemePage::OnExtendSetting(UINT nID) {
  if (m_pHost == nullptr) return;
  const bool entry = nID == kEntrySetting;
  auto* box = static_cast<CComboBox*>(GetDlgItem(entry ? kEntryList : kExitList));
  const int sel = box->GetCurSel();
  if (sel < 0) return;
  const int kind = static_cast<int>(box->GetItemData(sel));
  // The two host calls number the sides in opposite ways: for an extended kind 0 is entry and 1
  // exit, for a user price kind 1 is entry and 0 exit. Both get the page's ExtInfo block to work
  // on.
  if (m_pHost->TivIsExtendPriceKind(kind))
    m_pHost->TivSetExtendSetting(m_SysTradeSetup.ExtInfo, entry ? 0 : 1);
  else if (m_pHost->TivGetUserPriceKind(kind))
    m_pHost->TivSetUserPriceSetup(m_SysTradeSetup.ExtInfo, entry ? 1 : 0,
                                  reinterpret_cast<const CODE_INFO*>(m_code)->tradingDirection);
}

// ---- Mode ----------------------------------------------------------------------------

void CSystemSettingMemePage::EnableAccountControls(BOOL bAccount, BOOL bPassword) {
  GetDlgItem(kAccountList)->EnableWindow(bAccount);
  // The password edit is created in code during OnInitDialog, so it may not exist yet.
  if (m_editPassword.GetSafeHwnd() != nullptr) m_editPassword.EnableWindow(bPassword);
}

// Test mode with account and password locked and the text notice off.
void CSystemSettingMemePage::FallBackToTest() {
  // The stored mode changes along with the radio button; if the right is granted afterwards,
  // OnExcuteRadio sets both again.
  m_SysTradeSetup.Excute = 0;
  CheckRadioButton(kRadioTest, kRadioAuto, kRadioTest);
  m_bTestMode = 1;
  EnableAccountControls(FALSE, FALSE);
  CheckDlgButton(kSmsCheck, BST_UNCHECKED);
  GetDlgItem(kSmsCheck)->EnableWindow(FALSE);
}

// The host's answer whether the user may have orders placed; 1 when granted.
int CSystemSettingMemePage::AskOrderRight() {
  int granted = 0;
  // The host reports its decision through the argument. It stays 0 without a host, which counts as
  // refused.
  if (m_pHost != nullptr) m_pHost->TivSetNoEduSignal(granted);
  if (granted == 0) return 0;
  // A grant is kept on the page and in the shared user record, so the page does not ask again on
  // the next mode change.
  m_chOrderRight = '1';
  User().flags[0] = '1';
  return 1;
}

// Applies a mode to the whole page, for a click and for OnInitDialog alike. It first refits the
// price kinds, then checks the user's rights, which may send the page back to test mode, and
// finally sets the controls to the mode that remained.
void CSystemSettingMemePage::OnExcuteRadio(UINT nID) {
  if (nID < kRadioTest || nID > kRadioAuto) return;
  int mode = static_cast<int>(nID - kRadioTest);
  m_SysTradeSetup.Excute = mode;
  auto* entry = static_cast<CComboBox*>(GetDlgItem(kEntryList));
  auto* exit = static_cast<CComboBox*>(GetDlgItem(kExitList));
  if (m_pHost != nullptr && m_bCodeSet) {
    // The chosen kinds stay chosen while they are offered.
    const int entrySel = entry->GetCurSel(), exitSel = exit->GetCurSel();
    // Remembered by kind value, because the positions shift when items are deleted and added
    // below.
    const DWORD_PTR entryKind = entrySel >= 0 ? entry->GetItemData(entrySel) : 0;
    const DWORD_PTR exitKind = exitSel >= 0 ? exit->GetItemData(exitSel) : 0;
    CPtrArray kinds;
    const CString code = CodeText();
    // The kinds not allowed in this mode are deleted by name before the mode's own kinds are
    // added, so a name in both answers can be offered again.
    m_pHost->TivGetDelOrderKind(mode, code, &kinds);
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i) {
      const auto* kind = static_cast<const ORDER_KIND_INFO*>(kinds[i]);
      if (kind == nullptr) continue;
      for (CComboBox* box : {entry, exit}) {
        const int at = box->FindStringExact(-1, kind->Name);
        if (at != CB_ERR) box->DeleteString(at);
      }
    }
    FreeOrderKinds(&kinds);
    m_pHost->TivGetAddOrderKind(mode, code, &kinds, m_lSystemKind);
    // FALSE, because the user's present choice is restored below and the saved kinds must not
    // replace it.
    AddOrderKinds(&kinds, FALSE);
    // A removed choice gives way to the first kind.
    for (auto [box, kind, had] : {std::tuple{entry, entryKind, entrySel >= 0}, std::tuple{exit, exitKind, exitSel >= 0}}) {
      // If kind 5 was selected and is still listed, its new position is selected; if it was
      // removed, position 0, or -1 for an empty list.
      const int at = had ? FindData(*box, kind) : -1;
      box->SetCurSel(at >= 0 ? at : (box->GetCount() > 0 ? 0 : -1));
    }
    ShowSettingButton(kEntryList, kEntrySetting);
    ShowSettingButton(kExitList, kExitSetting);
  }

  const CODE_INFO& code = *reinterpret_cast<const CODE_INFO*>(m_code);
  const int usage = LibraryUsage();
  const bool haveAccounts = static_cast<CComboBox*>(GetDlgItem(kAccountList))->GetCount() > 0;
  if (mode == 0) {
    m_bTestMode = 1;
    EnableAccountControls(FALSE, FALSE);
  } else {
    bool allowed = true;
    // The page goes to test mode before the host is asked, so it is already in a consistent state
    // if the answer is no. A grant puts the requested mode and its button back.
    if (m_chOrderRight == '0') {
      FallBackToTest();
      allowed = AskOrderRight() != 0;
      if (allowed) {
        m_SysTradeSetup.Excute = mode;
        CheckRadioButton(kRadioTest, kRadioAuto, nID);
      }
    }
    // In usage type 2 automatic orders also need the second user flag and the automatic password
    // flag read when the page opened.
    if (allowed && mode == 2 && usage == 2 && (User().flags[1] == '0' || !m_bAutoPassword)) {
      legacykit::ScreenMsgBox(4, kNeedAutoPassword, this, MB_OK | MB_ICONINFORMATION);
      FallBackToTest();
      allowed = false;
    }
    if (allowed) {
      m_bTestMode = 0;
      if (usage == 1)
        EnableAccountControls(FALSE, FALSE);
      else if (mode == 1)
        EnableAccountControls(haveAccounts && code.orderFlag != 0, haveAccounts && code.orderFlag != 0 && !m_bHoldPassword);
      else
        EnableAccountControls(haveAccounts && code.orderFlag != 0, haveAccounts && !m_bHoldPassword);
    }
  }
  // Uses the stored mode, not the clicked one, because the checks above may have fallen back to
  // test.
  CheckRadioButton(kRadioTest, kRadioAuto, kRadioTest + m_SysTradeSetup.Excute);
  // Several accounts are offered only in usage type 2, outside test mode and when the host
  // delivered accounts.
  const bool multi = usage == 2 && m_SysTradeSetup.Excute != 0 && haveAccounts;
  GetDlgItem(kMultiCheck)->ShowWindow(multi ? SW_SHOW : SW_HIDE);
  GetDlgItem(kMultiSetting)->ShowWindow(multi ? SW_SHOW : SW_HIDE);
  UpdateSMSCheck();
}

// ---- Accounts and passwords ----------------------------------------------------------

void CSystemSettingMemePage::HoldPassword(const CString& strPassword) {
  // RcvPasswordStatus passes m_strPassword itself. Wiping first would then destroy the very text
  // that is to be kept, so in that case it stays in place.
  if (&strPassword != &m_strPassword) {
    WipeText(m_strPassword);
    m_strPassword = strPassword;
  }
  // An empty password is not held, which leaves the edit open for typing; a held one is put into
  // the edit and locks it.
  m_bHoldPassword = !m_strPassword.IsEmpty();
  if (m_editPassword.GetSafeHwnd() == nullptr) return;
  m_editPassword.SetWindowTextA(m_strPassword);
  m_editPassword.EnableWindow(!m_bHoldPassword);
}

// A new account brings its own password from the host, or none. The text notice is judged here by
// the account in the drop-down, while UpdateSMSCheck goes by the entries in the page's list.
void CSystemSettingMemePage::OnKejaChange() {
  const ACCOUNT_ITEM_INFO* account = ChosenAccount();
  HoldPassword(account != nullptr ? account->Password : CString());
  CWnd* sms = GetDlgItem(kSmsCheck);
  if (!sms->IsWindowVisible()) return;
  if (m_SysTradeSetup.Excute == 2 && account != nullptr && m_pHost != nullptr &&
      m_pHost->TivCheckSMSTarget(account->Number) != 0) {
    sms->EnableWindow(TRUE);
  } else {
    CheckDlgButton(kSmsCheck, BST_UNCHECKED);
    sms->EnableWindow(FALSE);
  }
}

void CSystemSettingMemePage::UpdateSMSCheck() {
  CWnd* sms = GetDlgItem(kSmsCheck);
  if (LibraryUsage() != 2) {
    sms->ShowWindow(SW_HIDE);
    return;
  }
  unsigned int ability = 0;
  if (m_pHost != nullptr) m_pHost->TivGetLimitAbility(ability);
  const bool offered = !(ability & kAbilityNoNotice);
  // The notice is offered unless the host sets the 0x20 bit; with 0x21, for example, the check is
  // hidden.
  sms->ShowWindow(offered ? SW_SHOW : SW_HIDE);
  bool usable = false;
  if (offered && m_SysTradeSetup.Excute == 2 && m_pHost != nullptr)
    for (INT_PTR i = 0; i < m_AccountList.GetSize() && !usable; ++i)
      usable = m_pHost->TivCheckSMSTarget(static_cast<const M_ACCOUNT_INFO*>(m_AccountList[i])->Number) != 0;
  // The mark is removed as well, because PutValues reads the box even when it is disabled or
  // hidden.
  if (!usable) CheckDlgButton(kSmsCheck, BST_UNCHECKED);
  sms->EnableWindow(usable);
}

// The host is asked only when the box was just checked; if it declines, the mark is taken back.
void CSystemSettingMemePage::OnCheckSMS() {
  if (IsDlgButtonChecked(kSmsCheck) == BST_CHECKED && (m_pHost == nullptr || m_pHost->TivCanUseSMS() == 0))
    CheckDlgButton(kSmsCheck, BST_UNCHECKED);
}

// Sends the typed password to the host for confirmation. The answer comes through
// RcvPasswordStatus, so until then the password is stored but not yet held.
void CSystemSettingMemePage::OnCheckPW() {
  const ACCOUNT_ITEM_INFO* account = ChosenAccount();
  if (account == nullptr) {
    legacykit::ScreenMsgBox(4, kNoAccount, this, MB_OK | MB_ICONWARNING);
    return;
  }
  CString typed;
  m_editPassword.GetWindowTextA(typed);
  M_ACCOUNT_INFO* entry = FirstEntry();
  // The page may have no entry yet, for example when nothing was stored; then one is built from
  // the account selected in the drop-down.
  if (entry == nullptr) {
    entry = new M_ACCOUNT_INFO;
    entry->Number = account->Number;
    entry->AccountName = account->Name;
    entry->Kind = account->Kind;
    entry->KindValue = account->KindValue;
    m_AccountList.Add(entry);
  }
  WipeText(entry->Password);
  // Stored before the test for an empty text, so an empty input also removes the earlier password
  // and IsOKAccount answers 0.
  entry->Password = typed;
  if (typed.IsEmpty()) {
    legacykit::ScreenMsgBox(4, kEnterPassword, this, MB_OK | MB_ICONWARNING);
    m_editPassword.SetFocus();
    return;
  }
  WipeText(m_strPassword);
  m_strPassword = typed;
  WipeText(typed);
  // Registered before the request, so that an answer arriving while the call is still running
  // finds its receiver.
  CSysTradeMain::SetPasswordIF(this);
  if (m_pHost != nullptr && m_pHost->TivCheckPassword(account->Number, m_strPassword) != 0) {
    m_editPassword.SetWindowTextA("");
    m_editPassword.EnableWindow(FALSE);
    // While this is set, PutValues keeps the confirm button disabled, so no second request starts
    // before the answer.
    m_bRequestPending = 1;
  } else {
    // The host did not take the request, so no answer will follow and the page stops listening.
    CSysTradeMain::SetPasswordIF(nullptr);
  }
}

void CSystemSettingMemePage::RcvPasswordStatus(int nStatus, const char* lpszMessage) {
  if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  m_bRequestPending = 0;
  // Status 0 accepts the password. With 1 the user decides whether to go on with the typed one;
  // with other values the host's message is shown and the password is refused.
  bool accepted = nStatus == 0;
  if (nStatus == 1)
    accepted = legacykit::ScreenMsgBox(4, kCannotConfirm, this, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  else if (nStatus != 0)
    legacykit::ScreenMsgBox(1, 0, this, MB_OK | MB_ICONWARNING, lpszMessage ? lpszMessage : "");
  if (accepted) {
    HoldPassword(m_strPassword);
    return;
  }
  // Not accepted: the edit is opened again so the user can type a new password, and GetOKStatus
  // keeps answering 0 for the ordering modes.
  m_bHoldPassword = 0;
  if (m_editPassword.GetSafeHwnd() != nullptr) m_editPassword.EnableWindow(TRUE);
}

void CSystemSettingMemePage::OnCheckMuti() {
  // Switching in either direction starts with an empty list, since entries made for several
  // accounts do not fit the single-account mode and the other way round.
  RemoveAllAccountInfo(&m_AccountList);
  WipeText(m_strPassword);
  m_bHoldPassword = 0;
  const bool on = IsDlgButtonChecked(kMultiCheck) == BST_CHECKED;
  m_SysTradeSetup.MultiAccount = on ? 1 : 0;
  GetDlgItem(kMultiSetting)->EnableWindow(on);
  if (on) {
    EnableAccountControls(FALSE, FALSE);
  } else {
    GetDlgItem(kAccountList)->EnableWindow(TRUE);
    if (const ACCOUNT_ITEM_INFO* account = ChosenAccount()) {
      // Back to a single account: the selected one becomes the only entry, with the password the
      // host delivered, which is held if not empty.
      auto* entry = new M_ACCOUNT_INFO;
      entry->Number = account->Number;
      entry->AccountName = account->Name;
      entry->Password = account->Password;
      entry->Kind = account->Kind;
      m_AccountList.Add(entry);
      HoldPassword(account->Password);
    } else {
      HoldPassword(CString());
    }
    if (!m_bHoldPassword) GetDlgItem(kConfirmPassword)->EnableWindow(TRUE);
  }
  UpdateSMSCheck();
}

INT_PTR CSystemSettingMemePage::RunMultiAccountDialog(CMultiAccountSettingDlg& dialog) { return dialog.DoModal(); }

void CSystemSettingMemePage::OnMutiAccount() {
  CPtrArray candidates;
  // The dialog works on copies, so cancelling leaves the page's entries as they were. Entries of
  // kind '0' are not taken along.
  for (INT_PTR i = 0; i < m_AccountList.GetSize(); ++i) {
    const auto* entry = static_cast<const M_ACCOUNT_INFO*>(m_AccountList[i]);
    if (entry->Kind == '0') continue;
    // CopyAccountInfo works on whole lists, so the entry is wrapped in a list of one. That list
    // only borrows the pointer and frees nothing.
    CPtrArray one;
    one.Add(const_cast<M_ACCOUNT_INFO*>(entry));
    CopyAccountInfo(&one, &candidates);
  }
  const ACCOUNT_ITEM_INFO* chosen = ChosenAccount();
  // With nothing to start from, the account in the drop-down becomes the first candidate, provided
  // its kind is '1'.
  if (candidates.GetSize() == 0 && chosen != nullptr && chosen->Kind == '1') {
    auto* entry = new M_ACCOUNT_INFO;
    entry->Number = chosen->Number;
    entry->AccountName = chosen->Name;
    entry->Password = chosen->Password;
    entry->Kind = chosen->Kind;
    entry->KindValue = chosen->KindValue;
    candidates.Add(entry);
  }
  // Borrowed pointers to the drop-down's items, limited to kind '1'; they must not be freed here.
  CPtrArray eligible;
  auto* box = static_cast<CComboBox*>(GetDlgItem(kAccountList));
  for (int i = 0; i < box->GetCount(); ++i) {
    auto* item = static_cast<ACCOUNT_ITEM_INFO*>(box->GetItemDataPtr(i));
    if (item != nullptr && item->Kind == '1') eligible.Add(item);
  }
  {
    // The inner block ends the dialog's life before the candidates it was given are released
    // below.
    CMultiAccountSettingDlg dialog(-1, &candidates, &eligible, m_pHost, this);
    if (RunMultiAccountDialog(dialog) == IDOK) {
      RemoveAllAccountInfo(&m_AccountList);
      // The entries change owner: their pointers go to the page's list, and candidates is emptied
      // without freeing them. Otherwise the clean-up below would delete entries the page still
      // uses.
      m_AccountList.Append(candidates);
      candidates.RemoveAll();
      // In multi-account mode this flag stands for the accepted dialog; GetOKStatus requires it
      // together with the first entry's Confirmed flag.
      m_bHoldPassword = 1;
    }
  }
  // After OK the list is already empty; after a cancel this frees the copies.
  RemoveAllAccountInfo(&candidates);
  UpdateSMSCheck();
}

// ---- Signal key ----------------------------------------------------------------------

void CSystemSettingMemePage::UpdateSignalKey() {
  CWnd* button = GetDlgItem(kKeyButton);
  CWnd* text = GetDlgItem(kKeyText);
  if (!button->IsWindowVisible()) return;
  const ACCOUNT_ITEM_INFO* account = ChosenAccount();
  const int start = static_cast<CComboBox*>(GetDlgItem(kStartList))->GetCurSel();
  // The key can be used only in automatic mode, with all signals selected as the start and an
  // account the host accepts for it.
  const bool usable = m_pHost != nullptr && account != nullptr && m_pHost->TivCheckSignalKeyAccount(account->Number) != 0 &&
                      start == 0 && m_SysTradeSetup.Excute == 2;
  button->EnableWindow(usable);
  text->EnableWindow(usable);
  // Clearing the text matters for saving, too: PutValues calls this method in single-account mode
  // and later reads the field into the setup.
  if (!usable) SetDlgItemText(kKeyText, "");
}

void CSystemSettingMemePage::OnSignalKey() {
  if (m_pHost == nullptr) return;
  CRect rect;
  GetDlgItem(kKeyButton)->GetWindowRect(&rect);
  // The key comes back through the same registered receiver as a password answer, by way of
  // RcvSignalKey.
  CSysTradeMain::SetPasswordIF(this);
  m_pHost->TivSetEXTAction(0, &rect);
}

// A key is accepted only for the page's own code: its first 40 bytes must equal those of m_code.
// Any other key clears the field after a message.
void CSystemSettingMemePage::RcvSignalKey(const char* lpszKey, CString strText) {
  if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  const CString code = CodeText();
  const size_t length = lpszKey != nullptr ? std::strlen(lpszKey) : 0;
  char wanted[kCodeTextBytes] = {};
  std::memcpy(wanted, m_code, kCodeTextBytes);
  // The length is tested first, so the comparison does not read beyond the end of a shorter key; a
  // null key has length 0.
  if (length >= kCodeTextBytes && std::memcmp(lpszKey, wanted, kCodeTextBytes) == 0) {
    SetDlgItemText(kKeyText, strText);
    return;
  }
  legacykit::ScreenMsgBox(4, kOtherCode, this, MB_OK | MB_ICONWARNING);
  SetDlgItemText(kKeyText, "");
}

// ---- Collecting ----------------------------------------------------------------------

void CSystemSettingMemePage::PutValues() {
  if (m_hWnd == nullptr) return;
  SYSTRADE_SETUP& s = m_SysTradeSetup;
  for (auto [id, field] : {std::pair{kEntryList, &s.EnterPrice}, std::pair{kExitList, &s.ExitPrice}}) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    // Without a selection the stored price kind stays as it is.
    if (box->GetCurSel() >= 0) *field = static_cast<int32_t>(box->GetItemData(box->GetCurSel()));
  }
  s.Start = static_cast<CComboBox*>(GetDlgItem(kStartList))->GetCurSel() == 1 ? 1 : 0;
  s.MultiAccount = IsDlgButtonChecked(kMultiCheck) == BST_CHECKED ? 1 : 0;
  if (s.MultiAccount) {
    EnableAccountControls(FALSE, FALSE);
    GetDlgItem(kConfirmPassword)->EnableWindow(FALSE);
    GetDlgItem(kMultiSetting)->EnableWindow(TRUE);
  } else {
    CString typed;
    m_editPassword.GetWindowTextA(typed);
    const bool ordering = s.Excute == 1 || s.Excute == 2;
    // The confirm button needs a mode other than test and no open request. Beyond that, either a
    // text was typed that is not held yet, or the held flag is set while the password is empty.
    GetDlgItem(kConfirmPassword)
        ->EnableWindow(ordering && !m_bRequestPending &&
                       ((m_bHoldPassword && m_strPassword.IsEmpty()) || (!m_bHoldPassword && !typed.IsEmpty())));
    if (const ACCOUNT_ITEM_INFO* account = ChosenAccount()) {
      M_ACCOUNT_INFO* entry = FirstEntry();
      if (entry == nullptr) {
        entry = new M_ACCOUNT_INFO;
        m_AccountList.Add(entry);
      }
      WipeText(entry->Password);
      // In test mode a typed but unconfirmed text is not stored, so the entry's password stays
      // empty.
      if (!(m_bTestMode && !m_bHoldPassword)) entry->Password = typed;
      entry->Number = account->Number;
      entry->AccountName = account->Name;
      entry->Kind = account->Kind;
    }
    // The local copy is wiped as soon as the entry has been filled.
    WipeText(typed);
    GetDlgItem(kMultiSetting)->EnableWindow(FALSE);
    UpdateSignalKey();
  }
  s.SmsOn = IsDlgButtonChecked(kSmsCheck) == BST_CHECKED ? 1 : 0;
  const int group = static_cast<CComboBox*>(GetDlgItem(kGroupList))->GetCurSel();
  s.GroupIndex = group >= 0 ? group : 0;
  s.Mail = IsDlgButtonChecked(kMailCheck) == BST_CHECKED ? 1 : 0;
  GetDlgItemText(kKeyText, s.SignalKey);
}

// Looks at the first entry only. With a single account a number and a password are enough here,
// because the confirmation is covered by m_bHoldPassword in GetOKStatus; with several, the entry's
// Confirmed flag has to be set.
int CSystemSettingMemePage::IsOKAccount() const {
  const M_ACCOUNT_INFO* entry = FirstEntry();
  if (entry == nullptr || entry->Number.IsEmpty() || entry->Password.IsEmpty()) return 0;
  return m_SysTradeSetup.MultiAccount ? entry->Confirmed != 0 : 1;
}

// Test mode needs no account, nor does alert mode for a code whose orderFlag is 0. Otherwise the
// account must be complete and the password held: a password typed but not yet confirmed gives 0.
int CSystemSettingMemePage::GetOKStatus() {
  const int excute = m_SysTradeSetup.Excute;
  if (excute == 0) return 1;
  if (excute == 1 && reinterpret_cast<const CODE_INFO*>(m_code)->orderFlag == 0) return 1;
  if (excute == 1 || excute == 2) return IsOKAccount() && m_bHoldPassword ? 1 : 0;
  return 0;
}

// ---- Alarm sounds and confirmation ---------------------------------------------------

INT_PTR CSystemSettingMemePage::RunAlarmDialog(CAlarmSettingDlg& dialog) { return dialog.DoModal(); }
INT_PTR CSystemSettingMemePage::RunConfirmDialog(CAutoOrderConfirm& dialog) { return dialog.DoModal(); }

void CSystemSettingMemePage::OnAlarmSet() {
  // The trading direction is passed as the dialog's short-side switch; 0 locks its two short rows.
  CAlarmSettingDlg dialog(m_SysTradeSetup, reinterpret_cast<const CODE_INFO*>(m_code)->tradingDirection, this);
  if (RunAlarmDialog(dialog) != IDOK) return;
  // Only the four sounds are taken back, so the rest of the page's setup, including its pointers,
  // stays untouched.
  for (int i = 0; i < 4; ++i) m_SysTradeSetup.AlertSounds[i] = dialog.m_SysTradeSetup.AlertSounds[i];
}

// Shows the confirmation for the given setup, or for the page's own when null is passed, and
// answers 1 only for OK. The price texts come from the page's lists in either case.
int CSystemSettingMemePage::AutoOrderConfirm(SYSTRADE_SETUP* pSetup) {
  const SYSTRADE_SETUP& s = pSetup != nullptr ? *pSetup : m_SysTradeSetup;
  const CPtrArray* list = s.AccountList;
  const INT_PTR count = list != nullptr ? list->GetSize() : 0;
  AUTOORDER_CONFIRM_INFO info;
  info.Parent = this;
  if (count > 0) {
    const auto* first = static_cast<const M_ACCOUNT_INFO*>(list->GetAt(0));
    info.Account = first->Number + " " + first->AccountName;
    if (s.MultiAccount && count > 1) {
      CString more;
      // The first account is named and the others are counted: three accounts add " 外2".
      more.Format(" %s%d", static_cast<LPCSTR>(legacykit::ExtractSubString(kOtherAndTotal, 0)), static_cast<int>(count - 1));
      info.Account += more;
    }
  }
  if (m_hWnd != nullptr) {
    for (auto [id, text] : {std::pair{kEntryList, &info.EnterPrice}, std::pair{kExitList, &info.ExitPrice}}) {
      auto* box = static_cast<CComboBox*>(GetDlgItem(id));
      if (box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), *text);
    }
  }
  if (s.MultiAccount) {
    // Summed in 64 bits so that many large quantities do not overflow an int.
    long long total = 0;
    for (INT_PTR i = 0; i < count; ++i) total += static_cast<const M_ACCOUNT_INFO*>(list->GetAt(i))->Quantity;
    info.Quantity.Format("%s %lld", static_cast<LPCSTR>(legacykit::ExtractSubString(kOtherAndTotal, 1)), total);
  } else if (s.Trade.SizingMethod == 1) {
    info.Quantity = legacykit::ConvertDoubleToString(s.Trade.TradeAmount, 1, 0, 0, 1);
    // Mode 0 makes the dialog label the value as an amount instead of a quantity.
    info.QuantityMode = 0;
  } else {
    info.Quantity.Format("%d", s.Trade.FixedContracts);
  }
  info.Name = TrimmedName(*reinterpret_cast<const CODE_INFO*>(m_code));
  CAutoOrderConfirm dialog(info);
  return RunConfirmDialog(dialog) == IDOK ? 1 : 0;
}

// ---- Keys, idle and the end ----------------------------------------------------------

BOOL CSystemSettingMemePage::PreTranslateMessage(MSG* pMsg) {
  // Enter in a filled password edit confirms the password and goes no further.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_editPassword.GetSafeHwnd() != nullptr &&
      pMsg->hwnd == m_editPassword.GetSafeHwnd() && m_editPassword.GetWindowTextLengthA() > 0) {
    // The key press ends here; passed on, Enter could trigger the dialog's default button while
    // the password is still being confirmed.
    OnCheckPW();
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

LRESULT CSystemSettingMemePage::OnKickIdle(WPARAM, LPARAM) {
  // FALSE keeps controls without an update handler as they are; with TRUE MFC would disable
  // buttons that have no command handler.
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CSystemSettingMemePage::OnDestroy() {
  // The drop-down owns the account items, and they can be reached only while its window still
  // exists, so they are freed before the base class runs.
  if (auto* box = static_cast<CComboBox*>(GetDlgItem(kAccountList))) {
    for (int i = 0; i < box->GetCount(); ++i) {
      FreeAccountItem(static_cast<ACCOUNT_ITEM_INFO*>(box->GetItemDataPtr(i)));
      // With the pointer cleared, ChosenAccount gives null for the rest of the destruction instead
      // of a freed item.
      box->SetItemDataPtr(i, nullptr);
    }
  }
  if (CSysTradeMain::GetPasswordIF() == this) CSysTradeMain::SetPasswordIF(nullptr);
  // The password text is also taken out of the edit before its window goes.
  if (m_editPassword.GetSafeHwnd() != nullptr) m_editPassword.SetWindowTextA("");
  CPropertyPage::OnDestroy();
}
