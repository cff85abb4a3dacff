// Fuzz target: a user screen's saved state (each control's value and the script's String
// text, under the element a split screen or a tab keeps for it). The input is the state's
// XML; it is loaded into a screen of a grid, a combo and an edit, whose state is then saved
// and loaded once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/msxml.h"
#include "screen_fixture.h"

namespace {

IXMLDOMDocument2Ptr NewDocument() {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) std::abort();
  document->Putasync(VARIANT_FALSE);
  return document;
}

}  // namespace

// About 400 inputs of the corpus a second in the test build: the time goes to the screen
// made for each well-formed input (its grid, combo and edit windows), whose state is loaded,
// saved and loaded again; the XML is a small part. Under the fuzzer, where most inputs are
// not well-formed XML and make no screen, some 5,000 a second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzscreen::Parent();
  IXMLDOMDocument2Ptr document = NewDocument();
  VARIANT_BOOL loaded = VARIANT_FALSE;
  if (FAILED(platform::xml::LoadXmlText(document, std::string_view(reinterpret_cast<const char*>(data), size),
                                        &loaded)) ||
      loaded != VARIANT_TRUE)
    return 0;
  IXMLDOMElementPtr root = document->GetdocumentElement();
  if (root == nullptr) return 0;
  screentest::CTestHost host;
  std::unique_ptr<CWrappingScreen> facade = fuzzscreen::Load(host);
  if (facade == nullptr) std::abort();
  CScreenManager* manager = facade->GetScreenManager();
  manager->LoadScreenData(root);
  IXMLDOMDocument2Ptr saved = NewDocument();
  IXMLDOMElementPtr state = saved->createElement("STATE");
  saved->appendChild(state);
  manager->SaveScreenData(saved, state);
  manager->LoadScreenData(state);
  return 0;
}
