// The script host's parts beside the engine: script handles and code records, the limits read
// from formrunner.ini, the type library made from registered classes, and Base64.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "script_test_support.h"

namespace scriptparts_tests {

using script_test::LogLines;

// ---- Script handles ---------------------------------------------------------------------

class ScriptHandlesTest : public ::testing::Test {
 protected:
  // Makes the log lines of a lookup countable: a valid handle adds none and a wrong one adds
  // exactly one.
  script_test::LogWindow log;
  // One table for the whole process, so handles outlive a case unless released; the case releases
  // those it added.
  CScriptHandles& table = CScriptHandles::Instance();
};

TEST_F(ScriptHandlesTest, EachKindResolvesOnlyAsItselfAndAWrongHandleLogsOneLine) {
  // Stands in storage for a symbol record. The case compares its address and never reads its
  // fields.
  static char symbolRecord[553];
  const auto* symbol = reinterpret_cast<const CODE_TABLE*>(symbolRecord);
  LONG s = table.AddSymbol(symbol);
  EXPECT_NE(s, 0);
  EXPECT_GT(s, 0);
  EXPECT_EQ(table.AddSymbol(symbol), s) << "one record, one handle";
  EXPECT_EQ(table.AddSymbol(nullptr), 0);
  CODE_PARAM* code = NewCodeParam("IF2601", 6);
  // TRUE hands the record to the table, which deletes it when the handle is released; code must
  // not be used after that.
  LONG c = table.AddCodeParam(code, TRUE);
  EXPECT_NE(c, 0);
  EXPECT_NE(c, s);
  EXPECT_EQ(table.HandleOf(code), c);
  BYTE data[16] = {1, 2, 3, 4, 5};
  DWORD buffer = table.RegisterBuffer(data, sizeof data);
  // A position is a buffer and an offset into it. Offset 4 of these 16 bytes points at the value 5
  // and leaves 16 - 4 = 12 bytes.
  LONG p = table.AddPosition(buffer, 4);
  EXPECT_NE(p, 0);
  EXPECT_EQ(table.AddPosition(buffer + 1000, 0), 0);

  EXPECT_EQ(table.Symbol(s, "GetSymbol"), symbol);
  EXPECT_EQ(table.CodeParam(c, "GetCode"), code);
  const BYTE* at = nullptr;
  size_t left = 0;
  ASSERT_TRUE(table.Position(p, "GetData", &at, &left));
  EXPECT_EQ(*at, 5);
  EXPECT_EQ(left, 12u);
  EXPECT_TRUE(LogLines().empty());

  struct Case {
    LONG handle;
    int kind;  // asked as 1 symbol, 2 code record, 3 position
  } wrong[] = {{c, 1}, {p, 1}, {s, 2}, {p, 2}, {s, 3}, {c, 3}, {0, 1}, {0x7FFFFFF0, 2}, {-5, 3}};
  // Each row asks for a handle as a kind it is not, or uses a number that was never handed out,
  // including 0 and a negative one. The member name passed in has to appear in the log line, so
  // that a script's author can find the call.
  for (const Case& w : wrong) {
    LogLines().clear();
    bool found = w.kind == 1 ? table.Symbol(w.handle, "Member") != nullptr
                 : w.kind == 2 ? table.CodeParam(w.handle, "Member") != nullptr
                               : table.Position(w.handle, "Member", &at, &left);
    EXPECT_FALSE(found) << w.handle << " as " << w.kind;
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("Member"), std::string::npos) << LogLines()[0];
  }

  // A buffer that shrinks past the position, or goes, takes the position with it.
  table.UpdateBuffer(buffer, data, 4);
  LogLines().clear();
  // With 4 bytes left the valid offsets are 0 to 3, so offset 4 no longer resolves, though its
  // handle stays in the table.
  EXPECT_FALSE(table.Position(p, "GetData", &at, &left));
  EXPECT_EQ(LogLines().size(), 1u);
  // The position resolves again because it is worked out anew at each lookup: offset 4 from data +
  // 1 is data[5], which is 0.
  table.UpdateBuffer(buffer, data + 1, 8);
  ASSERT_TRUE(table.Position(p, "GetData", &at, &left));
  EXPECT_EQ(*at, 0);
  table.UnregisterBuffer(buffer);
  LogLines().clear();
  EXPECT_FALSE(table.Position(p, "GetData", &at, &left));
  EXPECT_EQ(LogLines().size(), 1u);

  // A record its owner frees resolves to nothing; an owned one goes with its handle.
  CODE_PARAM* kept = NewCodeParam("", 0);
  LONG k = table.AddCodeParam(kept, FALSE);
  // The owner keeps this record (FALSE above), so it has to tell the table before deleting it;
  // otherwise the handle would lead to freed memory.
  table.Forget(kept);
  delete kept;
  LogLines().clear();
  EXPECT_EQ(table.CodeParam(k, "GetCode"), nullptr);
  EXPECT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(table.HandleOf(kept), 0);
  EXPECT_TRUE(table.Release(c));  // deletes the owned record (the sanitizer build would see a leak)
  EXPECT_FALSE(table.Release(c));
  EXPECT_EQ(table.KindOf(c), ScriptHandleKind::kNone);
  // These handles can still be released although the buffer behind p and the record behind k have
  // gone.
  for (LONG h : {s, p, k}) EXPECT_TRUE(table.Release(h));
}

TEST(CodeParam, ANewRecordIsSpacesThenZerosWithTheCodeEndingAtByte39) {
  // The record is packed: 93 bytes and then the pointer, without padding. The byte offsets checked
  // below depend on this.
  static_assert(sizeof(CODE_PARAM) == 93 + sizeof(void*));
  CODE_PARAM* r = NewCodeParam("cu2603", 6);
  const auto* b = reinterpret_cast<const char*>(r);
  // The code is right-aligned in its 40 bytes, so six characters leave 34 spaces before them.
  // Bytes 40 to 72 are spaces as well, and from 73 on, the pointer included, all is zero.
  EXPECT_EQ(std::string(b, 40), std::string(34, ' ') + "cu2603");
  EXPECT_EQ(std::string(b + 40, 33), std::string(33, ' '));
  for (size_t i = 73; i < sizeof(CODE_PARAM); ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_EQ(r->pCodeTable, nullptr);
  delete r;
  // A length past the code or past 40 is cut.
  r = NewCodeParam("ABC", 10);
  // The length says 10 but the text ends after 3, so the code fills bytes 37 to 39.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r) + 37, 3), "ABC");
  delete r;
  std::string long50(50, 'x');
  r = NewCodeParam(long50.c_str(), 50);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r), 40), std::string(40, 'x'));
  // Still a space, so the characters beyond the 40th were dropped and did not spill into this
  // field.
  EXPECT_EQ(r->cMarketKind, ' ');
  delete r;
}

// ---- Limits -----------------------------------------------------------------------------

TEST(ScriptLimitsFile, MissingValuesGiveTheDefaultsAndOthersAreKeptWithinTheirBounds) {
  // A value without a leading number, an empty one or a missing one gives the default; a number is
  // brought within its bounds, so 99 becomes 100 and 60001 becomes 60000. A number too large to
  // hold counts as the maximum, and text after the digits is ignored, so " 750ms" is 750. Section
  // and key names match in any case.
  struct Case {
    const char* contents;  // NULL: no file
    int timeMs, heapMb;
  } cases[] = {
      {nullptr, 5000, 512},
      {"[Config]\r\n", 5000, 512},
      {"[Other]\r\nScriptTimeLimit=300\r\n", 5000, 512},
      {"[Config]\r\nScriptTimeLimit=200\r\nScriptHeapLimit=64\r\n", 200, 64},
      {"[config]\r\nscripttimelimit=60000\r\nscriptheaplimit=4096\r\n", 60000, 4096},
      {"[Config]\r\nScriptTimeLimit=99\r\nScriptHeapLimit=63\r\n", 100, 64},
      {"[Config]\r\nScriptTimeLimit=60001\r\nScriptHeapLimit=4097\r\n", 60000, 4096},
      {"[Config]\r\nScriptTimeLimit=-5\r\nScriptHeapLimit=0\r\n", 100, 64},
      {"[Config]\r\nScriptTimeLimit=99999999999999999999\r\nScriptHeapLimit=+1000\r\n", 60000, 1000},
      {"[Config]\r\nScriptTimeLimit=fast\r\nScriptHeapLimit=\r\n", 5000, 512},
      {"[Config]\r\nScriptTimeLimit= 750ms\r\nScriptHeapLimit=x64\r\n", 750, 512},
  };
  const std::string path = "limits_" + std::to_string(getpid()) + ".ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents ? c.contents : "(no file)");
    // Removes the file of the row before, so that the row without contents really finds none.
    std::remove(path.c_str());
    if (c.contents) std::ofstream(path, std::ios::binary) << c.contents;
    ScriptLimits l = ReadScriptLimits(path.c_str());
    EXPECT_EQ(l.nTimeLimitMs, c.timeMs);
    EXPECT_EQ(l.nHeapLimitMb, c.heapMb);
  }
  std::remove(path.c_str());
}

TEST(ScriptLimitsFile, TheProgramFolderDeliversTheDefaults) {
  // Looks for the file in the current folder and skips the case when it is not there, since
  // missing values would give the same defaults and prove nothing.
  std::ifstream delivered("formrunner.ini");
  if (!delivered) GTEST_SKIP() << "not run in the program folder";
  ScriptLimits l = ReadScriptLimits();
  EXPECT_EQ(l.nTimeLimitMs, 5000);
  EXPECT_EQ(l.nHeapLimitMb, 512);
}

// ---- Type library -----------------------------------------------------------------------

constexpr GUID Guid(BYTE last) { return {0x5A7E02C4, 0x1D3B, 0x4F8A, {0xB6, 0x0E, 0x93, 0x21, 0x7C, 0x44, 0xA8, last}}; }

const platform::AutomationClass kRegisteredAtStart{"Registered", Guid(1), Guid(2), Guid(3),
                                                   {{"Go", platform::AutomationMember::kMethod, VT_I4, {}}},
                                                   {{"OnGone", VT_EMPTY, {}}}};
// Has to stand below the class it names, because globals within one source file are initialised in
// the order of their definition.
FORMRUNNER_REGISTER_CLASS(kRegisteredAtStart);
const platform::AutomationClass kRegisteredLater{"Later", Guid(4), Guid(5), Guid(6), {}, {{"OnLate", VT_I4, {}}}};
// Shares Guid(5) with kRegisteredLater and has its other two GUIDs to itself, so it clashes once
// that class is registered.
const platform::AutomationClass kClashing{"Clashing", Guid(7), Guid(5), Guid(8), {}, {}};

// The attributes belong to the type information, so the GUID and the kind are copied before they
// are given back. A caller that does not need the kind leaves it null.
GUID GuidOf(ITypeInfo* info, TYPEKIND* kind = nullptr) {
  TYPEATTR* attr = nullptr;
  EXPECT_EQ(info->GetTypeAttr(&attr), S_OK);
  GUID g = attr->guid;
  if (kind) *kind = attr->typekind;
  info->ReleaseTypeAttr(attr);
  return g;
}

TEST(FormrunnerTypeLib, HoldsEveryRegisteredClassUnderItsLibraryId) {
  script_test::LogWindow log;
  ITypeLib* lib = nullptr;
  ASSERT_EQ(GetFormrunnerTypeLib(&lib), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, LIBID_Formrunner);
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  lib->ReleaseTLibAttr(attr);
  ITypeInfo* info = nullptr;
  TYPEKIND kind;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kRegisteredAtStart.clsid, &info), S_OK);
  EXPECT_EQ(GuidOf(info, &kind), kRegisteredAtStart.clsid);
  EXPECT_EQ(kind, TKIND_COCLASS);
  info->Release();
  EXPECT_EQ(lib->GetTypeInfoOfGuid(kRegisteredLater.clsid, &info), TYPE_E_ELEMENTNOTFOUND);

  // A class registered later is in the next library; the one handed out keeps its classes.
  EXPECT_TRUE(RegisterFormrunnerClass(kRegisteredLater));
  // Registering the same class again is accepted and is not taken for a clash with itself.
  EXPECT_TRUE(RegisterFormrunnerClass(kRegisteredLater));
  EXPECT_EQ(FindFormrunnerClass(kRegisteredLater.eventIid), &kRegisteredLater);
  EXPECT_EQ(lib->GetTypeInfoOfGuid(kRegisteredLater.clsid, &info), TYPE_E_ELEMENTNOTFOUND);
  ITypeLib* newer = nullptr;
  ASSERT_EQ(GetFormrunnerTypeLib(&newer), S_OK);
  ASSERT_EQ(newer->GetTypeInfoOfGuid(kRegisteredLater.clsid, &info), S_OK);
  info->Release();
  newer->Release();

  // GUIDs of another class are refused.
  LogLines().clear();
  EXPECT_FALSE(RegisterFormrunnerClass(kClashing));
  // The refusal covers the whole class: its own class id, which clashes with nothing, is not found
  // either.
  EXPECT_EQ(FindFormrunnerClass(kClashing.clsid), nullptr);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_NE(LogLines()[0].find("Clashing"), std::string::npos);

  // The loader fills an object's cache from the library, a stale cached library included.
  ITypeInfo* dispatch = nullptr;
  ITypeInfo* events = nullptr;
  // lib is still the library from before the later class was registered, so the loader has to
  // replace it to find these ids.
  ASSERT_EQ(LoadFormrunnerTypeInfo(&lib, kRegisteredLater.dispatchIid, kRegisteredLater.eventIid, &dispatch, &events),
            S_OK);
  EXPECT_EQ(GuidOf(dispatch, &kind), kRegisteredLater.dispatchIid);
  EXPECT_EQ(kind, TKIND_DISPATCH);
  EXPECT_EQ(GuidOf(events), kRegisteredLater.eventIid);
  ITypeInfo* cached = dispatch;
  // With dispatch already filled the call leaves it as it is and adds no reference, so the single
  // Release below is enough. The events pointer may be null when it is not wanted.
  EXPECT_EQ(LoadFormrunnerTypeInfo(&lib, kRegisteredLater.dispatchIid, kRegisteredLater.eventIid, &dispatch, nullptr),
            S_OK);
  EXPECT_EQ(dispatch, cached);
  dispatch->Release();
  events->Release();
  ITypeInfo* none = nullptr;
  EXPECT_EQ(LoadFormrunnerTypeInfo(&lib, kClashing.clsid, kClashing.eventIid, &none, nullptr), TYPE_E_ELEMENTNOTFOUND);
  lib->Release();
}

// ---- Base64 -----------------------------------------------------------------------------

std::string Encode(const std::string& bytes) {
  // The size counts the closing zero. Filling with '?' means the check below passes only if the
  // encoder itself wrote that zero into the last byte.
  std::string out(FormrunnerBase64EncodedSize(static_cast<UINT>(bytes.size())), '?');
  FormrunnerBase64Encode(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()), out.data());
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}

TEST(FormrunnerBase64, EncodesInLinesOf76AndDecodesToTheTextsSize) {
  EXPECT_EQ(Encode("Man"), "TWFu");
  EXPECT_EQ(Encode("M"), "TQ==");
  EXPECT_EQ(Encode("Ma"), "TWE=");
  EXPECT_EQ(FormrunnerBase64EncodedSize(3), 5u);
  EXPECT_EQ(FormrunnerBase64EncodedSize(1), 5u);
  // 57 bytes fill a line of 76 characters and its CR LF; the 58th starts a new one.
  EXPECT_EQ(FormrunnerBase64EncodedSize(57), 76u + 2 + 1);
  // 58 bytes make 20 groups of 4 characters, hence 80, with 2 for the CR LF after the first line
  // and 1 for the closing zero.
  EXPECT_EQ(FormrunnerBase64EncodedSize(58), 80u + 2 + 1);
  std::string bytes;
  // Multiplying by 7 spreads the values over the whole byte range, zeros and bytes above 127
  // included.
  for (int i = 0; i < 200; ++i) bytes.push_back(static_cast<char>(i * 7));
  std::string text = Encode(bytes);
  EXPECT_EQ(text.substr(76, 2), "\r\n");
  // The second line starts at 78 and holds 76 characters, so its CR is at 154.
  EXPECT_EQ(text.find('\r', 78), 154u);
  EXPECT_EQ(text.size() + 1, FormrunnerBase64EncodedSize(200));

  BYTE* out = nullptr;
  // The decoder allocates the buffer and the caller frees it with std::free. The return value is
  // the number of bytes, which is needed because the data may contain zeros.
  ASSERT_EQ(FormrunnerBase64Decode(text.c_str(), &out), 200u);
  EXPECT_EQ(std::memcmp(out, bytes.data(), 200), 0);
  std::free(out);
  ASSERT_EQ(FormrunnerBase64Decode("TQ==", &out), 1u);
  EXPECT_EQ(out[0], 'M');
  std::free(out);
  // Characters outside the alphabet are skipped.
  ASSERT_EQ(FormrunnerBase64Decode(" TW\r\nE= ", &out), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 2), "Ma");
  std::free(out);
  // An empty text decodes to no bytes, but out still has to be set: it holds the pointer freed
  // above, and the next line frees it again.
  EXPECT_EQ(FormrunnerBase64Decode("", &out), 0u);
  std::free(out);
}

}  // namespace scriptparts_tests
