// The exchange list and the master files: reading, converting, the views built after a
// load, and the load/reset cycle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/afxdisp.h"
#include "symimpl.h"

namespace symboltable_detail {

namespace {

#pragma pack(push, 1)

// "./Table/exchange.tbl": fixed text records, no header.
struct EXCHANGE_FILE_RECORD {
  // A code may fill all eight bytes without a NUL, so it must be read with its size, as
  // ConvertExchange does.
  char szCode[8];
  char szName[31];
  // Entry 2 * p is the start and entry 2 * p + 1 the end of period p, with p counted from 0.
  char szTime[6][10];  // start and end of periods 1 to 3, HHMMSSffff
  char cFiller;
};

// "./Table/<exchange>.mst": fixed records, no header. Texts are followed by NULs,
// numbers are decimal text.
struct MST_RECORD {
  char szCode[31];
  char szExchangeId[9];
  // For a link code, the code of the contract it currently stands for.
  char szLinkCode[31];
  // '1' marks a link code, '2' a spread and '0' an ordinary code; the views and BuildKindList
  // select on these values.
  char cCodeKind;
  char szName[21];
  char szExchInstCode[31];
  char szProductId[31];
  // ConvertMaster accepts '1' as futures and '2' or '6' as options. Records of other classes are
  // dropped.
  char cProductClass;
  char szDeliveryYear[10];
  char szDeliveryMonth[10];
  char szMaxMarketOrderVolume[10];
  char szMinMarketOrderVolume[10];
  char szMaxLimitOrderVolume[10];
  char szMinLimitOrderVolume[10];
  char szMultiplier[10];
  char szPriceTick[16];
  char szCreateDate[9];
  char szOpenDate[9];
  char szExpireDate[9];
  char szStartDelivDate[9];
  char szEndDelivDate[9];
  char cLifePhase;
  char szIsTrading[10];
  char cPositionType;
  char cPositionDateType;
  char szLongMarginRatio[16];
  char szShortMarginRatio[16];
  // Four characters, which MakeFacts packs into one 32-bit number for sorting.
  char szFuKind[4];
  char szSubName[20];
  char szUnderlyingCode[31];
  // The chain key: options with the same text here form one group, and an option without it is not
  // loaded.
  char szOptUnderlying[31];
  char cExtraFlag;
  char szStrikePrice[16];
  char cOptionType;
  char szExtraText[31];
  char szUnused[5];
};

#pragma pack(pop)

// Both file records are filled by reading raw bytes over them, so a field of another size would
// silently shift the ones after it. These checks stop the build instead.
static_assert(sizeof(EXCHANGE_FILE_RECORD) == 100);
static_assert(offsetof(EXCHANGE_FILE_RECORD, szTime) == 39);
static_assert(offsetof(EXCHANGE_FILE_RECORD, cFiller) == 99);
static_assert(sizeof(MST_RECORD) == 472);
static_assert(offsetof(MST_RECORD, szExchangeId) == 31);
static_assert(offsetof(MST_RECORD, szLinkCode) == 40);
static_assert(offsetof(MST_RECORD, cCodeKind) == 71);
static_assert(offsetof(MST_RECORD, szName) == 72);
static_assert(offsetof(MST_RECORD, szExchInstCode) == 93);
static_assert(offsetof(MST_RECORD, szProductId) == 124);
static_assert(offsetof(MST_RECORD, cProductClass) == 155);
static_assert(offsetof(MST_RECORD, szDeliveryYear) == 156);
static_assert(offsetof(MST_RECORD, szDeliveryMonth) == 166);
static_assert(offsetof(MST_RECORD, szMaxMarketOrderVolume) == 176);
static_assert(offsetof(MST_RECORD, szMinMarketOrderVolume) == 186);
static_assert(offsetof(MST_RECORD, szMaxLimitOrderVolume) == 196);
static_assert(offsetof(MST_RECORD, szMinLimitOrderVolume) == 206);
static_assert(offsetof(MST_RECORD, szMultiplier) == 216);
static_assert(offsetof(MST_RECORD, szPriceTick) == 226);
static_assert(offsetof(MST_RECORD, szCreateDate) == 242);
static_assert(offsetof(MST_RECORD, szOpenDate) == 251);
static_assert(offsetof(MST_RECORD, szExpireDate) == 260);
static_assert(offsetof(MST_RECORD, szStartDelivDate) == 269);
static_assert(offsetof(MST_RECORD, szEndDelivDate) == 278);
static_assert(offsetof(MST_RECORD, cLifePhase) == 287);
static_assert(offsetof(MST_RECORD, szIsTrading) == 288);
static_assert(offsetof(MST_RECORD, cPositionType) == 298);
static_assert(offsetof(MST_RECORD, cPositionDateType) == 299);
static_assert(offsetof(MST_RECORD, szLongMarginRatio) == 300);
static_assert(offsetof(MST_RECORD, szShortMarginRatio) == 316);
static_assert(offsetof(MST_RECORD, szFuKind) == 332);
static_assert(offsetof(MST_RECORD, szSubName) == 336);
static_assert(offsetof(MST_RECORD, szUnderlyingCode) == 356);
static_assert(offsetof(MST_RECORD, szOptUnderlying) == 387);
static_assert(offsetof(MST_RECORD, cExtraFlag) == 418);
static_assert(offsetof(MST_RECORD, szStrikePrice) == 419);
static_assert(offsetof(MST_RECORD, cOptionType) == 435);
static_assert(offsetof(MST_RECORD, szExtraText) == 436);
static_assert(offsetof(MST_RECORD, szUnused) == 467);

constexpr const char kExchangeListPath[] = "./Table/exchange.tbl";
// 128 records of 472 bytes make reads of 60416 bytes.
constexpr UINT kReadChunkRecords = 128;  // a chunk stays in the cache while it is converted
constexpr int kLastCalendarYear = 3000;  // the last year the calendar functions represent

// The handle is kept instead of the CWnd pointer, so that AskTradingDate can test with IsWindow
// whether the window still exists before sending to it.
HWND g_hMainFrame = nullptr;

bool IsAsciiAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The cast matters where char is signed: bytes from 0x80 up would be negative there and pass as
// ASCII.
bool IsAscii(const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

// A field's leading number as atoin reads it, without making a string of the field (a NUL
// ends the field and is neither blank, sign nor digit).
int Number(const char* field, int n) {
  // One more than INT32_MAX, so that -2147483648 can still be formed; a positive value that
  // reaches the limit is cut to INT32_MAX on return.
  constexpr long long kLimit = static_cast<long long>(INT32_MAX) + 1;
  const char* p = field;
  const char* end = field + (n > 0 ? n : 0);
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  long long value = 0;
  // The first character that is not a digit ends the number: "409C" gives 409, and a blank field
  // gives 0.
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Clamping inside the loop keeps the next multiplication by ten far from the range of long
    // long, however many digits the field holds.
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  return value > INT32_MAX ? INT32_MAX : static_cast<int>(value);
}

// Cuts to four decimals without rounding to nearest: 1.23456 becomes 1.2345. floor goes downwards,
// so -1.23456 becomes -1.2346.
double Cut4(double x) { return std::floor(x * 10000.0) / 10000.0; }

// Trailing blanks are dropped first. ASCII text is read here as ConvertStringToDouble reads
// it; other text (whose trimming depends on the character set) goes through that function.
double Decimal(const char* field, int n) {
  size_t length = FieldLength(field, n);
  // Padding eight blanks at a time, then one by one.
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  // For "0.2" padded to 16 bytes, one comparison removes the last eight blanks, and the loop after
  // this one removes the other five.
  while (length >= 8) {
    uint64_t word;
    // Copying the bytes avoids reading a 64-bit word from an address that may not be aligned for
    // it.
    std::memcpy(&word, field + length - 8, sizeof word);
    if (word != kBlanks) break;
    length -= 8;
  }
  while (length > 0 && field[length - 1] == ' ') --length;
  if (!IsAscii(field, length)) return Cut4(ConvertStringToDouble(CString(field, static_cast<int>(length))));
  // This has to precede the sign test, which reads the first character.
  if (length == 0) return 0;
  const char* p = field;
  const char* end = field + length;
  bool negative = false;
  if (*p < '0' || *p > '9') negative = *p++ == '-';
  while (p < end && IsSpace(*p)) ++p;
  while (end > p && IsSpace(end[-1])) --end;
  // As a float, 0.1 is slightly larger than one tenth. The text 0.2 thus gives about 0.200000003,
  // and the floor in Cut4 returns 0.2; a weight slightly below a tenth could lose the last digit.
  const double q = static_cast<double>(0.1f);
  double integer = 0, fraction = 0, weight = 1;
  for (; p < end && *p != '.'; ++p) {
    const char c = *p;
    // Commas are skipped, so "1,200" reads as 1200. Another character that is not a digit counts
    // as a zero digit and still shifts the number by ten.
    if (c != ',') integer = integer * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  // After the point only the digits 1 to 9 add to the fraction: the loop ends at the last.
  while (end > p && (end[-1] < '1' || end[-1] > '9')) --end;
  for (; p < end; ++p) {
    const char c = *p;
    // The loop starts on the point itself, which is passed over without lowering the weight.
    if (c == ',' || c == '.') continue;
    weight *= q;
    fraction += (c >= '0' && c <= '9' ? c - '0' : 0) * weight;
  }
  const double value = integer + fraction;
  return Cut4(negative ? -value : value);
}

// The number of an expire-date field whose trimmed text has eight characters; FALSE for
// any other field.
bool ExpireDate(const char* field, size_t size, int& date) {
  size_t n = FieldLength(field, size);
  if (!IsAscii(field, n)) {
    CString text = FieldString(field, size);
    text.Trim();
    // On a false return date stays unset, so the caller may read it only after true.
    if (text.GetLength() != 8) return false;
    date = Number(text.GetString(), 8);
    return true;
  }
  while (n > 0 && IsSpace(*field)) ++field, --n;
  while (n > 0 && IsSpace(field[n - 1])) --n;
  // "20240621" passes and "240621" does not. The eight characters need not be digits: letters give
  // the number 0, for which DaysLeft answers 1.
  if (n != 8) return false;
  date = Number(field, 8);
  return true;
}

// Appends v in decimal, zero-padded to `width` characters as printf's %0<width>d does;
// returns the end.
char* PutNumber(char* out, long long v, int width) {
  char digits[24];
  int n = 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
  // does not fit the signed type.
  unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    // The digits come out lowest first, and the last loop writes them in reverse.
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) {
    *out++ = '-';
    // The sign counts towards the width, so -5 with width 3 becomes "-05".
    --width;
  }
  for (int pad = width - n; pad > 0; --pad) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  // No NUL is written. Callers take the length from the returned end, and can pass that end to
  // another call to append.
  return out;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12, as it indexes the table; both callers test the month earlier in the same
// condition.
int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The trading date the main frame answers, as local midnight.
struct TRADING_DATE {
  LONG lDate = 0;
  int nYear = 0;
  time_t tMidnight = 0;
};

// Throws for a date it cannot use. SetCodeTableOnMemory calls it ahead of its try block, so the
// exception reaches the caller of the load and the state in use stays as it was.
TRADING_DATE AskTradingDate() {
  LONG value = 0;
  if (g_hMainFrame != nullptr && ::IsWindow(g_hMainFrame))
    value = static_cast<LONG>(::SendMessage(g_hMainFrame, WM_TIV_GET_TRADING_DATE, 0, 0));
  if (value == 0) value = CalcTradingDate();  // no main frame holds one: the same rule it uses
  // 20240621 splits into 2024, 6 and 21.
  const int year = value / 10000, month = value % 10000 / 100, day = value % 100;
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || day > DaysInMonth(year, month))
    AfxThrowOleException(E_FAIL);
  const CTime midnight(year, month, day, 0, 0, 0);
  if (midnight.GetTime() == -1) AfxThrowOleException(E_INVALIDARG);
  TRADING_DATE date;
  date.lDate = value;
  date.nYear = year;
  date.tMidnight = midnight.GetTime();
  return date;
}

// Derivations that depend on the trading date, with the day counts of the dates seen.
class CLoadContext {
 public:
  explicit CLoadContext(const TRADING_DATE& date) : m_date(date) {}
  int Year() const { return m_date.nYear; }

  // Days to an expire date, counting the trading date as 1; 1 for a date before the
  // trading year or one the calendar does not hold.
  int DaysLeft(LONG lDate) {
    const int y = lDate / 10000, m = lDate % 10000 / 100, d = lDate % 100;
    // The checks run before a CTime is made from the parts, and the month is tested before
    // DaysInMonth uses it.
    if (y < m_date.nYear || y > kLastCalendarYear || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return 1;
    auto it = m_cache.find(lDate);
    if (it != m_cache.end()) return it->second;
    const CTime midnight(y, m, d, 0, 0, 0);
    int count = 1;
    // With a trading date of 20240621, an expiry on 20240623 counts 3 and one on the same day
    // counts 1. A date earlier in the trading year goes to 0 or below.
    if (midnight.GetTime() != -1) count = static_cast<int>((midnight.GetTime() - m_date.tMidnight) / 86400) + 1;
    m_cache.emplace(lDate, count);
    return count;
  }

 private:
  TRADING_DATE m_date;
  // Keyed by expire date alone. This holds because m_date does not change during the life of the
  // context.
  std::unordered_map<LONG, int> m_cache;
};

// ---- The exchange list ----

// A time moved by some seconds within the day; the fraction is kept.
UINT ShiftTime(UINT nTime, int nSeconds) {
  UINT h, m, s, f;
  SeparateTime(nTime, h, m, s, f);
  // The cast on the first operand makes the whole sum signed and 64 bits wide, so a negative shift
  // can take it below zero.
  long long total = static_cast<long long>(h) * 3600 + m * 60 + s + nSeconds;
  total %= 86400;
  // The remainder of a negative total is negative, hence the added day: 01:00:00 moved back 180
  // minutes gives -7200, then 79200, which is 22:00:00.
  if (total < 0) total += 86400;
  return MergeTime(static_cast<UINT>(total / 3600), static_cast<UINT>(total % 3600 / 60),
                   static_cast<UINT>(total % 60), f);
}

void ConvertExchange(const EXCHANGE_FILE_RECORD& in, EXCHANGE_RECORD& out) {
  // Periods without times are left untouched below, so their fields rely on these zeros.
  std::memset(&out, 0, sizeof out);
  size_t n = FieldLength(in.szCode, sizeof in.szCode);
  while (n > 0 && in.szCode[n - 1] == ' ') --n;
  // The blanks are cut because FindTable wants the NUL directly after the code.
  std::memcpy(out.szExchangeCode, in.szCode, n);
  std::memcpy(out.szExchangeName, in.szName, sizeof out.szExchangeName);
  // Minutes by which nLead precedes the start of each period: a first period starting at 09:00
  // gets 06:00, the other two get five minutes before their start.
  static const int kLeadMinutes[3] = {180, 5, 5};
  for (int p = 0; p < 3; ++p) {
    EXCHANGE_PERIOD& period = out.stPeriod[p];
    period.nStart = atouln(const_cast<char*>(in.szTime[2 * p]), 10);
    period.nEnd = atouln(const_cast<char*>(in.szTime[2 * p + 1]), 10);
    // A start of 0 counts as no time given, and nLead then stays 0.
    if (period.nStart != 0) period.nLead = ShiftTime(period.nStart, -kLeadMinutes[p] * 60);
    if (period.nEnd != 0) {
      // An end of 15:00:00 gives 14:59:59 here and 15:01:00 for nEndPlus1m.
      period.nEndLess1s = ShiftTime(period.nEnd, -1);
      period.nEndPlus1m = ShiftTime(period.nEnd, 60);
    }
  }
}

// What the last load found wrong (GetLoadProblems).
CString& LoadProblems() {
  // The string is never deleted, so it stays usable while static objects are destroyed at exit.
  static CString* problems = new CString;
  return *problems;
}

void AddLoadProblem(LPCSTR lpszPath, LPCSTR lpszReason) {
  CString line;
  line.Format("%s: %s\n", lpszPath, lpszReason);
  // Problems pile up, one line each, until the next SetCodeTableOnMemory empties the text.
  LoadProblems() += line;
  Trace("symboltable: %s", line.GetString());
}

// FALSE when the list cannot be read or holds no record (the state keeps no exchange).
BOOL ReadExchangeList(CODE_STATE& state) {
  CFile file;
  if (!file.Open(kExchangeListPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
    AddLoadProblem(kExchangeListPath, "cannot be opened");
    return FALSE;
  }
  BOOL ok = TRUE;
  try {
    EXCHANGE_FILE_RECORD record;
    // An incomplete record at the end of the file ends the loop and is ignored.
    while (file.Read(&record, sizeof record) == sizeof record) {
      // Each record has its own allocation, so the raw pointers in arrExchanges stay valid when
      // the vector grows.
      state.exchangeRecords.push_back(std::make_unique<EXCHANGE_RECORD>());
      ConvertExchange(record, *state.exchangeRecords.back());
      state.arrExchanges.Add(state.exchangeRecords.back().get());
    }
  } catch (CException* e) {
    // MFC exceptions are caught by pointer and must be released with Delete.
    e->Delete();
    ok = FALSE;
  } catch (const std::bad_alloc&) {
    ok = FALSE;
  }
  if (!ok || state.exchangeRecords.empty()) {
    AddLoadProblem(kExchangeListPath, ok ? "holds no whole record" : "cannot be read");
    // The pointers go before the records they point to. A failure halfway drops the records
    // already read too, so no partial list remains.
    state.arrExchanges.RemoveAll();
    state.exchangeRecords.clear();
    return FALSE;
  }
  return TRUE;
}

// ---- Master records ----

void MakeMonth(CODE_TABLE& c, int nTradingYear) {
  size_t n = FieldLength(c.szUnderlyingCode, sizeof c.szUnderlyingCode);
  while (n > 0 && c.szUnderlyingCode[n - 1] == ' ') --n;
  size_t i = 0;
  while (i < n && IsAsciiAlpha(c.szUnderlyingCode[i])) ++i;
  // The number after the product letters: "SR409" gives 409 and "IF2406" gives 2406.
  const int v = Number(c.szUnderlyingCode + i, static_cast<int>(n - i));
  char text[64];
  char* end;
  if (v <= 0) {
    // Without a number in the underlying the delivery fields supply the month: year 2024 and month
    // 6 give "2406".
    end = PutNumber(PutNumber(text, c.nDeliveryYear % 100, 2), c.nDeliveryMonth, 2);
  } else if (v > 999) {
    // Four digits or more are taken over as they stand.
    end = PutNumber(text, v, 1);
  } else {
    // A one-digit year: the first year of that digit from the trading year on.
    int k = v / 100 + nTradingYear / 10 * 10;
    // With a trading year of 2024, 409 gives k = 2024 and "2409", while 301 gives 2023, which has
    // passed, so 2033 and "3301".
    if (k < nTradingYear) k += 10;
    end = PutNumber(PutNumber(text, k % 100, 2), v % 100, 2);
  }
  // ConvertMaster filled the record with blanks. The zeros end a text shorter than the field, and
  // the copy below is cut to the field's size.
  std::memset(c.szMonth, 0, sizeof c.szMonth);
  std::memcpy(c.szMonth, text, std::min(static_cast<size_t>(end - text), sizeof c.szMonth));
}

// The digit count of a tick's decimals, trailing zeros not counted.
char TickDecimals(const char* tick, size_t size) {
  size_t n = FieldLength(tick, size);
  while (n > 0 && tick[n - 1] == ' ') --n;
  while (n > 0 && tick[n - 1] == '0') --n;
  const char* point = static_cast<const char*>(std::memchr(tick, '.', n));
  // A whole-number tick has no point and so no decimals. For "10" the loop above has also removed
  // the zero, which does not change the answer.
  if (point == nullptr) return '0';
  const size_t decimals = n - static_cast<size_t>(point - tick) - 1;
  // "0.20" has been cut to "0.2" and gives '1', while "1.000" has become "1." and gives '0'. The
  // cap at 9 keeps the answer a single digit character.
  return static_cast<char>('0' + std::min<size_t>(decimals, 9));
}

// Index options name their own product in the underlying; their underlying is the index future.
void FixIndexOptionUnderlying(CODE_TABLE& c) {
  static const char* const kPairs[][2] = {{"IO", "IF"}, {"HO", "IH"}, {"MO", "IM"}};
  if (c.szUnderlyingCode[0] == '\0') return;
  for (const auto& pair : kPairs) {
    if (c.szProductId[0] == pair[0][0] && c.szProductId[1] == pair[0][1]) {
      // Only the two letters change and the rest of the code stays: for product IO, "IO2406"
      // becomes "IF2406". The chain key in szOptUnderlying is left alone.
      c.szUnderlyingCode[0] = pair[1][0];
      c.szUnderlyingCode[1] = pair[1][1];
      return;
    }
  }
}

// FALSE for a record that is not loaded: another product class, an option without chain
// key, or a code field that is empty or not terminated.
bool ConvertMaster(const MST_RECORD& r, CODE_TABLE& c, CLoadContext& ctx) {
  char kind;
  switch (r.cProductClass) {
    // From here on '4' stands for futures and '6' for options in cInstKind, whichever option class
    // the file used.
    case '1': kind = '4'; break;
    case '2':
    case '6': kind = '6'; break;
    default: return false;
  }
  const bool option = kind == '6';
  size_t codeLength = FieldLength(r.szCode, sizeof r.szCode);
  // A length equal to the field size means that no NUL was found.
  if (codeLength == sizeof r.szCode) return false;
  while (codeLength > 0 && r.szCode[codeLength - 1] == ' ') --codeLength;
  if (codeLength == 0) return false;
  if (option && r.szOptUnderlying[0] == '\0') return false;

  // Blanks go into the numeric members too, so a number without an assignment below would hold a
  // meaningless value.
  std::memset(&c, ' ', sizeof c);
  std::memcpy(c.szRawCode, r.szCode, sizeof c.szRawCode);
  // Zeros must replace the blanks first, so that the trimmed code ends with a NUL.
  std::memset(c.szCode, 0, sizeof c.szCode);
  std::memcpy(c.szCode, r.szCode, codeLength);
  std::memcpy(c.szExchangeId, r.szExchangeId, sizeof c.szExchangeId);
  std::memcpy(c.szName, r.szName, sizeof c.szName);
  std::memcpy(c.szExchInstCode, r.szExchInstCode, sizeof c.szExchInstCode);
  std::memcpy(c.szProductId, r.szProductId, sizeof c.szProductId);
  c.cProductClass = r.cProductClass;

  const int delivery = Number(r.szDeliveryYear, sizeof r.szDeliveryYear);
  if (delivery < ctx.Year()) {  // the field holds yymm
    c.nDeliveryYear = delivery / 100 + 2000;
    c.nDeliveryMonth = delivery % 100;
  } else {
    c.nDeliveryYear = delivery;
    c.nDeliveryMonth = Number(r.szDeliveryMonth, sizeof r.szDeliveryMonth);
  }
  c.nMaxMarketOrderVolume = Number(r.szMaxMarketOrderVolume, sizeof r.szMaxMarketOrderVolume);
  c.nMinMarketOrderVolume = Number(r.szMinMarketOrderVolume, sizeof r.szMinMarketOrderVolume);
  c.nMaxLimitOrderVolume = Number(r.szMaxLimitOrderVolume, sizeof r.szMaxLimitOrderVolume);
  c.nMinLimitOrderVolume = Number(r.szMinLimitOrderVolume, sizeof r.szMinLimitOrderVolume);
  c.nMultiplier = Number(r.szMultiplier, sizeof r.szMultiplier);
  c.dPriceTick = Decimal(r.szPriceTick, sizeof r.szPriceTick);
  std::memcpy(c.szCreateDate, r.szCreateDate, sizeof c.szCreateDate);
  std::memcpy(c.szOpenDate, r.szOpenDate, sizeof c.szOpenDate);
  std::memcpy(c.szExpireDate, r.szExpireDate, sizeof c.szExpireDate);
  std::memcpy(c.szStartDelivDate, r.szStartDelivDate, sizeof c.szStartDelivDate);
  std::memcpy(c.szEndDelivDate, r.szEndDelivDate, sizeof c.szEndDelivDate);
  c.cLifePhase = r.cLifePhase;
  c.nIsTrading = Number(r.szIsTrading, sizeof r.szIsTrading);
  c.cPositionType = r.cPositionType;
  c.cPositionDateType = r.cPositionDateType;
  c.dLongMarginRatio = Decimal(r.szLongMarginRatio, sizeof r.szLongMarginRatio);
  c.dShortMarginRatio = Decimal(r.szShortMarginRatio, sizeof r.szShortMarginRatio);
  std::memcpy(c.szFuKind, r.szFuKind, sizeof c.szFuKind);
  std::memcpy(c.szSubName, r.szSubName, sizeof c.szSubName);
  std::memcpy(c.szOptUnderlying, r.szOptUnderlying, sizeof c.szOptUnderlying);
  std::memcpy(c.szUnderlyingCode, r.szUnderlyingCode, sizeof c.szUnderlyingCode);
  c.dStrikePrice = Decimal(r.szStrikePrice, sizeof r.szStrikePrice);
  c.cOptionType = r.cOptionType;
  std::memcpy(c.szExtraText, r.szExtraText, sizeof c.szExtraText);
  c.cExtraFlag = r.cExtraFlag;
  // This needs szProductId and szUnderlyingCode in place, and so has to follow both copies.
  FixIndexOptionUnderlying(c);

  // A record whose expire date is unusable keeps an empty text here, not a count.
  std::memset(c.szDaysLeft, 0, sizeof c.szDaysLeft);
  int expire;
  if (ExpireDate(r.szExpireDate, sizeof r.szExpireDate, expire)) {
    char text[24];
    char* end = PutNumber(text, ctx.DaysLeft(expire), 1);
    std::memcpy(c.szDaysLeft, text, std::min(static_cast<size_t>(end - text), sizeof c.szDaysLeft));
  }

  // MakeMonth reads the underlying code and the delivery year and month, which must be set by now.
  MakeMonth(c, ctx.Year());
  c.cInstKind = kind;
  // Counted from the text of the file, since the double in dPriceTick no longer shows how many
  // decimals were written.
  c.cTickDecimals = TickDecimals(r.szPriceTick, sizeof r.szPriceTick);
  std::memcpy(c.szLinkCode, r.szLinkCode, sizeof c.szLinkCode);
  c.cCodeKind = r.cCodeKind;
  c.cTradingFlag = c.nIsTrading != 0 ? '1' : '0';
  c.cFutureFlag = option ? '0' : '1';
  return true;
}

// ---- Sorting ----

bool IsOwnExchange(const CODE_TABLE& record, const EXCHANGE_RECORD& exchange) {
  // Letter case is ignored. A record that names another exchange stays in the views of the file it
  // came from, but MergeCodeViews leaves it out of the system-wide ones.
  const char* code = exchange.szExchangeCode;
  return CompareNoCase(record.szExchangeId, FieldLength(record.szExchangeId, sizeof record.szExchangeId), code,
                       FieldLength(code, sizeof exchange.szExchangeCode)) == 0;
}

void MakeFacts(const CODE_TABLE& c, const EXCHANGE_RECORD& exchange, RECORD_FACTS& f) {
  MakeKey(f.code, c.szCode, sizeof c.szCode);
  MakeKey(f.name, c.szName, sizeof c.szName);
  // Options carry their chain key and futures their product id; BuildGroups matches the one
  // against the other.
  const char* group = c.cInstKind == '6' ? c.szOptUnderlying : c.szProductId;
  // One size bound serves both fields, so szProductId must not be shorter than szOptUnderlying.
  const size_t n = FieldLength(group, sizeof c.szOptUnderlying);
  std::memcpy(f.szGroup, group, n);
  f.szGroup[n] = '\0';
  FOLDED_KEY kind;
  MakeKey(kind, c.szFuKind, sizeof c.szFuKind);
  // The first character takes the highest byte, so comparing the numbers orders the kinds as
  // comparing the folded texts would.
  f.nFuKind = static_cast<uint32_t>(kind.bytes[0]) << 24 | static_cast<uint32_t>(kind.bytes[1]) << 16 |
              static_cast<uint32_t>(kind.bytes[2]) << 8 | kind.bytes[3];
  f.cCodeKind = c.cCodeKind;
  f.cInstKind = c.cInstKind;
  f.bOwn = IsOwnExchange(c, exchange);
}

// Positions of the facts in the order of one of their keys; equal keys keep their order.
std::vector<uint32_t> OrderByKey(const std::vector<RECORD_FACTS>& facts, FOLDED_KEY RECORD_FACTS::*key) {
  // Small entries are sorted instead of the facts themselves, which stay in file order. The
  // returned positions therefore index both the facts and the records.
  struct ENTRY {
    FOLDED_KEY key;
    uint32_t nPosition;
  };
  std::vector<ENTRY> entries(facts.size());
  for (size_t i = 0; i < facts.size(); ++i) entries[i] = ENTRY{facts[i].*key, static_cast<uint32_t>(i)};
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ENTRY& a, const ENTRY& b) { return KeyLess(a.key, b.key); });
  std::vector<uint32_t> order(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].nPosition;
  return order;
}

// The key sits next to the pointer, so a comparison while sorting does not have to fetch the
// record.
struct SORT_ENTRY {
  FOLDED_KEY key;
  CODE_TABLE* pRecord;
};

// Orders records by a text field, letter case ignored; equal keys keep their order.
// pKeys receives the keys in the new order.
void SortByField(std::vector<CODE_TABLE*>& records, size_t offset, size_t size,
                 std::vector<FOLDED_KEY>* pKeys = nullptr) {
  std::vector<SORT_ENTRY> entries(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    MakeKey(entries[i].key, reinterpret_cast<const char*>(records[i]) + offset, size);
    entries[i].pRecord = records[i];
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SORT_ENTRY& a, const SORT_ENTRY& b) { return KeyLess(a.key, b.key); });
  for (size_t i = 0; i < records.size(); ++i) records[i] = entries[i].pRecord;
  if (pKeys) {
    pKeys->resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) (*pKeys)[i] = entries[i].key;
  }
}

// Reads one exchange's master file. 1 loaded into table, 0 skipped (no file), -1 the load fails.
int LoadMaster(const EXCHANGE_RECORD& exchange, CLoadContext& ctx, std::unique_ptr<EXCHANGE_CODE_TABLE>& table) {
  CString code(exchange.szExchangeCode);
  // The code names a file in the table folder, nothing else.
  if (code.IsEmpty() || code == "." || code == ".." || !IsFilenameAvailable(code)) return 0;
  CString path = "./Table/" + code + ".mst";
  CFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
    // Either way the exchange is only skipped and the load goes on, but the problem text tells a
    // missing file from one that cannot be opened.
    AddLoadProblem(path, error.m_cause == CFileException::fileNotFound ? "is missing (skipped)" : "cannot be opened");
    return 0;
  }

  CODE_RECORDS accepted;
  std::vector<RECORD_FACTS> facts;
  const ULONGLONG length = file.GetLength();
  // A file that exists but is too short fails the whole load, unlike a missing one.
  if (length < sizeof(MST_RECORD)) {
    AddLoadProblem(path, "holds no whole record");
    return -1;
  }
  const size_t most = static_cast<size_t>(length / sizeof(MST_RECORD));
  accepted.reserve(most);
  facts.reserve(most);
  std::vector<MST_RECORD> chunk(kReadChunkRecords);
  for (;;) {
    const UINT want = kReadChunkRecords * sizeof(MST_RECORD);
    const UINT got = file.Read(chunk.data(), want);
    const UINT whole = got / sizeof(MST_RECORD);
    for (UINT i = 0; i < whole; ++i) {
      // The record is converted in its final place and removed again when it is refused. That
      // keeps accepted and facts in step: the same index means the same record in both.
      accepted.emplace_back();
      if (!ConvertMaster(chunk[i], accepted.back(), ctx)) {
        accepted.pop_back();
        continue;
      }
      MakeFacts(accepted.back(), exchange, facts.emplace_back());
    }
    // A short read marks the end of the file. A trailing part of a record has been dropped by the
    // division above, and a read error throws to SetCodeTableOnMemory.
    if (got < want) break;
  }
  if (accepted.empty()) {
    AddLoadProblem(path, "holds no usable record");
    return -1;
  }

  // Code order; a code repeated within the file keeps its first record.
  std::vector<uint32_t> order = OrderByKey(facts, &RECORD_FACTS::code);
  size_t unique = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    // The keys are sorted, so a key that is not greater than the last one kept must equal it. The
    // stable sort put the record that came first in the file ahead of its repeats.
    if (unique > 0 && !KeyLess(facts[order[unique - 1]].code, facts[order[i]].code)) {
      Trace("symboltable: %s repeats code %s\n", path.GetString(),
            FieldString(accepted[order[i]].szCode, 31).GetString());
      continue;
    }
    // Compacting in place works because unique does not overtake i.
    order[unique++] = order[i];
  }
  order.resize(unique);

  table = std::make_unique<EXCHANGE_CODE_TABLE>();
  table->stExchange = exchange;
  std::vector<CODE_TABLE*> byCode(unique);
  table->facts.resize(unique);
  for (size_t i = 0; i < unique; ++i) {
    byCode[i] = &accepted[order[i]];
    // The facts are copied into code order, because BuildExchangeViews expects facts[i] to
    // describe byCode[i].
    table->facts[i] = facts[order[i]];
  }
  table->records.swap(accepted);  // moving the storage keeps the records where byCode points
  BuildExchangeViews(*table, byCode);
  return 1;
}

// ---- Views ----

// Groups options by chain key in the order the keys first occur; each future whose
// product id starts the key (and is not followed there by another letter) is linked.
void BuildGroups(const std::vector<CODE_TABLE*>& options, const std::vector<const RECORD_FACTS*>& optionFacts,
                 const std::vector<CODE_TABLE*>& futures, const std::vector<const RECORD_FACTS*>& futureFacts,
                 OPTION_GROUPS& groups) {
  std::unordered_map<std::string, size_t> byKey;
  std::vector<CODE_TABLE*> representatives;
  // These point into the facts, so the facts must outlive this call; nothing built here keeps the
  // pointers afterwards.
  std::vector<const char*> keys;  // of the representatives
  std::vector<std::vector<CODE_TABLE*>> members;
  std::string key;
  for (size_t i = 0; i < options.size(); ++i) {
    key.assign(optionFacts[i]->szGroup);
    if (key.empty()) continue;
    // emplace leaves an existing entry alone, so it->second is the position of the group whether
    // the key is new or known. The first option of a chain becomes its representative.
    auto [it, added] = byKey.emplace(key, representatives.size());
    if (added) {
      representatives.push_back(options[i]);
      keys.push_back(optionFacts[i]->szGroup);
      members.emplace_back();
    }
    members[it->second].push_back(options[i]);
  }

  std::unordered_map<std::string, std::vector<size_t>> byProduct;  // positions in futures
  for (size_t i = 0; i < futures.size(); ++i) {
    // Spreads are not linked to option chains.
    if (futureFacts[i]->cCodeKind == '2') continue;
    if (futureFacts[i]->szGroup[0] != '\0') byProduct[futureFacts[i]->szGroup].push_back(i);
  }

  groups.arrRepresentatives.Assign(representatives);
  groups.options.clear();
  groups.futures.clear();
  groups.linked.clear();
  // Chains that link the same products share one view of their futures: the copies would
  // grow as chains times futures.
  std::unordered_map<std::string, CViewArray*> byProducts;
  std::string products;
  std::vector<const std::vector<size_t>*> matched;
  for (size_t g = 0; g < representatives.size(); ++g) {
    groups.options.push_back(std::make_unique<CViewArray>());
    groups.options.back()->Assign(members[g]);

    const char* chain = keys[g];
    size_t n = std::strlen(chain);
    while (n > 0 && chain[n - 1] == ' ') --n;
    products.clear();
    matched.clear();
    for (size_t length = 1; length <= n; ++length) {
      // For the chain "cu2409", the length 1 is passed over because "u" follows, so product "c" is
      // not linked. At length 2 a digit follows and "cu" is looked up; the longer prefixes are
      // tried too.
      if (length < n && IsAsciiAlpha(chain[length])) continue;
      key.assign(chain, length);
      auto it = byProduct.find(key);
      if (it == byProduct.end()) continue;
      // The NUL after each product keeps lists apart that would otherwise read the same, such as
      // "a", "bc" and "ab", "c".
      products.append(key).push_back('\0');
      matched.push_back(&it->second);
    }
    // Chains without a matching product share one empty view, so each entry of groups.futures
    // points to a view.
    auto [shared, added] = byProducts.emplace(products, nullptr);
    if (added) {
      std::vector<size_t> linked;
      for (const std::vector<size_t>* positions : matched) linked.insert(linked.end(), positions->begin(), positions->end());
      if (matched.size() > 1) {
        // The lists of several products were put one after another; sorting the positions restores
        // the order of futures.
        std::sort(linked.begin(), linked.end());
        linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
      }
      std::vector<CODE_TABLE*> linkedFutures;
      linkedFutures.reserve(linked.size());
      for (size_t i : linked) linkedFutures.push_back(futures[i]);
      groups.linked.push_back(std::make_unique<CViewArray>());
      groups.linked.back()->Assign(linkedFutures);
      // The view has its own allocation, so this pointer survives later growth of groups.linked.
      shared->second = groups.linked.back().get();
    }
    groups.futures.push_back(shared->second);
  }
}

// The code, link, futures and options views of records in code order, with their facts.
void BuildKindViews(const std::vector<CODE_TABLE*>& code, const std::vector<const RECORD_FACTS*>& facts,
                    CViewArray& arrCode, CViewArray& arrLink, CViewArray& arrFuture, CViewArray& arrOption,
                    OPTION_GROUPS& groups, std::vector<CODE_TABLE*>* pLinks) {
  std::vector<CODE_TABLE*> links, futures, options;
  std::vector<const RECORD_FACTS*> futureFacts, optionFacts;
  for (size_t i = 0; i < code.size(); ++i) {
    const RECORD_FACTS& f = *facts[i];
    // Independent of the tests below: a link code also enters the futures or options view of its
    // kind.
    if (f.cCodeKind == '1') links.push_back(code[i]);
    if (f.cInstKind == '4') {
      futures.push_back(code[i]);
      futureFacts.push_back(&f);
    }
    if (f.cInstKind == '6') {
      options.push_back(code[i]);
      optionFacts.push_back(&f);
    }
  }
  arrCode.Assign(code);
  arrLink.Assign(links);
  arrFuture.Assign(futures);
  arrOption.Assign(options);
  BuildGroups(options, optionFacts, futures, futureFacts, groups);
  // The links are handed over only after arrLink has taken its copy of them.
  if (pLinks) pLinks->swap(links);
}

}  // namespace

// ---- Shared helpers ----

void CViewArray::Assign(const std::vector<CODE_TABLE*>& records) {
  SetSize(static_cast<INT_PTR>(records.size()));
  // An empty array may have no buffer, hence the test. Otherwise the pointers are copied as one
  // block into the storage that SetSize prepared.
  if (!records.empty()) std::memcpy(m_pData, records.data(), records.size() * sizeof(void*));
  // An index describes the previous records, so BuildIndex has to be called after Assign and not
  // before.
  m_index.clear();
}

void MakeKey(FOLDED_KEY& key, const char* field, size_t size) {
  // One byte is held back, so the key ends with at least one zero whatever the field holds.
  const size_t n = FieldLength(field, std::min(size, sizeof key.bytes - 1));
  for (size_t i = 0; i < n; ++i) key.bytes[i] = Fold(static_cast<unsigned char>(field[i]));
  // Keys are hashed and compared over their full width, so unused bytes must be equal for equal
  // texts.
  std::memset(key.bytes + n, 0, sizeof key.bytes - n);
}

namespace {

uint32_t KeyHash(const FOLDED_KEY& key) {
  uint64_t hash = 0;
  // The steps are eight bytes wide, so the size of the key must be a multiple of eight; otherwise
  // the last copy would read past it.
  for (size_t i = 0; i < sizeof key.bytes; i += 8) {
    uint64_t word;
    std::memcpy(&word, key.bytes + i, 8);
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    // Multiplication carries only upwards. The shift brings high bits down, which matters because
    // BuildIndex uses the low bits as the slot number.
    hash ^= hash >> 29;
  }
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

void CViewArray::BuildIndex(size_t offset, size_t size, std::vector<FOLDED_KEY>&& keys) {
  m_index.clear();
  // When the keys do not fit the records the view stays without an index, and FindInView bisects
  // it instead.
  if (keys.size() != static_cast<size_t>(m_nSize)) return;
  // The slot count is a power of two, so a mask can replace the remainder, and at least twice the
  // number of keys: 100 keys give 256 slots. The free slots are what ends the probing loops.
  size_t slots = 16;
  while (slots < keys.size() * 2) slots *= 2;
  std::vector<SLOT> index(slots);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < keys.size(); ++i) {
    for (size_t at = KeyHash(keys[i]) & mask;; at = (at + 1) & mask) {
      SLOT& slot = index[at];
      if (slot.pRecord == nullptr) {
        slot.key = keys[i];
        slot.pRecord = Record(static_cast<INT_PTR>(i));
        break;
      }
      // Of equal keys the first record stays, the same one that bisecting the sorted view would
      // find.
      if (std::memcmp(slot.key.bytes, keys[i].bytes, sizeof slot.key.bytes) == 0) break;
    }
  }
  // The finished index is installed in one step, so a failed allocation leaves the view with none
  // and not with a partial one.
  m_index.swap(index);
  m_nIndexOffset = offset;
  m_nIndexSize = size;
}

CODE_TABLE* CViewArray::FindIndexed(const char* text, size_t length) const {
  FOLDED_KEY key;
  // MakeKey would cut a longer text, which could then match a different, shorter code.
  if (length >= sizeof key.bytes) return nullptr;
  MakeKey(key, text, length);
  // An empty index would make this mask run out of bounds, so callers check HasIndex first.
  const size_t mask = m_index.size() - 1;
  for (size_t at = KeyHash(key) & mask;; at = (at + 1) & mask) {
    const SLOT& slot = m_index[at];
    if (slot.pRecord == nullptr) return nullptr;
    if (std::memcmp(slot.key.bytes, key.bytes, sizeof key.bytes) == 0) return slot.pRecord;
  }
}

// A member added to the views must be added here too, or it would keep pointing to records of the
// load that was replaced.
void SYSTEM_VIEWS::SwapWith(SYSTEM_VIEWS& other) noexcept {
  arrCode.SwapWith(other.arrCode);
  arrName.SwapWith(other.arrName);
  arrFuture.SwapWith(other.arrFuture);
  arrOption.SwapWith(other.arrOption);
  arrLink.SwapWith(other.arrLink);
  arrLinkByTarget.SwapWith(other.arrLinkByTarget);
  arrFuKind.SwapWith(other.arrFuKind);
  groups.SwapWith(other.groups);
}

void CODE_STATE::SwapWith(CODE_STATE& other) noexcept {
  exchangeRecords.swap(other.exchangeRecords);
  arrExchanges.SwapWith(other.arrExchanges);
  // The tables own the records that the views point to, so both have to change hands in the same
  // call.
  tables.swap(other.tables);
  views.SwapWith(other.views);
  std::swap(lTradingDate, other.lTradingDate);
}

CODE_STATE& State() {
  static CODE_STATE* state = new CODE_STATE;  // lives as long as the process
  return *state;
}

// 20240621 gives 2024.
int TradingYear() { return State().lTradingDate / 10000; }

int CompareNoCase(const char* a, size_t na, const char* b, size_t nb) {
  const size_t n = std::min(na, nb);
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // A text that is the beginning of another sorts before it. The zero-filled keys used for sorting
  // give the same order, which bisecting in FindInView depends on.
  return na < nb ? -1 : na > nb ? 1 : 0;
}

CODE_TABLE* FindInView(const CViewArray& view, LPCSTR lpszKey, size_t offset, size_t size) {
  if (lpszKey == nullptr) return nullptr;
  const size_t keyLength = strnlen(lpszKey, size);
  if (keyLength == 0) return nullptr;
  // The index serves only the field it was built for. For other fields the view must be sorted by
  // the requested field, letter case ignored.
  if (view.HasIndex(offset, size)) return view.FindIndexed(lpszKey, keyLength);
  INT_PTR lo = 0, hi = view.GetSize();
  while (lo < hi) {
    const INT_PTR mid = lo + (hi - lo) / 2;
    const char* field = reinterpret_cast<const char*>(view.Record(mid)) + offset;
    // Moving up only when the key is greater leads to the first of several equal records.
    if (CompareNoCase(lpszKey, keyLength, field, FieldLength(field, size)) > 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  // The key is greater than the fields of the whole view, or the view is empty, so there is no
  // record to compare.
  if (lo == view.GetSize()) return nullptr;
  const char* field = reinterpret_cast<const char*>(view.Record(lo)) + offset;
  return CompareNoCase(lpszKey, keyLength, field, FieldLength(field, size)) == 0 ? view.Record(lo) : nullptr;
}

CString ExchangeKey(LPCSTR lpszExchange) {
  CString key(lpszExchange ? lpszExchange : "");
  // Cutting comes before trimming, so a 40-character text from GetExtFullCode gives its exchange:
  // "ABC", six blanks and a code become "ABC".
  if (key.GetLength() > 9) key = key.Left(9);
  key.TrimRight(' ');
  return key;
}

// Applies the rule of ExchangeKey without creating a string.
size_t ExchangeKeyLength(LPCSTR lpszExchange) {
  if (lpszExchange == nullptr) return 0;
  size_t n = strnlen(lpszExchange, 9);
  while (n > 0 && lpszExchange[n - 1] == ' ') --n;
  return n;
}

EXCHANGE_CODE_TABLE* FindTable(const char* pszExchange, size_t nLength) {
  // Besides refusing an empty code, this keeps code[nLength] below inside the array.
  if (nLength == 0 || nLength >= sizeof(EXCHANGE_RECORD::szExchangeCode)) return nullptr;
  for (const auto& table : State().tables) {
    const char* code = table->stExchange.szExchangeCode;
    // The whole code has to match, in the same letter case: "AB" does not find "ABC".
    if (std::memcmp(code, pszExchange, nLength) == 0 && code[nLength] == '\0') return table.get();
  }
  return nullptr;
}

void BuildExchangeViews(EXCHANGE_CODE_TABLE& table, const std::vector<CODE_TABLE*>& code) {
  std::vector<const RECORD_FACTS*> facts(code.size());
  std::vector<FOLDED_KEY> keys(code.size());
  for (size_t i = 0; i < code.size(); ++i) {
    facts[i] = &table.facts[i];
    keys[i] = table.facts[i].code;
  }
  BuildKindViews(code, facts, table.arrCode, table.arrLink, table.arrFuture, table.arrOption, table.groups, nullptr);
  // The views come first, because Assign inside BuildKindViews clears an index.
  table.arrCode.BuildIndex(offsetof(CODE_TABLE, szCode), sizeof(CODE_TABLE::szCode), std::move(keys));
}

namespace {

// The records of the tables' code views that belong to their own exchange, in code order,
// with their facts; of equal codes the earlier table's comes first, as a stable sort of the
// tables' records in load order gives. Each view is in code order already: this is a merge.
void MergeCodeViews(const std::vector<std::unique_ptr<EXCHANGE_CODE_TABLE>>& tables, std::vector<CODE_TABLE*>& code,
                    std::vector<const RECORD_FACTS*>& facts) {
  struct RUN {
    const EXCHANGE_CODE_TABLE* table;
    INT_PTR next;
    INT_PTR size;
  };
  std::vector<RUN> runs;
  size_t total = 0;
  for (const auto& table : tables) {
    runs.push_back(RUN{table.get(), 0, table->arrCode.GetSize()});
    total += static_cast<size_t>(table->arrCode.GetSize());
  }
  code.clear();
  facts.clear();
  code.reserve(total);
  facts.reserve(total);
  // Records of another exchange are passed over as the runs advance.
  auto skipForeign = [](RUN& run) {
    while (run.next < run.size && !run.table->facts[static_cast<size_t>(run.next)].bOwn) ++run.next;
  };
  auto key = [](const RUN& run) -> const FOLDED_KEY& { return run.table->facts[static_cast<size_t>(run.next)].code; };
  // Afterwards each run stands on a record of its own exchange or at its end, and the loop below
  // keeps it so after each step.
  for (RUN& run : runs) skipForeign(run);
  for (;;) {
    // Picks the lowest next code. KeyLess is strict, so on equal codes the earlier table keeps its
    // place. Both records enter the view, and the index built later answers with the first.
    RUN* best = nullptr;
    for (RUN& run : runs)
      if (run.next < run.size && (!best || KeyLess(key(run), key(*best)))) best = &run;
    if (!best) break;
    code.push_back(best->table->arrCode.Record(best->next));
    facts.push_back(&best->table->facts[static_cast<size_t>(best->next)]);
    ++best->next;
    skipForeign(*best);
  }
}

// One record per futures kind number, in the order of the kind field (letter case ignored)
// and, within a kind, of the codes: the lowest code of each kind represents it. Futures that
// are not ordinary codes stand for no kind.
void BuildKindList(const std::vector<CODE_TABLE*>& code, const std::vector<const RECORD_FACTS*>& facts,
                   std::vector<CODE_TABLE*>& kinds) {
  // Of each distinct field, only its first record in code order that may stand for a kind
  // can be taken: the field's other records have the same kind number.
  std::unordered_map<uint32_t, CODE_TABLE*> first;
  for (size_t i = 0; i < code.size(); ++i) {
    // The code kind is tested for futures only, so options enter whatever theirs is.
    if (facts[i]->cInstKind == '4' && facts[i]->cCodeKind != '0') continue;
    // The code list is sorted and emplace ignores a field already present, so the lowest code is
    // the one kept.
    first.emplace(facts[i]->nFuKind, code[i]);
  }
  // The hash map has no useful order, so its entries are sorted by the packed kind field.
  std::vector<std::pair<uint32_t, CODE_TABLE*>> ordered(first.begin(), first.end());
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  int last = 0;
  for (const auto& entry : ordered) {
    CODE_TABLE* record = entry.second;
    const int kind = atoin(record->szFuKind, sizeof record->szFuKind);
    // Neighbouring fields that read as the same number give one entry. As last starts at 0,
    // leading entries without a number are passed over.
    if (kind != last) {
      kinds.push_back(record);
      last = kind;
    }
  }
}

}  // namespace

BOOL BuildSystemViews(const std::vector<std::unique_ptr<EXCHANGE_CODE_TABLE>>& tables, SYSTEM_VIEWS& views) {
  // Tables whose facts were let go after their load take them again from the records.
  for (const auto& table : tables) {
    // Equal sizes mean that the facts of the load are still there. After ReleaseFacts they are
    // made again, in the order of arrCode.
    if (table->facts.size() == static_cast<size_t>(table->arrCode.GetSize())) continue;
    table->facts.resize(static_cast<size_t>(table->arrCode.GetSize()));
    for (INT_PTR i = 0; i < table->arrCode.GetSize(); ++i)
      MakeFacts(*table->arrCode.Record(i), table->stExchange, table->facts[static_cast<size_t>(i)]);
  }
  std::vector<CODE_TABLE*> code;
  std::vector<const RECORD_FACTS*> facts;
  MergeCodeViews(tables, code, facts);
  // Nothing has been written to views yet, so on FALSE they are as the caller passed them.
  if (code.empty()) return FALSE;

  std::vector<CODE_TABLE*> links;
  BuildKindViews(code, facts, views.arrCode, views.arrLink, views.arrFuture, views.arrOption, views.groups, &links);
  std::vector<FOLDED_KEY> keys(code.size());
  for (size_t i = 0; i < code.size(); ++i) keys[i] = facts[i]->code;
  views.arrCode.BuildIndex(offsetof(CODE_TABLE, szCode), sizeof(CODE_TABLE::szCode), std::move(keys));

  {
    struct ENTRY {
      FOLDED_KEY key;
      CODE_TABLE* pRecord;
    };
    std::vector<ENTRY> byName(code.size());
    for (size_t i = 0; i < code.size(); ++i) byName[i] = ENTRY{facts[i]->name, code[i]};
    // Being stable, the sort leaves records with the same name in code order.
    std::stable_sort(byName.begin(), byName.end(), [](const ENTRY& a, const ENTRY& b) { return KeyLess(a.key, b.key); });
    std::vector<CODE_TABLE*> names(code.size());
    for (size_t i = 0; i < code.size(); ++i) names[i] = byName[i].pRecord;
    views.arrName.Assign(names);
  }

  // Sorted by target for GetContinuousCode. The links arrive in code order, so those sharing a
  // target stay in that order.
  SortByField(links, offsetof(CODE_TABLE, szLinkCode), sizeof(CODE_TABLE::szLinkCode));
  views.arrLinkByTarget.Assign(links);

  std::vector<CODE_TABLE*> kinds;
  BuildKindList(code, facts, kinds);
  views.arrFuKind.Assign(kinds);
  return TRUE;
}

void ReleaseFacts(const std::vector<std::unique_ptr<EXCHANGE_CODE_TABLE>>& tables) {
  // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
  for (const auto& table : tables) std::vector<RECORD_FACTS>().swap(table->facts);
}

}  // namespace symboltable_detail

using namespace symboltable_detail;

CCodeTableMan::~CCodeTableMan() = default;

CString CCodeTableMan::GetLoadProblems() { return LoadProblems(); }

void CCodeTableMan::SetMainFrameWnd(CWnd* pMainFrame) { g_hMainFrame = pMainFrame ? pMainFrame->GetSafeHwnd() : nullptr; }

// Builds a complete new state aside and swaps it in only at the end. A return of 0 therefore
// leaves the previous tables in use, and GetLoadProblems names the files that could not be used.
int CCodeTableMan::SetCodeTableOnMemory() {
  const TRADING_DATE date = AskTradingDate();
  CODE_STATE loaded;
  loaded.lTradingDate = date.lDate;
  LoadProblems().Empty();
  try {
    if (!ReadExchangeList(loaded)) return 0;
    CLoadContext ctx(date);
    bool failed = false;
    for (const auto& exchange : loaded.exchangeRecords) {
      // An exchange listed twice is loaded once.
      const bool repeated = std::any_of(loaded.tables.begin(), loaded.tables.end(), [&](const auto& table) {
        // Only exchanges whose table was loaded count, so a repeated entry whose file was missing
        // is tried again.
        return std::strcmp(table->stExchange.szExchangeCode, exchange->szExchangeCode) == 0;
      });
      if (repeated) continue;
      std::unique_ptr<EXCHANGE_CODE_TABLE> table;
      // Every bad file is named before the load fails.
      const int result = LoadMaster(*exchange, ctx, table);
      if (result < 0) failed = true;
      if (result > 0) loaded.tables.push_back(std::move(table));
    }
    // One bad file discards the whole load, even when other exchanges were read without trouble.
    if (failed) return 0;
    if (!BuildSystemViews(loaded.tables, loaded.views)) {
      AddLoadProblem("./Table", "no master file holds a usable record");
      return 0;
    }
    // The views hold no pointers into the facts, so these can go once BuildSystemViews has
    // returned.
    ReleaseFacts(loaded.tables);
  } catch (CException* e) {
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The previous tables leave with `loaded`.
  State().SwapWith(loaded);
  return 1;
}

// Rebuilds the system-wide views from the tables already in memory, without reading files. Records
// stay where they are, but arrays obtained for single option chains of the old views are
// destroyed.
int CCodeTableMan::MakeChinaMemory() {
  SYSTEM_VIEWS views;
  try {
    const bool built = BuildSystemViews(State().tables, views);
    // Runs whether or not the build succeeded, since BuildSystemViews may have made the facts
    // again.
    ReleaseFacts(State().tables);
    if (!built) return 0;
  } catch (CException* e) {
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  State().views.SwapWith(views);
  return 1;
}

void CCodeTableMan::ResetCodeTableOnMemory() {
  CODE_STATE empty;
  // The trading date is carried over, so TradingYear gives the same answer after a reset while the
  // exchanges, tables and views are released.
  empty.lTradingDate = State().lTradingDate;
  State().SwapWith(empty);
}

// Lists the exchanges of the list file, including those without a master file and any that are
// repeated there.
CPtrArray* CCodeTableMan::GetChinaExchangeArray() { return &State().arrExchanges; }
