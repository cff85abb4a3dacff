// The drop-down text button's menu: the sub-menu of the resource opened under the button,
// the owner's check mark, the fourth item left out, the choice sent to the owner.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/testing/display.h"
#include "widgetplus/buttons.h"
#include "mainframe_fixture.h"
#include "dialogbundle.h"

namespace {

constexpr UINT kMenu = 7810, kPrice = 1;  // the price sub-menu is the second
constexpr UINT kLast = 7811, kOpposite = 7812, kQueue = 7813, kLimitDown = 7815;

// Owner: answers the check question, runs a script inside the menu loop, records the
// commands it is sent.
class COwner : public CWnd {
 public:
  LRESULT checkAnswer = -1;
  int checkQuestions = 0;
  std::function<void()> script;
  std::vector<std::pair<WPARAM, LPARAM>> commands;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_TIV_QUERY_DROPDOWN_CHECK:
        ++checkQuestions;
        PostMessage(WM_APP);  // runs once the menu loop pumps
        return checkAnswer;
      case WM_APP:
        if (script) script();
        return 0;
      case WM_COMMAND:
        commands.emplace_back(wParam, lParam);
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

// The composite as created; notes the pop-up that opens and its items at that moment.
class CProbeDropDown : public CTextDropDownBtn {
 public:
  HMENU popup = nullptr;
  std::vector<UINT> ids;
  std::vector<bool> checked;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP) {
      popup = reinterpret_cast<HMENU>(wParam);
      ids.clear();
      checked.clear();
      for (int i = 0, n = ::GetMenuItemCount(popup); i < n; ++i) {
        ids.push_back(::GetMenuItemID(popup, i));
        checked.push_back((::GetMenuState(popup, i, MF_BYPOSITION) & MF_CHECKED) != 0);
      }
    }
    return CTextDropDownBtn::WindowProc(message, wParam, lParam);
  }
};

class DropDownMenuTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    bundle_ = std::make_unique<wqtest::BundleScope>();
    if (!bundle_->ok()) GTEST_SKIP() << "test resources not built (wqtest bundle)";
    ASSERT_TRUE(owner.Create(nullptr, "owner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), Host(), 10));
    ASSERT_EQ(btn.Create(WS_CHILD | WS_VISIBLE, "Price", CRect(20, 30, 100, 52), CRect(0, 0, 16, 5), &owner, 77), 1);
    btn.EnableWindow(1);
    btn.SetSubMenu(kMenu, kPrice);
  }
  void TearDown() override {
    if (btn.GetSafeHwnd()) btn.DestroyWindow();
    if (owner.GetSafeHwnd()) owner.DestroyWindow();
    WpTest::TearDown();
    bundle_.reset();
  }
  void ClickArrow() {
    btn.SendMessage(WM_COMMAND, MAKEWPARAM(CTextDropDownBtn::IDC_ARROW_BTN, BN_CLICKED),
                    (LPARAM)btn.ArrowButton().GetSafeHwnd());
    Pump();
  }
  static void Keys(std::initializer_list<UINT> vks) {
    for (UINT vk : vks) platform::test::InjectKeyPress(vk);
  }

  COwner owner;
  CProbeDropDown btn;
  std::unique_ptr<wqtest::BundleScope> bundle_;
};

TEST_F(DropDownMenuTest, OwnersPositionIsCheckedAndTheFourthItemIsLeftOut) {
  owner.checkAnswer = 2;
  owner.script = [] { Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); };
  ClickArrow();
  EXPECT_EQ(owner.checkQuestions, 1);
  EXPECT_EQ(btn.ids, (std::vector<UINT>{kLast, kOpposite, kQueue, kLimitDown}));
  EXPECT_EQ(btn.checked, (std::vector<bool>{false, false, true, false}));
  // The fourth down lands on what was the fifth item; the choice goes to the owner alone.
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0], (std::pair<WPARAM, LPARAM>(kLimitDown, 0)));
  // A menu of its own each time: the resource is untouched.
  owner.commands.clear();
  owner.checkAnswer = -1;
  owner.script = [] { Keys({VK_DOWN, VK_RETURN}); };
  ClickArrow();
  EXPECT_EQ(btn.checked, (std::vector<bool>{false, false, false, false}));
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0].first, (WPARAM)kLast);
}

TEST_F(DropDownMenuTest, OpensUnderTheButtonAndAClickChooses) {
  CRect rcBtn;
  btn.GetWindowRect(&rcBtn);
  CRect rcItem;
  owner.script = [&] {
    ASSERT_TRUE(::GetMenuItemRect(btn.GetSafeHwnd(), btn.popup, 1, &rcItem));
    platform::test::InjectClick(platform::test::Button::Left, rcItem.CenterPoint().x, rcItem.CenterPoint().y);
  };
  ClickArrow();
  EXPECT_GE(rcItem.left, rcBtn.left);
  EXPECT_LE(rcItem.left, rcBtn.left + 8);
  EXPECT_GT(rcItem.top, rcBtn.bottom);
  ASSERT_EQ(owner.commands.size(), 1u);
  EXPECT_EQ(owner.commands[0].first, (WPARAM)kOpposite);
}

TEST_F(DropDownMenuTest, DismissedMenuSendsCommandZeroAndNoQuestionWhenChecksAreOff) {
  btn.SetUseArrow(0);
  owner.checkAnswer = 1;
  owner.script = [] { Keys({VK_ESCAPE}); };
  owner.PostMessage(WM_APP);  // no question is asked, so the script is queued up front
  ClickArrow();
  EXPECT_EQ(owner.checkQuestions, 0);
  EXPECT_EQ(btn.checked, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(owner.commands, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
}

}  // namespace
