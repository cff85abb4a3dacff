// The strategy order settings record around a chart window: the defaults file, copies, the
// archive block, switching delayed and modified orders off and the upload of TR 4702.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "autoorders/records.h"
#include "gateway/commdef.h"
#include "gateway/packetconv.h"
#include "hostfixture.h"
#include "platform/afxfile.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/module.h"

namespace fs = std::filesystem;

namespace ordersettingstest {

// Views the record as a flat row of 45 ints so that a test can compare it whole and name a field
// by index: 0 to 35 are the user prices, 36 to 44 the Setting part. The count is fixed here and
// must follow the record's size.
std::vector<int32_t> IntsOf(const TRADE_EXTEND_INFO& info) {
  const auto* p = reinterpret_cast<const int32_t*>(&info);
  return std::vector<int32_t>(p, p + 45);
}

// A record whose ints are 1000 + their index.
TRADE_EXTEND_INFO Numbered() {
  TRADE_EXTEND_INFO info;
  auto* p = reinterpret_cast<int32_t*>(&info);
  for (int i = 0; i < 45; ++i) p[i] = 1000 + i;
  return info;
}

// What a record holds when the settings file has no entries: 36 zero user prices, then the nine
// Setting ints, with a delay of 5 seconds at index 37 and price kind 17 at 41 and 44.
std::vector<int32_t> DefaultInts() {
  std::vector<int32_t> ints(36, 0);
  for (int v : {0, 5, 0, 0, 60, 17, 0, 60, 17}) ints.push_back(v);
  return ints;
}

// What was stored in an archive, as ints.
std::vector<int32_t> Stored(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    // The scope ends the archive before the file is measured; Close flushes what it still buffers,
    // without which the length could come out short.
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
  }
  const size_t n = static_cast<size_t>(file.GetLength());
  std::vector<int32_t> ints(n / 4);
  file.SeekToBegin();
  file.Read(ints.data(), static_cast<UINT>(n));
  return ints;
}

struct Upload {
  int trCode = 0;
  int device = 0;
  std::string flags;
  std::string head, length, text;
};
// A function static lets the frame's handler and the test body reach the same list. It outlives a
// test, so it is cleared before uploads are counted.
std::vector<Upload>& Uploads() {
  static std::vector<Upload> uploads;
  return uploads;
}

}  // namespace ordersettingstest

using namespace ordersettingstest;

namespace {

// Runs each test inside a folder of its own, because the settings file is found relative to the
// current directory. The folder starts without that file, so a load gives the defaults until a
// test saves.
class OrderSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    home_ = fs::current_path();
    own_ = fs::temp_directory_path() / ("ordersettings_" + std::to_string(::getpid()));
    fs::remove_all(own_);
    fs::create_directories(own_ / "SysFiles" / "user");
    fs::current_path(own_);
  }
  void TearDown() override {
    // The folder must no longer be the current directory when it is deleted.
    fs::current_path(home_);
    fs::remove_all(own_);
  }
  CTivChartWindow window_;  // no window is needed for the record operations
  fs::path home_, own_;
};

TEST_F(OrderSettingsTest, StoringWithoutARecordWritesTheSettingsFileDefaults) {
  // Starts as something other than null, so the check below shows that the call itself returned
  // null.
  void* answer = reinterpret_cast<void*>(1);
  std::vector<int32_t> expected{1, 0};
  const std::vector<int32_t> defaults = DefaultInts();
  expected.insert(expected.end(), defaults.begin(), defaults.end());
  EXPECT_EQ(Stored([&](CArchive& ar) { answer = window_.TivSetupEXSerialize(ar, nullptr, 1, 10); }), expected);
  EXPECT_EQ(answer, nullptr);

  TRADE_EXTEND_INFO record = Numbered();
  // Keeps the leading 1 and 0, which are expected here too although this call passes version 0.0:
  // 2 + 45 ints make 47, or 188 bytes.
  expected.resize(2);
  const std::vector<int32_t> numbered = IntsOf(record);
  expected.insert(expected.end(), numbered.begin(), numbered.end());
  EXPECT_EQ(Stored([&](CArchive& ar) { answer = window_.TivSetupEXSerialize(ar, &record, 0, 0); }), expected);
  EXPECT_EQ(answer, &record);
  EXPECT_EQ(expected.size() * 4, 188u);
}

TEST_F(OrderSettingsTest, LoadingReadsTheBlockOnlyFromVersionOnePointTen) {
  TRADE_EXTEND_INFO written = Numbered();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    window_.TivSetupEXSerialize(ar, &written, 1, 10);
    // A marker right behind the block; reading it back below shows that loading stops exactly at
    // the block's end.
    ar << static_cast<int32_t>(4242);
    ar.Close();
  }
  TRADE_EXTEND_INFO passed{};
  {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(window_.TivSetupEXSerialize(ar, &passed, 1, 9), &passed);
    int32_t first = 0;
    ar >> first;
    EXPECT_EQ(first, 1) << "nothing was read";
  }
  {
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // From 1.10 on, loading returns a newly allocated record that the caller must delete, and the
    // passed one stays all zero.
    auto* loaded = static_cast<TRADE_EXTEND_INFO*>(window_.TivSetupEXSerialize(ar, &passed, 1, 10));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, &passed);
    EXPECT_EQ(IntsOf(*loaded), IntsOf(written));
    int32_t after = 0;
    ar >> after;
    EXPECT_EQ(after, 4242) << "47 ints were read";
    delete loaded;
  }
  EXPECT_EQ(IntsOf(passed), std::vector<int32_t>(45, 0));
}

TEST_F(OrderSettingsTest, TheDefaultsGoToTheSettingsFileAndBack) {
  TRADE_EXTEND_INFO record = Numbered();
  window_.TivSetSaveDefaultEXParam(&record);
  window_.TivSetSaveDefaultEXParam(nullptr);
  std::ifstream in("SysFiles/user/TivSysTrade.ini");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("[SAVE_PARAM_BY_OTHER]"), std::string::npos);
  EXPECT_NE(text.find("UserPrice_Entry_Buy_Close_Type=1000"), std::string::npos);
  EXPECT_NE(text.find("UserPrice_Exit_Sell_Limit_Tick=1035"), std::string::npos);
  EXPECT_NE(text.find("UseDelay_Time=1037"), std::string::npos);
  EXPECT_NE(text.find("UseAutoModify2nd_Kind=1044"), std::string::npos);
  // Index 13 is 9 + 3 + 1: nine ints per side and three per price group, so entry sell, second
  // group, second field. Index 20 is 18 + 2: exit buy, first group, third field.
  EXPECT_EQ(TradeExtendInfoKey(13), "UserPrice_Entry_Sell_Stop_Kind");
  EXPECT_EQ(TradeExtendInfoKey(20), "UserPrice_Exit_Buy_Close_Tick");

  TRADE_EXTEND_INFO loaded{};
  window_.TivSetLoadDefaultEXParam(&loaded);
  EXPECT_EQ(IntsOf(loaded), IntsOf(record));
  window_.TivSetLoadDefaultEXParam(nullptr);

  // Copies: of a source, or of the file without one; a new record without a target.
  TRADE_EXTEND_INFO target{};
  EXPECT_EQ(window_.TivGetCopyTradeExtendInfo(nullptr, &target), &target);
  EXPECT_EQ(IntsOf(target), IntsOf(record));
  fs::remove("SysFiles/user/TivSysTrade.ini");
  auto* fresh = static_cast<TRADE_EXTEND_INFO*>(window_.TivGetCopyTradeExtendInfo(nullptr, nullptr));
  EXPECT_EQ(IntsOf(*fresh), DefaultInts());
  delete fresh;
  TRADE_EXTEND_INFO source = Numbered();
  auto* copy = static_cast<TRADE_EXTEND_INFO*>(window_.TivGetCopyTradeExtendInfo(&source, nullptr));
  EXPECT_EQ(IntsOf(*copy), IntsOf(source));
  delete copy;
}

TEST_F(OrderSettingsTest, SwitchingOffClearsOnlyDelayedEntryAndAutomaticModification) {
  const TRADE_EXTEND_INFO before = Numbered();
  TRADE_EXTEND_INFO record = before;
  window_.TivSetChangeTradeEXInfo(2, &record);
  EXPECT_EQ(IntsOf(record), IntsOf(before));
  window_.TivSetChangeTradeEXInfo(1, &record);
  std::vector<int32_t> expected = IntsOf(before);
  // Index 36 switches delayed entry and 38 automatic modification; the seconds and kinds beside
  // them stay, as 1037 and 1044 show below.
  expected[36] = 0;
  expected[38] = 0;
  EXPECT_EQ(IntsOf(record), expected);
  window_.TivSetChangeTradeEXInfo(1, nullptr);

  S_ORDER_SETTING_EX setting{};
  window_.TivGetSystemOrderSettingEX(&record, &setting);
  EXPECT_EQ(setting.DelaySeconds, 1037);
  EXPECT_EQ(setting.SecondPriceKind, 1044);
  const S_ORDER_SETTING_EX changed{1, 9, 1, 1, 30, 12, 0, 45, 17};
  window_.TivSetSystemOrderSettingEX("ignored", &record, const_cast<S_ORDER_SETTING_EX*>(&changed));
  EXPECT_EQ(std::memcmp(&record.Setting, &changed, sizeof changed), 0);
  EXPECT_EQ(IntsOf(record)[35], 1035) << "the user prices stay";
}

TEST_F(OrderSettingsTest, TheUploadFillsTheUserPricesOfKind22AndTheDelaysThenGoesAsTR4702) {
  auto& frame = hosttest::Frame();
  Uploads().clear();
  frame.Answer(WM_TIV_REQUEST_DATA, [](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
    const auto* body = static_cast<const TR4702_INPUT*>(request->pInData);
    Upload u;
    u.trCode = request->hdr.nTrCode;
    u.device = request->hdr.nDeviceID;
    u.flags.assign(request->hdr.szFlags, 4);
    u.head.assign(body->head, sizeof body->head);
    u.length.assign(body->szLen, sizeof body->szLen);
    // The length comes from the eight-digit field, "00000300" giving 300, so the text needs no
    // closing zero.
    u.text.assign(reinterpret_cast<const char*>(body->pData), std::stoul(u.length));
    Uploads().push_back(u);
    return 1;
  });
  TRADE_EXTEND_INFO record{};
  ORDER_SETTING* entry = &record.Entry.Buy.Setting[0];
  ORDER_SETTING* exit = &record.Exit.Buy.Setting[0];
  // One pointer runs over six settings, three for buy and then three for sell, which relies on the
  // two sides lying next to each other. exit[4], for instance, is {0, 18, 28} and goes out as
  // "018028".
  for (int i = 0; i < 6; ++i) {
    entry[i] = {1, 12, 100 + i};
    exit[i] = {i % 2, 17 + i % 3, 7 * i};
  }
  record.Setting = {1, 25, 0, 1, 60, 17, 1, 120, 12};

  std::string text(300, 'x');
  std::memcpy(&text[64], "cu2701                         SHFE     ", 40);
  // Two kinds of two digits each: entry 05 at 170 and exit 22 at 172. Kind 22 takes the user
  // prices, so this call fills the exit block at 210 but not the entry block at 174.
  std::memcpy(&text[170], "0522", 4);
  window_.TivSendOrderRequest(&text[0], static_cast<int>(text.size()), &record);
  std::string expected(300, 'x');
  std::memcpy(&expected[64], "cu2701                         SHFE     ", 40);
  std::memcpy(&expected[170], "0522", 4);
  std::memcpy(&expected[210], "017000118007019014117021018028119035", 36);
  std::memcpy(&expected[246], "1025", 4);
  EXPECT_EQ(text, expected) << "entry kind 5 leaves the entry settings; modification off leaves 250-261";

  record.Setting.AutoModify = 1;
  std::memcpy(&text[170], "22", 2);
  window_.TivSendOrderRequest(&text[0], static_cast<int>(text.size()), &record);
  std::memcpy(&expected[170], "22", 2);
  std::memcpy(&expected[174], "112100112101112102112103112104112105", 36);
  // Two stages, each a switch digit, a three-digit number and a two-digit kind: 1, 60, 17 gives
  // "106017" and 1, 120, 12 gives "112012".
  std::memcpy(&expected[250], "106017112012", 12);
  EXPECT_EQ(text, expected);

  ASSERT_EQ(Uploads().size(), 2u);
  const Upload& u = Uploads()[1];
  EXPECT_EQ(u.trCode, 4702);
  EXPECT_EQ(u.device, 1);
  EXPECT_EQ(u.flags, "NN0N");
  EXPECT_EQ(u.head, "demo01         ");
  EXPECT_EQ(u.length, "00000300");
  EXPECT_EQ(u.text, expected);

  window_.TivSendOrderRequest(nullptr, 10, &record);
  window_.TivSendOrderRequest(&text[0], 0, &record);
  EXPECT_EQ(Uploads().size(), 2u) << "nothing for a null or empty text";
  std::string shortText(100, 'y');
  // The kinds at 170 lie past these 100 bytes, so no field is filled, yet the text is still sent
  // and the count rises to 3.
  window_.TivSendOrderRequest(&shortText[0], static_cast<int>(shortText.size()), &record);
  EXPECT_EQ(shortText, std::string(100, 'y')) << "a text without the fields is not written past its end";
  EXPECT_EQ(Uploads().size(), 3u);
}

}  // namespace
