// Trend lines and texts on the chart: made, read, changed and deleted by identifier.
// Identifiers below 10000 name the chart's own objects (the external set), the others the
// formula's (the internal set). A new object takes 1 + the largest identifier of its array,
// at least 10001, and is appended, so the internal arrays stay in ascending identifier
// order: the last record holds the largest identifier and lookups search by halves.
#include <cmath>

#include "formulacore/engine.h"
#include "formulacore/pricedata.h"
#include "formulacore/syslang.h"
#include "platform/afxcoll.h"
#include "runtime/builtins/hostcalls.h"

namespace builtins {

namespace {

// The least identifier that selects the internal set. NextId starts above it, at 10001, so 10000
// itself is looked for among the formula's objects and is never given out.
const int32_t kFirstInternal = 10000;

// These go back to the formula as plain numbers: -1 when the set is there but holds no such
// record, -3 when the identifier or the value is not allowed. NaN is the separate answer for a
// call that could not be tried.
enum Result { kDone = 0, kMissing = -1, kRefused = -3 };

// The array holds untyped pointers, so the cast is unchecked. T must match the array: TrendLine
// goes with lines = true and Text with lines = false in each call here.
template <class T>
int32_t IdOf(const CPtrArray* list, INT_PTR i) {
  return static_cast<const T*>(list->GetAt(i))->id;
}

// The record's position in the array, or -1: by halves in the internal set, in order in
// the chart's.
template <class T>
INT_PTR Find(const CPtrArray* list, int32_t id, bool internal) {
  if (!list)
    return -1;
  // The chart's own array is not filled here, so no ascending order is assumed and every record
  // may be visited.
  if (!internal) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      if (IdOf<T>(list, i) == id)
        return i;
    return -1;
  }
  // An empty array gives high = -1 and the loop never runs. With identifiers 10001, 10002, 10004
  // and id 10004, mid is 1, 10002 is too small, low becomes 2 and the next step finds it.
  INT_PTR low = 0, high = list->GetSize() - 1;
  while (low <= high) {
    INT_PTR mid = low + (high - low) / 2;
    int32_t at = IdOf<T>(list, mid);
    if (at == id)
      return mid;
    if (at < id)
      low = mid + 1;
    else
      high = mid - 1;
  }
  return -1;
}

// What a call reaches: the engine's drawing root, and whether it may change objects.
struct Drawing {
  CSysLang* engine = nullptr;
  SysDrawObject* root = nullptr;
  bool mayChange = false;
};

// Leaves root null during the preparation run or without an engine, and the callers turn that into
// NaN, false or an empty text. Reading needs only the root; changing also needs the engine not to
// be skipping drawing objects.
Drawing Reach(MachineEval* e, const ValueCell* call) {
  Drawing d;
  if (call->preparing)
    return d;
  d.engine = EngineOf(e);
  d.root = d.engine ? d.engine->GetSysDrawObject() : nullptr;
  d.mayChange = d.root && !d.engine->IsSkipDrawObj();
  return d;
}

// Null stands for a missing set as well as for a missing array; Find takes it as an empty array.
CPtrArray* ListOf(DrawingObject* set, bool lines) {
  if (!set)
    return nullptr;
  return lines ? set->trendLines : set->texts;
}

// The record of that identifier, or null; *available is false when its set is missing.
template <class T>
T* Lookup(const Drawing& d, double number, bool lines, bool* available) {
  *available = false;
  if (!d.root)
    return nullptr;
  int32_t id = ToInt(number);
  bool internal = id >= kFirstInternal;
  DrawingObject* set = internal ? d.root->internal : d.root->external;
  // Only a missing set counts as not available. When the set exists but has no array of this kind,
  // Find returns -1 and the caller reports -1: with one trend line made and no text yet,
  // LabelGetDate of 10001 gives -1, not NaN.
  if (!set)
    return nullptr;
  *available = true;
  CPtrArray* list = ListOf(set, lines);
  INT_PTR at = Find<T>(list, id, internal);
  return at < 0 ? nullptr : static_cast<T*>(list->GetAt(at));
}

// Uses the engine without a check, so call it only once the root is known to be there, as after
// mayChange or a successful Lookup.
int32_t BarOf(const Drawing& d, int32_t date, int32_t time) {
  return PriceDataBarOf(d.engine->GetData(), date, time);
}

// The internal array for a new object, made when missing.
CPtrArray* NewList(SysDrawObject* root, bool lines) {
  if (!root->internal)
    root->internal = new DrawingObject{nullptr, nullptr};
  // A reference to the set's own pointer, so that an array made below is kept in the set and found
  // by later calls.
  CPtrArray*& list = lines ? root->internal->trendLines : root->internal->texts;
  if (!list)
    list = new CPtrArray;
  return list;
}

// Reads only the last record, which is enough while the array is ascending. After 10001, 10002,
// 10003, deleting 10001 still gives 10004 next, but deleting 10003 gives 10003 again, so an
// identifier kept from a deleted object can come to name a newer one.
template <class T>
int32_t NextId(const CPtrArray* list) {
  INT_PTR n = list->GetSize();
  int32_t largest = n ? IdOf<T>(list, n - 1) : 0;
  return largest >= kFirstInternal ? largest + 1 : kFirstInternal + 1;
}

// Works on the internal set alone: the chart's own objects can be changed by the setters but not
// deleted. The permission comes first, so identifier 5 gives NaN when changes are off and -3 when
// they are on.
template <class T>
double Delete(const Drawing& d, double number, bool lines) {
  if (!d.mayChange || std::isnan(number))
    return kNaN;
  int32_t id = ToInt(number);
  if (id < kFirstInternal)
    return kRefused;
  CPtrArray* list = ListOf(d.root->internal, lines);
  if (!list)
    return kNaN;
  INT_PTR at = Find<T>(list, id, true);
  if (at < 0)
    return kMissing;
  T* record = static_cast<T*>(list->GetAt(at));
  record->display = 0;
  delete record;
  // The array holds bare pointers: RemoveAt drops the entry and frees nothing, hence the delete
  // above. Later records move down one place and the ascending order stays.
  list->RemoveAt(at);
  return kDone;
}

// A getter of a numeric field: the field, -1 when not found, NaN when not available.
template <class T, class F>
void GetField(MachineEval* e, ValueCell* call, bool lines, F field) {
  // The argument is popped before anything can fail, so the stack is left balanced also in the
  // preparation run, where Reach finds nothing and NaN is pushed.
  double id = PopNum(e);
  Drawing d = Reach(e, call);
  bool available;
  T* record = Lookup<T>(d, id, lines, &available);
  if (std::isnan(id) || !available)
    PushNum(e, kNaN);
  else
    PushNum(e, record ? double(field(*record)) : double(kMissing));
}

// A setter: change(record) after the record is found; 0, -1 or NaN.
template <class T, class F>
double Change(const Drawing& d, double id, bool lines, F change) {
  // Tested before the lookup, so a call that may not change objects gives NaN even for an
  // identifier that does not exist.
  if (!d.mayChange || std::isnan(id))
    return kNaN;
  bool available;
  T* record = Lookup<T>(d, id, lines, &available);
  if (!available)
    return kNaN;
  if (!record)
    return kMissing;
  change(*record);
  // Set here for every setter, so the change functions passed in need not do it. It is not reached
  // when the record was not found.
  record->modified = 1;
  return kDone;
}

bool AnyNaN(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (std::isnan(v[i]))
      return true;
  return false;
}

}  // namespace

// ---- Trend lines ---------------------------------------------------------------------------

BUILTIN_HANDLER(LineNew) {
  double a[6];
  // The last argument is on top of the stack, so the array is filled from its end: a[0] to a[2]
  // are the begin date, time and value, a[3] to a[5] those of the end.
  for (int i = 5; i >= 0; --i)
    a[i] = PopNum(eval);
  Drawing d = Reach(eval, call);
  // Comes before NewList, so a call turned away leaves no empty set or array behind.
  if (!d.mayChange || AnyNaN(a, 6)) {
    PushNum(eval, kNaN);
    return;
  }
  CPtrArray* list = NewList(d.root, true);
  auto* line = new TrendLine();
  // Must come before the Add below, because NextId takes the array's last record as the largest
  // identifier.
  line->id = NextId<TrendLine>(list);
  line->beginDate = ToInt(a[0]);
  line->beginTime = ToInt(a[1]);
  line->beginValue = a[2];
  line->endDate = ToInt(a[3]);
  line->endTime = ToInt(a[4]);
  line->endValue = a[5];
  line->beginBar = BarOf(d, line->beginDate, line->beginTime);
  line->endBar = BarOf(d, line->endDate, line->endTime);
  line->display = 0;
  list->Add(line);
  PushNum(eval, line->id);
}

BUILTIN_HANDLER(LineDelete) {
  double id = PopNum(eval);
  PushNum(eval, Delete<TrendLine>(Reach(eval, call), id, true));
}

BUILTIN_HANDLER(LineGetBeginDate) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.beginDate; });
}
BUILTIN_HANDLER(LineGetBeginTime) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.beginTime; });
}
BUILTIN_HANDLER(LineGetBeginVal) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.beginValue; });
}
BUILTIN_HANDLER(LineGetEndDate) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.endDate; });
}
BUILTIN_HANDLER(LineGetEndTime) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.endTime; });
}
BUILTIN_HANDLER(LineGetEndVal) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.endValue; });
}
BUILTIN_HANDLER(LineGetColor) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.color; });
}
BUILTIN_HANDLER(LineGetSize) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.size; });
}
BUILTIN_HANDLER(LineGetStyle) {
  GetField<TrendLine>(eval, call, true, [](const TrendLine& l) { return l.style; });
}

namespace {

void GetExtend(MachineEval* e, ValueCell* call, bool right) {
  double id = PopNum(e);
  Drawing d = Reach(e, call);
  bool available;
  // With a NaN identifier the lookup is skipped and available stays unset, which is why it is not
  // read here. A missing line, an unavailable set and a flag that is off all give false.
  TrendLine* line = std::isnan(id) ? nullptr : Lookup<TrendLine>(d, id, true, &available);
  PushBool(e, line && (right ? line->extendRight : line->extendLeft) != 0);
}

}  // namespace

BUILTIN_HANDLER(LineGetExtLeft) { GetExtend(eval, call, false); }
BUILTIN_HANDLER(LineGetExtRight) { GetExtend(eval, call, true); }

BUILTIN_HANDLER(LineGetValue) {
  // The declarators run from left to right, so their order is the pop order, last argument first;
  // swapping them would swap the arguments.
  double time = PopNum(eval), date = PopNum(eval), id = PopNum(eval);
  Drawing d = Reach(eval, call);
  bool available;
  TrendLine* line = Lookup<TrendLine>(d, id, true, &available);
  if (std::isnan(id) || std::isnan(date) || std::isnan(time) || !available) {
    PushNum(eval, kNaN);
    return;
  }
  if (!line) {
    PushNum(eval, kMissing);
    return;
  }
  int32_t b = BarOf(d, ToInt(date), ToInt(time));
  // The line is straight over bar numbers, not over time. From bar 10 at 100 to bar 20 at 110 the
  // slope is 1, so bar 25 gives 15 * 1 + 100 = 115; the ends and the extend flags do not limit it.
  // With both ends on one bar the slope is 0, which avoids a division by zero and gives the begin
  // value.
  double slope = line->endBar == line->beginBar
                     ? 0
                     : (line->endValue - line->beginValue) / (line->endBar - line->beginBar);
  PushNum(eval, (b - line->beginBar) * slope + line->beginValue);
}

namespace {

// Moves one end and leaves the other alone. The bar is worked out again with the date and time
// because LineGetValue reads only the bars; a stale one would give values of the old line.
void SetPoint(MachineEval* e, ValueCell* call, bool end) {
  double value = PopNum(e), time = PopNum(e), date = PopNum(e), id = PopNum(e);
  Drawing d = Reach(e, call);
  if (std::isnan(date) || std::isnan(time)) {
    PushNum(e, kNaN);
    return;
  }
  PushNum(e, Change<TrendLine>(d, id, true, [&](TrendLine& l) {
            int32_t dd = ToInt(date), tt = ToInt(time);
            int32_t bar = BarOf(d, dd, tt);
            if (end) {
              l.endDate = dd, l.endTime = tt, l.endValue = value, l.endBar = bar;
            } else {
              l.beginDate = dd, l.beginTime = tt, l.beginValue = value, l.beginBar = bar;
            }
          }));
}

// Size 0 to 6, style 1 to 5; others are refused.
void SetRanged(MachineEval* e, ValueCell* call, bool size) {
  double value = PopNum(e), id = PopNum(e);
  Drawing d = Reach(e, call);
  int32_t v = ToInt(value);
  bool inside = size ? v >= 0 && v <= 6 : v >= 1 && v <= 5;
  // The range is judged before the line is looked up, so size 7 gives -3 even when the line does
  // not exist. Style 0 is refused while size 0 is accepted.
  if (!std::isnan(value) && !inside) {
    PushNum(e, kRefused);
    return;
  }
  if (std::isnan(value)) {
    PushNum(e, kNaN);
    return;
  }
  PushNum(e, Change<TrendLine>(d, id, true, [&](TrendLine& l) { (size ? l.size : l.style) = v; }));
}

void SetExtend(MachineEval* e, ValueCell* call, bool right) {
  // The flag is popped as a 32-bit integer, not as a number, and only its low byte counts. Exactly
  // 1 switches the extension on; 0, 2 or 255 switch it off.
  int32_t flag = Pop<int32_t>(e) & 0xFF;
  double id = PopNum(e);
  Drawing d = Reach(e, call);
  PushNum(e, Change<TrendLine>(d, id, true, [&](TrendLine& l) {
            (right ? l.extendRight : l.extendLeft) = flag == 1 ? 1 : 0;
          }));
}

}  // namespace

BUILTIN_HANDLER(LineSetBegin) { SetPoint(eval, call, false); }
BUILTIN_HANDLER(LineSetEnd) { SetPoint(eval, call, true); }
BUILTIN_HANDLER(LineSetColor) {
  double color = PopNum(eval), id = PopNum(eval);
  Drawing d = Reach(eval, call);
  if (std::isnan(color)) {
    PushNum(eval, kNaN);
    return;
  }
  PushNum(eval, Change<TrendLine>(d, id, true, [&](TrendLine& l) { l.color = ToInt(color); }));
}
BUILTIN_HANDLER(LineSetSize) { SetRanged(eval, call, true); }
BUILTIN_HANDLER(LineSetStyle) { SetRanged(eval, call, false); }
BUILTIN_HANDLER(LineSetExtLeft) { SetExtend(eval, call, false); }
BUILTIN_HANDLER(LineSetExtRight) { SetExtend(eval, call, true); }

// ---- Texts ---------------------------------------------------------------------------------

BUILTIN_HANDLER(LabelNew) {
  // The text is the last argument, so it comes off the stack before the three numbers.
  const char* text = PopText(eval);
  double price = PopNum(eval), time = PopNum(eval), date = PopNum(eval);
  Drawing d = Reach(eval, call);
  if (!d.mayChange || std::isnan(price) || std::isnan(time) || std::isnan(date)) {
    PushNum(eval, kNaN);
    return;
  }
  CPtrArray* list = NewList(d.root, false);
  auto* label = new Text();
  // Texts are numbered from their own array, so a text and a trend line can both be 10001; the
  // built-in called decides which one is meant.
  label->id = NextId<Text>(list);
  label->text = text;
  label->date = ToInt(date);
  label->time = ToInt(time);
  label->value = price;
  label->barIndex = BarOf(d, label->date, label->time);
  label->display = 0;
  list->Add(label);
  PushNum(eval, label->id);
}

BUILTIN_HANDLER(LabelDelete) {
  double id = PopNum(eval);
  PushNum(eval, Delete<Text>(Reach(eval, call), id, false));
}

BUILTIN_HANDLER(LabelGetDate) {
  GetField<Text>(eval, call, false, [](const Text& t) { return t.date; });
}
BUILTIN_HANDLER(LabelGetTime) {
  GetField<Text>(eval, call, false, [](const Text& t) { return t.time; });
}
BUILTIN_HANDLER(LabelGetValue) {
  GetField<Text>(eval, call, false, [](const Text& t) { return t.value; });
}
BUILTIN_HANDLER(LabelGetColor) {
  GetField<Text>(eval, call, false, [](const Text& t) { return t.color; });
}
BUILTIN_HANDLER(LabelGetHStyle) {
  GetField<Text>(eval, call, false, [](const Text& t) { return t.horizontalStyle; });
}
BUILTIN_HANDLER(LabelGetVStyle) {
  GetField<Text>(eval, call, false, [](const Text& t) { return t.verticalStyle; });
}

BUILTIN_HANDLER(LabelGetString) {
  double id = PopNum(eval);
  Drawing d = Reach(eval, call);
  bool available;
  // There is no error number in a text result: a NaN identifier, a missing text and an unavailable
  // set all give the empty text.
  Text* label = std::isnan(id) ? nullptr : Lookup<Text>(d, id, false, &available);
  if (label)
    PushText(eval, label->text.GetString(), size_t(label->text.GetLength()));
  else
    PushText(eval, "", 0);
}

BUILTIN_HANDLER(LabelSetColor) {
  double color = PopNum(eval), id = PopNum(eval);
  Drawing d = Reach(eval, call);
  if (std::isnan(color)) {
    PushNum(eval, kNaN);
    return;
  }
  PushNum(eval, Change<Text>(d, id, false, [&](Text& t) { t.color = ToInt(color); }));
}

BUILTIN_HANDLER(LabelSetLocation) {
  double price = PopNum(eval), time = PopNum(eval), date = PopNum(eval), id = PopNum(eval);
  Drawing d = Reach(eval, call);
  if (std::isnan(date) || std::isnan(time)) {
    PushNum(eval, kNaN);
    return;
  }
  PushNum(eval, Change<Text>(d, id, false, [&](Text& t) {
            t.date = ToInt(date);
            t.time = ToInt(time);
            t.value = price;
            // Kept in step with the date and time just stored, as LabelNew does for a new text.
            t.barIndex = BarOf(d, t.date, t.time);
          }));
}

BUILTIN_HANDLER(LabelSetStyle) {
  double vertical = PopNum(eval), horizontal = PopNum(eval), id = PopNum(eval);
  Drawing d = Reach(eval, call);
  // Unlike a line's size and style, a placement outside 0 to 2 is not refused but becomes 0:
  // horizontal 2 with vertical 5 stores 2 and 0, and the call still returns 0.
  auto placement = [](double v) {
    int32_t p = ToInt(v);
    return p >= 0 && p <= 2 ? p : 0;
  };
  PushNum(eval, Change<Text>(d, id, false, [&](Text& t) {
            t.horizontalStyle = placement(horizontal);
            t.verticalStyle = placement(vertical);
          }));
}

BUILTIN_HANDLER(LabelSetString) {
  const char* text = PopText(eval);
  double id = PopNum(eval);
  Drawing d = Reach(eval, call);
  PushNum(eval, Change<Text>(d, id, false, [&](Text& t) { t.text = text; }));
}

}  // namespace builtins
