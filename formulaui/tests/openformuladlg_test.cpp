// The open-formula dialog run modally and headless: all kinds or one, sorted rows and column
// sorts, the unverified refusal, the remembered choice and deleting formulas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "dialog_boxes.h"
#include "dialog_driver.h"
#include "formulaui/dialogs.h"
#include "platform/afxcmn.h"
#include "platform/testing/capture.h"
#include "platform/winfile.h"
#include "platform/winnls.h"

namespace openformuladlg_tests {

namespace fs = std::filesystem;
using formulaui_test::DialogDriver;
using formulaui_test::EnsureApp;

const fs::path& g_startDir = formulaui_test::g_startFolder;

using formulaui_test::g_answers;
using formulaui_test::g_boxes;
using formulaui_test::RecordBox;
using formulaui_test::Res;
using formulaui_test::Shot;


std::vector<std::string> Names(CDialog& d) {
  auto* list = static_cast<CListCtrl*>(d.GetDlgItem(COpenFormulaDlg::kList));
  std::vector<std::string> names;
  for (int row = 0; row < list->GetItemCount(); ++row) names.push_back(list->GetItemText(row, 0).GetString());
  return names;
}

bool Exists(const std::string& path) { return ::GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A click on a column's header, as the list tells its dialog.
void ClickColumn(CDialog& d, int column) {
  NMLISTVIEW click = {};
  click.hdr.hwndFrom = d.GetDlgItem(COpenFormulaDlg::kList)->GetSafeHwnd();
  click.hdr.idFrom = COpenFormulaDlg::kList;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = column;
  d.SendMessage(WM_NOTIFY, COpenFormulaDlg::kList, reinterpret_cast<LPARAM>(&click));
}

void Select(CDialog& d, std::initializer_list<int> rows) {
  auto* list = static_cast<CListCtrl*>(d.GetDlgItem(COpenFormulaDlg::kList));
  for (int row : rows) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

// The row insertion, reached from a test.
class InsertingDlg : public COpenFormulaDlg {
 public:
  using COpenFormulaDlg::AddItemToListCtrlWithAscendingSort;
};

class OpenFormula : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    g_boxes.clear();
    g_answers.clear();
    oldHook_ = AfxSetMessageBoxHook(&RecordBox);
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    CString warm("x");  // the cipher reads its settings from the program folder once
    CFormulaManager::SecurityTempSet(warm, 1);
    folder_ = g_startDir / ("openformula_" + std::to_string(::getpid()));
    for (int kind = KIND_INDICATOR; kind <= KIND_PAINTBAR; ++kind) {
      std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
      for (char& ch : sub)
        if (ch == '\\') ch = '/';
      fs::create_directories(folder_ / sub.substr(1));
    }
    std::ofstream(folder_ / "TivLib.ini", std::ios::binary) << "[CUSTOM]\r\nLANGUAGE=ENGLISH\r\n";
    fs::current_path(folder_);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    Make(KIND_INDICATOR, "abc", 1);
    Make(KIND_INDICATOR, "Bands", 1);
    Make(KIND_SHOWME, "Show", 1);
    Make(KIND_PAINTBAR, "Paint", 1);
    Make(KIND_FUNCTION, "Func", 1);
    Make(KIND_SIGNAL, "Breakout", 0);
    Make(KIND_SIGNAL, "Cross", 1);
    Make(KIND_SEARCH, "Scan", 1);
    Make(KIND_STRATEGY, "System", 1);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::current_path(g_startDir);
    fs::remove_all(folder_);
  }
  std::string PathOf(int kind, const char* name) {
    return std::string(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(kind).GetString() +
           name + CFormulaManager::GetFormulaDotExtension(kind).GetString();
  }
  void Make(int kind, const char* name, int verified) {
    _FORMULA_BASICINFO info;
    info.kind = kind;
    info.name = name;
    CFormulaManager manager;
    manager.LoadNewFormula(&info);
    CFormulaManager::GetFormulaHeader(&info)->verified = static_cast<BYTE>(verified);
    if (std::string(name) == "Breakout") CFormulaManager::GetFormulaHeader(&info)->text2 = "Breaks out";
    info.path = PathOf(kind, name).c_str();
    EXPECT_EQ(manager.SaveFormula(&info), 0) << name;
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  }
  INT_PTR Run(COpenFormulaDlg& dlg, std::function<void(CDialog&)> script) {
    driver_.Arm(std::move(script));
    CResrcSwitcher switcher;
    return switcher.DoModal(&dlg);
  }

  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
  DialogDriver driver_;
  fs::path folder_;
  std::string savedFolder_;
};

TEST_F(OpenFormula, AllKindsSortedWithoutStrategies) {
  COpenFormulaDlg dlg;
  Run(dlg, [&](CDialog& d) {
    const std::vector<std::string> names = Names(d);
    EXPECT_EQ(names, (std::vector<std::string>{"abc", "Bands", "Breakout", "Cross", "Func", "Paint", "Scan", "Show"}))
        << "every kind but strategies, by name";
    EXPECT_TRUE(d.GetDlgItem(COpenFormulaDlg::kKindCombo)->IsWindowEnabled());
    d.SendMessage(WM_COMMAND, MAKEWPARAM(COpenFormulaDlg::kReportView, BN_CLICKED),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(COpenFormulaDlg::kReportView)->GetSafeHwnd()));
    Shot(d, "open_formula_report.png");
    d.SendMessage(WM_COMMAND, MAKEWPARAM(COpenFormulaDlg::kIconView, BN_CLICKED),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(COpenFormulaDlg::kIconView)->GetSafeHwnd()));
    Shot(d, "open_formula_icons.png");
    // Column sorts: the same column twice turns the order round.
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(COpenFormulaDlg::kList));
    ClickColumn(d, 0);
    std::vector<std::string> sorted = Names(d);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    ClickColumn(d, 0);
    sorted = Names(d);
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    // Rows keep their records through the swaps.
    for (int row = 0; row < list->GetItemCount(); ++row)
      EXPECT_STREQ(reinterpret_cast<_OPEN_ITEM_STRUCT*>(list->GetItemData(row))->title, list->GetItemText(row, 0));
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

TEST_F(OpenFormula, TipsIconsAndTheSortHeader) {
  Make(KIND_INDICATOR, "Locked", 1);
  {
    _FORMULA_BASICINFO info;
    info.kind = KIND_INDICATOR;
    info.path = PathOf(KIND_INDICATOR, "Locked").c_str();
    CFormulaManager manager;
    ASSERT_EQ(manager.LoadFormula(&info, FALSE, TRUE), 0);
    CFormulaManager::GetFormulaHeader(&info)->readOnly = 1;
    ASSERT_EQ(manager.SaveFormula(&info), 0);
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  }
  COpenFormulaDlg dlg(KIND_INDICATOR);
  Run(dlg, [&](CDialog& d) {
    auto& open = static_cast<COpenFormulaDlg&>(d);
    CString tip;
    AfxExtractSubString(tip, Res(20082).c_str(), 2, ';');
    CString shown;
    open.toolTip.GetText(shown, d.GetDlgItem(COpenFormulaDlg::kDelete));
    EXPECT_STREQ(shown, tip);
    AfxExtractSubString(tip, Res(20082).c_str(), 6, ';');
    open.toolTip.GetText(shown, d.GetDlgItem(IDOK));
    EXPECT_STREQ(shown, tip) << "OK's tip under a kind filter";
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(COpenFormulaDlg::kList));
    ASSERT_NE(list->GetImageList(LVSIL_NORMAL), nullptr);
    ASSERT_NE(list->GetImageList(LVSIL_SMALL), nullptr);
    EXPECT_EQ(list->GetImageList(LVSIL_NORMAL)->GetImageCount(), 27);
    EXPECT_EQ(list->GetImageList(LVSIL_SMALL)->GetImageCount(), 27);
    for (int row = 0; row < list->GetItemCount(); ++row) {
      LVITEM item = {};
      item.mask = LVIF_IMAGE;
      item.iItem = row;
      list->GetItem(&item);
      EXPECT_EQ(item.iImage, list->GetItemText(row, 0) == "Locked" ? KIND_INDICATOR + 13 : KIND_INDICATOR)
          << list->GetItemText(row, 0).GetString();
    }
    // The list's header is the sorting header: a column click shows its arrow.
    auto* header = dynamic_cast<AdvHeaderCtrl*>(CWnd::FromHandlePermanent(list->GetHeaderCtrl()->GetSafeHwnd()));
    ASSERT_NE(header, nullptr);
    ClickColumn(d, 5);
    EXPECT_EQ(header->GetSortColumn(), 5);
    EXPECT_TRUE(header->IsSortAscending());
    ClickColumn(d, 5);
    EXPECT_FALSE(header->IsSortAscending());
    d.SendMessage(WM_COMMAND, MAKEWPARAM(COpenFormulaDlg::kReportView, BN_CLICKED),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(COpenFormulaDlg::kReportView)->GetSafeHwnd()));
    Select(d, {0});
    Shot(d, "open_formula_indicators_report.png");
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

TEST_F(OpenFormula, TheRememberedFormulaIsScrolledToTheTop) {
  for (int i = 0; i < 30; ++i) Make(KIND_SEARCH, ("Scan" + std::to_string(100 + i)).c_str(), 1);
  CString key;
  key.Format("Select_%d", KIND_SEARCH);
  AfxGetApp()->WriteProfileString("LastOpenSelect", key, "scan115");  // a prefix, case ignored
  AfxGetApp()->WriteProfileInt("OpenFormulaDlg", "KindMode", 1);
  COpenFormulaDlg dlg(KIND_SEARCH);
  Run(dlg, [&](CDialog& d) {
    auto* list = static_cast<CListCtrl*>(d.GetDlgItem(COpenFormulaDlg::kList));
    const int row = list->GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(row, 0);
    EXPECT_STREQ(list->GetItemText(row, 0), "Scan115");
    EXPECT_EQ(list->GetTopIndex(), row);
    EXPECT_TRUE(d.GetDlgItem(COpenFormulaDlg::kDelete)->IsWindowEnabled());
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

TEST_F(OpenFormula, RowsGoInByTheSystemsCaseSensitiveOrder) {
  InsertingDlg dlg;
  Run(dlg, [&](CDialog& d) {
    for (const char* name : {"abc", "ABC", "abd", "Abc"}) {
      auto* item = new _OPEN_ITEM_STRUCT;
      item->title = name;
      item->kind = KIND_INDICATOR;
      static_cast<InsertingDlg&>(d).AddItemToListCtrlWithAscendingSort(item);
    }
    const std::vector<std::string> names = Names(d);
    const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    // Rows are in the order of the system comparison, letter case included.
    for (size_t i = 1; i < names.size(); ++i)
      EXPECT_NE(::CompareString(LOCALE_SYSTEM_DEFAULT, SORT_STRINGSORT | NORM_IGNOREWIDTH, names[i - 1].c_str(), -1,
                                names[i].c_str(), -1),
                CSTR_GREATER_THAN)
          << names[i - 1] << " before " << names[i];
    EXPECT_LT(at("abc"), at("abd"));
    EXPECT_LT(at("ABC"), at("abd"));
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
}

TEST_F(OpenFormula, KindFilterRefusesUnverifiedAndRemembersTheChoice) {
  COpenFormulaDlg dlg(KIND_SIGNAL);
  const INT_PTR result = Run(dlg, [&](CDialog& d) {
    EXPECT_FALSE(d.GetDlgItem(COpenFormulaDlg::kKindCombo)->IsWindowEnabled());
    CString title, tip, expected;
    d.GetWindowText(title);
    AfxExtractSubString(tip, Res(20082).c_str(), 5, ';');
    expected.Format(("%s " + tip).GetString(), CFormulaManager::GetFormulaKindString(KIND_SIGNAL).GetString());
    EXPECT_STREQ(title, expected);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"Breakout", "Cross"}));
    EXPECT_FALSE(d.GetDlgItem(COpenFormulaDlg::kDelete)->IsWindowEnabled());
    Select(d, {0});
    EXPECT_TRUE(d.GetDlgItem(COpenFormulaDlg::kDelete)->IsWindowEnabled());
    CString description;
    d.GetDlgItemText(COpenFormulaDlg::kDescription, description);
    EXPECT_STREQ(description, "Breaks out");
    d.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(d.ContinueModal()) << "not verified";
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, Res(20089));
    Shot(d, "open_formula_signals.png");
    static_cast<CListCtrl*>(d.GetDlgItem(COpenFormulaDlg::kList))->SetItemState(0, 0, LVIS_SELECTED);
    Select(d, {1});
    d.SendMessage(WM_COMMAND, IDOK);
  });
  ASSERT_EQ(result, IDOK);
  const _FORMULA_BASICINFO chosen = dlg.GetOpenFormulaFileInfo();
  EXPECT_STREQ(chosen.name, "Cross");
  EXPECT_EQ(chosen.kind, KIND_SIGNAL);
  EXPECT_EQ(std::string(chosen.path), PathOf(KIND_SIGNAL, "Cross"));
  ASSERT_NE(AfxGetApp(), nullptr);
  EXPECT_EQ(AfxGetApp()->GetProfileInt("OpenFormulaDlg", "KindMode", -1), 1);
  CString key;
  key.Format("Select_%d", KIND_SIGNAL);
  EXPECT_STREQ(AfxGetApp()->GetProfileString("LastOpenSelect", key, ""), "Cross");
  // Without a filter the unverified formula is accepted.
  COpenFormulaDlg any;
  EXPECT_EQ(Run(any,
                [&](CDialog& d) {
                  const std::vector<std::string> names = Names(d);
                  const int row = static_cast<int>(std::find(names.begin(), names.end(), "Breakout") - names.begin());
                  Select(d, {row});
                  d.SendMessage(WM_COMMAND, IDOK);
                }),
            IDOK);
  EXPECT_STREQ(any.GetOpenFormulaFileInfo().name, "Breakout");
}

TEST_F(OpenFormula, DeletingTwoThatNoChartUsesAsksNothing) {
  COpenFormulaDlg dlg(KIND_INDICATOR);
  g_answers = {IDYES};
  Run(dlg, [&](CDialog& d) {
    ASSERT_EQ(Names(d), (std::vector<std::string>{"abc", "Bands"}));
    Select(d, {0, 1});
    d.SendMessage(WM_COMMAND, MAKEWPARAM(COpenFormulaDlg::kDelete, BN_CLICKED),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(COpenFormulaDlg::kDelete)->GetSafeHwnd()));
    EXPECT_TRUE(Names(d).empty());
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_FALSE(Exists(PathOf(KIND_INDICATOR, "abc")));
  EXPECT_FALSE(Exists(PathOf(KIND_INDICATOR, "Bands")));
  EXPECT_TRUE(g_boxes.empty()) << "formulas no chart uses go without a question";
}

// A strategy chart of this process that shows one formula.
class TestChart : public CWnd {
 public:
  explicit TestChart(std::string path) : path_(std::move(path)) {
    CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  }
  ~TestChart() override { DestroyWindow(); }
  std::vector<std::string> deleted;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_COPYDATA) return CWnd::WindowProc(message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    const auto* record = static_cast<const MODIFY_FORMULA*>(data->lpData);
    if (data->dwData == FORMULA_NOTICE_DELETED) deleted.push_back(record->name);
    return data->dwData == FORMULA_NOTICE_IN_USE && path_ == record->path ? 1 : 0;
  }

 private:
  std::string path_;
};

TEST_F(OpenFormula, DeletingTwoOfWhichAChartUsesOneRemovesOnlyTheOther) {
  TestChart chart(PathOf(KIND_INDICATOR, "abc"));
  std::ofstream(folder_ / "SystemChart.dat", std::ios::binary)
      << "[p_list]\r\ncount=1\r\n0=" << static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chart.GetSafeHwnd()))
      << "\r\n";
  MODIFY_FORMULA probe = {};
  std::strncpy(probe.path, PathOf(KIND_INDICATOR, "abc").c_str(), sizeof(probe.path) - 1);
  if (CFormulaManager::SendFormulaEditorData(FORMULA_NOTICE_IN_USE, &probe) != 1)
    GTEST_SKIP() << "windows of the test program are not taken for charts";
  COpenFormulaDlg dlg(KIND_INDICATOR);
  g_answers = {IDNO};  // 10543: keep the formula the chart shows
  Run(dlg, [&](CDialog& d) {
    ASSERT_EQ(Names(d), (std::vector<std::string>{"abc", "Bands"}));
    Select(d, {0, 1});
    d.SendMessage(WM_COMMAND, MAKEWPARAM(COpenFormulaDlg::kDelete, BN_CLICKED),
                  reinterpret_cast<LPARAM>(d.GetDlgItem(COpenFormulaDlg::kDelete)->GetSafeHwnd()));
    EXPECT_EQ(Names(d), (std::vector<std::string>{"abc"}));
    d.SendMessage(WM_COMMAND, IDCANCEL);
  });
  EXPECT_TRUE(Exists(PathOf(KIND_INDICATOR, "abc")));
  EXPECT_FALSE(Exists(PathOf(KIND_INDICATOR, "Bands")));
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, Res(10543));
  EXPECT_EQ(chart.deleted, (std::vector<std::string>{"Bands"}));
}

}  // namespace openformuladlg_tests
