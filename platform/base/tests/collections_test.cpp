/*
 * Exercises the array, list and map collections and their storage through CArchive. Element
 * lifetimes are checked with a type that counts its live instances, map contents against a
 * std::map filled in step, and misuse through the exceptions thrown. The serialisation tests pass
 * objects through Store and Load, which run an archive over a CMemFile, and compare the bytes with
 * known layouts or the reloaded contents with the originals. Exceptions are caught by pointer and
 * deleted by the helper or test that catches them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/afxarch.h"
#include "platform/afxcoll.h"
#include "platform/afxfile.h"
#include "platform/afxobj.h"

namespace {

// Runs fn and reports whether it threw CInvalidArgException* (which it deletes).
bool ThrowsInvalidArg(const std::function<void()>& fn) {
  // Only this exception type is caught; anything else passes through and fails the calling test.
  try {
    fn();
  } catch (CInvalidArgException* e) {
    e->Delete();
    return true;
  }
  return false;
}

// Counts live instances, so construction and destruction can be checked.
struct Tracked {
  // Each constructor adds one and the destructor takes one away, so the count equals the elements
  // that exist right now, temporaries included.
  static int live;
  int value = 0;
  Tracked() { ++live; }
  Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  // Assignment creates no object, so it must leave live alone.
  Tracked& operator=(const Tracked& o) = default;
  ~Tracked() { --live; }
  bool operator==(const Tracked& o) const { return value == o.value; }
};
int Tracked::live = 0;

template <class A>
std::vector<int> Values(const A& a) {
  std::vector<int> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i].value);
  return v;
}

TEST(CArrayTest, GrowInsertRemoveKeepElementsConstructed) {
  {
    CArray<Tracked, const Tracked&> a;
    // The temporary dies at the end of the statement, so the 100 counted next are the array's own
    // elements.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Add(Tracked(i)), i);
    EXPECT_EQ(Tracked::live, 100);
    a.InsertAt(0, Tracked(-1), 2);
    a.InsertAt(102, Tracked(500));  // at the end
    // The size is 103 here, so indexes 103 and 104 become default elements and the size becomes
    // 106.
    a.InsertAt(105, Tracked(7));    // beyond the end: the gap is default elements
    EXPECT_EQ(a.GetSize(), 106);
    EXPECT_EQ(a[0].value, -1);
    EXPECT_EQ(a[2].value, 0);
    EXPECT_EQ(a[102].value, 500);
    EXPECT_EQ(a[103].value, 0);
    EXPECT_EQ(a[105].value, 7);
    EXPECT_EQ(Tracked::live, 106);

    a.RemoveAt(0, 2);
    // After the two front elements go, indexes 100 to 103 hold 500, two defaults and 7. Removing
    // them leaves exactly 0 to 99.
    a.RemoveAt(100, 4);
    EXPECT_EQ(a.GetSize(), 100);
    EXPECT_EQ(a.GetUpperBound(), 99);
    EXPECT_EQ(a[99].value, 99);
    EXPECT_EQ(Tracked::live, 100);

    // Storing at 109 in an array of 100 fills 100 to 108 with default elements.
    a.SetAtGrow(109, Tracked(9));
    EXPECT_EQ(a.GetSize(), 110);
    EXPECT_EQ(a[105].value, 0);
    a.SetSize(10);
    a.FreeExtra();
    // Ten, not more: spare capacity must not hold constructed elements.
    EXPECT_EQ(Tracked::live, 10);

    CArray<Tracked, const Tracked&> b;
    b.Add(Tracked(100));
    b.InsertAt(1, &a);
    // b holds 11 elements, 100 and then 0 to 9. Inserting it into itself has to use the contents
    // from before the shift, giving two whole copies, the second starting at index 11.
    b.InsertAt(0, &b);  // itself
    EXPECT_EQ(b.GetSize(), 22);
    EXPECT_EQ(b[0].value, 100);
    EXPECT_EQ(b[11].value, 100);
    EXPECT_EQ(b[21].value, 9);
    // Append returns the index of the first element it added, which is the old size.
    EXPECT_EQ(b.Append(a), 22);
    EXPECT_EQ(b.GetSize(), 32);
    b.Copy(a);
    EXPECT_EQ(Values(b), Values(a));
    b.RemoveAll();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(Tracked::live, 10);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(CArrayTest, AddingAnElementOfTheSameArraySurvivesGrowth) {
  CStringArray a;
  a.Add("short");
  // a[0] refers into the array's own storage. When Add reallocates, the value has to be copied
  // before the old storage goes away.
  for (int i = 0; i < 40; ++i) a.Add(a[0]);  // reallocates several times
  for (INT_PTR i = 0; i < a.GetSize(); ++i) ASSERT_EQ(a[i], CString("short")) << i;
  // The same hazard without needing growth: a[5] is itself moved by the insertion.
  a.InsertAt(0, a[5], 3);
  EXPECT_EQ(a[2], CString("short"));
  // The size goes from 44 to 201, and the strings in between are empty.
  a.SetAtGrow(200, a[1]);
  EXPECT_EQ(a[200], CString("short"));
  EXPECT_TRUE(a[199].IsEmpty());
}

TEST(CArrayTest, BadIndexesThrowAndChangeNothing) {
  CDWordArray a;
  a.Add(1);
  a.Add(2);
  // The const reference selects the const overloads, which must check the index as well.
  const CDWordArray& c = a;
  // An index equal to the size is already bad for access. RemoveAt(1, 2) runs past the end, and
  // RemoveAt(3, 0) starts past it even though it removes nothing. Writing 0u selects the element
  // overload of InsertAt, while the cast NULL selects the one taking an array.
  std::vector<std::function<void()>> bad = {
      [&] { a.GetAt(-1); },          [&] { a.GetAt(2); },          [&] { c.GetAt(2); },
      [&] { a[2] = 5; },             [&] { (void)c[-1]; },         [&] { a.ElementAt(3); },
      [&] { a.SetAt(2, 9); },        [&] { a.RemoveAt(1, 2); },    [&] { a.RemoveAt(-1); },
      [&] { a.RemoveAt(3, 0); },     [&] { a.InsertAt(-1, 0u); },  [&] { a.InsertAt(0, 0u, 0); },
      [&] { a.SetSize(-1); },        [&] { a.SetAtGrow(-1, 0); },  [&] { a.InsertAt(0, (CDWordArray*)NULL); },
      [&] { a.Append(a); },
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_TRUE(ThrowsInvalidArg(bad[i])) << "case " << i;
  // Checked after all the rows, so a call that changed something before throwing would show here.
  ASSERT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a[0], 1u);
  EXPECT_EQ(a[1], 2u);

  // An empty list has no head or tail to return, so asking for one throws instead of giving a
  // default value.
  CObList list;
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetHead(); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveTail(); }));
  EXPECT_TRUE(ThrowsInvalidArg([&] { list.RemoveAt(NULL); }));
}

TEST(CArrayTest, ExhaustedMemoryThrowsMemoryException) {
  CDWordArray a;  // PTRDIFF_MAX elements of 4 bytes: more than the address space
  bool thrown = false;
  try {
    a.SetSize(PTRDIFF_MAX);
  } catch (CMemoryException* e) {
    e->Delete();
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  // The failed allocation must leave the size as it was.
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArrayTest, TypedPointerArray) {
  CTypedPtrArray<CPtrArray, int*> a;
  int x = 1, y = 2;
  a.Add(&x);
  a.InsertAt(0, &y);
  EXPECT_EQ(a[0], &y);
  EXPECT_EQ(*a.GetAt(1), 1);
  // ElementAt gives a typed reference to the stored pointer, so it can be assigned to.
  a.ElementAt(1) = &y;
  EXPECT_EQ(a[1], &y);
  // The typed wrapper has no runtime class of its own and reports that of its base.
  EXPECT_EQ(a.GetRuntimeClass(), CPtrArray::GetThisClass());
  // RUNTIME_CLASS in the program must name the library's own CRuntimeClass.
  EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CPtrArray)));
  EXPECT_FALSE(a.IsSerializable());
}

class CListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 10; ++i) list.AddTail(i);
  }
  std::vector<int> Forward() const {
    std::vector<int> v;
    // GetNext returns the element at pos and moves pos on, to NULL after the last one, so the loop
    // header needs no step.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) v.push_back(list.GetNext(pos));
    return v;
  }
  std::vector<int> Backward() const {
    std::vector<int> v;
    for (POSITION pos = list.GetTailPosition(); pos != NULL;) v.push_back(list.GetPrev(pos));
    return v;
  }
  CList<int, int> list;
};

TEST_F(CListTest, RemoveWhileIteratingBothWays) {
  for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
    // GetNext moves pos past the element before it is removed, so pos never refers to a deleted
    // one. The saved position is what RemoveAt needs.
    POSITION current = pos;
    if (list.GetNext(pos) % 2 == 0) list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(), (std::vector<int>{1, 3, 5, 7, 9}));
  for (POSITION pos = list.GetTailPosition(); pos != NULL;) {
    POSITION current = pos;
    int v = list.GetPrev(pos);
    // 9 and 1 are the two ends of what is left, so this also tests that the head and tail are
    // updated.
    if (v == 9 || v == 1) list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(), (std::vector<int>{3, 5, 7}));
  // Walking both ways checks the backward links as well as the forward ones.
  EXPECT_EQ(Backward(), (std::vector<int>{7, 5, 3}));
  EXPECT_EQ(list.GetHead(), 3);
  EXPECT_EQ(list.GetTail(), 7);
  EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(CListTest, InsertFindAndEnds) {
  POSITION five = list.Find(5);
  ASSERT_NE(five, (POSITION)NULL);
  list.InsertBefore(five, 40);
  list.InsertAfter(five, 60);
  // With a NULL position, InsertBefore adds at the head and InsertAfter at the tail.
  list.InsertBefore(NULL, 0);
  list.InsertAfter(NULL, 11);
  EXPECT_EQ(Forward(), (std::vector<int>{0, 1, 2, 3, 4, 40, 5, 60, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(list.GetAt(list.FindIndex(5)), 40);
  // The list has 14 elements, so 13 is the last valid index.
  EXPECT_EQ(list.FindIndex(14), (POSITION)NULL);
  EXPECT_EQ(list.FindIndex(-1), (POSITION)NULL);
  // The search begins after the given position, so it does not find the 5 standing there.
  EXPECT_EQ(list.Find(5, five), (POSITION)NULL);
  EXPECT_EQ(list.Find(6, five), list.FindIndex(8));
  // The position still names the same element after the insertions around it.
  list.SetAt(five, 50);
  EXPECT_EQ(list.RemoveHead(), 0);
  EXPECT_EQ(list.RemoveTail(), 11);
  EXPECT_EQ(Backward(), (std::vector<int>{10, 9, 8, 7, 6, 60, 50, 40, 4, 3, 2, 1}));

  list.AddTail(&list);  // adding a list to itself doubles it
  EXPECT_EQ(list.GetCount(), 24);
  // The list doubles from 24 to 48. Only the elements present at the start are added; following
  // the list while it grows would never finish.
  list.AddHead(&list);
  EXPECT_EQ(list.GetCount(), 48);
  EXPECT_EQ(list.GetHead(), 1);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), (POSITION)NULL);
}

TEST(CStringListTest, FindComparesText) {
  CStringList names;
  names.AddTail("beta");
  names.AddHead("alpha");
  names.AddTail(CString("gamma"));
  // Find matches by characters, so a literal finds a string that was stored from a separate
  // CString.
  EXPECT_EQ(names.Find("gamma"), names.GetTailPosition());
  EXPECT_EQ(names.Find("delta"), (POSITION)NULL);
  EXPECT_EQ(names.GetHead(), CString("alpha"));
}

TEST(CMapTest, LookupRemoveAndIterateCoverEveryEntry) {
  CMapStringToPtr map;
  std::map<std::string, void*> expected;
  for (int i = 0; i < 1000; ++i) {
    std::string key = "key" + std::to_string(i);
    // i + 1 keeps every value non-null, so a null pointer is never a stored value.
    void* value = reinterpret_cast<void*>(static_cast<uintptr_t>(i + 1));
    map.SetAt(key.c_str(), value);
    expected[key] = value;
  }
  // Assigning through an existing key replaces its value and adds no entry, so the count stays at
  // 1000.
  map[CString("key5")] = reinterpret_cast<void*>(5000);
  expected["key5"] = reinterpret_cast<void*>(5000);
  EXPECT_EQ(map.GetCount(), 1000);
  void* found = NULL;
  EXPECT_TRUE(map.Lookup("key999", found));
  EXPECT_EQ(found, expected["key999"]);
  // Keys are case-sensitive.
  EXPECT_FALSE(map.Lookup("KEY1", found));

  // Remove every other entry while iterating: the rest are each seen once.
  std::set<std::string> seen;
  POSITION pos = map.GetStartPosition();
  int n = 0;
  while (pos != NULL) {
    CString key;
    void* value;
    // pos moves on to the following entry before the current one is returned, so that one may be
    // removed without losing the place.
    map.GetNextAssoc(pos, key, value);
    EXPECT_TRUE(seen.insert(key.str()).second) << key.str();
    EXPECT_EQ(value, expected[key.str()]);
    // n takes the values 0 to 999 and the even ones remove their entry, which leaves 500.
    if (n++ % 2 == 0) {
      EXPECT_TRUE(map.RemoveKey(key));
      expected.erase(key.str());
    }
  }
  EXPECT_EQ(seen.size(), 1000u);
  EXPECT_FALSE(map.RemoveKey("nothere"));
  EXPECT_EQ(map.GetCount(), 500);

  auto collect = [&] {
    std::vector<std::string> order;
    for (POSITION p = map.GetStartPosition(); p != NULL;) {
      CString key;
      void* value;
      map.GetNextAssoc(p, key, value);
      order.push_back(key.str());
    }
    return order;
  };
  std::vector<std::string> order = collect();
  EXPECT_EQ(order, collect());  // the same order every time
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), expected.size());
  for (const auto& [key, value] : expected) {
    ASSERT_TRUE(map.Lookup(key.c_str(), found)) << key;
    EXPECT_EQ(found, value);
  }

  // A bigger table redistributes the entries and loses none.
  map.InitHashTable(1031);
  EXPECT_EQ(map.GetHashTableSize(), 1031u);
  // The order may differ after rehashing, so only the set of keys is compared.
  order = collect();
  EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), expected.size());
  for (const auto& [key, value] : expected) EXPECT_TRUE(map.Lookup(key.c_str(), found)) << key;

  map.RemoveAll();
  EXPECT_EQ(map.GetStartPosition(), (POSITION)NULL);
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_FALSE(map.Lookup("key1", found));
}

TEST(CMapTest, TemplateWithCStringKeysAndPairs) {
  // Keys are stored as CString but passed as LPCSTR. Both forms must hash and compare alike, since
  // the lookups below use either one.
  CMap<CString, LPCSTR, int, int> map;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  map["中文"] = 1;
  map.SetAt("abc", 2);
  // operator[] returns a reference to the stored value, so 2 becomes 12.
  map["abc"] += 10;
  int v = 0;
  EXPECT_TRUE(map.Lookup(CString("abc"), v));
  EXPECT_EQ(v, 12);
  auto* pair = map.PLookup("中文");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->key, CString("中文"));
  // The pair points into the map, so this changes the stored value, and the sum below is 7 + 12 =
  // 19.
  pair->value = 7;
  EXPECT_TRUE(map.Lookup("中文", v));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(map.PLookup("zzz"), nullptr);

  int count = 0, sum = 0;
  for (auto* p = map.PGetFirstAssoc(); p != nullptr; p = map.PGetNextAssoc(p)) {
    ++count;
    sum += p->value;
  }
  EXPECT_EQ(count, 2);
  EXPECT_EQ(sum, 19);

  CMap<CString, const CString&, CString, const CString&> byRef;
  byRef[CString("k")] = "v";
  CString out;
  EXPECT_TRUE(byRef.Lookup(CString("k"), out));
  EXPECT_EQ(out, CString("v"));

  CMap<int, int, CString, LPCSTR> byInt;
  // operator[] creates an empty string for a new key, and Format then fills it in place. Negative
  // keys have to hash correctly too.
  for (int i = -50; i < 50; ++i) byInt[i].Format("%d", i);
  EXPECT_TRUE(byInt.Lookup(-7, out));
  EXPECT_EQ(out, CString("-7"));
  EXPECT_EQ(byInt.GetCount(), 100);

  // The key's argument type may even be a non-const reference, which is why a named key is used
  // here.
  CMap<CString, CString&, int, int> byMutableRef;
  CString key("m");
  byMutableRef[key] = 3;
  EXPECT_TRUE(byMutableRef.Lookup(key, v));
  CMap<double, double, int, int> byDouble;
  byDouble[0.5] = 1;
  EXPECT_TRUE(byDouble.Lookup(0.5, v));
  EXPECT_FALSE(byDouble.Lookup(1.5, v));

  CMapPtrToPtr ptrs;
  int a, b;
  ptrs[&a] = &b;
  void* pv = NULL;
  EXPECT_TRUE(ptrs.Lookup(&a, pv));
  EXPECT_EQ(pv, &b);
  CMapWordToPtr words;
  // 65535 is the largest WORD, so the key must not be narrowed or sign-extended.
  words.SetAt(65535, &a);
  EXPECT_TRUE(words.Lookup(65535, pv));
  EXPECT_EQ(pv, &a);

  CTypedPtrMap<CMapStringToPtr, CString, int*> typed;
  typed.SetAt("a", &a);
  int* pa = NULL;
  EXPECT_TRUE(typed.Lookup("a", pa));
  EXPECT_EQ(pa, &a);
}

}  // namespace

// ---- Serialisation -----------------------------------------------------------------

class CCollectionsTestPoint : public CObject {
  DECLARE_SERIAL(CCollectionsTestPoint)
 public:
  // Loading first creates an empty object and then calls its Serialize, which needs a constructor
  // without arguments.
  CCollectionsTestPoint() = default;
  explicit CCollectionsTestPoint(int v) : value(v) {}
  // One method serves both directions, so a field added here must be stored and loaded in the same
  // order.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << value;
    } else {
      ar >> value;
    }
  }
  int value = 0;
};
// The last argument is the schema number that is stored with the class and checked on loading.
IMPLEMENT_SERIAL(CCollectionsTestPoint, CObject, 1)

namespace {

std::vector<BYTE> Store(CObject& ob) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    ob.Serialize(ar);
    // Close flushes what the archive has buffered into the memory file; before that the file may
    // be incomplete.
    ar.Close();
  }
  // The length has to be read before Detach, which leaves the file with length 0.
  size_t size = static_cast<size_t>(file.GetLength());
  BYTE* p = file.Detach();
  std::vector<BYTE> bytes(p, p + size);
  // Detach gave the buffer to this function, so it is freed once its bytes are copied.
  free(p);
  return bytes;
}

void Load(CObject& ob, std::vector<BYTE> bytes) {
  // bytes is the function's own copy, which provides a writable buffer that outlives the archive.
  // Its size is fixed, so reading stops at its end.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  ob.Serialize(ar);
  ar.Close();
}

// True when loading throws CArchiveException* (deleted here).
bool LoadFails(CObject& ob, const std::vector<BYTE>& bytes) {
  try {
    Load(ob, bytes);
  } catch (CArchiveException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(CollectionSerialize, StringArrayKnownBytes) {
  CStringArray a;
  a.Add("ab");
  a.Add("");
  a.Add(CString(std::string("\x81\x7C" "c")));
  // The count comes first as a 16-bit little-endian number, 3. Each string follows as a length
  // byte and its characters without a terminator, so the empty one is a single 0x00.
  const std::vector<BYTE> expected = {0x03, 0x00, 0x02, 'a', 'b', 0x00, 0x03, 0x81, 0x7C, 'c'};
  EXPECT_EQ(Store(a), expected);

  CStringArray back;
  back.Add("old");
  // Loading replaces what the array held, so "old" is gone.
  Load(back, expected);
  ASSERT_EQ(back.GetSize(), 3);
  EXPECT_EQ(back[0], CString("ab"));
  EXPECT_TRUE(back[1].IsEmpty());
  EXPECT_EQ(back[2], a[2]);

  // Every proper prefix, from 0 to 9 bytes, must throw, wherever it cuts: inside the count, before
  // a length or within a string.
  for (size_t n = 0; n < expected.size(); ++n) {
    CStringArray partial;
    EXPECT_TRUE(LoadFails(partial, std::vector<BYTE>(expected.begin(), expected.begin() + n))) << n;
  }
}

TEST(CollectionSerialize, NumberArraysAreLittleEndian) {
  CWordArray w;
  w.Add(0x1234);
  CDWordArray d;
  d.Add(0x01020304);
  CByteArray b;
  b.Add(0xFE);
  b.Add(0x01);
  EXPECT_EQ(Store(w), (std::vector<BYTE>{0x01, 0x00, 0x34, 0x12}));
  EXPECT_EQ(Store(d), (std::vector<BYTE>{0x01, 0x00, 0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(Store(b), (std::vector<BYTE>{0x02, 0x00, 0xFE, 0x01}));

  // A huge count with few bytes behind it fails at the end of the data.
  CDWordArray huge;
  // 0xFFFF in the 16-bit count means that a 32-bit count follows, here 0x7FFFFFFF, but there is
  // data for only one element.
  EXPECT_TRUE(LoadFails(huge, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4}));
  // The array must not be sized from the claimed count before the data has been read.
  EXPECT_TRUE(huge.GetSize() < 0x10000);
}

TEST(CollectionSerialize, ObjectsListsAndMapsRoundTrip) {
  CCollectionsTestPoint p1(5), p2(6);
  CObArray objects;
  objects.Add(&p1);
  objects.Add(&p2);
  objects.Add(&p1);
  objects.Add(NULL);
  std::vector<BYTE> bytes = Store(objects);
  CObArray loaded;
  Load(loaded, bytes);
  ASSERT_EQ(loaded.GetSize(), 4);
  ASSERT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CCollectionsTestPoint)));
  EXPECT_EQ(static_cast<CCollectionsTestPoint*>(loaded[0])->value, 5);
  EXPECT_EQ(static_cast<CCollectionsTestPoint*>(loaded[1])->value, 6);
  // An object stored twice is written once and referred to the second time, so both entries load
  // as the same pointer.
  EXPECT_EQ(loaded[2], loaded[0]);  // the same object twice
  EXPECT_EQ(loaded[3], nullptr);
  // The array does not delete its objects. Entry 2 is the same object as entry 0, so only two
  // deletes are due.
  delete loaded[0];
  delete loaded[1];

  CStringList list;
  list.AddTail("x");
  list.AddTail("yz");
  EXPECT_EQ(Store(list), (std::vector<BYTE>{0x02, 0x00, 0x01, 'x', 0x02, 'y', 'z'}));
  CStringList listBack;
  Load(listBack, Store(list));
  EXPECT_EQ(listBack.GetCount(), 2);
  EXPECT_EQ(listBack.GetTail(), CString("yz"));

  CMapStringToString map;
  map["k1"] = "v1";
  map["k2"] = "v2";
  CMapStringToString mapBack;
  Load(mapBack, Store(map));
  CString v;
  EXPECT_EQ(mapBack.GetCount(), 2);
  // Entries are checked by lookup, as the order in which a map stores them is not fixed. The map
  // with one entry below can be compared byte by byte.
  EXPECT_TRUE(mapBack.Lookup("k2", v));
  EXPECT_EQ(v, CString("v2"));

  CMapStringToString one;
  one["a"] = "b";
  EXPECT_EQ(Store(one), (std::vector<BYTE>{0x01, 0x00, 0x01, 'a', 0x01, 'b'}));

  EXPECT_TRUE(CStringArray().IsSerializable());
  EXPECT_STREQ(RUNTIME_CLASS(CMapStringToString)->m_lpszClassName, "CMapStringToString");
}

}  // namespace
