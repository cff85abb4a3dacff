// Texts of price letters, quantity kinds, substitute designations, order patterns and
// refused orders, and the status box.
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/screenmsg.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "dealpad/ordertexts.h"

using namespace dealpad;

namespace {

constexpr UINT IDS_SUBSTITUTE_ASSIGN = 60014;
constexpr UINT IDS_SUBSTITUTE_RELEASE = 60015;
constexpr UINT IDS_COND_FOK = 60557;
constexpr UINT IDS_COND_IOC = 60558;
constexpr UINT IDS_COND_NONE = 60559;
constexpr UINT IDS_FUTURES_ORDER_TYPES = 60776;
constexpr UINT IDS_PART_ALL = 60782;
constexpr UINT IDS_LIMIT_NAME = 60925;
constexpr UINT IDS_MARKET_NAME = 60682;
constexpr UINT IDS_EXCHANGE_FAILURE = 63074;

// The order-pattern texts by code; empty where a code has none.
const char* const kPatternTexts[] = {
    "",                    // 0
    "현금매도",            // 1 cash sell
    "현금매수",            // 2 cash buy
    "신용매도",            // 3 credit sell, with the loan date
    "신용매수",            // 4 credit buy
    "저축매도",            // 5
    "저축매수",            // 6
    "(상품매도)대차",      // 7
    "",                    // 8
    "상품매도",            // 9
    "상품매수",            // 10
    "선물대용매도(일반)",  // 11
    "선물대용매도(반대)",  // 12
    "현금매도(프)",        // 13
    "현금매수(프)",        // 14
    "현금매수(유가)",      // 15
    "현금매수(정리)",      // 16
    "상품매도(대차.프)",   // 17
    "",                    // 18
    "상품매도(프)",        // 19
    "상품매수(프)",        // 20
};
constexpr int kCreditSellPattern = 3;

}  // namespace

CString GetFuoptOrderPriceGubun(char cLetter) {
  static const char kLetters[] = "LMCBIF";
  const char* at = cLetter != '\0' ? std::strchr(kLetters, cLetter) : nullptr;
  if (at == nullptr) return CString();
  return CTradeKind::Line(ResString(IDS_FUTURES_ORDER_TYPES), static_cast<int>(at - kLetters));
}

CString GetJJCHGubun(char c) {
  if (c == '1') return ResPiece(IDS_PART_ALL, 0);
  if (c == '2') return ResPiece(IDS_PART_ALL, 1);
  return CString();
}

CString GetDeyoungAssignString(char c) {
  if (c == '1') return ResString(IDS_SUBSTITUTE_ASSIGN);
  if (c == '2') return ResString(IDS_SUBSTITUTE_RELEASE);
  return CString();
}

int GetKqMemeGubun(CString strText, char* lpszOut) {
  const char* code = nullptr;
  if (strText == ResString(IDS_LIMIT_NAME)) code = "01";
  else if (strText == ResString(IDS_MARKET_NAME)) code = "02";
  if (code == nullptr || lpszOut == nullptr) return 0;
  std::memcpy(lpszOut, code, 2);
  return 1;
}

CString GetStringByOrdPtnCode(char* lpszPattern, char* lpszLoanDate) {
  CString suffix;
  if (lpszLoanDate != nullptr) {
    const CString date = FieldText(lpszLoanDate, 8, FieldTrim::TrailingSpaces);
    if (date.GetLength() == 8) suffix.Format("(대출일:%s/%s/%s)", date.Left(4).GetString(), date.Mid(4, 2).GetString(),
                                             date.Mid(6, 2).GetString());
  }
  if (lpszPattern == nullptr) return CString();
  const CString digits(lpszPattern, static_cast<int>(strnlen(lpszPattern, 2)));
  const int code = std::atoi(digits);
  if (code < 0 || code >= static_cast<int>(std::size(kPatternTexts))) return CString();
  CString text = kPatternTexts[code];
  if (code == kCreditSellPattern) text += suffix;
  return text;
}

CString GetRejectCodeMsg(RCV_CONTRACT* pContract) {
  if (pContract == nullptr) return CString();
  const CString message = FieldText(pContract->szStatusMsg, sizeof pContract->szStatusMsg, FieldTrim::Spaces);
  if (!message.IsEmpty()) return message;
  const CString ref = FieldText(pContract->szOrderRef, sizeof pContract->szOrderRef, FieldTrim::TrailingSpaces);
  const CString code = FieldText(pContract->szInstrumentID, sizeof pContract->szInstrumentID, FieldTrim::TrailingSpaces);
  CString text;
  text.Format(ResString(IDS_EXCHANGE_FAILURE), ref.GetString(), code.GetString());
  return text;
}

int RecvFrameStatus(CWnd* pOwner, int nStatus, const char* lpszText, int nLength) {
  if (nStatus == 0) return 0;
  const CString text = lpszText != nullptr && nLength > 0 ? FieldText(lpszText, nLength, FieldTrim::TrailingSpaces) : CString();
  if (pOwner != nullptr && pOwner->GetSafeHwnd() != nullptr) ScreenMsgBox(0, 0, pOwner, MB_ICONSTOP, text);
  return 1;
}

void SendObstacleMessage(CWnd*, char) {}

void SetJusikCondition_Combo(HWND hDialog, UINT nComboID) {
  HWND combo = ::GetDlgItem(hDialog, static_cast<int>(nComboID));
  if (combo == nullptr) return;
  for (UINT id : {IDS_COND_NONE, IDS_COND_IOC, IDS_COND_FOK}) {
    const CString text = ResString(id);
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
  }
  ::SendMessage(combo, CB_SETCURSEL, 0, 0);
}
