// The saved state of a screen: each control's value and the script's String text, or the
// library screen's own bytes in Base64.
#include <cstdlib>

#include "formrunner/screen.h"
#include "formrunner/subscreens.h"

namespace {

constexpr UINT kGrowBytes = 1024;
constexpr int kArchiveBuffer = 4096;

}  // namespace

void CScreenManager::SaveScreenData(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pElement) {
  if (pDocument == nullptr || pElement == nullptr) return;
  CEntry entry(this);
  if (IsDLLForm()) {
    if (m_pDLLScreen == nullptr) return;
    CMemFile file(kGrowBytes);
    {
      CArchive archive(&file, CArchive::store, kArchiveBuffer);
      m_pDLLScreen->OnDLLSerialize(archive);
      archive.Close();
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<char> text(FormrunnerBase64EncodedSize(length) + 1, '\0');
    FormrunnerBase64Encode(bytes, length, text.data());
    std::free(bytes);
    IXMLDOMElementPtr state = pDocument->createElement("DLL_FORM");
    state->Puttext(_bstr_t(text.data()));
    pElement->appendChild(state);
    return;
  }
  IXMLDOMDocumentPtr document(pDocument);
  for (CIFControl* control : m_controls) control->SaveValue(document, pElement);
  if (m_pSplitter != nullptr) m_pSplitter->SaveState(pDocument, pElement);
  m_screen.RaiseEvent(CScreen::eventSerializeData, {CScreen::Long(0)});
  IXMLDOMElementPtr custom = pDocument->createElement("CUSTOM_DATA");
  custom->Puttext(_bstr_t(m_screen.GetString().GetString()));
  pElement->appendChild(custom);
}

void CScreenManager::LoadScreenData(IXMLDOMElementPtr pElement) {
  if (pElement == nullptr) return;
  CEntry entry(this);
  if (IsDLLForm()) {
    IXMLDOMNodePtr state = pElement->selectSingleNode("DLL_FORM");
    if (state == nullptr || m_pDLLScreen == nullptr) return;
    const CString text(static_cast<const char*>(state->Gettext()));
    BYTE* bytes = nullptr;
    const UINT length = FormrunnerBase64Decode(text, &bytes);
    if (bytes == nullptr) return;
    CMemFile file(bytes, length);
    try {
      CArchive archive(&file, CArchive::load, kArchiveBuffer);
      m_pDLLScreen->OnDLLSerialize(archive);
    } catch (CException* error) {
      // A state the library cannot read restores nothing more.
      error->Delete();
    }
    file.Detach();
    std::free(bytes);
    return;
  }
  for (CIFControl* control : m_controls) control->LoadValue(pElement);
  if (m_pSplitter != nullptr) m_pSplitter->LoadState(pElement);
  IXMLDOMNodePtr custom = pElement->selectSingleNode("CUSTOM_DATA");
  if (custom != nullptr) m_screen.SetString(CString(static_cast<const char*>(custom->Gettext())));
  m_screen.RaiseEvent(CScreen::eventSerializeData, {CScreen::Long(1)});
}
