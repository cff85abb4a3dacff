// The strategy order settings record (TRADE_EXTEND_INFO) around a chart: defaults from the
// settings file, copies, the archive block, the user price dialog, switching delayed and
// modified orders off, and the upload of a strategy's order settings (TR 4702).
#include <cstdio>
#include <cstring>

#include "autoorders/records.h"
#include "basekit/profile.h"
#include "basekit/profilewriter.h"
#include "basekit/window_messages.h"
#include "datalink/requesthead.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "platform/afxfile.h"
#include "plotwindows/chartwindow.h"

namespace {

constexpr int kRecordInts = 45;
constexpr int kTrOrderSettingsUpload = 4702;
static_assert(sizeof(TRADE_EXTEND_INFO) == kRecordInts * sizeof(int32_t));

int32_t* Ints(TRADE_EXTEND_INFO& info) { return reinterpret_cast<int32_t*>(&info); }
const int32_t* Ints(const TRADE_EXTEND_INFO& info) { return reinterpret_cast<const int32_t*>(&info); }

const char* const kSettingNames[9] = {"UseDelayOrder",    "UseDelay_Time",         "UseAutoModify",
                                      "UseAutoModify1st", "UseAutoModify1st_Time", "UseAutoModify1st_Kind",
                                      "UseAutoModify2nd", "UseAutoModify2nd_Time", "UseAutoModify2nd_Kind"};
constexpr int32_t kSettingDefaults[9] = {0, 5, 0, 0, 60, 17, 0, 60, 17};

// Two digits of the text at an offset as a number; -1 when they are not digits.
int TwoDigits(const char* p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

// The value right-aligned in nWidth zero-padded digits (its lowest digits when it is wider;
// a negative value as 0).
void PutDigits(char* p, int nWidth, int nValue) {
  unsigned value = nValue < 0 ? 0u : static_cast<unsigned>(nValue);
  for (int i = nWidth - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Six settings (type 1 digit, kind 2, ticks 3) from offset nAt.
void PutSettings(char* pText, int nAt, const USER_ORDER& order) {
  const ORDER_SETTING* settings = &order.Buy.Setting[0];
  for (int i = 0; i < 6; ++i, nAt += 6) {
    PutDigits(pText + nAt, 1, settings[i].MarketFlag);
    PutDigits(pText + nAt + 1, 2, settings[i].PriceKind);
    PutDigits(pText + nAt + 3, 3, settings[i].Ticks);
  }
}

void LoadDefaults(TRADE_EXTEND_INFO& info) {
  CProfile profile(kSysTradeSettingsFile, kSysTradeSettingsSection);
  int32_t* ints = Ints(info);
  for (int i = 0; i < kRecordInts; ++i) {
    const int fallback = i < 36 ? 0 : kSettingDefaults[i - 36];
    ints[i] = profile.GetProfileIntA(TradeExtendInfoKey(i), fallback);
  }
}

}  // namespace

CString TradeExtendInfoKey(int nIndex) {
  if (nIndex < 0 || nIndex >= kRecordInts) return CString();
  if (nIndex >= 36) return kSettingNames[nIndex - 36];
  static const char* const sides[2] = {"Entry", "Exit"};
  static const char* const directions[2] = {"Buy", "Sell"};
  static const char* const orders[3] = {"Close", "Stop", "Limit"};
  static const char* const fields[3] = {"Type", "Kind", "Tick"};
  CString key;
  key.Format("UserPrice_%s_%s_%s_%s", sides[nIndex / 18], directions[nIndex / 9 % 2], orders[nIndex / 3 % 3],
             fields[nIndex % 3]);
  return key;
}

void SetDefaultTradeExtendInfo(TRADE_EXTEND_INFO& info) {
  int32_t* ints = Ints(info);
  for (int i = 0; i < kRecordInts; ++i) ints[i] = i < 36 ? 0 : kSettingDefaults[i - 36];
}

void CTivChartWindow::TivSetLoadDefaultEXParam(void* pParam) {
  if (pParam != nullptr) LoadDefaults(*static_cast<TRADE_EXTEND_INFO*>(pParam));
}

void CTivChartWindow::TivSetSaveDefaultEXParam(void* pParam) {
  if (pParam == nullptr) return;
  const int32_t* ints = Ints(*static_cast<const TRADE_EXTEND_INFO*>(pParam));
  CProfileWriter writer(kSysTradeSettingsFile);
  for (int i = 0; i < kRecordInts; ++i) writer.WriteProfileInt(kSysTradeSettingsSection, TradeExtendInfoKey(i), ints[i]);
  if (!writer.Save()) TRACE("chart window: the strategy order settings defaults could not be saved\n");
}

void* CTivChartWindow::TivGetCopyTradeExtendInfo(void* pSource, void* pTarget) {
  auto* target = static_cast<TRADE_EXTEND_INFO*>(pTarget);
  if (target == nullptr) {
    target = new TRADE_EXTEND_INFO;
    SetDefaultTradeExtendInfo(*target);
  }
  if (pSource != nullptr)
    std::memmove(target, pSource, sizeof *target);
  else
    LoadDefaults(*target);
  return target;
}

void* CTivChartWindow::TivSetupEXSerialize(CArchive& ar, void* pInfo, int nMajor, int nMinor) {
  if (ar.IsStoring()) {
    TRADE_EXTEND_INFO temporary;
    const TRADE_EXTEND_INFO* record = static_cast<const TRADE_EXTEND_INFO*>(pInfo);
    if (record == nullptr) {
      LoadDefaults(temporary);
      record = &temporary;
    }
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(0);
    const int32_t* ints = Ints(*record);
    for (int i = 0; i < kRecordInts; ++i) ar << ints[i];
    return pInfo;
  }
  if (nMajor < 1 || nMinor < 10) return pInfo;
  int32_t version = 0, reserved = 0;
  ar >> version >> reserved;
  int32_t values[kRecordInts];
  for (int i = 0; i < kRecordInts; ++i) ar >> values[i];
  auto* loaded = new TRADE_EXTEND_INFO;
  std::memcpy(loaded, values, sizeof *loaded);
  return loaded;
}

void CTivChartWindow::TivGetSystemOrderSettingEX(void* pRecord, void* pTarget) {
  if (pRecord == nullptr || pTarget == nullptr) return;
  std::memcpy(pTarget, &static_cast<const TRADE_EXTEND_INFO*>(pRecord)->Setting, sizeof(S_ORDER_SETTING_EX));
}

void CTivChartWindow::TivSetSystemOrderSettingEX(const char*, void* pRecord, void* pSource) {
  if (pRecord == nullptr || pSource == nullptr) return;
  std::memcpy(&static_cast<TRADE_EXTEND_INFO*>(pRecord)->Setting, pSource, sizeof(S_ORDER_SETTING_EX));
}

int CTivChartWindow::TivGetUseSettingOrderEX() {
  const int kind = GetChartKind();
  return kind == kChartRealTime || kind == kChartWorldStrategy ? 1 : 0;
}

void CTivChartWindow::TivSetUserPriceSetup(void* pInfo, int nEntry, int nValue) {
  EditUserPriceSetup(pInfo, nEntry, nValue);
}

void CTivChartWindow::TivSetChangeTradeEXInfo(int nKind, void* pInfo) {
  if (pInfo == nullptr || nKind == 2) return;
  auto* info = static_cast<TRADE_EXTEND_INFO*>(pInfo);
  info->Setting.DelayEntry = 0;
  info->Setting.AutoModify = 0;
}

void CTivChartWindow::TivSendOrderRequest(char* pText, int nLength, void* pRecord) {
  if (pText == nullptr || nLength < 1) return;
  if (const auto* record = static_cast<const TRADE_EXTEND_INFO*>(pRecord); record != nullptr && nLength >= 262) {
    if (TwoDigits(pText + 170) == 22) PutSettings(pText, 174, record->Entry);
    if (TwoDigits(pText + 172) == 22) PutSettings(pText, 210, record->Exit);
    const S_ORDER_SETTING_EX& s = record->Setting;
    PutDigits(pText + 246, 1, s.DelayEntry);
    PutDigits(pText + 247, 3, s.DelaySeconds);
    if (s.AutoModify) {
      PutDigits(pText + 250, 1, s.FirstModify);
      PutDigits(pText + 251, 3, s.FirstSeconds);
      PutDigits(pText + 254, 2, s.FirstPriceKind);
      PutDigits(pText + 256, 1, s.SecondModify);
      PutDigits(pText + 257, 3, s.SecondSeconds);
      PutDigits(pText + 260, 2, s.SecondPriceKind);
    }
  }
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return;
  TR4702_INPUT body;
  std::memset(body.head, ' ', sizeof body.head);
  if (const auto* login = reinterpret_cast<const char*>(pMain->SendMessage(WM_TIV_GET_SESSION_INFO, 0))) {
    CString id(login, static_cast<int>(strnlen(login, 15)));
    id.Trim();
    std::memcpy(body.head, (LPCSTR)id, static_cast<size_t>(id.GetLength()));
  }
  char length[9];
  std::snprintf(length, sizeof length, "%08d", nLength % 100000000);
  std::memcpy(body.szLen, length, sizeof body.szLen);
  body.pData = reinterpret_cast<const BYTE*>(pText);
  DATA_REQRECORD request{};
  InitChartRequestHead(request.hdr, 1, kTrOrderSettingsUpload);
  request.hdr.nReserved = 1;  // the upload's own mark
  request.pInData = &body;
  pMain->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&request));
}
