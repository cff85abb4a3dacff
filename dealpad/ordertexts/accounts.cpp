// Account numbers: kinds, presence in the main window's table, holder names.
#include <cstring>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "common/symbolfields.h"
#include "dealpad/ordertexts.h"
#include "widgetplus/accounts.h"

using namespace dealpad;

namespace {

constexpr int kAccountWidth = 15;
constexpr int kNameWidth = 80;

CWnd* MainWindow() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr && pMain->GetSafeHwnd() != nullptr ? pMain : nullptr;
}

}  // namespace

PB_GUBUN GetKejaKind(char*) { return PB_GUBUN_2; }

void GetPBKind(char& cOut, PB_GUBUN nKind) {
  switch (nKind) {
    case PB_GUBUN_1: cOut = '2'; break;
    case PB_GUBUN_2: cOut = '3'; break;
    default: cOut = '1'; break;
  }
}

char GetAccNumKind(char* lpszAccount) {
  CWnd* pMain = MainWindow();
  if (pMain == nullptr) return '0';
  const auto* record = reinterpret_cast<const KEJA_DETAIL*>(
      pMain->SendMessage(WM_TIV_CHECK_ACCOUNT, reinterpret_cast<WPARAM>(lpszAccount)));
  return record != nullptr ? record->cKind : '0';
}

int IsAccNumberInHTS(char* lpszAccount) {
  CWnd* pMain = MainWindow();
  if (pMain == nullptr || lpszAccount == nullptr) return 0;
  const auto* table = reinterpret_cast<const KEJA_TABLE*>(pMain->SendMessage(WM_TIV_GET_ACCOUNT_TABLE));
  if (table == nullptr || table->pRecords == nullptr) return 0;
  // Numbers are fixed-width fields: padding blanks do not count.
  const CString number = FieldText(lpszAccount, kAccountWidth, FieldTrim::TrailingSpaces);
  if (number.IsEmpty()) return 0;
  for (int i = 0; i < table->nCount; ++i)
    if (number.CompareNoCase(FieldText(table->pRecords[i].szAccNo, kAccountWidth, FieldTrim::TrailingSpaces)) == 0) return 1;
  return 0;
}

CString GetUserNameFromKeja(char* lpszAccount) {
  CWnd* pMain = MainWindow();
  if (pMain == nullptr) return CString();
  // The main frame writes up to 80 characters and a terminator.
  char name[kNameWidth + 1];
  std::memset(name, ' ', kNameWidth);
  name[kNameWidth] = '\0';
  char number[kAccountWidth + 1] = {};
  if (lpszAccount != nullptr) std::memcpy(number, lpszAccount, strnlen(lpszAccount, kAccountWidth));
  pMain->SendMessage(WM_TIV_GET_ACCOUNT_NAME, reinterpret_cast<WPARAM>(name), reinterpret_cast<LPARAM>(number));
  return FieldText(name, kNameWidth, FieldTrim::TrailingSpaces);
}

CString CreateDisplayKeja(CString strAccount) { return strAccount; }
