// The time axis: the sorted union of the contents' x values as keys, the index maps, the
// visible slots and their scrolling, the slot under a column and the time labels.
#include <algorithm>
#include <cmath>
#include <vector>

#include "miniplot/series.h"

namespace miniplot {

namespace {

int SlotLabelStep(float w) {
  if (w >= 33) return 1;
  if (w >= 20) return 2;
  if (w >= 13) return 3;
  if (w >= 8) return 4;
  if (w >= 7) return 5;
  if (w >= 6) return 6;
  if (w >= 5) return 7;
  if (w >= 4) return 8;
  if (w >= 3) return 10;
  if (w >= 2) return 16;
  return 32;
}

struct Stamp {
  int year, month, day, hour, minute, date;
};

Stamp StampOf(int nDigits, double key) {
  int date = 0, time = 0;
  SplitDateTime(nDigits, key, &date, &time);
  Stamp s{date / 10000, date / 100 % 100, date % 100, 0, 0, date};
  TimeHourMinute(nDigits, time, &s.hour, &s.minute);
  return s;
}

}  // namespace

CXAxisTime::CXAxisTime(CBaseEntity* pCanvas, int nDigits) : CXAxisBase(pCanvas, XAXIS_TIME), m_nDigits(nDigits) {}

CXAxisTime::~CXAxisTime() = default;

void CXAxisTime::RebuildKeys(CArray<CContent*, CContent*>& contents) {
  m_nFirst = m_nLast = m_nCursorIndex = -1;
  m_arKeys.RemoveAll();
  m_arSlots.RemoveAll();
  m_nTimeKind = 0;
  m_nMinMinute = INT_MAX;
  const INT_PTR n = contents.GetSize();
  std::vector<INT_PTR> cursor(static_cast<size_t>(n), 0);
  auto remaining = [&](INT_PTR i) { return cursor[static_cast<size_t>(i)] < contents[i]->m_arPoints.GetSize(); };
  auto xAt = [&](INT_PTR i) {
    const CPointBase* p = contents[i]->m_arPoints[cursor[static_cast<size_t>(i)]];
    return p ? p->m_dX : 0.0;
  };
  for (;;) {
    INT_PTR candidate = -1;
    double smallest = 0;
    for (INT_PTR i = 0; i < n; ++i) {
      CContent* c = contents[i];
      if (!remaining(i)) continue;
      if (c->m_nPeriodKind == 3 && c->m_nPeriodLength < m_nMinMinute) m_nMinMinute = c->m_nPeriodLength;
      if (m_nTimeKind == 0 && c->m_nPeriodKind != 0) m_nTimeKind = c->m_nPeriodKind;
      else if (c->m_nPeriodKind == 3 && m_nTimeKind == 4) m_nTimeKind = 3;
      const double x = xAt(i);
      if (candidate >= 0 && x == smallest) {
        ++cursor[static_cast<size_t>(i)];
      } else if (candidate < 0 || x < smallest) {
        candidate = i;
        smallest = x;
      }
    }
    if (candidate < 0) break;
    ++cursor[static_cast<size_t>(candidate)];
    if (m_arKeys.GetSize() == 0 || smallest > m_arKeys[m_arKeys.GetSize() - 1]) m_arKeys.Add(smallest);
  }
  CCanvas* pCanvas = Canvas();
  if (pCanvas && m_arKeys.GetSize() < pCanvas->m_nViewCount) {
    pCanvas->m_nViewCount = static_cast<int>(m_arKeys.GetSize());
    pCanvas->SetChartChange(0, 0);
  }
  RebuildIndexMaps(contents, 0);
}

void CXAxisTime::RebuildIndexMaps(CArray<CContent*, CContent*>& contents, int nFrom) {
  const INT_PTR keys = m_arKeys.GetSize();
  for (INT_PTR c = 0; c < contents.GetSize(); ++c) {
    CContent* pContent = contents[c];
    CArray<int, int>& map = pContent->m_arIndexMap;
    int p = 0;
    INT_PTR from = 0;
    if (nFrom <= 0) {
      map.RemoveAll();
    } else {
      p = map[nFrom];
      map.SetSize(nFrom + 1);
      from = nFrom + 1;
    }
    const INT_PTR n = pContent->m_arPoints.GetSize();
    const CPointBase* first = n > 0 ? pContent->m_arPoints[0] : nullptr;
    for (INT_PTR k = from; k < keys; ++k) {
      const double key = m_arKeys[k];
      int entry = p;
      if (!(first && first->m_dX != 0 && key < first->m_dX)) {
        for (INT_PTR i = p; i < n; ++i) {
          const CPointBase* pt = pContent->m_arPoints[i];
          if (!pt) continue;
          if (pt->m_dX == key) {
            entry = p = static_cast<int>(i);
            break;
          }
          if (pt->m_dX > key) break;
        }
      }
      map.Add(entry);
    }
  }
}

int CXAxisTime::InsertKey(double x, CContent* pContent) {
  CCanvas* pCanvas = Canvas();
  for (INT_PTR i = m_arKeys.GetSize() - 1; i >= 0; --i) {
    if (m_arKeys[i] < x) {
      m_arKeys.InsertAt(i + 1, x);
      if (pCanvas) RebuildIndexMaps(pCanvas->m_arContents, static_cast<int>(i));
      return 1;
    }
    if (m_arKeys[i] == x) {
      if (pContent) {
        CArray<CContent*, CContent*> one;
        one.Add(pContent);
        RebuildIndexMaps(one, static_cast<int>(std::max<INT_PTR>(i - 1, 0)));
      }
      return 0;
    }
  }
  m_arKeys.InsertAt(0, x);
  if (pCanvas) RebuildIndexMaps(pCanvas->m_arContents, 0);
  return 1;
}

void CXAxisTime::LayoutSlots(int L, int R) {
  m_arSlots.RemoveAll();
  const int K = static_cast<int>(m_arKeys.GetSize());
  const CCanvas* pCanvas = Canvas();
  int n = pCanvas ? pCanvas->m_nViewCount : -1;
  if (n == -1) {
    n = K;
    m_nLast = K - 1;
    m_nFirst = std::max(0, K - n);
  }
  if (n < 1 || K == 0) return;
  if (m_nLast == -1 || m_nLast >= K) {
    m_nLast = K - 1;
    m_nFirst = std::max(0, m_nLast - n + 1);
  }
  const float w = static_cast<float>(R - L) / static_cast<float>(n);
  const int half = static_cast<int>(w) / 2;
  m_fSlotWidth = w;
  _LSCALE slot;
  if (n >= m_nLast + 1) {
    m_nFirst = 0;
    const int m = std::min(n, K);
    float pos = static_cast<float>(L + 2 + half - 1);
    for (int k = 0; k < m; ++k) {
      slot.fPos = pos;
      slot.dKey = m_arKeys[k];
      m_arSlots.Add(slot);
      pos = pos >= static_cast<float>(R - 1) ? static_cast<float>(R - 2) : pos + w;
    }
    m_nLast = m - 1;
  } else if (m_bRightAnchored) {
    m_nFirst = m_nLast - n + 1;
    m_arSlots.SetSize(n);
    float pos = static_cast<float>(R - 2 - half - 1);
    for (int k = m_nLast, s = n - 1; s >= 0; --k, --s) {
      slot.fPos = pos;
      slot.dKey = m_arKeys[k];
      m_arSlots[s] = slot;
      pos = pos <= static_cast<float>(L + 1) ? static_cast<float>(L + 2) : pos - w;
    }
  } else {
    m_nFirst = std::clamp(m_nFirst, 0, K - 1);
    const int last = std::min(m_nFirst + n - 1, K - 1);
    float pos = static_cast<float>(L);
    for (int k = m_nFirst; k <= last; ++k) {
      slot.fPos = pos;
      slot.dKey = m_arKeys[k];
      m_arSlots.Add(slot);
      pos += w;
    }
    m_nLast = last;
    m_bRightAnchored = 1;
  }
}

int CXAxisTime::FindSlot(int nColumn) const {
  const int n = static_cast<int>(m_arSlots.GetSize());
  if (n == 0) return -1;
  int lo = 0, hi = n - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (m_arSlots[mid].fPos <= static_cast<float>(nColumn)) lo = mid;
    else hi = mid - 1;
  }
  int index = lo;
  if (static_cast<int>(nColumn - (m_arSlots[index].fPos + m_fSlotWidth / 2)) > 0) ++index;
  return std::clamp(index, 0, n - 1);
}

float CXAxisTime::XToPixel(double x, const CRect&) {
  const int n = static_cast<int>(m_arSlots.GetSize());
  if (n == 0 || x < m_arSlots[0].dKey || x > m_arSlots[n - 1].dKey) return -1;
  int lo = 0, hi = n - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (m_arSlots[mid].dKey < x) lo = mid + 1;
    else hi = mid;
  }
  return m_arSlots[lo].fPos;
}

float CXAxisTime::PixelOfPoint(int nIndex, double, const CRect&) {
  const int slot = nIndex - m_nFirst;
  if (slot >= m_arSlots.GetSize()) return 0;
  return m_arSlots[slot].fPos;
}

int CXAxisTime::GetVisibleCount() { return static_cast<int>(m_arSlots.GetSize()); }

void CXAxisTime::GetVisibleRange(int& nFirst, int& nLast) {
  nFirst = m_nFirst;
  nLast = m_nLast;
}

int CXAxisTime::ScrollBy(int nDelta) {
  if (m_nFirst == -1 || m_nLast == -1) return 0;
  const int K = static_cast<int>(m_arKeys.GetSize());
  if (nDelta != 0) {
    m_bScrolled = 1;
    if (nDelta > 0 && m_nLast + nDelta >= K) nDelta = K - 1 - m_nLast;
    if (nDelta < 0 && m_nFirst + nDelta < 0) nDelta = -m_nFirst;
  } else {
    m_bScrolled = 0;
  }
  m_nFirst += nDelta;
  m_nLast += nDelta;
  m_nLastScroll = nDelta;
  return nDelta != 0;
}

int CXAxisTime::ScrollAndResetCursor(int nDelta) {
  const int moved = ScrollBy(nDelta);
  if (moved) m_nCursorIndex = -1;
  return moved;
}

int CXAxisTime::IsScrolled() { return m_bScrolled; }

void CXAxisTime::SetScrolled(int bScrolled) {
  m_bScrolled = bScrolled;
  if (bScrolled == 1 && m_nLast == m_arKeys.GetSize() - 1) m_nCursorIndex = -1;
}

int CXAxisTime::GetLastScroll() { return m_nLastScroll; }
int CXAxisTime::GetCursorIndex() { return m_nCursorIndex; }

void CXAxisTime::SetCursorPos(int x, int y) {
  m_nCursorX = x;
  m_nCursorY = y;
  const int slot = FindSlot(x);
  if (slot >= 0) m_nCursorIndex = m_nFirst + slot;
}

double CXAxisTime::PixelToValue(int nColumn) {
  const int slot = FindSlot(nColumn);
  return slot < 0 ? 0 : m_arSlots[slot].dKey;
}

CString CXAxisTime::KeyText(double dKey) const {
  CString text;
  if (m_nTimeKind == 3) FormatDateTime(text, dKey, m_nDigits);
  else FormatDate(dKey, m_nDigits, text);
  return text;
}

void CXAxisTime::GetValueText(CString& strText, int nColumn, BOOL) {
  strText.Empty();
  const int slot = FindSlot(nColumn);
  if (slot >= 0) strText = KeyText(m_arSlots[slot].dKey);
}

void CXAxisTime::SetForceKind(int nKind) { m_nForceKind = nKind; }
int CXAxisTime::GetKeyCount() { return static_cast<int>(m_arKeys.GetSize()); }
float CXAxisTime::GetSlotWidth() { return m_fSlotWidth; }

void CXAxisTime::ChooseLabelKind(int* pKind, int* pStep) const {
  const float w = m_fSlotWidth;
  int kind = 0, step = 1;
  if (m_nTimeKind == 3) {
    // Per minimum minute period: the steps by slot width, kind 3 when too narrow.
    struct Row {
      int m;
      float limits[9];
      int steps[9];
    };
    static const Row rows[] = {
        {1, {100, 20, 15, 10, 8, 6, 5, 3, 1}, {1, 0, 5, 0, 10, 0, 15, 30, 60}},
        {2, {100, 20, 15, 10, 8, 6, 5, 3, 1}, {2, 0, 10, 0, 20, 0, 30, 0, 60}},
        {3, {100, 20, 15, 10, 8, 6, 5, 3, 1}, {3, 0, 15, 0, 30, 0, 60, 0, 0}},
        {5, {100, 20, 15, 10, 8, 6, 5, 3, 1}, {5, 20, 0, 30, 0, 60, 0, 0, 0}},
    };
    const Row* row = nullptr;
    for (const Row& r : rows)
      if (r.m == m_nMinMinute) row = &r;
    if (row) {
      kind = 3;
      for (int i = 0; i < 9; ++i) {
        if (row->steps[i] && w > row->limits[i]) {
          kind = 1;
          step = row->steps[i];
          break;
        }
      }
    } else {
      step = SlotLabelStep(w);
    }
  } else if (w < 1) {
    kind = 5;
  } else if (w < 8) {
    kind = 4;
  } else {
    step = SlotLabelStep(w);
  }
  if (m_nForceKind > kind) kind = m_nForceKind;
  *pKind = kind;
  *pStep = step;
}

int CXAxisTime::MakeTimeLabel(int nKind, int nNext, int nSlot) {
  const Stamp cur = StampOf(m_nDigits, m_arSlots[nSlot].dKey);
  CString text;
  bool bold = false;
  int result = 0;
  if (nSlot == 0) {
    bold = true;
    if (m_nTimeKind == 4) {
      if (m_fSlotWidth <= 1) text.Format("%04d", cur.year);
      else text.Format("%04d/%02d", cur.year, cur.month);
    } else {
      text.Format("%02d/%02d", cur.month, cur.day);
    }
  } else {
    const Stamp prev = StampOf(m_nDigits, m_arSlots[nSlot - 1].dKey);
    switch (nKind) {
      case 0: {
        const bool flag = nSlot == nNext;
        if (m_nTimeKind == 4) {
          if (cur.month == prev.month) {
            if (flag) text.Format("%02d", cur.day);
          } else {
            text.Format("%04d/%02d", cur.year, cur.month);
            bold = true;
          }
        } else if (cur.day == prev.day) {
          if (flag) text.Format("%02d:%02d", cur.hour, cur.minute);
        } else {
          text.Format("%02d/%02d", cur.month, cur.day);
          bold = true;
        }
        result = flag;
        break;
      }
      case 1:
        if (cur.day != prev.day) {
          text.Format("%02d/%02d", cur.month, cur.day);
          bold = true;
        } else if (m_nLabelStep > 0 && cur.minute % m_nLabelStep == 0) {
          text.Format("%02d:%02d", cur.hour, cur.minute);
        }
        break;
      case 3:
        if (cur.month == prev.month) {
          if (cur.date != prev.date) text.Format("%02d", cur.day);
        } else {
          text.Format("%04d/%02d", cur.year, cur.month);
          bold = true;
        }
        break;
      case 4:
        if (cur.year == prev.year) {
          if (cur.month != prev.month) text.Format("%02d", cur.month);
        } else {
          text.Format("%04d/%02d", cur.year, cur.month);
          bold = true;
        }
        break;
      case 5:
        if (cur.year != prev.year) text.Format("%04d", cur.year);
        break;
      default:
        break;
    }
  }
  if (!text.IsEmpty() && m_pTicks) {
    CVDSPInfo tick;
    tick.cKind = bold ? '1' : '0';
    tick.fPos = m_arSlots[nSlot].fPos;
    tick.strText = text;
    m_pTicks->Add(tick);
  }
  return result;
}

CAction* CXAxisTime::CreateAction(CRect rect, CGDIpGraph* pGraph) {
  const CCanvas* pCanvas = Canvas();
  if (!pCanvas || pCanvas->m_arSubCanvas.GetSize() == 0) return new CAction;
  ExcludeYAxisStrip(pGraph, &rect, 2);
  m_rcAxis = rect;
  LayoutSlots(rect.left, rect.right);
  if (m_nCursorIndex == -1) m_nCursorIndex = m_nLast;
  int kind = 0, step = 1;
  ChooseLabelKind(&kind, &step);
  CArray<CVDSPInfo, const CVDSPInfo&> ticks;
  m_pTicks = &ticks;
  m_nLabelStep = step;
  int next = step;
  for (int i = 0; i < m_arSlots.GetSize(); ++i) {
    if (MakeTimeLabel(kind, next, i)) next += step;
  }
  m_pTicks = nullptr;
  CRect rcAction = rect;
  rcAction.right += 2;
  const Gdiplus::ARGB grid = ToARGB(pCanvas->m_clrGrid);
  return new CXAxisAction(grid, rcAction, 1.0, ticks, grid, pCanvas->m_nGridMode, pCanvas->m_nGridType);
}

}  // namespace miniplot
