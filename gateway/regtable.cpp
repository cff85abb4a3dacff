// Keys, frames and window entries of the registration tables.
#include "regtable.h"

#include <cctype>

namespace gateway::detail {

namespace {

uint32_t ToBigEndian(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

}  // namespace

void MakeKey(const char* pszText, size_t nText, char* pKey, size_t n) {
  std::memset(pKey, 0, n);
  if (!pszText) return;
  size_t len = 0;
  while (len < nText && len < n && pszText[len] != '\0') ++len;
  while (len > 0 && (pszText[len - 1] == ' ' || pszText[len - 1] == '\t')) --len;
  std::memcpy(pKey, pszText, len);
}

CString KeyText(const char* pKey, size_t n) {
  size_t len = 0;
  while (len < n && pKey[len] != '\0') ++len;
  return CString(pKey, static_cast<int>(len));
}

bool ExchangeMatches(const char* pRecordExchange, LPCSTR lpszFilter) {
  if (!lpszFilter) return true;
  char filter[9];
  MakeKey(lpszFilter, sizeof(filter), filter, sizeof(filter));
  size_t start = 0;
  while (filter[start] == ' ') ++start;
  if (filter[start] == '\0') return true;
  for (size_t i = 0; i + start < sizeof(filter); ++i) {
    const unsigned char a = static_cast<unsigned char>(pRecordExchange[i]);
    const unsigned char b = static_cast<unsigned char>(filter[i + start]);
    if (std::toupper(a) != std::toupper(b)) return false;
    if (a == '\0') return true;
  }
  return true;
}

// ---- Frames -------------------------------------------------------------------------------

FrameBuilder::FrameBuilder(INT_PTR nMaxEntries, bool bBigEndianMask) : m_bBigEndian(bBigEndianMask) {
  if (nMaxEntries < 0 || nMaxEntries > kMaxRegEntries) return;
  const size_t bytes = static_cast<size_t>(kRegFrameHeadSize) + static_cast<size_t>(nMaxEntries) * kSendItemSize;
  m_hFrame = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!m_hFrame) return;
  m_pData = static_cast<BYTE*>(::GlobalLock(m_hFrame));
  if (!m_pData) {
    ::GlobalFree(m_hFrame);
    m_hFrame = nullptr;
    return;
  }
  m_nMax = nMaxEntries;
}

FrameBuilder::~FrameBuilder() {
  if (!m_hFrame) return;
  ::GlobalUnlock(m_hFrame);
  ::GlobalFree(m_hFrame);
}

int FrameBuilder::Find(const char* pExchange, const char* pCode) const {
  for (int i = 0; i < m_nCount; ++i) {
    const auto* e = reinterpret_cast<const AUTOUPDATE_SENDITEM*>(m_pData + kRegFrameHeadSize + i * kSendItemSize);
    if (std::memcmp(e->szExchange, pExchange, sizeof(e->szExchange)) == 0 &&
        std::memcmp(e->szCode, pCode, sizeof(e->szCode)) == 0)
      return i;
  }
  return -1;
}

bool FrameBuilder::Append(const char* pExchange, const char* pCode, int nMask, char cKind) {
  if (!m_pData || m_nCount >= m_nMax) return false;
  AUTOUPDATE_SENDITEM item;
  std::memcpy(item.szExchange, pExchange, sizeof(item.szExchange));
  std::memcpy(item.szCode, pCode, sizeof(item.szCode));
  const uint32_t mask = static_cast<uint32_t>(nMask);
  item.nFieldMask = static_cast<int>(m_bBigEndian ? ToBigEndian(mask) : mask);
  item.cCodeKind = cKind;
  std::memset(item.szFiller, ' ', sizeof(item.szFiller));
  std::memcpy(m_pData + kRegFrameHeadSize + static_cast<size_t>(m_nCount) * kSendItemSize, &item, sizeof(item));
  ++m_nCount;
  return true;
}

void FrameBuilder::OrMask(int nIndex, int nMask) {
  if (nIndex < 0 || nIndex >= m_nCount) return;
  auto* e = reinterpret_cast<AUTOUPDATE_SENDITEM*>(m_pData + kRegFrameHeadSize + nIndex * kSendItemSize);
  const uint32_t add = static_cast<uint32_t>(nMask);
  e->nFieldMask |= static_cast<int>(m_bBigEndian ? ToBigEndian(add) : add);
}

HGLOBAL FrameBuilder::Finish(int nMode, int* pnSize) {
  if (pnSize) *pnSize = 0;
  if (!m_hFrame) return nullptr;
  if (m_nCount > 0) {
    const AUTOUPDATE_FRAMEHEAD head{nMode, m_nCount};
    std::memcpy(m_pData, &head, sizeof(head));
    if (pnSize) *pnSize = kRegFrameHeadSize + m_nCount * kSendItemSize;
  }
  ::GlobalUnlock(m_hFrame);
  HGLOBAL h = m_hFrame;
  m_hFrame = nullptr;
  m_pData = nullptr;
  return h;
}

// ---- Window entries -----------------------------------------------------------------------

int FindWnd(int nWndCount, const SCREEN_INFO* pWndInfo, HWND hWnd) {
  for (int i = 0; i < nWndCount; ++i)
    if (pWndInfo[i].hWnd == hWnd) return i;
  return -1;
}

bool HoldsTr(const SCREEN_INFO& info, int nTrCode) {
  for (int t = 0; t < info.nTrCount; ++t)
    if (info.stTr[t].nTrCode == nTrCode && info.stTr[t].nRefCount > 0) return true;
  return false;
}

bool AddWndInfo(int& nWndCount, SCREEN_INFO*& pWndInfo, HWND hWnd, const int* pTrs, int nTrs) {
  int w = FindWnd(nWndCount, pWndInfo, hWnd);
  SCREEN_INFO entry{};
  if (w >= 0) entry = pWndInfo[w];
  entry.hWnd = hWnd;
  for (int k = 0; k < nTrs; ++k) {
    int t = 0;
    while (t < entry.nTrCount && entry.stTr[t].nTrCode != pTrs[k]) ++t;
    if (t == entry.nTrCount) {
      if (entry.nTrCount == kMaxScreenTr) return false;
      entry.stTr[t] = SET_TR_COUNT{0, pTrs[k]};
      ++entry.nTrCount;
    }
    ++entry.stTr[t].nRefCount;
  }
  if (w >= 0) {
    pWndInfo[w] = entry;
    return true;
  }
  auto* grown = new (std::nothrow) SCREEN_INFO[static_cast<size_t>(nWndCount) + 1];
  if (!grown) return false;
  for (int i = 0; i < nWndCount; ++i) grown[i] = pWndInfo[i];
  grown[nWndCount] = entry;
  delete[] pWndInfo;
  pWndInfo = grown;
  ++nWndCount;
  return true;
}

void DelWndInfo(int& nWndCount, SCREEN_INFO*& pWndInfo, HWND hWnd, const int* pTrs, int nTrs) {
  const int w = FindWnd(nWndCount, pWndInfo, hWnd);
  if (w < 0) return;
  SCREEN_INFO& entry = pWndInfo[w];
  for (int k = 0; k < nTrs; ++k) {
    for (int t = 0; t < entry.nTrCount; ++t) {
      if (entry.stTr[t].nTrCode != pTrs[k]) continue;
      if (--entry.stTr[t].nRefCount <= 0) {
        for (int m = t + 1; m < entry.nTrCount; ++m) entry.stTr[m - 1] = entry.stTr[m];
        --entry.nTrCount;
      }
      break;
    }
  }
  if (entry.nTrCount == 0) RemoveWndAt(nWndCount, pWndInfo, w);
}

void RemoveWndAt(int& nWndCount, SCREEN_INFO*& pWndInfo, int nIndex) {
  if (nIndex < 0 || nIndex >= nWndCount) return;
  for (int i = nIndex + 1; i < nWndCount; ++i) pWndInfo[i - 1] = pWndInfo[i];
  if (--nWndCount == 0) {
    delete[] pWndInfo;
    pWndInfo = nullptr;
  }
}

}  // namespace gateway::detail
