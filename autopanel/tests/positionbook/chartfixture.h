#pragma once
// The position book chart's tests: the application with the terminal's language resources,
// a scratch program folder with code tables of a small set (copper futures and options of
// two months, an index future with options, a soybean-meal future with an American
// option), the stand-in main frame answering the interest setting, and a chart on a host
// window with its grid stand-in, underlying and condition record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "positionbook/expirationchart.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"

namespace chartfixture {

// The average implied volatility the grid reports.
class TestGrid : public autopanel::COPBBaseGrid {
 public:
  int GetAverageIV(int& nAverage, int& nLow, int& nHigh) override {
    if (!answer) return 0;
    nAverage = average;
    nLow = nHigh = average;
    return 1;
  }
  int answer = 1;
  int average = 2000;
};

// The chart with its property dialog answered by a script inside the modal loop.
class TestChart : public autopanel::COPBExpirationPnLChart {
 public:
  std::function<void(autopanel::COPBProfitChartPropertyDlg&)> script;
  int dialogs = 0;

 protected:
  INT_PTR RunPropertyDialog(autopanel::COPBProfitChartPropertyDlg& dlg) override;
};

// Runs a script once the dialog is up, inside its modal loop.
INT_PTR RunScripted(autopanel::COPBProfitChartPropertyDlg& dlg,
                    std::function<void(autopanel::COPBProfitChartPropertyDlg&)> script);

struct BsValues {
  double price, delta, gamma, theta, vega, rho;
};
// Black-Scholes on the spot price, computed here: theta per calendar day, vega and rho per
// point of volatility and of rate.
BsValues BlackScholes(bool call, double S, double K, int days, double rate, double volPercent);

class ChartTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static CODE_TABLE* Code(const char* code);
  static void Days(const char* code, const char* days);
  static void Pump();
  static void Shot(CWnd* wnd, const char* name);
  // A position of the copper underlying unless another is given.
  autopanel::OPB_ITEM* Item(const char* code, int direction, int qty, double average,
                            autopanel::OPB_UNDERLYING* underlying = nullptr);
  // Types a range into the boxes and presses Enter in the first.
  void TypeRange(const char* start, const char* end);
  // The legs as one list, calculated over a typed range.
  void Show(const std::vector<autopanel::OPB_ITEM*>& items, const char* start, const char* end);
  int IndexOf(double x) const;
  double ExpiryAt(double x) const;
  std::string Text(CWnd& wnd) const;
  std::string Text(CColorNumEdit& box) const;
  std::string Item(CComboBox& list, int i) const;
  static autopanel::OPB_SISE_DATA Quote(const char* code, double price, double bid, double ask);

  std::filesystem::path runFolder_, folder_;
  testframe::CStandInMainFrame* frame_ = nullptr;
  CWnd* host_ = nullptr;
  TestChart* chart_ = nullptr;
  TestGrid grid_;
  autopanel::OPB_PROPERTY property_;
  autopanel::OPB_UNDERLYING copper_, index_, meal_;
  std::vector<std::unique_ptr<autopanel::OPB_ITEM>> items_;
};

}  // namespace chartfixture
