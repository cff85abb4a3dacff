#pragma once
// OLE: initialisation, uniform data transfer (IDataObject, FORMATETC, STGMEDIUM) and drag
// and drop inside the process (DoDragDrop, IDropSource, IDropTarget, RegisterDragDrop).
//
// The drag loop of DoDragDrop captures the mouse, reads mouse and keyboard messages of the
// calling thread, finds the registered target under the cursor (the window or its nearest
// registered ancestor among the windows of the calling thread), and sets the cursor for
// the effect unless the source sets its own. Escape cancels; releasing the button drops.
#include "platform/oleauto.h"
#include "platform/winuser.h"

extern "C++" {

WINOLEAPI OleInitialize(LPVOID pvReserved);
WINOLEAPI_(void) OleUninitialize();
// Puts an object into the running state (S_OK for objects that are always running).
WINOLEAPI OleRun(LPUNKNOWN pUnknown);
WINOLEAPI_(BOOL) OleIsRunning(LPUNKNOWN pUnknown);

// ---- Uniform data transfer -----------------------------------------------------------------

typedef WORD CLIPFORMAT;
typedef CLIPFORMAT* LPCLIPFORMAT;
typedef HANDLE HMETAFILEPICT;

typedef struct tagDVTARGETDEVICE {
  DWORD tdSize;
  WORD tdDriverNameOffset;
  WORD tdDeviceNameOffset;
  WORD tdPortNameOffset;
  WORD tdExtDevmodeOffset;
  BYTE tdData[1];
} DVTARGETDEVICE;

typedef enum tagDVASPECT {
  DVASPECT_CONTENT = 1,
  DVASPECT_THUMBNAIL = 2,
  DVASPECT_ICON = 4,
  DVASPECT_DOCPRINT = 8,
} DVASPECT;

typedef enum tagTYMED {
  TYMED_NULL = 0,
  TYMED_HGLOBAL = 1,
  TYMED_FILE = 2,
  TYMED_ISTREAM = 4,
  TYMED_ISTORAGE = 8,
  TYMED_GDI = 16,
  TYMED_MFPICT = 32,
  TYMED_ENHMF = 64,
} TYMED;

typedef struct tagFORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
} FORMATETC, *LPFORMATETC;

interface IStream;
interface IStorage;
interface IAdviseSink;
interface IEnumSTATDATA;

typedef struct tagSTGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HMETAFILEPICT hMetaFilePict;
    HENHMETAFILE hEnhMetaFile;
    HGLOBAL hGlobal;
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
} STGMEDIUM, *LPSTGMEDIUM;
typedef STGMEDIUM uSTGMEDIUM;

// Frees the medium (GlobalFree, DeleteObject, Release, CoTaskMemFree of a file name), or
// releases pUnkForRelease when it is set (the provider keeps the data).
WINOLEAPI_(void) ReleaseStgMedium(LPSTGMEDIUM pmedium);

typedef enum tagDATADIR {
  DATADIR_GET = 1,
  DATADIR_SET = 2,
} DATADIR;

typedef enum tagADVF {
  ADVF_NODATA = 1,
  ADVF_PRIMEFIRST = 2,
  ADVF_ONLYONCE = 4,
  ADVF_DATAONSTOP = 64,
} ADVF;

DEFINE_OLEGUID(IID_IEnumFORMATETC, 0x00000103L, 0, 0);
DEFINE_OLEGUID(IID_IDataObject, 0x0000010EL, 0, 0);
DEFINE_OLEGUID(IID_IDropSource, 0x00000121L, 0, 0);
DEFINE_OLEGUID(IID_IDropTarget, 0x00000122L, 0, 0);
DEFINE_OLEGUID(IID_IRunnableObject, 0x00000126L, 0, 0);
DEFINE_OLEGUID(IID_IOleInPlaceActiveObject, 0x00000117L, 0, 0);

interface IEnumFORMATETC : public IUnknown {
  STDMETHOD(Next)(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) PURE;
  STDMETHOD(Skip)(ULONG celt) PURE;
  STDMETHOD(Reset)() PURE;
  STDMETHOD(Clone)(IEnumFORMATETC** ppenum) PURE;
};
typedef IEnumFORMATETC* LPENUMFORMATETC;
PLATFORM_ASSOCIATE_IID(IEnumFORMATETC, IID_IEnumFORMATETC);

interface IDataObject : public IUnknown {
  STDMETHOD(GetData)(FORMATETC* pformatetcIn, STGMEDIUM* pmedium) PURE;
  STDMETHOD(GetDataHere)(FORMATETC* pformatetc, STGMEDIUM* pmedium) PURE;
  STDMETHOD(QueryGetData)(FORMATETC* pformatetc) PURE;
  STDMETHOD(GetCanonicalFormatEtc)(FORMATETC* pformatectIn, FORMATETC* pformatetcOut) PURE;
  STDMETHOD(SetData)(FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) PURE;
  STDMETHOD(EnumFormatEtc)(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) PURE;
  STDMETHOD(DAdvise)(FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) PURE;
  STDMETHOD(DUnadvise)(DWORD dwConnection) PURE;
  STDMETHOD(EnumDAdvise)(IEnumSTATDATA** ppenumAdvise) PURE;
};
typedef IDataObject* LPDATAOBJECT;
PLATFORM_ASSOCIATE_IID(IDataObject, IID_IDataObject);

interface IRunnableObject : public IUnknown {
  STDMETHOD(GetRunningClass)(LPCLSID lpClsid) PURE;
  STDMETHOD(Run)(LPVOID pbc) PURE;
  STDMETHOD_(BOOL, IsRunning)() PURE;
  STDMETHOD(LockRunning)(BOOL fLock, BOOL fLastUnlockCloses) PURE;
  STDMETHOD(SetContainedObject)(BOOL fContained) PURE;
};
PLATFORM_ASSOCIATE_IID(IRunnableObject, IID_IRunnableObject);

// ---- In-place objects ----------------------------------------------------------------------

DEFINE_OLEGUID(IID_IOleWindow, 0x00000114L, 0, 0);
interface IOleInPlaceUIWindow;

interface IOleWindow : public IUnknown {
  STDMETHOD(GetWindow)(HWND* phwnd) PURE;
  STDMETHOD(ContextSensitiveHelp)(BOOL fEnterMode) PURE;
};
PLATFORM_ASSOCIATE_IID(IOleWindow, IID_IOleWindow);

interface IOleInPlaceActiveObject : public IOleWindow {
  // S_OK when the object used the message as an accelerator.
  STDMETHOD(TranslateAccelerator)(LPMSG lpmsg) PURE;
  STDMETHOD(OnFrameWindowActivate)(BOOL fActivate) PURE;
  STDMETHOD(OnDocWindowActivate)(BOOL fActivate) PURE;
  STDMETHOD(ResizeBorder)(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow, BOOL fFrameWindow) PURE;
  STDMETHOD(EnableModeless)(BOOL fEnable) PURE;
};
typedef IOleInPlaceActiveObject* LPOLEINPLACEACTIVEOBJECT;
PLATFORM_ASSOCIATE_IID(IOleInPlaceActiveObject, IID_IOleInPlaceActiveObject);

// ---- Drag and drop -------------------------------------------------------------------------

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

// Key state bits of the drag calls (with MK_LBUTTON ... of winuser.h).
#define MK_ALT 0x0020

#define DD_DEFSCROLLINSET 11
#define DD_DEFSCROLLDELAY 50
#define DD_DEFSCROLLINTERVAL 50
#define DD_DEFDRAGDELAY 200
#define DD_DEFDRAGMINDIST 2

interface IDropSource : public IUnknown {
  // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to stop.
  STDMETHOD(QueryContinueDrag)(BOOL fEscapePressed, DWORD grfKeyState) PURE;
  // DRAGDROP_S_USEDEFAULTCURSORS lets the loop choose the cursor for the effect.
  STDMETHOD(GiveFeedback)(DWORD dwEffect) PURE;
};
typedef IDropSource* LPDROPSOURCE;
PLATFORM_ASSOCIATE_IID(IDropSource, IID_IDropSource);

interface IDropTarget : public IUnknown {
  // pt is in screen coordinates; *pdwEffect holds the allowed effects on entry and the
  // target's answer on return.
  STDMETHOD(DragEnter)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) PURE;
  STDMETHOD(DragOver)(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) PURE;
  STDMETHOD(DragLeave)() PURE;
  STDMETHOD(Drop)(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) PURE;
};
typedef IDropTarget* LPDROPTARGET;
PLATFORM_ASSOCIATE_IID(IDropTarget, IID_IDropTarget);

// DRAGDROP_S_DROP with the effect the target performed, or DRAGDROP_S_CANCEL (effect
// DROPEFFECT_NONE) when the drag was cancelled or dropped where nothing accepted it.
WINOLEAPI DoDragDrop(LPDATAOBJECT pDataObj, LPDROPSOURCE pDropSource, DWORD dwOKEffects, LPDWORD pdwEffect);
// The target gets a reference until RevokeDragDrop or the window's destruction.
WINOLEAPI RegisterDragDrop(HWND hwnd, LPDROPTARGET pDropTarget);
WINOLEAPI RevokeDragDrop(HWND hwnd);

// ---- The clipboard as a data object ------------------------------------------------------------

// Renders every HGLOBAL format of the object onto the clipboard (NULL empties it).
WINOLEAPI OleSetClipboard(LPDATAOBJECT pDataObj);
// A data object over the clipboard's current contents.
WINOLEAPI OleGetClipboard(LPDATAOBJECT* ppDataObj);
WINOLEAPI OleFlushClipboard();
WINOLEAPI OleIsCurrentClipboard(LPDATAOBJECT pDataObj);

}  // extern "C++"

namespace platform {

// The cursors DoDragDrop shows by default for no drop, move, copy and link.
PLATFORM_OLE_API HCURSOR DragCursor(DWORD effect);

}  // namespace platform
