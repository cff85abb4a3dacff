// The property grid as a user edits it: values typed in place or chosen from the drop-down,
// the owner told only of real changes, read-only items, buttons, rows by category or by
// caption, and collapsed categories.
#include "protest.h"
#include "toolkitpro/xtppropertygrid.h"

namespace propertygrid_test {

using namespace protest;

class PropertyGridTest : public ProTest {
 public:
  void SetUp() override {
    ProTest::SetUp();
    ASSERT_TRUE(grid_.Create(CRect(0, 0, 400, 300), &host_, 9));
    grid_.SetTheme(xtpGridThemeFlat);
    grid_.HighlightChangedItems(TRUE);
    CXTPPropertyGridItem* quotes = grid_.AddCategory("Quotes");
    name_ = quotes->AddChildItem(new CXTPPropertyGridItem("Symbol", "au", &bound_));
    name_->SetID(11);
    code_ = quotes->AddChildItem(new CXTPPropertyGridItem("Code", "au2506"));
    code_->SetReadOnly();
    days_ = new CXTPPropertyGridItemBool("Days", FALSE, &on_);
    days_->SetTrueFalseText("use", "skip");
    quotes->AddChildItem(days_);
    count_ = new CXTPPropertyGridItemNumber("Count", 5, &count_value_);
    quotes->AddChildItem(count_);
    quotes->Expand();
    CXTPPropertyGridItem* files = grid_.AddCategory("Files");
    file_ = files->AddChildItem(new CXTPPropertyGridItem("Archive"));
    file_->SetFlags(xtpGridItemHasExpandButton);
    files->Expand();
    Pump();
  }
  // The notifications of a code the host received.
  std::vector<Received> Notices(WPARAM code) const {
    std::vector<Received> out;
    for (const Received& r : host_.Of(XTPWM_PROPERTYGRID_NOTIFY))
      if (r.wParam == code) out.push_back(r);
    return out;
  }
  std::string Rows() {
    std::string text;
    for (int i = 0; i < grid_.GetRowCount(); ++i) text += (i > 0 ? "," : "") + std::string(grid_.GetRow(i)->GetCaption());
    return text;
  }

  Host host_;
  CXTPPropertyGrid grid_;
  CString bound_;
  BOOL on_ = FALSE;
  long count_value_ = 0;
  CXTPPropertyGridItem* name_ = nullptr;
  CXTPPropertyGridItem* code_ = nullptr;
  CXTPPropertyGridItemBool* days_ = nullptr;
  CXTPPropertyGridItemNumber* count_ = nullptr;
  CXTPPropertyGridItem* file_ = nullptr;
};

TEST_F(PropertyGridTest, ValuesTypedOrChosenReachTheirFieldsAndTheOwnerHearsOfRealChangesOnly) {
  EXPECT_EQ(std::string(bound_), "au") << "the bound text follows the value from the start";
  name_->Select();
  ASSERT_TRUE(grid_.StartEdit());
  CEdit* edit = grid_.GetInplaceEdit();
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("ag");
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(grid_.GetInplaceEdit(), nullptr);
  EXPECT_EQ(std::string(name_->GetValue()), "ag");
  EXPECT_EQ(std::string(bound_), "ag");
  ASSERT_EQ(Notices(XTP_PGN_ITEMVALUE_CHANGED).size(), 1u);
  EXPECT_EQ(Notices(XTP_PGN_ITEMVALUE_CHANGED)[0].lParam, reinterpret_cast<LPARAM>(name_));
  EXPECT_TRUE(name_->IsValueChanged()) << "drawn bold: it differs from its default";
  // The same text again, and an edit dropped with Escape, tell nothing.
  name_->OnValueChanged("ag");
  ASSERT_TRUE(grid_.StartEdit());
  grid_.GetInplaceEdit()->SetWindowText("cu");
  grid_.GetInplaceEdit()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(std::string(name_->GetValue()), "ag");
  EXPECT_EQ(Notices(XTP_PGN_ITEMVALUE_CHANGED).size(), 1u);
  // The on/off item from its drop-down.
  days_->Select();
  ASSERT_TRUE(grid_.DropDown());
  CListBox* list = grid_.GetDropDown();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetCurSel(), 1) << "the false text is current";
  list->SetCurSel(0);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(days_->GetBool());
  EXPECT_EQ(on_, TRUE);
  EXPECT_EQ(std::string(days_->GetValue()), "use");
  EXPECT_EQ(Notices(XTP_PGN_ITEMVALUE_CHANGED).size(), 2u);
  // Numbers: a decimal reading of the text.
  count_->SetValue("  12abc");
  EXPECT_EQ(count_->GetNumber(), 12);
  EXPECT_EQ(count_value_, 12);
  count_->SetValue("x");
  EXPECT_EQ(count_value_, 0);
  // A read-only item neither edits nor drops down.
  code_->Select();
  EXPECT_FALSE(grid_.StartEdit());
  EXPECT_FALSE(grid_.DropDown());
  code_->SetReadOnly(FALSE);
  EXPECT_TRUE(grid_.StartEdit());
  grid_.CancelEdit();
}

TEST_F(PropertyGridTest, AClickOnTheValueEditsItAndOneOnTheButtonPressesIt) {
  // The first click selects the item and starts its edit; the button answers once selected.
  const int nameRow = 1;
  CRect value = grid_.GetValueRect(nameRow);
  Click(&grid_, value.left + 10, value.top + 5);
  EXPECT_EQ(grid_.GetSelectedItem(), name_);
  EXPECT_NE(grid_.GetInplaceEdit(), nullptr);
  grid_.CancelEdit();
  const int fileRow = 6;
  ASSERT_EQ(grid_.GetRow(fileRow), file_);
  file_->Select();
  const CRect button = grid_.GetButtonRect(fileRow);
  Click(&grid_, button.CenterPoint().x, button.CenterPoint().y);
  ASSERT_EQ(Notices(XTP_PGN_INPLACEBUTTONDOWN).size(), 1u);
  EXPECT_EQ(Notices(XTP_PGN_INPLACEBUTTONDOWN)[0].lParam, reinterpret_cast<LPARAM>(file_));
  EXPECT_EQ(grid_.GetInplaceEdit(), nullptr) << "a button-only item has no free text";
  // The keyboard: Down moves the selection, Enter opens the on/off item's choices.
  days_->Select();
  grid_.SetFocus();
  grid_.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_NE(grid_.GetDropDown(), nullptr);
  grid_.CancelEdit();
  grid_.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(grid_.GetSelectedItem(), count_);
  // Home and End go to the first and the last row.
  grid_.SendMessage(WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(grid_.GetSelectedItem(), file_);
  grid_.SendMessage(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(grid_.GetSelectedItem(), grid_.GetCategory(0));
}

TEST_F(PropertyGridTest, RowsGoByCategoryOrByCaptionAndCollapsedCategoriesHideTheirItems) {
  EXPECT_EQ(Rows(), "Quotes,Symbol,Code,Days,Count,Files,Archive");
  grid_.SetPropertySort(xtpGridSortAlphabetical);
  EXPECT_EQ(Rows(), "Archive,Code,Count,Days,Symbol");
  EXPECT_EQ(Notices(XTP_PGN_SORTORDER_CHANGED).size(), 1u);
  grid_.SetPropertySort(xtpGridSortCategorized);
  count_->Select();
  grid_.GetCategory(0)->Collapse();
  EXPECT_EQ(Rows(), "Quotes,Files,Archive");
  EXPECT_EQ(grid_.GetSelectedItem(), grid_.GetCategory(0)) << "the selection goes up to its category";
  grid_.GetCategory(0)->Expand();
  EXPECT_EQ(grid_.FindItem(11), name_);
  grid_.ResetContent();
  EXPECT_EQ(grid_.GetRowCount(), 0);
  EXPECT_EQ(grid_.GetSelectedItem(), nullptr);
}

TEST_F(PropertyGridTest, ItemsAreInsertedHiddenAndRemovedInPlaceAndTheScrollPositionIsKept) {
  CXTPPropertyGridItem* quotes = grid_.GetCategory(0);
  quotes->InsertChildItem(1, new CXTPPropertyGridItem("Name", "Gold"));
  quotes->InsertChildItem(99, new CXTPPropertyGridItem("Last"));
  EXPECT_EQ(Rows(), "Quotes,Symbol,Name,Code,Days,Count,Last,Files,Archive");
  grid_.InsertCategory(1, 0)->SetCaption("Middle");
  EXPECT_EQ(Rows(), "Quotes,Symbol,Name,Code,Days,Count,Last,Middle,Files,Archive");
  // A hidden item takes no row, in either order, and is still found.
  code_->SetHidden(TRUE);
  EXPECT_EQ(Rows(), "Quotes,Symbol,Name,Days,Count,Last,Middle,Files,Archive");
  grid_.SetPropertySort(xtpGridSortAlphabetical);
  EXPECT_EQ(Rows(), "Archive,Count,Days,Last,Name,Symbol");
  grid_.SetPropertySort(xtpGridSortCategorized);
  code_->SetHidden(FALSE);
  EXPECT_EQ(Rows(), "Quotes,Symbol,Name,Code,Days,Count,Last,Middle,Files,Archive");
  // Removing the children of an item ends the selection and the edit within them.
  name_->Select();
  ASSERT_TRUE(grid_.StartEdit());
  quotes->RemoveChildren();
  EXPECT_EQ(Rows(), "Quotes,Middle,Files,Archive");
  EXPECT_EQ(grid_.GetSelectedItem(), nullptr);
  EXPECT_EQ(grid_.GetInplaceEdit(), nullptr);
  // The scroll position: kept within the rows there are.
  for (int i = 0; i < 30; ++i) quotes->AddChildItem(new CXTPPropertyGridItem("Row"));
  grid_.SetTopIndex(5);
  EXPECT_EQ(grid_.GetTopIndex(), 5);
  grid_.SetTopIndex(1000);
  EXPECT_LT(grid_.GetTopIndex(), grid_.GetRowCount());
  grid_.SetTopIndex(-3);
  EXPECT_EQ(grid_.GetTopIndex(), 0);
}

}  // namespace propertygrid_test
