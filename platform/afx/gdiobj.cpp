// Device-context, GDI-object and menu wrappers: handles and per-thread handle maps.
#include <unordered_map>
#include <vector>

#include "afximpl.h"

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNCREATE(CImageList, CObject)
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// One map of handle to wrapper: permanent wrappers (Attach) and temporary ones.
template <typename H, typename W>
struct HandleMap {
  std::unordered_map<H, W*> permanent;
  std::unordered_map<H, W*> temporary;
  std::vector<W*> retired;  // temporaries replaced before the map was cleared
  ~HandleMap() { Clear(); }
  void Clear() {
    std::unordered_map<H, W*> old;
    old.swap(temporary);
    std::vector<W*> gone;
    gone.swap(retired);
    for (auto& [h, w] : old) gone.push_back(w);
    for (W* w : gone) {
      Forget(w);
      delete w;
    }
  }
  static void Forget(CDC* dc) { dc->m_hDC = dc->m_hAttribDC = nullptr; }
  static void Forget(CGdiObject* o) { o->m_hObject = nullptr; }
  static void Forget(CMenu* m) { m->m_hMenu = nullptr; }
  static void Forget(CImageList* l) { l->m_hImageList = nullptr; }
  W* Find(H h) {
    auto it = permanent.find(h);
    if (it != permanent.end()) return it->second;
    auto t = temporary.find(h);
    return t == temporary.end() ? nullptr : t->second;
  }
  void Remove(H h, W* w) {
    auto it = permanent.find(h);
    if (it != permanent.end() && it->second == w) permanent.erase(it);
  }
};

HandleMap<HDC, CDC>& DCMap() {
  thread_local HandleMap<HDC, CDC> m;
  return m;
}
HandleMap<HGDIOBJ, CGdiObject>& GdiMap() {
  thread_local HandleMap<HGDIOBJ, CGdiObject> m;
  return m;
}
HandleMap<HMENU, CMenu>& MenuMap() {
  thread_local HandleMap<HMENU, CMenu> m;
  return m;
}
HandleMap<HIMAGELIST, CImageList>& ImageListMap() {
  thread_local HandleMap<HIMAGELIST, CImageList> m;
  return m;
}

}  // namespace

CDC::CDC() = default;
CDC::~CDC() {
  if (!m_hDC) return;
  // Memory DCs are always the program's own; so are those this wrapper created.
  if (m_bOwned || ::GetObjectType(m_hDC) == OBJ_MEMDC)
    DeleteDC();
  else
    Detach();
}

BOOL CDC::Attach(HDC hDC) {
  if (!hDC) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  DCMap().permanent[hDC] = this;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) DCMap().Remove(h, this);
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

CDC* PASCAL CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  auto& m = DCMap();
  if (CDC* p = m.Find(hDC)) return p;
  CDC* p = new CDC;
  p->m_hDC = p->m_hAttribDC = hDC;
  m.temporary.emplace(hDC, p);
  return p;
}

void PASCAL CDC::DeleteTempMap() { DCMap().Clear(); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(pWnd->m_hWnd) {
  HDC h = ::BeginPaint(m_hWnd, &m_ps);
  if (!h) AfxThrowResourceException();
  Attach(h);
}
CPaintDC::~CPaintDC() {
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  HDC h = ::GetDC(m_hWnd);
  if (!h) AfxThrowResourceException();
  Attach(h);
}
CClientDC::~CClientDC() {
  HDC h = Detach();
  ::ReleaseDC(m_hWnd, h);
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  HDC h = ::GetWindowDC(m_hWnd);
  if (!h) AfxThrowResourceException();
  Attach(h);
}
CWindowDC::~CWindowDC() {
  HDC h = Detach();
  ::ReleaseDC(m_hWnd, h);
}

CGdiObject::CGdiObject() = default;
CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  return ::DeleteObject(Detach());
}

void PASCAL CGdiObject::DeleteTempMap() { GdiMap().Clear(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  if (!hObject) return FALSE;
  m_hObject = hObject;
  GdiMap().permanent[hObject] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) GdiMap().Remove(h, this);
  m_hObject = nullptr;
  return h;
}

namespace {

// The wrapper class of a handle's object, so that CPen::FromHandle and the like hand out
// a real CPen; a handle of no known kind gets the base class.
CRuntimeClass* WrapperClassOf(HGDIOBJ hObject) {
  switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return RUNTIME_CLASS(CPen);
    case OBJ_BRUSH: return RUNTIME_CLASS(CBrush);
    case OBJ_FONT: return RUNTIME_CLASS(CFont);
    case OBJ_BITMAP: return RUNTIME_CLASS(CBitmap);
    case OBJ_PAL: return RUNTIME_CLASS(CPalette);
    case OBJ_REGION: return RUNTIME_CLASS(CRgn);
    default: return RUNTIME_CLASS(CGdiObject);
  }
}

CGdiObject* NewWrapper(CRuntimeClass* pClass) {
  if (pClass == RUNTIME_CLASS(CPen)) return new CPen;
  if (pClass == RUNTIME_CLASS(CBrush)) return new CBrush;
  if (pClass == RUNTIME_CLASS(CFont)) return new CFont;
  if (pClass == RUNTIME_CLASS(CBitmap)) return new CBitmap;
  if (pClass == RUNTIME_CLASS(CPalette)) return new CPalette;
  if (pClass == RUNTIME_CLASS(CRgn)) return new CRgn;
  return new CGdiObject;
}

}  // namespace

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
  if (!hObject) return nullptr;
  auto& m = GdiMap();
  if (auto it = m.permanent.find(hObject); it != m.permanent.end()) return it->second;
  CRuntimeClass* pClass = WrapperClassOf(hObject);
  if (auto it = m.temporary.find(hObject); it != m.temporary.end()) {
    // A wrapper made for an earlier object of the same handle value stays valid until
    // the map is cleared, but the new object gets a wrapper of its own kind.
    if (it->second->GetRuntimeClass() == pClass) return it->second;
    m.retired.push_back(it->second);
    m.temporary.erase(it);
  }
  CGdiObject* p = NewWrapper(pClass);
  p->m_hObject = hObject;
  m.temporary.emplace(hObject, p);
  return p;
}

CMenu::CMenu() = default;
CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  return ::DestroyMenu(Detach());
}

void PASCAL CMenu::DeleteTempMap() { MenuMap().Clear(); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu) return FALSE;
  m_hMenu = hMenu;
  MenuMap().permanent[hMenu] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) MenuMap().Remove(h, this);
  m_hMenu = nullptr;
  return h;
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  auto& m = MenuMap();
  if (CMenu* p = m.Find(hMenu)) return p;
  CMenu* p = new CMenu;
  p->m_hMenu = hMenu;
  m.temporary.emplace(hMenu, p);
  return p;
}

CMenu* afximpl::PermanentMenu(HMENU hMenu) {
  if (!hMenu) return nullptr;
  auto& m = MenuMap();
  auto it = m.permanent.find(hMenu);
  return it == m.permanent.end() ? nullptr : it->second;
}

CImageList::CImageList() = default;
CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (!hImageList) return FALSE;
  m_hImageList = hImageList;
  ImageListMap().permanent[hImageList] = this;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) ImageListMap().Remove(h, this);
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ImageList_Destroy(Detach());
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList) {
  if (!hImageList) return nullptr;
  auto& m = ImageListMap();
  if (CImageList* p = m.Find(hImageList)) return p;
  CImageList* p = new CImageList;
  p->m_hImageList = hImageList;
  m.temporary.emplace(hImageList, p);
  return p;
}

void PASCAL CImageList::DeleteTempMap() { ImageListMap().Clear(); }

void afximpl::DeleteTempMaps() {
  CWnd::DeleteTempMap();
  DCMap().Clear();
  GdiMap().Clear();
  MenuMap().Clear();
  ImageListMap().Clear();
}

void AFXAPI AfxLockTempMaps() { ++AfxGetThreadState()->m_nTempMapLock; }

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps) {
  _AFX_THREAD_STATE* st = AfxGetThreadState();
  if (st->m_nTempMapLock > 0 && --st->m_nTempMapLock == 0) {
    if (bDeleteTemps) afximpl::DeleteTempMaps();
    return TRUE;
  }
  return FALSE;
}
