#pragma once
// The host window's tests: a scratch folder with a small user screen, a main frame that
// records what reaches it and answers as asked, an outer host, an owning docked screen, a
// sink on the screen's Screen object and a TR monitor window.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dock.h"
#include "formwindow/hostwindow.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "symboltable/symboltable.h"

namespace hosttest {

// One message that reached the main frame, with copies of the records it pointed to.
struct Sent {
  UINT nMsg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  RAW_REQUEST_INFO raw{};          // 2038
  DATA_REQRECORD request{};        // 2038
  std::string data;                // 2038: the data; 2032: the body
  REQ_TRADE trade{};               // 2032
  ORDER_COMMONFRAME order{};       // 3525
  AUTOUPDATE_REQUEST update{};     // 2034
  std::vector<AUTOUPDATE_SETINFO> entries;
};

class FakeMainFrame : public CWnd {
 public:
  FakeMainFrame();
  ~FakeMainFrame() override;
  std::vector<Sent> sent;
  // Answers by message; a message without one answers 0.
  std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>> answers;
  CWnd* owner = nullptr;  // answered to WM_TIV_GET_OWNER_SCREEN
  std::vector<const Sent*> Of(UINT nMsg) const;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

// The docked screen that holds the host: it keeps the status texts.
class OwnerScreen : public CScreenBase {
 public:
  OwnerScreen(UINT nScreenTr, int nScreenNo);
  std::vector<std::string> texts;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

// The outer host: it answers the screen number and records the rest.
class OuterHost : public CWnd {
 public:
  // A child of pParent when one is given, else a pop-up.
  explicit OuterHost(int nScreenNumber, CWnd* pParent = nullptr);
  int screenNumber;
  std::vector<std::pair<UINT, std::pair<WPARAM, LPARAM>>> got;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

// Receives the Screen object's events; answers the text events from a table.
class ScreenSink : public IDispatch {
 public:
  struct Event {
    DISPID id;
    std::vector<long> args;  // in their order
  };
  std::vector<Event> events;
  std::map<DISPID, std::string> textAnswers;
  std::vector<Event> Of(DISPID id) const;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override { return --refs_; }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  ULONG refs_ = 1;
};

// Connects a sink to a facade's Screen object; false when it cannot.
bool Advise(CWrappingScreen* pScreen, ScreenSink* pSink);

// A top-level window of the TR monitor's class that keeps what it is sent.
class MonitorWindow : public CWnd {
 public:
  MonitorWindow();
  ~MonitorWindow() override;
  std::vector<std::pair<ULONG_PTR, std::string>> copies;

 protected:
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

class TestHost : public CScriptBaseWnd {};

// The texts of the message boxes shown while a HostTest runs; each is answered IDOK.
std::vector<std::string>& Boxes();

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes);
  // map/Builder/<name>.qsf: a 200 x 100 form with every Screen event on.
  void WriteForm(const std::string& name);
  // Two symbols: SHFE cu2701 (tick 10) and CFFEX IF2701 (tick 0.02, two decimals).
  void LoadSymbols();
  // The delivered menu tables, and the user-built screens of map/Builder as menu entries.
  void LoadMenus();
  // A host over form "t" with screen number "0215" in an outer host; false when it failed.
  bool MakeHost(bool withOwner = true, CWnd* pOuterParent = nullptr);
  CWrappingScreen* Facade() const { return host_->GetWrappingScreen(); }
  HWND ScreenHwnd() const { return Facade()->GetScreenWnd()->GetSafeHwnd(); }
  // The one box shown since the test began, or "" (with a failure) when not exactly one.
  static std::string OnlyBox();
  // Sends a request descriptor of the host's own facade.
  int Request(int nTrCode, int nKind, int nSelector, std::string& data, int nContinuation = 0, int nReplyForm = 0);
  // A reply head of 117 bytes naming a screen window, with the body after it.
  static std::string Reply(HWND hScreen, int nTrCode, int nResult, const std::string& body, bool bContinuation = false,
                           const char* lpszMessage = "");
  // A trade notice head.
  static TRADE_NOTIFY_HEADER Notice(HWND hScreen, HWND hHost, int nRequestKind, int nTrCode, int nKind, int nResult,
                                    int nLength);
  static std::string OrderData(LONG nSymbolHandle, int nPriceType = 0);

  std::string dir_;
  std::string dist_;
  FakeMainFrame* frame_ = nullptr;
  OuterHost* outer_ = nullptr;
  OwnerScreen* owner_ = nullptr;
  TestHost* host_ = nullptr;
  ScreenSink sink_;
  CWnd* oldMain_ = nullptr;
};

}  // namespace hosttest
