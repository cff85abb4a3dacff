// Strategy template files: the record parser, the writer byte for byte and its atomic
// replacement, the basic listings by kind and outlook, picture captions and the
// explanation text (multibyte and UTF-16).
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "odtest.h"
#include "optdesk/strategytemplates.h"
#include "platform/faults.h"
#include "platform/winnls.h"

namespace strategyfilestest {

namespace fs = std::filesystem;
namespace st = optdesk::strategy;
using odtest::OptdeskTest;

// Feeds the lines to one template in turn, so records accumulate as they do when a file is read.
// basic is 1 for templates of the basic page and 0 for those of the user page, where the standard
// leg record has no effect.
STRATEGY_TEMPLATE Parse(std::initializer_list<const char*> lines, int basic = 1) {
  STRATEGY_TEMPLATE t;
  for (const char* line : lines) st::ParseTemplateLine(line, t, basic);
  return t;
}

// Puts the legs into one string so that a single comparison checks number, order and fields. The
// order is kind, month, type, offset, side, quantity, with a semicolon after each leg.
std::string Legs(const STRATEGY_TEMPLATE& t) {
  std::string out;
  for (const STRATEGY_PARAM& p : t.arrParam)
    out += std::to_string(p.nKind) + "," + std::to_string(p.nMonth) + "," + std::to_string(p.nType) + "," +
           std::to_string(p.nOffset) + "," + std::to_string(p.nSide) + "," + std::to_string(p.nQty) + ";";
  return out;
}

class StrategyFilesTest : public OptdeskTest {
 protected:
  // Makes missing folders first and writes in binary mode, so line ends arrive as given. The
  // stream is a temporary, closed at the end of the statement, and the file is complete when the
  // method returns.
  void Write(const std::string& relative, const std::string& bytes) {
    fs::create_directories(fs::path(File(relative)).parent_path());
    std::ofstream(File(relative), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a caller comparing contents sees a
  // mismatch, not an error.
  std::string Read(const std::string& relative) {
    std::ifstream in(File(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST(StrategyLineParser, ReadsTheRecordsItKnowsAndIgnoresTheOthers) {
  // legs uses the format of Legs(), and standard and index are the expected bStandard and
  // nStandardIndex. The latter two are independent: a standard record without a number still sets
  // the flag and leaves the index at 0.
  struct Case {
    const char* what;
    std::initializer_list<const char*> lines;
    int basic;
    const char* name;
    const char* legs;
    int standard, index;
  };
  const Case cases[] = {
      {"the MyPair example", {"Name|MyPair|\r\n", "Jongmok|0|0|0|+1|0|1|\r\n", "Jongmok|0|0|1|0|1|2|\n"}, 0, "MyPair",
       "0,0,0,1,0,1;0,0,1,0,1,2;", 0, 0},
      {"two strikes up", {"Jongmok|0|0|0|+2|0|3|"}, 1, "", "0,0,0,2,0,3;", 0, 0},
      {"two strikes down", {"Jongmok|0|0|0|-2|0|3|"}, 1, "", "0,0,0,-2,0,3;", 0, 0},
      {"a short record fills zeros, text reads 0, extra fields are ignored",
       {"Jongmok|1|x|", "Jongmok|0|1|1|+3|1|2|9|9|"}, 1, "", "1,0,0,0,0,0;0,1,1,3,1,2;", 0, 0},
      {"keys in another letter case", {"name|A|", "NAME|B|", "jongmok|0|0|0|0|0|1|", "[img]|x.bmp|"}, 1, "", "", 0, 0},
      {"the standard leg on the basic page", {"StandardJongmokIndex|1|", "Name|B|"}, 1, "B", "", 1, 1},
      {"no standard leg on the user page", {"StandardJongmokIndex|1|"}, 0, "", "", 0, 0},
      {"a standard record without its index", {"StandardJongmokIndex"}, 1, "", "", 1, 0},
      {"only a name", {"Name|X|"}, 0, "X", "", 0, 0},
      {"empty lines", {"", "\r\n", "|||"}, 1, "", "", 0, 0},
  };
  // Every case starts from a new template, so a field not named by its lines must show its
  // default. Line ends may be \r\n, \n or absent; none of them may end up in a value.
  for (const Case& c : cases) {
    const STRATEGY_TEMPLATE t = Parse(c.lines, c.basic);
    EXPECT_STREQ(t.strName, c.name) << c.what;
    EXPECT_EQ(Legs(t), c.legs) << c.what;
    EXPECT_EQ(t.bStandard, c.standard) << c.what;
    EXPECT_EQ(t.nStandardIndex, c.index) << c.what;
  }
  // Only the upper-case key counts: the lower-case one in the table above is passed over like an
  // unknown record.
  EXPECT_STREQ(Parse({"[IMG]|012Bull.bmp|"}).strImage, "012Bull.bmp");
}

TEST(StrategyPictures, CaptionsAndNamesThatStayInTheFolder) {
  // The caption is the file name without its three leading digits and its extension. An empty name
  // gives an empty caption and must not be cut.
  EXPECT_STREQ(st::PictureCaption("012Bull.bmp"), "Bull");
  EXPECT_STREQ(st::PictureCaption(""), "");
  EXPECT_STREQ(st::PictureCaption("010买入跨式.bmp"), "买入跨式");
  // A plain name contains no slash of either kind and no drive letter, and is neither empty nor
  // the parent folder. Anything else could point outside the picture folder once it is joined to a
  // path.
  for (const char* bad : {"../x.bmp", "a/b.bmp", "a\\b.bmp", "..", "", "c:x.bmp"}) EXPECT_FALSE(st::IsPlainFileName(bad)) << bad;
  EXPECT_TRUE(st::IsPlainFileName("010买入跨式.bmp"));
  // An empty list also gives 0, which is no valid index then, so the caller has to check for
  // strikes before using the result.
  EXPECT_EQ(st::NearestStrikeIndex({}, 5), 0);
  // Highest first: 72, 71, 70, 69; 70.5 lies between 71 and 70 and goes to the higher.
  EXPECT_EQ(st::NearestStrikeIndex({72, 71, 70, 69}, 70.5), 1);
  // A price below all strikes goes to the lowest one, at the end of the list, and does not run
  // past it.
  EXPECT_EQ(st::NearestStrikeIndex({72, 71, 70, 69}, 0), 3);
}

TEST_F(StrategyFilesTest, WriterWritesTheRecordsByteForByteAndReplacesTheFileWhole) {
  // The fields stand in the order Legs() prints them. The offsets +2, -3 and 0 cover the three
  // ways the writer signs a number: a plus in front of a positive one, a minus, and a bare 0.
  const std::vector<STRATEGY_PARAM> legs = {{0, 0, 0, 2, 0, 1}, {0, 1, 1, -3, 1, 2}, {1, 0, 0, 0, 0, 1}};
  EXPECT_EQ(st::FormatStrategy("MyPair", legs),
            "Name|MyPair|\r\nJongmok|0|0|0|+2|0|1|\r\nJongmok|0|1|1|-3|1|2|\r\nJongmok|1|0|0|0|0|1|\r\n");
  // The folder is made on the way.
  ASSERT_EQ(st::WriteStrategyFile(st::UserFile("MyPair"), "MyPair", legs), 1);
  const std::string first = Read("Data/PositionGroup/Strategy/User/MyPair.sty");
  EXPECT_EQ(first, st::FormatStrategy("MyPair", legs));
  STRATEGY_TEMPLATE back;
  // Read back as a user template, closing the circle: what the writer produces the parser has to
  // understand, the plus sign included.
  ASSERT_EQ(st::ReadTemplateFile(st::UserFile("MyPair"), back, 0), 1);
  EXPECT_EQ(Legs(back), "0,0,0,2,0,1;0,1,1,-3,1,2;1,0,0,0,0,1;");
  // A write that fails leaves the old file as it was, and no temporary file beside it.
  platform::SetFileFaultHook([](platform::FileCall call) { return call == platform::FileCall::kWrite ? ENOSPC : 0; });
  EXPECT_EQ(st::WriteStrategyFile(st::UserFile("MyPair"), "MyPair", {}), 0);
  platform::SetFileFaultHook(nullptr);
  EXPECT_EQ(Read("Data/PositionGroup/Strategy/User/MyPair.sty"), first);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(File("Data/PositionGroup/Strategy/User"))) files += entry.is_regular_file();
  // Only MyPair.sty may be left, so the failed attempt has cleaned up the temporary file it was
  // writing.
  EXPECT_EQ(files, 1);
  EXPECT_EQ(st::ReadTemplateFile(st::UserFile("missing"), back, 0), 0);
}

// Makes n valid leg records whose type alternates between 0 and 1, enough to step over the limit
// without any other fault in the file.
std::string LegLines(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "Jongmok|0|0|" + std::to_string(i % 2) + "|0|0|1|\r\n";
  return lines;
}

TEST_F(StrategyFilesTest, FilesOfMoreLegsThanAStrategyHoldsAndDamagedFilesAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
    int fault;
    size_t legs;
    const char* message;
  };
  // 100 legs are the most a strategy holds: 100 are read, 101 are refused with no leg kept. A file
  // counts as damaged when it has no name or contains control bytes other than tabs and line ends.
  // The string with the zero byte is built with an explicit length, since a plain literal would
  // end at the zero.
  const Case cases[] = {
      {"a hundred legs", "Name|T|\r\n" + LegLines(100), STRATEGY_FILE_READ, 100, ""},
      {"a hundred and one", "Name|T|\r\n" + LegLines(101), STRATEGY_FILE_TOO_MANY_LEGS, 0,
       "策略文件t.sty的品种超过100个，无法读取。"},
      {"a thousand", "Name|T|\r\n" + LegLines(1000), STRATEGY_FILE_TOO_MANY_LEGS, 0,
       "策略文件t.sty的品种超过100个，无法读取。"},
      {"a hundred thousand", "Name|T|\r\n" + LegLines(100000), STRATEGY_FILE_TOO_MANY_LEGS, 0,
       "策略文件t.sty的品种超过100个，无法读取。"},
      {"legs without a name", LegLines(2), STRATEGY_FILE_DAMAGED, 0, "策略文件t.sty已损坏，无法读取。"},
      {"an empty file", "", STRATEGY_FILE_DAMAGED, 0, "策略文件t.sty已损坏，无法读取。"},
      {"a zero byte in a record", std::string("Name|T|\r\nJongmok|0|0|\0|0|0|1|\r\n", 30), STRATEGY_FILE_DAMAGED, 0,
       "策略文件t.sty已损坏，无法读取。"},
      {"bytes of a picture", "Name|T|\r\n\x42\x4D\x36\x01\x02\x03" + LegLines(1), STRATEGY_FILE_DAMAGED, 0,
       "策略文件t.sty已损坏，无法读取。"},
      {"tabs and bare line feeds are text", "Name|T\t|\nJongmok|0|0|1|-1|1|2|\n", STRATEGY_FILE_READ, 1, ""},
  };
  for (const Case& c : cases) {
    Write("t.sty", c.bytes);
    STRATEGY_TEMPLATE t;
    // The return value says only that the file could be read, and is 1 for refused files too. A
    // caller has to look at nFault before using the legs; a missing file is what returns 0.
    ASSERT_EQ(st::ReadTemplateFile(File("t.sty").c_str(), t, 1), 1) << c.what;
    EXPECT_EQ(t.nFault, c.fault) << c.what;
    EXPECT_EQ(t.arrParam.size(), c.legs) << c.what;
    EXPECT_EQ(std::string(st::TemplateFaultText(t).GetString()), c.message) << c.what;
  }
}

TEST_F(StrategyFilesTest, LongLinesAreReadInPiecesOfTheirOwn) {
  // 199 bytes of a name record, then a leg record as the rest of the same line.
  std::string line = "Name|" + std::string(194, 'N');
  line += "Jongmok|0|0|1|-1|1|4|\r\n";
  // Confirms the layout the case depends on: 5 + 194 = 199 bytes for the name record, then 23 for
  // the leg. The reader takes up to 199 bytes at a time, so the second piece begins exactly at the
  // leg. One byte more or less and the leg would not be recognised.
  ASSERT_EQ(line.size(), 199u + 23u);
  Write("one.sty", line);
  STRATEGY_TEMPLATE t;
  ASSERT_EQ(st::ReadTemplateFile(File("one.sty").c_str(), t, 1), 1);
  EXPECT_EQ(t.strName.GetLength(), 194);
  EXPECT_EQ(Legs(t), "0,0,1,-1,1,4;");
}

TEST_F(StrategyFilesTest, BasicListingsFollowKindAndOutlook) {
  // The three digits stand for kind, outlook on direction and outlook on volatility. 021 appears
  // twice to show that one pattern can find several files.
  const char* titles[] = {"000Up", "012Flat", "021DownA", "021DownB", "022Down", "100Hedge", "101Hedge", "200Arb"};
  for (const char* title : titles) Write(std::string("data/PositionGroup/Strategy/") + title + ".sty", "Name|x|\r\n");
  // A folder whose name fits the pattern for 021. It must not turn up in the list.
  fs::create_directories(File("data/PositionGroup/Strategy/021Folder.sty"));
  // The last character of File("") is taken off, because BasicFolder is given the root without its
  // trailing separator.
  const CString folder = st::BasicFolder(File("").substr(0, File("").size() - 1).c_str());
  auto list = [&](int kind, int direction, int volatility) {
    std::vector<CString> got = st::ListTemplateTitles(folder, st::BasicPattern(kind, direction, volatility));
    // Sorted because the order in which a folder is listed is not defined.
    std::sort(got.begin(), got.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    std::string out;
    for (const CString& t : got) out += std::string(t.GetString()) + " ";
    return out;
  };
  // Direction 2 and volatility 2 fit neither title, yet both are listed: for this kind the pattern
  // goes by the first digit alone. For kind 0 all three digits count, so (0, 2, 1) finds just the
  // 021 files.
  EXPECT_EQ(list(1, 2, 2), "100Hedge 101Hedge ");
  EXPECT_EQ(list(0, 2, 1), "021DownA 021DownB ");
  EXPECT_EQ(list(0, 1, 2), "012Flat ");
  EXPECT_EQ(list(2, 0, 0), "200Arb ");
  EXPECT_EQ(list(0, 1, 1), "");
  // A missing folder gives an empty list, not a failure.
  EXPECT_EQ(st::ListTemplateTitles(File("nothing").c_str(), "*.sty").size(), 0u);
}

// The title loses its three digits, the conditions each get a line of their own, and the detail
// text follows the strategy text directly without a heading. Records with other keys, such as the
// legs, leave no trace.
TEST_F(StrategyFilesTest, ExplanationTextOfConditionsStrategyAndDetail) {
  const std::string file =
      "Name|010买入跨式|\r\nJongmok|0|0|0|0|0|1|\r\n[Condition]|大幅波动|方向不明|波动率扩大|\r\n"
      "[Strategy]|买入看涨和看跌。|\r\n[Detail]|损失有限。|\r\nOther|ignored|\r\n";
  Write("a.sty", file);
  const std::string expected =
      "\r\n买入跨式   \r\n\r\n[应用条件]\r\n大幅波动\r\n方向不明\r\n波动率扩大\r\n[策略内容]\r\n买入看涨和看跌。损失有限。";
  EXPECT_EQ(std::string(st::ExplanationText(File("a.sty").c_str(), "010买入跨式").GetString()), expected);
  // The same file in UTF-16 with its byte-order mark reads the same.
  std::vector<WCHAR> wide(file.size() + 1);
  // The length is passed explicitly, so n counts the characters without a terminator. No character
  // takes less than one byte, so a buffer of the file's size is large enough.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, file.c_str(), static_cast<int>(file.size()), wide.data(),
                                      static_cast<int>(wide.size()));
  std::string utf16 = "\xFF\xFE";
  for (int i = 0; i < n; ++i) {
    // The low byte goes first, matching the mark FF FE. The bytes are appended one by one, so the
    // zero high bytes of plain letters stay in the string.
    utf16 += static_cast<char>(wide[static_cast<size_t>(i)] & 0xFF);
    utf16 += static_cast<char>((wide[static_cast<size_t>(i)] >> 8) & 0xFF);
  }
  Write("w.sty", utf16);
  EXPECT_EQ(std::string(st::ExplanationText(File("w.sty").c_str(), "010买入跨式").GetString()), expected);
  EXPECT_EQ(std::string(st::ExplanationText(File("none.sty").c_str(), "010x").GetString()), "");
}

}  // namespace strategyfilestest
