// The merged time line of multi-data runs: the global time table (the sorted union of the
// bar keys of the main and the reference series) and, per data set, the convert table that
// names its current bar at every global time.
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "formulacore/machine.h"
#include "syslang_state.h"

void IntListFree(XA_INTLIST_S* list) {
  free(list->items);
  list->items = nullptr;
  list->last = -1;
  list->capacity = 0;
}

int IntListAppend(XA_INTLIST_S* list, int32_t value) {
  if (list->last + 1 >= list->capacity) {
    int64_t want = list->capacity > 0 ? int64_t(list->capacity) * 2 : int64_t(kIntListStart);
    if (want > INT32_MAX)
      return errno = ENOMEM;
    auto* grown = static_cast<int32_t*>(realloc(list->items, size_t(want) * sizeof(int32_t)));
    if (!grown)
      return errno = ENOMEM;
    list->items = grown;
    list->capacity = int32_t(want);
  }
  list->items[++list->last] = value;
  return 0;
}

namespace {

int64_t KeyAt(const CPtrArray& table, int32_t g) {
  return *static_cast<const int64_t*>(table[g]);
}

int32_t EntryOf(const XA_INTLIST_S& list, int32_t g) {
  return list.items && g >= 0 && g <= list.last ? list.items[g] : -1;
}

// The main bar in progress at key k: -1 before the first bar's interval and after the last
// bar. A first bar whose interval is empty counts as beginning just before its key.
int32_t MainBarAt(const CArrayEx<DATA_OBJECT>& bars, int64_t k) {
  int32_t n = bars.GetSize();
  if (n == 0)
    return -1;
  int64_t begin = bars[0].firstKey;
  if (begin >= bars[0].alignKey)
    begin = bars[0].alignKey - 1;
  if (k <= begin || k > bars[n - 1].alignKey)
    return -1;
  int32_t lo = 0, hi = n - 1;  // the first bar whose key is at or after k
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (bars[mid].alignKey >= k)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// The last completed bar of a reference series at key k; -1 before its first bar.
int32_t ReferenceBarAt(const CArrayEx<DATA_OBJECT>& bars, int64_t k) {
  int32_t n = bars.GetSize();
  if (n == 0 || k < bars[0].alignKey)
    return -1;
  int32_t lo = 0, hi = n - 1;  // the last bar whose key is at or before k
  while (lo < hi) {
    int32_t mid = lo + (hi - lo + 1) / 2;
    if (bars[mid].alignKey <= k)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// Merges one series' keys into the table with a cursor: an equal key is skipped, a smaller
// one goes before the cursor, a larger one is placed by scanning on from it.
void MergeKeys(std::vector<int64_t*>& table, CArrayEx<DATA_OBJECT>& bars) {
  std::vector<int64_t*> out;
  out.reserve(table.size() + size_t(bars.GetSize()));
  size_t cursor = 0;  // the next entry of the old table not yet written
  for (int32_t i = 0; i < bars.GetSize(); ++i) {
    int64_t* key = &bars[i].alignKey;
    if (cursor < table.size()) {
      if (*key == *table[cursor])
        continue;
      if (*key < *table[cursor]) {
        out.push_back(key);
        continue;
      }
      while (cursor < table.size() && *table[cursor] < *key)
        out.push_back(table[cursor++]);
      if (cursor < table.size()) {
        if (*table[cursor] != *key)
          out.push_back(key);
        continue;
      }
      out.push_back(key);
      continue;
    }
    // Past the old entries the cursor is the last key appended.
    if (!out.empty() && *key == *out.back())
      continue;
    if (!out.empty() && *key < *out.back())
      out.insert(out.end() - 1, key);
    else
      out.push_back(key);
  }
  while (cursor < table.size())
    out.push_back(table[cursor++]);
  table.swap(out);
}

// What WriteViews makes of a set without series, bars or convert table.
bool ViewIsEmpty(const DataSetView& v) {
  return !v.bars && v.tickSize == 0 && v.pointSize == 0 && v.periodKind == 0 &&
         v.periodLength == 0 && !v.convert && !v.convertTable && v.convertCount == 0;
}

}  // namespace

int CSysLang::MakeGlobalTime(CPtrArray& table, const XA_EXTDATA_REQUEST_S* request) {
  SysLangState& s = *m_state;
  table.RemoveAll();
  CArrayEx<DATA_OBJECT>* main = s.data.bars[0];
  if (!main)
    return -1;
  std::vector<int64_t*> keys;
  keys.reserve(size_t(main->GetSize()));
  for (int32_t i = 0; i < main->GetSize(); ++i)
    keys.push_back(&(*main)[i].alignKey);
  if (!keys.empty()) {
    for (int n = 2; n <= 99; ++n) {
      CArrayEx<DATA_OBJECT>* bars = s.data.bars[n - 1];
      if (bars && bars->GetSize() > 0 && request && request->words[n + 1] != 0)
        MergeKeys(keys, *bars);
    }
  }
  table.SetSize(INT_PTR(keys.size()));
  for (size_t g = 0; g < keys.size(); ++g)
    table[INT_PTR(g)] = keys[g];
  return 0;
}

int CSysLang::MakeConvertTable(int start, int end) {
  SysLangState& s = *m_state;
  if (start < 0)
    start = 0;
  for (int v = 1; v <= 99; ++v) {
    XA_INTLIST_S& list = s.convert[v];
    CArrayEx<DATA_OBJECT>* bars = s.data.bars[v - 1];
    bool kept = s.converted[v] && bars && (v == 1 || bars->GetSize() > 0);
    if (!kept) {
      IntListFree(&list);
      continue;
    }
    if (list.last >= start)
      list.last = start - 1;
    if (!list.items)
      list.last = -1;
    for (int g = list.last + 1; g <= end && g < s.gtime.GetSize(); ++g) {
      int64_t k = KeyAt(s.gtime, g);
      int32_t bar = v == 1 ? MainBarAt(*bars, k) : ReferenceBarAt(*bars, k);
      if (IntListAppend(&list, bar) != 0)
        break;  // the entry is not added; readers see no bar there
    }
  }
  return 0;
}

int CSysLang::MakeGlobalTable() {
  SysLangState& s = *m_state;
  s.gtime.RemoveAll();
  MakeGlobalTime(s.gtime, &s.request);
  MakeConvertTable(0, int(s.gtime.GetSize()) - 1);
  s.WriteViews();
  return 0;
}

int CSysLang::AppendGlobalTable(int& first) {
  first = 0;
  return MakeGlobalTable();
}

void CSysLang::MakeConvertTableToNext(int g, int n) {
  SysLangState& s = *m_state;
  for (int v = 2; v <= 99; ++v) {
    XA_INTLIST_S& list = s.convert[v];
    if (!s.converted[v] || !list.items || g < 0 || g > list.last)
      continue;
    s.saved[v - 1] = list.items[g];
    list.items[g] = EntryOf(list, n);
  }
}

void CSysLang::MakeConvertTableToCurrrent(int g) {
  SysLangState& s = *m_state;
  for (int v = 1; v <= 99; ++v) {
    XA_INTLIST_S& list = s.convert[v];
    if (!s.converted[v] || !list.items || g < 0 || g > list.last)
      continue;
    s.saved[v - 1] = list.items[g];
    const CArrayEx<DATA_OBJECT>* bars = s.data.bars[v - 1];
    list.items[g] = bars ? bars->GetSize() - 1 : -1;
  }
}

void CSysLang::RestoreConvertTable(int g) {
  SysLangState& s = *m_state;
  for (int v = 2; v <= 99; ++v) {
    XA_INTLIST_S& list = s.convert[v];
    if (!s.converted[v] || !list.items || g < 0 || g > list.last)
      continue;
    list.items[g] = s.saved[v - 1];
  }
}

int CSysLang::_findIndexInGTime(int64_t key) {
  const CPtrArray& table = m_state->gtime;
  for (INT_PTR g = table.GetSize() - 1; g >= 0; --g)
    if (KeyAt(table, int32_t(g)) == key)
      return int(g);
  return 0;
}

const XA_INTLIST_S* CSysLang::GetConvertTable(int n) const {
  if (n < 1 || n > 99 || !m_state->convert[n].items)
    return nullptr;
  return &m_state->convert[n];
}

void SysLangState::WriteViews() {
  if (!machineMade)
    return;
  // The series with its tick size, and the convert table; the bar fields the per-bar steps
  // keep stay.
  RunContext* run = &machine.main;
  for (int v = 1; v <= 99; ++v) {
    const bool on = needConvert && converted[v];
    // A set without series or bars whose view is empty already stays as it is: most of the
    // 99 are.
    if (!on && !data.series[v - 1] && !data.bars[v - 1] && ViewIsEmpty(GetDataSetView(run, v)))
      continue;
    machine_set_dataview(run, v, data.series[v - 1], data.bars[v - 1]);
    DataSetView view = GetDataSetView(run, v);
    view.convert = on ? 1 : 0;
    view.convertTable = on ? convert[v].items : nullptr;
    view.convertCount = on ? IntListCount(&convert[v]) : 0;
    SetDataSetView(run, v, view);
  }
  DataSetView daily = GetDataSetView(run, kRunSeries);
  daily.bars = data.bars[kRunSeries - 1] ? data.bars[kRunSeries - 1] : data.daily;
  SetDataSetView(run, kRunSeries, daily);
}
