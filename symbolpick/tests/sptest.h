#pragma once
// Shared fixture of the symbol selection tests: the application with the terminal's
// language resources, a temporary program folder per test with code tables written from a
// small instrument set, the stand-in main frame answering the strike order and recording
// data requests too, and a visible host window for the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments.h"
#include "standin_frame.h"
#include "symbolpick/symbolpick.h"

namespace sptest {

instruments::Instrument Future(const std::string& exchange, const std::string& code, int month,
                               const std::string& product = "");
// An option of chain `series` on the future `underlying` (whose digits give the month).
instruments::Instrument Option(const std::string& exchange, const std::string& code, const std::string& series,
                               const std::string& underlying, bool call, double strike);

struct DataRequest {
  HWND requester;
  int trCode;
  std::string body;  // 40 bytes: exchange (9) then full code (31)
};

// The stand-in main frame's answers of the strike order and the data requests; its
// trading date is 20261216.
struct MainFrameRecords {
  LRESULT strikeOrder = 0;  // 6626
  std::vector<DataRequest> requests;

  void AnswerOn(testframe::CStandInMainFrame& frame);
};

using CTestMainFrame = testframe::CStandInMainFrameWith<MainFrameRecords>;

class SymbolPickTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the set's code tables into the program folder and loads them.
  void Load(const instruments::InstrumentSet& set);
  // Two exchanges with options (SHFE copper, DCE soybean meal over two and three months)
  // and one without (CFFEX).
  static instruments::InstrumentSet StandardSet();

  CTestMainFrame& Frame() { return *frame_; }
  CWnd& Host() { return *host_; }

  static void Pump();
  static std::string Text(CWnd& w);
  static void Shot(const RECT& rc, const char* name);

  std::string temp_;
  std::string dist_;
  CTestMainFrame* frame_ = nullptr;
  CWnd* host_ = nullptr;
};

}  // namespace sptest
