#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/winkernel.h"
#include "platform/winreg.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/registry_test.XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    const char* old = getenv("PLATFORM_REGISTRY");
    hadOld_ = old != nullptr;
    if (old) old_ = old;
    UseStore("registry.ini");
  }

  void TearDown() override {
    for (HKEY k : open_) RegCloseKey(k);
    if (hadOld_)
      setenv("PLATFORM_REGISTRY", old_.c_str(), 1);
    else
      unsetenv("PLATFORM_REGISTRY");
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (e->d_name[0] != '.' || strlen(e->d_name) > 2) unlink((dir_ + "/" + e->d_name).c_str());
      closedir(d);
    }
    rmdir(dir_.c_str());
  }

  void UseStore(const std::string& name) {
    store_ = dir_ + "/" + name;
    setenv("PLATFORM_REGISTRY", store_.c_str(), 1);
  }

  std::string ReadStore() const {
    std::ifstream f(store_, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  void WriteStore(const std::string& text) const {
    std::string temp = store_ + ".new";
    {
      std::ofstream f(temp, std::ios::binary | std::ios::trunc);
      f << text;
    }
    ASSERT_EQ(rename(temp.c_str(), store_.c_str()), 0);
  }

  HKEY Create(HKEY parent, const char* path, DWORD* disposition = nullptr) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k,
                             disposition),
              ERROR_SUCCESS)
        << path;
    if (k) open_.push_back(k);
    return k;
  }

  LONG Open(HKEY parent, const char* path, HKEY* k, REGSAM access = KEY_READ) {
    LONG rc = RegOpenKeyEx(parent, path, 0, access, k);
    if (rc == ERROR_SUCCESS) open_.push_back(*k);
    return rc;
  }

  std::string dir_, store_, old_;
  bool hadOld_ = false;
  std::vector<HKEY> open_;
};

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

TEST_F(RegistryTest, CreateOpenAndCaseInsensitiveNames) {
  DWORD disposition = 0;
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Maker\\Terminal", &disposition);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_LE(reinterpret_cast<uintptr_t>(k), 0xffffffffu);
  Create(HKEY_CURRENT_USER, "SOFTWARE\\maker\\TERMINAL", &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

  HKEY again;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "software\\MAKER\\terminal", &again), ERROR_SUCCESS);
  HKEY parent;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Maker", &parent), ERROR_SUCCESS);  // created on the way
  HKEY missing = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nobody", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Maker", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);

  const DWORD value = 42;
  ASSERT_EQ(RegSetValueEx(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
  DWORD got = 0, size = sizeof got, type = 0;
  EXPECT_EQ(RegQueryValueEx(again, "COUNT", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 42u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));

  // The key keeps the spelling it was created with.
  char name[64];
  DWORD nameSize = sizeof name;
  ASSERT_EQ(RegEnumKeyEx(parent, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Terminal");
  EXPECT_EQ(nameSize, 8u);
}

struct TypedValue {
  const char* name;
  DWORD type;
  std::string data;
};

const std::vector<TypedValue>& TypedValues() {
  static const std::vector<TypedValue> values = {
      {"", REG_SZ, std::string("default text\0", 13)},
      {"text", REG_SZ, std::string("line one\r\nline two\\ and tab\t\0", 29)},
      {"chinese", REG_SZ, std::string("中文\x81\x5C名\0", 9)},  // a trail byte that is '\'
      {"path", REG_EXPAND_SZ, std::string("%HOME%\\x\0", 9)},
      {"count", REG_DWORD, std::string("\x0c\0\0\0", 4)},
      {"big", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x88", 8)},
      {"blob", REG_BINARY, std::string("\x0a\x0b\0\xff", 4)},
      {"empty blob", REG_BINARY, std::string()},
      {"list", REG_MULTI_SZ, std::string("a\0bb\0\0", 6)},
      {"odd dword", REG_DWORD, std::string("\x01\x02", 2)},
      {"big endian", REG_DWORD_BIG_ENDIAN, std::string("\0\0\0\x01", 4)},
      {"name=with@signs", REG_SZ, std::string("v\0", 2)},
      {"@", REG_SZ, std::string("not the default\0", 16)},
      {" [padded; ", REG_SZ, std::string("p\0", 2)},
      {"new\nline", REG_NONE, std::string()},
  };
  return values;
}

void SetAll(HKEY k) {
  for (const TypedValue& v : TypedValues()) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(RegSetValueEx(k, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                            static_cast<DWORD>(v.data.size())),
              ERROR_SUCCESS);
  }
  // A string without a terminator, not followed by one either, is kept as given.
  EXPECT_EQ(RegSetValueEx(k, "unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>("abcX"), 3), ERROR_SUCCESS);
}

void ExpectAll(HKEY k) {
  std::vector<TypedValue> all = TypedValues();
  all.push_back({"unterminated", REG_SZ, "abc"});
  for (const TypedValue& v : all) {
    SCOPED_TRACE(v.name);
    char buf[64] = {};
    DWORD size = sizeof buf, type = 0xdead;
    ASSERT_EQ(RegQueryValueEx(k, v.name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, v.type);
    EXPECT_EQ(Bytes(buf, size), v.data);
  }
}

TEST_F(RegistryTest, EveryTypeSurvivesAReloadFromTheFile) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Types");
  SetAll(k);
  ExpectAll(k);
  std::string text = ReadStore();
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Types]\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ncount=dword:0000000c\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nbig=qword:8807060504030201\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nblob=hex:0a,0b,00,ff\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n@=sz:default text\n"), std::string::npos) << text;

  // Another store file with the same contents: everything is read back from the text.
  {
    std::ofstream copy(dir_ + "/copy.ini", std::ios::binary);
    copy << text;
  }
  UseStore("copy.ini");
  HKEY reopened;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "SOFTWARE\\TYPES", &reopened), ERROR_SUCCESS);
  ExpectAll(reopened);
  ExpectAll(k);  // an open handle follows the store too
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(reopened, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                            nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, TypedValues().size() + 1);
}

TEST_F(RegistryTest, BufferSizes) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Sizes");
  const char text[] = "twelve chars";
  ASSERT_EQ(RegSetValueEx(k, "s", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
  // A terminator the caller did not count is added.
  ASSERT_EQ(RegSetValueEx(k, "short", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 12), ERROR_SUCCESS);

  struct Case {
    const char* name;
    bool withData;
    DWORD size;
    LONG rc;
    DWORD sizeAfter;
  } cases[] = {
      {"s", true, 13, ERROR_SUCCESS, 13},   {"s", true, 64, ERROR_SUCCESS, 13},
      {"s", true, 12, ERROR_MORE_DATA, 13}, {"s", true, 0, ERROR_MORE_DATA, 13},
      {"s", false, 0, ERROR_SUCCESS, 13},   {"short", true, 64, ERROR_SUCCESS, 13},
      {"nope", true, 64, ERROR_FILE_NOT_FOUND, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size));
    char buf[64];
    memset(buf, 'x', sizeof buf);
    DWORD size = c.size, type = 0;
    EXPECT_EQ(RegQueryValueEx(k, c.name, nullptr, &type, c.withData ? reinterpret_cast<BYTE*>(buf) : nullptr, &size),
              c.rc);
    EXPECT_EQ(size, c.sizeAfter);
    if (c.rc == ERROR_SUCCESS && c.withData) {
      EXPECT_STREQ(buf, text);
    }
    if (c.rc == ERROR_MORE_DATA) {
      EXPECT_EQ(buf[0], 'x') << "a short buffer is not written";
    }
    if (c.rc != ERROR_FILE_NOT_FOUND) {
      EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    }
  }
  char buf[4];
  EXPECT_EQ(RegQueryValueEx(k, "s", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, Enumeration) {
  HKEY root = Create(HKEY_CURRENT_USER, "Software\\Enum");
  for (const char* sub : {"beta", "Alpha", "gamma\\deep", "ALPHA\\child", "Delta"}) Create(root, sub);
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[32];
    DWORD size = sizeof name;
    LONG rc = RegEnumKeyEx(root, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(size, strlen(name));
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
  char small[5];
  DWORD smallSize = sizeof small;  // "Alpha" needs 6 with the NUL
  EXPECT_EQ(RegEnumKeyEx(root, 0, small, &smallSize, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  smallSize = sizeof small;
  EXPECT_EQ(RegEnumKeyEx(root, 1, small, &smallSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(small, "beta");

  // Values in the order they were created, the default value with an empty name.
  for (const char* v : {"zeta", "", "alpha", "Mid"})
    RegSetValueEx(root, v, 0, REG_SZ, reinterpret_cast<const BYTE*>(v), static_cast<DWORD>(strlen(v) + 1));
  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    char name[32], data[32];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    LONG rc = RegEnumValue(root, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(name, data);
    EXPECT_EQ(dataSize, nameSize + 1);
    values.push_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"zeta", "", "alpha", "Mid"}));
  char name[32], data[2];
  DWORD nameSize = sizeof name, dataSize = sizeof data;
  EXPECT_EQ(RegEnumValue(root, 0, name, &nameSize, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &dataSize),
            ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, 5u);

  DWORD subKeys = 0, maxSub = 0, count = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKey(root, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &count, &maxName, &maxData,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 4u);
  EXPECT_EQ(maxSub, 5u);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(maxName, 5u);
  EXPECT_EQ(maxData, 6u);
}

TEST_F(RegistryTest, Deletion) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Del\\Leaf");
  HKEY parent;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Del", &parent, KEY_ALL_ACCESS), ERROR_SUCCESS);
  const DWORD one = 1;
  RegSetValueEx(k, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  EXPECT_EQ(RegDeleteValue(k, "V"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, "v"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Del"), ERROR_ACCESS_DENIED);  // has a subkey
  EXPECT_EQ(RegDeleteKey(parent, "LEAF"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(parent, "Leaf"), ERROR_FILE_NOT_FOUND);
  HKEY gone;
  EXPECT_EQ(RegOpenKeyEx(parent, "Leaf", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegSetValueEx(k, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_KEY_DELETED);
  EXPECT_EQ(ReadStore().find("Leaf"), std::string::npos);

  Create(parent, "A\\B\\C");
  EXPECT_EQ(RegDeleteTree(parent, "a"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyEx(parent, "A\\B", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a root stays
}

TEST_F(RegistryTest, HandlesAndAccess) {
  HKEY writable = Create(HKEY_CURRENT_USER, "Software\\Access");
  HKEY readOnly;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Access", &readOnly, KEY_READ), ERROR_SUCCESS);
  EXPECT_NE(readOnly, writable);
  const DWORD one = 1;
  EXPECT_EQ(RegSetValueEx(readOnly, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueEx(writable, "v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  HKEY queryOnly;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software\\Access", &queryOnly, KEY_QUERY_VALUE), ERROR_SUCCESS);
  char name[8];
  DWORD size = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(queryOnly, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);

  HKEY temp;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Access", 0, KEY_READ, &temp), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(temp), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(temp), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueEx(temp, "v", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // predefined keys stay usable
  EXPECT_EQ(RegFlushKey(writable), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x12345678)), "v", nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, OtherProcessesWritesAreSeenAndUnknownLinesKept) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Shared");
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueEx(k, "mine", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4), ERROR_SUCCESS);
  // Another process rewrites the store, adding a value, a key and lines this version does not know.
  WriteStore("# written by hand\n"
             "[HKEY_CURRENT_USER\\Software\\Shared]\n"
             "mine=dword:00000001\n"
             "theirs=sz:hello\n"
             "future=vector:1,2,3\n"
             "theirs=sz:second copy\n"
             "[HKEY_CURRENT_USER\\Software\\Shared\\Sub%5Dkey]\n"
             "@=sz:sub default\n");
  char buf[32];
  DWORD size = sizeof buf;
  ASSERT_EQ(RegQueryValueEx(k, "theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "hello");  // the first of duplicates wins
  LONG len = sizeof buf;
  ASSERT_EQ(RegQueryValue(k, "sub]key", buf, &len), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "sub default");
  EXPECT_EQ(len, 12);

  // Changed in place within the same time-stamp tick: same size, inode and time stamp.
  {
    std::string text = ReadStore();
    size_t at = text.find("sz:hello");
    ASSERT_NE(at, std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(store_.c_str(), &st), 0);
    int fd = open(store_.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "HELLO", 5, static_cast<off_t>(at + 3)), 5);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
  }
  size = sizeof buf;
  ASSERT_EQ(RegQueryValueEx(k, "theirs", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "HELLO");

  ASSERT_EQ(RegSetValueEx(k, "mine", 0, REG_SZ, reinterpret_cast<const BYTE*>("changed"), 8), ERROR_SUCCESS);
  std::string text = ReadStore();
  for (const char* kept : {"# written by hand\n", "\nfuture=vector:1,2,3\n", "\ntheirs=sz:second copy\n",
                           "\ntheirs=sz:HELLO\n", "\nmine=sz:changed\n", "[HKEY_CURRENT_USER\\Software\\Shared\\Sub%5dkey]\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
}

TEST_F(RegistryTest, MultibyteKeyNamesAreNotSplitAtTrailBytes) {
  // "\x81\x5C" is one double-byte character whose trail byte is '\'.
  const std::string name = std::string("数据\x81\x5C");
  HKEY k = Create(HKEY_CURRENT_USER, ("Software\\" + name + "\\Inner").c_str());
  ASSERT_NE(k, nullptr);
  HKEY software;
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "Software", &software), ERROR_SUCCESS);
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char buf[32];
    DWORD size = sizeof buf;
    if (RegEnumKeyEx(software, i, buf, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(buf);
  }
  EXPECT_EQ(names, std::vector<std::string>{name});
  // Letter case is folded in single-byte characters only: trail bytes 'A' and 'a' differ.
  Create(HKEY_CURRENT_USER, "Software\\Fold\x81\x41");
  HKEY other;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\FOLD\x81\x61", 0, KEY_READ, &other), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(Open(HKEY_CURRENT_USER, "SOFTWARE\\fold\x81\x41", &other), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
  HKEY k = Create(HKEY_CURRENT_USER, "Software\\Threads");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([k, t] {
      for (DWORD i = 0; i < 20; ++i) {
        std::string name = "v" + std::to_string(t) + "_" + std::to_string(i);
        RegSetValueEx(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
      }
    });
  for (auto& th : threads) th.join();
  DWORD count = 0;
  ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 80u);
}

}  // namespace
