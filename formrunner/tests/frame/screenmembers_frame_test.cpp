// The Screen and MainAPI members through the real host in the connected terminal: TR
// requests and their replies read by index, a raw request built in screen data, all answered
// by the data server, and symbol handles resolved by the host against the symbol table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "basekit/cipher.h"
#include "dock.h"
#include "formrunner/screen.h"
#include "formrunner/tr.h"
#include "formwindow/hostwindow.h"
#include "screentest.h"
#include "support/connected_frame.h"

namespace {

using termtest::PumpUntil;

class ScreenMembersFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  void SetUp() override {
    ::CoInitialize(nullptr);  // the form reader's documents
    program_ = std::filesystem::current_path();
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    // The delivered TR tables and dictionary in the test's folder.
    std::filesystem::create_directories(folder_->File("TRTable"));
    for (const char* name : {"T0001.tbl", "T0003.tbl", "DataControl.dct"})
      std::filesystem::copy_file(program_ / "TRTable" / name, folder_->File(std::string("TRTable/") + name),
                                 std::filesystem::copy_options::overwrite_existing);
    CEgMainDataMananger::Instance().Clear();
    WriteForm("members", true);
    WriteForm("plain", false);
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 400, 300), &host_, 1));
    host = new CScriptBaseWnd;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), &owner_, 1,
                             CString("0215"), CString(FormName())));
    ASSERT_NE(host->GetWrappingScreen(), nullptr);
    ASSERT_NE(host->GetWrappingScreen()->GetScreenManager(), nullptr);
  }
  void DestroyScreen() override {
    delete host;
    host = nullptr;
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
  }
  // Two statics, one bound to TR 1 (the quote snapshot, transmission 1130) showing the code,
  // one bound to TR 3 (the trade list, 1120); the script answers the request fields.
  // "plain" has no controls, so no TR entity takes the replies of its raw requests.
  virtual const char* FormName() const { return "members"; }
  void WriteForm(const std::string& name, bool bControls) {
    screentest::CFormWriter form;
    if (bControls) {
      formparts::CBaseObject* code = form.Add("Static", "code", CRect(10, 10, 190, 30), 101);
      code->SetTRID(1);
      code->SetRCVDID(1);
      code->SetRCVDataIndex(1);
      form.Add("Static", "trades", CRect(10, 40, 190, 60), 102)->SetTRID(3);
    }
    form.SetScript(
        "var taken = 0;\n"
        "function Screen::OnNotifyReqData(tr, g, i) {\n"
        "  if (i == 0) return 'SHFE     cu2701';\n"
        "  return tr == 3 && i == 1 ? '3' : (tr == 3 && i == 3 ? 'N' : '');\n"
        "}\n"
        "function Screen::OnNotifyDataLoad(tr, ok) {\n"
        "  if (tr == 1)\n"
        "    Screen.String += 'load ' + ok + ' ' + (GetDataByIndex(1, 0, 0) != '') + ' ' +\n"
        "        (GetDataByIndex(1, 1, 0) != '') + ';';\n"
        "  if (tr == 3) Screen.String += 'trades ' + (GetLoopDataByIndex(3, 0, 0, 1, 0) != '') + ' ' +\n"
        "      (GetLoopDataByIndex(3, 0, 2, 1, 0) != '') + ' [' + GetLoopDataByIndex(3, 0, 3, 1, 0) + '];';\n"
        "  return taken;\n"
        "}\n"
        "function Screen::OnNotifyDataLoadEX(code, len) {\n"
        "  Screen.String += code + ' ' + len + ' ' + GetConvActData(0, 4, 'STR') + GetConvActData(9, 6, 'STR') + ';';\n"
        "}\n",
        screentest::AllEvents());
    std::filesystem::create_directories(folder_->File("map/Builder"));
    form.Write(folder_->File("map/Builder"), name);
  }
  formparts::CBaseObject* Shown(const char* lpszName) {
    for (CIFControl* control : host->GetWrappingScreen()->GetScreenManager()->GetControls())
      if (control->GetBaseObject()->GetName() == lpszName) return control->GetBaseObject();
    return nullptr;
  }
  CScreen& Screen() { return host->GetWrappingScreen()->GetScreenManager()->GetScreen(); }
  std::string Eval(const std::u16string& statements, const std::u16string& expression) {
    Screen().SetString("<failed>");
    Screen().RunScriptText((statements + u"\nScreen.String = '' + (" + expression + u");\n").c_str());
    return Screen().GetString().GetString();
  }

  std::filesystem::path program_;
  CScreenBase owner_;
  CScriptBaseWnd* host = nullptr;
};

TEST_F(ScreenMembersFrameTest, TRRequestsAreAnsweredAndTheirRepliesReadDuringTheirEvents) {
  CBaseTRManager* tr = host->GetWrappingScreen()->GetScreenManager()->GetTRManager();
  ASSERT_NE(tr, nullptr);
  ASSERT_NE(tr->FindEntity(1), nullptr);
  // The second request before the reply is not sent: one reply comes.
  Screen().SetString("");
  Screen().RunScriptText(u"RequestData(1, 0); RequestData(1, 0);");
  EXPECT_TRUE(tr->FindEntity(1)->IsWaiting());
  ASSERT_TRUE(PumpUntil([&] { return !tr->FindEntity(1)->IsWaiting(); }));
  EXPECT_STREQ(Screen().GetString(), "load true true true;");
  formparts::CBaseObject* code = Shown("code");
  ASSERT_NE(code, nullptr);
  EXPECT_STRNE(code->GetTitle(), "");
  EXPECT_EQ(Eval(u"", u"'[' + GetDataByIndex(1, 0, 0) + ']'"), "[]");
  // The reply controls reset to a text.
  Screen().RunScriptText(u"InitOutputData(1, '-', 0);");
  EXPECT_STREQ(code->GetTitle(), "-");

  // The trade list's rows: three asked for, the fourth absent.
  Screen().SetString("");
  Screen().RunScriptText(u"RequestData(3, 0);");
  ASSERT_TRUE(PumpUntil([&] { return !Screen().GetString().IsEmpty(); }));
  EXPECT_STREQ(Screen().GetString(), "trades true true [];");
}

class ScreenRawFrameTest : public ScreenMembersFrameTest {
 protected:
  const char* FormName() const override { return "plain"; }
};

TEST_F(ScreenRawFrameTest, ARawRequestBuiltInScreenDataIsAnsweredByTheServer) {
  // The snapshot request of TR 1130: exchange and code, blank-padded, in 40 bytes.
  EXPECT_EQ(Eval(u"MakeData(1, 40); ActiveData(1);"
                 u"SetConvActData(0, 4, 'SHFE', 'STR'); SetConvActData(9, 6, 'cu2701', 'STR');",
                 u"SendActMakeTRData(1130, 40, 0, 0, 0) != 0"),
            "true");
  Screen().SetString("");
  ASSERT_TRUE(PumpUntil([&] { return !Screen().GetString().IsEmpty(); }));
  EXPECT_STREQ(Screen().GetString(), "1130 537 SHFEcu2701;");
  // The reply was screen data only while its event ran; afterwards no buffer is current until
  // the script makes one so, and a length past it is not sent.
  EXPECT_EQ(Eval(u"var before = GetConvActData(9, 6, 'STR'); ActiveData(1);",
                 u"before + '|' + GetConvActData(9, 6, 'STR') + '|' + SendActMakeTRData(1130, 41, 0, 0, 0)"),
            "|cu2701|0");
}

TEST_F(ScreenMembersFrameTest, SymbolHandlesAreResolvedByTheHost) {
  EXPECT_EQ(Eval(u"var s = GetCodeInfo('cu2701');", u"s != 0 && s == GetCodeInfo('cu2701')"), "true");
  EXPECT_EQ(Eval(u"", u"GetCodeTableInfo(s, 1).replace(/ +$/, '') + ' ' + (GetTradeUnit(s) > 0)"), "cu2701 true");
  // The code record's decimals are the symbol's tick decimals.
  EXPECT_EQ(Eval(u"var b = GetBaseCodeInfo(s);",
                 u"(b != 0) + ' ' + (GetDecimalUnit(b) == Number(GetCodeTableInfo(s, 4)))"),
            "true true");
  EXPECT_EQ(Eval(u"ReleaseBaseCodeInfo(b);", u"GetDecimalUnit(b) + GetTradeUnit(12345)"), "0");
  EXPECT_EQ(Eval(u"", u"GetCodeInfo('nosuchcode')"), "0");
}

}  // namespace
