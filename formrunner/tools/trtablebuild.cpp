// trtablebuild: writes the delivered TR tables and the data dictionary of the program folder
// from their readable sources.
//
//   trtablebuild --source <folder of sources> --out <program folder> [--into <subfolder>]
//
// Each source <name>.xml becomes <subfolder>/<name> in the program folder (TRTable unless
// --into names another, as map/Builder for the demo user screens): read as XML, its
// comments removed, enciphered as the runtime reads it (formparts' CXMLDocMan) and replaced
// whole. The cipher's settings come from the folder this program's base library was loaded
// from. A source that is not well-formed XML stops the build.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formparts/encipheredxml.h"
#include "platform/msxml.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: trtablebuild --source <folder of sources> --out <program folder> [--into <subfolder>]\n");
  return 2;
}

bool Build(const std::filesystem::path& source, const std::filesystem::path& target) {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) {
    std::fprintf(stderr, "trtablebuild: no XML document\n");
    return false;
  }
  document->Putasync(VARIANT_FALSE);
  try {
    if (document->load(_variant_t(source.string().c_str())) != VARIANT_TRUE) {
      std::fprintf(stderr, "trtablebuild: %s is not well-formed XML\n", source.string().c_str());
      return false;
    }
    // The runtime takes every child of a table as an element: comments are for readers only.
    IXMLDOMNodeListPtr comments = document->selectNodes("//comment()");
    for (long i = comments != nullptr ? comments->Getlength() - 1 : -1; i >= 0; --i) {
      IXMLDOMNodePtr comment = comments->Getitem(i);
      IXMLDOMNodePtr parent = comment->GetparentNode();
      if (parent != nullptr) parent->removeChild(comment);
    }
  } catch (const _com_error&) {
    std::fprintf(stderr, "trtablebuild: %s cannot be read\n", source.string().c_str());
    return false;
  }
  if (formparts::CXMLDocMan::SaveEncryptXML(document, target.string().c_str()) != 1) {
    std::fprintf(stderr, "trtablebuild: cannot write %s\n", target.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  std::string out;
  std::string into = "TRTable";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--source")
      source = argv[i + 1];
    else if (option == "--out")
      out = argv[i + 1];
    else if (option == "--into")
      into = argv[i + 1];
    else
      return Usage();
  }
  if (source.empty() || out.empty() || into.empty()) return Usage();
  if (FAILED(::CoInitialize(nullptr))) return 1;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(out) / into;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "trtablebuild: cannot make %s\n", folder.string().c_str());
    return 1;
  }
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::directory_iterator(source, error))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") sources.push_back(entry.path());
  if (error || sources.empty()) {
    std::fprintf(stderr, "trtablebuild: no sources in %s\n", source.c_str());
    return 1;
  }
  int failed = 0;
  for (const auto& path : sources)
    if (!Build(path, folder / path.stem())) ++failed;
  ::CoUninitialize();
  return failed == 0 ? 0 : 1;
}
