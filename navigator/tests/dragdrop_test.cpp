// The menu drag payload: what every drop target refuses (another process's payload,
// screens without records, entries without an entry, a drag that has ended) and what the
// menu view answers while screens are dragged over it.
#include "menu_fixture.h"
#include "platform/afxole.h"
#include "platform/winglobal.h"

namespace menutest {
namespace {

class DragDropTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    ASSERT_TRUE(AfxOleInit());
    Frame();  // the application's main window
  }
  // A data object offering a payload with these fields.
  struct Offer {
    COleDataSource source;
    COleDataObject object;
    Offer(uint32_t mainWnd, int32_t kind, uint32_t id) {
      HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(MENU_DRAGDROP_INFO));
      auto* info = static_cast<MENU_DRAGDROP_INFO*>(::GlobalLock(h));
      *info = MENU_DRAGDROP_INFO{mainWnd, 0, kind, id};
      ::GlobalUnlock(h);
      source.CacheGlobalData(MenuDragDropFormat(), h);
      object.Attach(source.GetDataObject(), FALSE);
    }
  };
  uint32_t Own() const { return PayloadHandle(frame_->GetSafeHwnd()); }
};

TEST_F(DragDropTest, EveryTargetRefusesWhatItCannotUse) {
  CPtrArray none, one;
  MAINMENU record = Rec('N', "0101", "Quote board");
  one.Add(&record);
  MAINMENU entryRecord = Rec('P', "", "Entry");
  MENUDRAWINFO entry(entryRecord);
  CMenuDragItem empty(MENU_DRAG_SCREENS, &none), screens(MENU_DRAG_SCREENS, &one), entries(MENU_DRAG_ENTRIES, &entry);
  uint32_t ended;
  {
    CMenuDragItem gone(MENU_DRAG_SCREENS, &one);
    ended = gone.Id();
  }
  CWnd& plain = Host(200, 100);
  CMenuView& view = View(200, 100);
  struct Row {
    const char* rule;
    uint32_t mainWnd;
    int32_t kind;
    uint32_t id;
    bool accepted;
  };
  const uint32_t other = Own() + 0x1000;  // the main window of some other process
  const Row rows[] = {
      {"screens of this process", Own(), MENU_DRAG_SCREENS, screens.Id(), true},
      {"an entry of this process", Own(), MENU_DRAG_ENTRIES, entries.Id(), true},
      {"another process's main window", other, MENU_DRAG_SCREENS, screens.Id(), false},
      {"another process's entry", other, MENU_DRAG_ENTRIES, entries.Id(), false},
      {"screens without a record", Own(), MENU_DRAG_SCREENS, empty.Id(), false},
      {"an entry kind without an entry", Own(), MENU_DRAG_ENTRIES, 0, false},
      {"screens read as an entry", Own(), MENU_DRAG_ENTRIES, screens.Id(), false},
      {"a drag that has ended", Own(), MENU_DRAG_SCREENS, ended, false},
      {"an unknown kind", Own(), 3000, screens.Id(), false},
  };
  CMenuOleDragDropTarget target;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    Offer offer(row.mainWnd, row.kind, row.id);
    EXPECT_EQ(CMenuOleDragDropTarget::GetMenuDragDrop(&offer.object) != FALSE, row.accepted);
    const DROPEFFECT enter = target.OnDragEnter(&plain, &offer.object, MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ(enter, row.accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE);
    target.OnDragLeave(&plain);
    if (row.mainWnd != Own()) {
      EXPECT_EQ(target.OnDragOver(&plain, &offer.object, MK_LBUTTON, CPoint(5, 5)), DROPEFFECT_NONE);
      EXPECT_EQ(target.OnDragEnter(&view, &offer.object, MK_LBUTTON, CPoint(5, 5)), DROPEFFECT_NONE);
      EXPECT_EQ(target.OnDragOver(&view, &offer.object, MK_LBUTTON, CPoint(5, 5)), DROPEFFECT_NONE);
      EXPECT_FALSE(target.OnDrop(&plain, &offer.object, DROPEFFECT_COPY, CPoint(5, 5)));
      EXPECT_FALSE(target.OnDrop(&view, &offer.object, DROPEFFECT_COPY, CPoint(5, 5)));
    }
  }
  // A data object without the format.
  COleDataSource bare;
  COleDataObject object;
  object.Attach(bare.GetDataObject(), FALSE);
  MENU_DRAGDROP_INFO info{};
  EXPECT_FALSE(CMenuOleDragDropTarget::ReadMenuDragDropInfo(&object, &info));
  ::ReleaseCapture();
}

TEST_F(DragDropTest, ScreensOverAViewMarkTheNearestEntryWithTheAddCursor) {
  WriteMaster({Rec('P', "", "All"), Rec('N', "0101", "Quote board"), Rec('X', "", "")});
  WriteUserMenu("drop", {Rec('P', "", "Quotes"), Rec('N', "0101", "Quote board"), Rec('X', "", "")});
  CMenuView& view = View(400, 300);
  view.InitView(0, "drop", 0);
  view.OnSelPopUp(0, 0, 0);
  CPtrArray records;
  MAINMENU record = Rec('N', "0102", "Order window");
  records.Add(&record);
  CMenuDragItem item(MENU_DRAG_SCREENS, &records);
  Offer offer(Own(), MENU_DRAG_SCREENS, item.Id());
  const CRect child = view.Entry(1)->rect;

  EXPECT_EQ(view.OnDragEnter(&offer.object, MK_LBUTTON, child.CenterPoint()), DROPEFFECT_COPY);
  EXPECT_EQ(view.m_nTargetIndex, 1);
  EXPECT_EQ(view.m_rectMarker, child);
  EXPECT_EQ(view.m_nMarkerAcross, 1);
  // The test's main frame keeps no shared cursors: 990 comes from the language library.
  EXPECT_NE(::GetCursor(), nullptr);
  EXPECT_EQ(::GetCursor(), view.DragCursor(CMenuView::kCursorAdd));
  EXPECT_NE(::GetCursor(), view.DragCursor(CMenuView::kCursorMove));

  // Near a title's edge the title is the nearest entry.
  const CRect title = view.Entry(0)->rect;
  EXPECT_EQ(view.OnDragOver(&offer.object, MK_LBUTTON, CPoint(title.left + 2, title.top + 12)), DROPEFFECT_COPY);
  EXPECT_EQ(view.m_nTargetIndex, 0);
  EXPECT_EQ(view.m_nMarkerAcross, 0) << "over a title the marker stands upright";
  // Outside every entry screens have nowhere to go; the drag then ends without a drop.
  EXPECT_EQ(view.OnDragOver(&offer.object, MK_LBUTTON, CPoint(390, 290)), DROPEFFECT_NONE);
  // Over an entry they go in front of it, and the marker goes.
  EXPECT_EQ(view.OnDragOver(&offer.object, MK_LBUTTON, child.CenterPoint()), DROPEFFECT_COPY);
  EXPECT_TRUE(view.OnDrop(&offer.object, DROPEFFECT_COPY, child.CenterPoint()));
  ASSERT_EQ(view.GetEntryCount(), 4);
  EXPECT_EQ(std::string(view.Entry(1)->record->screenNo, 4), "0102");
  EXPECT_EQ(std::string(view.Entry(2)->record->screenNo, 4), "0101");
  EXPECT_EQ(view.GetModify(), 1);
  EXPECT_TRUE(view.m_rectMarker.IsRectEmpty());
  EXPECT_EQ(view.m_nTargetIndex, -1);
}

}  // namespace
}  // namespace menutest
