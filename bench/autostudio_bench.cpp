// The studio's script editor on a 10,000-line script in an 800 x 600 editor.
// BM_SyntaxEditKeystroke: one character typed into line 5,000 with its colouring and the
// repaint of the visible lines (goal under 1 ms); its reference is the same character
// inserted into a plain vector of line strings and that line's text drawn once with
// TextOut; `ratio` at most 5.
// BM_SyntaxEditOpen: the script set into the editor and coloured up to its first page (goal
// under 30 ms); its reference is the text split into a plain vector of lines; `ratio` at
// most 10. Both timed on the thread's processor clock, references in the same run.
// BM_FindInStrategyFiles: a text searched in 200 strategy files of 500 lines, 20 of them
// open in editors (their text in memory), the files listed, read and deciphered (goal under
// 50 ms); its reference is the same texts already in memory searched line by line with
// std::string::find; `ratio` names how much of the time is reading the files.
// BM_FunctionListRebuild: the function list of a 10,000-line script with 500 functions
// rebuilt after one edit (goal under 2 ms); its reference is a plain scan of the same lines
// for "function " with std::string::find; `ratio` at most 5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <filesystem>
#include <map>

#include "autoengine/strategylist.h"
#include "autoshared/document.h"
#include "autoshared/storage.h"
#include "find/findinfiles.h"
#include "framework_app.h"
#include "platform/msxml.h"
#include "platform/objbase.h"
#include "toolkitpro/xtpsyntaxedit.h"
#include "view/scripttext.h"

namespace {

constexpr int kLines = 10000;
constexpr int kTypedLine = 4999;  // line 5,000

double Now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

std::string Script() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    switch ((i + 1) % 5) {  // line 5,000 opens a function
      case 0: text += "function Main_OnBar" + std::to_string(i) + "(bar) {"; break;
      case 1: text += "\tvar price = bar.Close * 1.05 + " + std::to_string(i) + "; // the target"; break;
      case 2: text += "\tif (price > 3500) Print(\"above \" + price);"; break;
      case 3: text += "\t/* a note */ return price;"; break;
      default: text += "}"; break;
    }
    text += "\r\n";
  }
  return text;
}

struct Editor {
  CWnd host;
  CXTPSyntaxEditCtrl edit;
  std::string script = Script();
  Editor() {
    BenchApp("autostudio_bench");
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
    edit.Create(&host, CRect(0, 0, 800, 600), 1);
    edit.SetLineNumbers(TRUE);
    edit.SetText(script.c_str());
    edit.UpdateWindow();
  }
};

Editor& TheEditor() {
  static Editor* editor = new Editor;
  return *editor;
}

template <class Run>
double MedianSeconds(Run run) {
  std::vector<double> runs;
  const double until = Now() + 0.3;
  while (runs.size() < 5 || (runs.size() < 2000 && Now() < until)) {
    const double t0 = Now();
    run();
    runs.push_back(Now() - t0);
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    if (text[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += text[i];
  }
  return lines;
}

void BM_SyntaxEditKeystroke(benchmark::State& state) {
  Editor& editor = TheEditor();
  // Reference: the character into a vector of lines, the line drawn once.
  std::vector<std::string> plain = SplitLines(editor.script);
  CClientDC dc(&editor.edit);
  const double reference = MedianSeconds([&] {
    std::string& line = plain[kTypedLine];
    line.insert(10, 1, 'x');
    dc.TextOut(40, 200, line.c_str(), static_cast<int>(line.size()));
    line.erase(10, 1);
  });
  editor.edit.GoToLine(kTypedLine + 1 - 20);
  editor.edit.SetCaret(kTypedLine, 10);
  editor.edit.UpdateWindow();
  editor.edit.TakeLexedLines();
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = Now();
    editor.edit.SendMessage(WM_CHAR, 'x', 0);
    editor.edit.UpdateWindow();
    seconds += Now() - t0;
    state.PauseTiming();
    editor.edit.SendMessage(WM_KEYDOWN, VK_BACK, 0);
    editor.edit.UpdateWindow();
    state.ResumeTiming();
  }
  const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_us"] = reference * 1e6;
  state.counters["lexed_lines"] = static_cast<double>(editor.edit.TakeLexedLines()) / static_cast<double>(2 * std::max<benchmark::IterationCount>(1, state.iterations()));
  if (editor.edit.GetLineText(kTypedLine) != CString(plain[kTypedLine].c_str())) state.SkipWithError("the line changed");
}
BENCHMARK(BM_SyntaxEditKeystroke)->Unit(benchmark::kMicrosecond);

void BM_SyntaxEditOpen(benchmark::State& state) {
  Editor& editor = TheEditor();
  const double reference = MedianSeconds([&] { benchmark::DoNotOptimize(SplitLines(editor.script)); });
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = Now();
    editor.edit.SetText(editor.script.c_str());
    editor.edit.UpdateWindow();
    seconds += Now() - t0;
  }
  const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  if (editor.edit.GetLineCount() != kLines + 1) state.SkipWithError("not every line was read");
}
BENCHMARK(BM_SyntaxEditOpen)->Unit(benchmark::kMillisecond);

constexpr int kStrategies = 200;
constexpr int kStrategyLines = 500;
constexpr int kOpenStrategies = 20;

std::string StrategyScript(int n) {
  std::string text;
  for (int i = 0; i < kStrategyLines; ++i) {
    switch (i % 4) {
      case 0: text += "function Main_OnBar" + std::to_string(i) + "(bar) {"; break;
      case 1: text += "\tvar price = bar.Close * 1.05 + " + std::to_string(n) + "; // 目标价"; break;
      case 2: text += i % 100 == 2 ? "\tOrder.Buy(price); // the entry" : "\tPrint(\"price \" + price);"; break;
      default: text += "}"; break;
    }
    text += "\r\n";
  }
  return text;
}

// 500 functions in 10,000 lines, every fifth of them an event handler.
std::string FunctionScript() {
  std::string text;
  for (int i = 0; i < kLines; ++i) {
    if (i % 20 == 0)
      text += (i % 100 == 0 ? "function Main_OnEvent" : "function Compute") + std::to_string(i) + "(bar, price) {";
    else if (i % 20 == 19)
      text += "}";
    else
      text += "\tvar value = bar.Close * 1.05 + " + std::to_string(i) + "; // a line of the body";
    text += "\r\n";
  }
  return text;
}

struct StrategyFolder {
  std::string folder;  // with a trailing separator
  std::map<CString, CString> open;  // path -> editor text
  std::vector<std::string> texts;
  StrategyFolder() {
    BenchApp("autostudio_bench");
    ::CoInitialize(nullptr);
    CSpotFileManager::SetModulePath(BENCH_DIST_DIR "/");  // the automation files' key
    folder = std::string(BENCH_WORK_DIR) + "/find/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "Spot");
    for (int n = 0; n < kStrategies; ++n) {
      const std::string script = StrategyScript(n);
      texts.push_back(script);
      IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
      VARIANT_BOOL ok = VARIANT_FALSE;
      platform::xml::LoadXmlCodePageText(document, "<Strategy Engine=\"v8\"><Objects></Objects><Script Language=\"JavaScript\">" + script + "</Script></Strategy>", &ok);
      const std::string path = folder + "Spot\\Strategy" + std::to_string(n) + ".qssx";
      if (ok != VARIANT_TRUE || autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0) != 1) continue;
      if (n % (kStrategies / kOpenStrategies) == 0) open[CString(path.c_str())] = script.c_str();
    }
  }
};

void BM_FindInStrategyFiles(benchmark::State& state) {
  static StrategyFolder* strategies = new StrategyFolder;
  const CString text = "order.buy";
  // Reference: the same texts in memory, upper-cased and searched line by line.
  size_t referenceHits = 0;
  const double reference = MedianSeconds([&] {
    referenceHits = 0;
    for (const std::string& script : strategies->texts) {
      std::string upper = script;
      for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      for (size_t start = 0; start < upper.size();) {
        size_t end = upper.find('\n', start);
        if (end == std::string::npos) end = upper.size();
        if (std::string_view(upper).substr(start, end - start).find("ORDER.BUY") != std::string_view::npos) ++referenceHits;
        start = end + 1;
      }
    }
  });
  const CString folder = strategies->folder.c_str();
  const autostudio::COpenScriptText openText = [&](const CString& path, CString& code) {
    auto found = strategies->open.find(path);
    if (found == strategies->open.end()) return false;
    code = found->second;
    return true;
  };
  size_t hits = 0;
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = Now();
    CStringArray names;
    ReadFileList(names, folder + "Spot\\*.qssx");
    autostudio::CFindResultList results = autostudio::FindInStrategies(names, folder, text, FALSE, FALSE, openText);
    seconds += Now() - t0;
    hits = 0;
    for (const auto& result : results) hits += result->hits.size();
  }
  const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_ms"] = reference * 1e3;
  if (hits != referenceHits || hits == 0) state.SkipWithError(("the search and its reference differ: " + std::to_string(hits) + " against " + std::to_string(referenceHits)).c_str());
}
BENCHMARK(BM_FindInStrategyFiles)->Unit(benchmark::kMillisecond);

void BM_FunctionListRebuild(benchmark::State& state) {
  Editor& editor = TheEditor();
  editor.edit.SetText(FunctionScript().c_str());
  const std::vector<std::string> plain = editor.edit.GetLines();
  const double reference = MedianSeconds([&] {
    int found = 0;
    for (const std::string& line : plain) found += line.find("function ") != std::string::npos ? 1 : 0;
    benchmark::DoNotOptimize(found);
  });
  autostudio::script_text::CFunctionList functions;
  functions.Build(editor.edit.GetLines());  // as the view built it when the script was opened
  size_t listed = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.edit.SetCaret(kTypedLine - 1, 3);  // a line of a body
    editor.edit.InsertText("x");
    state.ResumeTiming();
    const double t0 = Now();
    listed = functions.Build(editor.edit.GetLines()).size();
    seconds += Now() - t0;
    state.PauseTiming();
    editor.edit.Undo();
    state.ResumeTiming();
  }
  const double each = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["ratio"] = each / reference;
  state.counters["reference_us"] = reference * 1e6;
  state.counters["functions"] = static_cast<double>(listed);
  if (listed != 500) state.SkipWithError("not every function was listed");
}
BENCHMARK(BM_FunctionListRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
