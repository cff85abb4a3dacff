// EZIni: typed keys over the private-profile functions.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "autoshared/ini.h"
#include "platform/mbstring.h"

namespace autoshared {
namespace {

// Both the first size of a read buffer and the amount it grows by on each retry.
constexpr DWORD kBufferStep = 512;

// The comma fields of a text; a missing field reads as 0.
int Field(const CString& text, int index) {
  // Skips index commas and parses what follows; atoi stops at the next comma. For "10,20,30" and
  // index 1 the comma is found at 2, at becomes 3 and the result is 20.
  int at = 0;
  for (int i = 0; i < index; ++i) {
    at = text.Find(',', at);
    if (at < 0) return 0;
    ++at;
  }
  return std::atoi(text.GetString() + at);
}

// Lets Offset tell a point (one comma) from a rectangle (three).
int CountCommas(const CString& text) {
  int n = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == ',') ++n;
  return n;
}

// A double-zero-terminated list from a profile call that fills (buffer, size).
template <class Call>
std::vector<CString> ReadList(Call call) {
  // When a list does not fit, the profile functions cut it and return size - 2, so only a smaller
  // count proves that it is complete. With 512, a result of 509 is accepted, while 510 leads to
  // another try with 1024. A list that fits exactly is read once more, which does no harm.
  DWORD size = kBufferStep;
  for (;;) {
    std::vector<char> buffer(size + 1, '\0');
    const DWORD n = call(buffer.data(), size);
    if (n + 2 < size) {
      std::vector<CString> items;
      // Each item ends with a zero and an empty item ends the list; an empty list stops at the
      // first character because the buffer starts zeroed.
      for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1) items.emplace_back(p);
      return items;
    }
    size += kBufferStep;
  }
}

bool FileExists(const CString& path) { return ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not accept it in this position on a definition.
CString Formatted(LPCSTR format, ...) __attribute__((format(printf, 1, 2)));
CString Formatted(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  CString text;
  text.FormatV(format, args);
  va_end(args);
  return text;
}

}  // namespace

// ---- EZIni -------------------------------------------------------------------------------------

void EZIni::SetFileName(LPCSTR lpszPath, int bUnicode) {
  m_strPath = lpszPath != nullptr ? lpszPath : "";
  // The mark is written only to a file that does not exist yet; an existing one keeps its encoding
  // and contents.
  if (!bUnicode || m_strPath.IsEmpty() || FileExists(m_strPath)) return;
  // CREATE_NEW fails if the file has appeared since the test above, so its contents are not
  // overwritten.
  HANDLE file = ::CreateFile(m_strPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  // The byte order mark of little-endian UTF-16.
  const BYTE mark[2] = {0xFF, 0xFE};
  DWORD written = 0;
  ::WriteFile(file, mark, sizeof(mark), &written, nullptr);
  ::CloseHandle(file);
}

BOOL EZIni::EnumSectionNames(std::vector<CString>& names) const {
  // FALSE means there is no file, and names is left alone; a file without sections gives TRUE and
  // an empty list.
  if (!FileExists(m_strPath)) return FALSE;
  names = ReadList([this](char* buffer, DWORD size) { return ::GetPrivateProfileSectionNames(buffer, size, m_strPath); });
  return TRUE;
}

// Describes the calling thread's last error at the moment of the call, so it belongs right after
// the failure. If the system has no text for the code, the zeroed buffer gives an empty string.
CString EZIni::_GetErrorMessage() {
  char text[1024] = {};
  ::FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ::GetLastError(),
                  ::GetUserDefaultLangID(), text, sizeof(text), nullptr);
  CString message(text);
  // System messages end with a line break, which would split the message built in Key::Write.
  message.TrimRight(" \t\r\n");
  return message;
}

// ---- Section -----------------------------------------------------------------------------------

BOOL EZIni::Section::IsExist() const {
  // Compares the listed names exactly, with case.
  std::vector<CString> names;
  if (!EZIni(m_strPath).EnumSectionNames(names)) return FALSE;
  for (const CString& name : names)
    if (name == m_strSection) return TRUE;
  return FALSE;
}

// A null key name makes the profile function remove the whole section with its keys.
BOOL EZIni::Section::Delete() { return ::WritePrivateProfileString(m_strSection, nullptr, nullptr, m_strPath); }

BOOL EZIni::Section::EnumKeyNames(std::vector<CString>& names) const {
  if (!FileExists(m_strPath)) return FALSE;
  // Each item is a whole "key=value" line, from which the loop below keeps the part before the
  // first equals sign. A line without one is taken whole as a name.
  const std::vector<CString> lines = ReadList(
      [this](char* buffer, DWORD size) { return ::GetPrivateProfileSection(m_strSection, buffer, size, m_strPath); });
  names.clear();
  for (const CString& line : lines) {
    const int eq = line.Find('=');
    CString name = eq < 0 ? line : line.Left(eq);
    name.Trim();
    names.push_back(name);
  }
  return TRUE;
}

// ---- Key ---------------------------------------------------------------------------------------

EZIni::Key::Key(LPCSTR lpszPath, LPCSTR lpszSection, LPCSTR lpszKey)
    : m_strPath(lpszPath), m_strSection(lpszSection), m_strKey(lpszKey) {
  // With no default set through operator<<, a missing key reads as 0, false or a zero point or
  // rectangle.
  std::memset(&m_default, 0, sizeof(m_default));
}

// Returns strDefault when the key is missing. A value that does not fit is cut and reported as
// size - 1, so with 512 a result of 511 is retried with 1024 and 510 is accepted.
CString EZIni::Key::Read(const CString& strDefault) const {
  DWORD size = kBufferStep;
  for (;;) {
    std::vector<char> buffer(size + 1, '\0');
    const DWORD n = ::GetPrivateProfileString(m_strSection, m_strKey, strDefault, buffer.data(), size, m_strPath);
    if (n + 1 < size) return CString(buffer.data());
    size += kBufferStep;
  }
}

// The common end of the assignment operators: a failed write raises Exception, so an assignment
// that returns has succeeded.
void EZIni::Key::Write(const CString& strValue, LPCSTR lpszFormat, const CString& strShown) {
  if (::WritePrivateProfileString(m_strSection, m_strKey, strValue, m_strPath)) return;
  CString pattern;
  // The message is formatted in two passes. The first puts the format itself in the brackets, so
  // "%s" gives "Failed to write value(%s)."; the second fills in the shown value and the reason.
  // lpszFormat must therefore take exactly one string argument.
  pattern.Format("Failed to write value(%s).", lpszFormat);
  pattern += " %s";
  const CString why = EZIni::_GetErrorMessage();
  CString message;
  message.Format(pattern, strShown.GetString(), why.GetString());
  throw Exception(message);
}

// The format table's writers. Integers are shown through the text they were written as.
EZIni::Key& EZIni::Key::operator=(int n) {
  const CString text = Formatted("%d", n);
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(unsigned int n) {
  const CString text = Formatted("%u", n);
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(long long n) {
  const CString text = Formatted("%lld", n);
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(unsigned long long n) {
  const CString text = Formatted("%llu", n);
  Write(text, "%s", text);
  return *this;
}
// Stored as 1 or 0, the form that operator bool reads back.
EZIni::Key& EZIni::Key::operator=(bool b) { return *this = static_cast<int>(b ? 1 : 0); }
EZIni::Key& EZIni::Key::operator=(double d) {
  // Keeps six decimals: 0.1234567 is stored as 0.123457, and 0.0000001 as 0.000000.
  const CString text = Formatted("%f", d);
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(LPCSTR lpsz) {
  // Null is stored as an empty value. Passed on as null, it would make the profile function delete
  // the key.
  const CString text(lpsz != nullptr ? lpsz : "");
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(POINT pt) {
  const CString text = _Point2String(pt);
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(const RECT* pRect) {
  const CString text = _Rect2String(pRect != nullptr ? *pRect : RECT{});
  Write(text, "%s", text);
  return *this;
}
EZIni::Key& EZIni::Key::operator=(const COleDateTime& dt) {
  const CString text = _DateTime2String(dt);
  Write(text, "%s", text);
  return *this;
}

// The default travels as text through Read and is parsed like a stored value. It stands in only
// for a missing key: a stored "12abc" gives 12 and "abc" gives 0.
EZIni::Key::operator int() const { return static_cast<int>(std::strtol(Read(Formatted("%d", m_default.n)), nullptr, 10)); }
EZIni::Key::operator unsigned int() const {
  return static_cast<unsigned int>(std::strtoul(Read(Formatted("%u", m_default.u)), nullptr, 10));
}
EZIni::Key::operator long long() const {
  return static_cast<long long>(_strtoi64(Read(Formatted("%lld", m_default.ll)), nullptr, 10));
}
EZIni::Key::operator unsigned long long() const {
  return static_cast<unsigned long long>(_strtoui64(Read(Formatted("%llu", m_default.ull)), nullptr, 10));
}
// Only a leading non-zero number is true, so the stored word "true" reads as false.
EZIni::Key::operator bool() const { return std::strtol(Read(Formatted("%d", m_default.b ? 1 : 0)), nullptr, 10) != 0; }
EZIni::Key::operator double() const { return std::atof(Read(Formatted("%f", m_default.d))); }
EZIni::Key::operator CString() const { return Read(m_strDefault); }
EZIni::Key::operator CPoint() const { return _String2Point(Read(_Point2String(m_default.pt))); }
EZIni::Key::operator CRect() const { return _String2Rect(Read(_Rect2String(m_default.rc))); }
// The default passes through text with whole seconds, so any fraction of a second in it is lost.
EZIni::Key::operator COleDateTime() const { return _String2DateTime(Read(_DateTime2String(COleDateTime(m_default.date)))); }

// The << operators set the default for later reads and write nothing to the file. Each fills the
// field that the conversion to the same type uses: after << 5, an int read of a missing key gives
// 5.
EZIni::Key& EZIni::Key::operator<<(int n) {
  m_default.n = n;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(unsigned int n) {
  m_default.u = n;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(long long n) {
  m_default.ll = n;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(unsigned long long n) {
  m_default.ull = n;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(bool b) {
  m_default.b = b;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(double d) {
  m_default.d = d;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(const COleDateTime& dt) {
  m_default.date = static_cast<DATE>(dt);
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(POINT pt) {
  m_default.pt = pt;
  return *this;
}
EZIni::Key& EZIni::Key::operator<<(LPCSTR lpsz) {
  m_strDefault = lpsz != nullptr ? lpsz : "";
  return *this;
}
// Null keeps the default set before, whereas the text overload turns null into an empty default.
EZIni::Key& EZIni::Key::operator<<(const RECT* pRect) {
  if (pRect != nullptr) m_default.rc = *pRect;
  return *this;
}

// The arithmetic operators read the value, or the default of that type if the key is missing, and
// store the result through operator=. A missing key with the int default 5 becomes 6 here. A
// failed write raises Exception.
EZIni::Key& EZIni::Key::operator++() { return *this = static_cast<int>(*this) + 1; }
EZIni::Key& EZIni::Key::operator--() { return *this = static_cast<int>(*this) - 1; }
EZIni::Key& EZIni::Key::operator+=(int n) { return *this = static_cast<int>(*this) + n; }
EZIni::Key& EZIni::Key::operator-=(int n) { return *this = static_cast<int>(*this) - n; }
EZIni::Key& EZIni::Key::operator*=(int n) { return *this = static_cast<int>(*this) * n; }
// The divisor must not be 0, here and in the other integer divisions and remainders.
EZIni::Key& EZIni::Key::operator/=(int n) { return *this = static_cast<int>(*this) / n; }
EZIni::Key& EZIni::Key::operator%=(int n) { return *this = static_cast<int>(*this) % n; }

// Unsigned results wrap around: 3 minus 5 is stored as 4294967294.
EZIni::Key& EZIni::Key::operator+=(unsigned int n) { return *this = static_cast<unsigned int>(*this) + n; }
EZIni::Key& EZIni::Key::operator-=(unsigned int n) { return *this = static_cast<unsigned int>(*this) - n; }
EZIni::Key& EZIni::Key::operator*=(unsigned int n) { return *this = static_cast<unsigned int>(*this) * n; }
EZIni::Key& EZIni::Key::operator/=(unsigned int n) { return *this = static_cast<unsigned int>(*this) / n; }
EZIni::Key& EZIni::Key::operator%=(unsigned int n) { return *this = static_cast<unsigned int>(*this) % n; }
// A shift by 32 or more is undefined for a 32-bit value, so the count is reduced first: 33 shifts
// by 1, and 32 leaves the value as it is.
EZIni::Key& EZIni::Key::operator<<=(unsigned int n) { return *this = static_cast<unsigned int>(*this) << (n % 32); }
EZIni::Key& EZIni::Key::operator>>=(unsigned int n) { return *this = static_cast<unsigned int>(*this) >> (n % 32); }
EZIni::Key& EZIni::Key::operator&=(unsigned int n) { return *this = static_cast<unsigned int>(*this) & n; }
EZIni::Key& EZIni::Key::operator|=(unsigned int n) { return *this = static_cast<unsigned int>(*this) | n; }
EZIni::Key& EZIni::Key::operator^=(unsigned int n) { return *this = static_cast<unsigned int>(*this) ^ n; }

// Each step is stored with six decimals, so rounding adds up over repeated operations.
EZIni::Key& EZIni::Key::operator+=(double d) { return *this = static_cast<double>(*this) + d; }
EZIni::Key& EZIni::Key::operator-=(double d) { return *this = static_cast<double>(*this) - d; }
EZIni::Key& EZIni::Key::operator*=(double d) { return *this = static_cast<double>(*this) * d; }
EZIni::Key& EZIni::Key::operator/=(double d) { return *this = static_cast<double>(*this) / d; }

// Appends to the text default if the key is missing, and that joined text is then stored.
EZIni::Key& EZIni::Key::operator+=(LPCSTR lpsz) { return *this = Read(m_strDefault) + (lpsz != nullptr ? lpsz : ""); }

// The stored text decides what is moved, not the type of a default. A missing key is read as the
// text default; if that is empty it has no commas and nothing is written.
void EZIni::Key::Offset(int dx, int dy) {
  const CString text = Read(m_strDefault);
  switch (CountCommas(text)) {
    case 1: {
      // "10,20" moved by 5 and -5 becomes "15,15".
      CPoint pt = _String2Point(text);
      *this = POINT{pt.x + dx, pt.y + dy};
      break;
    }
    case 3: {
      CRect rc = _String2Rect(text);
      // All four edges move alike, so the size stays: "0,0,10,10" moved by 2 and 3 becomes
      // "2,3,12,13".
      const RECT moved{rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy};
      *this = &moved;
      break;
    }
    default: break;  // neither a point nor a rectangle: unchanged
  }
}

EZIni::Key& EZIni::Key::operator+=(POINT pt) {
  Offset(pt.x, pt.y);
  return *this;
}
EZIni::Key& EZIni::Key::operator-=(POINT pt) {
  Offset(-pt.x, -pt.y);
  return *this;
}
EZIni::Key& EZIni::Key::operator+=(SIZE size) {
  Offset(size.cx, size.cy);
  return *this;
}
EZIni::Key& EZIni::Key::operator-=(SIZE size) {
  Offset(-size.cx, -size.cy);
  return *this;
}

// Grows the rectangle outwards, each edge by its own amount: "10,10,20,20" with 1,2,3,4 becomes
// "9,8,23,24". Null counts as four zeros.
EZIni::Key& EZIni::Key::operator+=(const RECT* pRect) {
  const CRect rc = static_cast<CRect>(*this);
  const RECT r = pRect != nullptr ? *pRect : RECT{};
  const RECT wider{rc.left - r.left, rc.top - r.top, rc.right + r.right, rc.bottom + r.bottom};
  return *this = &wider;
}
// Shrinks it inwards by the same rule: "10,10,20,20" with 1,2,3,4 becomes "11,12,17,16". Nothing
// stops the edges from crossing when the amounts are larger than the rectangle.
EZIni::Key& EZIni::Key::operator-=(const RECT* pRect) {
  const CRect rc = static_cast<CRect>(*this);
  const RECT r = pRect != nullptr ? *pRect : RECT{};
  const RECT narrower{rc.left + r.left, rc.top + r.top, rc.right - r.right, rc.bottom - r.bottom};
  return *this = &narrower;
}

EZIni::Key& EZIni::Key::operator+=(const COleDateTimeSpan& span) {
  return *this = static_cast<COleDateTime>(*this) + span;
}
EZIni::Key& EZIni::Key::operator-=(const COleDateTimeSpan& span) {
  return *this = static_cast<COleDateTime>(*this) - span;
}

// Looks through the section's key names, compared with case. This tells a missing key from one
// whose value is empty or equals the default, which Read cannot do.
BOOL EZIni::Key::IsExist() const {
  std::vector<CString> names;
  if (!Section(m_strPath, m_strSection).EnumKeyNames(names)) return FALSE;
  for (const CString& name : names)
    if (name == m_strKey) return TRUE;
  return FALSE;
}

// A null value removes the key and leaves the section's other keys.
BOOL EZIni::Key::Delete() { return ::WritePrivateProfileString(m_strSection, m_strKey, nullptr, m_strPath); }

CString EZIni::Key::_Point2String(const POINT& pt) { return Formatted("%d,%d", static_cast<int>(pt.x), static_cast<int>(pt.y)); }

// The order left, top, right, bottom is the one _String2Rect expects; the two must change
// together.
CString EZIni::Key::_Rect2String(const RECT& rc) {
  return Formatted("%d,%d,%d,%d", static_cast<int>(rc.left), static_cast<int>(rc.top), static_cast<int>(rc.right),
                   static_cast<int>(rc.bottom));
}

// A null date becomes empty text and a valid one is written year first with a 24-hour time. Any
// other status gives a message text instead of a date.
CString EZIni::Key::_DateTime2String(const COleDateTime& dt) {
  switch (dt.GetStatus()) {
    case COleDateTime::null: return CString();
    case COleDateTime::valid: return dt.Format("%Y-%m-%d %H:%M:%S");
    default: {
      CString text;
      if (!text.LoadString(0xD800)) text = "Invalid DateTime";
      return text;
    }
  }
}

// Missing fields read as 0, so "5" gives the point 5,0.
CPoint EZIni::Key::_String2Point(const CString& s) { return CPoint(Field(s, 0), Field(s, 1)); }

CRect EZIni::Key::_String2Rect(const CString& s) { return CRect(Field(s, 0), Field(s, 1), Field(s, 2), Field(s, 3)); }

COleDateTime EZIni::Key::_String2DateTime(const CString& s) {
  COleDateTime dt;
  // Text that is no date yields an object marked invalid, so callers must check GetStatus before
  // using the value.
  if (!dt.ParseDateTime(s)) dt.SetStatus(COleDateTime::invalid);
  return dt;
}

}  // namespace autoshared
