// The main frame's answers about accounts, the log-in block and the server data.
#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "core/mainframe/mainframe.h"
#include "platform/afxfile.h"

// Answers the main frame's messages about accounts, log-in state and session, and runs the account
// menu commands. Many handlers just cast the message parameters and pass them to m_MFData. Others
// give out the address of a frame member, so the caller reads live data and not a copy. Parameters
// carry raw pointers as integers, so sender and handler must agree on their types. The account
// manager requests meet in RunAccountManager, which loads the account table on demand before it
// opens the password dialog.
LRESULT CMainFrame::OnTivGetAccountTable(WPARAM, LPARAM) { return (LRESULT)&m_AccTable; }

// lParam packs two 16-bit numbers and the high word is passed first: 0x00020005 arrives as 2, then
// 5.
LRESULT CMainFrame::OnTivSetAccountList(WPARAM wParam, LPARAM lParam) {
  return m_MFData.SetAccountList(reinterpret_cast<const ACCOUNT_RECORD*>(wParam), (int)HIWORD(lParam),
                                 (int)LOWORD(lParam));
}

LRESULT CMainFrame::OnTivGetAccountsWithPassword(WPARAM wParam, LPARAM lParam) {
  m_MFData.GetAccountsWithPassword(wParam != 0, reinterpret_cast<CPtrArray*>(lParam));
  return 0;
}

LRESULT CMainFrame::OnTivCheckAccount(WPARAM wParam, LPARAM) {
  return (LRESULT)m_MFData.CheckAccount(reinterpret_cast<const char*>(wParam));
}

LRESULT CMainFrame::OnTivAddAccountDetail(WPARAM wParam, LPARAM) {
  m_MFData.AddAccountDetail(reinterpret_cast<const ACCOUNT_RECORD*>(wParam));
  return 0;
}

LRESULT CMainFrame::OnTivGetAccountPassword(WPARAM wParam, LPARAM lParam) {
  return m_MFData.GetAccountPassword(reinterpret_cast<char*>(wParam), reinterpret_cast<const char*>(lParam));
}

LRESULT CMainFrame::OnTivGetAccountName(WPARAM wParam, LPARAM lParam) {
  return m_MFData.GetAccountName(reinterpret_cast<char*>(wParam), reinterpret_cast<const char*>(lParam));
}

LRESULT CMainFrame::OnTivIsAccountMarked(WPARAM wParam, LPARAM) {
  return m_MFData.IsAccountMarked(reinterpret_cast<const char*>(wParam));
}

LRESULT CMainFrame::OnTivGetAccountString(WPARAM wParam, LPARAM lParam) {
  m_MFData.GetAccountString((unsigned)wParam, reinterpret_cast<char*>(lParam));
  return 0;
}

LRESULT CMainFrame::OnTivGetAccountInfo(WPARAM wParam, LPARAM lParam) {
  m_MFData.GetAccountInfo((unsigned)wParam, reinterpret_cast<char*>(lParam));
  return 0;
}

LRESULT CMainFrame::OnTivGetAccountRecord(WPARAM wParam, LPARAM) {
  return (LRESULT)m_MFData.GetAccountBroker(reinterpret_cast<const char*>(wParam));
}

// This handler and the next share one lookup and differ in its last argument. The key is in
// lParam, while most account messages here take theirs in wParam.
LRESULT CMainFrame::OnTivFindTableEntryA(WPARAM, LPARAM lParam) {
  return (LRESULT)m_MFData.FindProductField(reinterpret_cast<const char*>(lParam), false);
}

LRESULT CMainFrame::OnTivFindTableEntryB(WPARAM, LPARAM lParam) {
  return (LRESULT)m_MFData.FindProductField(reinterpret_cast<const char*>(lParam), true);
}

LRESULT CMainFrame::OnTivOpenAccountPasswordDlg(WPARAM wParam, LPARAM lParam) {
  // A nonzero wParam asks for the dialog only if the table holds more than one entry. Quote-only
  // log-ins are refused either way.
  if ((wParam != 0 && m_AccTable.nCount <= 1) || m_LoginInfo.cQuoteOnly == 'Y') return 0;
  CWnd* pOwner = lParam ? CWnd::FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
  return RunAccountPasswordDlg(pOwner, 1, 0);
}

LRESULT CMainFrame::OnTivOpenAccountManager(WPARAM wParam, LPARAM lParam) {
  CWnd* pOwner = wParam ? CWnd::FromHandle(reinterpret_cast<HWND>(wParam)) : nullptr;
  return RunAccountManager(pOwner, (int)lParam);
}

// Returns 0 when there is no file or the count check fails, -1 when the file cannot be opened or
// is bad, and otherwise the password dialog's answer.
int CMainFrame::RunAccountManager(CWnd* pOwner, int nBanner) {
  // A filled table is used as it is; the file is read just when the table is empty.
  if (m_AccTable.nCount < 1) {
    CFileException error;
    switch (m_MFData.LoadAccManagerFile(nullptr, &error)) {
      case ACCMANAGER_NO_FILE:
        return 0;
      case ACCMANAGER_OPEN_FAILED:
        // An open failure is the one load result reported to the user here; a bad file is passed
        // on as -1 without a box.
        error.ReportError();
        return -1;
      case ACCMANAGER_BAD:
        return -1;
      case ACCMANAGER_LOADED:
        break;
    }
  }
  // The table may hold at most nMultiCount + 1 entries. With nMultiCount = 3, a count of 4 passes
  // and 5 brings up the message.
  if (m_LoginInfo.nMultiCount >= m_AccTable.nCount - 1)
    return RunAccountPasswordDlg(pOwner ? pOwner : AfxGetMainWnd(), 0, nBanner);
  CString format, text;
  format.LoadString(60504);
  text.Format(format, (int)m_LoginInfo.nMultiCount);
  ScreenMsgBox(0, 0, this, MB_ICONERROR, text);
  return 0;
}

LRESULT CMainFrame::OnTivGetLoginInfo(WPARAM, LPARAM) { return (LRESULT)&m_LoginInfo; }

// 0 gives the whole log-in block, 1 its server part; other values give null, which the caller must
// expect.
LRESULT CMainFrame::OnTivGetSessionInfo(WPARAM wParam, LPARAM) {
  if (wParam == 0) return (LRESULT)&m_LoginInfo;
  if (wParam == 1) return (LRESULT)m_LoginInfo.ServerPart();
  return 0;
}

LRESULT CMainFrame::OnTivGetServerInfo(WPARAM, LPARAM) { return (LRESULT)m_LoginInfo.ServerPart(); }
// The cast to BYTE keeps a character above 127 from turning into a negative answer.
LRESULT CMainFrame::OnTivGetServerKind(WPARAM, LPARAM) { return (LRESULT)(BYTE)m_LoginInfo.cServerKind; }
LRESULT CMainFrame::OnTivIsSimulation(WPARAM, LPARAM) { return m_LoginInfo.cServerKind == 'S' ? 1 : 0; }
// The answer is the address of the flag, not its value, so the caller has to read through it. The
// two flag handlers below do the same.
LRESULT CMainFrame::OnTivGetConnectMode(WPARAM, LPARAM) { return (LRESULT)&m_LoginInfo.cQuoteOnly; }
LRESULT CMainFrame::OnTivGetSessionFlagA(WPARAM, LPARAM) { return (LRESULT)&m_LoginInfo.cOption; }
LRESULT CMainFrame::OnTivGetSessionFlagB(WPARAM, LPARAM) { return (LRESULT)&m_LoginInfo.cSysEdu; }

LRESULT CMainFrame::OnTivSetSessionFlagB(WPARAM, LPARAM lParam) {
  // Any value but 1 stores '0'. These are characters, so a plain test for zero would not tell them
  // apart.
  m_LoginInfo.cSysEdu = lParam == 1 ? '1' : '0';
  return 1;
}

LRESULT CMainFrame::OnTivGetSessionBlockA(WPARAM, LPARAM) { return (LRESULT)m_LoginInfo.szLevel; }
// The user password lies in the password store; without one the block's empty field.
LRESULT CMainFrame::OnTivGetSessionBlockB(WPARAM, LPARAM) {
  const char* p = passwordstore::Address(passwordstore::kUser);
  return (LRESULT)(p != nullptr ? p : m_LoginInfo.szPassword);
}
LRESULT CMainFrame::OnTivGetSiteKind(WPARAM, LPARAM) { return m_MFData.GetSiteKind(); }
LRESULT CMainFrame::OnTivGetUserBlock(WPARAM, LPARAM) { return (LRESULT)m_Session.userArea; }
// The answer is the character, so its number is 48, not 0.
LRESULT CMainFrame::OnTivGetModeCode(WPARAM, LPARAM) { return '0'; }
LRESULT CMainFrame::OnTivGetOrderSetting(WPARAM, LPARAM) { return m_Session.nOrderSetting; }

// Commands of the account menu.

void CMainFrame::OnCmdAccountManager() { RunAccountManager(nullptr, 0); }

void CMainFrame::OnCmdAccountPasswordSetup() {
  // Testing here gives the user a message for an empty table; RunAccountManager would try to load
  // the file instead.
  if (m_AccTable.nCount < 1) {
    ScreenMsgBox(0, 60039, this, MB_ICONINFORMATION);
    return;
  }
  RunAccountManager(nullptr, 1);
}

void CMainFrame::OnCmdAccountRegistration() {
  // Registration needs a multi-account log-in that is not quote-only; otherwise the command does
  // nothing.
  if (m_LoginInfo.cMultiMode != 'Y' || m_LoginInfo.cQuoteOnly == 'Y') return;
  OpenAccountRegistration();
}

LRESULT CMainFrame::OnTivRunCommand33034(WPARAM, LPARAM) {
  OnCmdAccountPasswordSetup();
  return 0;
}
