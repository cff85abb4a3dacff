// The base settings page and the reconnection consent.
#include "bars/settings/pages/base_page.h"

#include <cstdio>
#include <cstdlib>

#include "bars/toolbar/screen_search_dialogs.h"
#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/screenmsg.h"
#include "platform/detail/paths.h"
#include "platform/mmsystem.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kWarningRowHeight = 19;
constexpr char kSoundFilter[] = "Wave File(*.wav)|*.wav||";

// The menu record of a screen number, looked up by its first four characters of "%04d".
MAINMENU* ScreenRecord(int nScreen) {
  CString number;
  number.Format("%04d", nScreen);
  return CMainMenuMan::GetMenuRecordbyID((LPCSTR)number.Left(4));
}

CString RecordName(const MAINMENU* pMenu) {
  CString name(pMenu->title, sizeof(pMenu->title));
  const int nul = name.Find('\0');
  if (nul >= 0) name = name.Left(nul);
  name.Trim(' ');
  return name;
}

}  // namespace

int TimeOfDayNumber(int nHour, int nMinute, int nSecond) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d%02d%02d", nHour, nMinute, nSecond);
  return (int)atol(text);
}

void SplitTimeOfDay(int nNumber, int& nHour, int& nMinute, int& nSecond) {
  nHour = nNumber / 10000;
  nMinute = (nNumber % 10000) / 100;
  nSecond = nNumber % 100;
}

// ---------------------------------------------------------------------------------------
// The consent.

void CReLoginWarningGrid::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetTH_NumberRows(0);
  SetTH_Height(0);
  SetSH_NumberCols(0);
  SetSH_Width(0);
  SetDefRowHeight(kWarningRowHeight);
  InitialGrid(kReLoginWarningRows, -10);
  SetNumberCols(1, 1);
  SetVirtualFill(0);
  CString text;
  text.LoadString(kReLoginWarningString);
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  for (LONG r = 0; r < kReLoginWarningRows; ++r) {
    FillText(0, r, ConvertStringTable(text, (int)r), UG_ALIGNLEFT | UG_ALIGNVCENTER, data.clrTextSteady);
    QuickSetHBackColor(0, r, data.clrScreenBack);
  }
  LONG width = 10000;
  ResizeColumn(1, &width, 0, 0);
}

CReLoginDlg::CReLoginDlg(CWnd* pParent) : CDialog(kReLoginDialog, pParent) {}

BOOL CReLoginDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_grid.AttachGrid(this, kReLoginGridArea)) m_grid.BringWindowToTop();
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The page.

IMPLEMENT_DYNCREATE(CSetupBase, CFormWnd)

BEGIN_MESSAGE_MAP(CSetupBase, CFormWnd)
  ON_WM_CREATE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_COPY, &CSetupBase::OnCopyPicked)
END_MESSAGE_MAP()

CSetupBase::CSetupBase() : CFormWnd(kSetupBaseForm) { SetDialogColor(); }

CSetupBase::~CSetupBase() = default;

void CSetupBase::DoDataExchange(CDataExchange* pDX) {
  CFormWnd::DoDataExchange(pDX);
  DDX_Control(pDX, kBaseLockSpin, m_spin);
  DDX_Control(pDX, kBaseReLoginStart, m_startPicker);
  DDX_Control(pDX, kBaseReLoginEnd, m_endPicker);
}

int CSetupBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFormWnd::OnCreate(lpCreateStruct) == -1) return -1;
  return 0;
}

void CSetupBase::OnInitialUpdate() {
  CFormWnd::OnInitialUpdate();
  if (m_spin.GetSafeHwnd() != nullptr) {
    m_spin.SetRange32(0, 99);
    if (CWnd* pEdit = GetDlgItem(kBaseLockMinutes)) m_spin.SetBuddy(pEdit);
  }
  if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(kBaseLockMinutes))) pEdit->SetLimitText(2);
  for (CDateTimeCtrl* pPicker : {&m_startPicker, &m_endPicker})
    if (pPicker->GetSafeHwnd() != nullptr) pPicker->SetFormat("HH:mm:ss");
}

BOOL CSetupBase::IsChecked(UINT nID) const {
  CWnd* pWnd = GetDlgItem(nID);
  return pWnd != nullptr && pWnd->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CSetupBase::SetCheck(UINT nID, BOOL bCheck) {
  if (CWnd* pWnd = GetDlgItem(nID)) pWnd->SendMessage(BM_SETCHECK, bCheck ? BST_CHECKED : BST_UNCHECKED, 0);
}

void CSetupBase::FollowUserScreen() {
  const BOOL bOn = IsChecked(kBaseUserScreen);
  for (UINT nID : {kBaseScreenName, kBaseFindScreen})
    if (CWnd* pWnd = GetDlgItem(nID)) pWnd->EnableWindow(bOn);
}

void CSetupBase::FollowAlwaysScreen() {
  const BOOL bOn = IsChecked(kBaseAlwaysScreen);
  for (UINT nID : {kBaseUserScreen, kBaseSeriesfeed})
    if (CWnd* pWnd = GetDlgItem(nID)) pWnd->EnableWindow(bOn);
  if (bOn) {
    FollowUserScreen();
  } else {
    for (UINT nID : {kBaseScreenName, kBaseFindScreen})
      if (CWnd* pWnd = GetDlgItem(nID)) pWnd->EnableWindow(FALSE);
  }
}

void CSetupBase::CheckReconnectButtons() {
  for (int k = 0; k < 3; ++k) SetCheck(kBaseCloseOnLoss + k, k == m_nReconnectMode);
}

void CSetupBase::EnablePickers() {
  const BOOL bOn = IsChecked(kBaseReconnect);
  for (CDateTimeCtrl* pPicker : {&m_startPicker, &m_endPicker})
    if (pPicker->GetSafeHwnd() != nullptr) pPicker->EnableWindow(bOn);
}

void CSetupBase::ShowSoundName() { SetDlgItemText(kBaseSoundPath, "..\\" + GetFileNameFromPath(m_strSoundPath)); }

void CSetupBase::ShowScreenName(int nScreen) {
  if (MAINMENU* pMenu = ScreenRecord(nScreen)) SetDlgItemText(kBaseScreenName, RecordName(pMenu));
}

void CSetupBase::ApplyRecord(const SETUP_INFO* pInfo) {
  if (pInfo == nullptr || GetSafeHwnd() == nullptr) return;
  SetCheck(kBaseShowLastScreen, pInfo->ShowLastScreen);
  SetCheck(kBaseAlwaysScreen, pInfo->AlwaysScreen);
  SetCheck(kBaseUserScreen, pInfo->ShowUserScreen);
  SetCheck(kBaseSeriesfeed, pInfo->UseSeriesfeed);
  FollowUserScreen();
  SetCheck(kBaseTrayIcon, pInfo->ShowTrayICon);
  SetCheck(kBaseTraySignal, pInfo->ShowTraySignal);
  SetCheck(kBaseAlertNotice, pInfo->TopmostAlertNotice);
  SetCheck(kBaseErrorMsg, pInfo->ShowErrorMsg);
  SetCheck(kBaseServerTime, pInfo->UseServerTime);
  SetCheck(kBaseFirstTick, pInfo->FirstTickDelay);
  SetCheck(kBaseNetSound, pInfo->UseNetErrorSnd);
  SetCheck(kBaseNetTopmost, pInfo->TopmostNetErrorMsg);
  SetCheck(kBaseStrikeUp, pInfo->StrikePriceSort == 0);
  SetCheck(kBaseStrikeDown, pInfo->StrikePriceSort != 0);

  m_nReconnectMode = pInfo->UseReLogin;
  CheckReconnectButtons();

  SetDlgItemInt(kBaseLockMinutes, (UINT)pInfo->SecTime, TRUE);

  m_strSoundPath = pInfo->NetErrorSndPath != nullptr ? pInfo->NetErrorSndPath : "";
  ShowSoundName();

  if (pInfo->UserDefineScreen != -1) {
    m_nChosenScreen = pInfo->UserDefineScreen;
    ShowScreenName(m_nChosenScreen);
  }

  const CTime today = CTime::GetCurrentTime();
  auto setPicker = [&](CDateTimeCtrl& picker, int nNumber) {
    if (picker.GetSafeHwnd() == nullptr) return;
    int h = 0, m = 0, s = 0;
    SplitTimeOfDay(nNumber, h, m, s);
    SYSTEMTIME st{};
    st.wYear = (WORD)today.GetYear();
    st.wMonth = (WORD)today.GetMonth();
    st.wDay = (WORD)today.GetDay();
    st.wHour = (WORD)h;
    st.wMinute = (WORD)m;
    st.wSecond = (WORD)s;
    picker.SetTime(&st);
  };
  setPicker(m_startPicker, pInfo->ReLoginStartTime_Number);
  setPicker(m_endPicker, pInfo->ReLoginEndTime_Number);

  UpdateData(TRUE);
  EnablePickers();
}

int CSetupBase::PickerNumber(CDateTimeCtrl& picker) {
  SYSTEMTIME st{};
  if (picker.GetSafeHwnd() == nullptr || picker.GetTime(&st) != GDT_VALID) {
    const CTime now = CTime::GetCurrentTime();
    return TimeOfDayNumber(now.GetHour(), now.GetMinute(), now.GetSecond());
  }
  return TimeOfDayNumber(st.wHour, st.wMinute, st.wSecond);
}

void CSetupBase::StoreSettings(SETUP_INFO* pInfo) {
  if (pInfo == nullptr || GetSafeHwnd() == nullptr) return;
  pInfo->ShowLastScreen = IsChecked(kBaseShowLastScreen);
  pInfo->AlwaysScreen = IsChecked(kBaseAlwaysScreen);
  pInfo->ShowUserScreen = IsChecked(kBaseUserScreen);
  pInfo->UseSeriesfeed = IsChecked(kBaseSeriesfeed);
  pInfo->ShowTrayICon = IsChecked(kBaseTrayIcon);
  pInfo->ShowTraySignal = IsChecked(kBaseTraySignal);
  pInfo->TopmostAlertNotice = IsChecked(kBaseAlertNotice);
  pInfo->ShowErrorMsg = IsChecked(kBaseErrorMsg);
  (void)IsChecked(kBaseServerTime);  // shown, never stored
  pInfo->UseServerTime = 0;
  pInfo->TopmostNetErrorMsg = IsChecked(kBaseNetTopmost);
  pInfo->UseNetErrorSnd = IsChecked(kBaseNetSound);
  pInfo->FirstTickDelay = IsChecked(kBaseFirstTick);
  CString minutes;
  GetDlgItemText(kBaseLockMinutes, minutes);
  pInfo->SecTime = (int)atol(minutes);
  SetSetupText(pInfo->NetErrorSndPath, m_strSoundPath);
  pInfo->UserDefineScreen = m_nChosenScreen;
  pInfo->ReLoginStartTime_Number = PickerNumber(m_startPicker);
  pInfo->ReLoginEndTime_Number = PickerNumber(m_endPicker);
  pInfo->UseReLogin = m_nReconnectMode;
  pInfo->StrikePriceSort = IsChecked(kBaseStrikeDown);
}

void CSetupBase::OnReconnectModeClicked(UINT nID) {
  const int nMode = (int)nID - (int)kBaseCloseOnLoss;
  if (nMode == m_nReconnectMode) return;
  if (nID == kBaseReconnect) {
    if (RunConsent() == IDCANCEL)
      CheckReconnectButtons();
    else
      m_nReconnectMode = 1;
  } else {
    m_nReconnectMode = nMode;
  }
  EnablePickers();
}

LRESULT CSetupBase::OnScreenPicked(WPARAM wParam, LPARAM) {
  const int nScreen = (int)wParam;
  if (MAINMENU* pMenu = ScreenRecord(nScreen)) {
    m_nChosenScreen = nScreen;
    SetDlgItemText(kBaseScreenName, RecordName(pMenu));
  }
  return 0;
}

LRESULT CSetupBase::OnCopyPicked(WPARAM wParam, LPARAM lParam) { return OnScreenPicked(wParam, lParam); }

CString CSetupBase::SoundFolder() const {
  CString path = m_strSoundPath;
  path.Replace('/', '\\');
  const int slash = path.ReverseFind('\\');
  if (slash < 0) return ".";
  if (slash == 0) return "\\";
  CString folder = path.Left(slash);
  if (folder.GetLength() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

void CSetupBase::ChooseSoundFile() {
  // The dialog opens in the sound's folder; the process's current directory is left
  // alone, as every relative path of the terminal depends on it.
  const std::string folder = platform::ResolvePath(SoundFolder());
  CFileDialog dlg(TRUE, "wav", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSoundFilter, this);
  dlg.m_ofn.lpstrInitialDir = folder.c_str();
  if (RunSoundDialog(dlg) == IDOK) {
    m_strSoundPath = dlg.GetPathName();
    ShowSoundName();
  }
}

INT_PTR CSetupBase::RunConsent() {
  CReLoginDlg dlg(this);
  return dlg.DoModal();
}

INT_PTR CSetupBase::RunSoundDialog(CFileDialog& dlg) { return dlg.DoModal(); }

INT_PTR CSetupBase::RunScreenPicker() {
  CScreenSearchButtonDlg dlg(this);
  return dlg.DoModal();
}

BOOL CSetupBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  if (lParam != 0 && nCode != BN_CLICKED) return CFormWnd::OnCommand(wParam, lParam);
  switch (nID) {
    case kBaseChooseSound:
      ChooseSoundFile();
      return TRUE;
    case kBasePlaySound:
      ::PlaySound(m_strSoundPath, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
      return TRUE;
    case kBaseFindScreen:
      RunScreenPicker();
      return TRUE;
    case kBaseUserScreen:
      FollowUserScreen();
      return TRUE;
    case kBaseAlwaysScreen:
      FollowAlwaysScreen();
      return TRUE;
    case kBaseCloseOnLoss:
    case kBaseReconnect:
    case kBaseKeepOnLoss:
      OnReconnectModeClicked(nID);
      return TRUE;
    case kBaseStrikeUp:
    case kBaseStrikeDown:
      ScreenMsgBox(0, kStrikeSortNoticeString, this, MB_OK | MB_ICONINFORMATION);
      return TRUE;
    default:
      return CFormWnd::OnCommand(wParam, lParam);
  }
}

void CSetupBase::OnSysColorChange() {
  CFormWnd::OnSysColorChange();
  Invalidate();
}

HBRUSH CSetupBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (pWnd == this || nCtlColor == CTLCOLOR_DLG) {
    pDC->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    return ::GetSysColorBrush(COLOR_BTNFACE);
  }
  return CFormWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}
