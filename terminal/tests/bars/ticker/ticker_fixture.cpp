#include "bars/ticker/ticker_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "gateway/rtregister.h"
#include "platform/testing/display.h"
#include "tablekit/layer.h"
#include "bars/ticker/ticker_bars.h"
#include "bars/ticker/dock_ticker.h"

namespace tickertest {

BOOL FakeMainWindow::Make() {
  return CreateEx(0, nullptr, "fake main", WS_POPUP, 0, 0, 1200, 300, nullptr, nullptr, nullptr);
}

LRESULT FakeMainWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIV_GET_TODAY:
      return nToday;
    case WM_TIV_WRITE_LOG:
      logs.emplace_back(reinterpret_cast<LPCSTR>(lParam));
      return 1;
    case WM_TIV_IS_RECONNECT_START:
      return nReconnectAnswer;
    case WM_TIV_REQUEST_DATA: {
      auto* pRec = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      DataRequest r;
      r.nTrCode = pRec->hdr.nTrCode;
      r.hRequester = reinterpret_cast<HWND>(wParam);
      if (r.nTrCode == 1110) {
        auto* pIn = static_cast<const TR1110_INPUT*>(pRec->pInData);
        r.count.assign(pIn->szCount, 5);
        const int n = atoi(pIn->szCount);
        for (int i = 0; i < n; ++i) r.entries.emplace_back(pIn->pRows + 40 * i, 40);
      } else if (r.nTrCode == 1111) {
        r.entries.emplace_back(static_cast<const char*>(pRec->pInData), 9);
      }
      requests.push_back(r);
      return nRequestAnswer;
    }
    case WM_TIV_REGISTER_REALTIME: {
      auto* pReq = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
      if (pReq == nullptr) return 1;  // the receiver's stop removes its registrations
      RegistrationSeen s;
      s.nMode = pReq->nMode;
      s.nLead1 = pReq->nLead1;
      s.nLead2 = pReq->nLead2;
      s.cLead = pReq->cLead;
      s.pReceiver = reinterpret_cast<void*>(wParam);
      for (int i = 0; i < pReq->nCount; ++i)
        s.entries.emplace_back(reinterpret_cast<const char*>(&pReq->pSetInfo[i]), sizeof(AUTOUPDATE_SETINFO));
      registrations.push_back(s);
      return 1;
    }
    case WM_TIV_MAINFRAME_REQUEST: {
      auto* pReq = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      FrameRequest f;
      f.nCode = pReq->nRequestCode;
      if (f.nCode == 1034) {
        f.detail.assign(static_cast<const BYTE*>(pReq->pData), static_cast<const BYTE*>(pReq->pData) + 5);
        f.reloginLitAtRequest = reloginLit ? reloginLit() : false;
      } else if (f.nCode == 1038) {
        auto* pOpen = static_cast<const OPEN_SCREEN_INFO*>(pReq->pData);
        f.nScreen = static_cast<int>(pOpen->nScreenNo);
        auto* pDetail = static_cast<const SCREEN_LINK_DETAIL*>(pOpen->pArgData);
        f.nLinkType = pDetail->nLinkType;
        f.linkCode.assign(pDetail->pRecord->szCode, 31);
        f.nValue50 = pDetail->pRecord->nValue50;
      }
      frameRequests.push_back(f);
      return 1;
    }
    case WM_TIV_OPEN_SETTINGS_PAGE5:
    case WM_TIV_SHOW_TRADE_NOTIFY_VIEW:
      posted.emplace_back(message, wParam);
      return 0;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void TickerTest::SetUp() {
  termtest::EnsureApp();
  folder_ = std::make_unique<termtest::TempProgramFolder>();
  oldSkin_ = TIV_AFX_DATA::GetData().nSkinIndex;
  ASSERT_TRUE(main_.Make());
  oldMain_ = AfxGetApp()->m_pMainWnd;
  AfxGetApp()->m_pMainWnd = &main_;
}

void TickerTest::TearDown() {
  AfxGetApp()->m_pMainWnd = oldMain_;
  // The bars' receiver threads end within a poll or two of their stop.
  for (int i = 0; i < 10; ++i) {
    platform::test::PumpMessages();
    ::Sleep(5);
  }
  main_.DestroyWindow();
  TIV_AFX_DATA::GetData().nSkinIndex = oldSkin_;
  folder_.reset();
}

void TickerTest::WriteUser(const std::string& file, const std::string& content) {
  folder_->Write("SysFiles/user/" + file, content);
}

bool TickerTest::PumpUntil(const std::function<bool()>& done, int nMaxRounds) {
  for (int i = 0; i < nMaxRounds; ++i) {
    if (done()) return true;
    platform::test::PumpMessages();
    ::Sleep(5);
  }
  return done();
}

}  // namespace tickertest
