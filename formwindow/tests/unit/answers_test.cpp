// The host's answers about the user, symbols, settings and countries.
#include <cstring>
#include <filesystem>

#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "formrunner/scripthost.h"
#include "hosttest.h"

namespace hosttest {
namespace {

using AnswersTest = HostTest;

long Address(const void* p) { return static_cast<long>(reinterpret_cast<uintptr_t>(p)); }

TEST_F(AnswersTest, RatesComeFromTheTradeSettingsWithTheirDefaults) {
  ASSERT_TRUE(MakeHost());
  EXPECT_EQ(host_->OnGetBaseFormTax(2), 0);
  EXPECT_EQ(host_->OnGetBaseFormTax(1), 300);
  EXPECT_EQ(host_->OnGetBaseFormTax(0), 300);
  EXPECT_EQ(host_->OnGetBaseFormCommission(), 22);
  WriteFile("SysFiles/user/TradeDefine.ini",
            "[TRADE_EXPENSE]\r\nCommissionRate=15\r\nKospiTaxRate=250\r\nKosdaqTaxRate=270\r\n");
  EXPECT_EQ(host_->OnGetBaseFormTax(0), 250);
  EXPECT_EQ(host_->OnGetBaseFormTax(1), 270);
  EXPECT_EQ(host_->OnGetBaseFormTax(-1), 0);
  EXPECT_EQ(host_->OnGetBaseFormCommission(), 15);
}

TEST_F(AnswersTest, UserInfoKinds) {
  ASSERT_TRUE(MakeHost());
  struct {
    const char* orderSet;  // [Fuopt Info] lines, or nullptr for no file
    const char* kind7;
  } keeps[] = {
      {nullptr, "0"},
      {"Keep Price=1\r\n", "2"},
      {"Keep Memegubun=1\r\nKeep Price=1\r\nKeep Volumn=1\r\n", "7"},
      {"Keep Volumn=1\r\nCursor=2\r\n", "4"},
  };
  for (const auto& c : keeps) {
    SCOPED_TRACE(c.kind7);
    if (c.orderSet != nullptr) WriteFile("SysFiles/user/OrderSet.ini", std::string("[Fuopt Info]\r\n") + c.orderSet);
    EXPECT_EQ(host_->OnGetUserInfo(7), c.kind7);
  }
  EXPECT_EQ(host_->OnGetUserInfo(4), "2");

  struct {
    const char* apiKind;  // nullptr: no Brokers.ini
    const char* answer;
  } kinds[] = {{" ks ", "k"}, {"HS", "H"}, {"hs", "h"}, {"KSX", "C"}, {"", "C"}, {nullptr, "C"}};
  for (const auto& c : kinds) {
    SCOPED_TRACE(c.answer);
    WriteFile("hostset.cfg", "[Config]\r\nSiteID=DEMO\r\n");
    if (c.apiKind != nullptr)
      WriteFile("SysFiles/Default/Brokers.ini", std::string("[DEMO]\r\nApiKind=") + c.apiKind + "\r\n");
    else
      std::remove(Path("SysFiles/Default/Brokers.ini").c_str());
    EXPECT_EQ(host_->OnGetUserInfo(10), c.answer);
  }
  std::remove(Path("hostset.cfg").c_str());
  WriteFile("SysFiles/Default/Brokers.ini", "[]\r\nApiKind=KS\r\n[DEMO]\r\nApiKind=KS\r\n");
  EXPECT_EQ(host_->OnGetUserInfo(10), "C");

  static char login[200];
  std::memset(login, ' ', sizeof login);
  std::memcpy(login, "demo01", 6);
  login[125] = 'Y';
  static char account[] = "0000012345rest";
  frame_->answers[WM_TIV_GET_SESSION_INFO] = [](WPARAM w, LPARAM) -> LRESULT {
    return w == 0 ? reinterpret_cast<LRESULT>(login) : reinterpret_cast<LRESULT>("server-part-of-the-block");
  };
  frame_->answers[formwindow::kMsgLoginBlock] = [](WPARAM, LPARAM) -> LRESULT {
    return reinterpret_cast<LRESULT>(login);
  };
  frame_->answers[WM_TIV_GET_ACCOUNT_RECORD] = [](WPARAM, LPARAM) -> LRESULT {
    return reinterpret_cast<LRESULT>(account);
  };
  frame_->answers[formwindow::kMsgIsSimulation] = [](WPARAM, LPARAM) -> LRESULT { return 1; };
  frame_->answers[formwindow::kMsgFlagB] = [](WPARAM, LPARAM) -> LRESULT { return reinterpret_cast<LRESULT>("1"); };
  EXPECT_EQ(host_->OnGetUserInfo(0), "demo01         ");
  EXPECT_EQ(host_->OnGetUserInfo(1), "1");
  EXPECT_EQ(host_->OnGetUserInfo(3), "0000012345");
  EXPECT_EQ(host_->OnGetUserInfo(5), "Y");
  EXPECT_EQ(host_->OnGetUserInfo(6), "");
  EXPECT_EQ(host_->OnGetUserInfo(8), "1");
  EXPECT_EQ(host_->OnGetUserInfo(9), "server-part-of-");
  EXPECT_EQ(host_->OnGetUserInfo(11), "");
}

TEST_F(AnswersTest, CodeTableFieldsAndDecimals) {
  LoadSymbols();
  ASSERT_TRUE(MakeHost());
  CODE_TABLE* ifr = CCodeTableMan::GetCodeRecord("IF2701", 1);
  ASSERT_NE(ifr, nullptr);
  EXPECT_EQ(host_->OnGetBaseFormGetCodeTableInfo(Address(ifr), 9), "5");
  EXPECT_EQ(host_->OnGetBaseFormGetCodeTableInfo(Address(ifr), 10), "");
  EXPECT_EQ(host_->OnGetBaseFormGetCodeTableInfo(0, 1), "");
  EXPECT_EQ(host_->OnGetBaseFormGetCodeTableInfo(Address(ifr), 1).GetLength(), 31);
  EXPECT_EQ(CString(host_->OnGetBaseFormGetCodeTableInfo(Address(ifr), 0)).Trim(CString(" \0", 2)), "CFFEX");
  EXPECT_EQ(host_->OnGetBaseFormGetCodeTableInfo(Address(ifr), 3), "4");
  EXPECT_EQ(host_->OnGetBaseFormGetCodeRecord("IF2701"), Address(ifr));
  EXPECT_EQ(host_->OnGetBaseFormGetCodeRecord("XX9999"), 0);
  EXPECT_EQ(host_->OnGetBaseFormTradeUnit(0), 0);

  const long param = host_->OnGetBaseFormBaseCodeInfo(Address(ifr));
  ASSERT_NE(param, 0);
  EXPECT_EQ(host_->OnGetBaseFormGetDecimalUnit(param), 2);
  EXPECT_EQ(host_->OnGetBaseFormGetDecimalUnit(0), 0);
  auto* record = reinterpret_cast<CODE_PARAM*>(static_cast<uintptr_t>(param));
  EXPECT_EQ(record->pCodeTable, ifr);
  record->pCodeTable = nullptr;
  EXPECT_EQ(host_->OnGetBaseFormGetDecimalUnit(param), 0);
  delete record;
}

TEST_F(AnswersTest, TheCodeFillFindsNarrowAndWideCodeFields) {
  LoadSymbols();
  ASSERT_TRUE(MakeHost());
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
  struct {
    const char* name;
    std::string text;  // what NewCodeParam is given
    int found;
  } cases[] = {
      {"31-character code field, right-aligned", std::string(25, ' ') + "cu2701", 1},
      {"40-character exchange and code", std::string("SHFE     ") + "cu2701" + std::string(25, ' '), 1},
      {"the code in another exchange", std::string("CFFEX    ") + "cu2701" + std::string(25, ' '), 0},
      {"unknown code", std::string(25, ' ') + "zz9999", 0},
      {"blank", std::string(31, ' '), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CODE_PARAM* param = NewCodeParam(c.text.data(), static_cast<int>(c.text.size()));
    const CODE_PARAM before = *param;
    EXPECT_EQ(host_->OnGetBaseFormCodeInfo(reinterpret_cast<BYTE*>(param), 0, 0), c.found);
    if (c.found) {
      EXPECT_EQ(std::string(param->szExchCode, 9), "SHFE     ");
      EXPECT_EQ(std::string(param->szCode, 31), "cu2701" + std::string(25, ' '));
      EXPECT_EQ(param->cMarketKind, '4');
      EXPECT_EQ(std::string(param->szName, 6), "cu2701");
      EXPECT_EQ(std::string(param->szFiller, 11), std::string(11, ' '));
      EXPECT_EQ(param->nPriceDecimals, 0);
      EXPECT_EQ(param->pCodeTable, cu);
      EXPECT_EQ(host_->OnGetBaseFormShortCode(Address(param)), "cu2701");
    } else {
      EXPECT_EQ(std::memcmp(param, &before, sizeof before), 0);
    }
    delete param;
  }
}

TEST_F(AnswersTest, CountryNamesComeFromTheFirstMatchingLine) {
  ASSERT_TRUE(MakeHost());
  EXPECT_EQ(host_->OnGetBaseFormGetIOSNationName("CHN"), "");  // no table
  WriteFile("Table/iso_country.tbl",
            "# CHN:CN:156:comment\r\n"
            "\r\n"
            "chn:CN:156:lower case\r\n"
            "DEU:DE:276:德国  \r\n"
            "FRA:FR:250\n"
            "FRA:FR:250:法国\n"
            "CHN:CN:156:中国\r\n");
  struct {
    const char* code;
    const char* name;
  } cases[] = {{"CHN", "中国"}, {"chn", "lower case"}, {"DEU", "德国"}, {"FRA", ""},
               {"#", ""}, {"", ""}, {"XYZ", ""}};
  for (const auto& c : cases) EXPECT_EQ(host_->OnGetBaseFormGetIOSNationName(c.code), c.name) << c.code;

  // The delivered table: alpha-3 codes first.
  std::filesystem::copy_file(dist_ + "/Table/iso_country.tbl", Path("Table/iso_country.tbl"),
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(host_->OnGetBaseFormGetIOSNationName("CHN"), "中国");
  EXPECT_EQ(host_->OnGetBaseFormGetIOSNationName("DEU"), "德国");
  EXPECT_EQ(host_->OnGetBaseFormGetIOSNationName("CN"), "");
}

TEST_F(AnswersTest, SmallAnswers) {
  ASSERT_TRUE(MakeHost());
  frame_->answers[WM_TIV_GET_TODAY] = [](WPARAM, LPARAM) -> LRESULT { return 20261217; };
  frame_->answers[WM_TIV_GET_SERVER_TIME] = [](WPARAM, LPARAM) -> LRESULT { return 93000; };
  frame_->answers[formwindow::kMsgModeCode] = [](WPARAM, LPARAM) -> LRESULT { return '0'; };
  EXPECT_EQ(host_->OnGetBaseFormHostDateTime(0), 20261217);
  EXPECT_EQ(host_->OnGetBaseFormHostDateTime(1), 93000);
  EXPECT_EQ(host_->OnGetBaseFormHostDateTime(2), 0);
  EXPECT_EQ(host_->OnGetBaseFormDelayFlag("cu2701"), "0");
  EXPECT_FALSE(host_->OnGetBaseFormCheckUserCert(1));
  EXPECT_FALSE(host_->OnGetBaseFormCheckPrivateSecurity());
  EXPECT_FALSE(host_->OnGetBaseFormInvestorConfirm(1, 2));
  const Sent& confirm = *frame_->Of(formwindow::kMsgInvestorConfirm).back();
  EXPECT_EQ(confirm.wParam, 0x20001u);
  EXPECT_EQ(host_->OnGetBaseFormGetThemeInfo("x", 1), "");
  EXPECT_EQ(host_->OnGetBaseFormOrderShortCodeToFullCode("cu"), "");
  host_->OnSetBaseFormSetDataInfo(0, "1");
  host_->OnSetBaseFormSetDataInfo(1, "1");
  ASSERT_EQ(frame_->Of(formwindow::kMsgSetFlagB).size(), 1u);
  EXPECT_EQ(frame_->Of(formwindow::kMsgSetFlagB)[0]->lParam, 1);

  // The push head: the integers at 8 and 12 and the body.
  BYTE body[4] = {};
  RT_PUSH push{1, 2, 7, 50000, body};
  AUTO_RCV_INFO info{};
  host_->OnGetBaseFormAUTORCVINFO(&info, reinterpret_cast<BYTE*>(&push));
  EXPECT_EQ(info.nReserved, 7);
  EXPECT_EQ(info.nTrCode, 50000);
  EXPECT_EQ(info.pData, body);
}

}  // namespace
}  // namespace hosttest
