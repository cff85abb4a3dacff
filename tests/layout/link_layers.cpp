// link_layers <program folder> <source folder>
// Checks the system's deliverables as built into the program folder against their list
// below: each is there under its name and of its kind (a program, an in-process COM server
// exporting DllGetClassObject, or a shared library), its public header sits at the top of
// its source folder and declares its exported classes, its subsystem folders are there, and
// its ELF file needs every library its list names and none above it. The language resource
// bundles are there and the one listed as absent is not; the outside libraries the lists
// name are there too. Where the build knowingly differs from a list, a departure below says
// so and why; one that no longer holds fails too, so that the list is corrected.
//
// Layers: a library may need what its list names (with the links the build adds, below) and
// what those name in turn, and a deliverable of a lower layer that its list leaves out
// (reported, not failed); one of its own layer or above, or one that needs it back, fails.
// A layer is one more than the highest layer the list names (an empty list is layer 0).
//
// The ELF file is read by its section headers: the SHT_DYNAMIC section's DT_NEEDED entries
// are offsets into the string table its sh_link names, and the exported functions are the
// defined global entries of SHT_DYNSYM. 64-bit little-endian files only.
#include <elf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Kind { kProgram, kComServer, kLibrary };

struct Deliverable {
  const char* name;
  Kind kind;
  const char* header;  // the public header, from the top of the source tree; nullptr: none
  std::vector<const char*> folders;  // subsystem folders of its source folder
  std::vector<const char*> links;    // what the layout says it links against
};

using enum Kind;

// The 36 deliverables. Outside libraries go by their file names (V8 is node).
const Deliverable kDeliverables[] = {
    {"terminal", kProgram, "terminal/terminal.h", {"core", "bars"},
     {"basekit", "greeks", "symboltable", "gateway", "widgetbase", "widgetplus", "tablekit", "navigator", "symbolpick",
      "dealpad", "tradewatch", "boardviews", "plotwindows", "optdesk", "signalmonitor", "formulaui", "autoengine",
      "autopanel", "formwindow", "dock", "trade"}},
    {"launcher", kProgram, "launcher/launcher.h", {}, {}},
    {"basekit", kLibrary, "basekit/basekit/basekit.h", {}, {}},
    {"greeks", kLibrary, "greeks/greeks/greeks.h", {}, {"basekit", "symboltable", "gateway"}},
    {"symboltable", kLibrary, "symboltable/symboltable/symboltable.h", {}, {"basekit"}},
    {"gateway", kLibrary, "gateway/gateway/gateway.h", {}, {"symboltable", "compactor", "ctpapi", "kingstar", "axapi"}},
    {"widgetbase", kLibrary, "widgetbase/widgetbase/widgetbase.h", {}, {"basekit", "toolkitpro"}},
    {"widgetlegacy", kLibrary, "widgetlegacy/widgetlegacy/widgetlegacy.h", {}, {"toolkitex", "legacykit"}},
    {"widgetplus", kLibrary, "widgetplus/widgetplus/widgetplus.h", {}, {"basekit", "widgetbase", "toolkitpro"}},
    {"tablekit", kLibrary, "tablekit/tablekit/tablekit.h", {}, {"basekit", "widgetplus", "toolkitpro"}},
    {"navigator", kLibrary, "navigator/navigator/navigator.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "gateway", "toolkitpro"}},
    {"symbolpick", kLibrary, "symbolpick/symbolpick/symbolpick.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable"}},
    {"dealpad", kLibrary, "dealpad/dealpad/dealpad.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "dock"}},
    {"tradewatch", kLibrary, "tradewatch/tradewatch/trademanager.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "gateway", "dealpad", "autoengine"}},
    {"quoteviews", kLibrary, "quoteviews/quoteviews/quoteviews.h", {},
     {"basekit", "widgetplus", "tablekit", "symboltable", "symbolpick", "dock"}},
    {"boardviews", kLibrary, "boardviews/boardviews/boardviews.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "plotwindows", "optdesk",
      "formrunner", "formwindow", "dock", "trade"}},
    {"formulacore", kLibrary, "formulacore/formulacore/engine.h", {"compiler", "runtime"}, {}},
    {"formulaui", kLibrary, "formulaui/formulaui/manager.h", {}, {"formulacore", "toolkitex"}},
    {"stratengine", kLibrary, "stratengine/stratengine/stratengine.h", {},
     {"formulaui", "widgetlegacy", "legacykit", "legacytable"}},
    {"stratlab", kLibrary, "stratlab/shell/systemchart.h",
     {"shell", "series", "canvas", "objects", "tools", "reports", "graphs"},
     {"stratengine", "formulaui", "widgetlegacy", "legacykit", "legacytable"}},
    {"labctl", kComServer, "labctl/labctl/tivatlchart.h", {}, {"stratlab"}},
    {"builderctl", kComServer, "builderctl/builderctl/tivatlconditionbuilder.h", {}, {"conditionbuilder"}},
    {"plotwindows", kLibrary, "plotwindows/plotwindows/chartwindow.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "autoorders", "dock",
      "toolkitpro"}},
    {"autoorders", kLibrary, "autoorders/autoorders/autoorders.h", {}, {}},
    {"signalmonitor", kLibrary, "signalmonitor/signalmonitor/systemmonitor.h", {},
     {"basekit", "widgetplus", "tablekit", "symboltable", "dealpad", "plotwindows", "autoorders", "dock",
      "toolkitpro"}},
    {"conditionbuilder", kLibrary, "conditionbuilder/conditionbuilder/conditionbuilder.h", {},
     {"formulaui", "widgetlegacy", "legacykit", "toolkitex"}},
    {"miniplot", kLibrary, "miniplot/miniplot/miniplot.h", {}, {}},
    {"optdesk", kLibrary, "optdesk/optdesk/analysis.h", {"strategy", "info"},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "quoteviews",
      "miniplot", "dock"}},
    {"autoshared", kLibrary, "autoshared/autoshared/autoshared.h", {}, {}},
    {"autoengine", kLibrary, "autoengine/autoengine/strategylist.h", {"engine", "objects"}, {"autoshared", "node"}},
    {"autopanel", kLibrary, "autopanel/autopanel/screen.h", {"screen", "positionbook"},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "tradewatch",
      "plotwindows", "miniplot", "autoengine", "dock"}},
    {"autostudio", kProgram, nullptr, {}, {"autoshared", "autoengine", "studiokit", "hierview"}},
    {"formparts", kLibrary, "formparts/formparts/formparts.h", {}, {}},
    {"formrunner", kLibrary, "formrunner/formrunner/formrunner.h", {},
     {"formparts", "formwidgets", "tablekit", "widgetbase", "toolkitpro"}},
    {"formwidgets", kLibrary, "formwidgets/formwidgets/accounts.h", {},
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "dock", "toolkitpro"}},
    {"formwindow", kLibrary, "formwindow/formwindow/hostwindow.h", {},
     {"formrunner", "basekit", "symboltable", "gateway", "dealpad", "dock", "toolkitpro"}},
};
static_assert(std::size(kDeliverables) == 36);

// The outside libraries the lists name, with what they are built on; absent says why one is
// not a file of the program folder.
struct Outside {
  const char* name;
  std::vector<const char*> links;
  const char* absent = nullptr;
};
const Outside kOutside[] = {
    // The older control and grid libraries are built on ours.
    {"legacykit", {"basekit"}},
    {"legacytable", {"tablekit", "widgetbase"}},
    {"dock", {}},
    // The click-order screen of the trade library is built of the quote and order windows.
    {"trade", {"basekit", "symboltable", "tablekit", "symbolpick", "dealpad", "quoteviews", "dock"}},
    {"compactor", {}},
    {"ctpapi", {}},
    {"kingstar", {"ctpapi"}},
    {"axapi", {}},
    {"toolkitex", {}},
    {"toolkitpro", {"toolkitex"}},
    {"hierview", {}},
    {"node", {}, "V8 is the system's libnode"},
    {"studiokit", {}, "the studio's toolkit is libtoolkitpro.so, the one file of that toolkit"},
};

// Where the built system departs from the lists, each with why. A link the file does not
// need (the deliverable calls nothing of it), or needs under another name:
struct Departure {
  const char* deliverable;
  const char* link;
  const char* why;
};
const Departure kUnneeded[] = {
    {"tablekit", "toolkitpro", "it uses only toolkit classes that libtoolkitex holds, and needs that"},
    {"navigator", "toolkitpro", "it uses only toolkit classes that libtoolkitex holds, and needs that"},
    {"navigator", "gateway", "it calls nothing of the gateway"},
    {"plotwindows", "toolkitpro", "it uses only toolkit classes that libtoolkitex holds, and needs that"},
    {"formrunner", "toolkitpro", "it uses only toolkit classes that libtoolkitex holds, and needs that"},
    {"formwidgets", "toolkitpro", "it uses only toolkit classes that libtoolkitex holds, and needs that"},
    {"formwindow", "toolkitpro", "it uses only toolkit classes that libtoolkitex holds, and needs that"},
    {"quoteviews", "dock", "it calls nothing of the dock"},
    {"boardviews", "formrunner", "it reaches user screens only through formwindow's hosts, which need formrunner"},
    {"autostudio", "studiokit", "the toolkit is one file, libtoolkitpro.so, which it needs"},
};
// A link the build adds to a list (it joins the layers):
const Departure kAdded[] = {
    {"launcher", "basekit", "it uses basekit's cipher, sign-in windows and credential hand-over, not copies"},
    {"autoshared", "basekit", "its storage enciphers with basekit's cipher and throws basekit's file exception"},
    {"formparts", "basekit", "its form files are enciphered with basekit's cipher"},
    {"autostudio", "toolkitpro", "the file the studio's toolkit is delivered as"},
};
// Libraries a deliverable loads by file name, so needs none of:
const Departure kLoads[] = {
    {"plotwindows", "labctl", "the strategy chart control"},
    {"plotwindows", "builderctl", "the condition wizard control"},
};
// A public header not at the top of its source folder:
struct HeaderDeparture {
  const char* deliverable;
  const char* why;
};
const HeaderDeparture kHeaders[] = {
    {"stratlab", "its headers are included by their path from its top, the chart's in shell/"},
    {"autostudio", "a program that nothing links: its headers sit beside their sources"},
};

// The language resource bundles and their files; and the one the layout lists that the
// system does not deliver.
struct Bundle {
  const char* name;
  std::vector<const char*> files;
};
const Bundle kBundles[] = {
    {"termres", {"termres.res"}},
    {"launchres", {"launchres.res"}},
    {"kitres", {"kitres.res"}},
    {"studiores", {"studiores.res"}},
    {"formulauires", {"formulauireschs.res", "formulauireseng.res"}},
};
const Bundle kAbsentBundles[] = {
    // The Korean language is not delivered: no source of it is in the tree.
    {"hangulres", {"hangulres.res"}},
};

// The name a needed file stands for: "libgateway.so" and "libnode.so.108" are gateway and
// node; nullopt for a file of another form.
std::optional<std::string> LibraryName(const std::string& file) {
  const size_t so = file.find(".so");
  if (file.compare(0, 3, "lib") != 0 || so == std::string::npos || so <= 3) return std::nullopt;
  if (so + 3 != file.size() && file[so + 3] != '.') return std::nullopt;
  return file.substr(3, so - 3);
}

// What an ELF file says of itself: its type, whether it asks for an interpreter, its needed
// libraries and its exported functions.
struct ElfFacts {
  uint16_t type = 0;
  bool interpreter = false;
  std::vector<std::string> needed;
  std::set<std::string> exported;
};

std::optional<ElfFacts> ReadElf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fits = [&](uint64_t off, uint64_t len) { return off <= data.size() && len <= data.size() - off; };
  Elf64_Ehdr eh;
  if (!fits(0, sizeof eh)) return std::nullopt;
  std::memcpy(&eh, data.data(), sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr) ||
      (eh.e_phnum != 0 && eh.e_phentsize != sizeof(Elf64_Phdr)))
    return std::nullopt;
  ElfFacts facts;
  facts.type = eh.e_type;
  for (unsigned i = 0; i < eh.e_phnum; ++i) {
    Elf64_Phdr ph;
    const uint64_t off = eh.e_phoff + uint64_t{i} * sizeof ph;
    if (!fits(off, sizeof ph)) return std::nullopt;
    std::memcpy(&ph, data.data() + off, sizeof ph);
    if (ph.p_type == PT_INTERP) facts.interpreter = true;
  }
  auto section = [&](unsigned i) -> std::optional<Elf64_Shdr> {
    Elf64_Shdr sh;
    const uint64_t off = eh.e_shoff + uint64_t{i} * sizeof sh;
    if (i >= eh.e_shnum || !fits(off, sizeof sh)) return std::nullopt;
    std::memcpy(&sh, data.data() + off, sizeof sh);
    return sh;
  };
  auto text = [&](const Elf64_Shdr& str, uint64_t at) -> std::optional<std::string> {
    if (at >= str.sh_size) return std::nullopt;
    const char* s = data.data() + str.sh_offset + at;
    return std::string(s, ::strnlen(s, str.sh_size - at));
  };
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    auto sec = section(i);
    if (!sec) return std::nullopt;
    if (sec->sh_type != SHT_DYNAMIC && sec->sh_type != SHT_DYNSYM) continue;
    auto str = section(sec->sh_link);
    if (!str || !fits(sec->sh_offset, sec->sh_size) || !fits(str->sh_offset, str->sh_size)) return std::nullopt;
    if (sec->sh_type == SHT_DYNAMIC) {
      for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= sec->sh_size; at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn d;
        std::memcpy(&d, data.data() + sec->sh_offset + at, sizeof d);
        if (d.d_tag == DT_NULL) break;
        if (d.d_tag != DT_NEEDED) continue;
        auto name = text(*str, d.d_un.d_val);
        if (!name) return std::nullopt;
        facts.needed.push_back(*name);
      }
    } else {
      for (uint64_t at = sizeof(Elf64_Sym); at + sizeof(Elf64_Sym) <= sec->sh_size; at += sizeof(Elf64_Sym)) {
        Elf64_Sym s;
        std::memcpy(&s, data.data() + sec->sh_offset + at, sizeof s);
        if (s.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(s.st_info) != STT_FUNC ||
            ELF64_ST_BIND(s.st_info) == STB_LOCAL || ELF64_ST_VISIBILITY(s.st_other) != STV_DEFAULT)
          continue;
        auto name = text(*str, s.st_name);
        if (!name) return std::nullopt;
        facts.exported.insert(*name);
      }
    }
  }
  return facts;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether a header, with the headers of the same public folder it includes, declares what
// its deliverable exports: a class or struct marked <NAME>_API, or a COM server's class id.
bool DeclaresExports(const fs::path& source, const std::string& header, const Deliverable& d) {
  std::string upper = d.name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::regex exported(d.kind == kComServer ? std::string("\\bCLSID_\\w+")
                                                 : "\\b(class|struct)\\s+" + upper + "_API\\b");
  // Headers of the public folder are included as "<name>/<file>.h".
  const std::string folder = header.substr(0, header.rfind('/') + 1);
  const std::regex include("#include\\s+\"" + std::string(d.name) + "/([^\"/]+\\.h)\"");
  std::set<std::string> seen;
  std::vector<std::string> todo{header};
  while (!todo.empty()) {
    const std::string at = todo.back();
    todo.pop_back();
    if (!seen.insert(at).second) continue;
    const std::string body = ReadText(source / at);
    if (std::regex_search(body, exported)) return true;
    for (std::sregex_iterator it(body.begin(), body.end(), include), end; it != end; ++it)
      todo.push_back(folder + (*it)[1].str());
  }
  return false;
}

bool IsElf(const fs::path& path) {
  char magic[SELFMAG] = {};
  std::ifstream(path, std::ios::binary).read(magic, SELFMAG);
  return std::memcmp(magic, ELFMAG, SELFMAG) == 0;
}

const char* KindText(Kind k) {
  return k == kProgram ? "a program" : k == kComServer ? "an in-process COM server" : "a shared library";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: link_layers <program folder> <source folder>\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path source = argv[2];
  int failures = 0;
  auto fail = [&](const char* fmt, auto... args) {
    std::printf("FAIL: ");
    std::printf(fmt, args...);
    std::printf("\n");
    ++failures;
  };

  // The link lists, with the links the build adds, and what each may reach through them.
  std::map<std::string, std::vector<std::string>> lists;
  std::map<std::string, const Deliverable*> deliverables;
  for (const Deliverable& d : kDeliverables) {
    deliverables[d.name] = &d;
    lists[d.name].assign(d.links.begin(), d.links.end());
  }
  for (const Outside& o : kOutside) lists[o.name].assign(o.links.begin(), o.links.end());
  for (const Departure& a : kAdded) lists[a.deliverable].push_back(a.link);
  for (const auto& [n, links] : lists)
    for (const std::string& l : links)
      if (!lists.count(l)) {
        std::fprintf(stderr, "the list of %s names %s, which no list has\n", n.c_str(), l.c_str());
        return 2;
      }
  std::map<std::string, std::set<std::string>> reach;
  std::map<std::string, int> layer;
  std::function<void(const std::string&, std::set<std::string>&)> collect =
      [&](const std::string& n, std::set<std::string>& into) {
        for (const std::string& l : lists[n])
          if (into.insert(l).second) collect(l, into);
      };
  std::function<int(const std::string&)> layerOf = [&](const std::string& n) {
    auto it = layer.find(n);
    if (it != layer.end()) return it->second;
    int h = 0;
    for (const std::string& l : lists[n]) h = std::max(h, layerOf(l) + 1);
    return layer[n] = h;
  };
  for (const auto& [n, unused] : lists) {
    collect(n, reach[n]);
    if (reach[n].count(n)) {
      std::fprintf(stderr, "the link lists go round through %s\n", n.c_str());
      return 2;
    }
    layerOf(n);
  }

  auto fileOf = [&](const std::string& n) {
    auto d = deliverables.find(n);
    return folder / (d != deliverables.end() && d->second->kind == kProgram ? n : "lib" + n + ".so");
  };
  std::map<std::pair<std::string, std::string>, const char*> unneeded;
  for (const Departure& u : kUnneeded) unneeded[{u.deliverable, u.link}] = u.why;
  std::map<std::string, const char*> headerDepartures;
  for (const HeaderDeparture& h : kHeaders) headerDepartures[h.deliverable] = h.why;

  int upward = 0;
  auto checkNeeds = [&](const std::string& n, const ElfFacts& elf) {
    std::set<std::string> needs;
    for (const std::string& file : elf.needed)
      if (auto dep = LibraryName(file)) needs.insert(*dep);
    for (const std::string& dep : needs) {
      if (!lists.count(dep) || reach[n].count(dep)) continue;
      if (layer[dep] < layer[n]) {
        std::printf("note: %s needs lib%s.so, a lower layer its list does not name\n", n.c_str(), dep.c_str());
        continue;
      }
      fail("upward link: %s (layer %d) needs lib%s.so (layer %d)%s", n.c_str(), layer[n], dep.c_str(), layer[dep],
           reach[dep].count(n) ? ", which reaches it back" : "");
      ++upward;
    }
    return needs;
  };

  for (const Deliverable& d : kDeliverables) {
    const fs::path file = fileOf(d.name);
    if (!fs::is_regular_file(file)) {
      fail("%s: %s is not in the program folder", d.name, file.filename().c_str());
      continue;
    }
    auto elf = ReadElf(file);
    if (!elf) {
      fail("%s: not a readable 64-bit ELF file", file.c_str());
      continue;
    }
    const bool program = elf->type == ET_EXEC || (elf->type == ET_DYN && elf->interpreter);
    const bool classObject = elf->exported.count("DllGetClassObject") != 0;
    const Kind kind = program ? kProgram : classObject ? kComServer : kLibrary;
    if (kind != d.kind || (program && classObject) || (elf->type != ET_DYN && elf->type != ET_EXEC))
      fail("%s: %s, but it is built as %s%s", d.name, KindText(d.kind), program ? "a program" : "a shared library",
           classObject ? " exporting DllGetClassObject" : "");

    // Its links: every one its list names is needed, but for the departures above.
    const std::set<std::string> needs = checkNeeds(d.name, *elf);
    for (const char* link : d.links) {
      auto known = unneeded.find({d.name, link});
      if (needs.count(link)) {
        if (known != unneeded.end()) fail("%s needs lib%s.so: its departure no longer holds", d.name, link);
        continue;
      }
      if (known == unneeded.end()) {
        fail("%s: its list names %s, which it does not need", d.name, link);
        continue;
      }
      std::printf("departure: %s does not need %s: %s\n", d.name, link, known->second);
    }
    for (const Departure& a : kAdded)
      if (d.name == std::string(a.deliverable)) {
        if (!needs.count(a.link))
          fail("%s does not need lib%s.so: its added link no longer holds", d.name, a.link);
        else
          std::printf("departure: %s needs %s beyond its list: %s\n", d.name, a.link, a.why);
      }

    for (const Departure& l : kLoads)
      if (d.name == std::string(l.deliverable) && needs.count(l.link))
        fail("%s needs lib%s.so, which it loads by file name (%s)", d.name, l.link, l.why);
      else if (d.name == std::string(l.deliverable) && !fs::is_regular_file(fileOf(l.link)))
        fail("%s loads lib%s.so, which is not in the program folder", d.name, l.link);

    // Its public header at the top of its source folder, and its subsystem folders.
    const fs::path top = source / d.name;
    if (!fs::is_directory(top)) {
      fail("%s: no source folder %s", d.name, top.c_str());
      continue;
    }
    auto hd = headerDepartures.find(d.name);
    const std::string header = d.header ? d.header : "";
    const std::string prefix = std::string(d.name) + "/";
    const std::string rest = header.compare(0, prefix.size(), prefix) == 0 ? header.substr(prefix.size()) : "";
    const bool atTop = !rest.empty() && (rest.find('/') == std::string::npos ||
                                         (rest.compare(0, prefix.size(), prefix) == 0 &&
                                          rest.find('/', prefix.size()) == std::string::npos));
    if (d.header && !fs::is_regular_file(source / header)) {
      fail("%s: its public header %s is not there", d.name, d.header);
    } else if (d.header && d.kind != kProgram && !DeclaresExports(source, header, d)) {
      fail("%s: its public header %s declares none of its exported classes", d.name, d.header);
    } else if (atTop && hd != headerDepartures.end()) {
      fail("%s: its public header %s is at its top: its departure no longer holds", d.name, d.header);
    } else if (!atTop && hd == headerDepartures.end()) {
      fail("%s: no public header at the top of its source folder", d.name);
    } else if (!atTop) {
      std::printf("departure: %s has no public header at its top: %s\n", d.name, hd->second);
    }
    for (const char* sub : d.folders) {
      bool sources = false;
      if (fs::is_directory(top / sub))
        for (const auto& e : fs::recursive_directory_iterator(top / sub))
          sources = sources || e.path().extension() == ".cpp";
      if (!sources) fail("%s: no subsystem folder %s/ with sources", d.name, sub);
    }
  }
  for (const Departure& u : kUnneeded)
    if (!deliverables.count(u.deliverable) ||
        std::find(deliverables[u.deliverable]->links.begin(), deliverables[u.deliverable]->links.end(),
                  std::string(u.link)) == deliverables[u.deliverable]->links.end())
      fail("the departure of %s names %s, which its list does not", u.deliverable, u.link);

  // The outside libraries, with their own lists.
  for (const Outside& o : kOutside) {
    const fs::path file = fileOf(o.name);
    if (o.absent) {
      if (fs::exists(file)) fail("%s is in the program folder, but listed as absent", file.filename().c_str());
      continue;
    }
    auto elf = fs::is_regular_file(file) ? ReadElf(file) : std::nullopt;
    if (!elf || elf->type != ET_DYN || elf->interpreter) {
      fail("outside library %s: no shared library %s in the program folder", o.name, file.filename().c_str());
      continue;
    }
    checkNeeds(o.name, *elf);
  }

  // The language resource bundles: files with no code, and the absent one not there.
  for (const Bundle& b : kBundles)
    for (const char* f : b.files) {
      if (!fs::is_regular_file(folder / f))
        fail("resource library %s: %s is not in the program folder", b.name, f);
      else if (IsElf(folder / f))
        fail("resource library %s: %s holds code", b.name, f);
    }
  for (const Bundle& b : kAbsentBundles) {
    for (const char* f : b.files)
      if (fs::exists(folder / f)) fail("resource library %s is listed as absent, but %s is there", b.name, f);
    if (fs::exists(source / "resources" / b.name))
      fail("resource library %s is listed as absent, but resources/%s is in the tree", b.name, b.name);
    std::printf("absent: resource library %s\n", b.name);
  }

  std::printf("%zu deliverables, %zu outside libraries, %zu resource libraries checked; %zu known departures, "
              "%d upward links, %d failures\n",
              std::size(kDeliverables), std::size(kOutside), std::size(kBundles),
              std::size(kUnneeded) + std::size(kAdded) + std::size(kHeaders), upward, failures);
  return failures == 0 ? 0 : 1;
}
