#include "support.h"

namespace storage_test {

using autoshared::CSecurityXML;
using autoshared::XmlReadError;
using autoshared_test::AutosharedTest;
using autoshared_test::ReadBytes;
using autoshared_test::WriteBytes;

class StorageTest : public AutosharedTest {
 protected:
  // A document whose xml text is exactly n bytes: a root element with a text body.
  static IXMLDOMDocument2Ptr OfLength(size_t n) {
    const std::string open = "<A>", close = "</A>\r\n";
    return Parse(open + std::string(n - open.size() - close.size(), 'x') + "</A>");
  }
};

TEST_F(StorageTest, TheCommittedFixtureReadsToItsTextAndThatTextSavesToItsBytes) {
  const std::string plain = ReadBytes(Fixture("strategy.xml"));
  ASSERT_FALSE(plain.empty());
  IXMLDOMDocument2Ptr document = autoshared::CreateXmlDocument();
  XmlReadError why = XmlReadError::kNone;
  ASSERT_EQ(CSecurityXML::ReadDecryptXML(document, Fixture("strategy.qssx").c_str(), &why), 1) << static_cast<int>(why);
  EXPECT_EQ(Xml(document), plain);
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(document, Path("again.qssx").c_str(), FALSE), 1);
  EXPECT_EQ(ReadBytes(Path("again.qssx")), ReadBytes(Fixture("strategy.qssx")));

  IXMLDOMDocument2Ptr wide = autoshared::CreateXmlDocument();
  ASSERT_EQ(CSecurityXML::ReadDecryptWideXML(wide, Fixture("strategy_wide.oit").c_str()), 1);
  EXPECT_EQ(Xml(wide), plain);
  // Each reader refuses the other layout.
  EXPECT_EQ(CSecurityXML::ReadDecryptWideXML(wide, Fixture("strategy.qssx").c_str()), 0);
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(document, Fixture("strategy_wide.oit").c_str()), 0);
}

TEST_F(StorageTest, TheLengthPrefixTakesOneThreeOrSevenBytes) {
  struct Case {
    size_t n;
    std::string prefix;
  };
  const Case cases[] = {{254, std::string("\xFE", 1)},
                        {255, std::string("\xFF\xFF\x00", 3)},
                        {65533, std::string("\xFF\xFD\xFF", 3)},
                        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)}};
  for (const Case& c : cases) {
    IXMLDOMDocument2Ptr document = OfLength(c.n);
    ASSERT_EQ(Xml(document).size(), c.n);
    ASSERT_EQ(CSecurityXML::SaveEncryptXML(document, Path("n.qssx").c_str(), FALSE), 1);
    const std::string bytes = ReadBytes(Path("n.qssx"));
    EXPECT_EQ(bytes.size(), c.prefix.size() + c.n + 1) << c.n;
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix) << c.n;
    IXMLDOMDocument2Ptr back = autoshared::CreateXmlDocument();
    ASSERT_EQ(CSecurityXML::ReadDecryptXML(back, Path("n.qssx").c_str()), 1) << c.n;
    EXPECT_EQ(Xml(back), Xml(document));
  }
}

TEST_F(StorageTest, AnEmptyDocumentIsTwoZeroBytesAndReadsBackEmpty) {
  IXMLDOMDocument2Ptr empty = autoshared::CreateXmlDocument();
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(empty, Path("empty.qssx").c_str(), FALSE), 1);
  EXPECT_EQ(ReadBytes(Path("empty.qssx")), std::string("\0\0", 2));
  IXMLDOMDocument2Ptr document = Parse("<Old/>");
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(document, Path("empty.qssx").c_str()), 1);
  EXPECT_EQ(document->GetdocumentElement(), nullptr);
}

TEST_F(StorageTest, DamagedShortLongAndForeignFilesAreRefusedAndTheDocumentStays) {
  const std::string good = ReadBytes(Fixture("strategy.qssx"));
  std::string flipped = good;
  flipped[10] = static_cast<char>(flipped[10] ^ 0x10);
  std::string overlong = good;  // the count says more than the file holds
  overlong[0] = static_cast<char>(0xFE);
  struct Case {
    const char* what;
    std::string bytes;
    XmlReadError why;
  };
  const Case cases[] = {
      {"flipped byte", flipped, XmlReadError::kCheckByte},
      {"truncated", good.substr(0, good.size() - 5), XmlReadError::kTooShort},
      {"no check byte", good.substr(0, good.size() - 1), XmlReadError::kTooShort},
      {"over-long count", overlong, XmlReadError::kTooShort},
      {"bytes after the check byte", good + "zz", XmlReadError::kTooLong},
      {"one byte", std::string("\xFF", 1), XmlReadError::kTooShort},
  };
  for (const Case& c : cases) {
    WriteBytes(Path("bad.qssx"), c.bytes);
    IXMLDOMDocument2Ptr document = Parse("<Kept A=\"1\"/>");
    XmlReadError why = XmlReadError::kNone;
    EXPECT_EQ(CSecurityXML::ReadDecryptXML(document, Path("bad.qssx").c_str(), &why), 0) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
    EXPECT_EQ(Xml(document), "<Kept A=\"1\"/>\r\n") << c.what;
  }
  // A file of another key passes the check byte but does not decipher to XML.
  WriteBytes(Path("other.ini"), "[TextCipher]\r\nSeed=20041\r\nBitPermutation=5,3,7,1,6,0,4,2\r\n[AutomationCipher]\r\nSeed=78\r\n");
  ASSERT_TRUE(autoshared::UseCipherSettings(Path("other.ini").c_str()));
  IXMLDOMDocument2Ptr document = Parse("<Kept/>");
  XmlReadError why = XmlReadError::kNone;
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(document, Fixture("strategy.qssx").c_str(), &why), 0);
  EXPECT_EQ(why, XmlReadError::kNotXml);
  EXPECT_EQ(Xml(document), "<Kept/>\r\n");
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(document, Path("missing.qssx").c_str(), &why), 0);
  EXPECT_EQ(why, XmlReadError::kCannotOpen);
}

TEST_F(StorageTest, AFailedSaveKeepsTheOldFile) {
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(Parse("<A/>"), Path("keep.qssx").c_str(), FALSE), 1);
  const std::string before = ReadBytes(Path("keep.qssx"));
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const int written = CSecurityXML::SaveEncryptXML(Parse("<B/>"), Path("keep.qssx").c_str(), FALSE);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
  if (::geteuid() != 0) EXPECT_EQ(written, 0);
  if (written == 0) EXPECT_EQ(ReadBytes(Path("keep.qssx")), before);
}

TEST_F(StorageTest, AMemoryFileHoldsTheSameBytesAndReadsBackFromItsStart) {
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(Parse("<Strategy><Script>x</Script></Strategy>"), Path("disk.qssx").c_str(), FALSE), 1);
  CMemFile memory;
  memory.Write("old bytes that go", 17);
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(Parse("<Strategy><Script>x</Script></Strategy>"), &memory, FALSE), 1);
  ASSERT_EQ(memory.GetLength(), ReadBytes(Path("disk.qssx")).size()) << "what it held is replaced";
  IXMLDOMDocument2Ptr back = autoshared::CreateXmlDocument();
  ASSERT_EQ(CSecurityXML::ReadDecryptXML(back, &memory), 1) << "read from the start, wherever the position was";
  EXPECT_EQ(std::string(static_cast<const char*>(back->selectSingleNode("Strategy/Script")->Gettext())), "x");
  // A damaged copy is refused like a damaged file; no file at all cannot be opened.
  memory.SeekToEnd();
  memory.Write("!", 1);
  XmlReadError why = XmlReadError::kNone;
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(back, &memory, &why), 0);
  EXPECT_EQ(why, XmlReadError::kTooLong);
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(back, static_cast<CFile*>(nullptr), &why), 0);
  EXPECT_EQ(why, XmlReadError::kCannotOpen);
}

TEST_F(StorageTest, TheAlignFlagIndentsThroughTheStylesheetAndWithoutItStoresThePlainText) {
  IXMLDOMDocument2Ptr document = Parse("<Strategy><Objects><Object Name=\"a\"/></Objects><Script>x</Script></Strategy>");
  // The stylesheet is delivered under Spot\ of the program folder, the tests' current folder.
  ASSERT_TRUE(std::filesystem::exists("Spot/BaseForm.xsl"));
  const CString aligned = CSecurityXML::AlignDocument(document);
  EXPECT_NE(std::string(aligned.GetString()).find('\n'), std::string::npos) << aligned.GetString();
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(document, Path("aligned.qssx").c_str(), TRUE), 1);
  IXMLDOMDocument2Ptr back = autoshared::CreateXmlDocument();
  ASSERT_EQ(CSecurityXML::ReadDecryptXML(back, Path("aligned.qssx").c_str()), 1);
  EXPECT_EQ(std::string(static_cast<const char*>(back->selectSingleNode("Strategy/Script")->Gettext())), "x");

  // Without the stylesheet the file holds the document's own text.
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  const int saved = CSecurityXML::SaveEncryptXML(document, Path("plain.qssx").c_str(), TRUE);
  std::filesystem::current_path(here);
  ASSERT_EQ(saved, 1);
  ASSERT_EQ(CSecurityXML::SaveEncryptXML(document, Path("unaligned.qssx").c_str(), FALSE), 1);
  EXPECT_EQ(ReadBytes(Path("plain.qssx")), ReadBytes(Path("unaligned.qssx")));
}

TEST_F(StorageTest, WithoutTheKeySectionEveryOperationFails) {
  WriteBytes(Path("nokey.ini"), "[TextCipher]\r\nSeed=20041\r\nBitPermutation=5,3,7,1,6,0,4,2\r\n");
  EXPECT_FALSE(autoshared::UseCipherSettings(Path("nokey.ini").c_str()));
  EXPECT_EQ(CSecurityXML::SaveEncryptXML(Parse("<A/>"), Path("none.qssx").c_str(), FALSE), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("none.qssx")));
  IXMLDOMDocument2Ptr document = Parse("<Kept/>");
  XmlReadError why = XmlReadError::kNone;
  EXPECT_EQ(CSecurityXML::ReadDecryptXML(document, Fixture("strategy.qssx").c_str(), &why), 0);
  EXPECT_EQ(why, XmlReadError::kCipher);
  EXPECT_EQ(CSecurityXML::ReadDecryptWideXML(document, Fixture("strategy_wide.oit").c_str()), 0);
  EXPECT_EQ(Xml(document), "<Kept/>\r\n");
  EXPECT_THROW(autoshared::AutomationCipher(), CException*);
}

TEST(StorageDeliveredKeyTest, TheProgramFoldersSettingsHoldTheKeySection) {
  EXPECT_TRUE(autoshared::UseCipherSettings(nullptr));
}

}  // namespace storage_test
