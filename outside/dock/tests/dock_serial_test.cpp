// The work-space records of a station: docked layout, floating tabs and frames of MDI
// mode written and read back, and records that do not read as one.
#include <functional>
#include <map>
#include <memory>

#include "../dock_internal.h"
#include "docktest.h"

using docktest::DockTest;
using docktest::Drain;
using docktest::GreedyScreen;
using docktest::TestScreen;

namespace {

// Bytes of the two archives a station writes into.
struct Records {
  std::vector<BYTE> layout, data;
};

// Runs the writer on two memory archives and returns their bytes. The archives are closed in an
// inner scope because they buffer: lengths taken before Close could miss the last bytes.
template <typename Write>
Records Store(Write write) {
  CMemFile layoutFile, dataFile;
  {
    CArchive layout(&layoutFile, CArchive::store);
    CArchive data(&dataFile, CArchive::store);
    write(layout, data);
    layout.Close();
    data.Close();
  }
  Records r;
  UINT nl = (UINT)layoutFile.GetLength(), nd = (UINT)dataFile.GetLength();
  // Detach hands the file's buffer to the caller. CMemFile allocates it with the C runtime, so it
  // is released with free once the bytes are copied.
  BYTE* pl = layoutFile.Detach();
  BYTE* pd = dataFile.Detach();
  r.layout.assign(pl, pl + nl);
  r.data.assign(pd, pd + nd);
  free(pl);
  free(pd);
  return r;
}

// The files read directly from the vectors, so r must outlive the call. Exceptions raised while
// reading pass through to the caller, which the damage test relies on.
template <typename Read>
void Load(Records& r, Read read) {
  CMemFile layoutFile(r.layout.data(), (UINT)r.layout.size());
  CMemFile dataFile(r.data.data(), (UINT)r.data.size());
  CArchive layout(&layoutFile, CArchive::load);
  CArchive data(&dataFile, CArchive::load);
  read(layout, data);
}

class SerialTest : public DockTest {
 protected:
  // A layout of three places, one with two tabs, and a floating screen.
  void Build() {
    // Each screen gets its own value, so data that came back to the wrong screen would show up in
    // the checks.
    a_ = Docked(11);
    a_->value = 111;
    a_->SetTitle("[0011] left");
    b_ = Docked(12, DOCK_DIRECT_RIGHT);
    b_->value = 222;
    b_->SetTitle("[0012] right");
    // CreateScreen gives a screen that has no place yet; inserting it into the tab of 12 makes the
    // place with two tabs.
    auto* c = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 13));
    c->value = 333;
    c->SetTitle("[0013] right 2");
    b_->GetDockTab()->InsertScreen(c, -1);
    auto* d = static_cast<TestScreen*>(station_->CreateScreen(RUNTIME_CLASS(TestScreen), 14));
    d->value = 444;
    d->SetTitle("[0014] bottom");
    a_->GetDockTab()->DockScreen(d, DOCK_DIRECT_BOTTOM, -1);
    auto* f = static_cast<TestScreen*>(station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 15, 250, 120));
    f->value = 555;
    f->SetTitle("[0015] floating");
    Drain();
  }
  Records Save() {
    // Both calls write to the same two archives one after the other, so loading has to make them
    // in the same order: docked part first, floating part second.
    return Store([this](CArchive& l, CArchive& d) {
      station_->DockTabSerialize(l, d);
      station_->FloatTabSerialize(l, d);
    });
  }
  // Screens with equal numbers would share one map entry, so the size checks in the tests count
  // distinct numbers.
  std::map<int, TestScreen*> ScreensByNumber() {
    CPtrArray all;
    station_->GetScreenList(all, 0);
    std::map<int, TestScreen*> m;
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
      auto* s = static_cast<TestScreen*>(all[i]);
      m[s->GetScreenNo()] = s;
    }
    return m;
  }
  TestScreen* a_ = nullptr;
  TestScreen* b_ = nullptr;
};

TEST_F(SerialTest, LayoutTabsFloatingScreensAndTheirOwnDataComeBack) {
  Build();
  // The rectangles are copied now because terminating the screens also ends a_, b_ and their tabs.
  CRect leftBefore = ScreenRectOf(a_->GetDockTab()), rightBefore = ScreenRectOf(b_->GetDockTab());
  Records r = Save();
  station_->TerminateAllScreen();
  Drain();
  // The station must be empty at this point; otherwise the five screens found later could be the
  // old ones.
  ASSERT_EQ(ScreensByNumber().size(), 0u);

  Load(r, [this](CArchive& l, CArchive& d) {
    station_->DockTabSerialize(l, d);
    station_->FloatTabSerialize(l, d);
  });
  Drain();
  auto m = ScreensByNumber();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[11]->value, 111);
  EXPECT_EQ(m[12]->value, 222);
  EXPECT_EQ(m[13]->value, 333);
  EXPECT_EQ(m[14]->value, 444);
  EXPECT_EQ(m[15]->value, 555);
  EXPECT_EQ(m[13]->GetTitle(), "[0013] right 2");
  EXPECT_EQ(m[12]->GetDockTab(), m[13]->GetDockTab());
  // The selected tab is part of the record: 13 was inserted last and must be in front again.
  EXPECT_EQ(m[12]->GetDockTab()->GetCurSelScreenBase(), m[13]);
  EXPECT_TRUE(m[15]->IsFloating());
  EXPECT_FALSE(m[11]->IsFloating());
  EXPECT_EQ(ScreenRectOf(m[11]->GetDockTab()).left, leftBefore.left);
  EXPECT_EQ(ScreenRectOf(m[12]->GetDockTab()), rightBefore);
  // Screen 14 was docked at the bottom of 11, so 11 has to end above the place where 14 starts.
  EXPECT_LT(ScreenRectOf(m[11]).bottom, ScreenRectOf(m[14]).top);
}

TEST_F(SerialTest, AScreenWhoseClassIsGoneIsSkippedAndTheRestStays) {
  Build();
  Records r = Save();
  station_->TerminateAllScreen();
  Drain();
  // Rename the stored class of one screen: "TestScreen" becomes "TestScreeX".
  std::string bytes(r.layout.begin(), r.layout.end());
  size_t at = bytes.find("TestScreen");
  ASSERT_NE(at, std::string::npos);
  // Offset 9 is the final letter of the ten-letter name. Replacing one byte keeps the stored
  // lengths valid, so just the class lookup can fail.
  r.layout[at + 9] = 'X';
  Load(r, [this](CArchive& l, CArchive& d) {
    station_->DockTabSerialize(l, d);
    station_->FloatTabSerialize(l, d);
  });
  Drain();
  auto m = ScreensByNumber();
  EXPECT_EQ(m.size(), 4u);
  // The first name in the layout bytes belongs to screen 11, so that is the one missing, leaving 5
  // - 1 = 4. The values of 14 and 15 show that skipping it did not shift the data read for later
  // screens.
  EXPECT_EQ(m.count(11), 0u);
  EXPECT_EQ(m[14]->value, 444);
  EXPECT_EQ(m[15]->value, 555);
}

TEST_F(SerialTest, AScreenThatReadsTooMuchKeepsTheRecordReadable) {
  // The greedy screen is docked first and the ordinary one after it, so a reading position moved
  // by the first would spoil the value of the second.
  CScreenBase* g = station_->CreateScreen(RUNTIME_CLASS(GreedyScreen), 21);
  station_->GetRootCraft()->DockScreen(g, 0);
  TestScreen* t = Docked(22, DOCK_DIRECT_RIGHT);
  t->value = 7;
  Records r = Save();
  station_->TerminateAllScreen();
  Drain();
  Load(r, [this](CArchive& l, CArchive& d) {
    station_->DockTabSerialize(l, d);
    station_->FloatTabSerialize(l, d);
  });
  auto m = ScreensByNumber();
  ASSERT_EQ(m.size(), 2u);
  // The value 7 arrives just if reading resumes at the right place after the greedy screen's data.
  EXPECT_EQ(m[22]->value, 7);
}

TEST_F(SerialTest, RecordsThatAreNotStationRecordsRaiseTheArchiveError) {
  Build();
  Records r = Save();
  struct Damage {
    const char* what;
    std::function<void(Records&)> apply;
  } damages[] = {
      {"mark", [](Records& x) { x.layout[0] ^= 0xFF; }},
      {"truncated", [](Records& x) { x.layout.resize(x.layout.size() / 2); }},
      {"count", [](Records& x) { x.layout[8] = 0xFF; x.layout[9] = 0xFF; x.layout[10] = 0xFF; x.layout[11] = 0x7F; }},
  };
  for (auto& dmg : damages) {
    // Each case damages a fresh copy, so the damages do not add up.
    Records copy = r;
    dmg.apply(copy);
    // Clears the screens from Build in the first round, and whatever a failed load left behind in
    // later ones.
    station_->TerminateAllScreen();
    Drain();
    bool raised = false;
    try {
      Load(copy, [this](CArchive& l, CArchive& d) {
        station_->DockTabSerialize(l, d);
        station_->FloatTabSerialize(l, d);
      });
    } catch (CArchiveException* e) {
      raised = true;
      e->Delete();
    } catch (CException* e) {
      raised = true;
      e->Delete();
    }
    EXPECT_TRUE(raised) << dmg.what;
    Drain();
  }
}

// A frame of MDI mode as the terminal makes them: its own record, then its tab's.
class FakeFrame : public CFrameWnd, public CIFTivFrame {
 public:
  CDockTab* tab = nullptr;
  CDockStation* station = nullptr;
  CWnd* GetWndPtr() override { return this; }
  // The layout archive gets two ints and the data archive the link group, then the tab adds its
  // own part to both. A frame being stored must already have its tab; a frame being loaded gets
  // one from EnsureTab before the tab is read. pParent is taken to be the station in that case.
  void Serialize(CWnd* pParent, CArchive& ar1, CArchive& ar2, SERIALIZE_ARG arg) override {
    if (ar1.IsStoring()) {
      ar1 << 1 << 0;
      ar2 << m_nInterLockGroup;
    } else {
      int v1 = 0, v2 = 0;
      ar1 >> v1 >> v2;
      ar2 >> m_nInterLockGroup;
      EnsureTab((CDockStation*)pParent);
    }
    tab->Serialize(ar1, ar2, arg);
  }
  CWnd* GetTab() override { return tab; }
  void SetScreenBase(CWnd* pScreen, int) override { tab->InsertScreen((CScreenBase*)pScreen, -1); }
  CWnd* GetScreenBase() override { return tab ? tab->GetCurSelScreenBase() : nullptr; }
  CWnd* GetMainView() override { return nullptr; }
  void SetTab(CWnd*) override {}
  void EnsureTab(CDockStation* pStation) {
    // Repeated calls do nothing, so a test can make the tab early and Serialize can still ask for
    // it.
    if (tab) return;
    tab = new CDockTab(pStation, nullptr, 1);
    CRect rc;
    GetClientRect(&rc);
    tab->Create(rc, this, AFX_IDW_PANE_FIRST);
    pStation->AddMDIChild(this);
    station = pStation;
  }
  // The frame leaves the station's list before its tab is deleted, so the station does not keep a
  // frame that is gone. The destructor runs when the window is destroyed, because CFrameWnd
  // deletes itself then; frames must therefore come from new.
  ~FakeFrame() override {
    if (station) station->RemoveMDIChild(this);
    delete tab;
  }
};

class MDISerialTest : public DockTest {
 protected:
  FakeFrame* NewFrame() {
    auto* f = new FakeFrame;
    f->m_nInterLockGroup = 0;
    f->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 500, 400), main_);
    // Handles are kept instead of pointers because a test may close a frame, and IsWindow can
    // still be asked about a handle.
    frames_.push_back(f->m_hWnd);
    return f;
  }
  void TearDown() override {
    // Remaining frames go before the base class tears down, since their destructors still call the
    // station.
    for (HWND h : frames_)
      if (::IsWindow(h)) ::DestroyWindow(h);
    DockTest::TearDown();
  }
  std::vector<HWND> frames_;
};

TEST_F(MDISerialTest, FramesWriteTheirRecordsAndTheMainWindowMakesThemAgain) {
  station_->SetMDIModeFlag(1);
  FakeFrame* f1 = NewFrame();
  f1->EnsureTab(station_);
  f1->m_nInterLockGroup = 3;
  // The screen starts out floating and is then moved into the frame's tab, so the IsFloating check
  // below shows that the move took it out of its first frame.
  auto* s1 = static_cast<TestScreen*>(station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 31, 200, 100));
  s1->value = 9;
  f1->SetScreenBase(s1, 0);
  Drain();
  EXPECT_FALSE(s1->IsFloating());
  EXPECT_EQ(s1->GetScreenFrame(), f1);
  Records r = Store([this](CArchive& l, CArchive& d) { station_->MDIScreenSerilize(l, d); });

  station_->TerminateAllScreen();
  Drain();
  EXPECT_FALSE(::IsWindow(frames_[0]));
  std::vector<LPARAM> kinds;
  // Stands in for the main window, which is asked to make a frame for each stored one. The frame
  // has two base classes, so the cast to CIFTivFrame* matters: that pointer can differ from the
  // FakeFrame* and must be the one put into the result.
  main_->onPlacement = [&](WPARAM, LPARAM l) -> LRESULT {
    kinds.push_back(l);
    return (LRESULT)(CIFTivFrame*)NewFrame();
  };
  Load(r, [this](CArchive& l, CArchive& d) { station_->MDIScreenSerilize(l, d); });
  ASSERT_EQ(kinds.size(), 1u);
  EXPECT_EQ(kinds[0], 0);  // a top-level frame comes back as a pop-up frame
  CPtrArray all;
  // Asking with 3 tests the restored link group as well as the number of screens.
  ASSERT_EQ(station_->GetScreenList(all, 3), 1);
  auto* back = static_cast<TestScreen*>(all[0]);
  EXPECT_EQ(back->value, 9);
  EXPECT_EQ(back->GetScreenNo(), 31);
  int group = 0;
  EXPECT_EQ(station_->GetScreenInterlockingGroupValue(back, group), 1);
  EXPECT_EQ(group, 3);
}

TEST_F(MDISerialTest, LinksInMDIModeFollowTheFramesGroups) {
  station_->SetMDIModeFlag(1);
  std::vector<TestScreen*> screens;
  // The first frame is the source in group 1. Of the rest, the second shares its group and the
  // fourth has 6, so just those two receive the link.
  int groups[] = {1, 1, 2, 6, 0};
  for (int g : groups) {
    FakeFrame* f = NewFrame();
    f->EnsureTab(station_);
    f->m_nInterLockGroup = g;
    auto* s = static_cast<TestScreen*>(station_->AddNewFloat(RUNTIME_CLASS(TestScreen), 40 + g, 100, 100));
    s->m_bUseInterLock = TRUE;
    f->SetScreenBase(s, 0);
    screens.push_back(s);
  }
  int data = 5;
  station_->StartMDIInterlocking(screens[0], &data, 1);
  EXPECT_EQ(screens[0]->links, 0);  // the source
  EXPECT_EQ(screens[1]->links, 1);  // same group
  EXPECT_EQ(screens[2]->links, 0);  // other group
  EXPECT_EQ(screens[3]->links, 1);  // all groups
  EXPECT_EQ(screens[4]->links, 0);  // no group
  station_->StartMDIInterlocking(screens[0], &data, 0);
  // The count is still 1, so the call with a last argument of 0 sent nothing further to this
  // screen.
  EXPECT_EQ(screens[1]->links, 1);
}

TEST_F(MDISerialTest, ShowingTheStationInMDIModeShowsAndHidesItsFrames) {
  station_->SetMDIModeFlag(1);
  FakeFrame* f = NewFrame();
  f->EnsureTab(station_);
  // Under the MDI flag, hiding and showing the station has to reach the frames registered through
  // AddMDIChild.
  station_->ShowDockStation(SW_HIDE);
  EXPECT_FALSE(f->IsWindowVisible());
  station_->ShowDockStation(SW_SHOW);
  EXPECT_TRUE(f->IsWindowVisible());
}

}  // namespace

namespace dockserialdecoy {
// Makes a plain CWnd, so a loader that trusted the name alone would get an object that is no
// CScreenBase.
CObject* PASCAL CreateDecoy() { return new CWnd; }
// A class of another library with the stored screen class's name that is no screen class.
CRuntimeClass g_decoy = {"TestScreen", (int)sizeof(CWnd), 0xFFFF, &CreateDecoy, &CWnd::GetThisClass, NULL, NULL, NULL};
}  // namespace dockserialdecoy

TEST_F(SerialTest, AClassOfTheSameNameThatIsNoScreenClassDoesNotHideTheScreenClass) {
  Build();
  Records r = Save();
  station_->TerminateAllScreen();
  Drain();
  AFX_CLASSINIT chained(&dockserialdecoy::g_decoy);  // chained last: found first by name
  // Confirms the setup: a plain lookup by name really finds the decoy, so the load below has to
  // look past it.
  ASSERT_EQ(CRuntimeClass::FromName("TestScreen"), &dockserialdecoy::g_decoy);
  Load(r, [this](CArchive& l, CArchive& d) {
    station_->DockTabSerialize(l, d);
    station_->FloatTabSerialize(l, d);
  });
  Drain();
  auto m = ScreensByNumber();
  ASSERT_EQ(m.size(), 5u) << "every screen comes back";
  EXPECT_EQ(m[11]->value, 111);
  EXPECT_EQ(m[15]->value, 555);
  // The class itself is compared, because the name is the same for both.
  EXPECT_EQ(m[11]->GetRuntimeClass(), RUNTIME_CLASS(TestScreen));
}
