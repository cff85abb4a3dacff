#pragma once
// The symbol master's state and the helpers its sources share.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "basekit/basekit.h"
#include "symboltable/symboltable.h"

namespace symboltable_detail {

// A text field folded to lower case and NUL-padded: equal fields (letter case ignored)
// have equal keys, and memcmp orders keys as the fields compare.
struct FOLDED_KEY {
  unsigned char bytes[32];
};
void MakeKey(FOLDED_KEY& key, const char* field, size_t size);

// memcmp's order of two keys, a word at a time.
inline bool KeyLess(const FOLDED_KEY& a, const FOLDED_KEY& b) {
  for (size_t i = 0; i < sizeof a.bytes; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.bytes + i, 8);
    std::memcpy(&y, b.bytes + i, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
  }
  return false;
}

// A view whose contents can be exchanged with another's without allocating, so that a
// finished load replaces the published views in one step that cannot fail. A view may
// carry a hash index of one text field for lookups by that field.
class CViewArray : public CPtrArray {
 public:
  void SwapWith(CViewArray& other) noexcept {
    std::swap(m_pData, other.m_pData);
    std::swap(m_nSize, other.m_nSize);
    std::swap(m_nMaxSize, other.m_nMaxSize);
    std::swap(m_nGrowBy, other.m_nGrowBy);
    m_index.swap(other.m_index);
    std::swap(m_nIndexOffset, other.m_nIndexOffset);
    std::swap(m_nIndexSize, other.m_nIndexSize);
  }
  void Assign(const std::vector<CODE_TABLE*>& records);
  CODE_TABLE* Record(INT_PTR i) const { return static_cast<CODE_TABLE*>(m_pData[i]); }

  // Indexes the records by the field at offset (size bytes), letter case ignored, given
  // the field's key of each position; of records with equal fields the first is found.
  void BuildIndex(size_t offset, size_t size, std::vector<FOLDED_KEY>&& keys);
  bool HasIndex(size_t offset, size_t size) const {
    return !m_index.empty() && m_nIndexOffset == offset && m_nIndexSize == size;
  }
  CODE_TABLE* FindIndexed(const char* key, size_t length) const;

 private:
  // A slot holds its key, so that a lookup reads one slot and no record.
  struct SLOT {
    FOLDED_KEY key;
    CODE_TABLE* pRecord = nullptr;  // NULL: free
  };
  std::vector<SLOT> m_index;
  size_t m_nIndexOffset = 0;
  size_t m_nIndexSize = 0;
};

// Option chains: representatives and, per chain, its options and its linked futures.
struct OPTION_GROUPS {
  CViewArray arrRepresentatives;
  std::vector<std::unique_ptr<CViewArray>> options;
  std::vector<CViewArray*> futures;                 // in linked, shared by chains of the same products
  std::vector<std::unique_ptr<CViewArray>> linked;  // the distinct views of linked futures

  void SwapWith(OPTION_GROUPS& other) noexcept {
    arrRepresentatives.SwapWith(other.arrRepresentatives);
    options.swap(other.options);
    futures.swap(other.futures);
    linked.swap(other.linked);
  }
};

// What the views read of a record, taken while the record is converted so that building
// them reads no record again.
struct RECORD_FACTS {
  FOLDED_KEY code;
  FOLDED_KEY name;
  char szGroup[32];   // options: the chain key; futures: the product id; to the first NUL
  uint32_t nFuKind;   // the futures kind field's key, its bytes in order from the high one
  char cCodeKind;
  char cInstKind;
  bool bOwn;          // the exchange id names the table's exchange
};

// An allocator whose elements made without a value are left unset, for records that are
// written whole as soon as they are made.
template <class T>
struct UNSET_ALLOCATOR : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UNSET_ALLOCATOR<U>;
  };
  UNSET_ALLOCATOR() = default;
  template <class U>
  UNSET_ALLOCATOR(const UNSET_ALLOCATOR<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
  }
};
using CODE_RECORDS = std::vector<CODE_TABLE, UNSET_ALLOCATOR<CODE_TABLE>>;

// One exchange whose master file loaded.
struct EXCHANGE_CODE_TABLE {
  EXCHANGE_RECORD stExchange;
  CODE_RECORDS records;  // the records as read; the views give their order
  std::vector<RECORD_FACTS> facts;  // in code order, while the views are built
  CViewArray arrCode;
  CViewArray arrFuture;
  CViewArray arrOption;
  CViewArray arrLink;
  OPTION_GROUPS groups;
};

// The system-wide views, built from every loaded exchange.
struct SYSTEM_VIEWS {
  CViewArray arrCode;
  CViewArray arrName;
  CViewArray arrFuture;
  CViewArray arrOption;
  CViewArray arrLink;
  CViewArray arrLinkByTarget;  // link codes in the order of the contracts they stand for
  CViewArray arrFuKind;
  OPTION_GROUPS groups;

  void SwapWith(SYSTEM_VIEWS& other) noexcept;
};

// Everything a load builds. The published state is one instance whose views keep their
// addresses; a load fills another and exchanges the two.
struct CODE_STATE {
  std::vector<std::unique_ptr<EXCHANGE_RECORD>> exchangeRecords;
  CViewArray arrExchanges;
  std::vector<std::unique_ptr<EXCHANGE_CODE_TABLE>> tables;
  SYSTEM_VIEWS views;
  LONG lTradingDate = 0;

  void SwapWith(CODE_STATE& other) noexcept;
};

CODE_STATE& State();

// ---- Fields ----

inline unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// Length of a fixed field's text: up to its first NUL, at most n bytes.
inline size_t FieldLength(const char* p, size_t n) {
  const void* nul = n ? std::memchr(p, '\0', n) : nullptr;
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n;
}

// A fixed field as text (up to its first NUL).
inline CString FieldString(const char* p, size_t n) { return CString(p, static_cast<int>(FieldLength(p, n))); }

// Orders a text against a field's text, letter case ignored; a shorter text that is a
// prefix of the other comes first, as NUL-padded fields compare.
int CompareNoCase(const char* a, size_t na, const char* b, size_t nb);

// The first record of a view (ordered by the field at offset, size bytes) whose field
// equals the key, letter case ignored; NULL when none.
CODE_TABLE* FindInView(const CViewArray& view, LPCSTR lpszKey, size_t offset, size_t size);
inline CODE_TABLE* FindByCode(const CViewArray& view, LPCSTR lpszKey) {
  return FindInView(view, lpszKey, offsetof(CODE_TABLE, szCode), sizeof(CODE_TABLE::szCode));
}

// An exchange argument cut to 9 characters with trailing blanks removed.
CString ExchangeKey(LPCSTR lpszExchange);
// Length of an exchange argument cut to 9 characters with trailing blanks removed.
size_t ExchangeKeyLength(LPCSTR lpszExchange);
// The loaded exchange with that code (compared exactly), or NULL.
EXCHANGE_CODE_TABLE* FindTable(const char* pszExchange, size_t nLength);
inline EXCHANGE_CODE_TABLE* FindTable(const CString& strExchange) {
  return FindTable(strExchange.GetString(), static_cast<size_t>(strExchange.GetLength()));
}

// Builds the system-wide views from the tables; FALSE when there is no record.
BOOL BuildSystemViews(const std::vector<std::unique_ptr<EXCHANGE_CODE_TABLE>>& tables, SYSTEM_VIEWS& views);
// Lets go of the facts the views were built from.
void ReleaseFacts(const std::vector<std::unique_ptr<EXCHANGE_CODE_TABLE>>& tables);
// Builds an exchange's views from its records in code order; table.facts holds their facts.
void BuildExchangeViews(EXCHANGE_CODE_TABLE& table, const std::vector<CODE_TABLE*>& code);

// The year of the trading date the tables were loaded with, 0 when none.
int TradingYear();

}  // namespace symboltable_detail
