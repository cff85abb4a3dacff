// The sign-in dialog: the window side of the update session. It keeps its own connect
// and finish timers, moves on to the next server when one cannot be reached, and shows
// the update's progress.
#include "signindlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "basekit/cipher.h"
#include "basekit/restartcredentials.h"
#include "launcherimpl.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/ownerfiles.h"
#include "platform/winprocess.h"

namespace {

constexpr char kSessionProp[] = "TivLoginDlg";
constexpr UINT kReapMessage = WM_APP + 0x131;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Controls of each view.
constexpr int kSignInControls[] = {5625, 5627, 1001, 1002, 5596, 5623, 5624, IDOK, IDCANCEL, 5626, 5590, 5588, 5589};
constexpr int kProgressControls[] = {5604, 5598, 5599, 5605, 5600, 5602, 5603, 5587, 5611, 5612, 5613, 5619};

// Control and the string that holds its rectangle.
constexpr struct {
  int nID;
  UINT nRectString;
} kPlaces[] = {
    {5625, 61366}, {5627, 61365}, {1001, 57367}, {1002, 57368}, {5596, 61374}, {5623, 61426}, {5624, 61427},
    {IDOK, 57369}, {IDCANCEL, 61380}, {5626, 61367}, {5590, 61364}, {5588, 61368}, {5589, 61370}, {5604, 61393},
    {5598, 61387}, {5599, 61388}, {5605, 61394}, {5600, 61389}, {5602, 61390}, {5603, 61391}, {5587, 61392},
    {5611, 61381}, {5612, 61383}, {5613, 61385}, {5619, 61415}, {1003, 61379}, {5607, 61404}, {5606, 61403},
};

// Label pictures.
constexpr struct {
  int nID;
  UINT nBitmap;
} kLabels[] = {{5626, 4729}, {5590, 4730}, {5588, 4703}, {5589, 4704},
               {5611, 4706}, {5612, 4708}, {5613, 4709}, {5619, 4715}};

constexpr int kUserIdLimit = 15;
constexpr int kPasswordLimit = 40;

// Field n of a '|'-separated text.
CString Field(const CString& text, int n) {
  CString part;
  AfxExtractSubString(part, text, n, '|');
  return part;
}

void Wipe(CString& s) {
  if (!s.IsEmpty()) {
    std::memset(s.GetBuffer(s.GetLength()), 0, size_t(s.GetLength()));
    s.ReleaseBuffer(0);
  }
  s.Empty();
}

BOOL Encipher(void* p, int n, int nMode) {
  try {
    CZMCLibrary cipher;
    cipher.Encryption(static_cast<char*>(p), n, nMode);
    return TRUE;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The kept user id.

BOOL WriteSavedUserID(LPCSTR lpszPath, const CString& strUserID) {
  LPCSTR id = strUserID;
  const bool at = id[0] == '@';
  const char* bare = at ? id + 1 : id;
  const size_t n = std::strlen(bare);
  if (n == 0 || n > sizeof(SAVED_ID_RECORD::szUserID)) return FALSE;
  SAVED_ID_RECORD rec;
  std::memset(&rec, 0, sizeof rec);
  rec.cMarker1 = BYTE(1 ^ kCredentialMask);
  rec.cMarker0 = BYTE(0 ^ kCredentialMask);
  rec.cAtSign = at ? '@' : ' ';
  std::memcpy(rec.szUserID, bare, n);
  BYTE* body = reinterpret_cast<BYTE*>(&rec) + 2;
  if (!Encipher(body, int(sizeof rec - 2), 1)) return FALSE;

  // Owner-only, replaced in one step: a failure keeps the previous record.
  return platform::WriteFileAtomically(platform::ResolvePath(lpszPath),
                                       std::string_view(reinterpret_cast<const char*>(&rec), sizeof rec), 0600);
}

BOOL ReadSavedUserID(LPCSTR lpszPath, CString& rUserID) {
  rUserID.Empty();
  HANDLE h = ::CreateFile(lpszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  SAVED_ID_RECORD rec;
  BYTE extra = 0;
  DWORD got = 0, more = 0;
  BOOL ok = ::ReadFile(h, &rec, sizeof rec, &got, nullptr) && got == sizeof rec;
  // A longer file is not a record of ours either.
  if (ok) ok = ::ReadFile(h, &extra, 1, &more, nullptr) && more == 0;
  ::CloseHandle(h);
  if (!ok) return FALSE;
  if (rec.cMarker1 != BYTE(1 ^ kCredentialMask) || rec.cMarker0 != BYTE(0 ^ kCredentialMask)) return FALSE;
  if (!Encipher(reinterpret_cast<BYTE*>(&rec) + 2, int(sizeof rec - 2), 0)) return FALSE;
  if (rec.cAtSign != '@' && rec.cAtSign != ' ') return FALSE;
  size_t n = 0;
  while (n < sizeof rec.szUserID && rec.szUserID[n] != 0) ++n;
  if (n == 0) return FALSE;
  for (size_t i = 0; i < sizeof rec.szUserID; ++i) {
    const unsigned char c = static_cast<unsigned char>(rec.szUserID[i]);
    if (i < n ? (c <= 0x20 || c == 0x7f) : c != 0) return FALSE;
  }
  CString id(rec.szUserID, int(n));
  if (rec.cAtSign == '@') id = "@" + id;
  std::memset(&rec, 0, sizeof rec);
  rUserID = id;
  return TRUE;
}

BOOL OpenLinkAddress(LPCSTR lpszAddress, HWND hOwner) {
  CString s(lpszAddress ? lpszAddress : "");
  s.Trim();
  LPCSTR p = s;
  int skip = 0;
  if (_strnicmp(p, "http://", 7) == 0)
    skip = 7;
  else if (_strnicmp(p, "https://", 8) == 0)
    skip = 8;
  else
    return FALSE;
  if (s.GetLength() <= skip) return FALSE;
  for (LPCSTR q = p; *q; ++q) {
    const unsigned char c = static_cast<unsigned char>(*q);
    if (c <= 0x20 || c == 0x7f || c == '"') return FALSE;
  }
  // The address alone: no verb, no parameters.
  return INT_PTR(::ShellExecute(hOwner, nullptr, s, nullptr, nullptr, SW_SHOWDEFAULT)) > 32;
}

// ---------------------------------------------------------------------------------------
// The dialog.

BEGIN_MESSAGE_MAP(CTivLoginDlg, CRGNDlg)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_TIV_UPDATE_REPLY, &CTivLoginDlg::OnUpdateReply)
  ON_MESSAGE(WM_TIV_UPDATE_STATUS, &CTivLoginDlg::OnUpdateStatus)
  ON_MESSAGE(WM_TIV_LAUNCHER_CANCEL, &CTivLoginDlg::OnLauncherCancel)
  ON_MESSAGE(WM_KICKIDLE, &CTivLoginDlg::OnKickIdle)
  ON_MESSAGE(kReapMessage, &CTivLoginDlg::OnReapSessions)
  ON_BN_CLICKED(5587, &CTivLoginDlg::OnStop)
  ON_BN_CLICKED(5596, &CTivLoginDlg::OnKeepId)
  ON_BN_CLICKED(5623, &CTivLoginDlg::OnProviderTelecom)
  ON_BN_CLICKED(5624, &CTivLoginDlg::OnProviderUnicom)
  ON_BN_CLICKED(5607, &CTivLoginDlg::OnHomePage)
  ON_BN_CLICKED(5606, &CTivLoginDlg::OnCfmmcPage)
  ON_CBN_SELCHANGE(5625, &CTivLoginDlg::OnBrokerChange)
  ON_EN_CHANGE(1001, &CTivLoginDlg::OnUserIdChange)
  ON_EN_CHANGE(1002, &CTivLoginDlg::OnPasswordChange)
END_MESSAGE_MAP()

CTivLoginDlg::CTivLoginDlg(CWnd* pParent, ISignInHost* pHost)
    : CRGNDlg(IDD, pParent, "IDR_RGN1"),
      m_pHost(pHost),
      m_stFilesCount(kBlack, DT_RIGHT | DT_VCENTER | DT_SINGLELINE),
      m_stFileName(kBlack, DT_VCENTER | DT_SINGLELINE),
      m_stFileSize(kBlack, DT_VCENTER | DT_SINGLELINE),
      m_stFilesPercent(kBlack, kWhite),
      m_stBlocksPercent(kBlack, kWhite),
      m_editStatus(kBlack, kWhite) {}

CTivLoginDlg::~CTivLoginDlg() {
  m_retired.clear();
  m_pSession.reset();
  Wipe(m_strPassword);
  Wipe(m_request.strPassword);
}

CString CTivLoginDlg::StatusString(UINT nID) const { return LauncherString(nID); }

void CTivLoginDlg::Message(UINT nID, UINT nType) { MessageBox(LauncherString(nID), nullptr, nType); }

BOOL CTivLoginDlg::OnInitDialog() {
  CRGNDlg::OnInitDialog();
  SetUpControls();

  m_fontSmall.CreateFont(11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, LauncherString(1200));
  m_fontBold.CreateFont(12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, LauncherString(61425));
  m_stFileName.SetFont(&m_fontSmall);
  m_stFileSize.SetFont(&m_fontSmall);
  m_stFilesCount.SetFont(&m_fontBold);
  m_stFilesPercent.SetFont(&m_fontBold);
  m_stBlocksPercent.SetFont(&m_fontBold);

  FillBrokers();
  m_editUserID.LimitText(kUserIdLimit);
  m_editPassword.LimitText(kPasswordLimit);
  CheckRadioButton(5623, 5624, ::GetPrivateProfileInt("HOSTSET", "NetworkProvide", 0, HOSTSET_FILE) ? 5624 : 5623);
  m_bKeepId = ::GetPrivateProfileInt("HOSTSET", "IdSave", 0, HOSTSET_FILE) != 0;
  CheckDlgButton(5596, m_bKeepId ? BST_CHECKED : BST_UNCHECKED);
  m_editUserID.SetMargins(4, 4);
  m_editPassword.SetMargins(4, 4);

  m_progFiles.SetRange(0, 100);
  m_progFiles.SetStep(1);
  m_progFiles.SetBarColor(RGB(0x01, 0x64, 0xC0));
  m_progFiles.SetStripeColor(RGB(0x67, 0xA2, 0xD9));
  m_progFiles.SetBkColor(kWhite);
  m_progBlocks.SetRange(0, 100);
  m_progBlocks.SetStep(1);
  m_progBlocks.SetBarColor(RGB(0x4A, 0xB0, 0xEB));
  m_progBlocks.SetStripeColor(RGB(0x92, 0xD0, 0xF3));
  m_progBlocks.SetBkColor(kWhite);

  if (HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(128))) {
    SendMessage(WM_SETICON, ICON_BIG, LPARAM(hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, LPARAM(hIcon));
  }
  SetWindowText(LauncherString(128));

  m_btnOK.SetBitmapsByCount(4687, 3, 0);
  m_btnCancel.SetBitmapsByCount(4690, 3, 0);
  m_nCancelImage = 4690;
  m_btnStop.SetBitmapsByCount(4691, 3, 0);
  m_btnHome.SetBitmapsByCount(4694, 3, 0);
  m_btnCfmmc.SetBitmapsByCount(4693, 3, 0);
  // The buttons take the colour of the picture around them.
  for (CXTRollOverButton* b : {&m_btnOK, &m_btnCancel, &m_btnStop}) b->SetBackColor(RGB(228, 237, 248));
  for (CXTRollOverButton* b : {&m_btnHome, &m_btnCfmmc}) b->SetBackColor(RGB(222, 230, 242));
  for (const auto& l : kLabels)
    if (CStatic* p = static_cast<CStatic*>(GetDlgItem(l.nID))) {
      HBITMAP hBmp = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(l.nBitmap));
      if (hBmp) {
        p->SetBitmap(hBmp);
        m_labelBitmaps.push_back(hBmp);
      }
    }
  m_editStatus.SetFlowText(LauncherString(4653));
  m_strStatus.Empty();

  PlaceControls();
  m_bProgressView = TRUE;
  ShowSignInView();

  // The dialog has the size of its picture and stands in the middle of the desktop.
  BITMAP bm{};
  if (m_bmpBack.LoadBitmap(160) && m_bmpBack.GetBitmap(&bm))
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow(CWnd::GetDesktopWindow());
  m_brWhite.CreateSolidBrush(kWhite);

  if (m_tip.Create(this, TTS_ALWAYSTIP | TTS_NOPREFIX)) {
    m_tip.AddTool(&m_editUserID, LauncherString(61423));
    m_tip.AddTool(&m_editPassword, LauncherString(61424));
    m_tip.SetTitle(TTI_WARNING, LauncherString(61422));
    m_tip.Activate(FALSE);
  }

  ExchangeSavedId(FALSE);
  ApplyRestartLine();
  m_bHandlersActive = TRUE;
  UpdateControls();
  SetInitialFocus();
  return FALSE;
}

void CTivLoginDlg::SetUpControls() {
  m_cbBroker.SubclassDlgItem(5625, this);
  m_cbZone.SubclassDlgItem(5627, this);
  m_editUserID.SubclassDlgItem(1001, this);
  m_editPassword.SubclassDlgItem(1002, this);
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_btnCancel.SubclassDlgItem(IDCANCEL, this);
  m_btnStop.SubclassDlgItem(5587, this);
  m_btnHome.SubclassDlgItem(5607, this);
  m_btnCfmmc.SubclassDlgItem(5606, this);
  m_progFiles.SubclassDlgItem(5604, this);
  m_progBlocks.SubclassDlgItem(5605, this);
  m_stFilesCount.SubclassDlgItem(5598, this);
  m_stFilesPercent.SubclassDlgItem(5599, this);
  m_stBlocksPercent.SubclassDlgItem(5600, this);
  m_stFileName.SubclassDlgItem(5602, this);
  m_stFileSize.SubclassDlgItem(5603, this);
  m_editStatus.SubclassDlgItem(1003, this);
}

void CTivLoginDlg::PlaceControls() {
  for (const auto& p : kPlaces) {
    CWnd* pWnd = GetDlgItem(p.nID);
    CString rect = LauncherString(p.nRectString);
    if (!pWnd || rect.IsEmpty()) continue;
    const int x = atoi(Field(rect, 0)), y = atoi(Field(rect, 1));
    const int cx = atoi(Field(rect, 2)), cy = atoi(Field(rect, 3));
    if (cx <= 0 || cy <= 0) continue;
    if (p.nID == 1001)
      m_editUserID.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    else if (p.nID == 1002)
      m_editPassword.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    else
      pWnd->SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// ---------------------------------------------------------------------------------------
// Broker and sub-zone lists.

void CTivLoginDlg::FillBrokers() {
  int selected = -1, subZone = 0;
  m_brokers = FillBrokerList(BrokerListFile(m_pHost ? m_pHost->GetLanguageLetter() : 'C'), selected, subZone);
  m_cbBroker.ResetContent();
  for (size_t i = 0; i < m_brokers.size(); ++i) {
    int item = m_cbBroker.AddString(m_brokers[i].strDisplayName);
    if (item >= 0) m_cbBroker.SetItemData(item, DWORD_PTR(i));
  }
  if (selected >= 0) {
    m_cbBroker.SetCurSel(selected);
    FillZones(subZone);
  } else {
    m_zones.clear();
    m_cbZone.ResetContent();
  }
}

void CTivLoginDlg::FillZones(int nSelect) {
  m_cbZone.ResetContent();
  m_zones.clear();
  const int sel = m_cbBroker.GetCurSel();
  if (sel < 0 || size_t(m_cbBroker.GetItemData(sel)) >= m_brokers.size()) return;
  const BROKER_ENTRY& e = m_brokers[size_t(m_cbBroker.GetItemData(sel))];
  int selected = -1;
  m_zones = FillSubZones(BrokerListFile(m_pHost ? m_pHost->GetLanguageLetter() : 'C'), e.strSiteName, nSelect,
                         selected);
  for (const SUBZONE_ITEM& z : m_zones) m_cbZone.AddString(z.strName);
  if (selected >= 0) m_cbZone.SetCurSel(selected);
}

void CTivLoginDlg::OnBrokerChange() { FillZones(-1); }

// ---------------------------------------------------------------------------------------
// Saved user id, restart line and focus.

void CTivLoginDlg::ExchangeSavedId(BOOL bStore) {
  if (bStore) {
    if (m_bKeepId)
      WriteSavedUserID(SAVED_ID_FILE, m_strUserID);
    else
      ::DeleteFile(SAVED_ID_FILE);
    return;
  }
  CString id;
  if (!m_bKeepId || !ReadSavedUserID(SAVED_ID_FILE, id)) return;
  m_editUserID.LimitText(kUserIdLimit + 1);
  m_editUserID.SetUserID(id);
  m_strUserID = id;
}

void CTivLoginDlg::ApplyRestartLine() {
  if (!m_pHost) return;
  // Credentials of the terminal's restart, else those of an unattended run.
  CString id, pw;
  if (!m_pHost->TakeRestartCredentials(id, pw)) {
    if (!m_pHost->TakeAutoSignIn(id, pw)) return;
    m_bAuto = TRUE;
  }
  id.Trim();
  if (!id.IsEmpty() || m_bAuto) {
    m_editUserID.LimitText(id.Left(1) == "@" ? kUserIdLimit + 1 : kUserIdLimit);
    m_editUserID.SetUserID(id);
    m_strUserID = id;
  } else {
    id = m_editUserID.GetUserID();  // a restart that names no id keeps the kept one
  }
  m_editPassword.SetWindowText(pw);
  Wipe(pw);
  // An unattended run signs in even with a field empty, so that the dialog's own refusal
  // ends it instead of a wait for ever.
  if (!m_bAuto && (id.IsEmpty() || m_editPassword.GetWindowTextLength() == 0)) return;
  const CString reason = m_bAuto ? CString() : m_pHost->GetRestartReason();
  if (reason.IsEmpty()) {
    SetTimer(kAutoSignInTimer, kAutoSignInMs, nullptr);
    return;
  }
  CString a, b;
  AfxExtractSubString(a, reason, 0, '/');
  AfxExtractSubString(b, reason, 1, '/');
  if (a == "1") {
    m_nRestartReason = 1;
  } else if (b == "1") {
    m_nRestartReason = 2;
  } else if (b == "2") {
    m_editPassword.SetWindowText("");
    m_nRestartReason = 4;
  }
}

void CTivLoginDlg::FocusField(int nID) {
  CWnd* p = GetDlgItem(nID);
  if (!p) return;
  GotoDlgCtrl(p);
  if (nID == 1001 || nID == 1002) p->SendMessage(EM_SETSEL, 0, -1);
}

void CTivLoginDlg::SetInitialFocus() {
  const BOOL hasId = !m_editUserID.GetUserID().IsEmpty();
  const BOOL hasPassword = m_editPassword.GetWindowTextLength() > 0;
  if (m_cbBroker.GetCurSel() < 0)
    FocusField(5625);
  else if (m_nRestartReason == 1 && hasId)
    FocusField(1001);
  else if ((m_nRestartReason == 2 && hasPassword) || m_nRestartReason == 4)
    FocusField(1002);
  else if (m_bKeepId && hasId)
    FocusField(1002);
  else
    FocusField(1001);
}

// ---------------------------------------------------------------------------------------
// Typing.

void CTivLoginDlg::OnUserIdChange() {
  if (!m_bHandlersActive) return;
  char first = 0;
  if (!m_editUserID.UpdateFromWindow(first)) return;
  if (::GetFocus() != m_editUserID.GetSafeHwnd()) return;
  const int limit = first == '@' ? kUserIdLimit + 1 : kUserIdLimit;
  m_editUserID.LimitText(limit);
  if (m_editUserID.GetWindowTextLength() >= limit) FocusField(1002);
}

void CTivLoginDlg::OnPasswordChange() {
  if (!m_bHandlersActive) return;
  if (m_editPassword.GetWindowTextLength() >= kPasswordLimit) GotoDlgCtrl(&m_btnOK);
}

void CTivLoginDlg::UpdateCapsTip(int nID) {
  if (!m_tip.GetSafeHwnd()) return;
  const BOOL caps = (::GetKeyState(VK_CAPITAL) & 1) != 0;
  const int field = caps ? nID : 0;
  if (field == m_nTipField) return;
  m_nTipField = field;
  m_tip.Activate(field != 0);
}

BOOL CTivLoginDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE) {
    const HWND h = pMsg->hwnd;
    UpdateCapsTip(h == m_editUserID.GetSafeHwnd() ? 1001 : h == m_editPassword.GetSafeHwnd() ? 1002 : 0);
  }
  if (m_tip.GetSafeHwnd() && m_nTipField) m_tip.RelayEvent(pMsg);
  if (pMsg->message == WM_KEYDOWN && IsIdle() && !m_bProgressView &&
      (pMsg->wParam == VK_TAB || pMsg->wParam == VK_RETURN)) {
    static constexpr int kOrder[] = {5625, 5627, 1001, 1002};
    const HWND focus = ::GetFocus();
    int at = -1;
    for (int i = 0; i < 4; ++i) {
      HWND h = ::GetDlgItem(GetSafeHwnd(), kOrder[i]);
      if (h && (focus == h || ::IsChild(h, focus))) at = i;
    }
    if (at >= 0) {
      // A dropped list takes its own keys.
      const bool dropped = at < 2 && ::SendMessage(::GetDlgItem(GetSafeHwnd(), kOrder[at]), CB_GETDROPPEDSTATE, 0, 0);
      if (!dropped) {
        if (pMsg->wParam == VK_RETURN) {
          if (at == 3)
            OnOK();
          else
            FocusField(kOrder[at + 1]);
        } else {
          const bool back = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
          FocusField(kOrder[(at + (back ? 3 : 1)) % 4]);
        }
        return TRUE;
      }
    }
  }
  return CRGNDlg::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------------------
// Settings of the check box, the radio buttons and the links.

void CTivLoginDlg::OnKeepId() {
  const BOOL checked = IsDlgButtonChecked(5596) == BST_CHECKED;
  if (checked) Message(61408, MB_OK | MB_ICONINFORMATION);
  m_bKeepId = checked;
  ::WritePrivateProfileString("HOSTSET", "IdSave", checked ? "1" : "0", HOSTSET_FILE);
}

void CTivLoginDlg::OnProviderTelecom() { ::WritePrivateProfileString("HOSTSET", "NetworkProvide", "0", HOSTSET_FILE); }

void CTivLoginDlg::OnProviderUnicom() { ::WritePrivateProfileString("HOSTSET", "NetworkProvide", "1", HOSTSET_FILE); }

void CTivLoginDlg::OnHomePage() {
  char value[261] = {};
  ::GetPrivateProfileString("HomePage", "TIV", "0", value, sizeof value, LauncherString(61333));
  OpenLinkAddress(value, GetSafeHwnd());
}

void CTivLoginDlg::OnCfmmcPage() {
  char value[261] = {};
  ::GetPrivateProfileString("HomePage", "CFMMC", "0", value, sizeof value, LauncherString(61333));
  OpenLinkAddress(value, GetSafeHwnd());
}

// ---------------------------------------------------------------------------------------
// Enabling.

LRESULT CTivLoginDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateControls();
  return 0;
}

void CTivLoginDlg::UpdateControls() {
  const BOOL idle = IsIdle();
  auto enable = [this](int nID, BOOL b) {
    if (CWnd* p = GetDlgItem(nID))
      if (bool(p->IsWindowEnabled()) != bool(b)) p->EnableWindow(b);
  };
  enable(IDOK, idle && !m_bProgressView);
  enable(5596, idle);
  enable(5623, idle);
  enable(5624, idle);
  const int image = idle ? 4690 : 4688;
  if (image != m_nCancelImage) {
    m_nCancelImage = image;
    m_btnCancel.SetBitmapsByCount(UINT(image), 3, 0);
  }
}

// ---------------------------------------------------------------------------------------
// Sign-in.

BOOL CTivLoginDlg::ValidateSignIn() {
  const int sel = m_cbBroker.GetCurSel();
  if (sel < 0 || size_t(m_cbBroker.GetItemData(sel)) >= m_brokers.size()) {
    Message(57346, MB_OK | MB_ICONERROR);
    FocusField(5625);
    return FALSE;
  }
  const BROKER_ENTRY& broker = m_brokers[size_t(m_cbBroker.GetItemData(sel))];
  const int zone = m_cbZone.GetCurSel();
  const int nSubZone = zone >= 0 && size_t(zone) < m_zones.size() ? m_zones[size_t(zone)].nNumber : 0;
  m_servers = BuildServerList(broker.strSiteName, LocalAddressLastOctet());

  CString id = m_editUserID.GetUserID();
  if (id.IsEmpty() || id.Find(' ') >= 0) {
    Message(57350, MB_OK | MB_ICONERROR);
    FocusField(1001);
    return FALSE;
  }
  CString pw;
  m_editPassword.GetWindowText(pw);
  if (pw.IsEmpty()) {
    Message(57351, MB_OK | MB_ICONERROR);
    FocusField(1002);
    return FALSE;
  }
  id.Trim();
  pw.Trim();
  m_strUserID = id;
  Wipe(m_strPassword);
  m_strPassword = pw;
  Wipe(pw);

  Wipe(m_request.strPassword);
  m_request = SIGNIN_REQUEST();
  m_request.strUserID = m_strUserID;
  m_request.strPassword = m_strPassword;
  m_request.cLanguage = m_pHost ? m_pHost->GetLanguageLetter() : 'C';
  m_request.broker = broker;
  m_request.cApiKind = GetApiKindLetter(broker.strSiteName);
  m_request.nSubZone = nSubZone;
  return TRUE;
}

void CTivLoginDlg::OnOK() {
  if (!IsIdle() || m_bProgressView) return;
  KillTimer(kAutoSignInTimer);
  if (m_bFirstOk) {
    if (m_pHost) m_pHost->ClearReconnectMark();
  } else {
    m_bFirstOk = TRUE;
  }
  SetStatusText(CString());
  if (!ValidateSignIn()) return;
  m_nNextServer = 0;
  m_strHost.Empty();
  m_strServerName.Empty();
  ConnectNextServer(TRUE);
  UpdateControls();
}

BOOL CTivLoginDlg::ConnectNextServer(BOOL bFromOk) {
  CloseLink();
  SERVER_ENTRY server = TakeNextServer(m_servers, m_nNextServer);
  m_strHost = server.strHost;
  m_strServerName = server.strName;
  if (server.strHost.GetLength() < 7) {
    if (bFromOk) Message(57352, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  m_pSession = std::make_unique<CUpdateSession>(this);
  m_pSession->SetConnectTimeout(0);
  // The dialog's own finish timer ends the wait first.
  m_pSession->SetFinishTimeout(kWaitMs * 6);
  SetStatusText(StatusString(57353));
  KillTimer(kConnectTimer);
  SetTimer(kConnectTimer, kWaitMs, nullptr);
  const BOOL started = m_pSession->Start(server, m_request);
  const HWND h = m_pSession->GetWindow();
  if (h) {
    ::SetProp(h, kSessionProp, reinterpret_cast<HANDLE>(this));
    m_pfnSessionProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CTivLoginDlg::SessionProc)));
  }
  m_bConnecting = TRUE;
  // A connect refused at once (or a TLS set-up that fails) counts as a failed connect;
  // a socket that cannot be made at all is caught by the connect timer.
  if (!started && h) ::PostMessage(h, WM_TIV_UPDATE_STATUS, WPARAM(UPDATE_STATUS_CONNECT_FAILED), 0);
  return TRUE;
}

// The session's window hands the link's replies and status changes to the dialog.
LRESULT CALLBACK CTivLoginDlg::SessionProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CTivLoginDlg*>(::GetProp(hWnd, kSessionProp));
  WNDPROC base = self ? self->m_pfnSessionProc : nullptr;
  if (!self || !base) return ::DefWindowProc(hWnd, msg, wParam, lParam);
  const bool current = self->m_pSession && self->m_pSession->GetWindow() == hWnd;
  if (current && (msg == WM_TIV_UPDATE_REPLY || msg == WM_TIV_UPDATE_STATUS)) {
    ++self->m_nInSession;
    LRESULT r = self->SendMessage(msg, wParam, lParam);
    // The last call of a retired session to return frees it; reaping never re-posts itself,
    // so nothing spins while a message box opened inside a call is up.
    if (--self->m_nInSession == 0 && !self->m_retired.empty()) self->PostMessage(kReapMessage);
    return r;
  }
  if (msg == WM_NCDESTROY) ::RemoveProp(hWnd, kSessionProp);
  return ::CallWindowProc(base, hWnd, msg, wParam, lParam);
}

void CTivLoginDlg::CloseLink() {
  m_bConnecting = FALSE;
  m_bConnected = FALSE;
  if (!m_pSession) return;
  if (m_nInSession > 0) {
    // A call of this session is still running: free it afterwards.
    m_retired.push_back(std::move(m_pSession));
    PostMessage(kReapMessage);
  } else {
    m_pSession.reset();
  }
}

LRESULT CTivLoginDlg::OnReapSessions(WPARAM, LPARAM) {
  if (m_nInSession == 0) m_retired.clear();
  return 0;
}

void CTivLoginDlg::EndAutoAttempt() {
  if (!m_bAuto) return;
  // The reason an unattended run gives up is the status line's text, if any.
  const CString status = GetStatusText();
  if (!status.IsEmpty()) {
    std::fprintf(stderr, "launcher: %s\n", LPCSTR(status));
    std::fflush(stderr);
  }
  PostMessage(WM_TIV_LAUNCHER_CANCEL);
}

LRESULT CTivLoginDlg::OnUpdateStatus(WPARAM wParam, LPARAM lParam) {
  if (!m_pSession) return 0;
  m_bConnecting = FALSE;
  const int status = int(wParam);
  m_pSession->OnStatus(wParam, lParam);
  switch (status) {
    case UPDATE_STATUS_GREETED:
      KillTimer(kConnectTimer);
      m_bConnected = m_pSession->GetState() == CUpdateSession::SigningIn;
      if (!m_bConnected) {
        CloseLink();
        SetStatusText(StatusString(57359));
        EndAutoAttempt();
      }
      break;
    case UPDATE_STATUS_CLOSED:
      KillTimer(kFinishTimer);
      KillTimer(kConnectTimer);
      m_bFinishTimer = FALSE;
      CloseLink();
      SetStatusText(CString());
      Message(57359, MB_OK | MB_ICONERROR);
      if (m_bProgressView) ShowSignInView();
      break;
    case UPDATE_STATUS_CONNECT_FAILED:
    case UPDATE_STATUS_NO_MEMORY:
      if (m_nNextServer < m_servers.size()) {
        KillTimer(kConnectTimer);
        if (ConnectNextServer(FALSE)) break;
      }
      CloseLink();
      if (status == UPDATE_STATUS_CONNECT_FAILED) {
        SetStatusText(StatusString(57354));
      } else {
        CString text = StatusString(57380), code;
        code.Format("%d", int(lParam));
        text.Replace("%1", code);
        SetStatusText(text);
      }
      KillTimer(kConnectTimer);
      EndAutoAttempt();
      break;
    default:
      break;
  }
  UpdateControls();
  return 0;
}

LRESULT CTivLoginDlg::OnUpdateReply(WPARAM wParam, LPARAM lParam) {
  const auto* reply = reinterpret_cast<const UPDATE_REPLY*>(lParam);
  if (!reply || !m_pSession) return 0;
  const int kind = reply->nKind;
  // A finish answer counts only while its timer runs.
  if (kind == UPD_FINISH && !m_bFinishTimer) return 0;
  const CUpdateSession::State before = m_pSession->GetState();
  const BOOL error = reply->nErrorFlag != 0;
  if (error && kind == UPD_LOGIN) m_bQuietStatus = TRUE;
  m_pSession->OnReply(wParam, reply);
  m_bQuietStatus = FALSE;
  const CUpdateSession::State after = m_pSession->GetState();

  switch (kind) {
    case UPD_LOGIN:
      if (error) {
        CString text(std::string(reinterpret_cast<const char*>(reply->Data()), size_t(wParam)).c_str());
        CloseLink();
        SetStatusText(CString());
        MessageBox(text, nullptr, MB_OK | MB_ICONERROR);
      } else if (before == CUpdateSession::SigningIn && after == CUpdateSession::Updating) {
        std::string block = m_pSession->GetHandOverBlock();
        const LONG key = ScrambleHandOverBlock(block);
        if (m_pHost) m_pHost->SetHandOver(block, key);
        std::fill(block.begin(), block.end(), '\0');
        ExchangeSavedId(TRUE);
        SetStatusText(CString());
      }
      break;
    case UPD_FILES_DONE:
      if (error) {
        // The server's text stays in the status line.
        m_bQuietStatus = TRUE;
        m_pSession->Files().ReportUpdateError(true);
        m_bQuietStatus = FALSE;
        CloseLink();
        EndAutoAttempt();
      } else if (after == CUpdateSession::Finishing) {
        m_bFinishTimer = SetTimer(kFinishTimer, kWaitMs, nullptr) != 0;
      }
      break;
    case UPD_FINISH:
      KillTimer(kFinishTimer);
      m_bFinishTimer = FALSE;
      if (m_bProgressView) ShowSignInView();
      if (error) {
        CloseLink();
        EndAutoAttempt();
      } else if (after == CUpdateSession::Finished) {
        const BOOL bUpdate = m_pSession->Files().GetUpdateFlag();
        const BOOL bLanguage = m_pSession->Files().GetLanguageFlag();
        CloseLink();
        if (m_pHost) m_pHost->SetSignInResult(m_strUserID, m_strPassword, bUpdate, bLanguage);
        m_bEnded = TRUE;
        EndDialog(IDOK);
      }
      break;
    default:
      if (after == CUpdateSession::Failed && before != CUpdateSession::Failed) {
        // A file error (already shown) or a server's error text: the update is over.
        if (error) {
          m_bQuietStatus = TRUE;
          m_pSession->Files().ReportUpdateError(true);
          m_bQuietStatus = FALSE;
        }
        CloseLink();
        if (m_bProgressView) ShowSignInView();
        EndAutoAttempt();
      }
      break;
  }
  UpdateControls();
  return 0;
}

void CTivLoginDlg::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kConnectTimer:
      CloseLink();
      KillTimer(kConnectTimer);
      if (m_nNextServer < m_servers.size() && ConnectNextServer(FALSE)) break;
      SetStatusText(StatusString(57354));
      GotoDlgCtrl(&m_btnOK);
      EndAutoAttempt();
      break;
    case kFinishTimer:
      CloseLink();
      KillTimer(kFinishTimer);
      m_bFinishTimer = FALSE;
      SetStatusText(StatusString(57381));
      if (m_bProgressView) ShowSignInView();
      GotoDlgCtrl(&m_btnOK);
      EndAutoAttempt();
      break;
    case kAutoSignInTimer:
      KillTimer(kAutoSignInTimer);
      OnOK();
      break;
    default:
      CRGNDlg::OnTimer(nIDEvent);
      return;
  }
  UpdateControls();
}

// ---------------------------------------------------------------------------------------
// Cancel and stop.

void CTivLoginDlg::OnCancel() {
  if (m_bProgressView) {
    OnStop();
    return;
  }
  KillTimer(kAutoSignInTimer);
  if (!IsIdle()) {
    SetStatusText(CString());
    KillTimer(kConnectTimer);
    CloseLink();
  }
  m_bEnded = TRUE;
  EndDialog(IDCANCEL);
}

void CTivLoginDlg::OnStop() {
  KillTimer(kFinishTimer);
  m_bFinishTimer = FALSE;
  if (m_pSession) {
    const CUpdateSession::State s = m_pSession->GetState();
    if (s == CUpdateSession::Updating || s == CUpdateSession::Finishing)
      m_pSession->Cancel();  // UPD_CANCEL, then the partial file is removed
    else
      m_pSession->Files().ReportUpdateError(false);
  }
  CloseLink();
  m_bEnded = TRUE;
  EndDialog(IDCANCEL);
}

LRESULT CTivLoginDlg::OnLauncherCancel(WPARAM, LPARAM) {
  // Several requests may be queued; the first ends the dialog.
  if (m_bEnded) return 0;
  OnCancel();
  return 0;
}

void CTivLoginDlg::OnDestroy() {
  KillTimer(kConnectTimer);
  KillTimer(kFinishTimer);
  KillTimer(kAutoSignInTimer);
  m_bFinishTimer = FALSE;
  m_nInSession = 0;
  m_pSession.reset();
  m_retired.clear();
  m_brokers.clear();
  m_zones.clear();
  Wipe(m_strPassword);
  Wipe(m_request.strPassword);
  if (m_editPassword.GetSafeHwnd()) m_editPassword.SetWindowText("");
  CRGNDlg::OnDestroy();
  m_fontSmall.DeleteObject();
  m_fontBold.DeleteObject();
  for (HBITMAP h : m_labelBitmaps) ::DeleteObject(h);
  m_labelBitmaps.clear();
}

// ---------------------------------------------------------------------------------------
// Drawing and the views.

void CTivLoginDlg::OnPaint() {
  CPaintDC dc(this);
  if (!m_bmpBack.GetSafeHandle()) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&m_bmpBack);
  BITMAP bm{};
  m_bmpBack.GetBitmap(&bm);
  dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(old);
}

HBRUSH CTivLoginDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The check box, the radio buttons and the label pictures stand on white.
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  bool white = id == 5596 || id == 5623 || id == 5624;
  for (const auto& l : kLabels) white = white || id == l.nID;
  if (white && m_brWhite.GetSafeHandle()) {
    pDC->SetBkColor(kWhite);
    pDC->SetTextColor(kBlack);
    return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
  }
  return CRGNDlg::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CTivLoginDlg::RepaintAll() {
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// A caption draws only its text: the picture under it is drawn first, while the dialog
// does not clip it out.
void CTivLoginDlg::SetCaptionOnPicture(CGradientTransparentStatic& st, const CString& text) {
  if (!st.GetSafeHwnd()) return;
  if (st.IsWindowVisible()) {
    CRect rc;
    st.GetWindowRect(&rc);
    ScreenToClient(&rc);
    st.ModifyStyle(WS_VISIBLE, 0);
    RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    st.ModifyStyle(0, WS_VISIBLE);
  }
  st.SetCaption(text);
}

void CTivLoginDlg::ShowProgressView() {
  if (m_bProgressView) return;
  m_bProgressView = TRUE;
  for (int id : kSignInControls)
    if (CWnd* p = GetDlgItem(id)) p->ShowWindow(SW_HIDE);
  // The picture is drawn anew before the captions that stand on it appear.
  RepaintAll();
  for (int id : kProgressControls)
    if (CWnd* p = GetDlgItem(id)) p->ShowWindow(SW_SHOW);
  UpdateControls();
}

void CTivLoginDlg::ShowSignInView() {
  if (!m_bProgressView) return;
  m_bProgressView = FALSE;
  for (int id : kProgressControls)
    if (CWnd* p = GetDlgItem(id)) p->ShowWindow(SW_HIDE);
  RepaintAll();
  for (int id : kSignInControls)
    if (CWnd* p = GetDlgItem(id)) p->ShowWindow(SW_SHOW);
  UpdateControls();
}

void CTivLoginDlg::SetFilesProgress(const CString& label, int percent) {
  SetCaptionOnPicture(m_stFilesCount, label);
  if (percent < 0) return;
  m_progFiles.SetPos(percent);
  CString text;
  text.Format("%d %%", percent);
  m_stFilesPercent.SetWindowText(text);
}

void CTivLoginDlg::SetBlockProgress(int percent) {
  m_progBlocks.SetPos(percent);
  CString text;
  text.Format("%d %%", percent);
  m_stBlocksPercent.SetWindowText(text);
}

void CTivLoginDlg::SetFileInfo(const CString& displayName, const CString& sizeText) {
  SetCaptionOnPicture(m_stFileName, displayName);
  SetCaptionOnPicture(m_stFileSize, sizeText);
}

void CTivLoginDlg::SetStatusText(const CString& text) {
  if (m_bQuietStatus) return;
  m_strStatus = text;
  if (m_editStatus.GetSafeHwnd()) m_editStatus.SetFlowText(text);
}

void CTivLoginDlg::ShowMessage(const CString& text) { MessageBox(text, nullptr, MB_OK | MB_ICONINFORMATION); }
