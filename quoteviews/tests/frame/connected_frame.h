#pragma once
// The connected terminal of the quote library's in-process checks (the terminal's connected
// frame, tests/support/connected_frame.h), with the library's screen under test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "gateway/exchapi.h"
#include "gateway/tivsvrport.h"
#include "platform/testing/capture.h"
#include "quoteviews/quoteviews.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace {

using termtest::PumpUntil;

class ConnectedFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  void DestroyScreen() override {
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
  }
  // A demo option whose underlying future is in the code table.
  CODE_TABLE* DemoOption() {
    for (const instruments::Instrument& in : set_.instruments) {
      if (!in.IsOption()) continue;
      CODE_TABLE* o = CCodeTableMan::GetCodeRecord(in.code.c_str(), 1);
      if (o == nullptr || o->cInstKind != '6') continue;
      const CString und(o->szUnderlyingCode, static_cast<int>(::strnlen(o->szUnderlyingCode, 31)));
      if (CCodeTableMan::GetCodeRecord(CString(und).Trim(), 1) != nullptr) return o;
    }
    return nullptr;
  }

  CQuoteviewsScript* screen_ = nullptr;
};

}  // namespace
