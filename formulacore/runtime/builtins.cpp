/*
 * Holds two constant tables of callable functions, kLibrary and kHost, and the routines that find
 * a row by name and drive a call through it. A ValueCell carries a pointer to its row, so linking,
 * preparing and calling go through that row's function pointers. BuiltinPrepare models the effect
 * of a call on the value stack, and optionally on a parallel stack of look-back lengths, without
 * running the handler. BuiltinCall then runs the handler for one bar. The argument letters and the
 * argument mode in a row decide how much is taken off the stacks, so they must agree with what was
 * pushed.
 */
#include "formulacore/builtins.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

#include "formulacore/runcontext.h"
#include "runtime/builtins/callframe.h"
#include "runtime/builtins/hostcalls.h"

using namespace builtins;

namespace {

// Short names keep each table row on one line. With F the argument count is the row's minimum and
// nothing extra lies on the stack; with V or O the count itself is pushed on top of the arguments.
// The popping code treats V and O alike.
const uint8_t F = kArgsFixed, V = kArgsVariable, O = kArgsOptional;
const uint8_t A = kKindAll;

// Columns are positional: name, return letter, argument mode, least and greatest count, argument
// letters, kind, dataRequest, handler, then optional hooks. Trailing hooks left out become null,
// so a row that needs a later hook must write nullptr for those it skips, as Highest does before
// LookBackWindow. Aliases are full rows sharing a handler, such as Abs, AbsValue and Pos. The
// extra element is the nameless end row; adding a function means raising kLibraryBuiltinCount as
// well, or the initializer no longer fits the array.
const BuiltinDef kLibrary[kLibraryBuiltinCount + 1] = {
    {"ACos", 'N', F, 1, 1, "N", A, 0, MathACos},
    {"ASin", 'N', F, 1, 1, "N", A, 0, MathASin},
    {"ATan", 'N', F, 1, 1, "N", A, 0, MathATan},
    {"Abs", 'N', F, 1, 1, "N", A, 0, MathAbs, nullptr, nullptr, nullptr, nullptr, MathAbsEach},
    {"AbsValue", 'N', F, 1, 1, "N", A, 0, MathAbs, nullptr, nullptr, nullptr, nullptr, MathAbsEach},
    {"ArcTangent", 'N', F, 1, 1, "N", A, 0, MathATan},
    {"Avg", 'N', V, 1, 256, "N", A, 0, ListAvg},
    {"AvgList", 'N', V, 1, 256, "N", A, 0, ListAvg},
    {"Ceiling", 'N', F, 1, 1, "N", A, 0, MathCeiling},
    {"Cos", 'N', F, 1, 1, "N", A, 0, MathCos},
    {"CosH", 'N', F, 1, 1, "N", A, 0, MathCosH},
    {"Cosine", 'N', F, 1, 1, "N", A, 0, MathCos},
    {"Cotangent", 'N', F, 1, 1, "N", A, 0, MathCotangent},
    {"CurrentDate", 'N', F, 0, 0, "V", A, 0, DateCurrent},
    {"CurrentTime", 'N', F, 0, 0, "V", A, 0, DateCurrentTime},
    {"DateToJulian", 'N', F, 1, 1, "N", A, 0, DateToJulianCall},
    {"DayHigh", 'n', O, 0, 1, "N", A, 0x4A, DayHighCall, LinkDaily, nullptr, LookBackDaily},
    {"DayLow", 'n', O, 0, 1, "N", A, 0x8A, DayLowCall, LinkDaily, nullptr, LookBackDaily},
    {"DayOpen", 'n', O, 0, 1, "N", A, 0x2A, DayOpenCall, LinkDaily, nullptr, LookBackDaily},
    {"DayClose", 'n', O, 0, 1, "N", A, 0x10A, DayCloseCall, LinkDaily, nullptr, LookBackDaily},
    {"DayVolume", 'n', O, 0, 1, "N", A, 0x20A, DayVolumeCall, LinkDaily, nullptr, LookBackDaily},
    {"DayOi", 'n', O, 0, 1, "N", A, 0x80A, DayOiCall, LinkDaily, nullptr, LookBackDaily},
    {"DayOfMonth", 'N', F, 1, 1, "N", A, 0, DateDayOfMonth},
    {"DayOfWeek", 'N', F, 1, 1, "N", A, 0, DateDayOfWeek},
    {"EL_DateStr", 'S', F, 3, 3, "NNN", A, 0, TextDate},
    {"EMA", 'n', F, 2, 2, "nN", A, 0, SeriesEMA, LinkSeriesAverage, nullptr, LookBackEMA, SeriesEMAKernel, nullptr, SeriesEMAPair, true},
    {"Exp", 'N', F, 1, 1, "N", A, 0, MathExp},
    {"ExpValue", 'N', F, 1, 1, "N", A, 0, MathExp},
    {"FMod", 'N', F, 2, 2, "NN", A, 0, MathFMod},
    {"Floor", 'N', F, 1, 1, "N", A, 0, MathFloor},
    {"FracPortion", 'N', F, 1, 1, "N", A, 0, MathFracPortion},
    {"Highest", 'n', F, 2, 2, "nN", A, 0, SeriesHighest, nullptr, nullptr, LookBackWindow, SeriesHighestKernel},
    {"iff", 'N', O, 3, 3, "XXX", A, 0, MathIff, nullptr, nullptr, nullptr, nullptr, MathIffEach},
    {"InStr", 'N', F, 2, 2, "SS", A, 0, TextIn},
    {"Int", 'N', F, 1, 1, "N", A, 0, MathInt},
    {"IntPortion", 'N', F, 1, 1, "N", A, 0, MathInt},
    {"IsNaN", 'B', F, 1, 1, "N", A, 0, MathIsNaN},
    {"JulianToDate", 'N', F, 1, 1, "N", A, 0, DateFromJulian},
    {"LeftStr", 'S', F, 2, 2, "SN", A, 0, TextLeft},
    {"Log", 'N', F, 1, 1, "N", A, 0, MathLog},
    {"Log10", 'N', F, 1, 1, "N", A, 0, MathLog10},
    {"LowerStr", 'S', F, 1, 1, "S", A, 0, TextLower},
    {"Lowest", 'n', F, 2, 2, "nN", A, 0, SeriesLowest, nullptr, nullptr, LookBackWindow, SeriesLowestKernel},
    {"MA", 'n', F, 2, 2, "nN", A, 0, SeriesMA, LinkNothing, nullptr, LookBackWindow, SeriesMAKernel},
    {"MAFC", 'n', F, 2, 2, "nN", A, 0, SeriesMAFC, LinkSeriesSum, nullptr, LookBackWindow},
    {"Max", 'N', V, 1, 256, "N", A, 0, ListMax, nullptr, nullptr, nullptr, nullptr, ListMaxEach},
    {"MaxList", 'N', V, 1, 256, "N", A, 0, ListMax, nullptr, nullptr, nullptr, nullptr, ListMaxEach},
    {"MaxList2", 'N', V, 2, 256, "N", A, 0, ListMax2},
    {"MidStr", 'S', F, 3, 3, "SNN", A, 0, TextMid},
    {"Min", 'N', V, 1, 256, "N", A, 0, ListMin, nullptr, nullptr, nullptr, nullptr, ListMinEach},
    {"MinList", 'N', V, 1, 256, "N", A, 0, ListMin, nullptr, nullptr, nullptr, nullptr, ListMinEach},
    {"MinList2", 'N', V, 2, 256, "N", A, 0, ListMin2},
    {"MinutesToTime", 'N', F, 1, 1, "N", A, 0, DateMinutesToTime},
    {"Mod", 'N', F, 2, 2, "NN", A, 0, MathFMod},
    {"ModF", 'N', F, 1, 1, "N", A, 0, MathFracPortion},
    {"NaN", 'N', F, 0, 0, "V", A, 0, MathNaN},
    {"Neg", 'N', F, 1, 1, "N", A, 0, MathNeg},
    {"NewLine", 'S', F, 0, 0, "V", A, 0, TextNewLine},
    {"NoValue", 'N', F, 0, 0, "V", A, 0, MathNaN},
    {"NthHighest", 'n', F, 3, 3, "NnN", A, 0, SeriesNthHighest, LinkNothing, nullptr, LookBackNthWindow},
    {"NthLowest", 'n', F, 3, 3, "NnN", A, 0, SeriesNthLowest, LinkNothing, nullptr, LookBackNthWindow},
    {"NthHighestBar", 'n', F, 3, 3, "NnN", A, 0, SeriesNthHighestBar, LinkNothing, nullptr, LookBackNthWindow},
    {"NthLowestBar", 'n', F, 3, 3, "NnN", A, 0, SeriesNthLowestBar, LinkNothing, nullptr, LookBackNthWindow},
    {"NthMaxList", 'N', V, 1, 256, "N", A, 0, ListNthMax},
    {"NthMinList", 'N', V, 1, 256, "N", A, 0, ListNthMin},
    {"NumToStr", 'S', F, 2, 2, "NN", A, 0, TextFromNum},
    {"Pie", 'N', F, 0, 0, "V", A, 0, MathPie},
    {"Pos", 'N', F, 1, 1, "N", A, 0, MathAbs, nullptr, nullptr, nullptr, nullptr, MathAbsEach},
    {"Pow", 'N', F, 2, 2, "NN", A, 0, MathPow},
    {"Power", 'N', F, 2, 2, "NN", A, 0, MathPow},
    {"Random", 'N', F, 1, 1, "N", A, 0, MathRandom},
    {"RGB", 'N', F, 3, 3, "NNN", A, 0, MathRGB},
    {"RightStr", 'S', F, 2, 2, "SN", A, 0, TextRight},
    {"Round", 'N', F, 2, 2, "NN", A, 0, MathRound},
    {"Sign", 'N', F, 1, 1, "N", A, 0, MathSign},
    {"Sin", 'N', F, 1, 1, "N", A, 0, MathSin},
    {"SinH", 'N', F, 1, 1, "N", A, 0, MathSinH},
    {"Sine", 'N', F, 1, 1, "N", A, 0, MathSin},
    {"Spaces", 'S', F, 1, 1, "N", A, 0, TextSpaces},
    {"SqRt", 'N', F, 1, 1, "N", A, 0, MathSqRt},
    {"Square", 'N', F, 1, 1, "N", A, 0, MathSquare},
    {"SquareRoot", 'N', F, 1, 1, "N", A, 0, MathSqRt},
    {"StrLen", 'N', F, 1, 1, "S", A, 0, TextLength},
    {"StrToNum", 'N', F, 1, 1, "S", A, 0, TextToNum},
    {"SumList", 'N', V, 1, 256, "N", A, 0, ListSum},
    {"Tan", 'N', F, 1, 1, "N", A, 0, MathTan},
    {"TanH", 'N', F, 1, 1, "N", A, 0, MathTanH},
    {"Tangent", 'N', F, 1, 1, "N", A, 0, MathTan},
    {"TimeClose", 'n', F, 2, 2, "NN", A, 0x11E, WindowClose, LinkWindow, nullptr},
    {"TimeCloseEx", 'n', F, 2, 2, "NN", A, 0x11E, WindowCloseEx},
    {"TimeHigh", 'n', F, 2, 2, "NN", A, 0x5E, WindowHigh, LinkWindow, nullptr},
    {"TimeHighEx", 'n', F, 2, 2, "NN", A, 0x5E, WindowHighEx},
    {"TimeLow", 'n', F, 2, 2, "NN", A, 0x9E, WindowLow, LinkWindow, nullptr},
    {"TimeLowEx", 'n', F, 2, 2, "NN", A, 0x9E, WindowLowEx},
    {"TimeOpen", 'n', F, 2, 2, "NN", A, 0x3E, WindowOpen, LinkWindow, nullptr},
    {"TimeOpenEx", 'n', F, 2, 2, "NN", A, 0x3E, WindowOpenEx},
    {"TimeToMinutes", 'N', F, 1, 1, "N", A, 0, DateTimeToMinutes},
    {"UpperStr", 'S', F, 1, 1, "S", A, 0, TextUpper},
    {"GetAccount", 'S', F, 1, 1, "N", A, 0, AccountGet},
    {"GetAccountStatus", 'N', O, 0, 1, "S", A, 0, AccountStatus},
    {"GetAccountType", 'N', O, 0, 1, "S", A, 0, AccountType},
    {"GetNumAccounts", 'N', F, 0, 0, "V", A, 0, AccountCount},
    {"GetNumPositions", 'N', O, 0, 1, "S", A, 0, AccountPositionCount},
    {"GetOpenOrderInitialMargin", 'N', O, 0, 1, "S", A, 0, AccountInitialMargin},
    {"GetPositionAveragePrice", 'N', O, 1, 3, "SSN", A, 0, AccountAveragePrice},
    {"GetPositionMarketValue", 'N', O, 1, 2, "SS", A, 0, AccountMarketValue},
    {"GetPositionOpenPL", 'N', O, 1, 3, "SSN", A, 0, AccountOpenPL},
    {"GetPositionQuantity", 'N', O, 1, 3, "SSN", A, 0, AccountQuantity},
    {"GetPositionSymbol", 'S', O, 1, 2, "NS", A, 0, AccountPositionSymbol},
    {"GetUnclearedDeposits", 'N', O, 0, 1, "S", A, 0, AccountUnclearedDeposits},
    {nullptr, 0, 0, 0, 0, "", 0, 0},
};

// Same layout and same nameless end row as kLibrary. These rows have no link hook and a
// dataRequest of 0, so BuiltinLinkCall returns 0 for them, and BuiltinSeriesUse refuses them
// because they lie outside kLibrary. Where a look-back hook is given it is LookBackSetting; the
// other rows take the default path in BuiltinPrepare.
const BuiltinDef kHost[kHostBuiltinCount + 1] = {
    {"Alert", 'V', V, 1, 256, "SX", A, 0, OutAlert},
    {"AlertEnabled", 'B', F, 0, 0, "V", A, 0, OutAlertEnabled, nullptr, nullptr, LookBackSetting},
    {"AvgBarsLosTrade", 'N', F, 0, 0, "V", kKindSystem, 0, ReportAvgBarsLosTrade},
    {"AvgBarsWinTrade", 'N', F, 0, 0, "V", kKindSystem, 0, ReportAvgBarsWinTrade},
    {"AvgEntryPrice", 'N', F, 0, 0, "V", kKindSystem, 0, PosAvgEntryPrice},
    {"BarsSinceEntry", 'N', O, 0, 1, "N", kKindSystem, 0, PosBarsSinceEntry},
    {"BarsSinceExit", 'N', O, 0, 1, "N", kKindSystem, 0, PosBarsSinceExit},
    {"ClearDebug", 'V', F, 0, 0, "V", A, 0, OutClearDebug},
    {"CodeCategory", 'N', F, 0, 0, "V", A, 0, InfoCodeCategory, nullptr, nullptr, LookBackSetting},
    {"CodeCategoryEx", 'N', F, 0, 0, "V", A, 0, InfoCodeCategoryEx, nullptr, nullptr, LookBackSetting},
    {"CommissionMethod", 'N', F, 0, 0, "V", kKindSystem, 0, TradeCommissionMethod},
    {"CurrentContracts", 'N', F, 0, 0, "V", kKindSystem, 0, PosCurrentContracts},
    {"CurrentEntries", 'N', F, 0, 0, "V", kKindSystem, 0, PosCurrentEntries},
    {"EntryCommission", 'N', F, 0, 0, "V", kKindSystem, 0, TradeEntryCommission},
    {"EntryDate", 'N', O, 0, 1, "N", kKindSystem, 0, PosEntryDate},
    {"EntryPrice", 'N', O, 0, 1, "N", kKindSystem, 0, PosEntryPrice},
    {"EntrySlippage", 'N', F, 0, 0, "V", kKindSystem, 0, TradeEntrySlippage},
    {"EntryTime", 'N', O, 0, 1, "N", kKindSystem, 0, PosEntryTime},
    {"ExitCommission", 'N', F, 0, 0, "V", kKindSystem, 0, TradeExitCommission},
    {"ExitDate", 'N', O, 0, 1, "N", kKindSystem, 0, PosExitDate},
    {"ExitPrice", 'N', O, 0, 1, "N", kKindSystem, 0, PosExitPrice},
    {"ExitSlippage", 'N', F, 0, 0, "V", kKindSystem, 0, TradeExitSlippage},
    {"ExitTime", 'N', O, 0, 1, "N", kKindSystem, 0, PosExitTime},
    {"GrossLoss", 'N', F, 0, 0, "V", kKindSystem, 0, ReportGrossLoss},
    {"GrossProfit", 'N', F, 0, 0, "V", kKindSystem, 0, ReportGrossProfit},
    {"IsEntryName", 'B', O, 1, 2, "SN", kKindSystem, 0, PosIsEntryName},
    {"IsExitName", 'B', O, 1, 2, "SN", kKindSystem, 0, PosIsExitName},
    {"EntryName", 'S', O, 0, 1, "N", kKindSystem, 0, PosEntryName},
    {"ExitName", 'S', O, 0, 1, "N", kKindSystem, 0, PosExitName},
    {"LargestLosTrade", 'N', F, 0, 0, "V", kKindSystem, 0, ReportLargestLosTrade},
    {"LargestWinTrade", 'N', F, 0, 0, "V", kKindSystem, 0, ReportLargestWinTrade},
    {"LastBarOnChart", 'N', F, 0, 0, "V", A, 0, InfoLastBarOnChart},
    {"LastCalcMMTime", 'N', O, 0, 1, "N", A, 0, InfoLastCalcMMTime},
    {"MarketPosition", 'N', O, 0, 1, "N", kKindSystem, 0, PosMarketPosition},
    {"MaxConsecLosers", 'N', F, 0, 0, "V", kKindSystem, 0, ReportMaxConsecLosers},
    {"MaxConsecWinners", 'N', F, 0, 0, "V", kKindSystem, 0, ReportMaxConsecWinners},
    {"MaxContracts", 'N', O, 0, 1, "N", kKindSystem, 0, PosMaxContracts},
    {"MaxContractsHeld", 'N', F, 0, 0, "V", kKindSystem, 0, ReportMaxContractsHeld},
    {"MaxEntries", 'N', O, 0, 1, "N", kKindSystem, 0, PosMaxEntries},
    {"MaxIDDrawDown", 'N', F, 0, 0, "V", kKindSystem, 0, ReportMaxIDDrawDown},
    {"MaxPositionLoss", 'N', O, 0, 1, "N", kKindSystem, 0, PosMaxPositionLoss},
    {"MaxPositionProfit", 'N', O, 0, 1, "N", kKindSystem, 0, PosMaxPositionProfit},
    {"MessageLog", 'V', V, 1, 256, "SX", A, 0, OutMessageLog},
    {"NetProfit", 'N', F, 0, 0, "V", kKindSystem, 0, ReportNetProfit},
    {"NextBarOpen", 'N', F, 0, 0, "V", A, 0, InfoNextBarOpen},
    {"NumLosTrades", 'N', F, 0, 0, "V", kKindSystem, 0, ReportNumLosTrades},
    {"NumWinTrades", 'N', F, 0, 0, "V", kKindSystem, 0, ReportNumWinTrades},
    {"OpenPositionProfit", 'N', F, 0, 0, "V", kKindSystem, 0, PosOpenPositionProfit},
    {"PercentProfit", 'N', F, 0, 0, "V", kKindSystem, 0, ReportPercentProfit},
    {"PlaySound", 'V', F, 1, 1, "S", A, 0, OutPlaySound},
    {"PositionProfit", 'N', O, 0, 1, "N", kKindSystem, 0, PosPositionProfit},
    {"Print", 'V', V, 2, 256, "SSX", A, 0, OutPrint},
    {"PrintLog", 'V', V, 0, 256, "X", A, 0, OutPrintLog},
    {"SetAlert", 'V', F, 1, 1, "B", A, 0, OutSetAlert},
    {"SetBreakEven", 'B', O, 1, 2, "NN", kKindSystem, 0, StopBreakEvenCall},
    {"SetPlotBGColor", 'V', F, 2, 2, "NN", kKindIndicator, 0, OutSetPlotBGColor},
    {"SetPlotColor", 'V', F, 2, 2, "NN", kKindIndicator, 0, OutSetPlotColor},
    {"SetPlotWidth", 'V', F, 2, 2, "NN", kKindIndicator, 0, OutSetPlotWidth},
    {"SetStopContract", 'B', F, 0, 0, "V", kKindSystem, 0, StopContractCall},
    {"SetStopEndofday", 'B', O, 0, 1, "N", kKindSystem, 0, StopEndOfDayCall},
    {"SetStopInactivity", 'B', O, 1, 3, "NNN", kKindSystem, 0, StopInactivityCall},
    {"SetStopLoss", 'B', O, 1, 2, "NN", kKindSystem, 0, StopLossCall},
    {"SetStopPosition", 'B', F, 0, 0, "V", kKindSystem, 0, StopPositionCall},
    {"SetStopProfitTarget", 'B', O, 1, 2, "NN", kKindSystem, 0, StopProfitTargetCall},
    {"SetStopTrailing", 'B', O, 2, 4, "NNNN", kKindSystem, 0, StopTrailingCall},
    {"SlippageMethod", 'N', F, 0, 0, "V", kKindSystem, 0, TradeSlippageMethod},
    {"TotalBarsLosTrades", 'N', F, 0, 0, "V", kKindSystem, 0, ReportTotalBarsLosTrades},
    {"TotalBarsWinTrades", 'N', F, 0, 0, "V", kKindSystem, 0, ReportTotalBarsWinTrades},
    {"TotalTrades", 'N', F, 0, 0, "V", kKindSystem, 0, ReportTotalTrades},
    {"XPrint", 'V', V, 0, 256, "X", A, 0, OutXPrint},
    {"XPrintF", 'V', V, 1, 256, "SX", A, 0, OutXPrintF},
    {"Text_Delete", 'N', F, 1, 1, "N", A, 0, LabelDelete},
    {"Text_GetColor", 'N', F, 1, 1, "N", A, 0, LabelGetColor},
    {"Text_GetDate", 'N', F, 1, 1, "N", A, 0, LabelGetDate},
    {"Text_GetHStyle", 'N', F, 1, 1, "N", A, 0, LabelGetHStyle},
    {"Text_GetString", 'S', F, 1, 1, "N", A, 0, LabelGetString},
    {"Text_GetTime", 'N', F, 1, 1, "N", A, 0, LabelGetTime},
    {"Text_GetValue", 'N', F, 1, 1, "N", A, 0, LabelGetValue},
    {"Text_GetVStyle", 'N', F, 1, 1, "N", A, 0, LabelGetVStyle},
    {"Text_New", 'N', F, 4, 4, "NNNS", A, 0, LabelNew},
    {"Text_SetColor", 'N', F, 2, 2, "NN", A, 0, LabelSetColor},
    {"Text_SetLocation", 'N', F, 4, 4, "NNNN", A, 0, LabelSetLocation},
    {"Text_SetString", 'N', F, 2, 2, "NS", A, 0, LabelSetString},
    {"Text_SetStyle", 'N', F, 3, 3, "NNN", A, 0, LabelSetStyle},
    {"TL_Delete", 'N', F, 1, 1, "N", A, 0, LineDelete},
    {"TL_GetBeginDate", 'N', F, 1, 1, "N", A, 0, LineGetBeginDate},
    {"TL_GetBeginTime", 'N', F, 1, 1, "N", A, 0, LineGetBeginTime},
    {"TL_GetBeginVal", 'N', F, 1, 1, "N", A, 0, LineGetBeginVal},
    {"TL_GetColor", 'N', F, 1, 1, "N", A, 0, LineGetColor},
    {"TL_GetEndDate", 'N', F, 1, 1, "N", A, 0, LineGetEndDate},
    {"TL_GetEndTime", 'N', F, 1, 1, "N", A, 0, LineGetEndTime},
    {"TL_GetEndVal", 'N', F, 1, 1, "N", A, 0, LineGetEndVal},
    {"TL_GetExtLeft", 'B', F, 1, 1, "N", A, 0, LineGetExtLeft},
    {"TL_GetExtRight", 'B', F, 1, 1, "N", A, 0, LineGetExtRight},
    {"TL_GetSize", 'N', F, 1, 1, "N", A, 0, LineGetSize},
    {"TL_GetStyle", 'N', F, 1, 1, "N", A, 0, LineGetStyle},
    {"TL_GetValue", 'N', F, 3, 3, "NNN", A, 0, LineGetValue},
    {"TL_New", 'N', F, 6, 6, "NNNNNN", A, 0, LineNew},
    {"TL_SetBegin", 'N', F, 4, 4, "NNNN", A, 0, LineSetBegin},
    {"TL_SetColor", 'N', F, 2, 2, "NN", A, 0, LineSetColor},
    {"TL_SetEnd", 'N', F, 4, 4, "NNNN", A, 0, LineSetEnd},
    {"TL_SetExtLeft", 'N', F, 2, 2, "NB", A, 0, LineSetExtLeft},
    {"TL_SetExtRight", 'N', F, 2, 2, "NB", A, 0, LineSetExtRight},
    {"TL_SetSize", 'N', F, 2, 2, "NN", A, 0, LineSetSize},
    {"TL_SetStyle", 'N', F, 2, 2, "NN", A, 0, LineSetStyle},
    {"SymbolCode", 'S', F, 0, 0, "V", A, 0, InfoSymbolCode},
    {"SymbolName", 'S', F, 0, 0, "V", A, 0, InfoSymbolName},
    {"UserID", 'S', F, 0, 0, "V", A, 0, InfoUserID},
    {"LatestEntryPrice", 'N', O, 0, 1, "N", kKindSystem, 0, PosLatestEntryPrice},
    {"LatestExitPrice", 'N', O, 0, 1, "N", kKindSystem, 0, PosLatestExitPrice},
    {"LatestEntryName", 'S', O, 0, 1, "N", kKindSystem, 0, PosLatestEntryName},
    {"LatestExitName", 'S', O, 0, 1, "N", kKindSystem, 0, PosLatestExitName},
    {nullptr, 0, 0, 0, 0, "", 0, 0},
};

}  // namespace

// Both accessors hand out the first row of a static table. Callers may keep the pointer for the
// life of the program and can walk forward until a row with a null name.
const BuiltinDef* LibraryBuiltins() { return kLibrary; }
const BuiltinDef* HostBuiltins() { return kHost; }

// Finds a row by name, ignoring case, by scanning the rows in order. Rows therefore need no
// sorting, and if a name occurred twice the earlier row would win, with kLibrary ahead of kHost.
// Returns null for a null or unknown name.
const BuiltinDef* LookupBuiltinName(const char* name, bool searchHost, int* inLibrary) {
  if (!name)
    return nullptr;
  // The table number doubles as the answer for inLibrary: 1 is kLibrary, 0 is kHost. With
  // searchHost true the loop runs for 1 and then 0; with it false the lower bound is 1, so it runs
  // once and host names are not found.
  for (int table = 1; table >= (searchHost ? 0 : 1); --table)
    for (const BuiltinDef* def = table ? kLibrary : kHost; def->name; ++def)
      if (strcasecmp(def->name, name) == 0) {
        // Written on a hit and nowhere else, so after a null result the caller's variable still
        // has its old value.
        if (inLibrary)
          *inLibrary = table;
        return def;
      }
  return nullptr;
}

// Tells whether a function can be used as a series computation: its answer must be a number or
// boolean that depends on nothing beyond its arguments and the bar. EMA passes, with return letter
// n, arguments "nN", a dataRequest of 0 and LinkSeriesAverage as its link. LeftStr fails on its
// text result.
bool BuiltinSeriesUse(const BuiltinDef* def) {
  // Membership in kLibrary is decided by address, so a copy of a row kept elsewhere is refused
  // just like a host row. The upper bound leaves out the end row.
  if (!def || !def->handler || def < kLibrary || def >= kLibrary + kLibraryBuiltinCount)
    return false;
  // The dataRequest test is needed besides the link tests: TimeCloseEx has no link hook at all and
  // is refused through its 0x11E alone.
  if (!strchr("NBnb", def->returnType) || def->dataRequest != 0 || def->link == LinkDaily ||
      def->link == LinkWindow)
    return false;
  // A text argument rules the function out even when the result is a number: StrLen returns N but
  // its S is not in the accepted set. The letters X and V are accepted, so iff with "XXX" and NaN
  // with "V" get through.
  for (const char* letter = def->argTypes; *letter; ++letter)
    if (!strchr("NBnXV", *letter))
      return false;
  // The clock, the generator and the accounts answer from outside the bar.
  static const char* const kOutside[] = {"CurrentDate", "CurrentTime", "Random"};
  // These functions look like ordinary numeric ones by their letters, so they can only be excluded
  // by name. A new function whose answer changes from call to call needs an entry in the list too.
  for (const char* name : kOutside)
    if (strcasecmp(def->name, name) == 0)
      return false;
  // Catches account functions such as GetNumAccounts, whose N result and "V" arguments pass the
  // earlier tests. The prefix is compared without regard to case, so any future library function
  // starting with these three letters is refused as well.
  return strncasecmp(def->name, "Get", 3) != 0;
}

// Gives the type letter of the argument at a zero-based index. The last letter repeats for further
// arguments, which lets a short string describe a long list: for Alert, "SX" yields S for index 0
// and X for index 1, 2 and beyond.
char BuiltinArgLetter(const BuiltinDef* def, int index) {
  // Reads at most 8 letters, enough for the longest list in the tables, the six of TL_New. An
  // empty string, as in the end rows, yields V instead of reading before the start of the string.
  size_t letters = strnlen(def->argTypes, 8);
  if (letters == 0)
    return 'V';
  if (index < 0)
    index = 0;
  return def->argTypes[size_t(index) < letters ? size_t(index) : letters - 1];
}

// Removes the arguments of one call from the value stack and discards them. It must mirror the
// order in which they were pushed: first to last, then the count when the mode is not fixed.
void BuiltinPopArguments(MachineEval* e, const BuiltinDef* def) {
  int32_t count = def->minArgs;
  // The mode decides this, not the bounds: iff takes exactly 3 arguments but is marked O, so its
  // count still has to be popped.
  if (def->argMode != kArgsFixed)
    count = PopCount(e);
  // A lone V means no arguments. The test comes after the count is popped, so that a count never
  // stays behind on the stack.
  if (def->argTypes[0] == 'V' && def->argTypes[1] == 0)
    return;
  // The last argument is on top, so popping runs backwards. For Print with 4 arguments the letters
  // are X, X, S, S.
  for (int32_t i = count - 1; i >= 0; --i)
    PopArgument(e, BuiltinArgLetter(def, i));
}

namespace {

// The neutral result of the return letter: NaN, false or an empty text; none for the rest.
void PushNeutral(MachineEval* e, char type) {
  switch (type) {
    case 'N':
    case 'n':
      PushNum(e, kNaN);
      break;
    case 'B':
    case 'b':
      PushBool(e, false);
      break;
    case 'S':
    case 's':
      PushText(e, "", 0);
      break;
    default:
      break;
  }
}

// Must accept exactly the letters for which PushNeutral pushes something. BuiltinPrepare uses this
// test for the look-back stack and PushNeutral for the value stack, and the two would drift apart
// if only one learned a new letter.
bool HasResult(char type) {
  return type == 'N' || type == 'n' || type == 'B' || type == 'b' || type == 'S' || type == 's';
}

}  // namespace

// Runs the handler for one bar. Returns 9, with cell and stack untouched, when there is no row or
// no handler. A 0 means only that the handler was run, since nothing is taken back from it here.
int BuiltinCall(MachineEval* e, ValueCell* call, int32_t bar) {
  const BuiltinDef* def = call->builtin;
  if (!def || !def->handler)
    return 9;
  // The handler receives just the evaluator and the cell, so the bar and the cleared preparing
  // mark must be in the cell before it is entered.
  call->bar = bar;
  call->preparing = 0;
  def->handler(e, call);
  return 0;
}

// Stands in for a call before any bar is computed: arguments come off, a neutral result goes on,
// and the handler is not run. The cell must already have its row. lookTop addresses the pointer
// one past the top of the look-back stack; when it is null, only the value stack is handled.
void BuiltinPrepare(MachineEval* e, ValueCell* call, double** lookTop, double* runLookBack) {
  const BuiltinDef* def = call->builtin;
  // Marks the cell for hooks that look at it during preparation. The bar of -1 stays after the
  // return, until BuiltinCall stores a real one.
  call->preparing = 1;
  call->bar = -1;
  // A look-back hook takes over the whole step: neither the default popping nor the neutral push
  // below happens, so the hook answers for both stacks.
  if (lookTop && def->lookBack) {
    def->lookBack(lookTop, runLookBack, e, call);
  } else {
    if (lookTop) {
      int32_t count = def->minArgs;
      // Peeks at the count just below the top without moving the top, because BuiltinPopArguments
      // further down pops that same count. Popping it here would make that later call read an
      // argument as the count.
      if (def->argMode != kArgsFixed)
        memcpy(&count, e->top - sizeof count, sizeof count);
      if (def->argTypes[0] == 'V' && def->argTypes[1] == 0)
        count = 0;
      // Replaces one look-back entry per argument by a single combined one. Two arguments remove
      // two entries and add one, so the stack shrinks by one. A function without arguments, such
      // as CurrentDate, adds an entry of 0, and one without a result, such as PrintLog, adds none.
      double most = 0;
      for (int32_t i = 0; i < count; ++i)
        most = MaxLook(most, *--*lookTop);
      if (HasResult(def->returnType))
        *(*lookTop)++ = most;
    }
    BuiltinPopArguments(e, def);
    PushNeutral(e, def->returnType);
  }
  call->preparing = 0;
}

// Runs the row's link hook and passes its status on. A cell without a row or without a hook counts
// as having nothing to link and gives 0, whereas BuiltinCall reports a missing row as 9.
int BuiltinLinkCall(RunContext* run, ValueCell* call) {
  if (!call->builtin || !call->builtin->link)
    return 0;
  return call->builtin->link(run, call);
}

// Scans the run's cells and stops at the first whose row links through LinkDaily, as DayHigh or
// DayClose do. Functions linked by LinkWindow, such as TimeHigh, do not count.
bool BuiltinUsesDailyData(const RunContext* run) {
  // Testing run inside the condition makes a null run return false before its cells are read.
  // Empty slots are skipped, but the cast is unchecked, so each filled slot has to hold a
  // ValueCell.
  for (int32_t i = 0; run && i < run->cells.count; ++i) {
    const auto* cell = static_cast<const ValueCell*>(run->cells.items[i]);
    if (cell && cell->builtin && cell->builtin->link == LinkDaily)
      return true;
  }
  return false;
}
