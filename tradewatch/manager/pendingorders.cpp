// The orders sent and not yet heard of, their unknown state after a lost session and their
// settlement by the exchange's orders and fills.
#include "tradewatch/pendingorders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>

#include "symboltable/symboltable.h"

namespace pendingorders {

namespace {

// A field's text up to its terminator, without blanks at either end.
std::string Trimmed(const char* p, size_t n) {
  // strnlen stops at the array's end, so a field filled to its last byte needs no terminator. For
  // "  12 " len is 5, first becomes 2 and len 4, which leaves "12"; an all-blank field gives an
  // empty string.
  size_t len = strnlen(p, n), first = 0;
  while (first < len && p[first] == ' ') ++first;
  while (len > first && p[len - 1] == ' ') --len;
  return std::string(p + first, len - first);
}

// Takes the size from the array type, so it accepts real arrays only, not pointers.
template <size_t N>
std::string Trimmed(const char (&field)[N]) {
  return Trimmed(field, N);
}

}  // namespace

// Adds an order to the list, where it stays until OnOrderRecord, OnErrorAnswer or Settle removes
// it.
void CPendingOrders::Sent(const REQ_TRADE& head, const CThostFtdcInputOrderField& body,
                          const ORDER_COMMONFRAME& frame) {
  PENDING_ORDER o;
  o.head = head;
  // The body belongs to the caller, so the copy keeps no pointer to it; the values needed later
  // are copied out below.
  o.head.pBody = nullptr;
  o.head.nBodyLen = 0;
  o.frame = frame;
  // Blanked after the frame is copied, so the password is neither kept in the list nor carried
  // into the copies that MarkUnknown and Settle return.
  std::memset(o.frame.szPassword, ' ', sizeof o.frame.szPassword);
  // Trimmed just as the incoming records are, so a reference padded with blanks still compares
  // equal.
  o.investor = Trimmed(body.InvestorID);
  o.ref = Trimmed(body.OrderRef);
  o.instrument = Trimmed(body.InstrumentID);
  o.nVolume = body.VolumeTotalOriginal;
  o.dPrice = body.LimitPrice;
  o.cDirection = body.Direction;
  m_orders.push_back(o);
}

// Removes the first order that matches on reference, investor and instrument. TRUE means it was in
// the unknown state; FALSE stands both for an ordinary pending order and for no match.
BOOL CPendingOrders::OnOrderRecord(const CThostFtdcOrderField& record) {
  const std::string investor = Trimmed(record.InvestorID), ref = Trimmed(record.OrderRef),
                    instrument = Trimmed(record.InstrumentID);
  for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
    if (it->ref != ref || it->investor != investor || it->instrument != instrument) continue;
    // Read before the erase, which invalidates the iterator.
    const BOOL unknown = it->bUnknown;
    m_orders.erase(it);
    return unknown;
  }
  return FALSE;
}

BOOL CPendingOrders::OnErrorAnswer(int nSeqNo, int nReqWnd) {
  // Without this check a sequence number of 0 could match an order whose nValue3 is also 0.
  if (nSeqNo <= 0) return FALSE;
  for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
    if (it->head.nValue3 != nSeqNo || it->head.nReqWnd != nReqWnd) continue;
    const BOOL unknown = it->bUnknown;
    m_orders.erase(it);
    return unknown;
  }
  return FALSE;
}

// Returns copies of only those orders that become unknown now, so a second call with nothing sent
// in between returns an empty list.
std::vector<PENDING_ORDER> CPendingOrders::MarkUnknown() {
  std::vector<PENDING_ORDER> now;
  for (PENDING_ORDER& o : m_orders) {
    if (o.bUnknown) continue;
    o.bUnknown = TRUE;
    now.push_back(o);
  }
  return now;
}

BOOL CPendingOrders::HasUnknown() const {
  return std::any_of(m_orders.begin(), m_orders.end(), [](const PENDING_ORDER& o) { return o.bUnknown; }) ? TRUE
                                                                                                          : FALSE;
}

// Lists each broker and investor pair once, in the order first seen: two unknown orders of one
// account and one of another give two pairs.
std::vector<std::pair<std::string, std::string>> CPendingOrders::UnknownAccounts() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const PENDING_ORDER& o : m_orders) {
    if (!o.bUnknown) continue;
    const std::pair<std::string, std::string> key(Trimmed(o.head.szBrokerID), o.investor);
    if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
  }
  return out;
}

// Takes every unknown order of the investor off the list, found or not. The lists must therefore
// be complete: an order missing from them comes back with bFound unset and is no longer tracked.
std::vector<SETTLED_ORDER> CPendingOrders::Settle(const std::string& investor,
                                                  const std::vector<CThostFtdcOrderField>& orders,
                                                  const std::vector<CThostFtdcTradeField>& fills) {
  std::vector<SETTLED_ORDER> out;
  for (auto it = m_orders.begin(); it != m_orders.end();) {
    if (!it->bUnknown || it->investor != investor) {
      ++it;
      continue;
    }
    SETTLED_ORDER s;
    s.order = *it;
    // The last record of the reference is the order's latest state.
    for (const CThostFtdcOrderField& r : orders) {
      if (Trimmed(r.OrderRef) != it->ref || Trimmed(r.InvestorID) != investor || Trimmed(r.InstrumentID) != it->instrument)
        continue;
      s.bFound = TRUE;
      s.record = r;
    }
    if (s.bFound) {
      // Once the order has a system number, fills are matched by that number together with the
      // exchange. Only without one do the reference and instrument decide.
      const std::string sysId = Trimmed(s.record.OrderSysID), exchange = Trimmed(s.record.ExchangeID);
      for (const CThostFtdcTradeField& t : fills) {
        if (Trimmed(t.InvestorID) != investor) continue;
        const bool byRef = Trimmed(t.OrderRef) == it->ref && Trimmed(t.InstrumentID) == it->instrument;
        const bool bySys = !sysId.empty() && Trimmed(t.OrderSysID) == sysId && Trimmed(t.ExchangeID) == exchange;
        if (sysId.empty() ? byRef : bySys) s.fills.push_back(t);
      }
    }
    out.push_back(s);
    // erase returns the next element, so this path must not advance the iterator again.
    it = m_orders.erase(it);
  }
  return out;
}

namespace {

// A text field of a saved line: no separator, no line break, no control character.
bool Plain(const std::string& s, size_t nMax) {
  if (s.size() > nMax) return false;
  // The cast keeps bytes from 0x80 up, which may be negative as char, from being taken for control
  // characters.
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '|' || static_cast<unsigned char>(c) < ' '; });
}

bool ToInt(const std::string& s, int& out) {
  // Eleven characters is the length of "-2147483648", the longest int. On failure out is left
  // unchanged.
  if (s.empty() || s.size() > 11) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (end == nullptr || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}

constexpr char kSaveTag[] = "unknown-order";

}  // namespace

// Writes one line of twelve fields for each unknown order, for example
// "unknown-order|57|3|120|1|B1|A7|12|cu2405|2|71230.5|0". LoadUnknown reads the fields by
// position, so both must change together.
std::string CPendingOrders::SaveUnknown() const {
  std::string out;
  for (const PENDING_ORDER& o : m_orders) {
    if (!o.bUnknown) continue;
    char line[512];
    std::snprintf(line, sizeof line, "%s|%d|%d|%d|%d|%s|%s|%s|%s|%d|%.10g|%c\n", kSaveTag, o.head.nValue3,
                  o.frame.nScreenTrNo, o.frame.nScreenNo, o.frame.nOrderKind, Trimmed(o.head.szBrokerID).c_str(),
                  o.investor.c_str(), o.ref.c_str(), o.instrument.c_str(), o.nVolume, o.dPrice,
                  o.cDirection == THOST_FTDC_D_Sell ? THOST_FTDC_D_Sell : THOST_FTDC_D_Buy);
    out += line;
  }
  return out;
}

// Reads back the lines of SaveUnknown and returns how many orders were added; nBad counts the
// lines refused. Orders already held are not compared, so loading the same text twice adds them
// twice.
int CPendingOrders::LoadUnknown(const std::string& text, int& nBad) {
  nBad = 0;
  std::vector<PENDING_ORDER> read;  // added all together, so that a failure adds none
  // Split by hand: a string stream would take a failed allocation for the end of its text.
  for (size_t at = 0; at < text.size();) {
    size_t stop = text.find('\n', at);
    if (stop == std::string::npos) stop = text.size();
    std::string line = text.substr(at, stop - at);
    // For a last line without a line break this passes the text's end, which finishes the loop.
    at = stop + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> f;
    for (size_t from = 0;;) {
      const size_t bar = line.find('|', from);
      if (bar == std::string::npos) {
        // An empty last field is not added, so a line ending in a bar has one field fewer and
        // fails the count of twelve.
        if (from < line.size()) f.push_back(line.substr(from));
        break;
      }
      f.push_back(line.substr(from, bar - from));
      from = bar + 1;
    }
    PENDING_ORDER o;
    int seq = 0, screenTr = 0, screenNo = 0, kind = 0, volume = 0;
    char* end = nullptr;
    // The count is tested first, as the later tests index up to f[11]. The comma expression sets
    // end before it is read, so "1.5x" fails on the 'x'. The limits on f[5] and f[6] also bound
    // the copies into the head below.
    const bool ok = f.size() == 12 && f[0] == kSaveTag && ToInt(f[1], seq) && ToInt(f[2], screenTr) &&
                    ToInt(f[3], screenNo) && ToInt(f[4], kind) && Plain(f[5], 10) && Plain(f[6], 12) &&
                    !f[7].empty() && Plain(f[7], 12) && !f[8].empty() && Plain(f[8], 30) && ToInt(f[9], volume) &&
                    volume > 0 && !f[10].empty() && (o.dPrice = std::strtod(f[10].c_str(), &end), *end == '\0') &&
                    f[11].size() == 1 && (f[11][0] == THOST_FTDC_D_Buy || f[11][0] == THOST_FTDC_D_Sell);
    if (!ok) {
      ++nBad;
      continue;
    }
    InitTradeRequest(o.head);
    o.head.nTrCode = orders::kTrNewOrder;
    o.head.nValue1 = screenTr;
    o.head.nValue2 = screenNo;
    // The sequence number goes into the head as well as the frame, because OnErrorAnswer and
    // SaveUnknown read it from nValue3.
    o.head.nValue3 = seq;
    std::memcpy(o.head.szBrokerID, f[5].data(), f[5].size());
    std::memset(o.head.szBrokerID + f[5].size(), 0, sizeof o.head.szBrokerID - f[5].size());
    std::memcpy(o.head.szUserID, f[6].data(), f[6].size());
    std::memset(o.head.szUserID + f[6].size(), 0, sizeof o.head.szUserID - f[6].size());
    o.head.nBodyLen = 0;
    o.head.pBody = nullptr;
    o.frame.Init();
    o.frame.nOrderKind = kind;
    o.frame.nOrderSeqNo = seq;
    o.frame.nScreenTrNo = screenTr;
    o.frame.nScreenNo = screenNo;
    // A pointer means nothing in a saved line, so the code record is looked up again by
    // instrument.
    o.frame.pCodeTable = CCodeTableMan::GetCodeRecord(f[8].c_str());
    o.investor = f[6];
    o.ref = f[7];
    o.instrument = f[8];
    o.nVolume = volume;
    o.cDirection = f[11][0];
    // Settle and SaveUnknown pass over orders without this mark.
    o.bUnknown = TRUE;
    read.push_back(o);
  }
  // Room first, then moves that cannot fail: the orders are added all together or not at all.
  m_orders.reserve(m_orders.size() + read.size());
  m_orders.insert(m_orders.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  return static_cast<int>(read.size());
}

CPendingOrders::FileRead CPendingOrders::LoadUnknownFile(const std::string& path, int& nRead, int& nBad) {
  nRead = nBad = 0;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileRead::kNoFile;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size < 0 || size > kMaxFileBytes) return FileRead::kTooLarge;
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size) || in.gcount() != size) return FileRead::kUnreadable;
    int bad = 0;
    // The count of bad lines goes through a local, so both results are still 0 if LoadUnknown
    // throws.
    nRead = LoadUnknown(text, bad);
    nBad = bad;
    return FileRead::kRead;
  } catch (const std::bad_alloc&) {
  } catch (CMemoryException* e) {
    // MFC's operator new throws a CMemoryException by pointer, which the handler must release.
    // Both kinds of failed allocation end as kNoMemory.
    e->Delete();
  }
  return FileRead::kNoMemory;
}

}  // namespace pendingorders
