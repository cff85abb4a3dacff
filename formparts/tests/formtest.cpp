/*
 * Reads and writes test files as raw bytes, passes text through basekit's cipher, and gives test
 * forms the objects that a load asks for. WriteForm joins the first two: it enciphers text in
 * memory, writes it into the test's scratch folder and returns the path for a form to load. SetUp
 * has to run first, because it makes that folder and starts COM, which NewDocument relies on.
 */
#include "formtest.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "basekit/cipher.h"

namespace formtest {

std::string FixturePath(const char* name) { return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/" + name; }

std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened gives an empty string rather than an error, so callers that need
  // content check for it.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ToCodePage(const std::string& utf8) {
  if (utf8.empty()) return std::string();
  // With a null buffer the call only returns the length in UTF-16 units. No terminator is counted,
  // because the byte length is passed explicitly.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string wide(static_cast<size_t>(n), u'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  const CString text(wide.c_str(), n);
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

std::string Ciphered(std::string bytes, int mode) {
  CZMCLibrary().Encryption(bytes.data(), static_cast<int>(bytes.size()), mode);
  return bytes;
}

bool IsKnownType(const CString& type) {
  static const char* const kTypes[] = {"Button",      "Edit",     "Static",     "GroupBox",   "Grid",       "JongCode",
                                       "AccountNo",   "PassWord", "ScreenCtrl", "ComboBox",   "DateTime",   "CheckBox",
                                       "RadioButton", "Tab",      "HtmlView",   "OrderPrice", "OrderCount", "HokaType",
                                       "Nation",      "Exchange", "Picture"};
  return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

void CTestObject::SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) {
  formparts::WriteText(pElement, "Type", GetTypeName());
  CBaseObject::SaveObject(pElement, pDocument);
}

void CTestObject::DrawObject(CDC* pDC, CRect rect) { pDC->FillSolidRect(&rect, GetFaceColor()); }

CTestForm::~CTestForm() {
  // The window goes before the members do, so the objects still exist while it is being destroyed.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

formparts::CBaseObject* CTestForm::GetBaseObject(int nIndex) {
  return nIndex >= 0 && nIndex < Count() ? objects[static_cast<size_t>(nIndex)].get() : nullptr;
}

formparts::CBaseObject* CTestForm::GetDrawBaseObject(int nIndex) {
  if (drawOrder.empty()) return GetBaseObject(nIndex);
  // The index is a position in drawOrder, and the entry found there is checked again by
  // GetBaseObject. With drawOrder {2, 0}, position 0 gives object 2.
  return nIndex >= 0 && nIndex < static_cast<int>(drawOrder.size())
             ? GetBaseObject(drawOrder[static_cast<size_t>(nIndex)])
             : nullptr;
}

formparts::CBaseObject* CTestForm::GetNewBaseObject(CString strType) {
  return IsKnownType(strType) ? new CTestObject : nullptr;
}

void FormTest::SetUp() {
  ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "formparts-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
}

void FormTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  ::CoUninitialize();
}

std::string FormTest::WriteForm(const std::string& name, const std::string& text) {
  const std::string path = Path(name);
  WriteBytes(path, Ciphered(text, 1));
  return path;
}

IXMLDOMDocument2Ptr FormTest::NewDocument() {
  IXMLDOMDocument2Ptr document;
  if (FAILED(document.CreateInstance(CLSID_DOMDocument)) || document == nullptr) return nullptr;
  document->Putasync(VARIANT_FALSE);
  return document;
}

}  // namespace formtest
