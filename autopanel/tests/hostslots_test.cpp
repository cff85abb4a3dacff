// The strategy host's own slots: the host interface's table, watch-list groups, account
// checks, keys and registrations, run reports and the strategy's saved settings.
#include <algorithm>
#include <cstring>

#include "autoengine/enginetesting.h"
#include "autoshared/autoshared.h"
#include "hostfixture.h"
#include "tradewatch/trademanager.h"

namespace hostslots_test {

using hostfixture::HostTest;

// The tests drive a real host window and then read what it left with its surroundings: play_ is
// the parent and collects messages and pauses, frame_ records listeners, registrations and
// requests, and screen_ counts pop-up requests. These records add up during a test, so a test
// clears one where earlier entries would blur its count.
class HostSlotsTest : public HostTest {
 protected:
  // The strategy holds one account object and no market data, for tests that need a working host
  // but no symbol of its own.
  std::string Plain() { return Strategy("plain", Account("Acc", "demo01")); }
};

TEST_F(HostSlotsTest, CreationAsksTheTerminalAndDestructionReleasesEverything) {
  auto host = Host(Plain());
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetStrategyName(), "plain");
  EXPECT_EQ(host->GetStyle() & WS_VISIBLE, 0u);
  EXPECT_EQ(host->GetParent(), &play_);
  EXPECT_NE(host->GetCore(), nullptr);
  EXPECT_NE(host->GetUpdateThread(), nullptr);
  EXPECT_EQ(frame_->listenersAdded, 1);
  // The window is destroyed while the host object stays alive in its pointer, so the getters can
  // still be asked afterwards and must answer null.
  host->DestroyWindow();
  EXPECT_EQ(frame_->listenersRemoved, 1);
  EXPECT_EQ(host->GetCore(), nullptr);
  EXPECT_EQ(host->GetUpdateThread(), nullptr);
}

// Each Option object gets an option information window of its own, handed to the engine.
TEST_F(HostSlotsTest, OptionObjectsGetTheirInformationWindows) {
  auto host = Host(Strategy("options", "<Object Name=\"Opt\" Type=\"1\" GoodsName=\"cu\" GoodsCode=\"cu_o\" "
                                       "GoodsUnderlying=\"cu\" GoodsMonthly=\"2701;cu2701\"/>"));
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(host->GetOptionInfoCount(), 1);
  // Information windows are child controls of the host, found by control id; with a single Option
  // object the first id is the one to look up.
  CWnd* info = host->GetDlgItem(autopanel::kOptionInfoFirstId);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetStyle() & WS_VISIBLE, 0u);
  EXPECT_NE(autoengine::testing::OptionInfoOf(*host->GetCore(), 0), nullptr);
  host->DestroyWindow();
  EXPECT_EQ(host->GetOptionInfoCount(), 0);
}

// Two different failures must both end in a null host: a path where no file exists, and a file
// that exists but whose content is no strategy.
TEST_F(HostSlotsTest, AStrategyThatCannotBeLoadedFailsTheCreation) {
  EXPECT_EQ(Host((folder_ / "Spot" / "missing.qssx").string()), nullptr);
  std::filesystem::path broken = folder_ / "Spot" / "broken.qssx";
  FILE* f = std::fopen(broken.string().c_str(), "wb");
  std::fputs("not a strategy", f);
  std::fclose(f);
  EXPECT_EQ(Host(broken.string()), nullptr);
  EXPECT_FALSE(hostfixture::Boxes().empty()) << "the engine tells why it refused the file";
}

// Every slot, with and without the terminal's trade manager; the option quote window is
// not there, so the option slots answer 0.
TEST_F(HostSlotsTest, TheSlotTableAnswersAsTheHostServesIt) {
  CTradeManger manager;
  // Both passes expect the same answers from every slot except GetTradeManager, so the slots below
  // must not depend on a trade manager being there.
  for (bool withManager : {false, true}) {
    SCOPED_TRACE(withManager ? "with a trade manager" : "without a trade manager");
    // Set before the host is created, so creation and all later calls of the pass see the same
    // manager.
    frame_->tradeManager = withManager ? &manager : nullptr;
    auto host = Host(Plain());
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetTradeManager(), withManager ? &manager : nullptr);
    EXPECT_EQ(host->GetOptionSiseWnd(), nullptr);
    CODE_TABLE* cu = Code("cu2701");
    ASSERT_NE(cu, nullptr);
    // The preset text shows that a successful GetItemKey leaves its second argument alone; only
    // the return value carries the key.
    CString name = "untouched";
    // The number at the end of a line is the slot's place in the interface table, as
    // ReservedSlot13 and ReservedSlot17 show. The calls follow that order only roughly.
    EXPECT_EQ(host->GetDisplayCode(cu, nullptr), CCodeTableMan::GetDisplayShorCodeString(cu));           // 5
    // Without a code table entry the key alone must lead to the same display code, and with
    // neither the answer is empty.
    EXPECT_EQ(host->GetDisplayCode(nullptr, Key("cu2701", "SHFE").c_str()), host->GetDisplayCode(cu, nullptr));
    EXPECT_EQ(host->GetDisplayCode(nullptr, nullptr), "");
    EXPECT_EQ(std::string(host->GetItemKey("cu2701", name).GetString()), Key("cu2701", "SHFE"));  // 6
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(host->GetItemKey("zz9999", name), "");
    EXPECT_EQ(host->GetATMCallRecent(1, 2), "");                                                       // 7
    EXPECT_EQ(host->GetATMPutRecent(1, 2), "");                                                        // 8
    EXPECT_EQ(host->GetOptionData("cu2701", 1, 0), 0.0);                                               // 9
    EXPECT_EQ(host->GetOptionDataEx(1, 2, 3, 4), 0.0);                                                 // 10
    EXPECT_EQ(host->GetRiskFreeRate(), 0.0);                                                           // 11
    EXPECT_EQ(host->GetVolatility(), 0.0);                                                             // 12
    EXPECT_EQ(host->ReservedSlot13(1, 2), 0);                                                          // 13
    EXPECT_EQ(host->GetATMCount(1), 0);                                                                // 14
    host->OnPaused();                                                                                  // 15
    // The list must hold something before back() may be read. It is not cleared between the
    // passes, so the test looks at the last entry rather than at the size.
    ASSERT_FALSE(play_.pausedHosts.empty());
    EXPECT_EQ(play_.pausedHosts.back(), host.get());
    EXPECT_EQ(host->GetRecentFutureCode("cu2701"), CCodeTableMan::GetDisplayShortCode(cu));            // 16
    EXPECT_EQ(host->GetRecentFutureCode("nothing"), "");
    EXPECT_EQ(host->ReservedSlot17("x"), "");                                                          // 17
    // This slot answers -1 where its numeric neighbours answer 0, so a caller can't treat all
    // unserved slots alike.
    EXPECT_EQ(host->GetInvestorInfo(1, 2, 3, 4, 5), -1.0);                                             // 18
    EXPECT_EQ(host->GetTickSize(cu, 70000), 10.0);                                                     // 22
    host->RefreshAccount("demo01");                                                                    // 24
    EXPECT_EQ(host->ReqPowerSearch("x"), 0);                                                           // 25
    EXPECT_EQ(host->GetMarketStatus(), 0);                                                             // 26
    EXPECT_EQ(host->GetCodeByExercisePrice(1, 2.0), "");                                               // 28
    EXPECT_EQ(host->GetLimitedTime(1), 0);                                                             // 29
    EXPECT_EQ(host->GetTickValue(cu), 0.0);                                                            // 30
    EXPECT_EQ(host->ConvertDecimalToNBases(1.5, cu), "");                                              // 31
    EXPECT_EQ(host->ConvertNBasesToDecimal("1", cu), 0.0);                                             // 32
    SPOT_GRID_REQ grid{"Grid1", 2, 2, 1, 20};
    ISpotGrid* made = host->CreateGridWnd(&grid);                                                      // 33
    ASSERT_NE(made, nullptr);  // the screen's pop-up grid window
    EXPECT_EQ(made->GetCols(), 2);
    CREATE_WND_REQ chart{"ChartEx1", nullptr};
    EXPECT_EQ(host->CreateChartWnd(&chart), 0);                                                        // 3
    // The chart slot answers 0 and yet reaches the screen: one request from the grid and one from
    // the chart make 2.
    EXPECT_EQ(screen_->nPopupRequests, 2);
    // Back to zero, so that the single request counted after DestroyWindow can come only from the
    // destruction.
    screen_->nPopupRequests = 0;
    EXPECT_EQ(host->GetUnderlyingCode(cu, 1), "");                                                     // 35
    EXPECT_EQ(host->GetPriceInfo(cu, 1), 0.0);                                                         // 36
    host->PrintMessage("hello");                                                                       // 2
    ASSERT_FALSE(play_.hostMessages.empty());
    EXPECT_EQ(play_.hostMessages.back().strText, "hello");
    // The script message carries the strategy's name in front, while the host message above holds
    // the bare text. Both passes print the same line, so index 0 fits in either.
    EXPECT_EQ(play_.scriptMessages[0], "plain - hello");
    host->DestroyWindow();
    // The screen is asked to close the host's pop-up windows.
    EXPECT_EQ(screen_->nPopupRequests, 1);
    screen_->nPopupRequests = 0;
  }
  // The manager is a local of this test, so the frame must not keep its address after the test
  // ends.
  frame_->tradeManager = nullptr;
}

TEST_F(HostSlotsTest, WatchListGroupsAreServedOnlyForKindOne) {
  auto host = Host(Plain());
  ASSERT_NE(host, nullptr);
  CStringArray codes;
  codes.Add("cu2701");
  codes.Add("IF2701");
  // An empty string means success here; a failure answers with a message text instead, as the end
  // of this test shows.
  EXPECT_EQ(host->SendInterests("Mine", &codes, TRUE), "");  // a new group, appended to nothing
  EXPECT_EQ(host->GetItemCountOfInterest(1, "Mine"), 2);
  // A kind other than 1 and an unknown group both count as -1, which keeps them apart from a group
  // that exists but is empty.
  EXPECT_EQ(host->GetItemCountOfInterest(0, "Mine"), -1);
  EXPECT_EQ(host->GetItemCountOfInterest(1, "Nobody"), -1);
  EXPECT_EQ(host->GetItemCodeInInterest(1, "Mine", 1), CCodeTableMan::GetDisplayShortCode(Code("IF2701")));
  // Indexes start at 0, so with two codes 0 and 1 are valid; 2 and -1 lie just outside and give an
  // empty string.
  EXPECT_EQ(host->GetItemCodeInInterest(1, "Mine", 2), "");
  EXPECT_EQ(host->GetItemCodeInInterest(1, "Mine", -1), "");
  CStringArray out;
  // The leftover entry shows that a refused call still empties the caller's array instead of
  // leaving old codes in it.
  out.Add("stale");
  EXPECT_EQ(host->GetItemCodes(0, "Mine", &out), 0);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(host->GetItemCodes(1, "Nobody", &out), 0);
  ASSERT_EQ(host->GetItemCodes(1, "Mine", &out), 1);
  ASSERT_EQ(out.GetSize(), 2);

  // Appending to an existing group adds only the codes not in it, after the old ones.
  CStringArray more;
  more.Add("IF2701");
  more.Add("cu2702");
  EXPECT_EQ(host->SendInterests("Mine", &more, TRUE), "");
  // The array still holds the two codes of the previous call. A result of 3 rather than 5 shows
  // that it is refilled, not added to: two old codes plus two sent, less the IF2701 already held.
  ASSERT_EQ(host->GetItemCodes(1, "Mine", &out), 1);
  ASSERT_EQ(out.GetSize(), 3);
  EXPECT_EQ(out[0], CCodeTableMan::GetDisplayShortCode(Code("cu2701")));
  EXPECT_EQ(out[2], CCodeTableMan::GetDisplayShortCode(Code("cu2702")));

  // Without append the group is replaced by the codes, in their order.
  CStringArray only;
  only.Add("cu2702");
  EXPECT_EQ(host->SendInterests("Mine", &only, FALSE), "");
  EXPECT_EQ(host->GetItemCountOfInterest(1, "Mine"), 1);

  CString failure;
  failure.LoadString(60321);
  // If the resource were missing, the string would stay empty and equal the success answer, so the
  // comparison below would prove nothing.
  EXPECT_FALSE(failure.IsEmpty());
  EXPECT_EQ(host->SendInterests("Mine", nullptr, TRUE), failure);
}

TEST_F(HostSlotsTest, AnAccountIsUsableWhenTheTerminalListsItAndTheTableIsGivenBack) {
  frame_->AddAccount("demo01", "pw");
  frame_->AddAccount("Demo02", "pw");
  auto host = Host(Plain());
  ASSERT_NE(host, nullptr);
  struct {
    // Demo02 is listed in mixed case and asked for in capitals, so the match ignores case. An
    // empty account name is simply not usable.
    const char* account;
    int usable;
  } cases[] = {{"demo01", 1}, {"DEMO02", 1}, {"demo03", 0}, {"", 0}};
  for (const auto& c : cases) {
    // Cleared on each turn, so the size of 1 below counts the releases of this one question,
    // including those answered with 0.
    frame_->accountTableReleases.clear();
    EXPECT_EQ(host->IsAccountUsable(c.account), c.usable) << c.account;
    ASSERT_EQ(frame_->accountTableReleases.size(), 1u) << c.account;
    // The value released must be a real table, not the zero of a lookup that never got one.
    EXPECT_NE(frame_->accountTableReleases[0], 0);
  }
}

TEST_F(HostSlotsTest, RegistrationsKeepDuplicatesSortedAndRemovalTakesOne) {
  auto host = Host(Plain());
  ASSERT_NE(host, nullptr);
  // Dropping whatever was recorded so far lets the fixed indexes below count from the first call
  // of this test.
  frame_->registrations.clear();
  // IF2701 is registered first, yet both cu2701 entries must come out ahead of it: the key list is
  // sorted, while the frame's registrations stay in call order.
  EXPECT_EQ(host->RegisterReal(Code("IF2701"), "IF2701", "CFFEX", 1), 1);
  EXPECT_EQ(host->RegisterReal(Code("cu2701"), "cu2701", "SHFE", 1), 1);
  EXPECT_EQ(host->RegisterReal(Code("cu2701"), "cu2701", "SHFE", 1), 1);
  ASSERT_EQ(host->GetRealKeys().GetSize(), 3);
  // In the system's collation order, the duplicate beside the first.
  for (INT_PTR i = 1; i < 3; ++i) EXPECT_LE(::lstrcmpA(host->GetRealKeys()[i - 1], host->GetRealKeys()[i]), 0);
  EXPECT_EQ(host->GetRealKeys()[0], host->GetRealKeys()[1]);
  // A stored key is the symbol's key with one more character, "0". RemoveRealData is given the
  // bare key and must still find it.
  EXPECT_EQ(std::string(host->GetRealKeys()[0].GetString()), Key("cu2701", "SHFE") + "0");
  ASSERT_EQ(frame_->registrations.size(), 3u);
  EXPECT_EQ(frame_->registrations[1].mode, 1);
  EXPECT_EQ(frame_->registrations[1].code, "cu2701");
  EXPECT_EQ(frame_->registrations[1].exchange, "SHFE");

  // One of the two equal keys goes, so three become two, and the frame gets one request of mode 0
  // although a registration of the same symbol remains.
  host->RemoveRealData(Key("cu2701", "SHFE").c_str());
  EXPECT_EQ(host->GetRealKeys().GetSize(), 2);
  ASSERT_EQ(frame_->registrations.size(), 4u);
  EXPECT_EQ(frame_->registrations[3].mode, 0);
  // A key that is not in the list sends nothing to the frame, so the count stays at 4.
  host->RemoveRealData(Key("zz", "SHFE").c_str());
  EXPECT_EQ(frame_->registrations.size(), 4u);

  // Unknown symbols and symbols of market 'G' are never registered.
  EXPECT_EQ(host->RegisterReal(nullptr, "zz9999", "SHFE", 1), 0);
  CODE_TABLE* cu = Code("cu2702");
  // The symbol's entry is changed in place, so its kind is kept here and put back after the check
  // for later users of the entry.
  const char kind = cu->cInstKind;
  cu->cInstKind = 'G';
  EXPECT_EQ(host->RegisterReal(cu, "cu2702", "SHFE", 1), 0);
  cu->cInstKind = kind;
  EXPECT_EQ(frame_->registrations.size(), 4u);
  EXPECT_EQ(host->GetRealKeys().GetSize(), 2);
}

// The run report's body: user, window, file time, running flag, text length and text.
TEST_F(HostSlotsTest, RunReportsGoOutOnEnteringAndLeavingAutomaticOrders) {
  const std::string path = Strategy("reported", Account("Acc", "demo01") + MarketData("MD", "cu2701", "SHFE"));
  auto host = Host(path);
  ASSERT_NE(host, nullptr);
  // Filters all requests recorded so far anew on each call and returns copies of the bodies, so a
  // body taken earlier stays valid when more requests arrive.
  auto reports = [&] {
    std::vector<std::string> bodies;
    for (const auto& r : frame_->requests)
      if (r.tr == 4703) bodies.push_back(r.body);
    return bodies;
  };
  host->SetApplyMode(2);
  // Setting the same mode again must not report again: only the change into mode 2 counts, so one
  // report is expected.
  host->SetApplyMode(2);
  ASSERT_EQ(reports().size(), 1u);
  const std::string body = reports()[0];
  EXPECT_EQ(body.substr(0, 15), std::string("demo01") + std::string(9, ' '));
  int32_t window = 0;
  // The window handle lies in the body as four binary bytes at offset 15, which is not aligned,
  // hence the copy. A 64-bit handle is cut to its low 32 bits, and the expected value is cut the
  // same way.
  std::memcpy(&window, body.data() + 15, 4);
  EXPECT_EQ(window, static_cast<int32_t>(reinterpret_cast<intptr_t>(host->GetSafeHwnd())));
  // The time begins at 19, after 15 bytes of user and 4 of window. Four year digits put the first
  // slash at 23, and the 19 characters of date and time end just before the running flag at 38.
  EXPECT_EQ(body[23], '/');
  EXPECT_EQ(body[26], '/');
  EXPECT_EQ(body[29], ' ');
  EXPECT_EQ(body[32], ':');
  EXPECT_EQ(body[38], '1');
  // One string resource holds both headings; ConvertStringTable picks the one for accounts with 0
  // and the one for symbols with 1.
  CString headings;
  headings.LoadString(60979);
  CStringArray accounts, stocks;
  host->GetAccounts(accounts);
  host->GetStocks(stocks);
  ASSERT_EQ(accounts.GetSize(), 1);
  ASSERT_EQ(stocks.GetSize(), 1);
  const std::string text = std::string(ConvertStringTable(headings, 0).GetString()) + " : \n" +
                           accounts[0].GetString() + "\n\n" + ConvertStringTable(headings, 1).GetString() + " : \n" +
                           stocks[0].GetString() + "\n";
  // Eight digits and the closing zero. A text of 42 characters, for example, is announced as
  // 00000042.
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08zu", text.size());
  EXPECT_EQ(body.substr(39, 8), digits);
  EXPECT_EQ(body.substr(47), text);
  // This refers into the request list, so it is read before the next mode change, which adds a
  // request and may move the elements.
  const auto& head = frame_->requests.back().head;
  EXPECT_EQ(head.nReserved, 1);
  EXPECT_EQ(std::string(head.szFlags, 4), "NN0N");

  host->SetApplyMode(0);
  ASSERT_EQ(reports().size(), 2u);
  EXPECT_EQ(reports()[1][38], '0');
  // Going from 0 to 1 neither enters nor leaves mode 2, so no third report follows.
  host->SetApplyMode(1);
  EXPECT_EQ(reports().size(), 2u);
}

TEST_F(HostSlotsTest, ARunReportWithoutAccountsAndSymbolsCarriesAnEmptyText) {
  auto host = Host(Strategy("bare", ""));
  ASSERT_NE(host, nullptr);
  host->SetApplyMode(2);
  host->DestroyWindow();  // destruction in mode 2 reports the end
  std::vector<std::string> bodies;
  for (const auto& r : frame_->requests)
    if (r.tr == 4703) bodies.push_back(r.body);
  ASSERT_EQ(bodies.size(), 2u);
  for (const std::string& b : bodies) {
    // The fixed part alone is 15 + 4 + 19 + 1 + 8 = 47 bytes. With no accounts and no symbols the
    // headings are left out too, not just their lines.
    EXPECT_EQ(b.size(), 47u);
    EXPECT_EQ(b.substr(39, 8), "00000000");
  }
  EXPECT_EQ(bodies[1][38], '0');
}

// Settings round trip, with the counter rules: every saved element must match.
TEST_F(HostSlotsTest, SettingsRoundTripAndRefuseWhatNoLongerMatches) {
  const std::string objects = Account("Acc", "demo01") +
                              "<Object Name=\"Len\" Type=\"2\" InitValue=\"5\" DataType=\"1\" Explane=\"length\"/>";
  auto source = Host(Strategy("saved", objects));
  ASSERT_NE(source, nullptr);
  CPtrArray* vars = source->GetInputVars();
  ASSERT_NE(vars, nullptr);
  ASSERT_EQ(vars->GetSize(), 1);
  // The array hands out the strategy's own items, so writing to one changes what is saved later.
  // The file says 5; the 9 can reach the target only through the saved settings.
  static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(0))->InitValue = "9";
  CPtrArray accounts;
  source->GetAccounts(accounts);
  ASSERT_EQ(accounts.GetSize(), 1);
  *static_cast<SPOT_ACCOUNT_ITEM*>(accounts[0])->pAccountNumber = "demo02";

  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  IXMLDOMElementPtr root = document->createElement("Spot");
  document->appendChild(root);
  source->SaveStrategySettings(document, root);

  // The target has the same objects under another strategy name, so settings are matched by
  // objects and not by the strategy they came from.
  auto target = Host(Strategy("saved2", objects));
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->LoadStrategySettings(document, root), 1);
  EXPECT_EQ(static_cast<SPOT_INPUTVAR_ITEM*>(target->GetInputVars()->GetAt(0))->InitValue, "9");
  CPtrArray loaded;
  target->GetAccounts(loaded);
  EXPECT_EQ(*static_cast<SPOT_ACCOUNT_ITEM*>(loaded[0])->pAccountNumber, "demo02");

  // A strategy without the input variable, or with another account object, refuses them.
  auto noVars = Host(Strategy("novars", Account("Acc", "demo01")));
  ASSERT_NE(noVars, nullptr);
  // The account matches here, but the saved Len has no counterpart, and one unmatched element is
  // enough to refuse the whole set.
  EXPECT_EQ(noVars->LoadStrategySettings(document, root), 0);
  auto otherAccount = Host(Strategy("other", Account("Other", "demo01") +
                                                 "<Object Name=\"Len\" Type=\"2\" InitValue=\"5\" DataType=\"1\"/>"));
  ASSERT_NE(otherAccount, nullptr);
  EXPECT_EQ(otherAccount->LoadStrategySettings(document, root), 0);
  // Nothing saved matches anything.
  IXMLDOMElementPtr empty = document->createElement("Empty");
  // With nothing saved there is nothing to mismatch, so the same host that refused the full
  // settings accepts an empty element.
  EXPECT_EQ(noVars->LoadStrategySettings(document, empty), 1);
}

}  // namespace hostslots_test
