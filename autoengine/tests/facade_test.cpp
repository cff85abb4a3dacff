// The engine facade: loading strategy files, refusing damaged ones, and what hosts read before
// a run.
#include "autoshared/messages.h"
#include "engine_support.h"

namespace facade_tests {

using engine_test::EngineTest;

// Exercises the engine facade from the host's side, mostly without running a strategy. Strategy
// files are written to the scratch folder, handed to Create, and the outcome is read from its
// return value, the messages kept by the test host and the message boxes shown. The refusal tests
// end the facade in an inner scope and then count live cores, so a core left behind by a failed
// load shows up. The reading test loads one strategy with many object kinds and queries it through
// the host calls.
class FacadeTest : public EngineTest {};

TEST_F(FacadeTest, AFileThatIsNotAStrategyIsRefusedQuietlyAndItsFacadeStillEnds) {
  const std::string path = Write("groups", "<Groups/>");
  {
    CWrapSpotCore engine;
    EXPECT_EQ(engine.Create(path.c_str(), &host_, &parent_), 0);
    EXPECT_EQ(engine.IsPaused(), 1);  // the core stays for the destructor
  }
  EXPECT_TRUE(autoengine_test::Boxes::Shown().empty());
  EXPECT_TRUE(host_.messages.empty());
  EXPECT_EQ(autoengine::testing::LiveEngineCores(), 0);
  // A missing file: 0 without a word, no core.
  CWrapSpotCore missing;
  EXPECT_EQ(missing.Create((Folder() + "Spot/none.qssx").c_str(), &host_, &parent_), 0);
  // Unlike the file with a wrong root element, a missing file leaves no core, so IsPaused answers
  // 0 here and 1 there.
  EXPECT_EQ(missing.GetCore(), nullptr);
  EXPECT_EQ(missing.IsPaused(), 0);
  EXPECT_EQ(missing.GetInputVars(), nullptr);
}

TEST_F(FacadeTest, AnUnreadableOrDamagedFileIsRefusedAndReportedToTheHost) {
  // Written as plain bytes instead of through Write, which saves with SaveEncryptXML, so the
  // content is not in the form Create reads.
  autoengine_test::WriteBytes(Path("Spot/plain.qssx"), "<Strategy/>");
  {
    CWrapSpotCore engine;
    EXPECT_EQ(engine.Create((Folder() + "Spot/plain.qssx").c_str(), &host_, &parent_), 0);
  }
  ASSERT_EQ(autoengine_test::Boxes::Shown().size(), 1u);
  EXPECT_EQ(autoengine_test::Boxes::Shown()[0], "不能打开" + Folder() + "Spot/plain.qssx文件.");
  EXPECT_TRUE(host_.Said("plain.qssx: "));
  // An object without its required Name, and one whose number is text: refused, freed, named.
  struct Case {
    const char* object;
    const char* named;
  } cases[] = {
      {"<Object Type=\"3\" ItemName=\"x\"/>", "(Type 3)"},
      {"<Object Name=\"Stock1\" Type=\"3\" PrevDay=\"many\"/>", "\"Stock1\""},
  };
  for (const Case& c : cases) {
    // Cleared so that Said can match only what this case reports.
    host_.messages.clear();
    // A valid account precedes the damaged object, so something has already been built when the
    // load fails and the empty account list below means it was discarded.
    const std::string damaged = Strategy("damaged", std::string("<Object Name=\"Acc\" Type=\"4\"/>") + c.object);
    {
      CWrapSpotCore engine;
      EXPECT_EQ(engine.Create(damaged.c_str(), &host_, &parent_), 0) << c.object;
      CStringArray accounts;
      engine.GetAccounts(accounts);
      EXPECT_EQ(accounts.GetSize(), 0);  // what was built is gone
    }
    EXPECT_TRUE(host_.Said(c.named)) << c.object;
    EXPECT_EQ(autoengine::testing::LiveEngineCores(), 0);
  }
}

TEST_F(FacadeTest, HostsReadTheObjectsAndVariablesOfALoadedStrategy) {
  const std::string path = Strategy(
      "reading",
      "<Object Name=\"S2\" Type=\"3\" ItemName=\"ｂeta\"/><Object Name=\"S1\" Type=\"3\" ItemName=\"alpha\"/>"
      "<Object Name=\"F1\" Type=\"15\" ItemName=\"beta\"/>"
      "<Object Name=\"A1\" Type=\"4\" AccountName=\"Demo one  \" AccountNumber=\"9001\" DisplayAccountNumber=\"90-01\"/>"
      "<Object Name=\"A2\" Type=\"4\" AccountName=\"Other\" AccountNumber=\"9002\" DisplayAccountNumber=\"\"/>"
      "<Object Name=\"V1\" Type=\"2\" InitValue=\"10\" DataType=\"1\" Explane=\"length\"/>"
      "<Object Name=\"O1\" Type=\"1\" GoodsCode=\"IO\"/><Object Name=\"O2\" Type=\"1\" GoodsCode=\"IO\"/>"
      "<Object Name=\"Old\" Type=\"6\"/>");
  CWrapSpotCore engine;
  ASSERT_EQ(engine.Create(path.c_str(), &host_, &parent_), 1) << ::testing::PrintToString(host_.messages);
  EXPECT_EQ(engine.IsPaused(), 1);
  // Sorted, each once, width ignored.
  CStringArray stocks;
  engine.GetStocks(stocks);
  // Three item names give two entries: "ｂeta" and "beta" differ only in character width and count
  // as one. Either spelling may be the one kept, so both are accepted below.
  ASSERT_EQ(stocks.GetSize(), 2);
  EXPECT_EQ(stocks[0], "alpha");
  EXPECT_TRUE(stocks[1] == "beta" || stocks[1] == "ｂeta");
  CStringArray accounts;
  engine.GetAccounts(accounts);
  // A2 has an empty display number and is left out of this text list, but the record list below
  // holds both accounts. The trailing blanks of A1's name are trimmed.
  ASSERT_EQ(accounts.GetSize(), 1);
  EXPECT_EQ(accounts[0], "90-01 Demo one");
  CPtrArray items;
  engine.GetAccounts(items);
  ASSERT_EQ(items.GetSize(), 2);
  EXPECT_EQ(static_cast<SPOT_ACCOUNT_ITEM*>(items[0])->strName, "A1");
  // The record holds a pointer to the account number, hence the extra dereference.
  EXPECT_EQ(*static_cast<SPOT_ACCOUNT_ITEM*>(items[1])->pAccountNumber, "9002");
  CPtrArray* vars = engine.GetInputVars();
  ASSERT_NE(vars, nullptr);
  ASSERT_EQ(vars->GetSize(), 1);
  auto* var = static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(0));
  EXPECT_EQ(var->Name, "V1");
  EXPECT_EQ(var->InitValue, "10");
  EXPECT_EQ(var->DataType, 1);
  EXPECT_EQ(var->Explane, "length");
  // The option interface reaches the first Option object of the code only.
  CStringArray codes;
  engine.GetOptions(codes);
  // Codes are not merged as stock names are: two objects with the same code give two entries.
  ASSERT_EQ(codes.GetSize(), 2);
  EXPECT_EQ(codes[0], "IO");
  CPtrArray goods;
  engine.GetOptions(goods);
  ASSERT_EQ(goods.GetSize(), 2);
  EXPECT_EQ(*static_cast<CString*>(goods[0]), "IO");  // the code is the record's first member
  // Only the address matters here; the checks compare pointers and do not read the value.
  int info = 0;
  engine.SetISpotOptionInfo("io", &info);  // not equal: nothing
  EXPECT_EQ(autoengine::testing::OptionInfoOf(engine, 0), nullptr);
  engine.SetISpotOptionInfo("IO", &info);
  EXPECT_EQ(autoengine::testing::OptionInfoOf(engine, 0), &info);
  EXPECT_EQ(autoengine::testing::OptionInfoOf(engine, 1), nullptr);
  EXPECT_EQ(Eval(engine, "typeof O1 + typeof O2"), "objectobject");
  // A kind without a script object is skipped and named once.
  int named = 0;
  // Each comparison adds 0 or 1, so this counts the messages that name the skipped kind.
  for (const std::string& m : host_.messages) named += m.find("(Type 6)") != std::string::npos;
  EXPECT_EQ(named, 1);
  EXPECT_EQ(Eval(engine, "typeof Old"), "undefined");
  engine.Pause();
  // Pause reaches the host's OnPaused once, even though the engine already reported itself paused
  // after loading.
  EXPECT_EQ(host_.paused, 1);
  engine.Play();
  EXPECT_EQ(engine.IsPaused(), 0);
}

}  // namespace facade_tests
