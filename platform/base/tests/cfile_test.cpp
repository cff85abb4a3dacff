/*
 * Exercises CFile and CStdioFile on real files, and CMemFile on memory buffers. The disk tests
 * share a fixture that makes a folder for each test, and they prepare and check contents with
 * standard streams, so the classes under test do not vouch for themselves. Failures are told apart
 * by cause: Open fills in an exception object passed to it, while the constructor and the other
 * calls throw a pointer that the catcher must Delete. The CMemFile tests need no folder and deal
 * with growth and with who owns the buffer.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/afxfile.h"
#include "platform/winfile.h"

namespace {

// Objects local to a test body are destroyed before TearDown runs, so their files are closed by
// the time the folder is removed.
class CFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cfile_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string ReadRaw(const std::string& name) const {
    // Read in binary, so a test can tell "\r\n" from "\n" as stored.
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void WriteRaw(const std::string& name, const std::string& data) const {
    // The stream is flushed and closed on return, so a test can open the file through CFile
    // straight away.
    std::ofstream out(Path(name), std::ios::binary);
    out << data;
  }

  std::string dir_;
};

// The cause Open reports, or -1 when it succeeds.
int OpenCause(CFile& file, const std::string& path, UINT flags, CFileException* details = nullptr) {
  // Passing an exception object makes Open report a failure by filling it in, so there is nothing
  // to catch or delete here.
  CFileException error;
  if (file.Open(path.c_str(), flags, &error)) return -1;
  if (details != nullptr) {
    details->m_cause = error.m_cause;
    details->m_lOsError = error.m_lOsError;
    details->m_strFileName = error.m_strFileName;
  }
  return error.m_cause;
}

TEST_F(CFileTest, OpenFailuresReportTheCause) {
  WriteRaw("exists.txt", "data");
  std::filesystem::create_directory(Path("folder"));
  struct Case {
    const char* name;
    // An owning string, because Path returns a temporary that would be gone before the loop reads
    // the row.
    std::string path;
    UINT flags;
    int cause;
  };
  // A missing last component and a missing parent folder are different causes: fileNotFound for
  // the first, badPath for the second.
  const Case cases[] = {
      {"missing file", Path("missing.txt"), CFile::modeRead, CFileException::fileNotFound},
      {"missing folder", Path("nofolder/x.txt"), CFile::modeRead, CFileException::badPath},
      {"folder as a file", Path("folder"), CFile::modeRead, CFileException::accessDenied},
      {"existing file", Path("exists.txt"), CFile::modeRead, -1},
      {"created file", Path("new.txt"), CFile::modeCreate | CFile::modeWrite, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFile file;
    CFileException details;
    EXPECT_EQ(OpenCause(file, c.path, c.flags, &details), c.cause);
    if (c.cause != -1) {
      // The reported name is the path as passed to Open, not just its last component.
      EXPECT_EQ(details.m_strFileName, c.path.c_str());
      EXPECT_NE(details.m_lOsError, 0);
      EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
  }

  // The constructor throws the same.
  int cause = -1;
  // If nothing is thrown, cause stays -1 and the comparison after the catch fails. The same
  // pattern is used in the later tests.
  try {
    CFile file(Path("missing.txt").c_str(), CFile::modeRead);
  } catch (CFileException* e) {
    cause = e->m_cause;
    EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
    // The exception is caught by pointer, so the catcher has to release it, and only after reading
    // its fields.
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(CFileTest, ShareModesBetweenOpens) {
  WriteRaw("shared.txt", "abc");
  const std::string path = Path("shared.txt");
  struct Case {
    const char* name;
    UINT first;
    UINT second;
    int cause;
  };
  // Both sides count: a first open with shareDenyWrite lets in a reader but refuses a writer.
  // Giving no share flag at all refuses even a second reader.
  const Case cases[] = {
      {"exclusive then read", CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone,
       CFileException::sharingViolation},
      {"compat is exclusive", CFile::modeRead, CFile::modeRead, CFileException::sharingViolation},
      {"deny none twice", CFile::modeReadWrite | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone,
       -1},
      {"deny write then write", CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone,
       CFileException::sharingViolation},
      {"deny write then read", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are local to the loop body, so each row starts with no open handle, and so no
    // share mode, left by the row before.
    CFile first;
    ASSERT_EQ(OpenCause(first, path, c.first), -1);
    CFile second;
    EXPECT_EQ(OpenCause(second, path, c.second), c.cause);
  }
}

TEST_F(CFileTest, ReadWriteSeekAndLength) {
  CFile file(Path("data.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(file.GetLength(), 10u);
  // Four back from the end of ten bytes is position 6.
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  // Zero-filled, so the four bytes read below are already a terminated string.
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, sizeof buf), 4u);  // short at the end
  EXPECT_STREQ(buf, "6789");
  // Reading at the end returns 0 and does not throw.
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
  file.SeekToBegin();
  EXPECT_EQ(file.Seek(3, CFile::current), 3u);
  EXPECT_EQ(file.SeekToEnd(), 10u);

  file.SetLength(4);
  EXPECT_EQ(file.GetLength(), 4u);
  // Growing from 4 to 6 must add two zero bytes and not bring back the old "45" that the cut
  // removed.
  file.SetLength(6);
  file.SeekToBegin();
  // Filled with 'x', so zeros found afterwards can only have come from the file.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(file.Read(buf, sizeof buf), 6u);
  // The length is given explicitly, because a plain literal would end at its first zero byte.
  EXPECT_EQ(std::string(buf, 6), std::string("0123\0\0", 6));

  int cause = -1;
  try {
    // A position before the start of the file throws, with badSeek as its cause.
    file.Seek(-1, CFile::begin);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::badSeek);

  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  EXPECT_EQ(ReadRaw("data.bin"), std::string("0123\0\0", 6));
}

TEST_F(CFileTest, NamesOfTheOpenFile) {
  CFile file(Path("Report.Final.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(file.GetFileName(), "Report.Final.txt");
  // Only the last extension is cut off, so the first dot stays in the title.
  EXPECT_EQ(file.GetFileTitle(), "Report.Final");
  EXPECT_EQ(file.GetFilePath(), Path("Report.Final.txt").c_str());

  // A trail byte equal to '\' is part of its character, not a separator.
  CFile named;
  // No file is opened here; SetFilePath only sets the name. A search byte by byte for '\' would
  // take 0x5C as a separator and return "y.ini".
  named.SetFilePath("C:\\data\\x\x81\x5Cy.ini");
  EXPECT_EQ(named.GetFileName(), "x\x81\x5Cy.ini");
  EXPECT_EQ(named.GetFileTitle(), "x\x81\x5Cy");
  // '/' separates as well as '\', and a name without a dot is its own title.
  named.SetFilePath("folder/noext");
  EXPECT_EQ(named.GetFileTitle(), "noext");
}

TEST_F(CFileTest, StatusRenameRemove) {
  WriteRaw("a.txt", "12345");
  const std::string a = Path("a.txt");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(a.c_str(), status));
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_STREQ(status.m_szFullName, a.c_str());
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  EXPECT_FALSE(CFile::GetStatus(Path("none.txt").c_str(), status));

  // Read again, so the test does not depend on what the failed call left in status.
  ASSERT_TRUE(CFile::GetStatus(a.c_str(), status));
  // Only the modification time is changed; the other fields go back as they were read.
  status.m_mtime = CTime((time_t)1700000000);
  CFile::SetStatus(a.c_str(), status);
  CFileStatus again;
  ASSERT_TRUE(CFile::GetStatus(a.c_str(), again));
  EXPECT_EQ(again.m_mtime.GetTime(), (time_t)1700000000);

  CFile::Rename(a.c_str(), Path("b.txt").c_str());
  EXPECT_EQ(ReadRaw("b.txt"), "12345");
  CFile::Remove(Path("b.txt").c_str());
  int cause = -1;
  try {
    // The file is already gone, so the second Remove must throw, and the exception must name the
    // path.
    CFile::Remove(Path("b.txt").c_str());
  } catch (CFileException* e) {
    cause = e->m_cause;
    EXPECT_EQ(e->m_strFileName, Path("b.txt").c_str());
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::fileNotFound);
}

TEST_F(CFileTest, DuplicateSharesThePosition) {
  CFile file(Path("dup.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
  file.Write("abcdef", 6);
  // The copy is a separate object that the caller deletes, but both share one file position: after
  // the copy seeks to 1, the original reads 'b'.
  CFile* copy = file.Duplicate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), 6u);
  copy->Seek(1, CFile::begin);
  EXPECT_EQ(file.GetPosition(), 1u);
  delete copy;  // closes only its own handle
  char ch = 0;
  EXPECT_EQ(file.Read(&ch, 1), 1u);
  EXPECT_EQ(ch, 'b');
}

TEST_F(CFileTest, LockedRangeRefusesAnotherHandle) {
  WriteRaw("lock.bin", std::string(100, 'z'));
  CFile first(Path("lock.bin").c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
  // Both opens use shareDenyNone; with a stricter mode the second would be refused before any lock
  // was tried.
  CFile second(Path("lock.bin").c_str(), CFile::modeReadWrite | CFile::shareDenyNone);
  // The arguments are offset and count, so this locks bytes 10 to 29. A request for 25 to 34
  // overlaps it, while 40 to 49 does not.
  first.LockRange(10, 20);
  int cause = -1;
  try {
    second.LockRange(25, 10);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::lockViolation);
  second.LockRange(40, 10);  // no overlap
  first.UnlockRange(10, 20);
  // Bytes 25 to 29 were refused while locked; now the call must not throw, since an exception
  // would fail the test.
  second.LockRange(25, 5);
}

// ---------------------------------------------------------------------------------------
// CStdioFile.

TEST_F(CFileTest, StdioTextModeTranslatesLineEnds) {
  {
    // The inner block closes the file, so everything written has reached the disk before it is
    // read raw.
    CStdioFile out(Path("lines.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
    out.WriteString("first\nsecond\n");
    out.WriteString("\n行情\n");
    out.WriteString("last");
  }
  // Each '\n' is stored as "\r\n", the text in between is unchanged, and the last line gets no
  // line end of its own.
  EXPECT_EQ(ReadRaw("lines.txt"), std::string("first\r\nsecond\r\n\r\n") + "行情" + "\r\nlast");

  CStdioFile in(Path("lines.txt").c_str(), CFile::modeRead);
  const char* expected[] = {"first", "second", "", "行情", "last"};
  CString line;
  for (const char* want : expected) {
    // An empty line returns true with empty text; only the end of the file returns false.
    ASSERT_TRUE(in.ReadString(line));
    EXPECT_EQ(line, want);
  }
  EXPECT_FALSE(in.ReadString(line));
  EXPECT_TRUE(line.IsEmpty());
}

TEST_F(CFileTest, StdioReadStringBufferKeepsTheNewline) {
  WriteRaw("fgets.txt", "abcdef\r\ngh\rij\n");
  CStdioFile in(Path("fgets.txt").c_str(), CFile::modeRead | CFile::typeText);
  // Room for four characters and the terminator. "abcdef\r\n" therefore arrives as "abcd" and then
  // "ef\n", with the stored pair turned into one '\n'.
  char buf[5];
  EXPECT_STREQ(in.ReadString(buf, sizeof buf), "abcd");
  EXPECT_STREQ(in.ReadString(buf, sizeof buf), "ef\n");
  EXPECT_STREQ(in.ReadString(buf, sizeof buf), "gh\ri");  // a lone '\r' is text
  EXPECT_STREQ(in.ReadString(buf, sizeof buf), "j\n");
  // The end of the file is a null pointer, not an empty string.
  EXPECT_EQ(in.ReadString(buf, sizeof buf), nullptr);
}

TEST_F(CFileTest, StdioBinaryModeLeavesBytesAlone) {
  {
    CStdioFile out(Path("bin.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    out.WriteString("a\nb\r\n");
  }
  EXPECT_EQ(ReadRaw("bin.txt"), "a\nb\r\n");
  CStdioFile in(Path("bin.txt").c_str(), CFile::modeRead | CFile::typeBinary);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(in.ReadString(line));
  // In binary mode only '\n' ends a line, so the '\r' before it stays in the text.
  EXPECT_EQ(line, "b\r");
  EXPECT_FALSE(in.ReadString(line));
}

TEST_F(CFileTest, StdioLineEndAcrossTheBufferEdge) {
  // "\r\n" straddles the 4096-byte buffer boundary; lines are longer than any chunk.
  std::string first(4095, 'a');
  std::string second(9000, 'b');
  // The 4095 letters fill offsets 0 to 4094, so '\r' is the last byte of the first 4096 and '\n'
  // the first byte after them.
  WriteRaw("edge.txt", first + "\r\n" + second + "\r\nend");
  CStdioFile in(Path("edge.txt").c_str(), CFile::modeRead);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line.str(), first);
  // 4095 letters plus two bytes of line end. The position counts stored bytes consumed, not how
  // far the buffer has read ahead.
  EXPECT_EQ(in.GetPosition(), 4097u);
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line.str(), second);
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "end");
  EXPECT_FALSE(in.ReadString(line));
}

TEST_F(CFileTest, StdioMixedReadWriteKeepsPositions) {
  WriteRaw("mix.txt", "line1\r\nline2\r\n");
  CStdioFile file(Path("mix.txt").c_str(), CFile::modeReadWrite);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  // "line1\r\n" is 7 bytes, so the write that follows must start at 7 even if more has been
  // buffered.
  EXPECT_EQ(file.GetPosition(), 7u);
  file.WriteString("LINE2\n");  // overwrites from the reading position
  EXPECT_EQ(file.GetPosition(), 14u);
  // "LINE2\n" is stored as 7 bytes and covers the old second line exactly, so the length stays at
  // 14.
  EXPECT_EQ(file.GetLength(), 14u);
  file.SeekToBegin();
  ASSERT_TRUE(file.ReadString(line));
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "LINE2");
  file.Close();
  EXPECT_EQ(ReadRaw("mix.txt"), "line1\r\nLINE2\r\n");
}

// ---------------------------------------------------------------------------------------
// CMemFile.

class CMemFileProbe : public CMemFile {
 public:
  using CMemFile::CMemFile;
  // Exposes the allocated size, which differs from GetLength: 10 bytes written with a step of 16
  // occupy a buffer of 16.
  SIZE_T BufferSize() const { return m_nBufferSize; }
};

TEST(CMemFileTest, GrowsInStepsAndZeroFillsGaps) {
  CMemFileProbe mem(16);
  mem.Write("0123456789", 10);
  EXPECT_EQ(mem.BufferSize(), 16u);
  // 20 bytes no longer fit in 16, so the buffer grows by one more step to 32.
  mem.Write("abcdefghij", 10);
  EXPECT_EQ(mem.BufferSize(), 32u);
  EXPECT_EQ(mem.GetLength(), 20u);

  EXPECT_EQ(mem.Seek(30, CFile::begin), 30u);
  EXPECT_EQ(mem.GetLength(), 20u);  // seeking alone does not grow
  // Writing at 30 when the length is 20 makes the length 31, and bytes 20 to 29 must read as
  // zeros.
  mem.Write("Z", 1);
  EXPECT_EQ(mem.GetLength(), 31u);
  mem.SeekToBegin();
  char buf[64];
  ASSERT_EQ(mem.Read(buf, sizeof buf), 31u);  // fewer than asked at the end
  EXPECT_EQ(std::string(buf, 31), std::string("0123456789abcdefghij") + std::string(10, '\0') + "Z");
  EXPECT_EQ(mem.Read(buf, sizeof buf), 0u);

  // The position was 31 after the read, so shortening the file has to pull it back to 5.
  mem.SetLength(5);
  EXPECT_EQ(mem.GetPosition(), 5u);
  // Bytes 5 to 7 held "567" before the cut, so growing again must clear them.
  mem.SetLength(8);
  mem.SeekToBegin();
  ASSERT_EQ(mem.Read(buf, sizeof buf), 8u);
  EXPECT_EQ(std::string(buf, 8), std::string("01234\0\0\0", 8));

  int cause = -1;
  try {
    // Nine back from a length of 8 would be -1.
    mem.Seek(-9, CFile::end);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::badSeek);
}

TEST(CMemFileTest, AttachedBuffers) {
  BYTE fixed[4] = {'w', 'x', 'y', 'z'};
  CMemFile mem(fixed, sizeof fixed);  // fixed: its size is the file
  EXPECT_EQ(mem.GetLength(), 4u);
  char buf[8];
  EXPECT_EQ(mem.Read(buf, sizeof buf), 4u);
  mem.Seek(2, CFile::begin);
  // Writes go straight into the attached array, with no copy in between.
  mem.Write("YZ", 2);
  EXPECT_EQ(fixed[2], 'Y');
  bool threw = false;
  try {
    mem.Write("!", 1);  // no room and no growth
  } catch (CMemoryException* e) {
    threw = true;
    e->Delete();
  }
  EXPECT_TRUE(threw);
  // Detach returns the attached buffer itself and leaves an empty file.
  EXPECT_EQ(mem.Detach(), fixed);
  EXPECT_EQ(mem.GetLength(), 0u);

  CMemFile grow;
  grow.Write("hello", 5);
  // After Detach the caller owns the buffer, which must be released with free.
  BYTE* taken = grow.Detach();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(std::memcmp(taken, "hello", 5), 0);
  std::free(taken);

  // Growable attach starts empty and reallocates a malloc'd buffer.
  BYTE* heap = static_cast<BYTE*>(std::malloc(4));
  CMemFile growing;
  // Four bytes are available and the growth step is 8. Writing ten bytes reallocates, so heap may
  // no longer be valid; only the pointer from Detach may be used and freed.
  growing.Attach(heap, 4, 8);
  EXPECT_EQ(growing.GetLength(), 0u);
  growing.Write("0123456789", 10);
  EXPECT_EQ(growing.GetLength(), 10u);
  BYTE* back = growing.Detach();
  EXPECT_EQ(std::memcmp(back, "0123456789", 10), 0);
  std::free(back);
}

}  // namespace
