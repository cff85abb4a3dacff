/*
 * Keeps elements in storage from CollectionAlloc that is filled with placement new, so each
 * container constructs, moves and destroys its own elements and must keep its count in step with
 * what is really built. Array growth and shrinking run through SetSize, list nodes are made and
 * freed by NewNode and FreeNode, and map entries are found by GetAssocAt and added by operator[].
 * Saving and loading go through SerializeElements, searching through CompareElements and, for
 * maps, HashKey, so a specialisation of these helpers changes how the containers treat a type. A
 * POSITION is simply a node or entry address in disguise. The typed and named classes at the end
 * add casts, run-time class information and some Serialize overrides, but no data of their own.
 */
#pragma once
// The framework's collections: growable arrays, doubly linked lists and hash maps, as
// templates (CArray, CList, CMap) and as the classic non-template classes (CPtrArray,
// CStringList, CMapStringToPtr ...), which are instantiated once in the library.
// Bad indexes throw CInvalidArgException*, exhausted memory CMemoryException*.
// Map iteration follows the hash table: bucket by bucket, newest entry first in each.
#include <bit>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/afxarch.h"
#include "platform/afxobj.h"
#include "platform/afxstr.h"

// An empty type of its own, so that a POSITION cannot be mixed up with another pointer without a
// cast.
struct __POSITION {};
typedef __POSITION* POSITION;
// Marks an iteration that has not fetched its first entry yet. It has to differ from NULL, which
// means that the iteration has ended.
#define BEFORE_START_POSITION ((POSITION)-1L)

namespace platform::detail {
// Storage for count elements of size bytes; throws CMemoryException* when it cannot
// be had (including when count * size overflows).
PLATFORM_BASE_API void* CollectionAlloc(size_t count, size_t size);
// Being noexcept, it can be called from destructors and from catch blocks that rethrow without
// replacing the exception in flight.
PLATFORM_BASE_API void CollectionFree(void* p) noexcept;

// Mixes the bits before the result is cut to 32, because maps use only hash % table size. The
// shifts fold the high half into the low half, so keys that differ only in their upper 32 bits
// still get a say in the result. Zero hashes to 0.
inline UINT HashInteger(unsigned long long v) {
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return static_cast<UINT>(v);
}
// Computes h * 33 + character for each byte, wrapping on overflow. For "ab" that is 97 * 33 + 98 =
// 3299. The cast to unsigned char keeps bytes above 127 from being sign-extended. NULL gives 0,
// the same hash as an empty string.
inline UINT HashText(const char* s) {
  UINT h = 0;
  if (s != nullptr) {
    while (*s != '\0') h = (h << 5) + h + static_cast<unsigned char>(*s++);
  }
  return h;
}
}  // namespace platform::detail

// ---------------------------------------------------------------------------------------
// Element helpers; a program may specialise them for its own element types.

template <class TYPE>
inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, INT_PTR nCount) {
  while (nCount-- > 0) *pDest++ = *pSrc++;
}

// Trivially copyable elements are stored as their bytes (little-endian); others with
// CArchive's << and >> (CString ...); objects (CObject*) with WriteObject/ReadObject.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount) {
  // An empty array has a NULL data pointer, so nothing below may touch pElements in that case.
  if (nCount <= 0) return;
  // Raw pointers other than CObject* also land in this branch and would be written as plain
  // addresses, which mean nothing when they are loaded again.
  if constexpr (std::is_trivially_copyable_v<TYPE>) {
    BYTE* p = reinterpret_cast<BYTE*>(pElements);
    size_t bytes = static_cast<size_t>(nCount) * sizeof(TYPE);
    while (bytes > 0) {
      // The archive calls take a UINT length, so large blocks are cut into pieces of at most 1
      // GiB. 2.5 GiB, for example, goes out as 1, 1 and 0.5 GiB.
      UINT chunk = bytes > 0x40000000u ? 0x40000000u : static_cast<UINT>(bytes);
      if (ar.IsStoring()) {
        ar.Write(p, chunk);
      } else {
        ar.EnsureRead(p, chunk);
      }
      p += chunk;
      bytes -= chunk;
    }
  } else if constexpr (requires(CArchive& a, TYPE& e) {
                         a << e;
                         a >> e;
                       }) {
    // Taken only when the type supports both operators. A type with just one of them falls through
    // to the exception below.
    for (INT_PTR i = 0; i < nCount; ++i) {
      if (ar.IsStoring()) {
        ar << pElements[i];
      } else {
        ar >> pElements[i];
      }
    }
  } else {
    // This is a run-time error and not a static_assert because Serialize is virtual and gets
    // instantiated along with its container. Containers of types that cannot be serialised must
    // still compile as long as nobody serialises them.
    AfxThrowNotSupportedException();
  }
}
// CObject* is trivially copyable, so without this specialisation the generic version would store
// addresses instead of objects. The declaration has to be visible before the first use with this
// type.
template <>
PLATFORM_BASE_API void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount);

template <class TYPE>
inline void AFXAPI DumpElements(CDumpContext& dc, const TYPE* pElements, INT_PTR nCount) {}

// The two types may differ: a CString key is compared with an LPCSTR argument as text, with no
// temporary CString. For map keys this must agree with HashKey, since keys that compare equal but
// hash differently are not found.
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

// Hash of a map key: integers, enums and pointers here; strings below; other key
// types need a specialisation.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  if constexpr (std::is_pointer_v<K>) {
    // Hashes the address and not what it points to. Character pointers do not get here because the
    // specialisations below take them.
    return platform::detail::HashInteger(reinterpret_cast<uintptr_t>(key));
  } else if constexpr (std::is_floating_point_v<K>) {
    // bit_cast needs both types to have the same size, so the value goes through double, whose 64
    // bits fit unsigned long long. A plain integer cast would drop the fraction and give 1.25 and
    // 1.75 the same hash.
    return platform::detail::HashInteger(std::bit_cast<unsigned long long>(static_cast<double>(key)));
  } else {
    static_assert(std::is_integral_v<K> || std::is_enum_v<K>, "HashKey needs a specialisation for this key type");
    return platform::detail::HashInteger(static_cast<unsigned long long>(key));
  }
}
// The text forms below share HashText, so the same characters give the same hash whether the key
// arrives as a pointer or as a CString.
template <>
inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) {
  return platform::detail::HashText(key);
}
template <>
inline UINT AFXAPI HashKey<LPSTR>(LPSTR key) {
  return platform::detail::HashText(key);
}
template <>
inline UINT AFXAPI HashKey<const CString&>(const CString& key) {
  return platform::detail::HashText(key.GetString());
}
template <>
inline UINT AFXAPI HashKey<CString>(CString key) {
  return platform::detail::HashText(key.GetString());
}
template <>
inline UINT AFXAPI HashKey<CString&>(CString& key) {
  return platform::detail::HashText(key.GetString());
}

// ---------------------------------------------------------------------------------------
// CArray: a growable array of elements that are constructed and destroyed properly.

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
  // CollectionAlloc is told a count and a size but no alignment, so types that need more than the
  // default cannot be placed in its storage.
  static_assert(alignof(TYPE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned elements");

 public:
  CArray() = default;
  ~CArray() override;

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }
  // nGrowBy: elements added per reallocation (-1 keeps it; 0 grows geometrically).
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  // Gives back unused capacity. Like any reallocation it moves the elements, so pointers and
  // references into the array become invalid.
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  // This check also backs ElementAt and operator[], so reading past the end throws. Only
  // SetAtGrow, Add, Append, Copy, InsertAt and SetSize can make the array longer.
  const TYPE& GetAt(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return m_pData[nIndex];
  }
  TYPE& GetAt(INT_PTR nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return m_pData[nIndex];
  }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    m_pData[nIndex] = newElement;
  }
  const TYPE& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& ElementAt(INT_PTR nIndex) { return GetAt(nIndex); }
  // The pointer is NULL for an array without storage and goes stale as soon as the storage is
  // reallocated or freed.
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  // Writing at index m_nSize makes SetAtGrow lengthen the array by exactly one element.
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  // Appends src; returns the index of its first element.
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

  void Serialize(CArchive& ar) override;

 protected:
  TYPE* m_pData = NULL;
  // Elements 0 to m_nSize - 1 are constructed objects. Slots from m_nSize up to m_nMaxSize are raw
  // storage that must be constructed before it is assigned to.
  INT_PTR m_nSize = 0;
  // Capacity in elements, never below m_nSize.
  INT_PTR m_nMaxSize = 0;
  // Fixed growth step, or 0 for geometric growth. It survives RemoveAll, which passes -1.
  INT_PTR m_nGrowBy = 0;

 private:
  void Reallocate(INT_PTR nNewMax);
  void Construct(INT_PTR nFrom, INT_PTR nTo);
  void Destroy(INT_PTR nFrom, INT_PTR nTo);
};

// Elements have to be destroyed before their storage is released, since CollectionFree knows
// nothing about their type.
template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::~CArray() {
  Destroy(0, m_nSize);
  platform::detail::CollectionFree(m_pData);
}

// Value-initialises the raw slots nFrom to nTo - 1, so numbers and pointers start as zero. It
// leaves m_nSize alone; the caller raises it only after success.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Construct(INT_PTR nFrom, INT_PTR nTo) {
  INT_PTR i = nFrom;
  try {
    for (; i < nTo; ++i) ::new (static_cast<void*>(m_pData + i)) TYPE();
  } catch (...) {
    // Undoes just the elements built by this call. With m_nSize still at its old value, the array
    // stays consistent when a constructor throws.
    Destroy(nFrom, i);
    throw;
  }
}

// Ends the lifetime of the elements without freeing storage or changing m_nSize. For types such as
// BYTE or void* the loop is compiled out.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Destroy(INT_PTR nFrom, INT_PTR nTo) {
  if constexpr (!std::is_trivially_destructible_v<TYPE>) {
    for (INT_PTR i = nFrom; i < nTo; ++i) m_pData[i].~TYPE();
  }
}

// Moves the elements into a new block of nNewMax slots, which must be at least m_nSize. Allocation
// comes first, so when memory runs out the exception leaves the array as it was.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
  TYPE* pNew = static_cast<TYPE*>(platform::detail::CollectionAlloc(static_cast<size_t>(nNewMax), sizeof(TYPE)));
  for (INT_PTR i = 0; i < m_nSize; ++i) {
    ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
    // The moved-from object still exists and needs its destructor run, because only raw memory is
    // freed afterwards.
    m_pData[i].~TYPE();
  }
  platform::detail::CollectionFree(m_pData);
  m_pData = pNew;
  m_nMaxSize = nNewMax;
}

// The central resize. Growing value-initialises the new elements and shrinking destroys the
// surplus ones but keeps the capacity; only size 0 releases the storage. The growth step is
// recorded before any of this, so it takes effect in the same call.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  if (nNewSize == 0) {
    Destroy(0, m_nSize);
    platform::detail::CollectionFree(m_pData);
    m_pData = NULL;
    m_nSize = m_nMaxSize = 0;
    return;
  }
  if (nNewSize > m_nMaxSize) {
    INT_PTR nNewMax;
    if (m_pData == NULL) {
      // The first allocation is exact unless the growth step is larger: SetSize(3, 16) reserves 16
      // slots, SetSize(3, 0) reserves 3.
      nNewMax = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
    } else {
      INT_PTR grow = m_nGrowBy;
      // Geometric growth adds half the current size but at least 4. Adding elements one at a time
      // therefore gives capacities of 1, 5, 9, 13, 19 and 28.
      if (grow == 0) grow = m_nSize / 2 < 4 ? 4 : m_nSize / 2;
      // Comparing against PTRDIFF_MAX - grow avoids overflow in the addition itself.
      nNewMax = m_nMaxSize <= PTRDIFF_MAX - grow ? m_nMaxSize + grow : PTRDIFF_MAX;
      // A jump beyond one step goes straight to the requested size: from capacity 10 with step 5,
      // SetSize(100) reserves 100 and not 15.
      if (nNewMax < nNewSize) nNewMax = nNewSize;
    }
    Reallocate(nNewMax);
  }
  if (nNewSize > m_nSize) {
    Construct(m_nSize, nNewSize);
  } else {
    Destroy(nNewSize, m_nSize);
  }
  m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  // RemoveAt can leave an array with no elements that still holds storage. Freeing it here
  // restores the state of a fresh array without allocating a zero-length block.
  if (m_nSize == 0) {
    platform::detail::CollectionFree(m_pData);
    m_pData = NULL;
    m_nMaxSize = 0;
    return;
  }
  Reallocate(m_nSize);
}

// Stores an element at any non-negative index. A gap is filled with value-initialised elements:
// with size 2, SetAtGrow(5, x) gives size 6 and default values at 2, 3 and 4.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  // PTRDIFF_MAX is refused because nIndex + 1 below would overflow.
  if (nIndex < 0 || nIndex == PTRDIFF_MAX) AfxThrowInvalidArgException();
  if (nIndex >= m_nMaxSize) {
    // newElement may refer into this array: copy it before the storage moves.
    TYPE value;
    // Default construction followed by assignment means that TYPE needs a default constructor and
    // an assignment from ARG_TYPE.
    value = newElement;
    SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(value);
    return;
  }
  // The index lies within the capacity here, so SetSize does not move the storage and newElement
  // stays valid even when it refers to an element of this array.
  if (nIndex >= m_nSize) SetSize(nIndex + 1, -1);
  m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  // Appending to itself is refused: after SetSize, src.m_nSize would be the grown size and the
  // copy would run past the end.
  if (this == &src) AfxThrowInvalidArgException();
  INT_PTR nOldSize = m_nSize;
  if (src.m_nSize > PTRDIFF_MAX - m_nSize) AfxThrowInvalidArgException();
  SetSize(m_nSize + src.m_nSize);
  CopyElements<TYPE>(m_pData + nOldSize, src.m_pData, src.m_nSize);
  return nOldSize;
}

// Assigns over the elements that already exist and lets SetSize build or destroy the difference.
// Copying an empty array releases this array's storage; copying an array to itself does nothing.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (this == &src) return;
  SetSize(src.m_nSize);
  CopyElements<TYPE>(m_pData, src.m_pData, src.m_nSize);
}

// Inserts nCount copies of one value. An index beyond the end is allowed and leaves
// value-initialised elements in between: size 3 with InsertAt(5, x) becomes size 6.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
  // The final size is the larger of index and old size plus nCount, so that is the sum tested for
  // overflow.
  INT_PTR nBase = nIndex > m_nSize ? nIndex : m_nSize;
  if (nCount > PTRDIFF_MAX - nBase) AfxThrowInvalidArgException();
  TYPE value;  // newElement may refer into this array
  value = newElement;
  if (nIndex >= m_nSize) {
    SetSize(nIndex + nCount, -1);
  } else {
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    // Runs from the top down because the ranges overlap. Inserting 2 at index 1 of a b c d moves d
    // to 5, c to 4 and b to 3; going upwards would overwrite c and d before they had moved.
    for (INT_PTR i = nOldSize - 1; i >= nIndex; --i) m_pData[i + nCount] = std::move(m_pData[i]);
  }
  for (INT_PTR i = nIndex; i < nIndex + nCount; ++i) m_pData[i] = value;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
  if (pNewArray == NULL || nStartIndex < 0) AfxThrowInvalidArgException();
  INT_PTR n = pNewArray->GetSize();
  if (n == 0) return;
  // Inserting an array into itself works from a copy, since the insertion moves the elements that
  // are still to be read.
  if (pNewArray == this) {
    CArray copy;
    copy.Copy(*this);
    InsertAt(nStartIndex, &copy);
    return;
  }
  // Opens the whole gap in one step by inserting n copies of the first element. The loop then
  // overwrites all but the first, so the tail is shifted only once.
  InsertAt(nStartIndex, pNewArray->m_pData[0], n);
  for (INT_PTR i = 1; i < n; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

// Closes the gap by moving the tail down and keeps the capacity. Removing zero elements at index
// m_nSize is accepted and does nothing.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  // The count is tested as m_nSize - nIndex because nIndex + nCount could overflow.
  if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
  if (nCount == 0) return;
  // Runs upwards, since the target lies below the source. Removing 2 at index 1 of a b c d e moves
  // d to 1 and e to 2; slots 3 and 4 are then destroyed and the size becomes 3.
  for (INT_PTR i = nIndex + nCount; i < m_nSize; ++i) m_pData[i - nCount] = std::move(m_pData[i]);
  Destroy(m_nSize - nCount, m_nSize);
  m_nSize -= nCount;
}

// Stores the count followed by the elements. Loading replaces the present contents.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    SerializeElements<TYPE>(ar, m_pData, m_nSize);
    return;
  }
  // Grow in batches as the elements arrive, so a bad count cannot drive the allocation.
  DWORD_PTR nRemaining = ar.ReadCount();
  RemoveAll();
  while (nRemaining > 0) {
    // A count of 10000 is read in batches of 4096, 4096 and 1808.
    INT_PTR nBatch = nRemaining > 4096 ? 4096 : static_cast<INT_PTR>(nRemaining);
    INT_PTR nAt = m_nSize;
    SetSize(nAt + nBatch);
    SerializeElements<TYPE>(ar, m_pData + nAt, nBatch);
    nRemaining -= static_cast<DWORD_PTR>(nBatch);
  }
}

// ---------------------------------------------------------------------------------------
// CList: a doubly linked list; a POSITION is a node and stays valid until that node
// is removed.

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  // pPrev of the head and pNext of the tail are NULL. Nodes are allocated singly and never move,
  // so references to data stay valid while the list changes around them.
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // Checked turns the NULL head or tail of an empty list into an exception.
  TYPE& GetHead() { return Checked(m_pNodeHead)->data; }
  const TYPE& GetHead() const { return Checked(m_pNodeHead)->data; }
  TYPE& GetTail() { return Checked(m_pNodeTail)->data; }
  const TYPE& GetTail() const { return Checked(m_pNodeTail)->data; }
  TYPE RemoveHead();
  TYPE RemoveTail();

  POSITION AddHead(ARG_TYPE newElement);
  POSITION AddTail(ARG_TYPE newElement);
  void AddHead(CList* pNewList);
  void AddTail(CList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
  POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
  // Returns the element at rPosition and steps on, leaving NULL after the tail. A loop starts with
  // GetHeadPosition and runs while the position is not NULL. Since the step happens first, the
  // node just returned may be removed by its saved position without upsetting the loop.
  TYPE& GetNext(POSITION& rPosition) {
    CNode* pNode = Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
  }
  const TYPE& GetNext(POSITION& rPosition) const {
    CNode* pNode = Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
  }
  // Mirror of GetNext: start with GetTailPosition; rPosition becomes NULL after the head.
  TYPE& GetPrev(POSITION& rPosition) {
    CNode* pNode = Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
  }
  const TYPE& GetPrev(POSITION& rPosition) const {
    CNode* pNode = Node(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
  }
  TYPE& GetAt(POSITION position) { return Node(position)->data; }
  const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
  void RemoveAt(POSITION position);
  // NULL position: InsertBefore adds at the head, InsertAfter at the tail.
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
  POSITION FindIndex(INT_PTR nIndex) const;

  void Serialize(CArchive& ar) override;

 protected:
  CNode* m_pNodeHead = NULL;
  CNode* m_pNodeTail = NULL;
  // Changed by NewNode and FreeNode, so the methods that link and unlink nodes must not adjust it
  // again.
  INT_PTR m_nCount = 0;
  INT_PTR m_nBlockSize;

  CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value);
  void FreeNode(CNode* pNode);

 private:
  static CNode* Checked(CNode* pNode) {
    if (pNode == NULL) AfxThrowInvalidArgException();
    return pNode;
  }
  // Turns a POSITION back into its node and rejects the two special values. It cannot tell whether
  // the node belongs to this list or is still alive; the caller must see to that.
  static CNode* Node(POSITION position) {
    if (position == NULL || position == BEFORE_START_POSITION) AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(position);
  }
};

// Creates a node with its own links set but leaves the neighbours untouched; the caller has to
// point them at it. Links and count change only once the value has been copied, so a throwing copy
// leaves the list as it was.
template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value) {
  void* p = platform::detail::CollectionAlloc(1, sizeof(CNode));
  CNode* pNode;
  try {
    pNode = ::new (p) CNode();
    try {
      pNode->data = value;
    } catch (...) {
      // The inner handler covers a node that is already constructed and must be destroyed; the
      // outer one then releases the storage in both cases.
      pNode->~CNode();
      throw;
    }
  } catch (...) {
    platform::detail::CollectionFree(p);
    throw;
  }
  pNode->pPrev = pPrev;
  pNode->pNext = pNext;
  ++m_nCount;
  return pNode;
}

// Destroys and counts down but does not unlink, so the node must already be out of the chain, or
// the whole chain must be on its way out.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode) {
  pNode->~CNode();
  platform::detail::CollectionFree(pNode);
  --m_nCount;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement) {
  CNode* pNode = NewNode(NULL, m_pNodeHead, newElement);
  if (m_pNodeHead != NULL) {
    m_pNodeHead->pPrev = pNode;
  } else {
    // In an empty list the new node is both head and tail.
    m_pNodeTail = pNode;
  }
  m_pNodeHead = pNode;
  return reinterpret_cast<POSITION>(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement) {
  CNode* pNode = NewNode(m_pNodeTail, NULL, newElement);
  if (m_pNodeTail != NULL) {
    m_pNodeTail->pNext = pNode;
  } else {
    m_pNodeHead = pNode;
  }
  m_pNodeTail = pNode;
  return reinterpret_cast<POSITION>(pNode);
}

// Copies the elements of pNewList in front of this list and keeps their order. Adding 1 2 to 3 4
// inserts 2 and then 1, which gives 1 2 3 4.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList) {
  if (pNewList == NULL) AfxThrowInvalidArgException();
  // Walk a fixed number of nodes from the tail, so adding a list to itself ends.
  INT_PTR n = pNewList->m_nCount;
  CNode* pNode = pNewList->m_pNodeTail;
  for (INT_PTR i = 0; i < n; ++i, pNode = pNode->pPrev) AddHead(pNode->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList) {
  if (pNewList == NULL) AfxThrowInvalidArgException();
  // The count is taken beforehand, since a list added to itself grows at the very end this loop
  // walks towards.
  INT_PTR n = pNewList->m_nCount;
  CNode* pNode = pNewList->m_pNodeHead;
  for (INT_PTR i = 0; i < n; ++i, pNode = pNode->pNext) AddTail(pNode->data);
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  CNode* pOld = Checked(m_pNodeHead);
  // The value is moved out first because FreeNode destroys the element. An empty list throws
  // before anything changes.
  TYPE value(std::move(pOld->data));
  m_pNodeHead = pOld->pNext;
  if (m_pNodeHead != NULL) {
    m_pNodeHead->pPrev = NULL;
  } else {
    m_pNodeTail = NULL;
  }
  FreeNode(pOld);
  return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  CNode* pOld = Checked(m_pNodeTail);
  TYPE value(std::move(pOld->data));
  m_pNodeTail = pOld->pPrev;
  if (m_pNodeTail != NULL) {
    m_pNodeTail->pNext = NULL;
  } else {
    m_pNodeHead = NULL;
  }
  FreeNode(pOld);
  return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  CNode* pNode = m_pNodeHead;
  while (pNode != NULL) {
    // The link has to be read before the node is freed.
    CNode* pNext = pNode->pNext;
    FreeNode(pNode);
    pNode = pNext;
  }
  m_pNodeHead = m_pNodeTail = NULL;
  m_nCount = 0;
}

// Unlinks in both directions. The two tests are independent, so removing the only node sets head
// and tail to NULL.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  CNode* pOld = Node(position);
  if (pOld == m_pNodeHead) {
    m_pNodeHead = pOld->pNext;
  } else {
    pOld->pPrev->pNext = pOld->pNext;
  }
  if (pOld == m_pNodeTail) {
    m_pNodeTail = pOld->pPrev;
  } else {
    pOld->pNext->pPrev = pOld->pPrev;
  }
  FreeNode(pOld);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
  if (position == NULL) return AddHead(newElement);
  CNode* pOld = Node(position);
  // The new node takes over pOld->pPrev here, before that link is overwritten below.
  CNode* pNode = NewNode(pOld->pPrev, pOld, newElement);
  if (pOld->pPrev != NULL) {
    pOld->pPrev->pNext = pNode;
  } else {
    m_pNodeHead = pNode;
  }
  pOld->pPrev = pNode;
  return reinterpret_cast<POSITION>(pNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
  if (position == NULL) return AddTail(newElement);
  CNode* pOld = Node(position);
  CNode* pNode = NewNode(pOld, pOld->pNext, newElement);
  if (pOld->pNext != NULL) {
    pOld->pNext->pPrev = pNode;
  } else {
    m_pNodeTail = pNode;
  }
  pOld->pNext = pNode;
  return reinterpret_cast<POSITION>(pNode);
}

// Linear search that starts after startAfter, not at it, so passing the last hit finds the next
// match. Returns NULL when there is none.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  CNode* pNode = startAfter == NULL ? m_pNodeHead : Node(startAfter)->pNext;
  for (; pNode != NULL; pNode = pNode->pNext) {
    if (CompareElements<TYPE>(&pNode->data, &searchValue)) return reinterpret_cast<POSITION>(pNode);
  }
  return NULL;
}

// Walks from the head, so the cost grows with the index. An index out of range gives NULL here,
// whereas CArray throws.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return NULL;
  CNode* pNode = m_pNodeHead;
  while (nIndex-- > 0) pNode = pNode->pNext;
  return reinterpret_cast<POSITION>(pNode);
}

// Elements are stored from head to tail and loaded with AddTail, which keeps their order. Loading
// adds to what the list already holds, unlike CArray, which empties itself first.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext) SerializeElements<TYPE>(ar, &pNode->data, 1);
    return;
  }
  for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
    TYPE newData{};
    SerializeElements<TYPE>(ar, &newData, 1);
    AddTail(newData);
  }
}

// ---------------------------------------------------------------------------------------
// CMap: a hash map with chained buckets. The table keeps its size until InitHashTable
// changes it (17 buckets by default).

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  // These names let CTypedPtrMap refer to the parameter types of whichever map it is built on.
  typedef KEY BASE_KEY;
  typedef ARG_KEY BASE_ARG_KEY;
  typedef VALUE BASE_VALUE;
  typedef ARG_VALUE BASE_ARG_VALUE;

  class CPair {
   public:
    // Constant because the bucket depends on the key; changing it in place would leave the entry
    // where no lookup finds it.
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

 protected:
  class CAssoc : public CPair {
   public:
    explicit CAssoc(ARG_KEY keyval) : CPair(keyval) {}
    CAssoc* pNext = NULL;
    // The full hash is kept so that a table of another size can be filled without hashing again,
    // unequal keys can be ruled out cheaply, and Next can work out the entry's bucket.
    UINT nHashValue = 0;
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // Copies the value out. When the key is missing, the result is FALSE and rValue keeps its old
  // content.
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
  const CPair* PLookup(ARG_KEY key) const;
  CPair* PLookup(ARG_KEY key);
  // The value for key, added (value-initialised) when missing.
  VALUE& operator[](ARG_KEY key);
  // Adds the key or overwrites its value, so a key occurs at most once in the map.
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  // Entries are not searched here: the first GetNextAssoc call turns the marker into the first
  // entry. An empty map gives NULL, so a loop on the position ends at once.
  POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
  // Removing the entry just returned (RemoveKey(rKey)) keeps the iteration valid.
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
  const CPair* PGetFirstAssoc() const { return First(); }
  CPair* PGetFirstAssoc() { return First(); }
  // The pair must come from this map, because Assoc casts it down to the full entry to reach its
  // link and hash.
  const CPair* PGetNextAssoc(const CPair* pAssocRet) const { return Next(Assoc(pAssocRet)); }
  CPair* PGetNextAssoc(const CPair* pAssocRet) { return Next(Assoc(pAssocRet)); }

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // Sets the number of buckets (a prime a little above the expected count is best);
  // entries already present are redistributed.
  void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

  void Serialize(CArchive& ar) override;

 protected:
  // NULL until the first insertion or an InitHashTable call that allocates. Every method has to
  // cope with a missing table.
  CAssoc** m_pHashTable = NULL;
  // Valid even without a table: it is then the size that the next allocation will use. It must not
  // be 0, as hashes are taken modulo this value.
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
  INT_PTR m_nBlockSize;

  CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const;

 private:
  static CAssoc* Assoc(const CPair* pPair) {
    if (pPair == NULL) AfxThrowInvalidArgException();
    return static_cast<CAssoc*>(const_cast<CPair*>(pPair));
  }
  CAssoc* First() const;
  CAssoc* Next(const CAssoc* pAssoc) const;
  void AllocTable(UINT nHashSize);
};

// Allocates and clears a new table, then relinks the existing entries into it. The entries
// themselves do not move, so pointers to them stay valid. An allocation failure throws before the
// old table is touched.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AllocTable(UINT nHashSize) {
  CAssoc** pTable =
      static_cast<CAssoc**>(platform::detail::CollectionAlloc(static_cast<size_t>(nHashSize), sizeof(CAssoc*)));
  for (UINT i = 0; i < nHashSize; ++i) pTable[i] = NULL;
  // Move the existing entries over to their new buckets.
  if (m_pHashTable != NULL) {
    for (UINT b = 0; b < m_nHashTableSize; ++b) {
      CAssoc* pAssoc = m_pHashTable[b];
      while (pAssoc != NULL) {
        CAssoc* pNext = pAssoc->pNext;
        // An entry with hash 20 sits in bucket 3 of 17 and goes to bucket 20 of 31. Pushing at the
        // front changes the order within chains, so an iteration under way across a resize may
        // skip or repeat entries.
        CAssoc*& rHead = pTable[pAssoc->nHashValue % nHashSize];
        pAssoc->pNext = rHead;
        rHead = pAssoc;
        pAssoc = pNext;
      }
    }
    platform::detail::CollectionFree(m_pHashTable);
  }
  m_pHashTable = pTable;
  m_nHashTableSize = nHashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
  if (nHashSize == 0) AfxThrowInvalidArgException();
  // An existing table must be rebuilt whatever bAllocNow says, as changing the size alone would
  // make lookups search the wrong buckets. Without a table, FALSE just records the size for later.
  if (m_pHashTable != NULL || bAllocNow) {
    AllocTable(nHashSize);
  } else {
    m_nHashTableSize = nHashSize;
  }
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(
    ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const {
  // Both outputs are set even when the key is not found; operator[] relies on this to insert
  // without hashing again.
  nHashValue = HashKey<ARG_KEY>(key);
  nHashBucket = nHashValue % m_nHashTableSize;
  if (m_pHashTable == NULL) return NULL;
  for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
    // The hash comparison comes first, so the possibly costly key comparison runs only for likely
    // matches.
    if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) return pAssoc;
  }
  return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const {
  UINT nBucket, nHash;
  CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
  if (pAssoc == NULL) return FALSE;
  rValue = pAssoc->value;
  return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PLookup(
    ARG_KEY key) const {
  UINT nBucket, nHash;
  return GetAssocAt(key, nBucket, nHash);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PLookup(ARG_KEY key) {
  UINT nBucket, nHash;
  return GetAssocAt(key, nBucket, nHash);
}

// The reference stays valid until the entry is removed, since a rebuilt table only relinks
// entries.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  UINT nBucket, nHash;
  CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
  if (pAssoc != NULL) return pAssoc->value;
  // Allocates exactly m_nHashTableSize buckets, so the bucket number worked out by GetAssocAt
  // beforehand still holds.
  if (m_pHashTable == NULL) AllocTable(m_nHashTableSize);
  void* p = platform::detail::CollectionAlloc(1, sizeof(CAssoc));
  try {
    pAssoc = ::new (p) CAssoc(key);
  } catch (...) {
    platform::detail::CollectionFree(p);
    throw;
  }
  // The entry is linked and counted only once it is complete; a throwing key or value constructor
  // leaves the map's entries unchanged.
  pAssoc->nHashValue = nHash;
  pAssoc->pNext = m_pHashTable[nBucket];
  m_pHashTable[nBucket] = pAssoc;
  ++m_nCount;
  return pAssoc->value;
}

// Returns FALSE when the key is absent. The table stays allocated even after the last entry has
// gone.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_pHashTable == NULL) return FALSE;
  UINT nHash = HashKey<ARG_KEY>(key);
  // Points at the link that leads to the current entry, be it the bucket slot or the previous
  // entry's pNext. The first entry of a chain therefore needs no special case.
  CAssoc** ppPrev = &m_pHashTable[nHash % m_nHashTableSize];
  for (CAssoc* pAssoc = *ppPrev; pAssoc != NULL; pAssoc = *ppPrev) {
    if (pAssoc->nHashValue == nHash && CompareElements(&pAssoc->key, &key)) {
      *ppPrev = pAssoc->pNext;
      pAssoc->~CAssoc();
      platform::detail::CollectionFree(pAssoc);
      --m_nCount;
      return TRUE;
    }
    ppPrev = &pAssoc->pNext;
  }
  return FALSE;
}

// Frees entries and table but keeps m_nHashTableSize, so a size set by InitHashTable applies again
// at the next insertion.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable != NULL) {
    for (UINT b = 0; b < m_nHashTableSize; ++b) {
      CAssoc* pAssoc = m_pHashTable[b];
      while (pAssoc != NULL) {
        CAssoc* pNext = pAssoc->pNext;
        pAssoc->~CAssoc();
        platform::detail::CollectionFree(pAssoc);
        pAssoc = pNext;
      }
    }
    platform::detail::CollectionFree(m_pHashTable);
    m_pHashTable = NULL;
  }
  m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::First() const {
  if (m_pHashTable == NULL) return NULL;
  for (UINT b = 0; b < m_nHashTableSize; ++b) {
    if (m_pHashTable[b] != NULL) return m_pHashTable[b];
  }
  return NULL;
}

// Follows the chain and then looks for the next bucket in use. An entry with hash 20 in a table of
// 17 is in bucket 3, so the scan starts at 4. Empty buckets are visited too, which makes walking a
// large sparse table slower.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Next(
    const CAssoc* pAssoc) const {
  if (pAssoc->pNext != NULL) return pAssoc->pNext;
  for (UINT b = pAssoc->nHashValue % m_nHashTableSize + 1; b < m_nHashTableSize; ++b) {
    if (m_pHashTable[b] != NULL) return m_pHashTable[b];
  }
  return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
  if (rNextPosition == NULL) AfxThrowInvalidArgException();
  CAssoc* pAssoc =
      rNextPosition == BEFORE_START_POSITION ? First() : reinterpret_cast<CAssoc*>(rNextPosition);
  if (pAssoc == NULL) AfxThrowInvalidArgException();
  // The following entry is found before the caller gets this one, which is why removing this one
  // does no harm. Removing the following entry instead would leave rNextPosition dangling.
  rNextPosition = reinterpret_cast<POSITION>(Next(pAssoc));
  rKey = pAssoc->key;
  rValue = pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar) {
  CObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
    for (CAssoc* pAssoc = First(); pAssoc != NULL; pAssoc = Next(pAssoc)) {
      // SerializeElements serves both directions and so takes a non-const pointer; while storing,
      // the key is only read.
      SerializeElements<KEY>(ar, const_cast<KEY*>(&pAssoc->key), 1);
      SerializeElements<VALUE>(ar, &pAssoc->value, 1);
    }
    return;
  }
  for (DWORD_PTR n = ar.ReadCount(); n > 0; --n) {
    KEY newKey{};
    VALUE newValue{};
    SerializeElements<KEY>(ar, &newKey, 1);
    SerializeElements<VALUE>(ar, &newValue, 1);
    // Loading merges into the present contents: a key that already exists gets the loaded value,
    // and other entries stay.
    SetAt(newKey, newValue);
  }
}

// ---------------------------------------------------------------------------------------
// Typed pointer collections over CPtrArray/CObArray, CPtrList/CObList and the pointer maps.

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
 public:
  TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
  // The reference cast reinterprets the stored pointer in place, so TYPE must be a pointer type
  // laid out like the base element. The casts do not check the object's real type.
  TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
  void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
  void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
  INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
  INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
  void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
  void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) {
    BASE_CLASS::InsertAt(nIndex, newElement, nCount);
  }
  void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
  TYPE* GetData() { return (TYPE*)BASE_CLASS::GetData(); }
  const TYPE* GetData() const { return (const TYPE*)BASE_CLASS::GetData(); }
  TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
};

// Typed view of a pointer list. The methods hide those of the base and are not virtual, so calls
// through a base reference bypass the typing. Methods without TYPE in their signature, such as
// RemoveAt and FindIndex, are inherited as they are.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
 public:
  explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
  TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
  TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
  TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
  TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
  TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
  POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
  POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
  void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
  void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
  TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
  TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
  TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
  TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
  TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
  TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
  void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
  POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
  POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};

// Typed view of a pointer map. Keys and values keep the base representation, so VALUE must match
// the base value in size and layout.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
 public:
  explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

  BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const {
    // The base writes straight into the caller's variable through the cast reference, and leaves
    // it alone when the key is missing.
    return BASE_CLASS::Lookup(key, (typename BASE_CLASS::BASE_VALUE&)rValue);
  }
  VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
  void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
  BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
  void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const {
    BASE_CLASS::GetNextAssoc(rPosition, (typename BASE_CLASS::BASE_KEY&)rKey,
                             (typename BASE_CLASS::BASE_VALUE&)rValue);
  }
};

// ---------------------------------------------------------------------------------------
// The non-template collections. Their code is instantiated once, in the library.

extern template class PLATFORM_BASE_API CArray<BYTE, BYTE>;
extern template class PLATFORM_BASE_API CArray<WORD, WORD>;
extern template class PLATFORM_BASE_API CArray<UINT, UINT>;  // also DWORD
// Specialisations of the element helpers for these types must be declared ahead of these lines, or
// the program would hold two differing definitions.
extern template class PLATFORM_BASE_API CArray<void*, void*>;
extern template class PLATFORM_BASE_API CArray<CObject*, CObject*>;
extern template class PLATFORM_BASE_API CArray<CString, const CString&>;
extern template class PLATFORM_BASE_API CList<void*, void*>;
extern template class PLATFORM_BASE_API CList<CObject*, CObject*>;
extern template class PLATFORM_BASE_API CList<CString, const CString&>;
extern template class PLATFORM_BASE_API CMap<WORD, WORD, void*, void*>;
extern template class PLATFORM_BASE_API CMap<void*, void*, WORD, WORD>;
extern template class PLATFORM_BASE_API CMap<void*, void*, void*, void*>;
extern template class PLATFORM_BASE_API CMap<WORD, WORD, CObject*, CObject*>;
// Keys are stored as CString but passed as LPCSTR, so a lookup hashes and compares the text
// directly; a CString is built only when an entry is added.
extern template class PLATFORM_BASE_API CMap<CString, LPCSTR, void*, void*>;
extern template class PLATFORM_BASE_API CMap<CString, LPCSTR, CObject*, CObject*>;
extern template class PLATFORM_BASE_API CMap<CString, LPCSTR, CString, LPCSTR>;

// Small elements such as BYTE are passed by value, and whole batches are saved and loaded as raw
// bytes.
class PLATFORM_BASE_API CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_SERIAL(CByteArray)
 public:
  CByteArray() = default;
  ~CByteArray() override;
};

class PLATFORM_BASE_API CWordArray : public CArray<WORD, WORD> {
  DECLARE_SERIAL(CWordArray)
 public:
  CWordArray() = default;
  ~CWordArray() override;
};

// Shares its base instantiation with CUIntArray, but has its own run-time class, so the two remain
// distinct in an archive.
class PLATFORM_BASE_API CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_SERIAL(CDWordArray)
 public:
  CDWordArray() = default;
  ~CDWordArray() override;
};

class PLATFORM_BASE_API CUIntArray : public CArray<UINT, UINT> {
  DECLARE_SERIAL(CUIntArray)
 public:
  CUIntArray() = default;
  ~CUIntArray() override;
};

// Pointers are not serialised (Serialize does nothing).
class PLATFORM_BASE_API CPtrArray : public CArray<void*, void*> {
  DECLARE_DYNAMIC(CPtrArray)
 public:
  CPtrArray() = default;
  ~CPtrArray() override;
  // The override is needed because void* is trivially copyable and the inherited version would
  // store the addresses.
  void Serialize(CArchive& ar) override;
};

// Holds the pointers only; the objects stay the caller's.
class PLATFORM_BASE_API CObArray : public CArray<CObject*, CObject*> {
  DECLARE_SERIAL(CObArray)
 public:
  CObArray() = default;
  // The elements are plain pointers, so neither this destructor nor RemoveAll deletes the objects,
  // including those created by loading. Their owner has to delete them before the pointers are
  // lost.
  ~CObArray() override;
};

// CString is not trivially copyable, so its elements are serialised one by one with the archive
// operators.
class PLATFORM_BASE_API CStringArray : public CArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)
 public:
  CStringArray() = default;
  ~CStringArray() override;
};

class PLATFORM_BASE_API CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
  ~CPtrList() override;
  // Replaces the inherited version, which would write each void* as its address bytes.
  void Serialize(CArchive& ar) override;
};

// As with CObArray, removing a node drops only the pointer; the object lives on.
class PLATFORM_BASE_API CObList : public CList<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
  ~CObList() override;
};

class PLATFORM_BASE_API CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
  ~CStringList() override;
};

class PLATFORM_BASE_API CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
  DECLARE_DYNAMIC(CMapWordToPtr)
 public:
  explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapWordToPtr() override;
  void Serialize(CArchive& ar) override;
};

// Keys are compared and hashed by address, so two equal objects at different addresses are
// separate keys.
class PLATFORM_BASE_API CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
  DECLARE_DYNAMIC(CMapPtrToWord)
 public:
  explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapPtrToWord() override;
  void Serialize(CArchive& ar) override;
};

class PLATFORM_BASE_API CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
 public:
  explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapPtrToPtr() override;
  void Serialize(CArchive& ar) override;
};

// Values go through the CObject* form of SerializeElements; removing an entry does not delete its
// object.
class PLATFORM_BASE_API CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
  DECLARE_SERIAL(CMapWordToOb)
 public:
  explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapWordToOb() override;
};

// Keys compare as text, so two different buffers with the same characters name the same entry.
class PLATFORM_BASE_API CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
 public:
  explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapStringToPtr() override;
  void Serialize(CArchive& ar) override;
};

class PLATFORM_BASE_API CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {
  DECLARE_SERIAL(CMapStringToOb)
 public:
  explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapStringToOb() override;
};

// Both key and value are copied into CStrings owned by the entry, so the caller's buffers need not
// outlive SetAt.
class PLATFORM_BASE_API CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {
  DECLARE_SERIAL(CMapStringToString)
 public:
  explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
  ~CMapStringToString() override;
};
