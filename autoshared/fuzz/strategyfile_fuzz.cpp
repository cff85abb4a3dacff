// Fuzz target of the automation line's files: the input as an enciphered file through the
// narrow and the wide reader, and the deciphered text through the DOM; each Object element of
// a document read goes through CreateObject and LoadObject. Nothing may crash or leak; load
// errors are the conversions' _com_error.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "autoshared/autoshared.h"
#include "platform/objbase.h"
#include "quietstart.h"

namespace {

void LoadObjects(IXMLDOMDocument2Ptr document) {
  IXMLDOMNodePtr root = document->selectSingleNode("Strategy");
  if (root == nullptr) return;
  IXMLDOMNodePtr objects = root->selectSingleNode("Objects");
  if (objects == nullptr) return;
  for (IXMLDOMNodePtr child = objects->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT) continue;
    IXMLDOMElementPtr element = child;
    _variant_t type = element->getAttribute("Type");
    long kind = -1;
    try {
      kind = static_cast<long>(type);
    } catch (_com_error&) {
      continue;
    }
    autoshared::CBaseObject* object = autoshared::CBaseObject::CreateObject(static_cast<int>(kind));
    if (object == nullptr) continue;
    try {
      object->LoadObject(element);
      object->CheckProperty();
    } catch (_com_error&) {
    } catch (CException* e) {
      e->Delete();
    }
    delete object;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietStart();
  static const std::string path = "strategyfile_fuzz." + std::to_string(::getpid()) + ".qssx";
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  }
  try {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    if (document == nullptr) return 0;
    if (autoshared::CSecurityXML::ReadDecryptXML(document, path.c_str())) LoadObjects(document);
    IXMLDOMDocument2Ptr wide = autoshared::CreateXmlDocument();
    if (autoshared::CSecurityXML::ReadDecryptWideXML(wide, path.c_str())) LoadObjects(wide);
    // The plain text, as a deciphered document would hand it to the DOM.
    IXMLDOMDocument2Ptr plain = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(plain, std::string_view(reinterpret_cast<const char*>(data), size), &parsed);
    if (parsed == VARIANT_TRUE) LoadObjects(plain);
  } catch (_com_error&) {
  }
  std::remove(path.c_str());
  return 0;
}
