// The result pane's readers of archived tables and the rule for result file paths.
#include "panes/resultfile.h"

#include <cstdint>
#include <cstring>

namespace autostudio {

namespace {

// These reasons reach the user: a read function hands one back in strWhy, and the result pane
// formats it into its output line.
constexpr char kEnded[] = "数据不完整";
constexpr char kTooLong[] = "长度超出文件";
constexpr char kBadCount[] = "个数无效";
constexpr char kLeftOver[] = "文件末尾有多余数据";
constexpr char kWideText[] = "不支持的字符串格式";

// Reads the archive's fields within its bytes; the first fault ends every later read.
class CBoundedReader {
 public:
  CBoundedReader(const void* pData, size_t nSize) : m_p(static_cast<const unsigned char*>(pData)), m_n(nSize) {}
  bool Failed() const { return m_why != nullptr; }
  const char* Why() const { return m_why; }
  // m_at moves forward only after a check against this value, so it never passes m_n and the
  // unsigned subtraction cannot wrap.
  size_t Left() const { return m_n - m_at; }
  void Fail(const char* why) {
    // The first reason is kept, because later faults are usually consequences of it.
    if (m_why == nullptr) m_why = why;
  }
  // On failure neither out nor m_at changes, so Int16 and Int32 return the zero they start with.
  // Callers may read several fields in a row and test Failed() once.
  bool Bytes(void* out, size_t n) {
    if (Failed()) return false;
    if (n > Left()) {
      Fail(kEnded);
      return false;
    }
    std::memcpy(out, m_p + m_at, n);
    m_at += n;
    return true;
  }
  int16_t Int16() {
    int16_t v = 0;
    Bytes(&v, 2);
    return v;
  }
  int32_t Int32() {
    int32_t v = 0;
    Bytes(&v, 4);
    return v;
  }
  // The framework's string: a byte length below 0xFF, else 0xFF and a 16-bit length below
  // 0xFFFF, else that and a 32-bit length. The marker of wide text is refused.
  CString Text() {
    // A text of 5 bytes is stored as 05 and the bytes; one of 300 bytes as FF 2C 01 and the bytes.
    // An empty text is the single byte 00.
    uint8_t first = 0;
    if (!Bytes(&first, 1)) return CString();
    uint64_t length = first;
    if (first == 0xFF) {
      uint16_t second = 0;
      if (!Bytes(&second, 2)) return CString();
      length = second;
      if (second == 0xFFFE) {
        Fail(kWideText);
        return CString();
      }
      if (second == 0xFFFF) {
        uint32_t third = 0;
        if (!Bytes(&third, 4)) return CString();
        length = third;
        if (third == 0xFFFFFFFFu) {
          Fail(kTooLong);
          return CString();
        }
      }
    }
    // Checked before the string is built, so a false length neither allocates memory nor reads
    // past the buffer.
    if (length > Left()) {
      Fail(kTooLong);
      return CString();
    }
    CString text(reinterpret_cast<const char*>(m_p + m_at), static_cast<int>(length));
    m_at += static_cast<size_t>(length);
    return text;
  }
  // A count of items of at least nMinBytes each that the bytes left can hold.
  int Count(size_t nMinBytes, bool bAllowZero) {
    // Left() is measured after these four bytes are consumed. With 30 bytes left and 11 per item,
    // a count of 2 passes and 3 fails.
    const int32_t n = Int32();
    if (Failed()) return 0;
    if (n < 0 || (n == 0 && !bAllowZero)) {
      Fail(kBadCount);
      return 0;
    }
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // overflowing the comparison.
    if (nMinBytes > 0 && static_cast<size_t>(n) > Left() / nMinBytes) {
      Fail(kTooLong);
      return 0;
    }
    return n;
  }
  void End() {
    if (!Failed() && Left() != 0) Fail(kLeftOver);
  }

 private:
  const unsigned char* m_p;
  size_t m_n;
  size_t m_at = 0;
  const char* m_why = nullptr;
};

// The least a column's fields take: an empty name, the type, precision, scale and nullability.
constexpr size_t kColumnBytes = 1 + 2 + 4 + 2 + 2;

}  // namespace

// Everything is read into a local table and moved to the caller's at the end, so on FALSE the
// caller's table is unchanged and only strWhy is set.
BOOL ReadResultTable(const void* pData, size_t nSize, CResultTable& table, CString& strWhy) {
  CResultTable read;
  CBoundedReader in(pData, nSize);
  read.strName = in.Text();
  // A failed count is 0, so the reserve and the loop below do nothing and the function runs on to
  // its single failure exit.
  const int columns = in.Count(kColumnBytes, false);
  read.columns.reserve(static_cast<size_t>(columns));
  for (int c = 0; c < columns && !in.Failed(); ++c) {
    CResultColumn column;
    column.strName = in.Text();
    column.nSqlType = in.Int16();
    column.nPrecision = in.Int32();
    column.nScale = in.Int16();
    column.nNullability = in.Int16();
    read.columns.push_back(column);
  }
  // Each value takes at least its length byte.
  const int rows = in.Failed() ? 0 : in.Count(static_cast<size_t>(columns), true);
  // The count was limited by the bytes left: with 3 columns and 10 bytes left, at most 3 rows.
  // Zero columns were refused above, so that limit applies to each table that gets this far.
  read.rows.reserve(static_cast<size_t>(rows));
  for (int r = 0; r < rows && !in.Failed(); ++r) {
    std::vector<CString> row;
    row.reserve(static_cast<size_t>(columns));
    // A fault in mid-row leaves a short row in the local table, which is then discarded; tables
    // handed out have full rows only.
    for (int c = 0; c < columns && !in.Failed(); ++c) row.push_back(in.Text());
    read.rows.push_back(std::move(row));
  }
  in.End();
  if (in.Failed()) {
    strWhy = in.Why();
    return FALSE;
  }
  table = std::move(read);
  return TRUE;
}

BOOL ReadItemList(const void* pData, size_t nSize, CItemList& list, CString& strWhy) {
  CItemList read;
  CBoundedReader in(pData, nSize);
  read.strFirst = in.Text();
  read.strSecond = in.Text();
  // Two bytes are the least an item takes, one length byte for each of its two texts.
  const int count = in.Count(2, true);
  read.items.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count && !in.Failed(); ++i) {
    CString code = in.Text();
    CString name = in.Text();
    read.items.emplace_back(code, name);
  }
  in.End();
  if (in.Failed()) {
    strWhy = in.Why();
    return FALSE;
  }
  list = std::move(read);
  return TRUE;
}

// With the program folder "C:\App", the path "c:\app\spot\0x1A2B.qsdb" passes: the folder matches
// without regard to case or slash direction, and "1A2B" remains to be checked.
BOOL IsResultFilePath(const CString& strPath, const CString& strProgramFolder) {
  auto slashed = [](CString s) {
    s.Replace('\\', '/');
    return s;
  };
  CString folder = slashed(strProgramFolder);
  // An empty folder has no last character for the next line to look at.
  if (folder.IsEmpty()) return FALSE;
  if (folder[folder.GetLength() - 1] != '/') folder += '/';
  folder += "Spot/";
  const CString path = slashed(strPath);
  if (path.GetLength() <= folder.GetLength() || path.Left(folder.GetLength()).CompareNoCase(folder) != 0) return FALSE;
  CString name = path.Mid(folder.GetLength());
  if (name.GetLength() <= 5 || name.Right(5).CompareNoCase(".qsdb") != 0) return FALSE;
  name = name.Left(name.GetLength() - 5);
  // A bare "0x" is too short to be stripped, so its 'x' fails the digit check below.
  if (name.GetLength() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) name = name.Mid(2);
  if (name.IsEmpty()) return FALSE;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    // This also refuses subfolders and "..", since neither a slash nor a dot is a hexadecimal
    // digit.
    if (!hex) return FALSE;
  }
  return TRUE;
}

// Any type outside the two groups, negative ones included, gets the last format, the same value
// the pane uses for an item list's code column.
DWORD ResultColumnFormat(short nSqlType) {
  if (nSqlType == 1 || nSqlType == 9 || nSqlType == 12) return 0x104144;
  if (nSqlType >= 2 && nSqlType <= 8) return 0x104244;
  return 0x104444;
}

}  // namespace autostudio
