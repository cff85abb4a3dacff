// The XML DOM: documents by class and ProgID, loading and parse errors, selection,
// building and serialising, files, transforms.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/msxml.h"
#include "platform/testing/faults.h"

namespace {

// Turns a null wrapper into an empty string, since building a std::u16string from a null pointer
// is undefined. The copy stops at the first zero character.
std::u16string Str(const _bstr_t& b) {
  const WCHAR* w = b;
  return w ? std::u16string(w) : std::u16string();
}

// Gives each test a fresh document inside an initialised COM apartment. The smart pointer doc_
// owns one reference, so its lifetime has to sit between CoInitialize and CoUninitialize; SetUp
// and TearDown keep that order.
class XmlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(doc_.CreateInstance(__uuidof(MSXML2::DOMDocument30)), S_OK);
    // With async off, a load has finished by the time it returns, so tests can look at the tree or
    // the parse error straight away.
    doc_->Putasync(VARIANT_FALSE);
  }
  void TearDown() override {
    // The last reference held here must go before CoUninitialize. Left to the member's destructor,
    // the Release would run after COM was shut down.
    doc_ = nullptr;
    CoUninitialize();
  }
  // Creates by ProgID where SetUp uses the class id, so both ways of naming the class are
  // exercised. The caller owns the returned reference. EXPECT is used because ASSERT cannot return
  // from a function with a result.
  IXMLDOMDocument2Ptr NewDocument() {
    IXMLDOMDocument2Ptr d;
    EXPECT_EQ(d.CreateInstance("Msxml2.DOMDocument"), S_OK);
    return d;
  }
  IXMLDOMDocument2Ptr doc_;
};

TEST_F(XmlTest, AFormNameIsReadThroughSelectSingleNode) {
  // As the user-screen lookup does it, through the raw interface.
  IXMLDOMDocument2* raw = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                             reinterpret_cast<void**>(&raw)),
            S_OK);
  ASSERT_EQ(raw->put_async(VARIANT_FALSE), S_OK);
  // The query and attribute strings below follow the same pattern as this one: allocated here,
  // lent to the call, and freed by the test, because the raw interface leaves in-parameters with
  // the caller.
  BSTR text = SysAllocString(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             u"<Form FormName=\"\u884C\u60C5\u663E\u793A\" Width=\"500\">\n  <Object Type=\"Grid\"/>\n</Form>");
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(raw->loadXML(text, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  SysFreeString(text);
  BSTR query = SysAllocString(u"Form");
  IXMLDOMNode* form = nullptr;
  ASSERT_EQ(raw->selectSingleNode(query, &form), S_OK);
  SysFreeString(query);
  IXMLDOMElement* element = nullptr;
  ASSERT_EQ(form->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element)), S_OK);
  BSTR name = SysAllocString(u"FormName");
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(element->getAttribute(name, &value), S_OK);
  // The type is checked before bstrVal is read, as the union member means something only when vt
  // says VT_BSTR.
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(value.bstrVal), u"\u884C\u60C5\u663E\u793A");
  // The attribute value came back as a BSTR owned by this VARIANT, so clearing it is what frees
  // the string.
  VariantClear(&value);
  SysFreeString(name);
  element->Release();
  form->Release();
  raw->Release();

  // The same through the wrappers, with the name coming back in the system code page.
  ASSERT_EQ(doc_->loadXML(u"<Form FormName=\"\u884C\u60C5\"/>"), VARIANT_TRUE);
  IXMLDOMElementPtr f = doc_->selectSingleNode("Form");
  ASSERT_TRUE(f != NULL);
  _variant_t v = f->getAttribute("FormName");
  EXPECT_STREQ(static_cast<const char*>(_bstr_t(v)), "行情");
  // An absent attribute comes back as VT_NULL, which lets callers tell it from one that is present
  // but empty.
  _variant_t missing = f->getAttribute("Nothing");
  EXPECT_EQ(missing.vt, VT_NULL);
  EXPECT_TRUE(doc_->selectSingleNode("Missing") == NULL);
}

TEST_F(XmlTest, MalformedTextFailsWithAParseError) {
  // One malformed text and the line its error must name. A line of 0 skips the line check, as for
  // the empty text, which has no line to point at.
  struct Case {
    const char16_t* text;
    LONG line;
  } cases[] = {
      {u"<a><b></a>", 1},
      {u"<a>\n<b attr=\"1\" attr=\"2\"/>\n</a>", 2},
      {u"<a></a><b/>", 1},
      {u"", 0},
      {u"<a>&undefined;</a>", 1},
  };
  for (const Case& c : cases) {
    // Loads something good first, so the missing document element at the end of the loop proves
    // that the failed load cleared the tree, and not that it was empty all along.
    ASSERT_EQ(doc_->loadXML(u"<ok/>"), VARIANT_TRUE);
    // Starts as true so that the check below passes only if the failing load writes false.
    VARIANT_BOOL ok = VARIANT_TRUE;
    BSTR b = SysAllocString(c.text);
    // Text that does not parse is S_FALSE, which SUCCEEDED() accepts. A caller of the raw method
    // has to look at the flag or compare with S_OK to notice it.
    EXPECT_EQ(doc_->loadXML(b, &ok), S_FALSE);
    SysFreeString(b);
    EXPECT_EQ(ok, VARIANT_FALSE);
    IXMLDOMParseErrorPtr e = doc_->GetparseError();
    EXPECT_NE(e->GeterrorCode(), 0);
    EXPECT_FALSE(Str(e->Getreason()).empty());
    if (c.line) {
      EXPECT_EQ(e->Getline(), c.line);
    }
    // A failed load leaves an empty document.
    EXPECT_TRUE(doc_->GetdocumentElement() == NULL);
  }
  // A good load after the failures must reset the error object too; its code goes back to 0.
  ASSERT_EQ(doc_->loadXML(u"<ok/>"), VARIANT_TRUE);
  EXPECT_EQ(doc_->GetparseError()->GeterrorCode(), 0);
  doc_->loadXML(u"");
  EXPECT_EQ(Str(doc_->GetparseError()->Getreason()), u"XML document must have a top level element.\r\n");
}

TEST_F(XmlTest, ALoadOrACopyAsMemoryFailsAtEachAllocationKeepsADocumentThatLoadsAgain) {
  // Run under the asan preset, the leak check at exit also sees what a failed step left.
  const std::u16string whole = u"<?xml version=\"1.0\"?>\r\n<Book Kind=\"\u671F\u8D27\"><Leg Code=\"cu2405\"/><Leg/></Book>\r\n";
  const std::u16string old = u"<ok/>\r\n";
  // wellFormed decides what is accepted: only a well-formed text may end up as the new document,
  // while the other must end up as an empty one.
  struct Case {
    const char* name;
    std::u16string text;
    bool wellFormed;
  } cases[] = {
      {"a document with its declaration", u"<?xml version=\"1.0\"?>\n<Book Kind=\"\u671F\u8D27\">\n  <Leg Code=\"cu2405\"/><Leg/>\n</Book>", true},
      {"text that is not XML", u"<Book><Leg></Book>", false},
  };
  for (const Case& c : cases) {
    BSTR text = SysAllocString(c.text.c_str());
    // The first callable is the operation under test, the second checks the state after a failed
    // allocation, and the third checks the run that ends the series. The input string is allocated
    // outside, so its own allocation is not among those made to fail.
    const long allocations = platform::test::ForEachAllocationFailure(
        [&] {
          VARIANT_BOOL ok = VARIANT_FALSE;
          return doc_->loadXML(text, &ok) == S_OK && ok == VARIANT_TRUE;
        },
        [&](long n, bool) {
          const std::u16string now = Str(doc_->Getxml());
          // Three outcomes are allowed after a failure: the old document, an empty one, or the
          // complete new one. A partly built tree matches none of them and fails the test.
          EXPECT_TRUE(now == old || now.empty() || (c.wellFormed && now == whole)) << c.name << " at " << n;
          // This reload does two jobs: it shows the document still works after the failure, and it
          // puts the old content back so the next round starts from the same state.
          ASSERT_EQ(doc_->loadXML(u"<ok/>"), VARIANT_TRUE);
        },
        [&](bool loaded) {
          EXPECT_EQ(loaded, c.wellFormed) << c.name;
          // The input has line breaks and indents between its elements but the expected text has
          // none, because text made only of white space is dropped on loading.
          EXPECT_EQ(Str(doc_->Getxml()), c.wellFormed ? whole : u"") << c.name;
          ASSERT_EQ(doc_->loadXML(u"<ok/>"), VARIANT_TRUE);
        });
    EXPECT_GT(allocations, 0) << c.name;
    SysFreeString(text);
  }

  ASSERT_EQ(doc_->loadXML(whole.c_str()), VARIANT_TRUE);
  platform::test::ForEachAllocationFailure(
      [&] {
        IXMLDOMNode* raw = nullptr;
        if (doc_->cloneNode(VARIANT_TRUE, &raw) != S_OK || !raw) return false;
        // Owns the clone from here on, so the early return below, taken when get_xml runs out of
        // memory, still releases it.
        std::unique_ptr<IXMLDOMNode, void (*)(IXMLDOMNode*)> copy(raw, [](IXMLDOMNode* n) { n->Release(); });
        BSTR text = nullptr;
        if (copy->get_xml(&text) != S_OK || !text) return false;
        // BSTR is itself a pointer type, so the pointer is stripped for unique_ptr's element type.
        // The deleter must be SysFreeString, as the allocation starts before the address a BSTR
        // holds.
        std::unique_ptr<std::remove_pointer_t<BSTR>, void (*)(BSTR)> xml(text, [](BSTR b) { SysFreeString(b); });
        return std::u16string(xml.get()) == whole;
      },
      [&](long n, bool) { EXPECT_EQ(Str(doc_->Getxml()), whole) << "the copied document at " << n; },
      [&](bool same) { EXPECT_TRUE(same); });
}

// Builds a tree node by node, compares its exact text, then loads that text into a second document
// to show that writing and reading agree.
TEST_F(XmlTest, BuildsAndWritesTheXmlText) {
  doc_->appendChild(doc_->createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
  IXMLDOMElementPtr root = doc_->createElement("BasicData");
  root->setAttribute("Code", _variant_t("IF2409"));
  // Numbers are stored as their text: the integer 42 becomes "42" and the double 0.5 becomes "0.5"
  // in the output below.
  root->setAttribute(_bstr_t("Count"), _variant_t(42));
  root->setAttribute(_bstr_t("Scale"), _variant_t(0.5));
  root->setAttribute(_bstr_t("Text"), _variant_t(u"a<b & \"c\""));
  // The root joins the document before it has children. PriceScales is added to it afterwards and
  // still appears in the output, so appending links the node itself and not a snapshot.
  doc_->appendChild(root);
  IXMLDOMElementPtr scales = doc_->createElement("PriceScales");
  root->appendChild(scales);
  scales->appendChild(doc_->createTextNode("x < y & z"));
  EXPECT_EQ(Str(doc_->Getxml()),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            u"<BasicData Code=\"IF2409\" Count=\"42\" Scale=\"0.5\" Text=\"a&lt;b &amp; &quot;c&quot;\">"
            u"<PriceScales>x &lt; y &amp; z</PriceScales></BasicData>\r\n");
  // An element's own xml starts at its tag; the declaration belongs to the document's text alone.
  EXPECT_EQ(Str(root->Getxml()).find(u"<BasicData"), 0u);

  // The text reads back to the same document, the declaration as a processing instruction.
  IXMLDOMDocument2Ptr again = NewDocument();
  ASSERT_EQ(again->loadXML(doc_->Getxml()), VARIANT_TRUE);
  EXPECT_EQ(Str(again->Getxml()), Str(doc_->Getxml()));
  // The two children are the declaration, kept as a processing instruction, and the root element.
  // The line break between them is not a node.
  EXPECT_EQ(again->GetchildNodes()->Getlength(), 2);
  EXPECT_EQ(Str(again->GetfirstChild()->GetnodeName()), u"xml");
  IXMLDOMElementPtr back = again->GetdocumentElement();
  EXPECT_EQ(Str(_bstr_t(back->getAttribute("Text"))), u"a<b & \"c\"");
  // The reloaded attribute is text, so this cast goes through a string-to-integer conversion.
  EXPECT_EQ(static_cast<LONG>(back->getAttribute("Count")), 42);
  EXPECT_EQ(Str(back->selectSingleNode("PriceScales")->Gettext()), u"x < y & z");
}

TEST_F(XmlTest, SettingAnAttributeAgainReplacesItsValue) {
  ASSERT_EQ(doc_->loadXML(u"<CTRL xmlns:p=\"urn:p\" Name=\"old\" p:Kind=\"1\"/>"), VARIANT_TRUE);
  IXMLDOMElementPtr root = doc_->GetdocumentElement();
  // Takes hold of the attribute node before the change, to show below that setting the value
  // updates this node in place and does not swap in a new one.
  IXMLDOMAttributePtr name = root->getAttributeNode("Name");
  root->setAttribute("Name", _variant_t(u"a<b & c"));
  // The prefixed name must find the existing p:Kind. A second attribute of that name would show in
  // the text compared below, which also fixes the attribute order.
  root->setAttribute("p:Kind", _variant_t(2));
  EXPECT_EQ(Str(_bstr_t(root->getAttribute("Name"))), u"a<b & c");
  EXPECT_EQ(Str(_bstr_t(name->Getvalue())), u"a<b & c");  // the node held before sees the value
  EXPECT_EQ(Str(root->Getxml()), u"<CTRL xmlns:p=\"urn:p\" Name=\"a&lt;b &amp; c\" p:Kind=\"2\"/>");
}

TEST_F(XmlTest, WhiteSpaceOnlyTextIsDroppedUnlessPreserved) {
  const char16_t* text = u"<a>\n  <b> value </b>\n  <c xml:space=\"preserve\">  </c>\n</a>";
  ASSERT_EQ(doc_->loadXML(text), VARIANT_TRUE);
  IXMLDOMElementPtr a = doc_->GetdocumentElement();
  // Only b and c remain; the three runs of line breaks and blanks around them are dropped.
  EXPECT_EQ(a->GetchildNodes()->Getlength(), 2);
  EXPECT_EQ(Str(a->selectSingleNode("b")->Gettext()), u"value");
  // xml:space="preserve" overrides the default for c alone, so its two blanks stay as a child
  // node.
  EXPECT_TRUE(a->selectSingleNode("c")->hasChildNodes() == VARIANT_TRUE);

  // The setting acts while text is parsed, so the same text is loaded again after changing it.
  doc_->PutpreserveWhiteSpace(VARIANT_TRUE);
  ASSERT_EQ(doc_->loadXML(text), VARIANT_TRUE);
  a = doc_->GetdocumentElement();
  // Now five children: blank text, b, blank text, c, blank text. The text of b likewise keeps the
  // blanks around "value".
  EXPECT_EQ(a->GetchildNodes()->Getlength(), 5);
  EXPECT_EQ(Str(a->selectSingleNode("b")->Gettext()), u" value ");
}

TEST_F(XmlTest, SelectsWithXPath) {
  ASSERT_EQ(doc_->loadXML(u"<Layout><Grid Name=\"a\" W=\"1\"/><Grid Name=\"b\" W=\"2\"><Col/><Col/></Grid>"
                          u"<Grid Name=\"c\"/></Layout>"),
            VARIANT_TRUE);
  doc_->setProperty("SelectionLanguage", "XPath");
  IXMLDOMNodeListPtr grids = doc_->selectNodes("//Grid");
  EXPECT_EQ(grids->Getlength(), 3);
  IXMLDOMElementPtr b = doc_->selectSingleNode("//Grid[@Name='b']");
  ASSERT_TRUE(b != NULL);
  EXPECT_EQ(Str(_bstr_t(b->getAttribute("W"))), u"2");
  EXPECT_EQ(b->selectNodes("Col")->Getlength(), 2);
  // The path is taken from b: up to Layout, then down to its Grid children, which include b
  // itself, hence 3.
  EXPECT_EQ(b->selectNodes("../Grid")->Getlength(), 3);
  // The same node comes back as the same object.
  IXMLDOMNodePtr again = doc_->selectSingleNode("/Layout/Grid[2]");
  // Both sides are brought to the same interface before comparing, because pointers to different
  // interfaces of one object need not be equal.
  EXPECT_EQ(static_cast<IXMLDOMNode*>(again), static_cast<IXMLDOMNode*>(IXMLDOMNodePtr(b)));

  int seen = 0;
  // The list carries its own cursor: nextNode hands out each item once, then null. After this loop
  // the cursor is at the end, which is why reset is needed before reading again.
  for (IXMLDOMNodePtr n = grids->nextNode(); n != NULL; n = grids->nextNode()) ++seen;
  EXPECT_EQ(seen, 3);
  grids->reset();
  EXPECT_TRUE(grids->nextNode() != NULL);

  IXMLDOMNode* none = nullptr;
  BSTR bad = SysAllocString(u"//Grid[");
  // The raw overload reports a broken expression as a failing HRESULT, while the wrapper used in
  // the next step throws _com_error. A valid expression that yields a number fails as well.
  EXPECT_TRUE(FAILED(doc_->selectSingleNode(bad, &none)));
  SysFreeString(bad);
  try {
    doc_->selectNodes("count(//Grid)");
    ADD_FAILURE() << "a number is not a node list";
  } catch (const _com_error& e) {
    EXPECT_TRUE(FAILED(e.Error()));
  }

  // XPath has no default namespace for names in an expression, so elements in urn:test are reached
  // only through a prefix bound here. The unprefixed r/i therefore finds nothing.
  doc_->setProperty("SelectionNamespaces", "xmlns:t='urn:test'");
  ASSERT_EQ(doc_->loadXML(u"<r xmlns=\"urn:test\"><i/></r>"), VARIANT_TRUE);
  EXPECT_TRUE(doc_->selectSingleNode("t:r/t:i") != NULL);
  EXPECT_TRUE(doc_->selectSingleNode("r/i") == NULL);
}

TEST_F(XmlTest, NodesOutliveTheirTreeAndTheirDocument) {
  ASSERT_EQ(doc_->loadXML(u"<a><b k=\"1\">one</b><c/></a>"), VARIANT_TRUE);
  IXMLDOMElementPtr a = doc_->GetdocumentElement();
  // The removed node stays alive through b although no tree holds it; its parent is null from here
  // on.
  IXMLDOMNodePtr b = a->removeChild(a->GetfirstChild());
  EXPECT_EQ(Str(doc_->Getxml()), u"<a><c/></a>\r\n");
  EXPECT_TRUE(b->GetparentNode() == NULL);
  IXMLDOMNodePtr copy = b->cloneNode(VARIANT_TRUE);
  a->appendChild(copy);
  // The reference node travels as an IDispatch inside a VARIANT. The original b goes in front of
  // its copy, and the equal text of the two shows that the deep clone took the attribute and the
  // text along.
  a->insertBefore(b, _variant_t(static_cast<IDispatch*>(copy)));
  EXPECT_EQ(Str(a->Getxml()), u"<a><c/><b k=\"1\">one</b><b k=\"1\">one</b></a>");

  // Reloading the document keeps the old nodes alive and usable.
  ASSERT_EQ(doc_->loadXML(u"<new/>"), VARIANT_TRUE);
  EXPECT_EQ(Str(b->Gettext()), u"one");
  IXMLDOMElementPtr orphan = doc_->createElement("orphan");
  // Drops the test's own document reference while a, b and orphan are still held. The names read
  // afterwards show that a node does not depend on the caller keeping the document.
  doc_ = nullptr;
  EXPECT_EQ(Str(orphan->GetnodeName()), u"orphan");
  EXPECT_EQ(Str(a->GetnodeName()), u"a");

  // A node of another document is copied in.
  IXMLDOMDocument2Ptr other = NewDocument();
  other->loadXML(u"<root/>");
  other->GetdocumentElement()->appendChild(a);
  EXPECT_EQ(Str(other->Getxml()), u"<root><a><c/><b k=\"1\">one</b><b k=\"1\">one</b></a></root>\r\n");
  // The root of the other document received a copy, so the node held here is still without a
  // parent.
  EXPECT_TRUE(a->GetparentNode() == NULL);
}

TEST_F(XmlTest, RefusesTreesThatCannotBe) {
  ASSERT_EQ(doc_->loadXML(u"<a><b/></a>"), VARIANT_TRUE);
  IXMLDOMElementPtr a = doc_->GetdocumentElement();
  IXMLDOMNodePtr b = a->GetfirstChild();
  // Shared by the refused calls below. It must still be null after them, so a failing call hands
  // out no node that somebody would have to release.
  IXMLDOMNode* out = nullptr;
  EXPECT_TRUE(FAILED(b->appendChild(a, &out)));  // a node into its own descendant
  EXPECT_TRUE(FAILED(doc_->appendChild(doc_->createElement("second"), &out)));  // two document elements
  EXPECT_TRUE(FAILED(b->removeChild(a, &out)));  // not a child
  EXPECT_EQ(out, nullptr);
  // The refused edits must leave no trace, so the whole text is compared and not just the status
  // codes.
  EXPECT_EQ(Str(doc_->Getxml()), u"<a><b/></a>\r\n");
}

// Adds a private temporary directory to the base fixture. The base runs first in both SetUp and
// TearDown, so the document is released before the directory it may have used is deleted.
class XmlFileTest : public XmlTest {
 protected:
  void SetUp() override {
    XmlTest::SetUp();
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/xmltest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    XmlTest::TearDown();
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)system(cmd.c_str());
  }
  std::string dir_;
};

TEST_F(XmlFileTest, SavesInTheDeclaredEncodingAndLoadsBack) {
  ASSERT_EQ(doc_->loadXML(u"<?xml version=\"1.0\" encoding=\"GB2312\"?><r name=\"\u4E2D\u6587\"/>"), VARIANT_TRUE);
  std::string path = dir_ + "/out.xml";
  doc_->save(path.c_str());
  // Binary mode and the raw byte comparison below check the encoding and the \r\n line ends
  // exactly as they are on disk.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<r name=\"中文\"/>\r\n");
  // Saving must leave no ".tmp" neighbour behind once the target file is complete.
  EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);

  IXMLDOMDocument2Ptr again = NewDocument();
  ASSERT_EQ(again->load(path.c_str()), VARIANT_TRUE);
  EXPECT_EQ(Str(_bstr_t(again->GetdocumentElement()->getAttribute("name"))), u"\u4E2D\u6587");
  ASSERT_EQ(again->load(("file://" + path).c_str()), VARIANT_TRUE);

  // A file that cannot be opened is reported the same way as bad XML: a false result with the
  // reason in parseError, without an exception. The unreachable web address below follows the same
  // rule.
  EXPECT_EQ(again->load((dir_ + "/missing.xml").c_str()), VARIANT_FALSE);
  EXPECT_EQ(again->GetparseError()->GeterrorCode(), static_cast<LONG>(0x800C0006));
  EXPECT_EQ(again->load("http://127.0.0.1:9/x.xml"), VARIANT_FALSE);
  EXPECT_NE(again->GetparseError()->GeterrorCode(), 0);
}

// Counts the orders and lists them by quantity. The sort is numeric; as text, 10 would come before
// 5.
const char16_t kStyle[] =
    u"<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    u"<xsl:output method=\"xml\" indent=\"no\"/>"
    u"<xsl:template match=\"/Orders\"><Summary count=\"{count(Order)}\">"
    u"<xsl:for-each select=\"Order\"><xsl:sort select=\"@qty\" data-type=\"number\"/>"
    u"<Line code=\"{@code}\"/></xsl:for-each></Summary></xsl:template>"
    u"</xsl:stylesheet>";

TEST_F(XmlTest, TransformsWithAStylesheet) {
  ASSERT_EQ(doc_->loadXML(u"<?xml version=\"1.0\"?><Orders><Order code=\"IF\" qty=\"5\"/>"
                          u"<Order code=\"IC\" qty=\"2\"/></Orders>"),
            VARIANT_TRUE);
  IXMLDOMDocument2Ptr style = NewDocument();
  ASSERT_EQ(style->loadXML(kStyle), VARIANT_TRUE);
  // The orders arrive as IF (5) then IC (2) and must leave as IC then IF. The declaration names
  // UTF-16 because the result is handed back as a wide string.
  EXPECT_EQ(Str(doc_->transformNode(style)),
            u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
            u"<Summary count=\"2\"><Line code=\"IC\"/><Line code=\"IF\"/></Summary>");

  IXMLDOMDocument2Ptr result = NewDocument();
  EXPECT_EQ(doc_->transformNodeToObject(style, _variant_t(static_cast<IDispatch*>(result))), S_OK);
  // Transforming into a document yields a tree to query directly, and its text has no declaration,
  // unlike the string form above.
  EXPECT_EQ(Str(result->Getxml()), u"<Summary count=\"2\"><Line code=\"IC\"/><Line code=\"IF\"/></Summary>\r\n");
  EXPECT_EQ(Str(_bstr_t(result->GetdocumentElement()->getAttribute("count"))), u"2");

  // A stylesheet that is not one fails and leaves the output alone.
  IXMLDOMDocument2Ptr notStyle = NewDocument();
  notStyle->loadXML(u"<plain/>");
  HRESULT hr = static_cast<IXMLDOMNode*>(doc_)->transformNodeToObject(
      notStyle, static_cast<VARIANT>(_variant_t(static_cast<IDispatch*>(result))));
  EXPECT_TRUE(FAILED(hr));
  // The result still holds the Summary from the earlier transform, so the failing call did not
  // clear its target first.
  EXPECT_EQ(Str(result->GetdocumentElement()->GetnodeName()), u"Summary");
}

}  // namespace
