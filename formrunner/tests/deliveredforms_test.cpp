// The delivered user-screen forms as the program folder holds them: each is its readable
// source enciphered, reads back whole, names a library of the program folder or binds
// fields its TR table has.
#include <gtest/gtest.h>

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
      {"6320.qsf", "委托日志查询", "tradewatch"},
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

}  // namespace
