// The exercise dialog, the filtered account combo and the order tab: the frame fields OK
// writes and the quantity check, the combo's filters, item texts and account numbers, and the
// tab's colours, sizing and selection notice, with a picture of the tab in its sections.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/skincolor.h"
#include "basekit/window_messages.h"
#include "dptest.h"
#include "platform/testing/capture.h"

namespace {

using dptest::DealpadTest;

// ---- Exercise dialog ------------------------------------------------------------------------

BOOL CALLBACK CancelOpenDialog(HWND hwnd, LPARAM) {
  // FromHandlePermanent returns only a CWnd already attached to the handle, so windows MFC does
  // not own yield null and are passed over. The cancel is posted, not sent, so the dialog's own
  // loop handles it after the enumeration has ended.
  if (dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) ::PostMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
  return TRUE;
}
// Timer callback for a dialog whose test never closed it. It kills its timer first, so the cancel
// goes out once, then looks through the windows of the current thread for dialogs.
void CALLBACK GiveUpOnDialog(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EnumThreadWindows(::GetCurrentThreadId(), CancelOpenDialog, 0);
}

class ExecOrderTest : public DealpadTest {
 protected:
  CODE_TABLE option_ = dptest::Symbol('6', "IO2701-C-3500", 1, 0.2, 100, 10);
  ORDER_COMMONFRAME Exercise(int nQty) {
    ORDER_COMMONFRAME f = Frame(ORDERKIND_EXERCISE, &option_, nQty, 0);
    // OK writes '1', '2' or '0' into these flags, so a remaining 'x' shows that the dialog has not
    // touched the frame.
    f.cExecAction = 'x';
    f.cExecCloseFlag = 'x';
    return f;
  }
  // Runs the dialog; fn runs inside its loop and ends it.
  INT_PTR Run(ORDER_COMMONFRAME& f, std::function<void(CExecOrderDlg&, HWND)> fn) {
    CExecOrderDlg dlg(frame_, &f);
    // Queued before DoModal, since DoModal does not return until the dialog ends. The references
    // stay good because dlg and fn live until Run returns.
    WhenModal([&](HWND hDlg) { fn(dlg, hDlg); });
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 10000, GiveUpOnDialog);  // a dialog left open is cancelled
    const INT_PTR result = dlg.DoModal();
    ::KillTimer(nullptr, guard);
    return result;
  }
};

TEST_F(ExecOrderTest, OkWritesQuantityAndFlagsWithinThePosition) {
  ORDER_COMMONFRAME f = Exercise(5);
  // Copies taken inside the callback, because the controls are gone by the time Run returns.
  std::string start, position, name;
  EXPECT_EQ(Run(f, [&](CExecOrderDlg& dlg, HWND hDlg) {
              CString text;
              dlg.QtyEdit().GetWindowText(text);
              start = text.GetString();
              dlg.GetDlgItemText(IDC_EXEC_POSITION, text);
              position = text.GetString();
              dlg.GetDlgItemText(IDC_EXEC_NAME, text);
              name = text.GetString();
              int nMax = 0, nMin = 0;
              // The upper limit comes back in the first argument and the lower one in the second,
              // here 5 and 1.
              dlg.QtyEdit().GetRange(nMax, nMin);
              EXPECT_EQ(nMin, 1);
              EXPECT_EQ(nMax, 5);
              EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("exercise_order")));
              ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  EXPECT_EQ(start, "5");
  EXPECT_EQ(position, "5");
  EXPECT_EQ(name, "IO2701-C-3500");
  EXPECT_EQ(f.nQty, 5);
  EXPECT_EQ(f.cExecAction, '1');
  EXPECT_EQ(f.cExecCloseFlag, '1');

  ORDER_COMMONFRAME g = Exercise(5);
  bool refused = false;
  EXPECT_EQ(Run(g, [&](CExecOrderDlg& dlg, HWND hDlg) {
              // Typed beyond the position without leaving the edit: OK refuses it.
              dlg.QtyEdit().SetWindowTextA("9");
              // Sent, not posted: the refusal has run its course before the next line looks at the
              // dialog and the frame.
              dlg.SendMessage(WM_COMMAND, IDOK);
              // A refusal must leave the dialog open and write nothing: the quantity is still 5
              // and the flag still 'x'. Sampled here because the second OK below overwrites both.
              refused = ::IsWindowVisible(hDlg) && g.nQty == 5 && g.cExecAction == 'x';
              dlg.QtyEdit().SetWindowTextA("3");
              dlg.CheckDlgButton(IDC_EXEC_ACTION, BST_UNCHECKED);
              dlg.CheckDlgButton(IDC_EXEC_CLOSE, BST_CHECKED);
              ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  EXPECT_TRUE(refused) << "a quantity above the position is not taken";
  EXPECT_EQ(g.nQty, 3);
  // Clearing the action box turns '1' into '2', and ticking the close box turns '1' into '0'.
  EXPECT_EQ(g.cExecAction, '2');
  EXPECT_EQ(g.cExecCloseFlag, '0');
}

// The quantity and a box are changed before the cancel, so an edit written through to the frame
// early would show.
TEST_F(ExecOrderTest, CancelLeavesTheFrameAsItWas) {
  ORDER_COMMONFRAME f = Exercise(5);
  const ORDER_COMMONFRAME before = f;
  EXPECT_EQ(Run(f, [&](CExecOrderDlg& dlg, HWND hDlg) {
              dlg.QtyEdit().SetWindowTextA("2");
              dlg.CheckDlgButton(IDC_EXEC_CLOSE, BST_CHECKED);
              ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
            }),
            IDCANCEL);
  EXPECT_EQ(std::memcmp(&f, &before, sizeof f), 0);
}

// ---- Account combo --------------------------------------------------------------------------

class KejaComboTest : public DealpadTest {
 protected:
  // The combo is left to the tests: its creation already fills the list, so the accounts and their
  // marks must be in place first.
  void SetUp() override {
    DealpadTest::SetUp();
    parent_.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
  }
  void TearDown() override {
    if (::IsWindow(combo_.GetSafeHwnd())) combo_.DestroyWindow();
    if (::IsWindow(parent_.GetSafeHwnd())) parent_.DestroyWindow();
    DealpadTest::TearDown();
  }
  // Accounts "<kind>0000000000" padded to 15 with blanks, named "N<kind>".
  void Accounts(const std::string& kinds) {
    std::vector<std::pair<std::string, char>> list;
    for (char k : kinds) list.push_back({std::string(1, k) + "0000000000    ", k});
    Frame().SetAccounts(list);
    // SetAccounts is given a number and a kind only, so the names are written into the frame's
    // records afterwards; kind '3' becomes "N3".
    for (KEJA_DETAIL& r : Frame().records) {
      r.szAccName[0] = 'N';
      r.szAccName[1] = r.cKind;
    }
  }
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    for (int i = 0; i < combo_.GetCount(); ++i) {
      CString s;
      combo_.GetLBText(i, s);
      out.push_back(s.GetString());
    }
    return out;
  }

  CWnd parent_;
  CFlatKejaCombo combo_;
};

TEST_F(KejaComboTest, TheDefaultFilterListsKindsOneThreeAndEight) {
  Accounts("12345678");
  ASSERT_TRUE(combo_.Create(&parent_, CRect(0, 0, 200, 200), 100));
  // The 11 digits are split 3-2-6. Of the six blanks before the name, four are the number's own
  // padding, which GetKejaNum needs to read 15 characters back.
  EXPECT_EQ(Items(), (std::vector<std::string>{"100-00-000000      N1", "300-00-000000      N3",
                                               "800-00-000000      N8"}));
  EXPECT_EQ(combo_.GetCurrentKejaKind(), 0xA0000u);
  CString number;
  ASSERT_EQ(combo_.GetCurrentKejaNum(number), 1);
  EXPECT_STREQ(number, "10000000000    ");
  char buffer[16];
  // The buffer is one byte longer than the number and prefilled, so a terminator written behind
  // byte 15 would wipe out the last '#'.
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(combo_.GetKejaNum(2, buffer), 1);
  EXPECT_EQ(std::string(buffer, 16), "80000000000    #") << "15 bytes, no terminator";
  EXPECT_TRUE(combo_.IsWindowEnabled());

  // The same filter again: nothing is refilled, even after the table changed.
  Accounts("3");
  combo_.ReqKejaInfoForDialog();
  EXPECT_EQ(combo_.GetCount(), 3);
  // Another filter refills; one that admits nothing disables the combo and its buddy.
  CWnd buddy;
  buddy.CreateEx(0, AfxRegisterWndClass(0), "buddy", WS_CHILD, 0, 0, 10, 10, parent_.GetSafeHwnd(), nullptr);
  combo_.SetKejaCombo(0x2000, &buddy, 1);
  EXPECT_EQ(combo_.GetCount(), 0) << "no account carries the 'Y' mark the filter asks";
  EXPECT_FALSE(combo_.IsWindowEnabled());
  EXPECT_FALSE(buddy.IsWindowEnabled());
  buddy.DestroyWindow();
}

TEST_F(KejaComboTest, FlagsAndClassesPassOverAccounts) {
  Accounts("133");
  // "133" gives record 0 a plain kind 1, and records 1 and 2 kind 3, told apart by their marks.
  Frame().records[1].cStatus[0] = 'Y';  // flagged
  Frame().records[2].cStatus[1] = 'K';  // class K
  ASSERT_TRUE(combo_.Create(&parent_, CRect(0, 0, 200, 200), 100));
  EXPECT_EQ(combo_.GetCount(), 3) << "flagged accounts are included on creation";
  combo_.SetShowKejaFlag(1);
  EXPECT_EQ(combo_.GetCount(), 3) << "the classes apply at the next fill";
  // 0x20000 without 0x80000 also drops the kind 1 account; the two kind 3 accounts fall out by
  // mark and by class, so nothing is left.
  combo_.SetKejaCombo(0x20000, nullptr, 0);
  EXPECT_EQ(combo_.GetCount(), 0) << "the flagged one is skipped, class K is not shown";
  // 5 is 4 + 1: the added 4 lets class K in. With both filter bits the plain kind 1 and the class
  // K account are listed, while the flagged one stays out.
  combo_.SetShowKejaFlag(5);
  combo_.SetKejaCombo(0x80000 | 0x20000, nullptr, 0);
  EXPECT_EQ(combo_.GetCount(), 2);
}

TEST_F(KejaComboTest, AccountNumbersAreReadAndFound) {
  Accounts("13");
  ASSERT_TRUE(combo_.Create(&parent_, CRect(0, 0, 200, 200), 100));
  CString account = "300-00-000000  ";
  EXPECT_EQ(combo_.SetCurrentKeja(account), 1);
  EXPECT_STREQ(account, "30000000000") << "the caller's text loses its blanks and dashes";
  EXPECT_EQ(combo_.GetCurSel(), 1);
  CString missing = "9-99 ";
  EXPECT_EQ(combo_.SetCurrentKeja(missing), 0);
  EXPECT_STREQ(missing, "999");
  CString dashed = "1-0000000000";
  // FindKejaIndex returns a position, so 0 is a hit on the first item, whereas the 0 of
  // SetCurrentKeja above means not found.
  EXPECT_EQ(combo_.FindKejaIndex(dashed), 0);
  EXPECT_STREQ(dashed, "10000000000");

  // A number padded with zero bytes reads back as the same number with blanks.
  char zeroPadded[15] = {'7', '7'};
  // The 13 bytes the initializer leaves out are zero; they come back as blanks, 2 + 13 = 15.
  combo_.AddKeja(zeroPadded, "N7");
  CString read;
  EXPECT_EQ(combo_.GetKejaNum(2, read), 1);
  EXPECT_STREQ(read, "77             ");
  // Removed so that the raw items added next take positions 2, 3 and 4.
  combo_.DeleteString(2);

  // An item of 14 characters or fewer after removing '-' and '_' names no account.
  combo_.AddString("123-456_789-01");
  // Without its separators this text has 14 characters, one too few; the item added at position 4
  // has 15 and is accepted whole.
  combo_.AddString("123-456_789-01234");
  CString number = "unchanged";
  EXPECT_EQ(combo_.GetKejaNum(2, number), 0);
  EXPECT_STREQ(number, "unchanged");
  EXPECT_EQ(combo_.GetKejaNum(3, number), 0);
  combo_.AddString("123-456_789-012345");
  EXPECT_EQ(combo_.GetKejaNum(4, number), 1);
  EXPECT_STREQ(number, "123456789012345");
}

// ---- Order tab ------------------------------------------------------------------------------

// A screen that scales its controls by 2 vertically.
class ScalingScreen : public CWnd {
 protected:
  // The mode travels in the return value, but the ratio is a double, so it is written through
  // lParam.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GET_RESIZE_MODE) return mode;
    if (message == WM_TIV_GET_RESIZE_RATIO) {
      *reinterpret_cast<double*>(lParam) = 2.0;
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 public:
  int mode = 1;
};

class TabOwner : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> changes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_TAB_SELCHANGED) {
      changes.push_back({wParam, lParam});
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class OrderTabTest : public DealpadTest {
 protected:
  void SetUp() override {
    DealpadTest::SetUp();
    // Visible, because several tests read pixels from the screen. A height of 260 is enough for
    // the five strips of PictureOfTheSections, the last of which ends at 205 + 46 = 251.
    owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 320, 260, nullptr, nullptr);
  }
  void TearDown() override {
    // tabs_ owns the tabs. Their windows go before the owner's, since destroying the owner would
    // destroy its child windows with it.
    for (CXTFlatJumunTab* t : tabs_) {
      if (::IsWindow(t->GetSafeHwnd())) t->DestroyWindow();
      delete t;
    }
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
    DealpadTest::TearDown();
  }
  CXTFlatJumunTab& Tab(int top, UINT id, bool items = true) {
    auto* t = new CXTFlatJumunTab;
    // Stored before Create, so TearDown frees the tab even when creation fails.
    tabs_.push_back(t);
    EXPECT_TRUE(t->Create(WS_CHILD | WS_VISIBLE, CRect(5, top, 305, top + 46), &owner_, id));
    if (items) {
      t->InsertItem(0, "买入");
      t->InsertItem(1, "卖出");
      t->InsertItem(2, "修改/取消");
    }
    return *t;
  }
  // The colour at a point of the tab row as OnDrawTop paints it.
  static COLORREF Painted(CXTFlatJumunTab& t, int x, int y) {
    CClientDC screen(nullptr);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    CRect rc;
    t.GetClientRect(&rc);
    // Made from the screen DC: a bitmap compatible with a fresh memory DC would be monochrome and
    // lose the colours.
    bmp.CreateCompatibleBitmap(&screen, rc.Width(), rc.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    CRect sel;
    t.GetItemRect(t.GetCurSel(), &sel);
    t.OnDrawTop(&mem, rc, sel);
    const COLORREF c = mem.GetPixel(x, y);
    // bmp is destroyed before mem, and GDI will not delete a bitmap that is still selected into a
    // DC.
    mem.SelectObject(old);
    return c;
  }

  TabOwner owner_;
  ScalingScreen screen_;
  std::vector<CXTFlatJumunTab*> tabs_;
};

TEST_F(OrderTabTest, SectionsColourTheSelectedTabAndTheBackground) {
  CXTFlatJumunTab& t = Tab(5, 300);
  CRect item;
  t.GetItemRect(0, &item);
  const int upperY = 4;  // inside the upper part, below the highlight line
  const int x = item.left + 8;
  // Section 4 (the start): the skin's selected-tab colours, white text.
  const CONTROL_SKIN_COLOR* skin = CONTROL_SKIN_COLOR::GetInstance();
  EXPECT_EQ(t.GetJumunSection(), 4u);
  EXPECT_EQ(t.ColoursOf(true).upper, skin->GetTabColor(3, 1));
  EXPECT_EQ(t.ColoursOf(true).text, RGB(255, 255, 255));
  EXPECT_EQ(t.ColoursOf(false).text, COLORREF(0x434343));
  EXPECT_EQ(Painted(t, x, upperY + 1), skin->GetTabColor(3, 1));
  // Sections 0 to 3 colour the selected tab; others stay in the skin's normal colours.
  struct Case {
    unsigned section;
    // COLORREF literals read 0x00BBGGRR, so 0x504FFD is red FD, green 4F, blue 50: a red.
    COLORREF upper, lower, back;
  } const cases[] = {
      {0, 0x504FFD, 0x2628FE, TIV_AFX_DATA::GetData().clrOrderPanelRed},
      {1, 0xE9A443, 0xD08C21, TIV_AFX_DATA::GetData().clrOrderPanelBlue},
      {2, 0x52AE01, 0x459000, TIV_AFX_DATA::GetData().clrOrderPanelGreen},
      {3, 0x23B074, 0x278559, TIV_AFX_DATA::GetData().clrOrderPanelGreen},  // as section 2
  };
  for (const Case& c : cases) {
    t.SetJumunSection(c.section, true);
    EXPECT_EQ(t.ColoursOf(true).upper, c.upper) << c.section;
    EXPECT_EQ(t.ColoursOf(true).lower, c.lower) << c.section;
    EXPECT_EQ(t.GetTabBkColor(), c.back) << c.section;
    EXPECT_EQ(t.ColoursOf(false).upper, skin->GetTabColor(3, 0));
    EXPECT_EQ(Painted(t, x, upperY + 1), c.upper) << c.section;
    EXPECT_EQ(Painted(t, x, 40), c.back) << "below the tab row" << c.section;
  }
  // The loop ended with section 3, so the colour kept is the green set there.
  t.SetJumunSection(7, true);
  EXPECT_EQ(t.GetTabBkColor(), TIV_AFX_DATA::GetData().clrOrderPanelGreen) << "other sections keep the colour";
  t.SetOutAreaColor(RGB(1, 2, 3));
  // -1 leaves a colour set by hand alone, while 3 below puts the screen background back in its
  // place.
  t.SetDesignArea(-1);
  EXPECT_EQ(t.GetOutAreaColor(), RGB(1, 2, 3));
  t.SetDesignArea(3);
  EXPECT_EQ(t.GetOutAreaColor(), TIV_AFX_DATA::GetData().clrScreenBack);
}

TEST_F(OrderTabTest, ATabWithoutItemsDrawsOnlyTheBackground) {
  CXTFlatJumunTab& empty = Tab(5, 301, false);
  // Placed at 60, below the first tab's 5 to 51, so that neither covers the pixels read from the
  // other.
  CXTFlatJumunTab& full = Tab(60, 302);
  for (CXTFlatJumunTab* t : {&empty, &full}) {
    t->SetJumunSection(0, true);
    t->RedrawWindow();
  }
  Pump();
  // Below the tab row the tab background shows only where a row was drawn.
  const COLORREF red = TIV_AFX_DATA::GetData().clrOrderPanelRed;
  EXPECT_EQ(CClientDC(&full).GetPixel(150, 40), red);
  EXPECT_NE(CClientDC(&empty).GetPixel(150, 40), red);
  // One point lies below the row and the other inside it; equal colours show that no row was
  // painted.
  EXPECT_EQ(CClientDC(&empty).GetPixel(150, 40), CClientDC(&empty).GetPixel(10, 3));
}

TEST_F(OrderTabTest, SelectionTellsTheOwnerAndShowsTheView) {
  CXTFlatJumunTab& t = Tab(5, 302, false);
  CWnd views[2];
  for (int i = 0; i < 2; ++i) {
    views[i].CreateEx(0, AfxRegisterWndClass(0), "view", WS_CHILD, 0, 0, 10, 10, t.GetSafeHwnd(), nullptr);
    t.AddView(i == 0 ? "买入" : "卖出", &views[i]);
  }
  // SetCurSel moves the selection without a notification, so OnSelChange is called directly in
  // place of the one a click brings.
  t.SetCurSel(1);
  t.OnSelChange();
  ASSERT_EQ(owner_.changes.size(), 1u);
  EXPECT_EQ(owner_.changes[0].first, 302u);
  EXPECT_EQ(owner_.changes[0].second, reinterpret_cast<LPARAM>(&t));
  EXPECT_TRUE(views[1].IsWindowVisible());
  EXPECT_FALSE(views[0].IsWindowVisible());
}

TEST_F(OrderTabTest, OnlyAScalingScreenResizesTheItems) {
  screen_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  Frame().ownerScreen = reinterpret_cast<CScreenBase*>(&screen_);  // answered to 4163 as a window
  for (int mode : {0, 1}) {
    // Set before the tab exists, so the tab meets the same answer whenever it asks.
    screen_.mode = mode;
    CXTFlatJumunTab& t = Tab(5, 303 + mode);
    EXPECT_EQ(t.GetScreenMode(), mode);
    CRect before;
    t.GetItemRect(0, &before);
    t.SetWindowPos(nullptr, 0, 0, 280, 50, SWP_NOMOVE | SWP_NOZORDER);
    CRect after;
    t.GetItemRect(0, &after);
    if (mode == 1) {
      EXPECT_EQ(after.Height(), 42) << "21 x 2";
    } else {
      EXPECT_EQ(after.Height(), before.Height());
    }
  }
  Frame().ownerScreen = nullptr;
}

TEST_F(OrderTabTest, PictureOfTheSections) {
  for (unsigned s = 0; s <= 4; ++s) {
    CXTFlatJumunTab& t = Tab(5 + 50 * static_cast<int>(s), 310 + s);
    t.SetJumunSection(s, true);
    // Selects tabs 0, 1, 2, 0, 1, so a selected tab is seen in each position.
    t.SetCurSel(static_cast<int>(s % 3));
  }
  owner_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(owner_.GetSafeHwnd(), ShotPath("order_tab_sections")));
  // On the screen: each strip's selected tab in its section's colour (buy red, sell blue, the
  // others green, the start the skin's selected colour), the other tabs in the skin's normal
  // colour, and the section's panel colour below the row.
  const CONTROL_SKIN_COLOR* skin = CONTROL_SKIN_COLOR::GetInstance();
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  // CLR_INVALID marks the start section, whose panel colour is not checked.
  const struct {
    COLORREF selected, back;
  } looks[] = {{0x504FFD, data.clrOrderPanelRed},   {0xE9A443, data.clrOrderPanelBlue}, {0x52AE01, data.clrOrderPanelGreen},
               {0x23B074, data.clrOrderPanelGreen}, {skin->GetTabColor(3, 1), CLR_INVALID}};
  for (unsigned s = 0; s <= 4; ++s) {
    // Indexing by section works because tabs_ holds just the five strips created above, in section
    // order.
    CXTFlatJumunTab& t = *tabs_[s];
    for (int item = 0; item < 3; ++item) {
      CRect rect;
      t.GetItemRect(item, &rect);
      CPoint at(rect.left + 8, 5);
      t.ClientToScreen(&at);
      const COLORREF expected = item == t.GetCurSel() ? looks[s].selected : skin->GetTabColor(3, 0);
      EXPECT_EQ(platform::test::ReadPixel(at.x, at.y), expected) << "section " << s << " tab " << item;
    }
    CPoint below(150, 40);
    t.ClientToScreen(&below);
    if (looks[s].back != CLR_INVALID) {
      EXPECT_EQ(platform::test::ReadPixel(below.x, below.y), looks[s].back) << "section " << s;
    }
  }
}

}  // namespace
