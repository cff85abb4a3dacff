// A user-screen file with buttons and panels: the form makes each object of its class, and
// what it saves reads back to the same file.
#include <memory>

#include "formparts/buttons.h"
#include "formparts/panels.h"
#include "formtest.h"

namespace formobjects_test {

using formparts::CBaseButton;
using formparts::CBaseCheckBox;
using formparts::CBaseGroupBox;
using formparts::CBaseHtmlView;
using formparts::CBasePicture;
using formparts::CBaseRadio;
using formtest::CKindForm;

class FormObjectsTest : public formtest::FormTest {
 protected:
  // The caller chooses the file name, because the first saved file is loaded again later and must
  // not be overwritten by the second save.
  std::string Text(CKindForm& form, const char* name) {
    const std::string path = Path(name);
    form.SaveForm(path.c_str());
    return formtest::Ciphered(formtest::ReadBytes(path), 0);
  }
};

// The id also sets the position, so controls do not overlap: id 2 lies from 60 to 84. The property
// argument is a whole element placed after BaseProperty, while base holds further attributes
// inside it.
std::string Ctrl(const char* type, int id, const std::string& property, const std::string& base = "") {
  return std::string("<CTRL Type=\"") + type + "\"><Rect left=\"10\" top=\"" + std::to_string(id * 30) +
         "\" right=\"110\" bottom=\"" + std::to_string(id * 30 + 24) + "\"/><BaseProperty CTRLID=\"" +
         std::to_string(id) + "\" Title=\"t" + std::to_string(id) + "\" " + base + "/>" + property + "</CTRL>";
}

std::string FormWith(const std::string& controls) {
  return "<Form FormName=\"orders\"><Rect Left=\"0\" Top=\"0\" Right=\"400\" Bottom=\"300\"/><Property BkDSPKind=\"0\" "
         "clrBkgnd=\"15658734\" FixBkgnd=\"0\"/><Controls>" +
         controls + "</Controls><Script Language=\"JavaScript\"></Script></Form>";
}

TEST_F(FormObjectsTest, EachKindLoadsAsItsClassAndSavesToTheSameText) {
  // The two radio buttons carry the same TRID and REQDID and differ in SelGroup: 1 heads the
  // group, 0 follows it. Only the head has a fixed background.
  const std::string controls =
      Ctrl("Button", 1, "<Property Style=\"1\" ClickStyle=\"2\" ClickStyleSub=\"8001\"/>") +
      Ctrl("CheckBox", 2, "<Property DefSelect=\"1\" TransData=\"1\" UnTransData=\"0\"/>") +
      Ctrl("RadioButton", 3, "<Property SelGroup=\"1\" DefSelect=\"0\" TransData=\"B\"/>",
           "TRID=\"1140\" REQDID=\"2\" FixBkgnd=\"1\" clrFace=\"255\"") +
      Ctrl("RadioButton", 4, "<Property SelGroup=\"0\" TransData=\"S\"/>", "TRID=\"1140\" REQDID=\"2\"") +
      Ctrl("GroupBox", 5, "<Property DSPKind=\"2\" FixWidth=\"0\"/>") +
      Ctrl("Picture", 6, "<Property FileName=\"Image\\logo.bmp\" Border=\"1\"/>") +
      Ctrl("HtmlView", 7, "<Property URL=\"http://news.example/\"/>");
  CKindForm form;
  form.LoadForm(WriteForm("orders.qsf", FormWith(controls)).c_str());
  EXPECT_EQ(form.GetLoadError(), "");
  ASSERT_EQ(form.Count(), 7);
  auto* button = dynamic_cast<CBaseButton*>(form.GetBaseObject(0));
  auto* check = dynamic_cast<CBaseCheckBox*>(form.GetBaseObject(1));
  auto* head = dynamic_cast<CBaseRadio*>(form.GetBaseObject(2));
  auto* member = dynamic_cast<CBaseRadio*>(form.GetBaseObject(3));
  auto* group = dynamic_cast<CBaseGroupBox*>(form.GetBaseObject(4));
  auto* picture = dynamic_cast<CBasePicture*>(form.GetBaseObject(5));
  auto* html = dynamic_cast<CBaseHtmlView*>(form.GetBaseObject(6));
  // A control made as the wrong class gives a null pointer from its cast, so this must hold before
  // the pointers are used.
  ASSERT_TRUE(button && check && head && member && group && picture && html);
  EXPECT_EQ(button->GetTypeName(), "Button");
  EXPECT_EQ(button->GetBtnClickSub(), "8001");
  // The file gives no such colour, and the reader then puts in 0xFFFFFFFF, which is not a plain
  // RGB value because the top byte of those is zero.
  EXPECT_EQ(button->GetBtnFaceMOverColor(), 0xFFFFFFFFu);
  EXPECT_EQ(check->GetDefCheck(), 1);
  EXPECT_EQ(head->GetFaceColor(), 255u);  // a fixed background keeps its own colour
  // Without FixBkgnd the button takes the form's 15658734 on loading.
  EXPECT_EQ(member->GetFaceColor(), 15658734u);
  EXPECT_EQ(member->GetTransData(), "S");
  EXPECT_EQ(group->GetFixKind(), 0);
  EXPECT_EQ(picture->GetFileName(), "Image\\logo.bmp");
  EXPECT_EQ(html->GetHtmlViewRUL(), "http://news.example/");

  // The radio button that does not head its group drops the binding on saving.
  const std::string saved = Text(form, "saved.qsf");
  CKindForm again;
  again.LoadForm(Path("saved.qsf").c_str());
  EXPECT_EQ(again.GetLoadError(), "");
  ASSERT_EQ(again.Count(), 7);
  EXPECT_EQ(again.GetBaseObject(2)->GetTRID(), 1140);
  // The binding was 1140 in the original text and is 0 after one save, so a follower must get its
  // data through the head of its group.
  EXPECT_EQ(again.GetBaseObject(3)->GetTRID(), 0);
  // The second save is compared with the first and not with the text above, which has the
  // follower's binding and leaves out attributes that have defaults. After one pass the text must
  // no longer change.
  EXPECT_EQ(Text(again, "again.qsf"), saved);
}

TEST_F(FormObjectsTest, ABadPropertyValueEndsTheReadingAndNamesItsPlace) {
  // The group box with an empty Property is valid and comes first, so the fault lies in the second
  // control and the number in the reported place can be checked.
  const std::string controls = Ctrl("GroupBox", 1, "<Property/>") + Ctrl("Button", 2, "<Property Style=\"big\"/>");
  CKindForm form;
  const std::string path = WriteForm("bad.qsf", FormWith(controls));
  std::string description;
  try {
    form.LoadForm(path.c_str());
    ADD_FAILURE() << "no error";
  } catch (const _com_error& error) {
    description = static_cast<const char*>(error.Description());
  }
  // The place and the attribute are looked for separately, which leaves the rest of the wording
  // free.
  EXPECT_NE(description.find("Form/Controls/CTRL[2]/Property"), std::string::npos) << description;
  EXPECT_NE(description.find("Style"), std::string::npos) << description;
  // The control read before the fault stays in the form, and the faulty one is not added. A caller
  // that catches the error holds a partly filled form.
  EXPECT_EQ(form.Count(), 1);
}

}  // namespace formobjects_test
