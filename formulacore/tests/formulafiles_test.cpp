#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "formulacore/formulafiles.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"

// Named, so that the helpers stay apart from other test files built in one unit.
namespace formulafiles_tests {

using Bytes = std::vector<BYTE>;

std::string ToHex(const Bytes& b) {
  std::string out;
  char digits[3];
  for (BYTE x : b) {
    std::snprintf(digits, sizeof(digits), "%02x", x);
    out += digits;
  }
  return out;
}

// What a writer puts into a stored archive.
Bytes Stored(const std::function<void(SealedItems&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    SealedItems items(ar);
    write(items);
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  if (!out.empty()) file.Read(out.data(), UINT(out.size()));
  return out;
}

// Runs a reader over the bytes; an archive exception gives -5.
int Loaded(Bytes bytes, const std::function<int(SealedItems&)>& read) {
  CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
  try {
    CArchive ar(&file, CArchive::load);
    SealedItems items(ar);
    return read(items);
  } catch (CException* e) {
    const int code = FormulaFileExceptionCode(e);
    e->Delete();
    return code;
  }
}

Bytes LengthWord(int32_t n) {
  CZMC z;
  z.SetKey(nullptr, 1, 0);
  Bytes word(4);
  std::memcpy(word.data(), &n, 4);
  z.Scramble(word.data(), 4, 1);
  return word;
}

void FixedClock(SYSTEMTIME* t) { *t = SYSTEMTIME{2026, 12, 3, 16, 10, 0, 0, 0}; }

struct ClockFixture : ::testing::Test {
  void SetUp() override { SetFormulaKeyClock(FixedClock); }
  void TearDown() override { SetFormulaKeyClock(nullptr); }
};

FUNCTION SampleFunction(const char* text) {
  FUNCTION f;
  f.header.verified = 1;
  f.header.typeCode = 4;
  f.header.dialect = 'Q';
  f.header.returnType = 'N';
  f.header.text2 = "average of the last two closes";
  f.text1 = "f1";
  for (int i = 0; i < 9; ++i) f.numbers[i] = i + 1;
  f.body.text = text;
  return f;
}

Bytes WrittenRecord(FUNCTION f) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(WriteUserFunctionRecord(ar, f), 0);
    ar.Close();
  }
  Bytes out(static_cast<size_t>(file.GetLength()));
  file.SeekToBegin();
  file.Read(out.data(), UINT(out.size()));
  return out;
}

int ReadRecord(Bytes bytes, FUNCTION& f, BOOL check = TRUE) {
  CMemFile file(bytes.empty() ? nullptr : bytes.data(), UINT(bytes.size()));
  CArchive ar(&file, CArchive::load);
  return ReadUserFunctionRecord(ar, f, check);
}

// A user-function record of an older layout, item by item: mark 200 with a key text, or
// mark 100 without one and the rest under the stored password; versions below 4 without the
// dialect, return type and description.
Bytes OlderRecord(BYTE mark, BYTE version, BYTE verified, const char* storedPassword, const char* text) {
  return Stored([&](SealedItems& s) {
    const BYTE raw[4] = {mark, version, 1, verified};
    for (BYTE b : raw) s.WriteRaw(b);
    s.WriteValue(raw, 4);
    if (mark == 200) {
      s.WriteText("2026121610000");
      s.UseKeyText("2026121610000");
    }
    s.WriteNumber(0);
    s.WriteNumber(4);
    if (version >= 4) {
      s.WriteLetter('Q');
      s.WriteLetter('B');
      s.WriteText("");
    }
    s.WriteText("");
    s.WriteText("");
    s.WriteNumber(0);
    s.WriteText("");
    s.WriteText(storedPassword);
    s.WriteText("");
    s.WriteText("");
    if (mark == 100) s.UseKeyText(storedPassword);
    s.WriteText("t1");
    for (int i = 0; i < 9; ++i) s.WriteNumber(0);
    s.WriteText("");
    s.WriteText(text);
    if (mark == 200) s.WriteCheckByte();
  });
}

TEST(FormulaKeyText, FiveOrdersByTheTimeOfDay) {
  struct Case {
    SYSTEMTIME t;
    const char* text;
  } cases[] = {
      {{2026, 12, 3, 16, 10, 0, 0, 0}, "202612161000"},    // 100000 % 5 = 0: Y M D h m s
      {{2026, 1, 0, 2, 3, 4, 6, 0}, "643212026"},          // 30406: s m h D M Y
      {{2026, 1, 0, 2, 3, 4, 7, 0}, "212026347"},          // D M Y h m s
      {{2026, 1, 0, 2, 3, 4, 8, 0}, "348202612"},          // h m s Y M D
      {{2026, 1, 0, 2, 3, 4, 9, 0}, "492320261"},          // m s D h Y M
      {{2027, 11, 0, 30, 23, 59, 59, 0}, "59593023202711"},  // 235959 % 5 = 4
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(BuildFormulaKeyText(c.t).GetString()), c.text);
}

TEST(SealedItems, SizesAndTheCheckByte) {
  BYTE group[16];
  for (int i = 0; i < 16; ++i) group[i] = BYTE(i);
  BYTE empty = 0, number = 0, grouped = 0;
  EXPECT_EQ(Stored([&](SealedItems& s) { s.WriteText(""); empty = s.Check(); }).size(), 4u);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(Stored([&](SealedItems& s) { s.WriteNumber(7); number = s.Check(); }).size(), 20u);
  EXPECT_EQ(number, 4 ^ 7);  // the plain length's bytes and the value's
  EXPECT_EQ(Stored([&](SealedItems& s) { s.WriteValue(group, 16); grouped = s.Check(); }).size(), 36u);
  EXPECT_EQ(grouped, 16);  // 0 ^ 1 ^ ... ^ 15 is 0

  const Bytes stream = Stored([](SealedItems& s) {
    s.WriteNumber(-5);
    s.WriteReal(2.5);
    s.WriteLetter('S');
    s.WriteText("");
    s.WriteText("name");
    s.WriteValue("\x01\x02\x03", 3);
    s.WriteCheckByte();
  });
  EXPECT_EQ(Loaded(stream, [](SealedItems& s) {
              int32_t n = 0;
              double r = 0;
              char l = 0;
              CString empty("x"), text;
              BYTE* code = nullptr;
              int32_t codeLength = 0;
              EXPECT_EQ(s.ReadNumber(n), 0);
              EXPECT_EQ(s.ReadReal(r), 0);
              EXPECT_EQ(s.ReadLetter(l), 0);
              EXPECT_EQ(s.ReadText(empty), 0);
              EXPECT_EQ(s.ReadText(text), 0);
              EXPECT_EQ(s.ReadCode(code, codeLength), 0);
              EXPECT_EQ(n, -5);
              EXPECT_EQ(r, 2.5);
              EXPECT_EQ(l, 'S');
              EXPECT_TRUE(empty.IsEmpty());
              EXPECT_EQ(text, "name");
              EXPECT_EQ(codeLength, 3);
              EXPECT_TRUE(code != nullptr && code[2] == 3 && code[3] == 0);
              delete[] code;
              return s.VerifyCheckByte();
            }),
            0);
}

TEST(SealedItems, LengthWordsAreCheckedBeforeAnything) {
  const Bytes sealedNumber = Stored([](SealedItems& s) { s.WriteNumber(1); });
  const Bytes sealedReal = Stored([](SealedItems& s) { s.WriteReal(1.0); });
  auto plus = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  int32_t field = 77;
  CString text("kept");
  auto readNumber = [&](SealedItems& s) { return s.ReadNumber(field); };
  auto readText = [&](SealedItems& s) { return s.ReadText(text); };

  // Not a multiple of 16, or more than the file holds: nothing is allocated.
  EXPECT_EQ(Loaded(plus(LengthWord(17), Bytes(17)), readNumber), kFormulaFileBadValue);
  EXPECT_EQ(Loaded(plus(LengthWord(32), Bytes(16)), readNumber), kFormulaFileBadValue);
  EXPECT_EQ(Loaded(plus(LengthWord(0x7FFFFFF0), Bytes(16)), readText), kFormulaFileBadValue);
  EXPECT_EQ(Loaded(plus(LengthWord(-16), Bytes(16)), readText), kFormulaFileBadValue);
  EXPECT_EQ(text, "kept");
  // A plain length other than the field's width.
  EXPECT_EQ(Loaded(sealedReal, readNumber), kFormulaFileBadValue);
  EXPECT_EQ(field, 77);
  // Lengths of 0 and above 1024 leave a number as it is and read nothing more.
  EXPECT_EQ(Loaded(LengthWord(0), readNumber), 0);
  EXPECT_EQ(Loaded(plus(LengthWord(2048), Bytes(2048)), readNumber), 0);
  EXPECT_EQ(field, 77);
  // Damaged cipher bytes fail the padding check; a cut value ends the archive.
  Bytes damaged = sealedNumber;
  damaged.back() ^= 0x40;
  EXPECT_EQ(Loaded(damaged, readNumber), kFormulaFileBadValue);
  EXPECT_EQ(Loaded(Bytes(sealedNumber.begin(), sealedNumber.begin() + 3), readNumber), kFormulaFileArchiveError);
  EXPECT_EQ(Loaded(sealedNumber, readNumber), 0);
  EXPECT_EQ(field, 1);
  // A text whose first plain byte is zero is empty.
  EXPECT_EQ(Loaded(Stored([](SealedItems& s) { s.WriteValue("\0abc", 4); }), readText), 0);
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ClockFixture, UserFunctionRecordBytesAndRoundTrip) {
  const Bytes record = WrittenRecord(SampleFunction("Value1 = (Close + Close[1]) / 2;\r\nMyAverage = Value1;"));
  // Under the delivered constants, with the key text "202612161000": the four header bytes,
  // their sealed copy, the key text, items 7 to 18, the function part and the check byte.
  EXPECT_EQ(ToHex(record),
      "c8080101dfffffff6ca2a0bd73e5ec3c489c29063a568f13dfffffff21e4c9cd"
      "c8054606eae021e44f78a808fdffffffd3ec744c6e0b4129a7ffa63ed0084c7c"
      "fdffffffdb2656bc1cd0d8a7b82636062428c953fdffffff6eaf0f8f7c5934b4"
      "8c460454bbe78af0fdffffffb953c982944c214449807c949455f96cffffffff"
      "fffffffffbffffff6520db1736d8335a0e6fb90d9e9e129639de0429aa062d8c"
      "35414d39a0aa0afafdffffffd3ec744c6e0b4129a7ffa63ed0084c7cffffffff"
      "fffffffffffffffffffffffffdffffff4f0f625de08abcb2a1fa231bb5e39a98"
      "fdffffff6c39755be19d8d8182f774f48a29d91ffdffffffb303f5e695ae5b06"
      "7da4077e0a3e8dd0fdffffffab175b01ae3496a506d374fd3b775799fdffffff"
      "db2656bc1cd0d8a7b82636062428c953fdffffffb9ff899fab5a68b35c062b2f"
      "85e72360fdffffffe80b6f327e0781c02e2d8dd8d93baee3fdffffff330c4ac6"
      "dd02582f795106d0407c0914fdffffffd88b3c91e2c671aab0047e3a6a6d9b23"
      "fdffffff05579b2bd8ece0cdb22749c72956025efffffffff7fffffffd9d5fec"
      "01a9851a11391afd407acd024945a7e7526c5ce3631fafafe80601e795efa7f7"
      "5e40f60e769593db218f2ccd3c851d40a32057026ececb609ab0a28f8f");
  FUNCTION f;
  ASSERT_EQ(ReadRecord(record, f), 0);
  EXPECT_EQ(f.header.mark, 200);
  EXPECT_EQ(f.header.version, 8);
  EXPECT_EQ(f.header.countedLists, 1);
  EXPECT_EQ(f.header.verified, 1);
  EXPECT_EQ(f.header.typeCode, 4);
  EXPECT_EQ(f.header.dialect, 'Q');
  EXPECT_EQ(f.header.returnType, 'N');
  EXPECT_EQ(f.header.text2, "average of the last two closes");
  EXPECT_EQ(f.text1, "f1");
  EXPECT_EQ(f.numbers[8], 9);
  EXPECT_EQ(f.body.text, "Value1 = (Close + Close[1]) / 2;\r\nMyAverage = Value1;");
  EXPECT_EQ(WrittenRecord(f), record);  // rewriting what was read gives the same bytes

  Bytes bad = record;
  bad.back() ^= 1;
  EXPECT_EQ(ReadRecord(bad, f), kFormulaFileCheckMismatch);
  EXPECT_EQ(ReadRecord(bad, f, FALSE), 0);  // the runtime's reader does not read it
}

TEST_F(ClockFixture, PasswordIsStoredScrambled) {
  FUNCTION f = SampleFunction("x = 1;");
  f.security.password = "secret";
  const Bytes record = WrittenRecord(f);
  FUNCTION back;
  ASSERT_EQ(ReadRecord(record, back), 0);
  EXPECT_EQ(back.security.password, "secret");
  // The item holds the decoding direction's form, never the plain bytes.
  const std::string raw(record.begin(), record.end());
  EXPECT_EQ(raw.find("secret"), std::string::npos);
}

TEST(FormulaCommonPart, OlderLayoutsAndBadHeaders) {
  // Version 3: no dialect, return type or description; a user function reads 'Q' and 'N'.
  FUNCTION f;
  ASSERT_EQ(ReadRecord(OlderRecord(200, 3, 1, "", "old text"), f), 0);
  EXPECT_EQ(f.header.dialect, 'Q');
  EXPECT_EQ(f.header.returnType, 'N');
  EXPECT_TRUE(f.header.description.IsEmpty());
  EXPECT_EQ(f.body.text, "old text");
  // Mark 100: no key text and no check byte, the rest under the stored password.
  CZMC builtIn;
  builtIn.SetKey(nullptr, 1, 0);
  CString stored("pw12");
  builtIn.Scramble(reinterpret_cast<BYTE*>(stored.GetBuffer()), 4, 0);
  stored.ReleaseBuffer(4);
  FUNCTION old;
  ASSERT_EQ(ReadRecord(OlderRecord(100, 4, 1, stored, "older text"), old), 0);
  EXPECT_EQ(old.header.returnType, 'B');
  EXPECT_EQ(old.security.password, "pw12");
  EXPECT_EQ(old.body.text, "older text");

  for (auto header : {std::vector<BYTE>{150, 8, 1, 1}, {200, 9, 1, 1}, {200, 8, 2, 1}}) {
    const Bytes bad = Stored([&](SealedItems& s) {
      for (BYTE b : header) s.WriteRaw(b);
      s.WriteValue(header.data(), 4);
    });
    FUNCTION g;
    EXPECT_EQ(ReadRecord(bad, g), kFormulaFileBadHeader);
  }
}

TEST_F(ClockFixture, EveryCutAndEveryChangedByteReadsAsACodeOrARecord) {
  const Bytes record = WrittenRecord(SampleFunction("Value1 = Close;"));
  for (size_t cut = 0; cut < record.size(); ++cut) {
    FUNCTION f;
    EXPECT_LT(ReadRecord(Bytes(record.begin(), record.begin() + cut), f), 0) << cut;
  }
  for (size_t at = 0; at < record.size(); ++at) {
    for (BYTE change : {BYTE(0x01), BYTE(0x80), BYTE(0xFF)}) {
      Bytes changed = record;
      changed[at] ^= change;
      FUNCTION f;
      const int result = ReadRecord(changed, f);
      EXPECT_LE(result, 0);
      if (result == 0) {
        EXPECT_LE(size_t(f.body.text.GetLength()), record.size());
      }
    }
  }
}

class UserFunctionFiles : public ClockFixture {
 protected:
  void SetUp() override {
    ClockFixture::SetUp();
    char pattern[] = "/tmp/userfunctions-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/first");
    std::filesystem::create_directories(root_ + "/second");
    folders_[0] = (root_ + "/first").c_str();
    folders_[1] = (root_ + "/second\\").c_str();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    ClockFixture::TearDown();
  }
  void Put(const std::string& where, const std::string& name, const Bytes& bytes) {
    std::ofstream out(root_ + "/" + where + "/" + name + ".qfu", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string Body(const char* name, char& dialect, char& type) {
    return ReadUserFunctionBody(name, folders_, 2, dialect, type).GetString();
  }

  std::string root_;
  CString folders_[2];
};

TEST_F(UserFunctionFiles, FoldersAreSearchedInOrder) {
  Put("second", "OnlySecond", WrittenRecord(SampleFunction("second only")));
  Put("first", "Both", WrittenRecord(SampleFunction("from the first")));
  Put("second", "Both", WrittenRecord(SampleFunction("from the second")));
  char d = 'x', t = 'y';
  EXPECT_EQ(Body("OnlySecond", d, t), "second only");
  EXPECT_EQ(d, 'Q');
  EXPECT_EQ(t, 'N');
  EXPECT_EQ(Body("Both", d, t), "from the first");
  d = 'x', t = 'y';
  EXPECT_EQ(Body("Nowhere", d, t), "");
  EXPECT_EQ(d, 'x');  // no file: the letters stay
  EXPECT_EQ(t, 'y');

  // The compiler's provider interface over the same folders, each kept once.
  UserFunctionFolders provider;
  char selector = 0, type = 0;
  EXPECT_EQ(provider.GetUserFunctionBody("Both", &selector, &type), "");
  provider.Add(folders_[0]);
  provider.Add(folders_[0]);
  provider.Add(folders_[1]);
  EXPECT_EQ(provider.GetCount(), 2);
  EXPECT_EQ(provider.GetUserFunctionBody("OnlySecond", &selector, &type), "second only");
  EXPECT_EQ(selector, 'Q');
  EXPECT_EQ(type, 'N');
  provider.Reset();
  EXPECT_EQ(provider.GetUserFunctionBody("OnlySecond", &selector, &type), "");
}

TEST_F(UserFunctionFiles, UnverifiedDamagedAndOlderFiles) {
  FUNCTION unverified = SampleFunction("not verified");
  unverified.header.verified = 0;
  unverified.header.returnType = 'B';
  Put("first", "Unverified", WrittenRecord(unverified));
  const Bytes good = WrittenRecord(SampleFunction("good copy"));
  Put("first", "Damaged", Bytes(good.begin(), good.begin() + long(good.size()) - 30));
  Put("second", "Damaged", good);
  Put("first", "Old", OlderRecord(200, 3, 1, "", "old body"));

  char d = 'x', t = 'y';
  EXPECT_EQ(Body("Unverified", d, t), "");
  EXPECT_EQ(d, 'Q');  // both letters still come from the header
  EXPECT_EQ(t, 'B');
  EXPECT_EQ(Body("Damaged", d, t), "");  // the second folder's good copy is not tried
  d = 'x', t = 'y';
  EXPECT_EQ(Body("Old", d, t), "old body");
  EXPECT_EQ(d, 'Q');
  EXPECT_EQ(t, 'N');
}

TEST_F(UserFunctionFiles, NamesOpenOnlyFilesOfTheFolders) {
  Put(".", "Outside", WrittenRecord(SampleFunction("outside")));
  std::filesystem::create_directories(root_ + "/first/sub");
  Put("first/sub", "Inner", WrittenRecord(SampleFunction("inner")));
  for (const char* name : {"..\\Outside", "../Outside", "sub\\Inner", "sub/Inner"}) {
    char d = 'x', t = 'y';
    EXPECT_EQ(Body(name, d, t), "") << name;
    EXPECT_EQ(d, 'x') << name;
  }
  // A double-byte character whose trail byte is 0x5C names a file in the folder itself
  // (GB18030 D5 5C is U+8AA0, stored in the file system as UTF-8).
  Put("first", "\xE8\xAA\xA0" "Avg", WrittenRecord(SampleFunction("double-byte name")));
  char d = 'x', t = 'y';
  EXPECT_EQ(Body("\xD5\x5C" "Avg", d, t), "double-byte name");
}

TEST(UserFunctionNames, FileNameRules) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"MyAverage", true},
      {"\xB1\xED\x5C" "a", false},  // a complete character, then a lone separator
      {"\xB1\x5C" "abc", true},     // 0x5C as the trail byte of a double-byte character
      {"\x81\x30\x81\x30x", true},  // a four-byte character
      {"", false},
      {"a\\b", false},
      {"a/b", false},
      {"..", false},
      {"a..b", false},
      {"tab\there", false},
      {"del\x7F", false},
      {std::string(255, 'n'), true},
      {std::string(256, 'n'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUserFunctionFileName(c.name.c_str()) != FALSE, c.ok) << c.name;
  EXPECT_FALSE(IsUserFunctionFileName(nullptr));
}

}  // namespace formulafiles_tests
