// Start-up: the command line, the resource libraries, the strategy name check, and the
// program itself: one instance, a missing language library, and the window it registers.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/settings.h"
#include "app/studioapp.h"
#include "platform/winprocess.h"
#include "support.h"
#include "toolkitpro/xtppropexchange.h"

namespace startup_test {

using studio_test::StudioTest;
using studio_test::WriteBytes;

// With Independent 0 the line must begin with RunTivSportMaker in exactly that case. Text after
// the switch is ignored, but the shorter RunTivSport does not pass. With Independent 1 the same
// six lines are accepted, the empty one included.
TEST(StartUp, TheCommandLineWithAndWithoutIndependent) {
  struct Case {
    const char* line;
    bool dependent;    // Independent 0
    bool independent;  // Independent 1
  };
  const Case cases[] = {
      {"RunTivSportMaker", true, true},
      {"RunTivSportMaker other text", true, true},
      {"RunTivSport", false, true},
      {"runtivsportmaker", false, true},
      {"Another", false, true},
      {"", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autostudio::AcceptsCommandLine(c.line, 0), c.dependent) << c.line;
    EXPECT_EQ(autostudio::AcceptsCommandLine(c.line, 1), c.independent) << c.line;
  }
  // A null command line counts as one without the switch and is refused, just like the empty
  // string in the table.
  EXPECT_FALSE(autostudio::AcceptsCommandLine(nullptr, 0));
}

TEST(StartUp, ResourceLibrariesOfTheDeliveredLanguageOnly) {
  // The folder part of the component name is kept and its last part is exchanged for the library's
  // file name: Spot\TivSpotToolkit under /p/ gives /p/Spot\studiokitres.dll. A language without a
  // library gives an empty path instead of a path to a file that is not delivered.
  EXPECT_EQ(autostudio::ResourceLibraryPath("/p/", "QVMaker", "ChsRC"), "/p/studiores.dll");
  EXPECT_EQ(autostudio::ResourceLibraryPath("/p/", "Spot\\TivSpotToolkit", "ChsRC"), "/p/Spot\\studiokitres.dll");
  EXPECT_EQ(autostudio::ResourceLibraryPath("/p/", "QVMaker", "EngRC"), "");
  EXPECT_EQ(autostudio::ResourceLibraryPath("/p/", "QVMaker", ""), "");
}

TEST(StartUp, StrategyNamesWithoutPathCharacters) {
  for (const char* bad : {"a\\b", "a/b", "c:", "*", "?", "\"x\"", "<", ">", "a|b"})
    EXPECT_FALSE(autostudio::IsValidStrategyName(bad)) << bad;
  // The check concerns characters alone, so the empty name passes here; the strategy pane handles
  // an empty label by itself, reopening it without a message.
  for (const char* good : {"", "均线 策略", "a.b-c_d"}) EXPECT_TRUE(autostudio::IsValidStrategyName(good)) << good;
}

TEST_F(StudioTest, TheStoredPlacementAndFirstStart) {
  // Without a layout First reads as 1: maximised.
  CXTPPropExchangeXMLNode empty(TRUE, nullptr, "Config");
  WINDOWPLACEMENT placement{};
  EXPECT_TRUE(autostudio::ReadMainPlacement(&empty, placement));
  // A stored placement with First 0, written and read back through the file.
  CXTPPropExchangeXMLNode store(FALSE, nullptr, "Config");
  {
    // The store was made with FALSE, which is writing mode, so the PX_ calls in this block put the
    // values into the section. With TRUE the same calls would read them.
    CXTPPropExchangeSection section(store.GetSection("MainFrame_WINDOWPLACEMENT"));
    // Values and keys are paired by position: 610 and 420, the last two, go under Right and
    // Bottom.
    int values[] = {0, 44, 0, 1, -1, -1, -8, -8, 10, 20, 610, 420};
    const char* keys[] = {"First", "Length", "Flags", "ShowCmd", "MinPositionX", "MinPositionY",
                          "MaxPositionX", "MaxPositionY", "Left", "Top", "Right", "Bottom"};
    for (int i = 0; i < 12; ++i) PX_Int(&section, keys[i], values[i], 0);
  }
  ASSERT_TRUE(store.SaveToFile(Path("Spot/autostudio.layout").string().c_str()));
  // A second store is filled from the file, so the checks below cannot be met by values still held
  // in the first one.
  CXTPPropExchangeXMLNode loaded(TRUE, nullptr, "Config");
  ASSERT_TRUE(loaded.LoadFromFile(Path("Spot/autostudio.layout").string().c_str()));
  EXPECT_FALSE(autostudio::ReadMainPlacement(&loaded, placement));
  EXPECT_EQ(placement.showCmd, 1u);
  EXPECT_EQ(placement.rcNormalPosition.left, 10);
  // Bottom comes back as the stored edge, 420. Were it taken for a height below Top 20, it would
  // be 440.
  EXPECT_EQ(placement.rcNormalPosition.bottom, 420);
  EXPECT_EQ(placement.ptMaxPosition.x, -8);
}

// The program, run in the scratch folder as its current folder.
class StudioProgram : public StudioTest {
 protected:
  // Writes the three files the program reads from its current folder, so it must run before Start.
  // The editor class names the window a later start looks for, and callers put the process id in
  // it to keep test runs apart. ParentClass stays empty: no terminal window is named.
  void Settings(const std::string& editorClass, int independent, const char* language = "CHINA") {
    WriteBytes(Path("autoengine.ini"),
               "[Config]\r\nScriptEditor=" + editorClass + "\r\nIndependent=" + std::to_string(independent) + "\r\n");
    WriteBytes(Path("TivLib.ini"), std::string("[CUSTOM]\r\nLANGUAGE=") + language + "\r\n");
    WriteBytes(Path("autostudio.ipc"), "[IPC]\r\nParentClass=\r\n");
  }
  // Starts the program with the test's own current folder, as no other folder is passed. The
  // caller owns the process handle in the result and closes it; the thread handle is closed here.
  PROCESS_INFORMATION Start(const char* argument) {
    std::string command = "\"" + std::string(AUTOSTUDIO_PROGRAM) + "\" " + argument;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcess may write into the command line it is given, so it gets the string's own
    // buffer and not a literal.
    EXPECT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::CloseHandle(pi.hThread);
    return pi;
  }
  // Waits at most 20 seconds. False means the process is still running; it is not stopped here.
  static bool Ended(HANDLE process) { return ::WaitForSingleObject(process, 20000) == WAIT_OBJECT_0; }
  // A top-level window of the process and its title.
  static HWND WindowOf(DWORD pid, std::string* texts) {
    // The callback captures nothing, as a plain Windows callback must, so the process id goes in
    // and the window comes out through this struct, passed as the LPARAM.
    struct Search {
      DWORD pid;
      HWND found;
    } search{pid, nullptr};
    // The process needs time to make its window, so the search repeats up to 2000 times with a 10
    // ms pause, about 20 seconds. If none appears the result is null and the texts are left
    // untouched.
    for (int i = 0; i < 2000 && search.found == nullptr; ++i) {
      ::EnumWindows(
          [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hWnd, &owner);
            // TRUE goes on to the next window; FALSE, once a window of the process is found, ends
            // the enumeration.
            if (owner != s->pid) return TRUE;
            s->found = hWnd;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&search));
      if (search.found == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (search.found != nullptr && texts != nullptr) {
      char text[512] = {};
      ::GetWindowTextA(search.found, text, sizeof text);
      *texts = text;
    }
    return search.found;
  }
};

TEST_F(StudioProgram, WithoutTheSwitchOrWithoutItsLanguageLibraryItEnds) {
  Settings("StudioTestNoSwitch" + std::to_string(getpid()), 0);
  PROCESS_INFORMATION refused = Start("Other");
  EXPECT_TRUE(Ended(refused.hProcess)) << "no switch, not independent: it ends";
  ::CloseHandle(refused.hProcess);

  // Independent 1 and the right switch rule out the command line as a reason to end, which leaves
  // the language as the only difference from a start that works.
  Settings("StudioTestEnglish" + std::to_string(getpid()), 1, "ENGLISH");
  PROCESS_INFORMATION english = Start("RunTivSportMaker");
  // Its box, and no editor window; the box's OK ends it.
  std::string texts;
  HWND box = WindowOf(english.dwProcessId, &texts);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(texts, "TivSpot Studio") << "the box carries the program's name";
  // Looked up while the box is still open: the program has not gone on to make its editor window.
  EXPECT_EQ(::FindWindowA(("StudioTestEnglish" + std::to_string(getpid())).c_str(), nullptr), nullptr);
  ::PostMessage(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(Ended(english.hProcess));
  ::CloseHandle(english.hProcess);
}

TEST_F(StudioProgram, ASecondStartRestoresTheMinimisedFirstBringsItForwardAndEnds) {
  const std::string cls = "StudioTestOne" + std::to_string(getpid());
  Settings(cls, 1);
  PROCESS_INFORMATION first = Start("");
  HWND window = nullptr;
  // The search is by class name and not by process, because the class from the settings is what a
  // second start has to find too.
  for (int i = 0; i < 2000 && window == nullptr; ++i) {
    window = ::FindWindowA(cls.c_str(), nullptr);
    if (window == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(window, nullptr) << "independent: it starts without the switch";
  char title[256] = {};
  ::GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "TivSpot Studio");
  ::ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(window));
  // Same settings file, so the second looks for the same class. With Independent 1 its switch
  // makes no difference; the window already there is what makes it end.
  PROCESS_INFORMATION second = Start("RunTivSportMaker");
  EXPECT_TRUE(Ended(second.hProcess)) << "the second ends";
  ::CloseHandle(second.hProcess);
  // The second process has ended by now, so whatever it did to the first window is done and no
  // further wait is needed.
  EXPECT_FALSE(::IsIconic(window)) << "the first is restored";
  // FindWindowEx goes on from the window given, so this finds another top-level window of the
  // class after the first one, not the first itself.
  EXPECT_EQ(::FindWindowExA(nullptr, window, cls.c_str(), nullptr), nullptr) << "one studio";
  ::PostMessage(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(Ended(first.hProcess));
  ::CloseHandle(first.hProcess);
}

}  // namespace startup_test

namespace startup_test {

TEST_F(StudioTest, StrategiesReopenFromTheHighestChildDownAndTheNamedOneIsSelected) {
  struct Case {
    const char* what;
    const char* selected;
    std::vector<std::string> failing;  // names that do not open
    std::vector<std::string> order;
    int index;
  };
  const Case cases[] = {
      {"SelChild names one, case ignored", "beta", {}, {"Gamma", "Beta", "Alpha"}, 1},
      {"SelChild names none", "Other", {}, {"Gamma", "Beta", "Alpha"}, -1},
      {"the named one cannot be opened: skipped", "Beta", {"Beta"}, {"Gamma", "Alpha"}, -1},
  };
  for (const Case& c : cases) {
    CXTPPropExchangeXMLNode store(FALSE, nullptr, "Config");
    {
      CXTPPropExchangeSection open(store.GetSection("OpenChilds"));
      int childs = 4;
      CString selected = c.selected;
      PX_Int(&open, "Childs", childs, 0);
      PX_String(&open, "SelChild", selected, "");
      // Four children are counted but the last has an empty name. It is passed over without a call
      // to the opener, so the expected orders hold three names at most.
      const char* names[] = {"Alpha", "Beta", "Gamma", ""};  // Child3 has no name
      for (int i = 0; i < 4; ++i) {
        CString section;
        section.Format("Child%d", i);
        CXTPPropExchangeSection child(open->GetSection(section));
        CString name = names[i];
        PX_String(&child, "ChildName", name, "");
      }
    }
    // The same store, still in memory, is switched from writing to reading; otherwise the PX_
    // calls made while reopening would write into it.
    store.SetLoading(TRUE);
    std::vector<std::string> order;
    const int index = autostudio::ReopenFromLayout(&store, "/p/", [&](int, const CString& path) {
      const std::string text(path);
      // The folder part is 8 characters and the extension 5: "/p/Spot\Beta.qssx" has 17, so 4 are
      // taken from position 8, "Beta".
      const std::string name = text.substr(8, text.size() - 8 - 5);  // "/p/Spot\" ... ".qssx"
      for (const std::string& f : c.failing)
        if (f == name) return false;
      // A name is noted only after the opener has accepted it, so the order lists what was opened,
      // not what was tried.
      order.push_back(name);
      return true;
    });
    EXPECT_EQ(order, c.order) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
  }
  // A count past the Child sections the store holds: those held are opened, and no more is
  // looked for.
  for (const char* count : {"2000000000", "3"}) {
    // Two children are held. The count 3 is one too many; 2000000000 would keep a loop over the
    // bare count busy for very long.
    CXTPPropExchangeXMLNode damaged(TRUE, nullptr, "Config");
    ASSERT_TRUE(damaged.LoadFromString((std::string("<Config><Section Name=\"OpenChilds\"><Key Name=\"Childs\" Value=\"") +
                                        count +
                                        "\"/><Key Name=\"SelChild\" Value=\"Beta\"/>"
                                        "<Section Name=\"Child0\"><Key Name=\"ChildName\" Value=\"Alpha\"/></Section>"
                                        "<Section Name=\"Child1\"><Key Name=\"ChildName\" Value=\"Beta\"/></Section>"
                                        "</Section></Config>").c_str()));
    std::vector<std::string> order;
    const int index = autostudio::ReopenFromLayout(&damaged, "/p/", [&](int, const CString& path) {
      order.emplace_back(path);
      return true;
    });
    EXPECT_EQ(order, (std::vector<std::string>{"/p/Spot\\Beta.qssx", "/p/Spot\\Alpha.qssx"})) << count;
    // The index is the number of the Child section, not the place in the order of opening: Beta is
    // opened first, place 0, but stands in Child1, so the result is 1.
    EXPECT_EQ(index, 1) << count;
  }
  // Without a layout nothing is opened.
  CXTPPropExchangeXMLNode empty(TRUE, nullptr, "Config");
  int calls = 0;
  // The opener would accept whatever it is offered, so -1 here comes from the missing layout and
  // not from a failed opening.
  EXPECT_EQ(autostudio::ReopenFromLayout(&empty, "/p/", [&](int, const CString&) { return ++calls > 0; }), -1);
  EXPECT_EQ(calls, 0);
}

}  // namespace startup_test
