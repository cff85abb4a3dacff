// The main frame's notification pop-ups: connection states, general notices, guidance
// texts and strategy signals.
#include <algorithm>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "core/app/resource_texts.h"
#include "core/mainframe/mainframe.h"

namespace {

constexpr COLORREF kHeadingColor = RGB(253, 253, 95);
constexpr COLORREF kBodyColor = RGB(255, 255, 255);

// Text size in a font; an empty text is as high as the font.
CSize MeasureText(CFont* pFont, const CString& text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* pOld = dc.SelectObject(pFont);
  CSize size = dc.GetTextExtent(text.IsEmpty() ? CString(" ") : text);
  if (text.IsEmpty()) size.cx = 0;
  dc.SelectObject(pOld);
  return size;
}

// The lines measured in pFont: each one's height into heights, nWidest widened to the widest;
// the height they take with 8 pixels after each.
int MeasureLines(const CStringArray& lines, CFont* pFont, int& nWidest, CArray<int, int>& heights) {
  int nLines = 0;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    const CSize size = MeasureText(pFont, lines[i]);
    nWidest = std::max<int>(nWidest, size.cx);
    heights.Add(size.cy);
    nLines += size.cy + 8;
  }
  return nLines;
}

// Where a pop-up's lines go: its work area less 5 pixels at the sides and the top, 13 below.
CRect LineArea(CRect work) {
  work.left += 5;
  work.top += 5;
  work.right -= 5;
  work.bottom -= 13;
  return work;
}

void AddLine(CXTPPopupControl* pPopup, CRect rc, const CString& text, BOOL bHeading) {
  auto* pItem = new CXTPPopupItem(&rc, text, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
  pItem->SetTextColor(bHeading ? kHeadingColor : kBodyColor);
  pItem->SetTextFont(&TIV_AFX_DATA::GetData().fontNormal);
  pItem->SetTextAlignment(bHeading ? (DT_CENTER | DT_VCENTER) : DT_VCENTER);
  if (bHeading) pItem->SetBold(TRUE);
  pPopup->AddItem(pItem);
}

void AddCell(CXTPPopupControl* pPopup, CRect rc, const CString& text, COLORREF clr, UINT nAlign, BOOL bBold) {
  auto* pItem = new CXTPPopupItem(&rc, text, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1));
  pItem->SetTextColor(clr);
  pItem->SetTextFont(&TIV_AFX_DATA::GetData().fontNormal);
  pItem->SetTextAlignment(nAlign);
  pItem->SetBold(bBold);
  pPopup->AddItem(pItem);
}

// A shown pop-up with the id of the new one closes; the new notice takes its place.
void CloseSameID(CTivPopupControl* pNew) {
  while (CTivPopupControl* pOld = CTivPopupControl::GetSameClassExist(pNew)) {
    pOld->Close();
    // Without an owner to hear the closed notice, the list lets it go here.
    if (CTivPopupControl::DelPopupControl(pOld)) delete pOld;
  }
}

BOOL IsSpecialMarket(const SIGNAL_NOTICE_INFO& info) {
  const int k = info.nMarketKind;
  return k == 4 || k == 6 || k == 7 || (k == 9 && info.nMarketSubKind == 71);
}

}  // namespace

namespace notice {

void CutNoticeLines(LPCSTR lpszText, CStringArray& lines) {
  lines.RemoveAll();
  if (lpszText == nullptr || *lpszText == '\0') return;
  const char* p = lpszText;
  for (;;) {
    const char* q = std::strchr(p, '\n');
    if (q == nullptr) {
      lines.Add(CString(p));
      return;
    }
    lines.Add(CString(p, static_cast<int>(q - p)));
    p = q + 1;
  }
}

void BuildSignalRows(const SIGNAL_NOTICE_INFO& info, SIGNAL_ROW rows[6]) {
  const BOOL bSpecial = IsSpecialMarket(info);
  for (int r = 0; r < 6; ++r) {
    rows[r] = SIGNAL_ROW();
    rows[r].strLabel = ResStringField(62793, r == 4 ? (bSpecial ? 4 : 6) : r);
  }
  rows[0].strValue = GetShortString(info.strStrategy, 20, TRUE);
  rows[1].strValue = GetShortString(info.strSymbol, 20, TRUE);
  if (info.nMode >= 0 && info.nMode <= 2) {
    static const COLORREF kModeColors[3] = {RGB(127, 127, 127), RGB(51, 153, 204), RGB(255, 102, 102)};
    rows[2].strValue = ResStringField(61042, info.nMode);
    rows[2].clrValue = kModeColors[info.nMode];
    rows[2].bBold = TRUE;
  }
  rows[3].strValue = ConvertDoubleToString(info.dPrice, info.nDecimals > 0 ? info.nDecimals : 0, TRUE);
  rows[4].strValue = ConvertDoubleToString(info.nQuantity, 0, TRUE);
  constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
  int nField = -1;
  COLORREF clr = kRed;
  if (bSpecial) {
    static const COLORREF kSpecial[4] = {kRed, kBlue, kBlue, kRed};
    if (info.nSignalType >= 1 && info.nSignalType <= 4) {
      nField = info.nSignalType - 1;
      clr = kSpecial[nField];
    }
  } else if (info.nSignalType == 1 || info.nSignalType == 4) {
    nField = 0;
    clr = kRed;
  } else if (info.nSignalType == 2 || info.nSignalType == 3) {
    nField = 2;
    clr = kBlue;
  }
  if (nField >= 0) {
    rows[5].strValue = ResStringField(61040, nField);
    rows[5].clrValue = clr;
  }
}

CString SignalTrayTip(const SIGNAL_NOTICE_INFO& info) {
  CString tip = info.strStrategy + " | " + info.strSymbol + " | ";
  if (info.nMode >= 0 && info.nMode <= 2) tip += ResStringField(61042, info.nMode);
  tip += "\n";
  const CString kind =
      info.nSignalType >= 1 && info.nSignalType <= 4 ? ResStringField(61040, info.nSignalType - 1) : CString();
  CString line;
  line.Format(basekit::ResourceString(62492), static_cast<LPCSTR>(kind), info.dPrice, info.nQuantity);
  return tip + line;
}

}  // namespace notice

// ---------------------------------------------------------------------------------------
// Builders

int CMainFrame::PopupNotify(WPARAM wParam, LPARAM lParam) {
  return static_cast<int>(CTivPopupControl::OnTivPopupControlNotify(wParam, lParam));
}

void CMainFrame::FinishNoticePopup(CTivPopupControl* pPopup, CTivPopupControlPaintMan* pPaint, UINT nShowMs,
                                   UINT nAnimateMs) {
  pPopup->RedrawControl();
  pPopup->SetTheme(pPaint);
  pPopup->SetPopupAnimation(xtpPopupAnimationSlide);
  pPopup->SetTransparency(255);
  pPopup->SetAnimateDelay(nAnimateMs);
  pPopup->SetShowDelay(nShowMs);
  const CSize size = pPopup->GetPopupSize();
  CTivPopupControl::FindBestPosition(size, pPopup);
  CTivPopupControl::AddPopupControl(pPopup);
  if (!pPopup->Show(this)) {
    CTivPopupControl::DelPopupControl(pPopup);
    delete pPopup;
  }
}

void CMainFrame::ShowCommStatusNotify(int nPopupID, BOOL bLong, int nMsgID, LPCSTR lpszArg, LPCSTR lpszText) {
  if (DeferWhileLocked([=, this, arg = CString(lpszArg), text = CString(lpszText)] {
        ShowCommStatusNotify(nPopupID, bLong, nMsgID, arg, text);
      }))
    return;
  auto* pPopup = new CTivCommStatusNotifyPopupControl(nPopupID, 300, 101, 1);
  auto* pPaint = new CTivCommStatusNotifyPopupControlPaintMan(pPopup);
  CloseSameID(pPopup);
  pPopup->CreatePopupControlTitleBar(pPaint->GetTitleRect(), "");
  CRect rc = pPaint->GetWorkRect();
  rc.DeflateRect(5, 5);
  const int third = rc.Height() / 3;
  AddLine(pPopup, CRect(rc.left, rc.top, rc.right, rc.top + third + 3), ResStringField(60060, 0), TRUE);
  CString message;
  const CString text = lpszText != nullptr ? lpszText : "";
  if (nMsgID == 0 && !text.IsEmpty()) {
    message = text;
  } else {
    message = nMsgID != 0 ? basekit::ResourceString(nMsgID) : CString();
    message.Replace("%1", lpszArg != nullptr ? lpszArg : "");
  }
  AddLine(pPopup, CRect(rc.left, rc.top + third, rc.right, rc.top + 2 * third), message, FALSE);
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  CString when = ResStringField(60060, 1), part;
  const int values[6] = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
  for (int i = 0; i < 6; ++i) {
    CString key;
    key.Format("%%%d", i + 1);
    part.Format(i == 0 ? "%04d" : "%02d", values[i]);
    when.Replace(key, part);
  }
  AddLine(pPopup, CRect(rc.left, rc.top + 2 * third, rc.right, rc.top + 3 * third), when, FALSE);
  FinishNoticePopup(pPopup, pPaint, bLong ? 3600000 : 0, 1000);
}

void CMainFrame::ShowGlobalNotify(LPCSTR lpszText, LPCSTR lpszHeading, int nSeconds, int nPlacement) {
  if (DeferWhileLocked([=, this, text = CString(lpszText), heading = CString(lpszHeading)] {
        ShowGlobalNotify(text, heading, nSeconds, nPlacement);
      }))
    return;
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CStringArray lines;
  notice::CutNoticeLines(lpszText, lines);
  const BOOL bHeading = lpszHeading != nullptr && *lpszHeading != '\0';
  const CString heading = bHeading ? "[" + CString(lpszHeading) + "]" : CString();
  int nWidest = 0;
  CArray<int, int> heights;
  const int nLines = MeasureLines(lines, &data.fontNormal, nWidest, heights);
  CSize headSize(0, 0);
  if (bHeading) {
    headSize = MeasureText(&data.fontBold, heading);
    nWidest = std::max<int>(nWidest, headSize.cx);
  }
  const int cx = nWidest + 23;
  const int cy = (bHeading ? headSize.cy + 26 : 5) + 11 + nLines + 13;
  auto* pPopup = new CTivGlobalNotifyPopupControl(0, cx, cy, nPlacement);
  auto* pPaint = new CLastAccessInfoNotifyPopupControlPaintMan(pPopup);
  pPopup->CreatePopupControlTitleBar(pPaint->GetTitleRect(), "");
  const CRect area = LineArea(pPaint->GetWorkRect());
  int y = area.top;
  if (bHeading) {
    AddLine(pPopup, CRect(area.left, y, area.right, y + headSize.cy), heading, TRUE);
    y += headSize.cy + 11;
  }
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    AddLine(pPopup, CRect(area.left, y, area.right, y + heights[i]), lines[i], FALSE);
    y += heights[i] + 8;
  }
  FinishNoticePopup(pPopup, pPaint, static_cast<UINT>(std::max(0, nSeconds)) * 1000u, 1000);
}

void CMainFrame::ShowGuidanceNotify(CTivPopupControl* pPopup, UINT nHeadingID, LPCSTR lpszText) {
  // The pop-up was made at size 0; its size follows the texts.
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  CStringArray lines;
  notice::CutNoticeLines(lpszText, lines);
  const CString heading = basekit::ResourceString(nHeadingID);
  const CSize headSize = MeasureText(&data.fontBold, heading);
  int nWidest = headSize.cx;
  CArray<int, int> heights;
  const int nLines = MeasureLines(lines, &data.fontNormal, nWidest, heights);
  const int cx = nWidest + 18;
  const int cy = headSize.cy + 37 + nLines + 13;
  CTivPopupControl* pSized = pPopup;
  pSized->SetPopupSize(CSize(cx, cy));
  pSized->SetPopupPos(CPoint(cx + 8, pSized->GetPopupPos().y));  // placement 0 for the measured width
  auto* pPaint = new CLastAccessInfoNotifyPopupControlPaintMan(pSized);
  CloseSameID(pSized);
  pSized->CreatePopupControlTitleBar(pPaint->GetTitleRect(), "");
  const CRect area = LineArea(pPaint->GetWorkRect());
  int y = area.top;
  AddLine(pSized, CRect(area.left, y, area.right, y + headSize.cy), heading, TRUE);
  y += headSize.cy + 11;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    AddLine(pSized, CRect(area.left, y, area.right, y + heights[i]), lines[i], FALSE);
    y += heights[i] + 8;
  }
  FinishNoticePopup(pSized, pPaint, 0, 1000);
}

void CMainFrame::ShowLoginDupCheckNotify(LPCSTR lpszText) {
  if (DeferWhileLocked([this, text = CString(lpszText)] { ShowLoginDupCheckNotify(text); })) return;
  ShowGuidanceNotify(new CLoginDupCheckInfoPopupControl(4, 0, 0, 0), 60168, lpszText);
}

void CMainFrame::ShowNetWorkStatusNotify(LPCSTR lpszText) {
  if (DeferWhileLocked([this, text = CString(lpszText)] { ShowNetWorkStatusNotify(text); })) return;
  ShowGuidanceNotify(new CNetWorkStatusPopupControl(5, 0, 0, 0), 63083, lpszText);
}

void CMainFrame::ShowSysSignalNotify(const SIGNAL_NOTICE_INFO* pInfo) {
  if (pInfo == nullptr) return;
  if (DeferWhileLocked([this, info = *pInfo] { ShowSysSignalNotify(&info); })) return;
  auto* pPopup = new CSysSignalNotifyPopupControl(2, 220, 157, 1);
  pPopup->SetCellRowCount(6);
  pPopup->SetCellColumnCount(2);
  pPopup->SetColumn1Ratio(0.35);
  auto* pPaint = new CSysSignalNotifyPopupControlPaintMan(pPopup);
  CloseSameID(pPopup);
  pPopup->CreatePopupControlTitleBar(pPaint->GetTitleRect(), "");
  notice::SIGNAL_ROW rows[6];
  notice::BuildSignalRows(*pInfo, rows);
  for (int r = 0; r < 6; ++r) {
    AddCell(pPopup, pPaint->GetCellRect(0, r), rows[r].strLabel, RGB(0, 0, 0), DT_CENTER | DT_VCENTER | DT_NOPREFIX,
            FALSE);
    if (!rows[r].strValue.IsEmpty())
      AddCell(pPopup, pPaint->GetCellRect(1, r), rows[r].strValue, rows[r].clrValue,
              DT_RIGHT | DT_VCENTER | DT_NOPREFIX, rows[r].bBold);
  }
  FinishNoticePopup(pPopup, pPaint, 10000, 500);
}

void CMainFrame::ShowSysSignalNotify(const MAINFRAME_REQUEST* pRequest) {
  if (pRequest == nullptr || pRequest->pData == nullptr) return;
  ShowSysSignalNotify(static_cast<const SIGNAL_NOTICE_INFO*>(pRequest->pData));
}
