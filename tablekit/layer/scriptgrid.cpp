// The grid behind user screens' grids: shared rise/fall marks, header colours with
// recoloured sort marks, row insertion through the data source and the export menu.
#include <vector>

#include "basekit/drawing.h"
#include "basekit/kitdata.h"
#include "platform/afxdisp.h"
#include "tablekit/export.h"

IMPLEMENT_DYNCREATE(CUGScriptGrid, CUGGridSubBase)

CUGPtrList* CUGScriptGrid::m_StaticbitmapList = nullptr;
LONG CUGScriptGrid::m_lGridCnt = 0;

BEGIN_MESSAGE_MAP(CUGScriptGrid, CUGGridSubBase)
  ON_COMMAND(TIV_ID_GRID_SEND_EXCEL, &CUGScriptGrid::OnSendExcel)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CUGScriptGrid::OnBroadCastChangeColor)
END_MESSAGE_MAP()

namespace {

constexpr int kSortDescending = 5, kSortAscending = 6;

// A plain stand-in when the resource library lacks a mark: a small triangle on white.
HBITMAP DrawnMark(UINT id) {
  const bool up = id == 9129 || id == 9217 || id == 9055;
  const bool blank = id == 9010;
  const bool arrow = id == 9008 || id == 9055;
  const int w = 10, h = arrow ? 11 : 9;
  std::vector<DWORD> pixels(static_cast<size_t>(w * h), 0x00FFFFFF);
  const DWORD ink = up ? 0x00E00000 : 0x000000E0;
  if (!blank)
    for (int i = 0; i < 4; ++i) {
      const int y = up ? 2 + i : 5 - i;
      for (int x = 4 - i; x <= 4 + i; ++x) pixels[static_cast<size_t>(y * w + x)] = ink;
    }
  return ::CreateBitmap(w, h, 1, 32, pixels.data());
}

HBITMAP LoadMark(UINT id) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_BITMAP);
  HBITMAP handle = module ? ::LoadBitmap(module, MAKEINTRESOURCE(id)) : nullptr;
  return handle ? handle : DrawnMark(id);
}

// Replaces the colour at the sample point by color, keeping the CBitmap object (cells
// point at it); the old bitmap is deleted.
void Recolour(CBitmap* bitmap, COLORREF color, int x, int y) {
  if (!bitmap || !bitmap->GetSafeHandle()) return;
  HBITMAP replaced = ReplaceColor(static_cast<HBITMAP>(bitmap->GetSafeHandle()), POINT{x, y}, color, nullptr);
  if (!replaced) return;
  HGDIOBJ old = bitmap->Detach();
  bitmap->Attach(replaced);
  if (old) ::DeleteObject(old);
}

void DeleteBitmaps(CUGPtrList* list) {
  if (!list) return;
  for (int i = 0; i < list->GetMaxCount(); ++i) delete static_cast<CBitmap*>(list->GetPointer(i));
  list->EmptyList();
}

}  // namespace

CUGScriptGrid::CUGScriptGrid() {
  if (m_lGridCnt == 0) {
    m_StaticbitmapList = new CUGPtrList;
    StaticAddBitmap(9129, 1);
    StaticAddBitmap(9217, 2);
    StaticAddBitmap(9010, 3);
    StaticAddBitmap(9132, 4);
    StaticAddBitmap(9058, 5);
    const COLORREF header = TIV_AFX_DATA::GetData().clrGridTitleBack;
    AddHeaderMaskBitmap(9008, m_StaticbitmapList, header, 0, 0);
    AddHeaderMaskBitmap(9055, m_StaticbitmapList, header, 0, 0);
  }
  ++m_lGridCnt;
}

CUGScriptGrid::~CUGScriptGrid() {
  if (m_lGridCnt > 0 && --m_lGridCnt == 0) {
    DeleteBitmaps(m_StaticbitmapList);
    delete m_StaticbitmapList;
    m_StaticbitmapList = nullptr;
  }
  DeleteBitmaps(m_ownHeaderBitmaps);
  delete m_ownHeaderBitmaps;
  m_ownHeaderBitmaps = nullptr;
}

// ---- Shared bitmaps -----------------------------------------------------------------------

int CUGScriptGrid::StaticAddBitmap(UINT id, LONG param) {
  if (!m_StaticbitmapList) return -1;
  CBitmap* bitmap = AdoptBitmap(LoadMark(id));
  if (!bitmap) return -1;
  const int index = m_StaticbitmapList->AddPointer(bitmap, static_cast<unsigned long>(param));
  if (index < 0) delete bitmap;
  return index;
}

int CUGScriptGrid::AddHeaderMaskBitmap(UINT id, CUGPtrList* list, COLORREF color, int sampleX, int sampleY) {
  if (!list) return -1;
  HBITMAP loaded = LoadMark(id);
  if (!loaded) return -1;
  HBITMAP copy = ReplaceColor(loaded, POINT{sampleX, sampleY}, color, nullptr);
  ::DeleteObject(loaded);
  if (!copy) return -1;
  auto* bitmap = new CBitmap;
  bitmap->Attach(copy);
  const int index = list->AddPointer(bitmap, 0);
  if (index < 0) delete bitmap;
  return index;
}

CBitmap* CUGScriptGrid::GetStaticBitmap(int index) {
  if ((index == kSortDescending || index == kSortAscending) && m_ownHeaderBitmaps)
    return static_cast<CBitmap*>(m_ownHeaderBitmaps->GetPointer(index - kSortDescending));
  if (!m_StaticbitmapList || index < 0) return nullptr;
  return static_cast<CBitmap*>(m_StaticbitmapList->GetPointer(index));
}

LONG CUGScriptGrid::GetStaticBitmapParam(int index) {
  if (!m_StaticbitmapList || index < 0 || !m_StaticbitmapList->GetPointer(index)) return 0;
  return static_cast<LONG>(m_StaticbitmapList->GetParam(index));
}

LONG CUGScriptGrid::GetStaticBitmapParam(void* bitmap) {
  if (!m_StaticbitmapList || !bitmap) return -1;
  return m_StaticbitmapList->GetPointerIndex(bitmap);
}

int CUGScriptGrid::QuickSetStaticBitmap(int col, LONG row, int index) {
  return QuickSetBitmap(col, row, GetStaticBitmap(index));
}

void CUGScriptGrid::QuickSetStaticUpdnMark(LONG col, LONG row, int kind) {
  const int c = static_cast<int>(col);
  switch (kind) {
    case 1: QuickSetStaticBitmap(c, row, 0); break;
    case 2: QuickSetStaticBitmap(c, row, 1); break;
    case 4: QuickSetStaticBitmap(c, row, 3); break;
    case 5: QuickSetStaticBitmap(c, row, 4); break;
    case 0:
    case 3: {
      CUGCell cell;
      GetCell(c, row, &cell);
      cell.SetBitmap(nullptr);
      SetCell(c, row, &cell);
      break;
    }
    default: break;
  }
  QuickSetAlignment(c, row, 34);
}

// ---- Rows ---------------------------------------------------------------------------------

void CUGScriptGrid::InsertRowBase(LONG row, LONG count, int redraw) {
  const LONG rows = GetNumberRows();
  if (row > rows || row < 0 || count <= 0) return;
  CUGDataSource* store = m_GI->m_defDataSource;
  if (!store) return;
  // Rows the store refuses are not counted.
  LONG accepted = 0;
  for (LONG i = 0; i < count; ++i)
    if (store->InsertRow(row) == UG_SUCCESS) ++accepted;
  if (accepted > 0) SetNumberRows(rows + accepted, redraw);
}

// ---- Header colours -----------------------------------------------------------------------

COLORREF CUGScriptGrid::GetDefClrHeaderBkgn() {
  TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  return kit.fontNormal.GetSafeHandle() ? kit.clrGridTitleBack : 0xB5907C;
}

void CUGScriptGrid::SetClrGridHeader(BOOL set, COLORREF& color) {
  if (!set) {
    m_clrGridHeader = GetDefClrHeaderBkgn();
  } else {
    m_clrGridHeader = color;
    if (IsSortGrid()) {
      if (!m_ownHeaderBitmaps) {
        m_ownHeaderBitmaps = new CUGPtrList;
        AddHeaderMaskBitmap(9008, m_ownHeaderBitmaps, color, 0, 0);
        AddHeaderMaskBitmap(9055, m_ownHeaderBitmaps, color, 0, 0);
      } else {
        for (int i = 0; i < m_ownHeaderBitmaps->GetMaxCount(); ++i)
          Recolour(static_cast<CBitmap*>(m_ownHeaderBitmaps->GetPointer(i)), color, 0, 0);
      }
    }
  }
  color = m_clrGridHeader;
}

LRESULT CUGScriptGrid::OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam) {
  const COLORREF back = TIV_AFX_DATA::GetData().clrGridTitleBack;
  if (m_StaticbitmapList) {
    Recolour(static_cast<CBitmap*>(m_StaticbitmapList->GetPointer(kSortDescending)), back, 0, 0);
    Recolour(static_cast<CBitmap*>(m_StaticbitmapList->GetPointer(kSortAscending)), back, 0, 0);
  }
  return OnSkinChanged(wParam, lParam);
}

// ---- Export -------------------------------------------------------------------------------

BOOL CUGScriptGrid::IsSortGrid() { return FALSE; }

int CUGScriptGrid::SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) {
  startCol = endCol = 0;
  startRow = endRow = 0;
  return FALSE;
}

void CUGScriptGrid::MakeExcel_Data(LPDISPATCH, int startCol, int endCol, LONG startRow, LONG endRow,
                                   COleSafeArray& array) {
  const bool marks = m_StaticbitmapList && m_StaticbitmapList->GetCount() > 4;
  CUGCell cell;
  for (LONG r = startRow; r < endRow; ++r)
    for (int c = startCol; c < endCol; ++c) {
      if (GetCellIndirect(c, r, &cell) != UG_SUCCESS) continue;
      int mark = -1;
      if (marks && cell.GetBitmap()) {
        mark = static_cast<int>(GetStaticBitmapParam(static_cast<void*>(cell.GetBitmap())));
        if (mark < 0) mark = GetBitmapParam(static_cast<void*>(cell.GetBitmap()));
      }
      LONG at[2] = {r - startRow, static_cast<LONG>(c - startCol)};
      COleVariant v(TivExcelCellText(cell, mark));
      array.PutElement(at, static_cast<VARIANT*>(&v));
    }
}

void CUGScriptGrid::SendExcelData() {
  TivSendGridExport([this](int& c0, int& c1, LONG& r0, LONG& r1) { return SetMakeExcelRange(c0, c1, r0, r1); },
                    [this](LPDISPATCH sheet, int c0, int c1, LONG r0, LONG r1, COleSafeArray& array) {
                      MakeExcel_Data(sheet, c0, c1, r0, r1, array);
                    });
}

void CUGScriptGrid::OnSendExcel() { SendExcelData(); }

// ---- Menu ---------------------------------------------------------------------------------

BOOL CUGScriptGrid::LoadScriptMenu(CMenu& menu) {
  HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE(TIV_IDR_GRID_MENU), RT_MENU);
  HMENU handle = module ? ::LoadMenu(module, MAKEINTRESOURCE(TIV_IDR_GRID_MENU)) : nullptr;
  return handle && menu.Attach(handle);
}

UINT CUGScriptGrid::TrackScriptMenu(CMenu* popup, POINT screen, CWnd* owner) {
  return static_cast<UINT>(popup->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y,
                                                 owner));
}

void CUGScriptGrid::OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CUGGridSubBase::OnRClicked(col, row, updn, rect, point, processed);
  if (!m_bUseMenu || !updn) return;
  CMenu menu;
  if (!LoadScriptMenu(menu)) return;
  POINT pt;
  CWnd* owner;
  CMenu* popup = PrepareGridPopup(menu, pt, owner);
  if (!popup) return;
  const UINT id = TrackScriptMenu(popup, pt, owner);
  if (id >= 40000 && id <= 40020) {
    if (CWnd* main = AfxGetMainWnd())
      main->SendMessage(WM_TIV_FORWARD_COMMAND_TO_SCREEN, id, reinterpret_cast<LPARAM>(this));
  } else if (id == 33116) {
    if (m_pOwnerScreen && m_pOwnerScreen->GetSafeHwnd()) m_pOwnerScreen->SendMessage(WM_COMMAND, id, 0);
  } else {
    CWnd* target = m_nMenuCommandsToSelf ? static_cast<CWnd*>(this) : GetParent();
    if (target && target->GetSafeHwnd()) target->SendMessage(WM_COMMAND, id, 0);
  }
  if (m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
  menu.DestroyMenu();
}
