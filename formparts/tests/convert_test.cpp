// The display conversions of TR fields and the UTF-16 holder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formparts/convert.h"
#include "formparts/datamanager.h"
#include "symboltable/symboltable.h"

namespace formparts {
namespace {

TEST(ConvertTest, Conversions) {
  struct {
    const char* name;
    ConvertProc convert;
    const char* in;
    const char* out;
  } cases[] = {
      {"comma", CConvData::ConvComma, "1234567", "1,234,567"},
      {"comma", CConvData::ConvComma, "-1234.5", "-1,234.5"},
      {"comma", CConvData::ConvComma, "+1000", "1,000"},
      {"comma", CConvData::ConvComma, "999", "999"},
      {"comma", CConvData::ConvComma, "", ""},
      {"comma", CConvData::ConvComma, "100000", "100,000"},
      {"comma", CConvData::ConvComma, "-12345.6789", "-12,345.6789"},
      {"comma", CConvData::ConvComma, "1.2.3456", "1.2.3456"},  // from the last '.' on as it stands
      {"comma", CConvData::ConvComma, "1234.", "1,234."},
      {"comma", CConvData::ConvComma, "-", "-"},
      {"date1", CConvData::ConvDate1, "20240930", "2024/09/30"},
      {"date1", CConvData::ConvDate1, "2024093", ""},
      {"date1", CConvData::ConvDate1, "202409301", ""},
      {"date2", CConvData::ConvDate2, "20240930", "09/30"},
      {"date2", CConvData::ConvDate2, "2024093", ""},
      {"time1", CConvData::ConvTime1, "0930ab", "09:30"},
      {"time1", CConvData::ConvTime1, "093", ""},
      {"time2", CConvData::ConvTime2, "093015123", "09:30:15"},
      {"time2", CConvData::ConvTime2, "09301", ""},
      {"abs", CConvData::ConvABS, "-12.5", "12.5"},
      {"abs", CConvData::ConvABS, "+7", "7"},
      {"abs", CConvData::ConvABS, "--7", "-7"},
      {"abs", CConvData::ConvABS, "", ""},
      {"code without a record", CConvData::ConvCode, "IF2409", "IF2409"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " of \"" + c.in + "\"");
    const bool keepsValue = c.convert == CConvData::ConvABS || c.convert == CConvData::ConvCode;
    LONG_PTR value = keepsValue ? 0 : 77;
    EXPECT_STREQ(c.convert(c.in, value), c.out);
    EXPECT_EQ(value, 0);
  }
  LONG_PTR value = 77;
  EXPECT_STREQ(CConvData::ConvABS("-1", value), "1");
  EXPECT_EQ(value, 77);  // left as it was
}

// A number whose result is far longer than 127 characters keeps all its digits.
TEST(ConvertTest, CommasInALongNumber) {
  std::string digits;
  for (int i = 0; i < 200; ++i) digits += static_cast<char>('0' + (i * 7) % 10);
  LONG_PTR value = 1;
  const CString text = CConvData::ConvComma(("-" + digits + ".25").c_str(), value);
  const std::string out(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
  ASSERT_EQ(out.size(), 1 + 200 + 66 + 3u);  // sign, digits, a comma per full group, fraction
  EXPECT_EQ(out.front(), '-');
  EXPECT_EQ(out.substr(out.size() - 3), ".25");
  std::string kept;
  for (size_t i = 1; i < out.size() - 3; ++i) {
    // 200 = 2 + 3 x 66: the first comma after two digits, then one every four characters.
    if ((i - 1) >= 2 && (i - 1 - 2) % 4 == 0) {
      EXPECT_EQ(out[i], ',') << "at " << i;
    } else {
      kept += out[i];
    }
  }
  EXPECT_EQ(kept, digits);
}

TEST(ConvertTest, CodeGivesTheSymbolName) {
  CODE_TABLE record;
  std::memset(&record, ' ', sizeof(record));
  const char name[] = "沪深300股指";
  std::memcpy(record.szName, name, std::strlen(name));
  std::memcpy(record.szCode, "IF2409", 6);
  LONG_PTR value = reinterpret_cast<LONG_PTR>(&record);
  EXPECT_STREQ(CConvData::ConvCode("IF2409", value), name);
  EXPECT_EQ(value, reinterpret_cast<LONG_PTR>(&record));
  // A name that fills its field has no terminator: the field's 21 bytes, no more.
  std::memset(record.szName, 'N', sizeof(record.szName));
  EXPECT_STREQ(CConvData::ConvCode("", value), std::string(21, 'N').c_str());
}

TEST(DataManagerTest, MultibyteToUtf16) {
  const std::u16string empty(CBaseSeriesfeed::CQA2W(""));
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(std::u16string(CBaseSeriesfeed::CQA2W(nullptr)).empty());
  EXPECT_EQ(std::u16string(CBaseSeriesfeed::CQA2W("沪深300股指期货")), u"沪深300股指期货");
  EXPECT_EQ(std::u16string(CBaseSeriesfeed::CQA2W("//Form/CTRL[@Name='Edit1']")), u"//Form/CTRL[@Name='Edit1']");
}

// The data managers of the runtime are deleted through the base.
TEST(DataManagerTest, DeletesThroughTheBase) {
  static int deleted = 0;
  struct Manager : CBaseSeriesfeed {
    ~Manager() override { ++deleted; }
  };
  CBaseSeriesfeed* manager = new Manager;
  delete manager;
  EXPECT_EQ(deleted, 1);
}

}  // namespace
}  // namespace formparts
