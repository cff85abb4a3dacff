// A host window showing the chart of labctl with the demo market's bars.
#include <cstring>
#include <filesystem>

#include "charthost.h"  // stratengine's test host: the demo bars
#include "hostfixture.h"
#include "labctl/tivatlchart.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace fs = std::filesystem;

namespace {

// Symbols and bars from the demo market, as the data link will bring them.
class DemoHost : public CTivChartBase {
 public:
  charttest::TestChartHost data;
  // The demo market knows codes without their exchange part.
  int FillChartSymbolInfo(const char* pszCode40, CODE_INFO* pInfo) override {
    char code[41] = {};
    std::memcpy(code, pszCode40, strnlen(pszCode40, 31));
    return data.TivGetCodeInfo(code, pInfo);
  }
  int TivSendRequest(void* pRequest, void* pExtra, int nExtraLen) override {
    if (CTivChartBase::TivSendRequest(pRequest, pExtra, nExtraLen)) return 1;
    auto* request = static_cast<REQUEST_RECORD*>(pRequest);
    if (request->data != nullptr) std::memset(static_cast<char*>(request->data) + 31, ' ', 9);
    return data.TivRequestData(pRequest);
  }
};

}  // namespace

TEST(ChartHostScreenshot, TheDemoContractsBarsInAHostWindow) {
  hosttest::StartProgram();
  DemoHost host;
  ASSERT_TRUE(hosttest::MakeHost(host));
  ASSERT_EQ(host.LoadChartCode("cu2701", "SHFE", 0, 0), 1);
  for (int i = 0; i < 20 && host.data.Deliver() > 0; ++i) platform::test::PumpMessages();
  EXPECT_GT(host.GetATLChart()->GetStockCnt(), 0) << "the chart holds the series";
  CString code, market;
  host.GetMainCode(code, market);
  EXPECT_EQ(code, "cu2701");

  CWnd& screen = hosttest::Screen();
  platform::test::PumpMessages();
  screen.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(screen.GetSafeHwnd(), (dir / "chart_host.png").string()));
  host.DestroyWindow();
}
