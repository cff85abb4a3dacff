// Copy-data requests of the automation studio and the other programs of the system.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/mainframe/mainframe.h"
#include "basekit/convert.h"
#include "dock.h"
#include "platform/msgsender.h"
#include "platform/winprocess.h"
#include "plotwindows/chartscreen.h"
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
      plotwindows::FORMULA_PROPERTY_ASK ask;
      ask.hOwner = hStudio;
      for (int i = 0; i < 3; ++i) ask.nValues[i] = request.nValue[i];
      ask.strUserId = FieldText(reinterpret_cast<const char*>(&m_LoginInfo), 15, FieldTrim::WhiteSpace);
      ask.strText = request.strText;
      const CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(request.strCode, request.strExchange);
      return plotwindows::CStratlabChart::GetFormulaProperty(ask, pCode) != 0;
    }
    case COPYDATA_SELECT_SYMBOL:
      if (!IsTrustedCopyDataSender(hSender)) return FALSE;
      // The symbol selection dialog is not part of the build yet.
      ::ReplyMessage(1);
      return FALSE;
    default:
      return FALSE;
  }
}
