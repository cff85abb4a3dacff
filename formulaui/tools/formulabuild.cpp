// formulabuild: compiles the delivered formula library into the program folder's formula
// folders and writes the kinds' list files.
//
//   formulabuild --source <library folder> --out <program folder>
//
// The library folder holds <dialect>/<kind>/NAME.txt: dialect "q" or "t" (the header's
// dialect letter), kind "indicator", "showme", "paintbar" or "signal". A formula text may
// begin with lines "// description: TEXT", "// scale: price" (an indicator drawn over the
// prices, on their scale) and, for a plot, "// plot: NAME #RRGGBB [histogram|dot]"; they are
// taken out of the text. Every formula must compile; it is saved verified, with the
// inputs, plots and order kinds its compile gives, as TivLang/<kind folder>/NAME.<extension>
// (the file format enciphers it), and each kind's list file is written afresh from its folder.
// The sources are UTF-8; the files hold the system's code page.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "formulacore/engine.h"
#include "formulaui/execution.h"
#include "formulaui/manager.h"
#include "platform/toolargs.h"
#include "platform/winnls.h"

namespace {

namespace fs = std::filesystem;

struct KindFolder {
  const char* folder;
  int kind;
  const char* listFile;  // under TivLang/
};
constexpr KindFolder kKinds[] = {{"indicator", KIND_INDICATOR, "Indicators.qfg"},
                                 {"showme", KIND_SHOWME, "ShowMes.qfg"},
                                 {"paintbar", KIND_PAINTBAR, "PaintBars.qfg"},
                                 {"signal", KIND_SIGNAL, "Signals.qfg"}};

struct DialectFolder {
  const char* folder;
  char letter;
};
constexpr DialectFolder kDialects[] = {{"q", 'Q'}, {"t", 'T'}};

struct PlotLook {
  COLORREF color = 0;
  int drawType = -1;  // 0 a line, 1 bars, 2 dots; -1 the kind's default
};

struct Source {
  std::string description;
  bool priceScale = false;
  std::map<std::string, PlotLook> plots;  // by upper-case name
  std::string text;
};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// UTF-8 to the system code page; false for bytes that are no UTF-8.
bool ToCodePage(const std::string& utf8, CString& text) {
  text.Empty();
  if (utf8.empty()) return true;
  const int wide =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (wide <= 0) return false;
  std::vector<WCHAR> units(static_cast<size_t>(wide));
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), units.data(), wide);
  const int narrow = ::WideCharToMultiByte(CP_ACP, 0, units.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(narrow), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, units.data(), wide, out.data(), narrow, nullptr, nullptr);
  text = out.c_str();
  return true;
}

// The system code page to UTF-8, for the build's log.
std::string ToUtf8(const CString& text) {
  const int wide = ::MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), nullptr, 0);
  if (wide <= 0) return std::string();
  std::vector<WCHAR> units(static_cast<size_t>(wide));
  ::MultiByteToWideChar(CP_ACP, 0, text.GetString(), text.GetLength(), units.data(), wide);
  const int narrow = ::WideCharToMultiByte(CP_UTF8, 0, units.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(std::max(narrow, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, units.data(), wide, out.data(), narrow, nullptr, nullptr);
  return out;
}

bool ReadSource(const fs::path& path, Source& source, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open";
    return false;
  }
  std::string line;
  bool head = true;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (head && line.rfind("// description:", 0) == 0) {
      source.description = line.substr(15);
      while (!source.description.empty() && source.description.front() == ' ') source.description.erase(0, 1);
      continue;
    }
    if (head && line == "// scale: price") {
      source.priceScale = true;
      continue;
    }
    if (head && line.rfind("// plot:", 0) == 0) {
      std::istringstream words(line.substr(8));
      std::string name, color, style;
      words >> name >> color >> style;
      unsigned rgb = 0;
      if (name.empty() || color.size() != 7 || color[0] != '#' || std::sscanf(color.c_str() + 1, "%6x", &rgb) != 1 ||
          (!style.empty() && style != "histogram" && style != "dot")) {
        error = "line " + std::to_string(number) + ": a plot line is \"// plot: NAME #RRGGBB [histogram|dot]\"";
        return false;
      }
      PlotLook look;
      look.color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
      look.drawType = style == "histogram" ? 1 : style == "dot" ? 2 : -1;
      source.plots[Upper(name)] = look;
      continue;
    }
    head = false;
    source.text += line;
    source.text += "\r\n";
  }
  return true;
}

// Frees a descriptor's block on every way out.
struct Descriptor {
  _FORMULA_BASICINFO info;
  ~Descriptor() { CFormulaManager::DeleteFormulaPointer(&info, FALSE); }
};

CPtrArray*& PlotList(_FORMULA_BASICINFO& info) {
  if (info.kind == KIND_INDICATOR) return static_cast<INDICATOR*>(info.data)->plots;
  return static_cast<SHOWME*>(info.data)->plots;
}

CPtrArray*& InputList(_FORMULA_BASICINFO& info) {
  switch (info.kind) {
    case KIND_INDICATOR: return static_cast<INDICATOR*>(info.data)->inputs;
    case KIND_SIGNAL: return static_cast<SIGNAL*>(info.data)->inputs;
    default: return static_cast<SHOWME*>(info.data)->inputs;
  }
}

bool Build(const fs::path& file, int kind, char dialect, std::string& error) {
  Source source;
  if (!ReadSource(file, source, error)) return false;
  const std::string name = file.stem().string();
  Descriptor d;
  _FORMULA_BASICINFO& info = d.info;
  info.kind = kind;
  info.name = name.c_str();
  info.path = CString(CFormulaManager::GetExcuteDirectory()) + CFormulaManager::GetFormulaPath(kind) + name.c_str() +
              CFormulaManager::GetFormulaDotExtension(kind);
  info.path.Replace('\\', '/');
  CFormulaManager manager;
  manager.LoadNewFormula(&info);
  FormulaHeader* header = CFormulaManager::GetFormulaHeader(&info);
  if (header == nullptr) {
    error = "no formula block";
    return false;
  }
  header->dialect = dialect;
  CString text;
  if (!ToCodePage(source.description, header->description) || !ToCodePage(source.text, text)) {
    error = "is not UTF-8 text";
    return false;
  }
  CFormulaManager::SecurityTempSet(text, 1);
  CFormulaManager::GetFormulaBody(&info)->text = text;

  CExecuteLang engine;
  if (engine.ParseExecute(&info, 0, nullptr) != 1) {
    error = "does not compile";
    if (CPtrArray* messages = engine.GetErrorInfo())
      for (INT_PTR i = 0; i < messages->GetSize(); ++i) {
        const auto* m = static_cast<const ERROR_INFO*>(messages->GetAt(i));
        error += "\n  " + std::to_string(m->line) + ":" + std::to_string(m->column) + " " + ToUtf8(m->text);
      }
    return false;
  }
  CPtrArray*& inputs = InputList(info);
  if (inputs == nullptr) inputs = new CPtrArray;
  engine.GetParameter(inputs);
  if (kind == KIND_SIGNAL) {
    auto* signal = static_cast<SIGNAL*>(info.data);
    if (signal->optimizeInputs == nullptr) signal->optimizeInputs = new CPtrArray;
    CExecuteLang::CopySimulationParameter(signal->optimizeInputs, inputs);
    if (const SpecialFuncInfo* special = engine.GetSpecialFuncInfo())
      for (int k = 0; k < 4; ++k) signal->orderKinds[k] = special->orderKinds[k] ? 1 : 0;
  } else {
    CPtrArray*& plots = PlotList(info);
    if (plots == nullptr) plots = new CPtrArray;
    const CArrayEx<PLOT_INFO>* compiled = engine.GetPlotInfo();
    for (int i = 0; compiled && i < compiled->GetSize(); ++i) {
      auto* plot = new FormulaPlotProperty;
      plots->Add(plot);
      CFormulaManager::InitFormulaPropertys(plot, kind, i);
      plot->name = (*compiled)[i].name;
      const auto look = source.plots.find(Upper(plot->name.GetString()));
      if (look != source.plots.end()) {
        plot->color = look->second.color;
        if (look->second.drawType >= 0) plot->value2 = look->second.drawType;
        source.plots.erase(look);
      } else if (kind == KIND_INDICATOR) {
        error = std::string("plot ") + plot->name.GetString() + " has no plot line";
        return false;
      }
    }
    if (!source.plots.empty()) {
      error = "plot line " + source.plots.begin()->first + " names no plot of the formula";
      return false;
    }
    if (kind == KIND_INDICATOR && source.priceScale) {
      auto* block = static_cast<INDICATOR*>(info.data);
      block->scale.scaleMode = 3;
      block->scale.option2 = 1;
    }
  }
  header->verified = 1;
  const int code = manager.SaveFormula(&info);
  if (code != 0) {
    error = "cannot be saved (" + std::to_string(code) + ")";
    return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr, "usage: formulabuild --source <library folder> --out <program folder>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, out;
  if (!platform::ReadToolOptions(argc, argv, {{"--source", &source}, {"--out", &out}})) return Usage();
  CFormulaManager::SetExecuteDirectory(out.c_str());

  int failures = 0;
  std::map<int, int> built;
  for (const KindFolder& k : kKinds) {
    std::set<std::string> names;  // the dialects share the kind's folder
    CString folder = CString(out.c_str()) + CFormulaManager::GetFormulaPath(k.kind);
    folder.Replace('\\', '/');
    std::error_code ec;
    fs::create_directories(folder.GetString(), ec);
    for (const DialectFolder& d : kDialects) {
      const fs::path dir = fs::path(source) / d.folder / k.folder;
      if (!fs::is_directory(dir)) continue;
      std::vector<fs::path> files;
      for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
      for (const fs::path& file : files) {
        std::string error;
        if (!names.insert(Upper(file.stem().string())).second) {
          std::fprintf(stderr, "%s: another formula of the kind has that name\n", file.string().c_str());
          ++failures;
        } else if (Build(file, k.kind, d.letter, error)) {
          ++built[k.kind];
        } else {
          std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
          ++failures;
        }
      }
    }
  }
  if (failures > 0) return 1;

  // The list files come from the folders, every delivered formula at the root.
  for (const KindFolder& k : kKinds) {
    CPtrArray tree;
    const CString listFile = CString(out.c_str()) + "/TivLang/" + k.listFile;
    // The old list file steps aside, so that the tree comes from the folder; it comes back
    // when the new one cannot be written.
    const std::string path = listFile.GetString(), aside = path + ".old";
    std::error_code ec;
    fs::rename(path, aside, ec);
    const bool stepped = !ec;
    // A signal's order kinds go into its entry, for the trees that list signals by them.
    CFormulaManager::GetFormulaFileInfoTree(&tree, nullptr, k.kind, k.kind == KIND_SIGNAL, FALSE);
    if (tree.GetSize() == 0 || !CFormulaManager::SaveFormulaListInfoFile(&tree, k.kind, TRUE)) {
      if (stepped) fs::rename(aside, path, ec);
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      return 1;
    }
    if (stepped) fs::remove(aside, ec);
  }
  for (const KindFolder& k : kKinds) std::printf("%s: %d formulas\n", k.folder, built[k.kind]);
  return 0;
}
