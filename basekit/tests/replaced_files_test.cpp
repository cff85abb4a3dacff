// The writers of whole files (the enciphered file, Base64 to and from files) when the disk
// refuses bytes part-way: the old file stays, no temporary file is left, the cause is told.
#include <filesystem>
#include <functional>
#include <string>

#include "kittest.h"
#include "platform/testing/file_size_limit.h"

namespace kittest {
namespace {

using ReplacedFileTest = KitTest;

TEST_F(ReplacedFileTest, ADiskThatFillsUpPartWayKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string big(40000, 'A');  // Base64 of zero bytes; decodes to 30000 bytes
  WriteFile("source.bin", big);
  WriteFile("source.b64", big);
  struct Case {
    const char* what;
    std::function<void(const std::string& target)> write;
  };
  const Case cases[] = {
      {"the enciphered file",
       [&](const std::string& target) {
         CMemFile source;
         source.Write(big.data(), static_cast<UINT>(big.size()));
         try {
           FileEncode(source, target.c_str(), 16);
           ADD_FAILURE() << "no exception";
         } catch (CTivException* e) {
           EXPECT_EQ(e->m_lOsError, static_cast<LONG>(ERROR_DISK_FULL));
           EXPECT_STREQ(e->m_strFileName.GetString(), target.c_str());
           e->Delete();
         }
       }},
      {"Base64 of a file",
       [&](const std::string& target) {
         CBase64 b64;
         EXPECT_EQ(b64.EncodeFile((temp_ + "/source.bin").c_str(), target.c_str()),
                   static_cast<UINT>(CBase64::fileIoError));
       }},
      {"a file from Base64",
       [&](const std::string& target) {
         CBase64 b64;
         EXPECT_EQ(b64.DecodeFile((temp_ + "/source.b64").c_str(), target.c_str()),
                   static_cast<UINT>(CBase64::fileIoError));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("out/target", "previous");
    {
      platform::test::FileSizeLimit limit(4096);
      c.write(temp_ + "/out/target");
    }
    EXPECT_EQ(ReadFile("out/target"), "previous");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp_ + "/out")) {
      EXPECT_EQ(entry.path().filename(), "target");
      ++entries;
    }
    EXPECT_EQ(entries, 1);
  }
}

}  // namespace
}  // namespace kittest
