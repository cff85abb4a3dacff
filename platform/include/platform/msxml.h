/*
 * Declares the XML DOM as COM interfaces and defines, inline, the wrappers that make them
 * convenient from C++. A wrapper calls the raw virtual method with an out argument, raises if the
 * HRESULT is a failure, and hands the result over in an owning _bstr_t, _variant_t or smart
 * pointer. Work usually starts at a document, which is loaded or filled through its create
 * methods, and goes on through nodes, lists and maps. The order matters: GUIDs, then their
 * association with the interfaces, then the smart pointer types, then the interfaces that return
 * them. A closing namespace offers UTF-8 and code page shortcuts for the same operations.
 */
#pragma once
// The XML DOM (MSXML interfaces) on libxml2 and libxslt: documents created by class
// (CLSID_DOMDocument, CLSID_DOMDocument30 ... or the ProgIDs "Msxml2.DOMDocument",
// "Msxml2.DOMDocument.3.0", "Microsoft.XMLDOM" ...), nodes, XPath selection
// (selectSingleNode/selectNodes) and XSL transforms. Strings cross as UTF-16 BSTRs.
//
// Each interface has the raw methods (HRESULT, out arguments) and, as the compiler's
// import of the type library provides them, wrappers that return values and smart
// pointers and raise _com_error on failure: GetdocumentElement(), Getxml(),
// Putasync(VARIANT_FALSE), selectSingleNode(L"Form"), getAttribute("FormName") ...
//
// Loading never fetches from the network: load() reads files (Windows paths go through
// the layer's path resolver; "file:" addresses too) and fails for other addresses.
// preserveWhiteSpace is false by default: text nodes holding only white space are dropped.
#include "platform/comdef.h"

extern "C++" {

// The interfaces refer to one another in circles (a node returns a document, a document is a
// node), so the names must exist before the first body.
interface IXMLDOMImplementation;
interface IXMLDOMNode;
interface IXMLDOMDocumentFragment;
interface IXMLDOMDocument;
interface IXMLDOMDocument2;
interface IXMLDOMNodeList;
interface IXMLDOMNamedNodeMap;
interface IXMLDOMCharacterData;
interface IXMLDOMAttribute;
interface IXMLDOMElement;
interface IXMLDOMText;
interface IXMLDOMComment;
interface IXMLDOMProcessingInstruction;
interface IXMLDOMCDATASection;
interface IXMLDOMDocumentType;
interface IXMLDOMNotation;
interface IXMLDOMEntity;
interface IXMLDOMEntityReference;
interface IXMLDOMParseError;
interface IXMLDOMSchemaCollection;

// The identifiers of this family differ in their first 32 bits only, so the macro supplies the
// shared rest. IID_IXMLDOMNode becomes 2933BF80-7B36-11D2-B20E-00C04F983E60. These are the
// published MSXML values, which existing client code relies on, so they must not change.
#define MSXML_GUID(name, l) DEFINE_GUID(name, l, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)
MSXML_GUID(IID_IXMLDOMNode, 0x2933BF80);
MSXML_GUID(IID_IXMLDOMDocument, 0x2933BF81);
MSXML_GUID(IID_IXMLDOMNodeList, 0x2933BF82);
MSXML_GUID(IID_IXMLDOMNamedNodeMap, 0x2933BF83);
MSXML_GUID(IID_IXMLDOMCharacterData, 0x2933BF84);
MSXML_GUID(IID_IXMLDOMAttribute, 0x2933BF85);
MSXML_GUID(IID_IXMLDOMElement, 0x2933BF86);
MSXML_GUID(IID_IXMLDOMText, 0x2933BF87);
MSXML_GUID(IID_IXMLDOMComment, 0x2933BF88);
MSXML_GUID(IID_IXMLDOMProcessingInstruction, 0x2933BF89);
MSXML_GUID(IID_IXMLDOMCDATASection, 0x2933BF8A);
MSXML_GUID(IID_IXMLDOMDocumentType, 0x2933BF8B);
MSXML_GUID(IID_IXMLDOMNotation, 0x2933BF8C);
MSXML_GUID(IID_IXMLDOMEntity, 0x2933BF8D);
MSXML_GUID(IID_IXMLDOMEntityReference, 0x2933BF8E);
MSXML_GUID(IID_IXMLDOMImplementation, 0x2933BF8F);
// The value jumps from 8F to 95 because 90 and 91 of the same family are class identifiers,
// defined next.
MSXML_GUID(IID_IXMLDOMDocument2, 0x2933BF95);
// A CLSID names something to create, an IID something to ask an object for; both have the same C++
// type, so mixing them up compiles and fails at run time.
MSXML_GUID(CLSID_DOMDocument, 0x2933BF90);
MSXML_GUID(CLSID_FreeThreadedDOMDocument, 0x2933BF91);
#undef MSXML_GUID
// These do not share the tail that MSXML_GUID supplies and are therefore written out in full.
DEFINE_GUID(IID_IXMLDOMDocumentFragment, 0x3EFAA413, 0x272F, 0x11D2, 0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82);
DEFINE_GUID(IID_IXMLDOMParseError, 0x3EFAA426, 0x272F, 0x11D2, 0x83, 0x6F, 0x00, 0x00, 0xF8, 0x7A, 0x77, 0x82);
DEFINE_GUID(IID_IXMLDOMSchemaCollection, 0x373984C8, 0xB845, 0x449B, 0x91, 0xE7, 0x45, 0xAC, 0x83, 0x03, 0x6A, 0xDE);
DEFINE_GUID(CLSID_DOMDocument26, 0xF5078F1B, 0xC551, 0x11D3, 0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21);
DEFINE_GUID(CLSID_DOMDocument30, 0xF6D90F11, 0x9C73, 0x11D3, 0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4);
DEFINE_GUID(CLSID_DOMDocument40, 0x88D969C0, 0xF192, 0x11D4, 0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5);
DEFINE_GUID(CLSID_DOMDocument60, 0x88D96A05, 0xF192, 0x11D4, 0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5);
DEFINE_GUID(CLSID_FreeThreadedDOMDocument30, 0xF6D90F12, 0x9C73, 0x11D3, 0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99,
            0x0B, 0xB4);

// Makes __uuidof work on the interface name. It has to come before the smart pointer typedefs,
// which use __uuidof on each interface they name.
PLATFORM_ASSOCIATE_IID(IXMLDOMNode, IID_IXMLDOMNode);
PLATFORM_ASSOCIATE_IID(IXMLDOMDocument, IID_IXMLDOMDocument);
PLATFORM_ASSOCIATE_IID(IXMLDOMDocument2, IID_IXMLDOMDocument2);
PLATFORM_ASSOCIATE_IID(IXMLDOMNodeList, IID_IXMLDOMNodeList);
PLATFORM_ASSOCIATE_IID(IXMLDOMNamedNodeMap, IID_IXMLDOMNamedNodeMap);
PLATFORM_ASSOCIATE_IID(IXMLDOMCharacterData, IID_IXMLDOMCharacterData);
PLATFORM_ASSOCIATE_IID(IXMLDOMAttribute, IID_IXMLDOMAttribute);
PLATFORM_ASSOCIATE_IID(IXMLDOMElement, IID_IXMLDOMElement);
PLATFORM_ASSOCIATE_IID(IXMLDOMText, IID_IXMLDOMText);
PLATFORM_ASSOCIATE_IID(IXMLDOMComment, IID_IXMLDOMComment);
PLATFORM_ASSOCIATE_IID(IXMLDOMProcessingInstruction, IID_IXMLDOMProcessingInstruction);
PLATFORM_ASSOCIATE_IID(IXMLDOMCDATASection, IID_IXMLDOMCDATASection);
PLATFORM_ASSOCIATE_IID(IXMLDOMDocumentType, IID_IXMLDOMDocumentType);
PLATFORM_ASSOCIATE_IID(IXMLDOMEntityReference, IID_IXMLDOMEntityReference);
PLATFORM_ASSOCIATE_IID(IXMLDOMImplementation, IID_IXMLDOMImplementation);
PLATFORM_ASSOCIATE_IID(IXMLDOMDocumentFragment, IID_IXMLDOMDocumentFragment);
PLATFORM_ASSOCIATE_IID(IXMLDOMParseError, IID_IXMLDOMParseError);
PLATFORM_ASSOCIATE_IID(IXMLDOMSchemaCollection, IID_IXMLDOMSchemaCollection);

// Defines the matching type with the suffix Ptr, here IXMLDOMImplementationPtr, a pointer that
// counts references and queries for the given interface when assigned from another one. The
// wrapper declarations below use these names, so the typedefs precede the interface bodies.
_COM_SMARTPTR_TYPEDEF(IXMLDOMImplementation, __uuidof(IXMLDOMImplementation));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, __uuidof(IXMLDOMNode));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocumentFragment, __uuidof(IXMLDOMDocumentFragment));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, __uuidof(IXMLDOMDocument));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument2, __uuidof(IXMLDOMDocument2));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNodeList, __uuidof(IXMLDOMNodeList));
_COM_SMARTPTR_TYPEDEF(IXMLDOMNamedNodeMap, __uuidof(IXMLDOMNamedNodeMap));
_COM_SMARTPTR_TYPEDEF(IXMLDOMCharacterData, __uuidof(IXMLDOMCharacterData));
_COM_SMARTPTR_TYPEDEF(IXMLDOMAttribute, __uuidof(IXMLDOMAttribute));
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, __uuidof(IXMLDOMElement));
_COM_SMARTPTR_TYPEDEF(IXMLDOMText, __uuidof(IXMLDOMText));
_COM_SMARTPTR_TYPEDEF(IXMLDOMComment, __uuidof(IXMLDOMComment));
_COM_SMARTPTR_TYPEDEF(IXMLDOMProcessingInstruction, __uuidof(IXMLDOMProcessingInstruction));
_COM_SMARTPTR_TYPEDEF(IXMLDOMCDATASection, __uuidof(IXMLDOMCDATASection));
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocumentType, __uuidof(IXMLDOMDocumentType));
_COM_SMARTPTR_TYPEDEF(IXMLDOMEntityReference, __uuidof(IXMLDOMEntityReference));
_COM_SMARTPTR_TYPEDEF(IXMLDOMParseError, __uuidof(IXMLDOMParseError));
_COM_SMARTPTR_TYPEDEF(IXMLDOMSchemaCollection, __uuidof(IXMLDOMSchemaCollection));

// The values 1 to 12 are the nodeType numbers of the W3C DOM and can be compared with numbers from
// other DOM code. NODE_INVALID is the starting value GetnodeType uses before its raw call fills it
// in.
typedef enum tagDOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12
} DOMNodeType;

interface IXMLDOMImplementation : public IDispatch {
  STDMETHOD(hasFeature)(BSTR feature, BSTR version, VARIANT_BOOL* hasFeature) PURE;
};

// The raw methods are virtual, and their order fixes the vtable: inserting or moving one shifts
// the slots after it, here and in each interface derived from this one. The wrappers are plain
// member functions and take no slot. Several share a raw method's name, such as insertBefore with
// two arguments beside the raw one with three, and overload resolution tells them apart.
interface IXMLDOMNode : public IDispatch {
  STDMETHOD(get_nodeName)(BSTR* name) PURE;
  STDMETHOD(get_nodeValue)(VARIANT* value) PURE;
  STDMETHOD(put_nodeValue)(VARIANT value) PURE;
  STDMETHOD(get_nodeType)(DOMNodeType* type) PURE;
  STDMETHOD(get_parentNode)(IXMLDOMNode** parent) PURE;
  STDMETHOD(get_childNodes)(IXMLDOMNodeList** childList) PURE;
  STDMETHOD(get_firstChild)(IXMLDOMNode** firstChild) PURE;
  STDMETHOD(get_lastChild)(IXMLDOMNode** lastChild) PURE;
  STDMETHOD(get_previousSibling)(IXMLDOMNode** previousSibling) PURE;
  STDMETHOD(get_nextSibling)(IXMLDOMNode** nextSibling) PURE;
  STDMETHOD(get_attributes)(IXMLDOMNamedNodeMap** attributeMap) PURE;
  STDMETHOD(insertBefore)(IXMLDOMNode* newChild, VARIANT refChild, IXMLDOMNode** outNewChild) PURE;
  STDMETHOD(replaceChild)(IXMLDOMNode* newChild, IXMLDOMNode* oldChild, IXMLDOMNode** outOldChild) PURE;
  STDMETHOD(removeChild)(IXMLDOMNode* childNode, IXMLDOMNode** oldChild) PURE;
  STDMETHOD(appendChild)(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) PURE;
  STDMETHOD(hasChildNodes)(VARIANT_BOOL* hasChild) PURE;
  STDMETHOD(get_ownerDocument)(IXMLDOMDocument** DOMDocument) PURE;
  STDMETHOD(cloneNode)(VARIANT_BOOL deep, IXMLDOMNode** cloneRoot) PURE;
  STDMETHOD(get_nodeTypeString)(BSTR* nodeType) PURE;
  STDMETHOD(get_text)(BSTR* text) PURE;
  STDMETHOD(put_text)(BSTR text) PURE;
  STDMETHOD(get_specified)(VARIANT_BOOL* isSpecified) PURE;
  STDMETHOD(get_definition)(IXMLDOMNode** definitionNode) PURE;
  STDMETHOD(get_nodeTypedValue)(VARIANT* typedValue) PURE;
  STDMETHOD(put_nodeTypedValue)(VARIANT typedValue) PURE;
  STDMETHOD(get_dataType)(VARIANT* dataTypeName) PURE;
  STDMETHOD(put_dataType)(BSTR dataTypeName) PURE;
  STDMETHOD(get_xml)(BSTR* xmlString) PURE;
  STDMETHOD(transformNode)(IXMLDOMNode* stylesheet, BSTR* xmlString) PURE;
  STDMETHOD(selectNodes)(BSTR queryString, IXMLDOMNodeList** resultList) PURE;
  STDMETHOD(selectSingleNode)(BSTR queryString, IXMLDOMNode** resultNode) PURE;
  STDMETHOD(get_parsed)(VARIANT_BOOL* isParsed) PURE;
  STDMETHOD(get_namespaceURI)(BSTR* namespaceURI) PURE;
  STDMETHOD(get_prefix)(BSTR* prefixString) PURE;
  STDMETHOD(get_baseName)(BSTR* nameString) PURE;
  STDMETHOD(transformNodeToObject)(IXMLDOMNode* stylesheet, VARIANT outputObject) PURE;

  // Wrappers.
  _bstr_t GetnodeName();
  _variant_t GetnodeValue();
  void PutnodeValue(const _variant_t& value);
  DOMNodeType GetnodeType();
  IXMLDOMNodePtr GetparentNode();
  IXMLDOMNodeListPtr GetchildNodes();
  IXMLDOMNodePtr GetfirstChild();
  IXMLDOMNodePtr GetlastChild();
  IXMLDOMNodePtr GetpreviousSibling();
  IXMLDOMNodePtr GetnextSibling();
  IXMLDOMNamedNodeMapPtr Getattributes();
  IXMLDOMNodePtr insertBefore(IXMLDOMNode* newChild, const _variant_t& refChild);
  IXMLDOMNodePtr replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild);
  IXMLDOMNodePtr removeChild(IXMLDOMNode* childNode);
  IXMLDOMNodePtr appendChild(IXMLDOMNode* newChild);
  VARIANT_BOOL hasChildNodes();
  IXMLDOMDocumentPtr GetownerDocument();
  IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep);
  _bstr_t GetnodeTypeString();
  _bstr_t Gettext();
  void Puttext(_bstr_t text);
  _bstr_t Getxml();
  _bstr_t transformNode(IXMLDOMNode* stylesheet);
  IXMLDOMNodeListPtr selectNodes(_bstr_t queryString);
  IXMLDOMNodePtr selectSingleNode(_bstr_t queryString);
  _bstr_t GetnamespaceURI();
  _bstr_t Getprefix();
  _bstr_t GetbaseName();
  HRESULT transformNodeToObject(IXMLDOMNode* stylesheet, const _variant_t& outputObject);
};

// Adds no methods; the separate type exists so that a fragment has its own identifier and smart
// pointer.
interface IXMLDOMDocumentFragment : public IXMLDOMNode {};

// A document is itself a node, so the selection, text and xml methods of IXMLDOMNode apply to it
// directly. The create methods make nodes that belong to the document but are not yet in its tree;
// they appear there once passed to appendChild, insertBefore or a similar call.
interface IXMLDOMDocument : public IXMLDOMNode {
  STDMETHOD(get_doctype)(IXMLDOMDocumentType** documentType) PURE;
  STDMETHOD(get_implementation)(IXMLDOMImplementation** impl) PURE;
  STDMETHOD(get_documentElement)(IXMLDOMElement** DOMElement) PURE;
  STDMETHOD(putref_documentElement)(IXMLDOMElement* DOMElement) PURE;
  STDMETHOD(createElement)(BSTR tagName, IXMLDOMElement** element) PURE;
  STDMETHOD(createDocumentFragment)(IXMLDOMDocumentFragment** docFrag) PURE;
  STDMETHOD(createTextNode)(BSTR data, IXMLDOMText** text) PURE;
  STDMETHOD(createComment)(BSTR data, IXMLDOMComment** comment) PURE;
  STDMETHOD(createCDATASection)(BSTR data, IXMLDOMCDATASection** cdata) PURE;
  STDMETHOD(createProcessingInstruction)(BSTR target, BSTR data, IXMLDOMProcessingInstruction** pi) PURE;
  STDMETHOD(createAttribute)(BSTR name, IXMLDOMAttribute** attribute) PURE;
  STDMETHOD(createEntityReference)(BSTR name, IXMLDOMEntityReference** entityRef) PURE;
  STDMETHOD(getElementsByTagName)(BSTR tagName, IXMLDOMNodeList** resultList) PURE;
  STDMETHOD(createNode)(VARIANT Type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) PURE;
  STDMETHOD(nodeFromID)(BSTR idString, IXMLDOMNode** node) PURE;
  // isSuccessful VARIANT_FALSE (and S_FALSE) when the source cannot be read or parsed.
  STDMETHOD(load)(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) PURE;
  STDMETHOD(get_readyState)(LONG* value) PURE;
  STDMETHOD(get_parseError)(IXMLDOMParseError** errorObj) PURE;
  STDMETHOD(get_url)(BSTR* urlString) PURE;
  STDMETHOD(get_async)(VARIANT_BOOL* isAsync) PURE;
  STDMETHOD(put_async)(VARIANT_BOOL isAsync) PURE;
  STDMETHOD(abort)() PURE;
  STDMETHOD(loadXML)(BSTR bstrXML, VARIANT_BOOL* isSuccessful) PURE;
  // To a file (replaced atomically, encoded as the declaration says, UTF-8 by default) or
  // into another document.
  STDMETHOD(save)(VARIANT destination) PURE;
  STDMETHOD(get_validateOnParse)(VARIANT_BOOL* isValidating) PURE;
  STDMETHOD(put_validateOnParse)(VARIANT_BOOL isValidating) PURE;
  STDMETHOD(get_resolveExternals)(VARIANT_BOOL* isResolving) PURE;
  STDMETHOD(put_resolveExternals)(VARIANT_BOOL isResolving) PURE;
  STDMETHOD(get_preserveWhiteSpace)(VARIANT_BOOL* isPreserving) PURE;
  STDMETHOD(put_preserveWhiteSpace)(VARIANT_BOOL isPreserving) PURE;
  STDMETHOD(put_onreadystatechange)(VARIANT readystatechangeSink) PURE;
  STDMETHOD(put_ondataavailable)(VARIANT ondataavailableSink) PURE;
  STDMETHOD(put_ontransformnode)(VARIANT ontransformnodeSink) PURE;

  // Wrappers.
  IXMLDOMDocumentTypePtr Getdoctype();
  IXMLDOMElementPtr GetdocumentElement();
  void PutRefdocumentElement(IXMLDOMElement* DOMElement);
  IXMLDOMElementPtr createElement(_bstr_t tagName);
  IXMLDOMDocumentFragmentPtr createDocumentFragment();
  IXMLDOMTextPtr createTextNode(_bstr_t data);
  IXMLDOMCommentPtr createComment(_bstr_t data);
  IXMLDOMCDATASectionPtr createCDATASection(_bstr_t data);
  IXMLDOMProcessingInstructionPtr createProcessingInstruction(_bstr_t target, _bstr_t data);
  IXMLDOMAttributePtr createAttribute(_bstr_t name);
  IXMLDOMNodeListPtr getElementsByTagName(_bstr_t tagName);
  IXMLDOMNodePtr createNode(const _variant_t& Type, _bstr_t name, _bstr_t namespaceURI);
  VARIANT_BOOL load(const _variant_t& xmlSource);
  LONG GetreadyState();
  IXMLDOMParseErrorPtr GetparseError();
  _bstr_t Geturl();
  VARIANT_BOOL Getasync();
  void Putasync(VARIANT_BOOL isAsync);
  VARIANT_BOOL loadXML(_bstr_t bstrXML);
  HRESULT save(const _variant_t& destination);
  VARIANT_BOOL GetvalidateOnParse();
  void PutvalidateOnParse(VARIANT_BOOL isValidating);
  VARIANT_BOOL GetresolveExternals();
  void PutresolveExternals(VARIANT_BOOL isResolving);
  VARIANT_BOOL GetpreserveWhiteSpace();
  void PutpreserveWhiteSpace(VARIANT_BOOL isPreserving);
};

// Together with the raw method, the three setProperty wrappers cover the four pairings of BSTR or
// _bstr_t for the name with VARIANT or _variant_t for the value. Each pairing then has an exact
// match, where a smaller set could leave a call ambiguous.
interface IXMLDOMDocument2 : public IXMLDOMDocument {
  STDMETHOD(get_namespaces)(IXMLDOMSchemaCollection** namespaceCollection) PURE;
  STDMETHOD(get_schemas)(VARIANT* otherCollection) PURE;
  STDMETHOD(putref_schemas)(VARIANT otherCollection) PURE;
  STDMETHOD(validate)(IXMLDOMParseError** errorObj) PURE;
  // "SelectionLanguage" ("XPath" or "XSLPattern"; both select with XPath),
  // "SelectionNamespaces" ("xmlns:p='uri' ..."), "ProhibitDTD", "NewParser" ...
  STDMETHOD(setProperty)(BSTR name, VARIANT value) PURE;
  STDMETHOD(getProperty)(BSTR name, VARIANT* value) PURE;

  // Wrappers.
  IXMLDOMParseErrorPtr validate();
  HRESULT setProperty(BSTR name, const _variant_t& value);
  HRESULT setProperty(const _bstr_t& name, const VARIANT& value);
  HRESULT setProperty(const _bstr_t& name, const _variant_t& value);
  _variant_t getProperty(_bstr_t name);
};

// Offers two ways to walk: by index with Getlength and Getitem, or with nextNode, which advances a
// position kept in the list object. Code that shares a list shares that position, so reset()
// belongs before a fresh walk with nextNode.
interface IXMLDOMNodeList : public IDispatch {
  STDMETHOD(get_item)(LONG index, IXMLDOMNode** listItem) PURE;
  STDMETHOD(get_length)(LONG* listLength) PURE;
  STDMETHOD(nextNode)(IXMLDOMNode** nextItem) PURE;
  STDMETHOD(reset)() PURE;
  STDMETHOD(get__newEnum)(IUnknown** ppUnk) PURE;

  // Wrappers.
  IXMLDOMNodePtr Getitem(LONG index);
  LONG Getlength();
  IXMLDOMNodePtr nextNode();
};

// Holds nodes by name, as the attributes of an element are held; the index and nextNode access
// exists for listing them all. Code that wants one particular attribute should go by name and not
// rely on its index.
interface IXMLDOMNamedNodeMap : public IDispatch {
  STDMETHOD(getNamedItem)(BSTR name, IXMLDOMNode** namedItem) PURE;
  STDMETHOD(setNamedItem)(IXMLDOMNode* newItem, IXMLDOMNode** nameItem) PURE;
  STDMETHOD(removeNamedItem)(BSTR name, IXMLDOMNode** namedItem) PURE;
  STDMETHOD(get_item)(LONG index, IXMLDOMNode** listItem) PURE;
  STDMETHOD(get_length)(LONG* listLength) PURE;
  STDMETHOD(getQualifiedItem)(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** qualifiedItem) PURE;
  STDMETHOD(removeQualifiedItem)(BSTR baseName, BSTR namespaceURI, IXMLDOMNode** qualifiedItem) PURE;
  STDMETHOD(nextNode)(IXMLDOMNode** nextItem) PURE;
  STDMETHOD(reset)() PURE;
  STDMETHOD(get__newEnum)(IUnknown** ppUnk) PURE;

  // Wrappers.
  IXMLDOMNodePtr getNamedItem(_bstr_t name);
  IXMLDOMNodePtr setNamedItem(IXMLDOMNode* newItem);
  IXMLDOMNodePtr removeNamedItem(_bstr_t name);
  IXMLDOMNodePtr Getitem(LONG index);
  LONG Getlength();
  IXMLDOMNodePtr nextNode();
};

// The shared base of text, comment and, through IXMLDOMText, CDATA nodes. Reading, replacing the
// whole data and the length have wrappers; the partial edits by offset and count are raw methods,
// so their HRESULT must be checked by the caller.
interface IXMLDOMCharacterData : public IXMLDOMNode {
  STDMETHOD(get_data)(BSTR* data) PURE;
  STDMETHOD(put_data)(BSTR data) PURE;
  STDMETHOD(get_length)(LONG* dataLength) PURE;
  STDMETHOD(substringData)(LONG offset, LONG count, BSTR* data) PURE;
  STDMETHOD(appendData)(BSTR data) PURE;
  STDMETHOD(insertData)(LONG offset, BSTR data) PURE;
  STDMETHOD(deleteData)(LONG offset, LONG count) PURE;
  STDMETHOD(replaceData)(LONG offset, LONG count, BSTR data) PURE;

  // Wrappers.
  _bstr_t Getdata();
  void Putdata(_bstr_t data);
  LONG Getlength();
};

// An attribute is a node too, but it is reached through its element or a named node map, not among
// the element's child nodes.
interface IXMLDOMAttribute : public IXMLDOMNode {
  STDMETHOD(get_name)(BSTR* attributeName) PURE;
  STDMETHOD(get_value)(VARIANT* attributeValue) PURE;
  STDMETHOD(put_value)(VARIANT attributeValue) PURE;

  // Wrappers.
  _bstr_t Getname();
  _variant_t Getvalue();
  void Putvalue(const _variant_t& attributeValue);
};

// The setAttribute wrappers follow the same four pairings as setProperty on IXMLDOMDocument2. The
// methods with Node in their names trade in attribute objects, the others in names and values.
interface IXMLDOMElement : public IXMLDOMNode {
  STDMETHOD(get_tagName)(BSTR* tagName) PURE;
  // VT_NULL when the element has no such attribute (and S_FALSE).
  STDMETHOD(getAttribute)(BSTR name, VARIANT* value) PURE;
  // The value is converted to text.
  STDMETHOD(setAttribute)(BSTR name, VARIANT value) PURE;
  STDMETHOD(removeAttribute)(BSTR name) PURE;
  STDMETHOD(getAttributeNode)(BSTR name, IXMLDOMAttribute** attributeNode) PURE;
  STDMETHOD(setAttributeNode)(IXMLDOMAttribute* DOMAttribute, IXMLDOMAttribute** attributeNode) PURE;
  STDMETHOD(removeAttributeNode)(IXMLDOMAttribute* DOMAttribute, IXMLDOMAttribute** attributeNode) PURE;
  STDMETHOD(getElementsByTagName)(BSTR tagName, IXMLDOMNodeList** resultList) PURE;
  STDMETHOD(normalize)() PURE;

  // Wrappers.
  _bstr_t GettagName();
  _variant_t getAttribute(_bstr_t name);
  HRESULT setAttribute(BSTR name, const _variant_t& value);
  HRESULT setAttribute(const _bstr_t& name, const VARIANT& value);
  HRESULT setAttribute(const _bstr_t& name, const _variant_t& value);
  HRESULT removeAttribute(const _bstr_t& name);
  IXMLDOMAttributePtr getAttributeNode(_bstr_t name);
  IXMLDOMAttributePtr setAttributeNode(IXMLDOMAttribute* DOMAttribute);
  IXMLDOMAttributePtr removeAttributeNode(IXMLDOMAttribute* DOMAttribute);
  IXMLDOMNodeListPtr getElementsByTagName(_bstr_t tagName);
};

// The raw splitText and the wrapper differ by the out argument alone: with it the call returns an
// HRESULT, without it a smart pointer and possibly an exception.
interface IXMLDOMText : public IXMLDOMCharacterData {
  STDMETHOD(splitText)(LONG offset, IXMLDOMText** rightHandTextNode) PURE;
  IXMLDOMTextPtr splitText(LONG offset);
};

interface IXMLDOMComment : public IXMLDOMCharacterData {};
// Deriving from IXMLDOMText rather than directly from the character data interface gives CDATA
// sections splitText as well.
interface IXMLDOMCDATASection : public IXMLDOMText {};

// Derives from the plain node, not from IXMLDOMCharacterData, and so declares data accessors of
// its own.
interface IXMLDOMProcessingInstruction : public IXMLDOMNode {
  STDMETHOD(get_target)(BSTR* name) PURE;
  STDMETHOD(get_data)(BSTR* value) PURE;
  STDMETHOD(put_data)(BSTR value) PURE;

  // Wrappers.
  _bstr_t Gettarget();
  _bstr_t Getdata();
  void Putdata(_bstr_t value);
};

// Has raw methods but no wrappers of its own; the ones inherited from IXMLDOMNode, such as
// GetnodeName, still work on it.
interface IXMLDOMDocumentType : public IXMLDOMNode {
  STDMETHOD(get_name)(BSTR* rootName) PURE;
  STDMETHOD(get_entities)(IXMLDOMNamedNodeMap** entityMap) PURE;
  STDMETHOD(get_notations)(IXMLDOMNamedNodeMap** notationMap) PURE;
};

interface IXMLDOMEntityReference : public IXMLDOMNode {};

// Describes why a load failed. Since a source that does not parse makes load return VARIANT_FALSE
// rather than raise, this object, from GetparseError, is where the reason and the position are
// found.
interface IXMLDOMParseError : public IDispatch {
  STDMETHOD(get_errorCode)(LONG* errorCode) PURE;
  STDMETHOD(get_url)(BSTR* urlString) PURE;
  STDMETHOD(get_reason)(BSTR* reasonString) PURE;
  STDMETHOD(get_srcText)(BSTR* sourceString) PURE;
  STDMETHOD(get_line)(LONG* lineNumber) PURE;
  STDMETHOD(get_linepos)(LONG* linePosition) PURE;
  STDMETHOD(get_filepos)(LONG* filePosition) PURE;

  // Wrappers.
  LONG GeterrorCode();
  _bstr_t Geturl();
  _bstr_t Getreason();
  _bstr_t GetsrcText();
  LONG Getline();
  LONG Getlinepos();
  LONG Getfilepos();
};

// Declares nothing beyond IDispatch; the type lets get_namespaces have its proper signature and
// the identifier its association.
interface IXMLDOMSchemaCollection : public IDispatch {};

// ---- Wrapper definitions -------------------------------------------------------------------

#define PLATFORM_XML_CHECK(hr, iid)                                   \
  do {                                                                \
    HRESULT _hr = (hr);                                               \
    if (FAILED(_hr)) _com_issue_errorex(_hr, this, iid);              \
  } while (0)

// The pattern of the string getters: start from NULL, call the raw method, raise on failure, then
// hand the string over to a _bstr_t.
inline _bstr_t IXMLDOMNode::GetnodeName() {
  BSTR r = NULL;
  // The check raises for failure codes only. Success codes other than S_OK, such as S_FALSE, pass
  // through, so "nothing found" reaches the caller as an empty result and not as an exception.
  PLATFORM_XML_CHECK(get_nodeName(&r), IID_IXMLDOMNode);
  // With false the _bstr_t takes over the BSTR that the raw method allocated and frees it later.
  // Passing true would copy it and leak the original.
  return _bstr_t(r, false);
}
inline _variant_t IXMLDOMNode::GetnodeValue() {
  VARIANT r;
  // VARIANT has no constructor, so without this the type field would be garbage; VariantInit makes
  // it VT_EMPTY before the raw method sees it.
  VariantInit(&r);
  PLATFORM_XML_CHECK(get_nodeValue(&r), IID_IXMLDOMNode);
  // As with strings, false attaches the contents instead of copying them, leaving r with nothing
  // that needs clearing.
  return _variant_t(r, false);
}
// The raw method takes a VARIANT by value, which is a plain struct copy that shares any string or
// object inside; the caller's _variant_t remains the owner.
inline void IXMLDOMNode::PutnodeValue(const _variant_t& value) { PLATFORM_XML_CHECK(put_nodeValue(value), IID_IXMLDOMNode); }
inline DOMNodeType IXMLDOMNode::GetnodeType() {
  DOMNodeType t = NODE_INVALID;
  PLATFORM_XML_CHECK(get_nodeType(&t), IID_IXMLDOMNode);
  return t;
}
// Generates wrappers for methods whose one argument is an interface out pointer. The raw method
// returns a reference already counted for the caller, so Ptr(r, false) adopts it; adding another
// reference would keep the object alive for good. If the raw call succeeds with NULL, the result
// is an empty smart pointer, which callers must test before using the arrow operator.
#define PLATFORM_XML_NODE_GETTER(Cls, Name, Raw, Ptr, Itf)   \
  inline Ptr Cls::Name() {                                  \
    Itf* r = NULL;                                          \
    PLATFORM_XML_CHECK(Raw(&r), IID_##Cls);                 \
    return Ptr(r, false);                                   \
  }
// Expands to IXMLDOMNode::GetparentNode, calling get_parentNode and reporting failures under
// IID_IXMLDOMNode. For the rows where wrapper and raw name are the same, such as validate and
// nextNode, the extra &r argument selects the raw overload. createDocumentFragment is listed here
// because it takes no input argument.
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetparentNode, get_parentNode, IXMLDOMNodePtr, IXMLDOMNode)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetchildNodes, get_childNodes, IXMLDOMNodeListPtr, IXMLDOMNodeList)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetfirstChild, get_firstChild, IXMLDOMNodePtr, IXMLDOMNode)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetlastChild, get_lastChild, IXMLDOMNodePtr, IXMLDOMNode)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetpreviousSibling, get_previousSibling, IXMLDOMNodePtr, IXMLDOMNode)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetnextSibling, get_nextSibling, IXMLDOMNodePtr, IXMLDOMNode)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, Getattributes, get_attributes, IXMLDOMNamedNodeMapPtr, IXMLDOMNamedNodeMap)
PLATFORM_XML_NODE_GETTER(IXMLDOMNode, GetownerDocument, get_ownerDocument, IXMLDOMDocumentPtr, IXMLDOMDocument)
PLATFORM_XML_NODE_GETTER(IXMLDOMDocument, Getdoctype, get_doctype, IXMLDOMDocumentTypePtr, IXMLDOMDocumentType)
PLATFORM_XML_NODE_GETTER(IXMLDOMDocument, GetdocumentElement, get_documentElement, IXMLDOMElementPtr, IXMLDOMElement)
PLATFORM_XML_NODE_GETTER(IXMLDOMDocument, createDocumentFragment, createDocumentFragment, IXMLDOMDocumentFragmentPtr,
                         IXMLDOMDocumentFragment)
PLATFORM_XML_NODE_GETTER(IXMLDOMDocument, GetparseError, get_parseError, IXMLDOMParseErrorPtr, IXMLDOMParseError)
PLATFORM_XML_NODE_GETTER(IXMLDOMDocument2, validate, validate, IXMLDOMParseErrorPtr, IXMLDOMParseError)
PLATFORM_XML_NODE_GETTER(IXMLDOMNodeList, nextNode, nextNode, IXMLDOMNodePtr, IXMLDOMNode)
PLATFORM_XML_NODE_GETTER(IXMLDOMNamedNodeMap, nextNode, nextNode, IXMLDOMNodePtr, IXMLDOMNode)
#undef PLATFORM_XML_NODE_GETTER

#define PLATFORM_XML_BSTR_GETTER(Cls, Name, Raw)  \
  inline _bstr_t Cls::Name() {                   \
    BSTR r = NULL;                               \
    PLATFORM_XML_CHECK(Raw(&r), IID_##Cls);      \
    return _bstr_t(r, false);                    \
  }
PLATFORM_XML_BSTR_GETTER(IXMLDOMNode, GetnodeTypeString, get_nodeTypeString)
PLATFORM_XML_BSTR_GETTER(IXMLDOMNode, Gettext, get_text)
PLATFORM_XML_BSTR_GETTER(IXMLDOMNode, Getxml, get_xml)
PLATFORM_XML_BSTR_GETTER(IXMLDOMNode, GetnamespaceURI, get_namespaceURI)
PLATFORM_XML_BSTR_GETTER(IXMLDOMNode, Getprefix, get_prefix)
PLATFORM_XML_BSTR_GETTER(IXMLDOMNode, GetbaseName, get_baseName)
PLATFORM_XML_BSTR_GETTER(IXMLDOMDocument, Geturl, get_url)
PLATFORM_XML_BSTR_GETTER(IXMLDOMCharacterData, Getdata, get_data)
PLATFORM_XML_BSTR_GETTER(IXMLDOMAttribute, Getname, get_name)
PLATFORM_XML_BSTR_GETTER(IXMLDOMElement, GettagName, get_tagName)
PLATFORM_XML_BSTR_GETTER(IXMLDOMProcessingInstruction, Gettarget, get_target)
PLATFORM_XML_BSTR_GETTER(IXMLDOMProcessingInstruction, Getdata, get_data)
PLATFORM_XML_BSTR_GETTER(IXMLDOMParseError, Geturl, get_url)
PLATFORM_XML_BSTR_GETTER(IXMLDOMParseError, Getreason, get_reason)
PLATFORM_XML_BSTR_GETTER(IXMLDOMParseError, GetsrcText, get_srcText)
#undef PLATFORM_XML_BSTR_GETTER

#define PLATFORM_XML_VALUE_GETTER(Cls, Type, Name, Raw) \
  inline Type Cls::Name() {                            \
    Type r = 0;                                        \
    PLATFORM_XML_CHECK(Raw(&r), IID_##Cls);            \
    return r;                                          \
  }
PLATFORM_XML_VALUE_GETTER(IXMLDOMDocument, LONG, GetreadyState, get_readyState)
PLATFORM_XML_VALUE_GETTER(IXMLDOMDocument, VARIANT_BOOL, Getasync, get_async)
PLATFORM_XML_VALUE_GETTER(IXMLDOMDocument, VARIANT_BOOL, GetvalidateOnParse, get_validateOnParse)
PLATFORM_XML_VALUE_GETTER(IXMLDOMDocument, VARIANT_BOOL, GetresolveExternals, get_resolveExternals)
PLATFORM_XML_VALUE_GETTER(IXMLDOMDocument, VARIANT_BOOL, GetpreserveWhiteSpace, get_preserveWhiteSpace)
PLATFORM_XML_VALUE_GETTER(IXMLDOMNodeList, LONG, Getlength, get_length)
PLATFORM_XML_VALUE_GETTER(IXMLDOMNamedNodeMap, LONG, Getlength, get_length)
PLATFORM_XML_VALUE_GETTER(IXMLDOMCharacterData, LONG, Getlength, get_length)
PLATFORM_XML_VALUE_GETTER(IXMLDOMParseError, LONG, GeterrorCode, get_errorCode)
PLATFORM_XML_VALUE_GETTER(IXMLDOMParseError, LONG, Getline, get_line)
PLATFORM_XML_VALUE_GETTER(IXMLDOMParseError, LONG, Getlinepos, get_linepos)
PLATFORM_XML_VALUE_GETTER(IXMLDOMParseError, LONG, Getfilepos, get_filepos)
#undef PLATFORM_XML_VALUE_GETTER

inline IXMLDOMNodePtr IXMLDOMNode::insertBefore(IXMLDOMNode* newChild, const _variant_t& refChild) {
  IXMLDOMNode* r = NULL;
  // The third argument is what selects the raw method; the same call with two arguments would be
  // this wrapper again. In MSXML a null or empty refChild means the new child goes after the last
  // one.
  PLATFORM_XML_CHECK(insertBefore(newChild, static_cast<VARIANT>(refChild), &r), IID_IXMLDOMNode);
  return IXMLDOMNodePtr(r, false);
}
// Hands back the node that was taken out, not the one put in, so the result can be inserted
// elsewhere.
inline IXMLDOMNodePtr IXMLDOMNode::replaceChild(IXMLDOMNode* newChild, IXMLDOMNode* oldChild) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(replaceChild(newChild, oldChild, &r), IID_IXMLDOMNode);
  return IXMLDOMNodePtr(r, false);
}
// The returned pointer holds a reference to the detached node; a caller that ignores it simply
// lets that reference go.
inline IXMLDOMNodePtr IXMLDOMNode::removeChild(IXMLDOMNode* childNode) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(removeChild(childNode, &r), IID_IXMLDOMNode);
  return IXMLDOMNodePtr(r, false);
}
// As the DOM defines it, a node that already has a parent is moved rather than copied, so
// appending it to a second place removes it from the first. Use cloneNode first to have it in
// both.
inline IXMLDOMNodePtr IXMLDOMNode::appendChild(IXMLDOMNode* newChild) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(appendChild(newChild, &r), IID_IXMLDOMNode);
  return IXMLDOMNodePtr(r, false);
}
inline VARIANT_BOOL IXMLDOMNode::hasChildNodes() {
  // VARIANT_TRUE is -1, not 1, so callers should compare with VARIANT_FALSE or test for non-zero
  // and never compare with TRUE.
  VARIANT_BOOL r = VARIANT_FALSE;
  PLATFORM_XML_CHECK(hasChildNodes(&r), IID_IXMLDOMNode);
  return r;
}
// VARIANT_TRUE copies the whole subtree, VARIANT_FALSE the node without its children. The copy has
// no parent until it is inserted.
inline IXMLDOMNodePtr IXMLDOMNode::cloneNode(VARIANT_BOOL deep) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(cloneNode(deep, &r), IID_IXMLDOMNode);
  return IXMLDOMNodePtr(r, false);
}
// On an element this replaces its whole content, child elements included, with one piece of text,
// as the MSXML text property does.
inline void IXMLDOMNode::Puttext(_bstr_t text) { PLATFORM_XML_CHECK(put_text(text), IID_IXMLDOMNode); }
// Returns the transform's output as a string; transformNodeToObject is the form that writes into
// another object instead.
inline _bstr_t IXMLDOMNode::transformNode(IXMLDOMNode* stylesheet) {
  BSTR r = NULL;
  PLATFORM_XML_CHECK(transformNode(stylesheet, &r), IID_IXMLDOMNode);
  return _bstr_t(r, false);
}
// In MSXML a query without matches gives an empty list, so the caller checks Getlength(), while a
// malformed query is a failure and raises.
inline IXMLDOMNodeListPtr IXMLDOMNode::selectNodes(_bstr_t queryString) {
  IXMLDOMNodeList* r = NULL;
  PLATFORM_XML_CHECK(selectNodes(queryString, &r), IID_IXMLDOMNode);
  return IXMLDOMNodeListPtr(r, false);
}
// Finding nothing is not a failure in MSXML: the raw method answers S_FALSE with a NULL node, the
// check lets that pass, and the caller receives an empty pointer. Test it before use, since an
// optional element in a document often ends up here.
inline IXMLDOMNodePtr IXMLDOMNode::selectSingleNode(_bstr_t queryString) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(selectSingleNode(queryString, &r), IID_IXMLDOMNode);
  return IXMLDOMNodePtr(r, false);
}
inline HRESULT IXMLDOMNode::transformNodeToObject(IXMLDOMNode* stylesheet, const _variant_t& outputObject) {
  // Wrapper and raw method take the same number of arguments here, so the cast to VARIANT is what
  // picks the raw one. Without it the _variant_t would match this wrapper exactly and the call
  // would recurse without end.
  HRESULT hr = transformNodeToObject(stylesheet, static_cast<VARIANT>(outputObject));
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMNode);
  // Failures have already been raised, so a returned value is a success code.
  return hr;
}

// The putref form stores a reference to the given element as the document's root; it does not copy
// the element.
inline void IXMLDOMDocument::PutRefdocumentElement(IXMLDOMElement* e) {
  PLATFORM_XML_CHECK(putref_documentElement(e), IID_IXMLDOMDocument);
}
// Generates the document's wrappers that take one string and return an object. Name stands for
// both methods: the wrapper has one argument and the raw one two, so Name(arg, &r) cannot call
// itself.
#define PLATFORM_XML_CREATE(Name, Ptr, Itf)                          \
  inline Ptr IXMLDOMDocument::Name(_bstr_t arg) {                    \
    Itf* r = NULL;                                                   \
    PLATFORM_XML_CHECK(Name(arg, &r), IID_IXMLDOMDocument);          \
    return Ptr(r, false);                                            \
  }
// createElement("Form") thus runs the raw createElement and returns an element that is still
// outside the tree. getElementsByTagName creates no node but has the same shape, so it is
// generated here as well.
PLATFORM_XML_CREATE(createElement, IXMLDOMElementPtr, IXMLDOMElement)
PLATFORM_XML_CREATE(createTextNode, IXMLDOMTextPtr, IXMLDOMText)
PLATFORM_XML_CREATE(createComment, IXMLDOMCommentPtr, IXMLDOMComment)
PLATFORM_XML_CREATE(createCDATASection, IXMLDOMCDATASectionPtr, IXMLDOMCDATASection)
PLATFORM_XML_CREATE(createAttribute, IXMLDOMAttributePtr, IXMLDOMAttribute)
PLATFORM_XML_CREATE(getElementsByTagName, IXMLDOMNodeListPtr, IXMLDOMNodeList)
#undef PLATFORM_XML_CREATE
inline IXMLDOMProcessingInstructionPtr IXMLDOMDocument::createProcessingInstruction(_bstr_t target, _bstr_t data) {
  IXMLDOMProcessingInstruction* r = NULL;
  // The _bstr_t arguments convert to BSTR for the raw call and stay alive until the wrapper
  // returns.
  PLATFORM_XML_CHECK(createProcessingInstruction(target, data, &r), IID_IXMLDOMDocument);
  return IXMLDOMProcessingInstructionPtr(r, false);
}
// The general form of the create methods and the one that takes a namespace, which createElement
// has no argument for. Type is a variant, so a DOMNodeType number fits: 1 asks for an element, 2
// for an attribute.
inline IXMLDOMNodePtr IXMLDOMDocument::createNode(const _variant_t& Type, _bstr_t name, _bstr_t namespaceURI) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(createNode(static_cast<VARIANT>(Type), name, namespaceURI, &r), IID_IXMLDOMDocument);
  return IXMLDOMNodePtr(r, false);
}
// Failure has two channels. A source that cannot be read or parsed gives VARIANT_FALSE as the
// return value, because S_FALSE passes the check; a failing HRESULT raises. A caller therefore
// needs to test the result even when it catches _com_error, and finds the details through
// GetparseError().
inline VARIANT_BOOL IXMLDOMDocument::load(const _variant_t& xmlSource) {
  VARIANT_BOOL r = VARIANT_FALSE;
  // The &r argument separates the raw load from this wrapper; the cast turns the source into the
  // plain VARIANT it takes.
  PLATFORM_XML_CHECK(load(static_cast<VARIANT>(xmlSource), &r), IID_IXMLDOMDocument);
  return r;
}
// Set it before load: with VARIANT_FALSE the caller can use the tree as soon as load returns.
inline void IXMLDOMDocument::Putasync(VARIANT_BOOL v) { PLATFORM_XML_CHECK(put_async(v), IID_IXMLDOMDocument); }
// Takes the XML itself, where load takes the place to read it from. The result is read as for
// load: VARIANT_FALSE means the text did not parse, and no exception tells of it.
inline VARIANT_BOOL IXMLDOMDocument::loadXML(_bstr_t bstrXML) {
  VARIANT_BOOL r = VARIANT_FALSE;
  PLATFORM_XML_CHECK(loadXML(bstrXML, &r), IID_IXMLDOMDocument);
  return r;
}
inline HRESULT IXMLDOMDocument::save(const _variant_t& destination) {
  // Both overloads take one argument, so the cast to VARIANT is needed to reach the raw method
  // instead of this wrapper again.
  HRESULT hr = save(static_cast<VARIANT>(destination));
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMDocument);
  return hr;
}
// An option of parsing: it must be set before load or loadXML to affect the document they read.
inline void IXMLDOMDocument::PutvalidateOnParse(VARIANT_BOOL v) {
  PLATFORM_XML_CHECK(put_validateOnParse(v), IID_IXMLDOMDocument);
}
inline void IXMLDOMDocument::PutresolveExternals(VARIANT_BOOL v) {
  PLATFORM_XML_CHECK(put_resolveExternals(v), IID_IXMLDOMDocument);
}
// Set it before loading as well. White space text dropped during parsing is no longer in the tree,
// so turning the option on afterwards does not bring it back.
inline void IXMLDOMDocument::PutpreserveWhiteSpace(VARIANT_BOOL v) {
  PLATFORM_XML_CHECK(put_preserveWhiteSpace(v), IID_IXMLDOMDocument);
}

inline HRESULT IXMLDOMDocument2::setProperty(BSTR name, const _variant_t& value) {
  // The name is already a BSTR and the cast makes the value a plain VARIANT, an exact match for
  // the raw method. Passing value unchanged would select this same overload again.
  HRESULT hr = setProperty(name, static_cast<VARIANT>(value));
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMDocument2);
  return hr;
}
// The counterpart for a _bstr_t name: here the name is what gets cast, and the value is already a
// VARIANT. The cast lends the string without giving it away, so name keeps ownership.
inline HRESULT IXMLDOMDocument2::setProperty(const _bstr_t& name, const VARIANT& value) {
  HRESULT hr = setProperty(static_cast<BSTR>(name), value);
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMDocument2);
  return hr;
}
inline HRESULT IXMLDOMDocument2::setProperty(const _bstr_t& name, const _variant_t& value) {
  // Viewing the value as a const VARIANT& selects the overload just above, without copying it.
  // That overload makes the check, so none is needed here.
  return setProperty(name, static_cast<const VARIANT&>(value));
}
inline _variant_t IXMLDOMDocument2::getProperty(_bstr_t name) {
  VARIANT r;
  // The same start as in GetnodeValue: the variant must be valid before the raw method fills it
  // and before the _variant_t adopts it.
  VariantInit(&r);
  PLATFORM_XML_CHECK(getProperty(name, &r), IID_IXMLDOMDocument2);
  return _variant_t(r, false);
}

// The index starts at 0, so a list of length 3 has items 0, 1 and 2. In MSXML an index past the
// end is no failure but gives NULL, here an empty pointer.
inline IXMLDOMNodePtr IXMLDOMNodeList::Getitem(LONG index) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(get_item(index, &r), IID_IXMLDOMNodeList);
  return IXMLDOMNodePtr(r, false);
}

// A name that is not in the map gives an empty pointer in MSXML, as the raw method then answers
// S_FALSE. Test the result before reading its value.
inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::getNamedItem(_bstr_t name) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(getNamedItem(name, &r), IID_IXMLDOMNamedNodeMap);
  return IXMLDOMNodePtr(r, false);
}
// There is no separate key argument: the map files the node under the node's own name.
inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::setNamedItem(IXMLDOMNode* newItem) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(setNamedItem(newItem, &r), IID_IXMLDOMNamedNodeMap);
  return IXMLDOMNodePtr(r, false);
}
// Returns the node taken out of the map, which stays usable through the returned pointer.
inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::removeNamedItem(_bstr_t name) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(removeNamedItem(name, &r), IID_IXMLDOMNamedNodeMap);
  return IXMLDOMNodePtr(r, false);
}
// Access by position, from 0 to Getlength() - 1, meant for going through all the entries rather
// than for finding a known one.
inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::Getitem(LONG index) {
  IXMLDOMNode* r = NULL;
  PLATFORM_XML_CHECK(get_item(index, &r), IID_IXMLDOMNamedNodeMap);
  return IXMLDOMNodePtr(r, false);
}

// Replaces the whole text of the node; to change a part of it, use the raw insertData, deleteData
// or replaceData.
inline void IXMLDOMCharacterData::Putdata(_bstr_t data) { PLATFORM_XML_CHECK(put_data(data), IID_IXMLDOMCharacterData); }

// Works like GetnodeValue on the base interface but reports a failure under IID_IXMLDOMAttribute,
// so the error names the interface that was called.
inline _variant_t IXMLDOMAttribute::Getvalue() {
  VARIANT r;
  VariantInit(&r);
  PLATFORM_XML_CHECK(get_value(&r), IID_IXMLDOMAttribute);
  return _variant_t(r, false);
}
inline void IXMLDOMAttribute::Putvalue(const _variant_t& v) {
  // Passes a struct copy of the variant; whatever it points to still belongs to v and is freed by
  // its owner.
  PLATFORM_XML_CHECK(put_value(static_cast<VARIANT>(v)), IID_IXMLDOMAttribute);
}

// A missing attribute does not raise: the raw method answers S_FALSE, which passes the check, and
// the result is a _variant_t of type VT_NULL. Test vt against VT_NULL before converting it to a
// string, because that conversion raises a type mismatch. An attribute that is present but empty
// is a different case and gives an empty string.
inline _variant_t IXMLDOMElement::getAttribute(_bstr_t name) {
  VARIANT r;
  VariantInit(&r);
  PLATFORM_XML_CHECK(getAttribute(name, &r), IID_IXMLDOMElement);
  return _variant_t(r, false);
}
inline HRESULT IXMLDOMElement::setAttribute(BSTR name, const _variant_t& value) {
  // The cast selects the raw method. A variant holding the number 5 can be passed as it is and
  // ends up as the text 5.
  HRESULT hr = setAttribute(name, static_cast<VARIANT>(value));
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMElement);
  return hr;
}
// Serves callers with a _bstr_t name and a plain VARIANT. The cast to BSTR gives the raw method
// its exact argument types; without it this overload would be the best match for its own call.
inline HRESULT IXMLDOMElement::setAttribute(const _bstr_t& name, const VARIANT& value) {
  HRESULT hr = setAttribute(static_cast<BSTR>(name), value);
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMElement);
  return hr;
}
inline HRESULT IXMLDOMElement::setAttribute(const _bstr_t& name, const _variant_t& value) {
  // Forwards to the overload above, which makes the raw call and raises on failure, so the status
  // is checked once.
  return setAttribute(name, static_cast<const VARIANT&>(value));
}
inline HRESULT IXMLDOMElement::removeAttribute(const _bstr_t& name) {
  // The raw method differs from the wrapper in the argument type alone, so the cast to BSTR is
  // what keeps this from calling itself.
  HRESULT hr = removeAttribute(static_cast<BSTR>(name));
  PLATFORM_XML_CHECK(hr, IID_IXMLDOMElement);
  return hr;
}
// Like PLATFORM_XML_CREATE, but with the argument type as a parameter, since some of these methods
// take a name and others an attribute object. The two-argument call again picks the raw method.
#define PLATFORM_XML_ELEMENT(Name, Arg, Ptr, Itf)                 \
  inline Ptr IXMLDOMElement::Name(Arg a) {                        \
    Itf* r = NULL;                                                \
    PLATFORM_XML_CHECK(Name(a, &r), IID_IXMLDOMElement);          \
    return Ptr(r, false);                                         \
  }
// An element without that attribute yields an empty pointer here. For setAttributeNode the result
// is the attribute that was replaced, empty when the name was new, and not the one just set.
PLATFORM_XML_ELEMENT(getAttributeNode, _bstr_t, IXMLDOMAttributePtr, IXMLDOMAttribute)
PLATFORM_XML_ELEMENT(setAttributeNode, IXMLDOMAttribute*, IXMLDOMAttributePtr, IXMLDOMAttribute)
PLATFORM_XML_ELEMENT(removeAttributeNode, IXMLDOMAttribute*, IXMLDOMAttributePtr, IXMLDOMAttribute)
PLATFORM_XML_ELEMENT(getElementsByTagName, _bstr_t, IXMLDOMNodeListPtr, IXMLDOMNodeList)
#undef PLATFORM_XML_ELEMENT

inline IXMLDOMTextPtr IXMLDOMText::splitText(LONG offset) {
  IXMLDOMText* r = NULL;
  // As the DOM defines it, this node keeps the text before the offset and a new sibling right
  // after it gets the rest. Splitting HelloWorld at 5 leaves Hello here and returns the node with
  // World.
  PLATFORM_XML_CHECK(splitText(offset, &r), IID_IXMLDOMText);
  return IXMLDOMTextPtr(r, false);
}

// Changes the part after the target; the target has a getter but no setter, so another target
// needs a new instruction.
inline void IXMLDOMProcessingInstruction::Putdata(_bstr_t value) {
  PLATFORM_XML_CHECK(put_data(value), IID_IXMLDOMProcessingInstruction);
}

#undef PLATFORM_XML_CHECK

}  // extern "C++"

// What #import of the XML library names the document classes.
namespace MSXML2 {
using ::IXMLDOMAttribute;
using ::IXMLDOMAttributePtr;
using ::IXMLDOMDocument;
using ::IXMLDOMDocument2;
using ::IXMLDOMDocument2Ptr;
using ::IXMLDOMDocumentPtr;
using ::IXMLDOMElement;
using ::IXMLDOMElementPtr;
using ::IXMLDOMNamedNodeMap;
using ::IXMLDOMNamedNodeMapPtr;
using ::IXMLDOMNode;
using ::IXMLDOMNodeList;
using ::IXMLDOMNodeListPtr;
using ::IXMLDOMNodePtr;
using ::IXMLDOMParseError;
using ::IXMLDOMParseErrorPtr;
using ::IXMLDOMProcessingInstruction;
using ::IXMLDOMProcessingInstructionPtr;
using ::IXMLDOMText;
using ::IXMLDOMTextPtr;
using ::DOMNodeType;
// These structs have no body and are never instantiated. They are names for __uuidof to work on,
// in the way a type library import names its classes.
struct DOMDocument;
struct DOMDocument30;
struct DOMDocument60;
struct FreeThreadedDOMDocument;
}  // namespace MSXML2
// Ties the name to a class identifier, not to an interface identifier as the associations further
// up do. __uuidof(MSXML2::DOMDocument) can then be passed to CreateInstance on a document pointer.
PLATFORM_ASSOCIATE_IID(MSXML2::DOMDocument, CLSID_DOMDocument);
PLATFORM_ASSOCIATE_IID(MSXML2::DOMDocument30, CLSID_DOMDocument30);
PLATFORM_ASSOCIATE_IID(MSXML2::DOMDocument60, CLSID_DOMDocument60);
PLATFORM_ASSOCIATE_IID(MSXML2::FreeThreadedDOMDocument, CLSID_FreeThreadedDOMDocument);

// Beside the interfaces, for code that reads or writes many attributes or whole documents:
// the same operations on UTF-8 text, with no BSTR and no node object in between. On a DOM
// object of another implementation each goes through the interface.
#include <string>
#include <string_view>

namespace platform::xml {

// getAttribute(name): S_OK with the value, S_FALSE (value emptied) when there is none.
PLATFORM_OLE_API HRESULT GetAttributeText(IXMLDOMElement* element, const char* name, std::string* value);
// setAttribute(name, value): a new attribute goes last, one set again keeps its place.
PLATFORM_OLE_API HRESULT SetAttributeText(IXMLDOMElement* element, const char* name, const char* value);
// loadXML(text).
PLATFORM_OLE_API HRESULT LoadXmlText(IXMLDOMDocument* document, std::string_view text, VARIANT_BOOL* isSuccessful);
// The xml property.
PLATFORM_OLE_API HRESULT GetXmlText(IXMLDOMNode* node, std::string* text);

// The same two with text in the system code page, converted as a _bstr_t of it and a CString
// of the BSTR convert.
PLATFORM_OLE_API HRESULT LoadXmlCodePageText(IXMLDOMDocument* document, std::string_view text,
                                             VARIANT_BOOL* isSuccessful);
// Returns bytes in the system code page, so outside ASCII they should go back in through
// LoadXmlCodePageText and not through LoadXmlText, which reads its input as UTF-8.
PLATFORM_OLE_API HRESULT GetXmlCodePageText(IXMLDOMNode* node, std::string* text);

}  // namespace platform::xml
