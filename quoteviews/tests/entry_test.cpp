// The library loaded by name, its exported screen and the code key a host hands it.
#include <cstring>
#include <vector>

#include "qvtest.h"
#include "symbolpick/codeselect.h"

namespace qvtest {
namespace {

class ScriptScreenTest : public QuoteviewsTest {
 protected:
  void SetUp() override {
    QuoteviewsTest::SetUp();
    LoadStandard();
    // The copy the test program is linked with, loaded again by its file as a host does.
    char path[1024] = {};
    ASSERT_GT(::GetModuleFileName(::GetModuleHandle("quoteviews"), path, sizeof path), 0u);
    module_ = ::LoadLibrary(path);
    ASSERT_NE(module_, nullptr);
    create_ = reinterpret_cast<PFN_CREATEDLLSCREEN>(reinterpret_cast<void*>(::GetProcAddress(module_, "CreateDLLScreen")));
    ASSERT_NE(create_, nullptr);
  }
  void TearDown() override {
    QuoteviewsTest::TearDown();
    if (module_) ::FreeLibrary(module_);
  }

  CQuoteviewsScript* Make(const char* name) {
    _IFDLLScreen* screen = create_(&Host(), CRect(0, 0, 1, 1), nullptr, name, CSize(360, 320));
    return dynamic_cast<CQuoteviewsScript*>(screen);
  }

  HMODULE module_ = nullptr;
  PFN_CREATEDLLSCREEN create_ = nullptr;
};

TEST_F(ScriptScreenTest, ExportGivesIndependentWindowsHoldingTheBoard) {
  CQuoteviewsScript* a = Make("first");
  CQuoteviewsScript* b = Make("second");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  char cls[64] = {};
  ::GetClassName(a->GetSafeHwnd(), cls, sizeof cls);
  EXPECT_STREQ(cls, "CQuoteviewsScript");
  EXPECT_EQ(a->GetDlgCtrlID(), 3000);
  EXPECT_EQ(a->GetParent(), &Host());
  CRect rc;
  a->GetClientRect(&rc);
  EXPECT_EQ(rc.Size(), CSize(360, 320));

  COptGreeksGrid* ga = a->GetGreeksGrid();
  COptGreeksGrid* gb = b->GetGreeksGrid();
  ASSERT_NE(ga, nullptr);
  ASSERT_NE(gb, nullptr);
  EXPECT_EQ(ga->GetParent(), a);
  CRect grid;
  ga->GetWindowRect(&grid);
  a->ScreenToClient(&grid);
  EXPECT_EQ(grid, CRect(0, kGreeksTitleHeight, 360, 320)) << "below the title";
  EXPECT_EQ(ga->GetNumberRows(), 13);
  EXPECT_EQ(ga->GetNumberCols(), 4);
  ASSERT_NE(ga->GetQuoteThread(), nullptr);
  ASSERT_NE(ga->GetGreeksThread(), nullptr);
  EXPECT_NE(ga->GetQuoteThread(), gb->GetQuoteThread());
  EXPECT_NE(ga->GetGreeksThread(), gb->GetGreeksThread());

  // One screen shows an option; the other is untouched.
  char key[41];
  std::snprintf(key, sizeof key, "%-9s%-31s", "SHFE", "cu2702C70000");
  a->OnDLLScrnChangeCode(key);
  EXPECT_EQ(ga->GetOption(), Code("cu2702C70000"));
  EXPECT_EQ(gb->GetOption(), nullptr);

  a->OnDLLScrnChangeSize(200, 150, 1.f, 1.f);
  Pump();
  ga->GetWindowRect(&grid);
  EXPECT_EQ(grid.Size(), CSize(200, 150 - kGreeksTitleHeight));
  a->DestroyWindow();
  b->DestroyWindow();
}

TEST_F(ScriptScreenTest, CodeKeyIsReadUpToFortyBytesOrItsEnd) {
  struct Case {
    const char* name;
    std::string key;  // bytes handed over; a NUL is added after them
    const char* shown;  // option on the board afterwards, or nullptr
  } cases[] = {
      {"blank-padded 40 bytes", "SHFE     cu2702C70000                   ", "cu2702C70000"},
      {"short key ended by NUL", "SHFE     cu2702P70000", "cu2702P70000"},
      {"leading blanks in the code part", "SHFE       cu2703C71000                 ", nullptr},
      {"no code part", "SHFE", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQuoteviewsScript* s = Make("screen");
    ASSERT_NE(s, nullptr);
    const size_t before = Frame().RequestsOf(1130).size();
    // The key lives in a block of exactly its length plus the NUL, so a read past it shows.
    std::vector<char> block(c.key.begin(), c.key.end());
    block.push_back('\0');
    EXPECT_EQ(s->OnDLLScrnChangeCode(block.data()), 0);
    EXPECT_EQ(s->GetGreeksGrid()->GetOption(), c.shown ? Code(c.shown) : nullptr);
    EXPECT_EQ(Frame().RequestsOf(1130).size() > before, c.shown != nullptr);
    s->DestroyWindow();
  }
  CQuoteviewsScript* s = Make("screen");
  EXPECT_EQ(s->OnDLLScrnChangeCode(nullptr), 0);
  s->DestroyWindow();
}

// The screen's own choice: a stand-in for the modal dialog records what it was asked.
class CPickingScript : public CQuoteviewsScript {
 public:
  std::vector<CODE_TABLE*> asked;
  CODE_TABLE* answer = nullptr;

 protected:
  CODE_TABLE* PickOption(CODE_TABLE* pCurrent) override {
    asked.push_back(pCurrent);
    return answer;
  }
};

TEST_F(ScriptScreenTest, OpenedWithNoCodeTheScreenShowsTheDefaultOptionUnlessTheHostGaveOne) {
  CQuoteviewsScript* alone = Make("greeks");
  CQuoteviewsScript* linked = Make("greeks");
  ASSERT_NE(alone, nullptr);
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(alone->GetTitleText(), "点击选择期权") << "before any option";
  char key[41];
  std::snprintf(key, sizeof key, "%-9s%-31s", "SHFE", "cu2702P70000");
  linked->OnDLLScrnChangeCode(key);
  Pump();
  CODE_TABLE* opening = CJongCodeSelect::OpeningOptionOfTable();
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(alone->GetGreeksGrid()->GetOption(), opening);
  EXPECT_EQ(std::string(alone->GetTitleText()).rfind(CString(opening->szCode).Trim().GetString(), 0), 0u);
  EXPECT_EQ(linked->GetGreeksGrid()->GetOption(), Code("cu2702P70000")) << "the host's option stays";
  alone->DestroyWindow();
  linked->DestroyWindow();
}

TEST_F(ScriptScreenTest, AClickOnTheTitleChoosesAnOptionUnlessTheScreenFollowsItsHost) {
  struct Case {
    const char* name;
    BOOL follower;
    int y;              // of the click
    const char* answer; // of the dialog
    bool asked;
    const char* shown;  // afterwards
  } cases[] = {
      {"an option chosen", FALSE, 8, "cu2702P70000", true, "cu2702P70000"},
      {"the dialog cancelled", FALSE, 8, nullptr, true, "cu2702C70000"},
      {"a future is refused", FALSE, 8, "cu2702", true, "cu2702C70000"},
      {"a click below the title", FALSE, kGreeksTitleHeight + 2, "cu2702P70000", false, "cu2702C70000"},
      {"a following panel", TRUE, 8, "cu2702P70000", false, "cu2702C70000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* screen = new CPickingScript;
    screen->SetFollower(c.follower);
    ASSERT_NE(screen->CreateDLLScreen(&Host(), CRect(), nullptr, c.follower ? kFollowerScreenName : "greeks",
                                      CSize(360, 320)),
              nullptr);
    char key[41];
    std::snprintf(key, sizeof key, "%-9s%-31s", "SHFE", "cu2702C70000");
    screen->OnDLLScrnChangeCode(key);
    screen->answer = c.answer != nullptr ? Code(c.answer) : nullptr;
    screen->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, c.y));
    ASSERT_EQ(screen->asked.size(), c.asked ? 1u : 0u);
    if (c.asked) EXPECT_EQ(screen->asked[0], Code("cu2702C70000")) << "the dialog starts on the shown option";
    EXPECT_EQ(screen->GetGreeksGrid()->GetOption(), Code(c.shown));
    if (c.follower) EXPECT_EQ(std::string(screen->GetTitleText()).rfind("cu2702C70000", 0), 0u);
    screen->DestroyWindow();
  }
}

TEST_F(ScriptScreenTest, DestroyingTheScreenUnregistersItsSymbols) {
  CQuoteviewsScript* s = Make("screen");
  ASSERT_NE(s, nullptr);
  char key[41];
  std::snprintf(key, sizeof key, "%-9s%-31s", "SHFE", "cu2702C70000");
  s->OnDLLScrnChangeCode(key);
  EXPECT_EQ(Frame().RegisteredCount("cu2702C70000"), 1);
  EXPECT_EQ(Frame().RegisteredCount("cu2702"), 1);
  s->DestroyWindow();
  EXPECT_EQ(Frame().RegisteredCount("cu2702C70000"), 0);
  EXPECT_EQ(Frame().RegisteredCount("cu2702"), 0);
  ASSERT_FALSE(Frame().greeks.empty());
  EXPECT_EQ(Frame().greeks.back().mode == 0 || Frame().greeks.back().removeAll, true);
}

}  // namespace
}  // namespace qvtest
