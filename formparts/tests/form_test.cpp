// The form and its file: the fixture's values and bytes, the reader's rules, damaged files
// and their errors, event keys.
#include <filesystem>
#include <functional>

#include "formtest.h"
#include "symboltable/symboltable.h"

namespace {

using formparts::CBaseForm;
using formtest::CTestForm;
using formtest::FixturePath;
using formtest::ReadBytes;
using formtest::ToCodePage;

class FormFileTest : public formtest::FormTest {
 protected:
  // The deciphered text of a saved form.
  std::string SavedText(CTestForm& form) {
    // Each call writes over the same file, so a test that needs an earlier save must keep the
    // returned text or save under another name.
    const std::string path = Path("saved.qsf");
    form.SaveForm(path.c_str());
    return formtest::Ciphered(ReadBytes(path), 0);
  }
};

// Narrow literals are compiled into the system code page.
CString CP(const char* text) { return CString(text); }

// 255 is pure red, since a COLORREF keeps red in its lowest byte. It differs from the colours the
// controls bring, so a control that has taken the form's background is easy to tell.
const char kFormProperty[] = "BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"";

// The extra elements go between Property and Controls, which is where the TR cases put their
// ATTRS.
std::string FormText(const std::string& property, const std::string& controls, const std::string& more = "") {
  return "<Form FormName=\"f\"><Rect Left=\"0\" Top=\"0\" Right=\"200\" Bottom=\"100\"/><Property " + property + "/>" +
         more + "<Controls>" + controls + "</Controls><Script Language=\"JavaScript\">x</Script></Form>";
}

// Each control gets id 1. Forms with several of them still load, so the reader does not ask for
// unique ids.
std::string Control(const char* type, const std::string& attributes, const char* tag = "CTRL") {
  return std::string("<") + tag + " Type=\"" + type + "\"><BaseProperty CTRLID=\"1\" " + attributes + "/></" + tag +
         ">";
}

TEST_F(FormFileTest, TheFixtureLoadsWithItsValuesAndSavesToTheSameBytes) {
  CTestForm form;
  form.LoadForm(FixturePath("form.qsf").c_str());
  EXPECT_EQ(form.GetLoadError(), "");
  // A successful load calls both hooks once. The tests with unreadable files show the difference:
  // there only the first one runs.
  EXPECT_EQ(form.preCreates, 1);
  EXPECT_EQ(form.initCreates, 1);
  EXPECT_EQ(form.GetFormName(), CP("期权报价"));
  EXPECT_EQ(form.GetScreenNumber(), "form");
  EXPECT_EQ(form.GetRect(), CRect(0, 0, 640, 480));
  EXPECT_EQ(form.GetDefRect(), CRect(0, 0, 640, 480));
  EXPECT_EQ(form.GetBKDSPKind(), 0);
  // 15658734 is 0xEEEEEE, a light grey. The label further down, whose background is not its own,
  // must show the same number.
  EXPECT_EQ(form.GetBackgroundColor(), 15658734u);
  EXPECT_FALSE(form.IsFixBkgnd());
  EXPECT_TRUE(form.IsDLLForm());
  EXPECT_EQ(form.GetDLLName(), "quoteviews.dll");
  EXPECT_EQ(form.GetDLLArgument(), "8001|F");
  EXPECT_TRUE(form.IsUseThread());
  EXPECT_EQ(form.GetThreadSec(), 3);
  EXPECT_EQ(form.GetSplitMode(), 2);
  EXPECT_EQ(form.GetFirstScrnTitle(), "1101");
  EXPECT_EQ(form.GetSecondScrnTitle(), "1102");
  EXPECT_EQ(form.GetSplitterWidth(), 4);
  ASSERT_EQ(form.GetTRList().GetSize(), 2);
  EXPECT_EQ(form.GetTRList()[0], 10010u);
  // The largest unsigned 32-bit number; read as a signed one it would be out of range.
  EXPECT_EQ(form.GetTRList()[1], 4294967295u);
  EXPECT_EQ(form.GetScriptLanguage(), "JavaScript");
  EXPECT_EQ(form.GetEventKey(), "1010");
  // The script contains < and &&, which cannot stand unescaped in XML text, and line ends that
  // must come out as single \n characters.
  EXPECT_EQ(form.GetScriptCode(),
            CP("// 查询按钮\nfunction btnQuery_OnClick() {\n    if (Screen.Count < 3 && Main.IsConnected()) {\n"
               "        stcPrice.Text = \"成交\";\n    }\n}\n"));

  ASSERT_EQ(form.Count(), 2);
  formtest::CTestObject& button = *form.Object(0);
  EXPECT_EQ(button.GetTypeName(), "Button");
  EXPECT_EQ(button.GetRect(), CRect(10, 20, 110, 44));
  // The size is worked out from the rectangle: 110 - 10 = 100 wide and 44 - 20 = 24 high.
  EXPECT_EQ(button.GetLoadedSize(), CSize(100, 24));
  EXPECT_EQ(button.GetPositionMode(), 2);
  EXPECT_EQ(button.GetAutoSizing(), 1);
  EXPECT_EQ(button.GetName(), "btnQuery");
  EXPECT_EQ(button.GetTitle(), CP("查询"));
  EXPECT_EQ(button.GetCtrlID(), 1001);
  EXPECT_TRUE(button.IsVisible());
  EXPECT_FALSE(button.IsEnable());
  EXPECT_EQ(button.GetFaceColor(), 255u);  // fixed: keeps its own face
  EXPECT_EQ(button.GetTextColor(), 16777215u);
  EXPECT_EQ(button.GetCtrlTip(), CP("查询行情"));
  EXPECT_EQ(button.GetHAlign(), 1);
  EXPECT_EQ(button.GetBorderStyle(), 2);
  EXPECT_FALSE(button.IsTabStop());
  EXPECT_EQ(button.GetEventKey(), "101");
  EXPECT_FALSE(button.IsSerialize());
  EXPECT_EQ(CString(button.GetFont().lfFaceName), CP("宋体"));
  // A negative lfHeight is the height of the characters, a positive one that of the whole cell, so
  // the sign has to survive the file.
  EXPECT_EQ(button.GetFont().lfHeight, -12);
  EXPECT_EQ(button.GetFont().lfWeight, 700);
  EXPECT_EQ(button.GetFont().lfUnderline, 1);
  EXPECT_EQ(button.GetTRID(), 10010);
  EXPECT_EQ(button.GetREQDID(), 3);
  EXPECT_EQ(button.GetRCVDID(), 5);
  EXPECT_TRUE(button.IsAutoREQ());
  EXPECT_EQ(button.GetREQDataIndex(), 4);
  EXPECT_EQ(button.GetRCVDataIndex(), 6);
  EXPECT_EQ(button.GetSPREQDataIndex(), 2);
  formtest::CTestObject& label = *form.Object(1);
  EXPECT_EQ(label.GetTypeName(), "Static");
  EXPECT_EQ(label.GetFaceColor(), 15658734u);
  EXPECT_EQ(CString(label.GetFont().lfFaceName), "Tahoma");
  EXPECT_EQ(label.GetFont().lfStrikeOut, 1);
  EXPECT_EQ(label.GetREQDataIndex(), -1);

  const std::string saved = Path("0001.qsf");
  form.SaveForm(saved.c_str());
  // Byte equality also covers what the getters cannot show, such as the order of attributes and
  // the way the text is escaped.
  EXPECT_EQ(ReadBytes(saved), ReadBytes(FixturePath("form.qsf")));

  // The symbol master's menu of user-built screens reads the name from the same file.
  std::filesystem::create_directories(Path("map/Builder"));
  // The lookup below gets only the number 0001 and finds the file by this relative path, so the
  // folder names and the current directory both matter.
  std::filesystem::copy_file(saved, Path("map/Builder/0001.qsf"));
  char previous[4096] = {};
  ::GetCurrentDirectory(sizeof(previous), previous);
  ::SetCurrentDirectory(dir_.c_str());
  // The current directory belongs to the whole process, so it is changed for this call alone and
  // put back before the result is checked.
  const CString menuName = CMainMenuMan::GetScriptFormName("0001");
  ::SetCurrentDirectory(previous);
  EXPECT_EQ(menuName, CP("期权报价"));

  EXPECT_EQ(CBaseForm::GetFormName(saved.c_str()), CP("期权报价"));
}

TEST_F(FormFileTest, TheReaderFollowsItsRules) {
  struct {
    const char* name;
    std::string xml;
    // The check receives the loaded form and also the path, so that it can load the same file into
    // the form once more.
    std::function<void(CTestForm&, const std::string& path)> check;
  } cases[] = {
      {"the form rect starts at 0, the default rect is the file's",
       "<Form><Rect Left=\"100\" Top=\"50\" Right=\"500\" Bottom=\"350\"/><Property " + std::string(kFormProperty) +
           "/><Controls/><Script Language=\"JavaScript\"/></Form>",
       [this](CTestForm& f, const std::string&) {
         // The rectangle is moved to the origin and keeps its size: 500 - 100 = 400 and 350 - 50 =
         // 300. Saving writes this one, so the offset of 100 and 50 is gone from the file after a
         // load and a save.
         EXPECT_EQ(f.GetRect(), CRect(0, 0, 400, 300));
         EXPECT_EQ(f.GetDefRect(), CRect(100, 50, 500, 350));
         EXPECT_NE(SavedText(f).find("<Rect Left=\"0\" Top=\"0\" Right=\"400\" Bottom=\"300\"/>"), std::string::npos);
       }},
      {"missing Property attributes take the reader's defaults", FormText(kFormProperty, ""),
       [](CTestForm& f, const std::string&) {
         // An absent attribute does not leave the constructor's value alone: a new form has 5, a
         // loaded one gets 0.
         EXPECT_EQ(f.GetThreadSec(), 0);
         EXPECT_EQ(CTestForm().GetThreadSec(), 5);
         EXPECT_EQ(f.GetFirstScrnTitle(), "0");
         EXPECT_EQ(f.GetSecondScrnTitle(), "0");
         EXPECT_EQ(f.GetSplitMode(), 1);
         EXPECT_EQ(f.GetFormName(), "f");
         EXPECT_EQ(f.GetEventKey(), "");
       }},
      {"no TR list writes no ATTRS; a second load adds to the list",
       FormText(kFormProperty, "", "<ATTRS><TR NUM=\"7\"/><Other NUM=\"8\"/></ATTRS>"),
       [this](CTestForm& f, const std::string& path) {
         // The element named Other counts too, so the reader goes by the NUM attribute of the
         // children and not by their tag.
         EXPECT_EQ(f.GetTRList().GetSize(), 2);
         f.LoadForm(path.c_str());
         // The list is not cleared by a load, so it now holds 7, 8, 7, 8 and index 3 is the second
         // 8.
         ASSERT_EQ(f.GetTRList().GetSize(), 4);
         EXPECT_EQ(f.GetTRList()[3], 8u);
         f.GetTRList().RemoveAll();
         EXPECT_EQ(SavedText(f).find("ATTRS"), std::string::npos);
       }},
      {"any child element of Controls is a control; Types are exact",
       FormText(kFormProperty, Control("Edit", "Name=\"a\"", "Item") + Control("button", "Name=\"b\"") +
                                   Control("Static", "Name=\"c\"")),
       [](CTestForm& f, const std::string&) {
         // Three controls are in the file and two are made. The tag Item is accepted, while the
         // type button in lower case matches no class and is passed over without an error.
         ASSERT_EQ(f.Count(), 2);
         EXPECT_EQ(f.Object(0)->GetName(), "a");
         EXPECT_EQ(f.Object(0)->GetTypeName(), "Edit");
         EXPECT_EQ(f.Object(1)->GetName(), "c");
       }},
      {"an object without a fixed background takes the form's colour",
       FormText(kFormProperty, Control("Edit", "clrFace=\"65280\" FixBkgnd=\"0\"") +
                                   Control("Edit", "clrFace=\"65280\" FixBkgnd=\"1\"")),
       [](CTestForm& f, const std::string&) {
         ASSERT_EQ(f.Count(), 2);
         // Both controls ask for 65280, pure green. The first is not fixed and gets the form's
         // 255; the second keeps its green.
         EXPECT_EQ(f.Object(0)->GetFaceColor(), 255u);
         EXPECT_EQ(f.Object(1)->GetFaceColor(), 65280u);
         // The rule also holds after loading: a new form colour is passed on to the objects that
         // are not fixed.
         f.SetBackgroundColor(RGB(1, 2, 3));
         EXPECT_EQ(f.Object(0)->GetFaceColor(), RGB(1, 2, 3));
         EXPECT_EQ(f.Object(1)->GetFaceColor(), 65280u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteForm("case.qsf", c.xml);
    CTestForm form;
    form.LoadForm(path.c_str());
    EXPECT_EQ(form.GetLoadError(), "");
    EXPECT_EQ(form.initCreates, 1);
    c.check(form, path);
  }
}

TEST_F(FormFileTest, TheStaticFormNameReadsOnlyTheName) {
  EXPECT_EQ(CBaseForm::GetFormName(FixturePath("form.qsf").c_str()), CP("期权报价"));
  const std::string noName = WriteForm("noname.qsf", "<Form><Rect/></Form>");
  // Here a missing file raises an error, whereas LoadForm only records the reason and returns.
  // Callers of the static function have to catch it.
  for (const std::string& path : {noName, Path("missing.qsf")}) {
    SCOPED_TRACE(path);
    try {
      CBaseForm::GetFormName(path.c_str());
      ADD_FAILURE() << "no error";
    } catch (const _com_error& error) {
      const CString description(static_cast<const char*>(error.Description()));
      // Position 0 means that the message begins with the path.
      EXPECT_EQ(description.Find(path.c_str()), 0) << description.GetString();
    }
  }
}

TEST_F(FormFileTest, FilesThatAreNotUserScreensLeaveTheFormQuietly) {
  const std::string plain = Path("plain.qsf");
  // A byte copy of the plain fixture under the .qsf name; the last case loads the same bytes under
  // their own name.
  formtest::WriteBytes(plain, ReadBytes(FixturePath("form.xml")));
  const std::string noForm = WriteForm("other.qsf", "<Screen/>");
  struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {Path("missing.qsf"), "cannot be opened"},
      {plain, "plain XML"},
      {noForm, "no Form element"},
      {FixturePath("form.xml"), "line 1, column"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CTestForm form;
    // The name is set before loading, so finding it again shows that a rejected file changes
    // nothing here.
    form.SetFormName("kept");
    EXPECT_NO_THROW(form.LoadForm(c.path.c_str()));
    EXPECT_EQ(form.GetFormName(), "kept");
    EXPECT_EQ(form.preCreates, 1);
    // The first hook runs before the file is judged, the second only after a complete load. Work
    // that relies on loaded values belongs in the second.
    EXPECT_EQ(form.initCreates, 0);
    EXPECT_EQ(form.GetLoadError().Find(c.path.c_str()), 0) << form.GetLoadError().GetString();
    EXPECT_GE(form.GetLoadError().Find(c.reason), 0) << form.GetLoadError().GetString();
  }
  CTestForm form;
  form.LoadForm("");
  // An empty path ends the load even before the first hook.
  EXPECT_EQ(form.preCreates, 0);
}

TEST_F(FormFileTest, DamagedFilesRaiseAnErrorThatNamesTheFileTheElementAndTheAttribute) {
  const std::string good = Control("Edit", "Name=\"first\"");
  // The place is written as a path of elements. Among several of the same tag a number counted
  // from 1 is added, so the control after the good one is CTRL[2], while a lone TR has none. The
  // count of objects shows the reading order: a fault in Property or ATTRS comes before the
  // controls and leaves 0, one in Script comes after them and leaves 1.
  struct {
    const char* name;
    std::string xml;
    const char* where;  // the description after "<file>: "
    int objects;        // read before the failure, and kept
  } cases[] = {
      {"no Script",
       "<Form><Rect/><Property " + std::string(kFormProperty) + "/><Controls>" + good + "</Controls></Form>",
       "Form: element Script is missing", 1},
      {"a control id that is not a number",
       FormText(kFormProperty, good + "<CTRL Type=\"Edit\"><BaseProperty CTRLID=\"abc\"/></CTRL>"),
       "Form/Controls/CTRL[2]/BaseProperty: attribute CTRLID \"abc\" is not a 32-bit number", 1},
      {"an own font without its height",
       FormText(kFormProperty, good + Control("Edit", "UseMyFont=\"1\" F_FaceName=\"Arial\" F_Weight=\"400\"")),
       "Form/Controls/CTRL[2]/BaseProperty: attribute F_Height is missing", 1},
      {"a text node in Controls", FormText(kFormProperty, good + "stray text"),
       "Form/Controls: a text node where only elements belong", 1},
      {"a TR number that is not a number", FormText(kFormProperty, good, "<ATTRS><TR NUM=\"x\"/></ATTRS>"),
       "Form/ATTRS/TR: attribute NUM \"x\" is not an unsigned 32-bit number", 0},
      {"a background colour out of range", FormText("BkDSPKind=\"0\" clrBkgnd=\"-1\" FixBkgnd=\"0\"", good),
       "Form/Property: attribute clrBkgnd \"-1\" is not an unsigned 32-bit number", 0},
      {"a missing Type", FormText(kFormProperty, good + "<CTRL/>"), "Form/Controls/CTRL[2]: attribute Type is missing",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteForm("damaged.qsf", c.xml);
    CTestForm form;
    CString description;
    try {
      form.LoadForm(path.c_str());
      ADD_FAILURE() << "no error";
    } catch (const _com_error& error) {
      EXPECT_TRUE(FAILED(error.Error()));
      description = static_cast<const char*>(error.Description());
    }
    // The whole message is compared, so a change of wording in the reader must be made in the
    // table as well.
    EXPECT_EQ(description, CString((path + ": " + c.where).c_str()));
    // The same text stays with the form, for code that looks at it after catching the error.
    EXPECT_EQ(form.GetLoadError(), description);
    EXPECT_EQ(form.Count(), c.objects);
    EXPECT_EQ(form.initCreates, 0);
  }
}

TEST_F(FormFileTest, EventKeysAreRebuiltForTheScreenAndForObjectsByName) {
  CTestForm form;
  // The first and the last name differ only in case, to show which object an event item reaches
  // when several match.
  for (const char* name : {"btnBuy", "btnSell", "btnbuy"}) {
    auto* object = new formtest::CTestObject;
    object->SetName(name);
    // A mark that is still there at the end tells that the object's key was not rebuilt.
    object->SetEventKey("keep");
    // The form takes the object over; unlike the event items, it is not deleted in this test.
    form.AddBaseObject(object);
  }
  auto item = [](const char* name, std::initializer_list<formparts::EVENT_ENTRY> entries) {
    auto* i = new formparts::EVENT_ITEM;
    i->strName = name;
    for (const auto& e : entries) i->arEntries.Add(e);
    return i;
  };
  formparts::CEventItemArray items;
  // An entry whose first number is 3 adds its second number to the key, in list order; other
  // entries add nothing. So {3, 1}, {3, 0}, {1, 1} gives "10". The name SCREEN stands for the form
  // itself.
  items.Add(item("SCREEN", {{3, 1}, {3, 0}, {1, 1}}));
  items.Add(item("BTNBUY", {{3, 0}, {3, 1}}));
  // A name without an object is passed over without an error and leaves the other keys as they
  // are.
  items.Add(item("nobody", {{3, 1}}));
  form.SetScriptCode("code", &items);
  EXPECT_EQ(form.GetScriptCode(), "code");
  EXPECT_EQ(form.GetEventKey(), "10");
  EXPECT_EQ(form.Object(0)->GetEventKey(), "01");  // the first of that name, any case
  EXPECT_EQ(form.Object(1)->GetEventKey(), "keep");
  EXPECT_EQ(form.Object(2)->GetEventKey(), "keep");
  // SetScriptCode only reads the items. The array holds plain pointers, so whoever filled it has
  // to delete them.
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete items[i];

  formparts::CEventEntryArray entries;
  entries.Add({3, 1});
  entries.Add({2, 1});
  entries.Add({3, 1});
  // Rebuilds the key of the screen alone by the same rule: {2, 1} is skipped and the two entries
  // with 3 give "11", replacing the "10" from before.
  form.SetCheckItemArray(&entries);
  EXPECT_EQ(form.GetEventKey(), "11");
  // With null in place of the items the code is set and the key stays; an empty array is not
  // tested here.
  form.SetScriptCode("other", nullptr);
  EXPECT_EQ(form.GetEventKey(), "11");
}

}  // namespace
