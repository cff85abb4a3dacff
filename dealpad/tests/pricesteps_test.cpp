// Ticks, signal prices and half-up rounding.
#include <cstring>

#include "dock.h"
#include "dealpad/orderset.h"
#include "dptest.h"

namespace {

using dptest::DealpadTest;
using dptest::Symbol;

TEST(PriceSteps, TicksAndRounding) {
  CODE_TABLE c = Symbol('4', "IF2701", 1, 0.2);
  const double price = 3512.2;
  const double same = GetHokaPrice(&c, price, 0);
  EXPECT_EQ(std::memcmp(&same, &price, sizeof price), 0) << "0 steps: bit for bit";
  EXPECT_NEAR(GetHokaPrice(&c, 3512.2, -3), 3511.6, 1e-9);
  EXPECT_NEAR(GetHokaPrice(&c, 3512.2, 2), 3512.6, 1e-9);
  EXPECT_EQ(GetHokaPrice(nullptr, 3512.2, 5), 3512.2) << "no instrument: every step adds 0";
  EXPECT_EQ(GetHokaUnitPrice(&c, 1.0), GetHokaUnitPrice(&c, 1e6)) << "one tick at every level";
  EXPECT_EQ(GetHokaUnitPrice(nullptr, 1.0), 0.0);
  EXPECT_DOUBLE_EQ(roundup(2.675, 2), 2.68) << "2.675 is stored a hair below";
  EXPECT_DOUBLE_EQ(roundup(-2.5, 0), -2.0);
  EXPECT_DOUBLE_EQ(roundup(1.23456789, 5), 1.23457);
}

TEST(PriceSteps, SignalPrices) {
  CODE_TABLE half = Symbol('4', "IF2701", 1, 0.5);
  CODE_TABLE limitOnly = Symbol('L', "L1", 1, 0.5);
  struct Case {
    const char* name;
    CODE_TABLE* code;
    int buy;
    double upper, lower;
    int kind;
    double want;
  } const cases[] = {
      {"kind 0 the base", &half, 1, 11, 9, 0, 10.0},
      {"kind 2 buy: two ticks up", &half, 1, 11, 9, 2, 11.0},
      {"kind 2 sell: two ticks down", &half, 0, 11, 9, 2, 9.0},
      {"kind 7 market", &half, 1, 11, 9, 7, -1.0},
      {"kind 7 on 'L': one tick", &limitOnly, 1, 11, 9, 7, 0.5},
      {"kind 8 buy: the upper limit", &half, 1, 11, 9, 8, 11.0},
      {"kind 8 buy without upper: the base", &half, 1, 0, 9, 8, 10.0},
      {"kind 8 sell: the lower limit", &half, 0, 11, 9, 8, 9.0},
      {"kind 13 three ticks up", &half, 0, 11, 9, 13, 11.5},
      {"kind 16 one tick down", &half, 1, 11, 9, 16, 9.5},
      {"kind 20 five ticks down", &half, 1, 11, 9, 20, 7.5},
      {"kind 21 upper", &half, 0, 11, 9, 21, 11.0},
      {"kind 22 lower", &half, 1, 11, 9, 22, 9.0},
      {"kind 9 the price", &half, 1, 11, 9, 9, 10.3},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(GetSignalPrice(c.code, 10.3, c.buy, c.upper, c.lower, 10.0, c.kind), c.want) << c.name;
  EXPECT_DOUBLE_EQ(GetSignalPrice(&half, 0, 1, 0, 0, 10.123456789, 8), 10.12346) << "rounded to 5 decimals";
}

TEST(PriceSteps, BaseWindowTakesTheDecimalsOfItsInstrument) {
  CBaseWnd w;
  EXPECT_EQ(w.GetArgument(), 16u);
  EXPECT_EQ(w.DecimalUnit(), 0);
  CODE_TABLE c = Symbol('4', "IF2701", 3);
  w.SetCodeTable(&c);
  EXPECT_EQ(w.GetCodeTable(), &c);
  EXPECT_EQ(w.GetDecimal(), 3);
  EXPECT_EQ(w.GetScreenBaseWnd(), nullptr) << "no main window to ask";
  w.SetStatusBarText("nothing to show it in");
}

TEST_F(DealpadTest, BaseWindowWritesTheStatusBarOfItsScreen) {
  CScreenBase screen;
  ASSERT_TRUE(screen.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CBaseWnd w;
  ASSERT_TRUE(w.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 10, 10), &screen, 5));
  EXPECT_EQ(w.GetScreenBaseWnd(), nullptr) << "the main window knows no screen";
  w.SetStatusBarText("lost");
  Frame().ownerScreen = &screen;
  EXPECT_EQ(w.GetScreenBaseWnd(), &screen);
  w.SetStatusBarText("已下单");
  EXPECT_STREQ(screen.GetStatusBarText(), "已下单");
  w.SetStatusBarText(62629, 3);
  EXPECT_STREQ(screen.GetStatusBarText(), "买入平仓");
  w.SetStatusBarText(62629, -1);
  EXPECT_STREQ(screen.GetStatusBarText(), "买入|卖出|卖出平仓|买入平仓|修改|取消") << "the whole text";
  w.DestroyWindow();
  screen.DestroyWindow();
}

TEST_F(DealpadTest, BaseWindowReadsTheUsersOrderSettings) {
  CBaseWnd w;
  EXPECT_EQ(w.GetOrderSettingInfo().nPwSetup, 0) << "no settings file";
  ASSERT_TRUE(::CreateDirectory("SysFiles", nullptr));
  ASSERT_TRUE(::CreateDirectory("SysFiles\\user", nullptr));
  ASSERT_TRUE(::WritePrivateProfileString("Order Info", "PwSetup", "1", ".\\SysFiles\\user\\OrderSet.ini"));
  EXPECT_EQ(w.GetOrderSettingInfo().nPwSetup, 1);
}

}  // namespace
