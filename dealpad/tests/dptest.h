#pragma once
// Shared fixture of the order entry tests: the application with the terminal's language
// resources, a temporary program folder with code tables of a few instruments, the stand-in
// main frame answering the account messages too, instrument records
// built in the test, and a way to answer a modal dialog from inside its loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dealpad/dealpad.h"
#include "tablekit/ugctrl.h"
#include "widgetplus/accounts.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"

class CScreenBase;

namespace dptest {

// The stand-in main frame's answers to the account questions of order entry.
struct MainFrameRecords {
  std::string accountName = "张三";            // answered to 3528 for every account
  std::vector<std::string> nameAsks;           // the numbers 3528 was asked for
  KEJA_TABLE table{};                          // answered to 1528
  std::vector<KEJA_DETAIL> records;            // looked up by 3527

  void SetAccounts(const std::vector<std::pair<std::string, char>>& accounts);
  void AnswerOn(testframe::CStandInMainFrame& frame);
};

using CTestMainFrame = testframe::CStandInMainFrameWith<MainFrameRecords>;

// A futures or options record filled in the test (not from the symbol master).
CODE_TABLE Symbol(char cMarket, const char* name = "IF2701", int nDecimals = 2, double dTick = 0.2,
                  int nMultiplier = 300, int nMaxOrder = 10);

class DealpadTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Code tables of CFFEX IF2701 (market orders allowed) and SHFE cu2702 (none), loaded.
  void LoadMaster();

  CTestMainFrame& Frame() { return *frame_; }

  // A frame of the kind for the record, account "8001234", with Init()'s defaults.
  static ORDER_COMMONFRAME Frame(int nKind, CODE_TABLE* pCode, int nQty = 3, int nPrice = 351220);

  static void Pump();
  // Where the tests leave their pictures.
  static std::string ShotPath(const char* name);
  // Runs fn on the first timer tick inside the next modal loop (the active dialog's
  // handle as argument).
  static void WhenModal(std::function<void(HWND)> fn);
  // Text of a grid cell.
  static std::string Cell(CUGCtrl& grid, int col, LONG row);

  std::string temp_;
  std::string dist_;
  CTestMainFrame* frame_ = nullptr;
};

}  // namespace dptest
