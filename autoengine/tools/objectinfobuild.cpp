// objectinfobuild: writes the delivered object information table, Spot/ObjectInfo.oit of the
// program folder, from its readable source.
//
//   objectinfobuild --source <ObjectInfo.xml> --out <program folder>
//
// The source is read as XML, its comments removed, and stored in the wide enciphered layout
// the engine reads (CSecurityXML's wide reader): 0xFF, the 16-bit marker 0xFFFE, the count
// prefix of the UTF-16 characters, the characters little-endian enciphered as bytes under the
// automation line's key, and the XOR check byte; the file is replaced whole. The key comes
// from the program folder the automation base was loaded from. This program is the only
// writer of that layout.
#include <cstdio>
#include <filesystem>
#include <string>

#include "autoshared/storage.h"
#include "buildoptions.h"
#include "platform/atomicfile.h"
#include "platform/objbase.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: objectinfobuild --source <ObjectInfo.xml> --out <program folder>\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source, out;
  if (!buildoptions::ReadSourceAndOut(argc, argv, source, out)) return Usage();
  if (FAILED(::CoInitialize(nullptr))) return 1;
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  if (document == nullptr) {
    std::fprintf(stderr, "objectinfobuild: no XML document\n");
    return 1;
  }
  std::u16string text;
  try {
    if (document->load(_variant_t(source.c_str())) != VARIANT_TRUE) {
      std::fprintf(stderr, "objectinfobuild: %s is not well-formed XML\n", source.c_str());
      return 1;
    }
    IXMLDOMNodeListPtr comments = document->selectNodes("//comment()");
    for (long i = comments != nullptr ? comments->Getlength() - 1 : -1; i >= 0; --i) {
      IXMLDOMNodePtr comment = comments->Getitem(i);
      IXMLDOMNodePtr parent = comment->GetparentNode();
      if (parent != nullptr) parent->removeChild(comment);
    }
    if (document->selectSingleNode("Project/Objects") == nullptr) {
      std::fprintf(stderr, "objectinfobuild: %s has no Project/Objects\n", source.c_str());
      return 1;
    }
    const _bstr_t xml = document->Getxml();
    const BSTR raw = xml;
    for (const char16_t* p = reinterpret_cast<const char16_t*>(raw); p != nullptr && *p != 0; ++p) text += *p;
  } catch (const _com_error&) {
    std::fprintf(stderr, "objectinfobuild: %s cannot be read\n", source.c_str());
    return 1;
  }
  std::string body;
  body.reserve(text.size() * 2);
  for (char16_t c : text) {
    body += static_cast<char>(c & 0xFF);
    body += static_cast<char>(c >> 8);
  }
  try {
    autoshared::AutomationCipher().Encryption(body.data(), static_cast<int>(body.size()), 1);
  } catch (CException* e) {
    e->Delete();
    std::fprintf(stderr, "objectinfobuild: the automation files' key cannot be had\n");
    return 1;
  }
  std::string bytes;
  bytes += static_cast<char>(0xFF);
  bytes += static_cast<char>(0xFE);
  bytes += static_cast<char>(0xFF);
  autoshared::AppendArchivePrefix(bytes, text.size());
  bytes += body;
  unsigned char check = 0;
  for (char c : body) check ^= static_cast<unsigned char>(c);
  bytes += static_cast<char>(check);
  const std::filesystem::path target = std::filesystem::path(out) / "Spot" / "ObjectInfo.oit";
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  if (error || !platform::WriteFileAtomically(target.string(), bytes)) {
    std::fprintf(stderr, "objectinfobuild: cannot write %s\n", target.string().c_str());
    return 1;
  }
  ::CoUninitialize();
  return 0;
}
