#pragma once
// The engine tests' host, parent window and strategy files.
#include <string>
#include <vector>

#include "autoengine/config.h"
#include "autoengine/enginetesting.h"
#include "autoengine/objectinfo.h"
#include "autoengine/wrapspotcore.h"
#include "support.h"
#include "test_canvas.h"

namespace engine_test {

// A host that answers every slot with its neutral value and keeps the texts it is given.
class TestHost : public autoengine::testing::QuietHost {
 public:
  int RequestData(SPOT_DATA_REQ* req) override {
    requests.push_back(req->nKind);
    return requestAnswer;
  }
  void PrintMessage(const char* text) override { messages.emplace_back(text != nullptr ? text : ""); }
  // Checks the interface in with the canvas when the identifier is its title.
  int ConnectChart(WPARAM id, LPARAM chart) override {
    charts.emplace_back(reinterpret_cast<const char*>(id));
    if (chartAnswer == 1 && canvas != nullptr && charts.back() == canvasTitle) canvas->CheckIn(reinterpret_cast<IScriptChart*>(chart));
    return chartAnswer;
  }
  // The key's code part, trimmed, after the prefix.
  CString GetDisplayCode(CODE_TABLE*, const char* code) override {
    CString text(code != nullptr ? code : "");
    text.TrimRight();
    return displayPrefix + text;
  }
  // The code is the key, but for "BAD", which names no symbol.
  CString GetItemKey(const char* code, CString& name) override {
    const CString text(code != nullptr ? code : "");
    if (text == "BAD") return CString();
    name = "N" + text;
    return text;
  }
  void OnPaused() override { ++paused; }
  CString displayPrefix = "D:";
  void RemoveRealData(CString key) override { removed.emplace_back(key.GetString()); }
  int GetMarketStatus() override { return 7; }
  int GetLimitedTime(int kind) override { return 100 + kind; }
  int IsAccountUsable(CString account) override { return account != "9999" ? 1 : 0; }

  bool Said(const std::string& part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> messages;
  std::vector<int> requests;
  std::vector<std::string> removed;
  int requestAnswer = 1;
  int chartAnswer = 1;
  TestCanvas* canvas = nullptr;
  std::string canvasTitle = "Watch";
  std::vector<std::string> charts;
  int paused = 0;
};

// The scratch folder with the delivered catalogue, a parent window and strategy files.
class EngineTest : public autoengine_test::AutoengineTest {
 protected:
  void SetUp() override {
    AutoengineTest::SetUp();
    autoengine::LoadSpotConfig(autoengine::kEngineSettingsFile);  // the defaults: no file here
    std::filesystem::copy_file(runFolder_ / "Spot" / "ObjectInfo.oit", Path("Spot/ObjectInfo.oit"));
    autoengine::GetSpotObjManager().RemoveAll();
    ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
    ASSERT_TRUE(parent_.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  }
  void TearDown() override {
    parent_.DestroyWindow();
    AutoengineTest::TearDown();
  }

  // A strategy file of the objects' elements, the script and the UseData switches.
  std::string Strategy(const std::string& name, const std::string& objects, const std::string& script = "",
                       const std::string& useData = "<UseData Option=\"0\" Reference=\"0\"/>") {
    const std::string xml = "<Strategy Engine=\"v8\"><Objects>" + objects + "</Objects><Script Language=\"JavaScript\">" +
                            script + "</Script>" + useData + "</Strategy>";
    return Write(name, xml);
  }
  std::string Write(const std::string& name, const std::string& xml) {
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL ok = VARIANT_FALSE;
    platform::xml::LoadXmlCodePageText(document, xml, &ok);
    EXPECT_EQ(ok, VARIANT_TRUE) << xml;
    const std::string path = Folder() + "Spot/" + name + ".qssx";
    EXPECT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    return path;
  }
  // The completion value's text of the script, or the exception's text.
  static std::string Eval(CWrapSpotCore& engine, const std::string& script) {
    CString result;
    autoengine::testing::Evaluate(engine, script.c_str(), result);
    return result.GetString();
  }

  CWnd parent_;
  TestHost host_;
};

}  // namespace engine_test
