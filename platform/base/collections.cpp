// The non-template collections: one instantiation of the templates each, their
// run-time classes, and the storage and object helpers the templates use.
#include <cstdint>
#include <new>

#include "platform/afxcoll.h"
#include "platform/faults.h"

namespace platform::detail {

void* CollectionAlloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) AfxThrowMemoryException();
  size_t bytes = count * size;
  if (detail::AllocationFails(bytes)) AfxThrowMemoryException();
  void* p = ::operator new(bytes != 0 ? bytes : 1, std::nothrow);
  if (p == nullptr) AfxThrowMemoryException();
  return p;
}

void CollectionFree(void* p) noexcept { ::operator delete(p); }

}  // namespace platform::detail

template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount) {
  for (INT_PTR i = 0; i < nCount; ++i) {
    if (ar.IsStoring()) {
      ar << pElements[i];
    } else {
      ar >> pElements[i];
    }
  }
}

// Visibility comes from the extern declarations in afxcoll.h.
template class CArray<BYTE, BYTE>;
template class CArray<WORD, WORD>;
template class CArray<UINT, UINT>;
template class CArray<void*, void*>;
template class CArray<CObject*, CObject*>;
template class CArray<CString, const CString&>;
template class CList<void*, void*>;
template class CList<CObject*, CObject*>;
template class CList<CString, const CString&>;
template class CMap<WORD, WORD, void*, void*>;
template class CMap<void*, void*, WORD, WORD>;
template class CMap<void*, void*, void*, void*>;
template class CMap<WORD, WORD, CObject*, CObject*>;
template class CMap<CString, LPCSTR, void*, void*>;
template class CMap<CString, LPCSTR, CObject*, CObject*>;
template class CMap<CString, LPCSTR, CString, LPCSTR>;

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CUIntArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

CByteArray::~CByteArray() = default;
CWordArray::~CWordArray() = default;
CDWordArray::~CDWordArray() = default;
CUIntArray::~CUIntArray() = default;
CPtrArray::~CPtrArray() = default;
CObArray::~CObArray() = default;
CStringArray::~CStringArray() = default;
CPtrList::~CPtrList() = default;
CObList::~CObList() = default;
CStringList::~CStringList() = default;
CMapWordToPtr::~CMapWordToPtr() = default;
CMapPtrToWord::~CMapPtrToWord() = default;
CMapPtrToPtr::~CMapPtrToPtr() = default;
CMapWordToOb::~CMapWordToOb() = default;
CMapStringToPtr::~CMapStringToPtr() = default;
CMapStringToOb::~CMapStringToOb() = default;
CMapStringToString::~CMapStringToString() = default;

void CPtrArray::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CPtrList::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapWordToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToWord::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapPtrToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
void CMapStringToPtr::Serialize(CArchive& ar) { CObject::Serialize(ar); }
