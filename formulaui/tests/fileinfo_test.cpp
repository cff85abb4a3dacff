// A file's path split into its parts, with its time and size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formulaui/controls.h"
#include "platform/winfile.h"

namespace fileinfo_tests {

namespace fs = std::filesystem;

TEST(FileInfo, PathIsSplitIntoFolderTitleAndExtension) {
  const struct {
    const char* in;
    const char* path;
    const char* title;
    const char* extension;
  } cases[] = {{"C:\\TivLang\\Strategys\\Trend.qst", "C:\\TivLang\\Strategys\\", "Trend", ".qst"},
               {"/work/x/My.Trend.qin", "/work/x/", "My.Trend", ".qin"},
               {"D:Trend", "D:", "Trend", ""},
               {"Trend.", "", "Trend", "."},
               {"", "", "", ""}};
  for (const auto& c : cases) {
    const CFileInfo info(c.in);
    EXPECT_EQ(std::string(info.GetPathName()), c.in);
    EXPECT_EQ(std::string(info.GetPath()), c.path) << c.in;
    EXPECT_EQ(std::string(info.GetTitle()), c.title) << c.in;
    EXPECT_EQ(std::string(info.GetExtention()), c.extension) << c.in;
    EXPECT_EQ(std::string(info.GetName()), std::string(c.title) + c.extension) << c.in;
    EXPECT_EQ(info.GetSize(), 0u) << "no such file";
  }
}

TEST(FileInfo, TimeAndSizeOfAnExistingFile) {
  const fs::path file = fs::current_path() / ("fileinfo_" + std::to_string(::getpid()) + ".qin");
  std::ofstream(file, std::ios::binary) << std::string(1234, 'x');
  HANDLE h = ::CreateFile(file.string().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FILETIME fixed = {0x3657d000u, 0x01dd8d44u};  // 2026-12-16 10:00:00 UTC
  ASSERT_TRUE(::SetFileTime(h, nullptr, nullptr, &fixed));
  ::CloseHandle(h);

  const CFileInfo info(file.string().c_str());
  EXPECT_EQ(info.GetSize(), 1234u);
  EXPECT_EQ(info.GetModified().dwHighDateTime, fixed.dwHighDateTime);
  EXPECT_EQ(info.GetModified().dwLowDateTime, fixed.dwLowDateTime);
  CFileInfo copy;
  copy = info;
  EXPECT_EQ(std::string(copy.GetName()), file.filename().string());
  EXPECT_EQ(copy.GetSize(), 1234u);
  copy.SetSize(7);
  EXPECT_EQ(info.GetSize(), 1234u) << "a copy shares nothing";
  fs::remove(file);
}

}  // namespace fileinfo_tests
