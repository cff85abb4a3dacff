// The per-bar bookkeeping between the bar loop and the evaluator: the data-set views follow
// the run's bar, every variable's history moves when its own data set moves, cross tests
// roll their operand pairs, and the per-bar arrays of plots, orders and search results start
// each bar without a value.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "formulacore/catalogue.h"
#include "formulacore/codeunit.h"
#include "formulacore/engine.h"
#include "formulacore/machine.h"
#include "formulacore/messages.h"
#include "formulacore/pricedata.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A windowed history is a ring of this many bars held twice over in its 2,048 slots.
constexpr int32_t kWindowBars = kHistoryStart;

// ---- Slot values by history kind ---------------------------------------------------------

inline int CopySlot(NumHistory*, double* to, const double* from) {
  *to = *from;
  return 0;
}
inline int CopySlot(BoolHistory*, uint8_t* to, const uint8_t* from) {
  *to = *from;
  return 0;
}
inline int CopySlot(StrHistory*, StringItem** to, StringItem* const* from) {
  return *to == *from ? 0 : MachineAssignText(*to, (*from)->text ? (*from)->text : "");
}
inline int InitialSlot(NumHistory* h, double* to) {
  *to = h->current;
  return 0;
}
inline int InitialSlot(BoolHistory* h, uint8_t* to) {
  *to = h->current;
  return 0;
}
inline int InitialSlot(StrHistory* h, StringItem** to) {
  return MachineAssignText(*to, h->current && h->current->text ? h->current->text : "");
}

inline void FillEmpty(NumHistory*, double* from, double* to) {
  for (; from < to; ++from)
    *from = kNaN;
}
inline void FillEmpty(BoolHistory*, uint8_t* from, uint8_t* to) { memset(from, 0, size_t(to - from)); }

// A full history's buffer doubled until slot `index` exists; 0 or 12 with the history as it
// was.
// The doubled capacity that holds slot `index`: 0 with capacity set (the history's own when
// it holds the slot already), or 12 for a history without a buffer or one grown too large.
template <class H>
int GrownCapacity(const H* h, int64_t index, int64_t& capacity) {
  if (!h->window)
    return ENOMEM;
  capacity = h->capacity;
  while (capacity <= index)
    capacity *= 2;
  return capacity > INT32_MAX ? ENOMEM : 0;
}

// The history moved onto its grown buffer, the cursor on the same slot.
template <class H, class T>
void TakeGrownBuffer(H* h, T* grown, int64_t capacity) {
  ptrdiff_t at = h->cursor - h->window;
  free(h->window);
  h->window = grown;
  h->cursor = grown + at;
  h->capacity = int32_t(capacity);
  h->begin = grown;
  h->end = grown + capacity - 1;
}

template <class H>
int Grow(H* h, int64_t index) {
  using T = std::remove_pointer_t<decltype(h->window)>;
  int64_t capacity = 0;
  if (GrownCapacity(h, index, capacity) != 0)
    return ENOMEM;
  if (capacity == h->capacity)
    return 0;
  T* grown = static_cast<T*>(FcAlloc(sizeof(T) * size_t(capacity)));
  if (!grown)
    return ENOMEM;
  memcpy(grown, h->window, sizeof(T) * size_t(h->capacity));
  FillEmpty(h, grown + h->capacity, grown + capacity);
  TakeGrownBuffer(h, grown, capacity);
  return 0;
}

template <>
int Grow(StrHistory* h, int64_t index) {
  int64_t capacity = 0;
  if (GrownCapacity(h, index, capacity) != 0)
    return ENOMEM;
  if (capacity == h->capacity)
    return 0;
  auto* grown = static_cast<StringItem**>(FcAlloc(sizeof(StringItem*) * size_t(capacity)));
  if (!grown)
    return ENOMEM;
  memcpy(grown, h->window, sizeof(StringItem*) * size_t(h->capacity));
  // New items belong to the history's list at once, so a failure part way loses nothing.
  for (int64_t k = h->capacity; k < capacity; ++k) {
    if (!(grown[k] = NewStringItem(&h->strings))) {
      free(grown);
      return ENOMEM;
    }
  }
  TakeGrownBuffer(h, grown, capacity);
  return 0;
}

// ---- History steps -------------------------------------------------------------------------
// lastBar is the history's own bar since the restart. A full history keeps bar i in slot i; a
// windowed one keeps it in slot 1,024 + i mod 1,024 and, once committed, in the slot 1,024
// below as well, so the 1,023 bars behind the cursor are always in one piece.

template <class H>
auto SlotOf(H* h, bool windowed, int32_t i) {
  return windowed ? h->window + kHistoryStart + i % kWindowBars : h->window + i;
}

template <class H>
int Restart(H* h, bool windowed) {
  if (!h || !h->window)
    return 0;
  h->cursor = SlotOf(h, windowed, 0);
  h->lastBar = 0;
  return InitialSlot(h, h->cursor);
}

template <class H>
int Redo(H* h) {
  if (!h || !h->window)
    return 0;
  if (h->lastBar <= 0)
    return InitialSlot(h, h->cursor);
  return CopySlot(h, h->cursor, h->cursor - 1);
}

template <class H>
int Push(H* h, bool windowed) {
  if (!h || !h->window)
    return 0;
  if (h->lastBar < 0)
    h->lastBar = 0;  // a history no restart has reached yet
  auto next = h->cursor + 1;
  if (windowed) {
    if (int rc = CopySlot(h, h->cursor - kWindowBars, h->cursor))
      return rc;
    if (next == h->window + kHistorySlots)
      next = h->window + kHistoryStart;
  } else if (next >= h->window + h->capacity) {
    if (int rc = Grow(h, next - h->window))
      return rc;
    next = h->cursor + 1;
  }
  if (int rc = CopySlot(h, next, h->cursor))
    return rc;
  h->cursor = next;
  ++h->lastBar;
  return 0;
}

template <class H>
int SetIndex(H* h, bool windowed, int32_t i) {
  if (!h || !h->window)
    return 0;
  if (i <= 0)
    return Restart(h, windowed);
  if (windowed) {
    // The slot being left held, before this bar, the bar a window earlier; its lower copy
    // still does.
    if (h->lastBar >= kWindowBars)
      if (int rc = CopySlot(h, h->cursor, h->cursor - kWindowBars))
        return rc;
  } else if (int rc = Grow(h, i)) {
    return rc;
  }
  h->cursor = SlotOf(h, windowed, i);
  h->lastBar = i;
  return CopySlot(h, h->cursor, h->cursor - 1);
}

template <class H>
int Move(H* h, bool windowed, int32_t state, int32_t index) {
  switch (state) {
    case kStepRestart: return Restart(h, windowed);
    case kStepSameBar: return Redo(h);
    case kStepNewBar: return Push(h, windowed);
    default: return SetIndex(h, windowed, index);
  }
}

int MoveHistory(void* h, uint32_t flags, int32_t state, int32_t index) {
  bool windowed = (flags & 0x2000) != 0;
  switch (flags & 0x1F) {
    case 2: return Move(static_cast<BoolHistory*>(h), windowed, state, index);
    case 8: return Move(static_cast<StrHistory*>(h), windowed, state, index);
    default: return Move(static_cast<NumHistory*>(h), windowed, state, index);
  }
}

// ---- Views ---------------------------------------------------------------------------------

inline int32_t ConvertedBar(const DataSetView& v, int32_t bar) {
  if (!v.convert)
    return bar;
  if (!v.convertTable || bar < 0 || bar >= v.convertCount)
    return -1;
  return v.convertTable[bar];
}

bool ViewUsed(const MachineEval* e, int32_t slot) {
  if (slot <= 1 || slot == kRunDataSets - 1)
    return true;
  int32_t mask = e->run->dataMasks[slot];
  if (e->partner)
    mask |= e->partner->dataMasks[slot];
  return mask != 0;
}

void StepView(DataSetView* v, int32_t state, int32_t bar) {
  int32_t x = ConvertedBar(*v, bar);
  if (x > v->highest)
    v->highest = x;
  int32_t own = state;
  if (state == kStepSameBar || state == kStepNewBar) {
    if (!v->convert)
      own = state;
    else if (v->highest <= 0)
      own = kStepRestart;
    else if (x > v->current)
      own = kStepNewBar;
    else if (state == kStepSameBar && x < v->current)
      own = kStepBack;
    else
      own = kStepSameBar;
  }
  v->state = own;
  v->current = x;
  v->available = x > 0 ? x : 0;
}

// The views of both contexts are one state: the partner's are copies of the main ones.
void ShareViews(MachineEval* e) {
  if (e->partner)
    memcpy(e->partner->dataSets, e->run->dataSets, sizeof e->run->dataSets);
}

// The slots ViewUsed takes, in order, kept in the main context: the masks do not change
// while a run binds the same code.
void ListSteppedViews(MachineEval* e) {
  RunContext* run = e->run;
  int32_t n = 0;
  for (int32_t slot = 0; slot < kRunDataSets; ++slot)
    if (ViewUsed(e, slot))
      run->steppedViews[n++] = int16_t(slot);
  run->steppedViewCount = n;
}

inline DataSetView ViewAt(const RunContext* run, int32_t slot) {
  return GetDataSetView(run, slot >= 0 && slot < kRunDataSets ? slot : 0);
}

// ---- Variables, crosses and per-bar arrays of one context ----------------------------------

int StepVariables(RunContext* run, const RunContext* views) {
  // Owned storage first; a reference then takes the bars of the variable it refers to.
  for (int32_t i = 0; i < run->variables.count; ++i) {
    auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
    if (d->source || (!d->history && !d->elements))
      continue;
    DataSetView v = ViewAt(views, d->dataSet);
    d->barsAvailable = v.available;
    if (d->elements && d->dimensionCount > 0) {
      for (int64_t k = 0; k < d->elementCount; ++k)
        if (int rc = MoveHistory(d->elements[k], d->flags, v.state, v.current))
          return rc;
    } else if (int rc = MoveHistory(d->history, d->flags, v.state, v.current)) {
      return rc;
    }
  }
  for (int32_t i = 0; i < run->variables.count; ++i) {
    auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
    if (d->source)
      d->barsAvailable = d->source->barsAvailable;
  }
  return 0;
}

void RollCross(CrossSite* site, const DataSetView& v) {
  double* p = site->values;  // current 0-1, previous 2-3, saved 4-5
  site->counters[1] = v.available;
  switch (v.state) {
    case kStepRestart:
      for (int k = 0; k < 6; ++k)
        p[k] = kNaN;
      break;
    case kStepSameBar:
      p[0] = p[1] = kNaN;
      break;
    case kStepNewBar:
      p[4] = p[2];
      p[5] = p[3];
      p[2] = p[0];
      p[3] = p[1];
      p[0] = p[1] = kNaN;
      break;
    default:
      p[0] = p[1] = kNaN;
      p[2] = p[4];
      p[3] = p[5];
      break;
  }
}

void StepCrosses(RunContext* run, const RunContext* views) {
  for (int32_t i = 0; i < run->runUnits.count; ++i) {
    auto* unit = static_cast<RunUnit*>(run->runUnits.items[i]);
    if (!unit->crosses || !unit->unit)
      continue;
    for (int32_t c = 0; c < unit->unit->crossSlots; ++c)
      if (auto* site = static_cast<CrossSite*>(unit->crosses[c]))
        RollCross(site, ViewAt(views, site->dataSet));
  }
}

inline void ClearAt(NumHistory* h, int32_t bar) {
  if (h && h->window && bar >= 0 && bar < h->capacity)
    h->window[bar] = kNaN;
}

// The main unit's per-bar arrays at the bar start without a value, the plot styles at their
// defaults; room is made for the bar first.
int StartArrays(MachineEval* e, int32_t bar) {
  RunUnit* main = e->mainUnit;
  CodeUnit* program = e->program;
  if (!main || !program)
    return 0;
  if (main->search) {
    if (int rc = Grow(main->search, bar))
      return rc;
    ClearAt(main->search, bar);
  }
  if (!main->slots)
    return 0;
  if (program->mode == 0 || program->mode == 4) {
    auto* plots = static_cast<PlotSlot*>(main->slots);
    for (int32_t p = 0; p < program->plotCount; ++p) {
      if (int rc = Grow(plots[p].values, bar))
        return rc;
      ClearAt(plots[p].values, bar);
      plots[p].styles[0] = plots[p].styles[1] = plots[p].styles[2] = -1;
      plots[p].position = 0;
    }
  } else if (program->mode == 2) {
    auto* orders = static_cast<OrderSlot*>(main->slots);
    for (int32_t o = 0; o < program->orderCount; ++o) {
      OrderSlot& order = orders[o];
      if (order.fired) {
        if (int rc = Grow(order.fired, bar))
          return rc;
        if (order.fired->window)
          order.fired->window[bar] = 0;
      }
      for (NumHistory* h : {order.quantity, order.price}) {
        if (!h)
          continue;
        if (int rc = Grow(h, bar))
          return rc;
        ClearAt(h, bar);
      }
    }
  }
  return 0;
}

void ForEachUnit(MachineEval* e, void (*f)(RunUnit*, const MachineEval*)) {
  for (RunContext* run : {e->run, e->partner}) {
    if (!run)
      continue;
    for (int32_t i = 0; i < run->runUnits.count; ++i)
      f(static_cast<RunUnit*>(run->runUnits.items[i]), e);
  }
}

// Room for bars up to `last` in one context's full histories.
int ReserveHistories(RunContext* run, int32_t last) {
  for (int32_t i = 0; i < run->variables.count; ++i) {
    auto* d = static_cast<VarDescriptor*>(run->variables.items[i]);
    if (d->source || (d->flags & 0x2000))
      continue;
    int64_t count = d->elements && d->dimensionCount > 0 ? d->elementCount : 1;
    for (int64_t k = 0; k < count; ++k) {
      void* h = d->elements && d->dimensionCount > 0 ? d->elements[k] : d->history;
      if (!h)
        continue;
      int rc = 0;
      switch (d->flags & 0x1F) {
        case 2: rc = Grow(static_cast<BoolHistory*>(h), last); break;
        case 8: rc = Grow(static_cast<StrHistory*>(h), last); break;
        default: rc = Grow(static_cast<NumHistory*>(h), last); break;
      }
      if (rc)
        return rc;
    }
  }
  return 0;
}

// The last bar of the run: the convert table's last entry, else the main data's last bar.
int32_t RunLastBar(const MachineEval* e) {
  DataSetView v = GetDataSetView(e->run, 1);
  if (v.convert)
    return v.convertCount - 1;
  return v.bars ? v.bars->GetSize() - 1 : -1;
}

}  // namespace

void machine_bind_dataviews(MachineEval* e) {
  for (int32_t slot = 0; slot < kRunDataSets; ++slot) {
    DataSetView v = GetDataSetView(e->run, slot);
    // Sets no run steps keep their restart from the bind before.
    if (v.current == -1 && v.highest == -1 && v.available == 0 && v.state == kStepRestart)
      continue;
    v.current = v.highest = -1;
    v.available = 0;
    v.state = kStepRestart;
    SetDataSetView(e->run, slot, v);
  }
  ShareViews(e);
  ListSteppedViews(e);
  ForEachUnit(e, [](RunUnit* unit, const MachineEval* eval) {
    DataSetView v = ViewAt(eval->run, unit->dataSet);
    if (v.convert)
      unit->flags |= kUnitConverted;
    else
      unit->flags &= ~uint32_t(kUnitConverted);
  });
}

int machine_step_dataviews(int32_t state, int32_t bar, MachineEval* e) {
  RunContext* main = e->run;
  if (main->steppedViewCount == 0)
    ListSteppedViews(e);
  // Only stepped views change from bar to bar: the partner takes those again (the bind
  // copied every one).
  RunContext* partner = e->partner;
  for (int32_t k = 0; k < main->steppedViewCount; ++k) {
    const int32_t slot = main->steppedViews[k];
    uint8_t* record = main->dataSets[slot].bytes;
    if (partner)
      memcpy(partner->dataSets[slot].bytes, record, sizeof(DataSetRecord));
    // The view's bar fields only, read and written in place.
    static_assert(offsetof(DataSetView, state) == offsetof(DataSetView, current) + 3 * sizeof(int32_t),
                  "the bar fields are one run of four");
    DataSetView v;
    memcpy(&v.convertTable, record + offsetof(DataSetView, convertTable), sizeof v.convertTable);
    memcpy(&v.convertCount, record + offsetof(DataSetView, convertCount), sizeof v.convertCount);
    memcpy(&v.convert, record + offsetof(DataSetView, convert), sizeof v.convert);
    memcpy(&v.current, record + offsetof(DataSetView, current), 4 * sizeof(int32_t));
    StepView(&v, state, bar);
    // Field by field, from registers: one wide copy of the four just made would wait on them.
    const int32_t fields[4] = {v.current, v.highest, v.available, v.state};
    for (uint8_t* to : {record, partner ? partner->dataSets[slot].bytes : nullptr})
      if (to)
        for (int32_t f = 0; f < 4; ++f)
          memcpy(to + offsetof(DataSetView, current) + f * sizeof(int32_t), &fields[f], sizeof(int32_t));
  }
  for (RunContext* run : {main, partner}) {
    if (!run)
      continue;
    if (int rc = StepVariables(run, main))
      return errno = rc;
    StepCrosses(run, main);
  }
  return 0;
}

int machine_reset_values(MachineEval* e) {
  machine_bind_dataviews(e);
  ForEachUnit(e, [](RunUnit* unit, const MachineEval*) {
    unit->flags &= ~uint32_t(kUnitInitDone);
  });
  if (int rc = StartArrays(e, 0))
    return errno = rc;
  return machine_step_dataviews(kStepRestart, 0, e);
}

int machine_set_bar(MachineEval* e, int32_t bar) {
  if (bar < 0)
    return errno = EINVAL;
  int32_t previous = e->currentBar;
  bool set = e->barSet != 0;
  // Recorded before the checks, so a refused jump still counts as the bar asked.
  e->currentBar = bar;
  e->barSet = 1;
  int rc = 0;
  if (bar == 0) {
    rc = machine_reset_values(e);
  } else if (!set || bar > previous + 1) {
    if (e->run)
      AddErrorInfo(&e->run->messages, 0, "%s", GetLangMessage(147));
    return errno = EINVAL;
  } else {
    int32_t state = bar == previous ? kStepSameBar : bar > previous ? kStepNewBar : kStepBack;
    rc = StartArrays(e, bar);
    if (!rc)
      rc = machine_step_dataviews(state, bar, e);
  }
  if (rc) {
    // Half moved: only a restart is sound now.
    e->barSet = 0;
    return errno = rc;
  }
  return 0;
}

int machine_first_bar(MachineEval* e, int32_t last) {
  if (last < 0)
    return 0;
  if (int rc = StartArrays(e, last))
    return errno = rc;
  for (RunContext* run : {e->run, e->partner})
    if (run)
      if (int rc = ReserveHistories(run, last))
        return errno = rc;
  return 0;
}

int machine_step_bar(MachineEval* e, int32_t bar, bool firstBar) {
  if (firstBar)
    if (int rc = machine_first_bar(e, RunLastBar(e))) {
      e->barSet = 0;
      return rc;
    }
  return machine_set_bar(e, bar);
}

bool MachineCallOnLastBar(const MachineEval* e, const ValueCell* call) {
  if (!e || !e->run || !call)
    return false;
  DataSetView v = ViewAt(e->run, call->dataSet);
  int32_t x = ConvertedBar(v, call->bar);
  return x >= 0 && v.bars && x == v.bars->GetSize() - 1;
}

void machine_set_dataview(RunContext* run, int32_t slot, const SysLangSeriesInfo* info,
                          CArrayEx<DATA_OBJECT>* bars) {
  if (slot < 1 || slot >= kRunDataSets - 1)
    return;
  DataSetView v = GetDataSetView(run, slot);
  v.bars = bars;
  v.periodKind = 0;
  v.periodLength = 0;
  v.pointSize = 0;
  v.tickSize = 0;
  if (info) {
    v.periodKind = int8_t(info->periodKind);
    v.periodLength = info->periodLength;
    v.pointSize = info->unitValue;
  }
  if (bars && bars->GetSize() > 0) {
    // The tick rule of PRICESCALE, at the set's last close.
    CData one;
    one.series[0] = const_cast<SysLangSeriesInfo*>(info);
    v.tickSize = PriceDataTick(&one, (*bars)[bars->GetSize() - 1].close, 0);
    one.series[0] = nullptr;
  }
  SetDataSetView(run, slot, v);
}
