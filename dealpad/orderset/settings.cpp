// The files of the order settings, the static loaders and the writers of the built-in values.
#include "dealpad/orderset.h"

#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/profilebounds.h"
#include "basekit/window_messages.h"
#include "orderset/sectionnames.h"

namespace dealpad {

namespace {

constexpr SoundRow kSoundRows[kSoundRowCount] = {
    {521, 524, 527, 530, "MesuSound On", "MesuSound Path", ".\\data\\Sound\\mesu.wav"},
    {522, 525, 528, 10150, "MedoSound On", "MedoSound Path", ".\\data\\Sound\\medo.wav"},
    {523, 526, 529, 10151, "AcceptSound On", "AcceptSound Path", ".\\data\\Sound\\accept.wav"},
    {531, 532, 533, 534, "MesuExitSound On", "MesuExitSound Path", ".\\data\\Sound\\mesu.wav"},
    {535, 536, 537, 10152, "MedoExitSound On", "MedoExitSound Path", ".\\data\\Sound\\medo.wav"},
};

}  // namespace

CString OrderSetUserPath() { return GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini"; }
CString OrderSetDefaultPath() { return GetCurrentDirectoryA() + "\\SysFiles\\default\\OrderSet.ini"; }
CString LauncherIniPath() { return GetCurrentDirectoryA() + "\\SysFiles\\User\\launcher.ini"; }

CString FuoptSettingsPath() {
  static const char* const kPriceKeys[] = {"Medo Price", "Mesu Price", "Modify Price", "MedoExit Price",
                                           "MesuExit Price"};
  constexpr int kLastPriceKind = 13;  // the entries of string 62650
  // The damaged file and key last logged: a damaged file read again is not logged again.
  static CString s_strLogged;
  const CString strUser = OrderSetUserPath();
  const char* pszKey = nullptr;
  for (const char* key : kPriceKeys)
    if (!ProfileIntInBounds(strUser, setfile::kFuoptInfo, key, 0, kLastPriceKind)) {
      pszKey = key;
      break;
    }
  if (pszKey == nullptr) {
    s_strLogged.Empty();
    return strUser;
  }
  const CString strFactory = OrderSetDefaultPath();
  char probe[4] = {};
  const BOOL bFactory = ::GetPrivateProfileSection(setfile::kFuoptInfo, probe, sizeof probe, strFactory) > 0;
  const CString logged = strUser + "|" + pszKey;
  if (logged != s_strLogged) {
    s_strLogged = logged;
    CString line;
    if (bFactory)
      line.Format("settings: %s: [%s] %s is out of bounds; the factory copy %s is used", (LPCSTR)strUser,
                  setfile::kFuoptInfo, pszKey, (LPCSTR)strFactory);
    else
      line.Format("settings: %s: [%s] %s is out of bounds and there is no factory copy", (LPCSTR)strUser,
                  setfile::kFuoptInfo, pszKey);
    CWnd* pMain = AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr;
    if (pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd()))
      pMain->SendMessage(WM_TIV_WRITE_LOG, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(line)));
  }
  return bFactory ? strFactory : strUser;
}

void PrepareSettingsFolder(const CString& strFile) {
  if (IsExistFileName(strFile)) return;
  CString strFolder = strFile;
  strFolder.Replace('\\', '/');
  const int nSlash = strFolder.ReverseFind('/');
  if (nSlash > 0) MakeDirectory(strFolder.Left(nSlash));
}

CString MakeSoundFullPath(CString strPath) {
  if (strPath.Find(':') < 0 && !strPath.IsEmpty() && strPath[0] == '.')
    strPath = GetCurrentDirectoryA() + strPath.Mid(1);
  if (strPath.IsEmpty()) strPath = GetCurrentDirectoryA() + "/data/sound/";
  ConvertSlashToBackSlash(strPath);
  return strPath;
}

const SoundRow* SoundRows() { return kSoundRows; }

}  // namespace dealpad

int COrderSetupDlg::m_bCreate = 0;

void COrderSetupDlg::LoadParam(ORDERSET_STRUCT& set) {
  CProfile profile(".\\SysFiles\\user\\OrderSet.ini", dealpad::setfile::kOrderInfo);
  set.nPwSetup = profile.GetProfileIntA("PwSetup", 0);
  LoadCommonSetting(set.common);
  LoadFuoptSetting(set.fuopt);
}

void COrderSetupDlg::LoadCommonSetting(ORDERSET_COMMON& set) {
  CProfile profile(dealpad::OrderSetUserPath(), dealpad::setfile::kOrderInfo);
  set.nEnterWnd = profile.GetProfileIntA("EnterWnd", 1);
  set.nOrderNoticeViewWnd = profile.GetProfileIntA("OrderNoticeViewWnd", 1);
  set.nViewWndNoticeKind = profile.GetProfileIntA("ViewWndNoticeKind", 3);
  set.nViewWndPos = profile.GetProfileIntA("ViewWndPos", 3);
  set.nViewWndDelayTime = profile.GetProfileIntA("ViewWndDelayTime", 10);
  set.nOrderNoticeMesseger = profile.GetProfileIntA("OrderNoticeMesseger", 1);
  set.nMessengerNoticeKind = profile.GetProfileIntA("MessengerNoticeKind", 1);
  set.nOrderNoticeBtnBlink = profile.GetProfileIntA("OrderNoticeBtnBlink", 1);
  set.nBTNBlinkNoticeKind = profile.GetProfileIntA("BTNBlinkNoticeKind", 3);
  set.nViewKejaInfo = profile.GetProfileIntA("ViewKejaInfo", 1);
  set.nHedge = profile.GetProfileIntA("Hedge", 1);
}

void COrderSetupDlg::LoadFuoptSetting(ORDERSET_FUOPT& set) {
  CProfile profile(dealpad::FuoptSettingsPath(), dealpad::setfile::kFuoptInfo);
  set.nCursor = profile.GetProfileIntA("Cursor", 0);
  set.nKeepMemegubun = profile.GetProfileIntA("Keep Memegubun", 0);
  set.nKeepPrice = profile.GetProfileIntA("Keep Price", 0);
  set.nKeepVolumn = profile.GetProfileIntA("Keep Volumn", 0);
  set.nPriceVolSet = profile.GetProfileIntA("PriceVol Set", 0);
  set.nVolValue = profile.GetProfileLong("Vol Value", -1);
  set.nFutureLimitPrice = profile.GetProfileIntA("Future Limit Price", 0);
  set.nFutureLimitPriceValue = profile.GetProfileIntA("FUture Limit Price Value", 0);
  set.nFutureLimitVol = profile.GetProfileIntA("Future Limit Vol", 0);
  set.nFutureLimitVolValue = profile.GetProfileIntA("Future Limit Vol value", 0);
  set.nMedoPrice = profile.GetProfileIntA("Medo Price", 7);
  set.nMesuPrice = profile.GetProfileIntA("Mesu Price", 7);
  set.nMedoExitPrice = profile.GetProfileIntA("MedoExit Price", 7);
  set.nMesuExitPrice = profile.GetProfileIntA("MesuExit Price", 7);
  set.nModifyPrice = profile.GetProfileIntA("Modify Price", 7);
}

void COrderSetupDlg::LoadViewWndNoticeKind(int& nKind) {
  nKind = CProfile(dealpad::OrderSetUserPath(), dealpad::setfile::kOrderInfo).GetProfileIntA("ViewWndNoticeKind", 3);
}

void COrderSetupDlg::LoadViewWndPositioin(int& nPos) {
  nPos = CProfile(dealpad::OrderSetUserPath(), dealpad::setfile::kOrderInfo).GetProfileIntA("ViewWndPos", 3);
}

void COrderSetupDlg::WriteDefValue(CString strFile) {
  CProfile profile(strFile, dealpad::setfile::kOrderInfo);
  static const struct {
    const char* key;
    int value;
  } kValues[] = {{"EnterWnd", 1},           {"Tab Page", 0},           {"OrderNoticeViewWnd", 1},
                 {"ViewWndNoticeKind", 3},  {"ViewWndPos", 3},         {"ViewWndDelayTime", 10},
                 {"OrderNoticeMesseger", 1}, {"MessengerNoticeKind", 3}, {"OrderNoticeBtnBlink", 1},
                 {"BTNBlinkNoticeKind", 3}, {"ViewKejaInfo", 1},       {"Hedge", 1}};
  for (const auto& v : kValues) profile.WriteProfileInt(v.key, v.value);
}

void COrderSetupDlg::WriteFuoptDefValue(CString strFile) {
  CProfile profile(strFile, dealpad::setfile::kFuoptInfo);
  for (const char* key : {"Cursor", "Keep Memegubun", "Keep Price", "Keep Volumn", "PriceVol Set"})
    profile.WriteProfileInt(key, 0);
  profile.WriteProfileLong("Vol Value", 0);
  for (const char* key : {"Medo Price", "Mesu Price", "Modify Price", "MedoExit Price", "MesuExit Price"})
    profile.WriteProfileInt(key, 7);
  for (const char* key : {"Future Limit Price", "FUture Limit Price Value", "Future Limit Vol", "Future Limit Vol value"})
    profile.WriteProfileInt(key, 0);
}
