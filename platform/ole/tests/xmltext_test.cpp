// The XML DOM's UTF-8 and code-page text access: every call gives what the interface call
// beside it gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/afxstr.h"
#include "platform/detail/text.h"
#include "platform/msxml.h"

namespace {

using platform::xml::GetAttributeText;
using platform::xml::GetXmlCodePageText;
using platform::xml::GetXmlText;
using platform::xml::LoadXmlCodePageText;
using platform::xml::LoadXmlText;
using platform::xml::SetAttributeText;

std::string Utf8(const _bstr_t& b) {
  const WCHAR* w = b;
  return w ? platform::Utf16ToUtf8(std::u16string_view(w, b.length())) : std::string();
}

// A document with prefixes, namespace declarations, characters to escape, text beyond
// ASCII and BMP, and nodes of every kind the writer knows.
const char16_t kAwkward[] =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    u"<!DOCTYPE Form [<!ENTITY co \"company\">]>"
    u"<Form xmlns=\"urn:plain\" xmlns:p=\"urn:p\" Col=\"1\" ColCnt=\"40\" p:Col=\"2\" Quote='a\"b' "
    u"Breaks=\"x&#10;y&#13;z&#9;w\" Marks=\"&amp;&lt;&gt;\" Name=\"\u884C\u60C5\U00020000\" Empty=\"\" Ref=\"&co;\">"
    u"<p:Item p:x=\"\u4E00\" x=\"&amp;\"/>"
    u"<![CDATA[<raw & \u884C>]]><!-- note \u884C --><?job run it?>&co;"
    u"text &amp; \u884C &lt;more&gt; \"quoted\"\r\n"
    u"</Form>";

class XmlTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
  static IXMLDOMDocument2Ptr NewDocument() {
    IXMLDOMDocument2Ptr d;
    EXPECT_EQ(d.CreateInstance(CLSID_DOMDocument), S_OK);
    d->Putasync(VARIANT_FALSE);
    return d;
  }
  static IXMLDOMDocument2Ptr Loaded(const char16_t* text) {
    IXMLDOMDocument2Ptr d = NewDocument();
    EXPECT_EQ(d->loadXML(_bstr_t(reinterpret_cast<const WCHAR*>(text))), VARIANT_TRUE);
    return d;
  }
  // What the document holds, or its parse error.
  static std::string Outcome(IXMLDOMDocument2Ptr d, VARIANT_BOOL ok) {
    if (ok == VARIANT_TRUE) return "xml: " + Utf8(d->Getxml());
    IXMLDOMParseErrorPtr e = d->GetparseError();
    return "error " + std::to_string(e->GeterrorCode()) + " at " + std::to_string(e->Getline()) + ":" +
           std::to_string(e->Getlinepos()) + ": " + Utf8(e->Getreason()) + " / " + Utf8(d->Getxml());
  }
};

TEST_F(XmlTextTest, WritesWhatTheXmlPropertyWrites) {
  IXMLDOMDocument2Ptr d = Loaded(kAwkward);
  IXMLDOMElementPtr form = d->GetdocumentElement();
  std::vector<IXMLDOMNodePtr> nodes{d, form, form->GetfirstChild(), form->GetlastChild()};
  IXMLDOMNamedNodeMapPtr attributes = form->Getattributes();
  for (LONG i = 0; i < attributes->Getlength(); ++i) nodes.push_back(attributes->Getitem(i));
  for (IXMLDOMNodePtr child = form->GetfirstChild(); child != nullptr; child = child->GetnextSibling())
    nodes.push_back(child);
  for (IXMLDOMNodePtr node : nodes) {
    std::string text;
    ASSERT_EQ(GetXmlText(node, &text), S_OK);
    EXPECT_EQ(text, Utf8(node->Getxml())) << Utf8(node->GetnodeName());
  }
  // A fragment and a node that hangs in no tree.
  IXMLDOMDocumentFragmentPtr fragment = d->createDocumentFragment();
  fragment->appendChild(d->createTextNode(_bstr_t(u"a<b>\u884C")));
  fragment->appendChild(form->cloneNode(VARIANT_TRUE));
  std::string text;
  ASSERT_EQ(GetXmlText(fragment, &text), S_OK);
  EXPECT_EQ(text, Utf8(fragment->Getxml()));
}

TEST_F(XmlTextTest, ReadsAttributesAsGetAttributeDoes) {
  IXMLDOMDocument2Ptr d = Loaded(kAwkward);
  IXMLDOMElementPtr form = d->GetdocumentElement();
  IXMLDOMElementPtr item = form->GetfirstChild();
  const char* names[] = {"Col",  "ColCnt", "Co",     "Colx",  "p:Col", "p:",    ":Col", "Quote", "Breaks",
                         "Marks", "Name",  "Empty", "Ref",   "xmlns", "xmlns:p", "xmlns:q", "x",   "p:x",
                         "",     "col",   "P:Col"};
  for (IXMLDOMElementPtr element : {form, item})
    for (const char* name : names) {
      const _variant_t expected = element->getAttribute(name);
      std::string value = "stale";
      const HRESULT hr = GetAttributeText(element, name, &value);
      if (expected.vt == VT_NULL) {
        EXPECT_EQ(hr, S_FALSE) << name;
        EXPECT_EQ(value, "") << name;
      } else {
        EXPECT_EQ(hr, S_OK) << name;
        EXPECT_EQ(value, Utf8(_bstr_t(expected))) << name;
      }
    }
}

TEST_F(XmlTextTest, SetsAttributesAsSetAttributeDoes) {
  // The same steps on two documents, one through each path.
  IXMLDOMDocument2Ptr byInterface = Loaded(u"<Form xmlns:p=\"urn:p\" A=\"1\" B=\"2\"/>");
  IXMLDOMDocument2Ptr byText = Loaded(u"<Form xmlns:p=\"urn:p\" A=\"1\" B=\"2\"/>");
  IXMLDOMElementPtr e1 = byInterface->GetdocumentElement(), e2 = byText->GetdocumentElement();
  IXMLDOMAttributePtr held = e2->getAttributeNode("A");
  const std::pair<const char*, const char*> steps[] = {
      {"C", "3"}, {"A", "again"}, {"p:D", "prefixed"}, {"q:E", "unbound"}, {"xmlns:p", "urn:other"},
      {"xmlns:r", "urn:r"}, {"F", "&<>\"\n\r\t"}, {"G", ""}, {"C", "\xE8\xA1\x8C"}, {"H", "x"}};
  for (const auto& [name, value] : steps) {
    e1->setAttribute(name, _variant_t(platform::Utf8ToUtf16(value).c_str()));
    EXPECT_EQ(SetAttributeText(e2, name, value), S_OK) << name;
  }
  EXPECT_EQ(Utf8(byText->Getxml()), Utf8(byInterface->Getxml()));
  EXPECT_EQ(Utf8(_bstr_t(held->Getvalue())), "again");
  // No name: refused, as the interface refuses it, with nothing changed.
  const std::string before = Utf8(byText->Getxml());
  _variant_t x(u"x");
  EXPECT_EQ(SetAttributeText(e2, "", "x"), e1->setAttribute(static_cast<BSTR>(nullptr), static_cast<VARIANT>(x)));
  EXPECT_EQ(Utf8(byText->Getxml()), before);
}

TEST_F(XmlTextTest, LoadsAsLoadXmlDoes) {
  const char16_t* texts[] = {kAwkward,
                             u"\uFEFF<a>byte order mark</a>",
                             u"<a><b></a>",
                             u"<a x=\"1\" x=\"2\"/>",
                             u"",
                             u"<?xml version=\"1.0\"?><a>\r\n  <b> </b>\r\n</a>",
                             u"<a>\u884C</a><b/>"};
  for (const char16_t* text : texts) {
    IXMLDOMDocument2Ptr d1 = NewDocument(), d2 = NewDocument();
    const VARIANT_BOOL ok1 = d1->loadXML(_bstr_t(reinterpret_cast<const WCHAR*>(text)));
    VARIANT_BOOL ok2 = VARIANT_FALSE;
    const HRESULT hr = LoadXmlText(d2, platform::Utf16ToUtf8(text), &ok2);
    EXPECT_EQ(hr, ok1 == VARIANT_TRUE ? S_OK : S_FALSE);
    EXPECT_EQ(Outcome(d2, ok2), Outcome(d1, ok1));
  }
}

// Code-page text: what a _bstr_t of it loads and a CString of the xml property holds, for
// text that is valid and text that is not (lead bytes without their trail, trail bytes that
// are ASCII, four-byte sequences cut short).
TEST_F(XmlTextTest, CodePageTextConvertsAsBstrAndCStringDo) {
  const std::string bytes[] = {
      "\xD0\xD0\xC7\xE9",       // two characters
      "\x81\x30\x81\x30",       // four bytes
      "\x95\x32\x82\x36",       // beyond the BMP
      "\x81\x41\x81\x7E",       // ASCII trail bytes
      "\x81",                   // a lead byte alone at the end
      "\x81\x30\x81",           // four bytes cut short
      "\x81\x30\x41\x41",       // a digit that starts no four bytes
      "\x80\xFF\x81\xFF\x7F",   // bytes that start nothing
      "\xFE\x39\xFE\x39",       // four bytes past the last character
      "A\x81\x20" "B\xA1",      // a lead byte before a blank
  };
  std::vector<std::string> values(std::begin(bytes), std::end(bytes));
  // And random runs over the bytes that matter to the code page.
  const char alphabet[] = {'A', '0', '9', '@', '~', '\x7F', '\x80', '\x81', '\x82', '\xA1', '\xFE', '\xFF', ' '};
  std::mt19937 random(165);
  for (int i = 0; i < 300; ++i) {
    std::string s;
    for (size_t n = random() % 12; n > 0; --n) s += alphabet[random() % sizeof alphabet];
    values.push_back(s);
  }
  for (const std::string& value : values) {
    const std::string text = "<a v=\"" + value + "\">" + value + "</a>";
    IXMLDOMDocument2Ptr d1 = NewDocument(), d2 = NewDocument();
    VARIANT_BOOL ok1 = VARIANT_FALSE, ok2 = VARIANT_FALSE;
    const _bstr_t wide(text.c_str());
    d1->loadXML(static_cast<BSTR>(wide), &ok1);
    LoadXmlCodePageText(d2, text, &ok2);
    ASSERT_EQ(Outcome(d2, ok2), Outcome(d1, ok1)) << testing::PrintToString(value);
    std::string saved;
    ASSERT_EQ(GetXmlCodePageText(d2, &saved), S_OK);
    const CString expected(static_cast<LPCWSTR>(d1->Getxml()));
    ASSERT_EQ(saved, std::string(expected.GetString(), static_cast<size_t>(expected.GetLength())))
        << testing::PrintToString(value);
  }
  // The text ends at its first zero byte, as a _bstr_t of it does.
  IXMLDOMDocument2Ptr d = NewDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(LoadXmlCodePageText(d, std::string("<a/>\0<b>", 8), &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
}

TEST_F(XmlTextTest, NodesBuiltOutsideTheTreeGoWithTheirDocument) {
  // Created nodes linked under each other but never into the document: freeing the top one
  // frees the rest, which must not be visited afterwards.
  IXMLDOMDocument2Ptr d = NewDocument();
  std::vector<IXMLDOMElementPtr> chain;
  for (int i = 0; i < 64; ++i) chain.push_back(d->createElement("E"));
  for (size_t i = 1; i < chain.size(); ++i) chain[i - 1]->appendChild(chain[i]);
  for (size_t i = 0; i < chain.size(); i += 2) SetAttributeText(chain[i], "n", "v");
  std::string text;
  ASSERT_EQ(GetXmlText(chain[60], &text), S_OK);
  EXPECT_EQ(text, "<E n=\"v\"><E><E n=\"v\"><E/></E></E></E>");
  chain.clear();
  d = nullptr;
}

}  // namespace
