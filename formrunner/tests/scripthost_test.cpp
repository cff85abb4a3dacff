// The script host: a screen object running the engine with a test object as a further item,
// their members as global names, handlers of their events, the event key, error lines in the
// script log, the site's answers, and the time limit taken from formrunner.ini.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/winkernel.h"
#include "script_test_support.h"

namespace scripthost_tests {

using script_test::LogLines;
using script_test::Long;
using script_test::Narrow;
using script_test::TestObject;

// Runs real script text through the script host and checks what reaches the objects and the log.
// Screen and TestItem answer the members that two class tables describe. The fixture starts an
// engine for a screen, adds the test item to it as "Test" and runs a script, whose calls to Note
// collect as text in the screen's notes. In the other direction, firing an event of the test item
// runs the handlers the scripts defined. Script errors arrive in the shared LogLines(), so a case
// clears that list before counting lines that follow earlier ones.
constexpr GUID Guid(BYTE last) { return {0x3F0C51A2, 0x6B7D, 0x4E19, {0x9A, 0x41, 0x27, 0x5C, 0x0E, 0x8B, 0xD3, last}}; }

// An event's id is its place in this list counted from 1, and i is the id of the entry it adds: 2
// is OnEven, 3 is OnOdd, 17 is OnOdd, which puts OnSize at 18. Changing the loop's bound moves
// OnSize and breaks the event key case, which fires ids 1 and 18.
std::vector<platform::AutomationEvent> ScreenEvents() {
  std::vector<platform::AutomationEvent> events{{"OnCreate", VT_EMPTY, {}}};
  for (int i = 2; i < 18; ++i) events.push_back({i % 2 ? "OnOdd" : "OnEven", VT_EMPTY, {}});
  events.push_back({"OnSize", VT_EMPTY, {VT_I4}});
  return events;
}

// The screen: String(text), Value, Note(any); 18 events, OnCreate first and OnSize 18th.
const platform::AutomationClass kScreenClass{"TestScreen",
                                             Guid(1),
                                             Guid(2),
                                             Guid(3),
                                             {{"String", platform::AutomationMember::kMethod, VT_BSTR, {VT_BSTR}},
                                              {"Value", platform::AutomationMember::kProperty, VT_I4, {}},
                                              {"Note", platform::AutomationMember::kMethod, VT_EMPTY, {VT_VARIANT}}},
                                             ScreenEvents()};
// The test object: two methods, a get/put property and three events (one returning a long,
// one a text).
const platform::AutomationClass kTestClass{
    "Test",
    Guid(0x11),
    Guid(0x12),
    Guid(0x13),
    {{"Take", platform::AutomationMember::kMethod, VT_BSTR, {VT_BOOL, VT_I4, VT_VARIANT}},
     {"Twice", platform::AutomationMember::kMethod, VT_I4, {VT_I4}},
     {"Value", platform::AutomationMember::kProperty, VT_I4, {}}},
    {{"OnTick", VT_EMPTY, {VT_I4}}, {"OnAsk", VT_I4, {VT_I4}}, {"OnName", VT_BSTR, {VT_BSTR}}}};

// Converts into a variant of its own, so the caller's value stays as it was. A value that does not
// convert gives its type number in angle brackets, such as "<9>" for type 9, and so still shows up
// in the notes.
std::string AsText(const VARIANT& v) {
  VARIANT t;
  VariantInit(&t);
  if (FAILED(VariantChangeType(&t, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return "<" + std::to_string(v.vt) + ">";
  std::string s = Narrow(t.bstrVal);
  VariantClear(&t);
  return s;
}

// A screen object whose member ids 1 to 3 follow the order of the member list in kScreenClass;
// reordering that list means renumbering the cases below.
class Screen final : public TestObject {
 public:
  Screen() : TestObject(kScreenClass) {
    // Set in the constructor's body because the base is built before this object's fields exist.
    // The lambda keeps this, so a copied or moved Screen would still answer with the first one's
    // fields.
    body_ = [this](DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) -> HRESULT {
      switch (id) {
        case 1:
          result->vt = VT_BSTR;
          // The prefix lets a script's result show whether this member ran or the engine's own
          // String function. The allocated string passes to the caller with the result.
          result->bstrVal = SysAllocString((u"screen:" + std::u16string(args[0].bstrVal)).c_str());
          return S_OK;
        case 2:
          // The new value of a property put is the last argument. The flag is tested as a bit
          // because dispatch flags can be combined.
          if (flags & DISPATCH_PROPERTYPUT) value = args.back().lVal;
          else *result = Long(value);
          return S_OK;
        case 3:
          notes.push_back(AsText(args[0]));
          // Called after the note is stored and while the script is still inside Note, so a
          // listener can act in the middle of a running handler.
          if (onNote) onNote(notes.back());
          return S_OK;
      }
      return DISP_E_MEMBERNOTFOUND;
    };
  }
  LONG value = 0;
  std::vector<std::string> notes;
  // Optional; the time limit case uses it to learn that the handler is about to enter its endless
  // loop.
  std::function<void(const std::string&)> onNote;
};

// The further item of the screens, built like Screen: ids 1 to 3 follow the member list of
// kTestClass.
class TestItem final : public TestObject {
 public:
  TestItem() : TestObject(kTestClass) {
    body_ = [this](DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) -> HRESULT {
      switch (id) {
        case 1: {
          // Reports the arguments as they arrive after coercion. The BOOL is read as a long, so a
          // script's 2 shows as "flag=2", and the third argument shows its type number, since a
          // VT_VARIANT parameter takes the value's own type.
          std::string s = "flag=" + std::to_string(args[0].lVal) + " n=" + std::to_string(args[1].lVal) +
                          " any=" + std::to_string(args[2].vt);
          // Widening char by char is enough here because the text is plain ASCII.
          std::u16string w(s.begin(), s.end());
          result->vt = VT_BSTR;
          result->bstrVal = SysAllocString(w.c_str());
          return S_OK;
        }
        case 2:
          *result = Long(args[0].lVal * 2);
          return S_OK;
        case 3:
          if (flags & DISPATCH_PROPERTYPUT) value = args.back().lVal;
          else *result = Long(value);
          return S_OK;
      }
      return DISP_E_MEMBERNOTFOUND;
    };
  }
  LONG value = 0;
};

// GoogleTest builds the fixture's members before SetUp and destroys them after TearDown, so the
// log window and the test item exist on both sides of CoInitialize and CoUninitialize. A failed
// assertion in SetUp keeps the case from running.
class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_TRUE(FormrunnerScriptRuntime().Ok());
  }
  // Screens are locals of the test bodies, so they and their engines have gone before COM is shut
  // down here.
  void TearDown() override { CoUninitialize(); }
  // A screen started with the test object as its second item, running the script.
  void Start(Screen& screen, const char16_t* script) {
    // The engine has to come first, since adding an item or running text without one answers
    // FALSE, and the item has to be there before the script that names it. The last check holds
    // for a script with an error too: the error goes to the log, not into the return value.
    ASSERT_TRUE(screen.InitFormrunner());
    ASSERT_TRUE(screen.AddNamedItem(u"Test", test.GetIDispatch(FALSE)));
    ASSERT_TRUE(screen.RunScriptText(script));
  }
  // Declared before the test item, so it is registered first and still receives lines while the
  // item is destroyed.
  script_test::LogWindow log;
  TestItem test;  // outlives the screens' engines
};

// Twice is found without its item's name because the screen has no such member. Value exists on
// both objects and the screen's wins: the bare put stores 3 there, Test.Value stores 9, and the
// last note reads "3,3,9". A bare String(12) gives "12!" and not "screen:12!", so the engine's
// built-in name goes before the screen's member.
TEST_F(ScriptHostTest, ItemsAndTheirMembersAreGlobalNames) {
  Screen screen;
  Start(screen,
        u"Note(Twice(4));\n"
        u"Note(Test.Twice(5));\n"
        u"Note(Screen.String('a'));\n"
        u"Note(String(12) + '!');\n"
        u"Value = 3;\n"
        u"Test.Value = 9;\n"
        u"Note(Value + ',' + Screen.Value + ',' + Test.Value);\n");
  EXPECT_EQ(screen.notes, (std::vector<std::string>{"8", "10", "screen:a", "12!", "3,3,9"}));
  EXPECT_EQ(screen.value, 3);
  EXPECT_EQ(test.value, 9);
  // The message is evaluated when the check fails, and then there is a first line to read.
  EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
  EXPECT_EQ(screen.LookupNamedItem("Test"), test.GetIDispatch(FALSE));
  EXPECT_EQ(screen.LookupNamedItem("Screen"), screen.GetIDispatch(FALSE));
}

TEST_F(ScriptHostTest, ArgumentsAreCoercedToTheDeclaredTypes) {
  Screen screen;
  Start(screen, u"");
  // Each row is an argument list for Test.Take and what should come of it. A want that starts with
  // "flag" is the member's answer; another text must appear in the single log line. The row with
  // 3.5 gives 4 whether halves go up or to the even number, so it does not settle the rule for
  // ties.
  struct Case {
    const char16_t* args;
    const char* want;  // the member's answer, or a text of the log line for a script error
  } cases[] = {
      {u"2, 1, 0", "flag=2 n=1 any=3"},         // a number for a BOOL keeps its value
      {u"true, 1, 0", "flag=1 n=1 any=3"},      // true is 1
      {u"false, 1, 0", "flag=0 n=1 any=3"},     //
      {u"1, '12', 0", "flag=1 n=12 any=3"},     // a text for a long
      {u"1, 3.5, 0", "flag=1 n=4 any=3"},       // a fraction for a long, rounded
      {u"1, 1, Test", "flag=1 n=1 any=9"},      // an item is a dispatch value
      {u"1, 1, 2.5", "flag=1 n=1 any=5"},       //
      {u"1, 1, null", "flag=1 n=1 any=1"},      //
      {u"1, 1, undefined", "flag=1 n=1 any=0"}, //
      {u"1, Test, 0", "Error:5022"},            // an object for a long
      {u"1, 1", "Take"},                        // a missing argument: the error names the member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args, c.args + std::char_traits<char16_t>::length(c.args)));
    // The rows share one engine and one log, so the results of the row before must go first.
    screen.notes.clear();
    LogLines().clear();
    // The first row becomes Note(Test.Take(2, 1, 0)); and when Take raises an error, Note is never
    // reached, which is why the notes stay empty for the error rows.
    std::u16string script = u"Note(Test.Take(" + std::u16string(c.args) + u"));";
    ASSERT_TRUE(screen.RunScriptText(script.c_str()));
    if (std::string(c.want).rfind("flag", 0) == 0) {
      EXPECT_EQ(screen.notes, std::vector<std::string>{c.want});
      EXPECT_TRUE(LogLines().empty());
    } else {
      EXPECT_TRUE(screen.notes.empty());
      ASSERT_EQ(LogLines().size(), 1u);
      EXPECT_NE(LogLines()[0].find(c.want), std::string::npos) << LogLines()[0];
    }
  }
}

// Handlers are written as Item::Event, which is not script syntax, so the host rewrites the text
// before the engine sees it. A function named Test_OnTick is an ordinary function and must not be
// called for the event.
TEST_F(ScriptHostTest, HandlersAreBoundByItemAndEventNameInAnyCase) {
  Screen screen, second;
  Start(screen,
        u"function Test::OnTick(n) { Note('tick' + n); }\n"
        u"function Test_OnTick(n) { Note('not bound'); }\n"
        u"function test::onask(n) { return n * 2; }\n"
        u"function Test::OnName(s) {\n"
        u"  return s + '!';\n"
        u"}\n");
  Start(second, u"function test::ontick(n) { Note('second' + n); }\n");
  // Both screens hold the same test object, so one firing runs a handler in each engine. The
  // second screen's handler is bound although its script spells the names in lower case.
  test.FireEvent(1, {Long(7)});
  EXPECT_EQ(screen.notes, std::vector<std::string>{"tick7"});
  EXPECT_EQ(second.notes, std::vector<std::string>{"second7"});
  VARIANT r;
  // Only the first screen handles OnAsk, and its answer 21 * 2 = 42 comes back in the long that
  // the event declares, undisturbed by the screen without a handler.
  test.FireEvent(2, {Long(21)}, &r);
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 42);
  test.FireEvent(3, {script_test::Text(u"hi")}, &r);
  ASSERT_EQ(r.vt, VT_BSTR);
  EXPECT_EQ(Narrow(r.bstrVal), "hi!");
  VariantClear(&r);
  // An error on a later line keeps its line after the handler syntax was rewritten.
  LogLines().clear();
  ASSERT_TRUE(screen.RunScriptText(u"function Test::OnTick(n) {\n  Note(n);\n}\nnoSuchName();\n"));
  ASSERT_EQ(LogLines().size(), 1u);
  // The low half of Scode is the Error number in hex: 0x139e is 5022.
  EXPECT_NE(LogLines()[0].find("\nSrc: noSuchName();\nLine:4 Error:5022 Scode:800a139e\n"), std::string::npos)
      << LogLines()[0];
}

TEST_F(ScriptHostTest, ASyntaxErrorIsLoggedWithItsLineAndTheScriptDoesNotRun) {
  Screen screen;
  Start(screen, u"Note('ran');\nvar a = 1;\nvar = 2;\n");
  EXPECT_TRUE(screen.notes.empty());
  ASSERT_EQ(LogLines().size(), 1u);
  const std::string& line = LogLines()[0];
  EXPECT_NE(line.find("\nSrc: var = 2;\nLine:3 Error:1002 Scode:800a03ea\n"), std::string::npos) << line;
  EXPECT_GT(line.find("\nSrc: "), 0u) << "the description comes first";
}

TEST_F(ScriptHostTest, ARunTimeErrorInAHandlerIsLoggedAndTheNextEventDelivered) {
  Screen screen;
  Start(screen,
        u"function Test::OnTick(n) {\n"
        u"  if (n == 1) missing();\n"
        u"  Note('tick' + n);\n"
        u"}\n");
  test.FireEvent(1, {Long(1)});
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("missing"), std::string::npos);
  EXPECT_NE(LogLines()[0].find("Line:2 Error:5022 Scode:800a139e"), std::string::npos) << LogLines()[0];
  test.FireEvent(1, {Long(2)});
  EXPECT_EQ(screen.notes, std::vector<std::string>{"tick2"});
}

// The character at place id, counted from 1, decides: '1' raises the event and '0' holds it back.
// Id 0, an id past the key's end, an empty key and a null key all answer FALSE.
TEST_F(ScriptHostTest, TheEventKeyDecidesWhichScreenEventsAreRaised) {
  struct Case {
    const char* key;
    DISPID id;
    BOOL raised;
  } cases[] = {{"1", 1, TRUE},     {"1", 18, FALSE},  {"", 1, FALSE},   {nullptr, 1, FALSE},
               {"01", 2, TRUE},    {"01", 1, FALSE},  {"11", 0, FALSE}, {"000000000000000001", 18, TRUE},
               {"00000000000000000", 18, FALSE}, {"1111111111111111110", 18, TRUE}};
  for (const Case& c : cases)
    EXPECT_EQ(EventKeyAllows(c.key, c.id), c.raised) << (c.key ? c.key : "(null)") << " " << c.id;

  Screen screen;
  Start(screen, u"function Screen::OnCreate() { Note('create'); }\nfunction Screen::OnSize(n) { Note('size' + n); }\n");
  screen.SetEventKey("1");
  EXPECT_EQ(screen.FireKeyedEvent(1, {}), S_OK);
  // S_FALSE tells the caller that the key held the event back; the handler has not run. Setting
  // another key replaces the whole key, so OnCreate is held back further down.
  EXPECT_EQ(screen.FireKeyedEvent(18, {Long(5)}), S_FALSE);
  screen.SetEventKey("000000000000000001");
  EXPECT_EQ(screen.FireKeyedEvent(1, {}), S_FALSE);
  EXPECT_EQ(screen.FireKeyedEvent(18, {Long(6)}), S_OK);
  EXPECT_EQ(screen.notes, (std::vector<std::string>{"create", "size6"}));
  // An event not raised that returns a value answers its neutral result.
  test.SetEventKey("1");
  VARIANT r;
  // The key "1" covers id 1 alone, so OnName is not raised, yet the result is still filled by the
  // event's return type: an empty string here, and 0 for the long of OnAsk below.
  EXPECT_EQ(test.FireKeyedEvent(3, {script_test::Text(u"x")}, &r), S_FALSE);
  ASSERT_EQ(r.vt, VT_BSTR);
  EXPECT_EQ(SysStringLen(r.bstrVal), 0u);
  VariantClear(&r);
  EXPECT_EQ(test.FireKeyedEvent(2, {Long(1)}, &r), S_FALSE);
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 0);
}

// The interfaces are asked of the screen's own dispatch pointer. Each one obtained, and each
// object or type information handed out, is a reference that the case releases.
TEST_F(ScriptHostTest, TheSiteAnswersForTheScreenAndTheItems) {
  Screen screen;
  Start(screen, u"");
  IActiveScriptSite* site = nullptr;
  ASSERT_EQ(screen.GetIDispatch(FALSE)->QueryInterface(IID_IActiveScriptSite, reinterpret_cast<void**>(&site)), S_OK);
  LCID lcid = 0;
  EXPECT_EQ(site->GetLCID(&lcid), S_OK);
  EXPECT_EQ(lcid, 9u);

  const DWORD both = SCRIPTINFO_IUNKNOWN | SCRIPTINFO_ITYPEINFO;
  // Copies the GUID out before releasing the attributes, since they belong to the type information
  // and may not be read afterwards.
  auto guidOf = [](ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    GUID g = attr->guid;
    info->ReleaseTypeAttr(attr);
    return g;
  };
  IUnknown* unknown = nullptr;
  ITypeInfo* info = nullptr;
  // "Screen" in any case is this object, described by its class.
  ASSERT_EQ(site->GetItemInfo(u"screen", both, &unknown, &info), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(screen.GetIDispatch(FALSE)));
  EXPECT_EQ(guidOf(info), kScreenClass.clsid);
  unknown->Release();
  info->Release();
  // A further item: the entered object and its class information.
  ASSERT_EQ(site->GetItemInfo(u"Test", both, &unknown, &info), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(test.GetIDispatch(FALSE)));
  EXPECT_EQ(guidOf(info), kTestClass.clsid);
  unknown->Release();
  info->Release();
  // Starts from a pointer that is not null, so the check below proves that the failed call cleared
  // it.
  unknown = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(site->GetItemInfo(u"Nothing", SCRIPTINFO_IUNKNOWN, &unknown, nullptr), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(unknown, nullptr);
  // Asking for a kind of answer without a place to put it is refused, even though the item exists.
  EXPECT_EQ(site->GetItemInfo(u"Test", SCRIPTINFO_ITYPEINFO, &unknown, nullptr), E_INVALIDARG);
  EXPECT_EQ(site->GetItemInfo(u"Test", SCRIPTINFO_IUNKNOWN, nullptr, nullptr), E_INVALIDARG);
  LogLines().clear();
  // Written straight into the map because AddNamedItem refuses a null object; this is how an entry
  // without an object comes about here.
  screen.m_mapNamedItems.SetAt("Ghost", nullptr);
  EXPECT_EQ(site->GetItemInfo(u"Ghost", SCRIPTINFO_IUNKNOWN, &unknown, nullptr), E_FAIL);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"No IUnknown for item!\n"});
  site->Release();

  // No main window: the site window has none to give.
  IActiveScriptSiteWindow* window = nullptr;
  ASSERT_EQ(screen.GetIDispatch(FALSE)->QueryInterface(IID_IActiveScriptSiteWindow, reinterpret_cast<void**>(&window)),
            S_OK);
  HWND hwnd = reinterpret_cast<HWND>(1);
  EXPECT_EQ(window->GetWindow(&hwnd), E_FAIL);
  EXPECT_EQ(hwnd, nullptr);
  EXPECT_EQ(window->EnableModeless(TRUE), S_OK);
  window->Release();

  // Class information from formrunner's type library.
  IProvideMultipleClassInfo* classInfo = nullptr;
  ASSERT_EQ(screen.GetIDispatch(FALSE)->QueryInterface(IID_IProvideMultipleClassInfo,
                                                       reinterpret_cast<void**>(&classInfo)),
            S_OK);
  GUID g;
  EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &g), S_OK);
  EXPECT_EQ(g, kScreenClass.eventIid);
  // The kind 2 is refused, and the GUID left by the call before is cleared instead of being kept
  // as if it were the answer.
  EXPECT_EQ(classInfo->GetGUID(2, &g), E_INVALIDARG);
  EXPECT_EQ(g, GUID_NULL);
  ULONG count = 0;
  EXPECT_EQ(classInfo->GetMultiTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ASSERT_EQ(classInfo->GetInfoOfIndex(0, MULTICLASSINFO_GETTYPEINFO, &info, nullptr, nullptr, nullptr, nullptr), S_OK);
  // The indexed information describes the dispatch interface, while GetClassInfo below describes
  // the class itself.
  EXPECT_EQ(guidOf(info), kScreenClass.dispatchIid);
  info->Release();
  EXPECT_EQ(classInfo->GetInfoOfIndex(1, MULTICLASSINFO_GETTYPEINFO, &info, nullptr, nullptr, nullptr, nullptr),
            E_INVALIDARG);
  ASSERT_EQ(classInfo->GetClassInfo(&info), S_OK);
  EXPECT_EQ(guidOf(info), kScreenClass.clsid);
  info->Release();
  classInfo->Release();
}

// The calls refused for want of an engine return FALSE and log nothing, as the empty log at the
// end shows.
TEST_F(ScriptHostTest, WithoutAnEngineNothingRunsAndAStartReplacesTheLast) {
  Screen screen;
  EXPECT_FALSE(screen.AddNamedItem(u"Test", test.GetIDispatch(FALSE)));
  EXPECT_FALSE(screen.RunScriptText(u"Note(1);"));
  ASSERT_TRUE(screen.InitFormrunner());
  EXPECT_FALSE(screen.AddNamedItem(u"Test", nullptr));
  ASSERT_TRUE(screen.RunScriptText(u"var kept = 1; Note('first');"));
  // A second start drops the first engine with its globals.
  ASSERT_TRUE(screen.InitFormrunner());
  // The name kept is gone with the first engine, so typeof gives "undefined". Note still works
  // without adding an item, since starting an engine makes the screen's own members known.
  ASSERT_TRUE(screen.RunScriptText(u"Note(typeof kept);"));
  screen.ReleaseScriptEngine();
  EXPECT_EQ(screen.GetScriptEngine(), nullptr);
  EXPECT_FALSE(screen.RunScriptText(u"Note(2);"));
  EXPECT_EQ(screen.notes, (std::vector<std::string>{"first", "undefined"}));
  EXPECT_TRUE(LogLines().empty());
}

// A folder of the test's own holding a formrunner.ini, current while it lives.
class IniFolder {
 public:
  // The current folder belongs to the whole process, so other code that opens relative paths is
  // affected while this object lives. The process id keeps test programs running side by side
  // apart.
  explicit IniFolder(const std::string& contents) {
    char* cwd = getcwd(nullptr, 0);
    previous_ = cwd;
    free(cwd);
    folder_ = previous_ + "/limits_" + std::to_string(getpid());
    mkdir(folder_.c_str(), 0700);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(folder_ + "/formrunner.ini", std::ios::binary) << contents;
    EXPECT_EQ(chdir(folder_.c_str()), 0);
  }
  ~IniFolder() {
    // Goes back first, then empties the folder, because rmdir removes empty folders only.
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::remove((folder_ + "/formrunner.ini").c_str());
    rmdir(folder_.c_str());
  }

 private:
  std::string previous_, folder_;
};

TEST_F(ScriptHostTest, TheTimeLimitOfFormrunnerIniStopsAHandlerAndOtherScreensGoOn) {
  // The time limit is measured on this clock, so the case decides how much time passes and does
  // not depend on the machine's speed.
  platform::ManualClock clock;
  // A manual-reset event that starts unset: once the note has set it, it stays set, even if the
  // waiting thread arrives late.
  HANDLE looping = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::promise<void> stopped;
  std::future<void> stoppedSeen = stopped.get_future();
  const int64_t start = clock.MonotonicNanos();
  Screen screen, other;
  screen.onNote = [&](const std::string& note) {
    if (note == "looping") SetEvent(looping);
  };
  {
    // The folder goes at the end of this block, before any event is fired, so the limit of 200 ms
    // has to be taken while the screen starts. The other screen starts outside it.
    IniFolder folder("[Config]\r\nScriptTimeLimit=200\r\n");
    Start(screen,
          u"function Test::OnTick(n) {\n"
          u"  if (n == 1) { Note('looping'); for (;;) {} }\n"
          u"  Note('a' + n);\n"
          u"}\n");
  }
  Start(other, u"function Test::OnTick(n) { Note('b' + n); }\n");
  // FireEvent blocks this thread while the handler loops, so another thread has to move the clock.
  // It waits for the note first, so that the 250 ms pass while the handler runs.
  std::thread advance([&] {
    WaitForSingleObject(looping, INFINITE);
    clock.AdvanceMs(250);
    // Past the default limit too, so that a limit not taken from the file fails the test
    // instead of hanging it.
    if (stoppedSeen.wait_for(std::chrono::seconds(5)) != std::future_status::ready) clock.AdvanceMs(10000);
  });
  test.FireEvent(1, {Long(1)});
  // Must come before the join: without it the thread would wait out its 5 seconds and move the
  // clock a further 10000 ms, and the check for exactly 250 ms would fail.
  stopped.set_value();
  advance.join();
  CloseHandle(looping);
  ASSERT_EQ(LogLines().size(), 1u);
  // 80004004 is E_ABORT: the script was stopped from outside, so there is no script error number
  // and Error is 0.
  EXPECT_NE(LogLines()[0].find("Line:2 Error:0 Scode:80004004"), std::string::npos) << LogLines()[0];
  EXPECT_EQ(clock.MonotonicNanos() - start, 250000000LL) << "stopped by the file's 200 ms";
  // That screen gets no more events; the other screen's engine still does.
  test.FireEvent(1, {Long(2)});
  EXPECT_EQ(screen.notes, std::vector<std::string>{"looping"});
  // "b1" shows that the event whose first handler was stopped still went on to the second screen.
  EXPECT_EQ(other.notes, (std::vector<std::string>{"b1", "b2"}));
}

// The heap limit is the process's, taken from the file at the runtime's first use: a child.
TEST(ScriptHostHeapLimit, TheFirstUseTakesTheHeapLimitOfFormrunnerIniWithinItsBounds) {
  // The threadsafe style starts the test program anew for the child, so the runtime has not yet
  // been used there and takes its heap limit from this file.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The file asks for 10 MB, less than the minimum, so the child must print "heap 64". It exits
  // with 0 only when the value equals kScriptHeapLimitMinMb.
  EXPECT_EXIT(
      {
        IniFolder folder("[Config]\r\nScriptHeapLimit=10\r\n");
        int mb = FormrunnerScriptRuntime().HeapLimitMb();
        std::fprintf(stderr, "heap %d\n", mb);
        std::exit(mb == platform::kScriptHeapLimitMinMb ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "heap 64");
}

}  // namespace scripthost_tests
