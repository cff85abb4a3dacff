#include "support.h"

namespace document_test {

using autoshared::CBaseSpot;
using autoshared::CSecurityXML;
using autoshared::_USER_MODULE;
using autoshared::_USER_MODULE_PARAM;
using autoshared::_USER_MODULES;
using autoshared_test::AutosharedTest;
using autoshared_test::Boxes;
using autoshared_test::ReadBytes;
using autoshared_test::WriteBytes;

// A document that records the modules it is told it uses, and answers with them.
class CUsingSpot : public CBaseSpot {
 public:
  std::vector<CString> used;
  int IsUsingUserModule(_USER_MODULE* m) override {
    for (const CString& n : used)
      if (n == m->strName) return 1;
    return 0;
  }
  void SetUsingUserModule(_USER_MODULE* m) override { used.push_back(m->strName); }
};

_USER_MODULE* Module(const char* name, int kind, std::vector<std::vector<const char*>> params = {}) {
  auto* m = new _USER_MODULE;
  m->strName = name;
  m->nKind = kind;
  m->strComment = "note";
  m->strBody = "return a;\nreturn b;";
  for (const auto& p : params) {
    auto* param = new _USER_MODULE_PARAM;
    param->strType = p[0];
    param->strName = p[1];
    param->strComment = p[2];
    m->arParams.Add(param);
  }
  return m;
}

class DocumentTest : public AutosharedTest {
 protected:
  // An enciphered file of the text under the test key.
  void WriteDocument(const std::string& name, const std::string& xml, bool align = false) {
    ASSERT_EQ(CSecurityXML::SaveEncryptXML(Parse(xml), Path(name).c_str(), align), 1);
  }
};

TEST_F(DocumentTest, ScriptLanguageAndUsedModulesFollowTheParts) {
  CUsingSpot spot;
  spot.GetUserModules().Add(Module("Alpha", 1));
  spot.GetUserModules().Add(Module("Beta", 0));
  IXMLDOMDocument2Ptr document = Parse(
      "<Strategy><Script>var x;</Script><UserModules><UserModule Name=\"Beta\"/><!-- c --><UserModule Name=\"Gone\"/>"
      "</UserModules></Strategy>");
  IXMLDOMElementPtr root = document->GetdocumentElement();
  ASSERT_EQ(spot.LoadScript(root), 1);
  EXPECT_EQ(spot.GetScriptLanguage(), "JavaScript");  // no Language attribute
  EXPECT_EQ(spot.GetScriptCode(), "var x;");
  spot.LoadUserModule(root);
  EXPECT_EQ(spot.used, std::vector<CString>{"Beta"});  // the missing module is skipped silently
  EXPECT_TRUE(Boxes::Shown().empty());

  IXMLDOMDocument2Ptr out = Parse("<Strategy/>");
  spot.SetScriptLanguage("VBScript");
  spot.SaveScript(out, out->GetdocumentElement());
  spot.used.clear();
  spot.SaveUserModule(out, out->GetdocumentElement());
  EXPECT_EQ(Xml(out), "<Strategy><Script Language=\"JavaScript\">var x;</Script><UserModules/></Strategy>\r\n");
  EXPECT_EQ(spot.LoadScript(Parse("<Strategy/>")->GetdocumentElement()), 0);
  EXPECT_EQ(spot.GetScriptCode(), "var x;");
}

TEST_F(DocumentTest, AStrategyWrittenInTheStudiosOrderReadsBackWhole) {
  autoshared::CBaseObject* stock = autoshared::CBaseObject::CreateObject(3);
  stock->SetObjectName("Data1");
  static_cast<autoshared::CBaseStock*>(stock)->SetItemCode("m2703");
  autoshared::SPOT_STRATEGY_CONTENT content;
  content.objects = {stock};
  content.strScript = "function Main_OnStart() {}";
  content.nReference = 1;
  content.usedModules = {"Alpha"};
  ASSERT_EQ(autoshared::WriteStrategyFile(Path("Spot/One.qssx").c_str(), content), 1);
  delete stock;

  EXPECT_EQ(CBaseSpot::GetScriptCode(Path("Spot/One.qssx").c_str()), "function Main_OnStart() {}");
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  ASSERT_EQ(CSecurityXML::ReadDecryptXML(document, Path("Spot/One.qssx").c_str()), 1);
  IXMLDOMElementPtr root = document->selectSingleNode("Strategy");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(root->getAttribute("Engine")))), "v8");
  IXMLDOMElementPtr object = root->selectSingleNode("Objects/Object");
  ASSERT_NE(object, nullptr);
  autoshared::CBaseObject* back = autoshared::CBaseObject::CreateObject(3);
  back->LoadObject(object);
  EXPECT_EQ(static_cast<autoshared::CBaseStock*>(back)->GetItemCode(), "m2703");
  delete back;
  IXMLDOMElementPtr useData = root->selectSingleNode("UseData");
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(useData->getAttribute("Reference")))), "1");
  CUsingSpot spot;
  spot.GetUserModules().Add(Module("Alpha", 1));
  spot.LoadUserModule(root);
  EXPECT_EQ(spot.used, std::vector<CString>{"Alpha"});
  // The order of the root's children.
  std::vector<std::string> names;
  for (IXMLDOMNodePtr n = root->GetfirstChild(); n != nullptr; n = n->GetnextSibling())
    if (n->GetnodeType() == NODE_ELEMENT) names.emplace_back(static_cast<const char*>(n->GetnodeName()));
  EXPECT_EQ(names, (std::vector<std::string>{"Objects", "Script", "UseData", "UserModules"}));
}

TEST_F(DocumentTest, GetScriptCodeOfAMissingOrForeignFileIsEmpty) {
  EXPECT_EQ(CBaseSpot::GetScriptCode(Path("Spot/none.qssx").c_str()), "");
  WriteBytes(Path("Spot/plain.qssx"), "<Strategy><Script>x</Script></Strategy>");
  EXPECT_EQ(CBaseSpot::GetScriptCode(Path("Spot/plain.qssx").c_str()), "");
  WriteDocument("Spot/noscript.qssx", "<Strategy/>");
  EXPECT_EQ(CBaseSpot::GetScriptCode(Path("Spot/noscript.qssx").c_str()), "");
}

TEST_F(DocumentTest, UserModulesSaveAndLoadEqualAndNamelessOnesAreDropped) {
  _USER_MODULES modules;
  modules.Add(Module("Alpha", 1, {{"int", "a", "first"}, {"string", "b", "second"}}));
  modules.Add(Module("Beta", 0));
  ASSERT_EQ(autoshared::SaveUserScriptModule(modules, Folder().c_str()), 1);
  _USER_MODULES back;
  back.Add(Module("Stale", 1));
  ASSERT_EQ(autoshared::LoadUserScriptModule(back, Folder().c_str()), 1);
  ASSERT_EQ(back.GetSize(), 2);
  for (int i = 0; i < 2; ++i) {
    const _USER_MODULE* a = modules.GetModule(i);
    const _USER_MODULE* b = back.GetModule(i);
    EXPECT_EQ(a->strName, b->strName);
    EXPECT_EQ(a->nKind, b->nKind);
    EXPECT_EQ(a->strComment, b->strComment);
    EXPECT_EQ(a->strBody, b->strBody);
    ASSERT_EQ(a->arParams.GetSize(), b->arParams.GetSize());
    for (INT_PTR k = 0; k < a->arParams.GetSize(); ++k) {
      const auto* pa = static_cast<const _USER_MODULE_PARAM*>(a->arParams[k]);
      const auto* pb = static_cast<const _USER_MODULE_PARAM*>(b->arParams[k]);
      EXPECT_EQ(pa->strType, pb->strType);
      EXPECT_EQ(pa->strName, pb->strName);
      EXPECT_EQ(pa->strComment, pb->strComment);
    }
  }
  // A nameless module and a comment among them: the others load.
  WriteDocument("Spot/UserModule.qum",
                "<UserModules><UserModule Kind=\"1\"/><!-- x --><UserModule Name=\"Gamma\" Kind=\"2\"/></UserModules>", true);
  ASSERT_EQ(autoshared::LoadUserScriptModule(back, Folder().c_str()), 1);
  ASSERT_EQ(back.GetSize(), 1);
  EXPECT_EQ(back.GetModule(0)->strName, "Gamma");
  EXPECT_EQ(back.GetModule(0)->arParams.GetSize(), 0);
  // No file: an empty collection and 1.
  std::filesystem::remove(Path("Spot/UserModule.qum"));
  EXPECT_EQ(autoshared::LoadUserScriptModule(back, Folder().c_str()), 1);
  EXPECT_EQ(back.GetSize(), 0);
}

TEST_F(DocumentTest, AnUnreadableModuleFileAnswersZeroAndIsNotTakenAsEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // A file under another key, a damaged one, and one whose Kind is not a number.
  WriteDocument("Spot/UserModule.qum", "<UserModules><UserModule Name=\"A\" Kind=\"x\"/></UserModules>");
  const std::string badKind = ReadBytes(Path("Spot/UserModule.qum"));
  WriteBytes(Path("other.ini"), "[TextCipher]\r\nSeed=20041\r\nBitPermutation=5,3,7,1,6,0,4,2\r\n[AutomationCipher]\r\nSeed=78\r\n");
  ASSERT_TRUE(autoshared::UseCipherSettings(Path("other.ini").c_str()));
  WriteDocument("Spot/UserModule.qum", "<UserModules><UserModule Name=\"A\"/></UserModules>");
  const std::string foreign = ReadBytes(Path("Spot/UserModule.qum"));
  ASSERT_TRUE(autoshared::UseCipherSettings(Path("keys.ini").c_str()));
  const Case cases[] = {{"foreign key", foreign}, {"damaged", foreign.substr(0, 9)}, {"kind not a number", badKind}};
  for (const Case& c : cases) {
    WriteBytes(Path("Spot/UserModule.qum"), c.bytes);
    _USER_MODULES modules;
    Boxes::Shown().clear();
    CString why;
    EXPECT_EQ(autoshared::LoadUserScriptModule(modules, Folder().c_str(), &why), 0) << c.what;
    EXPECT_EQ(modules.GetSize(), 0) << c.what;
    EXPECT_FALSE(why.IsEmpty()) << c.what;
    EXPECT_EQ(Boxes::Shown(), (std::vector<std::string>{"不能打开" + Folder() + "Spot\\UserModule.qum文件."})) << c.what;
  }
}

TEST(UserModuleLookupTest, WidthIsIgnoredCaseIsKeptAndTheHalvingMeetsTheMiddle) {
  _USER_MODULES modules;
  modules.Add(Module("Avg", 1));
  modules.Add(Module("MA", 1));
  modules.Add(Module("Zeta", 1));
  EXPECT_EQ(modules.FindModule("MA"), 1);
  EXPECT_EQ(modules.FindModule("\xA3\xCD\xA3\xC1"), 1);  // full-width "ＭＡ" in the system code page
  EXPECT_EQ(modules.FindModule("ma"), -1);
  EXPECT_EQ(modules.FindModule("Nope"), -1);
  _USER_MODULES empty;
  EXPECT_EQ(empty.FindModule("MA"), -1);
  _USER_MODULES shared;
  shared.Add(Module("Same", 1));
  shared.Add(Module("Same", 2));
  shared.Add(Module("Tail", 1));
  EXPECT_EQ(shared.FindModule("Same"), 1);
  // Copies are deep.
  _USER_MODULES copy;
  copy = shared;
  ASSERT_EQ(copy.GetSize(), 3);
  EXPECT_NE(copy.GetModule(0), shared.GetModule(0));
  EXPECT_EQ(copy.GetModule(1)->nKind, 2);
}

class OldSpotTest : public DocumentTest {};

TEST_F(OldSpotTest, OldFilesAreConvertedAndKeptAndCapitalOnesAreLeft) {
  const std::string old = "<Strategy Engine=\"v8\"><Objects/><Script Code=\"var old = 1;\"/><UseData/></Strategy>";
  WriteDocument("Spot/Alpha.qss", old);
  WriteDocument("Spot/Alpha.qssx", "<Strategy><Script Language=\"JavaScript\">stale</Script></Strategy>");
  WriteDocument("Spot/Upper.QSS", old);
  CBaseSpot::ReplaceOldSpot(Path("Spot/").c_str());
  EXPECT_FALSE(std::filesystem::exists(Path("Spot/Alpha.qss")));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Alpha.prevqss")));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Upper.QSS")));
  EXPECT_FALSE(std::filesystem::exists(Path("Spot/Upper.qssx")));
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  ASSERT_EQ(CSecurityXML::ReadDecryptXML(document, Path("Spot/Alpha.qssx").c_str()), 1);
  IXMLDOMElementPtr script = document->selectSingleNode("Strategy/Script");
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(script->getAttribute("Code")))), "var old = 1;");
  EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(script->getAttribute("Language")))), "JavaScript");
  EXPECT_EQ(std::string(static_cast<const char*>(script->Gettext())), "var old = 1;");
  EXPECT_TRUE(Boxes::Shown().empty());
}

TEST_F(OldSpotTest, AFailureLeavesTheOldFileIsReportedOnceAndTheNextIsConverted) {
  const std::string old = "<Strategy><Script Code=\"x\"/></Strategy>";
  WriteDocument("Spot/Kept.qss", old);
  WriteDocument("Spot/Kept.prevqss", old);  // a kept file of that name exists already
  WriteDocument("Spot/Blocked.qss", old);
  std::filesystem::create_directories(Path("Spot/Blocked.qssx"));  // the target cannot be written
  WriteBytes(Path("Spot/Broken.qss"), "not enciphered");
  WriteDocument("Spot/Good.qss", old);
  CBaseSpot::ReplaceOldSpot(Path("Spot/").c_str());
  ASSERT_EQ(Boxes::Shown().size(), 3u);
  // Each box names its file in the message table's Chinese text.
  for (const char* name : {"Kept.prevqss", "Blocked.qssx", "Broken.qss"}) {
    const std::string file = Path("Spot/") + name;
    EXPECT_EQ(std::count(Boxes::Shown().begin(), Boxes::Shown().end(), "不能打开" + file + "文件."), 1) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Kept.qss")));
  EXPECT_FALSE(std::filesystem::exists(Path("Spot/Kept.qssx")));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Blocked.qss")));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Broken.qss")));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Good.qssx")));
  EXPECT_TRUE(std::filesystem::exists(Path("Spot/Good.prevqss")));
  // An empty folder: nothing happens.
  Boxes::Shown().clear();
  std::filesystem::create_directories(Path("Empty"));
  CBaseSpot::ReplaceOldSpot(Path("Empty/").c_str());
  EXPECT_TRUE(Boxes::Shown().empty());
}

}  // namespace document_test
