// SAFEARRAY: descriptors with the element type stored before them, elements laid out
// with the left-most index varying fastest, deep copies of strings, interfaces and variants.
#include <cstdlib>
#include <cstring>

#include "ole_internal.h"

namespace {

// [12 unused][VARTYPE as a DWORD][descriptor with cDims bounds]
constexpr size_t kPrefix = 16;

size_t DescriptorSize(UINT dims) { return sizeof(SAFEARRAY) + (dims > 1 ? (dims - 1) * sizeof(SAFEARRAYBOUND) : 0); }

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: return sizeof(void*);
    case VT_VARIANT: return sizeof(VARIANT);
    case VT_DECIMAL: return sizeof(DECIMAL);
  }
  return 0;
}

USHORT FeaturesFor(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR: return FADF_BSTR;
    case VT_UNKNOWN: return FADF_UNKNOWN;
    case VT_DISPATCH: return FADF_DISPATCH;
    case VT_VARIANT: return FADF_VARIANT;
  }
  return 0;
}

void SetVartype(SAFEARRAY* psa, VARTYPE vt) {
  DWORD v = vt;
  std::memcpy(reinterpret_cast<unsigned char*>(psa) - 4, &v, 4);
}

bool CellCount(const SAFEARRAY* psa, size_t* count) {
  size_t n = 1;
  for (UINT i = 0; i < psa->cDims; ++i) {
    size_t c = psa->rgsabound[i].cElements;
    if (c != 0 && n > (size_t{1} << 40) / c) return false;
    n *= c;
  }
  *count = n;
  return true;
}

// Releases what the elements [first, first + count) own.
void ReleaseElements(SAFEARRAY* psa, size_t first, size_t count) {
  if (!psa->pvData) return;
  auto* base = static_cast<unsigned char*>(psa->pvData) + first * psa->cbElements;
  for (size_t i = 0; i < count; ++i) {
    unsigned char* e = base + i * psa->cbElements;
    if (psa->fFeatures & FADF_BSTR) {
      BSTR b;
      std::memcpy(&b, e, sizeof b);
      SysFreeString(b);
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
      IUnknown* u;
      std::memcpy(&u, e, sizeof u);
      if (u) u->Release();
    } else if (psa->fFeatures & FADF_VARIANT) {
      VariantClear(reinterpret_cast<VARIANT*>(e));
    }
  }
  std::memset(base, 0, count * psa->cbElements);
}

// Copies one element from src into dst, which holds nothing that needs releasing.
HRESULT CopyElement(const SAFEARRAY* psa, void* dst, const void* src) {
  if (psa->fFeatures & FADF_BSTR) {
    BSTR b;
    std::memcpy(&b, src, sizeof b);
    BSTR c = nullptr;
    if (b) {
      c = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(b), SysStringByteLen(b));
      if (!c) return E_OUTOFMEMORY;
    }
    std::memcpy(dst, &c, sizeof c);
  } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    IUnknown* u;
    std::memcpy(&u, src, sizeof u);
    if (u) u->AddRef();
    std::memcpy(dst, &u, sizeof u);
  } else if (psa->fFeatures & FADF_VARIANT) {
    VariantInit(static_cast<VARIANT*>(dst));
    return VariantCopy(static_cast<VARIANT*>(dst), static_cast<const VARIANT*>(src));
  } else {
    std::memcpy(dst, src, psa->cbElements);
  }
  return S_OK;
}

HRESULT Offset(SAFEARRAY* psa, const LONG* idx, size_t* out) {
  if (!psa || !idx) return E_INVALIDARG;
  size_t offset = 0, stride = 1;
  for (UINT d = 0; d < psa->cDims; ++d) {
    const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - 1 - d];
    long long i = static_cast<long long>(idx[d]) - b.lLbound;
    if (i < 0 || i >= static_cast<long long>(b.cElements)) return DISP_E_BADINDEX;
    offset += static_cast<size_t>(i) * stride;
    stride *= b.cElements;
  }
  *out = offset;
  return S_OK;
}

}  // namespace

HRESULT STDAPICALLTYPE SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** ppsaOut) {
  if (!ppsaOut || cDims == 0 || cDims > 0xFFFF) return E_INVALIDARG;
  auto* block = static_cast<unsigned char*>(std::calloc(1, kPrefix + DescriptorSize(cDims)));
  if (!block) return E_OUTOFMEMORY;
  auto* psa = reinterpret_cast<SAFEARRAY*>(block + kPrefix);
  psa->cDims = static_cast<USHORT>(cDims);
  *ppsaOut = psa;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** ppsaOut) {
  ULONG size = ElementSize(vt);
  if (!size) return DISP_E_BADVARTYPE;
  HRESULT hr = SafeArrayAllocDescriptor(cDims, ppsaOut);
  if (FAILED(hr)) return hr;
  (*ppsaOut)->cbElements = size;
  (*ppsaOut)->fFeatures = static_cast<USHORT>(FADF_HAVEVARTYPE | FeaturesFor(vt));
  SetVartype(*ppsaOut, vt);
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayAllocData(SAFEARRAY* psa) {
  if (!psa || !psa->cbElements) return E_INVALIDARG;
  size_t cells;
  if (!CellCount(psa, &cells) || cells > (size_t{1} << 40) / psa->cbElements) return E_OUTOFMEMORY;
  psa->pvData = std::calloc(cells ? cells : 1, psa->cbElements);
  return psa->pvData ? S_OK : E_OUTOFMEMORY;
}

SAFEARRAY* STDAPICALLTYPE SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  if (!rgsabound || cDims == 0) return nullptr;
  SAFEARRAY* psa = nullptr;
  if (FAILED(SafeArrayAllocDescriptorEx(vt, cDims, &psa))) return nullptr;
  for (UINT i = 0; i < cDims; ++i) psa->rgsabound[cDims - 1 - i] = rgsabound[i];
  if (FAILED(SafeArrayAllocData(psa))) {
    SafeArrayDestroyDescriptor(psa);
    return nullptr;
  }
  return psa;
}

SAFEARRAY* STDAPICALLTYPE SafeArrayCreateEx(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound, PVOID) {
  return SafeArrayCreate(vt, cDims, rgsabound);
}

SAFEARRAY* STDAPICALLTYPE SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND b{cElements, lLbound};
  return SafeArrayCreate(vt, 1, &b);
}

HRESULT STDAPICALLTYPE SafeArrayDestroyData(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  size_t cells = 0;
  if (psa->pvData && CellCount(psa, &cells)) ReleaseElements(psa, 0, cells);
  if (!(psa->fFeatures & (FADF_STATIC | FADF_AUTO | FADF_EMBEDDED))) {
    std::free(psa->pvData);
    psa->pvData = nullptr;
  }
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayDestroyDescriptor(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  std::free(reinterpret_cast<unsigned char*>(psa) - kPrefix);
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  HRESULT hr = SafeArrayDestroyData(psa);
  if (FAILED(hr)) return hr;
  return SafeArrayDestroyDescriptor(psa);
}

HRESULT STDAPICALLTYPE SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew) {
  if (!psa || !psaboundNew || !psa->cbElements) return E_INVALIDARG;
  if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
  if (psa->fFeatures & FADF_FIXEDSIZE) return DISP_E_ARRAYISLOCKED;
  size_t oldCells = 0;
  CellCount(psa, &oldCells);
  // The right-most dimension (rgsabound[0]) is the slowest varying: resizing it keeps
  // the other elements where they are.
  size_t inner = psa->rgsabound[0].cElements ? oldCells / psa->rgsabound[0].cElements : 0;
  if (psa->rgsabound[0].cElements == 0) {
    inner = 1;
    for (UINT i = 1; i < psa->cDims; ++i) inner *= psa->rgsabound[i].cElements;
  }
  size_t newCells = inner * psaboundNew->cElements;
  if (newCells > (size_t{1} << 40) / psa->cbElements) return E_OUTOFMEMORY;
  if (newCells < oldCells) ReleaseElements(psa, newCells, oldCells - newCells);
  void* data = std::realloc(psa->pvData, (newCells ? newCells : 1) * psa->cbElements);
  if (!data) return E_OUTOFMEMORY;
  if (newCells > oldCells)
    std::memset(static_cast<unsigned char*>(data) + oldCells * psa->cbElements, 0,
                (newCells - oldCells) * psa->cbElements);
  psa->pvData = data;
  psa->rgsabound[0] = *psaboundNew;
  return S_OK;
}

UINT STDAPICALLTYPE SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }
UINT STDAPICALLTYPE SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT STDAPICALLTYPE SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  if (!psa || !plUbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = psa->rgsabound[psa->cDims - nDim];
  *plUbound = static_cast<LONG>(static_cast<long long>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  if (!psa || !plLbound) return E_INVALIDARG;
  if (nDim < 1 || nDim > psa->cDims) return DISP_E_BADINDEX;
  *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!psa || !pvt) return E_INVALIDARG;
  if (psa->fFeatures & FADF_HAVEVARTYPE) {
    DWORD v;
    std::memcpy(&v, reinterpret_cast<unsigned char*>(psa) - 4, 4);
    *pvt = static_cast<VARTYPE>(v);
    return S_OK;
  }
  if (psa->fFeatures & FADF_BSTR) *pvt = VT_BSTR;
  else if (psa->fFeatures & FADF_UNKNOWN) *pvt = VT_UNKNOWN;
  else if (psa->fFeatures & FADF_DISPATCH) *pvt = VT_DISPATCH;
  else if (psa->fFeatures & FADF_VARIANT) *pvt = VT_VARIANT;
  else return E_INVALIDARG;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayLock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0xFFFF) return E_UNEXPECTED;
  ++psa->cLocks;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayUnlock(SAFEARRAY* psa) {
  if (!psa) return E_INVALIDARG;
  if (psa->cLocks == 0) return E_UNEXPECTED;
  --psa->cLocks;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!psa || !ppvData) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT STDAPICALLTYPE SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
  if (!ppvData) return E_INVALIDARG;
  size_t off;
  HRESULT hr = Offset(psa, rgIndices, &off);
  if (FAILED(hr)) return hr;
  *ppvData = static_cast<unsigned char*>(psa->pvData) + off * psa->cbElements;
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!pv) return E_INVALIDARG;
  void* cell;
  HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &cell);
  if (FAILED(hr)) return hr;
  return CopyElement(psa, pv, cell);
}

HRESULT STDAPICALLTYPE SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  void* cell;
  HRESULT hr = SafeArrayPtrOfIndex(psa, rgIndices, &cell);
  if (FAILED(hr)) return hr;
  if (psa->fFeatures & FADF_VARIANT) {
    if (!pv) return E_INVALIDARG;
    return VariantCopy(static_cast<VARIANT*>(cell), static_cast<const VARIANT*>(pv));
  }
  if (psa->fFeatures & FADF_BSTR) {
    // pv is the BSTR itself (or NULL for the empty string).
    BSTR b = static_cast<BSTR>(pv);
    BSTR c = nullptr;
    if (b) {
      c = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(b), SysStringByteLen(b));
      if (!c) return E_OUTOFMEMORY;
    }
    BSTR old;
    std::memcpy(&old, cell, sizeof old);
    SysFreeString(old);
    std::memcpy(cell, &c, sizeof c);
    return S_OK;
  }
  if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
    auto* u = static_cast<IUnknown*>(pv);
    if (u) u->AddRef();
    IUnknown* old;
    std::memcpy(&old, cell, sizeof old);
    if (old) old->Release();
    std::memcpy(cell, &u, sizeof u);
    return S_OK;
  }
  if (!pv) return E_INVALIDARG;
  std::memcpy(cell, pv, psa->cbElements);
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayCopyData(SAFEARRAY* src, SAFEARRAY* dst) {
  if (!src || !dst) return E_INVALIDARG;
  if (src->cDims != dst->cDims || src->cbElements != dst->cbElements) return E_INVALIDARG;
  for (UINT i = 0; i < src->cDims; ++i)
    if (src->rgsabound[i].cElements != dst->rgsabound[i].cElements) return E_INVALIDARG;
  size_t cells;
  if (!CellCount(src, &cells)) return E_INVALIDARG;
  ReleaseElements(dst, 0, cells);
  for (size_t i = 0; i < cells; ++i) {
    HRESULT hr = CopyElement(src, static_cast<unsigned char*>(dst->pvData) + i * dst->cbElements,
                             static_cast<unsigned char*>(src->pvData) + i * src->cbElements);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT STDAPICALLTYPE SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  SAFEARRAY* copy = nullptr;
  HRESULT hr = SafeArrayAllocDescriptor(psa->cDims, &copy);
  if (FAILED(hr)) return hr;
  copy->fFeatures = static_cast<USHORT>(psa->fFeatures & ~(FADF_STATIC | FADF_AUTO | FADF_EMBEDDED));
  copy->cbElements = psa->cbElements;
  for (UINT i = 0; i < psa->cDims; ++i) copy->rgsabound[i] = psa->rgsabound[i];
  std::memcpy(reinterpret_cast<unsigned char*>(copy) - 4, reinterpret_cast<unsigned char*>(psa) - 4, 4);
  hr = SafeArrayAllocData(copy);
  if (SUCCEEDED(hr) && psa->pvData) hr = SafeArrayCopyData(psa, copy);
  if (FAILED(hr)) {
    SafeArrayDestroy(copy);
    return hr;
  }
  *ppsaOut = copy;
  return S_OK;
}
