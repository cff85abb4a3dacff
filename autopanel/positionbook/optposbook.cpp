// The option position book screen: a shell around its main window that keeps the quote
// records the grids hand on to the chart, passes the screen's life on and keeps the main
// window's state with the screen's.
#include <cstdint>
#include <cstring>
#include <new>

#include "autopanel/positionbook.h"
#include "basekit/window_messages.h"

namespace autopanel {

// The screen owns the main window and two quote lists. The grids add records, the main window
// passes the automatic list to the chart and then has it emptied through RemoveAutoSiseItemAll.
IMPLEMENT_DYNCREATE(COptPosBook, CScreenBase)

BEGIN_MESSAGE_MAP(COptPosBook, CScreenBase)
  ON_WM_TIMER()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &COptPosBook::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COptPosBook::OnInitScreenMsg)
END_MESSAGE_MAP()

COptPosBook::COptPosBook() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_OPTPOSBOOK")), m_dropTarget(this) {}

// The drop target is revoked first. Both lists are freed here because OnDestroy empties m_arrSise
// alone; a list that is already empty costs nothing.
COptPosBook::~COptPosBook() {
  m_dropTarget.Revoke();
  // Left over only when the window never went through its destruction.
  delete m_pMainWnd;
  FreeAll(m_arrSise);
  FreeAll(m_arrAutoSise);
}

COPBMainWnd* COptPosBook::NewMainWnd() { return new COPBMainWnd; }

// The main window starts with an empty rectangle and gets its size from OnSize. The result of
// Create is not part of the return value, so the handlers below test the window handle as well as
// the pointer.
int COptPosBook::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_dropTarget.Register(this);
  m_pMainWnd = NewMainWnd();
  m_pMainWnd->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                     kMainWndId);
  return 0;
}

void COptPosBook::OnSize(UINT nType, int cx, int cy) {
  if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) m_pMainWnd->MoveWindow(0, 0, cx, cy, TRUE);
  CScreenBase::OnSize(nType, cx, cy);
}

// The main window lays itself out and starts before the base class does its own initial work.
void COptPosBook::OnInitialScreenBase(int bRestored) {
  if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) m_pMainWnd->InitialScreen(bRestored);
  CScreenBase::OnInitialScreenBase(bRestored);
}

// Only activation is passed on; losing the activation does nothing here.
void COptPosBook::OnScreenActivate(int bActive) {
  if (bActive != 0 && m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) m_pMainWnd->SetActivate();
}

LRESULT COptPosBook::OnInitScreenMsg(WPARAM wParam, LPARAM) {
  // Handling the message can bring the same message in again. The flag makes such a nested call
  // return at once, and it is cleared when the outer call is done.
  if (m_bOnInitScreenMsg) return 0;
  m_bOnInitScreenMsg = TRUE;
  if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
    m_pMainWnd->InitScreenMsg(reinterpret_cast<void*>(wParam));
  m_bOnInitScreenMsg = FALSE;
  return 0;
}

LRESULT COptPosBook::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
    m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

// ---- Drag and drop: nothing is taken --------------------------------------------------------

DROPEFFECT COptPosBook::GetDropEffect(COleDataObject* pDataObject, DWORD, CPoint) {
  int info[4] = {};
  CTivOleDragDropTarget::ReadTivDragDropInfo(pDataObject, info);
  return DROPEFFECT_NONE;
}

DROPEFFECT COptPosBook::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return GetDropEffect(pDataObject, dwKeyState, point);
}

DROPEFFECT COptPosBook::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return GetDropEffect(pDataObject, dwKeyState, point);
}

BOOL COptPosBook::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

// ---- Quote lists --------------------------------------------------------------------------------

int COptPosBook::AddTo(CPtrArray& list, OPB_SISE_DATA* pData, bool bReplaceSameCode) {
  // A result of 1 means that the list now owns the record; with 0 it still belongs to the caller,
  // who must delete it.
  if (pData == nullptr) return 0;
  if (bReplaceSameCode) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* old = static_cast<OPB_SISE_DATA*>(list.GetAt(i));
      // The whole fixed-size field is compared, bytes after the terminator included, so records
      // need the code copied in full, as SiseOf does.
      if (old != pData && std::memcmp(old->szCode, pData->szCode, sizeof pData->szCode) == 0) {
        list.SetAt(i, pData);
        delete old;
        return 1;
      }
    }
  }
  try {
    // Growing the array can fail with either exception type. Both end as 0, which leaves the
    // record with the caller.
    list.Add(pData);
  } catch (CMemoryException* e) {
    // MFC throws a pointer to an exception object, which the handler has to release itself.
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Keeps the latest quote for a code: a new record takes the old one's place in the list.
int COptPosBook::AddSiseData(OPB_SISE_DATA* pData) { return AddTo(m_arrSise, pData, true); }

// Keeps the records in order of arrival, several for the same code if need be, until the main
// window has passed them to the chart.
int COptPosBook::AddAutoSiseData(OPB_SISE_DATA* pData) { return AddTo(m_arrAutoSise, pData, false); }

void COptPosBook::FreeAll(CPtrArray& list) {
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) delete static_cast<OPB_SISE_DATA*>(list.GetAt(i));
  list.RemoveAll();
}

void COptPosBook::RemoveAutoSiseItemAll() { FreeAll(m_arrAutoSise); }

// ---- Saved state and end ------------------------------------------------------------------------

void COptPosBook::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Without a main window the record says so (version 0) and stays readable.
    ar << static_cast<int32_t>(m_pMainWnd != nullptr ? 1 : 0);
    if (m_pMainWnd != nullptr) m_pMainWnd->Serialize(ar);
  } else {
    int32_t version = 0;
    ar >> version;
    // The main window's state lies before the base class's in the archive, so both directions must
    // keep this order.
    if (version > 0 && m_pMainWnd != nullptr) m_pMainWnd->Serialize(ar);
  }
  CScreenBase::Serialize(ar);
}

// The main window is destroyed and deleted while the screen's own window still exists. Setting the
// pointer to null keeps the destructor from deleting it again and makes later calls skip it.
void COptPosBook::OnDestroy() {
  FreeAll(m_arrSise);
  if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr) {
    m_pMainWnd->DestroyWindow();
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
  }
  CScreenBase::OnDestroy();
}

}  // namespace autopanel
