/*
 * Checks text handling for a program whose system code page is GB18030: conversion between code
 * pages, stepping through multibyte text, case changes, collation, locale formatting, and the
 * multibyte and checked string functions of the C run-time. The central difficulty is that a
 * character takes one, two or four bytes and that trail bytes can look like ASCII letters, digits
 * or a backslash. Many tests therefore place such characters next to plain ones and check exact
 * offsets, byte counts and untouched bytes. Most are tables of input and expected result; sizes
 * include the terminating NUL when a length of -1 is passed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "platform/detail/text.h"
#include "platform/win32.h"

namespace {

// "a", "中" (2 bytes), U+20000 (4 bytes), an emoji (4 bytes), "x".
const std::string kUtf8Text = u8"a中\U00020000\U0001F600x";
// Seven units for five characters, since the last two before x each need a surrogate pair.
const std::u16string kUtf16Text = u"a中\U00020000\U0001F600x";
// The same text as a plain literal takes the compiler's execution character set, which has to be
// GB18030 for these tests to hold.
const char kAcpText[] = "a中𠀀😀x";

// Collects the byte offset at which each character starts. It ends only because CharNext moves
// forward on every byte other than the NUL, broken sequences included.
std::vector<int> Offsets(const char* s) {
  std::vector<int> r;
  for (const char* p = s; *p; p = CharNext(p)) r.push_back(static_cast<int>(p - s));
  return r;
}

TEST(NlsConversion, Gb18030FourByteCharactersBothWays) {
  // Guards the tests against a build with another execution character set: in UTF-8 the second
  // character would take three bytes and the total would be 13, not 12.
  ASSERT_EQ(std::strlen(kAcpText), 1u + 2 + 4 + 4 + 1);
  EXPECT_EQ(std::string(kAcpText + 3, 4), "\x95\x32\x82\x36");  // U+20000
  EXPECT_EQ(platform::Utf8ToAcp(kUtf8Text), kAcpText);
  EXPECT_EQ(platform::AcpToUtf8(kAcpText), kUtf8Text);
  EXPECT_EQ(platform::AcpToUtf16(kAcpText), kUtf16Text);
  EXPECT_EQ(platform::Utf16ToAcp(kUtf16Text), kAcpText);
  EXPECT_EQ(platform::Utf8ToUtf16(kUtf8Text), kUtf16Text);
  EXPECT_EQ(platform::Utf16ToUtf8(kUtf16Text), kUtf8Text);

  WCHAR wide[16];
  int n = MultiByteToWideChar(CP_ACP, 0, kAcpText, -1, wide, 16);
  // Seven units and the NUL, which is converted too because the length was given as -1.
  ASSERT_EQ(n, static_cast<int>(kUtf16Text.size()) + 1);
  EXPECT_EQ(std::u16string(wide, n - 1), kUtf16Text);
  char narrow[16];
  // Starts as TRUE, so the check below proves that the call clears it when nothing was replaced.
  BOOL usedDefault = TRUE;
  // 54936 names GB18030 directly, the page that CP_ACP stands for here.
  n = WideCharToMultiByte(54936, 0, wide, -1, narrow, 16, nullptr, &usedDefault);
  ASSERT_EQ(n, static_cast<int>(sizeof(kAcpText)));
  EXPECT_STREQ(narrow, kAcpText);
  EXPECT_FALSE(usedDefault);
}

TEST(NlsConversion, InvalidInputIsReplacedNotDropped) {
  // Stray 0x80, a lead byte followed by a non-trail, a truncated lead byte at the end.
  EXPECT_EQ(platform::AcpToUtf8("\x80" "a\x81" "\x20" "b\xD6"), u8"\uFFFDa\uFFFD b\uFFFD");
  // A bad sequence must not swallow what follows: after the stray 0xC3 the parenthesis (0x28)
  // survives. The two bytes cut off at the end give one replacement, not two.
  EXPECT_EQ(platform::Utf8ToUtf16("\xC3\x28z\xE4\xB8"), u"\uFFFD(z\uFFFD");
  // Half of a surrogate pair is no character. The code page gets a question mark for it, UTF-8
  // gets U+FFFD.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(platform::Utf16ToAcp(lone), "a?b");
  EXPECT_EQ(platform::Utf16ToUtf8(lone), u8"a\uFFFDb");
}

TEST(NlsConversion, SizeRules) {
  const char* text = "中文ab";  // 6 bytes, 4 characters
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 5);  // with the NUL
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 6, nullptr, 0), 4);
  // An explicit length of 2 bytes covers one character, and no NUL is added or counted.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, 2, nullptr, 0), 1);

  // Four characters fit, but the NUL makes five.
  WCHAR small[4];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, small, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  const WCHAR* wide = u"中文ab";
  // Two bytes for each Chinese character, one for each letter and one for the NUL make 7. The
  // UTF-8 count below is 3 + 3 + 1 + 1 = 8, without a NUL because the length is given.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr), 7);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, 4, nullptr, 0, nullptr, nullptr), 8);
  char out[6];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, out, 6, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  // A length must be positive or -1, so 0 and -2 fail. The two composition flags exclude each
  // other, an unknown flag is refused, and UTF-8 does not accept MB_PRECOMPOSED at all. The two
  // kinds of mistake have different error codes.
  struct BadCall {
    UINT codePage;
    DWORD flags;
    int length;
    DWORD error;
  } cases[] = {
      {12345, 0, -1, ERROR_INVALID_PARAMETER},
      {CP_ACP, 0, 0, ERROR_INVALID_PARAMETER},
      {CP_ACP, 0, -2, ERROR_INVALID_PARAMETER},
      {CP_ACP, 0x100, -1, ERROR_INVALID_FLAGS},
      {CP_ACP, MB_PRECOMPOSED | MB_COMPOSITE, -1, ERROR_INVALID_FLAGS},
      {CP_UTF8, MB_PRECOMPOSED, -1, ERROR_INVALID_FLAGS},
  };
  for (const BadCall& c : cases) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, text, c.length, nullptr, 0), 0) << c.codePage;
    EXPECT_EQ(GetLastError(), c.error) << c.codePage << " " << c.flags;
  }
}

TEST(NlsConversion, ErrInvalidChars) {
  // A byte that starts nothing, a lead byte cut off by the end, a UTF-8 lead without its
  // continuation, and a surrogate written in UTF-8, which is not valid there.
  struct {
    UINT codePage;
    const char* bytes;
  } cases[] = {{CP_ACP, "ab\x80"}, {CP_ACP, "ab\xD6"}, {CP_UTF8, "ab\xC3\x28"}, {CP_UTF8, "\xED\xA0\x80"}};
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes, -1, nullptr, 0), 0) << c.bytes;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    WCHAR wide[8];
    // Without the flag the same bytes convert, with U+FFFD marking the damage.
    int n = MultiByteToWideChar(c.codePage, 0, c.bytes, -1, wide, 8);
    ASSERT_GT(n, 0);
    EXPECT_NE(std::u16string(wide, n).find(u'\xFFFD'), std::u16string::npos);
  }

  const WCHAR lone[] = {u'a', 0xDC00, 0};
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  char out[8];
  // One byte for the letter, three for U+FFFD and one for the NUL.
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, out, 8, nullptr, nullptr), 5);
  EXPECT_STREQ(out, u8"a\uFFFD");
}

TEST(NlsConversion, DefaultCharacter) {
  const WCHAR* text = u"a中b";
  char out[8];
  BOOL used = FALSE;
  // Code page 1252 has no such character, so the default takes its place and the flag reports it.
  // Without a default from the caller it is a question mark.
  ASSERT_EQ(WideCharToMultiByte(1252, 0, text, -1, out, 8, nullptr, &used), 4);
  EXPECT_STREQ(out, "a?b");
  EXPECT_TRUE(used);
  ASSERT_EQ(WideCharToMultiByte(20127, 0, text, -1, out, 8, "*", &used), 4);
  EXPECT_STREQ(out, "a*b");
  EXPECT_TRUE(used);
  ASSERT_EQ(WideCharToMultiByte(1252, 0, u"ab", -1, out, 8, "*", &used), 3);
  // The flag was TRUE from the call before, so it must be written even when nothing is replaced.
  EXPECT_FALSE(used);

  SetLastError(0);
  // UTF-8 can hold every character, so asking whether a default was used is an error rather than a
  // plain no.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, out, 8, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(NlsConversion, OtherCodePagesRoundTrip) {
  struct {
    UINT codePage;
    const WCHAR* text;
    const char* bytes;
  } cases[] = {
      {949, u"한국어똠", "\xC7\xD1\xB1\xB9\xBE\xEE\x8C\x63"},  // the last has an ASCII-range trail byte
      {932, u"日本語ｱ", "\x93\xFA\x96\x7B\x8C\xEA\xB1"},       // half-width katakana is one byte
      {936, u"中€", "\xD6\xD0\x80"},
      {950, u"中文", "\xA4\xA4\xA4\xE5"},
      {1252, u"café€", "caf\xE9\x80"},
  };
  // Each row is checked in both directions. Note that 0x80 is the euro sign in pages 936 and 1252,
  // but not a character in the system code page.
  for (const auto& c : cases) {
    char bytes[32];
    int n = WideCharToMultiByte(c.codePage, 0, c.text, -1, bytes, 32, nullptr, nullptr);
    ASSERT_GT(n, 0) << c.codePage;
    EXPECT_STREQ(bytes, c.bytes) << c.codePage;
    WCHAR wide[32];
    n = MultiByteToWideChar(c.codePage, 0, c.bytes, -1, wide, 32);
    ASSERT_GT(n, 0) << c.codePage;
    EXPECT_EQ(std::u16string(wide), std::u16string(c.text)) << c.codePage;
  }
  // CharNextExA follows the code page's lead bytes.
  const char* korean = "\x8C\x63" "a";
  // The trail byte 0x63 is the letter c on its own, so stepping by ASCII range would stop in the
  // middle.
  EXPECT_EQ(CharNextExA(949, korean, 0), korean + 2);
  const char* kana = "\xB1\x93\xFA";
  // 0xB1 is a complete half-width character in page 932, while 0x93 opens a pair.
  EXPECT_EQ(CharNextExA(932, kana, 0), kana + 1);
  EXPECT_EQ(CharNextExA(932, kana + 1, 0), kana + 3);
}

TEST(NlsCodePages, Information) {
  EXPECT_EQ(GetACP(), 54936u);
  EXPECT_EQ(GetOEMCP(), 54936u);
  CPINFO info;
  ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
  EXPECT_EQ(info.MaxCharSize, 4u);
  // Lead bytes are listed as pairs of first and last value, ended by a zero. Here one range, 0x81
  // to 0xFE, is followed by the end.
  EXPECT_EQ(info.LeadByte[0], 0x81);
  EXPECT_EQ(info.LeadByte[1], 0xFE);
  EXPECT_EQ(info.LeadByte[2], 0);
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  // Page 932 has a second range, starting at 0xE0. The values between its two ranges include the
  // half-width katakana, which is why 0xA1 is no lead byte below.
  EXPECT_EQ(info.LeadByte[2], 0xE0);
  ASSERT_TRUE(GetCPInfo(CP_UTF8, &info));
  // UTF-8 reports no lead bytes although its characters can be longer than one byte, so code
  // relying on this table cannot step through UTF-8.
  EXPECT_EQ(info.LeadByte[0], 0);
  EXPECT_FALSE(GetCPInfo(777, &info));
  EXPECT_TRUE(IsValidCodePage(949));
  EXPECT_FALSE(IsValidCodePage(777));
  EXPECT_TRUE(IsDBCSLeadByte(0xD6));
  EXPECT_FALSE(IsDBCSLeadByte('a'));
  EXPECT_FALSE(IsDBCSLeadByte(0x80));
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x93));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA1));
  EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xE4));
}

TEST(NlsWalking, AcpCharLength) {
  // Bytes that form no complete character count as length 1, so a caller that steps by this length
  // keeps moving. Length 0 is returned at the NUL alone. The second and fourth bytes of the long
  // form must be digits, which is why 0x7F in the last place breaks it.
  struct {
    const char* bytes;
    int limit;  // bytes available; -1 = up to the NUL
    int length;
  } cases[] = {
      {"a", -1, 1},
      {"", -1, 0},
      {"中", -1, 2},
      {"\x81\x40", -1, 2},
      {"\x95\x32\x82\x36", -1, 4},
      {"\x95\x32\x82\x36", 3, 1},  // never past the end
      {"\xD6\xD0", 1, 1},
      {"\x81", -1, 1},           // stray lead byte at the end
      {"\x81\x30\x81", -1, 1},   // four-byte form cut short
      {"\x81\x30\x81\x7F", -1, 1},
      {"\x81\x7F", -1, 1},       // 0x7F is not a trail byte
      {"\x80", -1, 1},
      {"\xFF\x40", -1, 1},
  };
  for (const auto& c : cases) {
    // A null end means the text runs to its NUL. Otherwise bytes from end on must not be used,
    // even if they would complete the character.
    const char* end = c.limit < 0 ? nullptr : c.bytes + c.limit;
    EXPECT_EQ(platform::AcpCharLength(c.bytes, end), c.length) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(NlsWalking, CharNextAndCharPrevStepWholeCharacters) {
  // The characters start at 0, 1, 3, 7 and 8, and the string is 9 bytes long.
  const std::string s = std::string("a中𠀀b") + "\x81";  // stray lead byte at the end
  const char* p = s.c_str();
  EXPECT_EQ(Offsets(p), (std::vector<int>{0, 1, 3, 7, 8}));
  const char* end = p + s.size();
  // At the NUL the pointer stays where it is, so an extra step does not leave the string.
  EXPECT_EQ(CharNext(end), end);

  std::vector<int> back;
  for (const char* q = end; q != p;) {
    // The start of the string is passed as well, because a byte alone does not tell whether it is
    // a lead, a trail or a letter.
    q = CharPrev(p, q);
    back.push_back(static_cast<int>(q - p));
  }
  EXPECT_EQ(back, (std::vector<int>{8, 7, 3, 1, 0}));
  EXPECT_EQ(CharPrev(p, p), p);
  // From the middle of the four-byte character, the character's start.
  EXPECT_EQ(CharPrev(p, p + 5), p + 3);
  // CP_ACP is accepted in place of a number, and the four-byte form is stepped over whole.
  EXPECT_EQ(CharNextExA(CP_ACP, p + 3, 0), p + 7);
}

TEST(NlsStrings, LstrcpynNeverSplitsACharacter) {
  // The limit counts bytes and includes the NUL. With 4, three bytes of text fit: ab and half of
  // the next character, so the half is dropped. A four-byte character needs a limit of 5.
  struct {
    const char* src;
    int n;
    const char* expected;
  } cases[] = {
      {"ab中", 4, "ab"},  {"ab中", 5, "ab中"}, {"ab中", 3, "ab"}, {"𠀀z", 4, ""}, {"𠀀z", 5, "𠀀"},
      {"𠀀z", 6, "𠀀z"}, {"abc", 1, ""},       {"abc", 10, "abc"},
  };
  for (const auto& c : cases) {
    char buf[16];
    std::memset(buf, 'X', sizeof(buf));
    ASSERT_EQ(lstrcpyn(buf, c.src, c.n), buf);
    EXPECT_STREQ(buf, c.expected) << c.src << " " << c.n;
    for (int i = c.n; i < 16; ++i) EXPECT_EQ(buf[i], 'X') << "wrote past " << c.n;
  }
  // A null pointer counts as an empty string. The length below is in bytes, so one Chinese
  // character and a letter make 3.
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("中a"), 3);
  char buf[16] = "中";
  EXPECT_STREQ(lstrcat(buf, "文"), "中文");
}

TEST(NlsStrings, CaseChangesOnlySingleByteLetters) {
  // 0x81 0x61 is one double-byte character whose trail byte looks like 'a'.
  char text[] = "\x81\x61" "abc\xD6\xD0z";
  EXPECT_STREQ(CharUpper(text), "\x81\x61" "ABC\xD6\xD0Z");
  EXPECT_STREQ(CharLower(text), "\x81\x61" "abc\xD6\xD0z");
  char buf[] = "ab\x81\x61" "cd";
  // The count is in bytes: two letters and one double-byte character use up the 4, so cd is left
  // in lower case.
  EXPECT_EQ(CharUpperBuff(buf, 4), 4u);
  EXPECT_STREQ(buf, "AB\x81\x61" "cd");
  // A small number in place of a pointer is a single character, and the result comes back in the
  // same form. It must be recognised before it is followed as an address.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q')))),
            static_cast<uintptr_t>('Q'));
  EXPECT_TRUE(IsCharAlpha('x'));
  // 0xD6 by itself is half a character. The wide call below sees a whole one and calls it a
  // letter.
  EXPECT_FALSE(IsCharAlpha('\xD6'));
  EXPECT_TRUE(IsCharAlphaNumeric('7'));
  EXPECT_TRUE(IsCharUpper('Q'));
  EXPECT_FALSE(IsCharLower('Q'));
  EXPECT_TRUE(IsCharAlphaW(u'中'));
  WCHAR wide[] = u"straße ÄB";
  CharLowerW(wide);
  EXPECT_EQ(std::u16string(wide), u"straße äb");
}

TEST(NlsCollation, ChineseInPinyinOrder) {
  // In code-point order 波 < 车 < 阿, in GB byte order 锕 comes after 车.
  const char* ordered[] = {"阿", "锕", "波", "菜", "车", "中国"};
  // Compares neighbours in both directions, so an order that holds one way only is caught.
  for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, ordered[i], -1, ordered[i + 1], -1), CSTR_LESS_THAN)
        << ordered[i] << " " << ordered[i + 1];
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, ordered[i + 1], -1, ordered[i], -1), CSTR_GREATER_THAN);
    EXPECT_LT(lstrcmp(ordered[i], ordered[i + 1]), 0);
  }
  EXPECT_EQ(CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, u"阿", -1, u"波", -1), CSTR_LESS_THAN);
}

TEST(NlsCollation, Flags) {
  // Pairs of rows show one text pair with and without a flag. By default co-op compares like coop
  // and comes after coo; with SORT_STRINGSORT the hyphen counts and comes before the letter o. As
  // text item10 precedes item9 because 1 is less than 9; as numbers 10 is greater. Ignoring
  // accents must not ignore case as well, which the Cafe row checks.
  struct {
    DWORD flags;
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {0, "apple", "Apple", CSTR_LESS_THAN},
      {NORM_IGNORECASE, "apple", "APPLE", CSTR_EQUAL},
      {LINGUISTIC_IGNORECASE, "apple", "APPLE", CSTR_EQUAL},
      {0, "ＡＢＣ", "ABC", CSTR_GREATER_THAN},
      {NORM_IGNOREWIDTH, "ＡＢＣ", "ABC", CSTR_EQUAL},
      {0, "a-b.c", "abc", CSTR_LESS_THAN},
      {NORM_IGNORESYMBOLS, "a-b.c", "abc", CSTR_EQUAL},
      {0, "naïve", "naive", CSTR_GREATER_THAN},
      {NORM_IGNORENONSPACE, "naïve", "naive", CSTR_EQUAL},
      {NORM_IGNORENONSPACE, "Cafe", "cafe", CSTR_GREATER_THAN},
      {NORM_IGNOREKANATYPE, "カナ", "かな", CSTR_EQUAL},
      {0, "co-op", "coo", CSTR_GREATER_THAN},  // word sort: the hyphen hardly counts
      {SORT_STRINGSORT, "co-op", "coo", CSTR_LESS_THAN},
      {0, "item10", "item9", CSTR_LESS_THAN},
      {SORT_DIGITSASNUMBERS, "item10", "item9", CSTR_GREATER_THAN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.expected)
        << c.a << " / " << c.b << " flags " << c.flags;
  }
  // A length of 3 hides the X, and a counted text can be compared with a terminated one.
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "abcX", 3, "abc", -1), CSTR_EQUAL);
  EXPECT_EQ(lstrcmpi("Hello", "hELLO"), 0);
  EXPECT_EQ(lstrcmp("a", "b"), -1);
  EXPECT_EQ(lstrcmp("b", "a"), 1);

  SetLastError(0);
  // Failure is 0, which differs from all three comparison results, so it cannot be taken for one
  // of them.
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0x40000000, "a", -1, "b", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, nullptr, -1, "b", -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(NlsCollation, SortKeysCompareAsTheTexts) {
  // Builds a key in two calls: the first, without a buffer, gives the size and the second must
  // fill exactly that many bytes. A failed first call leaves an empty string instead of a huge
  // size.
  auto key = [](DWORD flags, const char* text) {
    const int n = LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY | flags, text, -1, nullptr, 0);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY | flags, text, -1, out.data(), n), n) << text;
    return out;
  };
  const char* texts[] = {"apple", "Apple", "APPLE", "ＡＢＣ", "ABC", "co-op", "coo", "item10", "item9", "阿", "波", "a", ""};
  // Keys and texts are compared under the same flags, since a key is only meaningful against keys
  // made with equal flags.
  for (DWORD flags : {0u, static_cast<DWORD>(NORM_IGNORECASE), static_cast<DWORD>(NORM_IGNOREWIDTH | SORT_STRINGSORT),
                      static_cast<DWORD>(SORT_STRINGSORT)}) {
    for (const char* a : texts) {
      for (const char* b : texts) {
        // The three results are 1, 2 and 3, so taking away CSTR_EQUAL gives -1, 0 or 1.
        const int byText = CompareString(LOCALE_SYSTEM_DEFAULT, flags, a, -1, b, -1) - CSTR_EQUAL;
        // std::string compares its bytes as unsigned values, as memcmp does, so key bytes from
        // 0x80 up rank above the lower ones.
        const int byKey = key(flags, a).compare(key(flags, b));
        EXPECT_EQ(byKey < 0 ? -1 : (byKey > 0 ? 1 : 0), byText) << a << " / " << b << " flags " << flags;
      }
    }
  }
  const std::string last = key(SORT_STRINGSORT, "apple");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), '\0');
  // A zero inside the key would end it early for anyone comparing keys with strcmp.
  EXPECT_EQ(last.find('\0'), last.size() - 1) << "one zero, at the end";
  char small[2];
  SetLastError(0);
  EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, LCMAP_SORTKEY, "apple", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(LCMapString(LOCALE_SYSTEM_DEFAULT, 0, "apple", -1, small, 2), 0) << "only sort keys are mapped";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(NlsLocale, Identifiers) {
  EXPECT_EQ(GetUserDefaultLCID(), 0x0804u);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0804);
  // The primary language takes the low ten bits and the variant the bits above: 0x04 and 2 << 10
  // give 0x0804. Korean is 0x12 and 1 << 10, so 0x0412.
  EXPECT_EQ(MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), 0x0804);
  EXPECT_EQ(MAKELCID(MAKELANGID(LANG_KOREAN, SUBLANG_KOREAN), SORT_DEFAULT), 0x0412u);
  EXPECT_EQ(LOCALE_USER_DEFAULT, 0x0400u);
  EXPECT_EQ(LOCALE_SYSTEM_DEFAULT, 0x0800u);
  EXPECT_EQ(LOCALE_INVARIANT, 0x007Fu);
  EXPECT_EQ(PRIMARYLANGID(0x0804), LANG_CHINESE);
  EXPECT_EQ(SUBLANGID(0x0804), SUBLANG_CHINESE_SIMPLIFIED);
}

TEST(NlsLocale, GetLocaleInfo) {
  char buf[64];
  struct {
    LCTYPE type;
    const char* value;
  } cases[] = {
      {LOCALE_SDECIMAL, "."},          {LOCALE_STHOUSAND, ","},       {LOCALE_SDATE, "-"},
      {LOCALE_SSHORTDATE, "yyyy-MM-dd"}, {LOCALE_STIMEFORMAT, "HH:mm:ss"}, {LOCALE_IDEFAULTANSICODEPAGE, "54936"},
      {LOCALE_SDAYNAME7, "星期日"},      {LOCALE_SNAME, "zh-CN"},
  };
  for (const auto& c : cases) {
    int n = GetLocaleInfo(LOCALE_USER_DEFAULT, c.type, buf, sizeof(buf));
    // Counted in bytes with the NUL, so the name of the day, three characters of two bytes each,
    // returns 7.
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.value)) + 1) << c.type;
    EXPECT_STREQ(buf, c.value);
  }
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);
  SetLastError(0);
  // The text has 10 characters, so 10 bytes leave no room for the NUL.
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buf, 10), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x7777, buf, sizeof(buf)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));

  // With LOCALE_RETURN_NUMBER the buffer receives a binary DWORD, not text, and the result is its
  // size of 4.
  DWORD digits = 0;
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IDIGITS | LOCALE_RETURN_NUMBER,
                          reinterpret_cast<LPSTR>(&digits), sizeof(digits)),
            4);
  EXPECT_EQ(digits, 2u);
  WCHAR wide[16];
  EXPECT_EQ(GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_S1159, wide, 16), 3);
  EXPECT_EQ(std::u16string(wide), u"上午");
}

TEST(NlsLocale, NumberAndCurrencyFormat) {
  char buf[64];
  // Two decimals are the default, and rounding can carry all the way: 999.995 becomes 1,000.00 and
  // gains a separator. A value that rounds to zero loses its minus sign.
  struct {
    const char* value;
    const char* expected;
  } numbers[] = {
      {"1234567.891", "1,234,567.89"}, {"-1234.5", "-1,234.50"}, {".5", "0.50"},     {"999.995", "1,000.00"},
      {"-0.001", "0.00"},              {"12", "12.00"},          {"0", "0.00"},
  };
  for (const auto& c : numbers) {
    ASSERT_GT(GetNumberFormat(LOCALE_USER_DEFAULT, 0, c.value, nullptr, buf, sizeof(buf)), 0) << c.value;
    EXPECT_STREQ(buf, c.expected);
  }
  // Input is a plain decimal number: an optional sign, digits and at most one point. Separators
  // and exponents are refused, as is a sign without digits.
  for (const char* bad : {"", "-", "1,000", "1e5", "abc", "1.2.3"}) {
    SetLastError(0);
    EXPECT_EQ(GetNumberFormat(LOCALE_USER_DEFAULT, 0, bad, nullptr, buf, sizeof(buf)), 0) << bad;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // No decimals, so 1234567.6 rounds to 1234568. Grouping 32 means three digits at the right and
  // then twos, giving 12 34 568. Negative order 0 puts it in parentheses.
  NUMBERFMT fmt{0, 0, 32, const_cast<LPSTR>("."), const_cast<LPSTR>(" "), 0};
  ASSERT_GT(GetNumberFormat(LOCALE_USER_DEFAULT, 0, "-1234567.6", &fmt, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "(12 34 568)");
  // The text 1,234.00 has 8 characters, and the NUL makes 9.
  EXPECT_EQ(GetNumberFormat(LOCALE_USER_DEFAULT, 0, "1234", nullptr, nullptr, 0), 9);

  ASSERT_GT(GetCurrencyFormat(LOCALE_USER_DEFAULT, 0, "1234.5", nullptr, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "￥1,234.50");
  ASSERT_GT(GetCurrencyFormat(LOCALE_USER_DEFAULT, 0, "-1234.5", nullptr, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "￥-1,234.50");
  // Comma and point change places. Negative order 8 puts the sign in front and the symbol behind,
  // after a space.
  CURRENCYFMT cfmt{2, 1, 3, const_cast<LPSTR>(","), const_cast<LPSTR>("."), 8, 3, const_cast<LPSTR>("EUR")};
  ASSERT_GT(GetCurrencyFormat(LOCALE_USER_DEFAULT, 0, "-1234.5", &cfmt, buf, sizeof(buf)), 0);
  EXPECT_STREQ(buf, "-1.234,50 EUR");
}

// ---- mbstring ----

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }
// The second overload keeps arrays writable, for the functions that change their argument in
// place.
unsigned char* U(char* s) { return reinterpret_cast<unsigned char*>(s); }

TEST(MbString, WalkingAndCounting) {
  // Eight bytes for four characters, which start at 0, 1, 3 and 7.
  const unsigned char* s = U("a中𠀀b");
  EXPECT_EQ(_mbslen(s), 4u);
  EXPECT_EQ(_mbsinc(s + 1), s + 3);
  EXPECT_EQ(_mbsinc(s + 3), s + 7);
  EXPECT_EQ(_mbsdec(s, s + 7), s + 3);
  EXPECT_EQ(_mbsdec(s, s + 3), s + 1);
  // At the start there is no earlier character and the result is null. CharPrev returns the start
  // itself in that case, so the two cannot be exchanged blindly.
  EXPECT_EQ(_mbsdec(s, s), nullptr);
  EXPECT_EQ(_mbsninc(s, 3), s + 7);
  // A count larger than the text stops at the NUL.
  EXPECT_EQ(_mbsninc(s, 99), s + 8);
  EXPECT_EQ(_mbclen(s + 3), 4u);
  // This call turns characters into bytes: the first 2 take 1 + 2 = 3. The _mbsnccnt checks go the
  // other way, from bytes to whole characters.
  EXPECT_EQ(_mbsnbcnt(s, 2), 3u);
  EXPECT_EQ(_mbsnbcnt(s, 3), 7u);
  EXPECT_EQ(_mbsnccnt(s, 3), 2u);
  EXPECT_EQ(_mbsnccnt(s, 6), 2u);  // the four-byte character is not complete within 6 bytes
  EXPECT_EQ(_mbsnccnt(s, 7), 3u);
  EXPECT_EQ(_mbsnextc(s), 0x61u);
  EXPECT_EQ(_mbsnextc(s + 1), 0xD6D0u);
  // The bytes are packed with the first one highest, four of them for the long form.
  EXPECT_EQ(_mbsnextc(s + 3), 0x95328236u);
  EXPECT_EQ(_ismbslead(s, s + 1), -1);
  EXPECT_EQ(_ismbslead(s, s + 2), 0);
  EXPECT_EQ(_ismbstrail(s, s + 2), -1);
  // The byte at 5 is 0x82, which could be a lead byte by its value. Only a walk from the start of
  // the string shows that it lies inside the four-byte character.
  EXPECT_EQ(_ismbstrail(s, s + 5), -1);
  EXPECT_EQ(_ismbstrail(s, s + 7), 0);
  EXPECT_TRUE(_ismbblead(0xD6));
  EXPECT_FALSE(_ismbblead('a'));
  EXPECT_TRUE(_ismbbtrail(0x5C));
  unsigned char c[4] = {};
  // Copies the two bytes of one character and adds no NUL; the third byte is zero from the
  // initialisation.
  _mbccpy(c, s + 1);
  EXPECT_EQ(c[0], 0xD6);
  EXPECT_EQ(c[1], 0xD0);
  EXPECT_EQ(c[2], 0);
}

TEST(MbString, SearchingIgnoresTrailBytes) {
  // 0x81 0x5C and 0x81 0x7C are double-byte characters whose trail bytes are '\' and '|'.
  const unsigned char* path = U("\x81\x5C" "x\\y\\");
  // The backslash value at offset 1 is a trail byte, so the first real one is at 3 and the last at
  // 5.
  EXPECT_EQ(_mbschr(path, '\\'), path + 3);
  EXPECT_EQ(_mbsrchr(path, '\\'), path + 5);
  // A double-byte character is searched for as one number with the lead byte on top. Searching for
  // 0 finds the end of the text.
  EXPECT_EQ(_mbschr(path, 0x815C), path);
  EXPECT_EQ(_mbschr(path, 0), path + 6);
  const unsigned char* tail = U("\x81\x5C\\");
  // Offset 1 also holds a backslash value, but a match may start only where a character starts.
  EXPECT_EQ(_mbsstr(tail, U("\\")), tail + 2);
  // These two return bytes rather than characters: 2 for one skipped character, 4 for two.
  EXPECT_EQ(_mbscspn(U("\x81\x7C|b"), U("|")), 2u);
  EXPECT_EQ(_mbsspn(U("中中a"), U("中")), 4u);
  const unsigned char* set = U("a中");
  const unsigned char* text = U("xy中");
  EXPECT_EQ(_mbspbrk(text, set), text + 2);
  EXPECT_EQ(_mbspbrk(U("xyz"), set), nullptr);

  char fields[] = "\x81\x7C|b||中";
  std::vector<std::string> tokens;
  // The text is passed once and null continues from where the last call stopped. The array is
  // changed on the way. Two separators in a row give no empty token, and the trail byte 0x7C does
  // not split its character.
  for (unsigned char* t = _mbstok(U(fields), U("|")); t; t = _mbstok(nullptr, U("|")))
    tokens.emplace_back(reinterpret_cast<char*>(t));
  EXPECT_EQ(tokens, (std::vector<std::string>{"\x81\x7C", "b", "中"}));
}

TEST(MbString, Comparison) {
  EXPECT_EQ(_mbsicmp(U("ABC中"), U("abc中")), 0);
  // The trail bytes 0x41 and 0x61 look like A and a, but folding them would make two different
  // characters equal.
  EXPECT_NE(_mbsicmp(U("\x81\x41"), U("\x81\x61")), 0);  // two different characters
  EXPECT_NE(_stricmp("\x81\x41", "\x81\x61"), 0);
  EXPECT_EQ(_stricmp("Hello", "hELLO"), 0);
  // The underscore is 0x5F, between A at 0x41 and a at 0x61, so its place depends on which way
  // letters are folded.
  EXPECT_LT(_stricmp("_", "a"), 0);  // folds to lower case as the run-time does
  EXPECT_LT(_mbscmp(U("a"), U("中")), 0);
  // This count is in characters, 2 of them. The _mbsnbcmp check covers the same text with 4 bytes.
  EXPECT_EQ(_mbsncmp(U("中文x"), U("中文y"), 2), 0);
  EXPECT_NE(_mbsncmp(U("中文x"), U("中文y"), 3), 0);
  EXPECT_EQ(_mbsnbcmp(U("中文x"), U("中文y"), 4), 0);
  EXPECT_EQ(_mbsnbicmp(U("ABx"), U("aby"), 2), 0);
  EXPECT_EQ(_mbsnicmp(U("中AB"), U("中ab"), 3), 0);
  EXPECT_EQ(_strnicmp("abcD", "ABCd", 4), 0);
  EXPECT_LT(_mbscoll(U("阿"), U("波")), 0);
}

TEST(MbString, CopiesKeepCharactersWhole) {
  unsigned char buf[16];
  std::memset(buf, 'X', sizeof(buf));
  // Two letters leave one byte, too little for the next character, so that byte becomes zero. The
  // fourth byte of the buffer is not touched.
  _mbsnbcpy(buf, U("ab中"), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), std::string("ab\0X", 4));
  std::memset(buf, 'X', sizeof(buf));
  // Two characters fill 4 bytes and no NUL follows, which the X after them shows. The buffer must
  // not be read as a string until it is written again.
  _mbsncpy(buf, U("中文字"), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "中文X");
  std::strcpy(reinterpret_cast<char*>(buf), "ab");
  // Of the 3 bytes allowed, 2 take one whole character and the last is left unused instead of
  // holding half of another.
  _mbsnbcat(buf, U("中文"), 3);
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "ab中");
  char dangling[16] = "ab\xD6";  // a lead byte left at the end is replaced
  _mbscat(_mbsnbcat(U(dangling), U("文"), 2), U("!"));
  EXPECT_STREQ(dangling, "ab文!");
  // The copy is allocated with malloc and belongs to the caller.
  unsigned char* dup = _mbsdup(U("中a"));
  EXPECT_STREQ(reinterpret_cast<char*>(dup), "中a");
  std::free(dup);

  // Characters change places as units, while the bytes within each one keep their order.
  char rev[] = "a中𠀀b";
  EXPECT_STREQ(reinterpret_cast<char*>(_mbsrev(U(rev))), "b𠀀中a");
  char mixed[] = "\x81\x61" "ab";
  EXPECT_STREQ(reinterpret_cast<char*>(_mbsupr(U(mixed))), "\x81\x61" "AB");
  EXPECT_STREQ(_strlwr(mixed), "\x81\x61" "ab");
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
TEST(CrtString, FormattingWithRunTimeRules) {
  char buf[8];
  std::memset(buf, 'X', sizeof(buf));
  EXPECT_EQ(_snprintf(buf, 4, "%s", "abcd"), 4);  // exactly full: no NUL
  EXPECT_EQ(std::string(buf, 5), "abcdX");
  // Too long gives -1, yet the first 4 characters are written and no NUL follows, so the buffer
  // holds no valid string here.
  EXPECT_EQ(_snprintf(buf, 4, "%d", 123456), -1);
  EXPECT_EQ(std::string(buf, 5), "1234X");
  EXPECT_EQ(_snprintf(buf, 8, "%d", 12), 2);
  EXPECT_STREQ(buf, "12");

  // The array's size is deduced from its type. On overflow the whole result is dropped and the
  // buffer is left empty.
  EXPECT_EQ(sprintf_s(buf, "%s", "toolongtext"), -1);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(sprintf_s(buf, sizeof(buf), "%03d", 7), 3);
  EXPECT_STREQ(buf, "007");
  // _TRUNCATE asks for as much as fits: 7 characters and a NUL in 8 bytes, still reported as -1.
  EXPECT_EQ(_snprintf_s(buf, _TRUNCATE, "%s", "toolongtext"), -1);
  EXPECT_STREQ(buf, "toolong");

  char big[64];
  EXPECT_EQ(_snprintf(big, sizeof(big), "%I64d|%I64u|%I32d|%Iu", 1LL << 40, ~0ULL, 7, static_cast<size_t>(9)), 38);
  EXPECT_STREQ(big, "1099511627776|18446744073709551615|7|9");
  EXPECT_EQ(_scprintf("%d-%s", 42, "ab"), 5);
}
#pragma GCC diagnostic pop

TEST(CrtString, CheckedCopies) {
  // Six bytes hold hello and its NUL exactly.
  char buf[6];
  EXPECT_EQ(strcpy_s(buf, "hello"), 0);
  EXPECT_STREQ(buf, "hello");
  EXPECT_EQ(strcpy_s(buf, "toolong"), ERANGE);
  // A copy that does not fit leaves an empty string, never part of the source.
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(strncpy_s(buf, "toolong", 3), 0);
  EXPECT_STREQ(buf, "too");
  // Cutting off is allowed here, so 5 characters are kept, but STRUNCATE still tells the caller
  // that some were lost.
  EXPECT_EQ(strncpy_s(buf, "toolong", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(buf, "toolo");
  EXPECT_EQ(strcpy_s(buf, "ab"), 0);
  EXPECT_EQ(strcat_s(buf, "cd"), 0);
  EXPECT_STREQ(buf, "abcd");
  // abcd and ef with a NUL need 7 bytes of 6. The text that was there before is lost as well.
  EXPECT_EQ(strcat_s(buf, "ef"), ERANGE);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(strcpy_s(nullptr, 4, "a"), EINVAL);
  char* d = _strdup("x中");
  EXPECT_STREQ(d, "x中");
  std::free(d);
}

TEST(CrtString, NumberConversions) {
  char buf[72];
  struct {
    LONGLONG value;
    int radix;
    bool wide;
    const char* expected;
  } cases[] = {
      {-255, 10, false, "-255"},
      {-255, 16, false, "ffffff01"},
      {255, 2, false, "11111111"},
      {35, 36, false, "z"},
      {INT64_MIN, 10, true, "-9223372036854775808"},
      {-1, 16, true, "ffffffffffffffff"},
  };
  for (const auto& c : cases) {
    // The wide rows need 64 bits. In base 10 a negative number gets a minus sign, in other bases
    // its two's complement bits are shown, so -255 is ffffff01 at 32 bits.
    if (c.wide) {
      EXPECT_STREQ(_i64toa(c.value, buf, c.radix), c.expected);
    } else {
      EXPECT_STREQ(_itoa(static_cast<int>(c.value), buf, c.radix), c.expected);
      // Expecting the same text as for int requires LONG to have 32 bits; with 64 the hexadecimal
      // row would begin with eight more f digits.
      EXPECT_STREQ(_ltoa(static_cast<LONG>(c.value), buf, c.radix), c.expected);
    }
  }
  EXPECT_STREQ(_ultoa(4000000000u, buf, 10), "4000000000");
  EXPECT_STREQ(_ui64toa(~0ULL, buf, 10), "18446744073709551615");
  EXPECT_EQ(_atoi64("-9000000000"), -9000000000LL);
  char* end = nullptr;
  EXPECT_EQ(_strtoi64("7fffffffffffffffz", &end, 16), INT64_MAX);
  // Parsing stops at the first character that is no digit of the base, and end points to it. The
  // value itself is the largest that fits.
  EXPECT_EQ(*end, 'z');
  char small[3];
  // Three digits and a NUL need 4 bytes, and there are 3.
  EXPECT_EQ(_itoa_s(123, small, sizeof(small), 10), ERANGE);
  EXPECT_EQ(_itoa_s(12, small, sizeof(small), 10), 0);
  EXPECT_STREQ(small, "12");
}

}  // namespace
