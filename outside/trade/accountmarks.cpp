// The figures the account lists share: positions answers and funds records by account,
// live prices by symbol, and the valuation of a position row at its live price.
#include <algorithm>
#include <cmath>

#include "dealpad/amounts.h"
#include "symboltable/symboltable.h"
#include "trade_internal.h"

namespace trade {

namespace {

std::string Key(const CString& text) {
  CString t = text;
  t.Trim();
  return std::string((LPCSTR)t);
}

// Zero comes out unsigned.
double Cents(double v) { return std::round(v * 100.0) / 100.0 + 0.0; }

}  // namespace

CString PriceText(double value, const CString& symbol) {
  int decimals = 2;
  if (const CODE_TABLE* p = CCodeTableMan::GetCodeRecord(symbol, 1)) {
    if (p->cTickDecimals >= '0' && p->cTickDecimals <= '9') decimals = p->cTickDecimals - '0';
  }
  CString raw;
  raw.Format("%.*f", decimals, std::fabs(value));
  const int dot = raw.Find('.');
  const CString whole = dot < 0 ? raw : raw.Left(dot);
  CString out;
  for (int i = 0; i < whole.GetLength(); ++i) {
    if (i > 0 && (whole.GetLength() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  if (dot >= 0) out += raw.Mid(dot);
  const bool negative = value < 0 && std::round(std::fabs(value) * std::pow(10.0, decimals)) != 0;
  return negative ? "-" + out : out;
}

AccountMarks& AccountMarks::Shared() {
  static AccountMarks marks;
  return marks;
}

void AccountMarks::Join(HWND hWnd, const CString& account) {
  if (hWnd == nullptr) return;
  for (auto& w : m_windows)
    if (w.first == hWnd) {
      w.second = Key(account);
      return;
    }
  m_windows.emplace_back(hWnd, Key(account));
}

void AccountMarks::Leave(HWND hWnd) {
  m_windows.erase(std::remove_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.first == hWnd; }),
                  m_windows.end());
  const auto it = m_positions.find(hWnd);
  if (it == m_positions.end()) return;
  const std::string account = it->second.account;
  m_positions.erase(it);
  Tell(account);
}

void AccountMarks::SetPositions(HWND hList, const CString& account, std::vector<PositionMark> rows) {
  const std::string key = Key(account);
  if (key.empty()) {
    m_positions.erase(hList);
    return;
  }
  Answer& a = m_positions[hList];
  const std::string before = a.account;
  a.account = key;
  a.rows = std::move(rows);
  a.nSeq = ++m_nSeq;
  if (!before.empty() && before != key) Tell(before);
  Tell(key);
}

const AccountMarks::Answer* AccountMarks::LastAnswer(const std::string& account) const {
  const Answer* last = nullptr;
  for (const auto& [hWnd, a] : m_positions)
    if (a.account == account && (last == nullptr || a.nSeq > last->nSeq)) last = &a;
  return last;
}

BOOL AccountMarks::HasPositions(const CString& account) const { return LastAnswer(Key(account)) != nullptr; }

void AccountMarks::SetFunds(const CString& account, const CThostFtdcTradingAccountField& funds) {
  const std::string key = Key(account);
  if (key.empty()) return;
  m_funds[key] = funds;
  Tell(key);
}

const CThostFtdcTradingAccountField* AccountMarks::Funds(const CString& account) const {
  const auto it = m_funds.find(Key(account));
  return it != m_funds.end() ? &it->second : nullptr;
}

void AccountMarks::Watch(const CString& symbol) { ++m_watchers[Key(symbol)]; }

void AccountMarks::Unwatch(const CString& symbol) {
  const auto it = m_watchers.find(Key(symbol));
  if (it == m_watchers.end()) return;
  if (--it->second <= 0) {
    m_prices.erase(it->first);
    m_watchers.erase(it);
  }
}

BOOL AccountMarks::SetPrice(const CString& symbol, double price) {
  const std::string key = Key(symbol);
  if (!(price > 0) || !m_watchers.count(key)) return FALSE;
  auto [it, added] = m_prices.emplace(key, price);
  if (!added && it->second == price) return FALSE;
  it->second = price;
  return TRUE;
}

BOOL AccountMarks::LivePrice(const CString& symbol, double& price) const {
  const auto it = m_prices.find(Key(symbol));
  if (it == m_prices.end()) return FALSE;
  price = it->second;
  return TRUE;
}

void AccountMarks::TellHolders(const std::vector<CString>& symbols) {
  if (symbols.empty()) return;
  std::vector<std::string> accounts;
  for (const auto& [hWnd, a] : m_positions)
    for (const PositionMark& row : a.rows)
      if (std::find(symbols.begin(), symbols.end(), row.symbol) != symbols.end()) {
        if (std::find(accounts.begin(), accounts.end(), a.account) == accounts.end()) accounts.push_back(a.account);
        break;
      }
  for (const std::string& account : accounts) Tell(account);
}

double AccountMarks::Profit(const PositionMark& row) const {
  double current = 0;
  if (row.pCode == nullptr || row.nPosition <= 0 || !LivePrice(row.symbol, current)) return row.dAnswerProfit;
  const double units = static_cast<double>(row.pCode->nMultiplier) * row.nPosition;
  if (units == 0) return row.dAnswerProfit;
  // Today's positions cost what they were opened at; older ones are carried at the cost
  // the exchange gives them.
  const double average = (row.nYdPosition < 1 ? row.dOpenCost : row.dPositionCost) / units;
  const double p = GetPyungkaPrice(row.pCode, current, average, row.nPosition, 0, 0.0, "", "");
  return Cents(row.cSide == THOST_FTDC_PD_Short ? -p : p);
}

bool AccountMarks::IsOptionRow(const PositionMark& row) { return row.pCode != nullptr && row.pCode->cInstKind == '6'; }

double AccountMarks::Valuation(const CString& account, Rows rows) const {
  double total = 0;
  if (const Answer* a = LastAnswer(Key(account)))
    for (const PositionMark& row : a->rows) {
      if (rows != Rows::kAll && IsOptionRow(row) != (rows == Rows::kOptions)) continue;
      total = Cents(total + Profit(row));
    }
  return total;
}

void AccountMarks::Tell(const std::string& account) {
  // A window may leave or join while it is told.
  const auto windows = m_windows;
  for (const auto& [hWnd, key] : windows)
    if (key == account && ::IsWindow(hWnd)) ::SendMessage(hWnd, kMsgMarksMoved, 0, 0);
}

}  // namespace trade
