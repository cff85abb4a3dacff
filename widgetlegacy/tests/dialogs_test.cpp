// The display items dialog and the group name dialog.
#include <functional>
#include <string>
#include <vector>

#include "programfolder.h"

namespace {

using namespace wltest;

// ---- Display items dialog --------------------------------------------------------------

// Runs a script on the open dialog; the script ends it.
class ScriptedDsp : public CGridDSPSettingDlg {
 public:
  using CGridDSPSettingDlg::CGridDSPSettingDlg;
  // Called at the end of OnInitDialog, when the list boxes are already filled. It has to finish
  // with Ok or EndDialog, otherwise DoModal goes on waiting for input that no test gives.
  std::function<void(ScriptedDsp&)> script;
  void Ok() { OnOK(); }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (int i = 0; i < m_listShown.GetCount(); i++) {
      CString t;
      m_listShown.GetText(i, t);
      out.push_back((LPCSTR)t);
    }
    return out;
  }
  std::vector<std::string> Basic() {
    std::vector<std::string> out;
    for (int i = 0; i < m_listBasic.GetCount(); i++) {
      CString t;
      m_listBasic.GetText(i, t);
      out.push_back((LPCSTR)t);
    }
    return out;
  }
  // GetSel returns a positive value for a selected item and LB_ERR, which is -1, on failure, hence
  // the test for more than zero.
  std::vector<int> ShownSelection() {
    std::vector<int> out;
    for (int i = 0; i < m_listShown.GetCount(); i++)
      if (m_listShown.GetSel(i) > 0) out.push_back(i);
    return out;
  }
  // An index of -1 addresses every item of a multiple-selection list. Clearing first matters
  // because adding and moving can leave items selected.
  void SelectBasic(std::initializer_list<int> items) {
    m_listBasic.SetSel(-1, FALSE);
    for (int i : items) m_listBasic.SetSel(i, TRUE);
  }
  void SelectShown(std::initializer_list<int> items) {
    m_listShown.SetSel(-1, FALSE);
    for (int i : items) m_listShown.SetSel(i, TRUE);
  }

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CGridDSPSettingDlg::OnInitDialog();
    if (script) script(*this);
    return r;
  }
};

// Each label repeats its own index, so the texts in a list box can be compared directly with the
// nIndex values in the array.
const char kItems[] = "i0|i1|i2|i3|i4|i5|i6|i7|i8|i9";

std::vector<int> Indexes(const CPtrArray& a) {
  std::vector<int> out;
  for (INT_PTR i = 0; i < a.GetSize(); i++) out.push_back(static_cast<DSPITEM*>(a[i])->nIndex);
  return out;
}

// The array holds untyped pointers and doesn't own them, so each test has to pass its array to
// Free when the dialog is done.
void Fill(CPtrArray& a, std::initializer_list<int> indexes) {
  for (int i : indexes) a.Add(new DSPITEM{i, -1});
}

void Free(CPtrArray& a) {
  for (INT_PTR i = 0; i < a.GetSize(); i++) delete static_cast<DSPITEM*>(a[i]);
  a.RemoveAll();
}

class DisplayItems : public LegacyTest {};

// With 0 and 1 as the last arguments, i0 and i9 are missing from both lists and keep the first and
// last place in the result. The next test passes -1 and 0 and sees i0 among the movable items.
TEST_F(DisplayItems, ListsAndOkWithFixedItems) {
  Host host;
  CPtrArray shown;
  Fill(shown, {0, 2, 9});
  ScriptedDsp dlg(&host, kItems, 10, 0, &shown, 0, 1);
  dlg.script = [](ScriptedDsp& d) {
    EXPECT_EQ(d.Basic(), (std::vector<std::string>{"i1", "i2", "i3", "i4", "i5", "i6", "i7", "i8"}));
    EXPECT_EQ(d.Shown(), (std::vector<std::string>{"i2"}));
    EXPECT_FALSE(d.GetDlgItem(10826)->IsWindowEnabled());
    d.ShowWindow(SW_SHOW);
    Shot(d.m_hWnd, "display_items");
    d.OnDeleteAll();
    d.SelectBasic({2});  // i3
    d.OnAdd();
    // The basic list still offers items that are already shown, so index 2 is i3 both times. The
    // second add skips i3 and appends only i1.
    d.SelectBasic({0, 2});  // i1, i3 (i3 already shown)
    d.OnAdd();
    EXPECT_EQ(d.Shown(), (std::vector<std::string>{"i3", "i1"}));
    d.Ok();
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(Indexes(shown), (std::vector<int>{0, 3, 1, 9}));
  // Item 3 was not in the array at the start, so this checks the nReserved value that the dialog
  // gives to an entry it adds.
  EXPECT_EQ(static_cast<DSPITEM*>(shown[1])->nReserved, -1);
  Free(shown);
}

// Moves act on the whole selection, and the selection travels with the items, so calls can follow
// one another without selecting again.
TEST_F(DisplayItems, InsertAndMoves) {
  Host host;
  CPtrArray shown;
  Fill(shown, {0, 1, 2, 3, 4, 5});
  ScriptedDsp dlg(&host, kItems, 10, 0, &shown, -1, 0);
  dlg.script = [](ScriptedDsp& d) {
    using V = std::vector<std::string>;
    const V start{"i0", "i1", "i2", "i3", "i4", "i5"};
    ASSERT_EQ(d.Shown(), start);
    d.SelectShown({3, 4});
    d.OnMoveDown();
    EXPECT_EQ(d.Shown(), (V{"i0", "i1", "i2", "i5", "i3", "i4"}));
    EXPECT_EQ(d.ShownSelection(), (std::vector<int>{4, 5}));
    d.OnMoveDown();  // already at the end
    EXPECT_EQ(d.Shown(), (V{"i0", "i1", "i2", "i5", "i3", "i4"}));
    d.SelectShown({2, 4});
    // The gap between the selected items is kept. The first goes from 2 to 0 and the other moves
    // by the same two places, from 4 to 2; the move to the bottom then shifts both by three, to 3
    // and 5.
    d.OnMoveTop();
    EXPECT_EQ(d.Shown(), (V{"i2", "i0", "i3", "i1", "i5", "i4"}));
    EXPECT_EQ(d.ShownSelection(), (std::vector<int>{0, 2}));
    d.OnMoveBottom();
    EXPECT_EQ(d.Shown(), (V{"i0", "i1", "i5", "i2", "i4", "i3"}));
    EXPECT_EQ(d.ShownSelection(), (std::vector<int>{3, 5}));
    d.SelectShown({3});
    d.OnMoveUp();
    EXPECT_EQ(d.Shown(), (V{"i0", "i1", "i2", "i5", "i4", "i3"}));
    d.SelectShown({1, 2});
    d.OnDelete();
    EXPECT_EQ(d.Shown(), (V{"i0", "i5", "i4", "i3"}));
    // Insert at the current entry; with none, at the top.
    d.OnDeleteAll();
    d.SelectBasic({7, 8});
    d.OnInsert();
    EXPECT_EQ(d.Shown(), (V{"i7", "i8"}));
    d.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The edits lived only in the list box: after a cancel the caller's array is as it was.
  EXPECT_EQ(Indexes(shown), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  Free(shown);
}

// ---- Group name dialog -----------------------------------------------------------------

struct NameCase {
  const char* name;
  BOOL available;
};

// A double-byte character is skipped as a unit and the scan goes on behind it, so the pair 81 5c
// passes but the same pair followed by a question mark fails. The four-byte form is accepted too.
// One or two dots alone are refused, three are not.
TEST(GroupNameRules, FileNameCharactersAreCheckedByCharacter) {
  // "乗" and "墊" are double-byte characters whose trail bytes are '\' and '|' in GB18030.
  const NameCase cases[] = {
      {"abc", 1},        {"自选一", 1},   {"a?b", 0},   {"a|b", 0},   {"a\\b", 0}, {"a/b", 0},
      {"a:b", 0},        {"a*b", 0},     {"a\"b", 0},  {"a<b", 0},   {"a>b", 0},  {"\x81\x5c", 1},
      {"\x81\x7c", 1},   {"\x81\x5c?", 0}, {".", 0},   {"..", 0},    {"...", 1},  {".a", 1},
      {"\x81\x30\x81\x30", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CNewGroupNameDlg::IsFilenameAvailable(c.name), c.available) << c.name;
}

// A name must begin with a letter or a double-byte character. Digits and underscores are allowed
// only after that, and an empty name, a hyphen or a space is refused.
TEST(GroupNameRules, CommonNames) {
  const NameCase cases[] = {{"", 0}, {"a", 1}, {"a1_b", 1}, {"1a", 0}, {"_a", 0}, {"组a", 1}, {"a-b", 0}, {"a b", 0}};
  for (const auto& c : cases) EXPECT_EQ(CNewGroupNameDlg::IsAvaliableCommName(c.name), c.available) << c.name;
}

class ScriptedName : public CNewGroupNameDlg {
 public:
  using CNewGroupNameDlg::CNewGroupNameDlg;
  std::function<void(ScriptedName&)> script;
  void Ok() { OnOK(); }

 protected:
  BOOL OnInitDialog() override {
    BOOL r = CNewGroupNameDlg::OnInitDialog();
    if (script) script(*this);
    return r;
  }
};

class GroupName : public LegacyTest {};

TEST_F(GroupName, TrimsAcceptsAndRefusesBlanksSilently) {
  Host host;
  ScriptedName dlg("新群组", 3, &host);
  dlg.script = [](ScriptedName& d) {
    CString caption;
    d.GetWindowText(caption);
    // The caption is the second argument of DoModal, not the text given to the constructor.
    EXPECT_EQ(caption, CString("改名"));
    CEdit* edit = static_cast<CEdit*>(d.GetDlgItem(310));
    EXPECT_EQ(TextOf(edit), CString("old"));
    EXPECT_EQ(edit->GetLimitText(), 80u);
    edit->SetWindowText("   ");
    d.Ok();  // blanks: stays open
    EXPECT_TRUE(::IsWindow(d.m_hWnd));
    EXPECT_EQ(CNewGroupNameDlg::getValue(), CString(""));
    edit->SetWindowText("  abc  ");
    d.Ok();
  };
  EXPECT_EQ(dlg.DoModal("old", "改名"), IDOK);
  // The name is held in static storage shared by all these dialogs, so a caller has to read it
  // before constructing another one.
  EXPECT_EQ(CNewGroupNameDlg::getValue(), CString("abc"));
  CNewGroupNameDlg second(&host);  // a new dialog empties the shared name
  EXPECT_EQ(CNewGroupNameDlg::getValue(), CString(""));
}

}  // namespace
