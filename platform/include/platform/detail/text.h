#pragma once
// Conversions at the borders: system code page (GB18030) to and from UTF-8 and UTF-16.
#include <string>
#include <string_view>

#include "platform/wintypes.h"

namespace platform {

// Code page of narrow strings (CP_ACP): GB18030.
constexpr UINT kSystemCodePage = 54936;

// Invalid input bytes become U+FFFD; characters without a code become '?'.
PLATFORM_BASE_API std::string AcpToUtf8(std::string_view acp);
PLATFORM_BASE_API std::string Utf8ToAcp(std::string_view utf8);
PLATFORM_BASE_API std::u16string AcpToUtf16(std::string_view acp);
PLATFORM_BASE_API std::string Utf16ToAcp(std::u16string_view utf16);
PLATFORM_BASE_API std::u16string Utf8ToUtf16(std::string_view utf8);
PLATFORM_BASE_API std::string Utf16ToUtf8(std::u16string_view utf16);

// Byte length of the character at p in the system code page (1, 2 or 4; 1 for a stray
// lead byte; 0 at the terminating NUL). Never steps past `end` when end is given.
PLATFORM_BASE_API int AcpCharLength(const char* p, const char* end = nullptr);

}  // namespace platform
