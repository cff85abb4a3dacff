// The folder bar of the side bar: captions laid out around the open folder and drawn in the
// chart's background colour, one large image list for every bar of the process, and the
// expand states of the trees it shows.
#include <memory>
#include <string>
#include <vector>

#include "platform/afxarch.h"
#include "stratlab/shell/sidebar/shortcutbarframe.h"
#include "stratlab/shell/formulatrees.h"
#include "toolkitex/xtglobals.h"

namespace {

// The image list is made by the first bar whose OnCreate finds none, is drawn from by every later
// bar, and goes when the last holder is destroyed. The count covers the bars that took the list,
// not the bars that exist.
constexpr UINT kBarImagesBitmap = 699;
CImageList* gBarImages = nullptr;
int gBarsHoldingImages = 0;

// Frees the states a tree handed over on storing as well as those read from an archive. The array
// is left empty, so freeing it a second time does nothing.
void FreeStates(CPtrArray& states) {
  for (INT_PTR i = 0; i < states.GetSize(); ++i) delete static_cast<FormulaTreeExpandState*>(states[i]);
  states.RemoveAll();
}

// One folder of a stored block.
struct StoredFolder {
  // The states are owned raw pointers, so copying is deleted: two copies would free the same
  // states. Serialize therefore keeps its folders behind unique_ptr in the vector.
  CString caption;
  CPtrArray states;  // FormulaTreeExpandState*
  StoredFolder() = default;
  StoredFolder(const StoredFolder&) = delete;
  ~StoredFolder() { FreeStates(states); }
};

}  // namespace

IMPLEMENT_DYNCREATE(CSyntheticShortCutBar, CXTOutBarCtrl)

BEGIN_MESSAGE_MAP(CSyntheticShortCutBar, CXTOutBarCtrl)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CSyntheticShortCutBar::CSyntheticShortCutBar() : m_clrCaptionBack(::GetSysColor(COLOR_3DFACE)) {}

// m_bHoldsImages guards the count: a bar whose window was not made, or that got no image list,
// must not lower it, or the list would vanish under the bars still drawing from it.
CSyntheticShortCutBar::~CSyntheticShortCutBar() {
  if (m_bHoldsImages && --gBarsHoldingImages == 0 && gBarImages) {
    gBarImages->DeleteImageList();
    delete gBarImages;
    gBarImages = nullptr;
  }
}

int CSyntheticShortCutBar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CXTOutBarCtrl::OnCreate(lpCreateStruct) == -1) return -1;
  // A failed load leaves the pointer null, so the bar works without icons and the next bar tries
  // again. White is the transparent colour of the 32-pixel images.
  if (!gBarImages) {
    auto images = std::make_unique<CImageList>();
    if (images->Create(kBarImagesBitmap, 32, 1, RGB(255, 255, 255))) gBarImages = images.release();
  }
  if (gBarImages) {
    m_bHoldsImages = true;
    ++gBarsHoldingImages;
    SetImageList(gBarImages, OBS_XT_LARGEICON);
  }
  SetAnimationTickCount(0);
  return 0;
}

// Captions up to the open folder stack from the top, the rest from the bottom, and the open
// folder's content lies between. With height 20, five folders, folder 1 open and a client height
// of 300, folders 0 and 1 span -2..19 and 18..39, and folders 2 to 4 span 240..260, 259..280 and
// 279..300. Neighbours in a stack share one pixel row. An index out of range or a bar without a
// window gives an empty rectangle.
void CSyntheticShortCutBar::GetFolderRect(int nFolder, CRect& rect) const {
  rect.SetRectEmpty();
  const int count = GetFolderCount();
  if (nFolder < 0 || nFolder >= count || !::IsWindow(m_hWnd)) return;
  CRect client;
  GetClientRect(&client);
  const int h = m_nFolderHeight, s = m_nSelFolder, a = nFolder;
  if (a <= s)
    rect.SetRect(client.left, client.top + a * h - 2, client.right, client.top + (a + 1) * h - 1);
  else if (a == s + 1)
    rect.SetRect(client.left, client.bottom - (count - a) * h, client.right, client.bottom - (count - a - 1) * h);
  else
    rect.SetRect(client.left, client.bottom - (count - a) * h - 1, client.right, client.bottom - (count - a - 1) * h);
}

void CSyntheticShortCutBar::DrawFolder(CDC* pDC, int nFolder, CRect rect, BOOL bHot) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  // A pressed caption looks sunken only while the mouse is over it; dragged off, it is drawn
  // raised again.
  const BOOL pressed = nFolder == m_nPressedFolder && bHot;
  pDC->FillSolidRect(rect.left + (pressed ? 1 : 0), rect.top, rect.Width(), 1, aux.clr3DShadow);
  CRect frame = rect;
  frame.top += 1;
  if (pressed) {
    pDC->Draw3dRect(frame, aux.clr3DDkShadow, aux.clr3DHilight);
    frame.DeflateRect(1, 1);
    pDC->Draw3dRect(frame, aux.clr3DShadow, m_clrCaptionBack);
  } else if (bHot) {
    pDC->Draw3dRect(frame, aux.clr3DHilight, aux.clr3DDkShadow);
  } else {
    pDC->Draw3dRect(frame, aux.clr3DHilight, aux.clr3DShadow);
  }
  frame.DeflateRect(1, 1);
  pDC->FillSolidRect(frame, m_clrCaptionBack);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(aux.clrBtnText);
  // Without a font of its own the bar keeps the one OnPaint has already selected.
  CFont* old = GetFont() ? pDC->SelectObject(GetFont()) : nullptr;
  CRect text = frame;
  text.DeflateRect(4, 0);
  pDC->DrawText(GetBarFolder(nFolder)->m_strName, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  if (old) pDC->SelectObject(old);
}

// Items on white with black captions, the folder captions over them.
void CSyntheticShortCutBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC mem(&dc, client, RGB(255, 255, 255));
  CFont* old = mem.SelectObject(GetFont() ? GetFont() : &CXTAuxData::GetData().font);
  CXTBarFolder* open = GetBarFolder(m_nSelFolder);
  // A folder with a child window shows that window, which paints itself; items are drawn just for
  // folders without one.
  if (open && !open->m_pChild)
    for (int i = 0; i < open->GetItemCount(); ++i) {
      CRect rect;
      GetItemRect(i, rect);
      if (!rect.IsRectEmpty()) DrawItem(&mem, i, rect, i == m_nHotItem);
    }
  for (int i = 0; i < GetFolderCount(); ++i) {
    CRect rect;
    GetFolderRect(i, rect);
    DrawFolder(&mem, i, rect, i == m_nHotFolder);
  }
  // The old font goes back before mem is destroyed, which happens ahead of dc and copies the
  // finished picture to the screen.
  mem.SelectObject(old);
}

void CSyntheticShortCutBar::DrawItem(CDC* pDC, int nIndex, CRect rect, BOOL bHot) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  CXTBarItem* item = GetBarFolder(m_nSelFolder)->GetItem(nIndex);
  if (!item) return;
  // The icon is centred across the item: in a rectangle 100 wide it starts 34 pixels in. The text
  // begins 40 pixels below the item's top, 4 under the icon.
  CRect icon(rect.left + (rect.Width() - 32) / 2, rect.top + 4, 0, 0);
  icon.right = icon.left + 32;
  icon.bottom = icon.top + 32;
  if (bHot) {
    CRect frame = icon;
    frame.InflateRect(2, 2);
    pDC->Draw3dRect(frame, aux.clr3DHilight, aux.clr3DDkShadow);
  }
  if (m_pLargeImageList && m_pLargeImageList->GetSafeHandle() && item->m_nImage >= 0)
    m_pLargeImageList->Draw(pDC, item->m_nImage, icon.TopLeft(), ILD_TRANSPARENT);
  CRect text(rect.left + 2, icon.bottom + 4, rect.right - 2, rect.bottom);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->DrawText(item->m_strName, &text, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// The block is two ints, the folder count, then for each folder its caption and a flag: 0 without
// a live child window, 1 followed by a state count and name and value pairs. Storing and loading
// must keep the same order and int sizes.
void CSyntheticShortCutBar::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 1 << 1 << GetFolderCount();
    for (int i = 0; i < GetFolderCount(); ++i) {
      CXTBarFolder* folder = GetBarFolder(i);
      ar << folder->m_strName;
      CWnd* child = folder->m_pChild;
      if (!child || !::IsWindow(child->GetSafeHwnd())) {
        ar << 0;
        continue;
      }
      CPtrArray states;
      // SendMessage returns after the tree has filled the array; the states then belong to this
      // function, which frees them below.
      child->SendMessage(WM_FORMULATREE_GETEXPAND, reinterpret_cast<WPARAM>(&states), 0);
      ar << 1 << static_cast<int>(states.GetSize());
      for (INT_PTR k = 0; k < states.GetSize(); ++k) {
        const auto* state = static_cast<const FormulaTreeExpandState*>(states[k]);
        ar << state->strName << static_cast<int>(state->nState);
      }
      FreeStates(states);
    }
    return;
  }
  // The whole block is read before anything changes: a damaged one leaves the trees.
  std::vector<std::unique_ptr<StoredFolder>> stored;
  try {
    int first = 0, second = 0, count = 0;
    ar >> first >> second >> count;
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex);
    for (int i = 0; i < count; ++i) {
      auto folder = std::make_unique<StoredFolder>();
      int shows = 0;
      ar >> folder->caption >> shows;
      if (shows == 1) {
        int states = 0;
        ar >> states;
        if (states < 0) AfxThrowArchiveException(CArchiveException::badIndex);
        for (int k = 0; k < states; ++k) {
          // The state stays in the unique_ptr until it is complete, so an archive that ends in the
          // middle of it leaks nothing.
          auto state = std::make_unique<FormulaTreeExpandState>();
          int value = 0;
          ar >> state->strName >> value;
          state->nState = value;
          folder->states.Add(state.release());
        }
      }
      stored.push_back(std::move(folder));
    }
  } catch (CArchiveException* e) {
    // The exception ends here, so the calling frame carries on and still applies the open folder
    // and one-click values it read.
    e->Delete();
    return;
  }
  for (const auto& folder : stored) {
    if (folder->states.GetSize() == 0) continue;
    for (int i = 0; i < GetFolderCount(); ++i) {
      CXTBarFolder* mine = GetBarFolder(i);
      // Folders are matched by caption, ignoring case, not by position, so a changed folder order
      // still finds its tree. The search stops at the first match, even one without a child
      // window. The states are freed when this function returns, so a tree must not keep pointers
      // to them.
      if (mine->m_strName.CompareNoCase(folder->caption) != 0) continue;
      if (mine->m_pChild && ::IsWindow(mine->m_pChild->GetSafeHwnd()))
        mine->m_pChild->SendMessage(WM_FORMULATREE_SETEXPAND, reinterpret_cast<WPARAM>(&folder->states), 0);
      break;
    }
  }
}
