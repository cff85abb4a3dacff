/*
 * Pins down the exact bytes CArchive writes and how it reacts to good, damaged and truncated
 * input. Store runs a writer against a memory file and returns the bytes, Load feeds bytes to a
 * reader, and LoadCause turns a thrown exception into a number to compare. Most expected bytes are
 * spelled out by hand, so a mistake made alike in writing and reading still fails. The small
 * serializable classes at the top supply the object graphs, and a test that loads objects
 * successfully must delete them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxobj.h"

// A node with two owned children and one non-owning reference.
class CArcNode : public CObject {
  DECLARE_SERIAL(CArcNode)
 public:
  CArcNode() = default;
  explicit CArcNode(LONG value) : m_value(value) {}
  ~CArcNode() override {
    delete m_pA;
    // Both members can point to one object, since a repeated reference loads as the same pointer.
    // Without the test it would be deleted twice.
    if (m_pB != m_pA) delete m_pB;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      // The stream carries no field names, so loading must use this same order. Writing a pointer
      // writes the whole child the first time and only its index afterwards.
      ar << m_value << m_pA << m_pB << m_pC;
    } else {
      ar >> m_value >> m_pA >> m_pB >> m_pC;
    }
  }
  LONG m_value = 0;
  CArcNode* m_pA = nullptr;
  CArcNode* m_pB = nullptr;
  CArcNode* m_pC = nullptr;  // not owned
};
// Schema 2 is part of the bytes in NodeGraphBytes, so changing it breaks the tests built on them.
IMPLEMENT_SERIAL(CArcNode, CObject, 2)

// Reads schemas 1 to 3 and records which one it saw.
class CArcVersioned : public CObject {
  DECLARE_SERIAL(CArcVersioned)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_text;
    } else {
      m_seenSchema = ar.GetObjectSchema();
      ar >> m_text;
    }
  }
  CString m_text;
  UINT m_seenSchema = 0;
};
// The versionable flag lets data with another schema reach Serialize; CArcNode, which lacks it,
// gets badSchema instead.
IMPLEMENT_SERIAL(CArcVersioned, CObject, VERSIONABLE_SCHEMA | 3)

class CArcLeaf : public CObject {
  DECLARE_SERIAL(CArcLeaf)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_byte;
    } else {
      ar >> m_byte;
    }
  }
  BYTE m_byte = 0;
};
IMPLEMENT_SERIAL(CArcLeaf, CObject, 1)

class CArcOther : public CObject {
  DECLARE_SERIAL(CArcOther)
};
IMPLEMENT_SERIAL(CArcOther, CObject, 1)

namespace {

using Bytes = std::vector<BYTE>;

// Takes int so that hex values and characters can be mixed in one list; each is cut to its low
// byte.
Bytes Make(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<BYTE>(v));
  return out;
}

Bytes& operator+=(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

Bytes& operator+=(Bytes& bytes, const Bytes& more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
  return bytes;
}

Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile mem;
  {
    CArchive ar(&mem, CArchive::store);
    write(ar);
    // Closing flushes the archive's buffer into the memory file. Measured before that, the length
    // could miss the last bytes.
    ar.Close();
  }
  Bytes out(static_cast<size_t>(mem.GetLength()));
  mem.SeekToBegin();
  if (!out.empty()) mem.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  // CMemFile wants a writable buffer, so it gets a copy. The copy is declared first and thus
  // outlives both the file and the archive.
  Bytes copy = bytes;
  CMemFile mem(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
  CArchive ar(&mem, CArchive::load);
  read(ar);
}

// The cause of the CArchiveException the call throws, -1 for none, -2 for another exception.
int ArchiveCause(const std::function<void()>& call) {
  // The CArchiveException handler has to come before the one for its base class CException, which
  // would otherwise catch everything. The cause is copied out before Delete, because the exception
  // may be gone afterwards.
  try {
    call();
  } catch (CArchiveException* e) {
    int cause = e->m_cause;
    e->Delete();
    return cause;
  } catch (CException* e) {
    e->Delete();
    return -2;
  }
  return -1;
}

int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  return ArchiveCause([&] { Load(bytes, read); });
}

TEST(ArchiveStrings, ExactLengthPrefixes) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  // Lengths up to 254 take one byte. 0xFF leads to a WORD, so 300 (0x012C) becomes FF 2C 01. In
  // that WORD, 0xFFFF leads on to a DWORD and 0xFFFE marks UTF-16, so 0xFFFD is the longest length
  // the WORD form can hold and 0xFFFE already needs the DWORD form.
  const Case cases[] = {
      {0, Make({0x00})},
      {10, Make({0x0A})},
      {254, Make({0xFE})},
      {255, Make({0xFF, 0xFF, 0x00})},
      {300, Make({0xFF, 0x2C, 0x01})},
      {0xFFFD, Make({0xFF, 0xFD, 0xFF})},
      {0xFFFE, Make({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {0x12345, Make({0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    // Cycling letters make a lost or shifted byte visible, which a run of one character would
    // hide.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    Bytes expected = c.prefix;
    expected += text;
    EXPECT_EQ(Store([&](CArchive& ar) { ar << CString(text); }), expected);

    CString back;
    // Loads the handwritten bytes, not the stored ones, so the reader is checked independently of
    // the writer.
    Load(expected, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back.str(), text);
  }
}

TEST(ArchiveStrings, LiteralAndMultibyteTextKeepTheirBytes) {
  const char* chinese = "中文";  // system code page bytes
  // The prefix counts bytes, so two Chinese characters give a length greater than 2.
  Bytes expected = Make({static_cast<int>(std::strlen(chinese))});
  expected += std::string(chinese);
  expected += Make({0x03});
  expected += std::string("abc");
  EXPECT_EQ(Store([&](CArchive& ar) { ar << CString(chinese) << "abc"; }), expected);
}

// Units are stored low byte first: 2D 4E is U+4E2D and 87 65 is U+6587, so a length of 2 covers
// four bytes.
TEST(ArchiveStrings, Utf16StringIsConvertedToTheCodePage) {
  // 0xFF 0xFFFE marks UTF-16; the length counts characters.
  Bytes bytes = Make({0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x4E, 0x87, 0x65});
  CString text;
  Load(bytes, [&](CArchive& ar) { ar >> text; });
  EXPECT_EQ(text, CString("中文"));

  // A longer one with the WORD length form after the marker.
  std::u16string wide(300, u'\u4E2D');
  Bytes stored = Store([&](CArchive& ar) { ar << wide.c_str(); });
  // Six bytes of header: FF FE FF marks UTF-16, the next FF announces a WORD length, and 2C 01 is
  // 300. The text adds 300 units of two bytes, hence the 600 below.
  Bytes head(stored.begin(), stored.begin() + 6);
  EXPECT_EQ(head, Make({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}));
  ASSERT_EQ(stored.size(), 6u + 600u);
  Load(stored, [&](CArchive& ar) { ar >> text; });
  // Converting one character and repeating it gives the expected text without fixing the code
  // page's bytes here.
  std::string one = CString("中").str();
  std::string all;
  for (int i = 0; i < 300; ++i) all += one;
  EXPECT_EQ(text.str(), all);
}

TEST(ArchiveStrings, LengthBeyondTheFileThrowsWithoutReading) {
  struct Case {
    const char* name;
    Bytes bytes;
    int cause;
  };
  // Each length claims more than follows: the DWORD case asks for 0x7FFFFFFF bytes where two
  // remain, and the UTF-16 case for three units, six bytes, where four remain. The QWORD form is
  // reached when the DWORD is itself all ones, and such a length fails with a different cause.
  const Case cases[] = {
      {"dword length", Make({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}), CArchiveException::endOfFile},
      {"word length", Make({0xFF, 0x00, 0x10, 'a'}), CArchiveException::endOfFile},
      {"byte length", Make({0x05, 'a', 'b'}), CArchiveException::endOfFile},
      {"utf-16 length", Make({0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0}), CArchiveException::endOfFile},
      {"qword length",
       Make({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
       CArchiveException::genericException},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CString text;
    EXPECT_EQ(LoadCause(c.bytes, [&](CArchive& ar) { ar >> text; }), c.cause);
  }
}

TEST(ArchiveValues, NumbersAreLittleEndianWithWindowsWidths) {
  Bytes bytes = Store([](CArchive& ar) {
    // The casts pick the overload and with it the width: LONG takes four bytes even where the
    // compiler's long has eight.
    ar << (BYTE)0x01 << (WORD)0x0302 << (LONG)-2 << (DWORD)0x07060504 << (short)-3 << 'c' << true << 1.5f << 2.25
       << (LONGLONG)-4 << (ULONGLONG)0x0F0E0D0C0B0A0908ULL << (int)5 << (UINT)6;
  });
  // The floating-point values are IEEE: 1.5f is 0x3FC00000, stored as 00 00 C0 3F, and 2.25 is
  // 0x4002000000000000, stored as six zero bytes followed by 02 40.
  Bytes expected = Make({0x01, 0x02, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x05, 0x06, 0x07, 0xFD, 0xFF, 'c', 0x01,
                         0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40, 0xFC, 0xFF, 0xFF,
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x05, 0x00,
                         0x00, 0x00, 0x06, 0x00, 0x00, 0x00});
  EXPECT_EQ(bytes, expected);

  BYTE b = 0;
  WORD w = 0;
  LONG l = 0;
  DWORD dw = 0;
  short s = 0;
  char ch = 0;
  bool flag = false;
  float f = 0;
  double d = 0;
  LONGLONG ll = 0;
  ULONGLONG ull = 0;
  int i = 0;
  UINT u = 0;
  // The reads must repeat the order and types of the writes, since nothing in the stream marks
  // where a value begins.
  Load(bytes, [&](CArchive& ar) { ar >> b >> w >> l >> dw >> s >> ch >> flag >> f >> d >> ll >> ull >> i >> u; });
  EXPECT_EQ(b, 1);
  EXPECT_EQ(w, 0x0302);
  EXPECT_EQ(l, -2);
  EXPECT_EQ(dw, 0x07060504u);
  EXPECT_EQ(s, -3);
  EXPECT_EQ(ch, 'c');
  EXPECT_TRUE(flag);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, 2.25);
  EXPECT_EQ(ll, -4);
  EXPECT_EQ(ull, 0x0F0E0D0C0B0A0908ULL);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(u, 6u);
}

TEST(ArchiveValues, CountsUseTheEscapedForms) {
  struct Case {
    DWORD_PTR count;
    Bytes bytes;
  };
  // A count below 0xFFFF is a plain WORD; from 0xFFFF on, that value is written as an escape with
  // a DWORD behind it. Unlike a string length, 0xFFFE has no special meaning here.
  const Case cases[] = {
      {5, Make({0x05, 0x00})},
      {0xFFFE, Make({0xFE, 0xFF})},
      {0xFFFF, Make({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {0x12345, Make({0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
    // Followed by enough bytes for the counted elements.
    Bytes input = c.bytes;
    // ReadCount rejects a count larger than the bytes left, so a count of 5 needs at least five
    // bytes of padding to be accepted.
    input.resize(input.size() + c.count, 0);
    DWORD_PTR back = 0;
    Load(input, [&](CArchive& ar) { back = ar.ReadCount(); });
    EXPECT_EQ(back, c.count);
  }
  // A count larger than the bytes that follow cannot be real.
  EXPECT_EQ(LoadCause(Make({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 1, 2, 3}), [](CArchive& ar) { ar.ReadCount(); }),
            CArchiveException::endOfFile);
}

TEST(ArchiveValues, WrongDirectionThrows) {
  // The cause names what the archive permits: a loading archive is readOnly when asked to store,
  // and a storing one is writeOnly when asked to load.
  EXPECT_EQ(LoadCause(Make({1, 2}), [](CArchive& ar) { ar << (BYTE)1; }), CArchiveException::readOnly);
  EXPECT_EQ(ArchiveCause([] {
              CMemFile mem;
              CArchive ar(&mem, CArchive::store);
              BYTE b;
              ar >> b;
            }),
            CArchiveException::writeOnly);
}

TEST(ArchiveValues, CloseOnLoadGivesUnreadBytesBackToTheFile) {
  Bytes bytes = Make({1, 2, 3, 4, 5, 6, 7, 8});
  CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
  {
    CArchive ar(&mem, CArchive::load);
    WORD w = 0;
    BYTE b = 0;
    ar >> w >> b;
    EXPECT_FALSE(ar.IsBufferEmpty());
    ar.Close();
  }
  // Two bytes for the WORD and one for the BYTE were consumed. The archive had buffered more, so
  // Close must move the file back to 3 for the next reader.
  EXPECT_EQ(mem.GetPosition(), 3u);
}

TEST(ArchiveValues, LargeWritesAndReadsPassTheBuffer) {
  std::string big(10000, '\0');
  // Since 7 and 256 share no factor, the pattern runs through all 256 byte values before
  // repeating, zero bytes and line ends included.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  Bytes bytes = Store([&](CArchive& ar) {
    // The byte ahead of the block puts it off the buffer's start, and the WORD after it shows that
    // the position is still right.
    ar << (BYTE)9;
    ar.Write(big.data(), static_cast<UINT>(big.size()));
    ar << (WORD)0xBEEF;
  });
  ASSERT_EQ(bytes.size(), 1 + big.size() + 2);
  Load(bytes, [&](CArchive& ar) {
    BYTE b = 0;
    ar >> b;
    std::string back(big.size(), '\0');
    EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), big.size());
    EXPECT_EQ(back, big);
    WORD w = 0;
    ar >> w;
    EXPECT_EQ(w, 0xBEEF);
    char extra[4];
    EXPECT_EQ(ar.Read(extra, sizeof extra), 0u);  // Read itself does not throw at the end
  });
}

TEST(ArchiveText, LinesWithEitherLineEnd) {
  Bytes bytes = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\n\nthree"); });
  EXPECT_EQ(bytes.size(), std::strlen("one\r\ntwo\n\nthree"));  // no line end added
  Load(bytes, [](CArchive& ar) {
    CString line;
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "one");
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "three");
    // The last line was returned although no line end followed it; FALSE comes only when nothing
    // is left to read.
    EXPECT_FALSE(ar.ReadString(line));
  });
  Load(Make({'a', 'b', 'c', 'd', 'e', '\n', 'f'}), [](CArchive& ar) {
    char buf[4];
    // A buffer of four holds three characters and the terminator, so the line "abcde" arrives as
    // "abc" and "de", with its line end dropped.
    EXPECT_STREQ(ar.ReadString(buf, sizeof buf), "abc");
    EXPECT_STREQ(ar.ReadString(buf, sizeof buf), "de");
    EXPECT_STREQ(ar.ReadString(buf, sizeof buf), "f");
    EXPECT_EQ(ar.ReadString(buf, sizeof buf), nullptr);
  });
}

// ---------------------------------------------------------------------------------------
// Objects.

Bytes NodeGraphBytes() {
  // 0xFFFF announces a new class, followed by schema 2 and the name length 8 as WORDs, then the
  // name without a terminator. The class takes index 1 and the root object index 2.
  Bytes expected = Make({0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00});
  expected += std::string("CArcNode");
  expected += Make({0x07, 0x00, 0x00, 0x00});
  // First child: an object of the class at index 1, then its own fields.
  expected += Make({0x01, 0x80, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  expected += Make({0x01, 0x80, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  // The repeated pointer: the first child's index (class 1, root 2, child 3).
  expected += Make({0x03, 0x00});
  return expected;
}

TEST(ArchiveObjects, GraphWithRepeatedPointerHasTheExactBytes) {
  // The root lives on the stack and its destructor deletes both children. m_pC only repeats m_pA,
  // so it tests the index form without a second owner.
  CArcNode root(7);
  root.m_pA = new CArcNode(1);
  root.m_pB = new CArcNode(2);
  root.m_pC = root.m_pA;
  Bytes bytes = Store([&](CArchive& ar) { ar << &root; });
  EXPECT_EQ(bytes, NodeGraphBytes());
}

TEST(ArchiveObjects, GraphLoadsBackWithSharedReference) {
  CArcNode* root = nullptr;
  Load(NodeGraphBytes(), [&](CArchive& ar) { ar >> root; });
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->m_value, 7);
  ASSERT_NE(root->m_pA, nullptr);
  ASSERT_NE(root->m_pB, nullptr);
  EXPECT_EQ(root->m_pA->m_value, 1);
  EXPECT_EQ(root->m_pB->m_value, 2);
  // Compares addresses: the repeated reference must lead to the same object, not to an equal copy.
  EXPECT_EQ(root->m_pC, root->m_pA);
  EXPECT_TRUE(root->IsKindOf(RUNTIME_CLASS(CArcNode)));
  delete root;
}

TEST(ArchiveObjects, EveryTruncationThrowsArchiveException) {
  const Bytes full = NodeGraphBytes();
  // Stops one byte short of the full graph, which would load. The cuts fall inside tags, the class
  // name, values and child objects alike.
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    Bytes prefix(full.begin(), full.begin() + length);
    CArcNode* root = nullptr;
    EXPECT_EQ(LoadCause(prefix, [&](CArchive& ar) { ar >> root; }), CArchiveException::endOfFile);
    // The caller's pointer must stay untouched when loading throws.
    EXPECT_EQ(root, nullptr);
  }
}

TEST(ArchiveObjects, BadReferencesAreRejected) {
  // Supplies a valid class and root value, so that the tail is read as the root's first pointer.
  // By then index 1 is the class and index 2 the root, which lets a tag name an existing entry of
  // the wrong kind.
  auto withRoot = [](const Bytes& tail) {
    Bytes bytes = Make({0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00});
    bytes += std::string("CArcNode");
    bytes += Make({0x07, 0x00, 0x00, 0x00});
    bytes += tail;
    return bytes;
  };
  Bytes unknown = Make({0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00});
  unknown += std::string("CNoSuch");
  // Records schema 1 for a class registered with 2 and without the versionable flag.
  Bytes oldSchema = Make({0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00});
  oldSchema += std::string("CArcNode");
  Bytes notSerial = Make({0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00});
  notSerial += std::string("CObject");
  struct Case {
    const char* name;
    Bytes bytes;
    int cause;
  };
  // The tag 0x7FFF says that a DWORD index follows, here 0x00010000, far beyond the map. 0x8000 is
  // the class bit with index 0, which no class can have.
  const Case cases[] = {
      {"unknown class", unknown, CArchiveException::badClass},
      {"schema mismatch", oldSchema, CArchiveException::badSchema},
      {"class that is not serialisable", notSerial, CArchiveException::badClass},
      {"object index past the map", Make({0x05, 0x00}), CArchiveException::badIndex},
      {"class index past the map", Make({0x05, 0x80}), CArchiveException::badIndex},
      {"class index zero", Make({0x00, 0x80}), CArchiveException::badIndex},
      {"big object index", Make({0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}), CArchiveException::badIndex},
      {"object tag naming a class", withRoot(Make({0x01, 0x00})), CArchiveException::badIndex},
      {"class tag naming an object", withRoot(Make({0x02, 0x80})), CArchiveException::badIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CObject* object = nullptr;
    EXPECT_EQ(LoadCause(c.bytes, [&](CArchive& ar) { ar >> object; }), c.cause);
    EXPECT_EQ(object, nullptr);
  }
}

TEST(ArchiveObjects, RequiredClassIsChecked) {
  CObject* object = nullptr;
  // The graph is valid in itself; only the class asked for differs from the one recorded.
  EXPECT_EQ(LoadCause(NodeGraphBytes(), [&](CArchive& ar) { object = ar.ReadObject(RUNTIME_CLASS(CArcOther)); }),
            CArchiveException::badClass);
  EXPECT_EQ(object, nullptr);
  // The typed operator>> asks for its own class.
  Bytes leaf = Store([](CArchive& ar) {
    CArcLeaf item;
    ar << &item;
  });
  CArcNode* node = nullptr;
  EXPECT_EQ(LoadCause(leaf, [&](CArchive& ar) { ar >> node; }), CArchiveException::badClass);
  EXPECT_EQ(node, nullptr);
}

TEST(ArchiveObjects, VersionableClassReadsOlderSchema) {
  // Records schema 1 although the class is registered with 3; 0x0D is the 13 characters of its
  // name.
  Bytes bytes = Make({0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00});
  bytes += std::string("CArcVersioned");
  bytes += Make({0x02, 'h', 'i'});
  bytes += Make({0x01, 0x80, 0x02, 'y', 'o'});  // a second object: same recorded schema
  CArcVersioned* first = nullptr;
  CArcVersioned* second = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> first >> second; });
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->m_seenSchema, 1u);
  EXPECT_EQ(second->m_seenSchema, 1u);
  EXPECT_EQ(first->m_text, "hi");
  EXPECT_EQ(second->m_text, "yo");
  delete first;
  delete second;

  // Stored with its own schema (the flag bit is not written).
  CArcVersioned item;
  Bytes stored = Store([&](CArchive& ar) { ar << &item; });
  // Bytes 2 and 3 are the schema WORD that follows the 0xFFFF new class tag.
  EXPECT_EQ(stored[2], 0x03);
  EXPECT_EQ(stored[3], 0x00);
}

TEST(ArchiveObjects, BigIndicesUseTheLongTags) {
  // The leaf class takes index 1, so 0x7FFF leaves take 2 to 0x8000. Short tags have 0x7FFF as
  // their escape and 0x8000 as the class bit, so larger indices need the DWORD form.
  const int count = 0x7FFF;  // objects 2 .. 0x8000 fill the short index range
  std::vector<CArcLeaf*> leaves;
  for (int i = 0; i < count; ++i) {
    leaves.push_back(new CArcLeaf);
    leaves.back()->m_byte = static_cast<BYTE>(i);
  }
  CArcOther other1, other2;
  Bytes bytes = Store([&](CArchive& ar) {
    for (CArcLeaf* leaf : leaves) ar << leaf;
    ar << leaves.back();  // index 0x8000
    ar << &other1;        // new class at index 0x8001
    ar << &other2;        // class reference by the long tag
  });
  // Tail: repeated leaf, new class CArcOther, long class tag.
  Bytes tail = Make({0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00});
  tail += std::string("CArcOther");
  // Read as a DWORD, the last four bytes are 0x80008001: the top bit marks a class and the rest is
  // index 0x8001.
  tail += Make({0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80});
  ASSERT_GT(bytes.size(), tail.size());
  EXPECT_EQ(Bytes(bytes.end() - tail.size(), bytes.end()), tail);

  Load(bytes, [&](CArchive& ar) {
    std::vector<CObject*> loaded;
    // The three extra reads are the repeated leaf and the two CArcOther objects. A null class
    // accepts objects of any type.
    for (int i = 0; i < count + 3; ++i) loaded.push_back(ar.ReadObject(nullptr));
    EXPECT_EQ(loaded[count], loaded[count - 1]);
    EXPECT_EQ(static_cast<CArcLeaf*>(loaded[count])->m_byte, static_cast<BYTE>(count - 1));
    EXPECT_TRUE(loaded[count + 1]->IsKindOf(RUNTIME_CLASS(CArcOther)));
    EXPECT_TRUE(loaded[count + 2]->IsKindOf(RUNTIME_CLASS(CArcOther)));
    EXPECT_NE(loaded[count + 1], loaded[count + 2]);
    // loaded[count] is left out on purpose, because it is the same object as loaded[count - 1] and
    // would be deleted twice.
    for (int i = 0; i < count; ++i) delete loaded[i];
    delete loaded[count + 1];
    delete loaded[count + 2];
  });
  for (CArcLeaf* leaf : leaves) delete leaf;
}

TEST(ArchiveObjects, MapObjectAndClassReferences) {
  CArcLeaf outside;
  Bytes bytes = Store([&](CArchive& ar) {
    // Mapping gives the object index 1 without writing anything, so storing it yields only the
    // reference 01 00. The class then gets index 2, and its second mention is the tag 0x8002.
    ar.MapObject(&outside);
    ar << &outside << (CObject*)nullptr;
    ar.SerializeClass(RUNTIME_CLASS(CArcLeaf));
    ar.WriteClass(RUNTIME_CLASS(CArcLeaf));
  });
  Bytes expected = Make({0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x08, 0x00});
  expected += std::string("CArcLeaf");
  expected += Make({0x02, 0x80});
  EXPECT_EQ(bytes, expected);

  Load(bytes, [&](CArchive& ar) {
    // The reader has to map its object at the same point as the writer did, or the indices that
    // follow would not match.
    ar.MapObject(&outside);
    CObject* same = nullptr;
    // Starts out non-null, so the check below proves that the stored null was really assigned.
    CObject* none = &outside;
    ar >> same >> none;
    EXPECT_EQ(same, &outside);
    EXPECT_EQ(none, nullptr);
    ar.SerializeClass(RUNTIME_CLASS(CArcLeaf));
    EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CArcLeaf));
  });
  // Writing a class that is not serialisable is refused.
  EXPECT_EQ(ArchiveCause([] { Store([](CArchive& ar) { ar.WriteClass(RUNTIME_CLASS(CObject)); }); }), -2);
}

}  // namespace
