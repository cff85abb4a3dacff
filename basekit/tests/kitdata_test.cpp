// Module data, language letter, resource library and '|' fields.
#include <filesystem>

#include "kittest.h"
#include "platform/wingdi.h"

namespace kittest {
namespace {

using KitDataTest = KitTest;

TEST_F(KitDataTest, OneRecordWithTheInitialColoursAndTheOrderPanelBrushes) {
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  EXPECT_EQ(&data, &TIV_AFX_DATA::GetData());
  struct {
    COLORREF actual, expected;
  } colours[] = {
      {data.clrScreenBack, RGB(238, 238, 238)},    {data.clrSubBack, RGB(233, 235, 247)},
      {data.clrOrderFaceRed, RGB(247, 148, 140)},  {data.clrOrderFaceOlive, RGB(152, 178, 57)},
      {data.clrBarBack, RGB(139, 139, 139)},       {data.clrOrderPanelBlue, RGB(200, 228, 249)},
      {data.clrOrderPanelOlive, RGB(223, 231, 194)}, {data.clrGridTitleBack, RGB(230, 232, 238)},
      {data.clrGridInnerBorder, RGB(174, 177, 184)}, {data.clrTextUp, RGB(255, 0, 0)},
      {data.clrTextDown, RGB(0, 0, 206)},
  };
  for (const auto& c : colours) EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(data.nSkinIndex, 0);
  EXPECT_EQ(data.nLibraryUsage, 0);
  EXPECT_EQ(data.hbrScreenBack, nullptr);  // the terminal's first skin makes it
  EXPECT_EQ(data.fontNormal.GetSafeHandle(), nullptr);
  for (HBRUSH brush : {data.hbrOrderPanelBlue, data.hbrOrderPanelRed, data.hbrOrderPanelGreen,
                       data.hbrOrderPanelOlive, data.hbrWhite}) {
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(::GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  }
  LOGBRUSH logBrush{};
  ASSERT_EQ(::GetObject(data.hbrOrderPanelRed, sizeof(logBrush), &logBrush), static_cast<int>(sizeof(logBrush)));
  EXPECT_EQ(logBrush.lbColor, RGB(254, 212, 213));
}

TEST_F(KitDataTest, TheLibraryIsOnTheChainOfExtensionLibraries) {
  HMODULE self = ::GetModuleHandle("basekit");
  ASSERT_NE(self, nullptr);
  bool found = false;
  for (CDynLinkLibrary* lib = AfxGetFirstDynLinkLibrary(); lib; lib = lib->m_pNextDLL)
    found = found || lib->m_hModule == self;
  EXPECT_TRUE(found);
  // Its run-time classes are found by name through the process's registry.
  EXPECT_EQ(AfxFindRuntimeClass("CTivException"), RUNTIME_CLASS(CTivException));
}

TEST_F(KitDataTest, LanguageLetterFromTheUserSettingsFile) {
  struct {
    const char* file;  // contents of launcher.ini, or nullptr for no file
    char expected;
  } cases[] = {
      {nullptr, 'K'},
      {"[CUSTOM]\r\nOTHER=1\r\n", 'K'},
      {"[custom]\r\nlanguage=china\r\n", 'C'},
      {"[CUSTOM]\r\nLANGUAGE=China\r\n", 'C'},
      {"[CUSTOM]\r\nLANGUAGE=ENGLISH\r\n", 'E'},
      {"[CUSTOM]\r\nLANGUAGE=Korean\r\n", 'K'},
      {"[CUSTOM]\r\nLANGUAGE=JAPAN\r\n", 'J'},
      {"[CUSTOM]\r\nLANGUAGE=CHINESE\r\n", 'J'},
      {"[CUSTOM]\r\nLANGUAGE=KOREA\r\n", 'J'},
      {"[CUSTOM]\r\nLANGUAGE=\r\n", 'J'},
  };
  for (const auto& c : cases) {
    if (c.file)
      WriteFile("SysFiles/User/launcher.ini", c.file);
    else
      SetLanguage(nullptr);
    // Read anew on every call: each case changes the file under the same process.
    EXPECT_EQ(IsKoreanVersion(), c.expected) << (c.file ? c.file : "(no file)");
  }
}

TEST_F(KitDataTest, SettingsFoldersAreFoundInAnyLetterCase) {
  WriteFile("sysfiles/USER/Launcher.INI", "[CUSTOM]\r\nLANGUAGE=ENGLISH\r\n");
  EXPECT_EQ(IsKoreanVersion(), 'E');
}

TEST_F(KitDataTest, ResourceLibraryOfTheLanguageFromTheProgramFolder) {
  // The English library is a copy of the tests' bundle under its delivered name.
  std::filesystem::copy_file(dist_ + "/basekittest.res", temp_ + "/termreseng.res");
  SetLanguage("ENGLISH");
  HINSTANCE english = LoadResourceDll();
  ASSERT_NE(english, nullptr);
  char text[64] = {};
  EXPECT_GT(::LoadString(english, 60699, text, sizeof(text)), 0);
  EXPECT_STREQ(text, "提示");
  ::FreeLibrary(english);

  for (const char* absent : {"JAPAN", "KOREAN", "CHINA"}) {
    SetLanguage(absent);
    EXPECT_EQ(LoadResourceDll(), nullptr) << absent;
  }
}

TEST_F(KitDataTest, FieldsOfBarSeparatedTexts) {
  struct {
    const char* text;
    int index;
    const char* expected;
  } cases[] = {
      {"a|b", 0, "a"},     {"a|b", 1, "b"},      {"a|b", 2, ""},  {"abc", 0, "abc"},
      {"abc", 1, ""},      {"a||c", 1, ""},      {"a||c", 2, "c"}, {"a|b", -1, ""},
      {"", 0, ""},         {"亿|百万|万", 1, "百万"},
      // 0x81 0x7C is one character whose trail byte is '|'.
      {"\x81\x7C|x", 0, "\x81\x7C"}, {"\x81\x7C|x", 1, "x"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(ConvertStringTable(c.text, c.index), c.expected) << c.text << " #" << c.index;
}

}  // namespace
}  // namespace kittest
