// The extended chart's request record and exchange file.
#include "objects/chartexchange.h"

#include <algorithm>
#include <cstring>

#include "app/settings.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace autostudio::exchange {
namespace {

// 4u << 20 is 4194304 bytes. The file's length is compared with it before the buffer is allocated;
// a file of exactly this size is still read.
constexpr ULONGLONG kLargestAnswer = 4u << 20;

// Record offsets of the fields that are not plain blocks of the chart's system settings.
constexpr size_t kContractsFlagAt = 0, kContractsAt = 4, kCapitalAt = 8, kPyramidingAt = 20, kEntriesAt = 24,
                 kMaxContractsAt = 28, kUnitContractsAt = 32, kCostAt = 36, kStopTimingAt = 88,
                 kEndOfDayTimingAt = 92, kStopLossAt = 96, kTrailingAt = 116, kProfitTargetAt = 148,
                 kInactivityAt = 168, kEndOfDayAt = 192;
// Put and Get copy sizeof the structure, so a changed size would run into the next field: costs at
// 36 plus 52 bytes end at 88, where the exit timing begins, and the stop loss at 96 plus 20 ends
// at 116.
static_assert(sizeof(autoshared::COST_INFO) == 52 && sizeof(autoshared::STOP_LOSS) == 20 &&
              sizeof(autoshared::STOP_TRAILING) == 32 && sizeof(autoshared::STOP_PROFITTARGET) == 20 &&
              sizeof(autoshared::STOP_INACTIVITY) == 24 && sizeof(autoshared::STOP_ENDOFDAY) == 12);
static_assert(kEndOfDayAt + sizeof(autoshared::STOP_ENDOFDAY) == 204);

// Copies at most 255 bytes and writes no terminator: the field must already be zeroed, as
// MakeRequest does before calling.
void CopyText(char (&field)[256], const CString& text) {
  const size_t n = std::min(static_cast<size_t>(text.GetLength()), sizeof field - 1);
  std::memcpy(field, static_cast<LPCSTR>(text), n);
}

// Shifts the low byte out first, so the result does not depend on the machine's byte order: 524
// (0x20C) is written as 0C 02 00 00.
void PutInt(std::string& out, int32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  out.append(reinterpret_cast<const char*>(bytes), 4);
}

// An empty text is written as four zero bytes and nothing more.
void PutText(std::string& out, const CString& text) {
  PutInt(out, text.GetLength());
  out.append(static_cast<LPCSTR>(text), static_cast<size_t>(text.GetLength()));
}

// Must write in the order Reader::Header reads: name, pair count, then name and value of each
// pair.
void PutHeader(std::string& out, const CString& name, const std::vector<SettingPair>& pairs) {
  PutText(out, name);
  PutInt(out, static_cast<int32_t>(pairs.size()));
  for (const SettingPair& pair : pairs) {
    PutText(out, pair.strName);
    PutText(out, pair.strValue);
  }
}

// Every read is checked against the bytes left.
class Reader {
 public:
  // Keeps a reference to the bytes, not a copy, so the string has to outlive the reader.
  explicit Reader(const std::string& bytes) : m_bytes(bytes) {}
  // On failure neither the value nor the position moves. The bytes are widened to unsigned before
  // shifting, so a high byte of 0x80 or more never shifts into a sign bit.
  bool Int(int32_t& value) {
    if (Left() < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + m_at);
    value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    m_at += 4;
    return true;
  }
  bool Text(CString& text) {
    int32_t length = 0;
    // When the length itself is refused, the position already stands behind its four bytes; the
    // decoders give up the whole read then, so nothing rewinds.
    if (!Int(length) || length < 0 || static_cast<size_t>(length) > Left()) return false;
    text = CString(m_bytes.data() + m_at, length);
    m_at += static_cast<size_t>(length);
    return true;
  }
  // With 80 bytes left a count of 10 passes and 11 is refused. A failure halfway leaves name and
  // pairs partly filled, which is why the decoders read into a local.
  bool Header(CString& name, std::vector<SettingPair>& pairs) {
    int32_t count = 0;
    if (!Text(name) || !Int(count) || count < 0) return false;
    // A pair takes at least its two lengths: a count the bytes cannot hold allocates nothing.
    if (static_cast<size_t>(count) > Left() / 8) return false;
    pairs.assign(static_cast<size_t>(count), SettingPair{});
    for (SettingPair& pair : pairs)
      if (!Text(pair.strName) || !Text(pair.strValue)) return false;
    return true;
  }
  bool Raw(unsigned char* out, size_t n) {
    if (Left() < n) return false;
    std::memcpy(out, m_bytes.data() + m_at, n);
    m_at += n;
    return true;
  }
  bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  // Reads advance m_at only after checking it against this value, so it stays within the size and
  // the subtraction cannot wrap.
  size_t Left() const { return m_bytes.size() - m_at; }
  const std::string& m_bytes;
  size_t m_at = 0;
};

// Copies bytes in the machine's own order, without asking for alignment in the record. There is no
// bounds check: the offset plus the value's size must stay within the record.
template <class T>
void Put(unsigned char (&record)[kSystemRecordSize], size_t at, const T& value) {
  std::memcpy(record + at, &value, sizeof value);
}

template <class T>
void Get(const unsigned char (&record)[kSystemRecordSize], size_t at, T& value) {
  std::memcpy(&value, record + at, sizeof value);
}

}  // namespace

CHART_PROPERTY_REQUEST MakeRequest(int nKind, int nSubKind, int nSystemKind, const CString& strItemCode,
                                   const CString& strSystemName) {
  CHART_PROPERTY_REQUEST request;
  // Zeroing the whole record also supplies the terminators CopyText leaves out.
  std::memset(&request, 0, sizeof request);
  request.nReqKind = nKind;
  request.nReqSubKind = nSubKind;
  request.nSystemKind = nSystemKind;
  CopyText(request.szItemCode, strItemCode);
  CopyText(request.szSystemName, strSystemName);
  return request;
}

std::string EncodeIndicator(const IndicatorSettings& settings) {
  std::string out;
  PutInt(out, settings.nKind);
  PutHeader(out, settings.strName, settings.params);
  return out;
}

// Unlike an indicator, where the kind comes first, the system kind follows the header, and the
// record closes the file.
std::string EncodeSystem(const SystemSettings& settings) {
  std::string out;
  PutHeader(out, settings.strName, settings.vars);
  PutInt(out, settings.nSystemKind);
  out.append(reinterpret_cast<const char*>(settings.record), kSystemRecordSize);
  return out;
}

bool DecodeIndicator(const std::string& bytes, IndicatorSettings& settings) {
  Reader in(bytes);
  IndicatorSettings read;
  if (!in.Int(read.nKind) || !in.Header(read.strName, read.params) || !in.AtEnd()) return false;
  // Reached only when the whole input was consumed, so the caller's settings change completely or
  // not at all.
  settings = read;
  return true;
}

// The shortest input accepted is 236 bytes: an empty name, no pairs and the kind take 4 each, the
// record 224.
bool DecodeSystem(const std::string& bytes, SystemSettings& settings) {
  Reader in(bytes);
  SystemSettings read;
  if (!in.Header(read.strName, read.vars) || !in.Int(read.nSystemKind) || !in.Raw(read.record, kSystemRecordSize) ||
      !in.AtEnd())
    return false;
  settings = read;
  return true;
}

void BuildSystemRecord(autoshared::CBaseChartEx& chart, unsigned char (&record)[kSystemRecordSize]) {
  // Clears the bytes no Put below covers, so the gap at 16 and the tail go out as zeros.
  std::memset(record, 0, kSystemRecordSize);
  Put(record, kContractsFlagAt, static_cast<int32_t>(chart.GetContractsFlag()));
  Put(record, kContractsAt, static_cast<int32_t>(chart.GetContracts()));
  Put(record, kCapitalAt, chart.GetCapital());
  Put(record, kPyramidingAt, static_cast<int32_t>(chart.GetPyamiding()));
  Put(record, kEntriesAt, static_cast<int32_t>(chart.GetMaxOpenEntries()));
  Put(record, kMaxContractsAt, static_cast<int32_t>(chart.GetMaxOpenContracts()));
  Put(record, kUnitContractsAt, static_cast<int32_t>(chart.GetUnitcontracts()));
  Put(record, kCostAt, *chart.GetCostInfo());
  Put(record, kStopTimingAt, static_cast<int32_t>(chart.GetStopTiming()));
  Put(record, kEndOfDayTimingAt, static_cast<int32_t>(chart.GetStopTimingEndOfDay()));
  Put(record, kStopLossAt, *chart.GetStopLoss());
  Put(record, kTrailingAt, *chart.GetStopTraling());
  Put(record, kProfitTargetAt, *chart.GetStopProfitTarget());
  Put(record, kInactivityAt, *chart.GetStopInactivity());
  Put(record, kEndOfDayAt, *chart.GetStopEndOfDay());
}

// Mirrors BuildSystemRecord: a field added to one needs the same offset in the other. Plain
// numbers go through the chart's setters, while the cost and stop structures are overwritten in
// place through the pointers the getters return.
void TakeSystemRecord(const unsigned char (&record)[kSystemRecordSize], autoshared::CBaseChartEx& chart) {
  const auto number = [&record](size_t at) {
    int32_t n = 0;
    Get(record, at, n);
    return static_cast<int>(n);
  };
  double capital = 0;
  Get(record, kCapitalAt, capital);
  chart.SetContractsFlag(number(kContractsFlagAt));
  chart.SetContracts(number(kContractsAt));
  chart.SetCapital(capital);
  chart.SetPyamiding(number(kPyramidingAt));
  chart.SetMaxOpenEntries(number(kEntriesAt));
  chart.SetMaxOpenContracts(number(kMaxContractsAt));
  chart.SetUnitcontracts(number(kUnitContractsAt));
  Get(record, kCostAt, *chart.GetCostInfo());
  chart.SetStopTiming(number(kStopTimingAt));
  chart.SetStopTimingEndOfDay(number(kEndOfDayTimingAt));
  Get(record, kStopLossAt, *chart.GetStopLoss());
  Get(record, kTrailingAt, *chart.GetStopTraling());
  Get(record, kProfitTargetAt, *chart.GetStopProfitTarget());
  Get(record, kInactivityAt, *chart.GetStopInactivity());
  Get(record, kEndOfDayAt, *chart.GetStopEndOfDay());
}

// Joined without a separator, so the program folder must already end in one.
CString ExchangeFilePath() { return Globals().strProgramFolder + "PropertMan.dat"; }

BOOL WriteExchangeFile(const CString& strPath, const std::string& bytes) {
  return platform::WriteFileAtomically(platform::ResolvePath(strPath), bytes) ? TRUE : FALSE;
}

// Once the file is open it is deleted whether or not the read succeeds, so an old answer cannot be
// taken for the next one. The caller's bytes change only after a full read.
BOOL TakeExchangeFile(const CString& strPath, std::string& bytes) {
  CFile file;
  if (!file.Open(strPath, CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
  BOOL read = FALSE;
  try {
    const ULONGLONG length = file.GetLength();
    if (length <= kLargestAnswer) {
      std::string whole(static_cast<size_t>(length), '\0');
      // An empty file counts as read and yields no bytes; the decoders then refuse it at their
      // first length or number.
      if (whole.empty() || file.Read(whole.data(), static_cast<UINT>(whole.size())) == whole.size()) {
        bytes.swap(whole);
        read = TRUE;
      }
    }
  } catch (CException* e) {
    e->Delete();
  }
  // The handle is closed first, because Windows refuses to delete a file that is open without
  // delete sharing.
  file.Close();
  ::DeleteFileA(strPath);
  return read;
}

}  // namespace autostudio::exchange
