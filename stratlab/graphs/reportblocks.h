/*
 * Fixes the byte layout of the report file's records as packed structs, so that a whole record can
 * be read from the archive in one step and its fields then copied out. The trade block embeds two
 * signal blocks by value. The basic-data records share one head, and the three later ones nest,
 * 616 inside 638 inside 655 bytes, so a reader of the larger record can hand its base to the
 * reader of the smaller. The size and offset checks stop the build when a changed field would
 * shift the stored bytes.
 */
#pragma once
// The packed stored forms of the report file's blocks and of the older basic-data records.
// Little-endian; texts are fixed fields ended by a zero byte.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct StoredPositionInfo {
  int32_t Side;
  int32_t Entries;
  int32_t Contracts;
  double HighPrice;
  double LowPrice;
  double LastEntryPrice;
  double LastExitPrice;
  uint8_t Reserved[8];
  int32_t MaxContracts;
  int32_t MaxEntries;
  double MaxPositionLoss;
  double MaxPositionProfit;
  double RealizedProfit;
  double OpenProfit;
};
// The offsets checked on both sides of Reserved hold its eight bytes in place: 44 + 8 = 52, where
// MaxContracts starts.
static_assert(sizeof(StoredPositionInfo) == 92 && offsetof(StoredPositionInfo, Reserved) == 44 &&
                  offsetof(StoredPositionInfo, MaxContracts) == 52 &&
                  offsetof(StoredPositionInfo, RealizedProfit) == 76 &&
                  offsetof(StoredPositionInfo, OpenProfit) == 84,
              "position block");

// Packing matters even here, where Price already falls on a multiple of 8 (272): without it the
// compiler would round the size from 548 up to 552 and shift the second signal of a trade block.
struct StoredSignalCore {
  int32_t Status;
  int32_t Side;
  char Name[256];
  int32_t Type;
  int32_t Sequence;
  double Price;
  int32_t Contracts;
  char FromEntry[256];
  int32_t QuantityMode;
  int32_t StatementId;
};
static_assert(sizeof(StoredSignalCore) == 548 && offsetof(StoredSignalCore, Type) == 264 &&
                  offsetof(StoredSignalCore, Price) == 272 &&
                  offsetof(StoredSignalCore, FromEntry) == 284 &&
                  offsetof(StoredSignalCore, StatementId) == 544,
              "signal block");

// Both signals take their 548 bytes whatever the two Has fields hold, so the block has one size:
// 108 + 2 * 548 = 1204.
struct StoredPositionCore {
  int32_t Side;
  double HighPrice;
  double LowPrice;
  int32_t InactivityDone;
  int32_t BarsHeld;
  double Profit[5];
  int32_t SplitFrom;
  int32_t Contracts;
  int32_t EntryBar;
  int64_t EntryStamp;
  int32_t ExitBar;
  int64_t ExitStamp;
  int32_t HasEntrySignal;
  int32_t HasExitSignal;
  StoredSignalCore EntrySignal;
  StoredSignalCore ExitSignal;
};
static_assert(sizeof(StoredPositionCore) == 1204 && offsetof(StoredPositionCore, Profit) == 28 &&
                  offsetof(StoredPositionCore, SplitFrom) == 68 &&
                  offsetof(StoredPositionCore, EntryStamp) == 80 &&
                  offsetof(StoredPositionCore, ExitBar) == 88 &&
                  offsetof(StoredPositionCore, HasEntrySignal) == 100 &&
                  offsetof(StoredPositionCore, EntrySignal) == 108 &&
                  offsetof(StoredPositionCore, ExitSignal) == 656,
              "trade block");

// The fields every older basic-data record starts with (the time fields are reals in the
// older form except in the 655-byte record, which holds 64-bit date-times there).
struct StoredBasicHead {
  int32_t DataKind;
  int32_t Period;
  int32_t PeriodKind;
  int32_t DayCount;
  int32_t MonthCount;
  int32_t YearCount;
  int32_t TotalBars;
  double ChangePeriod;
  // Raw bytes because the type depends on the record: a real in the older ones, a 64-bit integer
  // in the 655-byte one. ReadHead is told which.
  uint8_t FirstTime[8];
  uint8_t LastTime[8];
  double FirstClose;
  double LastClose;
  int32_t ModifiedStock;
};
static_assert(sizeof(StoredBasicHead) == 72 && offsetof(StoredBasicHead, FirstTime) == 36 &&
                  offsetof(StoredBasicHead, ModifiedStock) == 68,
              "basic-data head");

// Not a prefix of the 616-byte record: the spare byte stands before the texts here, so ItemName
// starts at 73 instead of 72, and Cycle is 10 bytes wide instead of 15.
struct StoredBasic595 {
  StoredBasicHead Head;
  uint8_t Reserved;
  char ItemName[256];
  char SystemName[256];
  char Cycle[10];
};
static_assert(sizeof(StoredBasic595) == 595 && offsetof(StoredBasic595, SystemName) == 329 &&
                  offsetof(StoredBasic595, Cycle) == 585,
              "595-byte basic data");

struct StoredBasic616 {
  StoredBasicHead Head;
  char ItemName[256];
  char SystemName[256];
  char Cycle[15];
  int32_t PriceUnit;
  double BasePrice;
  int32_t UseSecond;
  uint8_t Reserved;
};
static_assert(sizeof(StoredBasic616) == 616 && offsetof(StoredBasic616, PriceUnit) == 599 &&
                  offsetof(StoredBasic616, UseSecond) == 611,
              "616-byte basic data");

// Base must stay the first member, as the added fields follow the 616 bytes: 616 + 10 + 8 + 4 =
// 638.
struct StoredBasic638 {
  StoredBasic616 Base;
  char MoneyName[10];
  double ExchangeRate;
  int32_t Orderable;
};
static_assert(sizeof(StoredBasic638) == 638 && offsetof(StoredBasic638, ExchangeRate) == 626 &&
                  offsetof(StoredBasic638, Orderable) == 634,
              "638-byte basic data");

struct StoredBasic655 {
  StoredBasic638 Base;
  char MarketKind;
  double PriceScale;
  int32_t Bases;
  int32_t BasesLength;
};
static_assert(sizeof(StoredBasic655) == 655 && offsetof(StoredBasic655, PriceScale) == 639 &&
                  offsetof(StoredBasic655, BasesLength) == 651,
              "655-byte basic data");

#pragma pack(pop)
