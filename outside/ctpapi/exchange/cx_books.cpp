// The engine's books as text, one record a line, and read back:
//
//   ctpexchange-books 1
//   day TRADINGDAY
//   clock DATE TIME MILLIS              the exchange's time when written
//   counters SEQUENCE LOCALID LASTSESSION
//   sysid|tradeid EXCHANGE N            brokerseq BROKER N
//   status EXCHANGE/PRODUCT C           public KIND HEX
//   ref FRONT SESSION REF
//   market CODE <numbers of the instrument's day> UPDATEDATE UPDATETIME UPDATEMILLIS
//   account KEY <funds> CONFIRMDAY CONFIRMTIME STATEMENTDAY STATEMENT_HEX
//   bank KEY BANKID BALANCE
//   position KEY CODE DIR <numbers>     lot KEY CODE DIR TRADEID OPENDATE PRICE VOLUME TODAY
//   order KEY CODE PRIORITY RESTING OPEN FROZENTODAY FROZENYD MARGIN COMMISSION RECORD_HEX
//   exec KEY LIVE RECORD_HEX            trade|transfer KEY RECORD_HEX
//   flow KEY KIND HEX
//   end
//
// Words are separated by one space; a word's space, '%' and control bytes are written
// %XX, and an empty word is a lone '%'. Records are the API's structures in hex. The
// market changes with every snapshot, so the file is written before each one leaves; an
// exchange started from it goes on from its clock (when that is later than its own),
// prices and cumulative volumes, and sends no time or volume below what it sent before.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ctp_wire.h"
#include "cx_engine.h"
#include "cx_text.h"

namespace ctpsim {

namespace {

constexpr char kMagic[] = "ctpexchange-books";
// Lines have grown fields under this same number, and Expect with two counts tells the forms
// apart; a file with any other number is refused.
constexpr int kVersion = 1;

// "a b%" becomes "a%20b%25". The lone '%' for an empty word cannot be mistaken, since a real
// percent sign is written %25. Line breaks are escaped as well, so no word can split a record, and
// so are the bytes of UTF-8 text outside ASCII.
std::string Word(std::string_view s) {
  if (s.empty()) return "%";
  std::string out;
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == '%' || u >= 0x7f)
      out += Format("%%%02X", u);
    else
      out += c;
  }
  return out;
}

// 17 significant digits bring each finite double back bit for bit: 0.1 is written
// 0.10000000000000001.
std::string Num(double v) { return Format("%.17g", v); }

// Dumps the record's memory as it lies, padding included, so T must be trivially copyable and the
// text fits only a build with the same structure layout and byte order. Record checks the size,
// not the layout.
template <class T>
std::string Hex(const T& record) {
  static const char* kDigits = "0123456789abcdef";
  const auto* p = reinterpret_cast<const unsigned char*>(&record);
  std::string out(sizeof record * 2, '0');
  for (size_t i = 0; i < sizeof record; ++i) {
    // High half first: the byte 0x2f gives "2f".
    out[2 * i] = kDigits[p[i] >> 4];
    out[2 * i + 1] = kDigits[p[i] & 15];
  }
  return out;
}

// An empty body gives an empty word at the end of its line, which Next keeps and Bytes reads back
// as empty.
std::string HexBytes(std::string_view bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(bytes[i]);
    out[2 * i] = kDigits[u >> 4];
    out[2 * i + 1] = kDigits[u & 15];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 marks a character that is no digit; callers test for it before they combine two digits.
  return -1;
}

// Reads the lines of a books file; every failure names the source and the line.
class Reader {
 public:
  // text is only viewed, so it must outlive the reader. The words are views into it and are
  // replaced by each Next.
  Reader(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  bool Next() {
    if (pos_ >= text_.size()) return false;
    size_t eol = text_.find('\n', pos_);
    // SaveBooks ends its lines with '\n', the last one too, so a missing one means the writing
    // broke off.
    if (eol == std::string_view::npos) Fail("the last line has no end (the file is cut short)");
    std::string_view line = text_.substr(pos_, eol - pos_);
    pos_ = eol + 1;
    ++lineNo_;
    words_.clear();
    size_t start = 0;
    // The <= lets a line that ends in a space yield a last empty word: "public 5 " has three
    // words, the third empty.
    while (start <= line.size()) {
      size_t sp = line.find(' ', start);
      if (sp == std::string_view::npos) sp = line.size();
      words_.push_back(line.substr(start, sp - start));
      start = sp + 1;
    }
    // A line that starts with a space ends here too, as its first word is empty.
    if (words_.empty() || words_[0].empty()) Fail("an empty line");
    return true;
  }

  const std::string_view& kind() const { return words_[0]; }
  // n counts the kind word, the message does not: Expect(3) wants two fields. Call it before the
  // field readers below, which index words_ without checking i.
  void Expect(size_t n) const {
    if (words_.size() != n)
      Fail(std::string(kind()) + " has " + std::to_string(words_.size() - 1) + " fields, not " +
           std::to_string(n - 1));
  }
  // A line that grew fields at its end: the older form is read too. The count read.
  size_t Expect(size_t older, size_t n) const {
    // A count that is neither older nor n fails inside Expect(n).
    if (words_.size() != older) Expect(n);
    return words_.size();
  }
  // Undoes Word: "a%20b" becomes "a b" and a lone "%" the empty string.
  std::string Text(size_t i) const {
    std::string_view w = words_[i];
    if (w == "%") return {};
    std::string out;
    for (size_t k = 0; k < w.size(); ++k) {
      if (w[k] != '%') {
        out += w[k];
        continue;
      }
      // Both digits must lie inside the word: in "a%2" k is 1, and 1 + 2 is not below the size 3,
      // so it is refused.
      const int hi = k + 2 < w.size() ? HexDigit(w[k + 1]) : -1, lo = k + 2 < w.size() ? HexDigit(w[k + 2]) : -1;
      if (hi < 0 || lo < 0) Fail("a bad escape in field " + std::to_string(i));
      out += char(hi * 16 + lo);
      k += 2;
    }
    return out;
  }
  long long Int(size_t i, long long lo, long long hi) const {
    // A copy, because strtoll needs a terminated string and the view runs on into the next word.
    const std::string s(words_[i]);
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed, so the zero-padded 093000 is read as 93000 and not as octal.
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // errno catches a value too large for long long, *end any trailing characters, and the bounds
    // keep the callers' casts to int from losing anything.
    if (s.empty() || errno || *end || v < lo || v > hi) Fail("field " + std::to_string(i) + " is not a number in range: " + s);
    return v;
  }
  uint64_t U64(size_t i) const {
    const std::string s(words_[i]);
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    // strtoull would take "-1" and wrap it to the largest value, so a minus sign is refused by
    // hand.
    if (s.empty() || s[0] == '-' || errno || *end) Fail("field " + std::to_string(i) + " is not a number: " + s);
    return v;
  }
  double Real(size_t i) const {
    const std::string s(words_[i]);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // isfinite refuses "nan" and "inf" and also numbers too large for a double, which strtod turns
    // into infinity.
    if (s.empty() || *end || !std::isfinite(v)) Fail("field " + std::to_string(i) + " is not a number: " + s);
    return v;
  }
  bool Flag(size_t i) const { return Int(i, 0, 1) != 0; }
  // The counterpart of Hex and HexBytes. Capitals are read as well, though the writers use small
  // letters.
  std::string Bytes(size_t i) const {
    std::string_view w = words_[i];
    if (w.size() % 2) Fail("field " + std::to_string(i) + " is cut short");
    std::string out(w.size() / 2, '\0');
    for (size_t k = 0; k < out.size(); ++k) {
      const int hi = HexDigit(w[2 * k]), lo = HexDigit(w[2 * k + 1]);
      if (hi < 0 || lo < 0) Fail("field " + std::to_string(i) + " is not hex");
      out[k] = char(hi * 16 + lo);
    }
    return out;
  }
  // Reads back what Hex wrote. The size check refuses records of a structure that has since grown
  // or shrunk; memcpy avoids any demand on the alignment of the bytes.
  template <class T>
  T Record(size_t i) const {
    const std::string b = Bytes(i);
    if (b.size() != sizeof(T))
      Fail(std::string(kind()) + " record of " + std::to_string(b.size()) + " bytes, not " + std::to_string(sizeof(T)));
    T t;
    std::memcpy(&t, b.data(), sizeof t);
    return t;
  }

  [[noreturn]] void Fail(const std::string& why) const {
    throw BooksError(source_ + ": line " + std::to_string(lineNo_) + ": " + why);
  }
  int line() const { return lineNo_; }

 private:
  std::string_view text_;
  std::string source_;
  size_t pos_ = 0;
  int lineNo_ = 0;
  std::vector<std::string_view> words_;
};

// Read as the number 2 or 3 and turned back into the character '2' or '3' used in the position
// key.
char Direction(const Reader& r, size_t i) {
  const long long d = r.Int(i, 2, 3);
  return char('0' + d);
}

// A moment as three fields from i on: date (0 for none), time hhmmss and milliseconds.
DateTime Moment(const Reader& r, size_t i) {
  DateTime t;
  t.date = int(r.Int(i, 0, 22001231));
  t.time = int(r.Int(i + 1, 0, 235959));
  t.millis = int(r.Int(i + 2, 0, 999));
  if (t.date != 0 && !IsValidDate(t.date)) r.Fail("not a date: " + std::to_string(t.date));
  // The range alone would let 126000 through; its minutes, 126000 / 100 % 100 = 60, are refused
  // here.
  if (t.time / 100 % 100 >= 60 || t.time % 100 >= 60) r.Fail("not a time: " + std::to_string(t.time));
  // Date 0 means no moment at all, so the other two fields must be 0 with it.
  if (t.date == 0 && (t.time != 0 || t.millis != 0)) r.Fail("a time without a date");
  return t;
}

}  // namespace

// The order of the lines is part of the format: an account comes before its banks, positions,
// trades and transfers, a position before its lots, and the clock before the market, because
// LoadBooks checks each line against those already read. Instruments are written by code, not by
// index, so the numbering may differ in the next run.
std::string Engine::SaveBooks() const {
  std::string out = Format("%s %d\n", kMagic, kVersion);
  out += Format("day %d\n", tradingDay_);
  // Not before any snapshot the market holds, whatever was done to the clock.
  int64_t clockMs = clock_.NowMs();
  // Without this, a clock behind the last snapshot would give a file that LoadBooks refuses with
  // "a snapshot after the books' clock".
  for (const InstrumentState& s : market_.states())
    if (s.updated.date != 0) clockMs = std::max(clockMs, ToMs(s.updated));
  const DateTime clock = FromMs(clockMs);
  out += Format("clock %d %06d %03d\n", clock.date, clock.time, clock.millis);
  out += Format("counters %lld %d %d\n", sequence_, localId_, lastSession_);
  for (const auto& [ex, n] : sysIds_) out += "sysid " + Word(ex) + " " + std::to_string(n) + "\n";
  for (const auto& [ex, n] : tradeIds_) out += "tradeid " + Word(ex) + " " + std::to_string(n) + "\n";
  for (const auto& [b, n] : brokerSeq_) out += "brokerseq " + Word(b) + " " + std::to_string(n) + "\n";
  // The status character goes through Word, so a blank or control character survives too.
  for (const auto& [key, c] : productStatus_) out += "status " + Word(key) + " " + Word(std::string(1, c)) + "\n";
  for (const FlowMessage& m : publicFlow_) out += "public " + std::to_string(m.kind) + " " + HexBytes(m.body) + "\n";
  for (const auto& [front, session, ref] : orderRefs_)
    out += Format("ref %d %d ", front, session) + Word(ref) + "\n";
  for (const InstrumentState& s : market_.states()) {
    // An instrument with no trade and no step has nothing to keep; the reader leaves it as its own
    // engine set it up.
    if (!s.traded && s.steps == 0) continue;
    out += "market " + Word(s.inst->code);
    // LoadBooks fills its reals array in this same order, so a value added or moved here must be
    // changed there as well.
    for (double v : {s.preSettle, s.preClose, s.upper, s.lower, s.preOpenInterest, s.last, s.open, s.high, s.low,
                     s.turnover, s.openInterest, s.settlement})
      out += " " + Num(v);
    out += Format(" %lld %" PRIu64 " %lld %d", s.volume, s.rng, s.steps, s.traded ? 1 : 0);
    // Five bids, then five asks, each a price and a volume: 20 words in all.
    for (int i = 0; i < 5; ++i) out += " " + Num(s.bid[i].price) + " " + std::to_string(s.bid[i].volume);
    for (int i = 0; i < 5; ++i) out += " " + Num(s.ask[i].price) + " " + std::to_string(s.ask[i].volume);
    out += Format(" %d %06d %03d\n", s.updated.date, s.updated.time, s.updated.millis);
  }
  for (const auto& [key, a] : accounts_) {
    const std::string k = Word(key);
    out += "account " + k;
    for (double v : {a.preBalance, a.deposit, a.withdraw, a.closeProfit, a.commission, a.frozenMargin, a.frozenCommission})
      out += " " + Num(v);
    // The statement is written in hex, so its line breaks do no harm, with '%' for an empty one.
    // cashIn and frozenCash stand at the very end because older lines stop at the statement.
    out += " " + Word(a.confirmedDay) + " " + Word(a.confirmedTime) + " " + Word(a.statementDay) + " " +
           (a.statement.empty() ? std::string("%") : HexBytes(a.statement)) + " " + Num(a.cashIn) + " " +
           Num(a.frozenCash) + "\n";
    for (const BankLink& b : a.banks) out += "bank " + k + " " + Word(b.bankId) + " " + Num(b.balance) + "\n";
    for (const auto& [pk, p] : a.positions) {
      const std::string where = k + " " + Word(market_.states()[size_t(p.inst)].inst->code) + " " + p.direction;
      out += "position " + where + Format(" %d %d %d %d %d", p.ydStart, p.frozenToday, p.frozenYd, p.openVolume, p.closeVolume);
      for (double v : {p.openAmount, p.closeAmount, p.closeProfitByDate, p.closeProfitByTrade, p.commission})
        out += " " + Num(v);
      out += "\n";
      for (const Lot& l : p.lots)
        out += "lot " + where + " " + Word(l.tradeId) + Format(" %d ", l.openDate) + Num(l.openPrice) +
               Format(" %d %d\n", l.volume, l.today ? 1 : 0);
    }
    for (const CThostFtdcTradeField& t : a.trades) out += "trade " + k + " " + Hex(t) + "\n";
    for (const CThostFtdcTransferSerialField& t : a.transfers) out += "transfer " + k + " " + Hex(t) + "\n";
  }
  // Lines follow the order of orders_, so an order's index need not be written: the reader counts
  // it up again.
  for (const OrderEntry& o : orders_)
    out += "order " + Word(o.account) + " " + Word(market_.states()[size_t(o.inst)].inst->code) +
           Format(" %lld %d %d %d %d ", o.priority, o.resting ? 1 : 0, o.open ? 1 : 0, o.frozenToday, o.frozenYd) +
           Num(o.marginPerLot) + " " + Num(o.commissionPerLot) + " " + Num(o.premiumPerLot) + " " + Hex(o.rec) + "\n";
  for (const ExecEntry& e : execOrders_)
    out += "exec " + Word(e.account) + Format(" %d ", e.live ? 1 : 0) + Hex(e.rec) + "\n";
  // The flows last: a reader sees every record their messages tell of first.
  for (const auto& [key, a] : accounts_)
    for (const FlowMessage& m : a.flow) out += "flow " + Word(key) + " " + std::to_string(m.kind) + " " + HexBytes(m.body) + "\n";
  // Lets the reader tell a complete file from one cut off exactly between two lines.
  out += "end\n";
  return out;
}

// Works in three steps: check the head, read the lines into local copies, then move those into the
// engine. A failure in the first two throws with the engine as it was. The engine must already
// hold its accounts and instruments, since the books only add to what is known there.
void Engine::LoadBooks(std::string_view text, const std::string& source) {
  Reader r(text, source);
  // kind() is looked at only after Next succeeded; on an empty text there is no word to read.
  if (!r.Next() || r.kind() != kMagic) r.Fail(std::string("not a books file of the exchange (no '") + kMagic + "' line)");
  r.Expect(2);
  if (r.Int(1, 0, 1000) != kVersion) r.Fail("books of another version");
  if (!r.Next() || r.kind() != "day") r.Fail("no trading day");
  r.Expect(2);
  const int day = int(r.Int(1, 19000101, 22001231));
  if (!IsValidDate(day)) r.Fail("not a date: " + std::to_string(day));
  // Books of an earlier day are welcome and are rolled forward at the end; there is no way back
  // from a later one.
  if (day > tradingDay_)
    r.Fail("books of trading day " + std::to_string(day) + ", after the exchange's day " + std::to_string(tradingDay_));

  // Everything is read into a copy; the engine takes it only when the whole file read.
  std::map<std::string, AccountState> accounts = accounts_;
  std::set<std::string> seen;
  std::vector<OrderEntry> orders;
  std::vector<ExecEntry> execs;
  std::map<std::string, int> sysIds, tradeIds, brokerSeq;
  std::map<std::string, char> status;
  std::vector<FlowMessage> publicFlow;
  std::set<std::tuple<int, int, std::string>> refs;
  long long sequence = 0;
  int localId = 0, lastSession = 0;
  // Likewise, an instrument without a market line keeps the state it has now.
  std::vector<InstrumentState> market = market_.states();
  int64_t clockMs = -1;  // no clock line (books of an earlier layout)
  bool ended = false;

  auto account = [&](size_t i) -> AccountState& {
    const std::string key = r.Text(i);
    auto it = accounts.find(key);
    // Looked up with find, not [], so a stray key cannot create an account.
    if (it == accounts.end()) r.Fail("account " + key + " is not in the accounts file");
    // Without this, the account line would later clear whatever had been read into the account
    // before it.
    if (!seen.count(key)) r.Fail("account " + key + " is used before its account line");
    return it->second;
  };
  auto instrument = [&](size_t i) -> int {
    const std::string code = r.Text(i);
    const InstrumentState* s = market_.Find(code);
    if (!s) r.Fail("instrument " + code + " is not in the instrument set");
    // The index in this run, which may differ from the one in the run that wrote the file.
    return s->index;
  };

  while (r.Next()) {
    const std::string_view k = r.kind();
    // "end" must be the last line, so anything appended after it is an error.
    if (ended) r.Fail("a line after the end line");
    if (k == "end") {
      r.Expect(1);
      ended = true;
    } else if (k == "clock") {
      r.Expect(4);
      // Not negative means a clock line was already read, as -1 is the value for none.
      if (clockMs >= 0) r.Fail("a second clock line");
      const DateTime t = Moment(r, 1);
      if (t.date == 0) r.Fail("a clock without a date");
      clockMs = ToMs(t);
    } else if (k == "counters") {
      r.Expect(4);
      sequence = r.Int(1, 0, INT32_MAX);
      localId = int(r.Int(2, 0, INT32_MAX));
      lastSession = int(r.Int(3, 0, INT32_MAX));
    } else if (k == "sysid" || k == "tradeid" || k == "brokerseq") {
      r.Expect(3);
      auto& m = k == "sysid" ? sysIds : k == "tradeid" ? tradeIds : brokerSeq;
      // Values stay within 32 bits because the counters are held as int. A repeated name
      // overwrites the earlier value.
      m[r.Text(1)] = int(r.Int(2, 0, INT32_MAX));
    } else if (k == "status") {
      r.Expect(3);
      const std::string c = r.Text(2);
      if (c.size() != 1) r.Fail("a status of one character expected");
      status[r.Text(1)] = c[0];
    } else if (k == "public") {
      r.Expect(3);
      publicFlow.push_back({uint8_t(r.Int(1, 1, 255)), r.Bytes(2)});
    } else if (k == "ref") {
      r.Expect(4);
      refs.insert({int(r.Int(1, INT32_MIN, INT32_MAX)), int(r.Int(2, INT32_MIN, INT32_MAX)), r.Text(3)});
    } else if (k == "market") {
      // The time of the last snapshot came after the levels.
      const size_t fields = r.Expect(2 + 12 + 4 + 20, 2 + 12 + 4 + 20 + 3);
      // A reference into the local copy; the engine's own market is untouched until the end.
      InstrumentState& s = market[size_t(instrument(1))];
      double* reals[] = {&s.preSettle, &s.preClose, &s.upper, &s.lower, &s.preOpenInterest, &s.last, &s.open,
                         &s.high, &s.low, &s.turnover, &s.openInterest, &s.settlement};
      size_t i = 2;
      for (double* v : reals) {
        *v = r.Real(i);
        if (*v < 0) r.Fail("field " + std::to_string(i) + " is below 0");
        ++i;
      }
      // An upper limit of 0 skips the comparison.
      if (s.upper > 0 && s.upper < s.lower) r.Fail("an upper limit under the lower one");
      s.volume = r.Int(i++, 0, INT64_MAX);
      s.rng = r.U64(i++);
      s.steps = r.Int(i++, 0, INT64_MAX);
      s.traded = r.Flag(i++);
      for (Level* side : {s.bid, s.ask})
        for (int n = 0; n < 5; ++n) {
          side[n].price = r.Real(i);
          if (side[n].price < 0) r.Fail("field " + std::to_string(i) + " is below 0");
          ++i;
          side[n].volume = int(r.Int(i++, 0, INT32_MAX));
        }
      // i has reached 38 here, so only a line of 41 words goes on to the time of the snapshot.
      if (fields > i) {
        s.updated = Moment(r, i);
        // Works because the clock line comes first; in books without one clockMs is still -1 and
        // nothing is compared.
        if (clockMs >= 0 && s.updated.date != 0 && ToMs(s.updated) > clockMs)
          r.Fail("a snapshot after the books' clock");
      }
    } else if (k == "account") {
      // 13 words end with the statement at index 12; 15 add cashIn at 13 and frozenCash at 14.
      const size_t fields = r.Expect(13, 15);
      const std::string key = r.Text(1);
      auto it = accounts.find(key);
      if (it == accounts.end()) r.Fail("account " + key + " is not in the accounts file");
      if (!seen.insert(key).second) r.Fail("account " + key + " given twice");
      AccountState& a = it->second;
      double* reals[] = {&a.preBalance, &a.deposit, &a.withdraw, &a.closeProfit, &a.commission, &a.frozenMargin,
                         &a.frozenCommission};
      size_t i = 2;
      for (double* v : reals) *v = r.Real(i++);
      a.confirmedDay = r.Text(i++);
      a.confirmedTime = r.Text(i++);
      a.statementDay = r.Text(i++);
      // '%' is not hex, so the empty statement has to be sorted out before Bytes sees it.
      a.statement = r.Text(i) == "" ? std::string() : r.Bytes(i);
      a.cashIn = fields > 13 ? r.Real(13) : 0;
      a.frozenCash = fields > 13 ? r.Real(14) : 0;
      // Drops what the engine had in these lists, or the lines that follow would add to it. The
      // banks stay: their lines only set balances.
      a.positions.clear();
      a.orders.clear();
      a.trades.clear();
      a.execOrders.clear();
      a.flow.clear();
      a.transfers.clear();
    } else if (k == "bank") {
      r.Expect(4);
      AccountState& a = account(1);
      const std::string id = r.Text(2);
      BankLink* bank = nullptr;
      // Only the balance comes from the books. The link itself is the accounts file's, so a bank
      // removed there makes the load fail.
      for (BankLink& b : a.banks)
        if (b.bankId == id) bank = &b;
      if (!bank) r.Fail("bank " + id + " is not a bank of the account");
      bank->balance = r.Real(3);
    } else if (k == "position") {
      r.Expect(4 + 5 + 5);
      AccountState& a = account(1);
      const int inst = instrument(2);
      const char dir = Direction(r, 3);
      // Keyed by instrument and direction, so long and short in one instrument are two separate
      // positions.
      Position& p = a.positions[{inst, dir}];
      p.inst = inst;
      p.direction = dir;
      p.ydStart = int(r.Int(4, 0, INT32_MAX));
      p.frozenToday = int(r.Int(5, 0, INT32_MAX));
      p.frozenYd = int(r.Int(6, 0, INT32_MAX));
      p.openVolume = int(r.Int(7, 0, INT32_MAX));
      p.closeVolume = int(r.Int(8, 0, INT32_MAX));
      double* reals[] = {&p.openAmount, &p.closeAmount, &p.closeProfitByDate, &p.closeProfitByTrade, &p.commission};
      size_t i = 9;
      for (double* v : reals) *v = r.Real(i++);
    } else if (k == "lot") {
      r.Expect(9);
      AccountState& a = account(1);
      // Lots are appended as they come, which keeps the order they had when saved.
      auto it = a.positions.find({instrument(2), Direction(r, 3)});
      if (it == a.positions.end()) r.Fail("a lot before its position line");
      Lot l;
      l.tradeId = r.Text(4);
      l.openDate = int(r.Int(5, 19000101, 22001231));
      l.openPrice = r.Real(6);
      // At least 1: a lot that is used up has no place in the list.
      l.volume = int(r.Int(7, 1, INT32_MAX));
      l.today = r.Flag(8);
      it->second.lots.push_back(l);
    } else if (k == "trade") {
      r.Expect(3);
      account(1).trades.push_back(r.Record<CThostFtdcTradeField>(2));
    } else if (k == "transfer") {
      r.Expect(3);
      account(1).transfers.push_back(r.Record<CThostFtdcTransferSerialField>(2));
    } else if (k == "order") {
      const size_t fields = r.Expect(11, 12);
      OrderEntry o;
      o.account = r.Text(1);
      AccountState& a = account(1);
      o.inst = instrument(2);
      o.priority = r.Int(3, 0, INT64_MAX);
      o.resting = r.Flag(4);
      o.open = r.Flag(5);
      o.frozenToday = int(r.Int(6, 0, INT32_MAX));
      o.frozenYd = int(r.Int(7, 0, INT32_MAX));
      o.marginPerLot = r.Real(8);
      o.commissionPerLot = r.Real(9);
      // The premium held came in before the record.
      o.premiumPerLot = fields > 11 ? r.Real(10) : 0;
      // The record is the last word in both forms, at index 10 of 11 words or 11 of 12.
      o.rec = r.Record<CThostFtdcOrderField>(fields - 1);
      if (o.rec.VolumeTotal < 0 || o.rec.VolumeTotal > o.rec.VolumeTotalOriginal) r.Fail("an order's volume left is out of range");
      if (o.resting && o.rec.VolumeTotal == 0) r.Fail("a resting order with nothing left");
      // Taken before the push, so the size is the index this order is about to get: the first
      // order is 0.
      a.orders.push_back(int(orders.size()));
      orders.push_back(o);
    } else if (k == "exec") {
      r.Expect(4);
      ExecEntry e;
      e.account = r.Text(1);
      AccountState& a = account(1);
      e.live = r.Flag(2);
      e.rec = r.Record<CThostFtdcExecOrderField>(3);
      a.execOrders.push_back(int(execs.size()));
      execs.push_back(e);
    } else if (k == "flow") {
      r.Expect(4);
      account(1).flow.push_back({uint8_t(r.Int(2, 1, 255)), r.Bytes(3)});
    } else {
      r.Fail("unknown line '" + std::string(k) + "'");
    }
  }
  // Reached when the text stops cleanly after some line but before "end".
  if (!ended) r.Fail("no end line (the file is cut short)");

  // Read whole: the engine takes it.
  tradingDay_ = day;
  accounts_ = std::move(accounts);
  orders_ = std::move(orders);
  execOrders_ = std::move(execs);
  book_orders_.clear();
  // The resting lists are not in the file; they follow from each order's flag and come out in
  // index order for each instrument. orders_ must already be in place.
  for (size_t i = 0; i < orders_.size(); ++i)
    if (orders_[i].resting) book_orders_[orders_[i].inst].push_back(int(i));
  sysIds_ = std::move(sysIds);
  tradeIds_ = std::move(tradeIds);
  brokerSeq_ = std::move(brokerSeq);
  productStatus_ = std::move(status);
  publicFlow_ = std::move(publicFlow);
  orderRefs_ = std::move(refs);
  sequence_ = sequence;
  localId_ = localId;
  lastSession_ = lastSession;
  // The copy kept its element order, so the indexes stored in orders and positions still fit.
  market_.states() = std::move(market);
  // Marks set before the load belong to the state just replaced.
  dirty_.clear();
  publicDirty_ = false;
  ++revision_;
  // The clock goes on from the books' when it started before it.
  if (clockMs > clock_.NowMs()) {
    clock_.CatchUp(clockMs);
    // The next multiple of tickMs after now: with 500, both 1000 and 1234 give 1500. A tick time
    // from before the jump would lie in the past.
    nextTickMs_ = (clock_.NowMs() / options_.tickMs + 1) * options_.tickMs;
  }
  // A new trading day since the books were written: settled and rolled as at the change.
  const int now = TradingDayOf(clock_.Now());
  if (now != tradingDay_) Roll(now);
}

}  // namespace ctpsim
