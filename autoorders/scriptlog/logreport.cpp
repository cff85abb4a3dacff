// The log record of automatic-order settings as readable text.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "autoorders/scriptlog.h"

namespace {

// String tables of the terminal's resource library, '|'-separated entries.
constexpr UINT kTextChartKinds = 62004;
constexpr UINT kTextPeriodUnits = 62005;
constexpr UINT kTextPyramiding = 62006;
constexpr UINT kTextOrderSwitch = 62007;
constexpr UINT kTextUsage = 62008;
constexpr UINT kTextSides = 62010;
constexpr UINT kTextUserPrices = 62011;
constexpr UINT kTextAccounts = 63318;
constexpr UINT kTextPriceKinds = 63417;
constexpr UINT kTextExtraFunctions = 63418;
constexpr UINT kTextOtherSymbols = 63419;

// An entry or exit price field with this code makes FormatRecord print the matching user-price
// section.
constexpr int kUserPriceCode = 22;
constexpr int kLastPriceKind = 22;
// Longest text one Append call can add; the rest of a longer piece is cut.
constexpr int kPieceLimit = 1023;
// No counts beyond what their fields can hold.
constexpr int kLongestRecord = CLogReport::kHeaderLength + 99 * CLogReport::kSymbolRecordLength +
                               9999 * CLogReport::kAccountRecordLength;

// Offsets of the header.
enum : int {
  // Offsets count from the start of the record, and the fields are fixed-width text without
  // terminators. A field's width appears only where it is read, so moving an offset means checking
  // the reads in FormatRecord too.
  kId = 2,
  kName = 12,
  kChangeDate = 44,
  kHandle = 56,
  kCode = 64,
  kChartKind = 104,
  kPeriodUnit = 105,
  kPeriodCount = 106,
  kBarCount = 109,
  kOrderSwitch = 119,
  kPyramiding = 121,
  kMaxEntries = 122,
  kMaxEntryQuantity = 134,
  kFillQuantity = 146,
  kExitTiming = 158,
  kStopLoss = 159,
  kTrailingStop = 160,
  kTargetProfit = 161,
  kMinimumMove = 162,
  kSameDayExit = 163,
  kSameDayExitTime = 164,
  kEntryPriceKind = 170,
  kExitPriceKind = 172,
  kEntryBlocks = 174,
  kExitBlocks = 210,
  kExtendedEntry = 246,
  kExtendedEntrySeconds = 247,
  kFirstAdjustment = 250,
  kSecondAdjustment = 256,
  kSide = 275,
  kSymbolCount = 276,
  kAccountCount = 282,
};
// One flag byte, two digits of price kind and three digits of ticks. Six blocks take 36 bytes, so
// the entry blocks from 174 end at 210, where the exit blocks start.
constexpr int kUserPriceBlockLength = 6;

// Entry n of a string table, empty when there is none.
CString Entry(UINT nTable, int nEntry) {
  CString text, entry;
  // A missing table and an entry past its end both give an empty text, so the report loses a word
  // but keeps its columns.
  if (text.LoadString(nTable) && AfxExtractSubString(entry, text, nEntry, '|')) return entry;
  return CString();
}

// The width must stay below 16 so that a terminating zero remains in the buffer. Leading blanks
// are skipped and reading stops at the first other character: "007" gives 7 and a blank field
// gives 0. A minus sign is accepted, which is why callers guard the counts against negative
// values.
long Number(const BYTE* p, int nWidth) {
  char digits[16] = {};
  std::memcpy(digits, p, static_cast<size_t>(nWidth));
  return std::atol(digits);
}

std::string Field(const BYTE* p, int nWidth) { return std::string(reinterpret_cast<const char*>(p), nWidth); }

std::string Trimmed(const BYTE* p, int nWidth) {
  std::string text = Field(p, nWidth);
  // For a field of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A blank flag counts as off here, while the flags of the row are compared with '0' alone.
bool IsOff(BYTE flag) { return flag == '0' || flag == ' '; }

CString PriceKindText(long nCode) {
  // Codes 0 to 22 are looked up; any other prints "Error" in place of a text.
  if (nCode < 0 || nCode > kLastPriceKind) return "Error";
  return Entry(kTextPriceKinds, static_cast<int>(nCode));
}

// The formats of the twelve user-price lines (market, price kind, ticks), in the order the
// sections print them.
struct UserPriceLine {
  int nBlock;  // index among the six blocks of the side
  int nSide;   // entry of the side's name in the user-price texts
  // These go to Append as formats, so their placeholders must match its arguments in
  // FormatPriceSection: two strings for market, three for kind, three strings and an int for
  // ticks.
  const char* market;
  const char* kind;
  const char* ticks;
};

// Blocks 0 to 2 belong to one side and 3 to 5 to the other. The lines alternate between them, the
// first ending in a tab and the second in a line break, so both sides share one row. Trailing
// blanks differ from line to line, so the formats are written out in full.
constexpr UserPriceLine kEntryLines[] = {
    {0, 1, "OnClose/AtMarket\t: %s - %s\t \t", "OnClose/AtMarket\t: %s - %s - %s\t \t",
     "OnClose/AtMarket\t: %s - %s - %s\t: %d\t"},
    {3, 2, "OnClose/AtMarket\t: %s - %s\r\n", "OnClose/AtMarket\t: %s - %s - %s\r\n",
     "OnClose/AtMarket\t: %s - %s - %s\t: %d\r\n"},
    {1, 1, "AtStop\t: %s - %s\t \t", "AtStop\t: %s - %s - %s\t \t", "AtStop\t: %s - %s - %s\t: %d\t"},
    {4, 2, "AtStop\t: %s - %s\r\n", "AtStop\t: %s - %s - %s\r\n", "AtStop\t: %s - %s - %s\t: %d\r\n"},
    {2, 1, "AtLimit\t: %s - %s\t \t", "AtLimit\t: %s - %s - %s \t", "AtLimit\t: %s - %s - %s\t: %d\t"},
    {5, 2, "AtLimit\t: %s - %s\r\n", "AtLimit\t: %s - %s - %s\r\n", "AtLimit\t: %s - %s - %s\t: %d\r\n"},
};

constexpr UserPriceLine kExitLines[] = {
    {0, 3, "OnClose/AtMarket\t: %s - %s\t \t", "OnClose/AtMarket\t: %s - %s - %s \t \t",
     "OnClose/AtMarket\t: %s - %s - %s\t: %d \t"},
    {3, 4, "OnClose/AtMarket\t: %s - %s\r\n", "OnClose/AtMarket\t: %s - %s - %s\r\n",
     "OnClose/AtMarket\t: %s - %s - %s\t: %d\r\n"},
    {1, 3, "AtStop\t: %s - %s\t \t", "AtStop\t: %s - %s - %s\t \t", "AtStop\t: %s - %s - %s\t: %d\t"},
    {4, 4, "AtStop\t: %s - %s\r\n", "AtStop\t: %s - %s - %s\r\n", "AtStop\t: %s - %s - %s\t: %d\r\n"},
    {2, 3, "AtLimit\t: %s - %s\t \t", "AtLimit\t: %s - %s - %s\t \t", "AtLimit\t: %s - %s - %s\t: %d\t"},
    {5, 4, "AtLimit\t: %s - %s\r\n", "AtLimit\t: %s - %s - %s\r\n", "AtLimit\t: %s - %s - %s\t: %d\r\n"},
};

}  // namespace

void CLogReport::Append(const char* lpszFormat, ...) {
  char piece[kPieceLimit + 1];
  va_list args;
  va_start(args, lpszFormat);
  const int n = std::vsnprintf(piece, sizeof piece, lpszFormat, args);
  va_end(args);
  // vsnprintf returns the length the whole text would need, not what it stored. For 1500
  // characters only the 1023 in the buffer are added; an error gives a negative value and adds
  // nothing.
  if (n > 0) m_text.append(piece, static_cast<size_t>(n < kPieceLimit ? n : kPieceLimit));
}

// Returns an empty string for a usable record, otherwise the reason. The length is tested first
// because the counts are read from inside the header.
CString CLogReport::CheckRecord(const BYTE* pRecord, int nLength) {
  if (pRecord == nullptr || nLength < kHeaderLength) return "the record is shorter than its header";
  if (nLength > kLongestRecord) return "the record is longer than its counts can make it";
  const long symbols = Number(pRecord + kSymbolCount, 2);
  const long accounts = Number(pRecord + kAccountCount, 4);
  const long counted = kHeaderLength + (symbols > 0 ? symbols : 0) * kSymbolRecordLength +
                       (accounts > 0 ? accounts : 0) * kAccountRecordLength;
  // With 2 symbols and 3 accounts the record must hold the header, 2 symbol records and 3 account
  // records. A longer record is accepted, since FormatRecord finds both tables from the end.
  if (counted > nLength) return "the record's counts point past its end";
  return CString();
}

// Finds the record behind the label and the length digits. The outputs stay null and 0 unless all
// checks pass, and the returned text is then empty.
CString CLogReport::LocateRecord(const BYTE* pBlock, const BYTE** ppRecord, int* pLength) {
  *ppRecord = nullptr;
  *pLength = 0;
  if (pBlock == nullptr) return "no block";
  // The block ends at its first NUL: nothing is read beyond it.
  for (int i = 0; i < kBlockHeadLength; ++i)
    if (pBlock[i] == 0) return "the block is shorter than its head";
  for (int i = kLabelLength; i < kBlockHeadLength; ++i)
    if (pBlock[i] < '0' || pBlock[i] > '9') return "the record's length is not a number";
  const long length = Number(pBlock + kLabelLength, kLengthDigits);
  // Tested before the scan below, so a huge length cannot make it run on.
  if (length > kLongestRecord) return "the record is longer than its counts can make it";
  const BYTE* record = pBlock + kBlockHeadLength;
  for (long i = 0; i < length; ++i)
    if (record[i] == 0) return "the record is longer than the block";
  // A length of 0 passes the scan and is refused here as shorter than the header.
  const CString fault = CheckRecord(record, static_cast<int>(length));
  if (!fault.IsEmpty()) return fault;
  *ppRecord = record;
  *pLength = static_cast<int>(length);
  return CString();
}

// A null prefix is treated as empty, so the text then starts with '|'. A record that fails
// CheckRecord gives an empty string, without the prefix.
CString CLogReport::Decode(const char* lpszPrefix, const BYTE* pRecord, int nLength) {
  m_text.clear();
  Append("%s|", lpszPrefix != nullptr ? lpszPrefix : "");
  if (nLength < 0 || !CheckRecord(pRecord, nLength).IsEmpty()) {
    m_text.clear();
    return CString();
  }
  FormatRecord(pRecord, nLength);
  return CString(m_text.c_str());
}

void CLogReport::FormatPriceSection(const BYTE* pBlocks, bool bExit) {
  const CString title = Entry(kTextUserPrices, 0);
  if (bExit) {
    Append("%s(Exit)\r\n", title.GetString());
    Append("\r\n");
  } else {
    Append("%s(Entry)\r\n", title.GetString());
  }
  const CString fixed = Entry(kTextUserPrices, 5), market = Entry(kTextUserPrices, 6);
  // Both tables need the same number of lines: the conditional yields an array to loop over only
  // when its two operands have the same array type.
  for (const UserPriceLine& line : bExit ? kExitLines : kEntryLines) {
    const BYTE* block = pBlocks + line.nBlock * kUserPriceBlockLength;
    const CString side = Entry(kTextUserPrices, line.nSide);
    const long code = Number(block + 1, 2);
    // The flag decides first, then the price kind. Block "100000" prints the market text, "005012"
    // prints price kind 5 and leaves out the ticks, and "000012" prints price kind 0 with 12
    // ticks.
    if (block[0] != '0')
      Append(line.market, side.GetString(), market.GetString());
    else if (code != 0)
      Append(line.kind, side.GetString(), fixed.GetString(), PriceKindText(code).GetString());
    else
      Append(line.ticks, side.GetString(), fixed.GetString(), PriceKindText(0).GetString(),
             static_cast<int>(Number(block + 3, 3)));
  }
  Append(" \t\r\n");
}

// Relies on the checks Decode has made; the counts are not tested against nLength again. Writes
// one '|'-separated row, then the sections below it.
void CLogReport::FormatRecord(const BYTE* pRecord, int nLength) {
  const BYTE* r = pRecord;
  const long symbols = Number(r + kSymbolCount, 2);
  const long accounts = Number(r + kAccountCount, 4);
  // The symbol and account records are the last part of the record, so their start is found by
  // stepping back from its end. Bytes between the header and the tables are thereby skipped.
  const BYTE* symbolRecords = r + nLength - (symbols > 0 ? symbols : 0) * kSymbolRecordLength -
                              (accounts > 0 ? accounts : 0) * kAccountRecordLength;
  const BYTE* accountRecords = symbolRecords + (symbols > 0 ? symbols : 0) * kSymbolRecordLength;
  auto usage = [](BYTE flag) { return Entry(kTextUsage, flag == '0' ? 0 : 1); };
  auto column = [this](const CString& text) { Append("%s|", text.GetString()); };
  auto raw = [this](const std::string& text) { Append("%s|", text.c_str()); };

  // The row.
  raw(Field(r + kId, 10));
  column(Entry(kTextOrderSwitch, r[kOrderSwitch] == '0' ? 0 : 1));
  raw(Trimmed(r + kName, 32));
  raw(Field(r + kChangeDate, 12));
  raw(Field(r + kHandle, 8));
  raw(Field(r + kCode, 40));
  const BYTE kind = r[kChartKind];
  column(Entry(kTextChartKinds, kind == '0' ? 0 : kind == '1' ? 1 : kind == '2' ? 2 : 3));
  const BYTE unit = r[kPeriodUnit];
  const int periodCount = static_cast<int>(Number(r + kPeriodCount, 3));
  // Units '0' and '1' print with their count, so "005" becomes 5 and the unit's text. Units '2' to
  // '4' print the text alone. An unknown unit still writes its separator, or the later columns
  // would shift.
  if (unit == '0' || unit == '1')
    Append("%d %s|", periodCount, Entry(kTextPeriodUnits, unit - '0').GetString());
  else if (unit >= '2' && unit <= '4')
    column(Entry(kTextPeriodUnits, unit - '0'));
  else
    Append("|");
  Append("%ld|", Number(r + kBarCount, 10));
  // The same byte as in the second column, shown here with another pair of texts.
  column(Entry(kTextOrderSwitch, r[kOrderSwitch] == '0' ? 2 : 3));
  const BYTE pyramiding = r[kPyramiding];
  column(Entry(kTextPyramiding, pyramiding == '0' ? 0 : pyramiding == '1' ? 1 : 2));
  Append("%ld|", Number(r + kMaxEntries, 12));
  Append("%ld|", Number(r + kMaxEntryQuantity, 12));
  Append("%ld|", Number(r + kFillQuantity, 12));
  column(Entry(kTextUsage, r[kExitTiming] == '0' ? 2 : 3));
  column(usage(r[kStopLoss]));
  column(usage(r[kTrailingStop]));
  column(usage(r[kTargetProfit]));
  column(usage(r[kMinimumMove]));
  if (r[kSameDayExit] == '0')
    column(Entry(kTextUsage, 0));
  else
    raw(Field(r + kSameDayExitTime, 6));
  const long entryKind = Number(r + kEntryPriceKind, 2);
  const long exitKind = Number(r + kExitPriceKind, 2);
  column(PriceKindText(entryKind));
  column(PriceKindText(exitKind));
  // Shows the text of the first account only; without accounts the column stays empty but keeps
  // its separator.
  raw(accounts > 0 ? Trimmed(accountRecords + 12, 20) : std::string());
  column(Entry(kTextSides, r[kSide] == '0' ? 0 : 1));
  m_bEntry = entryKind == kUserPriceCode;
  m_bExit = exitKind == kUserPriceCode;

  if (m_bEntry) FormatPriceSection(r + kEntryBlocks, false);
  if (m_bExit) FormatPriceSection(r + kExitBlocks, true);

  // Extra functions.
  auto extra = [](int n) { return Entry(kTextExtraFunctions, n); };
  Append("%s\r\n", extra(0).GetString());
  Append(" %s", extra(1).GetString());
  if (IsOff(r[kExtendedEntry]))
    Append("\t: %s\r\n", extra(8).GetString());
  else
    Append("\t: %s\t%s\t: %d %s\r\n", extra(7).GetString(), extra(4).GetString(),
           static_cast<int>(Number(r + kExtendedEntrySeconds, 3)), extra(5).GetString());
  for (int adjustment = 0; adjustment < 2; ++adjustment) {
    // Six bytes: the flag, three digits of seconds or similar count, and two digits of price kind.
    // For "103005" the count is 30 and the price kind 5.
    const BYTE* a = r + (adjustment == 0 ? kFirstAdjustment : kSecondAdjustment);
    Append(" %s\t", extra(2 + adjustment).GetString());
    if (IsOff(a[0])) {
      Append(": %s\r\n", extra(8).GetString());
      continue;
    }
    Append(": %s\t", extra(7).GetString());
    Append("%s\t: %d %s\t%s\t: %s\r\n", extra(4).GetString(), static_cast<int>(Number(a + 1, 3)),
           extra(5).GetString(), extra(6).GetString(), PriceKindText(Number(a + 4, 2)).GetString());
  }
  Append("\r\n");

  // Other symbols.
  auto other = [](int n) { return Entry(kTextOtherSymbols, n); };
  for (long i = 0; i < symbols; ++i) {
    // Layout: 40 characters of text, the unit at 40, three digits at 41 and ten digits at 44. The
    // heading appears only before the first symbol, so an empty table leaves just the blank line.
    const BYTE* s = symbolRecords + i * kSymbolRecordLength;
    if (i == 0) Append("%s\r\n", other(0).GetString());
    Append("%s\t: %s \t", other(1).GetString(), Field(s, 40).c_str());
    Append("%s\t", other(2).GetString());
    const BYTE symbolUnit = s[40];
    const int count = static_cast<int>(Number(s + 41, 3));
    // Units '2' to '4' map to entries 5 to 7; for any other unit nothing follows the label.
    if (symbolUnit == '0' || symbolUnit == '1')
      Append(": %d %s", count, other(symbolUnit == '0' ? 3 : 4).GetString());
    else if (symbolUnit >= '2' && symbolUnit <= '4')
      Append(": %s", other(5 + (symbolUnit - '2')).GetString());
    Append("\t%s\t: %ld\r\n", other(8).GetString(), Number(s + 44, 10));
  }
  Append("\r\n");

  // Accounts.
  for (long i = 0; i < accounts; ++i) {
    // The number comes first, in 12 characters, and the text after it in 20, but the text is
    // printed first.
    const BYTE* a = accountRecords + i * kAccountRecordLength;
    if (i == 0) Append("%s\r\n", Entry(kTextAccounts, 0).GetString());
    Append("%s\t: %s\t%s\t: %ld\r\n", Entry(kTextAccounts, 1).GetString(), Trimmed(a + 12, 20).c_str(),
           Entry(kTextAccounts, 2).GetString(), Number(a, 12));
  }

  // Both flags describe the record being formatted and are cleared once its text is complete.
  m_bEntry = 0;
  m_bExit = 0;
}
