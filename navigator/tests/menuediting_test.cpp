// Editing the menu view: the commands and their property sheet, the context menu, moving
// entries by dragging them, deleting entries dragged off the menu, and payloads of
// another view.
#include <cstring>
#include <functional>
#include <string>

#include "drag_helpers.h"
#include "menu_fixture.h"
#include "platform/afxole.h"
#include "platform/winglobal.h"

namespace menutest {
namespace {

// A view whose property sheet is a script: it fills the record and answers.
class CScriptedView : public CMenuView {
 public:
  using CMenuView::CMenuView;
  // Left empty it stands for a user who cancels the sheet.
  std::function<INT_PTR(MAINMENU*)> edit;
  // Counts each opening of the sheet, cancelled ones too, so zero proves that a command stopped
  // before asking.
  int edits = 0;
  // Takes the place of the modal sheet, which would otherwise wait for a user. What the script
  // writes into the record is what the command receives with IDOK.
  INT_PTR EditRecord(MAINMENU* pRecord) override {
    ++edits;
    return edit ? edit(pRecord) : IDCANCEL;
  }
};

// A data object offering a payload of the process.
struct Offer {
  // Declared before the data object so that it is destroyed after it; the object refers to the
  // source without owning it.
  COleDataSource source;
  COleDataObject object;
  Offer(HWND mainWnd, HWND sourceWnd, int32_t kind, uint32_t id) {
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(MENU_DRAGDROP_INFO));
    auto* info = static_cast<MENU_DRAGDROP_INFO*>(::GlobalLock(h));
    *info = MENU_DRAGDROP_INFO{PayloadHandle(mainWnd), PayloadHandle(sourceWnd), kind, id};
    ::GlobalUnlock(h);
    // The source takes over the memory block here, so it is not freed by the test.
    source.CacheGlobalData(MenuDragDropFormat(), h);
    // FALSE means the data object does not release the source's interface when it detaches.
    object.Attach(source.GetDataObject(), FALSE);
  }
};

class MenuEditingTest : public MenuFixture {
 protected:
  // The payloads carry the main window's handle, so the frame must exist before a test builds an
  // offer. The master table lists the four screens that the user menu uses.
  void SetUp() override {
    MenuFixture::SetUp();
    ASSERT_TRUE(AfxOleInit());
    Frame();
    WriteMaster({Rec('P', "", "All"), Rec('N', "0101", "Quote board"), Rec('N', "0102", "Order window"),
                 Rec('N', "0103", "Trade list"), Rec('N', "0104", "Account"), Rec('X', "", "")});
    // An 'X' closes the nearest popup still open: 5 ends Deep, 6 ends Quotes and 9 ends Orders.
    // The tests address entries by these positions, which shift as soon as an entry is added,
    // moved or deleted.
    WriteUserMenu("edit", {
                              Rec('P', "", "Quotes"),            // 0
                              Rec('N', "0101", "Quote board"),   // 1
                              Rec('N', "0102", "Order window"),  // 2
                              Rec('P', "", "Deep"),              // 3
                              Rec('N', "0103", "Trade list"),    // 4
                              Rec('X', "", ""),                  // 5
                              Rec('X', "", ""),                  // 6
                              Rec('P', "", "Orders"),            // 7
                              Rec('N', "0104", "Account"),       // 8
                              Rec('X', "", ""),                  // 9
                          });
  }
  // Builds the view itself instead of calling View(), which would make a plain CMenuView with the
  // real sheet.
  CScriptedView& Edited(int w = 400, int h = 300) {
    auto* view = new CScriptedView(0);
    // Stored before the expectations, so that the view is deleted even when one of them fails.
    view_ = view;  // the fixture deletes it
    EXPECT_TRUE(view->Create(CRect(0, 0, w, h), &Host(w, h), 100));
    view->InitView(0, "edit", 0);
    Pump();
    return *view;
  }
  // "kind:title" of every entry, blank-separated.
  static std::string Order(CMenuView& view) {
    // End records have no title and show as "X:", which makes the nesting visible in the text
    // compared.
    std::string out;
    for (int i = 0; i < view.GetEntryCount(); ++i) {
      const MAINMENU* m = view.Entry(i)->record;
      CString t(m->title, sizeof(m->title));
      t.TrimRight();
      if (!out.empty()) out += ' ';
      out += std::string(1, m->kind) + ":" + t.GetString();
    }
    return out;
  }
  // Selects an entry as a click does, opening the popups above it first.
  static void Choose(CMenuView& view, std::initializer_list<int> path) {
    // The path runs from the outside in: {0, 3} opens Quotes and then selects Deep inside it. The
    // last index becomes the current entry.
    for (int index : path) view.OnSelPopUp(index, 0, 0);
  }
  // Drags the view's current entry (as a press starts it) to a point and drops it there.
  BOOL DragTo(CMenuView& view, CPoint point, HWND source = nullptr) {
    // Must live until the drop has returned, because the payload carries just its id and the id of
    // an ended drag is refused.
    CMenuDragItem item(MENU_DRAG_ENTRIES, view.m_pCurrent);
    Offer offer(frame_->GetSafeHwnd(), source ? source : view.GetSafeHwnd(), MENU_DRAG_ENTRIES, item.Id());
    // Entering comes before dropping, in the order OLE makes these calls.
    view.OnDragEnter(&offer.object, MK_LBUTTON, point);
    return view.OnDrop(&offer.object, DROPEFFECT_MOVE, point);
  }
  // Separators have the id 0 and are left out, so the lists compare commands alone. No popup gives
  // an empty list.
  static std::vector<UINT> Commands(CMenu* popup) {
    std::vector<UINT> ids;
    for (int i = 0; popup && i < static_cast<int>(popup->GetMenuItemCount()); ++i)
      if (const UINT id = popup->GetMenuItemID(i); id != 0) ids.push_back(id);
    return ids;
  }
  static MAINMENU Screen(const char* number, const char* title) { return Rec('N', number, title); }

  // The user menu as first shown; equality with it proves that nothing was added, moved or
  // removed.
  static constexpr const char* kLoaded =
      "P:Quotes N:Quote board N:Order window P:Deep N:Trade list X: X: P:Orders N:Account X:";
};

TEST_F(MenuEditingTest, APlainClickOnAnEntryStartsADragThatMovesNothing) {
  CScriptedView& view = Edited();
  auto click = [&](int index) {
    // Injected input takes screen coordinates, while entry rectangles are in the view's client
    // area.
    const CPoint at = ScreenPoint(view, view.Entry(index)->rect.CenterPoint());
    platform::test::InjectMouseButton(platform::test::Button::Left, true, at.x, at.y);
    platform::test::InjectMouseButton(platform::test::Button::Left, false, at.x, at.y);
    Pump();
  };
  // Opens Quotes first, so that its children are on screen to be clicked.
  Choose(view, {0});
  click(2);
  EXPECT_EQ(view.m_nCurrentIndex, 2);
  EXPECT_EQ(Order(view), kLoaded);
  // The flag matters beyond the order: a drop that put the entry back in its place but counted as
  // an edit would show up here.
  EXPECT_EQ(view.GetModify(), 0) << "a drop lands on the first marked entry";
  EXPECT_TRUE(view.m_rectMarker.IsRectEmpty());
  // On a title whose sub-menu hangs below it the nearest entry is its first child, inside
  // the dragged popup: the popup goes back to where it was.
  click(7);
  EXPECT_EQ(view.m_nCurrentIndex, 7);
  EXPECT_EQ(Order(view), kLoaded);
}

// An entry dragged over the view and released outside it moves nothing and leaves no
// marker behind.
TEST_F(MenuEditingTest, ADragReleasedOutsideTheViewLeavesNoMarker) {
  CScriptedView& view = Edited(400, 300);
  Choose(view, {0});
  using platform::test::Button;
  const CPoint from = ScreenPoint(view, view.Entry(2)->rect.CenterPoint());
  const CPoint over = ScreenPoint(view, view.Entry(1)->rect.CenterPoint());
  // The view measures 400 by 300, so this point lies beyond its right and lower edges.
  const CPoint outside = ScreenPoint(view, CPoint(600, 500));
  platform::test::InjectMouseButton(Button::Left, true, from.x, from.y);
  // Goes past the drag distance, so the press counts as a drag before it reaches another entry.
  platform::test::InjectMouseMove(from.x + 6, from.y + 3);
  platform::test::InjectMouseMove(over.x, over.y);
  platform::test::InjectMouseMove(over.x + 1, over.y);
  platform::test::InjectMouseMove(outside.x, outside.y);
  platform::test::InjectMouseButton(Button::Left, false, outside.x, outside.y);
  Pump();
  EXPECT_EQ(Order(view), kLoaded);
  EXPECT_TRUE(view.m_rectMarker.IsRectEmpty());
  // The button came up outside the view, yet the pressed state and the mouse capture must both be
  // gone.
  EXPECT_EQ(view.m_bMouseDown, 0);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MenuEditingTest, APopupTitleDroppedOnAnotherTitleMovesWithAllItsChildren) {
  CScriptedView& view = Edited();
  Choose(view, {7});
  const CRect quotes = view.Entry(0)->rect;
  // Two pixels inside the left edge makes Quotes the nearest entry, and the dragged popup goes in
  // front of it.
  EXPECT_TRUE(DragTo(view, CPoint(quotes.left + 2, quotes.CenterPoint().y)));
  EXPECT_EQ(Order(view), "P:Orders N:Account X: P:Quotes N:Quote board N:Order window P:Deep N:Trade list X: X:");
  EXPECT_EQ(view.GetModify(), 1);
  EXPECT_LT(view.Entry(0)->rect.left, view.Entry(3)->rect.left) << "Orders is the first title now";

  // A screen dragged onto an entry of another sub-menu goes in front of it.
  Choose(view, {3, 4});
  // The first move shifted the positions: Orders now fills 0 to 2, Quotes is 3, Quote board 4,
  // Order window 5 and Deep 6.
  const CRect deep = view.Entry(6)->rect;
  EXPECT_TRUE(DragTo(view, CPoint(deep.CenterPoint().x, deep.top + 1)));
  EXPECT_EQ(Order(view), "P:Orders N:Account X: P:Quotes N:Order window N:Quote board P:Deep N:Trade list X: X:")
      << "Quote board in front of Deep, then the move ends";
}

TEST_F(MenuEditingTest, EntriesDroppedOffEveryEntryAreDeletedAskingFirstForAPopup) {
  CScriptedView& view = Edited();
  // Inside the view but away from its entries, which is what makes the drop a deletion.
  const CPoint away(390, 290);
  Choose(view, {0, 2});
  {
    CMenuDragItem item(MENU_DRAG_ENTRIES, view.m_pCurrent);
    Offer offer(frame_->GetSafeHwnd(), view.GetSafeHwnd(), MENU_DRAG_ENTRIES, item.Id());
    // The effect is the same as for a move, so the cursor is what tells the user that the entry
    // will be deleted.
    EXPECT_EQ(view.OnDragOver(&offer.object, MK_LBUTTON, away), DROPEFFECT_MOVE);
    EXPECT_EQ(::GetCursor(), view.DragCursor(CMenuView::kCursorDelete));
    EXPECT_TRUE(view.OnDrop(&offer.object, DROPEFFECT_MOVE, away));
  }
  EXPECT_EQ(Order(view), "P:Quotes N:Quote board P:Deep N:Trade list X: X: P:Orders N:Account X:");
  EXPECT_TRUE(frame_->boxes.empty()) << "no question for a screen entry";
  EXPECT_EQ(view.GetModify(), 1);
  // The current entry was the deleted one, so a pointer kept here would lead to freed memory.
  EXPECT_EQ(view.m_pCurrent, nullptr);
  EXPECT_EQ(view.m_nCurrentIndex, -1);
  view.OnInsert();
  EXPECT_EQ(view.edits, 0) << "Insert waits for a chosen entry after a deletion";

  // A popup: the question comes first; refusing keeps everything and clears the marks.
  const std::string before = Order(view);
  // Orders has moved from 7 to 6, since Order window was deleted above it.
  Choose(view, {6});
  frame_->nAnswer = IDNO;
  // The drop reports TRUE even though the user refuses: it was handled, and the answer shows in
  // the unchanged order.
  EXPECT_TRUE(DragTo(view, away));
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].stringId, static_cast<UINT>(CMenuView::kDeleteQuestion));
  EXPECT_EQ(frame_->boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(Order(view), before);
  for (int i = 0; i < view.GetEntryCount(); ++i) EXPECT_EQ(view.Entry(i)->marked, 0) << i;

  Choose(view, {6});
  frame_->nAnswer = IDYES;
  EXPECT_TRUE(DragTo(view, away));
  // Three records go at once, the title, Account and the end, which takes the list from nine
  // entries to six.
  EXPECT_EQ(Order(view), "P:Quotes N:Quote board P:Deep N:Trade list X: X:") << "Orders with its children";
}

TEST_F(MenuEditingTest, InsertAndAddWithAndWithoutACurrentEntry) {
  CScriptedView& view = Edited();
  view.edit = [](MAINMENU* m) {
    *m = Screen("0104", "Account");
    return IDOK;
  };
  // Nothing has been chosen yet, so the command must return before it opens the sheet.
  view.OnInsert();
  EXPECT_EQ(view.edits, 0) << "Insert needs a current entry";
  EXPECT_EQ(Order(view), kLoaded);

  view.OnAdd();
  EXPECT_EQ(Order(view), std::string("N:Account ") + kLoaded) << "Add without a current entry: the start";
  EXPECT_EQ(view.Entry(0)->selected, 1);
  EXPECT_EQ(view.GetModify(), 1);

  // With a current entry Insert goes before it and Add after it; a popup brings its end.
  Choose(view, {1, 3});
  // The script supplies just the title record; the matching 'X' in the result comes from the
  // insertion.
  view.edit = [](MAINMENU* m) {
    *m = Rec('P', "", "New popup");
    return IDOK;
  };
  // Account at the start moved everything by one, so the current entry 3 is Order window. The
  // popup takes 3 and its end 4.
  view.OnInsert();
  // (A placeholder is dropped again by the entries that follow in the parent.)
  EXPECT_EQ(Order(view),
            "N:Account P:Quotes N:Quote board P:New popup X: N:Order window P:Deep N:Trade list X: X: "
            "P:Orders N:Account X:");
  Choose(view, {1, 2});
  view.edit = [](MAINMENU* m) {
    *m = Screen("0103", "Trade list");
    return IDOK;
  };
  // The current entry is Quote board at 2, so the new screen lands at 3, in front of the popup
  // just inserted.
  view.OnAdd();
  EXPECT_EQ(Order(view),
            "N:Account P:Quotes N:Quote board N:Trade list P:New popup X: N:Order window P:Deep N:Trade list X: "
            "X: P:Orders N:Account X:");
}

TEST_F(MenuEditingTest, CancelFromInsertOrAddStillSetsTheModifiedFlagWhileModifyKeepsItClear) {
  CScriptedView& view = Edited();
  const struct {
    const char* command;
    void (CMenuView::*run)();
    // The flag expected after the sheet is cancelled, not whether the menu changed; the order
    // stays the same in all three rows.
    int modified;
  } rows[] = {{"insert", &CMenuView::OnInsert, 1}, {"add", &CMenuView::OnAdd, 1}, {"modify", &CMenuView::OnModify, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    // The rows share one view, so the flag and the counter of the previous row must be cleared
    // first.
    view.m_bModified = 0;
    view.edits = 0;
    Choose(view, {0, 1});
    (view.*row.run)();
    EXPECT_EQ(view.edits, 1);
    EXPECT_EQ(Order(view), kLoaded);
    EXPECT_EQ(view.GetModify(), row.modified);
  }
}

TEST_F(MenuEditingTest, ModifyTurningAPopupIntoAScreenRemovesItsChildrenAndItsEnd) {
  CScriptedView& view = Edited();
  // Deep is a child of Quotes, so the path opens Quotes before selecting it.
  Choose(view, {0, 3});
  view.edit = [](MAINMENU* m) {
    EXPECT_EQ(m->kind, 'P') << "the sheet edits a copy of the entry's record";
    *m = Screen("0104", "Account");
    return IDOK;
  };
  view.OnModify();
  // Deep, its Trade list and its end, positions 3 to 5, shrink to one screen entry, leaving eight
  // entries of ten.
  EXPECT_EQ(Order(view), "P:Quotes N:Quote board N:Order window N:Account X: P:Orders N:Account X:");
  EXPECT_EQ(view.GetModify(), 1);
  EXPECT_EQ(view.Entry(3)->selected, 1);
  EXPECT_EQ(view.Entry(3)->caption, CString("[0104] Account"));

  // And back: a screen that becomes a popup gets its end record.
  view.edit = [](MAINMENU* m) {
    m->kind = 'P';
    // The record still holds 0104 from the step before. The field is filled with blanks, its
    // padding, as a popup has no number.
    std::memset(m->screenNo, ' ', sizeof(m->screenNo));
    return IDOK;
  };
  Choose(view, {0, 3});
  view.OnModify();
  // The popup stays at 3, with its placeholder at 4 and its end at 5.
  EXPECT_EQ(Order(view), "P:Quotes N:Quote board N:Order window P:Account #: X: X: P:Orders N:Account X:")
      << "with the placeholder of an empty popup";
}

TEST_F(MenuEditingTest, ModifyOfAPopupsLevelPassesItToItsEnd) {
  CScriptedView& view = Edited();
  Choose(view, {7});
  view.edit = [](MAINMENU* m) {
    // The field holds three characters without a terminator, so exactly three bytes are copied.
    std::memcpy(m->level, " 21", 3);
    m->viewMode = '4';
    return IDOK;
  };
  view.OnModify();
  // Position 9 is the end of Orders. The script changed the title's record alone, so the values
  // here must have been passed on by the command.
  const MAINMENU* end = view.Entry(9)->record;
  EXPECT_EQ(end->kind, 'X');
  EXPECT_EQ(std::string(end->level, 3), " 21");
  EXPECT_EQ(end->viewMode, '4');
}

TEST_F(MenuEditingTest, AScreenWhoseNumberAnEntryOfAnotherKindHoldsNeedsTheUsersConsent) {
  CScriptedView& view = Edited();
  Choose(view, {0, 1});
  // Shares its number with Quote board but has another kind.
  view.edit = [](MAINMENU* m) {
    *m = Rec('W', "0101", "Web page");
    return IDOK;
  };
  view.OnAdd();
  // Ten loaded entries and the web page, which went in behind Quote board at position 2.
  ASSERT_EQ(view.GetEntryCount(), 11);
  EXPECT_TRUE(frame_->boxes.empty()) << "only screen entries are checked";
  MAINMENU screen = Screen("0101", "Quote board");
  EXPECT_EQ(view.CheckExistMenu(&screen, 0), 0);
  frame_->nAnswer = IDNO;
  // Goes straight to the last step of adding, without the sheet. The refusal must leave the count
  // at 11.
  view.EndAdd(&screen);
  ASSERT_EQ(frame_->boxes.size(), 1u);
  EXPECT_EQ(frame_->boxes[0].stringId, static_cast<UINT>(CMenuView::kDuplicateQuestion));
  EXPECT_EQ(frame_->boxes[0].style, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
  EXPECT_EQ(frame_->boxes[0].owner, view.GetSafeHwnd());
  EXPECT_EQ(view.GetEntryCount(), 11);
  frame_->nAnswer = IDYES;
  view.EndAdd(&screen);
  // The new entry takes position 7, just in front of the end of Quotes, and not the end of the
  // whole list.
  EXPECT_EQ(Order(view),
            "P:Quotes N:Quote board W:Web page N:Order window P:Deep N:Trade list X: N:Quote board X: P:Orders "
            "N:Account X:")
      << "appended at the end of the current sub-menu";
}

TEST_F(MenuEditingTest, AnEntryOfAnotherViewIsRefused) {
  CScriptedView& view = Edited();
  CMenuView other(0);
  // Shares the host window with the first view, hence a child id of its own.
  ASSERT_TRUE(other.Create(CRect(0, 0, 400, 300), hostWnd_, 101));
  other.InitView(0, "edit", 0);
  Choose(other, {7});
  Choose(view, {0, 1});  // this view's own selection must stay
  const CRect quotes = view.Entry(0)->rect;
  // One point for each action a drop can have: beside a title it would move the entry, off the
  // entries it would delete it.
  for (const CPoint at : {CPoint(quotes.left + 2, quotes.CenterPoint().y), CPoint(390, 290)}) {
    CMenuDragItem item(MENU_DRAG_ENTRIES, other.m_pCurrent);
    Offer offer(frame_->GetSafeHwnd(), other.GetSafeHwnd(), MENU_DRAG_ENTRIES, item.Id());
    EXPECT_EQ(view.OnDragEnter(&offer.object, MK_LBUTTON, at), DROPEFFECT_NONE);
    EXPECT_FALSE(view.OnDrop(&offer.object, DROPEFFECT_MOVE, at));
    EXPECT_EQ(Order(view), kLoaded);
    EXPECT_EQ(Order(other), kLoaded);
    // An accepted foreign entry would leave this pointer in a list that the view does not own.
    EXPECT_EQ(view.m_pCurrent, view.Entry(1)) << "no pointer into the other view's list";
    EXPECT_EQ(view.GetModify(), 0);
  }
  // The object is local, so its window is destroyed here while both it and the host still exist.
  other.DestroyWindow();
}

TEST_F(MenuEditingTest, TheContextMenuOffersWhatAppliesWhereTheClickIs) {
  CScriptedView& view = Edited();
  struct Row {
    const char* where;
    CPoint at;
    std::function<void()> before;
    // Expected ids in menu order, without separators.
    std::vector<UINT> offered;
  };
  // Entry 1 has its place on screen once Quotes is open, so the lambda opens it before reading the
  // rectangle. The first two rows also run in that state.
  const CRect quote = [&] {
    Choose(view, {0});
    return view.Entry(1)->rect;
  }();
  const UINT ins = CMenuView::ID_MENU_INSERT, add = CMenuView::ID_MENU_ADD, del = CMenuView::ID_MENU_DELETE,
             mod = CMenuView::ID_MENU_MODIFY, can = CMenuView::ID_MENU_CANCEL;
  const Row rows[] = {
      {"the empty bar band", CPoint(390, 15), nullptr, {add, can}},
      {"below the band", CPoint(390, 290), nullptr, {can}},
      {"an entry, the current one", quote.CenterPoint(), [&] { Choose(view, {0, 1}); }, {ins, add, del, mod, can}},
      {"an entry of a double selection", quote.CenterPoint(),
       [&] {
         Choose(view, {0, 1});
         // The last argument adds entry 2 to the selection instead of replacing it. With two
         // entries selected, Insert, Add and Modify are not offered.
         view.OnSelPopUp(2, 0, 1);
       },
       {del, can}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    // A row without a preparation keeps the selection left by what ran before it, so the order of
    // the rows matters.
    if (row.before) row.before();
    // A fresh menu for each row; it must stay alive while the popup returned from it is read.
    CMenu menu;
    EXPECT_EQ(Commands(view.PrepareContextMenu(row.at, menu)), row.offered);
  }
  // The band's Add appends after the last entry.
  Choose(view, {0});
  CMenu menu;
  view.PrepareContextMenu(CPoint(390, 15), menu);
  // Preparing the menu already makes the last entry current. Add places its entry behind the
  // current one, so no separate append is needed.
  EXPECT_EQ(view.m_nCurrentIndex, view.GetEntryCount() - 1);

  // An empty view offers Add below the band too.
  view.InitView(0, "", 0);
  CMenu empty;
  EXPECT_EQ(Commands(view.PrepareContextMenu(CPoint(390, 290), empty)), (std::vector<UINT>{add, can}));
}

TEST_F(MenuEditingTest, TheDeleteAndInsertKeysRunTheirCommandsOnRelease) {
  CScriptedView& view = Edited();
  Choose(view, {0, 2});
  // Handed directly to PreTranslateMessage, so the test needs neither the keyboard focus nor the
  // message loop.
  MSG down{view.GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0, 0, {}};
  view.PreTranslateMessage(&down);
  EXPECT_EQ(Order(view), kLoaded) << "nothing on the press";
  MSG up{view.GetSafeHwnd(), WM_KEYUP, VK_DELETE, 0, 0, {}};
  view.PreTranslateMessage(&up);
  EXPECT_EQ(Order(view), "P:Quotes N:Quote board P:Deep N:Trade list X: X: P:Orders N:Account X:");
  // The deletion left no current entry, and Insert does nothing without one. Quote board is still
  // at 1.
  Choose(view, {0, 1});
  MSG insert{view.GetSafeHwnd(), WM_KEYUP, VK_INSERT, 0, 0, {}};
  view.PreTranslateMessage(&insert);
  // One opening of the sheet shows that the key reached the command; with no script set, the sheet
  // is then cancelled.
  EXPECT_EQ(view.edits, 1);
}

}  // namespace
}  // namespace menutest
