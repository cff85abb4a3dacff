#pragma once
// Shared fixture of the symbol master's tests: an application with the stand-in main frame
// answering the trading date, a temporary program folder per test, and code tables
// written there by the instrument generator.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "basekit/basekit.h"
#include "codetables.h"
#include "instruments.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"

namespace symtest {

// The terminal's side of the trading-date message.
using CTestMainFrame = testframe::CStandInMainFrame;

// The demo instruments, read once.
const instruments::InstrumentSet& DemoSet();

// A futures, option or link instrument with every field the generator needs.
instruments::Instrument Future(const std::string& exchange, const std::string& code, const std::string& product,
                               int month);
instruments::Instrument Option(const std::string& exchange, const std::string& code, const std::string& product,
                               const std::string& series, bool call, double strike);
instruments::Instrument Link(const std::string& exchange, const std::string& code, const std::string& product,
                             const std::string& contract);

// A fixed field of a record as text (up to its first NUL).
std::string Text(const char* field, size_t size);
#define FIELD_TEXT(record, field) ::symtest::Text((record)->field, sizeof((record)->field))

class SymbolTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The main frame, given to the symbol master, answering this trading date.
  CTestMainFrame& Frame(LONG lTradingDate);

  // Writes the set's exchange list and master files into the program folder.
  void WriteTables(const instruments::InstrumentSet& set);
  // Writes the tables and loads them; the load's result.
  int Load(const instruments::InstrumentSet& set, LONG lTradingDate);

  // Replaces one field of the master record with that code, by the generator's field
  // table: the value padded as the field's kind pads (NULs for texts, else blanks).
  void PatchMaster(const std::string& exchange, const std::string& code, std::string_view field,
                   const std::string& value);
  // The same for the exchange list record of an exchange.
  void PatchExchange(const std::string& exchange, std::string_view field, const std::string& value);

  void WriteFile(const std::string& relative, const std::string& bytes);
  std::string ReadFile(const std::string& relative);
  bool Exists(const std::string& relative);

  std::string temp_;  // the program folder of the test (Linux path)
  std::string dist_;
  CTestMainFrame* frame_ = nullptr;

 private:
  std::string savedZone_;
  bool hadZone_ = false;
};

}  // namespace symtest
