// The tests' application, main frame and host window.
#include "mainframe_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "basekit/kitdata.h"
#include "basekit/passwordstore.h"
#include "basekit/screenmsg.h"
#include "platform/testing/capture.h"

namespace wptest {

KEJA_DETAIL MainFrameRecords::Account(char kind, const char* number, const char* name, const char* password,
                                    const char* broker) {
  KEJA_DETAIL d;
  d.Init();
  d.cKind = kind;
  auto put = [](char* field, size_t width, const char* text) {
    std::memset(field, ' ', width);
    std::memcpy(field, text, std::min(width, std::strlen(text)));
  };
  put(d.szAccNo, sizeof(d.szAccNo), number);
  put(d.szAccName, sizeof(d.szAccName), name);
  std::strncpy(d.szPassword, password, sizeof(d.szPassword));
  std::strncpy(d.szBrokerID, broker, sizeof(d.szBrokerID));
  // As the terminal keeps it: in the password store under the account number.
  passwordstore::Set(passwordstore::AccountName(d.szAccNo), password, std::strlen(password));
  return d;
}

void MainFrameRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  frame.Answer(WM_TIV_GET_ACCOUNT_TABLE, [this](WPARAM, LPARAM) -> LRESULT {
    if (noTable) return 0;
    table_.nCount = (int)accounts.size();
    table_.pRecords = accounts.empty() ? nullptr : accounts.data();
    return (LRESULT)&table_;
  });
  frame.Answer(WM_TIV_GET_ACCOUNT_PASSWORD, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const char* number = reinterpret_cast<const char*>(lParam);
    for (const KEJA_DETAIL& d : accounts) {
      if (KejaField(d.szAccNo, 15) != number) continue;
      if (wParam) {
        char* out = reinterpret_cast<char*>(wParam);
        size_t n = strnlen(d.szPassword, sizeof(d.szPassword));
        std::memcpy(out, d.szPassword, n);
        out[n] = 0;
      }
      return (BYTE)d.szPassword[0];
    }
    return 0;
  });
  frame.Answer(WM_TIV_GET_ACCOUNT_INFO, [this](WPARAM wParam, LPARAM lParam) { return AccountInfo(wParam, lParam); });
  frame.Answer(WM_TIV_REGISTER_ORDER_WINDOW, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    orderWindows.emplace_back(wParam, reinterpret_cast<CWnd*>(lParam)->GetSafeHwnd());
    return 0;
  });
}

// The first usable account of the kinds asked for; the walk stops at the preferred number
// when that is usable.
LRESULT MainFrameRecords::AccountInfo(WPARAM wParam, LPARAM lParam) const {
  char* buf = reinterpret_cast<char*>(lParam);
  CString preferred(buf, (int)strnlen(buf, 15));
  const KEJA_DETAIL* answer = nullptr;
  for (const KEJA_DETAIL& d : accounts) {
    if (KejaField(d.szPassword, 40).IsEmpty() || !(KejaKindBit(d.cKind) & (unsigned)wParam)) continue;
    if (!answer) answer = &d;
    if (!preferred.IsEmpty() && KejaField(d.szAccNo, 15) == preferred) {
      answer = &d;
      break;
    }
  }
  if (answer) {
    CString n = KejaField(answer->szAccNo, 15);
    std::memcpy(buf, (LPCSTR)n, (size_t)n.GetLength());
  }
  return 0;
}

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("WidgetplusTest") {}
};

void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    auto make = [](CFont& font, int height, int weight) {
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    make(data.fontSmall, 11, FW_NORMAL);
    make(data.fontSmallBold, 11, FW_BOLD);
    if (data.hbrScreenBack == nullptr) data.hbrScreenBack = ::CreateSolidBrush(data.clrScreenBack);
    return true;
  }();
  (void)done;
}

}  // namespace

void WpTest::SetUp() {
  EnsureApp();
  platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
  Pump();
}

void WpTest::TearDown() {
  if (host_) {
    if (::IsWindow(host_->GetSafeHwnd())) host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  if (frame_) {
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  Pump();
  CWnd::DeleteTempMap();
}

CHostWnd* WpTest::Host(int cx, int cy) {
  if (!host_) {
    host_ = new CHostWnd;
    host_->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "host",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, cx, cy, nullptr, nullptr);
  }
  return host_;
}

CTestMainFrame& WpTest::MainFrame() {
  if (!frame_) {
    frame_ = new CTestMainFrame;
    EXPECT_TRUE(frame_->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    AfxGetApp()->m_pMainWnd = frame_;
  }
  return *frame_;
}

void WpTest::Type(CWnd* w, const char* text) {
  w->SetFocus();
  Pump();
  platform::test::InjectText(text);
  Pump();
}

void WpTest::Shot(CWnd* w, const char* name) {
  std::filesystem::create_directories("screenshots/widgetplus");
  w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(w->GetSafeHwnd(), std::string("screenshots/widgetplus/") + name + ".png"))
      << name;
}

}  // namespace wptest
