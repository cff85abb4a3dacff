#pragma once
// The connected terminal of the screen libraries' tests: the real main frame with its
// data-server connection to hostsim (a process on loopback) signed in and, when asked, its
// exchange connection to the simulated exchange that hostsim then follows; a popup host
// window for the screen under test.
#include <string>
#include <vector>

#include "ctpexchange.h"
#include "hostsim_fixture.h"
#include "instruments.h"
#include "support/mainframe_fixture.h"
#include "support/standins.h"

struct CODE_TABLE;
class CScreenBase;

namespace termtest {

// Connection states and the data replies the test asks for itself (the bodies of TR 1130).
class ReplyWnd : public CWnd {
 public:
  std::vector<int> states;
  std::vector<std::string> bodies;
  int replies = 0;
  ReplyWnd();
  ~ReplyWnd() override;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

class ConnectedFrameFixture : public MainFrameTest {
 protected:
  // With the simulated exchange: the frame has an exchange connection as well, and hostsim
  // follows the exchange's market-data front.
  virtual bool WithExchange() const { return false; }
  // Changes to the simulated exchange's options before it starts.
  virtual void ConfigureExchange(ctpsim::ExchangeOptions&) {}
  // Changes to hostsim's options before it starts.
  virtual void ConfigureHostSim(hostsim::HostSimOptions&) {}
  // The host window's size.
  virtual CSize HostSize() const { return CSize(420, 340); }
  // Destroys the screen under test, first thing of the tear-down.
  virtual void DestroyScreen() {}

  void SetUp() override;
  void TearDown() override;
  void Connect();
  void ConnectExchange();
  // The delivered menu tables of a program folder copied into the test's folder and loaded for
  // demo01 as the menu bar has them; screens open docked. ForgetMenu undoes it.
  void LoadDeliveredMenu(const std::string& programFolder);
  static void ForgetMenu();
  // A menu entry opened as the menu bar opens it: the screen it made active, or null.
  CScreenBase* OpenMenuEntry(int number);
  // The test's own TR 1130 of a symbol, through the frame; empty when no answer comes.
  std::string Snapshot(const CODE_TABLE* code);

  instruments::InstrumentSet set_;
  CMainFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
  CONNECTION_ENTRY* entry_ = nullptr;
  CONNECTION_ENTRY* exchangeEntry_ = nullptr;
  ctpsim::Exchange exchange_;
  hostsim::HostSimProcess server_;
  ReplyWnd replies_;
  ReplyWnd exchangeStates_;
  CWnd host_;
};

}  // namespace termtest
