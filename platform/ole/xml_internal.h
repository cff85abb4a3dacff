#pragma once
// The XML DOM's shared pieces: the libxml2 document behind DOM objects, text conversion
// and the MSXML-style serialisation.
#include <libxml/tree.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "ole_internal.h"

namespace platform::ole::xml {

// A libxml2 document and the nodes that belong to it but hang in no tree (created and not
// yet inserted, or removed). Nodes are freed only here, so a DOM object that holds the
// holder never sees its node go away. Node objects are cached in node->_private.
struct DocHolder {
  xmlDocPtr doc = nullptr;
  std::set<xmlNodePtr> orphans;
  explicit DocHolder(xmlDocPtr d) : doc(d) {}
  ~DocHolder();
  DocHolder(const DocHolder&) = delete;
  DocHolder& operator=(const DocHolder&) = delete;
  void Orphan(xmlNodePtr n) { orphans.insert(n); }
};
using Holder = std::shared_ptr<DocHolder>;

// A holder of doc, which it owns from the call on: doc is freed when the holder cannot be made.
Holder AdoptDoc(xmlDocPtr doc);
// A new empty document.
Holder NewHolder();

inline std::string ToUtf8(BSTR b) { return BstrToUtf8(b); }
std::u16string FromUtf8(const xmlChar* s);
inline BSTR BstrFromXml(const xmlChar* s) { return MakeBstr(FromUtf8(s)); }

// The qualified name ("prefix:local") of an element or attribute.
std::string QName(xmlNodePtr n);
// Whether that name is qname, built from its parts.
bool QNameIs(xmlNodePtr n, std::string_view qname);
// The attribute's value (as xmlNodeGetContent has it): its one text child's content, or the
// children's text put together in scratch.
std::string_view AttributeText(xmlAttrPtr a, std::string* scratch);

// The node as MSXML's xml property writes it (UTF-16). A document ends each top-level node
// with "\r\n".
std::u16string Serialize(xmlNodePtr n);
// The same text in UTF-8.
std::string SerializeUtf8(xmlNodePtr n);

// Clears _private below n (after libxml2 copied a tree that held DOM objects).
void ClearPrivate(xmlNodePtr n);

}  // namespace platform::ole::xml
