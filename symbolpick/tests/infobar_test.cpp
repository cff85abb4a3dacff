// The information bar and its memo on the real file system: the memo mark following the
// watcher, one memo seen by two bars, the memo folder deleted and made again, which view
// a click opens, nothing without a record, and the three mends (codes that could leave
// the memo folder, files too large to load, a bar closed while its watcher sends).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "basekit/tivexcept.h"
#include "sptest.h"

namespace fs = std::filesystem;

namespace sptest {
namespace {

class InfoBarTest : public SymbolPickTest {
 protected:
  void SetUp() override {
    SymbolPickTest::SetUp();
    Load(StandardSet());
    code_ = CCodeTableMan::GetCodeRecord("cu2702", 1);
    ASSERT_NE(code_, nullptr);
  }
  void TearDown() override {
    bars_.clear();
    SymbolPickTest::TearDown();
  }
  CJongmokInfoBaseWnd& NewBar(CODE_TABLE* code, int top = 60) {
    auto bar = std::make_unique<CJongmokInfoBaseWnd>();
    EXPECT_TRUE(bar->Create(CRect(10, top, 210, top + 22), &Host(), 5000 + static_cast<UINT>(bars_.size())));
    bar->SetCodeTable(code);
    bars_.push_back(std::move(bar));
    return *bars_.back();
  }
  // Serves the watchers' messages until the condition holds or two seconds pass.
  static bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  std::string MemoPath(const char* code) const { return temp_ + "/data/memo/" + code + ".mem"; }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The release on the bar, in client coordinates.
  static void Release(CJongmokInfoBaseWnd& bar, CPoint at) { bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
  static CPoint Corner(CJongmokInfoBaseWnd& bar) {
    CRect rc;
    bar.GetClientRect(&rc);
    return CPoint(rc.right - 2, 2);
  }
  static void Close(CJongInfoExplainWnd* popup) {
    popup->PostMessage(WM_CLOSE);
    Pump();
  }

  CODE_TABLE* code_ = nullptr;
  std::vector<std::unique_ptr<CJongmokInfoBaseWnd>> bars_;
};

TEST_F(InfoBarTest, AnEmptiedMemoDeletesItsFileAndTheMarkDropsThroughTheWatcher) {
  CJongmokInfoBaseWnd& bar = NewBar(code_);
  EXPECT_FALSE(bar.HasMemo());
  WriteBytes(MemoPath("cu2702"), "line one\r\nline two");
  ASSERT_TRUE(WaitFor([&] { return bar.HasMemo(); }));

  Release(bar, Corner(bar));
  CJongInfoExplainWnd* popup = bar.GetPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsMemoView());
  ASSERT_NE(popup->GetMemoEdit(), nullptr);
  EXPECT_EQ(Text(*popup->GetMemoEdit()), "line one\r\nline two");
  Shot(CRect(40, 90, 380, 300), "infobar_memo");

  popup->GetMemoEdit()->SetWindowText("");
  Close(popup);
  EXPECT_EQ(bar.GetPopup(), nullptr);
  EXPECT_FALSE(fs::exists(MemoPath("cu2702")));
  EXPECT_TRUE(WaitFor([&] { return !bar.HasMemo(); }));
}

TEST_F(InfoBarTest, AMemoWrittenThroughOneBarMarksEveryBarOfThatInstrument) {
  CJongmokInfoBaseWnd& first = NewBar(code_, 60);
  CJongmokInfoBaseWnd& second = NewBar(code_, 100);
  CJongmokInfoBaseWnd& other = NewBar(CCodeTableMan::GetCodeRecord("m2705", 1), 140);
  Release(first, CPoint(20, 10));  // device 2: the memo view only
  ASSERT_NE(first.GetPopup(), nullptr);
  first.GetPopup()->GetMemoEdit()->SetWindowText("watch the spread");
  Close(first.GetPopup());
  EXPECT_EQ(ReadBytes(MemoPath("cu2702")), "watch the spread");
  EXPECT_TRUE(WaitFor([&] { return first.HasMemo() && second.HasMemo(); }));
  EXPECT_FALSE(other.HasMemo());
}

TEST_F(InfoBarTest, TheMemoFolderDeletedAndMadeAgainRestartsTheWatcher) {
  CJongmokInfoBaseWnd& bar = NewBar(code_);
  WriteBytes(MemoPath("cu2702"), "x");
  ASSERT_TRUE(WaitFor([&] { return bar.HasMemo(); }));
  const int starts = bar.WatcherStarts();

  fs::remove_all(temp_ + "/data/memo");
  EXPECT_TRUE(WaitFor([&] { return bar.WatcherStarts() > starts && !bar.HasMemo(); }));
  EXPECT_TRUE(WaitFor([&] { return fs::is_directory(temp_ + "/data/memo"); })) << "made again by the bar";

  // The new watcher watches the new folder.
  WriteBytes(MemoPath("cu2702"), "y");
  EXPECT_TRUE(WaitFor([&] { return bar.HasMemo(); }));
}

TEST_F(InfoBarTest, AClickOpensTheMemoViewOnlyInTheCornerOfAnInstrumentWithAMemo) {
  struct Case {
    const char* name;
    bool memo;
    bool corner;
    LONG device;
    bool memoView;
  } const cases[] = {
      {"corner with a memo", true, true, 1, true},
      {"elsewhere with a memo", true, false, 1, false},
      {"corner without a memo", false, true, 1, false},
      {"device 2 has only the memo view", false, false, 2, true},
  };
  CJongmokInfoBaseWnd& bar = NewBar(code_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    fs::remove(MemoPath("cu2702"), ignored);
    if (c.memo) WriteBytes(MemoPath("cu2702"), "m");
    ASSERT_TRUE(WaitFor([&] { return bar.HasMemo() == c.memo; }));
    bar.SetDeviceID(c.device);
    Release(bar, c.corner ? Corner(bar) : CPoint(20, 10));
    CJongInfoExplainWnd* popup = bar.GetPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IsMemoView(), c.memoView);
    EXPECT_EQ(popup->TabLabel(0) != nullptr, c.device != 2) << "the category tab";
    Close(popup);
  }
}

TEST_F(InfoBarTest, WithoutARecordNothingOpensAndNoDragStarts) {
  CJongmokInfoBaseWnd& bar = NewBar(nullptr);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  Release(bar, CPoint(20, 10));
  Release(bar, Corner(bar));
  bar.SendMessage(WM_COMMAND, IDC_INFOBAR_NAME);
  EXPECT_EQ(bar.GetPopup(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  // A record, then none again: the labels are emptied.
  EXPECT_EQ(bar.SetCodeTable(code_), 1);
  EXPECT_EQ(bar.SetCodeTable(code_), 0);
  EXPECT_EQ(Text(bar.Label(2)), "cu2702");
  EXPECT_EQ(bar.SetCodeTable(nullptr), 0);
  EXPECT_EQ(Text(bar.Label(2)), "");
}

TEST_F(InfoBarTest, CodesThatCouldLeaveTheMemoFolderHaveNoMemo) {
  struct Case {
    const char* code;
    bool allowed;
  } const cases[] = {
      {"cu2702", true},     {"m2705-C-2800", true}, {"..", false},  {"a..b", false}, {"../evil", false},
      {"a/b", false},       {"a\\b", false},        {"c:x", false}, {"a\tb", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!symbolpick::MemoFilePath(c.code).IsEmpty(), c.allowed) << c.code;

  // A pop-up for such a code neither reads nor writes anything.
  auto* popup = new CJongInfoExplainWnd("..\\..\\evil", 2, 0);
  ASSERT_TRUE(popup->CreatePopup(CRect(100, 100, 300, 260), &Host(), nullptr));
  ASSERT_NE(popup->GetMemoEdit(), nullptr);
  EXPECT_FALSE(popup->IsMemoLoaded());
  popup->GetMemoEdit()->SetWindowText("should go nowhere");
  popup->DestroyWindow();
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(temp_).parent_path(),
                                                            fs::directory_options::skip_permission_denied)) {
    if (entry.path().filename() == "evil.mem") ADD_FAILURE() << entry.path();
    if (entry.is_directory() && entry.path() != temp_) break;  // only the first level of /tmp
  }
}

TEST_F(InfoBarTest, AMemoFileAboveTheLimitIsNeitherLoadedNorTouched) {
  CJongmokInfoBaseWnd& bar = NewBar(code_);
  const std::string big(2 * 1024 * 1024, 'z');
  WriteBytes(MemoPath("cu2702"), big);
  ASSERT_TRUE(WaitFor([&] { return bar.HasMemo(); }));
  Release(bar, Corner(bar));
  CJongInfoExplainWnd* popup = bar.GetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsMemoLoaded());
  EXPECT_EQ(Text(*popup->GetMemoEdit()), "");
  Close(popup);  // the editor is empty, yet the file stays
  EXPECT_EQ(ReadBytes(MemoPath("cu2702")), big);
}

TEST_F(InfoBarTest, AMemoThatCannotBeWrittenIsRaisedAsTheSystemException) {
  // A folder stands where the memo file would go: the replacement is refused.
  fs::create_directories(MemoPath("cu2702"));
  bool raised = false;
  try {
    symbolpick::WriteMemoFile(symbolpick::MemoFilePath("cu2702"), "new text");
  } catch (CTivException* e) {
    raised = true;
    e->Delete();
  }
  EXPECT_TRUE(raised);
  EXPECT_TRUE(fs::is_directory(MemoPath("cu2702")));
}

TEST_F(InfoBarTest, ABarClosedWhileItsWatcherSendsEndsWithinTheBound) {
  const int before = CMemoFileNotifyThread::LiveCount();
  auto bar = std::make_unique<CJongmokInfoBaseWnd>();
  ASSERT_TRUE(bar->Create(CRect(10, 60, 210, 82), &Host(), 5100));
  bar->SetCodeTable(code_);
  EXPECT_EQ(CMemoFileNotifyThread::LiveCount(), before + 1);
  // The watcher is left waiting inside its sent message: nothing serves it until the
  // bar is destroyed.
  WriteBytes(MemoPath("cu2702"), "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  // Destroying serves that message while it waits, so the watcher has ended and freed
  // itself when DestroyWindow returns (a wait that does not serve it never ends).
  bar->DestroyWindow();
  EXPECT_EQ(CMemoFileNotifyThread::LiveCount(), before);
  bar.reset();
}

class InfoBarThreadTest : public InfoBarTest {};

// Memo files of two instruments written and removed in rounds from another thread while
// the watchers tell their bars and the caller's thread reads the bars' marks: at the end
// each bar shows its instrument's last state.
TEST_F(InfoBarThreadTest, MemosChangedFromAnotherThreadEndWithEachBarsLastState) {
  CODE_TABLE* other = CCodeTableMan::GetCodeRecord("m2705", 1);
  ASSERT_NE(other, nullptr);
  CJongmokInfoBaseWnd& first = NewBar(code_, 60);
  CJongmokInfoBaseWnd& second = NewBar(code_, 100);
  CJongmokInfoBaseWnd& third = NewBar(other, 140);
  struct Writer {
    std::string a, b;
    static DWORD WINAPI Run(LPVOID p) {
      auto* w = static_cast<Writer*>(p);
      for (int round = 0; round < 20; ++round) {
        WriteBytes(w->a, "round " + std::to_string(round));
        WriteBytes(w->b, "other");
        ::Sleep(5);
        std::error_code ignored;
        fs::remove(w->b, ignored);
        ::Sleep(5);
      }
      return 0;
    }
  } writer{MemoPath("cu2702"), MemoPath("m2705")};
  HANDLE thread = ::CreateThread(nullptr, 0, &Writer::Run, &writer, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  int marks = 0;
  EXPECT_TRUE(WaitFor([&] {
    marks += first.HasMemo() + second.HasMemo() + third.HasMemo();
    return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 && first.HasMemo() && second.HasMemo() &&
           !third.HasMemo();
  }));
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  EXPECT_GT(marks, 0);
  EXPECT_EQ(ReadBytes(MemoPath("cu2702")), "round 19");
}

}  // namespace
}  // namespace sptest
