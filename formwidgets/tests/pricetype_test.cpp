// The price-type combo: the list chosen for a symbol and the mode values, the enabling rule,
// selection by value and its report, and unknown symbols.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formwidgets/pricetype.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "symboltable/symboltable.h"

namespace pricetype_test {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("FormwidgetsPriceTypeTest") {}
};

class CRecordingFacade : public CWrappingScriptHokaTypeCmb {
 public:
  std::vector<int> selected;
  void OnSelectChange(int nCode) override { selected.push_back(nCode); }
};

CODE_TABLE Record(char kind, const char* exchange, char subKind = '0') {
  CODE_TABLE r;
  std::memset(&r, ' ', sizeof(r));
  std::memset(r.szCode, 0, sizeof(r.szCode));
  std::memcpy(r.szCode, "cu2701", 6);
  std::memset(r.szExchangeId, 0, sizeof(r.szExchangeId));
  std::memcpy(r.szExchangeId, exchange, std::strlen(exchange));
  r.cInstKind = kind;
  r.cCodeKind = subKind;
  return r;
}

class PriceTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool ready = [] {
      if (!AfxGetApp()) {
        new TestApp;
        AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
        AfxGetApp()->InitApplication();
      }
      return true;
    }();
    (void)ready;
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    previous_ = AfxGetResourceHandle();
    bundle_ = ::LoadLibrary("termres.dll");
    ASSERT_NE(bundle_, nullptr);
    AfxSetResourceHandle(bundle_);
    host_.CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 300, 200,
                   nullptr, nullptr);
  }
  void TearDown() override {
    if (host_.GetSafeHwnd() != nullptr) host_.DestroyWindow();
    platform::test::PumpMessages();
    AfxSetResourceHandle(previous_);
    ::FreeLibrary(bundle_);
  }
  // The entries as "text|code" lines.
  static std::string Entries(CScriptHokaTypeCmb* combo) {
    std::string out;
    for (int i = 0; i < combo->GetCount(); ++i) {
      CString text;
      combo->GetLBText(i, text);
      out += std::string(text.GetString()) + "|" + std::to_string(static_cast<int>(combo->GetItemData(i))) + "\n";
    }
    return out;
  }
  static std::string Codes(CScriptHokaTypeCmb* combo) {
    std::string out;
    for (int i = 0; i < combo->GetCount(); ++i)
      out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(combo->GetItemData(i)));
    return out;
  }

  HINSTANCE previous_ = nullptr;
  HINSTANCE bundle_ = nullptr;
  CWnd host_;
};

TEST_F(PriceTypeTest, TheListFollowsTheSymbolKindAndTheModeValues) {
  CString language;
  language.LoadString(CScriptHokaTypeCmb::kLanguageListID);
  ASSERT_EQ(std::string(language.GetString()), "限价|0\n市场价|3\n");
  struct Case {
    const char* name;
    char kind, subKind;
    const char* exchange;
    int tradeKind, otMarket, daeju;
    const char* codes;
    bool enabled;
  } cases[] = {
      {"futures, Shanghai rules", '4', '0', "SHFE", 0, 0, 0, "0", true},
      {"options, Shanghai rules", '6', '0', "INE", 1, 0, 0, "0", true},
      {"futures elsewhere", '4', '0', "DCE", 0, 0, 0, "0 3", true},
      {"kind S elsewhere", 'S', '0', "CZCE", 4, 0, 0, "0 3", true},
      {"kind 1", '1', '0', "X", 0, 0, 0, "0 3 5 6 7 100 103 106 200 203 206 61 81", true},
      {"kind 1, OT market", '1', '0', "X", 0, 1, 0, "82", true},
      {"kind 2, sub-kind 0", '2', '0', "X", 0, 0, 0, "0 5 100 200 61 81", true},
      {"kind 9, sub-kind 2", '9', '2', "X", 0, 0, 0, "0 3 5 100 103 200 203 61 81", true},
      {"kind 2, sub-kind 3", '2', '3', "X", 0, 0, 0, "0 5 6 7 100 106 200 206 61 81", true},
      {"kind 2, other sub-kind", '2', '7', "X", 0, 0, 0, "", false},
      {"kind L", 'L', '0', "X", 0, 0, 0, "0", true},
      {"unknown kind", 'Q', '0', "X", 0, 0, 0, "", false},
      {"Daeju order with trade kind 1", '4', '0', "SHFE", 1, 1, 1, "0 81", true},
      {"Daeju order with trade kind 0", '4', '0', "DCE", 0, 0, 1, "0 3", true},
      {"trade kind 2 disables", '4', '0', "DCE", 2, 0, 0, "0 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingFacade facade;
    ASSERT_TRUE(facade.CreateHokaType(&host_, &facade, CRect(0, 0, 120, 24), 5, c.tradeKind, c.otMarket, c.daeju));
    CODE_TABLE record = Record(c.kind, c.exchange, c.subKind);
    facade.SetCodeTable(&record);
    CScriptHokaTypeCmb* combo = facade.GetCombo();
    EXPECT_EQ(Codes(combo), c.codes);
    EXPECT_EQ(combo->IsWindowEnabled() != FALSE, c.enabled);
    EXPECT_EQ(combo->GetCurSel(), c.enabled ? 0 : -1);
    int code = 7;
    EXPECT_EQ(facade.GetValue(code), c.enabled ? TRUE : FALSE);
    EXPECT_EQ(code, c.enabled ? static_cast<int>(combo->GetItemData(0)) : -1);
    EXPECT_TRUE(facade.selected.empty()) << "rebuilding reports nothing";
  }
}

TEST_F(PriceTypeTest, SetValueSelectsTheLastMatchOrTheFirstAndReportsIt) {
  CRecordingFacade facade;
  ASSERT_TRUE(facade.CreateHokaType(&host_, &facade, CRect(0, 0, 120, 24), 5, 0, 0, 0));
  CScriptHokaTypeCmb* combo = facade.GetCombo();
  EXPECT_EQ(combo->GetCount(), 0) << "no symbol, no entries";
  EXPECT_FALSE(combo->IsWindowEnabled());
  CODE_TABLE record = Record('4', "DCE");
  facade.SetCodeTable(&record);
  ASSERT_EQ(Entries(combo), "限价|0\n市场价|3\n");
  struct Case {
    int value, index, reported;
  } cases[] = {{3, 1, 3}, {0, 0, 0}, {999, 0, 0}};
  for (const Case& c : cases) {
    facade.selected.clear();
    facade.SetValue(c.value);
    EXPECT_EQ(combo->GetCurSel(), c.index) << c.value;
    EXPECT_EQ(facade.selected, std::vector<int>{c.reported}) << c.value;
  }
  // A trade kind outside 0, 1 and 4 keeps the entries, drops the selection and ignores values.
  facade.SetHokaTypeMode(3, 0, 0);
  EXPECT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(combo->GetCurSel(), -1);
  facade.selected.clear();
  facade.SetValue(3);
  EXPECT_TRUE(facade.selected.empty());
  // A user's selection is reported.
  facade.SetHokaTypeMode(0, 0, 0);
  combo->SetCurSel(1);
  host_.SendMessage(WM_COMMAND, MAKEWPARAM(5, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
  EXPECT_EQ(facade.selected, std::vector<int>{3});
}

TEST_F(PriceTypeTest, AnUnknownSymbolCodeChangesNothing) {
  CRecordingFacade facade;
  ASSERT_TRUE(facade.CreateHokaType(&host_, &facade, CRect(0, 0, 120, 24), 5, 0, 0, 0));
  CODE_TABLE record = Record('4', "DCE");
  facade.SetCodeTable(&record);
  EXPECT_EQ(facade.GetCombo()->SetFullCode("nosuchcode"), 0);
  EXPECT_EQ(facade.GetCombo()->GetCodeTable(), &record);
  EXPECT_EQ(Codes(facade.GetCombo()), "0 3");
}

TEST_F(PriceTypeTest, ListsStopAtTheirFirstBadLine) {
  CRecordingFacade facade;
  ASSERT_TRUE(facade.CreateHokaType(&host_, &facade, CRect(0, 0, 120, 24), 5, 0, 0, 0));
  CScriptHokaTypeCmb* combo = facade.GetCombo();
  const struct {
    const char* list;
    const char* codes;
  } cases[] = {
      {"a|1\nb|2\n", "1 2"}, {"a|1\n\nb|2\n", "1"}, {"a|1\nb\nc|3\n", "1"}, {"a|1\n|2\n", "1"}, {"", ""},
  };
  for (const auto& c : cases) {
    combo->ResetContent();
    EXPECT_EQ(combo->SetStringValue(c.list), 1);
    EXPECT_EQ(Codes(combo), c.codes) << c.list;
  }
  EXPECT_EQ(combo->SetStringValue(nullptr), 0);
}

TEST_F(PriceTypeTest, CreationWithoutFacadeFails) {
  CWrappingScriptHokaTypeCmb facade;
  EXPECT_EQ(facade.CreateHokaType(&host_, nullptr, CRect(0, 0, 120, 24), 5, 0, 0, 0), 0);
  EXPECT_EQ(facade.GetCombo(), nullptr);
}

TEST_F(PriceTypeTest, ScreenshotOfTheListDropped) {
  CRecordingFacade facade;
  ASSERT_TRUE(facade.CreateHokaType(&host_, &facade, CRect(0, 0, 140, 24), 5, 0, 0, 0));
  // The futures of this system's exchanges: limit and market.
  CODE_TABLE record = Record('4', "DCE");
  facade.SetCodeTable(&record);
  facade.MoveHokaCombo(140, 24, 120);
  facade.GetCombo()->ShowDropDown(TRUE);
  platform::test::PumpMessages();
  std::filesystem::create_directories(FORMWIDGETS_SCREENSHOT_DIR);
  CRect area;
  host_.GetWindowRect(&area);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(std::string(FORMWIDGETS_SCREENSHOT_DIR) + "/price_type_list.png", &area));
  // On the screen the dropped list shows each price type in a row of its own: the chosen one
  // on the highlight, the others' text in the window's text colour.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(::GetComboBoxInfo(facade.GetCombo()->GetSafeHwnd(), &info));
  const HWND list = info.hwndList;
  ASSERT_TRUE(::IsWindowVisible(list));
  const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  ASSERT_EQ(count, facade.GetCombo()->GetCount());
  ASSERT_GE(count, 2) << "limit and market";
  const int chosen = facade.GetCombo()->GetCurSel();
  auto shown = [&](const RECT& r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        POINT p{x, y};
        ::ClientToScreen(list, &p);
        n += platform::test::ReadPixel(p.x, p.y) == colour;
      }
    return n;
  };
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    RECT r{};
    ASSERT_NE(::SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    const int area = (r.right - r.left) * (r.bottom - r.top);
    if (i == chosen) {
      EXPECT_GT(shown(r, ::GetSysColor(COLOR_HIGHLIGHT)), area / 2);
      EXPECT_GT(shown(r, ::GetSysColor(COLOR_HIGHLIGHTTEXT)), 4);
    } else {
      EXPECT_EQ(shown(r, ::GetSysColor(COLOR_HIGHLIGHT)), 0);
      EXPECT_GT(shown(r, ::GetSysColor(COLOR_WINDOWTEXT)), 4) << "its text";
    }
  }
  facade.GetCombo()->ShowDropDown(FALSE);
}

}  // namespace pricetype_test
