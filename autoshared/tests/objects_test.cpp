#include "support.h"

namespace objects_test {

using namespace autoshared;
using autoshared_test::AutosharedTest;
using autoshared_test::Boxes;

class ObjectsTest : public AutosharedTest {
 protected:
  void SetUp() override {
    AutosharedTest::SetUp();
    SetLangID(kSpotLangChinese);
    document_ = Parse("<Objects/>");
  }
  IXMLDOMElementPtr Save(CBaseObject& object) { return object.SaveObject(document_, document_->GetdocumentElement()); }
  // The element's attribute names in order and their values.
  static std::string Attributes(const IXMLDOMElementPtr& e) {
    std::string out;
    IXMLDOMNamedNodeMapPtr map = e->Getattributes();
    LONG n = 0;
    map->get_length(&n);
    for (LONG i = 0; i < n; ++i) {
      IXMLDOMNodePtr a = map->Getitem(i);
      out += std::string(static_cast<const char*>(a->GetnodeName())) + "=" + static_cast<const char*>(_bstr_t(a->GetnodeValue())) + ";";
    }
    return out;
  }
  IXMLDOMDocument2Ptr document_;
};

TEST_F(ObjectsTest, TheFactoryMakesEveryKindWithItsClassName) {
  const char* names[] = {"Main", "Option", "InputVar", "MarketData", "Account", nullptr, nullptr, "Chart", "ChartEx",
                         "Reference", "Library", "DataBase", "Excel", "DDE", "Grid", "MarketDataFX", nullptr};
  for (int kind = -1; kind <= 16; ++kind) {
    CBaseObject* object = CBaseObject::CreateObject(kind);
    const char* name = kind >= 0 ? names[kind] : nullptr;
    if (name == nullptr) {
      EXPECT_EQ(object, nullptr) << kind;
      continue;
    }
    ASSERT_NE(object, nullptr) << kind;
    EXPECT_EQ(object->GetClassName(), name);
    EXPECT_EQ(object->GetObjectID(), kind);
    EXPECT_TRUE(object->GetObjectName().IsEmpty());
    delete object;
  }
}

TEST_F(ObjectsTest, AnEmptyNameShowsMessageZeroAndWritesNothing) {
  CBaseDataBase db("DataBase");
  db.SetObjectID(11);
  EXPECT_EQ(Save(db), nullptr);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], GetSpotMsg(0));
  EXPECT_EQ(document_->GetdocumentElement()->GetfirstChild(), nullptr);
  db.SetObjectName("DB1");
  db.SetDSN("TradeDB");
  IXMLDOMElementPtr e = Save(db);
  EXPECT_EQ(Attributes(e), "Name=DB1;Type=11;FilePath=TradeDB;");
  CBaseDataBase back("DataBase");
  back.LoadObject(e);
  EXPECT_EQ(back.GetDSN(), "TradeDB");
  // The stored number wins; a missing Type fails.
  CBaseStock stock("MarketData");
  stock.LoadObject(Parse("<Object Name=\"S\" Type=\"3\"/>")->GetdocumentElement());
  EXPECT_EQ(stock.GetObjectID(), 3);
  CBaseGrid grid("Grid");
  EXPECT_THROW(grid.LoadObject(Parse("<Object Name=\"G\"/>")->GetdocumentElement()), _com_error);
}

TEST_F(ObjectsTest, SmallObjectsRoundTripInTheirAttributeOrder) {
  CBaseAccount account("Account");
  account.SetObjectName("Acc");
  account.SetObjectID(4);
  account.SetAccountName("n");
  account.SetAccountNumber("1");
  account.SetDisplayAccountNumber("1-");
  account.SetBrokerID("9");
  EXPECT_EQ(Attributes(Save(account)), "Name=Acc;Type=4;AccountName=n;AccountNumber=1;DisplayAccountNumber=1-;BrokerID=9;");
  CBaseDDE dde("DDE");
  dde.SetObjectName("D");
  dde.SetObjectID(13);
  dde.SetService("svc");
  dde.SetTopic("tp");
  dde.SetItem(0, "a");
  dde.SetItem(1, "b");
  EXPECT_EQ(Attributes(Save(dde)),
            "Name=D;Type=13;Service=svc;Topic=tp;Item0=a;Item1=b;Item2=;Item3=;Item4=;Item5=;Item6=;Item7=;Item8=;Item9=;");
  EXPECT_THROW(dde.SetItem(10, "x"), CException*);
  CBaseGrid grid("Grid");
  EXPECT_EQ(grid.GetCols() * 1000 + grid.GetRows() * 100 + grid.GetTopHeaders() * 10, 5510);
  EXPECT_EQ(grid.GetDefHeight(), 20);
  grid.LoadObject(Parse("<Object Name=\"G\" Type=\"14\"/>")->GetdocumentElement());
  EXPECT_EQ(grid.GetCols() + grid.GetRows() + grid.GetTopHeaders(), 0);
  EXPECT_EQ(grid.GetDefHeight(), 20);
  EXPECT_EQ(grid.CheckProperty(), 0);
  CBaseExcel excel("Excel");
  excel.SetObjectName("X");
  excel.SetFilePath("a.xls");
  excel.SetNewProcess(1);
  EXPECT_EQ(Attributes(Save(excel)), "Name=X;Type=-1;FilePath=a.xls;NewProcess=1;");
  CBaseInputVar var("InputVar");
  var.SetObjectName("V");
  var.SetInitValue("3");
  var.SetDataType(1);
  var.SetExplane("e");
  IXMLDOMElementPtr ve = Save(var);
  EXPECT_EQ(Attributes(ve), "Name=V;Type=-1;InitValue=3;DataType=1;Explane=e;");
  CBaseInputVar varBack("InputVar");
  varBack.LoadObject(ve);
  EXPECT_EQ(varBack.GetDataType(), 1);
  CBaseMainAPI main("Main");
  main.SetObjectDefName(7);
  EXPECT_EQ(main.GetObjectName(), "Main");
  // Library: an empty path shows message 41 and returns no element.
  Boxes::Shown().clear();
  CBaseLibrary library("Library");
  library.SetObjectName("L");
  EXPECT_EQ(Save(library), nullptr);
  ASSERT_EQ(Boxes::Shown().size(), 1u);
  EXPECT_EQ(Boxes::Shown()[0], GetSpotMsg(41));
}

TEST_F(ObjectsTest, CheckPropertyRulesAndTheirMessages) {
  CBaseAccount account("Account");
  CBaseChart chart("Chart");
  CBaseDataBase db("DataBase");
  CBaseExcel excel("Excel");
  CBaseInputVar var("InputVar");
  CBaseLibrary library("Library");
  CBaseReferenceData reference("Reference");
  CBaseStock stock("MarketData");
  struct Case {
    CBaseObject* object;
    int result;
    int message;  // -1: none
  };
  const Case cases[] = {{&account, 1, -1}, {&chart, 0, 11}, {&db, 0, 40}, {&excel, 0, 42},
                        {&var, 0, 7},      {&library, 0, 41}, {&reference, 0, -1}, {&stock, 0, 2}};
  for (const Case& c : cases) {
    Boxes::Shown().clear();
    EXPECT_EQ(c.object->CheckProperty(), c.result) << c.object->GetClassName().GetString();
    if (c.message < 0)
      EXPECT_TRUE(Boxes::Shown().empty());
    else
      EXPECT_EQ(Boxes::Shown(), std::vector<std::string>{GetSpotMsg(c.message)}) << c.object->GetClassName().GetString();
  }
  stock.SetItemCode("m2703");
  stock.SetPrevDay(1);
  Boxes::Shown().clear();
  EXPECT_EQ(stock.CheckProperty(), 0);
  EXPECT_EQ(Boxes::Shown(), std::vector<std::string>{GetSpotMsg(3)});
  stock.SetPrevDay(0);
  EXPECT_EQ(stock.CheckProperty(), 1);
  CBaseFX fx("MarketDataFX");
  fx.SetItemCode("EURUSD");
  fx.SetPrevMonth(1);
  fx.SetPrevMonthCount(-1);
  Boxes::Shown().clear();
  EXPECT_EQ(fx.CheckProperty(), 0);
  EXPECT_EQ(Boxes::Shown(), std::vector<std::string>{GetSpotMsg(5)});
  CBaseStock other("MarketData");
  other.SetItemCode("M2703");
  EXPECT_EQ(stock.Compare(&other), 0);
  other.SetItemCode("m2703");
  EXPECT_EQ(stock.Compare(&other), 1);
  CBaseStock copy(stock);
  EXPECT_EQ(copy.GetItemCode(), "m2703");
  EXPECT_EQ(copy.GetClassName(), "MarketData");
  CBaseStock bare("MarketData");
  bare.LoadObject(Parse("<Object Name=\"S\" Type=\"3\" FullCode=\"c\"/>")->GetdocumentElement());
  EXPECT_EQ(bare.IsPrevDay() + bare.GetPrevDayCount() + bare.IsInvestorDay(), 0);
  EXPECT_THROW(bare.LoadObject(Parse("<Object Name=\"S\" Type=\"3\" PrevDay=\"x\"/>")->GetdocumentElement()), _com_error);
}

// Each market kind writes its attributes in its own order, its own text after the symbol, and
// reads every one of them back.
TEST_F(ObjectsTest, MarketDataKindsSaveAndLoadTheirAttributesInOrder) {
  CBaseStock stock("MarketData");
  stock.SetObjectName("S");
  stock.SetObjectID(3);
  stock.SetItemCode("m2703");
  stock.SetItemName("豆粕");
  stock.SetShortCode("m");
  stock.SetExchangeCode("DCE");
  stock.SetPrevDay(1);
  stock.SetPrevDayCount(20);
  stock.SetPrevWeek(1);
  stock.SetPrevWeekCount(4);
  stock.SetPrevMonth(1);
  stock.SetPrevMonthCount(2);
  stock.SetInvestorDay(1);
  stock.SetInvestorDayCount(5);
  IXMLDOMElementPtr se = Save(stock);
  ASSERT_NE(se, nullptr);
  EXPECT_EQ(Attributes(se),
            "Name=S;Type=3;FullCode=m2703;ItemName=豆粕;ShortCode=m;ExchangeCode=DCE;PrevDay=1;PrevDayCount=20;"
            "PrevWeek=1;PrevWeekCount=4;PrevMonth=1;PrevMonthCount=2;InvestorDay=1;InvestorDayCount=5;");
  CBaseStock stockBack("MarketData");
  stockBack.LoadObject(se);
  EXPECT_EQ(Attributes(Save(stockBack)), Attributes(se));

  CBaseFX fx("MarketDataFX");
  fx.SetObjectName("F");
  fx.SetObjectID(15);
  fx.SetItemCode("EURUSD");
  fx.SetItemName("欧元");
  fx.SetShortCode("EU");
  fx.SetFDM("FX1");
  fx.SetPrevDay(1);
  fx.SetPrevDayCount(3);
  fx.SetPrevMonthCount(7);
  IXMLDOMElementPtr fe = Save(fx);
  ASSERT_NE(fe, nullptr);
  EXPECT_EQ(Attributes(fe),
            "Name=F;Type=15;FullCode=EURUSD;ItemName=欧元;ShortCode=EU;FDM=FX1;PrevDay=1;PrevDayCount=3;PrevWeek=0;"
            "PrevWeekCount=0;PrevMonth=0;PrevMonthCount=7;");
  CBaseFX fxBack("MarketDataFX");
  fxBack.LoadObject(fe);
  EXPECT_EQ(fxBack.GetFDM(), "FX1");
  EXPECT_EQ(fxBack.GetPrevMonthCount(), 7);
  EXPECT_EQ(Attributes(Save(fxBack)), Attributes(fe));

  // Emptying the requests keeps the exchange and the FDM, and the investor days go too.
  stockBack.ClearRequests();
  fxBack.ClearRequests();
  EXPECT_TRUE(stockBack.GetItemCode().IsEmpty() && fxBack.GetItemCode().IsEmpty());
  EXPECT_EQ(stockBack.IsInvestorDay() + stockBack.GetInvestorDayCount() + stockBack.GetPrevDayCount(), 0);
  EXPECT_EQ(fxBack.GetPrevMonthCount(), 0);
  EXPECT_EQ(stockBack.GetExchagneCode(), "DCE");
  EXPECT_EQ(fxBack.GetFDM(), "FX1");
}

REFERENCE_INFO* Reference(const char* code, int kind = 2, int period = 5) {
  auto* r = new REFERENCE_INFO;
  r->bUse = 1;
  r->strItemCode = code;
  r->nKind = kind;
  r->nPeriod = period;
  return r;
}

TEST_F(ObjectsTest, ChartExWritesItsFormAndReadsWithItsDefaults) {
  CBaseChartEx chart("ChartEx");
  chart.SetObjectName("CE");
  chart.SetObjectID(8);
  chart.SetItemCode("m2703");
  IXMLDOMElementPtr e = Save(chart);
  EXPECT_EQ(Xml(e), "<Object Name=\"CE\" Type=\"8\" FullCode=\"m2703\" ItemName=\"\" ReqCount=\"300\" Period=\"5\" Kind=\"2\" "
                    "ReqCountType=\"0\" ModifiedStock=\"0\" Gap=\"0\"><Reference/><Indicator/></Object>");
  for (int i = 0; i < 12; ++i) chart.GetRefDataArray()->Add(Reference("c"));
  EXPECT_EQ(Save(chart)->selectNodes("Reference/ReferenceInfo")->Getlength(), 10);
  static_cast<REFERENCE_INFO*>(chart.GetRefDataArray()->GetAt(1))->strItemCode.Empty();
  EXPECT_EQ(Save(chart)->selectNodes("Reference/ReferenceInfo")->Getlength(), 1);

  // A system and its reading defaults.
  CBaseChartEx loaded("ChartEx");
  loaded.LoadObject(Parse("<Object Name=\"C\" Type=\"8\"><System Name=\"SysA\" Use=\"1\"><VarInfo><Var Name=\"n\" Value=\"3\"/>"
                          "</VarInfo><CostInfo/><Stop><StopLoss/><StopTrailing/><StopProfitTarget/><Inactivity/><EndOfDay/>"
                          "</Stop></System><Reference><!-- c --><Any FullCode=\"x\"/></Reference><Indicator>"
                          "<IndicatorInfo Name=\"MA\"><V Name=\"p\" Value=\"5\"/></IndicatorInfo></Indicator></Object>")
                        ->GetdocumentElement());
  EXPECT_EQ(loaded.GetPyamiding(), -1);
  EXPECT_EQ(loaded.GetMaxOpenEntries(), -1);
  EXPECT_EQ(loaded.GetContracts(), 0);
  EXPECT_EQ(loaded.GetSystemVarArray()->GetSize(), 1);
  ASSERT_EQ(loaded.GetRefDataArray()->GetSize(), 1);
  EXPECT_EQ(static_cast<REFERENCE_INFO*>(loaded.GetRefDataArray()->GetAt(0))->bUse, 1);
  ASSERT_EQ(loaded.GetIndicatorArray()->GetSize(), 1);
  EXPECT_EQ(static_cast<INDICATOR_INFO*>(loaded.GetIndicatorArray()->GetAt(0))->arVars.GetSize(), 1);
  // Without System the constructor's trade settings stay; a nameless System reads Use and Kind only.
  CBaseChartEx plain("ChartEx");
  plain.LoadObject(Parse("<Object Name=\"C\" Type=\"8\"><System Name=\"\" Use=\"1\" Kind=\"4\"/><Reference/><Indicator/></Object>")
                       ->GetdocumentElement());
  EXPECT_DOUBLE_EQ(plain.GetCapital(), 100000000.0);
  EXPECT_EQ(plain.GetMaxOpenEntries(), 20);
  EXPECT_EQ(plain.IsUseSystem() * 10 + plain.GetSystemKind(), 14);
  CBaseChartEx missing("ChartEx");
  EXPECT_THROW(missing.LoadObject(Parse("<Object Name=\"C\" Type=\"8\"/>")->GetdocumentElement()), _com_error);
}

// Every number of the system block, the series of the chart and of a reference are written
// in their places and read back to the same form.
TEST_F(ObjectsTest, ChartExWritesEverySystemNumberAndReadsItBack) {
  CBaseChartEx chart("ChartEx");
  chart.SetObjectName("CE");
  chart.SetObjectID(8);
  chart.SetItemCode("m2703");
  chart.SetItemName("M");
  chart.SetModifiedStock(1);
  chart.SetGap(1);
  chart.SetSystemName("Sys");
  chart.SetUseSystem(1);
  chart.SetSystemKind(3);
  CHARTEX_SYSTEM_BLOCK& s = *chart.GetSystemBlock();
  int n = 0;
  for (int* p : {&s.nPyramiding, &s.nMaxOpenEntries, &s.nMaxOpenContracts, &s.nContractsFlag, &s.nContracts,
                 &s.nUnitContracts, &s.cost.nCommissionMethod, &s.cost.nSlippageMethod, &s.cost.nMinCommissionFlag,
                 &s.nStopTiming, &s.nStopTimingEndOfDay, &s.stopLoss.nFlag, &s.stopLoss.nMethod, &s.stopLoss.nColor,
                 &s.stopTrailing.nFlag, &s.stopTrailing.nMethod, &s.stopTrailing.nTrailingMethod, &s.stopTrailing.nColor,
                 &s.stopProfitTarget.nFlag, &s.stopProfitTarget.nMethod, &s.stopProfitTarget.nColor,
                 &s.stopInactivity.nFlag, &s.stopInactivity.nMethod, &s.stopInactivity.nPeriod, &s.stopInactivity.nColor,
                 &s.stopEndOfDay.nFlag, &s.stopEndOfDay.nTime, &s.stopEndOfDay.nColor})
    *p = ++n;
  for (double* p : {&s.dCapital, &s.cost.dEnterCommission, &s.cost.dExitCommission, &s.cost.dEnterSlippage,
                    &s.cost.dExitSlippage, &s.cost.dMinCommission, &s.stopLoss.dMaxLoss, &s.stopTrailing.dProfitRisk,
                    &s.stopTrailing.dFloor, &s.stopProfitTarget.dProfitTarget, &s.stopInactivity.dMinChange})
    *p = ++n + 0.5;
  auto* ref = new REFERENCE_INFO;
  ref->bUse = 1;
  ref->strItemCode = "c2703";
  ref->strItemName = "C";
  ref->nReqCount = 100;
  ref->nPeriod = 3;
  ref->nKind = 1;
  ref->nReqCountType = 1;
  ref->bModifiedStock = 1;
  ref->bGap = 1;
  chart.GetRefDataArray()->Add(ref);
  const std::string xml = Xml(Save(chart));
  EXPECT_EQ(xml,
            "<Object Name=\"CE\" Type=\"8\" FullCode=\"m2703\" ItemName=\"M\" ReqCount=\"300\" Period=\"5\" Kind=\"2\" "
            "ReqCountType=\"0\" ModifiedStock=\"1\" Gap=\"1\"><System Use=\"1\" Name=\"Sys\" Kind=\"3\" Pymiding=\"1\" "
            "MaxOpenentries=\"2\" MaxOpenContracts=\"3\" ContractsFlag=\"4\" Contracts=\"5\" Capital=\"29.5\" "
            "UnitContracts=\"6\"><VarInfo/><CostInfo EnterCommission=\"30.5\" ExitCommission=\"31.5\" "
            "EnterSlippage=\"32.5\" ExitSlippage=\"33.5\" CommissionMethod=\"7\" SplippageMethod=\"8\" "
            "MinCommissionFlag=\"9\" MinCommission=\"34.5\"/><Stop StopTimeing=\"10\" StopEndOfDay=\"11\">"
            "<StopLoss Flag=\"12\" Method=\"13\" StopLossMaxLoss=\"35.5\" Color=\"14\"/><StopTrailing Flag=\"15\" "
            "Method=\"16\" TrailingMethod=\"17\" ProfitRisk=\"36.5\" Floor=\"37.5\" Color=\"18\"/>"
            "<StopProfitTarget Flag=\"19\" Method=\"20\" ProfitTarget=\"38.5\" Color=\"21\"/><Inactivity Flag=\"22\" "
            "Method=\"23\" Period=\"24\" MinChange=\"39.5\" Color=\"25\"/><EndOfDay Flag=\"26\" Time=\"27\" "
            "Color=\"28\"/></Stop></System><Reference><ReferenceInfo FullCode=\"c2703\" ItemName=\"C\" "
            "ReqCount=\"100\" Period=\"3\" Kind=\"1\" ReqCountType=\"1\" ModifiedStock=\"1\" Gap=\"1\"/></Reference>"
            "<Indicator/></Object>");
  CBaseChartEx loaded("ChartEx");
  loaded.LoadObject(Parse(xml.c_str())->GetdocumentElement());
  EXPECT_EQ(Xml(Save(loaded)), xml);
}

TEST_F(ObjectsTest, ChartExChecksPeriodsTicksAndTheInactivityExit) {
  struct Case {
    int kind, period;
    std::vector<std::pair<int, int>> references;
    int inactivityFlag, inactivityPeriod;
    std::string message;
  };
  auto m48 = [](int data, int upper) {
    CString t;
    t.Format(GetSpotMsg(48), data, 1, upper);
    return std::string(t.GetString());
  };
  CString m52;
  m52.Format(GetSpotMsg(52), 1, 150);
  const Case cases[] = {
      {0, 5, {{2, 5}}, 0, 0, GetSpotMsg(37)},
      {0, 10, {{0, 5}}, 0, 0, GetSpotMsg(37)},
      {2, 500, {}, 0, 0, m48(1, 400)},
      {2, 5, {{1, 61}}, 0, 0, m48(2, 60)},
      {2, 5, {}, 1, 0, m52.GetString()},
      {2, 5, {}, 1, 151, m52.GetString()},
      {2, 5, {}, 0, 151, ""},
  };
  for (const Case& c : cases) {
    CBaseChartEx chart("ChartEx");
    chart.SetItemCode("m2703");
    chart.SetKind(c.kind);
    chart.SetPeriod(c.period);
    for (auto [kind, period] : c.references) chart.GetRefDataArray()->Add(Reference("r", kind, period));
    chart.GetStopInactivity()->nFlag = c.inactivityFlag;
    chart.GetStopInactivity()->nPeriod = c.inactivityPeriod;
    Boxes::Shown().clear();
    EXPECT_EQ(chart.CheckProperty(), c.message.empty() ? 1 : 0) << c.message;
    if (!c.message.empty()) EXPECT_EQ(Boxes::Shown(), std::vector<std::string>{c.message});
  }
}

TEST_F(ObjectsTest, TheMonthListKeepsItsFormAndABadCountIsBounded) {
  CBaseOptionData option("Option");
  struct Case {
    const char* text;
    int size;
    const char* whole;
  };
  const Case cases[] = {
      {"2|202703;m2703|202705;m2705|", 2, "2|202703;m2703|202705;m2705|"},
      {"", 0, "0|"},
      {"3|a;b|", 2, "2|a;b||"},  // more than the text's bars: cut to their number
      {"-4|a|", 0, "0|"},
      {"999999999|x|", 2, "2|x||"},
      {"2|a|b", 2, "2|a|b|"},  // the symbol master's default list has no last bar
  };
  for (const Case& c : cases) {
    option.SetMonthly(c.text);
    EXPECT_EQ(option.GetOptionGoods()->arMonthly.GetSize(), c.size) << c.text;
    EXPECT_EQ(option.GetMonthly(), c.whole) << c.text;
  }
  option.SetMonthly("2|202703;m2703|202705;m2705|");
  EXPECT_EQ(option.GetUnderlying(1), "m2705");
  EXPECT_EQ(option.GetMonthly(5), "");
  option.SetMonthly(5, "x");
  EXPECT_EQ(option.GetMonthly(), "2|202703;m2703|202705;m2705|");
  option.SetCode("m");
  option.SetName("");
  EXPECT_EQ(option.CheckProperty(), 0);
  option.LoadObject(Parse("<Object Name=\"O\" Type=\"1\" GoodsCode=\"m\"/>")->GetdocumentElement());
  EXPECT_EQ(option.GetOptionGoods()->arMonthly.GetSize(), 0);
}

}  // namespace objects_test
