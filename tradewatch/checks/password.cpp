// The account-password check answered by the trade manager itself.
#include <cstring>

#include "basekit/passwordstore.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "tradewatch/ordercheck.h"
#include "widgetplus/accounts.h"

namespace ordercheck {

namespace {

bool SameAccount(const char* a, const char* b) {
  const void* na = std::memchr(a, 0, 15);
  const void* nb = std::memchr(b, 0, 15);
  size_t la = na ? static_cast<size_t>(static_cast<const char*>(na) - a) : 15;
  size_t lb = nb ? static_cast<size_t>(static_cast<const char*>(nb) - b) : 15;
  while (la > 0 && a[la - 1] == ' ') --la;
  while (lb > 0 && b[lb - 1] == ' ') --lb;
  return la > 0 && la == lb && std::memcmp(a, b, la) == 0;
}

}  // namespace

int CheckAccountPassword(ORDER_COMMONFRAME& frame, HWND hMain, const CString& strWrongText) {
  TRADE_NOTIFY_HEADER head;
  std::memset(&head, 0, sizeof head);
  head.nNoticeKind = orders::kNoticePasswordCheck;
  head.nReqWnd = frame.nReqWnd;
  BOOL match = FALSE;
  if (hMain != nullptr) {
    const auto* table = reinterpret_cast<const KEJA_TABLE*>(::SendMessage(hMain, WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
    for (int i = 0; table != nullptr && table->pRecords != nullptr && i < table->nCount && !match; ++i) {
      const KEJA_DETAIL& r = table->pRecords[i];
      if (!SameAccount(r.szAccNo, frame.szAccountNo)) continue;
      // Compared where the password store keeps the account's password.
      passwordstore::With(passwordstore::AccountName(r.szAccNo), [&](const char* pStored, size_t) {
        match = PasswordMatches(pStored, static_cast<int>(passwordstore::kMaxChars), frame.szPassword,
                                sizeof frame.szPassword);
      });
    }
  }
  std::memset(frame.szPassword, ' ', sizeof frame.szPassword);
  const HWND hReq = gateway::IntToHandle(frame.nReqWnd);
  if (frame.nReqWnd == 0 || !::IsWindow(hReq)) return 3;
  if (match) {
    head.nResult = orders::kPasswordCorrect;
    ::SendMessage(hReq, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), 0);
  } else {
    head.nResult = orders::kPasswordWrong;
    head.nDataLen = strWrongText.GetLength();
    ::SendMessage(hReq, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head),
                  reinterpret_cast<LPARAM>(strWrongText.GetString()));
  }
  return 3;
}

}  // namespace ordercheck
