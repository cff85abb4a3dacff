// Lookups over the loaded views: records by code and name, views by exchange, option
// chains, link codes and display texts.
#include <cstdio>

#include "symimpl.h"

using namespace symboltable_detail;

namespace {

// The reference outlives a load, because the load swaps new contents into the same state object.
// Records reached through it do not: they belong to tables that the swap replaces.
const SYSTEM_VIEWS& Views() { return State().views; }

// A group whose key starts with the text (at most 31 bytes of it).
bool PrefixMatches(const CODE_TABLE* representative, const CString& text) {
  // The length is capped at the field size so that memcmp stays inside szOptUnderlying. The
  // comparison is bytewise and case-sensitive: "cu24" matches the key "cu2409", "CU24" does not.
  // An empty text gives n = 0 and is refused, since it would otherwise match the first group.
  const size_t n = std::min<size_t>(text.GetLength(), sizeof representative->szOptUnderlying);
  return n > 0 && std::memcmp(representative->szOptUnderlying, text.GetString(), n) == 0;
}

CString CodeText(const CODE_TABLE* record) { return FieldString(record->szCode, sizeof record->szCode); }

// The group's list of the first representative that matches; NULL when none does.
// bLinkRecord: besides the underlying itself, try the link code standing for it (the
// exchange's form) in addition to the current contract of a link code.
CPtrArray* FindOptionGroup(const OPTION_GROUPS& groups, const CString& strUnderlying, const CString& strExchange,
                           bool bLinkRecord) {
  if (strUnderlying.IsEmpty()) return nullptr;
  CString linked, current;
  bool resolved = false;
  // arrRepresentatives, options and futures run in parallel: BuildGroups gives position g in all
  // three to the same chain.
  for (INT_PTR g = 0; g < groups.arrRepresentatives.GetSize(); ++g) {
    const CODE_TABLE* representative = groups.arrRepresentatives.Record(g);
    // A direct match takes precedence over the link forms only within one representative. An
    // earlier representative that matches through linked or current wins over a later direct
    // match.
    if (PrefixMatches(representative, strUnderlying)) return groups.options[g].get();
    // The record lookup does not depend on the representative, so it runs at most once, and not at
    // all when the first representative matches directly.
    if (!resolved) {
      resolved = true;
      if (CODE_TABLE* record = CCodeTableMan::GetCodeRecord(strUnderlying, strExchange)) {
        if (bLinkRecord) {
          // This goes from a contract to the link code whose szLinkCode names it, so a chain keyed
          // by the link code is also found from the contract.
          if (CODE_TABLE* link = CCodeTableMan::GetContinuousCode(record->szCode)) linked = CodeText(link);
        }
        // For a record that is not a link code this returns the record itself, so current then
        // holds the underlying as the table spells it. A link code whose contract is not loaded
        // leaves current empty.
        if (CODE_TABLE* contract = CCodeTableMan::GetFutureRecentFromLinkCode(record)) current = CodeText(contract);
      }
    }
    if (!linked.IsEmpty() && PrefixMatches(representative, linked)) return groups.options[g].get();
    if (!current.IsEmpty() && PrefixMatches(representative, current)) return groups.options[g].get();
  }
  return nullptr;
}

// Tries the text as given, without resolving link codes as FindOptionGroup does. The returned view
// is owned by groups.linked and may serve several chains, so a change made through it would show
// in the others.
CPtrArray* FindLinkedFutures(const OPTION_GROUPS& groups, const CString& strUnderlying) {
  if (strUnderlying.IsEmpty()) return nullptr;
  for (INT_PTR g = 0; g < groups.arrRepresentatives.GetSize(); ++g)
    if (PrefixMatches(groups.arrRepresentatives.Record(g), strUnderlying)) return groups.futures[g];
  return nullptr;
}

CString Text(LPCSTR lpsz) { return CString(lpsz ? lpsz : ""); }

}  // namespace

// ---- Records ----

CODE_TABLE* CCodeTableMan::GetCodeRecord(LPCSTR lpszCode, LONG) { return FindByCode(Views().arrCode, lpszCode); }

// An exchange without a loaded table falls back to the codes of the system-wide view. Once the
// table is found the answer is final: a code absent from it is not searched for elsewhere.
CODE_TABLE* CCodeTableMan::GetCodeRecord(LPCSTR lpszCode, const CString& strExchange) {
  if (EXCHANGE_CODE_TABLE* table = FindTable(strExchange.GetString(), ExchangeKeyLength(strExchange)))
    return FindByCode(table->arrCode, lpszCode);
  return FindByCode(Views().arrCode, lpszCode);
}

CODE_TABLE* CCodeTableMan::GetCodeRecordByShortCode(LPCSTR lpszCode, LONG lReserved) {
  return GetCodeRecord(lpszCode, lReserved);
}

CODE_TABLE* CCodeTableMan::GetCodeRecordByShortCode(LPCSTR lpszCode, const CString& strExchange) {
  return GetCodeRecord(lpszCode, strExchange);
}

CODE_TABLE* CCodeTableMan::GetCodeRecordByString(LPCSTR lpszCode) { return GetCodeRecord(lpszCode, 0); }

// A null exchange becomes an empty text, for which no table is found, so the search then covers
// the system-wide view.
CODE_TABLE* CCodeTableMan::GetCodeRecordByOrderCode(LPCSTR lpszCode, LPCSTR lpszExchange) {
  return GetCodeRecord(lpszCode, Text(lpszExchange));
}

CODE_TABLE* CCodeTableMan::GetCodeRecordByName(LPCSTR lpszName, LONG) {
  CString name = Text(lpszName);
  if (name.IsEmpty()) return nullptr;
  TivMakeUpper(name);
  // Comparing only the length of the text makes this a prefix search, and the cap keeps memcmp
  // inside szName for longer texts.
  const size_t n = std::min<size_t>(name.GetLength(), sizeof(CODE_TABLE::szName));
  const CViewArray& view = Views().arrName;
  // The view is in name order, so of several names that start with the text the lowest is
  // returned. The scan is linear, since the name view gets no index.
  for (INT_PTR i = 0; i < view.GetSize(); ++i) {
    CODE_TABLE* record = view.Record(i);
    if (record != nullptr && std::memcmp(record->szName, name.GetString(), n) == 0) return record;
  }
  return nullptr;
}

// ---- Views ----

CPtrArray* CCodeTableMan::GetCodeArrayByAll() { return &State().views.arrCode; }

CPtrArray* CCodeTableMan::GetCodeTableArray() { return &State().views.arrCode; }

CPtrArray* CCodeTableMan::GetCodeArrayByFuture() { return &State().views.arrFuture; }

CPtrArray* CCodeTableMan::GetCodeArrayByOption() { return &State().views.arrOption; }

// Unlike the system-wide views, this array lives inside a table that the next successful load or a
// reset destroys, so the pointer must not be kept across either. An unknown exchange gives NULL,
// with no system-wide fallback.
CPtrArray* CCodeTableMan::GetCodeArrayByExchangeCode(LPCSTR lpszExchange) {
  EXCHANGE_CODE_TABLE* table = FindTable(ExchangeKey(lpszExchange));
  return table ? &table->arrCode : nullptr;
}

CPtrArray* CCodeTableMan::GetFuCodeArrayByExchangeCode(LPCSTR lpszExchange) {
  EXCHANGE_CODE_TABLE* table = FindTable(ExchangeKey(lpszExchange));
  return table ? &table->arrFuture : nullptr;
}

CPtrArray* CCodeTableMan::GetContinuousArray(LPCSTR lpszExchange) {
  const CString exchange = ExchangeKey(lpszExchange);
  // A blank exchange selects the link codes of the system-wide view, while an unknown one gives
  // NULL below.
  if (exchange.IsEmpty()) return &State().views.arrLink;
  EXCHANGE_CODE_TABLE* table = FindTable(exchange);
  return table ? &table->arrLink : nullptr;
}

CPtrArray* CCodeTableMan::GetfuKindArray() { return &State().views.arrFuKind; }

CPtrArray* CCodeTableMan::GetoptUnderlyingArray() { return &State().views.groups.arrRepresentatives; }

CPtrArray* CCodeTableMan::GetoptUnderlyingArrayByExchangeCode(LPCSTR lpszExchange) {
  const CString exchange = ExchangeKey(lpszExchange);
  if (exchange.IsEmpty()) return &State().views.groups.arrRepresentatives;
  EXCHANGE_CODE_TABLE* table = FindTable(exchange);
  return table ? &table->groups.arrRepresentatives : nullptr;
}

CPtrArray* CCodeTableMan::GetOptCodeArrayByUnderlying(LPCSTR lpszUnderlying, LPCSTR lpszExchange) {
  const CString underlying = Text(lpszUnderlying);
  const CString exchange = ExchangeKey(lpszExchange);
  // ExchangeKey has already cut trailing blanks, so this second test concerns a key with text
  // after four leading blanks. Such a key counts as no exchange, just like an empty one.
  if (!exchange.IsEmpty() && exchange.Left(4) != "    ") {
    EXCHANGE_CODE_TABLE* table = FindTable(exchange);
    // Only the search within one exchange passes true and so also tries the link code that stands
    // for the underlying.
    return table ? FindOptionGroup(table->groups, underlying, exchange, true) : nullptr;
  }
  return FindOptionGroup(Views().groups, underlying, exchange, false);
}

CPtrArray* CCodeTableMan::GetFuCodeArrayByUnderlying(LPCSTR lpszUnderlying, LPCSTR lpszExchange) {
  const CString underlying = Text(lpszUnderlying);
  const CString exchange = ExchangeKey(lpszExchange);
  if (!exchange.IsEmpty()) {
    EXCHANGE_CODE_TABLE* table = FindTable(exchange);
    return table ? FindLinkedFutures(table->groups, underlying) : nullptr;
  }
  return FindLinkedFutures(Views().groups, underlying);
}

// The ratio of the record's multiplier to that of the first option in its chain: 300 against 100
// gives 3.0. A null record, a missing or empty chain and a zero option multiplier all give the
// neutral 1.0.
double CCodeTableMan::GetMultipleByUnderlying(CODE_TABLE* pCode) {
  if (pCode == nullptr) return 1.0;
  const CString exchange = FieldString(pCode->szExchangeId, sizeof pCode->szExchangeId);
  CPtrArray* options = GetOptCodeArrayByUnderlying(CodeText(pCode), exchange);
  if (options == nullptr || options->IsEmpty()) return 1.0;
  const CODE_TABLE* first = static_cast<const CODE_TABLE*>(options->GetAt(0));
  if (first == nullptr || first->nMultiplier == 0) return 1.0;
  // Both operands are converted before dividing, so 10 over 4 gives 2.5 and not 2.
  return static_cast<double>(pCode->nMultiplier) / static_cast<double>(first->nMultiplier);
}

// ---- Link codes ----

BOOL CCodeTableMan::IsSpread(CODE_TABLE* pCode) { return pCode != nullptr && pCode->cCodeKind == '2'; }

BOOL CCodeTableMan::IsLinkFutureCode(CODE_TABLE* pCode) { return pCode != nullptr && pCode->cCodeKind == '1'; }

// Follows a link code to its contract. Other records come back unchanged, and so does NULL,
// because IsLinkFutureCode answers false for it.
CODE_TABLE* CCodeTableMan::GetFutureRecentFromLinkCode(CODE_TABLE* pCode) {
  if (!IsLinkFutureCode(pCode)) return pCode;
  const CString link = FieldString(pCode->szLinkCode, sizeof pCode->szLinkCode);
  // The 0 selects the overload that searches the system-wide view, so the contract is not sought
  // in the link code's own table alone. The result is NULL when the contract is not loaded.
  return GetCodeRecord(link, 0);
}

// The reverse of GetLatestCode. The view is sorted by szLinkCode and has no index, so FindInView
// bisects it; of several link codes with one target, the lowest code is returned.
CODE_TABLE* CCodeTableMan::GetContinuousCode(LPCSTR lpszCode) {
  return FindInView(Views().arrLinkByTarget, lpszCode, offsetof(CODE_TABLE, szLinkCode),
                    sizeof(CODE_TABLE::szLinkCode));
}

CString CCodeTableMan::GetLatestCode(LPCSTR lpszCode) {
  CODE_TABLE* link = FindByCode(Views().arrLink, lpszCode);
  return link ? FieldString(link->szLinkCode, sizeof link->szLinkCode) : CString();
}

CString CCodeTableMan::GetContMergeName(CODE_TABLE* pCode) {
  if (pCode == nullptr) return CString();
  CString name = FieldString(pCode->szName, sizeof pCode->szName);
  const CString latest = GetLatestCode(CodeText(pCode));
  if (!latest.IsEmpty()) {
    // Only a link code has a latest code, so other records keep their plain name. A link named "X"
    // whose contract is named "X06" gives "X[X06]"; with the contract not loaded it stays "X".
    if (CODE_TABLE* contract = GetCodeRecord(latest, 1))
      name += "[" + FieldString(contract->szName, sizeof contract->szName) + "]";
  }
  return name;
}

CString CCodeTableMan::GetExchangeName(LPCSTR lpszExchange) {
  CString exchange = Text(lpszExchange);
  exchange.TrimRight(' ');
  EXCHANGE_CODE_TABLE* table = FindTable(exchange);
  if (table == nullptr) return CString();
  // The first 30 bytes in whole characters: one that runs past them is left out.
  const char* name = table->stExchange.szExchangeName;
  // One byte more than the field, all zero, so the copy is terminated even when the name fills the
  // field.
  char buffer[sizeof table->stExchange.szExchangeName + 1] = {};
  std::memcpy(buffer, name, FieldLength(name, sizeof table->stExchange.szExchangeName));
  size_t end = 0;
  for (const char* p = buffer; *p != '\0';) {
    const char* next = ::CharNext(p);
    // The first test ends the loop should CharNext not advance. The second drops a character that
    // crosses the limit: a two-byte one starting at offset 29 ends at 31, so end stays at 29.
    if (next == p || next - buffer > 30) break;
    end = static_cast<size_t>(next - buffer);
    p = next;
  }
  CString text(buffer, static_cast<int>(end));
  text.Trim();
  return text;
}

// ---- Display texts ----

CString CCodeTableMan::GetDisplayShortCode(CODE_TABLE* pCode) {
  // szRawCode keeps the bytes of the master file, whereas ConvertMaster cuts trailing blanks from
  // szCode.
  return pCode ? FieldString(pCode->szRawCode, sizeof pCode->szRawCode) : CString();
}

CString CCodeTableMan::GetDisplayShorCodeString(CODE_TABLE* pCode) { return GetDisplayShortCode(pCode); }

CString CCodeTableMan::GetDisplayShorCodeString(LPCSTR lpszCode) {
  CString code = Text(lpszCode);
  // Texts of up to 31 characters pass unchanged, trailing blanks included. Longer ones are cut to
  // 31 and then trimmed.
  if (code.GetLength() < 32) return code;
  code = code.Left(31);
  code.TrimRight(' ');
  return code;
}

CString CCodeTableMan::GetDisplayKoscomShortCode(CODE_TABLE* pCode) {
  CString code = GetDisplayShortCode(pCode);
  code.TrimRight(' ');
  return code;
}

// Builds a fixed text of 40 characters: the exchange in the first 9, the code in the other 31,
// both blank-padded. "ABC" and "X1" give "ABC", six blanks, "X1" and 29 blanks. A null part stays
// blank, and the two int arguments are ignored.
CString CCodeTableMan::GetExtFullCode(const char* pszExchange, int, const char* pszCode, int) {
  char text[41];
  std::memset(text, ' ', 40);
  text[40] = '\0';
  if (pszExchange) std::memcpy(text, pszExchange, strnlen(pszExchange, 9));
  if (pszCode) std::memcpy(text + 9, pszCode, strnlen(pszCode, 31));
  return CString(text, 40);
}

CString CCodeTableMan::GetDisplayOptionMonth(CODE_TABLE* pCode, int nFlag) {
  if (pCode == nullptr) return CString();
  const int month = atoin(pCode->szMonth, sizeof pCode->szMonth);
  CString text;
  if (nFlag != 0) {
    // The plain number loses leading zeros: a month field of "0906" shows as 906.
    text.Format("%d", month);
    return text;
  }
  if (month >= 100000) {  // already yyyymm
    text.Format("%04d.%02d", month / 100, month % 100);
    return text;
  }
  // yymm: the year of that century nearest the trading year.
  const int tradingYear = TradingYear();
  // The century comes from the trading year: 2406 read in 2024 gives 24 + 2000, shown as
  // "2024.06".
  int year = month / 100 + tradingYear / 100 * 100;
  // In 2060 the month 0503 first gives 2005, more than 50 years back, and so becomes 2105. In the
  // other direction, 9912 read in 2024 gives 2099 and becomes 1999. A trading year of 0 skips both
  // corrections.
  if (tradingYear > 0 && year < tradingYear - 50) year += 100;
  if (tradingYear > 0 && year > tradingYear + 50) year -= 100;
  text.Format("%04d.%02d", year, month % 100);
  return text;
}

// ---- Fixed answers ----

CString CCodeTableMan::GetOrderCodeByFullCode(LPCSTR lpszCode, LPCSTR) { return Text(lpszCode); }
// From here on the answers are constants that ignore the arguments and the loaded state, so
// callers meet NULL or empty texts even after a successful load.
CString CCodeTableMan::GetAssetJongmok(CODE_TABLE&) { return CString(); }
CString CCodeTableMan::GetCurrencyCode(CODE_TABLE*) { return CString(); }
CString CCodeTableMan::GetNationName(LPCSTR) { return CString(); }
CString CCodeTableMan::GetNationCode(LPCSTR) { return CString(); }
CString CCodeTableMan::GetNationCodeByOrderNationCode(LPCSTR) { return CString(); }
CString CCodeTableMan::GetExchangeCodeByOrderExchangeCode(LPCSTR) { return CString(); }
CODE_TABLE_GTS_HEADER* CCodeTableMan::GetGtsHeaderInfoByExchange(LPCSTR) { return nullptr; }
CODE_TABLE* CCodeTableMan::GetStockFutureInfo(LPCSTR, LPCSTR) { return nullptr; }
CODE_TABLE* CCodeTableMan::GetCodeRecordByJumunShortCode(LPCSTR) { return nullptr; }
CODE_TABLE* CCodeTableMan::GetCodeRecordByExchangeFullCode(LPCSTR) { return nullptr; }
CODE_TABLE* CCodeTableMan::GetCodeRecordByForeignFullCode(LPCSTR, LPCSTR) { return nullptr; }
CODE_TABLE* CCodeTableMan::GetCodeRecordByForeignShortCode(LPCSTR, LPCSTR) { return nullptr; }
CODE_TABLE* CCodeTableMan::GetLatestFuture(char) { return nullptr; }
CPtrArray* CCodeTableMan::GetBasicAssetArray() { return nullptr; }
double CCodeTableMan::GetMultiplePrice(CODE_TABLE*) { return 1.0; }
double CCodeTableMan::GetLowPriceFromStockFuSpreadMonthly(CODE_TABLE*) { return 0.0; }
