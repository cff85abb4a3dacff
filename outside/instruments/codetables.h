// The terminal's code tables written from the demo instrument set: the exchange list
// (100-byte records) and one master file per exchange (472-byte records). Each layout is
// one table of field descriptors; writing, reading back and the tests all go through it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "instruments.h"

namespace instruments {

enum class FieldKind {
  Text,        // code-page text followed by NULs, at least one
  SpacedText,  // code-page text padded with spaces
  Number,      // whole number, left-aligned, padded with spaces
  Decimal,     // number with a point and four decimals, left-aligned, padded with spaces
  Digits,      // digits filling the whole field
  Char,        // one character
  Filler,      // not read: every byte the value's byte (NUL when the value is empty)
};

// An exchange with its trading periods as HHMMSSffff values (0 = none): period 1 is the
// night, 2 the morning, 3 the afternoon, each from the earliest start to the latest end of
// the exchange's sessions.
struct ExchangeRow {
  const Exchange* exchange = nullptr;
  unsigned period[3][2] = {};
};

struct MasterRow {
  const Instrument* instrument = nullptr;
  int kindNumber = 0;  // futures product number, 1.. in order of first appearance; 0 for options
};

template <class Row>
struct FieldDesc {
  const char* name;
  int offset;
  int size;
  FieldKind kind;
  std::string (*value)(const Row&);  // the field's text before padding (UTF-8 for text kinds)
};

inline constexpr int kExchangeRecordSize = 100;
inline constexpr int kMasterRecordSize = 472;

INSTRUMENTS_API std::span<const FieldDesc<ExchangeRow>> ExchangeFields();
INSTRUMENTS_API std::span<const FieldDesc<MasterRow>> MasterFields();

INSTRUMENTS_API std::vector<ExchangeRow> ExchangeRows(const InstrumentSet& set);
INSTRUMENTS_API std::vector<MasterRow> MasterRows(const InstrumentSet& set);

// One record by its table. Throws Error naming the source row when a value does not fit.
INSTRUMENTS_API std::string EncodeExchangeRecord(const ExchangeRow& row);
INSTRUMENTS_API std::string EncodeMasterRecord(const MasterRow& row);

// A field's value read back from its bytes: padding removed, text converted to UTF-8.
INSTRUMENTS_API std::string DecodeField(FieldKind kind, std::string_view bytes);

// Paths relative to the program folder, as the terminal opens them.
INSTRUMENTS_API std::string ExchangeListPath();                          // Table/exchange.tbl
INSTRUMENTS_API std::string MasterFilePath(const std::string& exchange);  // Table/<code>.mst

// Writes the exchange list and every exchange's master file under programDir, each file
// replaced atomically, after every record has been built. Returns the paths written.
INSTRUMENTS_API std::vector<std::string> WriteCodeTables(const InstrumentSet& set,
                                                         const std::string& programDir);

}  // namespace instruments
