#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afxobj.h"
#include "platform/afxstr.h"

// The Windows runtime's conventions (%I64d, 32-bit %ld, UTF-16 %S) are not gcc's.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-overflow"

namespace {

// A double-byte character whose trail byte is '|', one whose trail byte is '\',
// and the four-byte form of U+20000 (95 32 82 36: its 2nd and 4th bytes are '2' and '6').
const std::string kPipeTrail = "\x81\x7C";
const std::string kSlashTrail = "\x81\x5C";
const std::string kFourByte = "\x95\x32\x82\x36";

CString S(const std::string& s) { return CString(s); }

// Runs fn and reports whether it threw CInvalidArgException* (which it deletes).
template <class F>
bool ThrowsInvalidArg(F fn) {
  try {
    fn();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(CStringMbcs, SearchSkipsTrailBytes) {
  // A<81 7C>|B<81 7C>|C
  CString s = S("A" + kPipeTrail + "|B" + kPipeTrail + "|C");
  EXPECT_EQ(s.Find('|'), 3);
  EXPECT_EQ(s.Find('|', 4), 7);
  EXPECT_EQ(s.Find("|"), 3);
  EXPECT_EQ(s.Find("|C"), 7);
  EXPECT_EQ(s.ReverseFind('|'), 7);
  EXPECT_EQ(s.FindOneOf("|"), 3);
  EXPECT_EQ(s.SpanExcluding("|"), S("A" + kPipeTrail));

  CString path = S("dir\\" + kSlashTrail + "x");
  EXPECT_EQ(path.ReverseFind('\\'), 3);
  EXPECT_EQ(path.Find('\\', 4), -1);

  // The whole character is found as a substring and as a member of a set.
  EXPECT_EQ(s.Find(kPipeTrail.c_str()), 1);
  EXPECT_EQ(s.FindOneOf(("x" + kPipeTrail).c_str()), 1);
}

TEST(CStringMbcs, FourByteCharacterStaysWhole) {
  CString s = S("x" + kFourByte + "26");
  EXPECT_EQ(s.Find('2'), 5);
  EXPECT_EQ(s.Find('6'), 6);
  EXPECT_EQ(s.ReverseFind('2'), 5);
  EXPECT_EQ(s.FindOneOf("0123456789"), 5);
  EXPECT_EQ(s.Replace('6', '7'), 1);
  EXPECT_EQ(s, S("x" + kFourByte + "27"));

  CString digits = S(kFourByte + "66");
  digits.TrimRight("0123456789");
  EXPECT_EQ(digits, S(kFourByte));
  digits.TrimLeft("0123456789");
  EXPECT_EQ(digits, S(kFourByte));

  CString rev = S("a" + kFourByte + "b" + kPipeTrail);
  rev.MakeReverse();
  EXPECT_EQ(rev, S(kPipeTrail + "b" + kFourByte + "a"));
}

TEST(CStringMbcs, ReplaceRemoveAndTokenizeSkipTrailBytes) {
  CString s = S("A" + kPipeTrail + "|B" + kPipeTrail + "|C");
  CString r = s;
  EXPECT_EQ(r.Replace("|", ", "), 2);
  EXPECT_EQ(r, S("A" + kPipeTrail + ", B" + kPipeTrail + ", C"));
  r = s;
  EXPECT_EQ(r.Replace('|', ';'), 2);
  EXPECT_EQ(r, S("A" + kPipeTrail + ";B" + kPipeTrail + ";C"));
  r = s;
  EXPECT_EQ(r.Remove('|'), 2);
  EXPECT_EQ(r, S("A" + kPipeTrail + "B" + kPipeTrail + "C"));
  r = s;
  EXPECT_EQ(r.Replace(kPipeTrail.c_str(), "-"), 2);
  EXPECT_EQ(r, CString("A-|B-|C"));

  int pos = 0;
  EXPECT_EQ(s.Tokenize("|", pos), S("A" + kPipeTrail));
  EXPECT_EQ(s.Tokenize("|", pos), S("B" + kPipeTrail));
  EXPECT_EQ(s.Tokenize("|", pos), CString("C"));
  EXPECT_EQ(s.Tokenize("|", pos), CString());
  EXPECT_EQ(pos, -1);

  CString extracted;
  EXPECT_TRUE(AfxExtractSubString(extracted, s, 1, '|'));
  EXPECT_EQ(extracted, S("B" + kPipeTrail));
  EXPECT_FALSE(AfxExtractSubString(extracted, s, 3, '|'));
}

TEST(CStringMbcs, CaseChangesLeaveDoubleByteCharactersAlone) {
  // 81 61 is one character whose trail byte is 'a'.
  CString s = S("x\x81" "a" "y");
  s.MakeUpper();
  EXPECT_EQ(s, S("X\x81" "a" "Y"));
  s = S("X\x81" "A" "Y");
  s.MakeLower();
  EXPECT_EQ(s, S("x\x81" "A" "y"));

  EXPECT_EQ(CString("Hello").CompareNoCase("hELLO"), 0);
  EXPECT_NE(S("\x81" "a").CompareNoCase("\x81" "A"), 0);
  EXPECT_LT(CString("a_").CompareNoCase("aB"), 0);  // folds to lower case, as the C runtime does
  EXPECT_LT(CString("abc").CompareNoCase("ABCD"), 0);
  EXPECT_GT(CString("b").Compare("a"), 0);
  EXPECT_EQ(CString("a").Compare(NULL), 1);
}

TEST(CStringTokenize, SkipsLeadingDelimitersAndEndsWithMinusOne) {
  CString s(" ,a, b,,c , ");
  int pos = 0;
  std::vector<std::string> tokens;
  for (CString t = s.Tokenize(" ,", pos); pos != -1; t = s.Tokenize(" ,", pos)) tokens.push_back(t.str());
  EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b", "c"}));

  pos = 100;
  EXPECT_TRUE(s.Tokenize(",", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
  pos = 0;
  EXPECT_TRUE(CString().Tokenize(",", pos).IsEmpty());
  EXPECT_EQ(pos, -1);
  pos = -1;
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.Tokenize(",", pos); }));
}

TEST(CStringExtract, MidLeftRightClamp) {
  const CString s("abcdef");
  struct Case {
    int first, count;
    const char* mid;
  } cases[] = {
      {0, 3, "abc"}, {2, 100, "cdef"}, {-5, 2, "ab"}, {6, 1, ""},  {7, 1, ""},
      {2, -1, ""},   {2, 0, ""},       {0, 6, "abcdef"}, {5, 0x7fffffff, "f"},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Mid(c.first, c.count), CString(c.mid)) << c.first << "," << c.count;
  EXPECT_EQ(s.Mid(4), CString("ef"));
  EXPECT_EQ(s.Mid(-1), s);
  EXPECT_EQ(s.Mid(9), CString());
  EXPECT_EQ(s.Left(2), CString("ab"));
  EXPECT_EQ(s.Left(-1), CString());
  EXPECT_EQ(s.Left(99), s);
  EXPECT_EQ(s.Right(2), CString("ef"));
  EXPECT_EQ(s.Right(-3), CString());
  EXPECT_EQ(s.Right(99), s);
  EXPECT_EQ(s.SpanIncluding("cba"), CString("abc"));
  EXPECT_EQ(s.SpanExcluding("dx"), CString("abc"));
}

TEST(CStringTrim, Table) {
  struct Case {
    const char* in;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"  a b \t\r\n", "a b", "a b \t\r\n", "  a b"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      {"x", "x", "x", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CString(c.in).Trim(), CString(c.both)) << c.in;
    EXPECT_EQ(CString(c.in).TrimLeft(), CString(c.left)) << c.in;
    EXPECT_EQ(CString(c.in).TrimRight(), CString(c.right)) << c.in;
  }
  EXPECT_EQ(CString("xxaxbxx").Trim('x'), CString("axb"));
  EXPECT_EQ(CString("xyaxyb;yx").Trim("xy;"), CString("axyb"));
  EXPECT_EQ(CString("--a").TrimLeft('-'), CString("a"));
  EXPECT_EQ(CString("a--").TrimRight("-"), CString("a"));
}

TEST(CStringFormat, LongOutputAndWindowsConventions) {
  std::string big(10000, 'x');
  CString s;
  s.Format("[%s|%d]", big.c_str(), 42);
  EXPECT_EQ(s.GetLength(), 10000 + 5);
  EXPECT_EQ(s.Right(4), CString("|42]"));

  // The string may be an argument of its own Format.
  s.Format("<%s>", (LPCSTR)s);
  EXPECT_EQ(s.GetLength(), 10000 + 7);

  LONG negative = -5;
  DWORD big32 = 4000000000u;
  s.Format("%ld %lu %I64d %I64u %5.2f %-3s| %03X %c%%", negative, big32, -1234567890123LL, 18446744073709551615ULL,
           3.14159, "ab", 0x2a, 'z');
  EXPECT_EQ(s, CString("-5 4000000000 -1234567890123 18446744073709551615  3.14 ab | 02A z%"));

  s.Format("%S/%ls", u"中文", u"ab");
  EXPECT_EQ(s, CString("中文/ab"));

  s.Format("%s", (LPCSTR)NULL);
  EXPECT_EQ(s, CString("(null)"));

  s = "n=";
  s.AppendFormat("%*d", 4, 7);
  EXPECT_EQ(s, CString("n=   7"));
}

TEST(CStringFormat, FormatMessageInsertsNumberedArguments) {
  CString s;
  s.FormatMessage("%2 before %1, %1 again", "one", "two");
  EXPECT_EQ(s, CString("two before one, one again"));
  s.FormatMessage("%1!d! items at %2!5s!%% done%n", 12, "x");
  EXPECT_EQ(s, CString("12 items at     x% done\r\n"));
  s.FormatMessage("stop%0 here");
  EXPECT_EQ(s, CString("stop"));
}

TEST(CStringBuffer, GetBufferAndReleaseBuffer) {
  CString s("abc");
  char* p = s.GetBuffer(100);
  EXPECT_STREQ(p, "abc");
  strcpy(p, "hello world");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 11);
  EXPECT_EQ(s, CString("hello world"));

  p = s.GetBuffer(0);
  EXPECT_STREQ(p, "hello world");
  s.ReleaseBuffer(5);
  EXPECT_EQ(s, CString("hello"));

  p = s.GetBufferSetLength(3);
  p[0] = 'J';
  s.ReleaseBuffer();
  EXPECT_EQ(s, CString("Jel"));

  CString empty;
  p = empty.GetBuffer(8);
  p[0] = '\0';
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(CStringEdit, InsertDeleteAndAccessClamp) {
  CString s("abc");
  EXPECT_EQ(s.Insert(-4, 'x'), 4);
  EXPECT_EQ(s.Insert(99, "yz"), 6);
  EXPECT_EQ(s, CString("xabcyz"));
  EXPECT_EQ(s.Delete(1, 2), 4);
  EXPECT_EQ(s, CString("xcyz"));
  EXPECT_EQ(s.Delete(3, 99), 3);
  EXPECT_EQ(s.Delete(10, 1), 3);
  EXPECT_EQ(s.Delete(-2, 1), 2);
  EXPECT_EQ(s, CString("cy"));
  EXPECT_EQ(s.GetAt(1), 'y');
  EXPECT_EQ(s.GetAt(2), '\0');
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.GetAt(3); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { s.SetAt(2, 'q'); }));
}

TEST(CStringConvert, Utf16AndResources) {
  EXPECT_EQ(CString(u"中文abc"), CString("中文abc"));
  EXPECT_EQ(CString(u"中文abc", 2), CString("中文"));
  EXPECT_EQ(CString("中文").ToUtf16(), std::u16string(u"中文"));

  CString::SetStringLoader([](UINT id, CString& out) -> BOOL {
    if (id != 7) return FALSE;
    out = "seven";
    return TRUE;
  });
  EXPECT_EQ(CString(MAKEINTRESOURCE(7)), CString("seven"));
  CString s("keep");
  EXPECT_FALSE(s.LoadString(8));
  EXPECT_EQ(s, CString("keep"));
  s.Format(7u);
  EXPECT_EQ(s, CString("seven"));
  CString::SetStringLoader(nullptr);
  EXPECT_TRUE(CString(MAKEINTRESOURCE(7)).IsEmpty());
}

TEST(CStringCollate, UsesLayerCollation) {
  EXPECT_EQ(CString("abc").CollateNoCase("ABC"), 0);
  EXPECT_LT(CString("a").Collate("b"), 0);
  EXPECT_GT(CString("b").Collate("a"), 0);
}

TEST(AfxExtractSubString, Table) {
  struct Case {
    const char* full;
    int index;
    char sep;
    BOOL ok;
    const char* text;
  } cases[] = {
      {"a\nb\n\nc", 0, '\n', TRUE, "a"}, {"a\nb\n\nc", 1, '\n', TRUE, "b"}, {"a\nb\n\nc", 2, '\n', TRUE, ""},
      {"a\nb\n\nc", 3, '\n', TRUE, "c"}, {"a\nb\n\nc", 4, '\n', FALSE, ""}, {"a,", 1, ',', TRUE, ""},
      {"a,", 2, ',', FALSE, ""},         {"", 0, ',', TRUE, ""},            {"", 1, ',', FALSE, ""},
      {"x,y", -1, ',', FALSE, ""},       {NULL, 0, ',', FALSE, ""},
  };
  for (const Case& c : cases) {
    CString out("junk");
    EXPECT_EQ(AfxExtractSubString(out, c.full, c.index, c.sep), c.ok) << (c.full ? c.full : "(null)") << c.index;
    EXPECT_EQ(out, CString(c.text)) << (c.full ? c.full : "(null)") << c.index;
  }
}

}  // namespace
