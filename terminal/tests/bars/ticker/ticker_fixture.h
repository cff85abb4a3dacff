#pragma once
// The ticker tests' stand-in main window: it answers today's date, the reconnection query
// and the data requests, and records the requests, registrations and frame requests it
// is sent, with what the ticker showed at that moment.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afxwin.h"
#include "support/app_fixture.h"

namespace tickertest {

struct DataRequest {
  int nTrCode = 0;
  std::string count;                  // TR 1110: the count text
  std::vector<std::string> entries;   // TR 1110: the 40-byte entries; TR 1111: the exchange
  HWND hRequester = nullptr;
};

struct RegistrationSeen {
  int nMode = 0;
  int nLead1 = 0, nLead2 = 0;
  char cLead = 0;
  std::vector<std::string> entries;  // 45 bytes each
  void* pReceiver = nullptr;
};

struct FrameRequest {
  int nCode = 0;
  std::vector<BYTE> detail;  // the bytes of the detail record
  int nScreen = 0;           // 1038: the screen number
  std::string linkCode;      // 1038: the full code of the link record
  int nLinkType = 0;
  int nValue50 = 0;
  bool reloginLitAtRequest = false;
};

class FakeMainWindow : public CWnd {
 public:
  int nToday = 20261216;
  LRESULT nReconnectAnswer = 0;
  LRESULT nRequestAnswer = 1;
  std::vector<DataRequest> requests;
  std::vector<RegistrationSeen> registrations;
  std::vector<FrameRequest> frameRequests;
  std::vector<std::pair<UINT, WPARAM>> posted;
  std::vector<std::string> logs;  // lines sent to the program log
  std::function<bool()> reloginLit;

  BOOL Make();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A temporary program folder as the current directory, the application object with the
// fake as its main window, and the setting files written by the test.
class TickerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void WriteUser(const std::string& file, const std::string& content);
  // Pumps messages until the condition holds or the bound runs out; the condition's value.
  bool PumpUntil(const std::function<bool()>& done, int nMaxRounds = 400);

  std::unique_ptr<termtest::TempProgramFolder> folder_;
  FakeMainWindow main_;
  CWnd* oldMain_ = nullptr;
  int oldSkin_ = 0;
};

}  // namespace tickertest
