#pragma once
// CBaseSeriesfeed: the base of the user-screen runtime's data managers, which are deleted
// through a base pointer. Its nested CQA2W hands a multibyte text (system code page) to
// UTF-16 interfaces such as the XML DOM: construct it, read it, let it go in one scope.
#include "platform/wintypes.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

class FORMPARTS_API CBaseSeriesfeed {
 public:
  virtual ~CBaseSeriesfeed();

  // An owned UTF-16 copy of a multibyte text, always terminated; a null, empty or
  // unconvertible text gives an empty string.
  class FORMPARTS_API CQA2W {
   public:
    explicit CQA2W(const char* pszText);
    ~CQA2W();
    CQA2W(const CQA2W&) = delete;
    CQA2W& operator=(const CQA2W&) = delete;

    operator LPCWSTR() const { return m_pszText; }

   private:
    WCHAR* m_pszText;
  };
};

}  // namespace formparts
