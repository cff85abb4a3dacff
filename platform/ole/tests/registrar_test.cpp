// The registrar on scripts of its own: what it writes and removes, and scripts it refuses.
#include <gtest/gtest.h>

#include <string>

#include "platform/objbase.h"
#include "platform/winreg.h"
#include "platform/registrar.h"

namespace {

bool Exists(const char* key) {
  HKEY h = nullptr;
  if (::RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  ::RegCloseKey(h);
  return true;
}

}  // namespace

TEST(Registrar, PlainKeysGoOnlyWhenEmptyAndNoRemoveKeysStay) {
  const std::string script =
      "HKCR { NoRemove RegistrarKeep { RegistrarPlain = s 'it''s' { ForceRemove Tree { Leaf = s '%X%' } } } }";
  ASSERT_EQ(RunRegistryScript(script, {{"X", "value"}}, true), S_OK);
  char text[64] = {};
  LONG size = sizeof text;
  ASSERT_EQ(::RegQueryValue(HKEY_CLASSES_ROOT, "RegistrarKeep\\RegistrarPlain\\Tree\\Leaf", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "value");
  size = sizeof text;
  ::RegQueryValue(HKEY_CLASSES_ROOT, "RegistrarKeep\\RegistrarPlain", text, &size);
  EXPECT_STREQ(text, "it's");

  // A key the script does not name keeps its plain parent.
  HKEY other = nullptr;
  ASSERT_EQ(::RegCreateKey(HKEY_CLASSES_ROOT, "RegistrarKeep\\RegistrarPlain\\Other", &other), ERROR_SUCCESS);
  ::RegCloseKey(other);
  ASSERT_EQ(RunRegistryScript(script, {{"X", "value"}}, false), S_OK);
  EXPECT_FALSE(Exists("RegistrarKeep\\RegistrarPlain\\Tree"));
  EXPECT_TRUE(Exists("RegistrarKeep\\RegistrarPlain\\Other"));
  ::RegDeleteKey(HKEY_CLASSES_ROOT, "RegistrarKeep\\RegistrarPlain\\Other");
  ASSERT_EQ(RunRegistryScript(script, {}, false), S_OK);
  EXPECT_FALSE(Exists("RegistrarKeep\\RegistrarPlain"));
  EXPECT_TRUE(Exists("RegistrarKeep"));
  ::RegDeleteTree(HKEY_CLASSES_ROOT, "RegistrarKeep");
}

TEST(Registrar, AScriptThatDoesNotParseWritesNothing) {
  for (const char* script : {"HKCR { RegistrarBad = s 'open }", "HKCR { RegistrarBad { }", "HKXX { RegistrarBad }",
                             "HKCR { RegistrarBad = 'no type' }", "HKCR { RegistrarBad } }"}) {
    EXPECT_EQ(RunRegistryScript(script, {}, true), E_FAIL) << script;
    EXPECT_FALSE(Exists("RegistrarBad")) << script;
  }
}
