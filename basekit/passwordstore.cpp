// The password store: fixed cells in locked pages, reference counts and names
// beside them.
#include "basekit/passwordstore.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/secrets.h"

namespace passwordstore {

namespace {

constexpr size_t kCellSize = 64;  // kMaxChars + 1, rounded up
constexpr size_t kPageBytes = 4096;
constexpr size_t kCellsPerPage = kPageBytes / kCellSize;
static_assert(kCellSize > kMaxChars);

size_t TextLength(const char* p, size_t nWidth) {
  if (p == nullptr) return 0;
  if (nWidth > kMaxChars) nWidth = kMaxChars;
  size_t n = 0;
  while (n < nWidth && p[n] != '\0') ++n;
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text between its leading and trailing blanks.
void TrimSpan(const char*& p, size_t& n) {
  while (n > 0 && IsBlank(*p)) ++p, --n;
  while (n > 0 && IsBlank(p[n - 1])) --n;
}

// Equal texts, visiting every byte of the widest field whatever the texts hold.
bool SameText(const char* a, size_t na, const char* b, size_t nb) {
  unsigned diff = na == nb ? 0u : 1u;
  for (size_t i = 0; i < kMaxChars; ++i) {
    const unsigned char x = i < na ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < nb ? static_cast<unsigned char>(b[i]) : 0;
    diff |= static_cast<unsigned>(x ^ y);
  }
  return diff == 0;
}

class Store {
 public:
  std::mutex m_lock;

  char* Cell(int i) const { return m_pages[static_cast<size_t>(i) / kCellsPerPage] + (i % kCellsPerPage) * kCellSize; }
  size_t Length(int i) const { return TextLength(Cell(i), kMaxChars); }
  int Find(LPCSTR lpszName) const {
    if (lpszName == nullptr) return -1;
    auto it = m_names.find(lpszName);
    return it == m_names.end() ? -1 : it->second;
  }

  void Release(int i) {
    if (i < 0 || --m_refs[static_cast<size_t>(i)] > 0) return;
    platform::SecureWipe(Cell(i), kCellSize);
  }
  void Drop(LPCSTR lpszName) {
    auto it = m_names.find(lpszName);
    if (it == m_names.end()) return;
    Release(it->second);
    m_names.erase(it);
  }
  void Bind(LPCSTR lpszName, int i) {
    ++m_refs[static_cast<size_t>(i)];
    auto [it, added] = m_names.emplace(lpszName, i);
    if (!added) {
      Release(it->second);
      it->second = i;
    }
  }

  // The cell that holds the text already; -1 when none does. Every held cell is
  // compared.
  int FindText(const char* p, size_t n) const {
    int found = -1;
    for (size_t i = 0; i < m_refs.size(); ++i)
      if (m_refs[i] > 0 && SameText(Cell(static_cast<int>(i)), Length(static_cast<int>(i)), p, n) && found < 0)
        found = static_cast<int>(i);
    return found;
  }
  // A cell no name refers to; -1 when no memory is left.
  int FreeCell() {
    for (size_t i = 0; i < m_refs.size(); ++i)
      if (m_refs[i] == 0) return static_cast<int>(i);
    auto* page = static_cast<char*>(platform::AllocSecretMemory(kPageBytes));
    if (page == nullptr) return -1;
    m_pages.push_back(page);
    const int first = static_cast<int>(m_refs.size());
    m_refs.resize(m_refs.size() + kCellsPerPage, 0);
    return first;
  }

  void SetText(LPCSTR lpszName, const char* p, size_t n) {
    const int current = Find(lpszName);
    const int same = FindText(p, n);
    if (same >= 0) {
      if (same != current) Bind(lpszName, same);
      return;
    }
    // A password of this name alone is changed where it is (its address stays).
    int cell = current >= 0 && m_refs[static_cast<size_t>(current)] == 1 ? current : FreeCell();
    if (cell < 0) {
      Drop(lpszName);  // better none than a stale one
      return;
    }
    platform::SecureWipe(Cell(cell), kCellSize);
    std::memcpy(Cell(cell), p, n);
    if (cell != current) Bind(lpszName, cell);
  }

  std::map<std::string, int> m_names;
  std::vector<char*> m_pages;  // never released: addresses stay readable
  std::vector<int> m_refs;     // per cell
};

Store& TheStore() {
  static Store* store = new Store;  // lives through the exit of every thread
  return *store;
}

}  // namespace

CString AccountName(const char* pNumber, int nWidth) {
  if (pNumber == nullptr || nWidth <= 0) return CString();
  int n = 0;
  while (n < nWidth && pNumber[n] != '\0') ++n;
  CString number(pNumber, n);
  number.Trim(" \t");
  return number.IsEmpty() ? number : "account " + number;
}

void Set(LPCSTR lpszName, const char* pText, size_t nWidth) {
  if (lpszName == nullptr) return;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const size_t n = TextLength(pText, nWidth);
  if (n == 0)
    s.Drop(lpszName);
  else
    s.SetText(lpszName, pText, n);
}

void Share(LPCSTR lpszName, LPCSTR lpszOther) {
  if (lpszName == nullptr) return;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszOther);
  if (cell < 0)
    s.Drop(lpszName);
  else
    s.Bind(lpszName, cell);
}

void Remove(LPCSTR lpszName) {
  if (lpszName == nullptr) return;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  s.Drop(lpszName);
}

void RemoveNamesStartingWith(LPCSTR lpszPrefix) {
  if (lpszPrefix == nullptr) return;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const std::string prefix = lpszPrefix;
  for (auto it = s.m_names.lower_bound(prefix);
       it != s.m_names.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
    s.Release(it->second);
    it = s.m_names.erase(it);
  }
}

bool Has(LPCSTR lpszName) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszName);
  if (cell < 0) return false;
  const char* p = s.Cell(cell);
  size_t n = s.Length(cell);
  TrimSpan(p, n);
  return n > 0;
}

char FirstChar(LPCSTR lpszName) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszName);
  return cell < 0 ? '\0' : s.Cell(cell)[0];
}

bool Matches(LPCSTR lpszName, const char* pText, size_t nWidth, bool bTrim) {
  size_t given = TextLength(pText, nWidth);
  if (bTrim && pText != nullptr) TrimSpan(pText, given);
  if (given == 0) return false;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszName);
  if (cell < 0) return false;
  const char* stored = s.Cell(cell);
  size_t n = s.Length(cell);
  if (bTrim) TrimSpan(stored, n);
  return n > 0 && SameText(stored, n, pText, given);
}

bool Same(LPCSTR lpszName, LPCSTR lpszOther) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int a = s.Find(lpszName);
  return a >= 0 && a == s.Find(lpszOther);
}

size_t CopyTo(LPCSTR lpszName, char* pOut, size_t nSize) {
  if (pOut == nullptr || nSize == 0) return 0;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszName);
  size_t n = cell < 0 ? 0 : s.Length(cell);
  if (n > nSize - 1) n = nSize - 1;
  if (n > 0) std::memcpy(pOut, s.Cell(cell), n);
  pOut[n] = '\0';
  return n;
}

bool Read(LPCSTR lpszName, ReadFn fn, void* pContext) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszName);
  if (cell < 0 || fn == nullptr) return false;
  fn(s.Cell(cell), s.Length(cell), pContext);
  return true;
}

void ReadAll(ReadAllFn fn, void* pContext) {
  if (fn == nullptr) return;
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  std::vector<std::string_view> texts;
  for (size_t i = 0; i < s.m_refs.size(); ++i)
    if (s.m_refs[i] > 0) texts.emplace_back(s.Cell(static_cast<int>(i)), s.Length(static_cast<int>(i)));
  fn(texts.data(), texts.size(), pContext);
}

const char* Address(LPCSTR lpszName) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  const int cell = s.Find(lpszName);
  return cell < 0 ? nullptr : s.Cell(cell);
}

int Count() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  int n = 0;
  for (int r : s.m_refs) n += r > 0;
  return n;
}

void Clear() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.m_lock);
  for (auto& [name, cell] : s.m_names) s.Release(cell);
  s.m_names.clear();
}

}  // namespace passwordstore
