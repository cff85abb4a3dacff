// The hand-off of fired orders to the back-test: a fired order as the strategy's SIGNAL_CORE.
#include "formulacore/backtest.h"
#include "formulacore/machine.h"

int32_t StrategySignalSink::SignalIndex() const { return strategy_ ? strategy_->GetIndex() : -1; }

double StrategySignalSink::SignalClose() const {
  return strategy_ ? strategy_->GetCurrentClose() : 0;
}

bool StrategySignalSink::TakeSignal(const MachineSignal& signal) {
  if (!strategy_)
    return false;
  SIGNAL_CORE* order = strategy_->NewSignal();
  order->Side = signal.side;
  order->Name = signal.name ? signal.name : "";
  order->Type = signal.type;
  order->OrderKind = signal.orderKind;
  order->Price = signal.price;
  order->Contracts = signal.contracts;
  order->FromEntry = signal.fromEntry ? signal.fromEntry : "";
  order->QuantityMode = signal.quantityMode;
  order->StatementId = signal.statementId;
  if (strategy_->SetSigFuncFuncCall(order))
    return true;
  strategy_->FreeSignal(order);
  return false;
}
