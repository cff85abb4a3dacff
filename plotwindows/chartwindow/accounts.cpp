// The chart window's answers about the user, the accounts, their passwords and the order
// price kinds a strategy may offer.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "basekit/chart_messages.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "platform/secrets.h"
#include "plotwindows/chartwindow.h"
#include "stratengine/main.h"
#include "stratengine/tradepage.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kPriceKindNames = 61000;
constexpr UINT kAutoModifyKindNames = 8064;
constexpr UINT kAutoModifyOrderName = 8065;
constexpr UINT kTrainingQuestion = 60344;
constexpr UINT kTrainingScreen = 8302;
constexpr int kPriceItemFlags = 3;
constexpr int kMaxAccountLength = 15;
constexpr int kMaxPasswordLength = 40;

// Offsets in the code record of the characters the price kinds depend on.
constexpr size_t kKindAt = 420, kFlagOrders = 489, kFlagMarket = 499, kFlagBest = 501, kFlagE = 508,
                 kFlag4 = 509, kFlagOther = 512;
static_assert(offsetof(CODE_TABLE, cInstKind) == kKindAt && offsetof(CODE_TABLE, cTradingFlag) == kFlagOrders &&
              offsetof(CODE_TABLE, cFutureFlag) == kFlagMarket);

CWnd* MainFrame() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
}

char FlagByte(UINT nMsg) {
  CWnd* pMain = MainFrame();
  if (pMain == nullptr) return 0;
  const auto* p = reinterpret_cast<const char*>(pMain->SendMessage(nMsg));
  return p ? *p : 0;
}

CString WithoutDashes(const char* psz) {
  CString s(psz ? psz : "");
  s.Remove('-');
  return s;
}

CString StringPiece(UINT nID, int nIndex) {
  CString text;
  text.LoadString(nID);
  return ConvertStringTable(text, nIndex);
}

void AddKind(CPtrArray* pList, const CString& strName, int nKind) {
  auto* item = new ORDER_KIND_INFO;
  item->Name = strName;
  item->Kind = nKind;
  item->Flags = kPriceItemFlags;
  pList->Add(item);
}

// The index of a price kind in string 61000.
int NameIndexOfKind(int nKind) {
  switch (nKind) {
    case 8: return 9;
    case 9: return 8;
    case 12: return 10;
    case 17: return 15;
    case 22: return 20;
    default: return nKind;
  }
}

void AddPriceKind(CPtrArray* pList, int nKind) {
  AddKind(pList, StringPiece(kPriceKindNames, NameIndexOfKind(nKind)), nKind);
}

}  // namespace

// ---- The user --------------------------------------------------------------------------------

int CTivChartWindow::TivGetUserInfo(void* pInfo) {
  auto* info = static_cast<TIV_USERINFO*>(pInfo);
  if (info == nullptr) return 0;
  std::memset(info->userId, 0, sizeof info->userId);
  if (CWnd* pMain = MainFrame()) {
    if (const auto* login = reinterpret_cast<const char*>(pMain->SendMessage(WM_TIV_GET_SESSION_INFO, 0))) {
      CString id(login, static_cast<int>(strnlen(login, 15)));
      id.Trim();
      std::memcpy(info->userId, (LPCSTR)id, static_cast<size_t>(std::min(id.GetLength(), 20)));
    }
  }
  info->flags[0] = FlagByte(WM_TIV_GET_SESSION_FLAG_B) == '1' ? '1' : '0';
  info->flags[1] = '1';
  info->flags[2] = '2';
  info->flags[3] = FlagByte(WM_TIV_GET_SESSION_FLAG_A) == 89 ? '1' : '0';
  CWnd* pMain = MainFrame();
  info->flags[4] = pMain != nullptr && pMain->SendMessage(WM_TIV_RESERVED_1556) == 1 ? '0' : '1';
  return 1;
}

void CTivChartWindow::TivSetNoEduSignal(int& nFlag) {
  if (FlagByte(WM_TIV_GET_SESSION_FLAG_B) == '1') {
    nFlag = 49;
    return;
  }
  if (ScreenMsgBox(0, kTrainingQuestion, CWnd::GetActiveWindow(), MB_YESNO | MB_ICONQUESTION) == IDYES)
    OpenScreenWindow(kTrainingScreen, this);
}

// ---- Accounts and passwords --------------------------------------------------------------

namespace {

// The symbol of a chart's key: the code in its first 31 bytes, the market after them (up to 40
// in all), each without its trailing blanks.
CODE_TABLE* SymbolOfKey(const char* pszCode) {
  CString code, market;
  const size_t n = strnlen(pszCode, 40);
  code = CString(pszCode, static_cast<int>(std::min<size_t>(n, 31)));
  code.TrimRight();
  if (n > 31) {
    market = CString(pszCode + 31, static_cast<int>(n - 31));
    market.TrimRight();
  }
  return CCodeTableMan::GetCodeRecord(code, market);
}

}  // namespace

void CTivChartWindow::TivGetAccountInfo(const char* pszCode, CPtrArray* pList) {
  if (pszCode == nullptr || pList == nullptr) return;
  CODE_TABLE* pRecord = SymbolOfKey(pszCode);
  CWnd* pMain = MainFrame();
  if (pRecord == nullptr || pMain == nullptr) return;
  CPtrArray records;
  pMain->SendMessage(WM_TIV_GET_ACCOUNTS_WITH_PASSWORD, reinterpret_cast<WPARAM>(pRecord),
                     reinterpret_cast<LPARAM>(&records));
  std::vector<ACCOUNT_ITEM_INFO*> withPassword, without;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const auto* record = static_cast<const char*>(records[i]);
    if (record == nullptr) continue;
    auto* item = new ACCOUNT_ITEM_INFO;
    item->Number = CString(record + 1, static_cast<int>(strnlen(record + 1, kMaxAccountLength)));
    char name[81] = {};
    pMain->SendMessage(WM_TIV_GET_ACCOUNT_NAME, reinterpret_cast<WPARAM>(name),
                       reinterpret_cast<LPARAM>((LPCSTR)item->Number));
    item->Name = CString(name, static_cast<int>(strnlen(name, 80)));
    char password[kMaxPasswordLength + 1] = {};
    pMain->SendMessage(WM_TIV_GET_ACCOUNT_PASSWORD, reinterpret_cast<WPARAM>(password),
                       reinterpret_cast<LPARAM>((LPCSTR)item->Number));
    item->Password = CString(password, static_cast<int>(strnlen(password, kMaxPasswordLength)));
    platform::SecureWipe(password, sizeof password);
    item->Kind = '1';
    item->KindValue = 0;
    InsertDash(item->Number);
    (item->Password.IsEmpty() ? without : withPassword).push_back(item);
  }
  for (ACCOUNT_ITEM_INFO* item : withPassword) pList->Add(item);
  for (ACCOUNT_ITEM_INFO* item : without) pList->Add(item);
}

int CTivChartWindow::TivCheckPassword(const char* pszAccount, const char* pszPassword) {
  const CString account = WithoutDashes(pszAccount);
  CString password(pszPassword ? pszPassword : "");
  password.Trim();
  int result = 0;
  if (!account.IsEmpty() && account.GetLength() <= kMaxAccountLength && !password.IsEmpty() &&
      password.GetLength() <= kMaxPasswordLength) {
    ORDER_COMMONFRAME frame;
    frame.Init();
    frame.nOrderKind = ORDERKIND_CHECK_PASSWORD;
    frame.nScreenTrNo = GetScreenTRNumber();
    frame.nScreenNo = GetScreenIDNumber();
    std::memset(frame.szAccountNo, 0, sizeof frame.szAccountNo);
    std::memcpy(frame.szAccountNo, (LPCSTR)account, static_cast<size_t>(account.GetLength()));
    std::memset(frame.szPassword, 0, sizeof frame.szPassword);
    std::memcpy(frame.szPassword, (LPCSTR)password, static_cast<size_t>(password.GetLength()));
    frame.nReqWnd = gateway::HandleToInt(m_hWnd);
    if (CWnd* pMain = MainFrame())
      result = pMain->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&frame)) == 3 ? 1 : 0;
    platform::SecureWipe(frame.szPassword, sizeof frame.szPassword);
  }
  if (!password.IsEmpty()) platform::SecureWipe(password.GetBuffer(), static_cast<size_t>(password.GetLength()));
  password.ReleaseBuffer(0);
  return result;
}

void CTivChartWindow::TivGetAccountPassword(const char* pszAccount, CString& strPassword) {
  const CString account = WithoutDashes(pszAccount);
  strPassword.Empty();
  if (account.IsEmpty()) return;
  CWnd* pMain = MainFrame();
  if (pMain == nullptr) return;
  char password[kMaxPasswordLength + 1] = {};
  pMain->SendMessage(WM_TIV_GET_ACCOUNT_PASSWORD, reinterpret_cast<WPARAM>(password),
                     reinterpret_cast<LPARAM>((LPCSTR)account));
  strPassword = CString(password, static_cast<int>(strnlen(password, kMaxPasswordLength)));
  platform::SecureWipe(password, sizeof password);
}

// ---- Order price kinds -------------------------------------------------------------------

void CTivChartWindow::TivGetOrderKind(const char* pszCode, CPtrArray* pList, long) {
  if (pszCode == nullptr || pList == nullptr) return;
  AddPriceKind(pList, 0);
  const auto* record = reinterpret_cast<const char*>(SymbolOfKey(pszCode));
  if (record == nullptr || record[kFlagOrders] == '0') {
    AddPriceKind(pList, 6);
    return;
  }
  for (int kind : {1, 2, 3, 4, 5, 12, 17, 6}) AddPriceKind(pList, kind);
  const char k = record[kKindAt];
  if (k == 'L') return;
  auto marketThenBest = [&] {
    if (record[kFlagMarket] != '0') AddPriceKind(pList, 7);
    if (record[kFlagBest] != '0') AddPriceKind(pList, 9);
  };
  if (k == '1' || k == '8' || (k == '4' && record[kFlag4] == '1')) {
    AddPriceKind(pList, 7);
  } else if ((k == '4' && (record[kFlag4] == '0' || record[kFlag4] == '2')) || k == '6' || k == 'S' ||
             (k == 'E' && record[kFlagE] == '1')) {
    marketThenBest();
  } else if (record[kFlagOther] == '1' && record[kFlagMarket] != '3') {
    AddPriceKind(pList, 7);
  }
  AddPriceKind(pList, 8);
  AddPriceKind(pList, 22);
}

int CTivChartWindow::TivGetAddOrderKind(int a, const char* pszCode, CPtrArray* pList, long) {
  if (pList == nullptr || TivReservedHost97(a, pszCode != nullptr ? 1 : 0) == 0) return 0;
  AddKind(pList, StringPiece(kAutoModifyOrderName, 0), 11);
  return 1;
}

int CTivChartWindow::TivGetDelOrderKind(int a, const char* pszCode, CPtrArray* pList) {
  if (pList == nullptr || TivReservedHost97(a, pszCode != nullptr ? 1 : 0) != 0) return 0;
  AddKind(pList, StringPiece(kAutoModifyOrderName, 0), 11);
  return 1;
}

void CTivChartWindow::TivGetEXAutoModifyPriceKind(const char*, CPtrArray* pList) {
  if (pList == nullptr) return;
  AddKind(pList, StringPiece(kAutoModifyKindNames, 4), 17);
  AddKind(pList, StringPiece(kAutoModifyKindNames, 5), 0);
  if (::GetFileAttributes(".\\AutoModifyPriceKind.ini") == INVALID_FILE_ATTRIBUTES) return;
  CProfile test(".\\AutoModifyPriceKind.ini", "AutoModifyPriceForTest");
  if (test.GetProfileIntA("OK", 0) != 0) AddKind(pList, StringPiece(kAutoModifyKindNames, 6), 12);
}

int CTivChartWindow::TivGetUserPriceKind(int nKind) { return nKind == 22 ? 1 : 0; }
