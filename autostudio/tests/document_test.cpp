// Strategy windows in the test's process: a strategy file opened into its window and editor,
// converted from the older engine once, and written back whole or not at all.
#include <unistd.h>

#include <filesystem>

#include "app/settings.h"
#include "app/studioapp.h"
#include "app/studioids.h"
#include "autoengine/config.h"
#include "autoengine/enginetesting.h"
#include "autoengine/objectinfo.h"
#include "autoengine/wrapspotcore.h"
#include "autoshared/storage.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "platform/faults.h"
#include "platform/msxml.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/winmodule.h"
#include "support.h"

namespace document_test {

using autostudio::CAutostudioDoc;
using autostudio::CAutostudioView;
using autostudio::CChildFrame;
using autostudio::CMainFrame;
using studio_test::Boxes;
using studio_test::ReadBytes;
using studio_test::WriteBytes;

// The application object belongs to the whole process. The first call takes the existing one or
// makes one, and later tests share it; it is not deleted here.
CWinApp& App() {
  static CWinApp* app = AfxGetApp() != nullptr ? AfxGetApp() : new CWinApp("autostudio_tests");
  return *app;
}

// Each test gets its own main frame, document template and layout store. Strategy builds the XML
// and Write enciphers it to disk; Open sends the file through the template as the studio would,
// FrameOf and EditorOf reach the window it got, and SavedXml deciphers the file again after a
// save.
class StrategyDocumentTest : public studio_test::StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    UseStudioResources();
    CopyDeliveredObjectInfo();
    auto& globals = autostudio::Globals();
    // The process id makes the class name differ between test processes running at the same time.
    globals.strEditorClass = ("StudioDocumentTest" + std::to_string(getpid())).c_str();
    globals.strProgramFolder = Folder().c_str();
    // An empty layout store for each test, so that pane positions stored by one test do not shape
    // the windows of the next.
    autostudio::SetLayoutStore(std::make_unique<CXTPPropExchangeXMLNode>(TRUE, nullptr, "Config"));
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\nParentName=TivTrader\r\n");
    frame_ = new CMainFrame;
    // If this fails, SetUp stops with template_ still null, and TearDown runs all the same. That
    // is why TearDown tests both pointers.
    ASSERT_TRUE(frame_->LoadFrame(autostudio::IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    App().m_pMainWnd = frame_;
    template_ = new CMultiDocTemplate(autostudio::IDR_STRATEGY, RUNTIME_CLASS(CAutostudioDoc), RUNTIME_CLASS(CChildFrame),
                                      RUNTIME_CLASS(CAutostudioView));
    // Menus opened by the view choose nothing instead of waiting for the user.
    CAutostudioView::SetMenuTracker([](CMenu&, CPoint, CWnd*) { return 0u; });
  }
  // The order matters: documents close while the frame and the layout store still exist, because
  // closing a strategy window stores its layout. The frame goes next and the store after it.
  // DestroyWindow also frees the frame object, as MFC frames delete themselves, so there is no
  // delete for it.
  void TearDown() override {
    if (template_ != nullptr) template_->CloseAllDocuments(TRUE);
    delete template_;
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    App().m_pMainWnd = nullptr;
    autostudio::SetLayoutStore(nullptr);
    CAutostudioView::SetMenuTracker(nullptr);
    StudioTest::TearDown();
  }
  // A strategy file of the XML text (system code page), enciphered as the studio keeps it.
  std::string Write(const std::string& name, const std::string& xml) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After bad XML
    // the helper therefore goes on, and the test is marked as failed.
    platform::xml::LoadXmlCodePageText(document, xml, &ok);
    EXPECT_EQ(ok, VARIANT_TRUE) << xml;
    const std::string path = Folder() + "Spot/" + name + ".qssx";
    EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    return path;
  }
  std::string Strategy(const std::string& name, const std::string& objects, const std::string& script,
                       const std::string& engine = "v8", const std::string& useData = "") {
    // An empty engine leaves the attribute out altogether, which is how an older strategy looks.
    // Objects, script and useData are pasted in as raw XML, so a script containing < or & would
    // have to be escaped by the caller.
    return Write(name, "<Strategy" + (engine.empty() ? std::string() : " Engine=\"" + engine + "\"") + "><Objects>" +
                           objects + "</Objects><Script Language=\"JavaScript\">" + script + "</Script>" + useData +
                           "</Strategy>");
  }
  // Null when the file could not be opened. The document belongs to the template, which closes it
  // in TearDown, so a test must not delete it.
  CAutostudioDoc* Open(const std::string& path) {
    return static_cast<CAutostudioDoc*>(template_->OpenDocumentFile(path.c_str()));
  }
  // GetNextView moves the position on, so it needs a variable of its own. The document must have
  // at least one view.
  static CChildFrame* FrameOf(CAutostudioDoc* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<CChildFrame*>(doc->GetNextView(pos)->GetParentFrame());
  }
  static CXTPSyntaxEditCtrl& EditorOf(CAutostudioDoc* doc) {
    POSITION pos = doc->GetFirstViewPosition();
    return static_cast<CAutostudioView*>(doc->GetNextView(pos))->GetEditCtrl();
  }
  // The saved file read back as XML text.
  std::string SavedXml(const std::string& path) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    // A file that cannot be deciphered gives an empty text. Searching that for wanted text fails,
    // but a check that something is absent would pass, so such checks need a positive one beside
    // them.
    if (!autoshared::CSecurityXML::ReadDecryptXML(document, path.c_str())) return "";
    return static_cast<const char*>(document->Getxml());
  }
  std::string TabCaption(int i) { return std::string(frame_->GetTabClient().GetItemCaption(i)); }

  CMainFrame* frame_ = nullptr;
  CMultiDocTemplate* template_ = nullptr;
};

TEST_F(StrategyDocumentTest, AnOlderStrategyIsConvertedOnceAndSavedWithItsEngineAndMarker) {
  const std::string path = Strategy("Avg.Cross", "<Object Name=\"C1\" Type=\"7\" ChartID=\"K1\"/>"
                                    "<Object Name=\"Days\" Type=\"2\" InitValue=\"5\" DataType=\"1\"/>",
                                    "function Main::OnStart() { C1::OnBarAppended(); }", "");
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr) << (Boxes::Shown().empty() ? "" : Boxes::Shown().back());
  CChildFrame* child = FrameOf(doc);
  // The file has no Engine attribute, so the double colon of the older notation is rewritten:
  // Main::OnStart becomes Main_OnStart, and the call C1::OnBarAppended becomes C1_OnBarAppended.
  EXPECT_EQ(EditorOf(doc).GetText(), "function Main_OnStart() { C1_OnBarAppended(); }");
  ASSERT_EQ(child->GetObjects().size(), 3u) << "Main, then the file's objects";
  EXPECT_EQ(child->GetObjects()[0]->GetName(), "Main");
  EXPECT_EQ(child->GetObjects()[1]->GetName(), "C1");
  EXPECT_EQ(child->m_nOptionData, 0) << "no UseData";
  EXPECT_EQ(child->m_nReferenceData, 0);
  EXPECT_EQ(std::string(doc->GetTitle()), "Avg.Cross") << "only the text after the last dot goes";
  // An edit marks the title and the tab; saving clears both and writes Engine v8.
  EditorOf(doc).SetCaret(0, 0);
  // Inserted at the very start of the text, so the saved script has to begin with // function
  // Main_OnStart.
  EditorOf(doc).InsertText("// ");
  EXPECT_EQ(std::string(doc->GetTitle()), "Avg.Cross *");
  EXPECT_EQ(TabCaption(0), "Avg.Cross *");
  ASSERT_TRUE(doc->DoSave(path.c_str()));
  EXPECT_EQ(std::string(doc->GetTitle()), "Avg.Cross");
  EXPECT_EQ(TabCaption(0), "Avg.Cross");
  const std::string xml = SavedXml(path);
  EXPECT_NE(xml.find("Engine=\"v8\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("// function Main_OnStart() { C1_OnBarAppended(); }"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Reference=\"0\""), std::string::npos) << xml;
  // Exactly one path is expected: opening the strategy adds no notice of its own, the save does.
  EXPECT_EQ(frame_->GetPaneNotices().addedStrategies, (std::vector<CString>{path.c_str()})) << "2024 told the frame";
  // Opened again, v8 code is left as it is.
  doc->OnCloseDocument();
  Strategy("Again", "", "Main::OnStart", "v8");
  // The text still holds a double colon, yet Engine v8 is given. The attribute decides about the
  // conversion, not what the script looks like.
  CAutostudioDoc* again = Open(Folder() + "Spot/Again.qssx");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(EditorOf(again).GetText(), "Main::OnStart");
}

TEST_F(StrategyDocumentTest, ReferenceDataLeavesTheFirstTwoObjectsOutAndTheModulesAndScriptReadBack) {
  // Two modules installed; the strategy uses one of them.
  autoshared::_USER_MODULES modules;
  for (const char* name : {"Cross", "Spread"}) {
    auto* module = new autoshared::_USER_MODULE;
    module->strName = name;
    module->nKind = 1;
    module->strBody = "return 1;";
    modules.Add(module);
  }
  // The modules are stored in the program folder before the strategy is opened, so its window can
  // find Spread there.
  ASSERT_EQ(autoshared::SaveUserScriptModule(modules, Folder().c_str()), 1);
  const std::string path = Strategy("Ref", "<Object Name=\"Days\" Type=\"2\" InitValue=\"5\" DataType=\"1\"/>",
                                    "var x = 1;", "v8",
                                    "<UseData Option=\"0\" Reference=\"1\"/><UserModules><UserModule Name=\"Spread\"/>"
                                    "</UserModules>");
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  CChildFrame* child = FrameOf(doc);
  EXPECT_EQ(child->m_nReferenceData, 1);
  // The file lists only Days. Main and Reference are put in front of it by the window, the latter
  // because of Reference="1".
  ASSERT_EQ(child->GetObjects().size(), 3u);
  EXPECT_EQ(child->GetObjects()[1]->GetName(), "Reference");
  ASSERT_TRUE(doc->DoSave(path.c_str()));
  const std::string xml = SavedXml(path);
  EXPECT_NE(xml.find("Reference=\"1\""), std::string::npos) << xml;
  // The two leading objects are made anew at each opening. Writing them into the file would double
  // them the next time, so only the Reference switch and Days are stored.
  EXPECT_EQ(xml.find("Name=\"Main\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Name=\"Reference\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("Name=\"Days\""), std::string::npos) << xml;
  // Just the module in use is named in the strategy; Cross stays installed but leaves no trace in
  // the file.
  EXPECT_NE(xml.find("<UserModule Name=\"Spread\"/>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Name=\"Cross\""), std::string::npos) << xml;
  // The engine reads the saved strategy with its objects and script.
  autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);
  // The object manager is shared by the whole process, so what an earlier test loaded is removed
  // before the delivered object info is read.
  autoengine::GetSpotObjManager().RemoveAll();
  ASSERT_EQ(autoengine::GetSpotObjManager().Load((Folder() + "Spot/ObjectInfo.oit").c_str()), 1);
  autoengine::testing::QuietHost host;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  {
    // The inner block ends the engine before its parent window is destroyed; the host, declared
    // outside, outlives it too.
    CWrapSpotCore engine;
    EXPECT_EQ(engine.Create(path.c_str(), &host, &parent), 1);
    CPtrArray* vars = engine.GetInputVars();
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->GetSize(), 1);
    EXPECT_EQ(static_cast<SPOT_INPUTVAR_ITEM*>(vars->GetAt(0))->Name, "Days");
  }
  parent.DestroyWindow();
  EXPECT_EQ(std::string(autoshared::CBaseSpot::GetScriptCode(path.c_str())), "var x = 1;");
}

TEST_F(StrategyDocumentTest, AStrategyOfTheBaseWriterOpensAndIsSavedWithTheSameContent) {
  autoshared::_USER_MODULES modules;
  auto* module = new autoshared::_USER_MODULE;
  module->strName = "Alpha";
  module->nKind = 1;
  modules.Add(module);
  ASSERT_EQ(autoshared::SaveUserScriptModule(modules, Folder().c_str()), 1);
  // The unique_ptr keeps ownership while content.objects holds the bare pointer, so var has to
  // live until WriteStrategyFile is done.
  std::unique_ptr<autoshared::CBaseObject> var(autoshared::CBaseObject::CreateObject(autoshared::SPOT_OBJECT_INPUTVAR));
  var->SetObjectName("Days");
  static_cast<autoshared::CBaseInputVar*>(var.get())->SetInitValue("7");
  autoshared::SPOT_STRATEGY_CONTENT content;
  content.objects = {var.get()};
  content.strScript = "function Main_OnStart() {}";
  content.usedModules = {"Alpha"};
  const std::string path = Folder() + "Spot/Written.qssx";
  ASSERT_EQ(autoshared::WriteStrategyFile(path.c_str(), content), 1);
  // The deciphered XML is kept for comparison, not the bytes on disk, so the test depends on the
  // content and not on how it was enciphered.
  const std::string written = SavedXml(path);
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  CChildFrame* child = FrameOf(doc);
  ASSERT_EQ(child->GetObjects().size(), 2u);
  EXPECT_EQ(std::string(child->GetObjects()[1]->GetName()), "Days");
  ASSERT_EQ(child->GetUserModules().GetSize(), 1);
  EXPECT_TRUE(child->IsUsingUserModule(child->GetUserModules().GetModule(0)));
  ASSERT_TRUE(doc->DoSave(path.c_str()));
  // The whole text is compared, so a changed order, an added attribute or a lost module would all
  // show up here.
  EXPECT_EQ(SavedXml(path), written) << "objects, script, UseData and modules as they were";
}

TEST_F(StrategyDocumentTest, FailuresOpenNothingAndASaveThatFailsKeepsTheFile) {
  struct Case {
    const char* what;
    std::string path;
    const char* box;  // null: no message shown
  };
  const std::string foreign = Folder() + "Spot/Foreign.qssx";
  WriteBytes(foreign, "not a strategy at all");
  // The files are written while this table is built. Of the box text only null or not null is
  // looked at; the message expected for the others is put together from the path.
  const Case cases[] = {
      {"no Strategy", Write("NoStrategy", "<Other/>"), nullptr},
      {"no Objects", Write("NoObjects", "<Strategy Engine=\"v8\"><Script>x</Script></Strategy>"), nullptr},
      {"a foreign file", foreign, "foreign"},
      {"a damaged object", Strategy("BadChart", "<Object Name=\"C1\" Type=\"7\"/>", "x"), "named"},
      {"a missing file", Folder() + "Spot/Missing.qssx", nullptr},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a message shown for the one before is not counted.
    Boxes::Shown().clear();
    EXPECT_EQ(Open(c.path), nullptr) << c.what;
    if (c.box == nullptr)
      EXPECT_TRUE(Boxes::Shown().empty()) << c.what << ": " << (Boxes::Shown().empty() ? "" : Boxes::Shown()[0]);
    else  // the file named in the message table's Chinese text
      EXPECT_EQ(Boxes::Shown(), (std::vector<std::string>{"不能打开" + c.path + "文件."})) << c.what;
  }
  EXPECT_EQ(frame_->GetTabClient().GetItemCount(), 0) << "no window stays";
  // An object whose check fails: its message, the file unchanged.
  const std::string path = Strategy("Check", "<Object Name=\"Days\" Type=\"2\" DataType=\"1\"/>", "x");
  const std::string before = ReadBytes(path);
  // Days has no InitValue. That does not hinder opening; the object's check finds it when saving
  // and stops before the file is touched.
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  Boxes::Shown().clear();
  EXPECT_FALSE(doc->DoSave(path.c_str()));
  EXPECT_EQ(Boxes::Shown().size(), 1u) << "the object's own message";
  EXPECT_EQ(ReadBytes(path), before);
  // A write that fails part-way leaves the old strategy whole.
  static_cast<autoshared::CBaseInputVar*>(FrameOf(doc)->GetObjects()[1]->GetData())->SetInitValue("5");
  // With the value 5 in place the object check passes and the save gets as far as writing. The
  // edit marks the document as modified, which it must still be after the failure.
  EditorOf(doc).InsertText("more");
  // The hook returns an errno value: ENOSPC makes a write fail as on a full disk, while 0 lets the
  // other calls, such as opening the file, go through.
  platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kWrite ? ENOSPC : 0; });
  const BOOL saved = doc->DoSave(path.c_str());
  // The result is stored and the hook removed before any check, so a failed check cannot leave the
  // fault active for later file access.
  platform::SetFileFaultHook(nullptr);
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_TRUE(doc->IsModified());
  // The save-as dialog cancelled (Escape as it opens): nothing written.
  frame_->ShowWindow(SW_SHOW);
  // Counting the entries of the folder before and after also reveals a stray temporary file, not
  // just a new strategy.
  const auto files = std::distance(std::filesystem::directory_iterator(Path("Spot")), {});
  // The key is queued beforehand because DoSave with a null path asks for a name in a modal dialog
  // and does not return until that is closed.
  platform::test::InjectKeyPress(VK_ESCAPE);
  EXPECT_FALSE(doc->DoSave(nullptr));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("Spot")), {}), files);
  EXPECT_EQ(std::string(doc->GetPathName()), path);
}

TEST_F(StrategyDocumentTest, ObjectNamesAndValuesAreInUseWithoutRegardToCase) {
  const std::string path = Strategy("Db", "<Object Name=\"Prices\" Type=\"11\" FilePath=\"TivDsn\"/>", "x");
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  CChildFrame* child = FrameOf(doc);
  EXPECT_TRUE(child->IsObjectNameInUse("PRICES"));
  EXPECT_TRUE(child->IsObjectNameInUse("main"));
  EXPECT_FALSE(child->IsObjectNameInUse("Other"));
  // The stored value is TivDsn, so case is ignored here as well. The number has to fit too: the
  // same text under 2701 is not found.
  EXPECT_TRUE(child->IsObjectValueInUse(2801, "tivdsn"));
  EXPECT_FALSE(child->IsObjectValueInUse(2701, "tivdsn")) << "not a library's path";
  EXPECT_FALSE(child->IsObjectValueInUse(2801, "OtherDsn"));
  // The script bar's drop-down opens the event menu of this window's view under the control.
  CXTPToolBar* script = frame_->GetCommandBars()->GetToolBar(165);
  // The controls have no usable rectangles until the bar is laid out, and the click position is
  // taken from one of them.
  script->RecalcLayout();
  CXTPControl* events = script->GetControls()->FindControl(319);
  const CRect rect = events->GetRect();
  // Three pixels from the right edge hits the drop-down part and not the button itself. The
  // tracker set in SetUp chooses nothing, so the menu does not block the test.
  script->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.right - 3, rect.CenterPoint().y));
  CPoint corner(rect.left, rect.bottom);
  // The rectangle is relative to the tool bar and the menu point is in screen coordinates, so the
  // lower left corner is converted before they are compared.
  script->ClientToScreen(&corner);
  POSITION pos = doc->GetFirstViewPosition();
  EXPECT_EQ(static_cast<CAutostudioView*>(doc->GetNextView(pos))->GetEventStubMenuPoint(), corner);
}

TEST_F(StrategyDocumentTest, OpenStrategiesAreRecordedUnderTheirPlainNamesAtClose) {
  Strategy("Alpha", "", "a");
  Strategy("Beta", "", "b");
  CAutostudioDoc* alpha = Open(Folder() + "Spot/Alpha.qssx");
  CAutostudioDoc* beta = Open(Folder() + "Spot/Beta.qssx");
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(beta, nullptr);
  // The edit changes the title to "Beta *", so the names read back below show whether the mark is
  // cut off before storing.
  EditorOf(beta).InsertText("x");
  frame_->StoreLayout();
  CXTPPropExchangeXMLNode* store = autostudio::GetLayoutStore();
  // StoreLayout has written to the store; in loading mode the PX_ calls read from it into the
  // variables. An entry that is absent gives the default, 0 or an empty text, and fails the
  // checks.
  store->SetLoading(TRUE);
  CXTPPropExchangeSection open(store->GetSection("OpenChilds"));
  int childs = 0;
  CString selected, first, second;
  PX_Int(&open, "Childs", childs, 0);
  PX_String(&open, "SelChild", selected, "");
  CXTPPropExchangeSection child0(open->GetSection("Child0"));
  CXTPPropExchangeSection child1(open->GetSection("Child1"));
  PX_String(&child0, "ChildName", first, "");
  PX_String(&child1, "ChildName", second, "");
  EXPECT_EQ(childs, 2);
  EXPECT_EQ(std::string(first), "Alpha");
  EXPECT_EQ(std::string(second), "Beta") << "without \" *\"";
  // Beta was opened last, so its window was the active one when the layout was stored.
  EXPECT_EQ(std::string(selected), "Beta");
  // The frame finds a strategy's editor by its plain name, case ignored.
  POSITION pos = beta->GetFirstViewPosition();
  EXPECT_EQ(frame_->FindStrategyView("beta"), beta->GetNextView(pos));
  EXPECT_EQ(frame_->FindStrategyView("Gamma"), nullptr);
  // Both tabs show the strategy image.
  EXPECT_NE(CXTPTabClientWnd::GetItemIcon(frame_->GetTabClient().GetItemFrame(0)), nullptr);
  // The first check rules out two null icons, which would also be equal.
  EXPECT_EQ(CXTPTabClientWnd::GetItemIcon(frame_->GetTabClient().GetItemFrame(0)),
            CXTPTabClientWnd::GetItemIcon(frame_->GetTabClient().GetItemFrame(1)));
  // The delivered schema: its tab size and colours.
  CXTPSyntaxEditSchema delivered;
  ASSERT_TRUE(delivered.LoadFromFile((runFolder_ / "Spot" / "Schemas" / "SyntaxEdit.ini").string().c_str()));
  EXPECT_EQ(delivered.GetTabSize(), 4);
  EXPECT_EQ(delivered.GetColor(xtpEditTokenComment), RGB(0, 128, 0));
  EXPECT_TRUE(delivered.IsKeyword("yield", 5));
  EXPECT_EQ(delivered.GetCompletionOpen(), ".");
  // A picture of a strategy window with its editor.
  EditorOf(beta).SetText("// 均线策略\r\nfunction Main_OnStart() {\r\n\tvar n = 5;\r\n\treturn \"ok\";\r\n}");
  frame_->MoveWindow(0, 0, 1024, 700);
  frame_->ShowWindow(SW_SHOW);
  frame_->UpdateWindow();
  // Pending paint messages are handled first, so that the picture shows the finished window.
  platform::test::PumpMessages();
  const auto pictures = runFolder_ / "screenshots" / "autostudio";
  std::filesystem::create_directories(pictures);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (pictures / "studio-strategy.png").string()));
  // The maximised window follows the frame's size: its right pane inside the frame.
  CRect frameRect, right;
  frame_->GetWindowRect(&frameRect);
  // Both rectangles are in screen coordinates, so their right edges can be compared directly.
  FrameOf(beta)->GetPaneManager().GetSide(xtpPaneDockRight)->GetWindowRect(&right);
  EXPECT_LE(right.right, frameRect.right);
  EXPECT_GT(right.Width(), 0);
}

TEST_F(StrategyDocumentTest, TheObjectPanePlacesNewObjectsAndNamesThemAheadOfTheLoadedOnes) {
  const std::string path = Strategy("Names", "<Object Name=\"Days\" Type=\"2\" InitValue=\"5\" DataType=\"1\"/>"
                                    "<Object Name=\"Px\" Type=\"11\" FilePath=\"Dsn\"/>", "x", "v8",
                                    "<UseData Option=\"1\" Reference=\"0\"/>");
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  CChildFrame* child = FrameOf(doc);
  autostudio::CScriptObjectPane& pane = child->GetObjectPane();
  // One input parameter, Days, has been loaded and counted, so the next one is named InputVar2. Px
  // counts in the same way for the databases and leads to DataBase2.
  EXPECT_EQ(pane.GetNamingCounter(autoshared::SPOT_OBJECT_INPUTVAR), 1);
  EXPECT_EQ(child->m_nOptionData, 0) << "the Option object stands for the switch";
  // The list starts as Main, Option, Days, Px. InputVar2 goes to the end, DataBase2 in front of
  // Days, the first input parameter, and Reference behind Main.
  ASSERT_NE(pane.AddObject(autoshared::SPOT_OBJECT_INPUTVAR, ""), nullptr);
  ASSERT_NE(pane.AddObject(autoshared::SPOT_OBJECT_DATABASE, ""), nullptr);
  child->m_nReferenceData = 1;
  ASSERT_NE(pane.AddSingleObject(autoshared::SPOT_OBJECT_REFERENCE), nullptr);
  std::vector<std::string> names;
  for (const auto& object : child->GetObjects()) names.push_back(std::string(object->GetName()));
  // New input parameters last; other kinds before the first of them; Reference right after Main.
  EXPECT_EQ(names, (std::vector<std::string>{"Main", "Reference", "Option", "DataBase2", "Days", "Px", "InputVar2"}));
  EXPECT_TRUE(pane.RemoveObjectOfKind(autoshared::SPOT_OBJECT_REFERENCE));
  // The first call has removed the only Reference object, so the second finds none and returns
  // false.
  EXPECT_FALSE(pane.RemoveObjectOfKind(autoshared::SPOT_OBJECT_REFERENCE));
  EXPECT_TRUE(doc->IsModified());
  // The factory returns null for kinds it has no object for, so callers have to test the result.
  EXPECT_EQ(autostudio::CreateSpotObject(5), nullptr);
  EXPECT_EQ(autostudio::CreateSpotObject(16), nullptr);
  std::unique_ptr<autostudio::CSpotObject> fx(autostudio::CreateSpotObject(15));
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->GetClassName(), "MarketDataFX");
  const std::string record(1024, '\0');
  // OnSelectItem gets a bare pointer without a length, so the buffer has to cover a whole record.
  EXPECT_EQ(fx->OnSelectItem(record.data()), 1) << "no window: no other object uses the symbol";
}

TEST_F(StrategyDocumentTest, AWindowTakesTheLayoutOfTheOneClosedLastAndAReopenedOneItsOwn) {
  Strategy("Alpha", "", "a");
  Strategy("Beta", "", "b");
  Strategy("Gamma", "", "c");
  CAutostudioDoc* alpha = Open(Folder() + "Spot/Alpha.qssx");
  ASSERT_NE(alpha, nullptr);
  CXTPDockingPaneManager& panes = FrameOf(alpha)->GetPaneManager();
  EXPECT_EQ(panes.GetTheme(), 9);
  EXPECT_EQ(panes.FindPane(132)->GetDirection(), xtpPaneDockLeft);
  // The pane starts on the left, as checked above. Moving it makes Alpha's layout differ from the
  // default, so that it can be recognised in Beta's window.
  panes.DockPane(panes.FindPane(132), xtpPaneDockRight);
  // SendMessage returns only after the window has closed and stored its layout. The reference
  // panes belonged to that window and must not be used from here on.
  FrameOf(alpha)->SendMessage(WM_CLOSE);
  ASSERT_TRUE(autostudio::GetLayoutStore()->IsLoading()) << "back to loading after the close";
  CAutostudioDoc* beta = Open(Folder() + "Spot/Beta.qssx");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(FrameOf(beta)->GetPaneManager().FindPane(132)->GetDirection(), xtpPaneDockRight) << "Alpha's layout";
  // Three windows at the main frame's close; the middle one with a layout of its own.
  CAutostudioDoc* gamma = Open(Folder() + "Spot/Gamma.qssx");
  // The windows are now Beta, Gamma and Alpha, stored as Child0, Child1 and Child2.
  ASSERT_NE(Open(Folder() + "Spot/Alpha.qssx"), nullptr);
  ASSERT_NE(gamma, nullptr);
  FrameOf(gamma)->GetPaneManager().DockPane(FrameOf(gamma)->GetPaneManager().FindPane(130), xtpPaneDockBottom);
  // Tab 1 is Gamma, the selection expected back as 1 after reopening.
  frame_->GetTabClient().SetCurSel(1);
  frame_->StoreLayout();
  // The layout of all three was stored just before; the windows now close so that they can be
  // opened again from it.
  template_->CloseAllDocuments(TRUE);
  CXTPPropExchangeXMLNode* store = autostudio::GetLayoutStore();
  store->SetLoading(TRUE);
  std::vector<int> order;
  const int selected = autostudio::ReopenFromLayout(store, Folder().c_str(), [&](int index, const CString& path) {
    CString file = path;
    // The path arrives with backslashes, while the tests open their files with forward slashes.
    file.Replace('\\', '/');
    CDocument* doc = Open(std::string(file));
    // Returning false reports that this strategy was not opened. Its index then stays out of
    // order, and no layout is applied to a null document.
    if (doc == nullptr) return false;
    order.push_back(index);
    // The layout is applied after opening, since the panes it arranges exist only with the
    // document's window.
    autostudio::ApplyChildLayout(doc, store, index);
    return true;
  });
  // The stored windows are opened from the last to the first, which turns the tabs into Alpha,
  // Gamma, Beta. Gamma in the middle keeps position 1 either way.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(selected, 1);
  std::vector<std::string> tabs;
  for (int i = 0; i < frame_->GetTabClient().GetItemCount(); ++i) tabs.push_back(TabCaption(i));
  EXPECT_EQ(tabs, (std::vector<std::string>{"Alpha", "Gamma", "Beta"}));
  auto* reopened = DYNAMIC_DOWNCAST(CChildFrame, frame_->GetTabClient().GetItemFrame(1));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetPaneManager().FindPane(130)->GetDirection(), xtpPaneDockBottom) << "Gamma's own Child1";
}

TEST_F(StrategyDocumentTest, TheQuestionBeforeClosingSavesOnYesAndKeepsTheWindowOnCancel) {
  const std::string path = Strategy("Ask", "", "a");
  CAutostudioDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->SaveModified()) << "nothing to ask";
  EXPECT_TRUE(Boxes::Shown().empty());
  // The caret stands at the start of the freshly opened text, so b goes before a and the script
  // becomes ba.
  EditorOf(doc).InsertText("b");
  // One answer is used up by each question. Cancel makes SaveModified return false, so the window
  // must stay; No returns true without writing, leaving a in the file; Yes writes ba and clears
  // the modified state.
  Boxes::Answers() = {IDCANCEL, IDNO, IDYES};
  EXPECT_FALSE(doc->SaveModified());
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_TRUE(doc->IsModified()) << "No leaves the file";
  EXPECT_EQ(std::string(autoshared::CBaseSpot::GetScriptCode(path.c_str())), "a");
  EXPECT_TRUE(doc->SaveModified());
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(std::string(autoshared::CBaseSpot::GetScriptCode(path.c_str())), "ba");
  // Four calls but three questions: the first call, made before the edit, had nothing to ask.
  ASSERT_EQ(Boxes::Shown().size(), 3u);
  EXPECT_EQ(Boxes::Shown()[0], "是否保存对 Ask 的修改?");
}

}  // namespace document_test
