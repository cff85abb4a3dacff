/*
 * Splits embedding into two sides that call each other through COM interfaces: the container
 * implements the site interfaces, the control the object interfaces. A container hands its site
 * over through SetClientSite, then passes a site, parent window and rectangle to DoVerb. While
 * activating, the control reaches the in-place site by QueryInterface and reports each stage
 * there. The methods are pure virtual, so their declaration order is the binary layout both sides
 * must share.
 */
#pragma once
// Embedding and in-place activation, as far as a container hosts controls: the object's
// IOleObject, the container's client site and in-place site, and the object's in-place
// interface. A control made active in place (DoVerb with OLEIVERB_INPLACEACTIVATE)
// creates its window as a child of the given parent at the given rectangle and answers
// it through IOleInPlaceObject::GetWindow; Close lets it go.
#include "platform/ole2.h"

extern "C++" {

// These are the standard COM identifiers, which QueryInterface compares whole, so a changed digit
// makes the interface unobtainable.
DEFINE_OLEGUID(IID_IOleObject, 0x00000112L, 0, 0);
DEFINE_OLEGUID(IID_IOleInPlaceObject, 0x00000113L, 0, 0);
DEFINE_OLEGUID(IID_IOleClientSite, 0x00000118L, 0, 0);
DEFINE_OLEGUID(IID_IOleInPlaceSite, 0x00000119L, 0, 0);

// Incomplete types are enough here because the methods below only pass pointers to them; code that
// calls through one needs its full definition.
interface IMoniker;
interface IOleContainer;
interface IOleInPlaceFrame;
interface IEnumOLEVERB;
struct tagLOGPALETTE;

// Predefined verbs are zero or negative, which is why DoVerb takes a signed LONG; positive numbers
// are left for an object's own verbs.
#define OLEIVERB_PRIMARY (0L)
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_OPEN (-2L)
#define OLEIVERB_HIDE (-3L)
#define OLEIVERB_UIACTIVATE (-4L)
#define OLEIVERB_INPLACEACTIVATE (-5L)

typedef enum tagOLECLOSE {
  OLECLOSE_SAVEIFDIRTY = 0,
  OLECLOSE_NOSAVE = 1,
  OLECLOSE_PROMPTSAVE = 2,
} OLECLOSE;

// Separate bits that GetMiscStatus combines into one DWORD, so test them with &: 0x180 means both
// INSIDEOUT and ACTIVATEWHENVISIBLE.
#define OLEMISC_RECOMPOSEONRESIZE 0x00000001
#define OLEMISC_INSIDEOUT 0x00000080
#define OLEMISC_ACTIVATEWHENVISIBLE 0x00000100
// Asks the container to call SetClientSite before it loads or initialises the object's state.
#define OLEMISC_SETCLIENTSITEFIRST 0x00020000

typedef struct tagOIFI {
  // Holds the structure's size in bytes and is set before the structure goes to GetWindowContext.
  UINT cb;
  BOOL fMDIApp;
  HWND hwndFrame;
  HACCEL haccel;
  UINT cAccelEntries;
} OLEINPLACEFRAMEINFO, *LPOLEINPLACEFRAMEINFO;

interface IOleClientSite : public IUnknown {
  STDMETHOD(SaveObject)() PURE;
  STDMETHOD(GetMoniker)(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) PURE;
  STDMETHOD(GetContainer)(IOleContainer** ppContainer) PURE;
  STDMETHOD(ShowObject)() PURE;
  STDMETHOD(OnShowWindow)(BOOL fShow) PURE;
  STDMETHOD(RequestNewObjectLayout)() PURE;
};
typedef IOleClientSite* LPOLECLIENTSITE;
PLATFORM_ASSOCIATE_IID(IOleClientSite, IID_IOleClientSite);

// Interface pointers returned through out parameters carry a reference that the caller must
// release. An object normally holds a reference on its site, so passing NULL to SetClientSite at
// the end breaks the cycle between them.
interface IOleObject : public IUnknown {
  STDMETHOD(SetClientSite)(IOleClientSite* pClientSite) PURE;
  STDMETHOD(GetClientSite)(IOleClientSite** ppClientSite) PURE;
  STDMETHOD(SetHostNames)(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) PURE;
  STDMETHOD(Close)(DWORD dwSaveOption) PURE;
  STDMETHOD(SetMoniker)(DWORD dwWhichMoniker, IMoniker* pmk) PURE;
  STDMETHOD(GetMoniker)(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) PURE;
  STDMETHOD(InitFromData)(IDataObject* pDataObject, BOOL fCreation, DWORD dwReserved) PURE;
  STDMETHOD(GetClipboardData)(DWORD dwReserved, IDataObject** ppDataObject) PURE;
  STDMETHOD(DoVerb)(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex, HWND hwndParent,
                    LPCRECT lprcPosRect) PURE;
  STDMETHOD(EnumVerbs)(IEnumOLEVERB** ppEnumOleVerb) PURE;
  STDMETHOD(Update)() PURE;
  STDMETHOD(IsUpToDate)() PURE;
  STDMETHOD(GetUserClassID)(CLSID* pClsid) PURE;
  STDMETHOD(GetUserType)(DWORD dwFormOfType, LPOLESTR* pszUserType) PURE;
  STDMETHOD(SetExtent)(DWORD dwDrawAspect, SIZEL* psizel) PURE;
  STDMETHOD(GetExtent)(DWORD dwDrawAspect, SIZEL* psizel) PURE;
  STDMETHOD(Advise)(IAdviseSink* pAdvSink, DWORD* pdwConnection) PURE;
  STDMETHOD(Unadvise)(DWORD dwConnection) PURE;
  STDMETHOD(EnumAdvise)(IEnumSTATDATA** ppenumAdvise) PURE;
  STDMETHOD(GetMiscStatus)(DWORD dwAspect, DWORD* pdwStatus) PURE;
  STDMETHOD(SetColorScheme)(struct tagLOGPALETTE* pLogpal) PURE;
};
typedef IOleObject* LPOLEOBJECT;
PLATFORM_ASSOCIATE_IID(IOleObject, IID_IOleObject);

// CanInPlaceActivate refuses with S_FALSE, which SUCCEEDED accepts, so compare its result with
// S_OK.
interface IOleInPlaceSite : public IOleWindow {
  STDMETHOD(CanInPlaceActivate)() PURE;
  STDMETHOD(OnInPlaceActivate)() PURE;
  STDMETHOD(OnUIActivate)() PURE;
  STDMETHOD(GetWindowContext)(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                              LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) PURE;
  STDMETHOD(Scroll)(SIZE scrollExtant) PURE;
  STDMETHOD(OnUIDeactivate)(BOOL fUndoable) PURE;
  STDMETHOD(OnInPlaceDeactivate)() PURE;
  STDMETHOD(DiscardUndoState)() PURE;
  STDMETHOD(DeactivateAndUndo)() PURE;
  STDMETHOD(OnPosRectChange)(LPCRECT lprcPosRect) PURE;
};
typedef IOleInPlaceSite* LPOLEINPLACESITE;
PLATFORM_ASSOCIATE_IID(IOleInPlaceSite, IID_IOleInPlaceSite);

// SetObjectRects takes the full position and the visible part separately: with position
// 0,0,200,100 and clip 0,0,150,100 the control stays 200 wide but shows only its left 150.
interface IOleInPlaceObject : public IOleWindow {
  STDMETHOD(InPlaceDeactivate)() PURE;
  STDMETHOD(UIDeactivate)() PURE;
  STDMETHOD(SetObjectRects)(LPCRECT lprcPosRect, LPCRECT lprcClipRect) PURE;
  STDMETHOD(ReactivateAndUndo)() PURE;
};
typedef IOleInPlaceObject* LPOLEINPLACEOBJECT;
PLATFORM_ASSOCIATE_IID(IOleInPlaceObject, IID_IOleInPlaceObject);

}  // extern "C++"
