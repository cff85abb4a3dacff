// The delivered demo series and the server's requests and answers, in process: what is
// refused, the byte layouts of the answers, and the list read back by the code selector's
// reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalogue.h"
#include "platform/afxcoll.h"
#include "protocol.h"
#include "symbolpick/codeselect.h"
#include "symboltable/symboltable.h"

namespace {

using seriesfeed::Request;

// Copying the bytes avoids a misaligned read: the bars answer has an int32_t at offset 145.
// Nothing checks the range here, so each test asserts the size of a block before it reads from it.
int32_t IntAt(const std::vector<char>& b, size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
// The doubles of a bar record start at offset 20 of the record, so they too can lie at addresses
// that are not a multiple of 8.
double DoubleAt(const std::vector<char>& b, size_t at) {
  double v;
  std::memcpy(&v, b.data() + at, 8);
  return v;
}
void PutInt(std::vector<char>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
// Fills the field with blanks and then lays the text over them without a terminating zero:
// "$$CUAL" in a field of 12 is six characters and six blanks. The text must not be longer than
// width, because the copy goes by the text's own length.
void PutText(std::vector<char>& b, size_t at, size_t width, const char* text) {
  std::memset(b.data() + at, ' ', width);
  std::memcpy(b.data() + at, text, std::strlen(text));
}

// A block of exactly 16 bytes, the kind followed by a code of 12. The kind is stored inside the
// block as well as passed beside it to ReadRequest, and the two must agree.
std::vector<char> CodeRequest(int32_t kind, const char* code) {
  std::vector<char> b(16);
  PutInt(b, 0, kind);
  PutText(b, 4, 12, code);
  return b;
}

// Bytes that are not set stay zero. The answer returns these values at other offsets: the code
// moves from 24 to 28, the start date from 56 to 52, the end date from 64 to 60, and the count
// unit and count from 48 and 52 to 68 and 72.
std::vector<char> BarsRequest(const char* code, int32_t countUnit, int32_t count, int32_t start, int32_t end) {
  std::vector<char> b(92, '\0');
  PutInt(b, 0, 13);
  std::memcpy(b.data() + 4, "0001a2f4", 8);
  PutText(b, 24, 16, code);
  PutInt(b, 40, 4);
  PutInt(b, 44, 1);
  PutInt(b, 48, countUnit);
  PutInt(b, 52, count);
  PutInt(b, 56, start);
  PutInt(b, 64, end);
  PutInt(b, 72, 1);
  return b;
}

// A head of 12 bytes and then 16 for each code, so two codes make 44 bytes. The count at offset 8
// is taken from the list and is right here; the refusal cases overwrite it afterwards.
std::vector<char> Registration(int32_t mode, std::vector<const char*> codes) {
  std::vector<char> b(12 + 16 * codes.size());
  PutInt(b, 0, 15);
  PutInt(b, 4, mode);
  PutInt(b, 8, static_cast<int32_t>(codes.size()));
  for (size_t i = 0; i < codes.size(); ++i) PutText(b, 12 + 16 * i, 16, codes[i]);
  return b;
}

// The series of the delivered series file (the test runs in a copy of the program folder).
std::vector<seriesfeed::Series> DemoSeries(int32_t lastDate) {
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns a vector. After a failed load the drawing still runs with what recipes holds.
  std::vector<seriesfeed::Recipe> recipes;
  std::string error;
  EXPECT_TRUE(seriesfeed::LoadRecipes(seriesfeed::kSeriesFile, &recipes, &error)) << error;
  return seriesfeed::DrawSeries(recipes, lastDate);
}

// Drawn at the first call and then shared by the tests as a constant. They rely on the order of
// the file: index 0 is $$CUAL.
const std::vector<seriesfeed::Series>& Demo() {
  static const std::vector<seriesfeed::Series> all = DemoSeries(20261231);
  return all;
}

// Parses the block and answers it from the demo series, as two separate calls. A refused request
// already fails here, so an empty answer in the tests below comes from Answer and not from the
// parser.
std::vector<char> AnswerTo(uint64_t kind, std::vector<char> block) {
  Request r;
  EXPECT_TRUE(seriesfeed::ReadRequest(kind, block.data(), block.size(), &r));
  return seriesfeed::Answer(Demo(), r);
}

// Draws the same recipes three times, twice to one date and once to an earlier one. Equal bytes
// show that nothing random or clock-based enters, and the earlier drawing must be an exact
// beginning of the longer one.
TEST(SeriesFeedCatalogue, TheBarsAreTheSameEveryRunAndOnlyGrowWithTheDate) {
  const auto again = DemoSeries(20261231);
  const auto earlier = DemoSeries(20260615);
  // This has to be an ASSERT, since the loop uses the same index for the other two drawings.
  ASSERT_EQ(Demo().size(), 3u);
  for (size_t i = 0; i < Demo().size(); ++i) {
    const auto& s = Demo()[i];
    SCOPED_TRACE(s.code);
    EXPECT_EQ(s.code.substr(0, 2), "$$");
    // These are the widths of a list record: 12 bytes of code, and 32 of name including the zero
    // that ends it.
    EXPECT_LE(s.code.size(), 12u);
    EXPECT_LT(s.name.size(), 32u);
    ASSERT_FALSE(s.bars.empty());
    EXPECT_EQ(s.bars.front().date, 20250102);
    EXPECT_EQ(s.bars.back().date, 20261231);
    // 2025 and 2026 have 261 weekdays each, and 1 January 2025 lies before the first bar: 522 - 1
    // = 521. Holidays on weekdays are not left out.
    EXPECT_EQ(s.bars.size(), 521u) << "the weekdays of two years";
    for (size_t k = 0; k < s.bars.size(); ++k) {
      const auto& b = s.bars[k];
      ASSERT_TRUE(seriesfeed::IsDate(b.date));
      if (k > 0) {
        ASSERT_LT(s.bars[k - 1].date, b.date);
      }
      // The high and the low must enclose both the open and the close, whichever of these is
      // greater.
      ASSERT_GE(b.high, std::max(b.open, b.close));
      ASSERT_LE(b.low, std::min(b.open, b.close));
      ASSERT_GT(b.low, 0);
      ASSERT_GT(b.volume, 0);
    }
    ASSERT_EQ(again[i].bars.size(), s.bars.size());
    // Compares the raw bytes of all bars, so every field must match. The sizes are asserted first,
    // or the comparison could run past the shorter vector.
    EXPECT_EQ(std::memcmp(again[i].bars.data(), s.bars.data(), s.bars.size() * sizeof s.bars[0]), 0);
    ASSERT_LT(earlier[i].bars.size(), s.bars.size());
    EXPECT_EQ(earlier[i].bars.back().date, 20260615);
    EXPECT_EQ(std::memcmp(earlier[i].bars.data(), s.bars.data(), earlier[i].bars.size() * sizeof s.bars[0]), 0);
  }
  // 2026-12-26 and 27 are a Saturday and a Sunday.
  for (const auto& b : Demo()[0].bars) EXPECT_TRUE(b.date != 20261226 && b.date != 20261227);
  // The series itself is still returned when the last date allows no bars, which is why [0] can be
  // read here.
  EXPECT_TRUE(DemoSeries(20241231)[0].bars.empty()) << "before the first date";
  EXPECT_TRUE(DemoSeries(20260230)[0].bars.empty()) << "not a date";
  // 2028 is a leap year and 2027 is not, so 29 February separates a real calendar check from a
  // mere range check on the day.
  EXPECT_TRUE(seriesfeed::IsDate(20280229));
  EXPECT_FALSE(seriesfeed::IsDate(20270229));
  EXPECT_FALSE(seriesfeed::IsDate(20261300));
}

// Each refused case differs from an accepted request in one respect, so a refusal can be traced to
// a single rule. The accepted ones come first in the table.
TEST(SeriesFeedRequests, OnlyWellFormedRequestsAreTaken) {
  // The three helpers take the block by value and return the changed copy, so info, bars and reg
  // stay good for the later rows.
  auto with = [](std::vector<char> b, size_t at, int32_t v) {
    PutInt(b, at, v);
    return b;
  };
  auto resized = [](std::vector<char> b, size_t size) {
    b.resize(size, '\0');
    return b;
  };
  // Writes the text without its zero. At offset 8 of a code request this hits the fifth character
  // of the code: "$$CUAL" becomes "$$CU", the control byte, "L".
  auto bytes = [](std::vector<char> b, size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text));
    return b;
  };
  const auto info = CodeRequest(12, "$$CUAL");
  const auto bars = BarsRequest("$$CUAL", 1, 100, 0, 20261216);
  // Two codes give 12 + 2 * 16 = 44 bytes. A count of 3 would need 60 and a count of 1 only 28, so
  // both are refused: the size must match the count exactly.
  const auto reg = Registration(1, {"$$CUAL", "$$MET3"});
  const struct {
    const char* what;
    uint64_t kind;
    std::vector<char> block;
    bool taken;
  } cases[] = {
      {"the list, no data", 11, {}, true},
      {"a description", 12, info, true},
      {"items", 14, CodeRequest(14, "$$MET3"), true},
      {"bars", 13, bars, true},
      {"a registration", 15, reg, true},
      {"an unregistration of none", 15, Registration(0, {}), true},
      {"an unknown request", 16, info, false},
      {"a description one byte short", 12, resized(info, 15), false},
      {"a description one byte long", 12, resized(info, 17), false},
      {"a description led by another number", 12, with(info, 0, 14), false},
      {"a code without $$", 12, CodeRequest(12, "cu2701"), false},
      {"a code of $$ alone", 14, CodeRequest(14, "$$"), false},
      {"a code with a control byte", 12, bytes(info, 8, "\x01"), false},
      {"bars one byte short", 13, resized(bars, 91), false},
      {"bars led by 12", 13, with(bars, 0, 12), false},
      {"bars with a request id that is not hexadecimal", 13, bytes(bars, 4, "0001a2g4"), false},
      {"a registration counting more codes than it holds", 15, with(reg, 8, 3), false},
      {"a registration counting fewer", 15, with(reg, 8, 1), false},
      {"a registration with a negative count", 15, with(reg, 8, -1), false},
      {"a registration of mode 2", 15, with(reg, 4, 2), false},
      {"a registration of an exchange code", 15, Registration(1, {"$$CUAL", "cu2701"}), false},
      {"a registration head cut short", 15, resized(reg, 11), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Request r;
    // An empty vector may return a pointer that is not null, so a request without data is passed
    // as nullptr explicitly.
    EXPECT_EQ(seriesfeed::ReadRequest(c.kind, c.block.empty() ? nullptr : c.block.data(), c.block.size(), &r), c.taken);
  }
  Request r;
  // The size is the right one for kind 12, so only the null pointer can be the reason for the
  // refusal.
  EXPECT_FALSE(seriesfeed::ReadRequest(12, nullptr, 16, &r)) << "no data whatever its size";
  ASSERT_TRUE(seriesfeed::ReadRequest(15, reg.data(), reg.size(), &r));
  // The codes come out without the blanks that filled their 16-byte fields.
  EXPECT_EQ(r.codes, (std::vector<std::string>{"$$CUAL", "$$MET3"}));
}

// Checks the list twice, first by its byte offsets and then through the reader of the code
// selector, so that the two sides cannot drift apart unnoticed.
TEST(SeriesFeedAnswers, TheListIsWhatTheCodeSelectorReads) {
  const std::vector<char> list = AnswerTo(11, {});
  // Eight bytes for the kind and the count, then 44 for each series: 8 + 132 = 140.
  ASSERT_EQ(list.size(), 8u + 44 * 3);
  EXPECT_EQ(IntAt(list, 0), 11);
  EXPECT_EQ(IntAt(list, 4), 3);
  // This constructor reads up to the first zero byte, so it also proves that the code is followed
  // by a zero, not by blanks as in a request.
  EXPECT_EQ(std::string(list.data() + 8), "$$CUAL");
  EXPECT_EQ(std::string(list.data() + 20), "Copper-aluminium spread");
  CPtrArray records;
  EXPECT_EQ(symbolpick::ParseUserDataBlock(list.data(), static_cast<DWORD>(list.size()), records), 3);
  ASSERT_EQ(records.GetSize(), 3);
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    // The array holds bare pointers and does not free them, so each record is deleted at the end
    // of its turn.
    auto* rec = static_cast<CODE_TABLE*>(records[i]);
    // Only as many characters as the code has are compared; what fills the rest of the field is
    // left open.
    EXPECT_EQ(std::string(rec->szCode, Demo()[i].code.size()), Demo()[i].code);
    EXPECT_EQ(std::string(rec->szName, Demo()[i].name.size()), Demo()[i].name);
    EXPECT_EQ(rec->cInstKind, 'D');
    delete rec;
  }
}

TEST(SeriesFeedAnswers, ADescriptionAndItemsOfASeriesAndNoneOfAnother) {
  const std::vector<char> d = AnswerTo(12, CodeRequest(12, "$$MET3"));
  // 96 fixed bytes, then 8 for each of the two entries counted at offset 92. The first number of
  // the first entry (96) and the last of the second (108) are the same 90000 and 150000 that stand
  // in every bar record.
  ASSERT_EQ(d.size(), 96u + 2 * 8);
  EXPECT_EQ(IntAt(d, 0), 12);
  // The code is filled up with blanks to 12 characters, while the name at 16 ends with a zero.
  EXPECT_EQ(std::string(d.data() + 4, 12), "$$MET3      ");
  EXPECT_EQ(std::string(d.data() + 16), "Three-metal index");
  EXPECT_EQ(IntAt(d, 48), 4);
  EXPECT_EQ(IntAt(d, 52), 21);
  EXPECT_EQ(IntAt(d, 56), 2) << "decimals";
  EXPECT_EQ(IntAt(d, 64), 1);
  EXPECT_EQ(IntAt(d, 88), 800);
  EXPECT_EQ(IntAt(d, 92), 2);
  EXPECT_EQ(IntAt(d, 96), 90000);
  EXPECT_EQ(IntAt(d, 108), 150000);

  const std::vector<char> items = AnswerTo(14, CodeRequest(14, "$$MET3"));
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(IntAt(items, 0), 14);
  // A known series without items still gets a block of 20 bytes, which sets it apart from an
  // unknown code, whose answer is empty.
  EXPECT_EQ(IntAt(items, 16), 0);

  EXPECT_TRUE(AnswerTo(12, CodeRequest(12, "$$NOSUCH")).empty());
  EXPECT_TRUE(AnswerTo(14, CodeRequest(14, "$$NOSUCH")).empty());
}

// The expected dates follow from the weekdays alone. From 1 to 16 December 2026 there are 4 + 5 +
// 3 = 12 bars. Five bars back from Wednesday the 16th are the 16th, 15th, 14th, 11th and 10th, so
// the start date sent with a count has no effect.
TEST(SeriesFeedAnswers, BarsByDateRangeOrByCountWithTheRequestEchoed) {
  const auto& cual = Demo()[0].bars;
  const struct {
    const char* what;
    int32_t countUnit, count, start, end;
    int32_t first, last;
    size_t n;
  } cases[] = {
      {"a range", 0, 0, 20261201, 20261216, 20261201, 20261216, 12},
      {"a range starting on a Saturday", 0, 0, 20261205, 20261209, 20261207, 20261209, 3},
      {"an open range", 0, 0, 0, 0, 20250102, 20261231, 521},
      {"by count to a date", 1, 5, 20260101, 20261216, 20261210, 20261216, 5},
      {"more than there are", 1, 100000, 0, 20250110, 20250102, 20250110, 7},
      {"none by count", 1, 0, 0, 0, 0, 0, 0},
      {"a range before the first bar", 0, 0, 20240101, 20241231, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<char> a = AnswerTo(13, BarsRequest("$$CUAL", c.countUnit, c.count, c.start, c.end));
    // A head of 166 bytes and 116 for each bar; 12 bars make 1558.
    ASSERT_EQ(a.size(), 166 + 116 * c.n);
    EXPECT_EQ(IntAt(a, 0), 13);
    EXPECT_EQ(std::string(a.data() + 4, 8), "0001a2f4");
    EXPECT_EQ(IntAt(a, 24), 0);
    EXPECT_EQ(std::string(a.data() + 28, 16), "$$CUAL          ");
    EXPECT_EQ(IntAt(a, 44), 4);
    EXPECT_EQ(IntAt(a, 48), 1);
    // The dates come back as they were asked for, not as the first and last bar found: a start on
    // Saturday 20261205 is echoed although the first bar is 20261207.
    EXPECT_EQ(IntAt(a, 52), c.start);
    EXPECT_EQ(IntAt(a, 60), c.end);
    EXPECT_EQ(IntAt(a, 68), c.countUnit);
    EXPECT_EQ(IntAt(a, 72), c.count);
    EXPECT_EQ(IntAt(a, 76), 1);
    EXPECT_EQ(a[144], '0');
    // The single character at 144 pushes the count to the odd offset 145.
    EXPECT_EQ(IntAt(a, 145), static_cast<int32_t>(c.n));
    // An answer without bars is the head alone, so there is nothing to read from 166 on.
    if (c.n == 0) continue;
    EXPECT_EQ(IntAt(a, 166), c.first);
    EXPECT_EQ(IntAt(a, 166 + 4), 90000);
    EXPECT_EQ(IntAt(a, 166 + 12), 150000);
    EXPECT_EQ(IntAt(a, 166 + 16), c.first);
    const size_t last = 166 + 116 * (c.n - 1);
    EXPECT_EQ(IntAt(a, last), c.last);
    // Finds the bar by its date rather than by a position worked out from the count. The date must
    // be one that has a bar, since nothing else ends the search.
    size_t at = 0;
    while (cual[at].date != c.last) ++at;
    EXPECT_EQ(DoubleAt(a, last + 20), double(cual[at].open));
    EXPECT_EQ(DoubleAt(a, last + 28), double(cual[at].high));
    EXPECT_EQ(DoubleAt(a, last + 36), double(cual[at].low));
    EXPECT_EQ(DoubleAt(a, last + 44), double(cual[at].close));
    EXPECT_EQ(DoubleAt(a, last + 52), double(cual[at].volume));
    // This is the close of the last bar in the answer, not of the whole series: for a range ending
    // at 20261209 it is the close of that day.
    EXPECT_EQ(DoubleAt(a, 88), double(cual[at].close)) << "the newest close";
  }
}

// For bars an unknown code gets a record with a message, where a description or an items request
// gets an empty answer. A date of 0 means no limit and is not refused, so the bad end date is
// reported although the start is 0.
TEST(SeriesFeedAnswers, BarsThatCannotBeGivenGetTheFailureWithTheReason) {
  const struct {
    const char* code;
    int32_t countUnit, count, start, end;
    const char* message;
  } cases[] = {
      {"$$NOSUCH", 0, 0, 0, 0, "no such user series: $$NOSUCH"},
      {"$$CUAL", 0, 0, 20261332, 0, "the start date 20261332 is not a date"},
      {"$$CUAL", 0, 0, 0, 20260229, "the end date 20260229 is not a date"},
      {"$$CUAL", 1, -1, 0, 0, "a negative bar count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::vector<char> failure = AnswerTo(13, BarsRequest(c.code, c.countUnit, c.count, c.start, c.end));
    ASSERT_EQ(failure.size(), 166u + 80) << "the record, then the message";
    EXPECT_EQ(IntAt(failure, 0), 13);
    EXPECT_EQ(std::string(failure.data() + 4, 8), "0001a2f4");
    // The 1 marks a failure; an answer with bars, or with none found, has 0 here.
    EXPECT_EQ(IntAt(failure, 24), 1);
    EXPECT_EQ(std::string(failure.data() + 166), c.message);
    // The last byte of the 80 for the message is zero, so the text can be read as a C string.
    EXPECT_EQ(failure.back(), '\0');
  }
}

}  // namespace
