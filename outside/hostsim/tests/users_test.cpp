/*
 * Checks parsing, lookup and password verification of the user file. The lookup and password cases
 * each parse the same test text afresh, the error cases parse small inline texts, and the last
 * case reads the installed demo file under INSTALL_DIR, so it needs an installed tree.
 */
#include "users.h"

#include <gtest/gtest.h>

#include "test_data.h"

namespace hostsim {
namespace {

TEST(Users, ParsesUsersAndAccounts) {
  UserStore store = UserStore::Parse(testing::TestUsersText(), "users.ini");
  EXPECT_EQ(store.size(), 4u);
  const User* u = store.Find("demo01");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->broker, "9999");
  // Names are held as UTF-8; the transactions convert them with ToCodePage when they build an
  // answer.
  EXPECT_EQ(u->name, u8"演示用户一");
  EXPECT_TRUE(u->registered);
  EXPECT_TRUE(u->enabled);
  ASSERT_EQ(u->accounts.size(), 2u);
  EXPECT_EQ(u->accounts[1].number, "80010002");
  EXPECT_EQ(u->accounts[1].name, u8"账户二");
  // A disabled user is still found, which lets Login answer "disabled" rather than "unknown".
  EXPECT_FALSE(store.Find("off03")->enabled);
  EXPECT_EQ(store.Find("DEMO01"), nullptr);  // IDs are exact
}

TEST(Users, PasswordsAreCheckedAgainstTheHash) {
  UserStore store = UserStore::Parse(testing::TestUsersText(), "users.ini");
  EXPECT_TRUE(VerifyPassword(*store.Find("demo01"), "10omed"));
  EXPECT_FALSE(VerifyPassword(*store.Find("demo01"), "10omee"));
  EXPECT_FALSE(VerifyPassword(*store.Find("demo01"), ""));
  EXPECT_FALSE(VerifyPassword(*store.Find("demo01"), "20omed"));  // another user's password
  EXPECT_FALSE(VerifyPassword(*store.Find("off03"), ""));         // no hash: nothing matches
}

TEST(Users, BadFilesNameTheLine) {
  struct Case {
    const char* text;
    const char* where;
  } cases[] = {
      {"[demo]\npassword=secret\n", "users.ini:2:"},  // plain text is refused
      {"broker=1\n", "users.ini:1:"},
      {"[a]\n[a]\n", "users.ini:2:"},
      {"[toolongloginid16]\n", "users.ini:1:"},
      {"[a]\nbroker=12345678901\n", "users.ini:2:"},
      {"[a]\nregistered=maybe\n", "users.ini:2:"},
      {"[a]\ncolour=red\n", "users.ini:2:"},
      {"[a]\n\naccounts=1234567890123456:x\n", "users.ini:3:"},
      {"[a\n", "users.ini:1:"},
  };
  for (const Case& c : cases) {
    try {
      UserStore::Parse(c.text, "users.ini");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const UsersError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
    }
  }
}

TEST(Users, InstalledDemoUsersCarryOnlyHashes) {
  UserStore store = UserStore::Load(std::string(INSTALL_DIR) + "/demo/hostsim/users.ini");
  const User* u = store.Find("demo01");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->passwordHash.rfind("$6$", 0), 0u);
  EXPECT_FALSE(u->accounts.empty());
}

}  // namespace
}  // namespace hostsim
