#pragma once
// The back-test simulator of a strategy formula: the trade settings and their stop records,
// the orders the formula issues (SIGNAL_CORE), the per-bar results, the positions with their
// entries, and the performance report. Orders issued on bar k act on bar k+1 (an at-close
// order on the close of bar k); CStrategy fills them along the bar's price path, applies the
// stops and keeps the report.
//
// Prices are in the bars' price units; profits are price difference times contracts less
// costs, with no contract multiplier. Bars count from 0; -1 is no bar. Sides: +1 long,
// -1 short.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "formulacore/containers.h"
#include "platform/afxcoll.h"
#include "platform/afxobj.h"
#include "platform/afxstr.h"

class CData;
struct DATA_OBJECT;

// ---- Trade settings (stored raw inside the strategy settings record) -----------------------

#pragma pack(push, 1)
// Unit codes of the stops: 0 percent of the entry price, 1 a price amount (per contract when
// stops work per entry, for the whole position when they work per position).
struct STOP_LOSS {
  int32_t Enabled;
  int32_t Unit;
  double Value;  // the loss allowed
  int32_t Option;  // carried, not read
};
struct STOP_TRAILING {
  int32_t Enabled;
  int32_t Unit;
  int32_t OfPrice;  // percent mode: 1 of the best price, 0 of the best open profit
  double Value;  // trail distance
  double ActivationProfit;  // best open profit to exceed before the stop is active
  int32_t Option;
};
struct STOP_PROFITTARGET {
  int32_t Enabled;
  int32_t Unit;
  double Value;
  int32_t Option;
};
struct STOP_INACTIVITY {
  int32_t Enabled;
  int32_t Unit;
  int32_t Bars;  // bars allowed
  double Value;  // the favourable move due within Bars bars
  int32_t Option;
};
struct STOP_ENDOFDAY {
  int32_t Enabled;
  int32_t Time;  // HHMMSS; 0: at the last bar of each trading day
  int32_t Option;
};
struct STOP_BREAKEVEN {
  int32_t Enabled;
  int32_t Unit;
  double Value;  // best open profit to exceed
  int32_t Option;
};

struct TRADE_INFO {
  int32_t SizingMethod;  // 0 fixed, 1 amount / (unit value * price), 2 the same plus net profit
  int32_t FixedContracts;
  double TradeAmount;
  int32_t TradeDirection;  // 0 long only, 1 short only, 2 both
  int32_t PyramidingMode;  // 0 none, 1 only by another entry order, other: any
  int32_t EntryLimit;
  int32_t ContractLimit;
  int32_t ContractUnit;
  double EntryCommission;
  double ExitCommission;
  double EntrySlippage;
  double ExitSlippage;
  int32_t CommissionMethod;  // 0 percent of the price, 1 amount per contract, 2 ticks
  int32_t SlippageMethod;  // the same codes
  int32_t UseMinCommission;
  double MinCommission;
  int32_t StopTiming;  // 0 inside each bar, 1 at the previous bar's close
  int32_t Reserved1;
  STOP_LOSS StopLoss;
  STOP_TRAILING StopTrailing;
  STOP_PROFITTARGET StopProfitTarget;
  STOP_INACTIVITY StopInactivity;
  STOP_ENDOFDAY StopEndOfDay;
  STOP_BREAKEVEN StopBreakEven;
};
#pragma pack(pop)
static_assert(sizeof(STOP_LOSS) == 20 && sizeof(STOP_TRAILING) == 32 &&
                  sizeof(STOP_INACTIVITY) == 24 && sizeof(STOP_ENDOFDAY) == 12,
              "stop records are packed");
static_assert(sizeof(TRADE_INFO) == 224, "trade settings are stored raw");
static_assert(offsetof(TRADE_INFO, EntryCommission) == 36 &&
                  offsetof(TRADE_INFO, MinCommission) == 80 &&
                  offsetof(TRADE_INFO, StopTiming) == 88 && offsetof(TRADE_INFO, StopLoss) == 96 &&
                  offsetof(TRADE_INFO, StopTrailing) == 116 &&
                  offsetof(TRADE_INFO, StopProfitTarget) == 148 &&
                  offsetof(TRADE_INFO, StopInactivity) == 168 &&
                  offsetof(TRADE_INFO, StopEndOfDay) == 192 &&
                  offsetof(TRADE_INFO, StopBreakEven) == 204,
              "trade settings by offset");
// The stop part of the settings: from StopTiming to the end.
constexpr size_t kTradeInfoStopPart = offsetof(TRADE_INFO, StopTiming);

// ---- Orders and per-bar results -------------------------------------------------------------

struct POSITION_CORE;
struct POSITION_INFO;

// Order types.
enum : int32_t {
  kSignalBuy = 1,
  kSignalExitLong = 2,
  kSignalSell = 3,
  kSignalExitShort = 4,
  kSignalStopLoss = 11,
  kSignalStopTrailing = 12,
  kSignalStopProfitTarget = 13,
  kSignalStopInactivity = 14,
  kSignalStopEndOfDay = 15,
  kSignalStopBreakeven = 16,
};
// Order kinds.
enum : int32_t { kOrderAtClose = 1, kOrderMarket = 2, kOrderLimit = 3, kOrderStop = 4 };

// One order of the formula, or one forced exit; from CStrategy::NewSignal (or new), owned by
// the list that holds it.
struct SIGNAL_CORE {
  int32_t Status;  // 0 pending, 1 processed
  int32_t Side;
  CString Name;
  int32_t Type;
  int32_t OrderKind;
  double Price;  // after a fill, the fill price
  int32_t Contracts;  // -1 without a quantity; a total exit: the quantity still to exit
  CString FromEntry;  // empty: any entry
  int32_t QuantityMode;  // 0 per entry, 1 and 2 a total
  int32_t StatementId;
  int32_t Sequence;  // fill sequence number, from 1
  POSITION_CORE* Entry;  // not owned
};

// The orders issued on one bar: twelve lists of SIGNAL_CORE with their counts.
struct SIGNAL_SEQUENCE_CORE {
  int32_t BuyCloseCount;
  CPtrArray* BuyClose;
  int32_t BuyMarketCount;
  CPtrArray* BuyMarket;
  int32_t BuyPriceCount;
  CPtrArray* BuyPrice;
  int32_t SellCloseCount;
  CPtrArray* SellClose;
  int32_t SellMarketCount;
  CPtrArray* SellMarket;
  int32_t SellPriceCount;
  CPtrArray* SellPrice;
  int32_t ExitLongCloseCount;
  CPtrArray* ExitLongClose;
  int32_t ExitLongMarketCount;
  CPtrArray* ExitLongMarket;
  int32_t ExitLongPriceCount;
  CPtrArray* ExitLongPrice;
  int32_t ExitShortCloseCount;
  CPtrArray* ExitShortClose;
  int32_t ExitShortMarketCount;
  CPtrArray* ExitShortMarket;
  int32_t ExitShortPriceCount;
  CPtrArray* ExitShortPrice;
};

// One bar of the main data set.
struct SIGNAL_RESULT {
  int64_t Stamp;  // -1 when the bar is not available
  double Equity;
  int32_t Position;  // signed contracts after the bar
  CPtrArray* Fills;  // SIGNAL_CORE filled in the bar, in fill order; null before the first
  SIGNAL_SEQUENCE_CORE* Orders;  // null until the formula issues an order in the bar
};

// ---- Positions -----------------------------------------------------------------------------

struct APPRAISAL_PROFIT {
  double Cumulative;  // net of the entry's closed parts
  double EntryCost;
  double Gross;  // price difference times contracts less exit costs
  double Net;  // Gross less EntryCost
  double Percent;  // Net * 100 / (entry price * contracts); 0 when that is 0
};

// One entry, or the part of one that a partial exit left open.
struct POSITION_CORE {
  int32_t Side;
  double HighPrice;
  double LowPrice;
  int32_t InactivityDone;
  int32_t BarsHeld;
  CUIntArray ExitedBy;  // statements that already took contracts from this entry
  APPRAISAL_PROFIT Profit;
  int32_t SplitFrom;  // -1, or the entry order's statement for a remainder
  int32_t Contracts;
  int32_t EntryBar;
  int64_t EntryStamp;
  SIGNAL_CORE* EntrySignal;
  int32_t ExitBar;  // -1 while open
  int64_t ExitStamp;  // 0 while open
  SIGNAL_CORE* ExitSignal;  // null while open
  POSITION_INFO* Owner;
};

// One position, from the first entry out of flat until its last contract is closed.
struct POSITION_INFO {
  int32_t Side;
  int32_t Entries;  // still open
  int32_t Contracts;  // still open
  double HighPrice;
  double LowPrice;
  double LastEntryPrice;
  double LastExitPrice;
  CString EntryName;
  CString ExitName;
  int32_t MaxContracts;
  int32_t MaxEntries;
  double MaxPositionLoss;
  double MaxPositionProfit;
  double RealizedProfit;
  double OpenProfit;
  int32_t EntryBar;
  int32_t ExitBar;
  int64_t EntryStamp;
  int64_t ExitStamp;
  CPtrArray* Cores;  // POSITION_CORE, owned, in order
};

// ---- The report (stored raw in report files) ------------------------------------------------

struct STRATEGY_REPORT_BLOCK {
  double FirstEntryPrice;
  double GrossLoss;
  double GrossProfit;
  double NetProfit;
  double LargestLosTrade;
  double LargestWinTrade;
  double MaxConsecLosers;
  double MaxConsecWinners;
  double MaxContractsHeld;  // short positions count negative
  double MaxIDDrawDown;
  double NumLosTrades;
  double NumWinTrades;
  double TotalBarsLosTrades;
  double TotalBarsWinTrades;
  double TotalTrades;
};
struct STRATEGY_REPORT {
  STRATEGY_REPORT_BLOCK LongTrades;
  STRATEGY_REPORT_BLOCK ShortTrades;
  STRATEGY_REPORT_BLOCK AllTrades;
};
static_assert(sizeof(STRATEGY_REPORT_BLOCK) == 120 &&
                  offsetof(STRATEGY_REPORT_BLOCK, MaxContractsHeld) == 64 &&
                  offsetof(STRATEGY_REPORT_BLOCK, TotalTrades) == 112,
              "report block by offset");
static_assert(sizeof(STRATEGY_REPORT) == 360 && offsetof(STRATEGY_REPORT, ShortTrades) == 120 &&
                  offsetof(STRATEGY_REPORT, AllTrades) == 240,
              "the report is stored raw");

// ---- The simulator -------------------------------------------------------------------------

// Calling order of one full run: Create; for each bar b: MakeSignal(runType, b), the formula
// on bar b (its orders through SetSigFuncFuncCall), AdjustSignal, IncIndex(1). New bars:
// Append(n) and IncIndex, then for each new bar SetStopInfoData and MakeSignal(2, b). A
// changed last bar: SetCalcIndex(last, 1), SetTempStopInfo, ResetEndSegnal,
// CompleteRegularSignal(1) and on success CalcPositionInfoData for that bar.
class FORMULACORE_API CStrategy : public CObject {
  DECLARE_DYNCREATE(CStrategy)

 public:
  CStrategy();
  ~CStrategy() override;
  CStrategy(const CStrategy&) = delete;
  CStrategy& operator=(const CStrategy&) = delete;

  // Run lifecycle.
  int Create(CData* data, int bars, int runType);
  void Clear();
  int Append(int count);
  void InitIndex();
  int GetIndex() const { return m_runLimit; }
  int GetCalcIndex() const { return m_calcIndex; }
  int SetIndex(int index);
  void IncIndex(int n);
  void DecIndex(int n);
  // One element: the bar list (CPtrArray of SIGNAL_RESULT).
  CPtrArray* GetResult() { return m_resultList; }
  // The 8-byte field of a bar whose value stamps the results (17, 18 or 19; 19 at first).
  void SetStampSlot(int slot);
  // The facade's recalculation of the last bar: the current bar and run type, and the bar's
  // stamp. 0 outside the bar list.
  int SetCalcIndex(int bar, int runType);

  // Processing.
  int MakeSignal(int runType, int bar);
  int SetSigFuncFuncCall(SIGNAL_CORE* order);
  // An order record with every field zero, from the strategy's pool; one that no list took
  // goes back with FreeSignal. The pool lives as long as the strategy: each run takes the
  // records, entries, positions and lists the run before gave back, so after the first run
  // of a size a run allocates nothing.
  SIGNAL_CORE* NewSignal();
  void FreeSignal(SIGNAL_CORE* order);
  // Moves the pool of another strategy, with what its run holds, into this one's (which
  // gives its own back first): the next run here reuses the records of the other's runs.
  void TakePool(CStrategy& from);
  void AdjustSignal();
  int CompleteRegularSignal(int runType);
  int GetSeqSignalNum() { return ++m_sequence; }
  SIGNAL_RESULT* GetSignalResult();
  int SignalSequenceSet(SIGNAL_SEQUENCE_CORE*& orders, int create);
  // The close of the current bar (0 without bars).
  double GetCurrentClose() const;

  // Settings and stops.
  void SetTradeInfo(TRADE_INFO info);
  TRADE_INFO GetTradeInfo() const { return m_trade; }
  int SetStopLossData(STOP_LOSS stop);
  int SetStopTrailingData(STOP_TRAILING stop);
  int SetStopProfittargetData(STOP_PROFITTARGET stop);
  int SetStopInactivityData(STOP_INACTIVITY stop);
  int SetStopEndofdayData(STOP_ENDOFDAY stop);
  int SetBreakEvenData(STOP_BREAKEVEN stop);
  int SetForceExitMethod(int method);
  int GetForceExitMethod() const { return m_exitMethod; }
  int SetStopInfoData();
  int SetTempStopInfo();
  int64_t GetEstimatedStops() const { return m_endOfDayMarker; }
  int ResetEndSegnal();

  // Ticks, costs and appraisal.
  double GetHokaUnitPrice(double price) const;
  double GetProfitHokaUnit(double price) const;
  double GetHokaUpDownPrice(int type, int kind, double price) const;
  int GetEnterExitFee(double& entryCost, double& exitCost, double entryPrice, double exitPrice,
                      TRADE_INFO info) const;
  void GetApprasalProfit(APPRAISAL_PROFIT& out, int side, double entryPrice, double exitPrice,
                         const TRADE_INFO& info, int contracts) const;

  // Positions and report.
  int CalcPositionInfoData(SIGNAL_RESULT* bar);
  int GetCurrentPosition() const;
  int GetOpenSignalResultPoint(POSITION_INFO*& position) const;
  POSITION_INFO* GetLastCompleteInfo() const;
  POSITION_INFO* GetPositionSignalInfo(int n) const;
  CPtrArray* GetPositionInfo() { return m_positions; }
  STRATEGY_REPORT* GetStrategyReport() { return m_report; }

  // Entries and exits (used by the processing steps; public for the facade's forwards).
  int SetEnterDEFPosition(SIGNAL_CORE* order, SIGNAL_RESULT* bar, int type);
  int SetExitDEFPosition(SIGNAL_CORE* order, SIGNAL_RESULT* bar, int exitType, int whole);

 private:
  struct Segment {
    double lower;
    double upper;
    bool rising;
    double Start() const { return rising ? lower : upper; }
  };

  // The look-ups of every bar are inline (runtime/backtest/lists.h).
  inline SIGNAL_RESULT* Bar(int index) const;
  int BarCount() const;
  inline int MainBarCount() const;
  inline const DATA_OBJECT* PriceBar(int index) const;
  inline int64_t BarStamp(int index) const;
  inline int PeriodKind() const;
  inline POSITION_INFO* OpenPosition() const;
  inline bool PriceStopsInForce(bool atClose) const;
  void FreeOrders(SIGNAL_SEQUENCE_CORE*& orders);
  // Gives the list's orders back to the pool and empties it, keeping its room.
  void DeleteSignalCoreArray(CPtrArray* list);
  void SignalCurrentReSet(SIGNAL_SEQUENCE_CORE* orders);
  void FreeCloseOrders(SIGNAL_SEQUENCE_CORE* orders);
  static void SyncCounts(SIGNAL_SEQUENCE_CORE* orders);
  CPtrArray* AddFill(SIGNAL_RESULT* bar, SIGNAL_CORE* fill);
  CPtrArray* FillsOf(SIGNAL_RESULT* bar);

  // The pool.
  POSITION_CORE* NewEntry();
  POSITION_INFO* NewPosition();
  // An empty list with room for a few pointers; FreeList gives it back emptied.
  CPtrArray* NewList();
  void FreeList(CPtrArray*& list);
  // A run-long list (bars, results, positions, copies): the one the last run gave back.
  static CPtrArray* TakeKept(CPtrArray*& kept);
  static void Keep(CPtrArray*& list, CPtrArray*& kept);
  void FreePool();

  // Signal processing.
  void RunFixedPhase(SIGNAL_SEQUENCE_CORE* orders, bool atClose, double price,
                     SIGNAL_RESULT* record);
  bool EnterWith(SIGNAL_CORE* order, double price, SIGNAL_RESULT* record);
  void SetTimeSequenceSignal(SIGNAL_SEQUENCE_CORE* orders, SIGNAL_RESULT* record, Segment seg);
  SIGNAL_CORE* BestOrder(CPtrArray* list, const Segment& seg, bool pyramid, int* index);
  bool IsPossiblePyramidingContracts(const SIGNAL_CORE* order) const;
  void PricePath(int bar, Segment out[3], int* count) const;
  void MarkLastBarOrders();

  // Stops.
  int MakeForceExitSignal(double limit, Segment& seg, int repeat);
  bool TestEntryStops(POSITION_INFO* pos, POSITION_CORE* entry, double entryPrice,
                      int openContracts, const Segment& seg, bool atClose, double close,
                      double high, double low, double* price, int* type);
  double StopLevelDistance(int unit, double value, double entryPrice, int openContracts) const;
  double RoundLevelUp(double price) const;
  void MakeInactivityForceExitSignal();
  void MakeEndOfTheDayForceExitSignal();
  void MakeLastEndOfTheDay(int bar, bool cancelAtClose);
  // Exits the entry (every open entry of the position when wholePosition) at the price.
  void SetForceExitDEFPosition(POSITION_INFO* pos, POSITION_CORE* entry, double price, int type,
                               int recordBar, bool wholePosition, const char* name);
  // Records the exit of quantity contracts of the entry; the caller has counted the entry out.
  void CloseEntryPart(POSITION_INFO* pos, POSITION_CORE* entry, SIGNAL_CORE* exit, int quantity,
                      int exitBar, SIGNAL_RESULT* record);
  void ApplyPendingStops();

  // Book-keeping.
  POSITION_CORE* SetEnterDivPosition(SIGNAL_CORE* entryOrder, SIGNAL_CORE* exit,
                                     POSITION_CORE* entry, POSITION_INFO* pos, int index);
  int SetStrategyReportData(POSITION_INFO* pos, POSITION_CORE* entry);
  void RegisterCopy(SIGNAL_CORE* copy);

  CData* m_data;
  int m_runType;
  int m_calcIndex;  // the bar being processed
  int m_runLimit;  // the highest bar the run may process
  int m_sequence;
  int m_exitMethod;  // 0 per entry, 1 per position
  int m_pendingExitMethod;  // -1 for none
  int m_previousExitMethod;
  int m_openContracts;  // as summed by the last per-position stop test
  int m_pendingStopLoss;
  int m_pendingTrailing;
  int m_pendingProfitTarget;
  int m_pendingInactivity;
  int m_pendingEndOfDay;
  int m_pendingBreakEven;
  int m_pendingMethod;
  TRADE_INFO m_trade;
  TRADE_INFO m_backup;  // only the stop part is used
  STOP_LOSS m_tempStopLoss;
  STOP_TRAILING m_tempTrailing;
  STOP_PROFITTARGET m_tempProfitTarget;
  STOP_INACTIVITY m_tempInactivity;
  STOP_ENDOFDAY m_tempEndOfDay;
  STOP_BREAKEVEN m_tempBreakEven;
  CPtrArray* m_resultList;
  CPtrArray* m_bars;  // SIGNAL_RESULT, in m_records
  // The bars' records for as long as the strategy lives: a run zeroes and reuses those of
  // the run before instead of allocating one a bar; appended bars add theirs at the end.
  std::deque<SIGNAL_RESULT> m_records;
  CPtrArray* m_positions;  // POSITION_INFO
  POSITION_INFO* m_lastPosition = nullptr;  // the last of m_positions
  // The bars of this run that were given a fill list or orders: all that Clear visits.
  std::vector<SIGNAL_RESULT*> m_touched;
  STRATEGY_REPORT* m_report;
  int m_runLong;  // consecutive winners (positive) or losers (negative)
  int m_runShort;
  int m_runAll;
  double m_peakLong;
  double m_peakShort;
  double m_peakAll;
  int64_t m_endOfDayMarker;
  CPtrArray* m_copies;  // SIGNAL_CORE copies made by partial exits
  int m_stampSlot;
  // Order records of bars done with, their lists empty, for the next bars that take orders.
  std::vector<SIGNAL_SEQUENCE_CORE*> m_spareOrders;
  std::vector<SIGNAL_CORE*> m_spareSignals;
  std::vector<POSITION_CORE*> m_spareEntries;
  std::vector<POSITION_INFO*> m_sparePositions;  // each with its empty entry list
  std::vector<CPtrArray*> m_spareLists;
  // Records made so far of each kind: the spare lists keep room for all of them, so that
  // giving everything back allocates nothing.
  size_t m_madeOrders = 0, m_madeSignals = 0, m_madeEntries = 0, m_madePositions = 0,
         m_madeLists = 0;
  CPtrArray* m_keptBars = nullptr;
  CPtrArray* m_keptResultList = nullptr;
  CPtrArray* m_keptPositions = nullptr;
  CPtrArray* m_keptCopies = nullptr;
  STRATEGY_REPORT* m_keptReport = nullptr;
};
