// Copy-data requests of the automation studio and the other programs of the system.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "basekit/convert.h"
#include "dock.h"
#include "platform/detail/win.h"
#include "platform/msgsender.h"
#include "platform/winprocess.h"
#include "plotwindows/chartscreen.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"

namespace {

DWORD WindowProcess(HWND hWnd) {
  DWORD pid = 0;
  if (hWnd != nullptr && ::IsWindow(hWnd)) ::GetWindowThreadProcessId(hWnd, &pid);
  return pid;
}

void CopyText(char* dst, size_t room, const char* src, size_t srcMax) {
  const size_t n = std::min(strnlen(src, srcMax), room);
  std::memcpy(dst, src, n);
}

}  // namespace

BOOL ParseFormulaPropertyRequest(const COPYDATASTRUCT* pData, FORMULA_PROPERTY_REQUEST* pOut) {
  if (pData == nullptr || pData->lpData == nullptr || pOut == nullptr) return FALSE;
  const size_t size = pData->cbData;
  if (size <= sizeof(FORMULA_PROPERTY_HEAD)) return FALSE;
  const char* p = static_cast<const char*>(pData->lpData);
  const char* text = p + sizeof(FORMULA_PROPERTY_HEAD);
  if (std::memchr(text, 0, size - sizeof(FORMULA_PROPERTY_HEAD)) == nullptr) return FALSE;
  FORMULA_PROPERTY_HEAD head;
  std::memcpy(&head, p, sizeof(head));
  for (int i = 0; i < 3; ++i) pOut->nValue[i] = head.nValue[i];
  pOut->strCode = FieldText(head.szCode, sizeof(head.szCode), FieldTrim::WhiteSpace);
  pOut->strExchange = FieldText(head.szExchange, sizeof(head.szExchange), FieldTrim::WhiteSpace);
  pOut->strText = text;
  return TRUE;
}

std::vector<char> BuildAccountListReply(const KEJA_TABLE& table) {
  const int count = (table.pRecords != nullptr && table.nCount > 0) ? table.nCount : 0;
  std::vector<char> reply(5 + (size_t)count * kCopyDataBlock, 0);
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%04d", count);
  std::memcpy(reply.data(), digits, 4);
  for (int i = 0; i < count; ++i) {
    const KEJA_DETAIL& acc = table.pRecords[i];
    char* block = reply.data() + 4 + (size_t)i * kCopyDataBlock;
    CopyText(block, 80, acc.szAccName, sizeof(acc.szAccName));
    CopyText(block + 256, 15, acc.szAccNo, sizeof(acc.szAccNo));
    CString dashed(acc.szAccNo, (int)strnlen(acc.szAccNo, sizeof(acc.szAccNo)));
    InsertDash(dashed);
    CopyText(block + 512, 255, dashed, (size_t)dashed.GetLength());
    CopyText(block + 768, 10, acc.szBrokerID, sizeof(acc.szBrokerID));
  }
  return reply;
}

BOOL CMainFrame::IsTrustedCopyDataSender(HWND hSender) {
  const DWORD windowPid = WindowProcess(hSender);
  if (windowPid == 0) return FALSE;
  const DWORD self = ::GetCurrentProcessId();
  DWORD senderPid = ::GetMessageSenderProcessId();
  if (senderPid == 0) senderPid = self;  // a call within this thread
  // The same-user check is the window-slot service's: it delivers nothing else.
  return windowPid == senderPid && IsSystemProcess(senderPid);
}

HWND CMainFrame::FindStudioWindowFor(HWND hSender) {
  char cls[256] = {};
  ::GetPrivateProfileStringA("Config", "ScriptEditor", "", cls, sizeof(cls), ".\\autoengine.ini");
  if (cls[0] == '\0') return nullptr;
  HWND hStudio = ::FindWindowA(cls, nullptr);
  if (hStudio == nullptr || WindowProcess(hStudio) != WindowProcess(hSender)) return nullptr;
  return hStudio;
}

BOOL CMainFrame::SendAccountListReply(HWND hStudio) {
  const std::vector<char> reply = BuildAccountListReply(m_AccTable);
  COPYDATASTRUCT cds{COPYDATA_ACCOUNT_LIST, (DWORD)reply.size(), (PVOID)reply.data()};
  return (BOOL)::SendMessage(hStudio, WM_COPYDATA, 0, (LPARAM)&cds);
}

std::vector<char> BuildSymbolReply(const CODE_TABLE& code, const CString& strShortCode) {
  std::vector<char> reply(kCopyDataBlock, 0);
  char* block = reply.data();
  size_t name = strnlen(code.szName, sizeof(code.szName));
  while (name > 0 && code.szName[name - 1] == ' ') --name;
  std::memcpy(block, code.szName, name);
  std::memset(block + 256, ' ', sizeof(code.szCode) + sizeof(code.szExchangeId));
  CopyText(block + 256, sizeof(code.szCode), code.szCode, sizeof(code.szCode));
  CopyText(block + 256 + sizeof(code.szCode), sizeof(code.szExchangeId), code.szExchangeId, sizeof(code.szExchangeId));
  CopyText(block + 512, 255, strShortCode, (size_t)strShortCode.GetLength());
  CopyText(block + 768, sizeof(code.szExchangeId), code.szExchangeId, sizeof(code.szExchangeId));
  return reply;
}

// The studio's window belongs to another process and cannot own the dialog: this frame owns
// it and comes to the front with it; the studio comes back in front once it closes.
BOOL CMainFrame::SelectSymbolForStudio(HWND hStudio) {
  if (IsIconic()) ShowWindow(SW_RESTORE);
  SetForegroundWindow();
  platform::RequestScreenToFront();
  CJongMokSelectDlg dialog(this, 6, CPoint(0, 0));
  const INT_PTR answer = dialog.DoModal();
  if (::IsWindow(hStudio)) ::SetForegroundWindow(hStudio);
  if (answer != IDOK) return FALSE;
  CODE_TABLE* pCode = dialog.GetSelectedCodeTable();
  if (pCode == nullptr || !::IsWindow(hStudio)) return FALSE;
  const std::vector<char> reply = BuildSymbolReply(*pCode, CCodeTableMan::GetDisplayShortCode(pCode));
  COPYDATASTRUCT cds{COPYDATA_SELECT_SYMBOL, (DWORD)reply.size(), (PVOID)reply.data()};
  return (BOOL)::SendMessage(hStudio, WM_COPYDATA, 0, (LPARAM)&cds);
}

BOOL CMainFrame::ForwardToAutomationScreen(COPYDATASTRUCT* pData) {
  CScreenBase* pScreen = FindScreenByIdName("ID_SCREEN_TIVSPOT");
  if (pScreen != nullptr && ::IsWindow(pScreen->GetSafeHwnd()))
    pScreen->SendMessage(WM_COPYDATA, 0, (LPARAM)pData);
  return FALSE;
}

int CMainFrame::HandleCopyDataRequest(CWnd* pWnd, COPYDATASTRUCT* pData) {
  if (pData == nullptr) return FALSE;
  const HWND hSender = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
  switch (pData->dwData) {
    case COPYDATA_ACCOUNT_LIST: {
      if (!IsTrustedCopyDataSender(hSender)) return FALSE;
      HWND hStudio = FindStudioWindowFor(hSender);
      return hStudio != nullptr ? SendAccountListReply(hStudio) : FALSE;
    }
    case COPYDATA_AUTOMATION_SCREEN:
      if (!IsTrustedCopyDataSender(hSender) || pData->lpData == nullptr || pData->cbData == 0) return FALSE;
      return ForwardToAutomationScreen(pData);
    case COPYDATA_FORMULA_PROPERTY: {
      if (!IsTrustedCopyDataSender(hSender)) return FALSE;
      FORMULA_PROPERTY_REQUEST request;
      if (!ParseFormulaPropertyRequest(pData, &request)) return FALSE;
      HWND hStudio = FindStudioWindowFor(hSender);
      if (hStudio == nullptr) return FALSE;
      // The chart library's dialogs cannot be owned by the studio's window, which belongs to
      // another process: this frame owns them and comes to the front with them, and the
      // studio comes back in front once they close.
      if (IsIconic()) ShowWindow(SW_RESTORE);
      SetForegroundWindow();
      platform::RequestScreenToFront();
      plotwindows::FORMULA_PROPERTY_ASK ask;
      ask.hOwner = GetSafeHwnd();
      for (int i = 0; i < 3; ++i) ask.nValues[i] = request.nValue[i];
      ask.strUserId = FieldText(reinterpret_cast<const char*>(&m_LoginInfo), 15, FieldTrim::WhiteSpace);
      ask.strText = request.strText;
      const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(request.strCode, request.strExchange);
      const BOOL answered = plotwindows::CStratlabChart::GetFormulaProperty(ask, pCode) != 0;
      if (::IsWindow(hStudio)) ::SetForegroundWindow(hStudio);
      return answered;
    }
    case COPYDATA_SELECT_SYMBOL: {
      if (!IsTrustedCopyDataSender(hSender)) return FALSE;
      // The sender goes on at once; the dialog is modal here.
      ::ReplyMessage(1);
      HWND hStudio = FindStudioWindowFor(hSender);
      return hStudio != nullptr ? SelectSymbolForStudio(hStudio) : FALSE;
    }
    default:
      return FALSE;
  }
}
