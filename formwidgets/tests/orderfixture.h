#pragma once
// The order inputs' tests: the application with the terminal's resources, a scratch program
// folder with a small symbol master, the stand-in main frame recording the snapshot requests
// and real-time registrations it is sent, and the records the windows are fed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "standin_frame.h"
#include "symboltable/symboltable.h"

namespace orderfixture {

// One WM_TIV_REQUEST_DATA: the TR, the requesting window and the 40-byte input.
struct Request {
  int tr;
  HWND window;
  std::string input;
};
// One WM_TIV_REGISTER_REALTIME with an entry: mode, code, exchange, kind, field mask.
struct Registration {
  int mode;
  std::string code, exchange;
  char kind;
  int mask;
};

struct Records {
  std::vector<Request> requests;
  std::vector<Registration> registrations;
  void AnswerOn(testframe::CStandInMainFrame& frame);
};

// Quote levels of a snapshot or a push; prices as their texts.
struct Levels {
  std::string current, upper, lower;
  std::string ask[5], bid[5];
};

// The TR 1130 body of a symbol (537 bytes).
std::string SnapshotBody(const char* exchange, const char* code, const Levels& levels);
// A quote push body (RT_TICK) and an order-book push body (RT_HOKA) of a symbol.
std::string TickBody(const char* exchange, const char* code, const char* price, const char* bid1, const char* ask1);
std::string HokaBody(const char* exchange, const char* code, const Levels& levels);

// A record of the test's own, not in the symbol master.
CODE_TABLE Symbol(char cKind, const char* code, int nDecimals, double dTick);

class OrderInputsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends a reply of that TR (result 0 unless given) with the body to the window.
  LRESULT Reply(CWnd* wnd, int tr, const std::string& body, int result = 0);
  // Hands the body to the receiver as one pushed record of that kind.
  static void Push(class CCurPriceUpdateRcvThread* receiver, int kind, const std::string& body);
  // Pumps messages until the condition holds (at most about two seconds).
  static bool PumpUntil(const std::function<bool()>& done);
  // The window drawn into a PNG under the screenshot folder.
  void Shot(const char* name);
  // A settings file of the scratch folder.
  void WriteFile(const std::string& relative, const std::string& text);

  CODE_TABLE* Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1); }
  // A child of the host at the rectangle, holding a window as the script control does.
  CWnd* Holder(CRect rect);

  testframe::CStandInMainFrameWith<Records>* frame_ = nullptr;
  CWnd host_;
  std::vector<std::unique_ptr<CWnd>> holders_;
  std::string dist_, temp_;
};

}  // namespace orderfixture
