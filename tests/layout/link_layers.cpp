// link_layers <program folder>
// Reads the dynamic section of each deliverable's shared library in the program folder and
// fails when one needs a library above it. The layers are the link lists below: a library
// may need what its list names and what those name in turn, and it may need a deliverable
// of a lower layer that its list leaves out (reported, not failed); a library of its own
// layer or above, or one that needs it back, fails. A layer is one more than the highest
// layer the list names (a library with an empty list is layer 0).
//
// The ELF file is read by its section headers: the SHT_DYNAMIC section's DT_NEEDED entries
// are offsets into the string table its sh_link names. 64-bit little-endian files only.
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct Links {
  const char* name;
  std::vector<const char*> links;
};

// The deliverables' link lists, then those of the outside libraries that are built on ours.
const Links kLayout[] = {
    {"basekit", {}},
    {"greeks", {"basekit", "symboltable", "gateway"}},
    {"symboltable", {"basekit"}},
    {"gateway", {"symboltable", "compactor"}},
    {"widgetbase", {"basekit"}},
    {"widgetlegacy", {"legacykit"}},
    {"widgetplus", {"basekit", "widgetbase"}},
    {"tablekit", {"basekit", "widgetplus"}},
    {"navigator", {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "gateway"}},
    {"symbolpick", {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable"}},
    {"dealpad", {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "dock"}},
    {"tradewatch",
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "gateway", "dealpad", "autoengine"}},
    {"quoteviews", {"basekit", "widgetplus", "tablekit", "symboltable", "symbolpick", "dock"}},
    {"boardviews",
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "plotwindows", "optdesk",
      "formrunner", "formwindow", "dock", "trade"}},
    {"formulacore", {}},
    {"formulaui", {"formulacore"}},
    {"stratengine", {"formulaui", "widgetlegacy", "legacykit", "legacytable"}},
    {"stratlab", {"stratengine", "formulaui", "widgetlegacy", "legacykit", "legacytable"}},
    {"labctl", {"stratlab"}},
    {"builderctl", {"conditionbuilder"}},
    {"plotwindows",
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "autoorders",
      "dock"}},
    {"autoorders", {}},
    {"signalmonitor",
     {"basekit", "widgetplus", "tablekit", "symboltable", "dealpad", "plotwindows", "autoorders", "dock"}},
    {"conditionbuilder", {"formulaui", "widgetlegacy", "legacykit"}},
    {"miniplot", {}},
    {"optdesk",
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "quoteviews",
      "miniplot", "dock"}},
    {"autoshared", {"basekit"}},
    {"autoengine", {"autoshared"}},
    {"autopanel",
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "tradewatch",
      "plotwindows", "miniplot", "autoengine", "dock"}},
    {"formparts", {"basekit"}},
    {"formrunner", {"formparts", "formwidgets", "widgetbase", "tablekit"}},
    {"formwidgets",
     {"basekit", "widgetbase", "widgetplus", "tablekit", "symboltable", "symbolpick", "dealpad", "dock"}},
    {"formwindow", {"basekit", "symboltable", "gateway", "dealpad", "formrunner", "dock"}},
    // Outside libraries: the older control and grid libraries are built on ours.
    {"legacykit", {"basekit"}},
    {"legacytable", {"tablekit", "widgetbase"}},
    {"dock", {}},
    // The click-order screen of the trade library is built of the quote and order windows.
    {"trade", {"basekit", "symboltable", "tablekit", "symbolpick", "dealpad", "quoteviews", "dock"}},
    {"compactor", {}},
};

// The names a library's file "lib<name>.so" stands for, for the libraries of the layout.
std::optional<std::string> LibraryName(const std::string& file) {
  if (file.size() < 7 || file.compare(0, 3, "lib") != 0 || file.compare(file.size() - 3, 3, ".so") != 0)
    return std::nullopt;
  return file.substr(3, file.size() - 6);
}

// The DT_NEEDED entries of an ELF file; nullopt when it is not a readable 64-bit ELF file.
std::optional<std::vector<std::string>> NeededLibraries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fits = [&](uint64_t off, uint64_t len) { return off <= data.size() && len <= data.size() - off; };
  Elf64_Ehdr eh;
  if (!fits(0, sizeof eh)) return std::nullopt;
  std::memcpy(&eh, data.data(), sizeof eh);
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_shentsize != sizeof(Elf64_Shdr))
    return std::nullopt;
  auto section = [&](unsigned i) -> std::optional<Elf64_Shdr> {
    Elf64_Shdr sh;
    const uint64_t off = eh.e_shoff + uint64_t{i} * sizeof sh;
    if (i >= eh.e_shnum || !fits(off, sizeof sh)) return std::nullopt;
    std::memcpy(&sh, data.data() + off, sizeof sh);
    return sh;
  };
  std::vector<std::string> needed;
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    auto dyn = section(i);
    if (!dyn) return std::nullopt;
    if (dyn->sh_type != SHT_DYNAMIC) continue;
    auto str = section(dyn->sh_link);
    if (!str || !fits(dyn->sh_offset, dyn->sh_size) || !fits(str->sh_offset, str->sh_size)) return std::nullopt;
    for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dyn->sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn d;
      std::memcpy(&d, data.data() + dyn->sh_offset + at, sizeof d);
      if (d.d_tag == DT_NULL) break;
      if (d.d_tag != DT_NEEDED) continue;
      if (d.d_un.d_val >= str->sh_size) return std::nullopt;
      const char* s = data.data() + str->sh_offset + d.d_un.d_val;
      needed.emplace_back(s, ::strnlen(s, str->sh_size - d.d_un.d_val));
    }
  }
  return needed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: link_layers <program folder>\n");
    return 2;
  }
  const std::string folder = argv[1];

  std::map<std::string, std::vector<std::string>> lists;
  for (const Links& l : kLayout) lists[l.name].assign(l.links.begin(), l.links.end());

  // What each library may reach through its list, and its layer.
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

  int checked = 0;
  int upward = 0;
  for (const auto& [n, unused] : lists) {
    const std::string path = folder + "/lib" + n + ".so";
    if (!std::ifstream(path)) continue;
    auto needed = NeededLibraries(path);
    if (!needed) {
      std::fprintf(stderr, "%s: not a readable 64-bit ELF file\n", path.c_str());
      return 2;
    }
    ++checked;
    for (const std::string& file : *needed) {
      auto dep = LibraryName(file);
      if (!dep || !lists.count(*dep) || reach[n].count(*dep)) continue;
      if (layer[*dep] < layer[n]) {
        std::printf("note: lib%s.so needs lib%s.so, a lower layer its list does not name\n", n.c_str(),
                    dep->c_str());
        continue;
      }
      std::printf("upward link: lib%s.so (layer %d) needs lib%s.so (layer %d)%s\n", n.c_str(), layer[n],
                  dep->c_str(), layer[*dep], reach[*dep].count(n) ? ", which reaches it back" : "");
      ++upward;
    }
  }
  if (checked == 0) {
    std::fprintf(stderr, "%s: no library of the layout\n", folder.c_str());
    return 2;
  }
  std::printf("%d libraries read, %d upward links\n", checked, upward);
  return upward == 0 ? 0 : 1;
}
