// The pop-ups of the trade notices: order accepted, exercise accepted, refused and filled.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "tradewatch/notices.h"

namespace tradenotices {

namespace {

constexpr int kCentred = 0x805;
constexpr int kLeft = 0x804;
constexpr int kRight = 0x806;

// The item is created with new and handed over through AddItem; nothing here deletes it or keeps
// the pointer beyond the return value.
CXTPPopupItem* AddText(CTivPopupControl* pPopup, CRect rc, const CString& text, COLORREF colour, int nAlign,
                       CFont* pFont, BOOL bBold = FALSE) {
  auto* pItem = new CXTPPopupItem(&rc, text);
  pItem->SetTextFont(pFont);
  pItem->SetTextColor(colour);
  pItem->SetTextAlignment(nAlign);
  pItem->SetHyperLink(FALSE);
  pItem->SetBold(bBold);
  return pPopup->AddItem(pItem);
}

// The name may fill its array without a terminator, hence the bounded length. Padding blanks go
// before the shortening, so that they don't use up part of the 22.
CString SymbolName(const TRADE_NOTIFY_ITEM& item) {
  CString name(item.szSymbolName, static_cast<int>(strnlen(item.szSymbolName, sizeof item.szSymbolName)));
  name.TrimRight();
  return GetShortString(name, 22, 1);
}

// The font a pop-up item draws in: the given one, made bold for bold items.
class ItemFont {
 public:
  // If the given font is missing, has no handle or can't be copied as bold, the object keeps the
  // given pointer, so Get can return null only when null was passed in.
  ItemFont(CFont* pFont, BOOL bBold) : m_pFont(pFont) {
    LOGFONT lf{};
    if (bBold && pFont != nullptr && pFont->GetSafeHandle() != nullptr && pFont->GetLogFont(&lf) != 0) {
      lf.lfWeight = FW_BOLD;
      if (m_bold.CreateFontIndirect(&lf)) m_pFont = &m_bold;
    }
  }
  CFont* Get() { return m_pFont; }

 private:
  // May point to m_bold inside this same object, so a pointer from Get must not be used after the
  // ItemFont is gone.
  CFont* m_pFont;
  CFont m_bold;
};

// The text whole when it fits the width in the font, else cut at a character with "..." so
// that it fits.
CString FitText(const CString& text, CFont* pFont, int nWidth) {
  auto width = [pFont](const CString& t) {
    return static_cast<int>(CTivPopupControl::CalcPopupControlStringWidth(pFont, t).cx);
  };
  // The usual case: a text that fits is returned untouched, trailing blanks included.
  if (width(text) <= nWidth) return text;
  CString cut = text;
  while (!cut.IsEmpty()) {
    int n = cut.GetLength() - 1;
    // Step back over a whole double-byte character.
    if (n > 0 && (static_cast<unsigned char>(cut[n]) & 0x80) != 0) {
      int lead = 0;
      while (lead < n) lead += (static_cast<unsigned char>(cut[lead]) & 0x80) != 0 ? 2 : 1;
      if (lead > n) n -= 1;
    }
    cut = cut.Left(n);
    CString shown = cut;
    // Blanks before the dots are trimmed only in the copy that is measured and returned; cut
    // itself keeps them, and the loop goes on shortening from there.
    shown.TrimRight();
    shown += "...";
    if (width(shown) <= nWidth) return shown;
  }
  // Reached when even "..." alone is wider than nWidth: the last pass measures exactly that, with
  // cut already empty. The caller then gets no text at all.
  return CString();
}

// The account number has been cut to 15 characters by CommonFields, so with a full one and the
// blank, 6 of the 22 bytes are left for the name.
CString AccountText(const TRADE_NOTIFY_ITEM& item, CFont* pFont, int nWidth) {
  // At most 22 bytes, then no wider than the cell it is drawn in.
  return FitText(GetShortString(item.strAccount + " " + item.strAccountName, 22, 1), pFont, nWidth);
}

// The pop-up, its paint manager and title, the same kind closed first.
template <class PaintMan>
CTradeNotifyPopupControl* Start(int cx, int cy, int nRows, PaintMan** ppPaint) {
  auto* pPopup = new CTradeNotifyPopupControl(cx, cy);
  auto* pPaint = new PaintMan(pPopup);
  // The refused pop-up passes 0 rows and places its two lines by its own rectangles, so it sets up
  // no cell grid.
  if (nRows > 0) {
    pPopup->SetCellRowCount(nRows);
    pPopup->SetCellColumnCount(2);
    // The cast keeps the float value of the ratio, about 0.34999999, which differs slightly from
    // the double 0.35 and could round a column edge differently.
    pPopup->SetColumn1Ratio(static_cast<double>(0.35f));
  }
  pPopup->SetTheme(pPaint);
  // This runs before ShowTradeNotifyPopup passes the new pop-up to AddPopupControl.
  if (CTivPopupControl* pShown = CTivPopupControl::GetSameClassExist(pPopup)) pShown->Close();
  pPopup->CreatePopupControlTitleBar(pPaint->GetTitleRect(), nullptr);
  *ppPaint = pPaint;
  return pPopup;
}

// Rows 0 to 2 of the accepted pop-ups and the full-width label rows after them.
CTradeNotifyPopupControl* Accepted(const TRADE_NOTIFY_ITEM& item, int cy, int nRows, UINT nLabels,
                                   COLORREF clrNote) {
  CAcceptGoodNotifyPopupControlPaintMan* pPaint = nullptr;
  CTradeNotifyPopupControl* pPopup = Start(220, cy, nRows, &pPaint);
  CFont* pNormal = &TIV_AFX_DATA::GetData().fontNormal;
  // GetCellRect takes the column first, then the row, so (1, 1) is the value cell of the account
  // row. The cells come from the paint manager, which is why Start has to run before the texts are
  // prepared.
  const CString values[3] = {item.strOrderNo, AccountText(item, pNormal, pPaint->GetCellRect(1, 1).Width()),
                             SymbolName(item)};
  for (int row = 0; row < nRows; ++row) {
    const CString label = NoticeText(nLabels, row);
    // The bound also protects values, which has three entries. Later rows hold a label only and
    // stretch from the left edge of column 0 to the right edge of column 1.
    if (row < 3) {
      AddText(pPopup, pPaint->GetCellRect(0, row), label, 0, kCentred, pNormal);
      // An empty value gets no item here, while the fill pop-up adds an item for each of its
      // values, empty or not.
      if (!values[row].IsEmpty()) AddText(pPopup, pPaint->GetCellRect(1, row), values[row], 0, kRight, pNormal);
    } else {
      CRect rc(pPaint->GetCellRect(0, row).left, pPaint->GetCellRect(0, row).top, pPaint->GetCellRect(1, row).right,
               pPaint->GetCellRect(1, row).bottom);
      AddText(pPopup, rc, label, clrNote, kLeft, pNormal);
    }
  }
  return pPopup;
}

PopupDeferral& Deferral() {
  static PopupDeferral s_defer;  // GUI thread only
  return s_defer;
}

}  // namespace

void SetPopupDeferral(PopupDeferral fnDefer) { Deferral() = std::move(fnDefer); }

// True means the deferral took the function and the caller should show nothing now. With no
// deferral set the result is false and fnShow is not called, so showing is left to the caller.
bool HoldWhileLocked(std::function<void()> fnShow) { return Deferral() && Deferral()(std::move(fnShow)); }

CTradeNotifyPopupControl* CreateAcceptGoodNotifyPopup(const TRADE_NOTIFY_ITEM& item) {
  // Five rows are the three values plus two note lines; the count has to match the fields of the
  // label text. The exercise pop-up has four rows, with a single note line.
  return Accepted(item, 136, 5, kTextAcceptLabels, 0xFF0000);
}

CTradeNotifyPopupControl* CreateExecAcceptNotifyPopup(const TRADE_NOTIFY_ITEM& item) {
  return Accepted(item, 121, 4, kTextExerciseLabels, 0xFAB624);
}

CTradeNotifyPopupControl* CreateAcceptFailNotifyPopup(const TRADE_NOTIFY_ITEM& item) {
  const int k = item.nNoticeKind;
  // The distance from kKindRefusedOrder is the heading field: the kind two above it takes field 2,
  // [取消订单接收错误] in the built-in text. A kind outside the range uses heading 0.
  const int h = k >= kKindRefusedModify && k <= kKindRefusedExerciseCancel ? k - kKindRefusedOrder : 0;
  const CString heading = NoticeText(kTextRefusedHeadings, h);
  CString message = item.strMessage.GetLength() > 80 ? item.strMessage.Left(80) : item.strMessage;
  message.TrimRight();
  // Measured in the font the two lines are drawn in: the normal font made bold.
  CFont* pNormal = &TIV_AFX_DATA::GetData().fontNormal;
  ItemFont drawn(pNormal, TRUE);
  // The wider of the two lines sets the width of the pop-up, and the 20 added below leaves room
  // for the 5 taken off each side of the body.
  const int w = std::max<int>(
      {0, static_cast<int>(CTivPopupControl::CalcPopupControlStringWidth(drawn.Get(), heading).cx),
       static_cast<int>(CTivPopupControl::CalcPopupControlStringWidth(drawn.Get(), message).cx)});
  CAcceptFailNotifyPopupControlPaintMan* pPaint = nullptr;
  CTradeNotifyPopupControl* pPopup = Start(w + 20, 81, 0, &pPaint);
  CRect body = pPaint->GetWorkRect();
  body.DeflateRect(5, 5);
  const int hh = body.Height() / 2;
  // The upper line gets 3 more than half the height, and the lower one starts where it ends, so
  // they don't overlap. With a body height of 40 they take 23 and 20, which reaches 3 into the 5
  // taken off at the bottom.
  const CRect top(body.left, body.top, body.right, body.top + hh + 3);
  AddText(pPopup, top, heading, 0x00FFFF, kCentred, pNormal, TRUE);
  AddText(pPopup, CRect(body.left, top.bottom, body.right, top.bottom + hh), message, 0x0000FF, kCentred, pNormal,
          TRUE);
  return pPopup;
}

CTradeNotifyPopupControl* CreateContractNotifyPopup(const TRADE_NOTIFY_ITEM& item) {
  CTradeNotifyPopupControlPaintMan* pPaint = nullptr;
  CTradeNotifyPopupControl* pPopup = Start(220, 157, 6, &pPaint);
  CFont* pNormal = &TIV_AFX_DATA::GetData().fontNormal;
  // The values stand in the order of the fields in kTextFillLabels, as one row number picks both.
  // Row 3 is the kind text, the one value drawn in the notice's colour.
  const CString values[6] = {item.strOrderNo, AccountText(item, pNormal, pPaint->GetCellRect(1, 1).Width()),
                             SymbolName(item),
                             item.strKindText, item.strQty, item.strPrice};
  for (int row = 0; row < 6; ++row) {
    AddText(pPopup, pPaint->GetCellRect(0, row), NoticeText(kTextFillLabels, row), 0, kCentred, pNormal);
    AddText(pPopup, pPaint->GetCellRect(1, row), values[row], row == 3 ? item.clrKind : 0, kRight, pNormal);
  }
  return pPopup;
}

void ShowTradeNotifyPopup(const TRADE_NOTIFY_ITEM* pItem) {
  if (pItem == nullptr) return;
  // The item is captured by value because pItem may no longer be valid when the held function
  // runs. That later call comes through here again and asks the deferral once more.
  if (Deferral() && Deferral()([copy = *pItem] { ShowTradeNotifyPopup(&copy); })) return;
  const int k = pItem->nNoticeKind;
  CTradeNotifyPopupControl* pPopup = nullptr;
  // The range tests depend on the numeric order of the kind constants, so a new kind placed
  // between two of them gets that range's pop-up. A kind that meets none of the tests is shown as
  // a fill.
  if (k >= kKindAcceptBuy && k <= kKindAcceptBuyClose) pPopup = CreateAcceptGoodNotifyPopup(*pItem);
  else if (k == kKindExerciseAccepted || k == kKindExerciseCancelled) pPopup = CreateExecAcceptNotifyPopup(*pItem);
  else if (k >= kKindRefusedOrder && k <= kKindRefusedExerciseCancel) pPopup = CreateAcceptFailNotifyPopup(*pItem);
  else pPopup = CreateContractNotifyPopup(*pItem);
  if (pPopup == nullptr) return;
  pPopup->RedrawControl();
  pPopup->AllowMove(FALSE);
  pPopup->SetPopupAnimation(xtpPopupAnimationSlide);
  pPopup->SetShowDelay(5000);
  pPopup->SetAnimateDelay(700);
  pPopup->SetTransparency(255);
  // The position is looked up while the new pop-up has not yet been passed to AddPopupControl.
  // Once Show succeeds, this function keeps no pointer to it.
  CTivPopupControl::FindBestPosition(pPopup->GetPopupSize(), pPopup);
  CTivPopupControl::AddPopupControl(pPopup);
  if (!pPopup->Show(AfxGetMainWnd())) delete pPopup;  // leaves the list with its object
}

}  // namespace tradenotices
