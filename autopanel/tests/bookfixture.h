#pragma once
// The position book's tests: basekit's stand-in main frame answering the option quote window
// (5024) and the owner screen (4163), screens opened as the dock opens them, quote records,
// and a count of the frees of watched blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "autopanel/positionbook.h"
#include "standin_frame.h"

namespace bookfixture {

struct BookRecords {
  void* optionSiseWnd = nullptr;  // 5024's answer
  int optionSiseAsks = 0;
  void AnswerOn(testframe::CStandInMainFrame& frame);
};
using Frame = testframe::CStandInMainFrameWith<BookRecords>;

// From now on the frees (operator delete) of these blocks are counted, each once.
void WatchFrees(std::initializer_list<const void*> blocks);
int WatchedFrees();

// Serves the posted messages of the thread.
void Pump();

class BookTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A book made by its run-time class, created and sized as the dock does with the
  // recorded size w x h; the test deletes it.
  autopanel::COptPosBook* Open(int w, int h, CRuntimeClass* pClass = nullptr);
  void Close(autopanel::COptPosBook* pScreen);
  // A quote record of the code (space-padded to 31 characters), allocated as the grids do.
  static autopanel::OPB_SISE_DATA* Sise(const char* code, double price);
  static int Width(autopanel::COPBMainWnd* pMain, int nCol);
  // Writes .\SysFiles\user\OPBConfig.cfg.
  void WriteConfig(const std::string& text);

  std::filesystem::path runFolder_;
  std::filesystem::path folder_;
  Frame* frame_ = nullptr;
  std::vector<autopanel::COptPosBook*> opened_;
};

}  // namespace bookfixture
