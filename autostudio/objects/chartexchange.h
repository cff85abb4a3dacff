#pragma once
// What the extended chart exchanges with the terminal's chart library: the request record of
// ReqChartProperty, and the exchange file PropertMan.dat in the program folder that carries an
// indicator's or a trading system's settings both ways. Integers are 4-byte little-endian; a
// text is its 4-byte length and that many bytes without a terminator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "autoshared/objects.h"
#include "platform/afx.h"

namespace autostudio::exchange {

#pragma pack(push, 1)
// The request record (it crosses processes). The code is the 40-character text of a symbol
// record: the code in 31 characters, then the exchange in 9, as the terminal reads them.
struct CHART_PROPERTY_REQUEST {
  int32_t nReqKind;     // 0 an indicator, 1 a system
  int32_t nReqSubKind;  // a system: 0 its name, 1 its settings; an indicator: 0
  int32_t nSystemKind;
  char szItemCode[256];
  char szSystemName[256];
};
#pragma pack(pop)
static_assert(sizeof(CHART_PROPERTY_REQUEST) == 524);
static_assert(offsetof(CHART_PROPERTY_REQUEST, szItemCode) == 12);
static_assert(offsetof(CHART_PROPERTY_REQUEST, szSystemName) == 268);

// Texts longer than 255 characters are cut; every other byte is zero.
CHART_PROPERTY_REQUEST MakeRequest(int nKind, int nSubKind, int nSystemKind, const CString& strItemCode,
                                   const CString& strSystemName);

struct SettingPair {
  CString strName;
  CString strValue;
};

// An indicator: its kind, then the settings header (name, parameter count, the pairs).
struct IndicatorSettings {
  int32_t nKind = 0;
  CString strName;
  std::vector<SettingPair> params;
};

constexpr size_t kSystemRecordSize = 224;

// A trading system: the settings header, the system kind, the 224-byte system record.
struct SystemSettings {
  CString strName;
  std::vector<SettingPair> vars;
  int32_t nSystemKind = 0;
  unsigned char record[kSystemRecordSize] = {};
};

std::string EncodeIndicator(const IndicatorSettings& settings);
std::string EncodeSystem(const SystemSettings& settings);
// False, and the settings untouched, when a length or count runs past the bytes left, a
// length or count is negative, or bytes are left over.
bool DecodeIndicator(const std::string& bytes, IndicatorSettings& settings);
bool DecodeSystem(const std::string& bytes, SystemSettings& settings);

// The system record of a chart's trade, cost and stop settings: contracts flag 0, contracts
// 4, capital 8, a zero 16, pyramiding 20, maximum entries 24, maximum contracts 28, unit
// contracts 32, costs 36 (52), exit timing 88, end-of-day timing 92, stop loss 96 (20),
// trailing stop 116 (32), profit target 148 (20), inactivity stop 168 (24), end-of-day exit
// 192 (12); the last 20 bytes stay zero.
void BuildSystemRecord(autoshared::CBaseChartEx& chart, unsigned char (&record)[kSystemRecordSize]);
// The same fields back into the chart; bytes 16 to 20 and 204 to 224 are not read.
void TakeSystemRecord(const unsigned char (&record)[kSystemRecordSize], autoshared::CBaseChartEx& chart);

// Program folder + "PropertMan.dat".
CString ExchangeFilePath();
// Replaces the file whole.
BOOL WriteExchangeFile(const CString& strPath, const std::string& bytes);
// Reads the file (opened read-write, never created) and deletes it. FALSE when it cannot be
// opened or read, or is larger than any answer (4 MiB).
BOOL TakeExchangeFile(const CString& strPath, std::string& bytes);

}  // namespace autostudio::exchange
