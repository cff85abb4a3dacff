/*
 * Replaces the spot account interface in engine tests with one that keeps no account data. Every
 * override takes the same two steps: it builds a string from its own name and its arguments in
 * declaration order and passes it to Log, then returns one of three public fields chosen by its
 * return type, number for double, integer for int and text for CString. The arguments never
 * influence the answer. A test sets the fields, runs the code under test and compares the result
 * of Take with the calls it expects, in the order they arrived.
 */
#pragma once
// An account information interface for the tests that logs every call with its arguments and
// answers configured values.
#include <string>
#include <vector>

#include "basekit/spotaccountinfo.h"

namespace engine_test {

// The override on each interface method makes a changed signature in ISpotAccountInfo a compile
// error, instead of leaving a method here that nobody calls. No lock guards the recorded list, so
// the calls and Take belong on one thread.
class RecordingAccountInfo : public ISpotAccountInfo {
 public:
  virtual ~RecordingAccountInfo() = default;
  // The calls since the last Take, then forgotten.
  std::vector<std::string> Take() {
    std::vector<std::string> calls;
    // Swapping with a fresh local vector hands the strings over without copying them and empties
    // calls_ in the same step. After two logged calls the first Take returns two entries, and a
    // second one straight after it returns none.
    calls.swap(calls_);
    return calls;
  }
  // 2.75 is 2 + 1/2 + 1/4 and so exact in binary, which lets a test compare it without a
  // tolerance. Cut to an int it would give 2, which can't be mistaken for the default integer
  // answer 7.
  double number = 2.75;
  // Counts, kinds and dates all share this field, so two int methods give different answers only
  // if the test changes it between the calls.
  int integer = 7;
  // Read at the time of each call, so a new value takes effect from the next call on. The answer
  // is built through c_str() and therefore ends at the first null character.
  std::string text = "T1";

  double OnGetBalanceAssessedAmount(LPCSTR lpszAccount, int nIndex) override {
    // For account "A" and index 0 this records OnGetBalanceAssessedAmount(A,0), with no space
    // after the comma; an expected string must match it character for character. The account must
    // be a null-terminated string, not a null pointer, because a std::string is built from it
    // directly.
    Log("OnGetBalanceAssessedAmount(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return number;
  }
  double OnGetBalanceAssessedAmountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    // Side and today flag are written as plain decimal numbers, so a call with code "C", side 1
    // and today 0 ends in (A,C,1,0). Expected strings need the numeric values, not the names of
    // constants.
    Log("OnGetBalanceAssessedAmountOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return number;
  }
  double OnGetBalanceAvgUnitCost(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceAvgUnitCost(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return number;
  }
  double OnGetBalanceAvgUnitCostOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceAvgUnitCostOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return number;
  }
  // The index is not checked against any range: -1 and 99 both get the configured integer. Whether
  // a caller keeps to its bounds shows only in the logged index.
  int OnGetBalanceCount(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceCount(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  int OnGetBalanceCountOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceCountOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return integer;
  }
  double OnGetBalanceCurrent(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceCurrent(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return number;
  }
  double OnGetBalanceCurrentOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceCurrentOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return number;
  }
  int OnGetBalanceCountToday(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceCountToday(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  // Takes the same arguments and gives the same answer as OnGetBalanceCountOfItem, so the logged
  // name is the only sign of which of the two was called.
  int OnGetBalanceCountOfItemToday(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceCountOfItemToday(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return integer;
  }
  // The two overloads log under one name and are told apart by their argument lists: four values
  // such as (A,C,1,0) for this one, two such as (A,0) for the one by index.
  double OnGetBalanceProfit(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceProfit(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return number;
  }
  double OnGetBalanceProfit(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceProfit(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return number;
  }
  CString OnGetBalanceItemCode(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceItemCode(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    // Every call builds a new CString, so a caller that still holds an earlier answer is not
    // affected when the test assigns text again.
    return CString(text.c_str());
  }
  int OnGetBalanceDay(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceDay(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  int OnGetBalanceOrderKind(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceOrderKind(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  int OnGetBalanceOrderKindOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceOrderKindOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return integer;
  }
  CString OnGetBalanceUnderlying(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceUnderlying(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return CString(text.c_str());
  }
  CString OnGetBalanceUnderlyingOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalanceUnderlyingOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return CString(text.c_str());
  }
  // The answer is not tied to any stored rows. Code that loops over this count asks for seven
  // entries by default, each adding its own calls to the log; a test sets integer to 0 for an
  // empty account or to 1 for a short log.
  int OnGetTheNumberOfBalances(LPCSTR lpszAccount) override {
    Log("OnGetTheNumberOfBalances(" + std::string(lpszAccount) + ")");
    return integer;
  }
  int OnGetTheNumberOfUncontracts(LPCSTR lpszAccount) override {
    Log("OnGetTheNumberOfUncontracts(" + std::string(lpszAccount) + ")");
    return integer;
  }
  int OnGetUncontractCount(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractCount(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  // The order number is logged as text, so leading zeros survive: "0012" appears as 0012. A comma
  // inside an argument is not escaped and would read like a separator.
  int OnGetUncontractCountOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractCountOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return integer;
  }
  CString OnGetUncontractItemCode(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractItemCode(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return CString(text.c_str());
  }
  CString OnGetUncontractItemCodeOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractItemCodeOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return CString(text.c_str());
  }
  int OnGetUncontractOrderCondition(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractOrderCondition(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  int OnGetUncontractOrderConditionOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractOrderConditionOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return integer;
  }
  int OnGetUncontractOrderKind(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractOrderKind(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  int OnGetUncontractOrderKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractOrderKindOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return integer;
  }
  CString OnGetUncontractOrderNumber(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractOrderNumber(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return CString(text.c_str());
  }
  // Gives the same text as OnGetUncontractOrderNumber, so an order looks like its own original
  // unless the test changes text between the two calls.
  CString OnGetUncontractOriginalOrderNumber(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractOriginalOrderNumber(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return CString(text.c_str());
  }
  CString OnGetUncontractOriginalOrderNumberOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractOriginalOrderNumberOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return CString(text.c_str());
  }
  double OnGetUncontractPrice(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractPrice(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return number;
  }
  double OnGetUncontractPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractPriceOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return number;
  }
  int OnGetUncontractTradeKind(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractTradeKind(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  int OnGetUncontractTradeKindOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractTradeKindOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return integer;
  }
  // The kind is only recorded. Code that asks for two kinds and subtracts one from the other gets
  // 0 with unchanged settings.
  double OnGetDeposit(LPCSTR lpszAccount, int nKind) override {
    Log("OnGetDeposit(" + std::string(lpszAccount) + "," + std::to_string(nKind) + ")");
    return number;
  }
  double OnGetTotalBalanceData(LPCSTR lpszAccount, int nKindFlags, int nSide, int nFigure) override {
    // Combined flags are logged as their decimal sum, so 1 | 4 appears as 5 in second place,
    // followed by side and figure.
    Log("OnGetTotalBalanceData(" + std::string(lpszAccount) + "," + std::to_string(nKindFlags) + "," + std::to_string(nSide) + "," + std::to_string(nFigure) + ")");
    return number;
  }
  double OnGetUncontractStopPrice(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetUncontractStopPrice(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return number;
  }
  double OnGetUncontractStopPriceOfOrderNumber(LPCSTR lpszAccount, LPCSTR lpszOrderNumber) override {
    Log("OnGetUncontractStopPriceOfOrderNumber(" + std::string(lpszAccount) + "," + std::string(lpszOrderNumber) + ")");
    return number;
  }
  int OnGetBalanceLoadKind(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceLoadKind(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  // The default 7 is not a calendar date. A test that needs one puts it into integer, which then
  // also becomes the answer of every count and kind method.
  int OnGetBalanceLoadDate(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalanceLoadDate(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return integer;
  }
  // The loan methods log loan kind and loan date where the item methods log side and today flag,
  // so the last two numbers of an entry mean something else here, for example (A,C,1,20270105).
  double OnGetLoanBalanceAmount(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override {
    Log("OnGetLoanBalanceAmount(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nLoanKind) + "," + std::to_string(nLoanDate) + ")");
    return number;
  }
  double OnGetLoanBalanceAvgCost(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override {
    Log("OnGetLoanBalanceAvgCost(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nLoanKind) + "," + std::to_string(nLoanDate) + ")");
    return number;
  }
  int OnGetLoanBalanceCount(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override {
    Log("OnGetLoanBalanceCount(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nLoanKind) + "," + std::to_string(nLoanDate) + ")");
    return integer;
  }
  double OnGetLoanBalanceCurrent(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override {
    Log("OnGetLoanBalanceCurrent(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nLoanKind) + "," + std::to_string(nLoanDate) + ")");
    return number;
  }
  double OnGetLoanBalanceProfit(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override {
    Log("OnGetLoanBalanceProfit(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nLoanKind) + "," + std::to_string(nLoanDate) + ")");
    return number;
  }
  int OnGetLoanBalanceTradeKind(LPCSTR lpszAccount, LPCSTR lpszCode, int nLoanKind, int nLoanDate) override {
    Log("OnGetLoanBalanceTradeKind(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nLoanKind) + "," + std::to_string(nLoanDate) + ")");
    return integer;
  }
  CString OnGetBalancePositionNum(LPCSTR lpszAccount, int nIndex) override {
    Log("OnGetBalancePositionNum(" + std::string(lpszAccount) + "," + std::to_string(nIndex) + ")");
    return CString(text.c_str());
  }
  CString OnGetBalancePositionOfItem(LPCSTR lpszAccount, LPCSTR lpszCode, int nSide, int nToday) override {
    Log("OnGetBalancePositionOfItem(" + std::string(lpszAccount) + "," + std::string(lpszCode) + "," + std::to_string(nSide) + "," + std::to_string(nToday) + ")");
    return CString(text.c_str());
  }
 private:
  // Appending keeps the entries in call order and keeps repeated calls, so a test also notices
  // when the engine asks twice for the same value.
  void Log(const std::string& call) { calls_.push_back(call); }
  // Grows until Take is called. A test that cares about one step only calls Take before it to drop
  // what the setup has logged.
  std::vector<std::string> calls_;
};

}  // namespace engine_test
