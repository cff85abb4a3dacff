// The enciphered documents: the fixture against basekit's cipher, round trips, files that
// are not enciphered documents, and a save that fails part-way.
#include <filesystem>

#include "basekit/cipher.h"
#include "formtest.h"
#include "platform/testing/file_size_limit.h"

namespace {

using formparts::CXMLDocMan;
using formtest::Ciphered;
using formtest::FixturePath;
using formtest::ReadBytes;
using formtest::ToCodePage;

class EncipheredXmlTest : public formtest::FormTest {};

// The DOM gives wide text and CString turns it into the system code page, the form in which the
// files hold it. The length is passed on, so a zero character would not cut the result short.
std::string XmlOf(IXMLDOMDocument2Ptr document) {
  const CString text(static_cast<LPCWSTR>(document->Getxml()));
  return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

TEST_F(EncipheredXmlTest, TheFixtureIsTheCipherOfItsTextBothWays) {
  const std::string plain = ToCodePage(ReadBytes(FixturePath("form.xml")));
  const std::string file = ReadBytes(FixturePath("form.qsf"));
  // Without this check an unreadable pair of fixtures would pass, because two empty strings are
  // equal.
  ASSERT_FALSE(plain.empty());
  // The second argument gives the direction: 0 deciphers and 1 enciphers.
  EXPECT_EQ(Ciphered(file, 0), plain);  // basekit deciphers the independent computation
  EXPECT_EQ(Ciphered(plain, 1), file);

  IXMLDOMDocument2Ptr document = NewDocument();
  ASSERT_EQ(CXMLDocMan::ReadDecryptXML(document, FixturePath("form.qsf").c_str()), 1);
  // The DOM gives back the very text: the saved file is the fixture, byte for byte.
  EXPECT_EQ(XmlOf(document), plain);
  ASSERT_EQ(CXMLDocMan::SaveEncryptXML(document, Path("again.qsf").c_str()), 1);
  EXPECT_EQ(ReadBytes(Path("again.qsf")), file);
}

TEST_F(EncipheredXmlTest, SaveThenReadGivesTheSameDocumentAndBasekitReadsIt) {
  IXMLDOMDocument2Ptr document = NewDocument();
  // The name mixes Chinese, Greek and an emoji, which takes two UTF-16 units, so a conversion that
  // handles only some characters or splits a pair would be noticed.
  ASSERT_EQ(document->loadXML(_bstr_t("<Form FormName=\"行情 α ∑ 😀\"><Script>var x = 1;</Script></Form>")),
            VARIANT_TRUE);
  ASSERT_EQ(CXMLDocMan::SaveEncryptXML(document, Path("saved.qsf").c_str()), 1);
  // The deciphered file equals the DOM's own text, so saving puts no byte order mark or extra
  // declaration around it.
  EXPECT_EQ(Ciphered(ReadBytes(Path("saved.qsf")), 0), XmlOf(document));

  IXMLDOMDocument2Ptr again = NewDocument();
  ASSERT_EQ(CXMLDocMan::ReadDecryptXML(again, Path("saved.qsf").c_str()), 1);
  EXPECT_EQ(XmlOf(again), XmlOf(document));  // every character survives the code page

  // A text basekit enciphers loads, whatever its declaration says.
  const std::string path =
      WriteForm("basekit.qsf", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Form FormName=\"期权\"/>");
  // The document still holds the form read before; finding the new name in it shows that reading
  // replaces the content and does not add to it.
  ASSERT_EQ(CXMLDocMan::ReadDecryptXML(again, path.c_str()), 1);
  EXPECT_EQ(CString(static_cast<LPCWSTR>(again->GetdocumentElement()->getAttribute("FormName").bstrVal)),
            CString("期权"));
}

TEST_F(EncipheredXmlTest, FilesThatAreNotEncipheredDocumentsLeaveTheDocumentEmpty) {
  const std::string fixture = ReadBytes(FixturePath("form.qsf"));
  std::string otherKey = ToCodePage(ReadBytes(FixturePath("form.xml")));
  CZMCLibrary foreign;
  // The key is set on this one object, and Encryption then works in place on the buffer. The file
  // is therefore well-formed cipher of the right text, and differs from a readable one by its key
  // alone.
  foreign.SetEncryptKey(12345);
  foreign.Encryption(otherKey.data(), static_cast<int>(otherKey.size()), 1);
  struct {
    const char* name;
    std::string bytes;
    // An empty file counts as read and returns 1, although the document has no root element
    // afterwards. A caller that needs a form must check the root and not only the result.
    int result;
  } cases[] = {
      {"empty file", "", 1},
      {"plain XML", "<?xml version=\"1.0\"?>\r\n<Form FormName=\"plain\"/>\r\n", 0},
      {"truncated", fixture.substr(0, fixture.size() / 2), 0},
      {"another key", otherKey, 0},
      {"zero bytes", std::string(64, '\0'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    formtest::WriteBytes(Path("file.qsf"), c.bytes);
    IXMLDOMDocument2Ptr document = NewDocument();
    // The document starts with a root, so the missing root below proves that reading cleared it
    // and not that it was empty from the start.
    ASSERT_EQ(document->loadXML(_bstr_t("<Before/>")), VARIANT_TRUE);
    EXPECT_EQ(CXMLDocMan::ReadDecryptXML(document, Path("file.qsf").c_str()), c.result);
    EXPECT_EQ(document->GetdocumentElement(), nullptr);
  }
  // A file that cannot be opened leaves the document as it was.
  IXMLDOMDocument2Ptr document = NewDocument();
  ASSERT_EQ(document->loadXML(_bstr_t("<Before/>")), VARIANT_TRUE);
  // The same result 0 as for damaged content, but here the old root stays: the document is touched
  // only once the file has been opened.
  EXPECT_EQ(CXMLDocMan::ReadDecryptXML(document, Path("missing.qsf").c_str()), 0);
  EXPECT_NE(document->GetdocumentElement(), nullptr);
  EXPECT_EQ(CXMLDocMan::ReadDecryptXML(document, Path("").c_str()), 0);  // a folder
}

TEST_F(EncipheredXmlTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string path = Path("screen.qsf");
  const std::string old = ReadBytes(FixturePath("form.qsf"));
  formtest::WriteBytes(path, old);
  IXMLDOMDocument2Ptr document = NewDocument();
  ASSERT_EQ(CXMLDocMan::ReadDecryptXML(document, path.c_str()), 1);
  // The longer name makes the new text exceed the 1024 bytes allowed below, so the save fails
  // after it has begun to write.
  document->GetdocumentElement()->setAttribute(_bstr_t("FormName"), _variant_t(std::string(4096, 'x').c_str()));
  {
    // The limit is kept to this block, so the later reads and saves run without it.
    platform::test::FileSizeLimit disk(1024);  // the new text is longer
    EXPECT_EQ(CXMLDocMan::SaveEncryptXML(document, path.c_str()), 0);
  }
  EXPECT_EQ(ReadBytes(path), old);
  // One entry in the folder means that the failed save left no partial or temporary file beside
  // screen.qsf. The test must write nothing else to the folder before this line.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 1);
  // Saving does not create missing folders; it returns 0.
  EXPECT_EQ(CXMLDocMan::SaveEncryptXML(document, Path("no/such/folder/screen.qsf").c_str()), 0);

  // A null document is the caller's fault.
  EXPECT_THROW(CXMLDocMan::SaveEncryptXML(nullptr, path.c_str()), _com_error);
  EXPECT_THROW(CXMLDocMan::ReadDecryptXML(nullptr, path.c_str()), _com_error);
  // With a missing file even a null document gives 0 and no exception, because opening the file
  // comes before the use of the document.
  EXPECT_EQ(CXMLDocMan::ReadDecryptXML(nullptr, Path("missing.qsf").c_str()), 0);
}

}  // namespace
