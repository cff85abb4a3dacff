#pragma once
// A log record of automatic-order settings built field by field, and the block a user
// screen hands over under key 10 (row label, eight length digits, the record).
#include <cstdio>
#include <cstring>
#include <string>

namespace scriptlogtest {

class LogRecord {
 public:
  LogRecord() : header_(286, ' ') {
    Put(2, "S000000042");
    Put(12, "Breakout");
    Put(44, "202612171530");
    Put(56, "00001234");
    Put(64, "cu2701");
    Put(104, "0");
    Put(105, "1");
    Num(106, 3, 5);
    Num(109, 10, 300);
    Put(119, "1");
    Put(121, "0");
    Num(122, 12, 3);
    Num(134, 12, 10);
    Num(146, 12, 2);
    Put(158, "0");
    Put(159, "1");
    Put(160, "0");
    Put(161, "1");
    Put(162, "0");
    Put(163, "0");
    Num(170, 2, 7);
    Num(172, 2, 6);
    for (int i = 0; i < 12; ++i) Put(174 + 6 * i, "107000");
    Put(246, "0");
    Put(250, " ");
    Put(256, "0");
    Put(275, "1");
    Num(276, 2, 0);
    Num(282, 4, 0);
  }

  LogRecord& Put(size_t at, const std::string& text) {
    header_.replace(at, text.size(), text);
    return *this;
  }
  LogRecord& Num(size_t at, int width, long value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*ld", width, value);
    return Put(at, digits);
  }
  // A user-price block: side 0 entry, 1 exit; index among the six blocks of the side.
  LogRecord& UserPrice(int side, int index, char mode, int code, int ticks) {
    char block[8];
    std::snprintf(block, sizeof block, "%c%02d%03d", mode, code, ticks);
    return Put(static_cast<size_t>(174 + 36 * side + 6 * index), block);
  }
  LogRecord& AddSymbol(const std::string& code, char unit, int count, long bars) {
    std::string record(55, ' ');
    record.replace(0, code.size(), code);
    record[40] = unit;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d%010ld", count, bars);
    record.replace(41, 13, digits);
    symbols_ += record;
    return Num(276, 2, static_cast<long>(symbols_.size() / 55));
  }
  LogRecord& AddAccount(const std::string& account, long quantity) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%012ld", quantity);
    std::string record = digits + account;
    record.resize(32, ' ');
    accounts_ += record;
    return Num(282, 4, static_cast<long>(accounts_.size() / 32));
  }

  std::string Record() const { return header_ + symbols_ + accounts_; }
  // The received block of a row label.
  std::string Block(const std::string& row = "0007") const {
    const std::string record = Record();
    char length[16];
    std::snprintf(length, sizeof length, "%08zu", record.size());
    return row + length + record;
  }

 private:
  std::string header_, symbols_, accounts_;
};

}  // namespace scriptlogtest
