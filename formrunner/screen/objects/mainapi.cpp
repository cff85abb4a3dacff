// The MainAPI object's script members: local number and colour conversions, resource
// strings and sounds, and the host's answers on users, symbols and trade settings. Symbol and
// code records cross to the script as handles and back to the host as records.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "formparts/convert.h"
#include "formrunner/screen.h"
#include "platform/mmsystem.h"
#include "platform/winfile.h"
#include "screen/objects/scriptarguments.h"

using formrunner::CScriptArgs;

namespace {

constexpr COLORREF kDefColors[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 206),     RGB(0, 255, 0),   RGB(0, 255, 255), RGB(223, 2, 2),   RGB(255, 0, 255),
    RGB(255, 255, 0),   RGB(255, 255, 255), RGB(192, 192, 192), RGB(0, 0, 128), RGB(0, 128, 0),   RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0), RGB(128, 128, 128),
};
constexpr COLORREF kColorKeys[3] = {RGB(254, 0, 2), RGB(0, 0, 0), RGB(2, 60, 186)};  // rise, flat, fall

// Bounds of GetSignString's format: decimals and leading zeros a script may ask for.
constexpr int kMaxSignDecimals = 30;
constexpr int kMaxSignDigits = 256;

long RecordNumber(const void* pRecord) { return static_cast<long>(reinterpret_cast<uintptr_t>(pRecord)); }

template <typename T>
T* RecordAt(long nNumber) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(nNumber));
}

// The symbol record behind a handle: a symbol handle, or a code record's symbol.
const CODE_TABLE* SymbolOf(long nHandle, const char* lpszMember) {
  CScriptHandles& handles = CScriptHandles::Instance();
  if (handles.KindOf(nHandle) == ScriptHandleKind::kCodeParam) {
    const CODE_PARAM* param = handles.CodeParam(nHandle, lpszMember);
    return param != nullptr ? param->pCodeTable : nullptr;
  }
  return handles.Symbol(nHandle, lpszMember);
}

}  // namespace

_IFBaseForm* CMainAPI::Host() const {
  return m_pScreenManager != nullptr ? m_pScreenManager->GetIFBaseForm() : nullptr;
}

CString CMainAPI::GetSignString(const char* lpszNumber, int nDigits, int nDecimals, BOOL bShowPlus) {
  CString text(lpszNumber != nullptr ? lpszNumber : "");
  text.Remove(',');
  text.Trim();
  const double number = std::strtod(text, nullptr);
  CString format;
  format.Format("%%.%df", std::clamp(nDecimals, 0, kMaxSignDecimals));
  CString body;
  body.Format(format, number);
  bool minus = false;
  if (!body.IsEmpty() && (body[0] < '0' || body[0] > '9')) {
    minus = body[0] == '-';
    body.SetAt(0, ' ');
    body.TrimLeft();
  }
  const int point = body.Find('.');
  const int whole = point >= 0 ? point : body.GetLength();
  const int zeros = std::min(nDigits, kMaxSignDigits) - whole;
  const CString padding(zeros > 0 ? CString('0', zeros) : CString());
  if (minus || bShowPlus) return CString(minus ? '-' : '+', 1) + padding + body;
  return padding + body;
}

COLORREF CMainAPI::GetDefColor(long nIndex) { return nIndex >= 0 && nIndex < 16 ? kDefColors[nIndex] : 0; }

COLORREF CMainAPI::GetColorKey(long nIndex) { return nIndex >= 0 && nIndex < 3 ? kColorKeys[nIndex] : 0; }

CString CMainAPI::GetSysString(UINT nId, const char* lpszSeparator, long nIndex) {
  CString text;
  if (!text.LoadString(nId)) return CString();
  if (nIndex < 0) return text;
  const char separator = lpszSeparator != nullptr ? lpszSeparator[0] : '\0';
  int start = 0;
  for (long piece = 0; piece < nIndex; ++piece) {
    const int next = separator != '\0' ? text.Find(separator, start) : -1;
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = separator != '\0' ? text.Find(separator, start) : -1;
  return text.Mid(start, end >= 0 ? end - start : text.GetLength() - start);
}

HRESULT CMainAPI::InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& rawArgs, VARIANT* result) {
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
  const CScriptArgs args(rawArgs);
  _IFBaseForm* host = Host();
  CScriptHandles& handles = CScriptHandles::Instance();
  switch (id) {
    case memberConvComma: {
      LONG_PTR unused = 0;
      CScriptArgs::SetText(result, formparts::CConvData::ConvComma(args.Text(0), unused));
      return S_OK;
    }
    case memberRemoveComma: {
      CString text = args.Text(0);
      text.Remove(',');
      CScriptArgs::SetText(result, text);
      return S_OK;
    }
    case memberGetSignString:
      CScriptArgs::SetText(result, GetSignString(args.Text(0), static_cast<int>(args.Long(1)),
                                                 static_cast<int>(args.Long(2)), args.Long(3)));
      return S_OK;
    case memberGetDefColor:
      CScriptArgs::SetUnsigned(result, GetDefColor(args.Long(0)));
      return S_OK;
    case memberGetColorKey:
      CScriptArgs::SetUnsigned(result, GetColorKey(args.Long(0)));
      return S_OK;
    case memberConvToRGB:
      CScriptArgs::SetLong(result,
                           static_cast<long>(RGB(args.Long(0) & 0xFF, args.Long(1) & 0xFF, args.Long(2) & 0xFF)));
      return S_OK;
    case memberGetCurrentDirectory: {
      char folder[MAX_PATH + 1] = {};
      const DWORD n = ::GetCurrentDirectory(MAX_PATH, folder);
      CScriptArgs::SetText(result, n > 0 && n < MAX_PATH ? CString(folder) : CString());
      return S_OK;
    }
    case memberGetSysString:
      CScriptArgs::SetText(result, GetSysString(static_cast<UINT>(args.Long(0)), args.Text(1), args.Long(2)));
      return S_OK;
    case memberPlaySound:
      ::PlaySound(args.Text(0), nullptr, SND_ASYNC);
      return S_OK;
    case memberReleaseBaseCodeInfo: {
      const long handle = args.Long(0);
      if (handle != 0 && handles.CodeParam(handle, "ReleaseBaseCodeInfo") != nullptr) handles.Release(handle);
      return S_OK;
    }
    default:
      break;
  }

  // The host's answers; without a host each is its neutral result (an empty result is
  // answered as the member's 0 or "").
  if (id < memberConvComma || id > memberPlaySound) return DISP_E_MEMBERNOTFOUND;
  if (host == nullptr) return S_OK;
  switch (id) {
    case memberGetUserInfo:
      CScriptArgs::SetText(result, host->OnGetUserInfo(args.Long(0)));
      return S_OK;
    case memberGetHostDateTime:
      CScriptArgs::SetLong(result, host->OnGetBaseFormHostDateTime(args.Long(0)));
      return S_OK;
    case memberGetOrderShortCodeToFullCode:
      CScriptArgs::SetText(result, host->OnGetBaseFormOrderShortCodeToFullCode(args.Text(0)));
      return S_OK;
    case memberGetCommission:
      CScriptArgs::SetLong(result, host->OnGetBaseFormCommission());
      return S_OK;
    case memberGetTax:
      CScriptArgs::SetLong(result, host->OnGetBaseFormTax(args.Long(0)));
      return S_OK;
    case memberGetTradeUnit: {
      const CODE_TABLE* record = handles.Symbol(args.Long(0), "GetTradeUnit");
      CScriptArgs::SetLong(result, record != nullptr ? host->OnGetBaseFormTradeUnit(RecordNumber(record)) : 0);
      return S_OK;
    }
    case memberGetAccountKind:
      CScriptArgs::SetLong(result, host->OnGetBaseFormAccountKind(args.Text(0)));
      return S_OK;
    case memberGetRealDataDelayFlag:
      CScriptArgs::SetText(result, host->OnGetBaseFormDelayFlag(args.Text(0)));
      return S_OK;
    case memberCheckUserCert:
      CScriptArgs::SetLong(result, host->OnGetBaseFormCheckUserCert(static_cast<int>(args.Long(0))));
      return S_OK;
    case memberCheckPrivateSecurity:
      CScriptArgs::SetLong(result, host->OnGetBaseFormCheckPrivateSecurity());
      return S_OK;
    case memberGetCodeData:
      CScriptArgs::SetText(result, host->OnGetBaseFormGetCodeData(args.Text(0), args.Long(1)));
      return S_OK;
    case memberGetDecimalUnit: {
      const CODE_PARAM* param = handles.CodeParam(args.Long(0), "GetDecimalUnit");
      CScriptArgs::SetLong(result, param != nullptr ? host->OnGetBaseFormGetDecimalUnit(RecordNumber(param)) : 0);
      return S_OK;
    }
    case memberGetCodeTableInfo: {
      const CODE_TABLE* record = SymbolOf(args.Long(0), "GetCodeTableInfo");
      CString info;
      if (record != nullptr) info = host->OnGetBaseFormGetCodeTableInfo(RecordNumber(record), args.Long(1));
      CScriptArgs::SetText(result, info);
      return S_OK;
    }
    case memberGetCodeInfo: {
      const long record = host->OnGetBaseFormGetCodeRecord(args.Text(0));
      CScriptArgs::SetLong(result, handles.AddSymbol(RecordAt<const CODE_TABLE>(record)));
      return S_OK;
    }
    case memberGetCodeInfoByShortCode: {
      const long record = host->OnGetBaseFormGetCodeRecordByShortCode(args.Text(0), args.Long(1));
      CScriptArgs::SetLong(result, handles.AddSymbol(RecordAt<const CODE_TABLE>(record)));
      return S_OK;
    }
    case memberGetBaseCodeInfo: {
      const CODE_TABLE* symbol = handles.Symbol(args.Long(0), "GetBaseCodeInfo");
      const long record = symbol != nullptr ? host->OnGetBaseFormBaseCodeInfo(RecordNumber(symbol)) : 0;
      // A new record of the host's, the script's until ReleaseBaseCodeInfo.
      CScriptArgs::SetLong(result, handles.AddCodeParam(RecordAt<CODE_PARAM>(record), TRUE));
      return S_OK;
    }
    case memberGetThemeInfo:
      CScriptArgs::SetText(result, host->OnGetBaseFormGetThemeInfo(args.Text(0), args.Long(1)));
      return S_OK;
    case memberSetDataInfo:
      host->OnSetBaseFormSetDataInfo(args.Long(0), args.Text(1));
      return S_OK;
    case memberCheckInvestorConfirm:
      CScriptArgs::SetLong(
          result, host->OnGetBaseFormInvestorConfirm(static_cast<int>(args.Long(0)), static_cast<int>(args.Long(1))));
      return S_OK;
    case memberGetIOSNationName:
      CScriptArgs::SetText(result, host->OnGetBaseFormGetIOSNationName(args.Text(0)));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}
