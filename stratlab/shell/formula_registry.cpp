/*
 * Keeps a sorted vector of use-counted formulas and tells one listener when a formula enters or
 * leaves it. Registering, releasing and counting all build a key from the formula info and find
 * its place by binary search, so the vector must stay in CompareKeys order. The vector and the
 * listener are process-wide statics without a lock.
 */
#include "stratlab/shell/formularegistry.h"

#include <algorithm>
#include <vector>

#include "formulaui/manager.h"
#include "platform/winnls.h"

namespace stratlab::registry {
namespace {

struct Entry {
  int useCount = 0;
  CString key;
  CString name;
  int kind = 0;
  CString path;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

struct Listener {
  UseNotice notice = nullptr;
  void* context = nullptr;
};

Listener& Notice() {
  static Listener listener;
  return listener;
}

// Kind 5, name "MA" and a path ending in "MA.abc" give "0005_MA_abc". The folder is not part of
// the key, so same-named files in two folders share one entry.
CString MakeKey(const _FORMULA_BASICINFO& info) {
  const int dot = info.path.ReverseFind('.');
  const CString extension = dot >= 0 ? info.path.Mid(dot + 1) : CString();
  CString key;
  key.Format("%04d_%s_%s", static_cast<int>(info.kind), static_cast<LPCSTR>(info.name),
             static_cast<LPCSTR>(extension));
  return key;
}

// The system locale's order, character width ignored, punctuation sorted as text.
int CompareKeys(const CString& a, const CString& b) {
  // CompareString answers 1, 2 or 3; subtracting CSTR_EQUAL (2) turns that into -1, 0 or 1.
  return ::CompareString(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a, a.GetLength(), b,
                         b.GetLength()) - CSTR_EQUAL;
}

// The first entry not ordered before the key, and whether it has the key.
std::vector<Entry>::iterator Find(const CString& key, bool& found) {
  std::vector<Entry>& entries = Entries();
  auto at = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const Entry& e, const CString& k) { return CompareKeys(e.key, k) < 0; });
  // The end test must come first, since a key after all others yields end(), which can't be
  // dereferenced.
  found = at != entries.end() && CompareKeys(at->key, key) == 0;
  return at;
}

void Announce(const Entry& entry, int bInUse) {
  // The text pointers belong to the entry, so a listener must copy what it wants to keep after the
  // call.
  if (Notice().notice) Notice().notice(Notice().context, entry.name, entry.kind, entry.path, bInUse);
}

}  // namespace

void RegisterFormula(const _FORMULA_BASICINFO& info, int bRegister) {
  const CString key = MakeKey(info);
  bool found = false;
  auto at = Find(key, found);
  if (bRegister) {
    if (found) {
      // Further uses only raise the count; the path stays that of the first registration.
      ++at->useCount;
      return;
    }
    Entry entry;
    entry.useCount = 1;
    entry.key = key;
    entry.name = info.name;
    entry.kind = info.kind;
    entry.path = info.path;
    // Inserting at the lower bound keeps the order, and the returned iterator replaces one the
    // insertion may have invalidated.
    at = Entries().insert(at, entry);
    Announce(*at, 1);
    return;
  }
  if (!found) return;
  if (--at->useCount > 0) return;
  // The copy outlives the erase, so the listener gets valid texts and already finds the formula
  // unregistered.
  const Entry gone = *at;
  Entries().erase(at);
  Announce(gone, 0);
}

int GetUseCount(const _FORMULA_BASICINFO& info) {
  bool found = false;
  auto at = Find(MakeKey(info), found);
  return found ? at->useCount : 0;
}

int GetEntryCount() { return static_cast<int>(Entries().size()); }

CString GetKeyAt(int nIndex) {
  return nIndex >= 0 && nIndex < GetEntryCount() ? Entries()[static_cast<size_t>(nIndex)].key : CString();
}

// Drops every entry whatever its count, without announcing any release.
void Clear() { Entries().clear(); }

void SetUseNotice(UseNotice pNotice, void* pContext) { Notice() = Listener{pNotice, pContext}; }

}  // namespace stratlab::registry
