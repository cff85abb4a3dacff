/*
 * Lets buttons show icons that belong to someone else, by having every clean-up path go through
 * one helper that is told whether the icons may be destroyed.
 */
#include "stratlab/shell/toolbars/statusbuttons.h"

namespace {

// Destroys the icons only when the button owns them; the bitmap always goes.
void CleanUpImages(HICON& hIcon, HICON& hPushed, HBITMAP& hBitmap, BOOL bOwnsIcons) {
  if (bOwnsIcons) {
    if (hIcon) ::DestroyIcon(hIcon);
    // Both states may use the same handle, which must be destroyed just once.
    if (hPushed && hPushed != hIcon) ::DestroyIcon(hPushed);
  }
  if (hBitmap) ::DeleteObject(hBitmap);
  hIcon = hPushed = nullptr;
  hBitmap = nullptr;
}

}  // namespace

CXTExtendBtnEx::~CXTExtendBtnEx() { CleanUp(); }

BOOL CXTExtendBtnEx::SetSharedIcon(CSize size, HICON hIcon) {
  // Runs while the flag still describes the old icons; clearing the flag first would leak icons
  // the button owned.
  CleanUp();
  m_bOwnsIcons = FALSE;
  return SetIcon(size, hIcon, nullptr, TRUE);
}

void CXTExtendBtnEx::CleanUp() {
  CleanUpImages(m_hIcon, m_hIconPushed, m_hBitmap, m_bOwnsIcons);
  m_bOwnIcons = FALSE;
}

CXTTipButtonEx::~CXTTipButtonEx() { CleanUp(); }

void CXTTipButtonEx::CleanUp() {
  CleanUpImages(m_hIcon, m_hIconPushed, m_hBitmap, m_bOwnsIcons);
  m_bOwnIcons = FALSE;
}

int CXTTipButtonEx::RemoveAllImages() {
  if (!m_hIcon && !m_hIconPushed && !m_hBitmap) return 0;
  CleanUp();
  if (GetSafeHwnd()) Invalidate();
  return 1;
}
