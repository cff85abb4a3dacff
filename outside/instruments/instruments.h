// The demo instrument set: futures, options and continuous codes of the six Chinese
// futures exchanges, read from one CSV per exchange (data/<EXCHANGE>.csv, listed in
// data/exchanges.csv). Every demo server and generator takes its instruments from here.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#if defined(INSTRUMENTS_BUILDING)
#define INSTRUMENTS_API __attribute__((visibility("default")))
#else
#define INSTRUMENTS_API
#endif

namespace instruments {

// A bad or unreadable data file. what() reads "<file>:<line>: <reason>" (line 0 when the
// fault is not on one line).
class INSTRUMENTS_API Error : public std::runtime_error {
 public:
  Error(std::string file, int line, const std::string& reason);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

enum class Kind { Future, Call, Put, Link };

// A trading session in exchange time, minutes after midnight. A session whose end is
// not after its start runs past midnight (21:00-01:00).
struct Session {
  int start = 0;
  int end = 0;
  bool CrossesMidnight() const { return end <= start; }
};

struct Instrument {
  std::string exchange;     // SHFE, DCE, CZCE, CFFEX, INE, GFEX
  std::string code;         // as the exchange writes it: cu2702, SR705, m2705-C-2900
  std::string name;         // UTF-8
  Kind kind = Kind::Future;
  std::string product;      // product id: cu, SR, cu_o, IO
  std::string productName;  // UTF-8
  int month = 0;            // contract month, yymm
  // Options: the underlying as the exchange gives it. Continuous codes: the contract
  // the code stands for. Empty for futures.
  std::string underlying;
  std::string series;       // options: the code of the future that keys the option chain
  double strike = 0;        // options
  int multiplier = 0;
  double tick = 0;
  int openDate = 0;         // yyyymmdd; 0 when none
  int expireDate = 0;
  int startDelivDate = 0;
  int endDelivDate = 0;
  double preSettle = 0;     // reference price: the previous settlement
  double upperLimit = 0;
  double lowerLimit = 0;
  double longMargin = 0;    // ratios, 0.09 = 9 %
  double shortMargin = 0;
  // Options: the margin of a short position is the premium plus the futures margin
  // (price of the series future x multiplier x shortMargin) less shortOtmRatio x the
  // out-of-the-money amount, and never less than shortFloorRatio x the futures margin.
  double shortOtmRatio = 0;
  double shortFloorRatio = 0;
  int maxLimitVolume = 0;
  int maxMarketVolume = 0;  // 0 when the exchange takes no market orders
  std::vector<Session> sessions;
  std::string file;         // source row, for messages
  int line = 0;

  bool IsOption() const { return kind == Kind::Call || kind == Kind::Put; }
  int DeliveryYear() const { return 2000 + month / 100; }
  int DeliveryMonth() const { return month % 100; }
};

struct Exchange {
  std::string code;
  std::string name;  // UTF-8
};

struct INSTRUMENTS_API InstrumentSet {
  std::vector<Exchange> exchanges;       // in the order of the exchange list
  std::vector<Instrument> instruments;   // exchange by exchange, in file order

  // Codes compare exactly; an empty exchange matches any.
  const Instrument* Find(std::string_view code, std::string_view exchange = {}) const;
  std::vector<const Instrument*> OfExchange(std::string_view exchange) const;
};

// Reads exchanges.csv and the CSV of every exchange it lists from dir. Throws Error.
INSTRUMENTS_API InstrumentSet LoadInstrumentSet(const std::string& dir);

// Parses the text of one exchange's CSV; file names the source in messages. Throws Error.
INSTRUMENTS_API std::vector<Instrument> ParseInstruments(std::string_view text,
                                                         const std::string& file,
                                                         const std::string& exchange);

// The data folder: $INSTRUMENTS_DATA_DIR when set, else demo/instruments beside this library
// in the program folder.
INSTRUMENTS_API std::string DefaultDataDir();

}  // namespace instruments
