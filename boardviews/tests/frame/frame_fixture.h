#pragma once
// The boards in the connected terminal (the terminal's connected frame,
// tests/support/connected_frame.h) with its exchange connection to the simulated exchange,
// and a popup host window for the board under test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "boardviews/boardviews.h"
#include "codetables.h"
#include "gateway/exchapi.h"
#include "gateway/tivsvrport.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace boardframe {

using termtest::PumpUntil;

class ResultGridFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  // The frame has an exchange connection as well, and hostsim follows the exchange's
  // market-data front: the grid's snapshots and its real time are live.
  bool WithExchange() const override { return true; }
  CSize HostSize() const override { return CSize(760, 300); }
  void DestroyScreen() override {
    if (grid_ != nullptr && ::IsWindow(grid_->GetSafeHwnd())) grid_->DestroyWindow();
    delete grid_;
    grid_ = nullptr;
  }
  // The full codes of the first listed futures, 31 characters each.
  CString FutureCodes(int n, std::vector<CODE_TABLE*>& codes) {
    CString all;
    for (const instruments::Instrument& in : set_.instruments) {
      if (static_cast<int>(codes.size()) == n) break;
      if (in.IsOption()) continue;
      CODE_TABLE* c = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      if (c == nullptr || c->cInstKind != '4') continue;
      codes.push_back(c);
      CString code(c->szCode, 31);
      all += code;
    }
    return all;
  }

  CResultBaseGrid* grid_ = nullptr;
};

inline std::string Shot(const char* name) {
  const char* dir = std::getenv("BOARDVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : BOARDVIEWS_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

}  // namespace boardframe
