// The host's answers to the runtime's questions: the user and the connection, symbols and
// their records, trade settings, dates and country names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/profile.h"
#include "basekit/rtreceiver.h"
#include "basekit/skincolor.h"
#include "basekit/window_messages.h"
#include "dealpad/amounts.h"
#include "dealpad/orderset.h"
#include "dealpad/ordertexts.h"
#include "formrunner/scripthost.h"
#include "formwindow/hostwindow.h"
#include "host/hostrecords.h"
#include "platform/afxfile.h"
#include "platform/winprofile.h"
#include "symboltable/symboltable.h"

using namespace formwindow;

namespace {

constexpr char kTradeDefineIni[] = ".\\SysFiles\\user\\TradeDefine.ini";
constexpr char kHostSetCfg[] = ".\\hostset.cfg";
constexpr char kBrokersIni[] = ".\\SysFiles\\Default\\Brokers.ini";
constexpr int kCountryChunk = 126;

// Values below this are never the address of a record: small numbers that reach a record
// argument (an index, a count) answer as NULL.
constexpr uintptr_t kLowestAddress = 0x10000;

template <typename T>
T* RecordOf(long nValue) {
  const auto address = static_cast<uintptr_t>(nValue);
  return address >= kLowestAddress ? reinterpret_cast<T*>(address) : nullptr;
}

CString FixedText(const char* pText, size_t nWidth) {
  return pText != nullptr ? CString(pText, static_cast<int>(::strnlen(pText, nWidth))) : CString();
}

// A code field, trimmed at both ends: a narrow code lands right-aligned in its field.
CString TrimmedField(const char* pField, size_t nWidth) {
  CString text(pField, static_cast<int>(::strnlen(pField, nWidth)));
  text.Trim();
  return text;
}

}  // namespace

// Fills a code record from a symbol record.
static void FillCodeParam(CODE_PARAM& param, const CODE_TABLE& record) {
  auto* bytes = reinterpret_cast<BYTE*>(&param);
  std::memset(bytes, ' ', offsetof(CODE_PARAM, cMarketKind));
  std::memset(bytes + offsetof(CODE_PARAM, szName), ' ',
              offsetof(CODE_PARAM, nPriceDecimals) - offsetof(CODE_PARAM, szName));
  param.cMarketKind = record.cInstKind;
  std::memcpy(param.szExchCode, record.szExchangeId, ::strnlen(record.szExchangeId, sizeof param.szExchCode));
  std::memcpy(param.szCode, record.szCode, ::strnlen(record.szCode, sizeof param.szCode));
  std::memcpy(param.szName, record.szName, sizeof param.szName);
  param.nPriceDecimals = record.cTickDecimals >= '0' && record.cTickDecimals <= '9' ? record.cTickDecimals - '0' : 0;
  param.nPriceExponent = param.nVolumeExponent = param.nMoneyExponent = param.nMoney2Exponent = 0;
  param.pCodeTable = const_cast<CODE_TABLE*>(&record);
}

int CScriptBaseWnd::OnGetBaseFormCodeInfo(BYTE* pCodeInfo, int, long) {
  auto* param = reinterpret_cast<CODE_PARAM*>(pCodeInfo);
  if (param == nullptr) return 0;
  const CString code = TrimmedField(param->szCode, sizeof param->szCode);
  const CString exchange = TrimmedField(param->szExchCode, sizeof param->szExchCode);
  if (code.IsEmpty()) return 0;
  const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, exchange);
  if (record == nullptr) return 0;
  FillCodeParam(*param, *record);
  return 1;
}

long CScriptBaseWnd::OnGetBaseFormBaseCodeInfo(long nCodeTable) {
  const auto* record = RecordOf<CODE_TABLE>(nCodeTable);
  if (record == nullptr) return 0;
  auto* param = new CODE_PARAM;
  InitCodeParam(param);
  FillCodeParam(*param, *record);
  return static_cast<long>(reinterpret_cast<uintptr_t>(param));
}

void CScriptBaseWnd::OnGetBaseFormSelTabColor(DWORD& clrFace, DWORD& clrText, DWORD& clrLine) {
  // The selected tab's upper part, lower part and line.
  const CONTROL_SKIN_COLOR* colors = CONTROL_SKIN_COLOR::GetInstance();
  clrFace = colors->GetTabColor(3, 1);
  clrText = colors->GetTabColor(2, 1);
  clrLine = colors->GetTabColor(4, 1);
}

CString CScriptBaseWnd::OnGetUserInfo(long nKind) {
  CWnd* frame = MainFrame();
  auto ask = [frame](UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) -> LRESULT {
    return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame->SendMessage(nMsg, wParam, lParam) : 0;
  };
  switch (nKind) {
    case 0:
      return FixedText(reinterpret_cast<const char*>(ask(WM_TIV_GET_SESSION_INFO, 0)), 15);
    case 1:
      return ask(kMsgIsSimulation) != 0 ? "1" : "0";
    case 2:
      return FixedText(reinterpret_cast<const char*>(ask(kMsgSessionBlockA)), 1);
    case 3:
      return FixedText(reinterpret_cast<const char*>(ask(WM_TIV_GET_ACCOUNT_RECORD, 0)), 10);
    case 4:
    case 7: {
      ORDERSET_STRUCT set;
      std::memset(&set, 0, sizeof set);
      COrderSetupDlg::LoadParam(set);
      CString text;
      if (nKind == 4) {
        text.Format("%d", set.fuopt.nCursor);
      } else {
        text.Format("%d", (set.fuopt.nKeepMemegubun != 0 ? 1 : 0) | (set.fuopt.nKeepPrice != 0 ? 2 : 0) |
                              (set.fuopt.nKeepVolumn != 0 ? 4 : 0));
      }
      return text;
    }
    case 5: {
      const auto* block = reinterpret_cast<const char*>(ask(kMsgLoginBlock));
      return block != nullptr ? CString(block[125], 1) : CString();
    }
    case 6: {
      int length = 0;
      const auto* text = reinterpret_cast<const char*>(ask(kMsgReserved10829, reinterpret_cast<WPARAM>(&length)));
      if (text == nullptr || length <= 0) return CString();
      return CString(text, length);
    }
    case 8:
      return FixedText(reinterpret_cast<const char*>(ask(kMsgFlagB)), 1);
    case 9:
      return FixedText(reinterpret_cast<const char*>(ask(WM_TIV_GET_SESSION_INFO, 1)), 15);
    case 10: {
      char site[101] = {};
      ::GetPrivateProfileString("Config", "SiteID", "", site, sizeof site, kHostSetCfg);
      if (site[0] == '\0') return "C";  // no section is named by an empty site ID
      char kind[261] = {};
      ::GetPrivateProfileString(site, "ApiKind", "", kind, sizeof kind, kBrokersIni);
      CString value(kind);
      value.Trim();
      if (value.CompareNoCase("KS") == 0 || value.CompareNoCase("HS") == 0) return value.Left(1);
      return "C";
    }
    default:
      return CString();
  }
}

long CScriptBaseWnd::OnGetBaseFormHostDateTime(long nKind) {
  CWnd* frame = MainFrame();
  if (frame == nullptr) return 0;
  if (nKind == 0) return static_cast<long>(frame->SendMessage(WM_TIV_GET_TODAY));
  if (nKind == 1) return static_cast<long>(frame->SendMessage(WM_TIV_GET_SERVER_TIME));
  return 0;
}

CString CScriptBaseWnd::OnGetBaseFormOrderShortCodeToFullCode(const char* lpszCode) {
  const CODE_TABLE* record = CCodeTableMan::GetCodeRecordByJumunShortCode(lpszCode != nullptr ? lpszCode : "");
  return record != nullptr ? CString(record->szCode, sizeof record->szCode) : CString();
}

long CScriptBaseWnd::OnGetBaseFormCommission() {
  return CProfile(kTradeDefineIni, "TRADE_EXPENSE").GetProfileIntA("CommissionRate", 22);
}

long CScriptBaseWnd::OnGetBaseFormTax(long nKind) {
  if (nKind == 0) return CProfile(kTradeDefineIni, "TRADE_EXPENSE").GetProfileIntA("KospiTaxRate", 300);
  if (nKind == 1) return CProfile(kTradeDefineIni, "TRADE_EXPENSE").GetProfileIntA("KosdaqTaxRate", 300);
  return 0;
}

long CScriptBaseWnd::OnGetBaseFormTradeUnit(long nCodeTable) {
  CODE_TABLE* record = RecordOf<CODE_TABLE>(nCodeTable);
  return record != nullptr ? GetTradeUnit(record) : 0;
}

long CScriptBaseWnd::OnGetBaseFormAccountKind(CString strAccount) {
  CString account = strAccount;
  return GetKejaKind(account.GetBuffer());
}

void CScriptBaseWnd::OnGetBaseFormAUTORCVINFO(void* pOut, BYTE* pPush) {
  auto* info = static_cast<AUTO_RCV_INFO*>(pOut);
  const auto* push = reinterpret_cast<const RT_PUSH*>(pPush);
  if (info == nullptr || push == nullptr) return;
  info->nReserved = push->nReserved;
  info->nTrCode = push->nKind;
  info->pData = push->pData;
}

CString CScriptBaseWnd::OnGetBaseFormTranAccount(CString strAccount) {
  CString account = strAccount;
  InsertDash(account);
  return account;
}

CString CScriptBaseWnd::OnGetBaseFormDelayFlag(const char* lpszCode) {
  CWnd* frame = MainFrame();
  if (frame == nullptr) return CString();
  const LRESULT answer = frame->SendMessage(kMsgModeCode, reinterpret_cast<WPARAM>(""),
                                            reinterpret_cast<LPARAM>(lpszCode != nullptr ? lpszCode : ""));
  return CString(static_cast<char>(answer), 1);
}

BOOL CScriptBaseWnd::OnGetBaseFormCheckUserCert(int nValue) {
  CWnd* frame = MainFrame();
  return frame != nullptr &&
         frame->SendMessage(kMsgCheckUserCert, reinterpret_cast<WPARAM>(GetSafeHwnd()), nValue) != 0;
}

BOOL CScriptBaseWnd::OnGetBaseFormCheckPrivateSecurity() { return FALSE; }

CString CScriptBaseWnd::OnGetBaseFormShortCode(long nCodeInfo) {
  const auto* param = RecordOf<CODE_PARAM>(nCodeInfo);
  if (param == nullptr) return CString();
  CString code = CCodeTableMan::GetDisplayShorCodeString(param->pCodeTable);
  code.TrimRight();
  return code;
}

CString CScriptBaseWnd::OnGetBaseFormGetCodeData(CString strCode, long nKind) {
  if (nKind != 1 || strCode.IsEmpty()) return CString();
  CString code = strCode;
  code.TrimRight();
  return CCodeTableMan::GetExchangeName(code);
}

long CScriptBaseWnd::OnGetBaseFormGetDecimalUnit(long nCodeInfo) {
  const auto* param = RecordOf<CODE_PARAM>(nCodeInfo);
  if (param == nullptr || param->pCodeTable == nullptr) return 0;
  const char digit = param->pCodeTable->cTickDecimals;
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

CString CScriptBaseWnd::OnGetBaseFormGetCodeTableInfo(long nCodeTable, long nField) {
  const auto* record = RecordOf<CODE_TABLE>(nCodeTable);
  if (record == nullptr) return CString();
  const char* bytes = reinterpret_cast<const char*>(record);
  switch (nField) {
    case 0: return CString(record->szExchangeId, sizeof record->szExchangeId);
    case 1: return CString(record->szCode, sizeof record->szCode);
    case 2: return CString(record->szRawCode, sizeof record->szRawCode);
    case 3: return CString(record->cInstKind, 1);
    case 4: return CString(record->cTickDecimals, 1);
    case 5: return CString(record->szName, sizeof record->szName);
    case 6: return CString(bytes + offsetof(CODE_TABLE, szReserved1), 17);
    case 7: return CString(bytes + offsetof(CODE_TABLE, szReserved1) + 17, 17);
    case 8: return CString(record->cTradingFlag, 1);
    case 9: {
      CString text;
      text.Format("%d", record->nMultiplier);
      return text;
    }
    default: return CString();
  }
}

long CScriptBaseWnd::OnGetBaseFormGetCodeRecord(CString strCode) {
  return static_cast<long>(reinterpret_cast<uintptr_t>(CCodeTableMan::GetCodeRecord(strCode, 1)));
}

long CScriptBaseWnd::OnGetBaseFormGetCodeRecordByShortCode(CString strCode, long nKind) {
  return static_cast<long>(
      reinterpret_cast<uintptr_t>(CCodeTableMan::GetCodeRecordByShortCode(strCode, static_cast<LONG>(nKind))));
}

CString CScriptBaseWnd::OnGetBaseFormGetThemeInfo(CString, long) { return CString(); }

void CScriptBaseWnd::OnSetBaseFormSetDataInfo(long nKind, CString strValue) {
  if (nKind != 0) return;
  if (CWnd* frame = MainFrame()) frame->SendMessage(kMsgSetFlagB, 0, std::atol(strValue));
}

BOOL CScriptBaseWnd::OnGetBaseFormInvestorConfirm(int nFirst, int nSecond) {
  CWnd* frame = MainFrame();
  if (frame == nullptr) return FALSE;
  const WPARAM wParam = (static_cast<WPARAM>(nFirst) & 0xFFFF) | ((static_cast<WPARAM>(nSecond) & 0xFFFF) << 16);
  return static_cast<BOOL>(frame->SendMessage(kMsgInvestorConfirm, wParam, reinterpret_cast<LPARAM>(GetSafeHwnd())));
}

CString CScriptBaseWnd::OnGetBaseFormGetIOSNationName(CString strIsoCode) {
  CStdioFile file;
  if (!file.Open(kCountryTable, CFile::modeRead | CFile::typeText)) return CString();
  CString name;
  char chunk[kCountryChunk + 1];
  while (file.ReadString(chunk, sizeof chunk) != nullptr) {
    if (chunk[0] == '#') continue;
    const CString text(chunk);
    const int colon = text.Find(':');
    const CString code = colon >= 0 ? text.Left(colon) : text;
    if (code.IsEmpty() || code != strIsoCode) continue;
    // The first matching line ends the search; field 3 is the name.
    CString field;
    int fields = 0;
    for (int start = 0, i = 0; i <= text.GetLength(); ++i) {
      if (i == text.GetLength() || text[i] == ':') {
        if (fields == 3) field = text.Mid(start, i - start);
        ++fields;
        start = i + 1;
      }
    }
    if (fields >= 4) {
      field.TrimRight();
      name = field;
    }
    break;
  }
  file.Close();
  return name;
}
