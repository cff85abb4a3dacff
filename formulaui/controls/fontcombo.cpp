// The font-name combo over the fonts of its device context.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "formulaui/controls.h"

CQNFontKindComboBox::CQNFontKindComboBox(UINT nItemHeight) : CQNOwnerComboBox(nItemHeight) {}
CQNFontKindComboBox::~CQNFontKindComboBox() { std::free(m_pFonts); }

int CALLBACK CQNFontKindComboBox::FontEnumProc(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM data) {
  auto* self = reinterpret_cast<CQNFontKindComboBox*>(data);
  for (int i = 0; i < self->m_nFonts; ++i)
    if (std::strcmp(self->m_pFonts[i].logFont.lfFaceName, lf->lfFaceName) == 0) return 1;  // one per family
  auto* grown = static_cast<Font*>(std::realloc(self->m_pFonts, sizeof(Font) * (self->m_nFonts + 1)));
  if (grown == nullptr) return 0;  // the list keeps what was found
  self->m_pFonts = grown;
  self->m_pFonts[self->m_nFonts].logFont = *lf;
  self->m_pFonts[self->m_nFonts].fontType = type;
  ++self->m_nFonts;
  return 1;
}

int CALLBACK CQNFontKindComboBox::FIXED_PITCHFontEnumProc(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type,
                                                         LPARAM data) {
  auto* self = reinterpret_cast<CQNFontKindComboBox*>(data);
  if ((lf->lfPitchAndFamily & 0x3) != FIXED_PITCH || lf->lfFaceName[0] == '@') return 1;
  if (self->m_nCharSet >= 0 && lf->lfCharSet != self->m_nCharSet) return 1;
  return FontEnumProc(lf, tm, type, data);
}

int CQNFontKindComboBox::Compare(const void* a, const void* b) {
  return std::strcmp(static_cast<const Font*>(a)->logFont.lfFaceName, static_cast<const Font*>(b)->logFont.lfFaceName);
}

void CQNFontKindComboBox::RegisterDefaultItem(LPCSTR lpszFace, int bFixedPitchOnly) {
  ResetContent();
  std::free(m_pFonts);
  m_pFonts = nullptr;
  m_nFonts = 0;
  const char letter = GetFormulaLanguageLetter();
  m_nCharSet = letter == 'J' ? SHIFTJIS_CHARSET : letter == 'K' ? HANGUL_CHARSET : -1;
  CClientDC dc(this);
  LOGFONT all = {};
  all.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesEx(dc.GetSafeHdc(), &all, bFixedPitchOnly ? &FIXED_PITCHFontEnumProc : &FontEnumProc,
                       reinterpret_cast<LPARAM>(this), 0);
  if (m_nFonts > 1) std::qsort(m_pFonts, static_cast<size_t>(m_nFonts), sizeof(Font), &Compare);
  int selected = 0;
  for (int i = 0; i < m_nFonts; ++i) {
    const int index = AddString(m_pFonts[i].logFont.lfFaceName);
    SetItemData(index, static_cast<DWORD_PTR>(i));
    if (lpszFace != nullptr && _stricmp(m_pFonts[i].logFont.lfFaceName, lpszFace) == 0) selected = index;
  }
  SetCurSel(m_nFonts > 0 ? selected : -1);
}

int CQNFontKindComboBox::GetFontNameToIndex(LPCSTR lpszName) {
  for (int i = 0; i < GetCount(); ++i) {
    CString name;
    GetLBText(i, name);
    if (name == lpszName) return i;
  }
  return -1;
}

int CQNFontKindComboBox::GetIndexToFontName(int nIndex, CString& strName) {
  strName.Empty();
  if (nIndex < 0 || nIndex >= GetCount()) return 0;
  GetLBText(nIndex, strName);
  return strName.GetLength();
}

int CQNFontKindComboBox::GetIndexToFontName(int nIndex, LPSTR lpszName) {
  if (lpszName == nullptr) return 0;
  CString name;
  GetIndexToFontName(nIndex, name);
  lstrcpynA(lpszName, name, LF_FACESIZE);  // face names fit the font record's field
  return static_cast<int>(std::strlen(lpszName));
}

const CQNFontKindComboBox::Font* CQNFontKindComboBox::GetFont(int nIndex) const {
  return nIndex >= 0 && nIndex < m_nFonts ? &m_pFonts[nIndex] : nullptr;
}

CRect CQNFontKindComboBox::CalcRectReDefine(CDC* pDC, const CRect& item) const {
  const int height = pDC->GetTextExtent("Xg", 2).cy;
  const int top = item.top + (item.Height() - height) / 2;
  return CRect(item.left + item.right / 10, top, item.right - item.right / 10, top + height);
}

void CQNFontKindComboBox::DrawBitMapItem(CDC* pDC, const CRect& rect, int nItemTop, int nItemHeight, DWORD dwRop) {
  if (!m_bMarkLoaded) {
    m_bMarkLoaded = true;
    CResrcSwitcher switcher;
    switcher.LoadBitmap("TRUETYPEFONT", m_trueType);
  }
  BITMAP info = {};
  if (m_trueType.GetSafeHandle() == nullptr || !m_trueType.GetBitmap(&info)) return;
  CDC memory;
  memory.CreateCompatibleDC(pDC);
  CBitmap* old = memory.SelectObject(&m_trueType);
  const int size = std::min(rect.Width() / 10, nItemHeight);
  pDC->StretchBlt(rect.left - rect.Width() / 9, nItemTop + (nItemHeight - size) / 2, size, size, &memory, 0, 0,
                  info.bmWidth, info.bmHeight, dwRop);
  memory.SelectObject(old);
}

void CQNFontKindComboBox::DrawComboBoxItem(LPDRAWITEMSTRUCT lpDIS, COLORREF, COLORREF crText, DWORD dwRop) {
  if (lpDIS->itemID == static_cast<UINT>(-1)) return;
  CDC* dc = CDC::FromHandle(lpDIS->hDC);
  const CRect item(lpDIS->rcItem);
  const Font* font = GetFont(static_cast<int>(lpDIS->itemData));
  if (font == nullptr) return;
  const bool trueType = (font->fontType & TRUETYPE_FONTTYPE) != 0;
  const bool field = (lpDIS->itemState & ODS_COMBOBOXEDIT) != 0;
  CRect rect = CalcRectReDefine(dc, item);
  // Scalable fonts keep a gap of a tenth of the width for their mark; so do all in the list.
  CString text = font->logFont.lfFaceName;
  if (trueType || !field) {
    rect.left += rect.Width() / 10;
    text = " " + text;
  }
  if (trueType) DrawBitMapItem(dc, rect, item.top, item.Height(), dwRop);
  const COLORREF oldText = dc->SetTextColor(crText);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &rect, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}
