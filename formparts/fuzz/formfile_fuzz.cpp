// Fuzz target: a user-screen file. The input is the deciphered text; the target enciphers
// it with the text cipher, as the writer does, so that mutations reach the XML instead of
// garbling the cipher. The file is read into a document, loaded into a form whose objects
// are the library's own for the kinds it has classes of and screen-object bases for the
// other known kinds, saved again and its name read; a damaged file may raise a _com_error,
// and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/fuzz/scratch.h"
#include "basekit/cipher.h"
#include "formparts/formparts.h"

namespace {

class FuzzForm : public formparts::CBaseForm {
 public:
  void AddBaseObject(formparts::CBaseObject* pObject) override { objects_.emplace_back(pObject); }
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < objects_.size() ? objects_[static_cast<size_t>(nIndex)].get()
                                                                        : nullptr;
  }
  formparts::CBaseObject* GetDrawBaseObject(int nIndex) override { return GetBaseObject(nIndex); }
  formparts::CBaseObject* GetNewBaseObject(CString strType) override {
    if (formparts::CBaseObject* object = CBaseForm::GetNewBaseObject(strType)) return object;  // the kinds with a class
    static const char* const kTypes[] = {"Button", "Edit", "Static", "Grid", "Tab", "OrderPrice"};
    for (const char* type : kTypes) {
      if (strType != type) continue;
      auto* object = new formparts::CBaseObject;
      object->Clear();
      return object;
    }
    return nullptr;
  }

 private:
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (FAILED(::CoInitialize(nullptr))) std::abort();
  return 0;
}

// About 1,400 inputs a second in the test build: the time goes to the XML document (parsing
// and building the tree, mostly allocation) and to saving the form, which writes and syncs
// a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CZMCLibrary().Encryption(bytes.data(), static_cast<int>(bytes.size()), 1);
  const std::string path =
      fuzz::WriteScratchFile("map/Builder/0001.qsf", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument))) std::abort();
  document->Putasync(VARIANT_FALSE);
  formparts::CXMLDocMan::ReadDecryptXML(document, path.c_str());

  FuzzForm form;
  try {
    form.LoadForm(path.c_str());
  } catch (const _com_error&) {
    if (form.GetLoadError().IsEmpty()) std::abort();  // every raised error is kept
  }
  form.SaveForm((fuzz::ScratchDir() + "/saved.qsf").c_str());
  try {
    formparts::CBaseForm::GetFormName(path.c_str());
  } catch (const _com_error&) {
  }
  return 0;
}
