// What the controls that embed screens share: the saved-state element of a control and the
// screen that holds a control.
#pragma once
#include "formparts/baseobject.h"
#include "platform/msxml.h"

class CScreenManager;
class CWrappingScreen;

namespace formrunner {

// The child element of pParent named after the object's type whose "Name" is the object's
// name, or null. Texts are compared, so a quote in a name cannot redirect the search.
IXMLDOMElementPtr FindSavedElement(IXMLDOMElementPtr pParent, formparts::CBaseObject* pObject);
// A new element of the object's type with "Name" and "value", appended to pParent.
IXMLDOMElementPtr AppendSavedElement(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent,
                                     formparts::CBaseObject* pObject, const _variant_t& value);
// Lets the screen save itself into the element.
void SaveEmbeddedScreen(CWrappingScreen* pScreen, IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pElement);
// The screen's manager handles a symbol-code change with the script's text; nothing without one.
void ChangeScreenCode(CWrappingScreen* pScreen, const CString& strCode);
// Writes the log line of an index refused in a window message.
void LogRefusedIndex(const char* lpszWhere, int nIndex);

}  // namespace formrunner
