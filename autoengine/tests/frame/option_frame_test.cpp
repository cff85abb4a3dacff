// A strategy's Option object in the connected terminal: the symbol master's option information
// window for a demo gold series, attached as the automation screen attaches it, answers the
// at-the-money counts and codes and a Greek from the terminal's option quote cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../engine_support.h"
#include "autoengine/enginetesting.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace option_frame_tests {

using termtest::PumpUntil;

class OptionFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void DestroyScreen() override {
    engine_.reset();
    if (info_ != nullptr) {
      info_->DestroyWindow();
      delete info_;
      info_ = nullptr;
    }
    if (parent_.GetSafeHwnd() != nullptr) parent_.DestroyWindow();
  }
  // A strategy with the Option object O of the series' goods, from the delivered catalogue.
  void OpenStrategy(const std::string& goods, const std::string& month) {
    ::CoInitialize(nullptr);
    const std::filesystem::path folder = std::filesystem::path(folder_->Path());
    std::filesystem::create_directories(folder / "Spot");
    std::filesystem::copy_file(std::filesystem::path(AUTOENGINE_DIST_DIR) / "Spot" / "ObjectInfo.oit",
                               folder / "Spot" / "ObjectInfo.oit", std::filesystem::copy_options::overwrite_existing);
    CSpotFileManager::SetModulePath((folder.string() + "/").c_str());
    autoengine::GetSpotObjManager().RemoveAll();
    ASSERT_EQ(autoengine::GetSpotObjManager().Load(), 1);
    IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
    VARIANT_BOOL parsed = VARIANT_FALSE;
    const std::string xml = "<Strategy Engine=\"v8\"><Objects><Object Name=\"O\" Type=\"1\" GoodsCode=\"" + goods +
                            "\" GoodsUnderlying=\"" + goods + "\" GoodsMonthly=\"1|" + month + "|\"/></Objects>"
                            "<Script Language=\"JavaScript\"></Script><UseData Option=\"0\" Reference=\"0\"/></Strategy>";
    platform::xml::LoadXmlCodePageText(document, xml, &parsed);
    ASSERT_EQ(parsed, VARIANT_TRUE);
    const std::string path = (folder / "Spot" / "option.qssx").string();
    ASSERT_EQ(autoshared::CSecurityXML::SaveEncryptXML(document, path.c_str(), 0), 1);
    ASSERT_TRUE(parent_.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    engine_ = std::make_unique<CWrapSpotCore>();
    ASSERT_EQ(engine_->Create(path.c_str(), &strategyHost_, &parent_), 1)
        << ::testing::PrintToString(strategyHost_.messages);
  }
  std::string Eval(const std::string& script) {
    CString result;
    autoengine::testing::Evaluate(*engine_, script.c_str(), result);
    return result.GetString();
  }

  CSpotOptionInfoWnd* info_ = nullptr;
  SPOT_OPTION_PRODUCT product_;
  engine_test::TestHost strategyHost_;
  CWnd parent_;
  std::unique_ptr<CWrapSpotCore> engine_;
};

TEST_F(OptionFrameTest, AnOptionObjectReadsTheBoardFromTheOptionQuoteCache) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  // The provider of the series, a hidden child of the frame, until its month has come in.
  product_.strCode = "au2702";
  product_.arMonths.Add("202702;au2702");
  info_ = new CSpotOptionInfoWnd(&product_);
  ASSERT_TRUE(info_->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 0, 0, frame_->GetSafeHwnd(),
                              reinterpret_cast<HMENU>(10241)));
  // The cache's month comes in once asked for by one of its options, as the host asks for it.
  auto* cache = reinterpret_cast<COptionSiseWnd*>(frame_->SendMessage(WM_TIV_GET_OPTION_SISE_WND));
  ASSERT_NE(cache, nullptr);
  CODE_TABLE* anOption = CCodeTableMan::GetCodeRecord("au2702C800");
  ASSERT_NE(anOption, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return cache->GetRcvStatus(anOption, "2702") == 1; }, 30000))
      << "the series' quotes, books and greeks";

  OpenStrategy("au2702", "202702;au2702");
  CStringArray goods;
  engine_->GetOptions(goods);
  ASSERT_EQ(goods.GetSize(), 1);
  engine_->SetISpotOptionInfo(goods[0], static_cast<ISpotOptionInfo*>(info_));
  ASSERT_EQ(engine_->Run(0), 1);

  const int lower = cache->GetATMCount("au2702", "SHFE", 0, "2702");
  const int upper = cache->GetATMCount("au2702", "SHFE", 1, "2702");
  ASSERT_GE(lower, 0);
  EXPECT_EQ(Eval("O.lowersATM"), std::to_string(lower));
  EXPECT_EQ(Eval("O.uppersATM"), std::to_string(upper));
  const CString call = cache->GetATMFullCode("au2702", "SHFE", 1, "2702", 0);
  ASSERT_FALSE(call.IsEmpty());
  EXPECT_EQ(Eval("O.GetATMCallRecent(0)"), call.GetString());
  const double delta = cache->GetOptionData(call, 0, -1);
  ASSERT_FALSE(std::isnan(delta));
  EXPECT_DOUBLE_EQ(std::stod(Eval("O.GetDeltaByCode('" + std::string(call.GetString()) + "')")), delta);
  EXPECT_EQ(Eval("O.GetDelta('" + std::string(call.GetString()) + "') === O.GetDeltaByCode('" + call.GetString() + "')"),
            "true");
}

}  // namespace option_frame_tests
