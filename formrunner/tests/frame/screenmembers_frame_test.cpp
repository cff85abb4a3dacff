// The Screen and MainAPI members through the real host in the connected terminal: a raw
// request built in screen data and answered by the data server, and symbol handles resolved
// by the host against the terminal's symbol table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "basekit/cipher.h"
#include "dock.h"
#include "formrunner/screen.h"
#include "formwindow/hostwindow.h"
#include "support/connected_frame.h"

namespace {

using termtest::PumpUntil;

class ScreenMembersFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  void SetUp() override {
    ::CoInitialize(nullptr);  // the form reader's documents
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    WriteForm("members",
              "function Screen::OnNotifyDataLoadEX(code, len) {\n"
              "  Screen.String += code + ' ' + len + ' ' + GetConvActData(0, 4, 'STR') + GetConvActData(9, 6, 'STR') + ';';\n"
              "}\n");
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 400, 300), &host_, 1));
    host = new CScriptBaseWnd;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 300), &owner_, 1,
                             CString("0215"), CString("members")));
    ASSERT_NE(host->GetWrappingScreen(), nullptr);
    ASSERT_NE(host->GetWrappingScreen()->GetScreenManager(), nullptr);
  }
  void DestroyScreen() override {
    delete host;
    host = nullptr;
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
  }
  void WriteForm(const std::string& name, const std::string& script) {
    std::string text =
        "<Form FormName=\"" + name + "\"><Rect Left=\"0\" Top=\"0\" Right=\"200\" Bottom=\"100\"/>"
        "<Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/>"
        "<Script Language=\"JavaScript\" EKey=\"111111111111111111\">" + script + "</Script></Form>";
    CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
    std::filesystem::create_directories(folder_->File("map/Builder"));
    folder_->Write("map/Builder/" + name + ".qsf", text);
  }
  CScreen& Screen() { return host->GetWrappingScreen()->GetScreenManager()->GetScreen(); }
  std::string Eval(const std::u16string& statements, const std::u16string& expression) {
    Screen().SetString("<failed>");
    Screen().RunScriptText((statements + u"\nScreen.String = '' + (" + expression + u");\n").c_str());
    return Screen().GetString().GetString();
  }

  CScreenBase owner_;
  CScriptBaseWnd* host = nullptr;
};

TEST_F(ScreenMembersFrameTest, ARawRequestBuiltInScreenDataIsAnsweredByTheServer) {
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
  EXPECT_EQ(Eval(u"var b = GetBaseCodeInfo(s);", u"(b != 0) + ' ' + (GetDecimalUnit(b) == Number(GetCodeTableInfo(s, 4)))"),
            "true true");
  EXPECT_EQ(Eval(u"ReleaseBaseCodeInfo(b);", u"GetDecimalUnit(b) + GetTradeUnit(12345)"), "0");
  EXPECT_EQ(Eval(u"", u"GetCodeInfo('nosuchcode')"), "0");
}

}  // namespace
