// The grid display-item dialogs: list editing, the rebuilt column list, the settings
// file of the dynamic dialog and how it is replaced.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "platform/testing/file_size_limit.h"
#include "platform/winprofile.h"
#include "widgetplus/dialogs.h"
#include "mainframe_fixture.h"

namespace {

// The terminal's language bundle as the resource handle while it lives.
class LanguageBundle {
 public:
  LanguageBundle() : bundle_(::LoadLibrary("termres.dll")) {
    if (bundle_) {
      // The old handle is saved only when the library loaded, so bundle_ also tells the destructor
      // whether there is anything to restore.
      old_ = AfxGetResourceHandle();
      AfxSetResourceHandle(bundle_);
    }
  }
  ~LanguageBundle() {
    if (bundle_) AfxSetResourceHandle(old_);
  }
  bool ok() const { return bundle_ != nullptr; }

 private:
  HINSTANCE bundle_;
  HINSTANCE old_ = nullptr;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/wxdspXXXXXX";
    const char* made = ::mkdtemp(pattern);
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    // With the error_code overload a failed removal is reported through ec and not thrown out of
    // the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }
  // Directory order is unspecified, so a caller expecting more than one entry has to sort the
  // result before comparing.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }
  static std::string Read(const std::string& file) {
    // Binary mode keeps each CRLF pair as it is, so the text can be compared byte for byte with
    // what Write was given.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Write(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }

 private:
  std::string path_;
};

// Main frame that takes the place of a message box. It records the request and answers IDOK at
// once, so a notice raised by a dialog never waits for a user.
class CMsgFrame : public wptest::CTestMainFrame {
 public:
  std::vector<SCREEN_MSGBOX_INFO> boxes;
  std::vector<std::string> texts;  // the texts given, copied while they live

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_SHOW_MESSAGE) {
      auto* info = reinterpret_cast<SCREEN_MSGBOX_INFO*>(wParam);
      // This copies the record but not the text it points to; lpszText in boxes still refers to
      // the sender's buffer. Tests read the wording from texts.
      boxes.push_back(*info);
      texts.emplace_back(info->lpszText ? info->lpszText : "");
      return IDOK;
    }
    return wptest::CTestMainFrame::WindowProc(message, wParam, lParam);
  }
};

class DspTest : public wptest::WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    // Both pointers name the same frame; the typed one gives the tests access to boxes and texts.
    frame_ = msgFrame_ = new CMsgFrame;
    ASSERT_TRUE(msgFrame_->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // Set before any dialog is opened, so code that asks the application for its main window gets
    // the recording frame.
    AfxGetApp()->m_pMainWnd = msgFrame_;
    ASSERT_TRUE(lang_.ok());
  }
  CMsgFrame* msgFrame_ = nullptr;
  // As a member it switches the resource handle before SetUp runs and restores it after TearDown,
  // so every dialog in a test is built from the language library.
  LanguageBundle lang_;
};

std::vector<std::string> Texts(CListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString s;
    list.GetText(i, s);
    out.emplace_back((LPCSTR)s);
  }
  return out;
}

std::vector<int> Selected(CListBox& list) {
  std::vector<int> out;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetSel(i) > 0) out.push_back(i);
  return out;
}

// Sends the click notification straight to the dialog. SendMessage is synchronous, so the handler
// has finished when this returns and the lists can be checked on the next line.
void Click(CWnd* dlg, int id) {
  CWnd* button = dlg->GetDlgItem(id);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(button ? button->m_hWnd : nullptr));
}

// Sends only the notification and selects nothing, so the caller sets the selection first.
void DoubleClick(CWnd* dlg, int listId) {
  CWnd* list = dlg->GetDlgItem(listId);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(listId, LBN_DBLCLK), (LPARAM)(list ? list->m_hWnd : nullptr));
}

// Index -1 clears the whole selection before the new one is made. Selection and caret are separate
// states: Add and Delete work on the selected items, the move buttons and Insert's position on the
// caret. A negative caret argument means the caret is not set here.
void SelectOnly(CListBox& list, std::initializer_list<int> items, int caret = -1) {
  list.SetSel(-1, FALSE);
  for (int i : items) list.SetSel(i, TRUE);
  if (caret >= 0) list.SetCaretIndex(caret);
}

using Columns = std::vector<std::pair<int, int>>;

// The caller's side: columns as new'd records in a pointer array.
class ColumnList {
 public:
  explicit ColumnList(const Columns& cols) {
    for (auto [id, width] : cols) arr.Add(new GRID_DSP_COLUMN{id, width});
  }
  // Deletes whatever the array holds now, not the records made in the constructor, because an
  // accepted OK rebuilds the array's contents. The cast is needed since CPtrArray stores void
  // pointers.
  ~ColumnList() {
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) delete static_cast<GRID_DSP_COLUMN*>(arr[i]);
  }
  Columns Get() const {
    Columns out;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
      auto* c = static_cast<GRID_DSP_COLUMN*>(arr[i]);
      out.emplace_back(c->nItemId, c->nWidth);
    }
    return out;
  }
  CPtrArray arr;
};

// Runs a test's steps inside DoModal, which blocks the test body until the dialog ends. The script
// is called at the end of OnInitDialog, when the base class has filled the lists. It has to finish
// with an accepted OK or with EndDialog, or DoModal does not return.
template <class Base>
class Scripted : public Base {
 public:
  using Base::Base;
  std::function<void(Scripted&)> script;
  // Calls the protected OnOK directly, without going through the IDOK command.
  void Ok() { this->OnOK(); }

 protected:
  BOOL OnInitDialog() override {
    BOOL r = Base::OnInitDialog();
    if (script) script(*this);
    return r;
  }
};
using FixedDlg = Scripted<CGridDSPSettingDlg>;
using DynamicDlg = Scripted<CDynamicGridDSPSettingDlg>;

// An item's id is its position in this list, so 代码 is 0 and 时间 is 6.
const char kNames[] = "代码|名称|现价|涨跌|成交量|持仓|时间";  // 7 items

// ---- Fixed item table ------------------------------------------------------------------

TEST_F(DspTest, OkRebuildsColumnsAroundTheFixedItems) {
  struct Case {
    // fixedLast is the id of the last leading fixed item, -1 for none; fixedBack is the number of
    // fixed items at the end. The ids between them are offered: with 7 items, 1 and 1 leave 2 to
    // 5.
    int fixedLast, fixedBack;
    Columns before;
    std::vector<std::string> offered, shownBefore;
    // These are positions in the offered list, not ids. In the second case ids start at 2, so {0,
    // 1} adds items 2 and 3.
    std::vector<int> add;  // offered indices selected for Add
    // Every width is -1 afterwards, even for a column that was there before: item 3 goes in with
    // 80 and comes back with -1.
    Columns after;
  };
  const Case cases[] = {
      // Nothing fixed: every item is offered, the columns are the shown items in order.
      {-1, 0, {{3, 80}, {0, 60}}, {"代码", "名称", "现价", "涨跌", "成交量", "持仓", "时间"}, {"涨跌", "代码"}, {1, 6},
       {{3, -1}, {0, -1}, {1, -1}, {6, -1}}},
      // Two leading and one trailing fixed item; shown b, c.
      {1, 1, {{0, 50}, {1, 50}, {6, 40}}, {"现价", "涨跌", "成交量", "持仓"}, {}, {0, 1},
       {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {6, -1}}},
      // Leading fixed item only; stored movable columns come back in their order.
      {0, 0, {{0, 50}, {5, 40}, {2, 30}}, {"名称", "现价", "涨跌", "成交量", "持仓", "时间"}, {"持仓", "现价"}, {},
       {{0, -1}, {5, -1}, {2, -1}}},
  };
  for (const Case& c : cases) {
    ColumnList cols(c.before);
    FixedDlg dlg(Host(), kNames, 7, (UINT)c.before.size(), &cols.arr, c.fixedLast, c.fixedBack);
    dlg.script = [&c](FixedDlg& d) {
      EXPECT_EQ(Texts(d.BasicList()), c.offered);
      EXPECT_EQ(Texts(d.ShownList()), c.shownBefore);
      d.BasicList().SetSel(-1, FALSE);
      for (int i : c.add) d.BasicList().SetSel(i, TRUE);
      // The third case selects nothing, so Add must leave the stored columns as they are.
      Click(&d, IDC_DSP_ADD);
      Click(&d, IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK) << c.fixedLast << "/" << c.fixedBack;
    EXPECT_EQ(cols.Get(), c.after) << c.fixedLast << "/" << c.fixedBack;
  }
}

TEST_F(DspTest, CancelAndEmptyListLeaveTheCallersColumns) {
  ColumnList cols({{0, 50}, {4, 70}, {2, 30}});
  // The addresses are kept so that the final check can tell untouched records from new ones with
  // equal values.
  std::vector<void*> records = {cols.arr[0], cols.arr[1], cols.arr[2]};
  FixedDlg dlg(Host(), kNames, 7, 3, &cols.arr, 0, 0);
  dlg.script = [this](FixedDlg& d) {
    Click(&d, IDC_DSP_DELETE_ALL);
    EXPECT_EQ(d.ShownList().GetCount(), 0);
    d.Ok();  // nothing shown: refused, stays open
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    ASSERT_EQ(msgFrame_->boxes.size(), 1u);
    EXPECT_EQ(msgFrame_->boxes[0].nSuppressible, 4);
    EXPECT_EQ(msgFrame_->boxes[0].nStringID, (UINT)IDS_DSP_NEED_ONE_ITEM);
    EXPECT_EQ(msgFrame_->boxes[0].nStyle, 0x40010u);
    EXPECT_EQ(msgFrame_->boxes[0].pOwner, &d);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Delete All emptied only the list box. The caller's array is written on an accepted OK, and
  // this dialog was refused once and then cancelled.
  EXPECT_EQ(cols.Get(), (Columns{{0, 50}, {4, 70}, {2, 30}}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cols.arr[i], records[i]);
}

TEST_F(DspTest, ListEditingKeepsOneEntryPerItem) {
  ColumnList cols({{2, -1}});
  FixedDlg dlg(Host(), "a|B|c|d", 4, 1, &cols.arr, -1, 0);
  dlg.script = [](FixedDlg& d) {
    CListBox& basic = d.BasicList();
    CListBox& shown = d.ShownList();
    const std::vector<std::string> offered = {"a", "B", "c", "d"};
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"c"}));

    SelectOnly(basic, {0, 2, 3});
    Click(&d, IDC_DSP_ADD);  // c is already shown
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"c", "a", "d"}));
    // By now a, c and d are all shown, so a second Add has nothing to append.
    Click(&d, IDC_DSP_ADD);
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"c", "a", "d"}));
    // Adding copies an item; the offered list keeps its full contents and order.
    EXPECT_EQ(Texts(basic), offered);

    // Matching ignores case: "b" stands for the offered "B".
    shown.AddString("b");
    SelectOnly(basic, {1});
    Click(&d, IDC_DSP_INSERT);
    // c, a, d and b make 4. A count of 5 would mean that B was taken for a new item.
    EXPECT_EQ(shown.GetCount(), 4);

    // Insert at the caret, then the item after the inserted ones is selected.
    shown.ResetContent();
    for (const char* t : {"a", "c"}) shown.AddString(t);
    // Nothing is selected in the shown list; the caret on c alone says where the new items go.
    SelectOnly(shown, {}, 1);
    SelectOnly(basic, {1, 3});
    Click(&d, IDC_DSP_INSERT);
    // B and d go in at 1 and 2 in offered order, which pushes c from 1 to 3, where it becomes the
    // selected item.
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"a", "B", "d", "c"}));
    EXPECT_EQ(Selected(shown), (std::vector<int>{3}));

    // Into an empty list at the top.
    Click(&d, IDC_DSP_DELETE_ALL);
    // The order in which items are selected does not count. The result follows the offered list,
    // so a comes before d.
    SelectOnly(basic, {3, 0});
    Click(&d, IDC_DSP_INSERT);
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"a", "d"}));

    // Delete takes every selected item; double clicks add and delete.
    SelectOnly(basic, {1, 2});
    DoubleClick(&d, IDC_DSP_BASIC_LIST);
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"a", "d", "B", "c"}));
    // Both a and B must go, although removing a at 0 moves B from 2 to 1.
    SelectOnly(shown, {0, 2});
    Click(&d, IDC_DSP_DELETE);
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"d", "c"}));
    SelectOnly(shown, {1});
    DoubleClick(&d, IDC_DSP_SHOWN_LIST);
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"d"}));
    EXPECT_EQ(Texts(basic), offered);
    Click(&d, IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The column passed in was c, id 2. It was deleted on the way, and d, id 3, is the one item
  // left.
  EXPECT_EQ(cols.Get(), (Columns{{3, -1}}));
}

TEST_F(DspTest, MovesTakeTheCurrentItemAndSelectIt) {
  struct Case {
    // caret is the item's index in a, b, c, d before the click; order and selected describe the
    // list after it.
    int button, caret;
    const char* order;
    int selected;
  };
  // Top at 2 puts c first and shifts a and b down, giving cabd, while Up at 2 only swaps c with b,
  // giving acbd. A move past either end changes nothing and leaves the item selected.
  const Case cases[] = {
      {IDC_DSP_TOP, 2, "cabd", 0},    {IDC_DSP_UP, 2, "acbd", 1},     {IDC_DSP_DOWN, 1, "acbd", 2},
      {IDC_DSP_BOTTOM, 1, "acdb", 3}, {IDC_DSP_UP, 0, "abcd", 0},     {IDC_DSP_DOWN, 3, "abcd", 3},
      {IDC_DSP_TOP, 0, "abcd", 0},    {IDC_DSP_BOTTOM, 3, "abcd", 3},
  };
  ColumnList cols({{0, -1}, {1, -1}, {2, -1}, {3, -1}});
  FixedDlg dlg(Host(), "a|b|c|d", 4, 4, &cols.arr, -1, 0);
  dlg.script = [&cases](FixedDlg& d) {
    CListBox& shown = d.ShownList();
    for (const Case& c : cases) {
      // The list is refilled for each case, so one move does not affect the next.
      shown.ResetContent();
      for (const char* t : {"a", "b", "c", "d"}) shown.AddString(t);
      SelectOnly(shown, {c.caret}, c.caret);
      Click(&d, c.button);
      std::string order;
      for (const std::string& t : Texts(shown)) order += t;
      EXPECT_EQ(order, c.order) << c.button << " at " << c.caret;
      EXPECT_EQ(Selected(shown), (std::vector<int>{c.selected})) << c.button << " at " << c.caret;
    }
    // Repeated moves follow the item.
    SelectOnly(shown, {0}, 0);
    Click(&d, IDC_DSP_DOWN);
    // a goes from 0 to 1 to 2. The second click finds it only because the first one took the caret
    // along with the item.
    Click(&d, IDC_DSP_DOWN);
    EXPECT_EQ(Texts(shown), (std::vector<std::string>{"b", "c", "a", "d"}));
    Click(&d, IDC_DSP_DELETE_ALL);
    // With no items there is no current one, and each move has to return without adding or
    // changing anything.
    for (int id : {IDC_DSP_TOP, IDC_DSP_UP, IDC_DSP_DOWN, IDC_DSP_BOTTOM}) Click(&d, id);
    EXPECT_EQ(shown.GetCount(), 0);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DspTest, ButtonsFollowTheSelectionsWhenIdle) {
  ColumnList cols({{1, -1}, {2, -1}});
  FixedDlg dlg(Host(), kNames, 7, 2, &cols.arr, -1, 0);
  dlg.script = [](FixedDlg& d) {
    // The comparison turns the BOOL into a bool, so it can be checked against shownOn and basicOn
    // whatever nonzero value it has.
    auto enabled = [&d](int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    const int shownButtons[] = {IDC_DSP_TOP, IDC_DSP_UP, IDC_DSP_DOWN, IDC_DSP_BOTTOM, IDC_DSP_DELETE};
    const int basicButtons[] = {IDC_DSP_ADD, IDC_DSP_INSERT};
    struct Step {
      std::initializer_list<int> basicSel, shownSel;
      bool shownOn, basicOn;
      UINT message;
    };
    // Each step starts from the button states the previous one left, so the buttons have to turn
    // off again as well as on. The two groups are independent: the second step enables only the
    // shown group, the fourth only the offered one.
    const Step steps[] = {
        {{}, {}, false, false, WM_KICKIDLE},
        {{}, {1}, true, false, WM_KICKIDLE},
        {{0, 3}, {1}, true, true, WM_IDLEUPDATECMDUI},
        {{2}, {}, false, true, WM_KICKIDLE},
        {{}, {}, false, false, WM_IDLEUPDATECMDUI},
    };
    for (const Step& s : steps) {
      SelectOnly(d.BasicList(), s.basicSel);
      SelectOnly(d.ShownList(), s.shownSel);
      // Either idle message must refresh the buttons. WM_KICKIDLE is what a modal loop sends, with
      // MSGF_DIALOGBOX in wParam; the other carries TRUE there.
      d.SendMessage(s.message, s.message == WM_KICKIDLE ? MSGF_DIALOGBOX : TRUE, 0);
      for (int id : shownButtons) EXPECT_EQ(enabled(id), s.shownOn) << id;
      for (int id : basicButtons) EXPECT_EQ(enabled(id), s.basicOn) << id;
      // Delete All needs no selection, so it stays enabled in every step.
      EXPECT_TRUE(enabled(IDC_DSP_DELETE_ALL));
    }
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DspTest, BasicItemIdsCountFromTheFirstOfferedItem) {
  ColumnList cols({});
  FixedDlg dlg(Host(), kNames, 7, 0, &cols.arr, 1, 2);  // offered: ids 2..4
  dlg.script = [](FixedDlg& d) {
    // 7 items less the 2 trailing fixed ones. The leading fixed items 0 and 1 are included, so
    // this is not the number offered, which is 3.
    EXPECT_EQ(d.GetBaseCount(), 5);
    struct Case {
      const char* name;
      BOOL found;
      int id;
    };
    // Ids count in the full table: 现价 is first in the offered list but has id 2. Fixed items are
    // not found, and neither is 现, which is only the start of a name.
    const Case cases[] = {{"现价", TRUE, 2}, {"成交量", TRUE, 4}, {"代码", FALSE, -7}, {"时间", FALSE, -7},
                          {"现", FALSE, -7}, {"", FALSE, -7}};
    for (const Case& c : cases) {
      // -7 is no item's id, so finding it unchanged shows that a failed lookup does not write to
      // the output argument.
      int id = -7;
      EXPECT_EQ(d.GetBasicItemId(c.name, id), c.found) << c.name;
      EXPECT_EQ(id, c.id) << c.name;
    }
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(DspTest, HeaderAndArrowButtonsComeFromTheLanguageLibrary) {
  ColumnList cols({{0, -1}});
  FixedDlg dlg(Host(), kNames, 7, 1, &cols.arr, -1, 0);
  dlg.script = [](FixedDlg& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("显示项设置"));
    EXPECT_EQ(d.Header().GetTitleStr(), CString("显示项设置窗"));
    EXPECT_EQ(d.Header().GetDescStr(), CString("可设置显示项.\n选择所需要的项后，请点击确认."));
    // The controls sit below the band.
    CRect band, list;
    // Both rectangles are in screen coordinates, so their edges can be compared directly.
    d.Header().GetWindowRect(&band);
    d.ShownList().GetWindowRect(&list);
    EXPECT_GE(list.top, band.bottom);
    for (int id : {IDC_DSP_ADD, IDC_DSP_INSERT, IDC_DSP_DELETE, IDC_DSP_DELETE_ALL}) {
      // The cast succeeds only if the dialog has attached its own CXTButton object to the control;
      // a temporary CWnd wrapper would give null.
      auto* button = dynamic_cast<CXTButton*>(d.GetDlgItem(id));
      ASSERT_NE(button, nullptr) << id;
      EXPECT_NE(button->GetButtonIcon(), nullptr) << id;
      EXPECT_EQ(button->GetImageSize(), CSize(10, 9)) << id;
      EXPECT_EQ(button->GetXButtonStyle(), 0u) << id;
    }
    auto* add = dynamic_cast<CXTButton*>(d.GetDlgItem(IDC_DSP_ADD));
    auto* del = dynamic_cast<CXTButton*>(d.GetDlgItem(IDC_DSP_DELETE));
    EXPECT_NE(add->GetButtonIcon(), del->GetButtonIcon());  // right and left arrows
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// ---- Settings-file dialog --------------------------------------------------------------

const char kGridFile[] =
    "[GridTitle]\r\nName=持仓\r\n"
    "[ItemCount]\r\nCount=3\r\nDefaultCount=4\r\n"
    "[Items]\r\nItem0=13\r\nItemSz0=91\r\nItemName0= 收盘 \r\n"
    "Item1=11\r\nItemSz1=52\r\nItemName1=最高\r\n"
    "Item2=10\r\nItemSz2=63\r\nItemName2=开盘\r\n"
    "[DefaultItems]\r\nItem0=10\r\nItemSz0=60\r\nItemName0=开盘\r\n"
    "Item1=11\r\nItemSz1=50\r\nItemName1=最高\r\n"
    "Item2=12\r\nItemSz2=50\r\nItemName2=最低\r\n"
    "Item3=13\r\nItemSz3=70\r\nItemName3=收盘\r\n";

std::string Value(const std::string& file, const char* section, const char* key) {
  char buf[256];
  ::GetPrivateProfileString(section, key, "<none>", buf, sizeof(buf), file.c_str());
  return buf;
}

TEST_F(DspTest, DynamicOkRewritesTheShownItemsOnly) {
  TempDir dir;
  std::string file = dir.File("grid.ini");
  TempDir::Write(file, kGridFile);
  DynamicDlg dlg(Host(), file.c_str());
  dlg.script = [](DynamicDlg& d) {
    // The shown list comes from [Items] and the offered list from [DefaultItems], each in the
    // order of its numbered keys.
    EXPECT_EQ(Texts(d.ShownList()), (std::vector<std::string>{"收盘", "最高", "开盘"}));
    EXPECT_EQ(Texts(d.BasicList()), (std::vector<std::string>{"开盘", "最高", "最低", "收盘"}));
    ASSERT_EQ(d.UsedItems().GetSize(), 3);
    auto* first = static_cast<GRID_DSP_ITEM*>(d.UsedItems()[0]);
    EXPECT_EQ(first->nItemId, 13);
    EXPECT_EQ(first->nWidth, 91);
    EXPECT_EQ(first->strName, CString("收盘"));  // trimmed
    // Drop 最高, put 开盘 first, add 最低 at the end: three items become three others.
    SelectOnly(d.ShownList(), {1}, 1);
    Click(&d, IDC_DSP_DELETE);
    SelectOnly(d.ShownList(), {1}, 1);
    // The move buttons have their own ids in this dialog, while Add, Insert and Delete share
    // theirs with the fixed-table dialog. Here 收盘, 开盘 becomes 开盘, 收盘.
    Click(&d, IDC_DYNDSP_TOP);
    SelectOnly(d.BasicList(), {2});
    Click(&d, IDC_DSP_ADD);
    // Up and Down cancel out: 最低 goes from 2 to 1 and back to 2, so the list reads as it did after
    // Add.
    SelectOnly(d.ShownList(), {2}, 2);
    Click(&d, IDC_DYNDSP_UP);
    SelectOnly(d.ShownList(), {1}, 1);
    Click(&d, IDC_DYNDSP_DOWN);
    EXPECT_EQ(Texts(d.ShownList()), (std::vector<std::string>{"开盘", "收盘", "最低"}));
    SelectOnly(d.ShownList(), {0, 1});
    Click(&d, IDC_DSP_DELETE);
    Click(&d, IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // One item left, with the offered record's width; the old higher keys stay behind Count.
  EXPECT_EQ(Value(file, "ItemCount", "Count"), "1");
  // Id 12 and width 50 are those of 最低 in [DefaultItems]; it had no record in [Items] before.
  EXPECT_EQ(Value(file, "Items", "Item0"), "12");
  EXPECT_EQ(Value(file, "Items", "ItemSz0"), "50");
  EXPECT_EQ(Value(file, "Items", "ItemName0"), "最低");
  EXPECT_EQ(Value(file, "Items", "Item2"), "10");
  EXPECT_EQ(Value(file, "ItemCount", "DefaultCount"), "4");
  EXPECT_EQ(Value(file, "DefaultItems", "ItemName3"), "收盘");
  EXPECT_EQ(Value(file, "GridTitle", "Name"), "持仓");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"grid.ini"}));  // no temp file left
}

TEST_F(DspTest, DynamicCancelAndRefusalsWriteNothing) {
  TempDir dir;
  std::string file = dir.File("grid.ini");
  TempDir::Write(file, kGridFile);
  DynamicDlg cancel(Host(), file.c_str());
  cancel.script = [](DynamicDlg& d) {
    Click(&d, IDC_DSP_DELETE_ALL);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(cancel.DoModal(), IDCANCEL);
  EXPECT_EQ(TempDir::Read(file), kGridFile);

  DynamicDlg empty(Host(), file.c_str());
  empty.script = [this, &file](DynamicDlg& d) {
    Click(&d, IDC_DSP_DELETE_ALL);
    d.Ok();
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    // The count of 1 also shows that the cancelled dialog before it raised no notice.
    ASSERT_EQ(msgFrame_->boxes.size(), 1u);
    EXPECT_EQ(msgFrame_->boxes[0].nStringID, (UINT)IDS_DSP_NEED_ONE_ITEM);
    EXPECT_EQ(msgFrame_->boxes[0].nStyle, 0x40010u);
    EXPECT_EQ(msgFrame_->boxes[0].pOwner, &d);
    // Read while the dialog is still open, so the refused OK itself is shown to have written
    // nothing.
    EXPECT_EQ(TempDir::Read(file), kGridFile);
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(empty.DoModal(), IDCANCEL);
}

TEST_F(DspTest, DynamicSaveReplacesTheFileInOneStep) {
  struct Case {
    const char* what;
    rlim_t room;  // the file size cap while OK is pressed, 0 for none
    bool saved;
  };
  const Case cases[] = {
      // The old file stays, nothing is left beside it, the dialog stays open with the box.
      {"the disk fills up part-way", 100, false},
      // No fixed-name copy: whatever holds such a name beside the file is no obstacle.
      {"a folder stands at a sibling's name", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame serves all cases of the loop, so notices from the previous one are dropped first.
    msgFrame_->boxes.clear();
    msgFrame_->texts.clear();
    TempDir dir;
    std::string file = dir.File("grid.ini");
    TempDir::Write(file, kGridFile);
    // The folder is made before the names are listed, so it has to be there, untouched, after the
    // save.
    if (c.saved) std::filesystem::create_directory(file + ".~dsp");
    auto entries = [&] {
      std::vector<std::string> names = dir.Entries();
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = entries();
    DynamicDlg dlg(Host(), file.c_str());
    dlg.script = [&](DynamicDlg& d) {
      SelectOnly(d.ShownList(), {0});
      Click(&d, IDC_DSP_DELETE);
      {
        // The cap holds only while Ok runs and is lifted at the end of this block, before the
        // dialog ends and the checks begin. 100 bytes is less than the settings take, so the write
        // stops part-way. With room 0 the pointer stays null and no cap is set.
        std::unique_ptr<platform::test::FileSizeLimit> limit;
        if (c.room) limit = std::make_unique<platform::test::FileSizeLimit>(c.room);
        d.Ok();
      }
      // A successful save has already ended the dialog. After a failed one it is still open, and
      // the script has to close it.
      if (!c.saved) {
        EXPECT_TRUE(::IsWindow(d.m_hWnd));
        d.EndDialog(IDCANCEL);
      }
    };
    EXPECT_EQ(dlg.DoModal(), c.saved ? IDOK : IDCANCEL);
    // The same names as before means that no temporary file is left, whether the save succeeded or
    // failed.
    EXPECT_EQ(entries(), before);
    if (c.saved) {
      EXPECT_TRUE(msgFrame_->boxes.empty());
      // Dropping 收盘 leaves 3 - 1 = 2 items, with 最高 now first.
      EXPECT_EQ(Value(file, "ItemCount", "Count"), "2");
      EXPECT_EQ(Value(file, "Items", "ItemName0"), "最高");
      EXPECT_EQ(Value(file, "GridTitle", "Name"), "持仓");
    } else {
      ASSERT_EQ(msgFrame_->boxes.size(), 1u);
      // The notice has to name the file that could not be written.
      EXPECT_NE(msgFrame_->texts[0].find(file), std::string::npos) << msgFrame_->texts[0];
      EXPECT_EQ(TempDir::Read(file), kGridFile);
    }
  }
}

TEST_F(DspTest, DynamicFileFaults) {
  TempDir dir;
  // No file: empty lists, OK refused, nothing created.
  std::string missing = dir.File("none.ini");
  DynamicDlg none(Host(), missing.c_str());
  none.script = [](DynamicDlg& d) {
    EXPECT_EQ(d.ShownList().GetCount(), 0);
    EXPECT_EQ(d.BasicList().GetCount(), 0);
    d.Ok();
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(none.DoModal(), IDCANCEL);
  EXPECT_FALSE(std::filesystem::exists(missing));

  // A shown item that is no longer offered keeps its own record; no index is skipped.
  std::string stale = dir.File("stale.ini");
  TempDir::Write(stale,
                 "[ItemCount]\r\nCount=2\r\nDefaultCount=1\r\n"
                 "[Items]\r\nItem0=7\r\nItemSz0=33\r\nItemName0=旧项\r\nItem1=1\r\nItemSz1=44\r\nItemName1=新项\r\n"
                 "[DefaultItems]\r\nItem0=1\r\nItemSz0=55\r\nItemName0=新项\r\n");
  DynamicDlg keep(Host(), stale.c_str());
  keep.script = [](DynamicDlg& d) {
    // Top puts 新项 before 旧项, so both records change their index when the file is rewritten.
    SelectOnly(d.ShownList(), {1}, 1);
    Click(&d, IDC_DYNDSP_TOP);
    Click(&d, IDOK);
  };
  EXPECT_EQ(keep.DoModal(), IDOK);
  EXPECT_EQ(Value(stale, "ItemCount", "Count"), "2");
  EXPECT_EQ(Value(stale, "Items", "Item0"), "1");
  // 新项 is still offered, so it takes the offered width 55 and not its stored 44. 旧项 has no offered
  // record and keeps its id 7 and width 33.
  EXPECT_EQ(Value(stale, "Items", "ItemSz0"), "55");
  EXPECT_EQ(Value(stale, "Items", "Item1"), "7");
  EXPECT_EQ(Value(stale, "Items", "ItemSz1"), "33");
  EXPECT_EQ(Value(stale, "Items", "ItemName1"), "旧项");

  // A damaged count does not drive an endless read; negative counts read nothing.
  std::string damaged = dir.File("damaged.ini");
  TempDir::Write(damaged, "[ItemCount]\r\nCount=2000000000\r\nDefaultCount=-3\r\n[Items]\r\nItemName0=x\r\n");
  CDynamicGridDSPSettingDlg reader(nullptr, damaged.c_str());
  // The read methods need no window, so they are called here without DoModal and with a null
  // parent.
  reader.ReadGridUseInfo();
  reader.ReadGridBasicInfo();
  EXPECT_GT(reader.UsedItems().GetSize(), 0);
  // Count asks for 2000000000 records; the reader must stop at 1000 or fewer.
  EXPECT_LE(reader.UsedItems().GetSize(), 1000);
  EXPECT_EQ(reader.BasicItems().GetSize(), 0);
  reader.ReadGridUseInfo();  // re-reading replaces the records
  EXPECT_LE(reader.UsedItems().GetSize(), 1000);

  CDynamicGridDSPSettingDlg unnamed(nullptr, "");
  unnamed.ReadGridUseInfo();
  EXPECT_EQ(unnamed.UsedItems().GetSize(), 0);
}

// ---- Driven as a grid drives it --------------------------------------------------------

// A grid-side caller opens the dialog without knowing its class: the test drives the
// modal dialog from a thread timer, as a user would.
std::function<void(HWND)> g_drive;

// The timer keeps firing until the modal dialog stands (a loaded machine may run it first
// while the host is still the active window).
void CALLBACK DriveTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dlg = ::GetActiveWindow();
  // FromHandlePermanent returns only an object already attached to the window. IsKindOf therefore
  // tests the dialog's real class and not a temporary plain CWnd.
  CWnd* active = dlg ? CWnd::FromHandlePermanent(dlg) : nullptr;
  if (active == nullptr || !active->IsKindOf(RUNTIME_CLASS(CDialog))) return;
  ::KillTimer(nullptr, id);
  // The timer is stopped by now, so the script is not started a second time if it pumps messages
  // itself.
  if (g_drive) g_drive(dlg);
}

TEST_F(DspTest, GridColumnsFollowTheDialogAndPersist) {
  TempDir dir;
  std::string file = dir.File("Positions.ini");
  TempDir::Write(file, kGridFile);

  // The grid reads its column titles from the file the dialog rewrites.
  auto titles = [&file]() {
    // The file is read again on each call, so the same function gives the titles before and after
    // the dialog.
    std::vector<std::string> out;
    int n = (int)::GetPrivateProfileInt("ItemCount", "Count", 0, file.c_str());
    for (int i = 0; i < n; ++i) {
      CString key;
      key.Format("ItemName%d", i);
      out.push_back(Value(file, "Items", key));
    }
    return out;
  };
  EXPECT_EQ(titles().size(), 3u);

  g_drive = [this](HWND hDlg) {
    CWnd* d = CWnd::FromHandle(hDlg);
    HWND basic = ::GetDlgItem(hDlg, IDC_DSP_BASIC_LIST);
    ::SendMessage(basic, LB_SETSEL, TRUE, 2);  // 最低
    Click(d, IDC_DSP_ADD);
    HWND shown = ::GetDlgItem(hDlg, IDC_DSP_SHOWN_LIST);
    ::SendMessage(shown, LB_SETSEL, FALSE, -1);
    ::SendMessage(shown, LB_SETCARETINDEX, 3, 0);
    // 最低 was appended at index 3. No item is selected at this point, so Top can take it only from
    // the caret.
    Click(d, IDC_DYNDSP_TOP);
    d->ShowWindow(SW_SHOW);
    Shot(d, "dynamic_dsp_setting_dialog");
    Click(d, IDOK);
  };
  ::SetTimer(nullptr, 0, 10, DriveTimer);
  // The timer has to be set first, because DoModal blocks here and its message loop is what
  // delivers the timer.
  CDynamicGridDSPSettingDlg dlg(Host(), file.c_str());
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // Cleared so that a late timer cannot run this script, which captures the test object, on a
  // later dialog.
  g_drive = nullptr;
  EXPECT_EQ(titles(), (std::vector<std::string>{"最低", "收盘", "最高", "开盘"}));
  // 收盘 is now at index 1 and has the offered width 70 in place of its stored 91.
  EXPECT_EQ(Value(file, "Items", "ItemSz1"), "70");

  // The fixed-table dialog from a timer too, with a screenshot.
  ColumnList cols({{0, 60}, {2, 50}, {4, 40}});
  g_drive = [this](HWND hDlg) {
    CWnd* d = CWnd::FromHandle(hDlg);
    ::SendMessage(::GetDlgItem(hDlg, IDC_DSP_BASIC_LIST), LB_SETSEL, TRUE, 5);  // 持仓
    Click(d, IDC_DSP_INSERT);
    d->ShowWindow(SW_SHOW);
    // The idle message is sent by hand so that the buttons match the selections when the picture
    // is taken.
    d->SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0);
    Shot(d, "grid_dsp_setting_dialog");
    Click(d, IDOK);
  };
  ::SetTimer(nullptr, 0, 10, DriveTimer);
  CGridDSPSettingDlg fixed(Host(), kNames, 7, 3, &cols.arr, -1, 0);
  EXPECT_EQ(fixed.DoModal(), IDOK);
  g_drive = nullptr;
  // The script sets no caret in the shown list, and 持仓, id 5, goes in at the top ahead of 0, 2 and
  // 4. The old widths 60, 50 and 40 all become -1.
  EXPECT_EQ(cols.Get(), (Columns{{5, -1}, {0, -1}, {2, -1}, {4, -1}}));
}

}  // namespace
