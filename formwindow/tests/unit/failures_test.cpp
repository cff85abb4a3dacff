// What the host says when a screen fails: a script stopped by its limits or ending in an
// error keeps its status line until a request succeeds; a form that cannot be used opens no
// screen and a message box says which, where and why.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../../../formrunner/tests/script_test_support.h"
#include "basekit/cipher.h"
#include "basekit/window_messages.h"
#include "hosttest.h"

namespace hosttest {
namespace {

using FailuresTest = HostTest;

// Form "t" with a script, enciphered as the program folder holds it.
std::string ScriptForm(const std::string& script) {
  std::string text =
      "<Form FormName=\"t\"><Rect Left=\"0\" Top=\"0\" Right=\"200\" Bottom=\"100\"/>"
      "<Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/>"
      "<Script Language=\"JavaScript\" EKey=\"111111111111111111\">" +
      script + "</Script></Form>";
  CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
  return text;
}

TEST_F(FailuresTest, AStoppedOrFailedScriptHoldsTheStatusLineUntilARequestSucceeds) {
  struct Case {
    const char* name;
    int timeLimitMs;
    const char* script;  // its handler of unknown replies fails on the first
    const char* status;
    const char* logged;  // part of the script log's line
  } cases[] = {
      {"looping", 100, "function Screen::OnNotifyDataLoadEX(code, len) {\n  for (;;) {}\n}", "脚本错误(第2行): 超出时间限制",
       "Scode:80004004"},
      {"allocating", 60000,
       "var keep = [];\nfunction Screen::OnNotifyDataLoadEX(code, len) {\n"
       "  for (;;) keep.push({ n: keep.length, s: 'item ' + keep.length });\n}",
       "脚本错误(第3行): 超出内存限制", "Scode:8007000e"},
      {"throwing", 60000,
       "var n = 0;\nfunction Screen::OnNotifyDataLoadEX(code, len) {\n"
       "  if (n++ == 0) throw new Error('bad reply ' + len);\n}",
       "脚本错误(第3行): bad reply 5", "bad reply 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_test::LogWindow log;
    // The runtime's heap limit is taken at its first use, the time limit by each screen.
    WriteFile("formrunner.ini", "[Config]\r\nScriptHeapLimit=64\r\nScriptTimeLimit=" +
                                    std::to_string(c.timeLimitMs) + "\r\n");
    WriteFile("map/Builder/t.qsf", ScriptForm(c.script));
    ASSERT_TRUE(MakeHost());
    owner_->texts.clear();
    std::string reply = Reply(ScreenHwnd(), 1130, 0, "abcde");
    host_->SendMessage(WM_TIV_RCV_DATA, 5, reinterpret_cast<LPARAM>(reply.data()));
    ASSERT_FALSE(owner_->texts.empty());
    EXPECT_EQ(owner_->texts.back(), c.status);
    EXPECT_EQ(owner_->texts.size(), 1u) << "shown once, not replaced by the reply's own text";
    ASSERT_FALSE(script_test::LogLines().empty());
    EXPECT_NE(script_test::LogLines()[0].find(c.logged), std::string::npos) << script_test::LogLines()[0];

    // A refused request, a new request and the screen's own texts leave it.
    std::string refused = Reply(ScreenHwnd(), 1130, 9002, "", false, "品种代码不存在: ");
    host_->SendMessage(WM_TIV_RCV_DATA, 0, reinterpret_cast<LPARAM>(refused.data()));
    std::string data = "cu2701";
    Request(1130, 0, 0, data);
    Facade()->GetScreenManager()->ShowStatus("other");
    EXPECT_EQ(owner_->texts.back(), c.status);
    EXPECT_EQ(owner_->texts.size(), 1u);

    // A reply that succeeds lets go of it.
    std::string next = Reply(ScreenHwnd(), 1130, 0, "abcde");
    host_->SendMessage(WM_TIV_RCV_DATA, 5, reinterpret_cast<LPARAM>(next.data()));
    EXPECT_EQ(owner_->texts.back(), "已正常处理.");

    delete host_;
    host_ = nullptr;
    delete outer_;
    outer_ = nullptr;
    delete owner_;
    owner_ = nullptr;
  }
}

std::string Enciphered(std::string text) {
  CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
  return text;
}

TEST_F(FailuresTest, AFormThatCannotBeUsedOpensNoScreenAndABoxSaysWhy) {
  const std::string form = ScriptForm("var n = 0;");
  std::string plain = form;
  CZMCLibrary().Encryption(plain.data(), static_cast<int>(plain.size()), 0);
  std::mt19937 random(263);
  std::string noise(600, '\0');
  for (char& byte : noise) byte = static_cast<char>(random() & 0xFF);
  struct Case {
    const char* name;
    const char* file;  // null: no file at all
    std::string bytes;
    const char* reason;  // the start of the box's reason
  } cases[] = {
      {"missing", nullptr, "", "文件无法打开"},
      {"random bytes", "t.qsf", noise, "文件无法解密"},
      {"enciphered twice", "t.qsf", Enciphered(form), "文件无法解密"},
      {"not enciphered", "t.qsf", plain, "文件无法解密"},
      {"truncated", "t.qsf", form.substr(0, form.size() / 2), "XML 错误 (第1行, 第"},
      {"empty", "t.qsf", "", "不是画面文件"},
      {"no form", "t.qsf", Enciphered("<Screen Name=\"t\"/>"), "不是画面文件"},
      {"no script", "t.qsf", Enciphered("<Form FormName=\"t\"><Rect Left=\"0\" Top=\"0\" Right=\"9\" Bottom=\"9\"/>"
                                         "<Property BkDSPKind=\"0\" clrBkgnd=\"255\" FixBkgnd=\"0\"/><Controls/></Form>"),
       "画面内容有误: Form: element Script is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes().clear();
    std::error_code ignored;
    std::filesystem::remove(Path("map/Builder/t.qsf"), ignored);
    if (c.file != nullptr) WriteFile(std::string("map/Builder/") + c.file, c.bytes);
    EXPECT_FALSE(MakeHost());
    EXPECT_EQ(host_->GetSafeHwnd(), nullptr) << "no host window, blank or not";
    const std::string box = OnlyBox();
    EXPECT_EQ(box.rfind("画面 0215 无法打开.\n文件: ", 0), 0u) << box;
    EXPECT_NE(box.find("t.qsf\n原因: " + std::string(c.reason)), std::string::npos) << box;
    delete host_;
    host_ = nullptr;
    delete outer_;
    outer_ = nullptr;
    delete owner_;
    owner_ = nullptr;
  }
}

}  // namespace
}  // namespace hosttest
