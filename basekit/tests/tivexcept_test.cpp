// The exception type, its error tables and the reporting functions.
#include <cstring>
#include <filesystem>

#include "kittest.h"

namespace kittest {
namespace {

// Each test starts with a small Chinese table holding deliberate oddities: a code field with a
// trailing blank, a repeated code, a line without a bar and one with several. Many expected texts
// below are these lines with their inserts filled in, so an edit here moves expectations in
// several tests.
class TivExceptionTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    SetLanguage("CHINA");
    // The doubled backslash in the 40500 line puts a backslash and the letter n into the file,
    // while the \r\n at the ends are real line ends.
    WriteFile("Table/TivErrorCha.txt",
              "# error table of the tests\r\n"
              "40000|一般错误 %1 %2\r\n"
              "40102 |trailing blank\r\n"
              "40102|找不到文件: %1\r\n"
              "40102|second line for the same code\r\n"
              "40202|系统找不到文件: %1\r\n"
              "40203|系统找不到路径: %1\r\n"
              "40115|文件头不完整: %1\r\n"
              "40303|档案结束: %1\r\n"
              "40400|内存不足\r\n"
              "40500|第一行\\n第二行\r\n"
              "40501\r\n"
              "40502|a|b|c\r\n");
  }

  // The text of a thrown CTivException, deleting it.
  static CString Caught(void (*raise)()) {
    try {
      raise();
    } catch (CTivException* e) {
      // The text is copied out first, because Delete ends the exception object.
      CString text = e->GetErrorMessage();
      e->Delete();
      return text;
    }
    // Reached only when raise returned normally; the marker text then fails the caller's
    // comparison and says why.
    return "(nothing thrown)";
  }
};

// The numbers sit on the edges of the ranges in SysToPellix, where an offset or a bound that is
// off by one shows: 34 still gives 40233, 35 has no code and gives 40200, and 36 goes on with
// 40235.
TEST_F(TivExceptionTest, OsErrorsMapToTheirCodes) {
  struct {
    LONG os;
    UINT code;
  } cases[] = {
      {1, 40201},   {2, 40202},   {13, 40213},  {14, 40289},  {15, 40214},  {34, 40233},  {36, 40235},
      {38, 40290},  {39, 40291},  {50, 40236},  {72, 40258},  {80, 40259},  {82, 40261},  {89, 40268},
      {100, 40274}, {109, 40283}, {110, 40292}, {114, 40296}, {117, 40297}, {119, 40299},
      // Errors without a code of their own.
      {0, 40200},   {35, 40200},  {37, 40200},  {40, 40200},  {49, 40200},  {73, 40200},  {79, 40200},
      {81, 40200},  {90, 40200},  {99, 40200},  {115, 40200}, {116, 40200}, {120, 40200}, {5000, 40200},
      {-1, 40200},
  };
  for (const auto& c : cases) EXPECT_EQ(CTivException::SysToPellix(c.os), c.code) << c.os;
  // File causes end at 14 and archive causes at 7, so cause 8 is 40108 for a file but the general
  // 40000 for an archive.
  struct {
    int cause;
    UINT file, archive;
  } causes[] = {{0, 40100, 40300}, {7, 40107, 40307}, {8, 40108, 40000}, {14, 40114, 40000},
                {15, 40000, 40000}, {-1, 40000, 40000}};
  for (const auto& c : causes) {
    EXPECT_EQ(CTivException::FileToPellix(c.cause), c.file) << c.cause;
    EXPECT_EQ(CTivException::ArchiveToPellix(c.cause), c.archive) << c.cause;
  }
}

// LoadErrorMessage returns the line with its places unfilled, so "%1" is still expected here;
// FormatString is what replaces it.
TEST_F(TivExceptionTest, TableLinesAreFoundByTheirCode) {
  struct {
    UINT code;
    const char* text;
  } cases[] = {
      // A code field with a trailing blank does not match; the first match wins.
      {40102, "找不到文件: %1"},
      {40500, "第一行\n第二行"},            // backslash-n is a line break, the words whole
      {40501, "未定义的错误代码: 40501"},   // a line without text
      {40502, "a|b|c"},                     // the text is everything after the first '|'
      {49999, "未定义的错误代码: 49999"},
      {1000100, "未定义的错误代码: 1000100"},
  };
  for (const auto& c : cases) EXPECT_STREQ(CTivException::LoadErrorMessage(c.code), c.text) << c.code;
  CString formatted;
  // In "%1 %2" the x takes the first place, the null insert empties the second, and z finds no
  // place in this line. The blank at the end of the expected text is the one between the two
  // places.
  CTivException::FormatString(formatted, 40000, "x", nullptr, "z");
  EXPECT_STREQ(formatted, "一般错误 x ");
}

// The four tables carry different texts for one code, so reading the wrong file shows. The path is
// chosen anew at each load, which is why a language switch between two calls takes effect.
TEST_F(TivExceptionTest, TheTableOfTheLanguageIsRead) {
  WriteFile("Table/TivErrorEng.txt", "40400|Out of memory\r\n");
  WriteFile("Table/TivErrorJap.txt", "40400|メモリ不足\r\n");
  WriteFile("Table/TivErrorKor.txt", "40400|메모리 부족\r\n");
  struct {
    const char* language;
    const char* text;
  } cases[] = {
      {"CHINA", "内存不足"}, {"ENGLISH", "Out of memory"}, {"JAPAN", "メモリ不足"}, {"KOREAN", "메모리 부족"}};
  for (const auto& c : cases) {
    SetLanguage(c.language);
    EXPECT_STREQ(CTivException::LoadErrorMessage(40400), c.text) << c.language;
  }
  SetLanguage(nullptr);  // no settings: Korean
  EXPECT_STREQ(CTivException::LoadErrorMessage(40400), "메모리 부족");
}

TEST_F(TivExceptionTest, AMissingTableGivesTheOpenFailureText) {
  // The table is opened again for each lookup, so removing it after SetUp is enough; no earlier
  // copy can answer.
  std::filesystem::remove(temp_ + "/Table/TivErrorCha.txt");
  EXPECT_STREQ(CTivException::LoadErrorMessage(40400), "无法打开错误表 Table\\TivErrorCha.txt。");
  AfxSetResourceHandle(nullptr);  // no language resources either: still a text
  EXPECT_STRNE(CTivException::LoadErrorMessage(40400), "");
}

// The OS error decides both the code and how the file is shown. With 0 the cause gives 40102 and
// the bare name appears; with 2 the code is 40202 and the whole path appears. 35 has no code of
// its own, so the cause gives 40102 again, yet the path stays whole because the OS error is not 0.
TEST_F(TivExceptionTest, FileErrorsShowTheFileNameOrTheWholePath) {
  struct {
    int cause;
    LONG os;
    UINT code;
    const char* text;
  } cases[] = {
      {CFileException::fileNotFound, 0, 40102, "找不到文件: file.txt"},
      {CFileException::fileNotFound, 2, 40202, "系统找不到文件: C:\\dir\\sub\\file.txt"},
      {CFileException::fileNotFound, 35, 40102, "找不到文件: C:\\dir\\sub\\file.txt"},  // no code of its own
      {CFileException::fileNotFound, -1, 40102, "找不到文件: C:\\dir\\sub\\file.txt"},
  };
  for (const auto& c : cases) {
    CFileException source(c.cause, c.os, "C:/dir/sub/file.txt");
    try {
      AfxThrowFileTivException(&source);
    } catch (CTivException* e) {
      EXPECT_EQ(e->m_nErrorCode, c.code) << c.os;
      // The raw cause and OS error are carried along unchanged, whichever of them chose the code.
      EXPECT_EQ(e->m_nFileCause, c.cause);
      EXPECT_EQ(e->m_lOsError, c.os);
      EXPECT_EQ(e->IsSystemIOError(), c.os != 0);
      EXPECT_STREQ(e->GetErrorMessage(), c.text);
      e->Delete();
    }
  }
  // Name and extension are stripped separately, so the blank before the dot goes as well as those
  // at the ends.
  EXPECT_STREQ(CTivException::GetExtractFileName("C:\\a\\　name .txt　", 0), "name.txt");
}

TEST_F(TivExceptionTest, ARealOpenFailureReadsAsTheTableLineWithThePath) {
  CFile file;
  CFileException error;
  // A file that is really absent makes Open itself fill in the OS error and the path, which the
  // other tests set by hand.
  ASSERT_FALSE(file.Open("Data\\missing.dat", CFile::modeRead, &error));
  try {
    AfxThrowAllTivException(&error);
  } catch (CTivException* e) {
    EXPECT_NE(e->m_lOsError, 0);
    CString text = e->GetErrorMessage();
    CString path = e->m_strFileName;
    // The message shows backslashes while m_strFileName keeps the separators it was given, so both
    // must be brought to one form before the comparison.
    path.Replace('/', '\\');
    // Find gives the start of the path, which must lie exactly one path length before the end:
    // nothing may follow it.
    EXPECT_EQ(text.Find(path), text.GetLength() - path.GetLength()) << text.GetString();
    EXPECT_NE(text.Find("missing.dat"), -1);
    e->Delete();
  }
}

TEST_F(TivExceptionTest, EveryKindOfExceptionBecomesOne) {
  // These objects live on the stack, which works because AfxThrowAllTivException throws a new
  // object and leaves its argument alone.
  CMemoryException memory;
  CArchiveException archive(CArchiveException::endOfFile, "C:\\x\\bars.dat");
  CUserException other;
  CTivException source;
  source.m_nErrorCode = 40115;
  // The values disagree on purpose: cause 3 alone would map to 40103, so the expected 40115 proves
  // that the code is copied and not worked out again.
  source.m_nFileCause = 3;
  source.m_lOsError = 5;
  source.m_nArchiveCause = 2;
  source.m_strFileName = "f";
  source.m_strText1 = "one";
  source.m_strText2 = "two";
  struct {
    CException* e;
    int kind;
    UINT code;
  } cases[] = {{&memory, 1, 40400}, {&archive, 3, 40303}, {&source, 4, 40115}, {&other, 0, 40000}};
  for (const auto& c : cases) {
    EXPECT_EQ(IsExceptionKind(c.e), c.kind);
    try {
      AfxThrowAllTivException(c.e);
    } catch (CTivException* e) {
      EXPECT_NE(e, c.e);  // always a new object
      EXPECT_EQ(e->m_nErrorCode, c.code);
      if (c.kind == 3) {
        EXPECT_EQ(e->m_nArchiveCause, CArchiveException::endOfFile);
        EXPECT_STREQ(e->GetErrorMessage(), "档案结束: bars.dat");
      }
      if (c.kind == 4) {
        EXPECT_EQ(e->m_nFileCause, 3);
        EXPECT_EQ(e->m_lOsError, 5);
        EXPECT_EQ(e->m_nArchiveCause, 2);
        EXPECT_STREQ(e->m_strFileName, "f");
        EXPECT_STREQ(e->m_strText1, "one");
        EXPECT_STREQ(e->m_strText2, "two");
      }
      if (c.kind == 0) {
        EXPECT_TRUE(e->m_strText1.IsEmpty());
      }
      e->Delete();
    }
  }
  EXPECT_EQ(IsExceptionKind(nullptr), 0);
  EXPECT_STREQ(Caught([] { AfxThrowMemoryTivException(); }), "内存不足");
  EXPECT_STREQ(Caught([] { AfxThrowGeneralTivException(40000, "a", "b"); }), "一般错误 a b");
  // Both places vanish but the blanks written before them in the table line stay, hence two blanks
  // at the end.
  EXPECT_STREQ(Caught([] { AfxThrowGeneralTivException(40000); }), "一般错误  ");  // no "%1" shown
  // This overload sets no OS error, so the directory is dropped from the text.
  EXPECT_STREQ(Caught([] { AfxThrowFileTivException(40115, "/data/x.bin"); }), "文件头不完整: x.bin");
}

// A file cause or an OS error makes a file exception that keeps the name; a code alone makes one
// without it, so the third case expects an empty m_strFileName. The two texts arrive either way.
TEST_F(TivExceptionTest, CheckedCodesThrowWithTheirTexts) {
  EXPECT_NO_THROW(AfxCheckThrowExceptionCode(0, 0, 0, "a.txt", "x", "y"));
  struct {
    int cause;
    LONG os;
    UINT code;
    UINT expected;
  } cases[] = {{CFileException::fileNotFound, 0, 0, 40102}, {0, 2, 0, 40202}, {0, 0, 40115, 40115}};
  for (const auto& c : cases) {
    try {
      AfxCheckThrowExceptionCode(c.cause, c.os, c.code, "a.txt", "x", "y");
      // Without this, a call that returned normally would pass unnoticed, since the checks stand
      // in the handler.
      ADD_FAILURE() << "nothing thrown";
    } catch (CTivException* e) {
      EXPECT_EQ(e->m_nErrorCode, c.expected);
      EXPECT_STREQ(e->m_strText1, "x");
      EXPECT_STREQ(e->m_strText2, "y");
      EXPECT_STREQ(e->m_strFileName, c.code ? "" : "a.txt");
      e->Delete();
    }
  }
}

TEST_F(TivExceptionTest, TheFrameworkReportTextIsTheTableText) {
  CTivException e;
  e.m_nErrorCode = 40500;
  char text[6];
  EXPECT_TRUE(e.GetErrorMessage(text, sizeof(text)));
  EXPECT_STREQ(text, "第一");  // 5 bytes fit: two characters, never half of the third
  char whole[64];
  EXPECT_TRUE(e.GetErrorMessage(whole, sizeof(whole)));
  EXPECT_STREQ(whole, "第一行\n第二行");
}

TEST_F(TivExceptionTest, FormatString2StaysInsideItsBuffer) {
  struct {
    UINT size;
    const char* format;
    const char* s1;
    const char* s2;
    const char* expected;
  } cases[] = {
      {64, "%1 and %2", "a", "b", "a and b"},
      {64, "%2%1", "a", nullptr, "a"},
      {64, "100% %3 %1", "x", "y", "100% %3 x"},
      {64, "", "a", "b", ""},
      {6, "%1 and %2", "abc", "d", "abc a"},
      {5, "中文字", nullptr, nullptr, "中文"},     // 4 bytes fit: two characters
      {4, "中文字", nullptr, nullptr, "中"},       // 3 bytes fit: never half a character
      {4, "a%1", "中文", nullptr, "a中"},
      {5, "한국", nullptr, nullptr, "한"},         // four-byte characters
      {4, "한국", nullptr, nullptr, ""},
      {1, "abc", nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    char buffer[80];
    // The buffer is larger than the largest size tried, so the byte at index size can be read, and
    // it stays '#' unless the call wrote too far.
    std::memset(buffer, '#', sizeof(buffer));
    FormatString2(buffer, c.size, c.format, c.s1, c.s2);
    EXPECT_STREQ(buffer, c.expected) << c.format << " in " << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "written past the buffer";
  }
  char untouched[4] = "xyz";
  // With size 0 there is no room even for the terminator, so the buffer must stay as it was.
  FormatString2(untouched, 0, "abc", nullptr, nullptr);
  EXPECT_STREQ(untouched, "xyz");
}

TEST_F(TivExceptionTest, MessagesAreShownByTheMainFrame) {
  CTestMainFrame& frame = MainFrame();
  EXPECT_EQ(DisplayMsg(nullptr, 100, "a.txt", "D:\\"), IDOK);
  EXPECT_EQ(CTivException::DisplayMessage(40102, nullptr, "b.txt"), IDOK);
  ASSERT_EQ(frame.boxes.size(), 2u);
  EXPECT_EQ(frame.boxes[0].text, "文件 a.txt 无法保存到 D:\\。");
  EXPECT_EQ(frame.boxes[1].text, "找不到文件: b.txt");
  for (const ShownBox& box : frame.boxes) {
    EXPECT_EQ(box.owner, frame.GetSafeHwnd());
    EXPECT_EQ(box.caption, "提示");
  }
  const std::string longName(3000, 'n');
  DisplayMsg(nullptr, 100, longName.c_str(), "x");
  // The 1024 byte buffer of DisplayMsg holds 1023 bytes of text. The words before the name take 5
  // of them, two characters of two bytes and a blank, which leaves 1018 for the name and none for
  // what follows it.
  EXPECT_EQ(frame.boxes.back().text, "文件 " + longName.substr(0, 1023 - 5));
}

}  // namespace
}  // namespace kittest
