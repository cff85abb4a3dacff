// The Screen and MainAPI script objects: their identity and member tables, the Screen's
// events and String, its screen-data buffers and their conversions, and the script error in
// the status line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formrunner/screen.h"
#include "screen/facade/dataidstore.h"

namespace {

// The status-line text of a script error: its line and description.
constexpr UINT kScriptErrorText = 61950;
// The reasons of a script the runtime stopped: its time limit, its heap limit.
constexpr UINT kStoppedByTimeText = 61951;
constexpr UINT kStoppedByHeapText = 61952;

CString LoadedText(UINT nID, const char* lpszFallback) {
  CString text;
  if (!text.LoadString(nID)) text = lpszFallback;
  return text;
}

// {01292A56-9063-466D-B3C9-BCC94769FF2D}
constexpr CLSID kScreenClsid = {0x01292A56, 0x9063, 0x466D, {0xB3, 0xC9, 0xBC, 0xC9, 0x47, 0x69, 0xFF, 0x2D}};
// {D94FDFB8-369F-4B88-9F52-53C60DF6CC32}
constexpr IID kScreenDispatch = {0xD94FDFB8, 0x369F, 0x4B88, {0x9F, 0x52, 0x53, 0xC6, 0x0D, 0xF6, 0xCC, 0x32}};
// {B2104942-682F-46B7-93DE-AAA5026C810C}
constexpr IID kScreenEvents = {0xB2104942, 0x682F, 0x46B7, {0x93, 0xDE, 0xAA, 0xA5, 0x02, 0x6C, 0x81, 0x0C}};

// {0299B870-ED81-4ABB-BBCE-6CE68E6869B7}
constexpr CLSID kMainAPIClsid = {0x0299B870, 0xED81, 0x4ABB, {0xBB, 0xCE, 0x6C, 0xE6, 0x8E, 0x68, 0x69, 0xB7}};
// {8BC79941-46B5-4ACB-8D8C-6E70B9F6833D}
constexpr IID kMainAPIDispatch = {0x8BC79941, 0x46B5, 0x4ACB, {0x8D, 0x8C, 0x6E, 0x70, 0xB9, 0xF6, 0x83, 0x3D}};
// {CC79A95D-F19F-45AE-A06A-588A5D9B8EEE}
constexpr IID kMainAPIEvents = {0xCC79A95D, 0xF19F, 0x45AE, {0xA0, 0x6A, 0x58, 0x8A, 0x5D, 0x9B, 0x8E, 0xEE}};

using platform::AutomationClass;
using platform::AutomationEvent;
using platform::AutomationMember;

const AutomationClass kScreenClass{
    "Screen",
    kScreenClsid,
    kScreenDispatch,
    kScreenEvents,
    {
        {"String", AutomationMember::kProperty, VT_BSTR, {}},
        {"MessageBox", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"MessageLog", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"OpenScreen", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_I4, VT_I4}},
        {"RequestData", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4}},
        {"RequestUpdate", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4}},
        {"GetDataByIndex", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4, VT_I4}},
        {"GetLoopDataByIndex", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}},
        {"GetAutoDataByIndex", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4, VT_I4}},
        {"ExpandWindow", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BOOL, VT_BOOL}},
        {"MakeData", AutomationMember::kMethod, VT_I4, {VT_I4, VT_I4}},
        {"SetActData", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR, VT_BSTR}},
        {"GetActData", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4, VT_BSTR}},
        {"SetConvActData", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4, VT_BSTR, VT_BSTR}},
        {"GetConvActData", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4, VT_BSTR}},
        {"SendActMakeTRData", AutomationMember::kMethod, VT_I4, {VT_I4, VT_I4, VT_I4, VT_I4, VT_I4}},
        {"RemoveActData", AutomationMember::kMethod, VT_EMPTY, {}},
        {"RemoveData", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"ActiveData", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"NewCodeParam", AutomationMember::kMethod, VT_I4, {VT_BSTR, VT_I4, VT_I4}},
        {"ReleaseCodeParam", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4, VT_BOOL}},
        {"GetCodeParam", AutomationMember::kMethod, VT_I4, {VT_I4, VT_BSTR, VT_I4}},
        {"SendData", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetTitle", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetScreenObject", AutomationMember::kMethod, VT_DISPATCH, {}},
        {"RemoveDataID", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"SetDataValue", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BSTR, VT_BSTR}},
        {"GetDataValue", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_BSTR, VT_BOOL}},
        {"SendDataID", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"GetDataMaker", AutomationMember::kMethod, VT_DISPATCH, {VT_I4}},
        {"MakeDataID", AutomationMember::kMethod, VT_I4, {}},
        {"GetParentScreenObject", AutomationMember::kMethod, VT_DISPATCH, {}},
        {"GetOtherScreenObject", AutomationMember::kMethod, VT_DISPATCH, {VT_BSTR}},
        {"SetStatusText", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"SetFormTitle", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"GetBkgColor", AutomationMember::kMethod, VT_UI4, {}},
        {"InitOutputData", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BSTR, VT_BOOL}},
        {"GetDataPointParam", AutomationMember::kMethod, VT_I4, {VT_I4, VT_I4}},
        {"SendVirtualTRData", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4, VT_I4}},
        {"GetDataByOffset", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4, VT_I4, VT_BSTR}},
        {"ShellExcute", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR}},
        {"SetBkgColor", AutomationMember::kMethod, VT_EMPTY, {VT_UI4}},
        {"GetSplitScreenObject", AutomationMember::kMethod, VT_DISPATCH, {VT_BSTR}},
        {"GetProfile", AutomationMember::kMethod, VT_BSTR, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}},
        {"WriteProfile", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR}},
        {"PopUpScreen", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_I4, VT_I4, VT_I4, VT_I4}},
        {"UserMessageBox", AutomationMember::kMethod, VT_I4, {VT_BSTR, VT_I4}},
        {"SetTimer", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_I4}},
        {"KillTimer", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"DestroyScreen", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"GetWidth", AutomationMember::kMethod, VT_I4, {}},
        {"GetHeight", AutomationMember::kMethod, VT_I4, {}},
        {"SendDataID2I", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
    },
    {
        {"OnCreate", VT_EMPTY, {}},
        {"OnNotifyDataLoad", VT_I4, {VT_I4, VT_BOOL}},
        {"OnNotifyAutoUpdate", VT_I4, {VT_I4}},
        {"OnNotifyReqData", VT_BSTR, {VT_I4, VT_I4, VT_I4}},
        {"OnNotifyDataLoadEX", VT_EMPTY, {VT_I4, VT_I4}},
        {"OnEventReceiveData", VT_I4, {VT_I4}},
        {"OnEventReceiveDataID", VT_EMPTY, {VT_I4}},
        {"OnApply", VT_EMPTY, {}},
        {"OnEventCheckReqData", VT_I4, {VT_I4}},
        {"OnNotifyConclusion", VT_EMPTY, {}},
        {"OnGetNetworkMessage", VT_BSTR, {VT_I4, VT_I4}},
        {"OnGetReqExchangeCode", VT_BSTR, {VT_I4}},
        {"OnNotifyDataLoadFinished", VT_EMPTY, {VT_I4}},
        {"OnSerializeData", VT_EMPTY, {VT_I4}},
        {"OnTimer", VT_EMPTY, {VT_I4}},
        {"OnNotifyAcceptance", VT_EMPTY, {}},
        {"OnDestory", VT_EMPTY, {}},
        {"OnSize", VT_EMPTY, {VT_I4, VT_I4}},
    },
};
FORMRUNNER_REGISTER_CLASS(kScreenClass);

const AutomationClass kMainAPIClass{
    "MainAPI",
    kMainAPIClsid,
    kMainAPIDispatch,
    kMainAPIEvents,
    {
        {"ConvComma", AutomationMember::kMethod, VT_BSTR, {VT_BSTR}},
        {"RemoveComma", AutomationMember::kMethod, VT_BSTR, {VT_BSTR}},
        {"GetUserInfo", AutomationMember::kMethod, VT_BSTR, {VT_I4}},
        {"GetHostDateTime", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetOrderShortCodeToFullCode", AutomationMember::kMethod, VT_BSTR, {VT_BSTR}},
        {"GetCurrentDirectory", AutomationMember::kMethod, VT_BSTR, {}},
        {"GetCommission", AutomationMember::kMethod, VT_I4, {}},
        {"GetTax", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetTradeUnit", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetSignString", AutomationMember::kMethod, VT_BSTR, {VT_BSTR, VT_I4, VT_I4, VT_BOOL}},
        {"GetAccountKind", AutomationMember::kMethod, VT_I4, {VT_BSTR}},
        {"GetDefColor", AutomationMember::kMethod, VT_UI4, {VT_I4}},
        {"GetColorKey", AutomationMember::kMethod, VT_UI4, {VT_I4}},
        {"GetRealDataDelayFlag", AutomationMember::kMethod, VT_BSTR, {VT_BSTR}},
        {"CheckUserCert", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"CheckPrivateSecurity", AutomationMember::kMethod, VT_I4, {}},
        {"GetSysString", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_BSTR, VT_I4}},
        {"GetCodeData", AutomationMember::kMethod, VT_BSTR, {VT_BSTR, VT_I4}},
        {"GetDecimalUnit", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetCodeTableInfo", AutomationMember::kMethod, VT_BSTR, {VT_I4, VT_I4}},
        {"GetCodeInfo", AutomationMember::kMethod, VT_I4, {VT_BSTR}},
        {"GetBaseCodeInfo", AutomationMember::kMethod, VT_I4, {VT_I4}},
        {"GetCodeInfoByShortCode", AutomationMember::kMethod, VT_I4, {VT_BSTR, VT_I4}},
        {"GetThemeInfo", AutomationMember::kMethod, VT_BSTR, {VT_BSTR, VT_I4}},
        {"SetDataInfo", AutomationMember::kMethod, VT_EMPTY, {VT_I4, VT_BSTR}},
        {"CheckInvestorConfirm", AutomationMember::kMethod, VT_I4, {VT_I4, VT_I4}},
        {"GetIOSNationName", AutomationMember::kMethod, VT_BSTR, {VT_BSTR}},
        {"ConvToRGB", AutomationMember::kMethod, VT_I4, {VT_I4, VT_I4, VT_I4}},
        {"ReleaseBaseCodeInfo", AutomationMember::kMethod, VT_EMPTY, {VT_I4}},
        {"PlaySound", AutomationMember::kMethod, VT_EMPTY, {VT_BSTR, VT_I4}},
    },
    {},
};
FORMRUNNER_REGISTER_CLASS(kMainAPIClass);

}  // namespace

// ---- CScreen --------------------------------------------------------------------------------

CScreen::CScreen(CScreenManager* pManager) : CActiveFormrunner(kScreenClass), m_pScreenManager(pManager) {
  LoadTypeInfo(TRUE);
  formrunner::CDataIDStore::ScreenCreated();
}

CScreen::~CScreen() {
  for (const LentData& lent : m_lentData) CScriptHandles::Instance().UnregisterBuffer(lent.dwBuffer);
  m_lentData.clear();
  for (CODE_PARAM* record : m_codeParams) FreeCodeParam(record);
  m_codeParams.clear();
  for (ScreenData& data : m_data) FreeData(data);
  m_data.clear();
  formrunner::CDataIDStore::RemoveOwnedBy(this);
  formrunner::CDataIDStore::ScreenDestroyed();
}

VARIANT CScreen::Long(long nValue) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = nValue;
  return v;
}

_variant_t CScreen::RaiseEvent(int nDispid, std::vector<VARIANT> args) {
  _variant_t result;
  CScreenManager::CEntry entry(m_pScreenManager);
  ++m_nEventDepth;
  FireKeyedEvent(nDispid, std::move(args), &result);
  --m_nEventDepth;
  // Positions lent during the event end with it: the data need not be current afterwards.
  for (size_t i = m_lentData.size(); i-- > 0;) {
    if (m_lentData[i].nDepth <= m_nEventDepth) continue;
    CScriptHandles::Instance().UnregisterBuffer(m_lentData[i].dwBuffer);
    m_lentData.erase(m_lentData.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return result;
}

_variant_t CScreen::AttachAndRaise(long nKey, BYTE* pData, long nLength, int nDispid, std::vector<VARIANT> args) {
  MakeData(nKey, 0);
  const int index = FindData(nKey);
  m_data[static_cast<size_t>(index)].pBuffer = pData;
  m_data[static_cast<size_t>(index)].bOwned = false;
  m_data[static_cast<size_t>(index)].nLength = pData != nullptr ? std::max(nLength, 0L) : 0;
  m_nCurrentData = index;
  m_pCurrentData = pData;
  const _variant_t result = RaiseEvent(nDispid, std::move(args));
  // The handler may have remade or removed the entry: it goes by its key.
  const int after = FindData(nKey);
  if (after >= 0 && m_data[static_cast<size_t>(after)].pBuffer == pData) {
    m_data[static_cast<size_t>(after)].pBuffer = nullptr;
    m_data.erase(m_data.begin() + after);
  }
  m_pCurrentData = nullptr;
  m_nCurrentData = -1;
  return result;
}

int CScreen::FindData(long nKey) const {
  for (size_t i = 0; i < m_data.size(); ++i)
    if (m_data[i].nKey == nKey) return static_cast<int>(i);
  return -1;
}

void CScreen::FreeData(ScreenData& data) {
  if (data.bOwned) delete[] data.pBuffer;
  data.pBuffer = nullptr;
  data.bOwned = false;
  data.nLength = 0;
}

void CScreen::MakeData(long nKey, long nLength) {
  int index = FindData(nKey);
  if (index >= 0) {
    ScreenData& data = m_data[static_cast<size_t>(index)];
    if (data.pBuffer != nullptr && data.pBuffer == m_pCurrentData) {
      m_pCurrentData = nullptr;
      m_nCurrentData = -1;
    }
    FreeData(data);
  } else {
    m_data.push_back({nKey, nullptr, false, 0});
    index = static_cast<int>(m_data.size()) - 1;
  }
  if (nLength > 0) {
    BYTE* buffer = new BYTE[static_cast<size_t>(nLength) + 1];
    std::memset(buffer, ' ', static_cast<size_t>(nLength));
    buffer[nLength] = 0;
    m_data[static_cast<size_t>(index)].pBuffer = buffer;
    m_data[static_cast<size_t>(index)].bOwned = true;
    m_data[static_cast<size_t>(index)].nLength = nLength;
  }
}

void CScreen::ActiveData(long nKey) {
  m_nCurrentData = FindData(nKey);
  m_pCurrentData = m_nCurrentData >= 0 ? m_data[static_cast<size_t>(m_nCurrentData)].pBuffer : nullptr;
}

void CScreen::RemoveActData() {
  if (m_nCurrentData >= 0 && m_nCurrentData < static_cast<int>(m_data.size())) {
    FreeData(m_data[static_cast<size_t>(m_nCurrentData)]);
    m_data.erase(m_data.begin() + m_nCurrentData);
  }
  m_pCurrentData = nullptr;
  m_nCurrentData = -1;
}

void CScreen::RemoveData(long nKey) {
  const int index = FindData(nKey);
  if (index < 0) return;
  if (index == m_nCurrentData) {
    m_pCurrentData = nullptr;
    m_nCurrentData = -1;
  } else if (index < m_nCurrentData) {
    --m_nCurrentData;
  }
  FreeData(m_data[static_cast<size_t>(index)]);
  m_data.erase(m_data.begin() + index);
}

BYTE* CScreen::GetScrnData(long nKey) const {
  const int index = FindData(nKey);
  return index >= 0 ? m_data[static_cast<size_t>(index)].pBuffer : nullptr;
}

BYTE* CScreen::FieldAt(long nOffset, long nLength) const {
  if (m_pCurrentData == nullptr || m_nCurrentData < 0 || nOffset < 0 || nLength < 0) return nullptr;
  const long size = m_data[static_cast<size_t>(m_nCurrentData)].nLength;
  if (nOffset > size || nLength > size - nOffset) return nullptr;
  return m_pCurrentData + nOffset;
}

namespace {

// The width of a number type, 0 for the text types and -1 for a type of no field.
int NumberWidth(const CString& type) {
  if (type == "STR" || type == "STRN") return 0;
  if (type == "LONG" || type == "ULONG") return 4;
  if (type == "SHORT" || type == "USHORT") return 2;
  if (type == "DOUBLE") return 8;
  return -1;
}

}  // namespace

void CScreen::SetActData(long nOffset, long nLength, const char* lpszValue, const char* lpszType) {
  const CString type(lpszType != nullptr ? lpszType : "");
  const int width = NumberWidth(type);
  BYTE* at = FieldAt(nOffset, nLength);
  if (width < 0 || at == nullptr || (width > 0 && nLength > width)) return;
  const char* value = lpszValue != nullptr ? lpszValue : "";
  BYTE bytes[8] = {};
  if (width == 0) {
    std::memcpy(at, value, std::min<size_t>(std::strlen(value), static_cast<size_t>(nLength)));
    return;
  }
  if (type == "DOUBLE") {
    const double number = std::strtod(value, nullptr);
    std::memcpy(bytes, &number, sizeof number);
  } else {
    const uint32_t number = type == "ULONG" ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10))
                                            : static_cast<uint32_t>(std::strtol(value, nullptr, 10));
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(number >> (8 * i));  // little-endian
  }
  std::memcpy(at, bytes, static_cast<size_t>(nLength));
}

CString CScreen::GetActData(long nOffset, long nLength, const char* lpszType) const {
  const CString type(lpszType != nullptr ? lpszType : "");
  const int width = NumberWidth(type);
  const BYTE* at = FieldAt(nOffset, nLength);
  if (width < 0 || at == nullptr || (width > 0 && nLength > width)) return CString();
  if (width == 0) {
    const void* zero = std::memchr(at, 0, static_cast<size_t>(nLength));
    const int n = zero != nullptr ? static_cast<int>(static_cast<const BYTE*>(zero) - at) : static_cast<int>(nLength);
    return CString(reinterpret_cast<const char*>(at), n);
  }
  BYTE bytes[8] = {};
  std::memcpy(bytes, at, static_cast<size_t>(nLength));
  CString text;
  if (type == "DOUBLE") {
    double number = 0;
    std::memcpy(&number, bytes, sizeof number);
    text.Format("%f", number);
    return text;
  }
  const uint32_t number = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  if (type == "SHORT") text.Format("%d", static_cast<int16_t>(number & 0xFFFF));
  else if (type == "USHORT") text.Format("%d", static_cast<int>(number & 0xFFFF));
  else text.Format("%d", static_cast<int32_t>(number));
  return text;
}

namespace {

// The width of a number type in network order, 0 for the text types ("XNUM" among them)
// and -1 for a type of no field.
int NetworkWidth(const CString& type) {
  if (type == "XNUM") return 0;
  return NumberWidth(type);
}

}  // namespace

void CScreen::SetConvActData(long nOffset, long nLength, const char* lpszValue, const char* lpszType) {
  const CString type(lpszType != nullptr ? lpszType : "");
  const int width = NetworkWidth(type);
  BYTE* at = FieldAt(nOffset, nLength);
  if (width < 0 || at == nullptr || (width > 0 && nLength > width)) return;
  const char* value = lpszValue != nullptr ? lpszValue : "";
  const size_t length = static_cast<size_t>(nLength);
  const size_t size = std::strlen(value);
  if (type == "STR") {
    std::memcpy(at, value, std::min(size, length));
  } else if (type == "STRN") {
    std::memset(at, 0, length);
    std::memcpy(at, value, std::min(size, length));
  } else if (type == "XNUM") {
    // Right-aligned on the field's end; a longer value keeps its last characters.
    const size_t n = std::min(size, length);
    std::memcpy(at + length - n, value + size - n, n);
  } else if (type == "DOUBLE") {
    const double number = std::strtod(value, nullptr);
    std::memcpy(at, &number, length);
  } else {
    const uint32_t number = type == "ULONG" ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10))
                                            : static_cast<uint32_t>(std::strtol(value, nullptr, 10));
    BYTE bytes[4];
    const int size = (type == "SHORT" || type == "USHORT") ? 2 : 4;
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(number >> (8 * (size - 1 - i)));  // big-endian
    std::memcpy(at, bytes, length);
  }
}

CString CScreen::GetConvActData(long nOffset, long nLength, const char* lpszType) const {
  const BYTE* at = FieldAt(nOffset, nLength);
  return at != nullptr ? ReadNetworkField(at, nLength, lpszType) : CString();
}

CString CScreen::ReadNetworkField(const BYTE* pField, long nLength, const char* lpszType) {
  const CString type(lpszType != nullptr ? lpszType : "");
  const int width = NetworkWidth(type);
  if (pField == nullptr || nLength < 0 || width < 0 || (width > 0 && nLength > width)) return CString();
  const size_t length = static_cast<size_t>(nLength);
  const void* zero = std::memchr(pField, 0, length);
  const int textLength =
      zero != nullptr ? static_cast<int>(static_cast<const BYTE*>(zero) - pField) : static_cast<int>(length);
  CString text;
  if (type == "STR" || type == "STRN") return CString(reinterpret_cast<const char*>(pField), textLength);
  if (type == "XNUM") {
    const CString digits(reinterpret_cast<const char*>(pField), textLength);
    text.Format("%f", std::strtod(digits, nullptr));
    return text;
  }
  if (type == "DOUBLE") {
    BYTE bytes[8] = {};
    std::memcpy(bytes, pField, length);
    double number = 0;
    std::memcpy(&number, bytes, sizeof number);
    text.Format("%f", number);
    return text;
  }
  // Big-endian over the field's bytes.
  uint32_t number = 0;
  for (size_t i = 0; i < length; ++i) number = (number << 8) | pField[i];
  if (type == "SHORT") text.Format("%d", static_cast<int16_t>(number & 0xFFFF));
  else if (type == "USHORT") text.Format("%d", static_cast<int>(number & 0xFFFF));
  else text.Format("%d", static_cast<int32_t>(number));
  return text;
}

HRESULT CScreen::InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) {
  if (id != memberString) {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
    return InvokeScreenMember(id, args, result);
  }
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    if (args.empty()) return DISP_E_BADPARAMCOUNT;
    const VARIANT& value = args.back();
    m_strString = value.vt == VT_BSTR && value.bstrVal != nullptr ? CString(value.bstrVal) : CString();
    return S_OK;
  }
  if (result != nullptr) {
    result->vt = VT_BSTR;
    result->bstrVal = _bstr_t(m_strString.GetString()).Detach();
  }
  return S_OK;
}

HRESULT CScreen::OnSiteScriptError(IActiveScriptError* pError) {
  const HRESULT hr = CActiveFormrunner::OnSiteScriptError(pError);
  if (pError == nullptr || m_pScreenManager == nullptr || !m_pScreenManager->TakeErrorReport()) return hr;
  if (m_pScreenManager->GetIFBaseForm() == nullptr) return hr;
  EXCEPINFO info{};
  pError->GetExceptionInfo(&info);
  DWORD context = 0;
  ULONG line = 0;
  LONG column = 0;
  pError->GetSourcePosition(&context, &line, &column);
  CString description(info.bstrDescription != nullptr ? CString(info.bstrDescription) : CString());
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  if (info.scode == E_ABORT) description = LoadedText(kStoppedByTimeText, "超出时间限制");
  else if (info.scode == E_OUTOFMEMORY) description = LoadedText(kStoppedByHeapText, "超出内存限制");
  CString text;
  text.Format(LoadedText(kScriptErrorText, "脚本错误(第%d行): %s"), static_cast<int>(line) + 1,
              description.GetString());
  m_pScreenManager->ShowScriptError(text);
  return hr;
}

// ---- CMainAPI -------------------------------------------------------------------------------

CMainAPI::CMainAPI(CScreenManager* pManager) : CActiveFormrunner(kMainAPIClass), m_pScreenManager(pManager) {
  LoadTypeInfo(FALSE);
}

CMainAPI::~CMainAPI() = default;


