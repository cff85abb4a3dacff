// BSTR and VARIANT: allocation, copying, clearing and the type conversions.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ole_internal.h"
#include "platform/afxtime.h"
#include "platform/detail/text.h"

// ---- BSTR --------------------------------------------------------------------------------

namespace {

// [4 unused][UINT32 byte length][characters][16-bit NUL]: the string is 8-byte aligned.
constexpr size_t kBstrHeader = 8;

// Common allocator behind the BSTR functions. It returns the address just past the 8-byte header,
// which is why such a pointer may only be freed through SysFreeString. Null data gives a
// zero-filled string of the asked length; the result is null when memory runs out.
BSTR AllocBytes(const void* data, UINT bytes) {
  size_t total = kBstrHeader + static_cast<size_t>(bytes) + sizeof(OLECHAR) + 1;
  auto* block = static_cast<unsigned char*>(std::malloc(total));
  if (!block) return nullptr;
  uint32_t len = bytes;
  std::memcpy(block + 4, &len, 4);
  unsigned char* s = block + kBstrHeader;
  if (data) std::memcpy(s, data, bytes);
  else std::memset(s, 0, bytes);
  // Three zero bytes, because a byte length may be odd. With 3 bytes of data the 16-bit units
  // start at 0, 2 and 4, so the terminating unit covers bytes 4 and 5 while byte 3 completes the
  // last character.
  s[bytes] = 0;
  s[bytes + 1] = 0;
  s[bytes + 2] = 0;
  return reinterpret_cast<BSTR>(s);
}

}  // namespace

// A null source gives a null BSTR, whereas an empty string gives a real allocation of length 0.
BSTR STDAPICALLTYPE SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  UINT n = 0;
  while (psz[n]) ++n;
  return SysAllocStringLen(psz, n);
}

BSTR STDAPICALLTYPE SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // The length is limited before it is doubled: 0x3FFFFFF0 characters make 0x7FFFFFE0 bytes, the
  // same bound the byte version uses, so the UINT product cannot wrap.
  if (ui > 0x3FFFFFF0u) return nullptr;
  return AllocBytes(strIn, ui * static_cast<UINT>(sizeof(OLECHAR)));
}

// Takes a length in bytes and converts nothing. CopyInto and VarBstrCat rely on this to carry zero
// characters and odd lengths through unchanged.
BSTR STDAPICALLTYPE SysAllocStringByteLen(LPCSTR psz, UINT len) {
  if (len > 0x7FFFFFE0u) return nullptr;
  return AllocBytes(psz, len);
}

INT STDAPICALLTYPE SysReAllocStringLen(BSTR* pbstr, const OLECHAR* psz, UINT len) {
  if (!pbstr) return FALSE;
  // The new string is made before the old one is freed. psz may therefore point into *pbstr, and a
  // failed allocation leaves the caller's string as it was.
  BSTR n = SysAllocStringLen(psz, len);
  if (!n) return FALSE;
  SysFreeString(*pbstr);
  *pbstr = n;
  return TRUE;
}

INT STDAPICALLTYPE SysReAllocString(BSTR* pbstr, const OLECHAR* psz) {
  if (!pbstr) return FALSE;
  // A null source is a valid request here: it frees the old string and stores null, and it counts
  // as success.
  if (!psz) {
    SysFreeString(*pbstr);
    *pbstr = nullptr;
    return TRUE;
  }
  UINT n = 0;
  while (psz[n]) ++n;
  return SysReAllocStringLen(pbstr, psz, n);
}

void STDAPICALLTYPE SysFreeString(BSTR b) {
  // Steps back over the header to the address malloc returned. Null is accepted, so callers need
  // not test first.
  if (b) std::free(reinterpret_cast<unsigned char*>(b) - kBstrHeader);
}

UINT STDAPICALLTYPE SysStringByteLen(BSTR b) {
  if (!b) return 0;
  uint32_t len;
  // Reads the length stored just before the characters and does not search for a terminator, so it
  // is right for strings with embedded zeros. It goes through memcpy to avoid reading the memory
  // as another type.
  std::memcpy(&len, reinterpret_cast<unsigned char*>(b) - 4, 4);
  return len;
}

// Integer division: an odd byte length such as 5 reports 2 characters.
UINT STDAPICALLTYPE SysStringLen(BSTR b) { return SysStringByteLen(b) / static_cast<UINT>(sizeof(OLECHAR)); }

namespace platform::ole {

std::string BstrToUtf8(BSTR b) { return Utf16ToUtf8(BstrView(b)); }
std::string BstrToAcp(BSTR b) { return Utf16ToAcp(BstrView(b)); }
BSTR Utf8ToBstr(std::string_view utf8) { return MakeBstr(Utf8ToUtf16(utf8)); }
BSTR AcpToBstr(std::string_view acp) { return MakeBstr(AcpToUtf16(acp)); }

}  // namespace platform::ole

// A null pointer stays a null BSTR. The test also matters for the string_view built from the
// pointer, which must not be null.
BSTR platform::AllocBstrFromAcp(const char* acp) { return acp ? ole::AcpToBstr(acp) : nullptr; }
BSTR platform::AllocBstrFromUtf8(const char* utf8, size_t length) {
  return utf8 ? ole::Utf8ToBstr(std::string_view(utf8, length)) : nullptr;
}

// ---- VARIANT basics --------------------------------------------------------------------

namespace {

// Lists the types that may stand alone in a VARIANT. VT_VARIANT is absent on purpose: IsValidType
// accepts it only as an array element or behind a reference.
bool IsScalarType(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE:
    case VT_BSTR: case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_DECIMAL: case VT_I1:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT: case VT_RECORD:
      return true;
  }
  return false;
}

// Checks a whole vt, flags included. VT_ARRAY is tested first, so a reference to an array is
// judged by its element type. Empty and null carry no value and are refused as elements or
// reference targets.
bool IsValidType(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  if (vt & VT_ARRAY) return base == VT_VARIANT || (IsScalarType(base) && base != VT_EMPTY && base != VT_NULL);
  if (vt & VT_BYREF) return base == VT_VARIANT || (IsScalarType(base) && base != VT_EMPTY && base != VT_NULL);
  if (vt & ~VT_TYPEMASK) return false;
  return IsScalarType(vt);
}

}  // namespace

void STDAPICALLTYPE VariantInit(VARIANTARG* v) {
  if (!v) return;
  std::memset(v, 0, sizeof(VARIANT));
  v->vt = VT_EMPTY;
}

// Releases what the VARIANT owns and leaves it VT_EMPTY, so a second call does nothing. It needs
// an initialised vt, since that field decides which union member is treated as a pointer.
HRESULT STDAPICALLTYPE VariantClear(VARIANTARG* v) {
  if (!v) return E_INVALIDARG;
  if (!IsValidType(v->vt)) return DISP_E_BADVARTYPE;
  // With VT_BYREF the pointer belongs to somebody else, so nothing is freed and only the VARIANT
  // itself is reset.
  if (!(v->vt & VT_BYREF)) {
    if (v->vt & VT_ARRAY) {
      if (v->parray) {
        HRESULT hr = SafeArrayDestroy(v->parray);
        // Returns before the reset, so when the array cannot be destroyed the VARIANT still holds
        // it.
        if (FAILED(hr)) return hr;
      }
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if (v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) {
      // Serves both interface types, as they share the union slot and IDispatch derives from
      // IUnknown.
      if (v->punkVal) v->punkVal->Release();
    }
  }
  std::memset(v, 0, sizeof(VARIANT));
  v->vt = VT_EMPTY;
  return S_OK;
}

namespace {

// dest is uninitialised or already cleared.
HRESULT CopyInto(VARIANT* dest, const VARIANT* src) {
  // The copy is assembled in a local and moved to dest only at the end. A failed array or string
  // allocation thus leaves dest untouched.
  VARIANT t;
  std::memcpy(&t, src, sizeof(VARIANT));
  if (!(src->vt & VT_BYREF)) {
    if (src->vt & VT_ARRAY) {
      t.parray = nullptr;
      if (src->parray) {
        HRESULT hr = SafeArrayCopy(src->parray, &t.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (src->vt == VT_BSTR) {
      if (src->bstrVal) {
        // Copies by byte length so that embedded zeros and an odd final byte survive. A null BSTR
        // stays null and is not turned into an empty string.
        t.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src->bstrVal), SysStringByteLen(src->bstrVal));
        if (!t.bstrVal) return E_OUTOFMEMORY;
      }
    } else if (src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) {
      // Interfaces are shared, not duplicated: both VARIANTs hold the same object, and each owns
      // one reference to it.
      if (src->punkVal) src->punkVal->AddRef();
    }
  }
  std::memcpy(dest, &t, sizeof(VARIANT));
  return S_OK;
}

}  // namespace

HRESULT STDAPICALLTYPE VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  // Without this, the clearing step below would free the source before it was copied.
  if (dest == src) return S_OK;
  // The source type is checked before dest is cleared, so an invalid source does not cost the
  // caller the old value. If the copy itself fails later, dest is left VT_EMPTY.
  if (!IsValidType(src->vt)) return DISP_E_BADVARTYPE;
  HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) return hr;
  return CopyInto(dest, src);
}

// Like VariantCopy, but follows a VT_BYREF source to the value and stores an owned copy of it.
// Conversions start here, so they never have to deal with references.
HRESULT STDAPICALLTYPE VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (!(src->vt & VT_BYREF)) return VariantCopy(dest, src);
  if (!IsValidType(src->vt)) return DISP_E_BADVARTYPE;
  if (!src->byref) return E_INVALIDARG;
  VARTYPE base = src->vt & ~VT_BYREF;
  VARIANT t;
  VariantInit(&t);
  HRESULT hr = S_OK;
  if (base == VT_VARIANT) {
    const VARIANT* inner = src->pvarVal;
    // Only one level of reference is followed. A VARIANT that points to another by-reference
    // VARIANT is refused.
    if (inner->vt & VT_BYREF) return E_INVALIDARG;
    hr = CopyInto(&t, inner);
  } else {
    // A temporary view of the referenced value that borrows its pointers. It must never be
    // cleared: CopyInto makes the owned copy, and the original owner keeps the rest.
    VARIANT shallow;
    VariantInit(&shallow);
    shallow.vt = base;
    if (base & VT_ARRAY) shallow.parray = *src->pparray;
    else {
      size_t size = 0;
      switch (base) {
        case VT_I1: case VT_UI1: size = 1; break;
        case VT_I2: case VT_UI2: case VT_BOOL: size = 2; break;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: size = 4; break;
        case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: size = 8; break;
        case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: size = sizeof(void*); break;
        case VT_DECIMAL: size = sizeof(DECIMAL); break;
        default: return DISP_E_BADVARTYPE;
      }
      if (base == VT_DECIMAL) {
        std::memcpy(&shallow.decVal, src->byref, sizeof(DECIMAL));
        // A DECIMAL fills the whole VARIANT, and its first field lies over vt. The copy above has
        // overwritten the type, so it has to be set again afterwards.
        shallow.vt = VT_DECIMAL;
      } else {
        // The members of the union start at the same address, so copying size bytes to llVal fills
        // whichever member base selects. The rest stays zero from VariantInit.
        std::memcpy(&shallow.llVal, src->byref, size);
      }
    }
    hr = CopyInto(&t, &shallow);
  }
  if (FAILED(hr)) return hr;
  // Here dest is the reference itself, and the value has already been copied to t. Overwriting it
  // without clearing is right because nothing would be freed.
  if (dest == src) {
    std::memcpy(dest, &t, sizeof(VARIANT));  // the by-reference value owns nothing
    return S_OK;
  }
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    // t owns a string, array or reference by now, so it is released when dest refuses to be
    // cleared.
    VariantClear(&t);
    return hr;
  }
  std::memcpy(dest, &t, sizeof(VARIANT));
  return S_OK;
}

// ---- Numbers as text ---------------------------------------------------------------------

namespace platform::ole {

std::u16string FormatDouble(double d, int digits) {
  // Handled apart so that negative zero prints as "0" and not "-0".
  if (d == 0) return u"0";
  char buf[64];
  snprintf(buf, sizeof buf, "%.*G", digits, d);
  std::u16string out;
  for (const char* p = buf; *p; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

// Reads a number the way the conversions accept it: blanks around it (the ideographic space too),
// a sign, group commas, a fraction, an exponent, or an &H or &O prefix. *out is written only on
// success. Cleaned characters collect in s, which strtod then converts.
bool ParseNumber(std::u16string_view text, double* out) {
  size_t i = 0, n = text.size();
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x3000; };
  while (i < n && space(text[i])) ++i;
  while (n > i && space(text[n - 1])) --n;
  if (i >= n) return false;
  std::string s;
  if (text[i] == u'+' || text[i] == u'-') s.push_back(static_cast<char>(text[i++]));
  // &H hexadecimal and &O octal.
  if (i + 1 < n && text[i] == u'&' && (text[i + 1] == u'H' || text[i + 1] == u'h' || text[i + 1] == u'O' ||
                                      text[i + 1] == u'o')) {
    int base = (text[i + 1] == u'H' || text[i + 1] == u'h') ? 16 : 8;
    i += 2;
    // A bare prefix with no digit after it, such as "&H", is not a number.
    if (i >= n) return false;
    unsigned long long v = 0;
    for (; i < n; ++i) {
      char16_t c = text[i];
      int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
      // The digit table serves both bases: letters count 10 to 15 and other characters 99, so
      // "&O18" fails at the 8 and "&HG" at the G.
      if (d >= base) return false;
      v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
      // Testing after every digit keeps v within 32 bits, so the next multiplication cannot
      // overflow 64 bits.
      if (v > 0xFFFFFFFFull) return false;
    }
    double r = static_cast<double>(v);
    *out = (!s.empty() && s[0] == '-') ? -r : r;
    return true;
  }
  bool digits = false, point = false, exp = false;
  for (; i < n; ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      s.push_back(static_cast<char>(c));
      digits = true;
    } else if (c == u',' && digits && !point && !exp) {
      // Commas are skipped wherever a digit came before and no point or exponent has been seen;
      // the group size is not checked. "1,234.5" gives 1234.5, and so does "12,34.5". A leading
      // comma fails.
      continue;  // group separator
    } else if (c == u'.' && !point && !exp) {
      s.push_back('.');
      point = true;
    } else if ((c == u'e' || c == u'E') && digits && !exp) {
      s.push_back('e');
      exp = true;
      if (i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-')) s.push_back(static_cast<char>(text[++i]));
      // Demands a digit after the exponent sign, so "1e" and "1e+" fail here.
      if (i + 1 >= n || text[i + 1] < u'0' || text[i + 1] > u'9') return false;
    } else {
      return false;
    }
  }
  // Catches text such as "-" or ".", where accepted characters were seen but no digit.
  if (!digits) return false;
  char* end = nullptr;
  double r = std::strtod(s.c_str(), &end);
  if (!end || *end) return false;
  // Values beyond the range of a double are refused and not passed on as infinity.
  if (std::isinf(r)) return false;
  *out = r;
  return true;
}

}  // namespace platform::ole

// ---- Conversions -----------------------------------------------------------------------

namespace {

using platform::ole::FormatDouble;
using platform::ole::ParseNumber;

bool IsIntegerType(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4: case VT_I8: case VT_UI8:
    case VT_INT: case VT_UINT:
      return true;
  }
  return false;
}

// The types that travel through Num. VT_BOOL and VT_DATE belong here because ReadNum and
// NumToVariant handle them as numbers.
bool IsNumericType(VARTYPE vt) {
  return IsIntegerType(vt) || vt == VT_R4 || vt == VT_R8 || vt == VT_CY || vt == VT_DECIMAL || vt == VT_BOOL ||
         vt == VT_DATE;
}

// A numeric value: exact as a 64-bit integer when integral, else as a double.
struct Num {
  // Says whether the integer fields are the ones to trust. When false, only d holds the value. The
  // readers fill d in either case, so targets such as VT_R8 can take it without asking.
  bool integral = false;
  // Selects u in place of i. With big set, i stays 0 and must not be used, so code has to test big
  // before integral.
  bool big = false;          // integral and above INT64_MAX (VT_UI8)
  long long i = 0;
  unsigned long long u = 0;
  double d = 0;
};

using u128 = unsigned __int128;

// Joins the 96-bit mantissa, then divides by ten once per decimal: a mantissa of 1250 with scale 2
// gives 12.5.
double DecimalToDouble(const DECIMAL& dec) {
  u128 m = (static_cast<u128>(dec.Hi32) << 64) | dec.Lo64;
  double r = static_cast<double>(m);
  for (int k = 0; k < dec.scale; ++k) r /= 10.0;
  return (dec.sign & DECIMAL_NEG) ? -r : r;
}

// Decimal text (sign, digits, point, exponent) into a DECIMAL, rounding half to even
// beyond 28 decimals. False when it does not fit in 96 bits.
bool DecimalFromText(const std::string& text, DECIMAL* out) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
  std::string digits;
  // Counts the digits before the point, not a position in the text, so a sign does not shift it.
  // -1 means there was no point.
  int pointPos = -1;
  int exp = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') digits.push_back(c);
    else if (c == '.') pointPos = static_cast<int>(digits.size());
    else if (c == 'e' || c == 'E') {
      exp = std::atoi(text.c_str() + i + 1);
      break;
    } else return false;
  }
  if (digits.empty()) return false;
  // Decimals written minus the exponent. "12.50" gives digits 1250 and scale 2. "1.5e3" gives
  // digits 15 and scale 1 - 3 = -2, and the loop below turns that into 1500 with scale 0, since a
  // DECIMAL has no negative scale.
  int scale = (pointPos < 0 ? 0 : static_cast<int>(digits.size()) - pointPos) - exp;
  while (scale < 0) {
    digits.push_back('0');
    ++scale;
  }
  // Drop leading zeros, then excess fraction digits with rounding.
  size_t nz = digits.find_first_not_of('0');
  // Leading zeros go first, as they would otherwise count towards the 29-digit limit in the loop
  // below. All zeros collapse to a single "0".
  digits = nz == std::string::npos ? "0" : digits.substr(nz);
  bool roundUp = false;
  // 96 bits hold at most 29 decimal digits, and the scale at most 28. Digits are dropped only
  // while there are decimals to give up; a whole number that is too long is left for the range
  // check below.
  while (scale > 28 || (digits.size() > 29 && scale > 0)) {
    char last = digits.back();
    digits.pop_back();
    --scale;
    roundUp = last > '5' || (last == '5' && !digits.empty() && ((digits.back() - '0') & 1));
    if (digits.empty()) digits = "0";
    if (roundUp) {
      // Adds one to the remaining digits, carrying over nines: "199" becomes "200", and "99"
      // becomes "00" and then gets a leading 1, "100".
      int k = static_cast<int>(digits.size()) - 1;
      while (k >= 0 && digits[k] == '9') digits[k--] = '0';
      if (k < 0) digits.insert(digits.begin(), '1');
      else ++digits[k];
    }
  }
  u128 m = 0;
  const u128 limit = (static_cast<u128>(1) << 96) - 1;
  for (char c : digits) {
    // Tests before multiplying, so m never exceeds 2^96 - 1 and Hi32 below receives the whole
    // upper part.
    if (m > (limit - static_cast<unsigned>(c - '0')) / 10) return false;
    m = m * 10 + static_cast<unsigned>(c - '0');
  }
  std::memset(out, 0, sizeof(DECIMAL));
  out->scale = static_cast<BYTE>(scale);
  // Zero never gets a minus sign, whatever the text said.
  out->sign = neg && m != 0 ? DECIMAL_NEG : 0;
  out->Hi32 = static_cast<ULONG>(m >> 64);
  out->Lo64 = static_cast<ULONGLONG>(m);
  return true;
}

// Exact text of a DECIMAL, without going through a double. A mantissa of 1250 with scale 2 becomes
// "12.50" and then "12.5". Zeros after the point are cut, and the point itself goes when nothing
// follows it.
std::u16string DecimalText(const DECIMAL& dec) {
  u128 m = (static_cast<u128>(dec.Hi32) << 64) | dec.Lo64;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
    m /= 10;
  } while (m);
  int scale = dec.scale;
  while (static_cast<int>(digits.size()) <= scale) digits.insert(digits.begin(), '0');
  // The loop above has padded the digits to more than scale, so at least one stands before the
  // point: mantissa 5 with scale 3 is "0005" here and becomes "0.005".
  if (scale > 0) digits.insert(digits.end() - scale, '.');
  if (scale > 0) {
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if ((dec.sign & DECIMAL_NEG) && digits != "0") digits.insert(digits.begin(), '-');
  return std::u16string(digits.begin(), digits.end());
}

// Currency is an integer count of ten-thousandths: -12500 splits into 1 and 2500 and is written
// "-1.25".
std::u16string CyText(LONGLONG v) {
  bool neg = v < 0;
  // The magnitude is taken in unsigned arithmetic because the smallest LONGLONG has no positive
  // counterpart, and negating it as signed would be undefined.
  unsigned long long a = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string s = std::to_string(a / 10000);
  unsigned frac = static_cast<unsigned>(a % 10000);
  if (frac) {
    char buf[8];
    // Padded to four digits, so 500 ten-thousandths read ".0500" and then ".05", not ".5".
    snprintf(buf, sizeof buf, ".%04u", frac);
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    s += f;
  }
  if (neg) s.insert(s.begin(), '-');
  return std::u16string(s.begin(), s.end());
}

// Loads a VARIANT of a plain numeric type into a Num. Cases that break out share the line that
// derives d from i; cases that return have set d themselves. Strings, objects and arrays give
// false.
bool ReadNum(const VARIANT& v, Num* n) {
  switch (v.vt) {
    case VT_EMPTY: n->integral = true; n->i = 0; n->d = 0; return true;
    case VT_I1: n->integral = true; n->i = v.cVal; break;
    case VT_UI1: n->integral = true; n->i = v.bVal; break;
    case VT_I2: n->integral = true; n->i = v.iVal; break;
    case VT_UI2: n->integral = true; n->i = v.uiVal; break;
    case VT_I4: n->integral = true; n->i = v.lVal; break;
    case VT_UI4: n->integral = true; n->i = v.ulVal; break;
    case VT_INT: n->integral = true; n->i = v.intVal; break;
    case VT_UINT: n->integral = true; n->i = v.uintVal; break;
    case VT_I8: n->integral = true; n->i = v.llVal; break;
    case VT_UI8:
      n->integral = true;
      // Values up to LLONG_MAX use the ordinary signed path. Only larger ones set big, so the two
      // forms never overlap.
      if (v.ullVal > static_cast<unsigned long long>(LLONG_MAX)) {
        n->big = true;
        n->u = v.ullVal;
        n->d = static_cast<double>(v.ullVal);
        return true;
      }
      n->i = static_cast<long long>(v.ullVal);
      break;
    // True reads as -1, the numeric value of VARIANT_TRUE, so converting it to VT_I4 gives -1 and
    // not 1.
    case VT_BOOL: n->integral = true; n->i = v.boolVal ? -1 : 0; break;
    case VT_R4: n->d = v.fltVal; return true;
    case VT_R8: n->d = v.dblVal; return true;
    case VT_DATE: n->d = v.date; return true;
    case VT_CY:
      // Whole amounts stay integers: 30000 becomes 3. An amount such as 12500 has a fraction and
      // goes through the double 1.25.
      if (v.cyVal.int64 % 10000 == 0) {
        n->integral = true;
        n->i = v.cyVal.int64 / 10000;
        break;
      }
      n->d = static_cast<double>(v.cyVal.int64) / 10000.0;
      return true;
    case VT_DECIMAL: n->d = DecimalToDouble(v.decVal); return true;
    default: return false;
  }
  n->d = static_cast<double>(n->i);
  return true;
}

// Rounds half to even, as Windows does when it turns a fraction into an integer.
double RoundEven(double d) { return std::nearbyint(d); }

// Brings a Num into the range lo to hi and gives the result in signed and unsigned form; the
// caller picks the one its type needs. On overflow neither output is written.
HRESULT ToInteger(const Num& n, long long lo, unsigned long long hi, long long* out, unsigned long long* uout) {
  if (n.big) {
    if (hi < n.u) return DISP_E_OVERFLOW;
    *uout = n.u;
    *out = 0;
    return S_OK;
  }
  if (n.integral) {
    // The sign is looked at first, since a negative i cast to unsigned would become a huge number.
    // -1 for VT_UI4 fails on lo, 300 for VT_UI1 on hi.
    if (n.i < lo || (n.i >= 0 && static_cast<unsigned long long>(n.i) > hi)) return DISP_E_OVERFLOW;
    *out = n.i;
    *uout = static_cast<unsigned long long>(n.i);
    return S_OK;
  }
  if (std::isnan(n.d)) return DISP_E_OVERFLOW;
  // The range is checked after rounding. For VT_UI1, 255.4 rounds to 255 and fits, while 255.5
  // rounds to 256 and overflows.
  double r = RoundEven(n.d);
  // ULLONG_MAX becomes 2^64 when turned into a double, so the comparison with hi alone would let
  // 2^64 through. The last test closes that gap.
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi) || r >= 18446744073709551616.0) return DISP_E_OVERFLOW;
  // Negative values go through the signed type, because converting a negative double to an
  // unsigned type is undefined.
  if (r < 0) {
    *out = static_cast<long long>(r);
    *uout = static_cast<unsigned long long>(*out);
  } else {
    *uout = static_cast<unsigned long long>(r);
    *out = static_cast<long long>(*uout);
  }
  return S_OK;
}

// Stores a Num as the wanted type. The integer cases write their field even when ToInteger fails,
// so *out counts only when the result is success; Convert resets it otherwise.
HRESULT NumToVariant(const Num& n, VARTYPE vt, VARIANT* out) {
  long long i = 0;
  unsigned long long u = 0;
  HRESULT hr = S_OK;
  out->vt = vt;
  switch (vt) {
    case VT_I1: hr = ToInteger(n, -128, 127, &i, &u); out->cVal = static_cast<CHAR>(i); break;
    case VT_UI1: hr = ToInteger(n, 0, 255, &i, &u); out->bVal = static_cast<BYTE>(i); break;
    case VT_I2: hr = ToInteger(n, -32768, 32767, &i, &u); out->iVal = static_cast<SHORT>(i); break;
    case VT_UI2: hr = ToInteger(n, 0, 65535, &i, &u); out->uiVal = static_cast<USHORT>(i); break;
    case VT_I4: case VT_INT: hr = ToInteger(n, INT_MIN, INT_MAX, &i, &u); out->lVal = static_cast<LONG>(i); break;
    case VT_UI4: case VT_UINT: hr = ToInteger(n, 0, 0xFFFFFFFFull, &i, &u); out->ulVal = static_cast<ULONG>(i); break;
    case VT_I8: hr = ToInteger(n, LLONG_MIN, LLONG_MAX, &i, &u); out->llVal = i; break;
    case VT_UI8: hr = ToInteger(n, 0, ULLONG_MAX, &i, &u); out->ullVal = u; break;
    case VT_R4:
      // A finite value too large for a float is an overflow, while an infinity is passed on as an
      // infinity.
      if (std::fabs(n.d) > FLT_MAX && !std::isinf(n.d)) return DISP_E_OVERFLOW;
      out->fltVal = static_cast<float>(n.d);
      break;
    case VT_R8: out->dblVal = n.d; break;
    // Whatever is not zero is true. 0.4 is true as well, since the double is tested without
    // rounding.
    case VT_BOOL: out->boolVal = (n.big || (n.integral ? n.i != 0 : n.d != 0)) ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_DATE:
      // Written as a negated range so that NaN, which fails every comparison, is refused too.
      if (!(n.d >= -657434.0 && n.d < 2958466.0)) return DISP_E_OVERFLOW;
      out->date = n.d;
      break;
    case VT_CY: {
      if (n.integral && !n.big) {
        // Divides the limits and not the value, so the multiplication below cannot overflow.
        if (n.i > LLONG_MAX / 10000 || n.i < LLONG_MIN / 10000) return DISP_E_OVERFLOW;
        out->cyVal.int64 = n.i * 10000;
      } else {
        double r = RoundEven(n.d * 10000.0);
        if (!(r > -9.2233720368547758e18 && r < 9.2233720368547758e18)) return DISP_E_OVERFLOW;
        out->cyVal.int64 = static_cast<LONGLONG>(r);
      }
      break;
    }
    case VT_DECIMAL: {
      std::string text;
      if (n.big) text = std::to_string(n.u);
      else if (n.integral) text = std::to_string(n.i);
      else {
        char buf[64];
        // Fifteen significant digits drop the binary noise of a double: 0.1 becomes "0.1" and so
        // an exact tenth. Infinity and NaN print as letters, which DecimalFromText rejects, and so
        // end as an overflow.
        snprintf(buf, sizeof buf, "%.15G", n.d);
        text = buf;
      }
      DECIMAL d;
      if (!DecimalFromText(text, &d)) return DISP_E_OVERFLOW;
      out->decVal = d;
      out->vt = VT_DECIMAL;  // decVal overlays vt
      break;
    }
    default: return DISP_E_TYPEMISMATCH;
  }
  return hr;
}

// Folds ASCII letters only, so b must be an ASCII literal. Both strings have to end together:
// "tru" does not match "true".
bool EqualsNoCase(std::u16string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char16_t x = a[i];
    char y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != static_cast<char16_t>(y)) return false;
  }
  return i == a.size() && !b[i];
}

std::u16string Trim(std::u16string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u'\t')) ++b;
  while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) --e;
  return std::u16string(s.substr(b, e - b));
}

// Reads text as the wanted type by one of four routes: the words for true and false, dates, exact
// decimal digits for the wide types, and a double for the rest. As a VT_BOOL, text that is neither
// word falls through to the last route, so "2" is true and "0" is false.
HRESULT StringToVariant(std::u16string_view text, VARTYPE vt, USHORT flags, VARIANT* out) {
  if (vt == VT_BOOL) {
    std::u16string t = Trim(text);
    if (EqualsNoCase(t, "true") || t == u"\u771F") {  // 真
      out->vt = VT_BOOL;
      out->boolVal = VARIANT_TRUE;
      return S_OK;
    }
    if (EqualsNoCase(t, "false") || t == u"\u5047") {  // 假
      out->vt = VT_BOOL;
      out->boolVal = VARIANT_FALSE;
      return S_OK;
    }
  }
  if (vt == VT_DATE) {
    COleDateTime dt;
    std::string acp = platform::Utf16ToAcp(text);
    // Both the parser's answer and the resulting status are checked, since the date value may be
    // read only when the object is valid.
    if (!dt.ParseDateTime(acp.c_str(), 0) || dt.GetStatus() != COleDateTime::valid) return DISP_E_TYPEMISMATCH;
    out->vt = VT_DATE;
    out->date = static_cast<DATE>(dt);
    return S_OK;
  }
  if (vt == VT_DECIMAL || vt == VT_CY || vt == VT_I8 || vt == VT_UI8) {
    // Exact: through decimal digits rather than a double.
    double check;
    // Decides whether the text is a number at all. The double itself is used only if the exact
    // route below cannot be taken.
    if (!ParseNumber(text, &check)) return DISP_E_TYPEMISMATCH;
    std::string plain;
    // Group commas are removed because DecimalFromText does not know them: "1,234.50" becomes
    // "1234.50", that is 123450 with scale 2.
    for (char16_t c : Trim(text))
      if (c != u',') plain.push_back(static_cast<char>(c));
    DECIMAL dec;
    if (plain.find('&') == std::string::npos && DecimalFromText(plain, &dec)) {
      VARIANT d;
      VariantInit(&d);
      d.decVal = dec;
      // Set after decVal, because the DECIMAL lies over vt.
      d.vt = VT_DECIMAL;
      if (vt == VT_DECIMAL) {
        *out = d;
        return S_OK;
      }
      u128 m = (static_cast<u128>(dec.Hi32) << 64) | dec.Lo64;
      if (vt == VT_CY) {
        // Scale to four decimals, half to even.
        int scale = dec.scale;
        // Brings the mantissa to four decimals: "12.5" is 125 with scale 1 and becomes 125000. A
        // 96-bit mantissa times 10000 still fits in 128 bits.
        for (; scale < 4; ++scale) m *= 10;
        if (scale > 4) {
          u128 div = 1;
          for (int k = 4; k < scale; ++k) div *= 10;
          u128 q = m / div, r = m % div;
          // Compares twice the remainder with the divisor. "1.00005" gives q = 10000 and r = 5 of
          // 10, a tie, and stays at the even 10000; "1.00015" gives 10001 and goes up to 10002.
          if (r * 2 > div || (r * 2 == div && (q & 1))) ++q;
          m = q;
        }
        if (m > static_cast<u128>(LLONG_MAX)) return DISP_E_OVERFLOW;
        out->vt = VT_CY;
        out->cyVal.int64 = (dec.sign & DECIMAL_NEG) ? -static_cast<LONGLONG>(m) : static_cast<LONGLONG>(m);
        return S_OK;
      }
      // Whole numbers go to the 64-bit types exactly: "9007199254740993" keeps its last digit,
      // which a double would lose. Text with decimals takes the double below, where "2.5" rounds
      // to 2.
      if (dec.scale == 0) {
        Num n;
        n.integral = true;
        bool neg = dec.sign & DECIMAL_NEG;
        if (!neg && m > static_cast<u128>(LLONG_MAX)) {
          if (m > static_cast<u128>(ULLONG_MAX)) return DISP_E_OVERFLOW;
          n.big = true;
          n.u = static_cast<unsigned long long>(m);
        } else {
          // A negative number may be one larger in magnitude, which admits LLONG_MIN. The next
          // line negates in unsigned arithmetic for that same value.
          if (m > static_cast<u128>(LLONG_MAX) + (neg ? 1 : 0)) return DISP_E_OVERFLOW;
          n.i = neg ? static_cast<long long>(0 - static_cast<unsigned long long>(m)) : static_cast<long long>(m);
        }
        n.d = static_cast<double>(neg ? -static_cast<double>(m) : static_cast<double>(m));
        return NumToVariant(n, vt, out);
      }
    }
    Num n;
    n.d = check;
    return NumToVariant(n, vt, out);
  }
  double d;
  if (!ParseNumber(text, &d)) return DISP_E_TYPEMISMATCH;
  Num n;
  n.d = d;
  // Marks whole values as integers so that NumToVariant checks them without rounding. The bound
  // lies below 2^63, so the cast to long long is defined.
  if (d == std::floor(d) && std::fabs(d) < 9.2e18) {
    n.integral = true;
    n.i = static_cast<long long>(d);
  }
  return NumToVariant(n, vt, out);
}

// Text form of a value that is neither a string nor an object. Types with their own format return
// at once; the integer types share the buffer that is copied out at the end.
HRESULT ToText(const VARIANT& v, USHORT flags, std::u16string* out) {
  char buf[40];
  switch (v.vt) {
    case VT_EMPTY: out->clear(); return S_OK;
    case VT_BOOL:
      // Without a flag, a boolean is written as its number, "-1" or "0"; the words appear only
      // when the caller asks for them.
      if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) *out = v.boolVal ? u"True" : u"False";
      else *out = v.boolVal ? u"-1" : u"0";
      return S_OK;
    case VT_R4: *out = FormatDouble(v.fltVal, 7); return S_OK;
    case VT_R8: *out = FormatDouble(v.dblVal, 15); return S_OK;
    case VT_CY: *out = CyText(v.cyVal.int64); return S_OK;
    case VT_DECIMAL: *out = DecimalText(v.decVal); return S_OK;
    case VT_DATE: {
      COleDateTime dt(v.date);
      if (dt.GetStatus() != COleDateTime::valid) return DISP_E_OVERFLOW;
      *out = platform::AcpToUtf16(static_cast<const char*>(dt.Format(static_cast<DWORD>(0))));
      return S_OK;
    }
    // Kept apart from the other integers because ReadNum puts values above LLONG_MAX in u and
    // leaves i at 0.
    case VT_UI8: snprintf(buf, sizeof buf, "%llu", v.ullVal); break;
    default: {
      Num n;
      if (!ReadNum(v, &n) || !n.integral) return DISP_E_TYPEMISMATCH;
      snprintf(buf, sizeof buf, "%lld", n.i);
    }
  }
  out->assign(buf, buf + std::strlen(buf));
  return S_OK;
}

// Reads an object's default property. A failed Invoke is reported as a type mismatch whatever its
// own code was: to the caller, the object simply has no value to convert. On success the caller
// must clear *out.
HRESULT DefaultValue(IDispatch* d, VARIANT* out) {
  if (!d) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VariantInit(out);
  HRESULT hr = d->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, out, nullptr, nullptr);
  if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
  return S_OK;
}

// Core of the type conversions. src must already be free of references, and *out is treated as
// uninitialised. The order of the tests matters: equal types come first, so arrays and VT_NULL can
// be copied even though they convert to nothing else, and objects are resolved before the numeric
// cases.
HRESULT Convert(VARIANT* out, const VARIANT& src, USHORT flags, VARTYPE vt, int depth) {
  VariantInit(out);
  if (src.vt == vt) return CopyInto(out, &src);
  if ((vt & (VT_ARRAY | VT_BYREF)) || (src.vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_EMPTY) return S_OK;
  if (vt == VT_NULL) {
    if (src.vt == VT_EMPTY) {
      out->vt = VT_NULL;
      return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
  }
  if (src.vt == VT_NULL) return DISP_E_TYPEMISMATCH;
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    if (src.vt == VT_EMPTY) {
      out->vt = vt;
      return S_OK;
    }
    if (src.vt != VT_UNKNOWN && src.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    out->vt = vt;
    if (!src.punkVal) return S_OK;
    // QueryInterface adds a reference, so out owns the object independently of src. A null pointer
    // was passed through above as a null of the new type.
    HRESULT hr = src.punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                             reinterpret_cast<void**>(&out->punkVal));
    if (FAILED(hr)) {
      VariantInit(out);
      return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }
  if (src.vt == VT_DISPATCH || src.vt == VT_UNKNOWN) {
    // The default value is followed once only. An object whose default value is another object is
    // refused, which rules out endless recursion between two such objects.
    if ((flags & VARIANT_NOVALUEPROP) || depth > 0) return DISP_E_TYPEMISMATCH;
    IDispatch* d = nullptr;
    if (src.vt == VT_DISPATCH) {
      d = src.pdispVal;
      // Takes a reference to match the one QueryInterface gives in the other branch, so a single
      // Release serves both.
      if (d) d->AddRef();
    } else if (src.punkVal) {
      src.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
    }
    if (!d) return DISP_E_TYPEMISMATCH;
    VARIANT value;
    HRESULT hr = DefaultValue(d, &value);
    d->Release();
    if (FAILED(hr)) return hr;
    hr = Convert(out, value, flags, vt, depth + 1);
    VariantClear(&value);
    return hr;
  }
  if (vt == VT_ERROR || src.vt == VT_ERROR) return DISP_E_TYPEMISMATCH;
  if (vt == VT_BSTR) {
    std::u16string text;
    HRESULT hr = ToText(src, flags, &text);
    if (FAILED(hr)) return hr;
    out->bstrVal = platform::ole::MakeBstr(text);
    if (!out->bstrVal) return E_OUTOFMEMORY;
    // The type is set only once the string exists, so a failed allocation leaves out empty and not
    // a VT_BSTR holding null.
    out->vt = VT_BSTR;
    return S_OK;
  }
  if (!IsNumericType(vt)) return DISP_E_BADVARTYPE;
  if (src.vt == VT_BSTR) {
    HRESULT hr = StringToVariant(platform::ole::BstrView(src.bstrVal), vt, flags, out);
    // Drops any partly written result, so a failing conversion returns an empty VARIANT.
    if (FAILED(hr)) VariantInit(out);
    return hr;
  }
  Num n;
  if (!ReadNum(src, &n)) return DISP_E_TYPEMISMATCH;
  HRESULT hr = NumToVariant(n, vt, out);
  if (FAILED(hr)) VariantInit(out);
  return hr;
}

}  // namespace

// Converts through two temporaries: an owned, dereferenced copy of src and a separate result. dest
// may therefore be the same VARIANT as src, and it keeps its old value if the conversion fails.
// The locale argument is ignored.
HRESULT STDAPICALLTYPE VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT wFlags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  if (!IsValidType(src->vt)) return DISP_E_BADVARTYPE;
  if ((vt & ~VT_TYPEMASK) == 0 && !IsScalarType(vt) && vt != VT_VARIANT) return DISP_E_BADVARTYPE;
  VARIANT source;
  VariantInit(&source);
  HRESULT hr = VariantCopyInd(&source, src);
  if (FAILED(hr)) return hr;
  VARIANT result;
  hr = Convert(&result, source, wFlags, vt, 0);
  VariantClear(&source);
  if (FAILED(hr)) return hr;
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    // dest could not be cleared, so the finished result has no owner and is released here.
    VariantClear(&result);
    return hr;
  }
  // Moves the result: its string or reference now belongs to dest, so result is not cleared
  // afterwards.
  std::memcpy(dest, &result, sizeof(VARIANT));
  return S_OK;
}

HRESULT STDAPICALLTYPE VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT wFlags, VARTYPE vt) {
  return VariantChangeTypeEx(dest, src, 0, wFlags, vt);
}

// ---- Scalar conversions ------------------------------------------------------------------

namespace {
// Converts and reads one union member. field must be the member that vt fills, such as lVal for
// VT_I4, because nothing here checks the pairing. *out is written only on success.
template <class T>
HRESULT Scalar(const VARIANT& in, VARTYPE vt, T VARIANT::*field, T* out) {
  VARIANT r;
  VariantInit(&r);
  HRESULT hr = VariantChangeType(&r, &in, 0, vt);
  if (SUCCEEDED(hr)) *out = r.*field;
  VariantClear(&r);
  return hr;
}
}  // namespace

// Wraps the double in a VARIANT so the text follows the same rules as every other conversion. The
// new string passes to the caller, which is why r is not cleared; on failure *out is null.
HRESULT STDAPICALLTYPE VarBstrFromR8(DOUBLE dblIn, LCID, ULONG dwFlags, BSTR* out) {
  if (!out) return E_INVALIDARG;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = dblIn;
  VARIANT r;
  VariantInit(&r);
  HRESULT hr = VariantChangeType(&r, &v, static_cast<USHORT>(dwFlags), VT_BSTR);
  *out = SUCCEEDED(hr) ? r.bstrVal : nullptr;
  return hr;
}

HRESULT STDAPICALLTYPE VarBstrFromI4(LONG lIn, LCID, ULONG, BSTR* out) {
  if (!out) return E_INVALIDARG;
  std::string s = std::to_string(lIn);
  *out = platform::ole::AcpToBstr(s);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDAPICALLTYPE VarBstrFromDate(DATE dateIn, LCID, ULONG dwFlags, BSTR* out) {
  if (!out) return E_INVALIDARG;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DATE;
  v.date = dateIn;
  VARIANT r;
  VariantInit(&r);
  HRESULT hr = VariantChangeType(&r, &v, static_cast<USHORT>(dwFlags), VT_BSTR);
  *out = SUCCEEDED(hr) ? r.bstrVal : nullptr;
  return hr;
}

HRESULT STDAPICALLTYPE VarR8FromStr(LPCOLESTR strIn, LCID, ULONG, DOUBLE* out) {
  if (!strIn || !out) return E_INVALIDARG;
  double d;
  if (!ParseNumber(strIn, &d)) return DISP_E_TYPEMISMATCH;
  *out = d;
  return S_OK;
}

// Goes through the VARIANT conversion and not straight to ParseNumber, to get its rounding and
// range check: "2.5" gives 2, and a value outside 32 bits is an overflow.
HRESULT STDAPICALLTYPE VarI4FromStr(LPCOLESTR strIn, LCID, ULONG, LONG* out) {
  if (!strIn || !out) return E_INVALIDARG;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(strIn);
  HRESULT hr = Scalar<LONG>(v, VT_I4, &VARIANT::lVal, out);
  // Frees the temporary string on success and failure alike; the result has been copied out by
  // then.
  VariantClear(&v);
  return hr;
}

HRESULT STDAPICALLTYPE VarDateFromStr(LPCOLESTR strIn, LCID, ULONG, DATE* out) {
  if (!strIn || !out) return E_INVALIDARG;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(strIn);
  HRESULT hr = Scalar<DATE>(v, VT_DATE, &VARIANT::date, out);
  VariantClear(&v);
  return hr;
}

// Compares 16-bit units by value, without locale rules. The flag folds the letters A to Z only.
// The result is one of the VARCMP codes and not a negative, zero or positive number.
HRESULT STDAPICALLTYPE VarBstrCmp(BSTR left, BSTR right, LCID, ULONG dwFlags) {
  std::u16string_view a = platform::ole::BstrView(left), b = platform::ole::BstrView(right);
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (dwFlags & NORM_IGNORECASE_BSTR) {
      if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
      if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    }
    if (x != y) return x < y ? VARCMP_LT : VARCMP_GT;
  }
  // All shared characters are equal, so the shorter string sorts first: "ab" comes before "abc".
  if (a.size() == b.size()) return VARCMP_EQ;
  return a.size() < b.size() ? VARCMP_LT : VARCMP_GT;
}

// Joins by byte length, so embedded zeros survive. A null side has length 0 and adds nothing.
// *result is written only on success, and an old string in it is not freed.
HRESULT STDAPICALLTYPE VarBstrCat(BSTR left, BSTR right, LPBSTR result) {
  if (!result) return E_INVALIDARG;
  UINT a = SysStringByteLen(left), b = SysStringByteLen(right);
  BSTR r = SysAllocStringByteLen(nullptr, a + b);
  if (!r) return E_OUTOFMEMORY;
  if (a) std::memcpy(r, left, a);
  if (b) std::memcpy(reinterpret_cast<char*>(r) + a, right, b);
  *result = r;
  return S_OK;
}

// Works to whole seconds: the milliseconds and the weekday of the structure are not read. A date
// the class finds invalid returns FALSE and leaves *out alone.
INT STDAPICALLTYPE SystemTimeToVariantTime(LPSYSTEMTIME st, DOUBLE* out) {
  if (!st || !out) return FALSE;
  COleDateTime dt(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond);
  if (dt.GetStatus() != COleDateTime::valid) return FALSE;
  *out = static_cast<DATE>(dt);
  return TRUE;
}

INT STDAPICALLTYPE VariantTimeToSystemTime(DOUBLE vtime, LPSYSTEMTIME st) {
  if (!st) return FALSE;
  COleDateTime dt(vtime);
  // The status has to be valid before the fields are read out, so an out-of-range number returns
  // FALSE here.
  if (dt.GetStatus() != COleDateTime::valid) return FALSE;
  return dt.GetAsSystemTime(*st) ? TRUE : FALSE;
}
