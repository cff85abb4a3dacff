#pragma once
// What the monitor's tests share: the program with the demo symbol master and a stand-in
// main frame that hands out an order log and accepts order frames, a folder of the test's
// own for the report file, the process's order manager, a chart that records what the
// strategy list asks of it, strategy entries and report records.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "autoorders/autoorders.h"
#include "basekit/cipher.h"
#include "basekit/exchcode.h"
#include "basekit/window_messages.h"
#include "charthost.h"  // stratengine's test host and the demo instruments
#include "codetables.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "signalmonitor/panes.h"
#include "signalmonitor/systemmonitor.h"
#include "standin_frame.h"
#include "stratengine/signals.h"
#include "stratengine/strategy.h"
#include "symboltable/symboltable.h"

namespace monitortest {

// The order log the stand-in frame answers 3545 with.
std::vector<std::string>& OrderLog();
// The application, the symbol master and the main frame, made once.
void StartProgram();
testframe::CStandInMainFrame& Frame();

// A chart that records its notices and copies extension blocks as the chart windows do.
class RecordingChart : public charttest::TestChartHost {
 public:
  std::vector<std::pair<int, int>> notices;
  int TivPostChartNotice(int w, int l) override {
    notices.emplace_back(w, l);
    return 0;
  }
  void* TivGetCopyTradeExtendInfo2(void* pSource, void* pTarget) override {
    if (pSource && pTarget) std::memcpy(pTarget, pSource, sizeof(TRADE_EXTEND_INFO));
    return pTarget;
  }
};

// The joined key of a demo symbol.
inline CString Key(const char* code, const char* exchange) { return MergeJongExchangeCode(code, exchange, 1); }

// A strategy entry of a demo symbol as a chart hands it to the manager.
struct Strategy {
  SYSTEM_MONITOR_INFO info;
  TRADE_EXTEND_INFO block{};
  CPtrArray ready;
  std::vector<std::unique_ptr<SEQUENCE_SIGNAL>> readyItems;

  Strategy(RecordingChart* pChart, HWND hWnd, const char* name, const char* account, int position, int mode = 2) {
    info.Host = static_cast<CIFSystemChart*>(pChart);
    info.Window = hWnd;
    info.Excute = mode;
    info.OpenContracts = position;
    info.StrategyName = name;
    info.AccountNumber = account;
    info.SymbolName = "沪深300 2701";
    info.PeriodText = "5分";
    const CString key = Key("IF2701", "CFFEX");
    std::memcpy(info.Code, key.GetString(), sizeof info.Code);
  }
  void WithBlock() { info.ExtInfo = &block; }
  void AddReady(int orderKind, const char* name, double price) {
    auto item = std::make_unique<SEQUENCE_SIGNAL>();
    item->OrderKind = orderKind;
    item->Name = name;
    item->Price = price;
    ready.Add(item.get());
    readyItems.push_back(std::move(item));
    info.Sequences = &ready;
  }
};

// A report record as the manager writes it (the account enciphered).
RISE_SIGNAL_INFO Record(int seq, int mode, int type, int status, const char* account = "demo01");
// Writes the records as the report file of the current folder.
void WriteReport(const std::vector<RISE_SIGNAL_INFO>& records);

// The texts of a grid's column position, row by row.
std::vector<std::string> Column(CUGCtrl& grid, int col);
std::string Cell(CUGCtrl& grid, int col, LONG row);

class MonitorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A manager for the process (GetSystemOrderMan answers it).
  void MakeManager();
  // A monitor screen in a window of its own, initialised as the docking library does.
  CSystemMonitor* OpenMonitor(CRect rect = CRect(0, 0, 1000, 560));
  void CloseMonitor(CSystemMonitor* pScreen);
  void Pump();

  std::string folder_, previous_;
  CSystemOrderManEX* man_ = nullptr;
  std::vector<CWnd*> holders_;
  RecordingChart chart_;
};

}  // namespace monitortest
