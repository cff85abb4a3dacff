// The menu property sheet's pages: general, levels and basic settings of one record.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "navigator/menueditor.h"
#include "navigator/shortnames.h"

namespace {

CString Field(const char* field, size_t size) {
  CString text(field, static_cast<int>(size));
  text.TrimRight();
  text.TrimLeft();
  return text;
}

// Blank-fills the field and writes at most its size of the text.
void PutField(char* field, size_t size, const CString& text) {
  std::memset(field, ' ', size);
  std::memcpy(field, text.GetString(), std::min(size, static_cast<size_t>(text.GetLength())));
}

CString ItemText(CWnd* pPage, UINT nId) {
  CString text;
  pPage->GetDlgItemText(nId, text);
  return text;
}

void LimitEdit(CWnd* pPage, UINT nId, int nChars) {
  if (CWnd* edit = pPage->GetDlgItem(nId)) edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}

void Enable(CWnd* pPage, UINT nId, BOOL bEnable) {
  if (CWnd* control = pPage->GetDlgItem(nId)) control->EnableWindow(bEnable);
}

bool Ticked(CWnd* pPage, UINT nId) { return pPage->IsDlgButtonChecked(nId) == BST_CHECKED; }

void Tick(CWnd* pPage, UINT nId, bool bTicked) { pPage->CheckDlgButton(nId, bTicked ? BST_CHECKED : BST_UNCHECKED); }

void SetBit(char& field, BYTE bit, bool bOn) {
  field = static_cast<char>(bOn ? (static_cast<BYTE>(field) | bit) : (static_cast<BYTE>(field) & ~bit));
}

}  // namespace

// ---- General page ----

IMPLEMENT_DYNAMIC(CMenuTab1, CPropertyPage)

BEGIN_MESSAGE_MAP(CMenuTab1, CPropertyPage)
  ON_BN_CLICKED(CMenuTab1::kSeparatorId, &CMenuTab1::OnSeparator)
  ON_BN_CLICKED(CMenuTab1::kPopupId, &CMenuTab1::OnPopup)
  ON_BN_CLICKED(CMenuTab1::kLinkId, &CMenuTab1::OnLink)
END_MESSAGE_MAP()

CMenuTab1::CMenuTab1() : CPropertyPage(IDD) {}
CMenuTab1::~CMenuTab1() = default;

BOOL CMenuTab1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_pRecord == nullptr) return TRUE;
  LimitEdit(this, kNumberId, 6);
  LimitEdit(this, kNameId, 40);
  LimitEdit(this, kShortId, 8);
  const CString number = Field(m_pRecord->screenNo, m_nMode ? 6 : 4);
  SetDlgItemText(kNumberId, number);
  Enable(this, kNumberId, m_nMode != 0);
  m_strName = Field(m_pRecord->title, sizeof(m_pRecord->title));
  SetDlgItemText(kNameId, m_strName);
  CShortScreenName names;
  names.InitData();
  m_strShortName = names.GetShortName(std::atoi(Field(m_pRecord->screenNo, 4)));
  SetDlgItemText(kShortId, m_strShortName);
  const BYTE options = static_cast<BYTE>(m_pRecord->screenOpt);
  Tick(this, kRepeatId, (options & 0x04) != 0);
  Tick(this, kLinkId, (options & 0x02) != 0);
  Tick(this, kSendId, (options & 0x80) != 0);
  const bool shown = m_nMode != 0 || m_pRecord->division == 'B';
  for (UINT id : {kRepeatId, kLinkId})
    if (CWnd* box = GetDlgItem(id)) box->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  if (m_pRecord->kind == 'S') {
    Tick(this, kSeparatorId, true);
    ApplySeparator();
  } else if (m_pRecord->kind == 'P') {
    Tick(this, kPopupId, true);
    ApplyPopup();
  }
  ApplySend();
  return TRUE;
}

void CMenuTab1::ApplySend() {
  const bool link = Ticked(this, kLinkId);
  Enable(this, kSendId, link);
  if (!link) Tick(this, kSendId, false);
}

void CMenuTab1::ApplySeparator() {
  const bool on = Ticked(this, kSeparatorId);
  if (on) {
    Tick(this, kPopupId, false);
    for (UINT id : {kNumberId, kNameId, kShortId}) {
      SetDlgItemText(id, "");
      Enable(this, id, FALSE);
    }
  } else {
    SetDlgItemText(kNumberId, Field(m_pRecord->screenNo, 4));
    SetDlgItemText(kNameId, m_strName);
    SetDlgItemText(kShortId, m_strShortName);
    Enable(this, kNumberId, m_nMode != 0);
    Enable(this, kNameId, TRUE);
    Enable(this, kShortId, TRUE);
  }
  Enable(this, kRepeatId, !on);
  Enable(this, kLinkId, !on);
}

void CMenuTab1::ApplyPopup() {
  const bool on = Ticked(this, kPopupId);
  if (on) {
    Tick(this, kSeparatorId, false);
    SetDlgItemText(kNameId, m_strName);
    Enable(this, kNameId, TRUE);
    for (UINT id : {kNumberId, kShortId}) {
      SetDlgItemText(id, "");
      Enable(this, id, FALSE);
    }
  } else {
    SetDlgItemText(kNumberId, Field(m_pRecord->screenNo, 4));
    SetDlgItemText(kShortId, m_strShortName);
    Enable(this, kNumberId, m_nMode != 0);
    Enable(this, kShortId, TRUE);
  }
  Enable(this, kRepeatId, !on);
  Enable(this, kLinkId, !on);
}

// The name and short name typed so far are kept while the boxes empty them.
void CMenuTab1::KeepTyped() {
  if (GetDlgItem(kNameId)->IsWindowEnabled()) m_strName = ItemText(this, kNameId);
  if (GetDlgItem(kShortId)->IsWindowEnabled()) m_strShortName = ItemText(this, kShortId);
}

void CMenuTab1::OnSeparator() {
  if (Ticked(this, kSeparatorId)) KeepTyped();
  ApplySeparator();
}

void CMenuTab1::OnPopup() {
  if (Ticked(this, kPopupId)) KeepTyped();
  ApplyPopup();
}

void CMenuTab1::OnLink() { ApplySend(); }

void CMenuTab1::SaveData() {
  if (m_pRecord == nullptr || GetSafeHwnd() == nullptr) return;
  MAINMENU& m = *m_pRecord;
  if (Ticked(this, kSeparatorId)) {
    m.kind = 'S';
    std::memset(m.screenNo, ' ', sizeof(m.screenNo));
    std::memset(m.title, ' ', sizeof(m.title));
    m.screenOpt = 0;
    return;
  }
  PutField(m.title, sizeof(m.title), ItemText(this, kNameId));
  if (Ticked(this, kPopupId)) {
    m.kind = 'P';
    std::memset(m.screenNo, ' ', sizeof(m.screenNo));
    m.screenOpt = 0;
    return;
  }
  m.kind = 'N';
  if (m_nMode) PutField(m.screenNo, sizeof(m.screenNo), ItemText(this, kNumberId));
  SetBit(m.screenOpt, 0x04, Ticked(this, kRepeatId));
  SetBit(m.screenOpt, 0x02, Ticked(this, kLinkId));
  SetBit(m.screenOpt, 0x80, Ticked(this, kSendId));
  const int screen = std::atoi(CString(m.screenNo, 4));
  if (screen > 0) {
    CShortScreenName names;
    names.InitData();
    names.ChangeShortName(screen, ItemText(this, kShortId));
    names.SaveUserShortTable();
  }
}

// ---- Level page ----

IMPLEMENT_DYNAMIC(CMenuTab2, CPropertyPage)

BEGIN_MESSAGE_MAP(CMenuTab2, CPropertyPage)
  ON_COMMAND_RANGE(CMenuTab2::kFirstLevelId, CMenuTab2::kFirstLevelId + CMenuTab2::kLevelCount - 1,
                   &CMenuTab2::OnLevel)
  ON_BN_CLICKED(CMenuTab2::kAdminId, &CMenuTab2::OnAdmin)
  ON_BN_CLICKED(CMenuTab2::kUserId, &CMenuTab2::OnUser)
  ON_BN_CLICKED(CMenuTab2::kShowId, &CMenuTab2::OnShow)
END_MESSAGE_MAP()

namespace {
constexpr int kAdminLevels = 5;  // S1 to S5; the other seven are the user levels
}

CMenuTab2::CMenuTab2() : CPropertyPage(IDD) {}
CMenuTab2::~CMenuTab2() = default;

BOOL CMenuTab2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_pRecord == nullptr) return TRUE;
  const char view = CMainMenuMan::IsViewMenu(m_pRecord);
  Tick(this, kShowId, view == '0' || view == '2');
  Tick(this, kGrayedId, view == '2');
  const unsigned long mask = std::strtoul(CString(m_pRecord->level, sizeof(m_pRecord->level)), nullptr, 16);
  for (int i = 0; i < kLevelCount; ++i) Tick(this, kFirstLevelId + i, (mask >> i) & 1);
  UpdateGroups();
  OnShow();
  return TRUE;
}

void CMenuTab2::UpdateGroups() {
  bool admin = true, user = true;
  for (int i = 0; i < kLevelCount; ++i) (i < kAdminLevels ? admin : user) &= Ticked(this, kFirstLevelId + i);
  Tick(this, kAdminId, admin);
  Tick(this, kUserId, user);
}

void CMenuTab2::OnLevel(UINT nId) {
  (void)nId;
  UpdateGroups();
}

void CMenuTab2::OnAdmin() {
  const bool on = Ticked(this, kAdminId);
  for (int i = 0; i < kAdminLevels; ++i) Tick(this, kFirstLevelId + i, on);
}

void CMenuTab2::OnUser() {
  const bool on = Ticked(this, kUserId);
  for (int i = kAdminLevels; i < kLevelCount; ++i) Tick(this, kFirstLevelId + i, on);
}

void CMenuTab2::OnShow() { Enable(this, kGrayedId, Ticked(this, kShowId)); }

void CMenuTab2::SaveData() {
  if (m_pRecord == nullptr || GetSafeHwnd() == nullptr) return;
  unsigned mask = 0;
  for (int i = 0; i < kLevelCount; ++i)
    if (Ticked(this, kFirstLevelId + i)) mask |= 1u << i;
  if (mask != 0) {
    char text[9];
    std::snprintf(text, sizeof(text), "%3x", mask);
    std::memcpy(m_pRecord->level, text, sizeof(m_pRecord->level));
  }
  m_pRecord->viewMode = Ticked(this, kShowId) && Ticked(this, kGrayedId) ? '4' : '3';
}

// ---- Basic page ----

IMPLEMENT_DYNAMIC(CMenuTab3, CPropertyPage)

CMenuTab3::CMenuTab3() : CPropertyPage(IDD) {}
CMenuTab3::~CMenuTab3() = default;

namespace {

struct TEXT_FIELD {
  UINT nId;
  size_t nOffset;
  size_t nSize;
};
// The edits of text fields: id, field, size (also the edit's limit).
const TEXT_FIELD kTextFields[] = {
    {CMenuTab3::kScriptTabId, offsetof(MAINMENU, scriptTab), 8},
    {CMenuTab3::kWidthId, offsetof(MAINMENU, width), 4},
    {CMenuTab3::kHeightId, offsetof(MAINMENU, height), 4},
    {CMenuTab3::kGroupNoId, offsetof(MAINMENU, groupNo), 1},
    {CMenuTab3::kGroupModeId, offsetof(MAINMENU, groupMode), 1},
    {CMenuTab3::kReserveId, offsetof(MAINMENU, reserveArea), 9},
    {CMenuTab3::kScreenDefId, offsetof(MAINMENU, screenDefID), 4},
};

struct FLAG_FIELD {
  UINT nId;
  size_t nOffset;
};
const FLAG_FIELD kFlagFields[] = {
    {CMenuTab3::kOrderId, offsetof(MAINMENU, orderScreen)},
    {CMenuTab3::kBasicId, offsetof(MAINMENU, basicScreen)},
    {CMenuTab3::kOptionId, offsetof(MAINMENU, optionScreen)},
    {CMenuTab3::kFutureId, offsetof(MAINMENU, futureScreen)},
};

struct OPTION_BIT {
  UINT nId;
  BYTE bit;
};
const OPTION_BIT kOptionBits[] = {
    {CMenuTab3::kFixedFontId, 0x01}, {CMenuTab3::kUseArgId, 0x10},      {CMenuTab3::kResizingId, 0x08},
    {CMenuTab3::kNoStatusBarId, 0x20}, {CMenuTab3::kChangeTitleId, 0x40},
};

struct BYTE_FIELD {
  UINT nId;
  size_t nOffset;
  char empty;  // stored for an empty edit
};
const BYTE_FIELD kByteFields[] = {
    {CMenuTab3::kArgId, offsetof(MAINMENU, arg), ' '},
    {CMenuTab3::kArgExtId, offsetof(MAINMENU, argExt), ' '},
    {CMenuTab3::kImageId, offsetof(MAINMENU, image), 0},
};

char* At(MAINMENU* m, size_t offset) { return reinterpret_cast<char*>(m) + offset; }

}  // namespace

BOOL CMenuTab3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_pRecord == nullptr) return TRUE;
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kDivisionId))) {
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString item;
      combo->GetLBText(i, item);
      if (!item.IsEmpty() && item[0] == m_pRecord->division) {
        combo->SetCurSel(i);
        break;
      }
    }
  }
  for (const FLAG_FIELD& f : kFlagFields) Tick(this, f.nId, *At(m_pRecord, f.nOffset) == '1');
  for (const TEXT_FIELD& f : kTextFields) {
    LimitEdit(this, f.nId, static_cast<int>(f.nSize));
    SetDlgItemText(f.nId, Field(At(m_pRecord, f.nOffset), f.nSize));
  }
  for (const BYTE_FIELD& f : kByteFields) {
    LimitEdit(this, f.nId, 3);
    CString number;
    number.Format("%d", static_cast<BYTE>(*At(m_pRecord, f.nOffset)));
    SetDlgItemText(f.nId, number);
  }
  const BYTE options = static_cast<BYTE>(m_pRecord->screenOpt);
  for (const OPTION_BIT& b : kOptionBits) Tick(this, b.nId, (options & b.bit) != 0);
  return TRUE;
}

void CMenuTab3::SaveData() {
  if (m_pRecord == nullptr || GetSafeHwnd() == nullptr) return;
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kDivisionId))) {
    const int chosen = combo->GetCurSel();
    if (chosen >= 0) {
      CString item;
      combo->GetLBText(chosen, item);
      if (!item.IsEmpty()) m_pRecord->division = item[0];
    }
  }
  for (const FLAG_FIELD& f : kFlagFields) *At(m_pRecord, f.nOffset) = Ticked(this, f.nId) ? '1' : '0';
  for (const TEXT_FIELD& f : kTextFields) PutField(At(m_pRecord, f.nOffset), f.nSize, ItemText(this, f.nId));
  for (const BYTE_FIELD& f : kByteFields) {
    const CString text = ItemText(this, f.nId);
    *At(m_pRecord, f.nOffset) = text.IsEmpty() ? f.empty : static_cast<char>(std::atoi(text) & 0xFF);
  }
  for (const OPTION_BIT& b : kOptionBits) SetBit(m_pRecord->screenOpt, b.bit, Ticked(this, b.nId));
}
