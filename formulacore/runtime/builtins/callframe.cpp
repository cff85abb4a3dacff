/*
 * Takes arguments off the value stack, puts text results on it and maps run bars to the bars of a
 * data set. A text cell only points at its characters, which live in temporary items: PushText
 * takes the next item from e->temps and PopText steps back over it, so the two must stay paired.
 * RecordLookBack keeps the call's look-back and first bar in step.
 */
#include "runtime/builtins/callframe.h"

#include <cstdlib>

#include "formulacore/runcontext.h"

namespace builtins {

double PopAnyAsNumber(MachineEval* e) {
  switch (Pop<int32_t>(e)) {
    case 'B':
      return PopBool(e) ? 1.0 : 0.0;
    case 'S':
      // The text is popped though its value is unused, so that its temporary is released too.
      PopText(e);
      return kNaN;
    default:
      return PopNum(e);
  }
}

// The sizes must match what was pushed. S goes through PopText because moving top alone would
// leave the temporary taken.
void PopArgument(MachineEval* e, char letter) {
  switch (letter) {
    case 'B':
      e->top -= 4;
      break;
    case 'S':
      PopText(e);
      break;
    case 'b':
    case 'n':
    case 's':
      e->top -= sizeof(void*);
      break;
    case 'X':
      PopAnyAsNumber(e);
      break;
    default:
      e->top -= 8;
      break;
  }
}

namespace {

bool Reserve(StringItem* item, size_t length) {
  if (item->text && size_t(item->capacity) > length)
    return true;
  // Leaves room for the terminator: length 15 gives 16 bytes, length 16 gives 32.
  size_t capacity = (length + 16) / 16 * 16;
  if (capacity > size_t(INT32_MAX))
    return false;
  // Held apart, so a failed realloc leaves the item's old block in place.
  char* grown = static_cast<char*>(realloc(item->text, capacity));
  if (!grown)
    return false;
  if (!item->text)
    grown[0] = 0;
  item->text = grown;
  item->capacity = int32_t(capacity);
  return true;
}

}  // namespace

void PushText(MachineEval* e, const char* text, size_t length) {
  // The item is taken even if memory runs out, because the pushed cell has kind 1 and PopText will
  // step back over it.
  StringItem* item = *e->temps++;
  // The characters may be a popped temporary's, even this item's: staged in the scratch item.
  if (length > 0 && Reserve(&e->scratch, length)) {
    memmove(e->scratch.text, text, length);
    if (Reserve(item, length)) {
      memcpy(item->text, e->scratch.text, length);
      item->text[length] = 0;
      item->length = int32_t(length);
    }
  } else if (length == 0 && Reserve(item, 0)) {
    item->text[0] = 0;
    item->length = 0;
  }
  Push(e, TextCell{1, item->text ? item->text : ""});
}

int32_t ViewBarOf(const RunContext* run, int32_t slot, int32_t bar) {
  if (!run || slot < 0 || slot >= kRunDataSets)
    return bar;
  DataSetView view = GetDataSetView(run, slot);
  if (!view.convert)
    return bar;
  if (!view.convertTable || bar < 0 || bar >= view.convertCount)
    return -1;
  return view.convertTable[bar];
}

int32_t SeriesBar(const ValueCell* call, const VarDescriptor* series) {
  int32_t slot = series && series->dataSet ? series->dataSet : 0;
  return ViewBarOf(call->run, slot, call->bar);
}

void RecordLookBack(ValueCell* call, double lookBack) {
  // Once NaN, the look-back stays NaN and no longer moves firstBar. A look-back of 12.7 raises
  // firstBar to 12.
  call->lookBack = MaxLook(call->lookBack, lookBack);
  if (!std::isnan(call->lookBack) && call->lookBack > call->firstBar &&
      call->lookBack < 2147483647.0)
    call->firstBar = int32_t(call->lookBack);
}

}  // namespace builtins
