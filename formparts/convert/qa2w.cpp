// The multibyte-to-UTF-16 holder, through the system code page.
#include <cstring>

#include "formparts/datamanager.h"
#include "platform/winnls.h"

namespace formparts {

CBaseSeriesfeed::CQA2W::CQA2W(const char* pszText) {
  const int length = pszText ? static_cast<int>(std::strlen(pszText)) : 0;
  // The first call only measures. With an explicit length no terminator is counted, hence the
  // extra element below.
  const int needed = length > 0 ? MultiByteToWideChar(CP_ACP, 0, pszText, length, nullptr, 0) : 0;
  m_pszText = new WCHAR[static_cast<size_t>(needed) + 1];
  const int written = needed > 0 ? MultiByteToWideChar(CP_ACP, 0, pszText, length, m_pszText, needed) : 0;
  // Null, empty or unconvertible text ends up as an empty string, never a null pointer.
  m_pszText[written > 0 ? written : 0] = 0;
}

CBaseSeriesfeed::CQA2W::~CQA2W() { delete[] m_pszText; }

}  // namespace formparts
