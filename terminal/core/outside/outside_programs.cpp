// Outside programs, web links and web notices of the main frame's menu commands.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "core/notices/web_notices.h"
#include "formulaui/composition.h"
#include "formulaui/execution.h"
#include "formwindow/outerhosts.h"
#include "plotwindows/chartscreen.h"
#include "platform/winprocess.h"

namespace {

const char kWebLinkFile[] = ".\\SysFiles\\Default\\WebLinkURL.ini";
const char kEditorProgram[] = "formulapad.exe";

// Says which program did not start and why; a start code of ShellExecute or WinExec (32 or
// below) or a system error code.
void TellStartFailure(CWnd* pOwner, LPCSTR lpszWhat, LPCSTR lpszProgram, UINT nCode) {
  CString reason;
  if (nCode == ERROR_FILE_NOT_FOUND || nCode == ERROR_PATH_NOT_FOUND)
    reason = "程序文件不存在";
  else
    reason.Format("错误代码 %u", nCode);
  CString text;
  text.Format("无法启动%s（%s）：%s。", lpszWhat, lpszProgram, reason.GetString());
  if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr)
    pOwner->MessageBox(text, nullptr, MB_OK | MB_ICONERROR);
  else
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

bool StartsWithNoCase(const char* s, const char* prefix) {
  for (; *prefix; ++s, ++prefix)
    if (*s == '\0' || (*s | 0x20) != (*prefix | 0x20)) return false;
  return true;
}

CString TrimmedAddress(LPCSTR psz) {
  CString s(psz != nullptr ? psz : "");
  s.Trim();
  return s;
}

}  // namespace

bool IsOpenableWebAddress(LPCSTR pszAddress) {
  const CString s = TrimmedAddress(pszAddress);
  const char* p = s;
  size_t skip = 0;
  if (StartsWithNoCase(p, "http://"))
    skip = 7;
  else if (StartsWithNoCase(p, "https://"))
    skip = 8;
  else
    return false;
  if ((size_t)s.GetLength() <= skip) return false;  // a scheme alone
  for (const char* q = p; *q; ++q) {
    const unsigned char c = (unsigned char)*q;
    if (c <= 0x20 || c == 0x7f || c == '"') return false;
  }
  return true;
}

BOOL OpenWebAddress(LPCSTR pszAddress, HWND hOwner) {
  if (!IsOpenableWebAddress(pszAddress)) return FALSE;
  const CString s = TrimmedAddress(pszAddress);
  // The address is the file argument alone: no verb, no parameters, no shell.
  return (INT_PTR)::ShellExecuteA(hOwner, nullptr, s, nullptr, nullptr, SW_SHOWDEFAULT) > 32;
}

CString CMainFrame::ReadWebLinkValue(LPCSTR lpszSection, LPCSTR lpszKey) {
  char value[261] = {};
  ::GetPrivateProfileStringA(lpszSection, lpszKey, "0", value, sizeof(value), kWebLinkFile);
  return CString(value);
}

BOOL CMainFrame::OpenWebLink(LPCSTR lpszSection, LPCSTR lpszKey) {
  return OpenWebAddress(ReadWebLinkValue(lpszSection, lpszKey), GetSafeHwnd());
}

void CMainFrame::OpenHomePage() { OpenWebLink("HomePage", "TIV"); }

CString CMainFrame::LoginUserId(BOOL bTrim) const {
  CString id(m_LoginInfo.szLoginID, (int)strnlen(m_LoginInfo.szLoginID, sizeof(m_LoginInfo.szLoginID)));
  if (bTrim) id.TrimRight();
  return id;
}

void CMainFrame::ShowWebNotice(LPCSTR lpszSection, UINT nTitleID, BOOL bSetText, const CString& strAddress) {
  auto* pNotice = new CNoticePopupWnd(lpszSection, 60738, (int)nTitleID, 0);
  if (!pNotice->CreateNoticeWnd(this, 0)) {
    delete pNotice;
    return;
  }
  if (bSetText) {
    CString title;
    title.LoadString(nTitleID);
    pNotice->SetWindowText(title);
  }
  pNotice->NavigateNotice(strAddress, TRUE);
}

void CMainFrame::RunFormulaEditor(CWnd* pParent) {
  // The system's running editor comes forward; only a missing one is started.
  if (HWND hEditor = CFormulaManager::FindFormulaEditor()) {
    if (::IsIconic(hEditor)) ::ShowWindow(hEditor, SW_RESTORE);
    ::SetForegroundWindow(hEditor);
  } else {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    CString folder(path);
    const int slash = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    folder = slash >= 0 ? folder.Left(slash) : CString(".");
    folder.TrimRight();
    const INT_PTR started = (INT_PTR)::ShellExecuteA(pParent != nullptr ? pParent->GetSafeHwnd() : nullptr, "Open",
                                                     kEditorProgram, nullptr, folder, SW_SHOWNORMAL);
    if (started <= 32) {
      TellStartFailure(pParent != nullptr ? pParent : this, "公式编辑器", kEditorProgram, (UINT)started);
      return;
    }
  }
  // A running editor gets the user id (at most 15 characters); never a password.
  _EDITOR_DATA record{};
  const CString id = LoginUserId(TRUE);
  std::memcpy(record.path, id.GetString(), std::min<size_t>(size_t(id.GetLength()), 15));
  CFormulaManager::SendEditorSetData(FORMULA_NOTICE_USER_ID, &record);
}

void CMainFrame::RegisterUserFunctionFolder() {
  CExecuteLang::AddUserfunctionFolder(CString(".") + CFormulaManager::GetFormulaPath(KIND_FUNCTION));
}

void CMainFrame::RunSeriesFeed(BOOL bTellFailure) {
  CFileStatus status;
  if (!CFile::GetStatus(".\\seriesfeed.exe", status)) {
    if (bTellFailure) TellStartFailure(this, "用户数据服务", "seriesfeed.exe", ERROR_FILE_NOT_FOUND);
    return;
  }
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  char cmd[] = ".\\seriesfeed.exe";
  if (::CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
  } else if (bTellFailure) {
    TellStartFailure(this, "用户数据服务", "seriesfeed.exe", ::GetLastError());
  }
}

void CMainFrame::RunAutomationStudio() {
  const UINT started = ::WinExec(".\\autostudio.exe RunTivSportMaker", SW_SHOW);
  if (started <= 31) TellStartFailure(this, "自动交易工作室", "autostudio.exe", started);
}

void CMainFrame::OpenCompositionManager() {
  CSystemCompositionManager dialog(LoginUserId(TRUE), "", this);
  dialog.DoModal();
}

void CMainFrame::RunOutsideProgram(UINT nID) {
  switch (nID) {
    case 64043:
      OpenSettlementWindow();
      break;
    case 64002:
      OpenWebLink("Language QnA");
      break;
    case 64003:
      OpenWebLink("Program QnA");
      break;
    case 64006:
      OpenWebLink("TivLanguage Help");
      break;
    case 64014:
      OpenWebLink("Program Help");
      break;
    case 64007:
      ShowWebNotice("LSBoard", 64007, FALSE, ReadWebLinkValue("LSBoard", "URL") + LoginUserId(FALSE));
      break;
    case 64009:
      ShowWebNotice("Commission", 64009, TRUE, ReadWebLinkValue("Commission", "URL"));
      break;
    case 64005: {
      // Only the first "%s" takes the user id; the value is never used as a format.
      CString address = ReadWebLinkValue("Notice", "URL");
      const int at = address.Find("%s");
      if (at >= 0) address = address.Left(at) + LoginUserId(TRUE) + address.Mid(at + 2);
      ShowWebNotice("Notice", 64005, FALSE, address);
      break;
    }
    case 64036:
    case 64037:
    case 64038: {
      char key[8];
      std::snprintf(key, sizeof(key), "URL%u", nID - 64036);
      ShowWebNotice("AutoTradeEdu", nID, TRUE, ReadWebLinkValue("AutoTradeEdu", key));
      break;
    }
    case 8143:
    case 64001:
      RunFormulaEditor(this);
      break;
    case 64013:
      RunSeriesFeed(TRUE);
      break;
    case 64041:
      RunAutomationStudio();
      break;
    case 64000:
      OpenCompositionManager();
      break;
    case 64010: {
      // The script dialog of form "0215", modal over the frame.
      CScriptDlg dialog(formwindow::kScriptDialogForm, 0, this);
      dialog.DoModal();
      break;
    }
    case 64032:
    case 64033:
    case 64034: {
      const int nKind = static_cast<int>(nID - 64032);
      plotwindows::CStratlabChart::CreateReportWnd(nKind, nullptr);
      if (nKind == 2) break;
      // The active strategy chart of the current station gives the report its default data.
      CDockStation* pStation = GetActiveDockStation();
      auto* pChart = pStation ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, pStation->GetActiveScreenBase()) : nullptr;
      if (pChart == nullptr || pChart->m_nScreenID != CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) break;
      const int nChartKind = pChart->GetChartKind();
      const bool bSimulation = nChartKind == kChartSimulation || nChartKind == kChartWorldSimulation;
      if (nKind == 0 && (bSimulation || nChartKind == kChartRealTime || nChartKind == kChartWorldStrategy))
        pChart->SetDefReportInfo(0);
      else if (nKind == 1 && bSimulation)
        pChart->SetDefReportInfo(1);
      break;
    }
    default:
      break;
  }
}
