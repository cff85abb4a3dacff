// The delivered error tables hold a line for every code the base library and the
// communication gateway raise, in every language.
#include <filesystem>
#include <set>

#include "kittest.h"

namespace kittest {
namespace {

// Puts the delivered tables where the lookups find them under their relative Table path, so the
// tests read the real texts and not ones made up for the occasion.
class DeliveredTablesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    std::filesystem::create_directories(temp_ + "/Table");
    for (const char* name : {"TivErrorKor.txt", "TivErrorEng.txt", "TivErrorJap.txt", "TivErrorCha.txt"}) {
      const std::string delivered = dist_ + "/Table/" + name;
      // A fatal failure in SetUp also skips the test body, so a missing table is reported once
      // here and not again for each code.
      ASSERT_TRUE(std::filesystem::exists(delivered)) << delivered;
      std::filesystem::copy_file(delivered, temp_ + "/Table/" + name);
    }
  }
};

// The codes come from the mapping functions themselves, so a changed mapping is checked against
// the tables at once. Errors without a code of their own, such as 35, repeat TIVERR_OS_BASE, and
// the set folds them.
std::set<UINT> RaisedCodes() {
  std::set<UINT> codes{TIVERR_GENERAL, TIVERR_FILE_HEADER, TIVERR_OS_BASE, TIVERR_MEMORY};
  for (int cause = 0; cause <= 14; ++cause) codes.insert(CTivException::FileToPellix(cause));
  for (int cause = 0; cause <= 7; ++cause) codes.insert(CTivException::ArchiveToPellix(cause));
  for (LONG os = 0; os <= 200; ++os) codes.insert(CTivException::SysToPellix(os));
  // The gateway's local result codes and the simulation port's failure.
  for (UINT code : {999u, 10000u, 10001u, 10002u, 10003u, 10004u, 11000u, 1000100u, 1000101u, 1000102u})
    codes.insert(code);
  return codes;
}

TEST_F(DeliveredTablesTest, EveryCodeHasALineInEveryLanguage) {
  const std::set<UINT> codes = RaisedCodes();
  for (const char* language : {"KOREAN", "ENGLISH", "JAPAN", "CHINA"}) {
    SetLanguage(language);
    for (UINT code : codes) {
      CString undefined;
      undefined.Format("未定义的错误代码: %u", code);
      CString text = CTivException::LoadErrorMessage(code);
      // A missing line or table gives a substitute text, not an empty one, so the two checks after
      // this one are needed as well.
      EXPECT_FALSE(text.IsEmpty()) << language << " " << code;
      EXPECT_STRNE(text, undefined) << language << " " << code;
      EXPECT_EQ(text.Find("无法打开错误表"), -1) << language;
    }
  }
}

TEST_F(DeliveredTablesTest, TablesAreTextInTheSystemCodePage) {
  for (const char* name : {"TivErrorKor.txt", "TivErrorEng.txt", "TivErrorJap.txt", "TivErrorCha.txt"}) {
    const std::string bytes = ReadFile(std::string("Table/") + name);
    ASSERT_FALSE(bytes.empty()) << name;
    // MB_ERR_INVALID_CHARS makes the call return 0 on an invalid byte sequence. The output size of
    // 0 asks only for the length.
    EXPECT_GT(::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, 0),
              0)
        << name << " is not valid GB18030";
  }
  SetLanguage("CHINA");
  EXPECT_STREQ(CTivException::LoadErrorMessage(40400), "内存不足。");
  SetLanguage("ENGLISH");
  // OS error 2 selects 40202, and being nonzero it also keeps the directory in the text.
  CFileException missing(CFileException::fileNotFound, 2, "Data\\bars.dat");
  try {
    AfxThrowFileTivException(&missing);
  } catch (CTivException* e) {
    EXPECT_STREQ(e->GetErrorMessage(), "The system cannot find the file Data\\bars.dat.");
    e->Delete();
  }
}

}  // namespace
}  // namespace kittest
