// The object information pane, the user-module manager with its dialog, and each strategy's
// user-module pane, in a studio frame of the test's process.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "dialogs/usermoduledlg.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "panes/objectinfopane.h"
#include "panes/scriptusermodulepane.h"
#include "panes/usermodulepane.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winglobal.h"
#include "platform/winmodule.h"
#include "properties/scriptitems.h"
#include "support.h"
#include "tables/referencetables.h"
#include "toolkitpro/xtppropexchange.h"
#include "view/memberdrop.h"
#include "view/scripteditorview.h"

namespace modules_test {

using autostudio::CAutostudioDoc;
using autostudio::CAutostudioView;
using autostudio::CChildFrame;
using autostudio::CMainFrame;
using autostudio::CObjectInfoPane;
using autostudio::CScriptUserModulePane;
using autostudio::CUserModuleDlg;
using autostudio::CUserModulePane;
using autostudio::SPOT_MEMBER_INFO;
using studio_test::Boxes;
using studio_test::WriteBytes;

// The choice is made once, at the first call: the process's CWinApp if there is one, else a new
// one that is not deleted. The object therefore outlives each test, and TearDown has to take the
// frame out of it.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// Builds a module on the heap and hands back the bare pointer, which the caller must pass on or
// own: SetUp gives it to a module list, the call test to a unique_ptr. Kind 1 is a function and
// kind 0 a function object, which is called with new.
autoshared::_USER_MODULE* Module(const char* name, int kind, std::vector<const char*> parameters = {},
                                 const char* comment = "") {
  auto* module = new autoshared::_USER_MODULE;
  module->strName = name;
  module->nKind = kind;
  module->strComment = comment;
  for (const char* p : parameters) {
    auto* parameter = new autoshared::_USER_MODULE_PARAM;
    parameter->strName = p;
    module->arParams.Add(parameter);
  }
  return module;
}

// The object information: a method of two prototypes, one without parameters, an event with
// parameters, a property, and a constant.
constexpr char kObjectInfo[] = R"(<?xml version="1.0"?>
<Project><Objects>
  <Object Name="Main" Comment="the strategy">
    <Property Name="Name" Type="BSTR" Comment="its name"/>
    <Method Name="Order" Type="LONG" Comment="sends an order">
      <Prototype><Parameter Name="code" Type="BSTR"/></Prototype>
      <Prototype><Parameter Name="code" Type="BSTR"/><Parameter Name="qty" Type="LONG" Comment="lots"/></Prototype>
    </Method>
    <Method Name="Stop" Type="BOOL"/>
    <Event Name="OnTimer" Type="void"><Parameter Name="nID" Type="LONG"/><Parameter Name="nTick" Type="LONG"/></Event>
  </Object>
  <Object Name="Chart"><Event Name="OnBarAppended" Type="void"><Parameter Name="nBars" Type="LONG"/></Event></Object>
</Objects><Consts><Const Name="BUY" Value="1" Comment="a buy"/></Consts></Project>)";

// Gives each test its own studio: three saved modules, the object information above, a main frame
// and a document template. Tests act through the panes and then compare the tree, the module file
// and the message boxes.
class ModulesTest : public studio_test::StudioTest {
 protected:
  // The order matters. The module file, the object information and the globals come first, because
  // the tests find the modules in the frame with no load step of their own. A failed ASSERT ends
  // SetUp early and skips the test body, but TearDown still runs.
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    BuildObjectInfo(kObjectInfo);
    autoshared::_USER_MODULES modules;
    modules.Add(Module("Cross", 1, {"fast", "slow"}, "two averages"));
    modules.Add(Module("Pair", 0, {"a", "b"}));
    modules.Add(Module("Range", 1));
    // The answer 1 means the file was written. SavedNames expects the same of the load.
    ASSERT_EQ(autoshared::SaveUserScriptModule(modules, Folder().c_str()), 1);
    auto& globals = autostudio::Globals();
    // The process id keeps the class name of this run apart from that of another test process on
    // the same desktop.
    globals.strEditorClass = ("StudioModulesTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    // A new store for each test, taken away in TearDown, so a pane layout left by one test does
    // not reach the next.
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    // MDI child windows made without a parent look for it in the application's main window, so
    // this must be set before the template opens a document.
    App().m_pMainWnd = frame_;
    // The template is not registered with the application, which would otherwise delete it. It
    // belongs to the fixture, and TearDown deletes it.
    template_ = new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CAutostudioView));
  }
  // Undoes SetUp from the inside out: documents close while their template and the main frame
  // still exist, then the template goes, then the frame. The null checks cover a SetUp that
  // stopped before making them.
  void TearDown() override {
    // The runner is static and outlives the test, while one test's runner holds references to that
    // test's locals. It must not stay behind.
    CUserModulePane::SetDialogRunner(nullptr);
    // Closing this way does not ask about modified strategies, so a test may leave its document
    // modified.
    if (template_ != nullptr) template_->CloseAllDocuments(TRUE);
    delete template_;
    // The frame is made with new but not deleted here: an MFC frame window frees itself when its
    // window is destroyed.
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    StudioTest::TearDown();
  }
  // A new strategy window; its editor view.
  CAutostudioView* NewStrategy() {
    // A null path makes a new untitled document with its frame and view. The result is null when
    // that fails, so each caller checks it.
    auto* doc = static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(nullptr));
    if (doc == nullptr) return nullptr;
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<CAutostudioView*>(doc->GetNextView(pos));
  }
  static CChildFrame* FrameOf(CAutostudioView* view) { return static_cast<CChildFrame*>(view->GetParentFrame()); }
  // The names under an item, in order.
  static std::vector<std::string> Children(CTreeGridCtrl& grid, CTreeGridItem* parent) {
    // Takes the text of column 0 for direct children alone, in the order the tree shows them. A
    // row without children, or an emptied group, gives an empty list.
    std::vector<std::string> names;
    for (CTreeGridItem* i = grid.GetChildItem(parent); i != nullptr; i = grid.GetNextSiblingItem(i))
      names.emplace_back(grid.GetItemText(i, 0));
    return names;
  }
  // The modules the file holds now, by name.
  std::vector<std::string> SavedNames() {
    // Reads the file again instead of asking the frame for its list, so a change that was made in
    // memory but not saved shows up as a difference.
    autoshared::_USER_MODULES modules;
    EXPECT_EQ(autoshared::LoadUserScriptModule(modules, Folder().c_str()), 1);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < modules.GetSize(); ++i) names.emplace_back(modules.GetModule(i)->strName);
    return names;
  }
  // The dialog the pane runs: created on its own, given a name and accepted with OK.
  static void AnswerDialogWith(std::vector<std::string> names) {
    // The position n lives in the runner and carries on from one dialog to the next. Each name is
    // typed and confirmed until one is accepted: with Range and Zig, Range is refused while
    // another module has it, then Zig is taken and n ends at 2. When the names run out without
    // success the answer is IDCANCEL.
    CUserModulePane::SetDialogRunner([names, n = size_t(0)](CUserModuleDlg& dlg) mutable -> INT_PTR {
      EXPECT_TRUE(dlg.Create(CUserModuleDlg::IDD, CMainFrame::Get()));
      for (; n < names.size() && !dlg.IsAccepted(); ++n) {
        dlg.SetDlgItemText(CUserModuleDlg::kNameEdit, names[n].c_str());
        // SendMessage returns after the dialog has handled OK, so the loop condition already sees
        // whether this name was accepted.
        dlg.SendMessage(WM_COMMAND, IDOK);
      }
      const bool accepted = dlg.IsAccepted();
      dlg.DestroyWindow();
      return accepted ? IDOK : IDCANCEL;
    });
  }

  CMainFrame* frame_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
};

// ---- Object information ------------------------------------------------------------------------

TEST_F(ModulesTest, ObjectInformationListsTheModelAndWritesMembersAtTheCaret) {
  CObjectInfoPane* pane = frame_->GetObjectInfoPane();
  ASSERT_NE(pane, nullptr);
  // This must be the frame's own table and not a copy: the pane finds rows by the address of a
  // member record, and the pointers collected below point into this table.
  const autostudio::CObjectInfoTable& table = frame_->GetObjectInfo();
  CTreeGridCtrl& grid = pane->GetGrid();
  EXPECT_EQ(grid.GetColumnCount(), 3);
  // A method with two prototypes, one without parameters, and an event with parameters.
  const SPOT_MEMBER_INFO *twice = nullptr, *bare = nullptr, *event = nullptr;
  // Members are picked by their shape and not by name. In the object information above, Order has
  // the two prototypes and OnTimer is the first event with parameters.
  for (int i = 0; i < table.GetObjectCount(); ++i) {
    for (const SPOT_MEMBER_INFO& m : table.GetObject(i).arMethods) {
      if (twice == nullptr && m.arPrototypes.size() >= 2 && !m.arPrototypes[1].empty()) twice = &m;
      // A method without parameters may be stored with no prototype at all or with one empty
      // prototype, and both forms count.
      if (bare == nullptr && (m.arPrototypes.empty() || (m.arPrototypes.size() == 1 && m.arPrototypes[0].empty())))
        bare = &m;
    }
    for (const SPOT_MEMBER_INFO& m : table.GetObject(i).arEvents)
      if (event == nullptr && !m.arParameters.empty()) event = &m;
  }
  ASSERT_NE(twice, nullptr);
  ASSERT_NE(bare, nullptr);
  ASSERT_NE(event, nullptr);
  const std::vector<CTreeGridItem*> prototypes = pane->GetMemberItems(twice);
  ASSERT_EQ(prototypes.size(), twice->arPrototypes.size()) << "an item per prototype, each of the same name";
  // The closing parenthesis is left off because the text is used twice: here it gives "Order(code,
  // qty)", and below it is put inside a statement.
  CString second = twice->strName + "(";
  for (size_t i = 0; i < twice->arPrototypes[1].size(); ++i)
    second += (i > 0 ? ", " : "") + twice->arPrototypes[1][i].strName;
  EXPECT_EQ(pane->InsertionText(prototypes[1]), second + ")");
  // A method without parameters still gets its parentheses, as in "Stop()", unlike the event
  // further down.
  EXPECT_EQ(pane->InsertionText(pane->GetMemberItems(bare).front()), bare->strName + "()");
  CTreeGridItem* eventItem = pane->GetMemberItems(event).front();
  EXPECT_EQ(Children(grid, eventItem).size(), event->arParameters.size()) << "its parameters as child rows";
  EXPECT_EQ(pane->InsertionText(eventItem), event->strName) << "an event writes its name alone";
  EXPECT_EQ(grid.GetItemTextColor(eventItem, 0), RGB(153, 0, 153));
  EXPECT_EQ(grid.GetItemTextColor(pane->GetObjectItem(0), 0), RGB(0, 0, 255));
  // The constants come last, bold.
  CTreeGridItem* last = pane->GetObjectItem(table.GetObjectCount() - 1);
  // The constants have no accessor of their own here. Their group is found as the sibling that
  // follows the last object.
  CTreeGridItem* constants = grid.GetNextSiblingItem(last);
  ASSERT_NE(constants, nullptr);
  EXPECT_EQ(std::string(grid.GetItemText(constants, 0)), "TivSpot Constants");
  ASSERT_EQ(Children(grid, constants).size(), static_cast<size_t>(table.GetConstCount()));
  if (table.GetConstCount() > 0) EXPECT_TRUE(grid.GetItemTextBold(grid.GetChildItem(constants), 0));

  // Without a strategy window a double click writes nothing; with one it writes at the caret.
  EXPECT_FALSE(pane->InsertItemText(prototypes[1]));
  CAutostudioView* view = NewStrategy();
  ASSERT_NE(view, nullptr);
  view->SetScriptText("var x = ;");
  view->GetEditCtrl().SetCaret(0, 8);
  ASSERT_TRUE(pane->InsertItemText(prototypes[1]));
  EXPECT_EQ(std::string(view->GetEditCtrl().GetText()), std::string("var x = " + second + ");"));
  EXPECT_TRUE(view->GetDocument()->IsModified());

  // Selection by name: an object, else the first member of the name; nothing for neither.
  pane->SelectObjectInfo(table.GetObject(0).strName);
  EXPECT_EQ(grid.GetSelectedItem(), pane->GetObjectItem(0));
  pane->SelectObjectInfo(event->strName);
  EXPECT_EQ(grid.GetItemText(grid.GetSelectedItem(), 0), event->strName);
  // The event's row lies below its object, so selecting it by name must also open the parent, or
  // the selection would be out of sight.
  EXPECT_NE(grid.GetItemState(grid.GetParentItem(grid.GetSelectedItem()), TVIS_EXPANDED), 0u);
  // An unknown name must leave the earlier selection standing, not clear it, so the row is noted
  // first.
  CTreeGridItem* before = grid.GetSelectedItem();
  pane->SelectObjectInfo("NoSuchThing");
  EXPECT_EQ(grid.GetSelectedItem(), before);
}

TEST_F(ModulesTest, ADraggedMemberIsTakenOnlyAsARecordOfThisProcess) {
  const autostudio::CObjectInfoTable& table = frame_->GetObjectInfo();
  const SPOT_MEMBER_INFO* member = nullptr;
  // The outer loop stops at the first object with a match. Order is the method that fits, and its
  // first prototype has the one parameter code.
  for (int i = 0; i < table.GetObjectCount() && member == nullptr; ++i)
    for (const SPOT_MEMBER_INFO& m : table.GetObject(i).arMethods)
      if (!m.arPrototypes.empty() && !m.arPrototypes[0].empty()) member = &m;
  ASSERT_NE(member, nullptr);
  // Packs a process number and a record address as a drag source would, and returns what the pane
  // makes of them. The struct must have the layout that the pane reads: with eight-byte pointers,
  // the address sits at offset 8 after four bytes of padding.
  const auto carry = [](int32_t process, const void* record) {
    struct {
      int32_t nProcess;
      const void* pRecord;
    } payload{process, record};
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, sizeof payload);
    std::memcpy(::GlobalLock(block), &payload, sizeof payload);
    ::GlobalUnlock(block);
    auto* source = new COleDataSource;
    // The data source takes over the memory block here, so the block is not freed in this
    // function.
    source->CacheGlobalData(autostudio::ObjectInfoClipFormat(), block);
    COleDataObject data;
    // FALSE leaves the reference with the source, so attaching releases nothing later. Detach
    // comes before InternalRelease, which drops the last reference and ends the source.
    data.Attach(source->GetDataObject(), FALSE);
    const SPOT_MEMBER_INFO* taken = CObjectInfoPane::GetDraggedMember(&data);
    data.Detach();
    source->InternalRelease();
    return taken;
  };
  EXPECT_EQ(carry(getpid(), member), member);
  EXPECT_EQ(carry(getpid() + 1, member), nullptr) << "another process's address";
  // The right process number is not enough: this address is valid in the process, but it belongs
  // to no record of the table.
  int other = 0;
  EXPECT_EQ(carry(getpid(), &other), nullptr) << "an address that is no member";
  CString text = member->strName + "(";
  for (size_t i = 0; i < member->arPrototypes[0].size(); ++i) text += (i > 0 ? ", " : "") + member->arPrototypes[0][i].strName;
  // A dropped member writes its first prototype, here "Order(code)", whereas the tree has a row
  // for each prototype.
  EXPECT_EQ(autostudio::CMemberDropTarget::DropText(*member), text + ")");
}

// ---- The module dialog ---------------------------------------------------------------------------

TEST(ModuleNames, LettersUnderscoreAndLeadBytesFirstDigitsAfter) {
  // The rule goes byte by byte: a letter, an underscore or a high byte may come first, and digits
  // may follow. So 0x81 0x40 fails, as '@' is none of these, while 0x81 0x30 0x81 0x30 passes, as
  // 0x30 is the digit '0'.
  const struct {
    const char* name;
    BOOL valid;
  } cases[] = {
      {"Cross", TRUE},    {"_x1", TRUE},     {"x_2y", TRUE},   {"1abc", FALSE}, {"a b", FALSE},
      {"a-b", FALSE},     {"", FALSE},       {"指标", TRUE},   {"指标2", TRUE},
      {"\x81\x40", FALSE},  // a character whose second byte is '@'
      {"\x81\x30\x81\x30", TRUE},  // four bytes: the second and fourth are digits
  };
  for (const auto& c : cases) EXPECT_EQ(autostudio::IsValidModuleName(c.name), c.valid) << c.name;
}

TEST_F(ModulesTest, TheDialogRefusesBadAndTakenNamesAndShowsAFunctionsHeader) {
  autoshared::_USER_MODULES& modules = frame_->GetUserModules();
  ASSERT_EQ(modules.GetSize(), 3);
  // The list is sorted by name, so index 0 is Cross, 1 is Pair and 2 is Range. The dialog gets a
  // module object of its own and checks names against the frame's list.
  autoshared::_USER_MODULE function(*modules.GetModule(0));  // Cross(fast, slow)
  CUserModuleDlg dlg(&function, modules, TRUE, frame_);
  ASSERT_TRUE(dlg.Create(CUserModuleDlg::IDD, frame_));
  EXPECT_EQ(std::string(dlg.GetHeader().GetText()), "function Cross(fast, slow)\r\n{");
  EXPECT_TRUE(dlg.GetHeader().IsReadOnly());
  EXPECT_EQ(std::string(dlg.GetFooter().GetText()), "}");
  dlg.SetDlgItemText(CUserModuleDlg::kParameterName, "len");
  // A command id with a zero high word is what a button click sends, so this takes the same path
  // as pressing Add.
  dlg.SendMessage(WM_COMMAND, CUserModuleDlg::kAddButton);
  EXPECT_EQ(std::string(dlg.GetHeader().GetText()), "function Cross(fast, slow, len)\r\n{");
  dlg.SetDlgItemText(CUserModuleDlg::kParameterName, "len");
  dlg.SendMessage(WM_COMMAND, CUserModuleDlg::kAddButton);
  EXPECT_EQ(function.arParams.GetSize(), 3) << "a second parameter of one name is refused";
  // The header follows the name edit as soon as its text changes, before OK is pressed.
  dlg.SetDlgItemText(CUserModuleDlg::kNameEdit, "Cross2");
  EXPECT_EQ(std::string(dlg.GetHeader().GetText()), "function Cross2(fast, slow, len)\r\n{");
  CString refused;
  refused.Format(autostudio::StudioString(60034), "函数名");
  // The three names break the rule in different ways: a leading digit, a space and a hyphen. After
  // a refusal the dialog stays open, so one dialog serves for all of them.
  for (const char* name : {"2Cross", "Cro ss", "Cro-ss"}) {
    dlg.SetDlgItemText(CUserModuleDlg::kNameEdit, name);
    dlg.SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(dlg.IsAccepted()) << name;
    EXPECT_EQ(Boxes::Shown().back(), std::string(refused)) << name;
  }
  // Range is well formed but taken, so it gets a different message from the malformed names.
  dlg.SetDlgItemText(CUserModuleDlg::kNameEdit, "Range");
  dlg.SendMessage(WM_COMMAND, IDOK);
  EXPECT_FALSE(dlg.IsAccepted()) << "another module's name";
  EXPECT_EQ(Boxes::Shown().back(), std::string(autostudio::StudioString(60029)));
  dlg.SetDlgItemText(CUserModuleDlg::kNameEdit, "Cross");
  dlg.SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(dlg.IsAccepted()) << "its own name is no conflict";
  EXPECT_EQ(function.arParams.GetSize(), 3);

  // A function object's dialog is narrow and has no body editor.
  autoshared::_USER_MODULE object(*modules.GetModule(1));
  CUserModuleDlg narrow(&object, modules, TRUE, frame_);
  ASSERT_TRUE(narrow.Create(CUserModuleDlg::IDD, frame_));
  // The dialog must be visible before the body is checked: IsWindowVisible is also false for a
  // child of a hidden window, so the check would pass without proving anything.
  narrow.ShowWindow(SW_SHOW);
  CRect window;
  narrow.GetWindowRect(&window);
  EXPECT_EQ(window.Width(), CUserModuleDlg::kFunctionObjectWidth);
  EXPECT_FALSE(narrow.GetBody().IsWindowVisible());
  dlg.ShowWindow(SW_SHOW);
  // Waiting messages are handled first, so that the windows have painted themselves before the
  // picture is taken. The picture is for looking at, and its result is not checked.
  platform::test::PumpMessages();
  platform::test::PrintWindowToPng(dlg.GetSafeHwnd(), (runFolder_ / "studio-module-dialog.png").string());
  narrow.DestroyWindow();
  dlg.DestroyWindow();
}

// ---- The manager pane ----------------------------------------------------------------------------

TEST_F(ModulesTest, TheManagerAddsCopiesEditsAndDeletesModulesAndSavesAtOnce) {
  CUserModulePane* pane = frame_->GetUserModulePane();
  ASSERT_NE(pane, nullptr);
  CTreeGridCtrl& grid = pane->GetGrid();
  EXPECT_EQ(Children(grid, pane->GetGroupItem(0)), std::vector<std::string>{"Pair"});
  EXPECT_EQ(Children(grid, pane->GetGroupItem(1)), (std::vector<std::string>{"Cross", "Range"}));
  // This row pointer is used again after a module is added and after one is copied, so those
  // commands must keep the existing rows and not rebuild the tree.
  CTreeGridItem* cross = grid.GetChildItem(pane->GetGroupItem(1));
  EXPECT_EQ(Children(grid, cross), (std::vector<std::string>{"fast", "slow"}));

  // A new function lands in its group at its sorted place, and the file has it.
  AnswerDialogWith({"Mid"});
  // The dialog runs inside this call, through the runner set above. When it returns, the tree, the
  // file and the selection can be checked at once.
  pane->SendMessage(WM_COMMAND, CUserModulePane::kNewFunction);
  EXPECT_EQ(Children(grid, pane->GetGroupItem(1)), (std::vector<std::string>{"Cross", "Mid", "Range"}));
  // The file keeps one list sorted by name over both kinds, so Pair stands between the functions,
  // while the tree sorts within each group.
  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Cross", "Mid", "Pair", "Range"}));
  EXPECT_EQ(pane->GetSelectedModule()->strName, "Mid");

  // A copy offers "<name>_Copy"; a second copy needs another name.
  grid.SelectItem(cross);
  CString offered;
  // This runner types nothing: it notes the name the dialog opens with and confirms it as it is.
  CUserModulePane::SetDialogRunner([&](CUserModuleDlg& dlg) -> INT_PTR {
    dlg.Create(CUserModuleDlg::IDD, frame_);
    dlg.GetDlgItemText(CUserModuleDlg::kNameEdit, offered);
    dlg.SendMessage(WM_COMMAND, IDOK);
    const bool accepted = dlg.IsAccepted();
    dlg.DestroyWindow();
    return accepted ? IDOK : IDCANCEL;
  });
  pane->SendMessage(WM_COMMAND, CUserModulePane::kCopy);
  EXPECT_EQ(offered, "Cross_Copy");
  // Cross is selected again because the command works on the selected module, and the first copy
  // may have moved the selection.
  grid.SelectItem(cross);
  Boxes::Shown().clear();
  pane->SendMessage(WM_COMMAND, CUserModulePane::kCopy);
  // The second copy offers Cross_Copy again, which is now taken. OK brings the one message, the
  // runner answers IDCANCEL, and the file keeps its five names.
  EXPECT_EQ(Boxes::Shown(), std::vector<std::string>{std::string(autostudio::StudioString(60029))});
  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Cross", "Cross_Copy", "Mid", "Pair", "Range"}));

  // Renamed, a module moves to its new place; a rename to a taken name is refused.
  grid.SelectItem(cross);
  // Range is refused and Zig accepted in the same dialog. The module then moves from the first
  // place of its group to the last.
  AnswerDialogWith({"Range", "Zig"});
  pane->SendMessage(WM_COMMAND, CUserModulePane::kEdit);
  EXPECT_EQ(Children(grid, pane->GetGroupItem(1)), (std::vector<std::string>{"Cross_Copy", "Mid", "Range", "Zig"}));
  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Cross_Copy", "Mid", "Pair", "Range", "Zig"}));

  // Declining the deletion changes nothing; accepting it saves at once.
  grid.SelectItem(grid.GetChildItem(pane->GetGroupItem(0)));
  // The prepared answer stands in for the user's click in the question box.
  Boxes::Answers() = {IDNO};
  pane->SendMessage(WM_COMMAND, CUserModulePane::kDelete);
  EXPECT_EQ(SavedNames().size(), 5u);
  CString question;
  question.Format(autostudio::StudioString(60030), "Pair");
  EXPECT_EQ(Boxes::Shown().back(), std::string(question));
  Boxes::Answers() = {IDYES};
  // Pair is not selected again: declining must leave the selection in place for this second
  // attempt.
  pane->SendMessage(WM_COMMAND, CUserModulePane::kDelete);
  EXPECT_EQ(SavedNames(), (std::vector<std::string>{"Cross_Copy", "Mid", "Range", "Zig"}));
  EXPECT_TRUE(Children(grid, pane->GetGroupItem(0)).empty());
  // Edit, copy and delete need a module selected.
  grid.SelectItem(pane->GetGroupItem(1));
  EXPECT_EQ(pane->GetSelectedModule(), nullptr);
}

// ---- A strategy's module pane ----------------------------------------------------------------------

TEST(ModuleCalls, FunctionObjectsAreMadeWithNewAndParametersGoInParentheses) {
  // A function without parameters is written as its bare name, "Range" and not "Range()", unlike a
  // method in the object information. CallText is static, so no frame or strategy is needed.
  std::unique_ptr<autoshared::_USER_MODULE> bare(Module("Range", 1));
  std::unique_ptr<autoshared::_USER_MODULE> object(Module("Pair", 0, {"a", "b"}));
  std::unique_ptr<autoshared::_USER_MODULE> function(Module("Cross", 1, {"fast"}));
  EXPECT_EQ(CScriptUserModulePane::CallText(*bare), "Range");
  EXPECT_EQ(CScriptUserModulePane::CallText(*object), "new Pair(a, b)");
  EXPECT_EQ(CScriptUserModulePane::CallText(*function), "Cross(fast)");
}

TEST_F(ModulesTest, AStrategysModulesAreTickedByUseAndAGoneOneMarksItModified) {
  CAutostudioView* view = NewStrategy();
  ASSERT_NE(view, nullptr);
  CChildFrame* child = FrameOf(view);
  CScriptUserModulePane& pane = child->GetUserModulePane();
  CTreeGridCtrl& grid = pane.GetGrid();
  EXPECT_EQ(Children(grid, pane.GetGroupItem(0)), std::vector<std::string>{"Pair"});
  EXPECT_EQ(Children(grid, pane.GetGroupItem(1)), (std::vector<std::string>{"Cross", "Range"}));
  // A group writes nothing; a module writes its call at the caret and is ticked.
  EXPECT_FALSE(pane.InsertModuleCall(pane.GetGroupItem(0)));
  CTreeGridItem* pair = grid.GetChildItem(pane.GetGroupItem(0));
  ASSERT_TRUE(pane.InsertModuleCall(pair));
  // The whole text is compared, so this also relies on a new strategy starting out empty.
  EXPECT_EQ(std::string(view->GetEditCtrl().GetText()), "new Pair(a, b)");
  EXPECT_EQ(pane.GetModuleCheck(pair), 1);
  autoshared::_USER_MODULES& used = child->GetUserModules();
  EXPECT_EQ(child->IsUsingUserModule(used.GetModule(used.FindModule("Pair"))), 1);
  EXPECT_EQ(child->IsUsingUserModule(used.GetModule(used.FindModule("Range"))), 0);

  // A change in the manager that keeps the ticked module leaves the mark as it was.
  view->GetDocument()->SetModifiedFlag(FALSE);
  CUserModulePane* manager = frame_->GetUserModulePane();
  // Index 2 is Range in the sorted list. The pViewLink of a module in the frame's list is its row
  // in the manager's tree, so the cast holds for modules from this list.
  manager->GetGrid().SelectItem(static_cast<CTreeGridItem*>(frame_->GetUserModules().GetModule(2)->pViewLink));  // Range
  Boxes::Answers() = {IDYES};
  manager->SendMessage(WM_COMMAND, CUserModulePane::kDelete);
  EXPECT_EQ(Children(grid, pane.GetGroupItem(1)), std::vector<std::string>{"Cross"}) << "the first window rebuilt";
  // The row is fetched again, not taken from the earlier pointer, since rebuilding may have
  // replaced it. The tick has to be worked out anew for the new row.
  EXPECT_EQ(pane.GetModuleCheck(grid.GetChildItem(pane.GetGroupItem(0))), 1) << "Pair ticked again";
  EXPECT_FALSE(view->GetDocument()->IsModified());
  // The ticked module deleted marks the strategy modified.
  manager->GetGrid().SelectItem(manager->GetGrid().GetChildItem(manager->GetGroupItem(0)));
  Boxes::Answers() = {IDYES};
  // Pair is used by the strategy, so its deletion reaches the document, unlike that of Range,
  // which the strategy did not call.
  manager->SendMessage(WM_COMMAND, CUserModulePane::kDelete);
  EXPECT_TRUE(Children(grid, pane.GetGroupItem(0)).empty());
  EXPECT_TRUE(view->GetDocument()->IsModified());
  // The checks end here. The rest lays out the frame at a fixed size and writes a picture of it to
  // the run's folder.
  frame_->SetWindowPos(nullptr, 0, 0, 1200, 760, SWP_NOZORDER | SWP_SHOWWINDOW);
  frame_->RecalcLayout();
  frame_->ShowPane(110);
  platform::test::PumpMessages();
  platform::test::PrintWindowToPng(frame_->GetSafeHwnd(), (runFolder_ / "studio-modules.png").string());
}

}  // namespace modules_test
