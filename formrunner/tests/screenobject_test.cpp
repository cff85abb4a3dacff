// The Screen and MainAPI objects: their identity in the type library and the event key
// that lets the Screen's events through.
#include "screentest.h"

namespace screenobject_test {

using screentest::CFormWriter;
using screentest::ScreenTest;

TEST(ScreenObjectIdentity, TheTypeLibraryDescribesScreenAndMainAPI) {
  // {01292A56-9063-466D-B3C9-BCC94769FF2D}
  const CLSID screen = {0x01292A56, 0x9063, 0x466D, {0xB3, 0xC9, 0xBC, 0xC9, 0x47, 0x69, 0xFF, 0x2D}};
  // {B2104942-682F-46B7-93DE-AAA5026C810C}
  const IID screenEvents = {0xB2104942, 0x682F, 0x46B7, {0x93, 0xDE, 0xAA, 0xA5, 0x02, 0x6C, 0x81, 0x0C}};
  // {8BC79941-46B5-4ACB-8D8C-6E70B9F6833D}
  const IID mainApi = {0x8BC79941, 0x46B5, 0x4ACB, {0x8D, 0x8C, 0x6E, 0x70, 0xB9, 0xF6, 0x83, 0x3D}};
  const platform::AutomationClass* cls = FindFormrunnerClass(screen);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(FindFormrunnerClass(screenEvents), cls);
  ASSERT_EQ(cls->events.size(), 18u);
  EXPECT_STREQ(cls->events[0].name, "OnCreate");
  EXPECT_STREQ(cls->events[4].name, "OnNotifyDataLoadEX");
  EXPECT_STREQ(cls->events[16].name, "OnDestory");
  EXPECT_STREQ(cls->events[17].name, "OnSize");
  ASSERT_FALSE(cls->members.empty());
  EXPECT_STREQ(cls->members[0].name, "String");
  const platform::AutomationClass* api = FindFormrunnerClass(mainApi);
  ASSERT_NE(api, nullptr);
  EXPECT_TRUE(api->events.empty());
}

class ScreenEventKeyTest : public ScreenTest {};

TEST_F(ScreenEventKeyTest, AnEventIsRaisedOnlyWithOneAtItsPlaceInTheKey) {
  const char* script =
      "function Screen::OnCreate() { Screen.String += 'create;'; }\n"
      "function Screen::OnSize(cx, cy) { Screen.String += 'size;'; }\n";
  struct Case {
    const char* key;
    const char* seen;
  };
  const Case cases[] = {
      {"1", "create;"}, {"", ""}, {"01", ""}, {"000000000000000001", "size;"}, {"100000000000000001", "create;size;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CFormWriter form;
    form.SetScript(script, c.key);
    form.Write(Folder(), "keys");
    CWrappingScreen facade;
    ASSERT_EQ(Load(facade, "keys"), 1);  // sized while read, before the script ran
    facade.InitScreen(0);
    facade.MoveScreen(300, 200);
    EXPECT_STREQ(facade.GetScreenManager()->GetScreen().GetString(), c.seen);
  }
}

}  // namespace screenobject_test
