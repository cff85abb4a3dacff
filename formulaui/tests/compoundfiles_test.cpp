// Compound formulas of the condition wizard read into signals, their file list, and the
// lists of exported formulas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formulaui/manager.h"
#include "platform/afxdisp.h"
#include "platform/afxfile.h"
#include "platform/msxml.h"
#include "platform/detail/modules.h"
#include "platform/winmodule.h"
#include "platform/winprofile.h"

namespace compoundfiles_tests {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name) {
  return std::string(TEST_SOURCE_DIR) + "/tests/fixtures/compound/" + name;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The wizard's side: the manager's encoding direction under the delivered compound-file key.
std::string Scramble(std::string bytes) {
  EXPECT_TRUE(CFormulaManager::ScrambleCompoundBytes(reinterpret_cast<BYTE*>(bytes.data()), static_cast<int>(bytes.size())));
  return bytes;
}

class CompoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    start_ = fs::current_path();
    folder_ = start_ / ("compound_" + std::to_string(::getpid()));
    compound_ = folder_ / "TivLang" / "Conditionbuilder" / "Compound";
    fs::create_directories(compound_);
    for (const char* kind : {"Functions", "Signals", "Indicators"}) fs::create_directories(folder_ / "TivLang" / kind);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
  }
  void TearDown() override {
    fs::current_path(start_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::remove_all(folder_);
    ::CoUninitialize();
  }
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = (compound_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A new formula of the kind written to the path.
  void Formula(int kind, const std::string& path, int orderBuy = 1) {
    _FORMULA_BASICINFO info;
    info.kind = kind;
    info.path = path.c_str();
    manager_.LoadNewFormula(&info);
    ASSERT_NE(info.data, nullptr);
    CFormulaManager::GetFormulaHeader(&info)->verified = 1;
    CFormulaManager::GetFormulaHeader(&info)->description = "exported";
    if (kind == KIND_SIGNAL) static_cast<SIGNAL*>(info.data)->orderKinds[0] = orderBuy;
    ASSERT_EQ(manager_.SaveFormula(&info), 0) << path;
    CFormulaManager::DeleteFormulaPointer(&info, FALSE);
  }

  CFormulaManager manager_;
  fs::path start_, folder_, compound_;
  std::string savedFolder_;
};

// The fixture is the plain document scrambled with the delivered key (FORMULAUI_WRITE_FIXTURES=1
// writes it afresh); opened as a formula it becomes a verified signal.
TEST_F(CompoundFiles, ACompoundFileBecomesAVerifiedSignal) {
  const std::string scrambled = Scramble(FileText(FixturePath("crossing.xml")));
  if (std::getenv("FORMULAUI_WRITE_FIXTURES") != nullptr)
    std::ofstream(FixturePath("crossing.ucf"), std::ios::binary) << scrambled;
  ASSERT_EQ(scrambled, FileText(FixturePath("crossing.ucf")));
  fs::copy_file(FixturePath("crossing.ucf"), compound_ / "Crossing.ucf");

  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = "Crossing";
  info.path = (compound_ / "Crossing.ucf").string().c_str();
  ASSERT_EQ(manager_.LoadFormula(&info, FALSE, TRUE), 0);
  auto* signal = static_cast<SIGNAL*>(info.data);
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->header.verified, 1);
  CString text = signal->body.text;
  CFormulaManager::SecurityTempSet(text, 0);
  EXPECT_EQ(std::string(text), "Input: Len(10);\r\nIf Close > Open + Len Then Buy(\"Up\");\r\n");
  ASSERT_NE(signal->inputs, nullptr);
  ASSERT_EQ(signal->inputs->GetSize(), 1);
  EXPECT_EQ(static_cast<FormulaInput*>(signal->inputs->GetAt(0))->name, "Len");
  EXPECT_EQ(static_cast<FormulaInput*>(signal->inputs->GetAt(0))->value, "10");
  ASSERT_NE(signal->optimizeInputs, nullptr);
  ASSERT_EQ(signal->optimizeInputs->GetSize(), 1);
  const auto* o = static_cast<OptimizeInput*>(signal->optimizeInputs->GetAt(0));
  EXPECT_EQ(o->use, 0);
  EXPECT_DOUBLE_EQ(o->value, 10);
  EXPECT_DOUBLE_EQ(o->start, 1);
  EXPECT_DOUBLE_EQ(o->end, 10);
  EXPECT_DOUBLE_EQ(o->step, 1);
  EXPECT_EQ(signal->orderKinds[0], 1);  // buy
  EXPECT_EQ(signal->orderKinds[1], 0);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);
}

// A document without the node, and bytes that are no XML: an OLE error from the build; the
// load answers 0 without a block.
TEST_F(CompoundFiles, AMissingNodeOrNoXmlIsAnOleError) {
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"NoLanguage.ucf", Scramble("<Compound><Condition Name=\"x\"/></Compound>")},
      {"NotXml.ucf", Scramble("Input: Len(10); not a document")},
      {"Plain.ucf", "<Compound><Language Code=\"Buy();\"/></Compound>"},  // not scrambled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Put(c.file, c.bytes);
    _FORMULA_BASICINFO info;
    info.kind = KIND_SIGNAL;
    info.path = path.c_str();
    SCODE code = S_OK;
    try {
      CFormulaManager::MakeFomulaBasicInfoFromUCF(&info);
    } catch (COleException* e) {
      code = e->m_sc;
      e->Delete();
    }
    EXPECT_TRUE(FAILED(code));
    EXPECT_EQ(info.data, nullptr);
    EXPECT_EQ(manager_.LoadFormula(&info, FALSE, TRUE), 0);
    EXPECT_EQ(info.data, nullptr);
    EXPECT_EQ(manager_.LoadFormula(&info, TRUE, TRUE), -7);
  }
  // A text that does not compile leaves an unverified signal; the load still answers 0.
  const std::string path = Put("Broken.ucf", Scramble("<Compound><Language Code=\"If Then Buy(;\"/></Compound>"));
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.path = path.c_str();
  EXPECT_EQ(CFormulaManager::MakeFomulaBasicInfoFromUCF(&info), 0);
  EXPECT_EQ(manager_.LoadFormula(&info, FALSE, TRUE), 0);
  ASSERT_NE(info.data, nullptr);
  EXPECT_EQ(static_cast<SIGNAL*>(info.data)->header.verified, 0);
  EXPECT_EQ(manager_.LoadFormula(&info, TRUE, TRUE), -7);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);
}

TEST_F(CompoundFiles, TheCompoundListIsSortedAndIgnoresWidth) {
  CPtrArray list;
  auto* kept = new _UCF_FILE_INFO;
  kept->title = "Beta";
  kept->path = "kept";
  list.Add(kept);
  // ABC and its full-width twin (GB18030) give one entry; a folder and other extensions none.
  for (const char* name : {"Gamma.ucf", "Alpha.ucf", "Beta.ucf", "ABC.ucf", "\xA3\xC1\xA3\xC2\xA3\xC3.ucf", "Note.txt"}) {
    CFile file((compound_.string() + "/" + name).c_str(), CFile::modeCreate | CFile::modeWrite);
  }
  fs::create_directories(compound_ / "Folder.ucf");
  fs::current_path(folder_);  // the list is of the current folder
  CFormulaManager::LoadUCFFileList(list);
  fs::current_path(start_);
  ASSERT_EQ(list.GetSize(), 4);
  EXPECT_EQ(static_cast<_UCF_FILE_INFO*>(list[list.GetSize() - 1])->title, "Gamma");
  for (INT_PTR i = 0; i + 1 < list.GetSize(); ++i)
    EXPECT_LT(CFormulaManager::CompareFormulaName(static_cast<_UCF_FILE_INFO*>(list[i])->title,
                                                   static_cast<_UCF_FILE_INFO*>(list[i + 1])->title),
              0);
  EXPECT_EQ(static_cast<_UCF_FILE_INFO*>(list[2])->path, "kept");  // Beta: already listed
  EXPECT_NE(std::string(static_cast<_UCF_FILE_INFO*>(list[0])->path).find("Compound"), std::string::npos);
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<_UCF_FILE_INFO*>(list[i]);
}

TEST_F(CompoundFiles, ExportedFormulasOfAKindWithAndWithoutAnExportExtension) {
  const std::string base = folder_.string() + "/TivLang/";
  Formula(KIND_FUNCTION, base + "Functions/Ratio.qfu");
  Formula(KIND_FUNCTION, base + "Functions/Other.txt");  // no export extension: every file
  Formula(KIND_SIGNAL, base + "Signals/Shared.qesg");
  Formula(KIND_SIGNAL, base + "Signals/ExitsOnly.qesg", 0);
  Formula(KIND_SIGNAL, base + "Signals/Ordinary.qsg");
  std::ofstream(base + "Functions/Junk.qfu", std::ios::binary) << std::string(64, 'x');
  std::ofstream(base + "Signals/Junk.qesg", std::ios::binary) << std::string(64, 'x');

  auto titles = [](int kind, BOOL marks) {
    CPtrArray list;
    CFormulaManager::GetExportedFormula(&list, kind, marks);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* item = static_cast<_OPEN_ITEM_STRUCT*>(list[i]);
      EXPECT_EQ(item->kind, kind);
      EXPECT_EQ(item->verified, 1);
      EXPECT_EQ(item->description, "exported");
      EXPECT_NE(item->modified.wYear, 0);
      out.push_back(std::string(item->title));
      delete item;
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(titles(KIND_FUNCTION, FALSE), (std::vector<std::string>{"Other", "Ratio"}));
  EXPECT_EQ(titles(KIND_SIGNAL, FALSE), (std::vector<std::string>{"ExitsOnly", "Shared"}));
  EXPECT_EQ(titles(KIND_SIGNAL, TRUE), (std::vector<std::string>{"Shared"}));  // no entry order
}

}  // namespace compoundfiles_tests
