/*
 * Fixed-width text from reply rows and real-time tick bodies becomes quote records here, and a
 * rotation list keeps one record per code. Columns are copied out, converted to numbers and
 * clamped to the range of their field before a record stores them. The list finds a record through
 * the capital form of its code and overwrites it in place, so pointers to stored records hold
 * until the list is emptied. A tick fills only part of a record; the list's update step supplies
 * the rest from the stored quote.
 */
#include "bars/ticker/ticker_quotes.h"

#include <cmath>
#include <cstring>
#include <cstddef>

#include "basekit/convert.h"
#include "symboltable/symboltable.h"

namespace {

// A column copied out so the converters, which take writable text, never touch the row.
struct Column {
  char text[40];
  // n must be below 40, because the terminator goes to text[n].
  Column(const char* p, int n) {
    std::memcpy(text, p, static_cast<size_t>(n));
    text[n] = '\0';
    len = n;
  }
  int len;
  double Trimmed() { return ConvertTrimStrToDouble(text, len); }
  double Plain() { return ConvertStringToDouble(CString(text)); }
  int Digit() { return atoin(text, len); }
};

double Trimmed(const char* p, int n) { return Column(p, n).Trimmed(); }
double Plain(const char* p, int n) { return Column(p, n).Plain(); }

// Times and dates of 10 and 8 digits kept by truncation, never negative.
uint32_t ToUnsigned(double d) {
  // Written as a negated test so that NaN also ends as 0.
  if (!(d > 0)) return 0;
  if (d >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(d);
}

int64_t ToInt64(double d) {
  // The limit lies just under 2^63, beyond which the cast would be undefined; NaN fails the
  // comparison too and gives 0.
  if (!(std::fabs(d) < 9.2e18)) return 0;
  return static_cast<int64_t>(d);
}

// The output gets no terminator: readers must bound themselves by nOut.
void CopyBlankFilled(char* pOut, int nOut, const char* pIn, int nIn) {
  std::memset(pOut, ' ', static_cast<size_t>(nOut));
  for (int i = 0; i < nIn && i < nOut && pIn[i] != '\0'; ++i) pOut[i] = pIn[i];
}

// Length without trailing blanks and NULs.
int CodeLength(const char* p, int n) {
  int len = 0;
  for (int i = 0; i < n && p[i] != '\0'; ++i) len = i + 1;
  while (len > 0 && p[len - 1] == ' ') --len;
  return len;
}

bool SameCodeText(const char* a, const char* b) {
  const int la = CodeLength(a, 31), lb = CodeLength(b, 31);
  if (la != lb) return false;
  for (int i = 0; i < la; ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'a' && ca <= 'z') ca = static_cast<char>(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = static_cast<char>(cb - 32);
    if (ca != cb) return false;
  }
  return true;
}

// Columns of the reply rows.
constexpr int kRowExchange = 0, kRowCode = 9, kRowPrice = 40, kRowSign = 56, kRowChange = 57, kRowVolume = 99,
              kRowBid = 109, kRowAsk = 135, kRowOpen = 161, kRowHigh = 177, kRowLow = 193, kRowTime = 225,
              kRowTurnover = 275;

}  // namespace

namespace ticker {

int ReplyRowCount(const char* pBody, long nBodyLen, int nRowSize) {
  if (pBody == nullptr || nRowSize <= 0 || nBodyLen < kReplyCountSize) return 0;
  Column count(pBody, kReplyCountSize);
  const double d = count.Trimmed();
  const long nFit = (nBodyLen - kReplyCountSize) / nRowSize;
  if (!(d > 0)) return 0;
  // Compared as doubles before the cast, so a huge count cannot overflow int. With 358-byte rows
  // and a body of 805 bytes, 800 / 358 lets 2 rows fit, and a count text of 3 yields 2.
  return d < static_cast<double>(nFit) ? static_cast<int>(d) : static_cast<int>(nFit);
}

// Price minus change is the base: price 90 with change -10 gives base 100 and rate -10. The sign
// comes from the change alone, even for a negative base.
double ChangeRate(double dPrice, double dChange) {
  const double base = dPrice - dChange;
  if (base == 0) return 0;
  const double rate = std::fabs(dChange) / std::fabs(base) * 100.0;
  return dChange < 0 ? -rate : rate;
}

bool IsRiseSign(int n) { return n == 1 || n == 2 || n == 6 || n == 7; }
bool IsFallSign(int n) { return n == 4 || n == 5 || n == 8 || n == 9; }

}  // namespace ticker

// ---------------------------------------------------------------------------------------

CStockData::CStockData() {
  std::memset(m_szCode, ' ', sizeof m_szCode);
  std::memset(m_szExchange, ' ', sizeof m_szExchange);
}

CStockData::~CStockData() = default;

// The row must have at least 290 readable bytes, the end of the turnover column (275 + 15); both
// reply row sizes cover that.
void CStockData::ReadReplyRow(const char* p) {
  CopyBlankFilled(m_szExchange, 9, p + kRowExchange, 9);
  CopyBlankFilled(m_szCode, 31, p + kRowCode, 31);
  m_dPrice = Trimmed(p + kRowPrice, 16);
  m_nSign = Column(p + kRowSign, 1).Digit();
  m_dChange = Trimmed(p + kRowChange, 16);
  m_nVolume = ToInt64(Trimmed(p + kRowVolume, 10));
  m_dBid = Plain(p + kRowBid, 16);
  m_dAsk = Plain(p + kRowAsk, 16);
  m_dOpen = Plain(p + kRowOpen, 16);
  m_dHigh = Plain(p + kRowHigh, 16);
  m_dLow = Plain(p + kRowLow, 16);
  m_nTime = ToUnsigned(Trimmed(p + kRowTime, 10));
  m_dTurnover = Plain(p + kRowTurnover, 15);
  m_dRate = ticker::ChangeRate(m_dPrice, m_dChange);
  m_nSource = ticker::kSourceSnapshot;
}

BOOL CStockData::ReadTickBody(const BYTE* pBody, long nBodyLen) {
  if (pBody == nullptr || nBodyLen < static_cast<long>(sizeof(RT_TICK))) return FALSE;
  // Copying into a local record avoids relying on the alignment of pBody.
  RT_TICK t;
  std::memcpy(&t, pBody, sizeof t);
  m_nTime = ToUnsigned(Trimmed(t.szTime, sizeof t.szTime));
  CopyBlankFilled(m_szCode, 31, t.szCode, sizeof t.szCode);
  CopyBlankFilled(m_szExchange, 9, t.szExchange, sizeof t.szExchange);
  m_nSign = Column(&t.cSign, 1).Digit();
  m_dChange = Trimmed(t.szChange, sizeof t.szChange);
  // Unlike a reply row, a tick brings its own rate, so nothing is computed. Open, high, low, bid
  // and ask are left as they were.
  m_dRate = Trimmed(t.szRate, sizeof t.szRate);
  m_dPrice = Trimmed(t.szPrice, sizeof t.szPrice);
  m_nVolume = ToInt64(Trimmed(t.szVolume, sizeof t.szVolume));
  m_dTurnover = Trimmed(t.szTurnover, sizeof t.szTurnover);
  m_nDate = static_cast<int>(ToUnsigned(Trimmed(t.szDate, sizeof t.szDate)));
  m_nSource = ticker::kSourceRealtime;
  return TRUE;
}

bool CStockData::SameCode(const CStockData& other) const { return SameCodeText(m_szCode, other.m_szCode); }
// pszCode must not be null. Text past 31 characters is cut before comparing.
bool CStockData::SameCode(const char* pszCode) const {
  char buf[31];
  CopyBlankFilled(buf, 31, pszCode, static_cast<int>(std::strlen(pszCode)));
  return SameCodeText(m_szCode, buf);
}

double CStockData::ShownVolume() const {
  const double v = static_cast<double>(m_nVolume);
  // A kind '5' volume of 12 shows as 12000 from a snapshot, but as 12 once a tick has set the
  // source to real time.
  return (m_cKind == '5' && m_nSource == ticker::kSourceSnapshot) ? v * 1000.0 : v;
}

CString CStockData::GetCode() const { return CString(m_szCode, CodeLength(m_szCode, 31)); }

CString CStockData::CodeKey() const {
  CString key = GetCode();
  key.MakeUpper();
  return key;
}

// ---------------------------------------------------------------------------------------

CStockArticle::~CStockArticle() { RemoveAll(); }

// The key must take the same form as CodeKey, or the lookup would miss. The list keeps ownership
// of the result.
CStockData* CStockArticle::Find(const char* pszCode) const {
  CString key(pszCode);
  key.TrimRight();
  key.MakeUpper();
  void* p = nullptr;
  return m_index.Lookup(key, p) ? static_cast<CStockData*>(p) : nullptr;
}

void CStockArticle::AddOrUpdate(const CStockData& rec) {
  void* p = nullptr;
  const CString key = rec.CodeKey();
  if (m_index.Lookup(key, p)) {
    // A known code adds no second record, and a stale one is silently dropped by Update.
    Update(rec);
    return;
  }
  auto* pNew = new CStockData(rec);
  m_arRecords.Add(pNew);
  m_index.SetAt(key, pNew);
}

int CStockArticle::Update(const CStockData& rec) {
  void* p = nullptr;
  if (!m_index.Lookup(rec.CodeKey(), p)) return 0;
  CStockData* pStored = static_cast<CStockData*>(p);
  // An equal time still applies, and so does any record with a different date, even an earlier
  // one.
  if (pStored->IsNewerThan(rec)) return 0;
  CStockData next(rec);
  next.KeepIdentity(*pStored);
  if (next.m_cKind == 0) next.m_cKind = pStored->m_cKind;
  // Ticks carry none of these fields, so without this step each tick would wipe them from the
  // stored quote.
  if (next.m_nSource == ticker::kSourceRealtime) {
    next.m_dOpen = pStored->m_dOpen;
    next.m_dHigh = pStored->m_dHigh;
    next.m_dLow = pStored->m_dLow;
    next.m_dAsk = pStored->m_dAsk;
    next.m_dBid = pStored->m_dBid;
    next.m_cKind = pStored->m_cKind;
  }
  *pStored = next;
  return 1;
}

// Call this after filling the list: until then there is no current record, and MoveNext would
// start at the second one.
void CStockArticle::MoveFirst() {
  if (GetCount() == 0) return;
  m_nIndex = 0;
  m_pCurrent = GetAt(0);
}

CStockData* CStockArticle::MoveNext() {
  if (GetCount() == 0) {
    m_pCurrent = nullptr;
    return nullptr;
  }
  // Wraps at the end: three records run 0, 1, 2, 0. A single record keeps returning itself.
  if (++m_nIndex >= GetCount()) m_nIndex = 0;
  m_pCurrent = GetAt(m_nIndex);
  return m_pCurrent;
}

void CStockArticle::RemoveAll() {
  for (int i = 0; i < GetCount(); ++i) delete GetAt(i);
  m_arRecords.RemoveAll();
  m_index.RemoveAll();
  // Cleared along with the records, since it pointed at one of those just deleted.
  m_pCurrent = nullptr;
  m_nIndex = 0;
}
