// The additional-function page of the strategy settings: delayed entry orders and the
// automatic modification of unfilled orders, kept in the host's per-strategy block.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "legacykit.h"
#include "stratengine/tradesheet.h"
#include "basekit/dialogitems.h"

namespace {

// OnCheck is mapped to the range from kDelayCheck to kSecondCheck, so the four check IDs must stay
// consecutive. A check numbered outside 9600 to 9603 would no longer refresh the enabled states.
constexpr UINT kDelayCheck = 9600;
constexpr UINT kTimeCheck = 9601;
constexpr UINT kFirstCheck = 9602;
constexpr UINT kSecondCheck = 9603;
constexpr UINT kDelayEdit = 10022;
constexpr UINT kFirstEdit = 10023;
constexpr UINT kSecondEdit = 10024;
constexpr UINT kFirstPrice = 10077;
constexpr UINT kSecondPrice = 10078;
constexpr UINT kNoteMulti = 10249;
// The order matters: entry 0 is kNoteMulti, and OnInitDialog hides it and moves entries 1 and 2 by
// index. OnCtlColor paints all four red.
constexpr UINT kNotes[] = {10249, 10251, 10253, 10254};

using dialogitems::Enable;
bool Checked(CWnd* page, UINT id) { return page->IsDlgButtonChecked(id) == BST_CHECKED; }
// Separators go first because atoi stops at the first character that is not a digit: "1,200" would
// read as 1 instead of 1200. Empty text gives 0, which PutValues clamps up to 1.
int IntOf(CWnd* page, UINT id) {
  CString text;
  page->GetDlgItemText(id, text);
  text.Remove(',');
  return std::atoi(text);
}
void SetInt(CWnd* page, UINT id, int value) {
  CString text;
  text.Format("%d", value);
  page->SetDlgItemText(id, text);
}
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

BEGIN_MESSAGE_MAP(CSystemSettingMemeEXPage, CPropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, kDelayCheck, kSecondCheck, &CSystemSettingMemeEXPage::OnCheck)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_KICKIDLE, &CSystemSettingMemeEXPage::OnKickIdle)
END_MESSAGE_MAP()

CSystemSettingMemeEXPage::CSystemSettingMemeEXPage()
    : CPropertyPage(IDD), m_setting{}, m_code{}, m_pHost(nullptr), m_bUseDelay(1), m_bUseModTime(1) {}
CSystemSettingMemeEXPage::~CSystemSettingMemeEXPage() = default;

void CSystemSettingMemeEXPage::SetParam(const SYSTRADE_SETUP* pSetup, const CODE_INFO* pCode, CIFSystemChart* pHost) {
  m_pHost = pHost;
  if (pCode != nullptr)
    m_code = *pCode;
  else
    std::memset(&m_code, 0, sizeof m_code);
  std::memset(&m_setting, 0, sizeof m_setting);
  if (pHost != nullptr) {
    // The host hands back a block that this method must free. It is needed just long enough to
    // fill m_setting, which otherwise stays zeroed, with every function off.
    void* block = pHost->TivGetCopyTradeExtendInfo(pSetup != nullptr ? pSetup->ExtInfo : nullptr, nullptr);
    pHost->TivGetSystemOrderSettingEX(block, &m_setting);
    ::operator delete(block);
  }
  if (!m_bUseModTime) m_setting.FirstModify = m_setting.SecondModify = 0;
}

// Works with or without a window: m_setting changes at once, the controls when they exist.
// Switching the delay off drops the tick, and switching it on again does not bring it back.
void CSystemSettingMemeEXPage::SetUseDelay(int bUse) {
  m_bUseDelay = bUse != 0;
  if (!m_bUseDelay) {
    m_setting.DelayEntry = 0;
    if (m_hWnd != nullptr) CheckDlgButton(kDelayCheck, BST_UNCHECKED);
  }
  if (m_hWnd != nullptr) EnableControls();
}

void CSystemSettingMemeEXPage::SetUseModTime(int bUse) {
  m_bUseModTime = bUse != 0;
  if (!m_bUseModTime) {
    m_setting.AutoModify = m_setting.FirstModify = m_setting.SecondModify = 0;
    if (m_hWnd != nullptr)
      for (UINT id : {kTimeCheck, kFirstCheck, kSecondCheck}) CheckDlgButton(id, BST_UNCHECKED);
  }
  if (m_hWnd != nullptr) EnableControls();
}

BOOL CSystemSettingMemeEXPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // strnlen stops at the array's end, so a code that fills shortCode without a terminator is still
  // read correctly.
  CString code(m_code.shortCode, static_cast<int>(strnlen(m_code.shortCode, sizeof m_code.shortCode)));
  CPtrArray kinds;
  if (m_pHost != nullptr) m_pHost->TivGetEXAutoModifyPriceKind(code, &kinds);
  // Both boxes are filled from the same list. The saved kind is matched by item data, not by
  // position, and a kind the host no longer offers falls back to the first item.
  for (auto [id, saved] : {std::pair{kFirstPrice, m_setting.FirstPriceKind}, std::pair{kSecondPrice, m_setting.SecondPriceKind}}) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    box->ResetContent();
    for (INT_PTR i = 0; i < kinds.GetSize(); ++i)
      if (const auto* kind = static_cast<const ORDER_KIND_INFO*>(kinds[i]))
        box->SetItemData(box->AddString(kind->Name), static_cast<DWORD_PTR>(kind->Kind));
    int chosen = 0;
    for (int i = 0; i < box->GetCount(); ++i)
      if (static_cast<int>(box->GetItemData(i)) == saved) chosen = i;
    if (box->GetCount() > 0) box->SetCurSel(chosen);
  }
  FreeOrderKinds(&kinds);
  // With no price kinds there is nothing to modify an order to. This has to run before the checks
  // are set below, because it clears the m_setting fields they are drawn from.
  if (static_cast<CComboBox*>(GetDlgItem(kFirstPrice))->GetCount() == 0) SetUseModTime(0);

  CheckDlgButton(kDelayCheck, m_setting.DelayEntry ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTimeCheck, m_setting.AutoModify ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kFirstCheck, m_setting.FirstModify ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSecondCheck, m_setting.SecondModify ? BST_CHECKED : BST_UNCHECKED);
  SetInt(this, kDelayEdit, Clamp(m_setting.DelaySeconds, 1, 999));
  SetInt(this, kFirstEdit, Clamp(m_setting.FirstSeconds, 1, 300));
  SetInt(this, kSecondEdit, Clamp(m_setting.SecondSeconds, 1, 300));
  static_cast<CEdit*>(GetDlgItem(kDelayEdit))->SetLimitText(3);
  static_cast<CEdit*>(GetDlgItem(kFirstEdit))->SetLimitText(3);
  static_cast<CEdit*>(GetDlgItem(kSecondEdit))->SetLimitText(3);

  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9) {
    // The multi-account note goes; the next two take its place.
    CRect multi, first;
    GetDlgItem(kNoteMulti)->GetWindowRect(&multi);
    GetDlgItem(kNotes[1])->GetWindowRect(&first);
    GetDlgItem(kNoteMulti)->ShowWindow(SW_HIDE);
    // Only the difference of the two tops is used, so screen coordinates will do: tops of 200 and
    // 220 give -20. Both notes get the same offset and keep their spacing.
    const int dy = multi.top - first.top;
    CDefDlg::MoveVertCtrlWnd(kNotes[1], this, dy);
    CDefDlg::MoveVertCtrlWnd(kNotes[2], this, dy);
  }
  EnableControls();
  return TRUE;
}

// Each level needs the one above it: time, then first, then second. If the time check is cleared
// while the other two are ticked, both steps are greyed; PutValues later removes the ticks.
void CSystemSettingMemeEXPage::EnableControls() {
  Enable(this, kDelayCheck, m_bUseDelay != 0);
  Enable(this, kDelayEdit, m_bUseDelay && Checked(this, kDelayCheck));
  Enable(this, kTimeCheck, m_bUseModTime != 0);
  const bool time = m_bUseModTime && Checked(this, kTimeCheck);
  Enable(this, kFirstCheck, time);
  const bool first = time && Checked(this, kFirstCheck);
  Enable(this, kFirstEdit, first);
  Enable(this, kFirstPrice, first);
  Enable(this, kSecondCheck, first);
  const bool second = first && Checked(this, kSecondCheck);
  Enable(this, kSecondEdit, second);
  Enable(this, kSecondPrice, second);
}

void CSystemSettingMemeEXPage::OnCheck(UINT) { EnableControls(); }

void CSystemSettingMemeEXPage::PutValues() {
  // A page that was never opened has no controls to read, so m_setting keeps what SetParam loaded.
  if (m_hWnd == nullptr) return;
  // A cleared check clears the later ones.
  if (!Checked(this, kTimeCheck)) CheckDlgButton(kFirstCheck, BST_UNCHECKED);
  // This must follow the test of the time check, which may just have cleared the first check; that
  // way one cleared time check removes both later ticks.
  if (!Checked(this, kFirstCheck)) CheckDlgButton(kSecondCheck, BST_UNCHECKED);
  EnableControls();
  m_setting.DelayEntry = Checked(this, kDelayCheck) ? 1 : 0;
  m_setting.AutoModify = Checked(this, kTimeCheck) ? 1 : 0;
  m_setting.FirstModify = Checked(this, kFirstCheck) ? 1 : 0;
  m_setting.SecondModify = Checked(this, kSecondCheck) ? 1 : 0;
  // The edits accept three digits, so 999 can be typed into the first or second time, but 300 is
  // what gets stored. The text on screen is not rewritten.
  m_setting.DelaySeconds = Clamp(IntOf(this, kDelayEdit), 1, 999);
  m_setting.FirstSeconds = Clamp(IntOf(this, kFirstEdit), 1, 300);
  m_setting.SecondSeconds = Clamp(IntOf(this, kSecondEdit), 1, 300);
  for (auto [id, field] : {std::pair{kFirstPrice, &m_setting.FirstPriceKind}, std::pair{kSecondPrice, &m_setting.SecondPriceKind}}) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    // GetCurSel is negative when nothing is selected, as in an empty box; the saved price kind is
    // then kept.
    if (box->GetCurSel() >= 0) *field = static_cast<int32_t>(box->GetItemData(box->GetCurSel()));
  }
}

HBRUSH CSystemSettingMemeEXPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The base call comes first so that the red set below is the last colour put on the device
  // context.
  HBRUSH brush = CPropertyPage::OnCtlColor(pDC, pWnd, nCtlColor);
  if (pWnd != nullptr && nCtlColor == CTLCOLOR_STATIC)
    for (UINT id : kNotes)
      if (pWnd->GetDlgCtrlID() == static_cast<int>(id)) pDC->SetTextColor(RGB(255, 0, 0));
  return brush;
}

LRESULT CSystemSettingMemeEXPage::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}
