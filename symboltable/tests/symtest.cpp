// The tests' application, main frame, program folder and code tables.
#include "symtest.h"

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace symtest {

namespace fs = std::filesystem;

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("SymboltableTest") {}
};

TestApp& App() {
  // Built on the first call and then kept. The application object has to exist before AfxWinInit,
  // which stores the startup data in it.
  static TestApp* app = [] {
    auto* a = new TestApp;  // lives as long as the process
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

template <class Row>
const instruments::FieldDesc<Row>& FieldNamed(std::span<const instruments::FieldDesc<Row>> fields,
                                              std::string_view name) {
  for (const auto& f : fields)
    if (name == f.name) return f;
  // The test is marked as failed, but the caller still needs a reference, so the first field is
  // returned. The list must therefore not be empty.
  ADD_FAILURE() << "no field " << name;
  return fields.front();
}

template <class Row>
void Put(std::string& record, const instruments::FieldDesc<Row>& f, const std::string& value) {
  // The assertion leaves only this function, so a value that is too long fails the test and the
  // record stays unchanged.
  ASSERT_LE(value.size(), static_cast<size_t>(f.size)) << f.name;
  // Text fields are filled up with NULs, other kinds with blanks: "10" in a five-byte number field
  // becomes "10" and three blanks.
  const char pad = f.kind == instruments::FieldKind::Text ? '\0' : ' ';
  std::string bytes = value;
  bytes.resize(f.size, pad);
  record.replace(f.offset, f.size, bytes);
}

}  // namespace

// Read from disk once and shared by the tests as const; a test that needs changes builds its own
// set or patches the written files.
const instruments::InstrumentSet& DemoSet() {
  static const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
  return set;
}

instruments::Instrument Future(const std::string& exchange, const std::string& code, const std::string& product,
                               int month) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code;
  in.kind = instruments::Kind::Future;
  in.product = product;
  in.productName = product;
  in.month = month;
  in.multiplier = 10;
  in.tick = 1;
  in.openDate = 20260101;
  // The month is given as yymm: 2701 gives 20000000 + 270100 + 15 = 20270115.
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.expireDate;
  in.endDelivDate = in.expireDate;
  in.preSettle = 100;
  in.upperLimit = 110;
  in.lowerLimit = 90;
  in.longMargin = 0.1;
  in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  return in;
}

// Starts from a future of month 2701, so the expiry is 20270115 whatever the code says. Series and
// underlying get the same value, and the delivery dates are cleared.
instruments::Instrument Option(const std::string& exchange, const std::string& code, const std::string& product,
                               const std::string& series, bool call, double strike) {
  instruments::Instrument in = Future(exchange, code, product, 2701);
  in.kind = call ? instruments::Kind::Call : instruments::Kind::Put;
  in.underlying = series;
  in.series = series;
  in.strike = strike;
  in.startDelivDate = in.endDelivDate = 0;
  return in;
}

// A link keeps the future's values and names the contract it stands for in its underlying field.
instruments::Instrument Link(const std::string& exchange, const std::string& code, const std::string& product,
                             const std::string& contract) {
  instruments::Instrument in = Future(exchange, code, product, 2701);
  in.kind = instruments::Kind::Link;
  in.underlying = contract;
  return in;
}

// Stops at the first NUL or at the field's end, so a completely filled field without terminator is
// read correctly. Trailing blanks are kept.
std::string Text(const char* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  return std::string(field, n);
}

void SymbolTest::SetUp() {
  App();
  const char* zone = getenv("TZ");
  // Remembers whether TZ was set at all, so TearDown can tell an empty value from a missing one.
  // The value is copied before setenv, which may invalidate the pointer.
  hadZone_ = zone != nullptr;
  savedZone_ = zone ? zone : "";
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  // Must be read before the working directory changes; TearDown returns to it.
  dist_ = fs::current_path().string();
  // mkdtemp replaces the X characters in place, so this has to be a writable array.
  char pattern[] = "/tmp/symboltable-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  CCodeTableMan::ResetCodeTableOnMemory();
}

void SymbolTest::TearDown() {
  CInterestCodeMan::RemoveSearchGroup();
  CCodeTableMan::ResetCodeTableOnMemory();
  CCodeTableMan::SetMainFrameWnd(nullptr);
  if (frame_) {
    // Cleared first, because MFC posts a quit message when the application's main window is
    // destroyed, and that would reach the next test's message loop.
    App().m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  // Runs after the working directory has left the folder. The error code overload keeps a failed
  // removal from throwing, and temp_ is empty when SetUp could not create a folder.
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
  if (hadZone_)
    setenv("TZ", savedZone_.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// Creates the frame on the first call and reuses it afterwards; each call sets the trading date
// anew and registers the frame with the code table manager.
CTestMainFrame& SymbolTest::Frame(LONG lTradingDate) {
  if (!frame_) {
    frame_ = new CTestMainFrame;
    EXPECT_TRUE(frame_->Create(nullptr, "Terminal"));
    App().m_pMainWnd = frame_;
  }
  frame_->lTradingDate = lTradingDate;
  CCodeTableMan::SetMainFrameWnd(frame_);
  return *frame_;
}

void SymbolTest::WriteTables(const instruments::InstrumentSet& set) { instruments::WriteCodeTables(set, temp_); }

// The files are written and the trading date is in place before the manager reads the tables. Its
// result is passed on; the tests here expect 1.
int SymbolTest::Load(const instruments::InstrumentSet& set, LONG lTradingDate) {
  WriteTables(set);
  Frame(lTradingDate);
  return CCodeTableMan::SetCodeTableOnMemory();
}

void SymbolTest::PatchMaster(const std::string& exchange, const std::string& code, std::string_view field,
                             const std::string& value) {
  const std::string file = instruments::MasterFilePath(exchange);
  std::string data = ReadFile(file);
  const auto fields = instruments::MasterFields();
  const auto& codeField = FieldNamed(fields, "code");
  bool found = false;
  // Walks the file in whole records; an incomplete rest at the end is left alone. Every record
  // with the code is patched, and a missing file reads as empty and ends in the assertion below.
  for (size_t at = 0; at + instruments::kMasterRecordSize <= data.size(); at += instruments::kMasterRecordSize) {
    std::string record = data.substr(at, instruments::kMasterRecordSize);
    if (instruments::DecodeField(codeField.kind, std::string_view(record).substr(codeField.offset, codeField.size)) !=
        code)
      continue;
    Put(record, FieldNamed(fields, field), value);
    // The record keeps its length, so the following offsets stay valid.
    data.replace(at, record.size(), record);
    found = true;
  }
  ASSERT_TRUE(found) << code << " is not in " << file;
  WriteFile(file, data);
}

// Works like PatchMaster, on the exchange list and with the exchange code as the key.
void SymbolTest::PatchExchange(const std::string& exchange, std::string_view field, const std::string& value) {
  const std::string file = instruments::ExchangeListPath();
  std::string data = ReadFile(file);
  const auto fields = instruments::ExchangeFields();
  const auto& codeField = FieldNamed(fields, "exchange_code");
  bool found = false;
  for (size_t at = 0; at + instruments::kExchangeRecordSize <= data.size(); at += instruments::kExchangeRecordSize) {
    std::string record = data.substr(at, instruments::kExchangeRecordSize);
    if (instruments::DecodeField(codeField.kind, std::string_view(record).substr(codeField.offset, codeField.size)) !=
        exchange)
      continue;
    Put(record, FieldNamed(fields, field), value);
    data.replace(at, record.size(), record);
    found = true;
  }
  ASSERT_TRUE(found) << exchange << " is not in " << file;
  WriteFile(file, data);
}

// Creates missing parent folders and replaces an existing file. Binary mode keeps the bytes
// unchanged, which enciphered and fixed-size records need.
void SymbolTest::WriteFile(const std::string& relative, const std::string& bytes) {
  fs::path path = fs::path(temp_) / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened gives an empty string and no failure; use Exists to tell it from an
// empty file.
std::string SymbolTest::ReadFile(const std::string& relative) {
  std::ifstream in(fs::path(temp_) / relative, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool SymbolTest::Exists(const std::string& relative) { return fs::exists(fs::path(temp_) / relative); }

}  // namespace symtest
