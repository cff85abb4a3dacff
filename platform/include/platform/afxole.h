#pragma once
// The framework's OLE data transfer: COleDataSource (offers data for a drag or the
// clipboard), COleDataObject (reads what is offered), COleDropSource (decides when a drag
// starts, goes on and ends) and COleDropTarget (a window's answers while data is dragged
// over it). Points are in the window's client coordinates.
#include "platform/afxdisp.h"
#include "platform/afxwin.h"
#include "platform/ole2.h"

extern "C++" {

class COleDropSource;

class PLATFORM_OLE_API COleDataObject {
 public:
  COleDataObject();
  ~COleDataObject();
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  // With bAutoRelease the object's reference is released by Release/Detach/destruction.
  void Attach(LPDATAOBJECT lpDataObject, BOOL bAutoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();
  BOOL AttachClipboard();

  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  // The medium belongs to the caller (ReleaseStgMedium).
  BOOL GetData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = NULL);
  // A global block owned by the caller, or NULL.
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  // The data as a memory file (deleted by the caller), or NULL.
  CFile* GetFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);

  LPDATAOBJECT m_lpDataObject;
  LPENUMFORMATETC m_lpEnumerator;
  BOOL m_bAutoRelease;
};

class PLATFORM_OLE_API COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)
 public:
  COleDataSource();
  ~COleDataSource() override;

  // The source owns hGlobal from now on.
  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = NULL);
  void CacheData(CLIPFORMAT cfFormat, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = NULL);
  // The data is produced on request by OnRenderGlobalData / OnRenderData.
  void DelayRenderData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  void DelayRenderFileData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  void DelaySetData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = NULL);
  void Empty();

  // Waits until the mouse leaves lpRectStartDrag (a small square around the cursor when
  // NULL) or the drag delay passes with the button held, then runs the drag. The effect
  // the target performed, DROPEFFECT_NONE when the drag did not start or was cancelled.
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = NULL, COleDropSource* pDropSource = NULL);

  void SetClipboard();
  static void PASCAL FlushClipboard();
  static COleDataSource* PASCAL GetClipboardOwner();

  virtual BOOL OnRenderGlobalData(LPFORMATETC lpFormatEtc, HGLOBAL* phGlobal);
  virtual BOOL OnRenderFileData(LPFORMATETC lpFormatEtc, CFile* pFile);
  virtual BOOL OnRenderData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium);
  virtual BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease);

  // The object's IDataObject (no reference added).
  LPDATAOBJECT GetDataObject();
  LPUNKNOWN GetInterface(const void* iid);
  // Reference counting of the object's interfaces; the last release deletes a heap object.
  DWORD InternalAddRef();
  DWORD InternalRelease();
  DWORD ExternalAddRef() { return InternalAddRef(); }
  DWORD ExternalRelease() { return InternalRelease(); }

  struct Entry;
  class XDataObject;

 protected:
  void* m_pEntries;  // the cached and delayed formats
  DWORD m_dwRef;
  XDataObject* m_pDataObject;
};

class PLATFORM_OLE_API COleDropSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropSource)
 public:
  COleDropSource();
  ~COleDropSource() override;

  // Defaults: escape or the other button cancels; releasing the button drops.
  virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
  // Default: DRAGDROP_S_USEDEFAULTCURSORS.
  virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
  // The start of a drag: TRUE once the mouse leaves m_rectStartDrag or the delay passes.
  virtual BOOL OnBeginDrag(CWnd* pWnd);

  LPDROPSOURCE GetDropSource();

  BOOL m_bDragStarted;
  DWORD m_dwButtonCancel;
  DWORD m_dwButtonDrop;
  CRect m_rectStartDrag;

  static UINT nDragMinDist;  // pixels
  static UINT nDragDelay;    // milliseconds

  class XDropSource;

 protected:
  XDropSource* m_pDropSource;
  friend class COleDataSource;
};

class PLATFORM_OLE_API COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)
 public:
  COleDropTarget();
  ~COleDropTarget() override;

  BOOL Register(CWnd* pWnd);
  virtual void Revoke();

  // Defaults answer DROPEFFECT_NONE (OnDrop: FALSE); OnDropEx answers -1 (not handled),
  // so OnDrop is called with the effect OnDragOver chose.
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  LPDROPTARGET GetDropTarget();

  HWND m_hWnd;
  LPDATAOBJECT m_lpDataObject;  // the object being dragged over the window, during a drag
  UINT m_nTimerID;
  DWORD m_dwLastTick;
  UINT m_nScrollDelay;

  static int nScrollInset;
  static UINT nScrollDelay;
  static UINT nScrollInterval;

  class XDropTarget;

 protected:
  XDropTarget* m_pDropTarget;
};

}  // extern "C++"
