#include "support.h"

namespace messages_ini_test {

using namespace autoshared;
using autoshared_test::AutosharedTest;
using autoshared_test::WriteBytes;

class LanguageTest : public AutosharedTest {};

TEST_F(LanguageTest, ThePostfixAndTheTableFollowTheSettingAndTheSystemLanguage) {
  struct Case {
    const char* setting;  // nullptr: no value
    LANGID system;
    const char* postfix;
    int id;
  };
  const Case cases[] = {{"china", 0x0412, "ChsRC", 4},   {"KOREA", 0x0804, "hangulres", 18},
                        {nullptr, 0x0411, "JpnRC", 17},  {nullptr, 0x0409, "EngRC", 9},
                        {nullptr, 0x0804, "ChsRC", 4},   {nullptr, 0x0412, "hangulres", 18},
                        {"Martian", 0x0804, "", 127}};
  for (const Case& c : cases) {
    WriteBytes(Path("TivLib.ini"), c.setting ? std::string("[CUSTOM]\r\nLANGUAGE=") + c.setting + "\r\n" : "[CUSTOM]\r\n");
    int id = 0;
    EXPECT_EQ(GetRCPostfix(id, Path("TivLib.ini").c_str(), c.system), c.postfix);
    EXPECT_EQ(id, c.id);
  }
  EXPECT_EQ(SetLangID(17), 0);
  ASSERT_EQ(SetLangID(kSpotLangKorean), 1);
  EXPECT_STREQ(GetSpotMsg(9), "사용자정의 모듈 \"%s\"(Line : %d)에서 오류가 발생했습니다. : %s");
  ASSERT_EQ(SetLangID(kSpotLangChinese), 1);
  EXPECT_EQ(GetSpotMsg(45)[0], ' ');
  EXPECT_STREQ(GetSpotMsg(60), "无法连接账户信息.");
  EXPECT_STREQ(GetSpotMsg(62), "%s : 脚本内存超过限制, 已停止.");
  EXPECT_STREQ(GetSpotMsg(63), "");
  EXPECT_STREQ(GetSpotMsg(-1), "");
  // The delivered setting is CHINA: the library loaded with the Chinese table.
  int id = 0;
  EXPECT_EQ(GetRCPostfix(id, "TivLib.ini", 0x0412), "ChsRC");
}

class EZIniTest : public AutosharedTest {};

TEST_F(EZIniTest, KeysConvertWriteAndComputeAsTheirTable) {
  EZIni ini(Path("a.ini").c_str());
  EZIni::Section s = ini["S"];
  s["d"] = 0.0000001;
  EXPECT_EQ(static_cast<double>(s["d"]), 0.0);
  s["t"] = "true";
  EXPECT_FALSE(static_cast<bool>(s["t"]));
  s["t"] = "2";
  EXPECT_TRUE(static_cast<bool>(s["t"]));
  EZIni::Key missing = s["missing"];
  missing << 5;
  EXPECT_EQ(static_cast<int>(missing), 5);
  EXPECT_EQ(static_cast<CPoint>(missing), CPoint(5, 0));
  s["p"] = "10,20";
  s["p"] += SIZE{1, 2};
  EXPECT_EQ(static_cast<CString>(s["p"]), "11,22");
  s["none"] += SIZE{1, 2};
  EXPECT_FALSE(s["none"].IsExist());
  s["u"] = 23u;
  s["u"] %= 7u;
  EXPECT_EQ(static_cast<CString>(s["u"]), "2");
  const std::string longText(600, 'v');
  s["long"] = longText.c_str();
  EXPECT_EQ(std::string(static_cast<CString>(s["long"]).GetString()), longText);
  s["Name"] = 1;
  EXPECT_FALSE(s["name"].IsExist());
  EXPECT_EQ(static_cast<int>(s["name"]), 1);
  s["big"] = 9000000000LL;
  EXPECT_EQ(static_cast<long long>(s["big"]), 9000000000LL);
  const RECT r{1, 2, 3, 4};
  s["r"] = &r;
  const RECT grow{1, 1, 1, 1};
  s["r"] += &grow;
  EXPECT_EQ(static_cast<CString>(s["r"]), "0,1,4,5");
  s["n"] = 3;
  ++s["n"];
  s["n"] *= 10;
  EXPECT_EQ(static_cast<int>(s["n"]), 40);
  s["dt"] = COleDateTime(2026, 12, 30, 9, 15, 0);
  EXPECT_EQ(static_cast<CString>(s["dt"]), "2026-12-30 09:15:00");
  std::vector<CString> names;
  EXPECT_TRUE(ini.EnumSectionNames(names));
  EXPECT_EQ(names, std::vector<CString>{"S"});
  EXPECT_FALSE(EZIni(Path("none.ini").c_str()).EnumSectionNames(names));
}

TEST_F(EZIniTest, AWriteToAReadOnlyFileThrowsWithTheValueAndTheSystemsText) {
  const std::string path = Path("ro/a.ini");
  std::filesystem::create_directories(Path("ro"));
  WriteBytes(path, "[S]\r\n");
  std::filesystem::permissions(Path("ro"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EZIni ini(path.c_str());
  bool thrown = false;
  try {
    ini["S"]["k"] = 42;
  } catch (const EZIni::Exception& e) {
    thrown = true;
    const std::string message = e.GetErrorMessage().GetString();
    EXPECT_EQ(message.rfind("Failed to write value(42). ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Failed to write value(42). ").size()) << message;
  }
  std::filesystem::permissions(Path("ro"), std::filesystem::perms::owner_all);
  if (::geteuid() != 0) EXPECT_TRUE(thrown);
}

TEST_F(EZIniTest, TheUnicodeFlagMakesAUtf16FileAndLeavesAnExistingOne) {
  WriteBytes(Path("old.ini"), "[S]\r\nk=1\r\n");
  EZIni existing(Path("old.ini").c_str(), TRUE);
  EXPECT_EQ(autoshared_test::ReadBytes(Path("old.ini")), "[S]\r\nk=1\r\n");
  EZIni wide(Path("wide.ini").c_str(), TRUE);
  EXPECT_EQ(autoshared_test::ReadBytes(Path("wide.ini")), "\xFF\xFE");
  wide["S"]["k"] = "value";
  const std::string bytes = autoshared_test::ReadBytes(Path("wide.ini"));
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE[\0", 4));
  EXPECT_EQ(static_cast<CString>(wide["S"]["k"]), "value");
}

}  // namespace messages_ini_test
