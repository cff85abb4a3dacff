// strategybuild: writes the delivered strategies into the program folder, each source
// NAME.xml of the source folder as Spot/NAME.qssx, and the strategy list Spot/StrategyList.sgl
// naming them at its top level in name order.
//
//   strategybuild --source <folder of NAME.xml> --out <program folder>
//
// A source is a strategy document as the studio keeps it (a Strategy root with Objects and
// Script); its XML comments are left out. The files are enciphered with the automation line's
// key of the program folder the automation base was loaded from and written through the
// engine's own writers, so they read as the studio's; each file is replaced whole.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "autoengine/strategylist.h"
#include "autoshared/storage.h"
#include "buildoptions.h"
#include "platform/objbase.h"
#include "platform/winnls.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: strategybuild --source <folder> --out <program folder>\n");
  return 2;
}

// The source as a strategy document without comments; null with the reason said.
IXMLDOMDocument2Ptr ReadSource(const std::string& path) {
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) {
    std::fprintf(stderr, "strategybuild: no XML document\n");
    return nullptr;
  }
  try {
    if (document->load(_variant_t(path.c_str())) != VARIANT_TRUE) {
      std::fprintf(stderr, "strategybuild: %s is not well-formed XML\n", path.c_str());
      return nullptr;
    }
    IXMLDOMNodeListPtr comments = document->selectNodes("//comment()");
    for (long i = comments != nullptr ? comments->Getlength() - 1 : -1; i >= 0; --i) {
      IXMLDOMNodePtr comment = comments->Getitem(i);
      if (IXMLDOMNodePtr parent = comment->GetparentNode()) parent->removeChild(comment);
    }
    if (document->selectSingleNode("Strategy/Objects") == nullptr || document->selectSingleNode("Strategy/Script") == nullptr) {
      std::fprintf(stderr, "strategybuild: %s has no Strategy with Objects and Script\n", path.c_str());
      return nullptr;
    }
  } catch (const _com_error&) {
    std::fprintf(stderr, "strategybuild: %s cannot be read\n", path.c_str());
    return nullptr;
  }
  return document;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, out;
  if (!buildoptions::ReadSourceAndOut(argc, argv, source, out)) return Usage();
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(source, error))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
  if (error || names.empty()) {
    std::fprintf(stderr, "strategybuild: no strategy sources in %s\n", source.c_str());
    return 1;
  }
  // The list's order: the system's comparison of names, as the studio keeps it.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNOREWIDTH | SORT_STRINGSORT, a.c_str(), -1, b.c_str(), -1) ==
           CSTR_LESS_THAN;
  });
  if (FAILED(::CoInitialize(nullptr))) return 1;
  std::filesystem::create_directories(std::filesystem::path(out) / "Spot", error);
  if (error || !::SetCurrentDirectory(out.c_str())) {
    std::fprintf(stderr, "strategybuild: no program folder %s\n", out.c_str());
    return 1;
  }
  CSpotFileManager::SetModulePath((out + "/").c_str());
  _QV_STRATEGY_LIST root;
  for (const std::string& name : names) {
    const std::string path = (std::filesystem::path(source) / (name + ".xml")).string();
    IXMLDOMDocument2Ptr document = ReadSource(path);
    if (document == nullptr) return 1;
    const CString target = CSpotFileManager::GetStrategyPath(name.c_str());
    if (autoshared::CSecurityXML::SaveEncryptXML(document, target, TRUE) != 1) {
      std::fprintf(stderr, "strategybuild: cannot write %s\n", static_cast<const char*>(target));
      return 1;
    }
    auto* strategy = new _QV_STRATEGY_LIST;  // the root owns it
    strategy->strName = name.c_str();
    strategy->strPath = target;
    strategy->bGroup = 0;
    strategy->pParent = &root;
    root.arrStrategy.Add(strategy);
  }
  // The list's writer says nothing of a failed write: the list is written afresh and looked for.
  const std::filesystem::path list = std::filesystem::path(out) / "Spot" / "StrategyList.sgl";
  std::filesystem::remove(list, error);
  if (CSpotFileManager::SaveStrategy(&root) != 1 || !std::filesystem::exists(list)) {
    std::fprintf(stderr, "strategybuild: cannot write the strategy list\n");
    return 1;
  }
  ::CoUninitialize();
  return 0;
}
