// The hand-off of fired orders to the back-test: the order's flags, price and quantity made
// into a signal for the strategy.
#include <cmath>

#include "formulacore/machine.h"

MachineSignalSink::~MachineSignalSink() = default;

bool MachineSignalKind(uint32_t flags, MachineSignal* s) {
  switch (flags & 0xF) {
    case 1: s->type = 1; s->side = 1; break;
    case 2: s->type = 3; s->side = -1; break;
    case 4: s->type = 2; s->side = 1; break;
    case 8: s->type = 4; s->side = -1; break;
    default: return false;
  }
  // Buy and exit short take the same sense of the two conditional types.
  bool buying = s->type == 1 || s->type == 4;
  switch (flags & 0x3F0) {
    case 0x20: s->orderKind = 2; break;
    case 0x80: s->orderKind = 3; break;
    case 0x40: s->orderKind = 4; break;
    case 0x100: s->orderKind = buying ? 3 : 4; break;
    case 0x200: s->orderKind = buying ? 4 : 3; break;
    default: s->orderKind = 1; break;
  }
  s->quantityMode = (flags & 0x20000) ? 1 : (flags & 0x40000) ? 2 : 0;
  return true;
}

namespace {

double AtBar(const NumHistory* h, int32_t bar) {
  return h && h->window && bar >= 0 && bar < h->capacity ? h->window[bar] : std::nan("");
}

}  // namespace

int machine_emit_signal(MachineEval* e, OrderSlot* order, int32_t bar) {
  MachineSignalSink* sink = e->signals;
  if (!sink || !order || bar < 0 || bar < order->firstBar)
    return 0;
  // The strategy's index counts the bars of the data set being read.
  int32_t own = bar;
  if (e->run) {
    DataSetView view = GetDataSetView(e->run, 0);
    if (view.convert)
      own = view.convertTable && bar < view.convertCount ? view.convertTable[bar] : -1;
  }
  if (own < 0 || sink->SignalIndex() < own)
    return 0;
  MachineSignal signal = {};
  if (!MachineSignalKind(order->flags, &signal))
    return 0;
  signal.price = sink->SignalClose();
  if (order->price) {
    double price = AtBar(order->price, bar);
    if (price != 0)
      signal.price = price;
  }
  double quantity = order->quantity ? AtBar(order->quantity, bar) : -1;
  if (std::isnan(signal.price) || std::isnan(quantity))
    return 0;
  signal.contracts = MachineToInt(quantity);
  signal.name = order->name;
  signal.fromEntry = order->entryName;
  signal.statementId = order->index;
  return sink->TakeSignal(signal) ? 1 : 0;
}
