// The series file: what it holds, and each way a bad one is refused with its line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue.h"

namespace {

using seriesfeed::Recipe;

// Mixes what the reader has to accept: both kinds of line end, a comment, an empty line, blanks
// around a section, its code and the equals sign, and keys in a different order in each section.
const char kGood[] =
    "; demo\r\n"
    "[$$ONE]\r\n"
    "name = First series\r\n"
    "close=12.5\r\n"
    "move=100\r\n"
    "\n"
    "  [ $$TWO_2 ]  \n"
    "move=2000\n"
    "close=7\n"
    "name=Second\n";

TEST(SeriesFeedRecipes, AGoodFileGivesItsSeriesInOrder) {
  std::vector<Recipe> recipes;
  std::string error;
  ASSERT_TRUE(seriesfeed::ReadRecipes(kGood, &recipes, &error)) << error;
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[0].code, "$$ONE");
  EXPECT_EQ(recipes[0].name, "First series");
  // Prices are kept as whole hundredths, so 12.5 becomes 1250 and the 7 of the second series
  // becomes 700.
  EXPECT_EQ(recipes[0].firstClose, 1250);
  EXPECT_EQ(recipes[0].move, 100);
  EXPECT_EQ(recipes[1].code, "$$TWO_2");
  EXPECT_EQ(recipes[1].firstClose, 700);
  EXPECT_EQ(recipes[1].move, 2000);
  const auto series = seriesfeed::DrawSeries(recipes, 20250110);
  ASSERT_EQ(series.size(), 2u);
  // The weekdays from 2 to 10 January 2025 are the 2nd, 3rd and 6th to 10th, seven bars.
  EXPECT_EQ(series[1].bars.size(), 7u);
}

// The rows go up to each limit and one step past it: a code of 13 characters, a name of 32, a
// close of 1000000001, a move of 2001. A section that lacks a key is reported at the line of its
// header, not where the lack is noticed.
TEST(SeriesFeedRecipes, ABadFileIsRefusedNamingItsLineAndReason) {
  const std::string ok = "[$$A]\nname=A\nclose=1\nmove=1\n";
  std::string many;
  for (int i = 0; i < 17; ++i) many += "[$$S" + std::to_string(i) + "]\nname=S\nclose=1\nmove=1\n";
  // The error is a fragment searched for in the message, so a row needs only the part that tells
  // its case from the others.
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "line 1: no series"},
      {"; only a comment\n", "line 2: no series"},
      {"name=A\n", "line 1: a value before the first section"},
      {"[$$A\n", "line 1: a section without its ']'"},
      {"[cu2701]\n", "line 1: 'cu2701' is no code"},
      {"[$$]\n", "line 1: '$$' is no code"},
      {"[$$ABCDEFGHIJK]\n", "is no code"},
      {"[$$A-B]\n", "is no code"},
      {ok + "[$$A]\n", "line 5: [$$A] again"},
      {"[$$A]\nname=A\nclose=1\n", "line 1: [$$A] has no move"},
      {"[$$A]\nname=A\nmove=1\n[$$B]\n", "line 1: [$$A] has no close"},
      {"[$$A]\nname A\n", "line 2: neither a section nor key=value"},
      {"[$$A]\ncolour=red\n", "line 2: unknown key 'colour'"},
      {"[$$A]\nname=A\nname=B\n", "line 3: name again"},
      {"[$$A]\nname=\n", "line 2: the name must be"},
      {"[$$A]\nname=" + std::string(32, 'x') + "\n", "line 2: the name must be"},
      {"[$$A]\nname=\xe9\xbb\x84\n", "line 2: the name must be"},
      {"[$$A]\nclose=0\n", "line 2: close must be"},
      {"[$$A]\nclose=-1\n", "line 2: close must be"},
      {"[$$A]\nclose=1.234\n", "line 2: close must be"},
      {"[$$A]\nclose=1.\n", "line 2: close must be"},
      {"[$$A]\nclose=1e3\n", "line 2: close must be"},
      {"[$$A]\nclose=1000000001\n", "line 2: close must be"},
      {"[$$A]\nclose=99999999999999999999999\n", "line 2: close must be"},
      {"[$$A]\nmove=0\n", "line 2: move must be"},
      {"[$$A]\nmove=2001\n", "line 2: move must be"},
      {"[$$A]\nmove=12a\n", "line 2: move must be"},
      {many, "line 65: more than 16 series"},
      {std::string(seriesfeed::kMaxSeriesFileSize + 1, ';'), "larger than"},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters because the last row is a text of more than 65536.
    SCOPED_TRACE(c.text.substr(0, 40));
    // The vector starts with an entry so that a reader that clears or fills its output before it
    // has checked the whole text is caught.
    std::vector<Recipe> recipes{Recipe{"$$KEPT", "kept", 1, 1}};
    std::string error;
    EXPECT_FALSE(seriesfeed::ReadRecipes(c.text, &recipes, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    ASSERT_EQ(recipes.size(), 1u) << "what it had is left as it was";
    EXPECT_EQ(recipes[0].code, "$$KEPT");
  }
}

// The same recipes vector goes through all four loads, so its size shows which of them changed it.
TEST(SeriesFeedRecipes, AFileThatIsMissingOrTooLargeIsRefusedByName) {
  std::vector<Recipe> recipes;
  std::string error;
  EXPECT_FALSE(seriesfeed::LoadRecipes("no/such/series.ini", &recipes, &error));
  EXPECT_EQ(error, "no/such/series.ini: no such file");
  // The process id keeps two runs in the same folder from writing the same file.
  const std::string big = "seriesfeed_big_" + std::to_string(::getpid()) + ".ini";
  {
    // The inner block closes the stream, which flushes the file before it is loaded.
    std::ofstream out(big, std::ios::binary);
    // The file begins with good series and goes on as a comment, so its size is the only thing to
    // refuse.
    out << kGood << std::string(seriesfeed::kMaxSeriesFileSize, ';');
  }
  EXPECT_FALSE(seriesfeed::LoadRecipes(big, &recipes, &error));
  EXPECT_NE(error.find("larger than 65536 bytes"), std::string::npos) << error;
  std::remove(big.c_str());
  // The delivered file is good; a bad one is named with its line.
  EXPECT_TRUE(seriesfeed::LoadRecipes(seriesfeed::kSeriesFile, &recipes, &error)) << error;
  EXPECT_EQ(recipes.size(), 3u);
  const std::string bad = "seriesfeed_bad_" + std::to_string(::getpid()) + ".ini";
  {
    std::ofstream out(bad, std::ios::binary);
    out << "[$$A]\nmove=3000\n";
  }
  EXPECT_FALSE(seriesfeed::LoadRecipes(bad, &recipes, &error));
  // The path takes its place before the line number, and the message gives the range that 3000
  // breaks.
  EXPECT_EQ(error, bad + " line 2: move must be a whole number from 1 to 2000");
  // Still the three series of the delivered file: a failed load leaves the earlier result alone.
  EXPECT_EQ(recipes.size(), 3u);
  std::remove(bad.c_str());
}

}  // namespace
