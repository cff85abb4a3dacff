#pragma once
// What the strategy order manager's tests share: a main window that records every order frame
// and answers as a test says, the manager with its book watch in reach, a chart that prices,
// and a signal of a demo symbol as the engine hands it over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "basekit/exchcode.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "charthost.h"  // stratengine's test host and the demo instruments
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "symboltable/symboltable.h"

namespace orderstest {

constexpr int kScreenNo = 7021;

// The main window: it keeps every frame as it was sent and answers as a test says.
class RecordingMain : public CWnd {
 public:
  std::vector<ORDER_COMMONFRAME> frames;
  std::vector<std::string> yesterdayQuestions;
  std::vector<std::pair<int, std::string>> dataRequests;  // TR and body
  std::vector<AUTOUPDATE_REQUEST> registrations;
  std::vector<AUTOUPDATE_SETINFO> registeredItems;
  std::vector<std::pair<UINT, WPARAM>> listeners;
  std::vector<std::vector<int>> orderMessageBodies;
  LRESULT sendAnswer = 3;
  std::vector<LRESULT> sendAnswers;  // per frame, before sendAnswer
  LRESULT yesterdayAnswer = 0;
  std::function<void()> onFrame;  // runs while a frame is being answered

  RecordingMain() { CreateEx(0, AfxRegisterWndClass(0), "orders main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  ~RecordingMain() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_SEND_INTEGRATION_ORDER: {
        frames.push_back(*reinterpret_cast<const ORDER_COMMONFRAME*>(lParam));
        if (onFrame) onFrame();
        const size_t n = frames.size();
        return n <= sendAnswers.size() ? sendAnswers[n - 1] : sendAnswer;
      }
      case WM_TIV_FORWARD_TO_TRADE_MANAGER:
        yesterdayQuestions.emplace_back(reinterpret_cast<const char*>(lParam));
        return yesterdayAnswer;
      case WM_TIV_REQUEST_DATA: {
        const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
        dataRequests.emplace_back(r->hdr.nTrCode, std::string(static_cast<const char*>(r->pInData), 40));
        return 1;
      }
      case WM_TIV_REGISTER_REALTIME: {
        const auto* r = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
        registrations.push_back(*r);
        registeredItems.push_back(*r->pSetInfo);
        return 1;
      }
      case WM_TIV_ADD_ACCOUNT_LISTENER:
      case WM_TIV_REMOVE_ACCOUNT_LISTENER:
        listeners.emplace_back(message, wParam);
        return 0;
      case WM_TIV_MAINFRAME_REQUEST: {
        const auto* r = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
        if (r->nRequestCode == 14) {
          const int* body = static_cast<const int*>(r->pData);
          orderMessageBodies.emplace_back(body, body + 5);
        }
        return 0;
      }
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

class TestManager : public CSystemOrderManEX {
 public:
  TestManager() : CSystemOrderManEX(kScreenNo) {}
  using CSystemOrderManEX::m_arrHoka;
  void Watch(const CString& key) {
    auto* pHoka = new HOKA_INFO;
    std::memcpy(pHoka->Code, key.GetString(), std::min<size_t>(key.GetLength(), sizeof pHoka->Code));
    pHoka->RefCount = 1;
    m_arrHoka.Add(pHoka);
  }
  HOKA_INFO* Hoka(int i) { return static_cast<HOKA_INFO*>(m_arrHoka[i]); }
  RISE_SIGNAL_INFO_DETAIL* Detail(int nSeq) { return SearchRiseSignalBySeqNum(nSeq); }
};

class PricedChart : public charttest::TestChartHost {
 public:
  double current = 0;
  double TivGetPriceFX(int, double* pUpper, double* pLower) override {
    *pUpper = 0;
    *pLower = 0;
    return current;
  }
};

inline CString Key(const char* code, const char* exchange) { return MergeJongExchangeCode(code, exchange, 1); }

// A signal of a demo symbol as the engine hands it over, with its accounts and block.
struct Signal {
  EXPORT_SIGNAL_INFO info;
  TIVLOG_INFO log;
  TRADE_EXTEND_INFO block{};
  std::vector<std::unique_ptr<M_ACCOUNT_INFO>> accounts;

  Signal(const char* code, int type, int mode, std::vector<std::pair<const char*, int>> owners) {
    EXPECT_TRUE(charttest::MakeCodeInfo(code, info.CodeInfo));
    CString c, x;
    SeparateJongExchangeCode(info.CodeInfo.shortCode, c, x, 1);
    info.CodeInfo.codeTableRef = ChartCodeReference(CCodeTableMan::GetCodeRecord(c, x));
    info.Excute = mode;
    info.Type = type;
    info.OrderKind = 2;
    info.Contracts = 3;
    info.Window = reinterpret_cast<HWND>(0x4321);
    info.Time = 202612180930150000LL;
    info.StrategyName = "breakout  ";
    info.PeriodText = "5 min";
    info.SignalName = "Buy";
    for (auto& [number, quantity] : owners) {
      auto a = std::make_unique<M_ACCOUNT_INFO>();
      a->Number = number;
      a->AccountName = "Demo";
      a->Password = "pw-secret";
      a->Quantity = quantity;
      info.Accounts.Add(a.get());
      accounts.push_back(std::move(a));
    }
    info.ExtInfo = &block;
  }
};

}  // namespace orderstest
