// The option information left window: the chosen symbols saved per screen and restored in
// reverse, empty entries counted and skipped, the linking code list replacing its symbol in
// the chart pane, and the archive record of both versions.
#include <cstring>
#include <string>
#include <vector>

#include "basekit/profile.h"
#include "codetables.h"
#include "dock.h"
#include "instruments.h"
#include "odtest.h"
#include "optdesk/optioninfo.h"

namespace leftwndtest {

using odtest::OptdeskTest;

// Stands in for the chart pane beside the left window: it notes each add and remove notice as
// "+code" or "-code", so one list shows both what was sent and in which order.
class CNotedPane : public COptionInfoRightWnd {
 public:
  std::vector<std::string> notices;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_OPTINFO_ADD_SYMBOL || message == WM_OPTINFO_REMOVE_SYMBOL)
      notices.push_back(std::string(message == WM_OPTINFO_ADD_SYMBOL ? "+" : "-") +
                        reinterpret_cast<const CODE_TABLE*>(wParam)->szCode);
    // Both notices are answered here and never reach the base class, so the pane under test keeps
    // no symbols of its own. Every other message still gets the normal handling, which window
    // creation and destruction need.
    if (message == WM_OPTINFO_ADD_SYMBOL || message == WM_OPTINFO_REMOVE_SYMBOL) return 1;
    return COptionInfoRightWnd::WindowProc(message, wParam, lParam);
  }
};

class LeftWndTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    // The table files must be on disk before SetCodeTableOnMemory loads them. Later lookups
    // through Code work on what was loaded.
    instruments::WriteCodeTables(instruments::LoadInstrumentSet(instruments::DefaultDataDir()), temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    screen_ = new CScreenBase(7003);
    ASSERT_TRUE(screen_->CreateScreen(&Host(), CRect(0, 0, 1000, 600)));
    Frame().ownerScreenClass = RUNTIME_CLASS(CScreenBase);
    pane_ = new CNotedPane;
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(400, 0, 1000, 600), screen_, 3003));
  }
  // The left window goes first, while the pane it was given and the parent screen still exist. The
  // null checks cover a SetUp that stopped at a failed assertion.
  void TearDown() override {
    Close();
    if (pane_ != nullptr) {
      pane_->DestroyWindow();
      delete pane_;
    }
    if (screen_ != nullptr && ::IsWindow(screen_->GetSafeHwnd())) screen_->DestroyWindow();
    OptdeskTest::TearDown();
  }
  // Mode and right window are set before Create, so they are known while the window is being
  // created. Mode 0 gives the symbol list, mode 1 the linking code list. The fixture owns the
  // result until Close.
  COptionInfoLeftWnd* Open(int mode) {
    left_ = new COptionInfoLeftWnd;
    left_->SetMode(mode);
    left_->SetRightWnd(pane_);
    EXPECT_TRUE(left_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 600), screen_, 3002));
    left_->MoveWindow(0, 0, 400, 600);
    return left_;
  }
  // A test may call this early to make the window save its codes. Resetting left_ lets TearDown
  // call it again without effect.
  void Close() {
    if (left_ == nullptr) return;
    if (left_->GetSafeHwnd() != nullptr) left_->DestroyWindow();
    delete left_;
    left_ = nullptr;
  }
  std::string Settings() const { return File("SysFiles/User/launcher.ini"); }
  // Keeps the array's order, since the restore order is part of what the tests compare.
  static std::vector<std::string> Codes(const CPtrArray& codes) {
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < codes.GetSize(); ++i) out.push_back(static_cast<CODE_TABLE*>(codes[i])->szCode);
    return out;
  }

  CScreenBase* screen_ = nullptr;
  CNotedPane* pane_ = nullptr;
  COptionInfoLeftWnd* left_ = nullptr;
};

TEST_F(LeftWndTest, SavedCodesComeBackInReverseAndEmptyEntriesAreSkipped) {
  const std::string file = Settings();
  ::WritePrivateProfileString("7003", "Count", "4", file.c_str());
  // Count says 4, but index 1 gets neither key. The loader therefore has to pass over a hole
  // between Code_000 and Code_002 and still read Code_003.
  const char* codes[] = {"au2702C900", nullptr, "au2702P900", "au2702C920"};
  for (int i = 0; i < 4; ++i) {
    if (codes[i] == nullptr) continue;
    char key[16];
    std::snprintf(key, sizeof key, "Code_%03d", i);
    ::WritePrivateProfileString("7003", key, codes[i], file.c_str());
    std::snprintf(key, sizeof key, "Exchange_%03d", i);
    ::WritePrivateProfileString("7003", key, "SHFE", file.c_str());
  }
  Open(0);
  left_->LoadLastCodes();
  EXPECT_EQ(Codes(left_->GetSavedCodes()), (std::vector<std::string>{"au2702C920", "au2702P900", "au2702C900"}));
  // Restored: the series loaded from the first code, the codes selected in the list.
  left_->RestoreSelection(0);
  // Restoring consumes the saved codes; they now live only as the list's selection.
  EXPECT_TRUE(left_->GetSavedCodes().GetSize() == 0);
  std::vector<std::string> selected = Codes(left_->GetListWnd()->GetSelectedCodes());
  // Sorting makes the comparison independent of the order in which the list reports its selection.
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<std::string>{"au2702C900", "au2702C920", "au2702P900"}))
      << "two a side at most by the left window's default";
  // Saved again on destruction: the count and the pairs.
  Close();
  // Three codes are selected, so 3 is written: the hole from the old settings does not come back.
  EXPECT_EQ(Key(file.c_str(), "7003", "Count"), "3");
  EXPECT_EQ(Key(file.c_str(), "7003", "Exchange_000").substr(0, 4), "SHFE");
}

TEST_F(LeftWndTest, TheLinkingListReplacesItsSymbolInThePane) {
  Open(1);
  ASSERT_NE(left_->GetLinkingWnd(), nullptr);
  EXPECT_EQ(left_->GetListWnd(), nullptr);
  // The first choice has nothing to replace, so it yields only "+cu2702". The second removes that
  // symbol before adding its own.
  left_->SendMessage(WM_QV_SYMBOL_CHOSEN, reinterpret_cast<WPARAM>(Code("cu2702")), 0);
  left_->SendMessage(WM_QV_SYMBOL_CHOSEN, reinterpret_cast<WPARAM>(Code("au2702")), 0);
  EXPECT_EQ(pane_->notices, (std::vector<std::string>{"+cu2702", "-cu2702", "+au2702"}));
  // Nothing to select in an empty list answers 1; a code not listed 0.
  CPtrArray none;
  EXPECT_EQ(left_->GetLinkingWnd()->SetSelectCode(&none), 1);
}

TEST_F(LeftWndTest, ArchiveRecordsOfBothVersions) {
  Open(0);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    // The version 1 head: the version, the mode and the number of code records that follow.
    const int32_t head[] = {1, 0, 2};
    ar.Write(head, sizeof head);
    char fixed[40];
    for (const char* code : {"au2702C900", "nosuchcode"}) {
      std::memset(fixed, ' ', sizeof fixed);
      // The record is 40 bytes without terminators: the code from byte 0, the exchange from byte
      // 31, blanks elsewhere.
      std::memcpy(fixed, code, std::strlen(code));
      std::memcpy(fixed + 31, "SHFE", 4);
      ar.Write(fixed, sizeof fixed);
    }
    left_->GetListWnd()->Serialize(ar);  // the child's record follows
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    left_->Serialize(ar);
  }
  EXPECT_EQ(Codes(left_->GetSavedCodes()), std::vector<std::string>{"au2702C900"}) << "a code not found is dropped";
  // Stored: version 2, the mode and the codes as strings.
  left_->GetListWnd()->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
  left_->GetListWnd()->GetGrid().OnDataCellClick(1, 7);
  CMemFile out;
  {
    CArchive ar(&out, CArchive::store);
    left_->Serialize(ar);
  }
  out.SeekToBegin();
  int32_t head[3] = {};
  out.Read(head, sizeof head);
  EXPECT_EQ(head[0], 2);
  EXPECT_EQ(head[2], 1);
  // In version 2 a string is its length followed by its characters with no terminator, so the
  // buffer is sized first; here n is 10.
  int32_t n = 0;
  out.Read(&n, sizeof n);
  std::string code(static_cast<size_t>(n), '\0');
  out.Read(code.data(), static_cast<UINT>(n));
  EXPECT_EQ(code, "au2702C900");
}

}  // namespace leftwndtest
