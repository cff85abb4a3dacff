// Split forms saved and loaded, the form menus listing the form folder, and the default
// chart-form path, each in a folder of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "chart_fixture.h"
#include "platform/afxarch.h"
#include "platform/afxcdlg.h"
#include "platform/afxfile.h"
#include "widgetlegacy/common.h"

namespace charttests {
namespace {

// A canvas that records the chart forms it is asked to apply.
class FormCanvas : public RecordingCanvas {
 public:
  std::vector<std::string> forms;
  BOOL LoadChartForm(const CString& strPath) override {
    forms.emplace_back(static_cast<LPCSTR>(strPath));
    return TRUE;
  }
};

// A frame whose save dialog answers with a chosen path, and whose menus pick an item.
class FormFrame : public TestFrame {
 public:
  std::string savePath;  // empty: the dialog is cancelled
  UINT menuChoice = 0;
  std::vector<std::string> menuItems;
  FormCanvas* Form(int i) { return static_cast<FormCanvas*>(Canvas(i)); }

 protected:
  CCanvas* NewCanvasObject() override { return new FormCanvas; }
  INT_PTR RunSplitFormDialog(CFileDialog& dialog) override {
    if (savePath.empty()) return IDCANCEL;
    std::snprintf(dialog.m_ofn.lpstrFile, dialog.m_ofn.nMaxFile, "%s", savePath.c_str());
    return IDOK;
  }
  UINT TrackFormMenu(CMenu& menu, CPoint) override {
    menuItems.clear();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      menuItems.emplace_back(static_cast<LPCSTR>(text));
    }
    return menuChoice;
  }
};

class ChartFormTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    char here[MAX_PATH] = {};
    ASSERT_GT(::GetCurrentDirectoryA(MAX_PATH, here), 0u);
    home_ = here;
    char folder[] = "/tmp/chartforms-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    folder_ = folder;
    ASSERT_TRUE(::SetCurrentDirectoryA(folder));
  }
  void TearDown() override {
    ChartTest::TearDown();
    ::SetCurrentDirectoryA(home_.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  FormFrame* MakeFormFrame(int nMode) { return MakeFrame<FormFrame>(nMode, CRect(0, 0, 900, 600)); }
  // A frame of the views given, every view past the first with a canvas.
  FormFrame* FrameWithViews(int nViews) {
    FormFrame* frame = MakeFormFrame(CHARTMODE_REALTIME);
    for (int i = 1; frame && i < nViews; ++i) frame->AddCanvasView();
    return frame;
  }

  std::string FormFolder() const { return folder_ + "/Data/chartform"; }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Ints(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t v : values) bytes.append(reinterpret_cast<const char*>(&v), 4);
    return bytes;
  }
  static std::string Text(UINT nID) { return static_cast<LPCSTR>(widgetlegacy::LoadKitString(nID)); }

  std::string home_, folder_;
};

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

TEST_F(ChartFormTest, SavingThreeViewsWritesTheirCountAndLayoutAndCreatesTheFolder) {
  FormFrame* frame = FrameWithViews(3);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetSplitter()->GetViewCount(), 3);

  // The menus only list: without the folder they show nothing and make nothing.
  frame->SendMessage(WM_COMMAND, 8086, 0);
  EXPECT_EQ(frame->menuItems, std::vector<std::string>({"", "SplitSelect(12)"}));
  EXPECT_FALSE(Exists(FormFolder()));

  frame->savePath = FormFolder() + "/three.chf";
  ASSERT_TRUE(Command(frame, 32961));
  ASSERT_TRUE(Exists(frame->savePath)) << "the save makes the folder";

  CMemFile expected;
  {
    CArchive ar(&expected, CArchive::store);
    frame->GetSplitter()->SerializeViews(ar);
  }
  std::string layout(static_cast<size_t>(expected.GetLength()), '\0');
  expected.SeekToBegin();
  expected.Read(layout.data(), static_cast<UINT>(layout.size()));
  EXPECT_EQ(Slurp(frame->savePath), Ints({0, 3}) + layout);
  EXPECT_TRUE(Messages().empty());

  // A simulation chart has no split forms; a cancelled dialog writes nothing.
  FormFrame* simulation = MakeFormFrame(CHARTMODE_SIMULATION);
  simulation->savePath = FormFolder() + "/simulation.chf";
  simulation->SendMessage(WM_COMMAND, 32961, 0);
  frame->savePath.clear();
  frame->SendMessage(WM_COMMAND, 32961, 0);
  EXPECT_FALSE(Exists(FormFolder() + "/simulation.chf"));
}

TEST_F(ChartFormTest, LoadingASplitFormRearrangesOnlyWhatFits) {
  FormFrame* source = FrameWithViews(3);
  ASSERT_NE(source, nullptr);
  source->savePath = FormFolder() + "/three.chf";
  source->SendMessage(WM_COMMAND, 32961, 0);
  const std::string form = source->savePath;
  ASSERT_TRUE(Exists(form));

  // Four canvases do not fit three views: the message, and the views stay.
  FormFrame* crowded = FrameWithViews(5);
  ASSERT_EQ(crowded->GetCanvasCount(), 4);
  crowded->SetSplitForm(form.c_str());
  EXPECT_EQ(Messages(), std::vector<std::string>({Text(62482)}));
  EXPECT_EQ(crowded->GetSplitter()->GetViewCount(), 5);

  // One canvas in two views: three views, the canvas in the first, which is active.
  FormFrame* frame = FrameWithViews(2);
  FormCanvas* canvas = frame->Form(0);
  frame->SetSplitForm(form.c_str());
  EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 3);
  ASSERT_NE(canvas->GetViewWnd(), nullptr);
  EXPECT_EQ(canvas->GetViewWnd(), frame->GetSplitter()->GetFirstView());
  EXPECT_EQ(frame->GetActiveCanvas(), canvas);
  EXPECT_TRUE(::IsWindow(canvas->GetSafeHwnd())) << "the canvas outlives the old views";
  EXPECT_EQ(Messages().size(), 1u);

  // Refused forms change nothing: another version silently; a missing file, and one cut
  // short or claiming more views than its layout holds, with the open error and the path.
  const std::string full = Slurp(form);
  struct Case {
    const char* what;
    std::string bytes;
    bool message;
  } cases[] = {
      {"version 1", Ints({1}) + full.substr(4), false},
      {"cut in the layout", full.substr(0, full.size() - 6), true},
      {"header only", Ints({0, 3}), true},
      {"no view count", Ints({0}), true},
      {"a layout without views", Ints({0, 3, 1, 2, 0}), true},
  };
  for (const Case& c : cases) {
    const std::string path = FormFolder() + "/bad.chf";
    Spill(path, c.bytes);
    legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
    frame->SetSplitForm(path.c_str());
    EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 3) << c.what;
    EXPECT_EQ(canvas->GetViewWnd(), frame->GetSplitter()->GetFirstView()) << c.what;
    if (c.message) EXPECT_EQ(Messages(), std::vector<std::string>({Text(62486) + path})) << c.what;
    else EXPECT_TRUE(Messages().empty()) << c.what;
  }
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  const std::string missing = FormFolder() + "/none.chf";
  frame->SetSplitForm(missing.c_str());
  EXPECT_EQ(Messages(), std::vector<std::string>({Text(62486) + missing}));
  EXPECT_EQ(frame->GetSplitter()->GetViewCount(), 3);
}

TEST_F(ChartFormTest, FormMenusListTheFolderAndTheirItemsApplyTheForms) {
  FormFrame* frame = FrameWithViews(3);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(::system(("mkdir -p '" + FormFolder() + "'").c_str()), 0);
  for (const char* name : {"a.qcf", "b.qcf", "c.chf"}) Spill(FormFolder() + "/" + name, "x");

  frame->menuChoice = 60001;
  frame->SendMessage(WM_COMMAND, 33048, 0);
  EXPECT_EQ(frame->menuItems, std::vector<std::string>({"a", "b"}));
  ASSERT_EQ(frame->GetFormMenuFiles().GetSize(), 2);
  const std::string second = static_cast<LPCSTR>(frame->GetFormMenuFiles()[1]);
  EXPECT_EQ(second, static_cast<LPCSTR>(CStratlabChart::GetFormFolder() + "b.qcf"));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(frame->Form(i)->forms, std::vector<std::string>({second})) << i;

  frame->SendMessage(WM_COMMAND, 60002, 0);  // beyond the list: nothing
  EXPECT_EQ(frame->Form(0)->forms.size(), 1u);

  // Several extensions are told apart by the last three letters of the name.
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_EQ(frame->FillFormMenu(menu, "qcf|chf", 50000), 3);

  // Without the drawing-tool bar's button the chart-form menu of 33047 does not open.
  frame->menuItems = {"untouched"};
  frame->SendMessage(WM_COMMAND, 33047, 0);
  EXPECT_EQ(frame->menuItems, std::vector<std::string>({"untouched"}));
}

TEST_F(ChartFormTest, FileMenusStopAtTheirLastCommand) {
  FormFrame* frame = FrameWithViews(1);
  ASSERT_EQ(::system(("mkdir -p '" + FormFolder() + "'").c_str()), 0);
  for (int i = 0; i < CStratlabChart::kMaxFormMenuFiles + 3; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/f%04d.chf", i);
    Spill(FormFolder() + name, "");
  }
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  EXPECT_EQ(frame->FillFormMenu(menu, "chf", 50000), 1001);
  EXPECT_EQ(menu.GetMenuItemID(1000), 51000u) << "the last command of the range";
  EXPECT_EQ(frame->GetFormMenuFiles().GetSize(), 1001);
}

TEST_F(ChartFormTest, DefaultChartFormPath) {
  FormFrame* frame = MakeFormFrame(CHARTMODE_HOST);
  ASSERT_NE(frame, nullptr);
  const CString here = static_cast<LPCSTR>(folder_.c_str());  // as the system gives it
  struct Case {
    const char* name;
    int fullPath;
    CString expected;
  } cases[] = {
      {"/opt/forms/mine.qbf", 1, "\\opt\\forms\\mine.qbf"},
      {"daily", 0, here + "\\DATA\\CHARTFORM\\daily.qbf"},
      {"", 1, here + "\\DATA\\CHARTFORM\\图表基本模板.qbf"},
  };
  for (const Case& c : cases) {
    host_.basicFormName = c.name;
    host_.basicFormFullPath = c.fullPath;
    CString path;
    frame->GetFullPathBasicChtForm(path);
    EXPECT_EQ(path, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace charttests
