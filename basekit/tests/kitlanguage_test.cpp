// The choice of the language resource library.
#include <gtest/gtest.h>

#include "basekit/kitlanguage.h"

TEST(KitLanguage, TheSettingOrTheSystemLanguageChoosesTheLibrary) {
  struct Row {
    const char* setting;
    LANGID system;
    const char* library;
  };
  for (const Row& row : {Row{"", 0x0804, "kitres.dll"}, Row{"", 0x04, "kitres.dll"}, Row{"", 0x0411, "kitresjap.dll"},
                         Row{"", 0x0412, "kitreskor.dll"}, Row{"", 0x0409, "kitreseng.dll"},
                         Row{"china", 0x0409, "kitres.dll"}, Row{"Japan", 0x04, "kitresjap.dll"},
                         Row{"ENGLISH", 0x04, "kitreseng.dll"}, Row{"KOREA", 0x04, "kitreskor.dll"},
                         Row{"FRENCH", 0x04, "kitreskor.dll"}})
    EXPECT_EQ(KitLanguageLibrary(row.setting, row.system), row.library) << row.setting << " " << row.system;
}
