// The open-formula dialog run modally over formula files written into each test's own
// folder and two host market lists: market names once each, the remembered choice, column
// sorts, the strategy mode's rows, the market-only flag, the page fallback, the choice
// stored under its kind and the refusal of an unverified formula; pictures of its views go
// to screenshots/stratengine.
#include <algorithm>
#include <fstream>
#include <set>

#include "engine_fixture.h"
#include "platform/afxcmn.h"
#include "platform/testing/capture.h"

namespace enginetest {
namespace {

// The name field has a fixed width, filled with blanks and without a terminator, so a name must
// fit into it and readers have to trim. The two detail values derive from the id: id 1 gives 10
// and 100, which tells later which record was chosen.
MARKET_FORMULA_ITEM Market(const char* name, int kind, int id, const INT_PTR* handle = nullptr) {
  MARKET_FORMULA_ITEM m;
  std::memset(m.name, ' ', sizeof m.name);
  std::memcpy(m.name, name, std::strlen(name));
  m.kind = kind;
  m.id = id;
  m.handle = handle;
  m.detail.valueA = id * 10;
  m.detail.valueB = id * 100;
  return m;
}

// Texts come in row order, so comparing the result checks the sorting as well as the content.
std::vector<std::string> Column(CListCtrl& list, int column) {
  std::vector<std::string> texts;
  for (int row = 0; row < list.GetItemCount(); ++row) texts.emplace_back(list.GetItemText(row, column).GetString());
  return texts;
}

// Gives the first selected row, or -1 when none is selected.
int Selected(CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

std::string Stored(const char* section, const char* key) {
  return legacykit::CProfile(".\\TivCanvas.ini", section).GetProfileStringA(key, "<none>").GetString();
}

// Dialogs of the test, reached from outside.
class OpenDlg : public COpenSystemMainDlg {
 public:
  using COpenSystemMainDlg::COpenSystemMainDlg;
  // Opens the protected header controls to the tests, which read the sort column and direction
  // from them.
  AdvHeaderCtrl& Header(bool market) { return market ? m_headerMarket : m_headerFormula; }
};

class OpenFormula : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Scrambled("x");  // the cipher reads its settings from the program folder once
    fs::current_path(folder_);  // the settings file is the test's own
    for (int kind : {KIND_INDICATOR, KIND_SIGNAL, KIND_STRATEGY, KIND_SHOWME, KIND_PAINTBAR})
      fs::create_directories(Folder(kind));
    fs::create_directories(folder_ / "TivLang" / "Conditionbuilder" / "Compound");
    // The usage type is global to the process, so it is saved here and put back in TearDown. The
    // dialog reads the market lists at 2; a row of the first test shows that at 0 it does not.
    savedUsage_ = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage;
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
    // List A repeats a name (trimmed on both sides) and holds an expert-analysis strategy of
    // level 2 (kind 9); list B an indicator record (kind 1) and a bought strategy.
    a_ = {Market("Trend Rider", 3, 1, &handle_), Market("  Trend Rider", 3, 2), Market("Expert Two", 9, 3),
          Market("Band Break", 3, 4)};
    b_ = {Market("Bought Line", 1, 5), Market("Zigzag Pro", 3, 6)};
    // The lists hold pointers to the vector elements. The vectors must not grow after this, since
    // reallocation would leave the pointers dangling.
    for (auto& m : a_) listA_.Add(&m);
    for (auto& m : b_) listB_.Add(&m);
  }
  void TearDown() override {
    // The usage type and the current directory belong to the whole process, so both are restored
    // before the base class cleans up and the next test starts.
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = savedUsage_;
    fs::current_path(start_);
    EngineTest::TearDown();
  }
  fs::path Folder(int kind) const {
    std::string sub = CFormulaManager::GetFormulaPath(kind).GetString();
    for (char& ch : sub)
      if (ch == '\\') ch = '/';
    // Dropping the leading separator keeps the path relative. Joined as it stands, a path with a
    // root would replace folder_ and not extend it.
    return folder_ / sub.substr(1);
  }
  // An exported formula sits in the same folder as an ordinary one and differs in its extension
  // alone.
  std::string FormulaPath(int kind, const char* name, bool exported = false) const {
    return (Folder(kind) / (std::string(name) + (exported ? CFormulaManager::GetFormulaDotExportExtension(kind)
                                                          : CFormulaManager::GetFormulaDotExtension(kind))
                                                     .GetString()))
        .string();
  }
  void Formula(int kind, const char* name, bool verified = true, const char* comment = nullptr) {
    // The comment is put into the header by the edit callback while the file is written, because
    // the dialog shows it as the formula's description.
    Write(FormulaPath(kind, name), kind, "value = close;", {}, verified, [comment](_FORMULA_BASICINFO* f) {
      if (comment) CFormulaManager::GetFormulaHeader(f)->text2 = comment;
    });
  }
  void Setting(const char* section, const char* key, const char* value) {
    legacykit::CProfile(".\\TivCanvas.ini", section).WriteProfileStringA(key, value);
  }

  // Shows the dialog modally and runs the script on it; the dialog's answer.
  INT_PTR Run(OpenDlg& dialog, const std::function<void(OpenDlg&)>& script) {
    // The script runs while the dialog is open, so it can use the live controls. The cast holds
    // because the window handed over is the dialog passed in.
    return RunModal(dialog, [&](CWnd& modal) { script(static_cast<OpenDlg&>(modal)); });
  }

  std::vector<MARKET_FORMULA_ITEM> a_, b_;
  CPtrArray listA_, listB_;
  INT_PTR handle_ = 0x5151;
  int savedUsage_ = 0;
};

TEST_F(OpenFormula, MarketPageTakesEachNameOnceByModeFlagAndLevel) {
  // In the first row, strategy mode takes only kind 3: Zigzag Pro from list B, then Band Break and
  // Trend Rider from list A. Bought Line (kind 1) and Expert Two (kind 9) stay out, and the padded
  // second Trend Rider counts as the same name.
  const struct {
    const char* rule;
    FormulaSelect mode;
    unsigned flags, level;
    int usage;
    std::vector<std::string> names;  // list B's rows first, each list in name order
  } rows[] = {
      {"strategies: bought strategies only, a repeated name once", FORMULA_SELECT_STRATEGY, 0, 0, 2,
       {"Zigzag Pro", "Band Break", "Trend Rider"}},
      {"indicators: every record", FORMULA_SELECT_INDICATOR, 0, 0, 2,
       {"Bought Line", "Zigzag Pro", "Band Break", "Expert Two", "Trend Rider"}},
      {"market-only strategies of level 2: kind 9", FORMULA_SELECT_STRATEGY, 0x400, 2, 2, {"Expert Two"}},
      {"market-only strategies of another level: every record", FORMULA_SELECT_STRATEGY, 0x400, 7, 2,
       {"Bought Line", "Zigzag Pro", "Band Break", "Expert Two", "Trend Rider"}},
      {"ShowMe formulas read no market list", FORMULA_SELECT_SHOWME, 0, 0, 2, {}},
      {"another usage type reads no market list", FORMULA_SELECT_STRATEGY, 0, 0, 0, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = row.usage;
    OpenDlg dialog("", row.mode, &listA_, &listB_, frame_, row.flags, row.level);
    Run(dialog, [&](OpenDlg& d) {
      EXPECT_EQ(Column(d.MarketList(), 0), row.names);
      // Without market rows the market page is not added at all, so the tab control has one view
      // and not an empty second one.
      EXPECT_EQ(d.Tab().GetViewCount(), row.names.empty() ? 1 : 2);
      if (row.mode == FORMULA_SELECT_STRATEGY && !row.names.empty()) {
        // When Expert Two is absent, the search ends at names.size(), an index no row reaches, so
        // the loop below expects the ordinary label for every row.
        const int expert = static_cast<int>(
            std::find(row.names.begin(), row.names.end(), "Expert Two") - row.names.begin());
        for (int r = 0; r < d.MarketList().GetItemCount(); ++r)
          EXPECT_EQ(d.MarketList().GetItemText(r, 1), r == expert ? "专家分析策略" : "购买策略");
      }
    });
  }
  // The first record of a repeated name stays.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 2;
  OpenDlg dialog("", FORMULA_SELECT_STRATEGY, &listA_, &listB_, frame_);
  // The setting is written after the dialog object was constructed and still takes effect, so the
  // stored page is read when the dialog opens.
  Setting("OpenFormulaDlg", "TabMode", "1");
  Run(dialog, [&](OpenDlg& d) {
    ASSERT_EQ(d.Tab().GetActiveIndex(), 1);
    CListCtrl& list = d.MarketList();
    // Clears every row but row 2, which is Trend Rider in the order Zigzag Pro, Band Break, Trend
    // Rider.
    for (int r = 0; r < list.GetItemCount(); ++r)
      list.SetItemState(r, r == 2 ? LVIS_SELECTED : 0, LVIS_SELECTED);
    d.SendMessage(WM_COMMAND, IDOK);
  });
  _SELECTFORMULA chosen;
  // A value left over from before shows that a market choice clears the path, since it has no
  // formula file.
  chosen.path = "stale";
  EXPECT_EQ(dialog.GetSelectedFormulaInfo(&chosen), 1);
  EXPECT_EQ(chosen.source, 1);
  EXPECT_EQ(chosen.name, "Trend Rider");
  EXPECT_EQ(chosen.kind, KIND_SIGNAL);
  EXPECT_EQ(chosen.path, "");
  // Id 1 with the values 10 and 100 identifies the first Trend Rider; the repeated record would
  // give 2, 20 and 200.
  EXPECT_EQ(chosen.marketId, 1);
  EXPECT_EQ(chosen.marketValueA, 10);
  EXPECT_EQ(chosen.marketValueB, 100);
  // The result is the number that the record's pointer refers to, the content of handle_, and not
  // the pointer's address.
  EXPECT_EQ(chosen.marketHandle, 0x5151);
}

TEST_F(OpenFormula, StoredChoiceSelectsTheFirstRowItBeginsOrRowZero) {
  for (const char* name : {"Alpha", "Alphabet", "Beta", "Gamma"}) Formula(KIND_INDICATOR, name);
  const struct {
    const char* stored;
    // The stored text is matched as the beginning of a name, and the first match in list order
    // wins: "Al" fits both Alpha and Alphabet and takes row 0, while "Alphab" fits only row 1.
    // "Zeta" fits nothing and falls back to row 0.
    int row;
  } rows[] = {{"Alpha", 0}, {"Alphab", 1}, {"Al", 0}, {"Gam", 3}, {"Zeta", 0}, {"", 0}, {"alpha", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    Setting("LastOpenSelect", "Select_1", row.stored);
    OpenDlg dialog("", FORMULA_SELECT_INDICATOR, nullptr, nullptr, frame_);
    Run(dialog, [&](OpenDlg& d) {
      EXPECT_EQ(Column(d.FormulaList(), 0), (std::vector<std::string>{"Alpha", "Alphabet", "Beta", "Gamma"}));
      EXPECT_EQ(Selected(d.FormulaList()), row.row);
      // Exactly one row may be selected, so the remembered choice must not be added to a default
      // selection.
      EXPECT_EQ(d.FormulaList().GetSelectedCount(), 1u);
    });
  }
}

TEST_F(OpenFormula, ColumnClicksSortAscendingThenDescendingAndRestartOnAnotherColumn) {
  Formula(KIND_INDICATOR, "Beta");
  Formula(KIND_INDICATOR, "Alpha", false);
  Formula(KIND_INDICATOR, "Gamma");
  OpenDlg dialog("", FORMULA_SELECT_INDICATOR, nullptr, nullptr, frame_);
  Run(dialog, [&](OpenDlg& d) {
    CListCtrl& list = d.FormulaList();
    // Builds the notification a list view sends to its parent when a header is clicked, with iItem
    // -1 and the column in iSubItem. SendMessage returns after the handler has run, so the new
    // order can be read at once.
    auto click = [&](int column) {
      NMLISTVIEW note = {};
      note.hdr.hwndFrom = list.GetSafeHwnd();
      note.hdr.idFrom = COpenSystemMainDlg::kFormulaList;
      note.hdr.code = LVN_COLUMNCLICK;
      note.iItem = -1;
      note.iSubItem = column;
      d.SendMessage(WM_NOTIFY, COpenSystemMainDlg::kFormulaList, reinterpret_cast<LPARAM>(&note));
    };
    using Names = std::vector<std::string>;
    click(0);
    EXPECT_EQ(Column(list, 0), (Names{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(d.Header(false).GetSortColumn(), 0);
    EXPECT_TRUE(d.Header(false).IsSortAscending());
    // A second click on the same column reverses the direction.
    click(0);
    EXPECT_EQ(Column(list, 0), (Names{"Gamma", "Beta", "Alpha"}));
    EXPECT_FALSE(d.Header(false).IsSortAscending());
    // Rows move whole: the unverified formula keeps its "X" and its item data.
    EXPECT_EQ(Column(list, 3), (Names{"O", "O", "X"}));
    // After the descending sort Alpha is row 2. Its item data must still lead to Alpha's own
    // record, because the dialog finds the chosen formula through it and not through the row
    // number.
    const auto* data = reinterpret_cast<const _FORMULAKIND_INDLG*>(list.GetItemData(2));
    EXPECT_EQ(static_cast<const _OPEN_ITEM_STRUCT*>(data->record)->title, "Alpha");
    // Another column starts ascending again, although the last sort was descending; "O" sorts
    // before "X".
    click(3);
    EXPECT_EQ(Column(list, 3), (Names{"O", "O", "X"}));
    EXPECT_TRUE(d.Header(false).IsSortAscending());
    EXPECT_EQ(d.Header(false).GetSortColumn(), 3);
    // Column 7 is past the last one, and the sort answers 0.
    EXPECT_EQ(COpenSystemMainDlg::SortItemsByText(&list, 7, TRUE, 0, -1), 0);  // no such column
  });
}

TEST_F(OpenFormula, StrategyModeListsFilesAndCompoundsWithoutPreviewAndMarketOnlyFillsOnlyTheMarketPage) {
  Formula(KIND_SIGNAL, "Cross");
  // Exported signals are listed when they enter a position.
  Write(FormulaPath(KIND_SIGNAL, "Shared", true), KIND_SIGNAL, "value = close;", {}, true,
        [](_FORMULA_BASICINFO* f) { static_cast<SIGNAL*>(f->data)->orderKinds[0] = 1; });
  Formula(KIND_STRATEGY, "Composite");
  // The compound's row takes its name from the file name, and these few bytes are enough for it to
  // be listed.
  std::ofstream(folder_ / "TivLang" / "Conditionbuilder" / "Compound" / "Ladder.ucf") << "<x/>";
  {
    OpenDlg dialog("", FORMULA_SELECT_STRATEGY, &listA_, &listB_, frame_);
    Run(dialog, [&](OpenDlg& d) {
      using Names = std::vector<std::string>;
      // The groups follow one another: signals, exported signals, strategies and then compounds.
      // The kind, mark and image checks below rely on these row numbers, with Ladder at row 3.
      EXPECT_EQ(Column(d.FormulaList(), 0), (Names{"Cross", "Shared", "Composite", "Ladder"}));
      const std::string signal = CFormulaManager::GetFormulaKindString(KIND_SIGNAL).GetString();
      EXPECT_EQ(Column(d.FormulaList(), 1),
                (Names{signal, signal + "(Exported)", CFormulaManager::GetFormulaKindString(KIND_STRATEGY).GetString(),
                       "Ez策略策略"}));
      EXPECT_EQ(Column(d.FormulaList(), 3), (Names{"O", "O", "O", "O"}));
      LVITEM item = {};
      item.mask = LVIF_IMAGE;
      item.iItem = 3;
      d.FormulaList().GetItem(&item);
      EXPECT_EQ(item.iImage, 21);
      // The control's own style bit is read, so the answer does not depend on whether its parent
      // windows are visible.
      EXPECT_FALSE(d.GetDlgItem(COpenSystemMainDlg::kPreview)->GetStyle() & WS_VISIBLE);
      // Selecting any row keeps the preview option hidden.
      d.FormulaList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      EXPECT_FALSE(d.GetDlgItem(COpenSystemMainDlg::kPreview)->GetStyle() & WS_VISIBLE);
    });
  }
  // With this flag the formula list stays empty although the files written above still exist.
  // Level 2 then limits the market page to the kind 9 record.
  OpenDlg dialog("", FORMULA_SELECT_STRATEGY, &listA_, &listB_, frame_, COpenSystemMainDlg::kMarketOnly, 2);
  Run(dialog, [&](OpenDlg& d) {
    EXPECT_EQ(d.FormulaList().GetItemCount(), 0);
    EXPECT_EQ(Column(d.MarketList(), 0), (std::vector<std::string>{"Expert Two"}));
  });
}

TEST_F(OpenFormula, StoredMarketPageFallsBackWithoutMarketRowsAndLayoutIsKept) {
  Formula(KIND_INDICATOR, "Alpha");
  // Asks for the market page and the icon view. The first dialog gets no market lists, so it can
  // honour only the second wish.
  Setting("OpenFormulaDlg", "TabMode", "1");
  Setting("OpenFormulaDlg", "KindMode", "0");
  {
    OpenDlg dialog("", FORMULA_SELECT_INDICATOR, nullptr, nullptr, frame_);
    Run(dialog, [&](OpenDlg& d) {
      EXPECT_EQ(d.Tab().GetViewCount(), 1);
      EXPECT_EQ(d.Tab().GetActiveIndex(), 0);
      EXPECT_FALSE(d.MarketList().GetStyle() & WS_VISIBLE);
      EXPECT_EQ(d.GetViewMode(), 0);
      EXPECT_EQ(d.FormulaList().GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_ICON));
      EXPECT_EQ(d.IsDlgButtonChecked(COpenSystemMainDlg::kIconView), BST_CHECKED);
      // The list changes its view in place while the dialog is open, and the new mode is what gets
      // stored on closing.
      d.SendMessage(WM_COMMAND, COpenSystemMainDlg::kDetailView);
      EXPECT_EQ(d.FormulaList().GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    });
  }
  // Closing stores what was really shown: page 0 in place of the 1 that could not be used, and the
  // details view chosen last. The market list's column width is stored even though that page never
  // appeared.
  EXPECT_EQ(Stored("OpenFormulaDlg", "TabMode"), "0");
  EXPECT_EQ(Stored("OpenFormulaDlg", "KindMode"), "1");
  EXPECT_EQ(Stored("OpenFormulaDlg", "MarketListCol1"), "90");
  // With market rows the stored page is shown.
  Setting("OpenFormulaDlg", "TabMode", "1");
  OpenDlg dialog("", FORMULA_SELECT_INDICATOR, &listA_, &listB_, frame_);
  Run(dialog, [&](OpenDlg& d) {
    EXPECT_EQ(d.Tab().GetActiveIndex(), 1);
    EXPECT_TRUE(d.MarketList().GetStyle() & WS_VISIBLE);
  });
}

TEST_F(OpenFormula, ChoicesAreRememberedUnderTheirKindAStrategyUnderSignals) {
  Formula(KIND_SIGNAL, "Cross");
  Formula(KIND_STRATEGY, "Composite");
  OpenDlg dialog("", FORMULA_SELECT_STRATEGY, nullptr, nullptr, frame_);
  EXPECT_EQ(Run(dialog, [&](OpenDlg& d) {
              // Row 0 is selected when the dialog opens. It is cleared first so that Composite, at
              // row 1 after the signal, is the only selected row when OK arrives.
              d.FormulaList().SetItemState(0, 0, LVIS_SELECTED);
              d.FormulaList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
              d.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  _SELECTFORMULA chosen;
  dialog.GetSelectedFormulaInfo(&chosen);
  EXPECT_EQ(chosen.source, 0);
  EXPECT_EQ(chosen.name, "Composite");
  EXPECT_EQ(chosen.kind, KIND_STRATEGY);
  std::string path = chosen.path.GetString();
  // The dialog's path may contain backslashes while the expected one uses slashes, so both are
  // brought to one form before comparing.
  std::replace(path.begin(), path.end(), '\\', '/');
  EXPECT_EQ(path, FormulaPath(KIND_STRATEGY, "Composite"));
  EXPECT_EQ(chosen.marketHandle, 0);
  // The key belongs to the mode, not to the chosen formula's own kind: Composite is a strategy,
  // yet it is stored in the entry the signals use, and the strategy kind's entry is never written.
  EXPECT_EQ(Stored("LastOpenSelect", "Select_3"), "Composite");
  EXPECT_EQ(Stored("LastOpenSelect", "Select_5"), "<none>");
  // Reopened, the strategy mode selects it again.
  OpenDlg again("", FORMULA_SELECT_STRATEGY, nullptr, nullptr, frame_);
  // Row 1 and not the fallback row 0 proves that the name was found again through the stored
  // entry.
  Run(again, [&](OpenDlg& d) { EXPECT_EQ(Selected(d.FormulaList()), 1); });
}

TEST_F(OpenFormula, AnUnverifiedFormulaIsRefusedAndTheDialogStaysOpen) {
  Formula(KIND_INDICATOR, "Draft", false, "work in progress");
  Formula(KIND_INDICATOR, "Ready", true, "ready to use");
  OpenDlg dialog("", FORMULA_SELECT_INDICATOR, nullptr, nullptr, frame_);
  EXPECT_EQ(Run(dialog, [&](OpenDlg& d) {
              // Nothing is stored yet, so the dialog selects row 0, the unverified Draft, and
              // shows its comment without a click.
              EXPECT_EQ(Selected(d.FormulaList()), 0);
              CString comment;
              d.GetDlgItemText(COpenSystemMainDlg::kDescription, comment);
              EXPECT_EQ(comment, "work in progress");
              d.SendMessage(WM_COMMAND, IDOK);
              // The refusal must leave the modal loop running, since the script goes on to choose
              // another formula in the same dialog.
              EXPECT_TRUE(d.ContinueModal());
              ASSERT_EQ(frame_->texts.size(), 1u);
              EXPECT_EQ(frame_->texts[0], legacykit::LoadResString(60734).GetString());
              EXPECT_EQ(frame_->styles[0] & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
              // Draft is deselected before Ready is selected. The description must follow the
              // selection, and the second OK then closes the dialog.
              d.FormulaList().SetItemState(0, 0, LVIS_SELECTED);
              d.FormulaList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
              d.GetDlgItemText(COpenSystemMainDlg::kDescription, comment);
              EXPECT_EQ(comment, "ready to use");
              d.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  _SELECTFORMULA chosen;
  dialog.GetSelectedFormulaInfo(&chosen);
  EXPECT_EQ(chosen.name, "Ready");
  // A file gone since the listing answers -3.
  _FORMULA_BASICINFO info;
  // The kind is set beforehand, as the caller fills it in before asking for a file's information.
  info.kind = KIND_INDICATOR;
  EXPECT_EQ(dialog.GetFormulaInfoFromPath(FormulaPath(KIND_INDICATOR, "Gone").c_str(), &info), -3);
}

TEST_F(OpenFormula, AModeOutsideTheFourLeavesTheDialogWithoutLists) {
  Formula(KIND_INDICATOR, "Alpha");
  // The value 4 lies outside the four modes, so the lists are never created and their handles stay
  // null even though market records are passed.
  OpenDlg dialog("", static_cast<FormulaSelect>(4), &listA_, &listB_, frame_);
  EXPECT_EQ(Run(dialog, [&](OpenDlg& d) {
              EXPECT_EQ(d.FormulaList().GetSafeHwnd(), nullptr);
              // OK has no selection to take and is ignored, so the dialog has to be left through
              // Cancel.
              d.SendMessage(WM_COMMAND, IDOK);  // nothing to choose
              EXPECT_TRUE(d.ContinueModal());
              d.SendMessage(WM_COMMAND, IDCANCEL);
            }),
            IDCANCEL);
  // The view mode is not stored either, so such a dialog leaves the user's settings as they were.
  EXPECT_EQ(Stored("OpenFormulaDlg", "KindMode"), "<none>");
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(OpenFormula, DISABLED_Pictures) {
  // The DISABLED_ prefix makes GoogleTest skip this test unless disabled tests are asked for, so
  // it costs nothing in a normal run.
  for (const char* name : {"Alpha", "Moving Average", "Bollinger"}) Formula(KIND_INDICATOR, name);
  Formula(KIND_INDICATOR, "Draft", false);
  Setting("LastOpenSelect", "Select_1", "Moving");
  for (int view : {0, 1}) {
    // Both settings are written anew for each pass, because a dialog stores its own view and page
    // when it closes and would pass them on to the next.
    Setting("OpenFormulaDlg", "KindMode", view ? "1" : "0");
    Setting("OpenFormulaDlg", "TabMode", "0");
    OpenDlg dialog("", FORMULA_SELECT_INDICATOR, &listA_, &listB_, frame_);
    Run(dialog, [&](OpenDlg& d) {
      Shot(d, view ? "open_formula_details.png" : "open_formula_icons.png");
      if (view == 1) {
        // The market page is pictured only in the details pass, after switching the tab by hand,
        // since the stored page is the formula list.
        d.Tab().SetActiveView(1);
        Shot(d, "open_formula_market.png");
      }
    });
  }
}

// The delivered library, as the strategy chart's choosers show it: the program folder's
// formulas copied into the test's own (with whatever other tests of the folder stored there).
TEST_F(OpenFormula, TheDeliveredLibraryFillsTheChoosers) {
  // The source is named through start_ because the current directory is now the test's folder. The
  // folders made in SetUp already exist there, so the copy merges into them and overwrites files
  // of the same name.
  fs::copy(start_ / "TivLang", folder_ / "TivLang", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  using Names = std::set<std::string>;
  const struct {
    FormulaSelect mode;
    Names names;
    const char* picture;
  } cases[] = {
      {FORMULA_SELECT_INDICATOR,
       {"ATR", "BIAS", "BOLL", "BOLL_T", "CCI", "DMA", "DMI", "EMA", "KDJ", "KDJ_T", "MA", "MACD", "MACD_T", "MA_T", "MTM",
        "OBV", "PSY", "ROC", "RSI", "SAR", "SMA", "VOL", "WR"},
       "open_formula_delivered_indicators.png"},
      {FORMULA_SELECT_STRATEGY,
       {"ChannelBreakout", "ChannelBreakout_T", "MACross", "MACross_T", "StopAndTarget", "StopAndTarget_T"},
       "open_formula_delivered_strategies.png"},
      {FORMULA_SELECT_SHOWME, {"GapDown", "GapUp", "MACross", "NewHigh", "NewHigh_T", "NewLow"}, nullptr},
      {FORMULA_SELECT_PAINTBAR, {"AboveMA", "OutsideBar", "UpBar", "UpBar_T"}, nullptr},
  };
  // The details view is chosen once, before the loop; each dialog stores it again on closing, so
  // it holds for all four modes.
  Setting("OpenFormulaDlg", "KindMode", "1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    OpenDlg dialog("", c.mode, nullptr, nullptr, frame_);
    Run(dialog, [&](OpenDlg& d) {
      const std::vector<std::string> names = Column(d.FormulaList(), 0);
      const Names listed(names.begin(), names.end());
      // std::includes needs both ranges sorted, which the sets provide. It asks only that the
      // named formulas are among those listed, so extra ones in the program folder do not fail the
      // test.
      EXPECT_TRUE(std::includes(listed.begin(), listed.end(), c.names.begin(), c.names.end()))
          << ::testing::PrintToString(listed);
      // Every one verified, so the dialog takes it.
      for (const std::string& mark : Column(d.FormulaList(), 3)) EXPECT_EQ(mark, "O");
      // Only indicators and strategies have a picture name; the null of the other two modes skips
      // the shot.
      if (c.picture) Shot(d, c.picture);
    });
  }
}

}  // namespace
}  // namespace enginetest
