// The synthetic-profit screen's option selection pane: picks become legs with the side and
// quantity chosen, refused quantities, the selection passed to the main window, the bottom
// row's layout, the settings keys and both archive versions.
#include <cstring>
#include <filesystem>

#include "basekit/profile.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"

namespace optionselecttest {

using odtest::OptdeskTest;

// Each test drives the pane as its own list would, by sending it window messages, and then reads
// the outcome from the main window's leg list, the pane's controls or the settings file. SetUp
// leaves a 1000 by 600 screen with cu2702 of SHFE selected, and the expected legs and rectangles
// depend on both.
class OptionSelectTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    LoadStandard();
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
    screen_ = new COptSyntheticProfitScreen;  // deletes itself with its window
    // The settings test finds this number again as the section name "0007".
    screen_->m_nScreenNo = 7;
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 1000, 600)));
    screen_->ShowWindow(SW_SHOW);
    screen_->m_nWidth = 1000;
    screen_->m_nHeight = 600;
    screen_->OnInitialScreenBase(1);
    pane_ = screen_->GetLeftWnd();
    ASSERT_NE(pane_->GetListWnd(), nullptr);
    main()->SelChangeMonthCombo("SHFE", "cu2702", "cu2702", "2702");
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp has failed, so the screen may be unset or have no
    // window yet. The window goes before the base fixture is torn down.
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  COptionMainWnd* main() const { return screen_->GetMainWnd(); }
  // SendMessage returns only once the pane has handled the pick, so the result is the pane's own
  // answer: 1 when a leg was added, 0 when it was refused.
  LRESULT Pick(const char* code) {
    return pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, reinterpret_cast<WPARAM>(Code(code)), 0);
  }
  // Writes the legs in list order, one "code side= qty= check=;" group each, so a single string
  // comparison checks count, order and content. CPtrArray holds untyped pointers, hence the cast.
  std::string Legs() {
    std::string out;
    CPtrArray& legs = main()->GetLegList();
    for (INT_PTR i = 0; i < legs.GetSize(); ++i) {
      const auto* leg = static_cast<OPT_JONGINFO*>(legs[i]);
      out += std::string(leg->pCode->szCode) + " side=" + std::to_string(leg->bSide) + " qty=" + std::to_string(leg->nQty) +
             " check=" + std::to_string(leg->bCheck) + ";";
    }
    return out;
  }

  COptSyntheticProfitScreen* screen_ = nullptr;
  COptionSelectLeftWnd* pane_ = nullptr;
};

TEST_F(OptionSelectTest, PicksBecomeLegsWithTheChosenSideAndQuantity) {
  struct Case {
    const char* qty;
    LRESULT answer;
  };
  // Both ends of the accepted range, plus zero and an empty edit. The same code is picked each
  // time, so the two accepted picks must stay separate legs and not be merged.
  for (const Case& c : {Case{"0", 0}, Case{"", 0}, Case{"1", 1}, Case{"9999", 1}}) {
    pane_->GetQtyEdit().SetWindowTextA(c.qty);
    EXPECT_EQ(Pick("cu2702C70000"), c.answer) << "quantity '" << c.qty << "'";
  }
  EXPECT_EQ(Legs(), "cu2702C70000 side=0 qty=1 check=1;cu2702C70000 side=0 qty=9999 check=1;");
  EXPECT_EQ(Frame().boxes.size(), 0u) << "refusals go to the status bar";
  // The edit holds four digits: 10000 never reaches the pick.
  pane_->GetQtyEdit().SetWindowTextA("10000");
  CString held;
  pane_->GetQtyEdit().GetWindowTextA(held);
  // The fifth digit is dropped and the edit groups the rest, so its text carries a comma that a
  // reader of the quantity has to allow for.
  EXPECT_STREQ(held, "1,000");
  // With the sell radio checked the next leg is sold.
  pane_->GetRadio(0).SetCheck(0);
  // SetCheck changes only the button it is called on, so the other radio has to be cleared by
  // hand.
  pane_->GetRadio(1).SetCheck(1);
  pane_->GetQtyEdit().SetWindowTextA("3");
  EXPECT_EQ(Pick("cu2702P70000"), 1);
  // The earlier legs are both calls, so the text from the last "cu2702P" to the end is just the
  // new leg.
  EXPECT_EQ(Legs().substr(Legs().rfind("cu2702P")), "cu2702P70000 side=1 qty=3 check=1;");
  EXPECT_EQ(pane_->SendMessage(WM_OPTINFO_ADD_SYMBOL, 0, 0), 0);
}

TEST_F(OptionSelectTest, TheListsSelectionGoesToTheMainWindowWhichMayDecline) {
  // The first field is compared below with the full code and the third with the month; the
  // exchange travels separately in LPARAM.
  std::string linked = "cu2703|cu2703|2703";
  EXPECT_EQ(pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.c_str()),
                               reinterpret_cast<LPARAM>("SHFE")),
            1);
  EXPECT_STREQ(main()->GetCurrentULFullCode(), "cu2703");
  EXPECT_STREQ(main()->GetCurrentULMonth(), "2703");
  // With a leg held, the underlying's change asks, and a declined question answers 0.
  Pick("cu2703C71000");
  ASSERT_EQ(main()->GetLegList().GetSize(), 1);
  Frame().nAnswer = IDCANCEL;
  linked = "cu2702|cu2702|2702";
  EXPECT_EQ(pane_->SendMessage(WM_OPTINFO_SET_LINKED_FUTURES, reinterpret_cast<WPARAM>(linked.c_str()),
                               reinterpret_cast<LPARAM>("SHFE")),
            0);
  EXPECT_STREQ(main()->GetCurrentULFullCode(), "cu2703");
}

TEST_F(OptionSelectTest, TheBottomRowIsLaidOutByItsCaptions) {
  auto placed = [](CWnd& wnd) {
    CRect rc;
    wnd.GetWindowRect(&rc);
    wnd.GetParent()->ScreenToClient(&rc);
    return rc;
  };
  // The list ends at 572 of 600, leaving a 28 pixel row; the controls run from 574 to 598, which
  // is 24 high with 2 pixels free above and below.
  EXPECT_EQ(placed(*pane_->GetListWnd()), CRect(0, 0, 400, 572));
  EXPECT_EQ(placed(pane_->GetRadio(0)), CRect(6, 574, 61, 598));
  EXPECT_EQ(placed(pane_->GetRadio(1)), CRect(63, 574, 118, 598));
  EXPECT_EQ(placed(pane_->GetQtyLabel()), CRect(124, 574, 159, 598));
  EXPECT_EQ(placed(pane_->GetQtyEdit()), CRect(163, 574, 213, 598));
  CString text;
  pane_->GetRadio(1).GetWindowText(text);
  EXPECT_STREQ(text, "卖出");
  Shot(screen_, "synthetic-profit-selection");
}

TEST_F(OptionSelectTest, SettingsKeysAreTheScreensOwn) {
  pane_->GetRadio(0).SetCheck(0);
  pane_->GetRadio(1).SetCheck(1);
  pane_->GetQtyEdit().SetWindowTextA("25");
  pane_->SaveLastSetting();
  const char* ini = ".\\SysFiles\\User\\launcher.ini";
  EXPECT_EQ(Key(ini, "0007", "radio_select"), "1");
  EXPECT_EQ(Key(ini, "0007", "EditCount"), "25");
  EXPECT_FALSE(Key(ini, "0007", "Underlying").empty());
  // "radio_select" 3 checks the sell radio; a missing "EditCount" gives 1.
  CProfile section(ini, "0007");
  section.WriteProfileInt("radio_select", 3);
  ::WritePrivateProfileString("0007", "EditCount", nullptr, File("SysFiles/User/launcher.ini").c_str());
  // The radios are set to the opposite of what is expected, so the checks pass only if
  // InitialScreen really applies the stored value.
  pane_->GetRadio(0).SetCheck(1);
  pane_->GetRadio(1).SetCheck(0);
  pane_->InitialScreen(0);
  EXPECT_EQ(pane_->GetRadio(1).GetCheck(), 1);
  EXPECT_EQ(pane_->GetRadio(0).GetCheck(), 0);
  CString qty;
  pane_->GetQtyEdit().GetWindowTextA(qty);
  EXPECT_STREQ(qty, "1");
}

TEST_F(OptionSelectTest, ArchivesOfBothVersionsAndALaterOneRefused) {
  pane_->GetRadio(0).SetCheck(0);
  pane_->GetRadio(1).SetCheck(1);
  pane_->GetQtyEdit().SetWindowTextA("7");
  CMemFile memory;
  {
    // The archive buffers its writes. Closing this scope flushes them into the memory file, which
    // must happen before the rewind and the load.
    CArchive ar(&memory, CArchive::store);
    pane_->Serialize(ar);
  }
  pane_->GetRadio(0).SetCheck(1);
  pane_->GetRadio(1).SetCheck(0);
  pane_->GetQtyEdit().SetWindowTextA("2");
  memory.SeekToBegin();
  {
    CArchive ar(&memory, CArchive::load);
    pane_->Serialize(ar);
  }
  CString qty;
  pane_->GetQtyEdit().GetWindowTextA(qty);
  EXPECT_STREQ(qty, "7");
  EXPECT_EQ(pane_->GetRadio(1).GetCheck(), 1);
  // Version 0: two codes of the older layout, the side, the quantity, underlying and exchange.
  CMemFile old;
  {
    CArchive ar(&old, CArchive::store);
    ar << 0 << 5 << 2;
    char record[40];
    std::memset(record, ' ', sizeof record);
    ar.Write(record, sizeof record);
    ar.Write(record, sizeof record);
    // Side 0 and quantity 12 both differ from the sell side and 7 left by the previous load, so a
    // load that changed nothing would fail.
    ar << 0 << CString("12") << CString("cu2702") << CString("SHFE");
  }
  old.SeekToBegin();
  {
    CArchive ar(&old, CArchive::load);
    pane_->Serialize(ar);
    // Bytes left in the buffer would mean the old records were skipped with the wrong size.
    EXPECT_EQ(ar.IsBufferEmpty(), TRUE) << "every byte read";
  }
  pane_->GetQtyEdit().GetWindowTextA(qty);
  EXPECT_STREQ(qty, "12");
  EXPECT_EQ(pane_->GetRadio(0).GetCheck(), 1);
  CMemFile later;
  {
    CArchive ar(&later, CArchive::store);
    // Version 2 is one above the newest accepted, and the load must throw instead of reading on.
    ar << 2 << 1;
  }
  later.SeekToBegin();
  CArchive ar(&later, CArchive::load);
  bool refused = false;
  try {
    pane_->Serialize(ar);
  } catch (CArchiveException* e) {
    refused = true;
    // MFC exceptions are caught by pointer and the handler that ends them must call Delete.
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

}  // namespace optionselecttest
