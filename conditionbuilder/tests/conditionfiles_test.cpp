// The condition wizard's files: records read and written, the list's rules, the stored
// bytes, compound files the formula manager opens, the delivered items and every refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "conditionbuilder/conditionbuilder.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "platform/afxdisp.h"
#include "platform/afxstdctl.h"
#include "platform/winnls.h"

namespace condition_file_tests {

namespace fs = std::filesystem;

std::vector<std::string> g_boxes;

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text ? text : "");
  return IDOK;
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConditionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    start_ = fs::current_path();
    savedFolder_ = CFormulaManager::GetExcuteDirectory();
    // The texts come from the program folder's resource library (the Chinese one); the
    // text cipher reads its settings there once.
    fs::current_path(PROGRAM_FOLDER);
    legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
    if (data.hResourceDll == nullptr) data.hResourceDll = ::LoadLibrary(PROGRAM_FOLDER "kitres.dll");
    ASSERT_NE(data.hResourceDll, nullptr);
    std::string warm = "x";
    ASSERT_TRUE(CCBXMLManager::EncodeFileText(warm, kConditionItemFile));
    ASSERT_TRUE(CCBXMLManager::EncodeFileText(warm, kConditionCompoundFile));
    folder_ = start_ / ("conditions_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "TivLang" / "Conditionbuilder" / "Compound");
    fs::create_directories(folder_ / "TivLang" / "Conditionbuilder" / "Wizard");
    for (const char* kind : {"Functions", "Signals", "Indicators"}) fs::create_directories(folder_ / "TivLang" / kind);
    fs::current_path(folder_);
    CFormulaManager::SetExecuteDirectory(folder_.string().c_str());
    g_boxes.clear();
    oldHook_ = AfxSetMessageBoxHook(RecordBox);
  }
  void TearDown() override {
    AfxSetMessageBoxHook(oldHook_);
    CFormulaManager::SetExecuteDirectory(savedFolder_.c_str());
    fs::current_path(start_);
    std::error_code ec;
    fs::permissions(folder_ / "TivLang" / "Conditionbuilder" / "Compound", fs::perms::owner_all, ec);
    fs::remove_all(folder_, ec);
    ::CoUninitialize();
  }

  // Plain XML as a stored file of the kind.
  fs::path Store(const fs::path& path, std::string xml, ConditionFileKind kind) {
    EXPECT_TRUE(CCBXMLManager::EncodeFileText(xml, kind));
    std::ofstream(path, std::ios::binary) << xml;
    return path;
  }
  fs::path Item(const std::string& name, const std::string& xml) {
    return Store(folder_ / "TivLang" / "Conditionbuilder" / "Wizard" / (name + ".qfw"), xml, kConditionItemFile);
  }
  std::string Decoded(const fs::path& path, ConditionFileKind kind) {
    std::string bytes = FileText(path);
    EXPECT_TRUE(CCBXMLManager::DecodeFileText(bytes, kind));
    return bytes;
  }

  // A document holding a Compound with four tabs, the item in the first.
  IXMLDOMDocument2Ptr Compound(const CONDITION_ITEM* item, const char* language) {
    IXMLDOMDocument2Ptr doc = manager_.NewDocument();
    IXMLDOMElementPtr compound = doc->createElement(_bstr_t("Compound"));
    compound->setAttribute(_bstr_t("Name"), _variant_t("test"));
    doc->appendChild(compound);
    for (int tab = 0; tab < 4; ++tab) {
      IXMLDOMElementPtr signal = doc->createElement(_bstr_t("Signal"));
      signal->setAttribute(_bstr_t("Operation"), _variant_t(tab == 0 ? "A" : ""));
      compound->appendChild(signal);
      if (tab == 0 && item != nullptr) manager_.WriteItem(item, doc, signal);
    }
    IXMLDOMElementPtr code = doc->createElement(_bstr_t("Language"));
    code->setAttribute(_bstr_t("Code"), _variant_t(language));
    compound->appendChild(code);
    return doc;
  }

  CCBXMLManager manager_;
  fs::path start_, folder_;
  std::string savedFolder_;
  AFX_MESSAGEBOX_HOOK oldHook_ = nullptr;
};

constexpr char kFullItem[] = R"~(<?xml version="1.0" encoding="UTF-8"?>
<Formula Name="均线交叉" CandleKind="1" PrevCandle="2">
<Input><Control Type="7" Title="周期" Name="Len" Value="20" Rect="10,10,160,22"/></Input>
<Variables><Variable Name="Avg" Value="0" Expression="MA(Close, Len)"/></Variables>
<Condition Check="1" Name="Up" Rect="10,20,30,40" Type="1" Expression="Up = ##0##(Close, Avg);">
<Control Type="4" Title="上穿" Name="Dir" Value="CrossUp" Rect="30,45,100,22"><Item List="上穿" Value="CrossUp"/><Item List="下穿" Value="CrossDown"/></Control>
</Condition>
<Condition Check="0" Name="Down" Rect="10,20,30" Type="2" Expression=""/>
</Formula>
)~";

TEST_F(ConditionFiles, AnItemReadsIntoItsRecordsAndWritesBackTheSameBytes) {
  CONDITION_ITEM* item = manager_.LoadItemFile(Item("full", kFullItem).string().c_str(), nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(manager_.GetCurrentItem(), item);
  EXPECT_EQ(std::string(item->Name), std::string("均线交叉"));
  EXPECT_EQ(item->CandleKind, 1);
  EXPECT_EQ(std::string(item->PrevCandle), "2");
  ASSERT_EQ(item->Input.GetSize(), 1);
  EXPECT_EQ(item->Input[0]->Type, 7);
  EXPECT_EQ(std::string(item->Input[0]->Title), std::string("周期"));
  EXPECT_EQ(item->Input[0]->Rect, CRect(10, 10, 170, 32));
  ASSERT_EQ(item->Variables.GetSize(), 1);
  EXPECT_EQ(std::string(item->Variables[0]->Expression), "MA(Close, Len)");
  ASSERT_EQ(item->Condition.GetSize(), 2);
  const CONDITION_ENTRY& up = *item->Condition[0];
  EXPECT_EQ(up.Check, 1);
  EXPECT_EQ(up.CheckBox.Type, 5);
  EXPECT_EQ(std::string(up.CheckBox.Value), "1");
  // left, top, width, height: right 40, bottom 60.
  EXPECT_EQ(up.CheckBox.Rect, CRect(10, 20, 40, 60));
  ASSERT_EQ(up.Controls.GetSize(), 1);
  ASSERT_EQ(up.Controls[0]->List.GetSize(), 2);
  ASSERT_EQ(up.Controls[0]->Values.GetSize(), 2);
  EXPECT_EQ(std::string(up.Controls[0]->Values[1]), "CrossDown");
  // A missing field counts as 0: no height.
  EXPECT_EQ(item->Condition[1]->CheckBox.Rect, CRect(10, 20, 40, 20));

  // Written into a compound, saved and read again: equal records and equal bytes.
  const fs::path first = folder_ / "TivLang" / "Conditionbuilder" / "Compound" / "first.ucf";
  const fs::path second = folder_ / "TivLang" / "Conditionbuilder" / "Compound" / "second.ucf";
  ASSERT_TRUE(manager_.SaveDocument(Compound(item, "If 1 Then Buy();"), first.string().c_str()));
  IXMLDOMElementPtr compound = manager_.OpenCompound(first.string().c_str());
  ASSERT_TRUE(compound);
  IXMLDOMNodeListPtr formulas = compound->selectNodes(_bstr_t("Signal/Formula"));
  ASSERT_EQ(formulas->Getlength(), 1);
  IXMLDOMElementPtr formula;
  formulas->Getitem(0)->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&formula));
  CCBXMLManager reader;
  CONDITION_ITEM* again = reader.ReadItem(formula);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Condition[0]->CheckBox.Rect, CRect(10, 20, 40, 60));
  EXPECT_EQ(std::string(again->Condition[0]->Controls[0]->List[0]), std::string("上穿"));
  ASSERT_TRUE(manager_.SaveDocument(Compound(again, "If 1 Then Buy();"), second.string().c_str()));
  EXPECT_EQ(FileText(first), FileText(second));
  // The stored Rect is as it was read.
  EXPECT_NE(Decoded(first, kConditionCompoundFile).find("Rect=\"10,20,30,40\""), std::string::npos);
  reader.FreeItem(&again);
  manager_.FreeItem(&item);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(manager_.GetCurrentItem(), nullptr);
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ConditionFiles, AnItemWithoutInputsOrVariablesWritesNoSuchElements) {
  CONDITION_ITEM item;
  item.Name = "bare";
  item.PrevCandle = "0";
  const fs::path path = folder_ / "bare.ucf";
  ASSERT_TRUE(manager_.SaveDocument(Compound(&item, "x"), path.string().c_str()));
  const std::string text = Decoded(path, kConditionCompoundFile);
  EXPECT_EQ(text.find("<Input"), std::string::npos);
  EXPECT_EQ(text.find("<Variables"), std::string::npos);
  IXMLDOMElementPtr compound = manager_.OpenCompound(path.string().c_str());
  ASSERT_TRUE(compound);
  IXMLDOMElementPtr formula;
  compound->selectSingleNode(_bstr_t("Signal/Formula"))->QueryInterface(IID_IXMLDOMElement,
                                                                         reinterpret_cast<void**>(&formula));
  CONDITION_ITEM* read = manager_.ReadItem(formula);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Input.GetSize(), 0);
  EXPECT_EQ(read->Variables.GetSize(), 0);
  EXPECT_EQ(read->Condition.GetSize(), 0);
  manager_.FreeItem(&read);
}

// Stored bytes: nothing readable; deciphered, the declaration and the names in the system
// code page (the tests' narrow literals are in it too).
TEST_F(ConditionFiles, StoredBytesAreEncipheredAndHoldTheSystemCodePage) {
  CONDITION_ITEM item;
  item.Name = "价格穿越均线";
  const fs::path path = folder_ / "bytes.ucf";
  ASSERT_TRUE(manager_.SaveDocument(Compound(&item, "x"), path.string().c_str()));
  const std::string stored = FileText(path);
  EXPECT_EQ(stored.find("<?xml"), std::string::npos);
  EXPECT_EQ(stored.find("Compound"), std::string::npos);
  const std::string text = Decoded(path, kConditionCompoundFile);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(text.find("<Compound Name=\"test\">"), std::string::npos);
  EXPECT_NE(text.find(std::string("价格穿越均线")), std::string::npos);
  // The same document as an item file takes the text cipher instead.
  const fs::path asItem = folder_ / "bytes.qfw";
  ASSERT_TRUE(manager_.SaveDocument(Compound(&item, "x"), asItem.string().c_str(), kConditionItemFile));
  EXPECT_NE(FileText(asItem), stored);
  EXPECT_EQ(Decoded(asItem, kConditionItemFile), text);
}

TEST_F(ConditionFiles, TheListTakesGroupsAtTheTopAndKindDecidesFolderOrItem) {
  Store(folder_ / "TivLang" / "Conditionbuilder" / "ConditionbuilderList.qwl", R"~(<?xml version="1.0"?>
<FormulaList>
  <Formula Name="stray" Kind="1"/>
  <FormulaGroup Name="top" Kind="0">
    <Formula Name="first" Kind="1"/>
    <Formula Name="folder" Kind="0"><Formula Name="inner" Kind="2"/></Formula>
    <FormulaGroup Name="sub" Kind="0"/>
    <FormulaGroup Name="chosen" Kind="3"/>
  </FormulaGroup>
</FormulaList>)~",
        kConditionListFile);
  CConditionListNodeArray nodes;
  ASSERT_TRUE(manager_.LoadListFile(nodes));
  ASSERT_EQ(nodes.GetSize(), 1);  // the stray Formula is not read
  const CONDITION_LIST_NODE& top = *nodes[0];
  EXPECT_EQ(top.Parent, nullptr);
  // Sub-groups first, each set in document order.
  ASSERT_EQ(top.Groups.GetSize(), 2);
  EXPECT_EQ(std::string(top.Groups[0]->Name), "sub");
  EXPECT_EQ(std::string(top.Groups[1]->Name), "chosen");
  EXPECT_EQ(top.Groups[1]->Kind, 3);  // a group element that is an item
  ASSERT_EQ(top.Items.GetSize(), 2);
  EXPECT_EQ(std::string(top.Items[1]->Name), "folder");
  EXPECT_EQ(top.Items[1]->Kind, 0);  // a Formula element that is a folder
  ASSERT_EQ(top.Items[1]->Items.GetSize(), 1);
  EXPECT_EQ(top.Items[1]->Items[0]->Parent, top.Items[1]);
  FreeConditionListNodes(nodes);

  // Without the element, or without the file, nothing.
  Store(folder_ / "TivLang" / "Conditionbuilder" / "ConditionbuilderList.qwl", "<Other/>", kConditionListFile);
  EXPECT_FALSE(manager_.LoadListFile(nodes));
  fs::remove(folder_ / "TivLang" / "Conditionbuilder" / "ConditionbuilderList.qwl");
  EXPECT_FALSE(manager_.LoadListFile(nodes));
  EXPECT_EQ(nodes.GetSize(), 0);
  EXPECT_TRUE(g_boxes.empty());
}

// With a parent window: identifiers from 10000, the rectangles below the top row, and a
// lone entry's check box hidden.
TEST_F(ConditionFiles, ControlsAreMadeInTheParentWindow) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
  CONDITION_ITEM* item = manager_.LoadItemFile(Item("lone", R"~(<Formula Name="x" CandleKind="0" PrevCandle="0">
<Input><Control Type="3" Title="a" Name="A" Value="7" Rect="5,5,50,20"/></Input>
<Condition Check="1" Name="c" Rect="5,40,16,16" Type="1" Expression="">
<Control Type="4" Title="" Name="B" Value="y" Rect="30,40,60,20"><Item List="X" Value="x"/><Item List="Y" Value="Y"/><Item List="Y2" Value="y"/></Control>
</Condition></Formula>)~").string().c_str(), &host);
  ASSERT_NE(item, nullptr);
  CWnd* input = item->Input[0]->Window;
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->GetDlgCtrlID(), 10000);
  CRect where;
  input->GetWindowRect(&where);
  host.ScreenToClient(&where);
  EXPECT_EQ(where, CRect(5, 40, 55, 60));
  CONDITION_ENTRY& entry = *item->Condition[0];
  ASSERT_NE(entry.CheckBox.Window, nullptr);
  EXPECT_EQ(entry.CheckBox.Window->GetDlgCtrlID(), 10001);
  EXPECT_FALSE(entry.CheckBox.Window->IsWindowVisible());
  CWnd* list = entry.Controls[0]->Window;
  EXPECT_EQ(list->GetDlgCtrlID(), 10002);
  // The later of two values equal but for case is chosen.
  EXPECT_EQ(static_cast<CComboBox*>(list)->GetCurSel(), 2);

  // A copy reads the windows and has none of its own.
  input->SetWindowText("9");
  static_cast<CComboBox*>(list)->SetCurSel(0);
  CONDITION_ITEM* copy = manager_.CopyItem(item, TRUE);
  EXPECT_EQ(std::string(copy->Input[0]->Value), "9");
  EXPECT_EQ(copy->Input[0]->Window, nullptr);
  EXPECT_EQ(std::string(copy->Condition[0]->Controls[0]->Value), "x");
  EXPECT_EQ(std::string(copy->Condition[0]->Controls[0]->Title), "X");
  EXPECT_EQ(manager_.GetCurrentItem(), item);
  manager_.FreeItem(&copy);

  const HWND made = input->GetSafeHwnd();
  manager_.FreeItem(&item);
  EXPECT_FALSE(::IsWindow(made));
  EXPECT_EQ(manager_.GetNextControlID(), 10000u);
  host.DestroyWindow();
}

TEST_F(ConditionFiles, CompoundTitlesEqualButForWidthAreListedOnce) {
  const fs::path compound = folder_ / "TivLang" / "Conditionbuilder" / "Compound";
  std::ofstream(compound / "Alpha.ucf") << "x";
  std::ofstream(compound / fs::path(u8"Ａｌｐｈａ.ucf")) << "x";  // full-width letters, a UTF-8 name on disk
  std::ofstream(compound / "Beta.ucf") << "x";
  std::ofstream(compound / "Gamma.txt") << "x";
  CCompoundFileArray files;
  manager_.ListCompoundFiles(files);
  ASSERT_EQ(files.GetSize(), 2);
  EXPECT_EQ(std::string(files[1]->Title), "Beta");
  EXPECT_EQ(files[1]->TreeItem, nullptr);
  EXPECT_NE(std::string(files[1]->Path).find("Beta.ucf"), std::string::npos);
  FreeCompoundFiles(files);
}

TEST_F(ConditionFiles, BuildFilePathAnswersByNameKindAndWhatExists) {
  std::ofstream(folder_ / "TivLang" / "Conditionbuilder" / "Compound" / "Old.ucf") << "x";
  const std::string badName = std::string("下列字符不能用于文件名.");
  const std::string exists = std::string("文件存在.");
  const std::string folder = folder_.string();
  const struct {
    const char* name;
    int kind;
    BOOL warnBad, warnExists;
    int answer;
    std::string path, box;
  } cases[] = {
      {"a/b", 0, TRUE, FALSE, kBuildPathBadName, "", badName},
      {"a|b", 0, FALSE, FALSE, kBuildPathBadName, "", ""},
      {"", 0, TRUE, TRUE, kBuildPathEmptyName, "", ""},
      {"New", 2, TRUE, TRUE, kBuildPathBadName, "", ""},
      {"Old", 0, TRUE, FALSE, kBuildPathExists, folder + "\\TivLang\\Conditionbuilder\\Compound\\Old.ucf", ""},
      {"Old", 0, TRUE, TRUE, kBuildPathExists, "", exists},
      {"New", 0, TRUE, TRUE, kBuildPathNew, folder + "\\TivLang\\Conditionbuilder\\Compound\\New.ucf", ""},
      {"New", 1, TRUE, TRUE, kBuildPathNew, folder + "\\TivLang\\Conditionbuilder\\Wizard\\New.qfw", ""},
      // A trail byte that is a backslash is part of a character, not a separator.
      {"\xB0\x5C", 0, TRUE, TRUE, kBuildPathNew, folder + "\\TivLang\\Conditionbuilder\\Compound\\\xB0\x5C.ucf", ""},
  };
  for (const auto& c : cases) {
    g_boxes.clear();
    CString path;
    EXPECT_EQ(manager_.BuildFilePath(c.name, path, c.kind, c.warnBad, c.warnExists), c.answer) << c.name;
    EXPECT_EQ(std::string(path), c.path) << c.name;
    if (c.box.empty()) {
      EXPECT_TRUE(g_boxes.empty()) << c.name;
    } else {
      ASSERT_EQ(g_boxes.size(), 1u) << c.name;
      EXPECT_EQ(g_boxes[0].rfind(c.box, 0), 0u) << c.name;
    }
  }
}

// What the wizard writes, the formula manager opens as a verified signal.
TEST_F(ConditionFiles, TheFormulaManagerOpensAWrittenCompoundAsASignal) {
  const char* code = "Input: Len(10);\r\nIf Close > Open + Len Then Buy(\"Up\");\r\n";
  const fs::path path = folder_ / "TivLang" / "Conditionbuilder" / "Compound" / "Crossing.ucf";
  ASSERT_TRUE(manager_.SaveDocument(Compound(nullptr, code), path.string().c_str()));
  _FORMULA_BASICINFO info;
  info.kind = KIND_SIGNAL;
  info.name = "Crossing";
  info.path = path.string().c_str();
  CFormulaManager formulas;
  fs::current_path(PROGRAM_FOLDER);  // the compiled signal is sealed with the folder's cipher
  ASSERT_EQ(formulas.LoadFormula(&info, FALSE, TRUE), 0);
  auto* signal = static_cast<SIGNAL*>(info.data);
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->header.verified, 1);
  CString text = signal->body.text;
  CFormulaManager::SecurityTempSet(text, 0);
  EXPECT_EQ(std::string(text), code);
  CFormulaManager::DeleteFormulaPointer(&info, FALSE);
}

TEST_F(ConditionFiles, TheStyleSheetShapesTheSavedTextAndCannotWriteFiles) {
  CONDITION_ITEM item;
  item.Name = "x";
  const fs::path path = folder_ / "styled.ucf";
  ASSERT_TRUE(manager_.SaveDocument(Compound(&item, "c"), path.string().c_str()));
  const std::string plain = Decoded(path, kConditionCompoundFile);

  std::ofstream(folder_ / "BaseForm.xsl") << R"~(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" indent="yes"/>
<xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
<xsl:template match="Compound"><Compound Name="styled"><xsl:apply-templates select="node()"/></Compound></xsl:template>
</xsl:stylesheet>)~";
  ASSERT_TRUE(manager_.SaveDocument(Compound(&item, "c"), path.string().c_str()));
  const std::string styled = Decoded(path, kConditionCompoundFile);
  EXPECT_NE(styled, plain);
  EXPECT_NE(styled.find("<Compound Name=\"styled\">"), std::string::npos);

  // A style sheet that writes a file: the transform fails, nothing is saved or written.
  std::ofstream(folder_ / "BaseForm.xsl") << R"~(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
<xsl:template match="/"><exsl:document href="escaped.txt" method="text">out</exsl:document><xsl:copy-of select="."/></xsl:template>
</xsl:stylesheet>)~";
  const fs::path other = folder_ / "other.ucf";
  manager_.SaveDocument(Compound(&item, "c"), other.string().c_str());
  EXPECT_FALSE(fs::exists(folder_ / "escaped.txt"));
  fs::remove(folder_ / "BaseForm.xsl");
}

TEST_F(ConditionFiles, ASaveThatCannotBeWrittenAnswersNothingAndKeepsTheOldFile) {
  CONDITION_ITEM item;
  const fs::path compound = folder_ / "TivLang" / "Conditionbuilder" / "Compound";
  // A folder where the file would go.
  fs::create_directories(compound / "taken.ucf" / "inside");
  EXPECT_FALSE(manager_.SaveDocument(Compound(&item, "new"), (compound / "taken.ucf").string().c_str()));
  EXPECT_TRUE(fs::is_directory(compound / "taken.ucf" / "inside"));

  // A folder that cannot be written (the superuser writes anyway).
  if (::geteuid() == 0) return;
  const fs::path path = compound / "kept.ucf";
  ASSERT_TRUE(manager_.SaveDocument(Compound(&item, "old"), path.string().c_str()));
  const std::string before = FileText(path);
  fs::permissions(compound, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(manager_.SaveDocument(Compound(&item, "new"), path.string().c_str()));
  fs::permissions(compound, fs::perms::owner_all);
  EXPECT_EQ(FileText(path), before);
}

// Every file that cannot be trusted is refused whole, with its path in the message.
TEST_F(ConditionFiles, UnreadableFilesAreRefusedWithAMessageNamingThem) {
  const std::string refused = std::string("条件文件无法读取或格式不正确");
  const std::string item = R"~(<Formula Name="x" CandleKind="0" PrevCandle="0"><Input>%</Input></Formula>)~";
  auto withInput = [&](const std::string& input) {
    std::string text = item;
    return text.replace(text.find('%'), 1, input);
  };
  const struct {
    const char* name;
    std::string xml;
  } items[] = {
      {"notxml", "Input: Len(10);"},
      {"noelement", "<Other/>"},
      {"badnumber", R"~(<Formula Name="x" CandleKind="one" PrevCandle="0"/>)~"},
      {"nonumber", R"~(<Formula Name="x" PrevCandle="0"/>)~"},
      {"textnode", withInput("loose text")},
      {"comment", withInput("<!-- a note -->")},
      {"widerect", withInput(R"~(<Control Type="1" Rect="1,2,99999999999,4"/>)~")},
      {"overflowrect", withInput(R"~(<Control Type="1" Rect="2147483000,2,1000,4"/>)~")},
      {"badrect", withInput(R"~(<Control Type="1" Rect="1,x,3,4"/>)~")},
  };
  for (const auto& c : items) {
    g_boxes.clear();
    const fs::path path = Item(c.name, c.xml);
    EXPECT_EQ(manager_.LoadItemFile(path.string().c_str(), nullptr), nullptr) << c.name;
    EXPECT_EQ(manager_.GetCurrentItem(), nullptr) << c.name;
    ASSERT_EQ(g_boxes.size(), 1u) << c.name;
    EXPECT_EQ(g_boxes[0].rfind(refused, 0), 0u) << c.name;
    EXPECT_NE(g_boxes[0].find(path.string()), std::string::npos) << c.name;
  }

  // A missing file, one above a megabyte, and one cut short.
  g_boxes.clear();
  EXPECT_EQ(manager_.LoadItemFile((folder_ / "missing.qfw").string().c_str(), nullptr), nullptr);
  const fs::path large = folder_ / "large.qfw";
  std::ofstream(large, std::ios::binary) << std::string(CCBXMLManager::kMaxFileSize + 1, 'x');
  EXPECT_EQ(manager_.LoadItemFile(large.string().c_str(), nullptr), nullptr);
  std::string cut = FileText(Item("whole", kFullItem));
  cut.resize(cut.size() / 2);
  std::ofstream(folder_ / "cut.qfw", std::ios::binary) << cut;
  EXPECT_EQ(manager_.LoadItemFile((folder_ / "cut.qfw").string().c_str(), nullptr), nullptr);
  EXPECT_EQ(g_boxes.size(), 3u);

  // Compounds: fewer than four tabs, or an item in a tab that is refused.
  const fs::path compound = folder_ / "TivLang" / "Conditionbuilder" / "Compound";
  g_boxes.clear();
  Store(compound / "three.ucf", "<Compound><Signal/><Signal/><Signal/><Language Code=\"x\"/></Compound>",
        kConditionCompoundFile);
  EXPECT_FALSE(manager_.OpenCompound((compound / "three.ucf").string().c_str()));
  Store(compound / "baditem.ucf",
        R"~(<Compound><Signal><Formula CandleKind="x"/></Signal><Signal/><Signal/><Signal/><Language Code="x"/></Compound>)~",
        kConditionCompoundFile);
  EXPECT_FALSE(manager_.OpenCompound((compound / "baditem.ucf").string().c_str()));
  std::string many = "<Compound><Signal>";
  for (int i = 0; i < 27; ++i) many += R"~(<Formula Name="x" CandleKind="0" PrevCandle="0"/>)~";
  many += "</Signal><Signal/><Signal/><Signal/><Language Code=\"x\"/></Compound>";
  Store(compound / "many.ucf", many, kConditionCompoundFile);
  EXPECT_FALSE(manager_.OpenCompound((compound / "many.ucf").string().c_str()));  // beyond Z
  Store(compound / "four.ucf", "<Compound><Signal/><Signal/><Signal/><Signal/><Language Code=\"x\"/></Compound>",
        kConditionCompoundFile);
  EXPECT_TRUE(manager_.OpenCompound((compound / "four.ucf").string().c_str()));
  EXPECT_EQ(g_boxes.size(), 3u);
}

// The delivered list and every delivered item, as the build wrote them.
TEST_F(ConditionFiles, TheDeliveredListAndItemsReadWithoutARefusal) {
  fs::current_path(PROGRAM_FOLDER);
  CConditionListNodeArray nodes;
  ASSERT_TRUE(manager_.LoadListFile(nodes));
  std::vector<std::string> names;
  std::function<void(const CConditionListNodeArray&)> walk = [&](const CConditionListNodeArray& level) {
    for (INT_PTR i = 0; i < level.GetSize(); ++i) {
      if (level[i]->Kind != 0) names.emplace_back(level[i]->Name);
      walk(level[i]->Groups);
      walk(level[i]->Items);
    }
  };
  walk(nodes);
  FreeConditionListNodes(nodes);
  ASSERT_GE(names.size(), 5u);

  bool controlTypes[10] = {};
  bool conditionTypes[5] = {};
  controlTypes[5] = true;  // every entry has its check box
  for (const std::string& name : names) {
    const std::string path = ".\\TivLang\\Conditionbuilder\\Wizard\\" + name + ".qfw";
    CONDITION_ITEM* item = manager_.LoadItemFile(path.c_str(), nullptr);
    ASSERT_NE(item, nullptr) << path;
    auto mark = [&](const CConditionControlArray& controls) {
      for (INT_PTR i = 0; i < controls.GetSize(); ++i)
        if (controls[i]->Type >= 1 && controls[i]->Type <= 9) controlTypes[controls[i]->Type] = true;
    };
    mark(item->Input);
    for (INT_PTR i = 0; i < item->Condition.GetSize(); ++i) {
      mark(item->Condition[i]->Controls);
      if (item->Condition[i]->Type >= 1 && item->Condition[i]->Type <= 4) conditionTypes[item->Condition[i]->Type] = true;
    }
    manager_.FreeItem(&item);
  }
  for (int type = 1; type <= 9; ++type) EXPECT_TRUE(controlTypes[type]) << "no control of type " << type;
  for (int type = 1; type <= 4; ++type) EXPECT_TRUE(conditionTypes[type]) << "no condition of type " << type;
  EXPECT_TRUE(fs::exists(fs::path(PROGRAM_FOLDER) / "TivLang/Conditionbuilder/Wizard/Image/peak.bmp"));
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace condition_file_tests
