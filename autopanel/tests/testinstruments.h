// The tests' instruments for the code tables: a future of a given month and tick, and an
// option on it.
#pragma once

#include <string>

#include "instruments.h"

namespace testinstruments {

inline instruments::Instrument Future(const std::string& exchange, const std::string& code, int month,
                                      double tick = 10) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = in.name = code;
  in.kind = instruments::Kind::Future;
  in.product = in.productName = code.substr(0, code.find_first_of("0123456789"));
  in.month = month;
  in.multiplier = 5;
  in.tick = tick;
  in.openDate = 20260101;
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = in.expireDate;
  in.preSettle = 70000;
  in.upperLimit = 77000;
  in.lowerLimit = 63000;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  return in;
}

inline instruments::Instrument Option(const instruments::Instrument& future, const std::string& code, bool call,
                                      double strike = 70000) {
  instruments::Instrument in = future;
  in.code = in.name = code;
  in.product = future.product + "_o";
  in.kind = call ? instruments::Kind::Call : instruments::Kind::Put;
  in.underlying = in.series = future.code;
  in.strike = strike;
  in.startDelivDate = in.endDelivDate = 0;
  return in;
}

}  // namespace testinstruments
