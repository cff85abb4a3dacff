// The delivered user-screen forms as the program folder holds them: each is its readable
// source enciphered, reads back whole, names a library of the program folder or binds
// fields its TR table has.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formparts/baseobject.h"
#include "formparts/form.h"
#include "formparts/grid.h"
#include "formparts/orderinputs.h"
#include "platform/msxml.h"
#include "symboltable/symboltable.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A form that keeps what it reads.
class ReadBack : public formparts::CBaseForm {
 public:
  void AddBaseObject(formparts::CBaseObject* pObject) override { objects.emplace_back(pObject); }
  formparts::CBaseObject* GetBaseObject(int nIndex) override {
    return nIndex >= 0 && nIndex < static_cast<int>(objects.size()) ? objects[static_cast<size_t>(nIndex)].get()
                                                                     : nullptr;
  }
  std::vector<std::unique_ptr<formparts::CBaseObject>> objects;
};

// Data id -> Unique of a TR table source's reply.
std::map<int, int> ReplyFields(const std::string& text) {
  std::map<int, int> fields;
  const std::string reply = text.substr(text.find("<Reply"));
  const std::regex data("<Data ID=\"(\\d+)\" Unique=\"(\\d+)\"");
  for (auto it = std::sregex_iterator(reply.begin(), reply.end(), data); it != std::sregex_iterator(); ++it)
    fields.emplace(std::stoi((*it)[1]), std::stoi((*it)[2]));  // the first book level
  return fields;
}

struct Expected {
  const char* file;
  const char* name;
  const char* library;  // null: a form of objects
};

TEST(DeliveredForms, EachReadsBackAndBindsWhatItsTablesHold) {
  if (!fs::exists("TRTable/T0001.tbl")) GTEST_SKIP() << "not run in the program folder";
  ::CoInitialize(nullptr);
  const std::map<int, int> snapshot = ReplyFields(ReadWhole(fs::path(TR_TABLE_SOURCE_DIR) / "T0001.tbl.xml"));
  ASSERT_FALSE(snapshot.empty());
  const Expected expected[] = {
      {"1104.qsf", "期权希腊值", "quoteviews"},
      {"821010.qsf", "期权信息", "quoteviews"},
      {"6320.qsf", "委托日志查询", "tradewatch"},
      {"scriptlog.qsf", "自动下单设置日志", "autoorders"},
      {"chartcontrol.qsf", "策略图表", "plotwindows"},
      {"840100.qsf", "期权时间类", nullptr},
      {"840110.qsf", "期权日线类", nullptr},
  };
  int sources = 0;
  for (const auto& entry : fs::directory_iterator(DEMO_SCREEN_SOURCE_DIR)) sources += entry.path().extension() == ".xml";
  EXPECT_GE(sources, static_cast<int>(std::size(expected)));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    const fs::path path = fs::path("map/Builder") / e.file;
    ASSERT_TRUE(fs::exists(path));
    // Enciphered: the source's text is not in the delivered file.
    EXPECT_EQ(ReadWhole(path).find("<Form"), std::string::npos);
    ReadBack form;
    form.LoadForm(path.string().c_str());
    ASSERT_TRUE(form.GetLoadError().IsEmpty()) << form.GetLoadError().GetString();
    EXPECT_STREQ(form.GetFormName(), e.name);
    if (std::string(e.file).size() == 8)
      EXPECT_STREQ(CMainMenuMan::GetScriptFormName(std::string(e.file, 4).c_str()), e.name);
    if (e.library != nullptr) {
      EXPECT_TRUE(form.IsDLLForm());
      EXPECT_STREQ(form.GetDLLName(), e.library);
      EXPECT_EQ(form.GetSplitMode(), 1);
      EXPECT_TRUE(form.objects.empty());
      continue;
    }
    // The quote pages: the symbol asks TR 1130, the values take its reply's fields and the
    // real-time quotes follow them on the form's thread.
    EXPECT_FALSE(form.IsDLLForm());
    EXPECT_TRUE(form.IsUseThread());
    ASSERT_EQ(form.GetTRList().GetSize(), 1);
    EXPECT_EQ(form.GetTRList()[0], 50000u);
    int bound = 0, asking = 0;
    for (const auto& object : form.objects) {
      if (object->GetTRID() == 0) continue;
      EXPECT_EQ(object->GetTRID(), 1) << object->GetName().GetString();
      ++bound;
      if (object->GetREQDID() == 1000) {
        // The symbol code control: the request's one field, accepting futures and options.
        ++asking;
        auto* code = dynamic_cast<formparts::CBaseJongCode*>(object.get());
        ASSERT_NE(code, nullptr) << object->GetName().GetString();
        EXPECT_EQ(code->GetCategoryStyle() & 0x6u, 0x6u);
        continue;
      }
      const auto field = snapshot.find(object->GetRCVDID());
      ASSERT_NE(field, snapshot.end()) << object->GetName().GetString();
      EXPECT_EQ(object->GetRCVDataIndex(), field->second) << object->GetName().GetString();
    }
    EXPECT_GE(bound, 8);
    EXPECT_EQ(asking, 1) << "one object carries the symbol";
  }
}

// The futures quote screen and the order form it opens: both read back under their names;
// the quote's values take TR 1's fields, its grid and hidden count TR 2's (the list quotes),
// and the order form is made of the order inputs.
TEST(DeliveredForms, TheQuoteScreenBindsItsListToTheListQuotesAndTheOrderFormHoldsTheOrderInputs) {
  if (!fs::exists("TRTable/T0002.tbl")) GTEST_SKIP() << "not run in the program folder";
  ::CoInitialize(nullptr);
  const std::map<int, int> snapshot = ReplyFields(ReadWhole(fs::path(TR_TABLE_SOURCE_DIR) / "T0001.tbl.xml"));
  const std::map<int, int> list = ReplyFields(ReadWhole(fs::path(TR_TABLE_SOURCE_DIR) / "T0002.tbl.xml"));
  ASSERT_EQ(list.at(1065), 1);

  ReadBack quote;
  quote.LoadForm("map/Builder/1105.qsf");
  ASSERT_TRUE(quote.GetLoadError().IsEmpty()) << quote.GetLoadError().GetString();
  EXPECT_STREQ(CMainMenuMan::GetScriptFormName("1105"), "期货行情");
  ASSERT_EQ(quote.GetTRList().GetSize(), 1);
  EXPECT_EQ(quote.GetTRList()[0], 50000u);
  formparts::CBaseGrid* grid = nullptr;
  bool count = false;
  for (const auto& object : quote.objects) {
    SCOPED_TRACE(object->GetName().GetString());
    if (auto* g = dynamic_cast<formparts::CBaseGrid*>(object.get())) {
      grid = g;
      continue;
    }
    if (object->GetTRID() == 1 && object->GetRCVDID() > 0) {
      ASSERT_TRUE(snapshot.count(object->GetRCVDID()));
      EXPECT_EQ(object->GetRCVDataIndex(), snapshot.at(object->GetRCVDID()));
    } else if (object->GetTRID() == 2) {
      // The count the script's symbols are asked by: a request field, never shown.
      count = object->GetREQDID() == 1065 && object->GetREQDataIndex() == 1 && !object->IsVisible();
    }
  }
  EXPECT_TRUE(count);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetTRID(), 2);
  EXPECT_EQ(grid->GetRCVDID(), 1065) << "its rows by the count found";
  int bound = 0;
  for (LONG col = 0; col < grid->GetCol(); ++col) {
    formparts::CBaseGridCell* cell = grid->GetCell(col, 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(list.count(cell->GetRCVDID())) << "column " << col;
    EXPECT_EQ(cell->GetRCVDataIndex(), list.at(cell->GetRCVDID())) << "column " << col;
    ++bound;
  }
  EXPECT_GE(bound, 5);

  ReadBack order;
  order.LoadForm("map/Builder/7002.qsf");
  ASSERT_TRUE(order.GetLoadError().IsEmpty()) << order.GetLoadError().GetString();
  EXPECT_STREQ(order.GetFormName(), "委托下单");
  std::vector<std::string> kinds;
  for (const auto& object : order.objects) kinds.emplace_back(object->GetTypeName().GetString());
  for (const char* kind : {"JongCode", "AccountNo", "PassWord", "HokaType", "OrderPrice", "OrderCount"})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

}  // namespace
