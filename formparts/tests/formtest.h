#pragma once
// Shared support of the library's tests: a scratch folder per test, COM, the fixture
// files, the system code page, and a test form that keeps its own objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formparts/formparts.h"

namespace formtest {

// The committed fixtures: form.xml (UTF-8) and form.qsf, its enciphered bytes.
std::string FixturePath(const char* name);
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// UTF-8 text (of a fixture file) in the system code page.
std::string ToCodePage(const std::string& utf8);
// The text enciphered (mode 1) or deciphered (mode 0) by basekit's cipher, default key.
std::string Ciphered(std::string bytes, int mode);

// Every Type of the object-kind table.
bool IsKnownType(const CString& type);

// An object of any kind: it keeps a special request index, writes its Type as the object
// classes do, and fills its rect with its face colour when drawn.
class CTestObject : public formparts::CBaseObject {
 public:
  CTestObject() { Clear(); }
  formparts::CBaseObject* CreateObject() override { return new CTestObject; }
  void SetSPREQDataIndex(int nIndex) override { m_nSPREQ = nIndex; }
  int GetSPREQDataIndex() override { return m_nSPREQ; }
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;
  void DrawObject(CDC* pDC, CRect rect) override;

  int m_nSPREQ = -1;
};

// A form that owns its objects; GetDrawBaseObject walks drawOrder when it is set.
class CTestForm : public formparts::CBaseForm {
 public:
  ~CTestForm() override;
  void AddBaseObject(formparts::CBaseObject* pObject) override { objects.emplace_back(pObject); }
  formparts::CBaseObject* GetBaseObject(int nIndex) override;
  formparts::CBaseObject* GetDrawBaseObject(int nIndex) override;
  formparts::CBaseObject* GetNewBaseObject(CString strType) override;
  void BaseFormPreCreate() override { ++preCreates; }
  void BaseFormInitCreate() override { ++initCreates; }

  CTestObject* Object(int nIndex) { return static_cast<CTestObject*>(GetBaseObject(nIndex)); }
  int Count() const { return static_cast<int>(objects.size()); }

  std::vector<std::unique_ptr<formparts::CBaseObject>> objects;
  std::vector<int> drawOrder;
  int preCreates = 0;
  int initCreates = 0;
};

// A test form whose objects come from the library's table of kinds.
class CKindForm : public CTestForm {
 public:
  formparts::CBaseObject* GetNewBaseObject(CString strType) override {
    return formparts::CBaseForm::GetNewBaseObject(strType);
  }
};

// Runs in a scratch folder of its own with COM initialised.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes the text (system code page, as narrow literals are) enciphered, as a
  // user-screen file, and returns its path.
  std::string WriteForm(const std::string& name, const std::string& text);
  // A new synchronous document.
  static IXMLDOMDocument2Ptr NewDocument();

  std::string dir_;
};

}  // namespace formtest
