// The XML DOM on libxml2: documents, nodes, node lists, attribute maps, parse errors;
// selection with XPath and transforms with libxslt.
#include <libexslt/exslt.h>
#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/msxml.h"
#include "xml_internal.h"

namespace platform::ole::xml {

// ---- Holder and text ----------------------------------------------------------------------

DocHolder::~DocHolder() {
  // The roots first: freeing one frees the orphans linked below it.
  std::vector<xmlNodePtr> roots;
  // Linking an orphan into a tree does not take it out of the set, so the parent test separates
  // nodes that are still loose from those a tree will free. The whole set is read before the first
  // free, because freeing one root can free other entries and their parent fields with them.
  for (xmlNodePtr n : orphans)
    if (!n->parent) roots.push_back(n);
  // An orphan can be a detached attribute as well as an ordinary node; xmlFreeNode tells them
  // apart by type and frees an attribute through its own path.
  for (xmlNodePtr n : roots) xmlFreeNode(n);
  // The document goes last. Node names may live in its dictionary, and xmlFreeNode looks the
  // dictionary up through the node's doc pointer to decide whether a string is its own to free.
  if (doc) xmlFreeDoc(doc);
}

Holder AdoptDoc(xmlDocPtr doc) {
  try {
    // make_shared can throw when memory runs out. Until it returns nothing owns doc, so the
    // handler below frees it before passing the exception on.
    return std::make_shared<DocHolder>(doc);
  } catch (...) {
    if (doc) xmlFreeDoc(doc);
    throw;
  }
}

Holder NewHolder() {
  xmlDocPtr d = xmlNewDoc(BAD_CAST "1.0");
  // Names kept once in a dictionary, as in a parsed document, rather than one copy a node.
  if (d) d->dict = xmlDictCreate();
  // When xmlNewDoc fails the holder is still made, with a null doc, which the destructor's own
  // test allows for.
  return AdoptDoc(d);
}

std::u16string FromUtf8(const xmlChar* s) {
  // libxml2 leaves strings such as a prefix, a content or a namespace URI null when there is none;
  // here that becomes empty text, so callers can pass such fields without testing them.
  if (!s) return std::u16string();
  return Utf8ToUtf16(reinterpret_cast<const char*>(s));
}

std::string QName(xmlNodePtr n) {
  std::string name = n->name ? reinterpret_cast<const char*>(n->name) : "";
  // The type is tested before ns is read. Elements and attributes share the layout up to that
  // field, while a document or a DTD holds something else in the same place.
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
    return std::string(reinterpret_cast<const char*>(n->ns->prefix)) + ":" + name;
  return name;
}

// The walk covers n and the siblings after it, not just what is below, so callers pass a copy's
// first child and clear the top node's own field themselves. Wrap takes a non-null _private for
// the node's live wrapper, so a copy that kept one would hand out the DOM object of another node.
void ClearPrivate(xmlNodePtr n) {
  for (; n; n = n->next) {
    n->_private = nullptr;
    // Attributes hang in the properties list and are not reached through children, so they are
    // cleared here.
    if (n->type == XML_ELEMENT_NODE)
      for (xmlAttrPtr a = n->properties; a; a = a->next) a->_private = nullptr;
    // The children pointer of an entity reference leads to the entity's declaration, which belongs
    // to the DTD and not to this subtree, so the descent stops there.
    if (n->type != XML_ENTITY_REF_NODE && n->type != XML_ATTRIBUTE_NODE) ClearPrivate(n->children);
  }
}

// The view returned points either into the tree or into scratch, so it is good only until the
// attribute changes or scratch is used again. The usual attribute, with one text child, is read
// without any copy.
std::string_view AttributeText(xmlAttrPtr a, std::string* scratch) {
  xmlNodePtr c = a->children;
  // An attribute such as id="7" has a single text child and ends here. A value with a reference to
  // a declared entity in its middle is kept as text, reference, text, and takes the longer way
  // below.
  if (c && !c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE))
    return c->content ? std::string_view(reinterpret_cast<const char*>(c->content)) : std::string_view();
  // An attribute with no children has an empty value, which is not the same as the attribute being
  // absent; FindAttribute settles that.
  if (!c) return std::string_view();
  xmlChar* text = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
  scratch->assign(text ? reinterpret_cast<const char*>(text) : "");
  // xmlNodeGetContent allocates its result, so it is copied into scratch and released before the
  // view is returned.
  xmlFree(text);
  return *scratch;
}

namespace {

// Whether s begins with the NUL-terminated text t; *rest is what follows it.
bool StartsWith(std::string_view s, const xmlChar* t, std::string_view* rest) {
  // A null t counts as empty text and matches anything, leaving rest equal to s. The length is
  // checked before each character is read because a string_view has no terminator. With s "p:id"
  // and t "p", i stops at 1 and rest is ":id". On a mismatch rest is left untouched.
  const char* p = reinterpret_cast<const char*>(t);
  size_t i = 0;
  if (p)
    for (; p[i] != '\0'; ++i)
      if (i == s.size() || s[i] != p[i]) return false;
  *rest = s.substr(i);
  return true;
}

}  // namespace

// Compares without building the joined name, since attribute lookups call this often. For prefix
// "p" and qname "p:item", the first match leaves ":item", the colon is dropped, and "item" must
// then equal the local name exactly.
bool QNameIs(xmlNodePtr n, std::string_view qname) {
  std::string_view rest;
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix) {
    // A prefixed node needs the colon right after its prefix: "p" alone leaves nothing, and
    // "pq:item" leaves "q:item", so both are refused.
    if (!StartsWith(qname, n->ns->prefix, &rest) || rest.empty() || rest.front() != ':') return false;
    qname = rest.substr(1);
  }
  // Nodes without a namespace prefix come straight here, and their stored name may itself contain
  // a colon, as createElement and createAttribute store the name whole. Requiring an empty rest
  // keeps "items" from matching "item".
  return StartsWith(qname, n->name, &rest) && rest.empty();
}

namespace {

// Copies what xmlNodeGetContent allocates and frees it, so callers get a plain string; a null
// result reads as empty.
std::string Content(xmlNodePtr n) {
  xmlChar* c = xmlNodeGetContent(n);
  std::string s = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return s;
}

bool IsAscii(std::string_view s) {
  // The cast matters where char is signed: a byte such as 0xE4 would otherwise be negative and
  // pass for ASCII. Empty text counts as ASCII.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The view borrows the node's own string, so it must not outlive a change to that node.
std::string_view View(const xmlChar* s) { return s ? std::string_view(reinterpret_cast<const char*>(s)) : ""; }

// Widens one byte to one character, which is right only below 0x80. With a signed char, the byte
// 0xE9 would turn into 0xFFE9 in a UTF-16 string, so callers check with IsAscii first or pass
// literal markup.
template <class Char>
void AppendAscii(std::basic_string<Char>& out, std::string_view ascii) {
  out.append(ascii.begin(), ascii.end());
}

// MSXML's escaping: markup characters always, and in attribute values the quote and the
// line-breaking characters.
template <class Char, class In>
void Escape(std::basic_string<Char>& out, std::basic_string_view<In> s, bool attribute) {
  // run marks the start of the stretch not yet written. For the three characters a, less-than, b,
  // the loop reaches index 1, copies "a", appends the entity and sets run to 2; the append after
  // the loop adds "b". Text with nothing to escape is copied in one piece.
  size_t run = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char* entity = nullptr;
    // The same loop serves UTF-8 bytes and UTF-16 units. The characters looked for are ASCII, and
    // neither encoding uses those values inside a longer character, so no character is cut in two.
    switch (s[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = attribute ? "&quot;" : nullptr; break;
      // An XML parser turns a raw line break or tab in an attribute value into a space. Written as
      // character references they survive being read back; in element text they need no such care.
      case '\n': entity = attribute ? "&#10;" : nullptr; break;
      case '\r': entity = attribute ? "&#13;" : nullptr; break;
      case '\t': entity = attribute ? "&#9;" : nullptr; break;
      default: break;
    }
    if (!entity) continue;
    out.append(s.begin() + run, s.begin() + i);
    AppendAscii(out, entity);
    run = i + 1;
  }
  // Writes the tail after the last entity, or the whole text when none was needed.
  out.append(s.begin() + run, s.end());
}

// The writer's output in UTF-16: each piece of the tree's UTF-8 converted on its own.
struct Utf16Out {
  std::u16string& out;
  // For markup and for text already known to be ASCII: nothing is checked or converted here.
  void Ascii(std::string_view s) { AppendAscii(out, s); }
  void Text(std::string_view utf8) {
    // Most markup is ASCII, so the converter is skipped for it; widening gives the same result.
    if (IsAscii(utf8)) AppendAscii(out, utf8);
    else out += Utf8ToUtf16(utf8);
  }
  void Escaped(std::string_view utf8, bool attribute) {
    if (IsAscii(utf8)) {
      Escape(out, utf8, attribute);
    } else {
      // Conversion comes before escaping, so the entities are inserted into text already in its
      // final form.
      std::u16string wide = Utf8ToUtf16(utf8);
      Escape(out, std::u16string_view(wide), attribute);
    }
  }
};

// The same text in UTF-8, as the UTF-16 output converts: pieces that are not ASCII go
// through UTF-16, so whatever that conversion replaces is replaced here too.
struct Utf8Out {
  // Mirrors Utf16Out member by member, since the writer is a template over either. Any change in
  // what one of them does to text has to be made in the other too, or the two serialisers stop
  // agreeing.
  std::string& out;
  void Ascii(std::string_view s) { out += s; }
  void Text(std::string_view utf8) {
    if (IsAscii(utf8)) out += utf8;
    else out += Utf16ToUtf8(Utf8ToUtf16(utf8));
  }
  void Escaped(std::string_view utf8, bool attribute) {
    if (IsAscii(utf8)) {
      Escape(out, utf8, attribute);
    } else {
      // A round trip through UTF-16 costs two conversions, so it is kept for pieces that need it;
      // valid UTF-8 comes back unchanged.
      std::string same = Utf16ToUtf8(Utf8ToUtf16(utf8));
      Escape(out, std::string_view(same), attribute);
    }
  }
};

// An element's or attribute's qualified name, one piece.
template <class Out>
void WriteName(Out& out, xmlNodePtr n) {
  // Called for elements and attributes only, the two types that have a namespace field, so the
  // type is not tested again.
  if (n->ns && n->ns->prefix) {
    std::string_view prefix = View(n->ns->prefix), local = View(n->name);
    // The parts are written one by one only when both are ASCII. Otherwise the joined name goes
    // through the converter as a single piece, as QName gives it to other callers.
    if (!IsAscii(prefix) || !IsAscii(local)) {
      out.Text(QName(n));
      return;
    }
    out.Ascii(prefix);
    out.Ascii(":");
    out.Ascii(local);
    return;
  }
  out.Text(View(n->name));
}

// scratch is needed only when the value has to be put together from several children; its contents
// are written out before the next attribute can overwrite them.
template <class Out>
void WriteAttribute(Out& out, xmlAttrPtr a, std::string* scratch) {
  WriteName(out, reinterpret_cast<xmlNodePtr>(a));
  out.Ascii("=\"");
  out.Escaped(AttributeText(a, scratch), true);
  out.Ascii("\"");
}

// One recursive walk serves both outputs. The call depth follows the nesting of the tree, and one
// scratch string is passed down throughout so that attribute values do not each need a string of
// their own. The tree is only read.
template <class Out>
void Write(Out& out, xmlNodePtr n, std::string* scratch) {
  switch (n->type) {
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
      for (xmlNodePtr c = n->children; c; c = c->next) {
        Write(out, c, scratch);
        out.Ascii("\r\n");
      }
      break;
    case XML_DOCUMENT_FRAG_NODE:
      // A fragment is only a container: its children are written one after another, with no line
      // break between them and no markup for the fragment itself.
      for (xmlNodePtr c = n->children; c; c = c->next) Write(out, c, scratch);
      break;
    case XML_ELEMENT_NODE: {
      out.Ascii("<");
      WriteName(out, n);
      // libxml2 keeps namespace declarations in nsDef, apart from the attributes, so they need a
      // loop of their own. They come out before the attributes, whatever order the source text
      // had.
      for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
        if (ns->prefix) {
          out.Ascii(" xmlns:");
          out.Text(View(ns->prefix));
        } else {
          out.Ascii(" xmlns");
        }
        out.Ascii("=\"");
        out.Escaped(View(ns->href), true);
        out.Ascii("\"");
      }
      for (xmlAttrPtr a = n->properties; a; a = a->next) {
        out.Ascii(" ");
        WriteAttribute(out, a, scratch);
      }
      // Only an element with no child node at all gets the short form. One holding an empty text
      // node still has a child and is written with a start tag and an end tag.
      if (!n->children) {
        out.Ascii("/>");
        break;
      }
      out.Ascii(">");
      for (xmlNodePtr c = n->children; c; c = c->next) Write(out, c, scratch);
      out.Ascii("</");
      WriteName(out, n);
      out.Ascii(">");
      break;
    }
    case XML_ATTRIBUTE_NODE: WriteAttribute(out, reinterpret_cast<xmlAttrPtr>(n), scratch); break;
    case XML_TEXT_NODE: out.Escaped(View(n->content), false); break;
    case XML_CDATA_SECTION_NODE:
      out.Ascii("<![CDATA[");
      // Character data in a CDATA section stands for itself, so it is converted but not escaped.
      out.Text(View(n->content));
      out.Ascii("]]>");
      break;
    case XML_COMMENT_NODE:
      out.Ascii("<!--");
      out.Text(View(n->content));
      out.Ascii("-->");
      break;
    case XML_PI_NODE:
      out.Ascii("<?");
      out.Text(View(n->name));
      // The space is written only when data follows the target. The "xml" instruction that
      // ParseInto adds passes through here too, which is how a document's declaration gets back
      // into its text.
      if (n->content && *n->content) {
        out.Ascii(" ");
        out.Text(View(n->content));
      }
      out.Ascii("?>");
      break;
    // The reference is written by name and not expanded, so a document keeps its entities when it
    // is saved.
    case XML_ENTITY_REF_NODE:
      out.Ascii("&");
      out.Text(View(n->name));
      out.Ascii(";");
      break;
    case XML_DTD_NODE: {
      // A document type is left to libxml2's own dump, collected in a buffer and then passed on as
      // one piece of text.
      xmlBufferPtr b = xmlBufferCreate();
      xmlNodeDump(b, n->doc, n, 0, 0);
      out.Text(View(xmlBufferContent(b)));
      xmlBufferFree(b);
      break;
    }
    // Types without a case, such as the declarations inside a DTD, write nothing.
    default: break;
  }
}

}  // namespace

std::u16string Serialize(xmlNodePtr n) {
  std::u16string text;
  std::string scratch;
  Utf16Out out{text};
  // A null node gives empty text.
  if (n) Write(out, n, &scratch);
  return text;
}

std::string SerializeUtf8(xmlNodePtr n) {
  std::string text;
  std::string scratch;
  Utf8Out out{text};
  if (n) Write(out, n, &scratch);
  return text;
}

}  // namespace platform::ole::xml

// ---- DOM objects ------------------------------------------------------------------------------

namespace platform::ole::xml {
namespace {

class XmlDocument;

// {5C1A7E30-2F4B-4D6A-8E91-0B3C5D7F9A12}: how the library finds its own objects behind an
// interface pointer.
constexpr IID IID_INodeAccess = {0x5C1A7E30, 0x2F4B, 0x4D6A, {0x8E, 0x91, 0x0B, 0x3C, 0x5D, 0x7F, 0x9A, 0x12}};
// A private interface that just XmlDocument and XmlNode answer to. QueryInterface for it both
// proves that an object belongs to this library and gives access to the node behind it. AccessNode
// and AccessOwner return plain pointers without a reference; AccessHolder shares ownership of the
// tree.
interface INodeAccess : public IUnknown {
  virtual xmlNodePtr AccessNode() = 0;
  virtual Holder AccessHolder() = 0;
  virtual XmlDocument* AccessOwner() = 0;
};

// What an operation needs to know about the node it works on. The holder keeps the tree's memory
// alive, but owner is a plain pointer: an object that stores a Ctx beyond one call must AddRef the
// owner itself, as XmlNodeList and XmlAttributeMap do.
struct Ctx {
  XmlDocument* owner;
  Holder holder;
  xmlNodePtr node;
};

// A code of 0 stands for no error, and a default-made value describes a load that went well.
struct ParseErrorInfo {
  LONG code = 0;
  std::u16string url, reason, srcText;
  LONG line = 0, linepos = 0, filepos = 0;
};

HRESULT Wrap(const Ctx& c, xmlNodePtr n, REFIID riid, void** out);
// Shared ending for methods that return a node: a missing output pointer is an error, while a
// missing node is S_FALSE with the output set to null, so callers can pass a lookup's result
// straight in.
HRESULT WrapNode(const Ctx& c, xmlNodePtr n, IXMLDOMNode** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!n) return S_FALSE;
  return Wrap(c, n, IID_IXMLDOMNode, reinterpret_cast<void**>(out));
}

// Fills c from any interface pointer to an object of this library; null and foreign objects give
// false. The reference taken here is dropped before returning, so c's owner stays good only while
// the caller holds u. The holder in c does keep the node's memory.
bool Access(IUnknown* u, Ctx* c) {
  if (!u) return false;
  INodeAccess* a = nullptr;
  if (FAILED(u->QueryInterface(IID_INodeAccess, reinterpret_cast<void**>(&a))) || !a) return false;
  c->node = a->AccessNode();
  c->holder = a->AccessHolder();
  c->owner = a->AccessOwner();
  a->Release();
  // A document whose libxml2 document could not be made has a null node and is refused here, so
  // operations that rely on Access need not test for it.
  return c->node != nullptr;
}

// Records the message for the thread and hands hr back, so that a failing method can set its error
// text and return in one statement.
HRESULT Error(const char16_t* text, HRESULT hr = E_FAIL) {
  SetThreadError(u"msxml3.dll", text);
  return hr;
}

// Null and empty text count as white. The four characters are the ones XML itself treats as white
// space; a no-break space is not among them.
bool IsWhite(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// Cuts the same four characters from both ends and leaves those inside alone: blank, "a b", line
// break becomes "a b". Text made of nothing else meets in the middle and comes out empty.
std::u16string Trim(std::u16string s) {
  auto white = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  size_t b = 0, e = s.size();
  while (b < e && white(s[b])) ++b;
  while (e > b && white(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Gathers character data in document order. An element holding "x", a child element with "y", a
// comment and then "w" gives "xyw": comments and processing instructions add nothing.
void CollectText(xmlNodePtr n, std::string& out) {
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
      if (c->content) out += reinterpret_cast<const char*>(c->content);
    } else if (c->type == XML_ELEMENT_NODE || c->type == XML_ENTITY_REF_NODE) {
      CollectText(c, out);
    }
  }
}

// Attributes are left out although libxml2 stores their value as children; the DOM methods here
// show them as having none.
bool CanHaveChildren(xmlNodePtr n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE;
}

// Takes a node out of its tree without freeing it, since a DOM object may still point at it; from
// here on the holder frees it. h has to be the holder of the node's own document. Adding a node
// that is already in the set changes nothing.
void Unlink(const Holder& h, xmlNodePtr n) {
  xmlUnlinkNode(n);
  h->Orphan(n);
}

// Links n into parent before ref (at the end when ref is NULL), never merging text nodes.
void LinkBefore(xmlNodePtr parent, xmlNodePtr n, xmlNodePtr ref) {
  // The links are set by hand because libxml2's own insert functions join neighbouring text nodes
  // and free one of them, perhaps one that a DOM object points at. n must belong to the parent's
  // document and must not be ref itself. Unlinking first closes the gap at the old place and does
  // nothing to a loose node.
  xmlUnlinkNode(n);
  n->parent = parent;
  // Only n itself gets the doc pointer, not what is below it. Callers therefore copy a node from
  // another document with xmlDocCopyNode before linking it.
  n->doc = parent->doc;
  if (!ref) {
    n->prev = parent->last;
    n->next = nullptr;
    if (parent->last) parent->last->next = n;
    else parent->children = n;
    parent->last = n;
  } else {
    n->next = ref;
    // ref's old predecessor is read before ref's own link changes. With children A and C and B
    // going in before C, B takes A as prev, A's next becomes B, and C's prev is set last.
    n->prev = ref->prev;
    if (ref->prev) ref->prev->next = n;
    else parent->children = n;
    ref->prev = n;
  }
}

// Appends to the end of the attribute list and does not look for another attribute of the same
// name, so setAttributeNode takes the old one out first.
void LinkAttribute(xmlNodePtr element, xmlAttrPtr a) {
  xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(a));
  a->parent = element;
  a->doc = element->doc;
  a->next = nullptr;
  a->prev = nullptr;
  if (!element->properties) {
    element->properties = a;
    return;
  }
  xmlAttrPtr last = element->properties;
  while (last->next) last = last->next;
  last->next = a;
  a->prev = last;
}

// A null or non-element node gives null, so callers need not check the type. The match is on the
// qualified name as written, not on the namespace URI. Namespace declarations are not in this
// list; FindNsDef looks for those.
xmlAttrPtr FindAttribute(xmlNodePtr e, std::string_view qname) {
  if (!e || e->type != XML_ELEMENT_NODE) return nullptr;
  // Most names differ in their first character: that test comes before the whole one.
  const char first = qname.empty() ? '\0' : qname.front();
  for (xmlAttrPtr a = e->properties; a; a = a->next) {
    const xmlChar* prefix = a->ns ? a->ns->prefix : nullptr;
    // lead is the first character the qualified name would have: the prefix's when there is one, a
    // colon for an empty prefix, else the name's. For the attribute p:id it is 'p', so a search
    // for "id" moves on without a full comparison.
    const char lead = prefix ? (*prefix ? static_cast<char>(*prefix) : ':') : a->name ? static_cast<char>(*a->name) : '\0';
    if (lead == first && QNameIs(reinterpret_cast<xmlNodePtr>(a), qname)) return a;
  }
  return nullptr;
}

// "xmlns" by itself and names beginning with "xmlns:" are declarations; a name such as "xmlnsx" is
// an ordinary attribute.
bool IsNsDefName(std::string_view qname) { return qname == "xmlns" || qname.compare(0, 6, "xmlns:") == 0; }

// Looks at the declarations made on e itself and not at those it inherits from its ancestors.
xmlNsPtr FindNsDef(xmlNodePtr e, std::string_view qname) {
  if (!IsNsDefName(qname)) return nullptr;
  // "xmlns:p" gives the prefix "p" and "xmlns" gives the empty one, which matches the default
  // declaration because libxml2 stores that with a null prefix.
  std::string prefix(qname.size() > 6 ? qname.substr(6) : "");
  for (xmlNsPtr ns = e->nsDef; ns; ns = ns->next) {
    std::string p = ns->prefix ? reinterpret_cast<const char*>(ns->prefix) : "";
    if (p == prefix) return ns;
  }
  return nullptr;
}

// Any variant that converts to a string will do, so numbers can be passed as attribute values.
// False means there was no value or no conversion, and out is then unchanged.
bool ToText(const VARIANT* v, std::u16string* out) {
  v = Deref(v);
  if (!v) return false;
  if (v->vt == VT_BSTR) {
    out->assign(BstrView(v->bstrVal));
    return true;
  }
  VARIANT t;
  VariantInit(&t);
  if (FAILED(VariantChangeType(&t, v, 0, VT_BSTR))) return false;
  // Copied before VariantClear frees the converted string.
  out->assign(BstrView(t.bstrVal));
  VariantClear(&t);
  return true;
}

// The search starts at node itself, so Insert refuses to put a node into itself as well as into
// its own descendants.
bool ContainsAncestor(xmlNodePtr node, xmlNodePtr candidate) {
  for (xmlNodePtr p = node; p; p = p->parent)
    if (p == candidate) return true;
  return false;
}

const char16_t* TypeString(xmlElementType t) {
  switch (t) {
    case XML_ELEMENT_NODE: return u"element";
    case XML_ATTRIBUTE_NODE: return u"attribute";
    case XML_TEXT_NODE: return u"text";
    case XML_CDATA_SECTION_NODE: return u"cdatasection";
    case XML_ENTITY_REF_NODE: return u"entityreference";
    case XML_ENTITY_NODE: return u"entity";
    case XML_PI_NODE: return u"processinginstruction";
    case XML_COMMENT_NODE: return u"comment";
    case XML_DOCUMENT_NODE: return u"document";
    case XML_DTD_NODE: case XML_DOCUMENT_TYPE_NODE: return u"documenttype";
    case XML_DOCUMENT_FRAG_NODE: return u"documentfragment";
    case XML_NOTATION_NODE: return u"notation";
    // A type without a name gives empty text rather than an error.
    default: return u"";
  }
}

// libxml2 has node types beyond the DOM's numbering, so an HTML document counts as a document and
// the internal subset as a document type. Types the DOM does not know become NODE_INVALID.
DOMNodeType DomType(xmlElementType t) {
  switch (t) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_ENTITY_NODE: return NODE_ENTITY;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: case XML_HTML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE: case XML_DOCUMENT_TYPE_NODE: return NODE_DOCUMENT_TYPE;
    case XML_DOCUMENT_FRAG_NODE: return NODE_DOCUMENT_FRAGMENT;
    case XML_NOTATION_NODE: return NODE_NOTATION;
    default: return NODE_INVALID;
  }
}

// Plain IDispatch for the DOM objects: they are driven through their interfaces.
#define XML_DISPATCH_STUBS                                                                       \
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {                                              \
    if (!n) return E_INVALIDARG;                                                                 \
    *n = 0;                                                                                      \
    return S_OK;                                                                                 \
  }                                                                                              \
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** p) override {                                 \
    if (p) *p = nullptr;                                                                         \
    return DISP_E_BADINDEX;                                                                      \
  }                                                                                              \
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT n, LCID, DISPID* ids) override {            \
    for (UINT i = 0; ids && i < n; ++i) ids[i] = DISPID_UNKNOWN;                                 \
    return DISP_E_UNKNOWNNAME;                                                                   \
  }                                                                                              \
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { \
    return DISP_E_MEMBERNOTFOUND;                                                                \
  }

// ---- Parse errors ---------------------------------------------------------------------------

class XmlParseError final : public IXMLDOMParseError, public RefCounted {
 public:
  // Keeps a copy of the error, so an object the caller holds goes on describing the same load
  // after the document is loaded again.
  explicit XmlParseError(const ParseErrorInfo& info) : info_(info) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMParseError) {
      *ppv = static_cast<IXMLDOMParseError*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  XML_DISPATCH_STUBS
  STDMETHODIMP get_errorCode(LONG* v) override { return Value(info_.code, v); }
  STDMETHODIMP get_url(BSTR* s) override { return Text(info_.url, s); }
  STDMETHODIMP get_reason(BSTR* s) override { return Text(info_.reason, s); }
  STDMETHODIMP get_srcText(BSTR* s) override { return Text(info_.srcText, s); }
  STDMETHODIMP get_line(LONG* v) override { return Value(info_.line, v); }
  STDMETHODIMP get_linepos(LONG* v) override { return Value(info_.linepos, v); }
  STDMETHODIMP get_filepos(LONG* v) override { return Value(info_.filepos, v); }

 private:
  // Zero is reported with S_FALSE, so for get_errorCode the result alone tells whether there was
  // an error.
  static HRESULT Value(LONG x, LONG* v) {
    if (!v) return E_INVALIDARG;
    *v = x;
    return x ? S_OK : S_FALSE;
  }
  // Empty text comes back as a null BSTR with S_FALSE, unlike OutText, which makes a string and
  // returns S_OK.
  static HRESULT Text(const std::u16string& x, BSTR* s) {
    if (!s) return E_INVALIDARG;
    *s = x.empty() ? nullptr : MakeBstr(x);
    return x.empty() ? S_FALSE : S_OK;
  }
  ParseErrorInfo info_;
};

// ---- Node lists and attribute maps -------------------------------------------------------------

class XmlNodeList final : public IXMLDOMNodeList, public RefCounted {
 public:
  // Live over parent's children when parent is set, else the snapshot.
  XmlNodeList(const Ctx& c, xmlNodePtr parent, std::vector<xmlNodePtr> snapshot);
  ~XmlNodeList() override;
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNodeList) {
      *ppv = static_cast<IXMLDOMNodeList*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  XML_DISPATCH_STUBS
  STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    // A negative index or one past the end gives S_FALSE with a null item and is not an error.
    xmlNodePtr n = At(index);
    if (!n) return S_FALSE;
    return WrapNode(ctx_, n, item);
  }
  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    *length = Count();
    return S_OK;
  }
  STDMETHODIMP nextNode(IXMLDOMNode** next) override {
    if (!next) return E_INVALIDARG;
    *next = nullptr;
    // The cursor is a position and not a node. On a live list with children A, B and C, a caller
    // that gets A and then removes it gets C next, since B has moved to position 0 while the
    // cursor is at 1.
    xmlNodePtr n = At(cursor_);
    if (!n) return S_FALSE;
    // Moves on only when there was a node, so calls at the end keep returning S_FALSE and a node
    // appended later is still found.
    ++cursor_;
    return WrapNode(ctx_, n, next);
  }
  STDMETHODIMP reset() override {
    cursor_ = 0;
    return S_OK;
  }
  STDMETHODIMP get__newEnum(IUnknown** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }

 private:
  // A list over an attribute is empty by rule, though libxml2 holds the attribute's value as child
  // text. A live list counts its children anew each time, since they may have changed.
  LONG Count() const {
    if (!parent_) return static_cast<LONG>(snapshot_.size());
    if (parent_->type == XML_ATTRIBUTE_NODE) return 0;
    LONG n = 0;
    for (xmlNodePtr c = parent_->children; c; c = c->next) ++n;
    return n;
  }
  // On a live list each call walks from the first child, so index 999 takes 999 steps and reading
  // a long list by index grows with the square of its length. A snapshot is indexed directly.
  xmlNodePtr At(LONG index) const {
    if (index < 0) return nullptr;
    if (!parent_) return static_cast<size_t>(index) < snapshot_.size() ? snapshot_[static_cast<size_t>(index)] : nullptr;
    if (parent_->type == XML_ATTRIBUTE_NODE) return nullptr;
    xmlNodePtr c = parent_->children;
    for (LONG i = 0; c && i < index; ++i) c = c->next;
    return c;
  }
  // The holder in here keeps the listed nodes' memory: a node removed from the tree becomes an
  // orphan, not freed memory, so a snapshot's pointers stay usable even after the document has
  // loaded something else.
  Ctx ctx_;
  // Null means the list is a snapshot; otherwise the children of this node are the list and
  // snapshot_ is not read.
  xmlNodePtr parent_;
  std::vector<xmlNodePtr> snapshot_;
  LONG cursor_ = 0;
};

class XmlAttributeMap final : public IXMLDOMNamedNodeMap, public RefCounted {
 public:
  // Made for elements only, which Ops::Attributes checks, so the methods read the node's attribute
  // list without testing its type.
  explicit XmlAttributeMap(const Ctx& c);
  ~XmlAttributeMap() override;
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNamedNodeMap) {
      *ppv = static_cast<IXMLDOMNamedNodeMap*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  XML_DISPATCH_STUBS
  STDMETHODIMP getNamedItem(BSTR name, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    // A null name lookup turns into S_FALSE and a null item inside WrapNode.
    return WrapNode(ctx_, reinterpret_cast<xmlNodePtr>(FindAttribute(ctx_.node, ToUtf8(name))), item);
  }
  STDMETHODIMP setNamedItem(IXMLDOMNode* newItem, IXMLDOMNode** out) override;
  STDMETHODIMP removeNamedItem(BSTR name, IXMLDOMNode** out) override {
    if (out) *out = nullptr;
    xmlAttrPtr a = FindAttribute(ctx_.node, ToUtf8(name));
    if (!a) return S_FALSE;
    // The attribute becomes an orphan of the same holder, so it can still be wrapped and returned
    // after it has left the element.
    Unlink(ctx_.holder, reinterpret_cast<xmlNodePtr>(a));
    return out ? WrapNode(ctx_, reinterpret_cast<xmlNodePtr>(a), out) : S_OK;
  }
  STDMETHODIMP get_item(LONG index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    xmlAttrPtr a = At(index);
    return a ? WrapNode(ctx_, reinterpret_cast<xmlNodePtr>(a), item) : S_FALSE;
  }
  STDMETHODIMP get_length(LONG* length) override {
    if (!length) return E_INVALIDARG;
    LONG n = 0;
    for (xmlAttrPtr a = ctx_.node->properties; a; a = a->next) ++n;
    *length = n;
    return S_OK;
  }
  STDMETHODIMP getQualifiedItem(BSTR baseName, BSTR uri, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    std::string local = ToUtf8(baseName), ns = ToUtf8(uri);
    for (xmlAttrPtr a = ctx_.node->properties; a; a = a->next) {
      // An attribute in no namespace is compared as having an empty URI, so an empty uri argument
      // finds just those. The prefix plays no part here, unlike in getNamedItem.
      std::string href = a->ns && a->ns->href ? reinterpret_cast<const char*>(a->ns->href) : "";
      if (local == reinterpret_cast<const char*>(a->name) && href == ns)
        return WrapNode(ctx_, reinterpret_cast<xmlNodePtr>(a), item);
    }
    *item = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP removeQualifiedItem(BSTR baseName, BSTR uri, IXMLDOMNode** out) override {
    IXMLDOMNode* found = nullptr;
    HRESULT hr = getQualifiedItem(baseName, uri, &found);
    // Not found is S_FALSE and is passed on as it is, with the output cleared; the code after this
    // point can rely on found being set.
    if (hr != S_OK) {
      if (out) *out = nullptr;
      return hr;
    }
    // found carries the reference that getQualifiedItem took. It is handed to the caller when
    // there is an output pointer and released otherwise.
    Ctx c;
    Access(found, &c);
    Unlink(ctx_.holder, c.node);
    if (out) *out = found;
    else found->Release();
    return S_OK;
  }
  STDMETHODIMP nextNode(IXMLDOMNode** next) override {
    if (!next) return E_INVALIDARG;
    *next = nullptr;
    xmlAttrPtr a = At(cursor_);
    if (!a) return S_FALSE;
    ++cursor_;
    return WrapNode(ctx_, reinterpret_cast<xmlNodePtr>(a), next);
  }
  STDMETHODIMP reset() override {
    cursor_ = 0;
    return S_OK;
  }
  STDMETHODIMP get__newEnum(IUnknown** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }

 private:
  // Walks the attribute list from its head on each call, so positions shift when an attribute is
  // removed, as with the live node list.
  xmlAttrPtr At(LONG index) const {
    if (index < 0) return nullptr;
    xmlAttrPtr a = ctx_.node->properties;
    for (LONG i = 0; a && i < index; ++i) a = a->next;
    return a;
  }
  Ctx ctx_;
  LONG cursor_ = 0;
};

// ---- Operations shared by nodes and documents ---------------------------------------------------

struct Ops {
  // Each operation takes the Ctx of its node, so one body serves documents and nodes alike.
  // XML_NODE_METHODS forwards to them, and the two classes differ only in what their C() fills in.
  static HRESULT NodeName(const Ctx& c, BSTR* out);
  static HRESULT NodeValue(const Ctx& c, VARIANT* out);
  static HRESULT PutNodeValue(const Ctx& c, VARIANT v);
  static HRESULT Relative(const Ctx& c, xmlNodePtr n, IXMLDOMNode** out);
  static HRESULT ChildNodes(const Ctx& c, IXMLDOMNodeList** out);
  static HRESULT Attributes(const Ctx& c, IXMLDOMNamedNodeMap** out);
  // The common core of appendChild, insertBefore and replaceChild. A null ref means at the end;
  // otherwise ref has to be a child of the node in c, which the callers establish.
  static HRESULT Insert(const Ctx& c, IXMLDOMNode* newChild, xmlNodePtr ref, IXMLDOMNode** out);
  static HRESULT InsertBefore(const Ctx& c, IXMLDOMNode* newChild, VARIANT ref, IXMLDOMNode** out);
  static HRESULT ReplaceChild(const Ctx& c, IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** out);
  static HRESULT RemoveChild(const Ctx& c, IXMLDOMNode* child, IXMLDOMNode** out);
  static HRESULT OwnerDocument(const Ctx& c, IXMLDOMDocument** out);
  static HRESULT CloneNode(const Ctx& c, VARIANT_BOOL deep, IXMLDOMNode** out);
  static HRESULT Text(const Ctx& c, BSTR* out);
  static HRESULT PutText(const Ctx& c, BSTR text);
  static HRESULT Xml(const Ctx& c, BSTR* out);
  static HRESULT TransformNode(const Ctx& c, IXMLDOMNode* stylesheet, BSTR* out);
  static HRESULT TransformNodeToObject(const Ctx& c, IXMLDOMNode* stylesheet, VARIANT output);
  static HRESULT Select(const Ctx& c, BSTR query, std::vector<xmlNodePtr>* found);
  static HRESULT SelectNodes(const Ctx& c, BSTR query, IXMLDOMNodeList** out);
  static HRESULT SelectSingleNode(const Ctx& c, BSTR query, IXMLDOMNode** out);
  static HRESULT NamespaceURI(const Ctx& c, BSTR* out);
  static HRESULT Prefix(const Ctx& c, BSTR* out);
  static HRESULT BaseName(const Ctx& c, BSTR* out);
  static HRESULT ElementsByTagName(const Ctx& c, BSTR name, IXMLDOMNodeList** out);
};

// Empty text is a result like any other here and returns S_OK.
HRESULT OutText(std::u16string_view s, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = MakeBstr(s);
  return S_OK;
}

// The IXMLDOMNode methods for both classes. C() is called afresh in each, so a document whose tree
// was replaced works on the new one at once. Attributes report no children and no siblings here:
// libxml2 stores their value as child text and chains them through next and prev, neither of which
// the DOM is meant to show. An element's typed value is its text, while other nodes use their node
// value.
#define XML_NODE_METHODS                                                                                         \
  STDMETHODIMP get_nodeName(BSTR* p) override { return Ops::NodeName(C(), p); }                                  \
  STDMETHODIMP get_nodeValue(VARIANT* p) override { return Ops::NodeValue(C(), p); }                             \
  STDMETHODIMP put_nodeValue(VARIANT v) override { return Ops::PutNodeValue(C(), v); }                           \
  STDMETHODIMP get_nodeType(DOMNodeType* p) override {                                                           \
    if (!p) return E_INVALIDARG;                                                                                 \
    *p = DomType(C().node->type);                                                                                \
    return S_OK;                                                                                                 \
  }                                                                                                              \
  STDMETHODIMP get_parentNode(IXMLDOMNode** p) override { return Ops::Relative(C(), C().node->parent, p); }      \
  STDMETHODIMP get_childNodes(IXMLDOMNodeList** p) override { return Ops::ChildNodes(C(), p); }                  \
  STDMETHODIMP get_firstChild(IXMLDOMNode** p) override {                                                        \
    xmlNodePtr n = C().node;                                                                                     \
    return Ops::Relative(C(), n->type == XML_ATTRIBUTE_NODE ? nullptr : n->children, p);                         \
  }                                                                                                              \
  STDMETHODIMP get_lastChild(IXMLDOMNode** p) override {                                                         \
    xmlNodePtr n = C().node;                                                                                     \
    return Ops::Relative(C(), n->type == XML_ATTRIBUTE_NODE ? nullptr : n->last, p);                             \
  }                                                                                                              \
  STDMETHODIMP get_previousSibling(IXMLDOMNode** p) override {                                                   \
    xmlNodePtr n = C().node;                                                                                     \
    return Ops::Relative(C(), n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE ? nullptr : n->prev, \
                         p);                                                                                     \
  }                                                                                                              \
  STDMETHODIMP get_nextSibling(IXMLDOMNode** p) override {                                                       \
    xmlNodePtr n = C().node;                                                                                     \
    return Ops::Relative(C(), n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE ? nullptr : n->next, \
                         p);                                                                                     \
  }                                                                                                              \
  STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap** p) override { return Ops::Attributes(C(), p); }              \
  STDMETHODIMP insertBefore(IXMLDOMNode* n, VARIANT ref, IXMLDOMNode** p) override {                             \
    return Ops::InsertBefore(C(), n, ref, p);                                                                    \
  }                                                                                                              \
  STDMETHODIMP replaceChild(IXMLDOMNode* n, IXMLDOMNode* o, IXMLDOMNode** p) override {                          \
    return Ops::ReplaceChild(C(), n, o, p);                                                                      \
  }                                                                                                              \
  STDMETHODIMP removeChild(IXMLDOMNode* n, IXMLDOMNode** p) override { return Ops::RemoveChild(C(), n, p); }     \
  STDMETHODIMP appendChild(IXMLDOMNode* n, IXMLDOMNode** p) override { return Ops::Insert(C(), n, nullptr, p); } \
  STDMETHODIMP hasChildNodes(VARIANT_BOOL* p) override {                                                         \
    if (!p) return E_INVALIDARG;                                                                                 \
    xmlNodePtr n = C().node;                                                                                     \
    bool has = n->type != XML_ATTRIBUTE_NODE && n->children;                                                     \
    *p = has ? VARIANT_TRUE : VARIANT_FALSE;                                                                     \
    return has ? S_OK : S_FALSE;                                                                                 \
  }                                                                                                              \
  STDMETHODIMP get_ownerDocument(IXMLDOMDocument** p) override { return Ops::OwnerDocument(C(), p); }            \
  STDMETHODIMP cloneNode(VARIANT_BOOL deep, IXMLDOMNode** p) override { return Ops::CloneNode(C(), deep, p); }   \
  STDMETHODIMP get_nodeTypeString(BSTR* p) override { return OutText(TypeString(C().node->type), p); }           \
  STDMETHODIMP get_text(BSTR* p) override { return Ops::Text(C(), p); }                                          \
  STDMETHODIMP put_text(BSTR t) override { return Ops::PutText(C(), t); }                                        \
  STDMETHODIMP get_specified(VARIANT_BOOL* p) override {                                                         \
    if (!p) return E_INVALIDARG;                                                                                 \
    *p = VARIANT_TRUE;                                                                                           \
    return S_OK;                                                                                                 \
  }                                                                                                              \
  STDMETHODIMP get_definition(IXMLDOMNode** p) override {                                                        \
    if (!p) return E_INVALIDARG;                                                                                 \
    *p = nullptr;                                                                                                \
    return S_FALSE;                                                                                              \
  }                                                                                                              \
  STDMETHODIMP get_nodeTypedValue(VARIANT* p) override {                                                         \
    if (C().node->type == XML_ELEMENT_NODE) {                                                                    \
      if (!p) return E_INVALIDARG;                                                                               \
      VariantInit(p);                                                                                            \
      p->vt = VT_BSTR;                                                                                           \
      return Ops::Text(C(), &p->bstrVal);                                                                        \
    }                                                                                                            \
    return Ops::NodeValue(C(), p);                                                                               \
  }                                                                                                              \
  STDMETHODIMP put_nodeTypedValue(VARIANT v) override {                                                          \
    if (C().node->type == XML_ELEMENT_NODE) {                                                                    \
      std::u16string t;                                                                                          \
      if (!ToText(&v, &t)) return DISP_E_TYPEMISMATCH;                                                           \
      BSTR b = MakeBstr(t);                                                                                      \
      HRESULT hr = Ops::PutText(C(), b);                                                                         \
      SysFreeString(b);                                                                                          \
      return hr;                                                                                                 \
    }                                                                                                            \
    return Ops::PutNodeValue(C(), v);                                                                            \
  }                                                                                                              \
  STDMETHODIMP get_dataType(VARIANT* p) override {                                                               \
    if (!p) return E_INVALIDARG;                                                                                 \
    VariantInit(p);                                                                                              \
    p->vt = VT_NULL;                                                                                             \
    return S_FALSE;                                                                                              \
  }                                                                                                              \
  STDMETHODIMP put_dataType(BSTR) override { return E_NOTIMPL; }                                                 \
  STDMETHODIMP get_xml(BSTR* p) override { return Ops::Xml(C(), p); }                                            \
  STDMETHODIMP transformNode(IXMLDOMNode* s, BSTR* p) override { return Ops::TransformNode(C(), s, p); }         \
  STDMETHODIMP selectNodes(BSTR q, IXMLDOMNodeList** p) override { return Ops::SelectNodes(C(), q, p); }         \
  STDMETHODIMP selectSingleNode(BSTR q, IXMLDOMNode** p) override { return Ops::SelectSingleNode(C(), q, p); }   \
  STDMETHODIMP get_parsed(VARIANT_BOOL* p) override {                                                            \
    if (!p) return E_INVALIDARG;                                                                                 \
    *p = VARIANT_TRUE;                                                                                           \
    return S_OK;                                                                                                 \
  }                                                                                                              \
  STDMETHODIMP get_namespaceURI(BSTR* p) override { return Ops::NamespaceURI(C(), p); }                          \
  STDMETHODIMP get_prefix(BSTR* p) override { return Ops::Prefix(C(), p); }                                      \
  STDMETHODIMP get_baseName(BSTR* p) override { return Ops::BaseName(C(), p); }                                  \
  STDMETHODIMP transformNodeToObject(IXMLDOMNode* s, VARIANT o) override {                                       \
    return Ops::TransformNodeToObject(C(), s, o);                                                                \
  }

// ---- Documents ------------------------------------------------------------------------------------

class XmlDocument final : public IXMLDOMDocument2, public INodeAccess, public RefCounted {
 public:
  // A document begins with an empty tree, so creating nodes works before anything is loaded.
  explicit XmlDocument(bool xpathDefault) : holder_(NewHolder()), xpathDefault_(xpathDefault) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // The class has two bases that each derive from IUnknown. Identity requests go through
    // IXMLDOMDocument2 each time, so that comparing two IUnknown pointers to one document works.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode || riid == IID_IXMLDOMDocument ||
        riid == IID_IXMLDOMDocument2) {
      *ppv = static_cast<IXMLDOMDocument2*>(this);
    } else if (riid == IID_INodeAccess) {
      *ppv = static_cast<INodeAccess*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  XML_DISPATCH_STUBS
  XML_NODE_METHODS

  xmlNodePtr AccessNode() override { return reinterpret_cast<xmlNodePtr>(holder_->doc); }
  Holder AccessHolder() override { return holder_; }
  XmlDocument* AccessOwner() override { return this; }

  // IXMLDOMDocument
  STDMETHODIMP get_doctype(IXMLDOMDocumentType** p) override {
    if (!p) return E_INVALIDARG;
    *p = nullptr;
    // The DTD is found among the document's nodes; a document without one gives S_FALSE.
    xmlNodePtr dtd = reinterpret_cast<xmlNodePtr>(xmlGetIntSubset(holder_->doc));
    if (!dtd) return S_FALSE;
    return Wrap(C(), dtd, IID_IXMLDOMDocumentType, reinterpret_cast<void**>(p));
  }
  STDMETHODIMP get_implementation(IXMLDOMImplementation** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP get_documentElement(IXMLDOMElement** p) override {
    if (!p) return E_INVALIDARG;
    *p = nullptr;
    // The root is the first element among the top-level nodes, so comments and processing
    // instructions before it are passed over.
    xmlNodePtr root = xmlDocGetRootElement(holder_->doc);
    if (!root) return S_FALSE;
    return Wrap(C(), root, IID_IXMLDOMElement, reinterpret_cast<void**>(p));
  }
  STDMETHODIMP putref_documentElement(IXMLDOMElement* e) override;
  STDMETHODIMP createElement(BSTR tagName, IXMLDOMElement** p) override;
  STDMETHODIMP createDocumentFragment(IXMLDOMDocumentFragment** p) override {
    xmlNodePtr n = xmlNewDocFragment(holder_->doc);
    // Like the other create methods, this goes through Created, which makes the node an orphan: it
    // belongs to the document but is in no tree until it is inserted.
    return Created(n, IID_IXMLDOMDocumentFragment, p);
  }
  STDMETHODIMP createTextNode(BSTR data, IXMLDOMText** p) override {
    std::string s = ToUtf8(data);
    return Created(xmlNewDocText(holder_->doc, BAD_CAST s.c_str()), IID_IXMLDOMText, p);
  }
  STDMETHODIMP createComment(BSTR data, IXMLDOMComment** p) override {
    std::string s = ToUtf8(data);
    return Created(xmlNewDocComment(holder_->doc, BAD_CAST s.c_str()), IID_IXMLDOMComment, p);
  }
  STDMETHODIMP createCDATASection(BSTR data, IXMLDOMCDATASection** p) override {
    std::string s = ToUtf8(data);
    // The length is that of the UTF-8 text in bytes, not the number of characters in data.
    return Created(xmlNewCDataBlock(holder_->doc, BAD_CAST s.c_str(), static_cast<int>(s.size())),
                   IID_IXMLDOMCDATASection, p);
  }
  STDMETHODIMP createProcessingInstruction(BSTR target, BSTR data, IXMLDOMProcessingInstruction** p) override {
    std::string t = ToUtf8(target), d = ToUtf8(data);
    if (t.empty()) return Error(u"A processing instruction needs a target.\r\n", E_INVALIDARG);
    // Empty data is passed as null, so the instruction has no content at all.
    return Created(xmlNewDocPI(holder_->doc, BAD_CAST t.c_str(), d.empty() ? nullptr : BAD_CAST d.c_str()),
                   IID_IXMLDOMProcessingInstruction, p);
  }
  STDMETHODIMP createAttribute(BSTR name, IXMLDOMAttribute** p) override {
    std::string n = ToUtf8(name);
    if (n.empty()) return E_INVALIDARG;
    // The name is stored whole: "p:id" stays one name with a colon and is not tied to a namespace.
    // Lookups by qualified name still find it, because QNameIs compares such a name as it stands.
    xmlAttrPtr a = xmlNewDocProp(holder_->doc, BAD_CAST n.c_str(), nullptr);
    return Created(reinterpret_cast<xmlNodePtr>(a), IID_IXMLDOMAttribute, p);
  }
  STDMETHODIMP createEntityReference(BSTR name, IXMLDOMEntityReference** p) override {
    std::string n = ToUtf8(name);
    if (n.empty()) return E_INVALIDARG;
    return Created(xmlNewReference(holder_->doc, BAD_CAST n.c_str()), IID_IXMLDOMEntityReference, p);
  }
  STDMETHODIMP getElementsByTagName(BSTR tagName, IXMLDOMNodeList** p) override {
    return Ops::ElementsByTagName(C(), tagName, p);
  }
  STDMETHODIMP createNode(VARIANT type, BSTR name, BSTR uri, IXMLDOMNode** p) override;
  STDMETHODIMP nodeFromID(BSTR id, IXMLDOMNode** p) override {
    if (!p) return E_INVALIDARG;
    std::string s = ToUtf8(id);
    xmlAttrPtr a = xmlGetID(holder_->doc, BAD_CAST s.c_str());
    // The ID table holds attributes; the element wanted is the attribute's parent. An unknown id
    // gives S_FALSE through WrapNode.
    return WrapNode(C(), a ? a->parent : nullptr, p);
  }
  STDMETHODIMP load(VARIANT source, VARIANT_BOOL* ok) override;
  STDMETHODIMP get_readyState(LONG* p) override {
    if (!p) return E_INVALIDARG;
    *p = 4;  // complete: loading is synchronous
    return S_OK;
  }
  STDMETHODIMP get_parseError(IXMLDOMParseError** p) override {
    // Each call makes a new object with a copy of the current error, never null, even when the
    // last load went well.
    if (!p) return E_INVALIDARG;
    *p = new XmlParseError(error_);
    return S_OK;
  }
  STDMETHODIMP get_url(BSTR* p) override {
    // Only ParseInto sets the address, so a document filled from text or bytes reports none.
    if (!p) return E_INVALIDARG;
    *p = url_.empty() ? nullptr : MakeBstr(url_);
    return url_.empty() ? S_FALSE : S_OK;
  }
  // Kept and reported back; a load is finished by the time it returns, whatever the flag says.
  STDMETHODIMP get_async(VARIANT_BOOL* p) override { return GetFlag(async_, p); }
  STDMETHODIMP put_async(VARIANT_BOOL v) override { return PutFlag(&async_, v); }
  STDMETHODIMP abort() override { return S_OK; }
  STDMETHODIMP loadXML(BSTR xml, VARIANT_BOOL* ok) override;
  STDMETHODIMP save(VARIANT destination) override;
  STDMETHODIMP get_validateOnParse(VARIANT_BOOL* p) override { return GetFlag(validate_, p); }
  STDMETHODIMP put_validateOnParse(VARIANT_BOOL v) override { return PutFlag(&validate_, v); }
  STDMETHODIMP get_resolveExternals(VARIANT_BOOL* p) override { return GetFlag(resolveExternals_, p); }
  STDMETHODIMP put_resolveExternals(VARIANT_BOOL v) override { return PutFlag(&resolveExternals_, v); }
  STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL* p) override { return GetFlag(preserve_, p); }
  STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL v) override { return PutFlag(&preserve_, v); }
  STDMETHODIMP put_onreadystatechange(VARIANT) override { return S_OK; }
  STDMETHODIMP put_ondataavailable(VARIANT) override { return S_OK; }
  STDMETHODIMP put_ontransformnode(VARIANT) override { return S_OK; }

  // IXMLDOMDocument2
  STDMETHODIMP get_namespaces(IXMLDOMSchemaCollection** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP get_schemas(VARIANT* p) override {
    if (!p) return E_INVALIDARG;
    VariantInit(p);
    p->vt = VT_NULL;
    return S_FALSE;
  }
  STDMETHODIMP putref_schemas(VARIANT) override { return E_NOTIMPL; }
  STDMETHODIMP validate(IXMLDOMParseError** p) override {
    if (!p) return E_INVALIDARG;
    *p = new XmlParseError(ParseErrorInfo{});
    return S_OK;
  }
  STDMETHODIMP setProperty(BSTR name, VARIANT value) override;
  STDMETHODIMP getProperty(BSTR name, VARIANT* value) override;

  // Ops::Text asks this to decide whether to trim, and ParseInto uses the same flag to decide
  // whether blank text nodes stay.
  bool Preserve() const { return preserve_; }
  const std::vector<std::pair<std::string, std::string>>& SelectionNamespaces() const { return namespaces_; }
  // Replaces the content (a load, a transform into this document).
  void Replace(Holder h) { holder_ = std::move(h); }
  // Can differ from the holder of a node made before the last load, which goes on keeping its old
  // tree. Wrap compares the two before it returns the document for such a node.
  Holder CurrentHolder() const { return holder_; }
  // Parses UTF-8 (or the declared encoding when encoding is NULL) into this document.
  bool ParseInto(std::string_view bytes, const char* encoding, const std::u16string& url);
  // loadXML on UTF-8 text.
  bool LoadText(std::string_view utf8);
  // For loads that fail before there is anything to parse. The old error is wiped so that no field
  // of it shows through, and the tree is replaced by an empty one, so a failed load does not leave
  // the former content behind.
  void SetLoadError(LONG code, const std::u16string& reason, const std::u16string& url) {
    error_ = ParseErrorInfo{};
    error_.code = code;
    error_.reason = reason;
    error_.url = url;
    holder_ = NewHolder();
  }

 private:
  // Built anew on each call because holder_ is exchanged by loads; a stored copy would go on
  // pointing at the former tree.
  Ctx C() { return Ctx{this, holder_, reinterpret_cast<xmlNodePtr>(holder_->doc)}; }
  // Takes charge of n from the start. Without an output pointer nothing owns n yet, so it is freed
  // on the spot; otherwise it joins the orphans before Wrap is called, so it is not lost if Wrap
  // fails or throws. A null n means that libxml2 could not allocate it.
  template <class I>
  HRESULT Created(xmlNodePtr n, REFIID riid, I** p) {
    if (!p) {
      if (n) xmlFreeNode(n);
      return E_INVALIDARG;
    }
    *p = nullptr;
    if (!n) return E_OUTOFMEMORY;
    holder_->Orphan(n);
    return Wrap(C(), n, riid, reinterpret_cast<void**>(p));
  }
  static HRESULT GetFlag(bool f, VARIANT_BOOL* p) {
    if (!p) return E_INVALIDARG;
    *p = f ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Any value but VARIANT_FALSE counts as true, so a caller that passes 1 reads VARIANT_TRUE back.
  static HRESULT PutFlag(bool* f, VARIANT_BOOL v) {
    *f = v != VARIANT_FALSE;
    return S_OK;
  }

  // Exchanged whole by a load or a transform and not emptied in place. Nodes and lists made
  // earlier share the former holder, and its tree goes away with the last of them.
  Holder holder_;
  // Decides which selection language getProperty reports before one has been set.
  bool xpathDefault_;
  bool async_ = true;
  bool validate_ = true;
  bool resolveExternals_ = false;
  bool preserve_ = false;
  ParseErrorInfo error_;
  std::u16string url_;
  std::u16string selectionLanguage_;
  // The text as the caller gave it, returned by getProperty; namespaces_ is the same setting
  // parsed for Select. setProperty changes both together.
  std::u16string selectionNamespacesText_;
  std::vector<std::pair<std::string, std::string>> namespaces_;
  std::vector<std::pair<std::u16string, _variant_t>> otherProperties_;
};

// ---- Nodes ------------------------------------------------------------------------------------------

class XmlNode final : public IXMLDOMElement,
                      public IXMLDOMAttribute,
                      public IXMLDOMCDATASection,
                      public IXMLDOMComment,
                      public IXMLDOMProcessingInstruction,
                      public IXMLDOMDocumentFragment,
                      public IXMLDOMEntityReference,
                      public IXMLDOMDocumentType,
                      public INodeAccess,
                      public RefCounted {
 public:
  // The wrapper counts a reference on the owner and shares the holder, so neither the document
  // object nor the tree can go before it. _private then points back at the wrapper without a
  // reference, which lets Wrap find it again and gives each node at most one wrapper at a time.
  XmlNode(XmlDocument* owner, Holder holder, xmlNodePtr node) : owner_(owner), holder_(std::move(holder)), node_(node) {
    owner_->AddRef();
    node_->_private = this;
  }
  ~XmlNode() override {
    // Clearing the field keeps Wrap from returning a wrapper that is gone. The node is still there
    // at this point: holder_ is a member, so it is let go only after this body has run, even if
    // releasing the owner ends the document object.
    if (node_->_private == this) node_->_private = nullptr;
    owner_->Release();
  }
  // IXMLDOMNode is a base of the class several times over, once through each DOM interface, so a
  // cast has to name a path. Taking the same one throughout keeps the node's identity pointer
  // constant.
  IXMLDOMNode* AsNode() { return static_cast<IXMLDOMElement*>(this); }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // One class stands for node kinds of many sorts, so the libxml2 type decides which interfaces
    // the object admits to. A comment asked for IXMLDOMElement gets E_NOINTERFACE although the
    // class has that base. A text node's interfaces are reached through the CDATA base, which
    // derives from them.
    xmlElementType t = node_->type;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IXMLDOMNode) *ppv = AsNode();
    else if (riid == IID_INodeAccess) *ppv = static_cast<INodeAccess*>(this);
    else if (riid == IID_IXMLDOMElement && t == XML_ELEMENT_NODE) *ppv = static_cast<IXMLDOMElement*>(this);
    else if (riid == IID_IXMLDOMAttribute && t == XML_ATTRIBUTE_NODE) *ppv = static_cast<IXMLDOMAttribute*>(this);
    else if (riid == IID_IXMLDOMCDATASection && t == XML_CDATA_SECTION_NODE)
      *ppv = static_cast<IXMLDOMCDATASection*>(this);
    else if (riid == IID_IXMLDOMText && (t == XML_TEXT_NODE || t == XML_CDATA_SECTION_NODE))
      *ppv = static_cast<IXMLDOMText*>(static_cast<IXMLDOMCDATASection*>(this));
    else if (riid == IID_IXMLDOMCharacterData && (t == XML_TEXT_NODE || t == XML_CDATA_SECTION_NODE))
      *ppv = static_cast<IXMLDOMCharacterData*>(static_cast<IXMLDOMCDATASection*>(this));
    else if (riid == IID_IXMLDOMCharacterData && t == XML_COMMENT_NODE)
      *ppv = static_cast<IXMLDOMCharacterData*>(static_cast<IXMLDOMComment*>(this));
    else if (riid == IID_IXMLDOMComment && t == XML_COMMENT_NODE) *ppv = static_cast<IXMLDOMComment*>(this);
    else if (riid == IID_IXMLDOMProcessingInstruction && t == XML_PI_NODE)
      *ppv = static_cast<IXMLDOMProcessingInstruction*>(this);
    else if (riid == IID_IXMLDOMDocumentFragment && t == XML_DOCUMENT_FRAG_NODE)
      *ppv = static_cast<IXMLDOMDocumentFragment*>(this);
    else if (riid == IID_IXMLDOMEntityReference && t == XML_ENTITY_REF_NODE)
      *ppv = static_cast<IXMLDOMEntityReference*>(this);
    else if (riid == IID_IXMLDOMDocumentType && t == XML_DTD_NODE) *ppv = static_cast<IXMLDOMDocumentType*>(this);
    // The output was cleared at the start, so a null here means that no line above matched both
    // the interface and the node type.
    if (!*ppv) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  XML_DISPATCH_STUBS
  XML_NODE_METHODS

  xmlNodePtr AccessNode() override { return node_; }
  Holder AccessHolder() override { return holder_; }
  XmlDocument* AccessOwner() override { return owner_; }

  // IXMLDOMElement
  STDMETHODIMP get_tagName(BSTR* p) override { return Ops::NodeName(C(), p); }
  STDMETHODIMP getAttribute(BSTR name, VARIANT* value) override;
  STDMETHODIMP setAttribute(BSTR name, VARIANT value) override;
  STDMETHODIMP removeAttribute(BSTR name) override {
    xmlAttrPtr a = FindAttribute(node_, ToUtf8(name));
    if (!a) return S_FALSE;
    // The attribute is set aside and not freed, since the caller may hold a DOM object for it.
    Unlink(holder_, reinterpret_cast<xmlNodePtr>(a));
    return S_OK;
  }
  STDMETHODIMP getAttributeNode(BSTR name, IXMLDOMAttribute** p) override {
    if (!p) return E_INVALIDARG;
    *p = nullptr;
    xmlAttrPtr a = FindAttribute(node_, ToUtf8(name));
    if (!a) return S_FALSE;
    return Wrap(C(), reinterpret_cast<xmlNodePtr>(a), IID_IXMLDOMAttribute, reinterpret_cast<void**>(p));
  }
  STDMETHODIMP setAttributeNode(IXMLDOMAttribute* attr, IXMLDOMAttribute** p) override;
  STDMETHODIMP removeAttributeNode(IXMLDOMAttribute* attr, IXMLDOMAttribute** p) override {
    if (p) *p = nullptr;
    Ctx a;
    // The attribute has to sit on this very element, which also guarantees that holder_ is the
    // right holder for it.
    if (!Access(attr, &a) || a.node->type != XML_ATTRIBUTE_NODE || a.node->parent != node_) return E_INVALIDARG;
    Unlink(holder_, a.node);
    if (p) {
      *p = attr;
      // The caller's own object is returned, so it needs a reference of its own; nothing new is
      // wrapped.
      attr->AddRef();
    }
    return S_OK;
  }
  STDMETHODIMP getElementsByTagName(BSTR tagName, IXMLDOMNodeList** p) override {
    return Ops::ElementsByTagName(C(), tagName, p);
  }
  STDMETHODIMP normalize() override;

  // IXMLDOMAttribute
  STDMETHODIMP get_name(BSTR* p) override {
    // One override answers for two interfaces, the attribute's and the document type's, as both
    // have a get_name.
    if (node_->type == XML_DTD_NODE) return OutText(FromUtf8(node_->name), p);
    return Ops::NodeName(C(), p);
  }
  STDMETHODIMP get_value(VARIANT* p) override { return Ops::NodeValue(C(), p); }
  STDMETHODIMP put_value(VARIANT v) override { return Ops::PutNodeValue(C(), v); }

  // IXMLDOMCharacterData, IXMLDOMText, IXMLDOMProcessingInstruction
  STDMETHODIMP get_data(BSTR* p) override { return OutText(Data(), p); }
  STDMETHODIMP put_data(BSTR d) override {
    SetData(std::u16string(BstrView(d)));
    return S_OK;
  }
  STDMETHODIMP get_length(LONG* p) override {
    if (!p) return E_INVALIDARG;
    *p = static_cast<LONG>(Data().size());
    return S_OK;
  }
  STDMETHODIMP substringData(LONG offset, LONG count, BSTR* p) override {
    std::u16string d = Data();
    // An offset equal to the length is allowed and gives empty text. A count that runs past the
    // end is cut by substr: for "hello", offset 3 and count 10 give "lo".
    if (!p || offset < 0 || count < 0 || static_cast<size_t>(offset) > d.size()) return E_INVALIDARG;
    return OutText(d.substr(static_cast<size_t>(offset), static_cast<size_t>(count)), p);
  }
  STDMETHODIMP appendData(BSTR s) override {
    SetData(Data() + std::u16string(BstrView(s)));
    return S_OK;
  }
  STDMETHODIMP insertData(LONG offset, BSTR s) override {
    std::u16string d = Data();
    // An offset equal to the length is allowed and appends.
    if (offset < 0 || static_cast<size_t>(offset) > d.size()) return E_INVALIDARG;
    d.insert(static_cast<size_t>(offset), BstrView(s));
    SetData(d);
    return S_OK;
  }
  // Deleting is replacing by no text: "hello" with offset 1 and count 3 becomes "ho". The range
  // checks are those of replaceData.
  STDMETHODIMP deleteData(LONG offset, LONG count) override { return replaceData(offset, count, nullptr); }
  STDMETHODIMP replaceData(LONG offset, LONG count, BSTR s) override {
    std::u16string d = Data();
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) > d.size()) return E_INVALIDARG;
    // replace cuts a count that runs past the end, so deleting "everything from here" works with
    // any large count.
    d.replace(static_cast<size_t>(offset), static_cast<size_t>(count), BstrView(s));
    SetData(d);
    return S_OK;
  }
  STDMETHODIMP splitText(LONG offset, IXMLDOMText** p) override;
  STDMETHODIMP get_target(BSTR* p) override { return OutText(FromUtf8(node_->name), p); }

  // IXMLDOMDocumentType
  STDMETHODIMP get_entities(IXMLDOMNamedNodeMap** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP get_notations(IXMLDOMNamedNodeMap** p) override {
    if (p) *p = nullptr;
    return E_NOTIMPL;
  }

 private:
  Ctx C() { return Ctx{owner_, holder_, node_}; }
  // Reads the content field directly, which is where text, CDATA, comments and processing
  // instructions keep their data. Each call converts afresh, so no copy can go stale.
  std::u16string Data() { return FromUtf8(node_->content); }
  void SetData(const std::u16string& d) {
    std::string u = Utf16ToUtf8(d);
    xmlNodeSetContent(node_, BAD_CAST u.c_str());
  }

  // Holds a reference, taken in the constructor and released in the destructor.
  XmlDocument* owner_;
  // The tree node_ belongs to. After the owner loads again this is no longer the owner's current
  // holder, and node_ still needs it.
  Holder holder_;
  // Not owned: the holder frees it, whether it sits in the tree or among the orphans.
  xmlNodePtr node_;
};

HRESULT Wrap(const Ctx& c, xmlNodePtr n, REFIID riid, void** out) {
  *out = nullptr;
  if (!n) return S_FALSE;
  if (n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE) {
    // A node from a tree that a later load replaced still has its old document as an ancestor, but
    // no DOM object stands for that any more. It gets S_FALSE instead of the new document.
    if (c.owner->CurrentHolder()->doc != reinterpret_cast<xmlDocPtr>(n)) return S_FALSE;
    return c.owner->QueryInterface(riid, out);
  }
  // A namespace declaration is an xmlNs, whose layout agrees with a node's only as far as the type
  // field; reading _private from it would read something else.
  if (n->type == XML_NAMESPACE_DECL) return S_FALSE;
  // An existing wrapper is reused, so asking twice for a node gives the same object, and callers
  // may compare pointers. QueryInterface adds the caller's reference.
  if (n->_private) return static_cast<XmlNode*>(n->_private)->QueryInterface(riid, out);
  auto* node = new XmlNode(c.owner, c.holder, n);
  HRESULT hr = node->QueryInterface(riid, out);
  // The new object starts with one reference and QueryInterface adds the caller's, so this drops
  // the first. When the interface was refused it was the only one: the wrapper goes, and its
  // destructor clears _private.
  node->Release();
  return hr;
}

XmlNodeList::XmlNodeList(const Ctx& c, xmlNodePtr parent, std::vector<xmlNodePtr> snapshot)
    : ctx_(c), parent_(parent), snapshot_(std::move(snapshot)) {
  // ctx_ holds the owner as a plain pointer, so the list takes a reference to keep it valid; the
  // destructor gives it back. The holder in ctx_ needs nothing, being a shared pointer.
  ctx_.owner->AddRef();
}
XmlNodeList::~XmlNodeList() { ctx_.owner->Release(); }

// The same arrangement as in XmlNodeList: a reference on the owner for as long as ctx_ is stored.
XmlAttributeMap::XmlAttributeMap(const Ctx& c) : ctx_(c) { ctx_.owner->AddRef(); }
XmlAttributeMap::~XmlAttributeMap() { ctx_.owner->Release(); }

STDMETHODIMP XmlAttributeMap::setNamedItem(IXMLDOMNode* newItem, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  IXMLDOMAttribute* attr = nullptr;
  if (!newItem || FAILED(newItem->QueryInterface(IID_IXMLDOMAttribute, reinterpret_cast<void**>(&attr))))
    return E_INVALIDARG;
  IXMLDOMElement* e = nullptr;
  // Works through the element's own wrapper, so replacing an attribute of the same name, refusing
  // one that is in use and copying one from another document follow setAttributeNode and are not
  // repeated here.
  HRESULT hr = Wrap(ctx_, ctx_.node, IID_IXMLDOMElement, reinterpret_cast<void**>(&e));
  if (SUCCEEDED(hr) && e) {
    IXMLDOMAttribute* old = nullptr;
    hr = e->setAttributeNode(attr, &old);
    // The replaced attribute comes with a reference, which goes to the caller or is released. It
    // is passed on as a node pointer, since an attribute interface is one.
    if (old) {
      if (out) *out = old;
      else old->Release();
    }
    e->Release();
  }
  attr->Release();
  return hr;
}

// ---- Node operations -----------------------------------------------------------------------------

HRESULT Ops::NodeName(const Ctx& c, BSTR* out) {
  xmlNodePtr n = c.node;
  switch (n->type) {
    case XML_ELEMENT_NODE: case XML_ATTRIBUTE_NODE: return OutText(Utf8ToUtf16(QName(n)), out);
    case XML_TEXT_NODE: return OutText(u"#text", out);
    case XML_CDATA_SECTION_NODE: return OutText(u"#cdata-section", out);
    case XML_COMMENT_NODE: return OutText(u"#comment", out);
    case XML_DOCUMENT_NODE: return OutText(u"#document", out);
    case XML_DOCUMENT_FRAG_NODE: return OutText(u"#document-fragment", out);
    // For a processing instruction this is the target, for an entity reference the entity's name
    // and for a document type the name it declares.
    default: return OutText(FromUtf8(n->name), out);
  }
}

HRESULT Ops::NodeValue(const Ctx& c, VARIANT* out) {
  if (!out) return E_INVALIDARG;
  VariantInit(out);
  xmlNodePtr n = c.node;
  switch (n->type) {
    case XML_ATTRIBUTE_NODE: case XML_TEXT_NODE: case XML_CDATA_SECTION_NODE: case XML_COMMENT_NODE:
    case XML_PI_NODE:
      out->vt = VT_BSTR;
      out->bstrVal = MakeBstr(Utf8ToUtf16(Content(n)));
      return S_OK;
    default:
      // Elements, documents and the rest have no value of their own: the variant is VT_NULL and
      // the result S_FALSE. Their text is read through Ops::Text.
      out->vt = VT_NULL;
      return S_FALSE;
  }
}

HRESULT Ops::PutNodeValue(const Ctx& c, VARIANT v) {
  xmlNodePtr n = c.node;
  switch (n->type) {
    case XML_ATTRIBUTE_NODE: case XML_TEXT_NODE: case XML_CDATA_SECTION_NODE: case XML_COMMENT_NODE:
    case XML_PI_NODE: {
      std::u16string t;
      // The conversion comes first, so a value that is no text leaves the node as it was.
      if (!ToText(&v, &t)) return DISP_E_TYPEMISMATCH;
      std::string u = Utf16ToUtf8(t);
      xmlNodeSetContent(n, BAD_CAST u.c_str());
      return S_OK;
    }
    default: return Error(u"This operation can not be performed with a Node of this type.\r\n");
  }
}

HRESULT Ops::Relative(const Ctx& c, xmlNodePtr n, IXMLDOMNode** out) { return WrapNode(c, n, out); }

HRESULT Ops::ChildNodes(const Ctx& c, IXMLDOMNodeList** out) {
  if (!out) return E_INVALIDARG;
  *out = new XmlNodeList(c, c.node, {});
  return S_OK;
}

HRESULT Ops::Attributes(const Ctx& c, IXMLDOMNamedNodeMap** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // Other node types have no attributes, which is S_FALSE with a null map and not an error.
  if (c.node->type != XML_ELEMENT_NODE) return S_FALSE;
  *out = new XmlAttributeMap(c);
  return S_OK;
}

HRESULT Ops::Insert(const Ctx& c, IXMLDOMNode* newChild, xmlNodePtr ref, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  Ctx child;
  if (!Access(newChild, &child)) return E_INVALIDARG;
  xmlNodePtr parent = c.node;
  // All refusals come before the first link is changed, so a failing insert leaves both trees as
  // they were. ReplaceChild counts on this.
  if (!CanHaveChildren(parent)) return Error(u"This operation can not be performed with a Node of this type.\r\n");
  xmlNodePtr n = child.node;
  if (n->type == XML_DOCUMENT_NODE || n->type == XML_ATTRIBUTE_NODE)
    return Error(u"Insert of this type of node is not allowed here.\r\n");
  // Linking a node below itself would make a ring, and walks such as the serialiser's would not
  // end.
  if (ContainsAncestor(parent, n)) return Error(u"Inserting a node into its own descendant is not allowed.\r\n");
  // Nodes belong to one holder, which frees them, and their names may live in its dictionary. A
  // node from elsewhere is therefore inserted as a deep copy, and the original stays where it is.
  bool foreign = child.holder.get() != c.holder.get();
  if (foreign) {
    n = xmlDocCopyNode(n, c.holder->doc, 1);
    if (!n) return E_OUTOFMEMORY;
    ClearPrivate(n->children);
    n->_private = nullptr;
    // The copy is registered before the checks that follow, so if one of them refuses the insert,
    // the holder still frees it.
    c.holder->Orphan(n);
  }
  // The nodes are listed before any is moved: linking a fragment's child elsewhere rewrites its
  // next pointer, and a loop over the live chain would then follow the wrong siblings. A fragment
  // ends up empty, and it is its children that are inserted.
  std::vector<xmlNodePtr> moving;
  if (n->type == XML_DOCUMENT_FRAG_NODE) {
    for (xmlNodePtr k = n->children; k; k = k->next) moving.push_back(k);
  } else {
    moving.push_back(n);
  }
  if (parent->type == XML_DOCUMENT_NODE) {
    // A root that is itself being moved does not count as already there. Moving the only root to
    // another place in its document thus finds hasRoot false and one element coming in, which is
    // allowed, while a second element next to a root that stays is refused.
    bool hasRoot = false;
    for (xmlNodePtr k = parent->children; k; k = k->next)
      if (k->type == XML_ELEMENT_NODE && std::find(moving.begin(), moving.end(), k) == moving.end()) hasRoot = true;
    int elements = 0;
    for (xmlNodePtr m : moving) {
      if (m->type == XML_ELEMENT_NODE) ++elements;
      // Character data and references have no place at the top level of a document, outside the
      // root element.
      if (m->type == XML_TEXT_NODE || m->type == XML_CDATA_SECTION_NODE || m->type == XML_ENTITY_REF_NODE)
        return Error(u"This operation can not be performed with a Node of this type.\r\n");
    }
    // No element may come in when a root stays, and at most one when there is none; a fragment
    // with two elements fails even on an empty document.
    if (elements > (hasRoot ? 0 : 1)) return Error(u"Only one top level element is allowed in an XML document.\r\n");
  }
  for (xmlNodePtr m : moving) {
    // A node inserted before itself already stands where it should, and LinkBefore would link it
    // to itself.
    if (m == ref) continue;
    LinkBefore(parent, m, ref);
  }
  if (!out) return S_OK;
  // After a copy the caller's object still stands for the original, so the inserted node is
  // wrapped and returned instead. Otherwise the caller gets its own object back with one more
  // reference.
  if (foreign) return WrapNode(c, n, out);
  *out = newChild;
  newChild->AddRef();
  return S_OK;
}

HRESULT Ops::InsertBefore(const Ctx& c, IXMLDOMNode* newChild, VARIANT refv, IXMLDOMNode** out) {
  const VARIANT* r = Deref(&refv);
  xmlNodePtr ref = nullptr;
  if (r && (r->vt == VT_DISPATCH || r->vt == VT_UNKNOWN) && r->punkVal) {
    Ctx rc;
    if (!Access(r->punkVal, &rc)) return E_INVALIDARG;
    // ref has to be a direct child of this node: LinkBefore sets the parent from one argument and
    // the siblings from the other, and they must agree.
    if (rc.node->parent != c.node) return Error(u"The parameter Node is not a child of this Node.\r\n", E_INVALIDARG);
    ref = rc.node;
  } else if (r && r->vt != VT_EMPTY && r->vt != VT_NULL && !(r->vt == VT_ERROR)) {
    return E_INVALIDARG;
  }
  return Insert(c, newChild, ref, out);
}

HRESULT Ops::ReplaceChild(const Ctx& c, IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  Ctx old;
  if (!Access(oldChild, &old) || old.node->parent != c.node)
    return Error(u"The parameter Node is not a child of this Node.\r\n", E_INVALIDARG);
  // The new node goes in front of the old one, which marks the place until it is taken out. No
  // output is asked for, since what the caller gets is the old child.
  HRESULT hr = Insert(c, newChild, old.node, nullptr);
  if (FAILED(hr)) return hr;
  // Taken out only if it is still a child here; it then lives on among the orphans for the
  // caller's object.
  if (old.node->parent == c.node) Unlink(c.holder, old.node);
  if (out) {
    *out = oldChild;
    oldChild->AddRef();
  }
  return S_OK;
}

HRESULT Ops::RemoveChild(const Ctx& c, IXMLDOMNode* child, IXMLDOMNode** out) {
  if (out) *out = nullptr;
  Ctx k;
  if (!Access(child, &k) || k.node->parent != c.node)
    return Error(u"The parameter Node is not a child of this Node.\r\n", E_INVALIDARG);
  // The node is not freed: the object in the caller's hands stays usable, and the node can be
  // inserted again.
  Unlink(c.holder, k.node);
  if (out) {
    *out = child;
    child->AddRef();
  }
  return S_OK;
}

HRESULT Ops::OwnerDocument(const Ctx& c, IXMLDOMDocument** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // A document has no owner document.
  if (c.node->type == XML_DOCUMENT_NODE) return S_FALSE;
  return c.owner->QueryInterface(IID_IXMLDOMDocument, reinterpret_cast<void**>(out));
}

HRESULT Ops::CloneNode(const Ctx& c, VARIANT_BOOL deep, IXMLDOMNode** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // A cloned document becomes a document object of its own, with its own holder, and shares no
  // nodes with this one.
  if (c.node->type == XML_DOCUMENT_NODE) {
    xmlDocPtr copy = xmlCopyDoc(c.holder->doc, deep ? 1 : 0);
    if (!copy) return E_OUTOFMEMORY;
    // xmlCopyDoc gives plain nodes that must have no wrappers yet; the walk begins at the first
    // top-level node and covers its siblings.
    ClearPrivate(copy->children);
    Holder h = AdoptDoc(copy);
    auto* d = new XmlDocument(false);
    d->Replace(std::move(h));
    HRESULT hr = d->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(out));
    // QueryInterface gave the caller a reference, so the one from new is dropped; if it failed,
    // this frees the document and its copy.
    d->Release();
    return hr;
  }
  // An attribute needs a copy function of its own. For the others, 1 asks libxml2 for the whole
  // subtree and 2 for the node with its attributes and namespaces but without children, so a
  // shallow clone of an element keeps its attributes.
  xmlNodePtr copy = c.node->type == XML_ATTRIBUTE_NODE
                        ? reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(c.node)))
                        : xmlDocCopyNode(c.node, c.holder->doc, deep ? 1 : 2);
  if (!copy) return E_OUTOFMEMORY;
  copy->doc = c.holder->doc;
  copy->_private = nullptr;
  // The children are cleared as a list; the copy's own attributes are not reached from there, so
  // an element's are cleared separately below.
  if (copy->type != XML_ATTRIBUTE_NODE) ClearPrivate(copy->children);
  if (copy->type == XML_ELEMENT_NODE)
    for (xmlAttrPtr a = copy->properties; a; a = a->next) a->_private = nullptr;
  // A clone has no parent, so it begins as an orphan and the holder frees it unless it is linked
  // somewhere.
  c.holder->Orphan(copy);
  return WrapNode(c, copy, out);
}

HRESULT Ops::Text(const Ctx& c, BSTR* out) {
  if (!out) return E_INVALIDARG;
  xmlNodePtr n = c.node;
  switch (n->type) {
    case XML_ELEMENT_NODE: case XML_DOCUMENT_NODE: case XML_DOCUMENT_FRAG_NODE: case XML_ENTITY_REF_NODE: {
      std::string s;
      CollectText(n, s);
      std::u16string t = Utf8ToUtf16(s);
      // Without preserveWhiteSpace both ends are trimmed, but blanks in the middle stay. An
      // element with " x " followed by a child element with "y " collects " x y " and returns "x
      // y".
      return OutText(c.owner->Preserve() ? t : Trim(t), out);
    }
    // Attributes, text, comments and the like give their content untrimmed.
    default: return OutText(Utf8ToUtf16(Content(n)), out);
  }
}

HRESULT Ops::PutText(const Ctx& c, BSTR text) {
  std::string s = ToUtf8(text);
  xmlNodePtr n = c.node;
  switch (n->type) {
    // Former children are unlinked one at a time until none is left and go to the orphans, as DOM
    // objects may still refer to them.
    case XML_ELEMENT_NODE: case XML_DOCUMENT_FRAG_NODE: {
      while (n->children) Unlink(c.holder, n->children);
      // Empty text leaves no child at all, so the element is then written in its short form.
      if (!s.empty()) {
        // The text is stored as given. Markup characters in it are escaped when the tree is
        // serialised, not here.
        xmlNodePtr t = xmlNewDocText(c.holder->doc, BAD_CAST s.c_str());
        if (!t) return E_OUTOFMEMORY;
        LinkBefore(n, t, nullptr);
      }
      return S_OK;
    }
    case XML_ATTRIBUTE_NODE: case XML_TEXT_NODE: case XML_CDATA_SECTION_NODE: case XML_COMMENT_NODE:
    case XML_PI_NODE:
      xmlNodeSetContent(n, BAD_CAST s.c_str());
      return S_OK;
    default: return Error(u"This operation can not be performed with a Node of this type.\r\n");
  }
}

HRESULT Ops::Xml(const Ctx& c, BSTR* out) { return OutText(Serialize(c.node), out); }

HRESULT Ops::NamespaceURI(const Ctx& c, BSTR* out) {
  xmlNodePtr n = c.node;
  // The namespace field exists only on these two types, so the test has to come before n is asked
  // for it.
  bool named = n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE;
  // A node in no namespace gives an empty string with S_OK.
  return OutText(named && n->ns ? FromUtf8(n->ns->href) : std::u16string(), out);
}

HRESULT Ops::Prefix(const Ctx& c, BSTR* out) {
  xmlNodePtr n = c.node;
  bool named = n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE;
  return OutText(named && n->ns && n->ns->prefix ? FromUtf8(n->ns->prefix) : std::u16string(), out);
}

HRESULT Ops::BaseName(const Ctx& c, BSTR* out) {
  xmlNodePtr n = c.node;
  if (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE || n->type == XML_PI_NODE ||
      n->type == XML_ENTITY_REF_NODE)
    return OutText(FromUtf8(n->name), out);
  return OutText(u"", out);
}

void CollectElements(xmlNodePtr n, const std::string& name, std::vector<xmlNodePtr>* out) {
  // Elements come out in document order, parents before their children. n itself is not
  // considered, and a match does not stop the descent, so nested elements of the same name are
  // found too.
  for (xmlNodePtr c = n->children; c; c = c->next) {
    if (c->type != XML_ELEMENT_NODE) continue;
    // The comparison is with the qualified name, so "item" does not find an element written
    // p:item. "*" takes every element.
    if (name == "*" || QName(c) == name) out->push_back(c);
    CollectElements(c, name, out);
  }
}

HRESULT Ops::ElementsByTagName(const Ctx& c, BSTR name, IXMLDOMNodeList** out) {
  if (!out) return E_INVALIDARG;
  std::vector<xmlNodePtr> found;
  // The result is a snapshot: elements added or removed later do not change the list, unlike
  // childNodes.
  CollectElements(c.node, ToUtf8(name), &found);
  *out = new XmlNodeList(c, nullptr, std::move(found));
  return S_OK;
}

HRESULT Ops::Select(const Ctx& c, BSTR query, std::vector<xmlNodePtr>* found) {
  std::string q = ToUtf8(query);
  // An empty query is answered here with its own message, before libxml2 is asked.
  if (q.empty()) return Error(u"Expected token 'EOF' found ''.\r\n");
  // Both freed however the search ends, memory running out included.
  std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> context(xmlXPathNewContext(c.holder->doc),
                                                                         xmlXPathFreeContext);
  xmlXPathContextPtr x = context.get();
  if (!x) return E_OUTOFMEMORY;
  // Relative paths start from this node, while a path that begins with a slash starts from the
  // root.
  x->node = c.node;
  // XPath knows only the prefixes registered on its context. Those declared in the document itself
  // are not picked up, so a query with a prefix needs the SelectionNamespaces property.
  for (const auto& [prefix, uri] : c.owner->SelectionNamespaces())
    xmlXPathRegisterNs(x, BAD_CAST prefix.c_str(), BAD_CAST uri.c_str());
  // A bad expression would otherwise make libxml2 print its complaint. The handler applies beyond
  // this context, so it is put back to the default right after the evaluation.
  xmlSetStructuredErrorFunc(nullptr, [](void*, xmlErrorPtr) {});
  std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> result(xmlXPathEvalExpression(BAD_CAST q.c_str(), x),
                                                                       xmlXPathFreeObject);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  xmlXPathObjectPtr r = result.get();
  HRESULT hr = S_OK;
  // No result object means that the expression could not be evaluated; the query is quoted in the
  // message.
  if (!r) {
    hr = Error((u"The expression is not a valid path: " + Utf8ToUtf16(q) + u"\r\n").c_str());
  } else if (r->type != XPATH_NODESET) {
    hr = Error(u"Expression does not return a DOM node.\r\n");
  } else if (r->nodesetval) {
    for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
      xmlNodePtr n = r->nodesetval->nodeTab[i];
      // Namespace results are dropped: they are not nodes of the tree, belong to the result object
      // and go when it does, while the pointers kept here outlive it.
      if (n && n->type != XML_NAMESPACE_DECL) found->push_back(n);
    }
  }
  return hr;
}

HRESULT Ops::SelectNodes(const Ctx& c, BSTR query, IXMLDOMNodeList** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  std::vector<xmlNodePtr> found;
  HRESULT hr = Select(c, query, &found);
  // An expression in error fails, while one that matches nothing gives an empty list and S_OK.
  if (FAILED(hr)) return hr;
  *out = new XmlNodeList(c, nullptr, std::move(found));
  return S_OK;
}

HRESULT Ops::SelectSingleNode(const Ctx& c, BSTR query, IXMLDOMNode** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  std::vector<xmlNodePtr> found;
  HRESULT hr = Select(c, query, &found);
  if (FAILED(hr)) return hr;
  // No match is S_FALSE with a null node, so callers have to test the node and not just for
  // failure.
  if (found.empty()) return S_FALSE;
  return WrapNode(c, found.front(), out);
}

// ---- Element operations -------------------------------------------------------------------------

// getAttribute's lookup: the attribute's value, or the namespace a declaration of that
// name binds; false for neither.
bool AttributeValue(xmlNodePtr e, std::string_view qname, std::string* scratch, std::string_view* value) {
  // Real attributes come first, then declarations, since libxml2 keeps "xmlns" names apart from
  // the attributes while callers of getAttribute expect to read both. The value may point into the
  // tree or into scratch, with the lifetime AttributeText describes.
  if (xmlAttrPtr a = FindAttribute(e, qname)) {
    *value = AttributeText(a, scratch);
    return true;
  }
  if (xmlNsPtr ns = FindNsDef(e, qname)) {
    *value = View(ns->href);
    return true;
  }
  return false;
}

// setAttribute on UTF-8: qname is NUL-terminated where libxml2 takes it.
HRESULT SetAttributeText(xmlNodePtr e, std::string_view qname, const char* value) {
  if (e->type != XML_ELEMENT_NODE) return E_FAIL;
  if (qname.empty()) return E_INVALIDARG;
  const xmlChar* v = BAD_CAST value;
  // Declarations are handled before attributes, so that "xmlns:p" ends up in nsDef, where the
  // serialiser and the namespace lookup expect it.
  if (IsNsDefName(qname)) {
    if (xmlNsPtr ns = FindNsDef(e, qname)) {
      // The declaration is changed in place, because elements and attributes point at this very
      // object. Those that use it move to the new URI along with it.
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = xmlStrdup(v);
    } else {
      // Skips the six characters of "xmlns:", so "xmlns:p" declares "p"; plain "xmlns" passes
      // null, which is the default namespace. Reading on from data() is why qname has to end in a
      // zero byte.
      xmlNewNs(e, v, qname.size() > 6 ? BAD_CAST qname.data() + 6 : nullptr);
    }
    return S_OK;
  }
  if (xmlAttrPtr a = FindAttribute(e, qname)) {
    // The same attribute node takes the new value as one text child, so wrappers of it stay valid.
    return xmlSetNsProp(e, a->ns, a->name, v) ? S_OK : E_OUTOFMEMORY;
  }
  // For "p:id" the colon is at 1 and "p" is looked up on e and its ancestors. If it is bound, the
  // attribute is made as "id" in that namespace; if not, it is made under the whole name with no
  // namespace. A later lookup for "p:id" finds either form.
  size_t colon = qname.find(':');
  xmlNsPtr ns = nullptr;
  if (colon != std::string_view::npos && colon > 0)
    ns = xmlSearchNs(e->doc, e, BAD_CAST std::string(qname.substr(0, colon)).c_str());
  xmlAttrPtr a = ns ? xmlNewNsProp(e, ns, BAD_CAST qname.data() + colon + 1, v) : xmlNewProp(e, BAD_CAST qname.data(), v);
  return a ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP XmlNode::getAttribute(BSTR name, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  std::string q = ToUtf8(name);
  std::string scratch;
  std::string_view text;
  // An attribute that is there but empty gives an empty string and S_OK; a missing one gives
  // VT_NULL and S_FALSE. Scripts tell the two apart this way.
  if (AttributeValue(node_, q, &scratch, &text)) {
    value->vt = VT_BSTR;
    value->bstrVal = MakeBstr(Utf8ToUtf16(text));
    return S_OK;
  }
  value->vt = VT_NULL;
  return S_FALSE;
}

STDMETHODIMP XmlNode::setAttribute(BSTR name, VARIANT value) {
  if (node_->type != XML_ELEMENT_NODE) return E_FAIL;
  std::string q = ToUtf8(name);
  if (q.empty()) return E_INVALIDARG;
  std::u16string text;
  // The value is converted before anything is changed, so a variant that is no text leaves the
  // attribute as it was.
  if (!ToText(&value, &text)) return DISP_E_TYPEMISMATCH;
  std::string v = Utf16ToUtf8(text);
  return SetAttributeText(node_, q, v.c_str());
}

STDMETHODIMP XmlNode::setAttributeNode(IXMLDOMAttribute* attr, IXMLDOMAttribute** p) {
  if (p) *p = nullptr;
  if (node_->type != XML_ELEMENT_NODE) return E_FAIL;
  Ctx a;
  if (!Access(attr, &a) || a.node->type != XML_ATTRIBUTE_NODE) return E_INVALIDARG;
  // An attribute node can sit on one element at a time. The caller has to remove it from the other
  // element, or clone it, before setting it here.
  if (a.node->parent && a.node->parent != node_) return Error(u"The attribute is owned by another element.\r\n");
  // Already on this element: nothing is replaced, and the attribute itself is returned.
  if (a.node->parent == node_) {
    if (p) {
      *p = attr;
      attr->AddRef();
    }
    return S_OK;
  }
  xmlNodePtr n = a.node;
  // As in Insert, a node of another document is copied, so that this holder owns what it links.
  // The caller's object then goes on standing for the original.
  if (a.holder.get() != holder_.get()) {
    n = reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(a.node)));
    if (!n) return E_OUTOFMEMORY;
    n->_private = nullptr;
    holder_->Orphan(n);
  }
  // The attribute of the same qualified name leaves first, as LinkAttribute only appends and would
  // leave two. It becomes an orphan, so it can still be wrapped and returned.
  xmlAttrPtr old = FindAttribute(node_, QName(n));
  if (old) Unlink(holder_, reinterpret_cast<xmlNodePtr>(old));
  LinkAttribute(node_, reinterpret_cast<xmlAttrPtr>(n));
  // Without a former attribute the output stays null and the result is S_OK.
  if (old && p) return Wrap(C(), reinterpret_cast<xmlNodePtr>(old), IID_IXMLDOMAttribute, reinterpret_cast<void**>(p));
  return S_OK;
}

STDMETHODIMP XmlNode::normalize() {
  if (node_->type != XML_ELEMENT_NODE) return S_OK;
  // An explicit stack in place of recursion, so the depth of the tree does not use up the call
  // stack. The order of the elements does not matter, as each is joined on its own.
  std::vector<xmlNodePtr> stack{node_};
  while (!stack.empty()) {
    xmlNodePtr e = stack.back();
    stack.pop_back();
    for (xmlNodePtr c = e->children; c;) {
      xmlNodePtr next = c->next;
      // Only plain text nodes are joined; CDATA sections and comments stay and separate their
      // neighbours.
      if (c->type == XML_TEXT_NODE && next && next->type == XML_TEXT_NODE) {
        xmlNodeAddContent(c, next->content);
        Unlink(holder_, next);
        // c stays put and its next is read again. For "a", "b", "c" the first node becomes "ab"
        // and then "abc" before the loop moves on. The emptied-out neighbours become orphans, as
        // DOM objects may hold them.
        continue;
      }
      if (c->type == XML_ELEMENT_NODE) stack.push_back(c);
      c = next;
    }
  }
  return S_OK;
}

STDMETHODIMP XmlNode::splitText(LONG offset, IXMLDOMText** p) {
  if (p) *p = nullptr;
  if (node_->type != XML_TEXT_NODE && node_->type != XML_CDATA_SECTION_NODE) return E_FAIL;
  std::u16string d = Data();
  if (offset < 0 || static_cast<size_t>(offset) > d.size()) return E_INVALIDARG;
  // The right part is taken from d before the node is cut. "hello" split at 2 leaves "he" here and
  // puts "llo" in the new node; an offset equal to the length makes an empty one.
  std::string right = Utf16ToUtf8(d.substr(static_cast<size_t>(offset)));
  SetData(d.substr(0, static_cast<size_t>(offset)));
  // The new node is of the same type as the old, so a split CDATA section gives two sections.
  xmlNodePtr t = node_->type == XML_TEXT_NODE
                     ? xmlNewDocText(holder_->doc, BAD_CAST right.c_str())
                     : xmlNewCDataBlock(holder_->doc, BAD_CAST right.c_str(), static_cast<int>(right.size()));
  if (!t) return E_OUTOFMEMORY;
  // Linked directly behind this node, or at the end when nothing follows. LinkBefore does not join
  // text, so the two parts stay apart. A node without a parent has nowhere to put the second part,
  // which becomes an orphan.
  if (node_->parent) LinkBefore(node_->parent, t, node_->next);
  else holder_->Orphan(t);
  if (!p) return S_OK;
  return Wrap(C(), t, IID_IXMLDOMText, reinterpret_cast<void**>(p));
}

// ---- Document operations ----------------------------------------------------------------------

STDMETHODIMP XmlDocument::putref_documentElement(IXMLDOMElement* e) {
  Ctx c;
  if (!Access(e, &c) || c.node->type != XML_ELEMENT_NODE) return E_INVALIDARG;
  xmlNodePtr n = c.node;
  // A root from another document is brought in as a deep copy, and the original stays in place.
  if (c.holder.get() != holder_.get()) {
    n = xmlDocCopyNode(c.node, holder_->doc, 1);
    if (!n) return E_OUTOFMEMORY;
    n->_private = nullptr;
    ClearPrivate(n->children);
    holder_->Orphan(n);
  }
  xmlNodePtr root = xmlDocGetRootElement(holder_->doc);
  // Setting the present root again changes nothing; going on would link the node before itself.
  if (root == n) return S_OK;
  if (root) {
    // The new root is linked in front of the old one before that is taken out, so it keeps the
    // place among top-level comments and instructions. The old root stays usable as an orphan.
    LinkBefore(reinterpret_cast<xmlNodePtr>(holder_->doc), n, root);
    Unlink(holder_, root);
  } else {
    LinkBefore(reinterpret_cast<xmlNodePtr>(holder_->doc), n, nullptr);
  }
  return S_OK;
}

STDMETHODIMP XmlDocument::createElement(BSTR tagName, IXMLDOMElement** p) {
  std::string n = ToUtf8(tagName);
  if (n.empty()) return Error(u"Element names must not be empty.\r\n", E_INVALIDARG);
  // The name is stored as given, colon included, and no namespace is attached. createNode is the
  // way to make an element in a namespace.
  return Created(xmlNewDocNode(holder_->doc, nullptr, BAD_CAST n.c_str(), nullptr), IID_IXMLDOMElement, p);
}

STDMETHODIMP XmlDocument::createNode(VARIANT type, BSTR name, BSTR uri, IXMLDOMNode** p) {
  if (!p) return E_INVALIDARG;
  *p = nullptr;
  LONG t = 0;
  const VARIANT* tv = Deref(&type);
  // The type may be a name such as "element" or a number. An unknown name leaves t at 0, which has
  // no case below and so ends in E_INVALIDARG.
  if (tv && tv->vt == VT_BSTR) {
    std::u16string s(BstrView(tv->bstrVal));
    const std::pair<const char16_t*, LONG> names[] = {
        {u"element", NODE_ELEMENT}, {u"attribute", NODE_ATTRIBUTE}, {u"text", NODE_TEXT},
        {u"cdatasection", NODE_CDATA_SECTION}, {u"entityreference", NODE_ENTITY_REFERENCE},
        {u"processinginstruction", NODE_PROCESSING_INSTRUCTION}, {u"comment", NODE_COMMENT},
        {u"documentfragment", NODE_DOCUMENT_FRAGMENT}};
    for (const auto& [text, value] : names)
      if (s == text) t = value;
  } else if (!ArgToI4(tv, &t)) {
    return E_INVALIDARG;
  }
  std::string n = ToUtf8(name), ns = ToUtf8(uri);
  std::string prefix, local = n;
  // "p:item" is split into the prefix "p" and the local name "item"; without a colon the prefix
  // stays empty and the local name is the whole.
  size_t colon = n.find(':');
  if (colon != std::string::npos) {
    prefix = n.substr(0, colon);
    local = n.substr(colon + 1);
  }
  xmlNodePtr node = nullptr;
  switch (t) {
    case NODE_ELEMENT: {
      if (n.empty()) return E_INVALIDARG;
      // With a URI the element takes the local name and its own declaration of the namespace, so
      // it stands by itself wherever it is inserted. Without one, the name is kept whole.
      node = xmlNewDocNode(holder_->doc, nullptr, BAD_CAST(ns.empty() ? n : local).c_str(), nullptr);
      if (node && !ns.empty()) {
        xmlNsPtr def = xmlNewNs(node, BAD_CAST ns.c_str(), prefix.empty() ? nullptr : BAD_CAST prefix.c_str());
        xmlSetNs(node, def);
      }
      break;
    }
    case NODE_ATTRIBUTE:
      if (n.empty()) return E_INVALIDARG;
      node = reinterpret_cast<xmlNodePtr>(xmlNewDocProp(holder_->doc, BAD_CAST n.c_str(), nullptr));
      break;
    // These kinds begin empty, whatever name was passed; the caller fills them in afterwards
    // through the node value or the data methods.
    case NODE_TEXT: node = xmlNewDocText(holder_->doc, BAD_CAST ""); break;
    case NODE_CDATA_SECTION: node = xmlNewCDataBlock(holder_->doc, BAD_CAST "", 0); break;
    case NODE_COMMENT: node = xmlNewDocComment(holder_->doc, BAD_CAST ""); break;
    case NODE_PROCESSING_INSTRUCTION:
      if (n.empty()) return E_INVALIDARG;
      node = xmlNewDocPI(holder_->doc, BAD_CAST n.c_str(), nullptr);
      break;
    case NODE_ENTITY_REFERENCE:
      if (n.empty()) return E_INVALIDARG;
      node = xmlNewReference(holder_->doc, BAD_CAST n.c_str());
      break;
    case NODE_DOCUMENT_FRAGMENT: node = xmlNewDocFragment(holder_->doc); break;
    default: return E_INVALIDARG;
  }
  return Created(node, IID_IXMLDOMNode, p);
}

STDMETHODIMP XmlDocument::setProperty(BSTR name, VARIANT value) {
  std::u16string n(BstrView(name));
  std::u16string text;
  if (n == u"SelectionLanguage") {
    if (!ToText(&value, &text) || (text != u"XPath" && text != u"XSLPattern")) return E_FAIL;
    selectionLanguage_ = text;
    return S_OK;
  }
  if (n == u"SelectionNamespaces") {
    // The new list is built on the side and moved in at the end, so a malformed setting fails and
    // leaves the former namespaces in force.
    if (!ToText(&value, &text)) return E_FAIL;
    // xmlns:p='uri' or xmlns:p="uri", separated by blanks.
    std::vector<std::pair<std::string, std::string>> parsed;
    std::string s = Utf16ToUtf8(text);
    size_t i = 0;
    while (i < s.size()) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
      if (i >= s.size()) break;
      if (s.compare(i, 5, "xmlns") != 0) return E_FAIL;
      i += 5;
      std::string prefix;
      // For xmlns:p='u', i is 5 at the colon and the equals sign is at 7, so the prefix is the
      // single character at 6, and i moves to 7.
      if (i < s.size() && s[i] == ':') {
        size_t eq = s.find('=', i);
        if (eq == std::string::npos) return E_FAIL;
        prefix = s.substr(i + 1, eq - i - 1);
        i = eq;
      }
      // The equals sign has to be there, with at least one character after it, before the quote is
      // read.
      if (i >= s.size() || s[i] != '=' || i + 1 >= s.size()) return E_FAIL;
      char quote = s[i + 1];
      if (quote != '\'' && quote != '"') return E_FAIL;
      // The value ends at the same kind of quote it began with, so the other kind may occur
      // inside. In the example it runs from 9 up to the closing quote at 10, which gives "u", and
      // the next round starts at 11.
      size_t end = s.find(quote, i + 2);
      if (end == std::string::npos) return E_FAIL;
      // A default declaration is accepted but not kept: in XPath 1.0 a name without a prefix means
      // no namespace, so there is nothing to register.
      if (!prefix.empty()) parsed.emplace_back(prefix, s.substr(i + 2, end - i - 2));
      i = end + 1;
    }
    namespaces_ = std::move(parsed);
    selectionNamespacesText_ = text;
    return S_OK;
  }
  static const char16_t* const kKnown[] = {u"ServerHTTPRequest", u"NewParser", u"ProhibitDTD",
                                           u"AllowDocumentFunction", u"AllowXsltScript", u"ResolveExternals",
                                           u"ValidateOnParse", u"MaxElementDepth", u"MaxXMLSize",
                                           u"UseInlineSchema", u"ForcedResync", u"MultipleErrorMessages",
                                           u"NormalizeAttributeValues", u"PopulateElementDefaultValues"};
  for (const char16_t* k : kKnown)
    if (n == k) {
      // An existing entry is overwritten, so each name is in the list at most once. These
      // properties are stored and handed back by getProperty.
      for (auto& [key, v] : otherProperties_)
        if (key == n) {
          v = value;
          return S_OK;
        }
      otherProperties_.emplace_back(n, _variant_t(value));
      return S_OK;
    }
  return Error(u"The property name is invalid.\r\n");
}

STDMETHODIMP XmlDocument::getProperty(BSTR name, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  std::u16string n(BstrView(name));
  if (n == u"SelectionLanguage") {
    value->vt = VT_BSTR;
    // Until a language has been set, the answer depends on the class the document was created as.
    value->bstrVal =
        MakeBstr(selectionLanguage_.empty() ? (xpathDefault_ ? u"XPath" : u"XSLPattern") : selectionLanguage_);
    return S_OK;
  }
  if (n == u"SelectionNamespaces") {
    value->vt = VT_BSTR;
    value->bstrVal = MakeBstr(selectionNamespacesText_);
    return S_OK;
  }
  for (auto& [key, v] : otherProperties_)
    if (key == n) return VariantCopy(value, &v);
  return Error(u"The property name is invalid.\r\n");
}

// ---- Parsing ----------------------------------------------------------------------------------

// MSXML-style codes for the parser's errors.
LONG ErrorCode(int libxmlCode) {
  // Parser errors without a case of their own share the default code; the message text still tells
  // them apart.
  switch (libxmlCode) {
    case XML_ERR_DOCUMENT_EMPTY: return static_cast<LONG>(0xC00CE558);
    case XML_ERR_TAG_NAME_MISMATCH: return static_cast<LONG>(0xC00CE56D);
    case XML_ERR_TAG_NOT_FINISHED: return static_cast<LONG>(0xC00CE55F);
    case XML_ERR_DOCUMENT_END: return static_cast<LONG>(0xC00CE556);
    case XML_ERR_UNDECLARED_ENTITY: return static_cast<LONG>(0xC00CE002);
    case XML_ERR_INVALID_CHAR: return static_cast<LONG>(0xC00CE504);
    case XML_ERR_ATTRIBUTE_REDEFINED: return static_cast<LONG>(0xC00CE578);
    case XML_ERR_GT_REQUIRED: return static_cast<LONG>(0xC00CE513);
    default: return static_cast<LONG>(0xC00CE50D);
  }
}

// The XML declaration at the start of the text, as MSXML keeps it: a processing
// instruction "xml" holding the pseudo-attributes.
bool FindDeclaration(std::string_view utf8, std::string* data) {
  size_t i = 0;
  // The three bytes are a UTF-8 byte order mark; the offsets below count from behind it.
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
  if (utf8.compare(i, 5, "<?xml") != 0 || i + 5 >= utf8.size()) return false;
  // White space has to follow, or an instruction such as xml-stylesheet, which begins with the
  // same letters, would be taken for the declaration.
  char c = utf8[i + 5];
  if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  size_t end = utf8.find("?>", i + 5);
  if (end == std::string::npos) return false;
  // Six characters are skipped: the five of the opening and the blank after it. For a declaration
  // holding just version="1.0", the closing mark is found at 19 and the 13 characters from 6 on
  // are taken. The blank at i + 5 also means that end is at least i + 6, so the length cannot go
  // below zero.
  std::string d(utf8.substr(i + 6, end - i - 6));
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t' || d.back() == '\r' || d.back() == '\n')) d.pop_back();
  size_t b = 0;
  while (b < d.size() && (d[b] == ' ' || d[b] == '\t' || d[b] == '\r' || d[b] == '\n')) ++b;
  *data = d.substr(b);
  return true;
}

// The declaration of bytes in any encoding libxml2 reads: ASCII-compatible or UTF-16.
bool FindDeclarationBytes(std::string_view bytes, std::string* data) {
  // A byte order mark of FF FE means that the low byte comes first: 3C 00 is 0x003C, the less-than
  // sign. The mark itself is skipped by starting at 2.
  if (bytes.size() >= 2 && ((unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE)) {
    std::u16string w;
    // A declaration stands at the very start, so 512 units are enough to look at and a large
    // document is not converted twice. The bound also drops an odd last byte.
    for (size_t i = 2; i + 1 < bytes.size() && w.size() < 512; i += 2)
      w.push_back(static_cast<char16_t>((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8)));
    return FindDeclaration(Utf16ToUtf8(w), data);
  }
  // The same for FE FF, where the high byte comes first.
  if (bytes.size() >= 2 && ((unsigned char)bytes[0] == 0xFE && (unsigned char)bytes[1] == 0xFF)) {
    std::u16string w;
    for (size_t i = 2; i + 1 < bytes.size() && w.size() < 512; i += 2)
      w.push_back(static_cast<char16_t>(((unsigned char)bytes[i] << 8) | (unsigned char)bytes[i + 1]));
    return FindDeclaration(Utf16ToUtf8(w), data);
  }
  // Without a UTF-16 mark the bytes are searched as they are, because the declaration itself is
  // ASCII in the encodings this serves.
  return FindDeclaration(bytes.substr(0, 1024), data);
}

bool PreservedBy(xmlNodePtr n) {
  // The nearest element with an xml:space attribute decides. Any value other than "preserve" ends
  // the search with false, so an inner element can turn off what an outer one asked for.
  for (xmlNodePtr p = n; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
    xmlChar* space = xmlGetNsProp(p, BAD_CAST "space", XML_XML_NAMESPACE);
    if (space) {
      bool preserve = xmlStrEqual(space, BAD_CAST "preserve");
      // xmlGetNsProp returns a copy, which has to be freed on this path too.
      xmlFree(space);
      return preserve;
    }
  }
  return false;
}

void StripWhitespace(xmlNodePtr n) {
  for (xmlNodePtr c = n->children; c;) {
    // Read before c may be freed.
    xmlNodePtr next = c->next;
    // Just plain text is dropped; blanks in a CDATA section were written on purpose and stay. The
    // ancestor search comes last, as it costs the most and is needed only for blank text.
    if (c->type == XML_TEXT_NODE && IsWhite(c->content) && !PreservedBy(n)) {
      // Freed outright and not kept as an orphan: this runs during parsing, before any DOM object
      // can point at the node.
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    } else if (c->type == XML_ELEMENT_NODE) {
      StripWhitespace(c);
    }
    c = next;
  }
}

bool XmlDocument::ParseInto(std::string_view bytes, const char* encoding, const std::u16string& url) {
  // The former error and address go first, so that a good load leaves no trace of a failed one
  // before it.
  error_ = ParseErrorInfo{};
  url_ = url;
  std::string declaration;
  // libxml2 does not keep the declaration as a node, so it is read from the source here and put
  // back as one after parsing. With a given encoding the text is UTF-8; without one the bytes have
  // to be looked at for a UTF-16 mark.
  bool hasDeclaration = encoding ? FindDeclaration(bytes, &declaration) : FindDeclarationBytes(bytes, &declaration);
  // The context and the document are freed on every way out, an exception's included, until
  // the document is handed to its holder.
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
  if (!ctxt) {
    SetLoadError(E_OUTOFMEMORY, u"Not enough memory.\r\n", url);
    return false;
  }
  // The parser must not fetch anything over the network, and it must not print its errors; the
  // last one is taken from the context below.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // With a given encoding the text has been converted already. A declaration that still names
  // gb2312 would make the parser decode it a second time, so it is told to ignore that.
  if (encoding) options |= XML_PARSE_IGNORE_ENC;
  std::string urlUtf8 = Utf16ToUtf8(url);
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
      xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                        urlUtf8.empty() ? nullptr : urlUtf8.c_str(), encoding, options),
      xmlFreeDoc);
  // Success needs a document, a well-formed one, and a root element.
  bool ok = doc && ctxt->wellFormed && xmlDocGetRootElement(doc.get());
  if (!ok) {
    // The error belongs to the parser context, so what is needed from it is copied into info
    // before the context is freed.
    xmlErrorPtr e = xmlCtxtGetLastError(ctxt.get());
    ParseErrorInfo info;
    info.url = url;
    // A failure without a recorded error is treated as a document without a root element.
    int code = e && e->code ? e->code : XML_ERR_DOCUMENT_EMPTY;
    info.code = ErrorCode(code);
    std::string message = e && e->message ? e->message : "XML document must have a top level element.";
    // libxml2's wording for an empty document is replaced, so both ways of having no root read the
    // same.
    if (code == XML_ERR_DOCUMENT_EMPTY) message = "XML document must have a top level element.";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    info.reason = Utf8ToUtf16(message) + u"\r\n";
    info.line = e ? e->line : 0;
    // For parser errors libxml2 puts the column in int2.
    info.linepos = e ? e->int2 : 0;
    // The offending line and the offset of the error in the text.
    if (info.line > 0) {
      size_t start = 0;
      for (LONG l = 1; l < info.line && start < bytes.size(); ++l) {
        size_t nl = bytes.find('\n', start);
        if (nl == std::string::npos) break;
        start = nl + 1;
      }
      size_t end = bytes.find('\n', start);
      std::string line(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The line is converted only when the text is known to be UTF-8; for raw bytes the field
      // stays empty.
      if (encoding) info.srcText = Utf8ToUtf16(line);
      // Counts from 0 in bytes of the text as it was parsed, whereas line and column count from 1.
      info.filepos = static_cast<LONG>(start) + (info.linepos > 0 ? info.linepos - 1 : 0);
    }
    doc.reset();
    ctxt.reset();
    error_ = info;
    // A document that fails to parse is left empty, not with its former content.
    holder_ = NewHolder();
    return false;
  }
  ctxt.reset();
  xmlNodePtr root = reinterpret_cast<xmlNodePtr>(doc.get());
  // Done before the declaration is added and before the tree is shown to anyone, while nodes can
  // still be freed directly.
  if (!preserve_) StripWhitespace(root);
  if (hasDeclaration) {
    // Becomes the first node of the document, which is where the serialiser writes it and where
    // DeclaredEncoding looks for the encoding to save in.
    xmlNodePtr pi = xmlNewDocPI(doc.get(), BAD_CAST "xml", BAD_CAST declaration.c_str());
    if (pi) LinkBefore(root, pi, doc->children);
  }
  // From release on, AdoptDoc is answerable for the document, also when it throws. DOM objects of
  // the former tree keep their own holder and go on working on it.
  holder_ = AdoptDoc(doc.release());
  return true;
}

STDMETHODIMP XmlDocument::loadXML(BSTR xml, VARIANT_BOOL* ok) {
  std::u16string_view text = BstrView(xml);
  // A byte order mark is no part of the text and goes before the conversion.
  if (!text.empty() && text.front() == 0xFEFF) text.remove_prefix(1);
  // The text is UTF-16 here whatever its declaration says, so it is converted and parsed as UTF-8,
  // with the declared encoding ignored.
  bool good = ParseInto(Utf16ToUtf8(text), "UTF-8", u"");
  if (ok) *ok = good ? VARIANT_TRUE : VARIANT_FALSE;
  // Text that does not parse is S_FALSE and not a failure code; the details are in parseError.
  return good ? S_OK : S_FALSE;
}

bool XmlDocument::LoadText(std::string_view utf8) {
  // The same path as loadXML for callers that already have UTF-8, without the trip through a BSTR.
  if (utf8.compare(0, 3, "\xEF\xBB\xBF") == 0) utf8.remove_prefix(3);
  return ParseInto(utf8, "UTF-8", u"");
}

std::string PercentDecode(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // "%20" becomes a blank. A percent sign without two hex digits after it is kept as it stands,
    // so a file name that contains one still works.
    if (s[i] == '%' && i + 2 < s.size() && isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      // Skips the two digits; the loop's own step takes care of the percent sign.
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// 536,870,912 bytes. This also keeps a file's size within the int that xmlCtxtReadMemory takes.
constexpr size_t kMaxFile = 512u << 20;

STDMETHODIMP XmlDocument::load(VARIANT source, VARIANT_BOOL* ok) {
  // Set first, so each early return below reports no success without having to say so.
  if (ok) *ok = VARIANT_FALSE;
  const VARIANT* s = Deref(&source);
  // Three kinds of source are told apart by the variant's type: another document of this library,
  // an array of bytes, and a file name.
  if (s && (s->vt == VT_DISPATCH || s->vt == VT_UNKNOWN) && s->punkVal) {
    Ctx other;
    if (!Access(s->punkVal, &other) || other.node->type != XML_DOCUMENT_NODE) return E_INVALIDARG;
    // A deep copy, so that the two documents share no nodes and later changes to one do not show
    // in the other.
    xmlDocPtr copy = xmlCopyDoc(other.holder->doc, 1);
    if (!copy) return E_OUTOFMEMORY;
    ClearPrivate(copy->children);
    holder_ = AdoptDoc(copy);
    error_ = ParseErrorInfo{};
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }
  if (s && s->vt == (VT_ARRAY | VT_UI1) && s->parray) {
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(s->parray, &data))) return E_INVALIDARG;
    // The bytes are copied before the array is unlocked, as the pointer is not to be used after
    // that.
    std::string bytes(static_cast<const char*>(data), s->parray->rgsabound[0].cElements);
    SafeArrayUnaccessData(s->parray);
    // A null encoding leaves it to the parser to find out from the bytes and their declaration.
    bool good = ParseInto(bytes, nullptr, u"");
    if (ok) *ok = good ? VARIANT_TRUE : VARIANT_FALSE;
    return good ? S_OK : S_FALSE;
  }
  std::u16string name;
  if (!s || s->vt != VT_BSTR) return E_INVALIDARG;
  name.assign(BstrView(s->bstrVal));
  std::string acp = Utf16ToAcp(name);
  // The lowered copy serves only to recognise the scheme; the path is cut from acp, so its letters
  // keep their case.
  std::string lower = acp;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  std::string path;
  if (lower.compare(0, 7, "file://") == 0) {
    std::string rest = PercentDecode(acp.substr(7));
    if (rest.compare(0, 9, "localhost") == 0) rest = rest.substr(9);
    if (rest.size() > 2 && rest[0] == '/' && rest[2] == ':') rest = rest.substr(1);  // file:///C:/x
    path = ResolvePath(rest.c_str());
  } else {
    size_t colon = lower.find("://");
    // Other addresses, such as those beginning with http, are refused without an attempt to fetch
    // them. The colon has to be past the second character, so that a drive letter followed by two
    // slashes is still taken as a path.
    if (colon != std::string::npos && colon > 1) {
      SetLoadError(E_ACCESSDENIED, u"Access is denied.\r\n", name);
      return S_FALSE;
    }
    path = ResolvePath(acp.c_str());
  }
  // An empty path and a file that does not open end in the same error, with the document left
  // empty.
  int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLoadError(static_cast<LONG>(0x800C0006), u"The system cannot locate the object specified.\r\n", name);
    return S_FALSE;
  }
  std::string bytes;
  struct stat st;
  // The open file is examined, not the name, so the checks hold for the very file that is read.
  // Directories, pipes and devices are refused, as is anything above kMaxFile.
  bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= kMaxFile;
  if (readable) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // read may return less than asked for or be interrupted by a signal, so it is repeated until
    // the buffer is full. If the file has become shorter meanwhile, read returns 0 and the buffer
    // is cut to what was got.
    while (got < bytes.size()) {
      ssize_t r = ::read(fd, &bytes[got], bytes.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    bytes.resize(got);
  }
  ::close(fd);
  if (!readable) {
    SetLoadError(static_cast<LONG>(0x80070005), u"The file cannot be read.\r\n", name);
    return S_FALSE;
  }
  // The name as the caller gave it becomes the document's url and the parser's base address.
  bool good = ParseInto(bytes, nullptr, name);
  if (ok) *ok = good ? VARIANT_TRUE : VARIANT_FALSE;
  return good ? S_OK : S_FALSE;
}

// The encoding named by the "xml" processing instruction, "" when none.
std::string DeclaredEncoding(xmlDocPtr doc) {
  for (xmlNodePtr c = doc->children; c; c = c->next) {
    // The declaration is an ordinary "xml" instruction in this tree, put there by ParseInto or by
    // the program itself.
    if (c->type != XML_PI_NODE || !xmlStrEqual(c->name, BAD_CAST "xml") || !c->content) continue;
    std::string d = reinterpret_cast<const char*>(c->content);
    size_t e = d.find("encoding");
    if (e == std::string::npos) return "";
    // The value runs from the first quote after the word to the next quote of the same kind:
    // encoding="gb2312" gives gb2312. A missing quote on either side counts as no encoding, and
    // the document is then saved as UTF-8.
    size_t q = d.find_first_of("'\"", e);
    if (q == std::string::npos) return "";
    size_t end = d.find(d[q], q + 1);
    if (end == std::string::npos) return "";
    return d.substr(q + 1, end - q - 1);
  }
  return "";
}

bool EncodeAs(const std::u16string& text, const std::string& encoding, std::string* out) {
  std::string e;
  // Encoding names do not depend on case, so one upper-case form is compared.
  for (char c : encoding) e.push_back(static_cast<char>(toupper(static_cast<unsigned char>(c))));
  if (e.empty() || e == "UTF-8" || e == "UTF8") {
    *out = Utf16ToUtf8(text);
    return true;
  }
  if (e == "UTF-16" || e == "UTF-16LE" || e == "UNICODE") {
    out->clear();
    // A UTF-16 file begins with its byte order mark, and each unit follows with the low byte
    // first: the letter A is written as 41 00.
    out->push_back('\xFF');
    out->push_back('\xFE');
    for (char16_t c : text) {
      out->push_back(static_cast<char>(c & 0xFF));
      out->push_back(static_cast<char>(c >> 8));
    }
    return true;
  }
  // This family goes through the library's own code page conversion instead of a libxml2 handler.
  if (e == "GB2312" || e == "GBK" || e == "GB18030" || e == "CP936" || e == "X-GBK") {
    *out = Utf16ToAcp(text);
    return true;
  }
  // The name is passed on as it was written. An encoding nobody knows gives false, which save
  // reports as an error.
  xmlCharEncodingHandlerPtr h = xmlFindCharEncodingHandler(encoding.c_str());
  if (!h) return false;
  std::string utf8 = Utf16ToUtf8(text);
  xmlBufferPtr in = xmlBufferCreate(), res = xmlBufferCreate();
  xmlBufferAdd(in, BAD_CAST utf8.data(), static_cast<int>(utf8.size()));
  int r = xmlCharEncOutFunc(h, res, in);
  bool ok = r >= 0;
  // The length comes from the buffer, because text in some encodings contains zero bytes.
  if (ok) out->assign(reinterpret_cast<const char*>(xmlBufferContent(res)), static_cast<size_t>(xmlBufferLength(res)));
  xmlBufferFree(in);
  xmlBufferFree(res);
  xmlCharEncCloseFunc(h);
  return ok;
}

STDMETHODIMP XmlDocument::save(VARIANT destination) {
  const VARIANT* d = Deref(&destination);
  if (d && (d->vt == VT_DISPATCH || d->vt == VT_UNKNOWN) && d->punkVal) {
    Ctx other;
    if (!Access(d->punkVal, &other) || other.node->type != XML_DOCUMENT_NODE) return E_INVALIDARG;
    // The other document gets a deep copy, so both can be changed apart from each other
    // afterwards. DOM objects made from its former tree keep that tree.
    xmlDocPtr copy = xmlCopyDoc(holder_->doc, 1);
    if (!copy) return E_OUTOFMEMORY;
    ClearPrivate(copy->children);
    other.owner->Replace(AdoptDoc(copy));
    return S_OK;
  }
  // A null or empty name is refused before it can be resolved to a path.
  if (!d || d->vt != VT_BSTR || !d->bstrVal || !*d->bstrVal) return E_INVALIDARG;
  std::string path = ResolvePath(BstrToAcp(d->bstrVal).c_str());
  if (path.empty()) return E_INVALIDARG;
  std::string bytes;
  // The whole text is built and encoded in memory first, so an unsupported encoding is reported
  // before the file is touched.
  if (!EncodeAs(Serialize(reinterpret_cast<xmlNodePtr>(holder_->doc)), DeclaredEncoding(holder_->doc), &bytes))
    return Error(u"The encoding is not supported.\r\n");
  if (!WriteFileAtomically(path, bytes)) return Error(u"The file cannot be written.\r\n", E_ACCESSDENIED);
  return S_OK;
}

// ---- Transforms -------------------------------------------------------------------------------

void SilentXsltError(void*, const char*, ...) {}

void InitXslt() {
  static std::once_flag once;
  // The registrations are global to libxslt, so they are made once, by whichever thread transforms
  // first; others wait here until they are done.
  std::call_once(once, [] {
    xsltSetGenericErrorFunc(nullptr, SilentXsltError);
    exsltRegisterAll();
    // Stylesheets written for MSXML call node-set in Microsoft's namespace; libxslt's own function
    // of that name answers for it.
    xsltRegisterExtModuleFunction(BAD_CAST "node-set", BAD_CAST "urn:schemas-microsoft-com:xslt", xsltFunctionNodeSet);
  });
}

void DropDeclarations(xmlDocPtr doc) {
  for (xmlNodePtr c = doc->children; c;) {
    // Read before c may be freed.
    xmlNodePtr next = c->next;
    // To libxslt the declaration node would be an ordinary processing instruction, which templates
    // could match and copy into the result. It is freed directly, as this runs only on private
    // copies without DOM objects.
    if (c->type == XML_PI_NODE && xmlStrEqual(c->name, BAD_CAST "xml")) {
      xmlUnlinkNode(c);
      xmlFreeNode(c);
    }
    c = next;
  }
}

// A private copy of the document (or of the subtree of an element) that libxslt may use.
xmlDocPtr CopyForXslt(const Ctx& c) {
  xmlDocPtr copy = nullptr;
  // A copy is needed because libxslt may change the trees it works on and takes over the
  // stylesheet's document, while the caller's nodes have to stay as they are.
  if (c.node->type == XML_DOCUMENT_NODE) {
    copy = xmlCopyDoc(c.holder->doc, 1);
  } else if (c.node->type == XML_ELEMENT_NODE) {
    // An element is made the root of a new document, so a transform of a subtree sees it as the
    // whole input.
    copy = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr root = copy ? xmlDocCopyNode(c.node, copy, 1) : nullptr;
    if (root) xmlDocSetRootElement(copy, root);
  }
  if (copy) {
    ClearPrivate(copy->children);
    DropDeclarations(copy);
  }
  // Null for other node types and when memory runs out. Either caller also has to reckon with a
  // document that has no root.
  return copy;
}

// On success the caller owns both the result and the stylesheet and has to free them. On failure
// nothing is left to free, and both outputs are null.
HRESULT RunTransform(const Ctx& src, IXMLDOMNode* stylesheet, xmlDocPtr* result, xsltStylesheetPtr* styleOut) {
  *result = nullptr;
  *styleOut = nullptr;
  Ctx sc;
  if (!Access(stylesheet, &sc)) return E_INVALIDARG;
  InitXslt();
  xmlDocPtr styleDoc = CopyForXslt(sc);
  if (!styleDoc || !xmlDocGetRootElement(styleDoc)) {
    if (styleDoc) xmlFreeDoc(styleDoc);
    return Error(u"The stylesheet does not contain a document element.\r\n");
  }
  // On success the stylesheet takes over styleDoc and frees it with itself. On failure the
  // document still belongs to this function, hence the explicit free below.
  xsltStylesheetPtr style = xsltParseStylesheetDoc(styleDoc);
  if (!style) {
    xmlFreeDoc(styleDoc);
    return Error(u"The stylesheet is not valid.\r\n");
  }
  xmlDocPtr input = CopyForXslt(src);
  if (!input) {
    xsltFreeStylesheet(style);
    return Error(u"This node cannot be transformed.\r\n");
  }
  xsltTransformContextPtr tctx = xsltNewTransformContext(style, input);
  // The stylesheet may compute but not act: writing files, creating directories and reading from
  // or writing to the network are forbidden to it. The settings have to be on the context before
  // the transform starts.
  xsltSecurityPrefsPtr sec = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
  xsltSetSecurityPrefs(sec, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  xsltSetCtxtSecurityPrefs(sec, tctx);
  xmlDocPtr out = xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, tctx);
  // A result document alone does not mean success: after an error or a stop ordered by the
  // stylesheet, libxslt may still return what it had built so far. The state is read here, before
  // the context is freed.
  bool failed = !out || tctx->state == XSLT_STATE_ERROR || tctx->state == XSLT_STATE_STOPPED;
  // The context refers to the input, the stylesheet and the settings, so it is freed before them.
  xsltFreeTransformContext(tctx);
  xsltFreeSecurityPrefs(sec);
  xmlFreeDoc(input);
  if (failed) {
    if (out) xmlFreeDoc(out);
    xsltFreeStylesheet(style);
    return Error(u"The transformation failed.\r\n");
  }
  *result = out;
  *styleOut = style;
  return S_OK;
}

HRESULT Ops::TransformNode(const Ctx& c, IXMLDOMNode* stylesheet, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  xmlDocPtr result;
  xsltStylesheetPtr style;
  HRESULT hr = RunTransform(c, stylesheet, &result, &style);
  if (FAILED(hr)) return hr;
  std::string text;
  {
    // From here on the owners free the result and the stylesheet, also when an allocation below
    // throws. The stylesheet has to live until the result is written, as it holds the output
    // settings.
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> resultOwner(result, xmlFreeDoc);
    std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> styleOwner(style, xsltFreeStylesheet);
    auto close = [](xmlOutputBufferPtr b) { xmlOutputBufferClose(b); };
    // With no encoder the buffer holds UTF-8, whatever encoding the stylesheet asks for.
    std::unique_ptr<xmlOutputBuffer, decltype(close)> buf(xmlAllocOutputBuffer(nullptr), close);  // UTF-8
    if (buf) {
      xsltSaveResultTo(buf.get(), result, style);
      const xmlChar* content = xmlOutputBufferGetContent(buf.get());
      // The length is taken from the buffer and not from a terminator. If the buffer could not be
      // made, text stays empty.
      if (content) text.assign(reinterpret_cast<const char*>(content), xmlOutputBufferGetSize(buf.get()));
    }
  }
  // The text is UTF-16 now: say so in the declaration.
  if (text.compare(0, 5, "<?xml") == 0) {
    // The whole declaration is replaced, so one that named utf-8 or gb2312 does not contradict the
    // string it stands in. A result without a declaration does not get one.
    size_t end = text.find("?>");
    if (end != std::string::npos) text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + text.substr(end + 2);
  }
  *out = Utf8ToBstr(text);
  return S_OK;
}

HRESULT Ops::TransformNodeToObject(const Ctx& c, IXMLDOMNode* stylesheet, VARIANT output) {
  const VARIANT* o = Deref(&output);
  Ctx target;
  // The target has to be a document of this library, since its tree is exchanged directly.
  if (!o || (o->vt != VT_DISPATCH && o->vt != VT_UNKNOWN) || !Access(o->punkVal, &target) ||
      target.node->type != XML_DOCUMENT_NODE)
    return E_INVALIDARG;
  xmlDocPtr result;
  xsltStylesheetPtr style;
  HRESULT hr = RunTransform(c, stylesheet, &result, &style);
  if (FAILED(hr)) return hr;
  // The result does not need the stylesheet any longer: it is kept as a tree and not written out
  // by the stylesheet's output rules.
  xsltFreeStylesheet(style);
  ClearPrivate(result->children);
  // The target object stays the same while its content becomes the result; nodes taken from it
  // earlier keep the former tree.
  target.owner->Replace(AdoptDoc(result));
  return S_OK;
}

// ---- Registration -----------------------------------------------------------------------------

// libxml2 is set up once, when the library loads, before any thread parses.
const bool kParserReady = (xmlInitParser(), true);

// The template argument only picks the selection language reported by default, so one function
// serves the class ids of either group. Aggregation is not supported.
template <bool XPath>
HRESULT CreateDocument(IUnknown* outer, REFIID riid, void** ppv) {
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* d = new XmlDocument(XPath);
  HRESULT hr = d->QueryInterface(riid, ppv);
  // Drops the reference from new. If riid was refused, this frees the document.
  d->Release();
  return hr;
}

// Registration happens as these objects are constructed at load time. Each ties a class id to a
// creating function and to the names scripts use; the 4.0 and 6.0 classes report XPath by default
// and the others XSLPattern.
const ComClassRegistration kDocument(CLSID_DOMDocument, CreateDocument<false>,
                                     {"Msxml2.DOMDocument", "Microsoft.XMLDOM", "MSXML.DOMDocument"});
const ComClassRegistration kFreeThreaded(CLSID_FreeThreadedDOMDocument, CreateDocument<false>,
                                         {"Msxml2.FreeThreadedDOMDocument", "Microsoft.FreeThreadedXMLDOM"});
const ComClassRegistration kDocument26(CLSID_DOMDocument26, CreateDocument<false>, {"Msxml2.DOMDocument.2.6"});
const ComClassRegistration kDocument30(CLSID_DOMDocument30, CreateDocument<false>, {"Msxml2.DOMDocument.3.0"});
const ComClassRegistration kFreeThreaded30(CLSID_FreeThreadedDOMDocument30, CreateDocument<false>,
                                           {"Msxml2.FreeThreadedDOMDocument.3.0"});
const ComClassRegistration kDocument40(CLSID_DOMDocument40, CreateDocument<true>, {"Msxml2.DOMDocument.4.0"});
const ComClassRegistration kDocument60(CLSID_DOMDocument60, CreateDocument<true>, {"Msxml2.DOMDocument.6.0"});

}  // namespace
}  // namespace platform::ole::xml

// ---- UTF-8 access beside the interfaces ----------------------------------------------------

namespace platform::ole::xml {
namespace {

// The libxml2 node behind a DOM object of this library, or null.
xmlNodePtr OwnNode(IUnknown* u) {
  // A lighter form of Access for callers that need just the node. No reference and no holder come
  // with it, so the pointer may be used only while u is held.
  INodeAccess* a = nullptr;
  if (!u || FAILED(u->QueryInterface(IID_INodeAccess, reinterpret_cast<void**>(&a))) || !a) return nullptr;
  xmlNodePtr n = a->AccessNode();
  a->Release();
  return n;
}

}  // namespace
}  // namespace platform::ole::xml

HRESULT platform::xml::GetAttributeText(IXMLDOMElement* element, const char* name, std::string* value) {
  namespace x = platform::ole::xml;
  if (!element || !value) return E_INVALIDARG;
  const std::string_view q = name ? name : "";
  xmlNodePtr e = x::OwnNode(element);
  // An element of this library is read straight from its tree, without a BSTR and a variant for
  // each value.
  if (e && e->type == XML_ELEMENT_NODE) {
    std::string_view text;
    // value itself serves as the scratch string, so a value put together from several children is
    // built where it is wanted.
    if (!x::AttributeValue(e, q, value, &text)) {
      value->clear();
      return S_FALSE;
    }
    // When the text was assembled in value it is there already, and assigning it to itself is
    // skipped. Otherwise the view points into the tree and is copied.
    if (text.data() != value->data()) value->assign(text);
    return S_OK;
  }
  // Any other implementation of the interface is asked through its own methods.
  BSTR b = platform::ole::Utf8ToBstr(q);
  VARIANT v;
  VariantInit(&v);
  HRESULT hr = element->getAttribute(b, &v);
  SysFreeString(b);
  value->clear();
  if (hr == S_OK && v.vt == VT_BSTR) *value = platform::ole::BstrToUtf8(v.bstrVal);
  else if (SUCCEEDED(hr)) hr = S_FALSE;
  VariantClear(&v);
  return hr;
}

HRESULT platform::xml::SetAttributeText(IXMLDOMElement* element, const char* name, const char* value) {
  namespace x = platform::ole::xml;
  if (!element) return E_INVALIDARG;
  if (!name) name = "";
  if (!value) value = "";
  // The shared routine gives the same result as the interface method, an empty name being an error
  // there too.
  if (xmlNodePtr e = x::OwnNode(element)) return x::SetAttributeText(e, name, value);
  BSTR b = platform::ole::Utf8ToBstr(name);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = platform::ole::Utf8ToBstr(value);
  HRESULT hr = element->setAttribute(b, v);
  SysFreeString(b);
  // Also frees the BSTR of the value, which the variant owns.
  VariantClear(&v);
  return hr;
}

HRESULT platform::xml::LoadXmlText(IXMLDOMDocument* document, std::string_view text, VARIANT_BOOL* isSuccessful) {
  namespace x = platform::ole::xml;
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  if (!document) return E_INVALIDARG;
  x::INodeAccess* a = nullptr;
  if (SUCCEEDED(document->QueryInterface(x::IID_INodeAccess, reinterpret_cast<void**>(&a))) && a) {
    xmlNodePtr n = a->AccessNode();
    x::XmlDocument* owner = a->AccessOwner();
    // The owner stays valid after this release because the caller holds document, and for a
    // document node the owner is that same object.
    a->Release();
    // Only a document may be loaded into; a plain node of this library also answers the query and
    // is sorted out by its type.
    if (n && n->type == XML_DOCUMENT_NODE && owner) {
      bool good = owner->LoadText(text);
      if (isSuccessful) *isSuccessful = good ? VARIANT_TRUE : VARIANT_FALSE;
      return good ? S_OK : S_FALSE;
    }
  }
  BSTR b = platform::ole::Utf8ToBstr(text);
  HRESULT hr = document->loadXML(b, isSuccessful);
  SysFreeString(b);
  return hr;
}

HRESULT platform::xml::GetXmlText(IXMLDOMNode* node, std::string* text) {
  namespace x = platform::ole::xml;
  if (!node || !text) return E_INVALIDARG;
  if (xmlNodePtr n = x::OwnNode(node)) {
    *text = x::SerializeUtf8(n);
    return S_OK;
  }
  BSTR b = nullptr;
  HRESULT hr = node->get_xml(&b);
  *text = SUCCEEDED(hr) ? platform::ole::BstrToUtf8(b) : std::string();
  SysFreeString(b);
  return hr;
}

namespace platform::ole::xml {
namespace {

// Code-page text to UTF-8 and back a run at a time: ASCII as it stands, the characters
// between through the converters. The code page is stateless and a run ends where a
// character does (a trail byte may be ASCII), so this gives what converting the whole text
// gives, replacements included.
std::string CodePageToUtf8(std::string_view acp) {
  std::string out;
  out.reserve(acp.size());
  const char* end = acp.data() + acp.size();
  size_t i = 0;
  while (i < acp.size()) {
    size_t j = i;
    // The byte at i starts a character, since each run ends at a character's end. A byte below
    // 0x80 here is therefore an ASCII character and not the second half of another.
    if (static_cast<unsigned char>(acp[i]) < 0x80) {
      while (j < acp.size() && static_cast<unsigned char>(acp[j]) < 0x80) ++j;
      out.append(acp.data() + i, j - i);
    } else {
      // Moves by whole characters, since the second byte of one may look like ASCII. Taking at
      // least 1 makes sure that the loop goes forward whatever length is reported.
      while (j < acp.size() && static_cast<unsigned char>(acp[j]) >= 0x80)
        j += static_cast<size_t>(std::max(1, AcpCharLength(acp.data() + j, end)));
      // A character cut off at the end of the text could carry j beyond it.
      j = std::min(j, acp.size());
      out += AcpToUtf8(acp.substr(i, j - i));
    }
    i = j;
  }
  return out;
}

// In UTF-8 the bytes of a character other than ASCII are all 0x80 and above.
std::string Utf8ToCodePage(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    // The kind of the first byte decides the run, which goes on while the bytes are of the same
    // kind. "ab" followed by a three-byte character and "c" gives runs of 2, 3 and 1 bytes, and
    // only the middle one is converted.
    const bool ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    size_t j = i;
    while (j < utf8.size() && (static_cast<unsigned char>(utf8[j]) < 0x80) == ascii) ++j;
    if (ascii) out.append(utf8.data() + i, j - i);
    else out += Utf8ToAcp(utf8.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace
}  // namespace platform::ole::xml

HRESULT platform::xml::LoadXmlCodePageText(IXMLDOMDocument* document, std::string_view text,
                                           VARIANT_BOOL* isSuccessful) {
  // A BSTR of the text ends at its first zero byte.
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  // Cutting at the zero byte makes this load the same text that loading through a BSTR would;
  // without a zero byte, find gives npos and min keeps the full length.
  return LoadXmlText(document, platform::ole::xml::CodePageToUtf8(text), isSuccessful);
}

HRESULT platform::xml::GetXmlCodePageText(IXMLDOMNode* node, std::string* text) {
  if (!text) return E_INVALIDARG;
  std::string utf8;
  // On failure utf8 is left empty or as GetXmlText set it, and the caller's text is cleared below
  // in any case.
  HRESULT hr = GetXmlText(node, &utf8);
  // A CString of the text ends at its first zero character.
  utf8.resize(std::min(utf8.size(), utf8.find('\0')));
  *text = SUCCEEDED(hr) ? platform::ole::xml::Utf8ToCodePage(utf8) : std::string();
  return hr;
}
