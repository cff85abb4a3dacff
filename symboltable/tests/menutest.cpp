// The menu tests' fixture.
#include "menutest.h"

namespace menutest {

namespace {

// The static is initialised on the first call, so the library is loaded once per process and later
// calls ignore their folder argument.
HINSTANCE TestStrings(const std::string& folder) {
  static HINSTANCE strings = ::LoadLibrary((folder + "/symboltabletest.dll").c_str());
  return strings;
}

}  // namespace

// Cuts blanks and NULs from the end only: a six-byte field holding "a b" and padding gives "a b",
// and an all-blank field gives "".
std::string Trim(const char* field, size_t size) {
  size_t n = size;
  while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
  return std::string(field, n);
}

void MenuTest::SetUp() {
  SymbolTest::SetUp();
  // A fatal failure here makes GoogleTest skip the test body, so no test runs without its strings.
  ASSERT_NE(TestStrings(dist_), nullptr) << "symboltabletest.res is missing from the program folder";
  AfxSetResourceHandle(TestStrings(dist_));
  ResetMenus();
  ASSERT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key_));
}

void MenuTest::TearDown() {
  ResetMenus();
  AfxSetResourceHandle(nullptr);
  SymbolTest::TearDown();
}

void MenuTest::ResetMenus() {
  CMainMenuMan::SetUseTotalMenu(0);
  CMainMenuMan::ReSetTotMenuOnMemory();
  CMainMenuMan::ResetMainMenuOnMemory();
  CMainMenuMan::ConvUserLevel("");
  CMainMenuMan::ConvUseOption('1');
  CMainMenuMan::SetReservedUserId(nullptr);
}

// The header stays readable: scrambling starts right behind it and works in place, so the file
// length is 4 + records * sizeof(MAINMENU).
std::string MenuTest::MenuFileBytes(const std::vector<MAINMENU>& records, int32_t header) {
  LONG key = 0;
  EXPECT_TRUE(GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key));
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof(header));
  bytes.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(MAINMENU));
  DataSecurity(bytes.data() + sizeof(header), static_cast<int>(bytes.size() - sizeof(header)), key, 1);
  return bytes;
}

void MenuTest::WriteMenuFile(const std::string& relative, const std::vector<MAINMENU>& records, int32_t header) {
  WriteFile(relative, MenuFileBytes(records, header));
}

void MenuTest::WriteDefinition(const std::string& relative, const std::string& text) {
  std::string bytes = text;
  CZMCLibrary().Encryption(bytes.data(), static_cast<int>(bytes.size()), 1);
  WriteFile(relative, bytes);
}

void MenuTest::SetLanguage(const char* language) {
  WriteFile("SysFiles/User/launcher.ini", std::string("[CUSTOM]\r\nLANGUAGE=") + language + "\r\n");
}

// The index picks the same position in both arrays: 0 main, 1 user, 2 make-user, 3 server, 4
// script, 5 new-recommend. It must lie within 0 to 5.
std::vector<MAINMENU> Table(const MAINMENU_INFO* info, int index) {
  const int32_t counts[] = {info->nMainCount,   info->nUserCount,   info->nMakeUserCount,
                            info->nServerCount, info->nScriptCount, info->nNewRecommendCount};
  MAINMENU* const arrays[] = {info->pMainMenu,   info->pUserMenu,   info->pMakeUserMenu,
                              info->pServerMenu, info->pScriptMenu, info->pNewRecommendMenu};
  // An empty table has to come with a null array, not merely a zero count.
  if (counts[index] == 0) {
    EXPECT_EQ(arrays[index], nullptr);
    return {};
  }
  return std::vector<MAINMENU>(arrays[index], arrays[index] + counts[index]);
}

}  // namespace menutest
