// Listing and extracting ZIP archives made here with minizip's writer, and the refusals
// a damaged or hostile archive must get.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ziparchive.h"

using ziparchive::CZipArchive;

namespace {

struct Item {
  std::string name;
  std::string data;
  int method;  // 0 stored, Z_DEFLATED
};

// A file that cannot be opened reads as "", just like an empty one, so the extraction's own result
// has to be checked as well.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& data) {
  // The stream closes at the end of the function, so the bytes are in the file before an archive
  // is opened from it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array rather than a pointer to a literal, because mkdtemp writes the final name over the
    // X's.
    char tmpl[] = "/tmp/ziparchive_test.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

  // Builds an archive in the test's folder and returns its path. The checks are EXPECT_ ones
  // because ASSERT_ returns without a value, which a function returning a string cannot do.
  std::string Make(const std::string& file, const std::vector<Item>& items) {
    std::string path = dir_ + "/" + file;
    zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    EXPECT_NE(z, nullptr);
    for (const Item& it : items) {
      zip_fileinfo info{};
      EXPECT_EQ(zipOpenNewFileInZip64(z, it.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      it.method, it.method ? Z_DEFAULT_COMPRESSION : 0, 0),
                ZIP_OK);
      if (!it.data.empty()) {
        EXPECT_EQ(zipWriteInFileInZip(z, it.data.data(), unsigned(it.data.size())), ZIP_OK);
      }
      EXPECT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    // zipClose writes the central directory, without which the file cannot be opened as an
    // archive.
    EXPECT_EQ(zipClose(z, nullptr), ZIP_OK);
    return path;
  }

  std::string dir_;
};

TEST_F(ZipArchiveTest, ListsAndExtractsStoredAndDeflatedEntries) {
  std::string big(200000, 'x');
  // Every seventh byte varies (index 7 gives 'h', 28 gives 'c'), so misplaced blocks show up; at
  // 200000 bytes the entry also needs several 65536-byte reads in ExtractTo.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
  std::string path = Make("a.zip", {{"top.txt", "hello", 0},
                                    {"sub/", "", 0},
                                    {"sub/big.bin", big, Z_DEFLATED},
                                    {"empty.dat", "", Z_DEFLATED}});
  CZipArchive zip;
  ASSERT_TRUE(zip.Open(path.c_str())) << zip.LastError();
  ASSERT_EQ(zip.Entries().size(), 4u);
  EXPECT_EQ(zip.Entries()[1].name, "sub/");
  EXPECT_TRUE(zip.Entries()[1].isDirectory);
  EXPECT_EQ(zip.Entries()[2].uncompressedSize, big.size());
  struct {
    size_t index;
    std::string expect;
  } cases[] = {{0, "hello"}, {2, big}, {3, ""}};
  for (const auto& c : cases) {
    std::string out = dir_ + "/out" + std::to_string(c.index);
    ASSERT_TRUE(zip.ExtractTo(c.index, out.c_str())) << c.index << " " << zip.LastError();
    EXPECT_EQ(ReadAll(out), c.expect) << c.index;
  }
  // Four entries exist, so index 9 is refused before an output file is created.
  EXPECT_FALSE(zip.ExtractTo(9, (dir_ + "/none").c_str()));
  EXPECT_EQ(zip.LastError(), ziparchive::ZIPARCHIVE_BAD_INDEX);
}

TEST_F(ZipArchiveTest, RefusesDamagedArchives) {
  std::string good = ReadAll(Make("g.zip", {{"a.txt", std::string(5000, 'q'), 0}}));
  // A stored entry's data starts after the 30-byte local header and its name.
  std::string flipped = good;
  // 30 + 5 + 100 is byte 100 of the data of "a.txt". The XOR turns 'q' (0x71) into '$' (0x24);
  // sizes and directory stay intact, so only the checksum can tell.
  flipped[30 + 5 + 100] ^= 0x55;
  // The central directory sits at the end of a ZIP file, so cutting off the second half loses it
  // and Open fails.
  std::string truncated = good.substr(0, good.size() / 2);
  struct {
    const char* what;
    std::string bytes;
    bool opens;
    int error;
  } cases[] = {
      {"not a zip", "this is plain text, not an archive", false, ziparchive::ZIPARCHIVE_BAD_ARCHIVE},
      {"truncated", truncated, false, ziparchive::ZIPARCHIVE_BAD_ARCHIVE},
      {"data changed", flipped, true, ziparchive::ZIPARCHIVE_CRC_MISMATCH},
  };
  for (const auto& c : cases) {
    std::string path = dir_ + "/bad.zip";
    WriteAll(path, c.bytes);
    CZipArchive zip;
    bool opened = zip.Open(path.c_str());
    ASSERT_EQ(opened, c.opens) << c.what;
    if (opened) {
      EXPECT_FALSE(zip.ExtractTo(0, (dir_ + "/out").c_str())) << c.what;
      EXPECT_EQ(zip.LastEntry(), "a.txt") << c.what;
    }
    // Holds the error of whichever call failed: Open in the first two cases, ExtractTo in the
    // third.
    EXPECT_EQ(zip.LastError(), c.error) << c.what;
  }
}

TEST_F(ZipArchiveTest, DoesNotWriteThroughALinkAtTheOutputName) {
  std::string path = Make("l.zip", {{"a.txt", "payload", 0}});
  std::string victim = dir_ + "/victim";
  WriteAll(victim, "keep");
  std::string out = dir_ + "/out";
  ASSERT_EQ(symlink(victim.c_str(), out.c_str()), 0);
  CZipArchive zip;
  ASSERT_TRUE(zip.Open(path.c_str()));
  EXPECT_FALSE(zip.ExtractTo(0, out.c_str()));
  EXPECT_EQ(zip.LastError(), ziparchive::ZIPARCHIVE_WRITE_FAILED);
  // Opening the link itself fails, so O_TRUNC does not get to empty the target.
  EXPECT_EQ(ReadAll(victim), "keep");
}

}  // namespace
