// Each window-message number is written in one file of the code. Between libraries that
// file is basekit/basekit/window_messages.h, which may give one number several names (their
// receivers tell the messages apart); a library's own message stays in its own file unless
// another file has its number.
//
// What counts as a message definition, on one line of a .h, .inc or .cpp file outside the
// platform layer, the outside libraries, the benchmarks and every tests or fuzz folder:
// - "#define NAME VALUE", with NAME starting WM_ or kMsg;
// - "NAME = VALUE" ended by ',', ';', '}' or the line's end, with such a NAME: constexpr and
//   const constants and enum members, several on one line;
// - "ON_MESSAGE(VALUE," or "ON_THREAD_MESSAGE(VALUE,": a number written in a message map.
// VALUE is a decimal or hexadecimal literal, optionally in brackets, or WM_USER + n or
// WM_APP + n, and counts as the number it makes; 0 (a registered message before it is
// registered) is none. A name given by another name (#define A B) writes no number. Text
// after // is not read, except a "kept in" line of basekit's header: "// kept in PATH:
// NAME NUMBER" allows that one definition of a library that cannot include the header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char kSharedHeader[] = "basekit/basekit/window_messages.h";

struct Definition {
  std::string name;
  long number;
  std::string file;
  int line;
};

// The kept-in lines' (file, name, number).
using KeptSet = std::set<std::tuple<std::string, std::string, long>>;

long ValueOf(const std::string& text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s += c;
  long base = 0;
  if (s.rfind("WM_USER+", 0) == 0) {
    base = 0x0400;
    s = s.substr(8);
  } else if (s.rfind("WM_APP+", 0) == 0) {
    base = 0x8000;
    s = s.substr(7);
  }
  return base + std::stol(s, nullptr, 0);
}

#define VALUE_RE R"(((?:WM_USER|WM_APP)\s*\+\s*(?:0x[0-9A-Fa-f]+|\d+)|0x[0-9A-Fa-f]+|\d+))"
#define NAME_RE R"(((?:WM_|kMsg)\w+))"

// The definitions of one line.
std::vector<std::pair<std::string, long>> DefinitionsOfLine(const std::string& line) {
  static const std::regex define(R"(^\s*#\s*define\s+)" NAME_RE R"(\s+\(?\s*)" VALUE_RE R"(\s*\)?\s*$)");
  static const std::regex assign(R"((?:^|[^\w=!<>.:])\s*)" NAME_RE R"(\s*=\s*\(?\s*)" VALUE_RE R"(\s*\)?\s*(?:[,;}]|$))");
  static const std::regex map(R"(ON_(?:THREAD_)?MESSAGE\s*\(\s*)" VALUE_RE R"(\s*,)");
  std::vector<std::pair<std::string, long>> out;
  const std::string code = line.substr(0, line.find("//"));
  if (code.find("WM_") == std::string::npos && code.find("kMsg") == std::string::npos &&
      code.find("MESSAGE") == std::string::npos)
    return out;
  std::smatch m;
  if (std::regex_match(code, m, define)) {
    out.emplace_back(m[1], ValueOf(m[2]));
  } else {
    for (std::sregex_iterator it(code.begin(), code.end(), assign), end; it != end; ++it)
      out.emplace_back((*it)[1], ValueOf((*it)[2]));
  }
  for (std::sregex_iterator it(code.begin(), code.end(), map), end; it != end; ++it)
    out.emplace_back("ON_MESSAGE", ValueOf((*it)[1]));
  std::erase_if(out, [](const auto& d) { return d.second == 0; });
  return out;
}

std::vector<Definition> DefinitionsOfText(const std::string& text, const std::string& file) {
  std::vector<Definition> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n)
    for (auto& [name, number] : DefinitionsOfLine(line)) out.push_back({name, number, file, n});
  return out;
}

KeptSet KeptLines(const std::string& text) {
  static const std::regex kept(R"(^\s*//\s*kept in\s+(\S+):\s+(\w+)\s+(\d+)\b)");
  KeptSet out;
  std::istringstream in(text);
  std::string line;
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, kept)) out.emplace(m[1], m[2], std::stol(m[3]));
  return out;
}

// One text per number written in more than one file, naming each place.
std::vector<std::string> Duplicates(const std::vector<Definition>& defs, const KeptSet& kept) {
  std::map<long, std::vector<const Definition*>> byNumber;
  for (const Definition& d : defs)
    if (!kept.count({d.file, d.name, d.number})) byNumber[d.number].push_back(&d);
  std::vector<std::string> out;
  for (const auto& [number, list] : byNumber) {
    std::set<std::string> files;
    for (const Definition* d : list) files.insert(d->file);
    if (files.size() < 2) continue;
    std::string text = std::to_string(number) + ":";
    for (const Definition* d : list) text += " " + d->name + " (" + d->file + ":" + std::to_string(d->line) + ")";
    out.push_back(text);
  }
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The code's files, relative to the tree's root.
std::vector<std::string> CodeFiles(const fs::path& root) {
  static const std::set<std::string> skippedTop = {"platform", "outside", "bench", "tests", "build", "install",
                                                   "resources", "scripts", "screenshots", "cmake", "test", "run"};
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      const bool top = std::distance(rel.begin(), rel.end()) == 1;
      if (name[0] == '.' || name == "tests" || name == "fuzz" || (top && skippedTop.count(name)) ||
          (top && name.rfind("build", 0) == 0))
        it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (ext == ".h" || ext == ".inc" || ext == ".cpp") out.push_back(rel.generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MessageNumbers, RecognisesEachFormOfDefinition) {
  struct Case {
    const char* line;
    std::vector<std::pair<std::string, long>> found;
  };
  const Case cases[] = {
      {"#define WM_TIV_SEND_ORDER 2032   // wParam kind", {{"WM_TIV_SEND_ORDER", 2032}}},
      {"#define WM_UG_CELLTYPE_NOTIFY (WM_USER + 100)", {{"WM_UG_CELLTYPE_NOTIFY", 1124}}},
      {"#define WM_TIV_EXCEL_PROGRESS (WM_APP + 0x2A6)  // worker", {{"WM_TIV_EXCEL_PROGRESS", 0x82A6}}},
      {"  #  define kMsgLocal 0x10", {{"kMsgLocal", 16}}},
      {"inline constexpr UINT WM_ACCOUNT_CHECK_DONE = 3529;", {{"WM_ACCOUNT_CHECK_DONE", 3529}}},
      {"constexpr UINT kMsgSendTrade = 3574;  // to the main frame", {{"kMsgSendTrade", 3574}}},
      {"  WM_CANVAS_FRAME_NOTIFY = 4534,       // canvas to frame", {{"WM_CANVAS_FRAME_NOTIFY", 4534}}},
      {"  WM_VIEW_IDLE_UPDATE = 874", {{"WM_VIEW_IDLE_UPDATE", 874}}},
      {"enum : UINT { kMsgButtonsOn = 3529, kMsgEnableButtons = 3530 };",
       {{"kMsgButtonsOn", 3529}, {"kMsgEnableButtons", 3530}}},
      {"  ON_MESSAGE(1058, &CFuoptDataInfoWnd::OnDClickOptionGrid)", {{"ON_MESSAGE", 1058}}},
      {"  ON_THREAD_MESSAGE(WM_USER + 5, &CThread::OnQuit)", {{"ON_MESSAGE", 1029}}},
      // Not definitions: uses, aliases, other kinds of ids, registered messages, comments.
      {"  if (message == WM_QV_GRID_CLICK) got.push_back(1);", {}},
      {"  ON_MESSAGE(WM_QV_GRID_CLICK, &CWnd::OnClick)", {}},
      {"  pWnd->SendMessage(WM_TIV_OPEN_SCREEN, 9876, 0);", {}},
      {"#define WM_TIV_ALIAS WM_TIV_SEND_ORDER", {}},
      {"#define ID_TIV_LINK_BUTTON 1030", {}},
      {"inline constexpr UINT kScreenPrintCommand = 1100;", {}},
      {"UINT WM_COLOR_CHECKBOX_CLICKED = 0;", {}},
      {"// #define WM_OLD_NUMBER 1524", {}},
      {"  x = 2;  // WM_NOTE = 12,", {}},
      {"#define WM_TIV_MSGNAME \"WMU_NAME\"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DefinitionsOfLine(c.line), c.found) << c.line;
}

TEST(MessageNumbers, ANumberMayHaveSeveralNamesInOneFileOnly) {
  std::vector<Definition> defs = DefinitionsOfText("#define WM_A 1529\n#define WM_B 1529\n", "basekit/a.h");
  EXPECT_TRUE(Duplicates(defs, {}).empty());

  const auto other = DefinitionsOfText("enum : UINT {\n  WM_C = 1529,\n};\n", "lib/b.cpp");
  defs.insert(defs.end(), other.begin(), other.end());
  const auto found = Duplicates(defs, {});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "1529: WM_A (basekit/a.h:1) WM_B (basekit/a.h:2) WM_C (lib/b.cpp:2)");

  // A kept-in line allows exactly the definition it names.
  const KeptSet kept = KeptLines("#define WM_A 1529\n// kept in lib/b.cpp: WM_C 1529 (its own)\n");
  EXPECT_TRUE(Duplicates(defs, kept).empty());
  EXPECT_EQ(Duplicates(defs, KeptLines("// kept in lib/b.cpp: WM_C 1530\n")).size(), 1u);
}

TEST(MessageNumbers, EachNumberOfTheCodeIsWrittenInOneFile) {
  const fs::path root = TREE_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / kSharedHeader));
  std::vector<Definition> defs;
  for (const std::string& file : CodeFiles(root)) {
    const auto found = DefinitionsOfText(ReadFile(root / file), file);
    defs.insert(defs.end(), found.begin(), found.end());
  }
  // The shared header alone holds well over a hundred; far fewer means the scan went wrong.
  ASSERT_GT(defs.size(), 300u);
  for (const std::string& text : Duplicates(defs, KeptLines(ReadFile(root / kSharedHeader))))
    ADD_FAILURE() << "message number written in more than one file: " << text;
}

}  // namespace
