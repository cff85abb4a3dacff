// The order vocabulary: list look-ups, code texts, account functions and the order-type
// table, against the terminal's language resources.
#include <cstring>

#include "dptest.h"

namespace {

using dptest::DealpadTest;

TEST_F(DealpadTest, KindListLookUpsTakeTheFirstCodeThatBeginsWithTheDigits) {
  struct Case {
    const char* name;
    CString got;
    const char* want;
  } const cases[] = {
      {"stock list, market", GetMemeGubunStr(3, true), "시장가"},
      {"61 is not taken for 6", GetMemeGubunStr(61, true), "장개시전시간외종가"},
      {"6 is not taken for 61", GetMemeGubunStr(6, true), "최유리지정가"},
      {"unknown code: one blank", GetMemeGubunStr(4, true), " "},
      {"futures names: 13 after the FOK line", GetMemeGubunStr(13, false), "시장가(IOC)"},
      {"futures names lack the stock codes", GetMemeGubunStr(100, false), " "},
      {"exchange list for the frame kinds", GetHogaTypeStrByHogaType(ORDERKIND_BUY_OPEN, HOKATYPE_MARKET), "市场价"},
      {"exchange list, limit", GetHogaTypeStrByHogaType(ORDERKIND_CANCEL, HOKATYPE_LIMIT), "限价"},
      {"other kinds: stock list with the after-hours single price",
       GetHogaTypeStrByHogaType(static_cast<ORDERFRAME_KIND>(10), HOKATYPE_AFTER_SINGLE), "시간외단일가"},
      {"other kinds: kind 0 reads the stock list", GetHogaTypeStrByHogaType(static_cast<ORDERFRAME_KIND>(0),
                                                                            HOKATYPE_STOCK_MARKET_IOC), "시장가(IOC)"},
      {"exchange list has no code 5", GetHogaTypeStrByHogaType(ORDERKIND_SELL_OPEN, HOKATYPE_CONDITIONAL), " "},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.want) << c.name;
}

TEST_F(DealpadTest, DealKindListOfASymbol) {
  CODE_TABLE cffex = dptest::Symbol('4');
  CODE_TABLE shfe = dptest::Symbol('6');
  std::strcpy(shfe.szExchangeId, "SHFE");
  CODE_TABLE limitOnly = dptest::Symbol('L');
  CODE_TABLE gold = dptest::Symbol('G');
  CODE_TABLE stock = dptest::Symbol('2');
  stock.szReserved3[12] = '3';  // order class
  CODE_TABLE stockNoClass = dptest::Symbol('9');
  struct Case {
    const char* name;
    CString got;
    const char* want;
  } const cases[] = {
      {"no symbol in basket mode", dealpad::DealKindList(nullptr, true, false, 0, false), dealpad::kFuturesDealKinds},
      {"no symbol", dealpad::DealKindList(nullptr, false, false, 0, false), ""},
      {"credit sell whatever the market", dealpad::DealKindList(&cffex, false, true, 1, false), "지정가|0\n시간외종가|81\n"},
      {"credit buy keeps the market's list", dealpad::DealKindList(&cffex, false, true, 0, false), "限价|0\n市场价|3\n"},
      {"Shanghai rules: the first line", dealpad::DealKindList(&shfe, false, false, 0, false), "限价|0\n"},
      {"limit only", dealpad::DealKindList(&limitOnly, false, false, 0, false), "지정가|0\n"},
      {"market G has none", dealpad::DealKindList(&gold, false, false, 0, false), ""},
      {"order class 3", dealpad::DealKindList(&stock, false, false, 0, false), dealpad::kClass3DealKinds},
      {"after hours before the class", dealpad::DealKindList(&stock, false, false, 0, true), "지정가|82\n"},
      {"no order class", dealpad::DealKindList(&stockNoClass, false, false, 0, false), ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.got, c.want) << c.name;
}

TEST_F(DealpadTest, OrderTypeWithConditionFromTheExchangeList) {
  struct Case {
    int code;
    char condition;
    const char* want;
  } const cases[] = {
      {0, '1', "限价(IOC)"},
      {3, '0', "市场价(ROD)"},
      {0, '2', "限价(FOK)"},
      {3, '7', "市场价"},         // other conditions add nothing
      {10, '1', ""},              // missing code, and 10 never gets a suffix
      {20, '2', ""},
      {5, '0', "(ROD)"},          // a missing code still gets its condition
  };
  for (const auto& c : cases)
    EXPECT_STREQ(GetHogaTypeOrderConditionString(c.code, c.condition), c.want) << c.code << " " << c.condition;
}

TEST_F(DealpadTest, OrderPatternTextsAndTheLoanDate) {
  char credit[] = "03";
  char loan[] = "20261216";
  char shortLoan[] = "2026121 ";
  char blankPadded[] = "20261216   ";
  char eight[] = "08";
  char twentyOne[] = "21";
  char one[] = "1";
  EXPECT_STREQ(GetStringByOrdPtnCode(credit, loan), "신용매도(대출일:2026/12/16)");
  EXPECT_STREQ(GetStringByOrdPtnCode(credit, blankPadded), "신용매도(대출일:2026/12/16)");
  EXPECT_STREQ(GetStringByOrdPtnCode(credit, nullptr), "신용매도");
  EXPECT_STREQ(GetStringByOrdPtnCode(credit, shortLoan), "신용매도");
  EXPECT_STREQ(GetStringByOrdPtnCode(eight, loan), "");
  EXPECT_STREQ(GetStringByOrdPtnCode(twentyOne, nullptr), "");
  EXPECT_STREQ(GetStringByOrdPtnCode(one, loan), "현금매도") << "the suffix belongs to code 3 only";
}

TEST_F(DealpadTest, RejectedOrderTextIsTheStatusMessageOrTheExchangeFailure) {
  RCV_CONTRACT c;
  std::memset(&c, ' ', sizeof c);
  std::memcpy(c.szOrderRef, "     1234", 9);
  std::memcpy(c.szInstrumentID, "IF2701", 6);
  EXPECT_STREQ(GetRejectCodeMsg(&c), "下单号 :      1234 商品代码 : IF2701 交易所故障");
  std::memcpy(c.szStatusMsg + 3, "资金不足", std::strlen("资金不足"));
  EXPECT_STREQ(GetRejectCodeMsg(&c), "资金不足");
}

TEST_F(DealpadTest, LettersAndCharactersToTexts) {
  EXPECT_STREQ(GetFuoptOrderPriceGubun('L'), "指定价");
  EXPECT_STREQ(GetFuoptOrderPriceGubun('F'), "指定价(FOK)") << "the last line has no line feed";
  EXPECT_STREQ(GetFuoptOrderPriceGubun('X'), "");
  EXPECT_STREQ(GetFuoptOrderPriceGubun('\0'), "");
  EXPECT_STREQ(GetJJCHGubun('1'), "部分");
  EXPECT_STREQ(GetJJCHGubun('2'), "全部");
  EXPECT_STREQ(GetJJCHGubun('3'), "");
  EXPECT_STREQ(GetDeyoungAssignString('2'), "代用解除");
  EXPECT_EQ(GetTradeHogaType(81), HOKATYPE_AFTER_CLOSE);
  EXPECT_EQ(GetTradeHogaType(10), HOKATYPE_LIMIT);

  char out[3] = "xx";
  EXPECT_EQ(GetKqMemeGubun("市场价", out), 1);
  EXPECT_STREQ(out, "02");
  EXPECT_EQ(GetKqMemeGubun("指定价 ", out), 0) << "exact comparison";
  EXPECT_STREQ(out, "02");
}

TEST_F(DealpadTest, AccountFunctionsAskTheMainWindow) {
  Frame().SetAccounts({{"8001234", '3'}, {"ABC000000000015", '1'}});
  char known[] = "8001234";
  char unknown[] = "9999";
  char longCase[] = "abc000000000015XYZ";  // only 15 characters count, without case
  EXPECT_EQ(GetAccNumKind(known), '3');
  EXPECT_EQ(GetAccNumKind(unknown), '0');
  EXPECT_EQ(IsAccNumberInHTS(known), 1);
  EXPECT_EQ(IsAccNumberInHTS(longCase), 1);
  EXPECT_EQ(IsAccNumberInHTS(unknown), 0);
  char empty15[] = "";
  EXPECT_EQ(IsAccNumberInHTS(empty15), 0);
  std::memset(Frame().records[0].szAccNo + 7, ' ', 8);  // the terminal pads with blanks
  EXPECT_EQ(IsAccNumberInHTS(known), 1);
  char padded[] = "8001234        ";
  EXPECT_EQ(IsAccNumberInHTS(padded), 1);
  char empty[] = "";
  EXPECT_EQ(GetKejaKind(empty), PB_GUBUN_2);
  char kind = 0;
  GetPBKind(kind, PB_GUBUN_0);
  EXPECT_EQ(kind, '1');
  GetPBKind(kind, static_cast<PB_GUBUN>(7));
  EXPECT_EQ(kind, '1');

  // The number goes out cut to 15 characters and terminated; the name comes back trimmed.
  char fifteen[] = "123456789012345678";
  EXPECT_STREQ(GetUserNameFromKeja(fifteen), "张三");
  ASSERT_EQ(Frame().nameAsks.size(), 1u);
  EXPECT_EQ(Frame().nameAsks[0], "123456789012345");
  Frame().accountName = std::string(80, 'N');  // a name that fills the whole field
  EXPECT_EQ(std::string(GetUserNameFromKeja(known)), std::string(80, 'N'));
}

TEST_F(DealpadTest, StatusBoxShowsOnlyANonZeroStatusWithAnOwner) {
  EXPECT_EQ(RecvFrameStatus(&Frame(), 0, "ignored", 7), 0);
  EXPECT_EQ(RecvFrameStatus(&Frame(), 5, "拒绝原因   trailing", 10), 1);
  EXPECT_EQ(RecvFrameStatus(nullptr, 5, "no owner", 8), 1);
  ASSERT_EQ(Frame().boxes.size(), 1u);
  EXPECT_EQ(Frame().boxes[0].text, "拒绝原因") << "the given length, trailing blanks removed";
  EXPECT_TRUE(Frame().boxes[0].owned);
}

TEST_F(DealpadTest, TradeKindTableLinesAndListsByMarket) {
  LoadMaster();
  CTradeKind kinds;
  EXPECT_STREQ(kinds.GetOrderPrice(4), "现价±4跳");
  EXPECT_STREQ(kinds.GetOrderPrice(7), "") << "past the last line";
  EXPECT_STREQ(kinds.GetTradeKindString('4', '0', 1), "市场价");
  EXPECT_STREQ(kinds.GetTradeKindString('6', '1', 1), "市场价");
  EXPECT_STREQ(kinds.GetTradeKindString('6', '1', 2), "") << "condition 1 reads limit and market only";
  EXPECT_STREQ(kinds.GetTradeKindString(9, '0', 1), "ECN大量买卖");
  EXPECT_STREQ(kinds.GetTradeKindString('G', '0', 0), "");

  // Market orders come from the market-order maximum; conditional and best never.
  EXPECT_EQ(kinds.GetFutureMemeGubun("IF2701"), 3);
  EXPECT_EQ(kinds.GetFutureMemeGubun("cu2702"), 1);
  EXPECT_EQ(kinds.GetFutureMemeGubun("zz9999"), -1);
  EXPECT_STREQ(kinds.GetTradeKind('4', '0', "IF2701"), "指定价\n市场价\n");
  EXPECT_STREQ(kinds.GetTradeKind('4', '0', "cu2702"), "指定价\n");
  EXPECT_STREQ(kinds.GetTradeKind('4', '1', "cu2702"), "指定价\n市场价\n");
  EXPECT_STREQ(kinds.GetTradeKind('4', '0', "zz9999"), "");
  EXPECT_STREQ(kinds.GetFutureMemeGubunStringList(15, kinds.m_strFutures),
               "指定价\n市场价\n有条件的指定价\n最有利指定价\n");
  EXPECT_STREQ(kinds.GetFutureMemeGubunStringList(-1, kinds.m_strFutures), "");

  EXPECT_STREQ(kinds.GetCheGyulKind('4', '1', 0), "当日\n全部数量\n充足\n");
  EXPECT_STREQ(kinds.GetCheGyulKind('4', '1', 1), "全部数量\n充足\n");
  EXPECT_STREQ(kinds.GetCheGyulKind('4', '0', 0), "");
  EXPECT_STREQ(kinds.GetCheGyulKind('2', '0', 0), "无条件\nIOC\nFOK\n");
  EXPECT_STREQ(kinds.GetCheGyulString('6', '1', 1, 1), "充足");
  EXPECT_STREQ(kinds.GetCheGyulString('6', '1', 2, 0), "");
  EXPECT_STREQ(kinds.GetCheGyulString('8', '0', 5, 2), "FOK");
  EXPECT_STREQ(kinds.GetCheGyulString('8', '0', 3, 2), "");
  EXPECT_STREQ(kinds.m_strPrice3, "") << "string 60400 is not in the Chinese library";
}

TEST_F(DealpadTest, StockConditionComboGetsThreeTextsAndTheFirstSelected) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 80), &host, 77));
  SetJusikCondition_Combo(host.GetSafeHwnd(), 77);
  ASSERT_EQ(combo.GetCount(), 3);
  CString text;
  combo.GetLBText(0, text);
  EXPECT_STREQ(text, "没有条件");
  combo.GetLBText(2, text);
  EXPECT_STREQ(text, "FOK");
  EXPECT_EQ(combo.GetCurSel(), 0);
  host.DestroyWindow();
}

}  // namespace
