// The control object: its answers without a chart, the forwarding to a chart, the stored
// settings and the module state its methods run in.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "control/chartcontrol.h"
#include "labctl_fixture.h"
#include "legacykit.h"
#include "recording_chart.h"

namespace {

constexpr unsigned char kUntouched = 0x5A;

// Arguments for one method, made from its argument kinds: numbers `number + index`, texts
// "t<index>", addresses of `arena`, outputs preset to the untouched pattern.
struct Arguments {
  std::vector<VARIANT> variants;
  std::vector<LONG> longs = std::vector<LONG>(8, 0x5A5A5A5A);
  std::vector<LONGLONG> pointers = std::vector<LONGLONG>(8, 0x5A5A5A5A5A5A5A5ALL);
  std::vector<double> doubles = std::vector<double>(8, 90.5);
  DISPPARAMS params{};

  Arguments(const platform::DispatchMethod& method, LONG number, void* arena) {
    variants.resize(method.argumentCount);
    for (int i = 0; i < method.argumentCount; ++i) {
      VARIANT& v = variants[method.argumentCount - 1 - i];  // last first
      VariantInit(&v);
      v.vt = method.argumentTypes[i];
      switch (method.argumentTypes[i]) {
        case VT_I4: v.lVal = number != 0 ? number + i : 0; break;
        case VT_I8: v.llVal = reinterpret_cast<LONGLONG>(arena); break;
        case VT_BSTR: v.bstrVal = SysAllocString((u"t" + std::u16string(1, char16_t(u'0' + i))).c_str()); break;
        case VT_BYREF | VT_I4: v.plVal = &longs[i]; break;
        case VT_BYREF | VT_I8: v.pllVal = &pointers[i]; break;
        case VT_BYREF | VT_R8: v.pdblVal = &doubles[i]; break;
        default: ADD_FAILURE() << method.name << ": argument kind " << method.argumentTypes[i];
      }
    }
    params.rgvarg = variants.data();
    params.cArgs = static_cast<UINT>(variants.size());
  }
  ~Arguments() {
    for (VARIANT& v : variants) VariantClear(&v);
  }
  bool OutputsUntouched() const {
    for (LONG l : longs)
      if (l != 0x5A5A5A5A) return false;
    for (LONGLONG p : pointers)
      if (p != 0x5A5A5A5A5A5A5A5ALL) return false;
    for (double d : doubles)
      if (d != 90.5) return false;
    return true;
  }
};

// Room that the address arguments point at: a text for the methods that fill one, bytes
// enough for any record read by value for the others.
struct Arena {
  unsigned char bytes[512];
  CString text = "caller's text";
  Arena() { std::memset(bytes, kUntouched, sizeof bytes); }
  bool Untouched() const {
    if (text != "caller's text") return false;
    for (unsigned char b : bytes)
      if (b != kUntouched) return false;
    return true;
  }
  void* For(const platform::DispatchMethod& method) {
    static const std::vector<std::string> texts = {"GetChartTitle", "GetVolumePeriod", "GetMainStockFullCode",
                                                   "GetFullPathBasicChtForm", "GetRequestMainFullCode"};
    if (std::find(texts.begin(), texts.end(), method.name) != texts.end()) return &text;
    return bytes;
  }
};

}  // namespace

// Every method without a chart: the Part's answer, and nothing written anywhere.
TEST_F(LabctlTest, WithoutAChartEveryMethodAnswersItsRowAndTouchesNoOutput) {
  const std::map<std::string, HRESULT> answers = {
      {"GetAssistToolKind", 1},  {"GetChartTitle", S_OK},     {"GetResponseWaitMode", 0}, {"GetStockCnt", 0},
      {"SetCodeInfo", 0},        {"SetRefCode", 0},           {"SetShowAssistMenu", 0},   {"GetEXTCtrlCurSel", -1},
      {"SetDLLUsageType", S_OK}, {"GetHideSubCanvas", 0},     {"SetCodeInfoEX", 0},       {"InsertRefCode", 0},
      {"GetSubCanvasIndex", -1}, {"SetHideBasicChart", 0},    {"GetHideBasicChart", 0},   {"SetHideIndicator", 0},
      {"GetHideIndicator", 0},   {"GetModifyState", 0},       {"GetToggleItemState", 0},  {"GetSplitCanvasCnt", 0},
      {"GetMarketKind", 1},      {"PreObjEvent", S_OK},       {"SetAxisMode", S_OK},      {"SetAccInterface", S_OK},
      {"SetChart", 1},           {"SetBaseShiftTime", S_OK},
  };
  int count = 0;
  const platform::DispatchMethod* methods = LabctlMethodTable().Rows(&count);
  ASSERT_EQ(count, 135);
  for (int i = 0; i < count; ++i) {
    const platform::DispatchMethod& method = methods[i];
    EXPECT_EQ(method.dispid, i + 1);
    EXPECT_EQ(std::string(method.help), std::string("method ") + method.name);
    // CreateChart makes a chart; GetFormulaProperty runs the property dialogs (both need none).
    if (method.dispid == 1 || method.dispid == 132) continue;
    Arena arena;
    Arguments args(method, 0, arena.For(method));
    const auto found = answers.find(method.name);
    const HRESULT expected = found != answers.end() ? found->second : S_FALSE;
    EXPECT_EQ(method.invoke(control_, &args.params, nullptr), expected) << method.name;
    EXPECT_TRUE(arena.Untouched()) << method.name;
    EXPECT_TRUE(args.OutputsUntouched()) << method.name;
    ProcessSettings() = LabctlSettings{};
  }
  EXPECT_EQ(control_->Chart(), nullptr);
}

// Every forwarding method reaches one operation of the chart, under its own or its
// operation's name.
TEST_F(LabctlTest, EveryForwardingMethodReachesItsOperation) {
  const std::map<std::string, std::string> operation = {
      {"SetActive", "SetActivate"},           {"SetStyleCandle", "SetStyle_Candle"},
      {"GetStyleCandle", "GetStyle_Candle"},  {"SetNetworkCancel", "SetNetWorkCancel"},
      {"GetMainPriceMaster", "GetMainMaster"}, {"IsCloseChart", "GetCloseChart"},
      {"SetDeleteMiniCanvas", "SetInitMiniCanvas"}, {"SetIndicatorEx", "SetIndicator"},
      {"CanvasFormSaveNLoad", "CanvasFormSaveLoad"}, {"SerializeByFIle", "Serialize"},
  };
  // Methods that need no chart, and the account interface, which a non-null value only keeps.
  const std::vector<std::string> own = {"CreateChart", "CreateReportWnd", "GetFormulaProperty", "PreObjEvent",
                                        "SetAccInterface"};
  int count = 0;
  const platform::DispatchMethod* methods = LabctlMethodTable().Rows(&count);
  for (int i = 0; i < count; ++i) {
    const platform::DispatchMethod& method = methods[i];
    if (std::find(own.begin(), own.end(), method.name) != own.end()) continue;
    RecordingChart chart;
    control_->SetChartForTesting(&chart);
    ProcessSettings() = LabctlSettings{};
    Arena arena;
    Arguments args(method, 10, arena.For(method));
    method.invoke(control_, &args.params, nullptr);
    const auto renamed = operation.find(method.name);
    const std::string expected = renamed != operation.end() ? renamed->second : method.name;
    ASSERT_EQ(chart.calls.size(), 1u) << method.name;
    EXPECT_EQ(chart.calls[0].name, expected) << method.name;
    control_->SetChartForTesting(nullptr);
  }
}

TEST_F(LabctlTest, ForwardedArgumentsAndOutputs) {
  RecordingChart chart;
  control_->SetChartForTesting(&chart);
  auto last = [&] { return chart.calls.back().name + "(" + chart.calls.back().args + ")"; };
  char ma[] = "MA";
  char file[] = "chart.cht";

  control_->SetIndicator(ma, 3);
  EXPECT_EQ(last(), "SetIndicator('MA',3,1)");
  control_->SetIndicatorEx(ma, 3);
  EXPECT_EQ(last(), "SetIndicator('MA',3,0)");
  control_->SetActive();
  EXPECT_EQ(last(), "SetActivate(1)");
  control_->SetSystem(ma);
  EXPECT_EQ(last(), "SetSystem('MA',1)");
  control_->SetShowMe(ma);
  EXPECT_EQ(last(), "SetShowMe('MA',1)");
  control_->SetPaintBar(ma);
  EXPECT_EQ(last(), "SetPaintBar('MA',1)");
  control_->SetHideSubCanvas(2, 9);
  EXPECT_EQ(last(), "SetHideSubCanvas(2,1)");
  control_->SerializeByFIle(0, file);
  EXPECT_EQ(last(), "Serialize(0,'chart.cht')");
  EXPECT_EQ(control_->Serialize(0), S_FALSE) << "no archive";
  EXPECT_EQ(last(), "Serialize(0,'chart.cht')") << "nothing is passed on";
  control_->SetAlertWnd(0x1234);
  EXPECT_EQ(last(), "SetAlertWnd(0x1234)");

  // Records by value, read at the address given.
  CRect rect(1, 2, 3, 4);
  control_->SetChartPosition(reinterpret_cast<LONG_PTR>(&rect));
  EXPECT_EQ(last(), "SetChartPosition(1:2:3:4)");
  CHART_INFO info{};
  reinterpret_cast<unsigned char*>(&info)[0] = 17;
  reinterpret_cast<unsigned char*>(&info)[sizeof info - 1] = 34;
  control_->SetDataInfo(1, reinterpret_cast<LONG_PTR>(&info));
  EXPECT_EQ(last(), "SetDataInfo(1,rec48[17,34])");
  EXPECT_EQ(control_->SetCodeInfoEX(ma, reinterpret_cast<LONG_PTR>(&info)), 5);
  EXPECT_EQ(last(), "SetCodeInfoEX('MA',rec48[17,34])");

  // IsCloseChart: two zeroed integers in, the result and both integers out.
  int close = -1, enableOrder = -1, checkIn = -1;
  EXPECT_EQ(control_->IsCloseChart(reinterpret_cast<LONG_PTR>(&close), reinterpret_cast<LONG_PTR>(&enableOrder),
                                   reinterpret_cast<LONG_PTR>(&checkIn)),
            S_OK);
  EXPECT_EQ(last(), "GetCloseChart(0,0)");
  EXPECT_EQ(close, 5);
  EXPECT_EQ(enableOrder, 7);
  EXPECT_EQ(checkIn, 8);

  // Texts are assigned to the caller's string.
  CString title = "old";
  EXPECT_EQ(control_->GetChartTitle(reinterpret_cast<LONG_PTR>(&title)), S_OK);
  EXPECT_EQ(title, "text of GetChartTitle");
  CString code;
  control_->GetMainStockFullCode(reinterpret_cast<LONG_PTR>(&code));
  EXPECT_EQ(code, "text of GetMainStockFullCode");

  LONG kind = -1, cnt = -1, start = -1, end = -1;
  control_->GetRequestPeriod(&kind, &cnt, &start, &end);
  EXPECT_EQ(last(), "GetRequestPeriod(0,0,0,0)");
  EXPECT_EQ(std::vector<LONG>({kind, cnt, start, end}), std::vector<LONG>({7, 8, 9, 10}));
  int merge = -1;
  control_->GetRefMerge(4, reinterpret_cast<LONG_PTR>(&merge));
  EXPECT_EQ(last(), "GetRefMerge(4,0)");
  EXPECT_EQ(merge, 8);

  // Values: the operation's own, negative ones included; pointers through the last argument.
  chart.result = -3;
  EXPECT_EQ(control_->GetEXTCtrlCurSel(0), -3);
  chart.result = 12;
  EXPECT_EQ(control_->GetStockCnt(), 12);
  LONG_PTR log = 0;
  EXPECT_EQ(control_->GetSystemLogEX(&log), S_OK);
  EXPECT_EQ(log, chart.pointerResult);
  LONG_PTR picker = 0;
  EXPECT_EQ(control_->CreateColorPicker(0, reinterpret_cast<LONG_PTR>(&rect), 7, 1, &picker), S_OK);
  EXPECT_EQ(last(), "CreateColorPicker(0,1:2:3:4,7,1)");
  EXPECT_EQ(picker, chart.pointerResult);

  // The answers mapped to S_OK and S_FALSE.
  struct Row {
    long long result;
    HRESULT password, market, checkIn;
  };
  for (const Row& row : {Row{0, S_FALSE, S_FALSE, S_FALSE}, Row{1, S_OK, S_OK, S_OK}, Row{2, S_OK, S_OK, S_FALSE},
                         Row{-1, S_OK, S_FALSE, S_FALSE}}) {
    chart.result = row.result;
    EXPECT_EQ(control_->IsUsedAccountPassword(0), row.password) << row.result;
    EXPECT_EQ(control_->DirectMarketKind(0), row.market) << row.result;
    EXPECT_EQ(control_->CheckIn(ma, 0), row.checkIn) << row.result;
  }
  control_->SetChartForTesting(nullptr);
}

TEST_F(LabctlTest, StoredSettingsKeepTheFirstValue) {
  EXPECT_EQ(control_->SetAxisMode(2), S_OK);
  EXPECT_EQ(control_->SetAxisMode(5), S_OK);
  EXPECT_EQ(ProcessSettings().axisMode, 2);
  control_->SetBaseShiftTime(30);
  control_->SetBaseShiftTime(60);
  EXPECT_EQ(ProcessSettings().baseShiftTime, 30);

  // The usage type starts anew with each control object.
  control_->SetDLLUsageType(2);
  control_->SetDLLUsageType(4);
  EXPECT_EQ(ProcessSettings().usageType, 2);
  CTivATLChart* second = new CTivATLChart;
  second->SetDLLUsageType(3);
  EXPECT_EQ(ProcessSettings().usageType, 3);
  second->Release();

  // A setting given while a chart exists reaches it once.
  ProcessSettings() = LabctlSettings{};
  RecordingChart chart;
  control_->SetChartForTesting(&chart);
  control_->SetAxisMode(2);
  control_->SetAxisMode(5);
  ASSERT_EQ(chart.calls.size(), 1u);
  EXPECT_EQ(chart.calls[0].name + "(" + chart.calls[0].args + ")", "SetAxisMode(2)");
  control_->SetChartForTesting(nullptr);
}

TEST_F(LabctlTest, OnlyANullAccountInterfaceReachesAnExistingChart) {
  RecordingChart chart;
  control_->SetChartForTesting(&chart);
  int account = 0;
  control_->SetAccInterface(reinterpret_cast<LONG_PTR>(&account));
  EXPECT_TRUE(chart.calls.empty());
  EXPECT_EQ(ProcessSettings().accInterface, reinterpret_cast<LONG_PTR>(&account));
  control_->SetAccInterface(0);
  ASSERT_EQ(chart.calls.size(), 1u);
  EXPECT_EQ(chart.calls[0].name + "(" + chart.calls[0].args + ")", "SetAccInterface(0)");
  control_->SetChartForTesting(nullptr);
}

TEST_F(LabctlTest, AReportWindowNeedsAWindowHandleAndGetsTheStoredAxisMode) {
  char title[] = "Report";
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  const int saved = data.nAxisMode;
  data.nAxisMode = 0;
  EXPECT_EQ(control_->CreateReportWnd(0, title, 0), S_FALSE);
  EXPECT_EQ(data.nAxisMode, 0) << "nothing done";

  // The chart maps axis mode 0 to 17 and any other to 19: 0 stays the process's mode.
  control_->SetAxisMode(0);
  control_->SetAxisMode(5);
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // Kind 9 names no report window, so none opens.
  EXPECT_EQ(control_->CreateReportWnd(9, title, static_cast<LONG>(reinterpret_cast<uintptr_t>(frame.GetSafeHwnd()))),
            S_OK);
  EXPECT_EQ(data.nAxisMode, 17);
  frame.DestroyWindow();
  data.nAxisMode = saved;
}

TEST_F(LabctlTest, FormulaPropertiesNeedNoChartAndGetTheStoredUsageType) {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  const int saved = data.nLibraryUsage;
  data.nLibraryUsage = 0;
  EXPECT_EQ(control_->GetFormulaProperty(0), 0) << "no record, no dialog";
  EXPECT_EQ(data.nLibraryUsage, 0) << "the usage type is not set";
  control_->SetDLLUsageType(3);
  EXPECT_EQ(control_->GetFormulaProperty(0), 0);
  EXPECT_EQ(data.nLibraryUsage, 3);
  data.nLibraryUsage = saved;
}

TEST_F(LabctlTest, AfterDestroyWndTheControlHasNoChart) {
  RecordingChart chart;
  control_->SetChartForTesting(&chart);
  chart.result = 9;
  EXPECT_EQ(control_->GetStockCnt(), 9);
  EXPECT_EQ(control_->DestroyWnd(), S_OK);
  EXPECT_EQ(chart.calls.back().name, "DestroyWnd");
  const size_t calls = chart.calls.size();
  EXPECT_EQ(control_->GetStockCnt(), 0);
  EXPECT_EQ(control_->LoadData(), S_FALSE);
  EXPECT_EQ(chart.calls.size(), calls);
}

// Inside a method the library's application name and resource library are current; the
// caller's are back afterwards.
TEST_F(LabctlTest, MethodsRunInTheLibrarysModuleState) {
  ASSERT_NE(LabctlServer().LanguageHandle(), nullptr) << "the delivered TivLib.ini names the Chinese library";
  const std::string callerName = AfxGetAppName();
  const HINSTANCE callerResources = AfxGetResourceHandle();
  ASSERT_NE(callerName, "Chart");
  RecordingChart chart;
  control_->SetChartForTesting(&chart);
  control_->SelectIndicator();
  EXPECT_EQ(chart.appName, "Chart");
  EXPECT_STREQ(chart.profileName.c_str(), "labctl.INI");
  EXPECT_EQ(chart.resourceHandle, LabctlServer().LanguageHandle());
  EXPECT_EQ(AfxGetAppName(), callerName);
  EXPECT_EQ(AfxGetResourceHandle(), callerResources);
  control_->SetChartForTesting(nullptr);
}
