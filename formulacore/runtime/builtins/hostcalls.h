#pragma once
// The host built-ins that reach the engine behind the evaluation: output and plot styles,
// drawing objects, symbol and bar information, positions, performance and stops, and the
// account queries. Internal to the runtime.
#include "runtime/builtins/callframe.h"

class CSysLang;
class CData;
struct SpecialFuncInfo;
struct DATA_OBJECT;

namespace builtins {

// The engine that owns the evaluation; null when the evaluation has none.
CSysLang* EngineOf(const MachineEval* e);
// The engine's run of the call: the result mode is 0 or 9.
bool FullRun(const CSysLang* engine);
// The bars of the data set being read and the call's bar in them (-1 for none).
const CArrayEx<DATA_OBJECT>* CurrentBars(const ValueCell* call);
int32_t CurrentBar(const ValueCell* call);
// The call's bar is the last bar of the data set being read.
bool OnLastBar(const ValueCell* call);
// Marks in sfi the stops that the linked calls of the run set: stop loss, trailing, profit
// target, inactivity, end of day and break even, in the entries after the daily-data entry.
void MarkStopUses(const RunContext* run, SpecialFuncInfo* sfi);

}  // namespace builtins

namespace builtins {
// Output, alerts and plot styles.
BUILTIN_HANDLER(OutPrint);
BUILTIN_HANDLER(OutPrintLog);
BUILTIN_HANDLER(OutMessageLog);
BUILTIN_HANDLER(OutClearDebug);
BUILTIN_HANDLER(OutAlert);
BUILTIN_HANDLER(OutSetAlert);
BUILTIN_HANDLER(OutAlertEnabled);
BUILTIN_HANDLER(OutPlaySound);
BUILTIN_HANDLER(OutXPrint);
BUILTIN_HANDLER(OutXPrintF);
BUILTIN_HANDLER(OutSetPlotColor);
BUILTIN_HANDLER(OutSetPlotBGColor);
BUILTIN_HANDLER(OutSetPlotWidth);
// Trend lines.
BUILTIN_HANDLER(LineNew);
BUILTIN_HANDLER(LineDelete);
BUILTIN_HANDLER(LineGetBeginDate);
BUILTIN_HANDLER(LineGetBeginTime);
BUILTIN_HANDLER(LineGetBeginVal);
BUILTIN_HANDLER(LineGetEndDate);
BUILTIN_HANDLER(LineGetEndTime);
BUILTIN_HANDLER(LineGetEndVal);
BUILTIN_HANDLER(LineGetColor);
BUILTIN_HANDLER(LineGetSize);
BUILTIN_HANDLER(LineGetStyle);
BUILTIN_HANDLER(LineGetExtLeft);
BUILTIN_HANDLER(LineGetExtRight);
BUILTIN_HANDLER(LineGetValue);
BUILTIN_HANDLER(LineSetBegin);
BUILTIN_HANDLER(LineSetEnd);
BUILTIN_HANDLER(LineSetColor);
BUILTIN_HANDLER(LineSetSize);
BUILTIN_HANDLER(LineSetStyle);
BUILTIN_HANDLER(LineSetExtLeft);
BUILTIN_HANDLER(LineSetExtRight);
// Texts on the chart.
BUILTIN_HANDLER(LabelNew);
BUILTIN_HANDLER(LabelDelete);
BUILTIN_HANDLER(LabelGetDate);
BUILTIN_HANDLER(LabelGetTime);
BUILTIN_HANDLER(LabelGetValue);
BUILTIN_HANDLER(LabelGetColor);
BUILTIN_HANDLER(LabelGetHStyle);
BUILTIN_HANDLER(LabelGetVStyle);
BUILTIN_HANDLER(LabelGetString);
BUILTIN_HANDLER(LabelSetColor);
BUILTIN_HANDLER(LabelSetLocation);
BUILTIN_HANDLER(LabelSetStyle);
BUILTIN_HANDLER(LabelSetString);
// Symbol and bar information.
BUILTIN_HANDLER(InfoSymbolCode);
BUILTIN_HANDLER(InfoSymbolName);
BUILTIN_HANDLER(InfoCodeCategory);
BUILTIN_HANDLER(InfoCodeCategoryEx);
BUILTIN_HANDLER(InfoUserID);
BUILTIN_HANDLER(InfoLastBarOnChart);
BUILTIN_HANDLER(InfoNextBarOpen);
BUILTIN_HANDLER(InfoLastCalcMMTime);
// The preparation run of a call without arguments that reads a setting: look-back 0 and the
// setting's value.
BUILTIN_LOOKBACK(LookBackSetting);
// Positions.
BUILTIN_HANDLER(PosMarketPosition);
BUILTIN_HANDLER(PosCurrentContracts);
BUILTIN_HANDLER(PosCurrentEntries);
BUILTIN_HANDLER(PosBarsSinceEntry);
BUILTIN_HANDLER(PosBarsSinceExit);
BUILTIN_HANDLER(PosEntryDate);
BUILTIN_HANDLER(PosEntryTime);
BUILTIN_HANDLER(PosExitDate);
BUILTIN_HANDLER(PosExitTime);
BUILTIN_HANDLER(PosEntryPrice);
BUILTIN_HANDLER(PosExitPrice);
BUILTIN_HANDLER(PosEntryName);
BUILTIN_HANDLER(PosExitName);
BUILTIN_HANDLER(PosIsEntryName);
BUILTIN_HANDLER(PosIsExitName);
BUILTIN_HANDLER(PosLatestEntryPrice);
BUILTIN_HANDLER(PosLatestExitPrice);
BUILTIN_HANDLER(PosLatestEntryName);
BUILTIN_HANDLER(PosLatestExitName);
BUILTIN_HANDLER(PosMaxContracts);
BUILTIN_HANDLER(PosMaxEntries);
BUILTIN_HANDLER(PosMaxPositionLoss);
BUILTIN_HANDLER(PosMaxPositionProfit);
BUILTIN_HANDLER(PosPositionProfit);
BUILTIN_HANDLER(PosOpenPositionProfit);
BUILTIN_HANDLER(PosAvgEntryPrice);
// The report and the trade settings.
BUILTIN_HANDLER(ReportGrossLoss);
BUILTIN_HANDLER(ReportGrossProfit);
BUILTIN_HANDLER(ReportNetProfit);
BUILTIN_HANDLER(ReportLargestLosTrade);
BUILTIN_HANDLER(ReportLargestWinTrade);
BUILTIN_HANDLER(ReportMaxConsecLosers);
BUILTIN_HANDLER(ReportMaxConsecWinners);
BUILTIN_HANDLER(ReportMaxContractsHeld);
BUILTIN_HANDLER(ReportMaxIDDrawDown);
BUILTIN_HANDLER(ReportNumLosTrades);
BUILTIN_HANDLER(ReportNumWinTrades);
BUILTIN_HANDLER(ReportTotalBarsLosTrades);
BUILTIN_HANDLER(ReportTotalBarsWinTrades);
BUILTIN_HANDLER(ReportTotalTrades);
BUILTIN_HANDLER(ReportAvgBarsLosTrade);
BUILTIN_HANDLER(ReportAvgBarsWinTrade);
BUILTIN_HANDLER(ReportPercentProfit);
BUILTIN_HANDLER(TradeEntryCommission);
BUILTIN_HANDLER(TradeExitCommission);
BUILTIN_HANDLER(TradeEntrySlippage);
BUILTIN_HANDLER(TradeExitSlippage);
BUILTIN_HANDLER(TradeCommissionMethod);
BUILTIN_HANDLER(TradeSlippageMethod);
// Stops.
BUILTIN_HANDLER(StopLossCall);
BUILTIN_HANDLER(StopProfitTargetCall);
BUILTIN_HANDLER(StopBreakEvenCall);
BUILTIN_HANDLER(StopTrailingCall);
BUILTIN_HANDLER(StopInactivityCall);
BUILTIN_HANDLER(StopEndOfDayCall);
BUILTIN_HANDLER(StopContractCall);
BUILTIN_HANDLER(StopPositionCall);
// Account queries.
BUILTIN_HANDLER(AccountGet);
BUILTIN_HANDLER(AccountStatus);
BUILTIN_HANDLER(AccountType);
BUILTIN_HANDLER(AccountCount);
BUILTIN_HANDLER(AccountPositionCount);
BUILTIN_HANDLER(AccountInitialMargin);
BUILTIN_HANDLER(AccountAveragePrice);
BUILTIN_HANDLER(AccountMarketValue);
BUILTIN_HANDLER(AccountOpenPL);
BUILTIN_HANDLER(AccountQuantity);
BUILTIN_HANDLER(AccountPositionSymbol);
BUILTIN_HANDLER(AccountUnclearedDeposits);
}  // namespace builtins
