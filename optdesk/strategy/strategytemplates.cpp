// Strategy template files: the record parser, the folders and listings, the writer and the
// explanation text of a basic template.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/resourcestring.h"
#include "optdesk/strategytemplates.h"
#include "platform/afxfilefind.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "platform/winnls.h"

namespace optdesk::strategy {

namespace {

constexpr UINT kExplanationHeadings = 15657;
constexpr int kMaxFields = 10;
constexpr UINT kLinePiece = 200;         // list readers: 199 bytes and the terminator
constexpr UINT kExplanationPiece = 500;  // the explanation view
constexpr UINT kDamagedText = 15658;     // 策略文件%s已损坏，无法读取。
constexpr UINT kTooManyLegsText = 15659; // 策略文件%s的品种超过%d个，无法读取。
constexpr UINT kWriteReasons = 60737;

// The fields of a line split at "|", at most ten (the tenth holds the rest).
std::vector<CString> SplitFields(const char* pszLine) {
  // The fields are copies, so they outlive the line. A trailing bar yields an empty last field:
  // "Name|X|" splits into "Name", "X" and "". Even an empty line gives one field, so f[0] exists
  // for the callers.
  std::vector<CString> fields;
  const char* p = pszLine;
  while (true) {
    // With nine fields stored the search stops, and the rest of the line, bars included, becomes
    // the tenth.
    const char* bar = static_cast<int>(fields.size()) < kMaxFields - 1 ? std::strchr(p, '|') : nullptr;
    if (bar == nullptr) {
      fields.emplace_back(p);
      break;
    }
    fields.emplace_back(p, static_cast<int>(bar - p));
    p = bar + 1;
  }
  return fields;
}

// A piece of a line without its line end.
CString WithoutLineEnd(const char* pszPiece) {
  CString line(pszPiece);
  while (!line.IsEmpty() && (line.Right(1) == "\n" || line.Right(1) == "\r")) line.Delete(line.GetLength() - 1);
  return line;
}

// Text that doesn't begin with a number gives 0. A leading plus is accepted, so the "+2" that
// OffsetText writes reads back as 2.
int Number(const CString& text) { return std::atoi(text.GetString()); }

// The lines of a file read in pieces of nPiece - 1 bytes; false when it cannot be opened.
template <class Apply>
bool ForEachPiece(const CString& strPath, UINT nPiece, Apply apply) {
  // A line longer than nPiece - 1 bytes reaches apply in several calls, and each call sees its
  // piece as if it were a line of its own.
  CStdioFile file;
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) return false;
  std::vector<char> buffer(nPiece);
  while (file.ReadString(buffer.data(), nPiece) != nullptr) apply(buffer.data());
  file.Close();
  return true;
}

}  // namespace

// No separator at the end here, while PictureFolder and UserFolder end in one; ListTemplateTitles
// adds it where it is missing.
CString BasicFolder(const CString& strProgram) { return strProgram + "/data/PositionGroup/Strategy"; }
CString PictureFolder(const CString& strProgram) { return BasicFolder(strProgram) + "/img/"; }
CString UserFolder() { return ".\\Data\\PositionGroup\\Strategy\\User\\"; }

// UserFolder ends in a separator, so the name follows directly: "abc" gives
// .\Data\PositionGroup\Strategy\User\abc.sty.
CString UserFile(const CString& strName) {
  CString path;
  path.Format("%s%s.%s", UserFolder().GetString(), strName.GetString(), "sty");
  return path;
}

// Applies one record to tmpl. Unknown keys are passed over, a repeated Name or [IMG] replaces the
// earlier value, and each Jongmok adds a leg. The leg limit is not checked here but in
// ReadTemplateFile. With bBasic zero the StandardJongmokIndex record is ignored.
void ParseTemplateLine(const char* pszLine, STRATEGY_TEMPLATE& tmpl, int bBasic) {
  if (pszLine == nullptr) return;
  const CString line = WithoutLineEnd(pszLine);
  if (line.IsEmpty()) return;
  const std::vector<CString> f = SplitFields(line);
  const CString& key = f[0];
  if (key == "Name") {
    if (f.size() > 1) tmpl.strName = f[1];
  } else if (key == "[IMG]") {
    if (f.size() > 1) tmpl.strImage = f[1];
  } else if (key == "StandardJongmokIndex" && bBasic) {
    tmpl.bStandard = 1;
    if (f.size() > 1) tmpl.nStandardIndex = Number(f[1]);
  } else if (key == "Jongmok") {
    STRATEGY_PARAM leg;
    int* values[6] = {&leg.nKind, &leg.nMonth, &leg.nType, &leg.nOffset, &leg.nSide, &leg.nQty};
    // "Jongmok|1|0|2|+1|0|3|" splits into eight fields; fields 1 to 6 fill the leg and the empty
    // last one is left alone. In a shorter record the remaining members keep the values a new
    // STRATEGY_PARAM starts with.
    for (size_t i = 1; i <= 6 && i < f.size(); ++i) *values[i - 1] = Number(f[i]);
    tmpl.arrParam.push_back(leg);
  }
}

// Returns 0 only when the file cannot be opened, and then nFault is left as it was. A file that
// opens gives 1 even when its content is refused, so callers must look at tmpl.nFault as well.
// Legs are appended to arrParam and counted together with those already there, so tmpl should come
// in empty.
int ReadTemplateFile(const CString& strPath, STRATEGY_TEMPLATE& tmpl, int bBasic) {
  // The later of the two separators counts. With neither, both searches give -1 and Mid(0) keeps
  // the whole path as the file name.
  const int slash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
  tmpl.strFile = strPath.Mid(slash + 1);
  CFile file;
  if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) return 0;
  // The pieces a text-mode reader of kLinePiece bytes takes: a line end closes one, and so
  // does the piece's length. Reading ends at the first fault.
  bool named = false;
  int fault = STRATEGY_FILE_READ;
  auto take = [&](const std::string& piece) {
    for (const char c : piece) {
      // Through a signed char the bytes of multibyte text would be negative, fall below 0x20 and
      // be taken for control characters.
      const auto b = static_cast<unsigned char>(c);
      if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F) {
        fault = STRATEGY_FILE_DAMAGED;
        return;
      }
    }
    const CString line = WithoutLineEnd(piece.c_str());
    if (line.IsEmpty()) return;
    const CString key = SplitFields(line)[0];
    // Tested before the leg is parsed: the leg that brings the count to kMaxStrategyLegs is still
    // accepted, the next one is a fault.
    if (key == "Jongmok" && static_cast<int>(tmpl.arrParam.size()) >= kMaxStrategyLegs) {
      fault = STRATEGY_FILE_TOO_MANY_LEGS;
      return;
    }
    if (key == "Name") named = true;
    ParseTemplateLine(piece.c_str(), tmpl, bBasic);
  };
  std::vector<char> block(64 * 1024);
  std::string piece;
  UINT got = 0;
  while (fault == STRATEGY_FILE_READ && (got = file.Read(block.data(), static_cast<UINT>(block.size()))) > 0) {
    for (UINT i = 0; i < got && fault == STRATEGY_FILE_READ; ++i) {
      // The piece is kept across blocks, so a line cut by the end of a 64 KB read is joined again
      // by the next one.
      piece += block[i];
      // A line of 450 bytes, its end included, is taken as pieces of 199, 199 and 52 bytes. The
      // second and third are looked at as records of their own, exactly as ForEachPiece would hand
      // them out.
      if (block[i] == '\n' || piece.size() == kLinePiece - 1) {
        take(piece);
        piece.clear();
      }
    }
  }
  // The last line may lack a line end and is still waiting here.
  if (fault == STRATEGY_FILE_READ && !piece.empty()) take(piece);
  file.Close();
  // A file without a Name record, an empty one included, counts as damaged. The key alone is
  // enough; its value may be blank.
  if (fault == STRATEGY_FILE_READ && !named) fault = STRATEGY_FILE_DAMAGED;
  tmpl.nFault = fault;
  // Legs read before the fault are dropped, so that half a strategy is never offered as a whole
  // one. strFile stays, because TemplateFaultText names the file.
  if (fault != STRATEGY_FILE_READ) {
    tmpl.arrParam.clear();
    tmpl.bStandard = 0;
  }
  return 1;
}

// Empty when the template carries neither fault, so the result can also serve as the test.
CString TemplateFaultText(const STRATEGY_TEMPLATE& tmpl) {
  CString text;
  if (tmpl.nFault == STRATEGY_FILE_DAMAGED) {
    text.Format(basekit::ResourceString(kDamagedText), tmpl.strFile.GetString());
  } else if (tmpl.nFault == STRATEGY_FILE_TOO_MANY_LEGS) {
    text.Format(basekit::ResourceString(kTooManyLegsText), tmpl.strFile.GetString(), kMaxStrategyLegs);
  }
  return text;
}

// The picture's caption comes first, then the file name without its extension and first three
// characters: "110Bull.sty" gives "Bull". A title of three characters or fewer is kept whole, so
// the caption doesn't turn out blank.
CString TemplateCaption(const STRATEGY_TEMPLATE& tmpl) {
  const CString caption = PictureCaption(tmpl.strImage);
  if (!caption.IsEmpty()) return caption;
  const int dot = tmpl.strFile.ReverseFind('.');
  const CString title = dot >= 0 ? tmpl.strFile.Left(dot) : tmpl.strFile;
  return title.GetLength() > 3 ? title.Mid(3) : title;
}

std::vector<CString> ListTemplateTitles(const CString& strFolder, const CString& strPattern) {
  std::vector<CString> titles;
  CString search = strFolder;
  if (!search.IsEmpty() && search.Right(1) != "/" && search.Right(1) != "\\") search += "/";
  CFileFind find;
  BOOL more = find.FindFile(search + strPattern);
  while (more) {
    // FindFile only starts the search; an entry can be asked about after FindNextFile. Its result
    // tells whether another entry follows, so the last one is still handled in this round.
    more = find.FindNextFile();
    if (find.IsDirectory() || find.IsDots()) continue;
    titles.push_back(find.GetFileTitle());
  }
  find.Close();
  return titles;
}

// The pattern relies on the digits that open the basic files' names. Kind 0 with direction 1 and
// volatility 2 gives "012*.sty"; kind 3 gives "3*.sty" and leaves the other two arguments unused.
CString BasicPattern(int nKind, int nDirection, int nVolatility) {
  CString pattern;
  if (nKind <= 0)
    pattern.Format("%d%d%d*.sty", nKind, nDirection, nVolatility);
  else
    pattern.Format("%d*.sty", nKind);
  return pattern;
}

// Cuts the first dot with the three characters after it, then the three leading characters:
// "110Bull.bmp" gives "Bull". When no more than three characters remain the result is empty, which
// sends TemplateCaption to the file name.
CString PictureCaption(const CString& strImage) {
  if (strImage.IsEmpty()) return CString();
  CString caption = strImage;
  const int dot = caption.Find('.');
  if (dot >= 0) caption.Delete(dot, 4);
  return caption.GetLength() > 3 ? caption.Mid(3) : CString();
}

// Two dots in a row are refused anywhere in the name, so "a..b" fails too, as does a drive or
// stream colon.
int IsPlainFileName(const CString& strName) {
  if (strName.IsEmpty() || strName == "." || strName == "..") return 0;
  if (strName.FindOneOf("/\\:") >= 0 || strName.Find("..") >= 0) return 0;
  return 1;
}

// Zero is handled apart because "%+d" would print it as "+0"; 2 becomes "+2" and -1 becomes "-1".
CString OffsetText(int nOffset) {
  CString text;
  if (nOffset == 0)
    text = "0";
  else
    text.Format("%+d", nOffset);
  return text;
}

// The counterpart of ParseTemplateLine: the order of the six numbers must match the order of the
// values array there. Name and legs are written; a picture or standard index is not.
std::string FormatStrategy(const CString& strName, const std::vector<STRATEGY_PARAM>& legs) {
  std::string out = "Name|" + std::string(strName.GetString()) + "|\r\n";
  for (const STRATEGY_PARAM& leg : legs) {
    CString line;
    line.Format("Jongmok|%d|%d|%d|%s|%d|%d|\r\n", leg.nKind, leg.nMonth, leg.nType, OffsetText(leg.nOffset).GetString(),
                leg.nSide, leg.nQty);
    out += line.GetString();
  }
  return out;
}

// On failure the code stored is never 0: EIO stands in when no cause is known. pError may be null.
int WriteStrategyFile(const CString& strPath, const CString& strName, const std::vector<STRATEGY_PARAM>& legs,
                      int* pError) {
  auto fail = [pError](int err) {
    if (pError != nullptr) *pError = err != 0 ? err : EIO;
    return 0;
  };
  // Cleared first, so that a failure which leaves errno untouched is reported as EIO and not with
  // a code from some earlier call.
  errno = 0;
  if (!CheckDirectory(strPath)) return fail(errno);
  platform::AtomicFile file;
  // The chain stops at the first step that fails, so Commit is reached only after the whole text
  // was written. The file object's own error goes before errno.
  if (!file.Open(platform::ResolvePath(strPath)) || !file.Write(FormatStrategy(strName, legs)) || !file.Commit())
    return fail(file.Error() != 0 ? file.Error() : errno);
  if (pError != nullptr) *pError = 0;
  return 1;
}

// The case numbers are positions in the resource string, so its texts must keep their order. The
// fifth one is a format that takes the error code.
CString WriteFailureReason(int nError) {
  // 文件名过长|磁盘空间不足|没有写入权限|文件系统只读|写入出错(错误码%d)
  const CString reasons = basekit::ResourceString(kWriteReasons);
  switch (nError) {
    case ENAMETOOLONG: return ConvertStringTable(reasons, 0);
    case ENOSPC:
    case EDQUOT: return ConvertStringTable(reasons, 1);
    case EACCES:
    case EPERM: return ConvertStringTable(reasons, 2);
    case EROFS: return ConvertStringTable(reasons, 3);
    default: {
      CString text;
      text.Format(ConvertStringTable(reasons, 4), nError);
      return text;
    }
  }
}

// Returns an empty text when the file cannot be opened. The template's name loses its first three
// characters, as in TemplateCaption, but one of three or fewer gives an empty title here.
CString ExplanationText(const CString& strPath, const CString& strTemplateName) {
  CString headings;
  headings.LoadString(kExplanationHeadings);
  const CString conditionHeading = ConvertStringTable(headings, 0);
  const CString strategyHeading = ConvertStringTable(headings, 1);
  CString text;
  auto apply = [&](const char* piece) {
    const CString line = WithoutLineEnd(piece);
    if (line.IsEmpty()) return;
    const std::vector<CString> f = SplitFields(line);
    if (f[0] == "[Condition]") {
      text += "\r\n" + (strTemplateName.GetLength() > 3 ? strTemplateName.Mid(3) : CString()) + "   \r\n\r\n" +
              conditionHeading;
      // The record's trailing "|" leaves an empty last field.
      size_t count = f.size();
      if (count > 1 && f[count - 1].IsEmpty()) --count;
      // "[Condition]|a|b|" splits into four fields; count drops to 3, and a and b each go on a
      // line of their own.
      for (size_t i = 1; i < count && i <= 9; ++i) text += "\r\n" + f[i];
    } else if (f[0] == "[Strategy]") {
      text += "\r\n" + strategyHeading + "\r\n" + (f.size() > 1 ? f[1] : CString());
    } else if (f[0] == "[Detail]") {
      // No line break is put in front, so the texts of successive [Detail] records run on from
      // each other.
      if (f.size() > 1) text += f[1];
    }
  };

  CFile probe;
  if (!probe.Open(strPath, CFile::modeRead | CFile::shareDenyNone)) return text;
  const ULONGLONG length = probe.GetLength();
  unsigned char mark[2] = {0, 0};
  const UINT got = probe.Read(mark, 2);
  if (got == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
    // UTF-16 little endian: the whole file converted, then read line by line.
    std::vector<unsigned char> bytes(static_cast<size_t>(length > 2 ? length - 2 : 0));
    // Shrunk to what was really read, so a short read leaves no zero bytes at the end to be
    // converted.
    if (!bytes.empty()) bytes.resize(probe.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    probe.Close();
    std::vector<WCHAR> wide(bytes.size() / 2);
    // Joined low byte first by hand, which does not depend on the machine's byte order. An odd
    // last byte has no partner and is dropped by the halved size.
    for (size_t i = 0; i < wide.size(); ++i)
      wide[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (wide.empty()) return text;
    // The first call only measures. As the length is passed explicitly, n counts no terminator and
    // narrow gets exactly the text.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return text;
    std::string narrow(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(), n, nullptr, nullptr);
    size_t start = 0;
    while (start < narrow.size()) {
      size_t end = narrow.find('\n', start);
      if (end == std::string::npos) end = narrow.size();
      // Pieces of the explanation's length, as the multibyte reader takes them.
      for (size_t at = start; at < end; at += kExplanationPiece - 1)
        apply(narrow.substr(at, std::min<size_t>(kExplanationPiece - 1, end - at)).c_str());
      start = end + 1;
    }
    return text;
  }
  probe.Close();
  // Files without the mark, those shorter than two bytes included, are read again from the start
  // as multibyte text.
  ForEachPiece(strPath, kExplanationPiece, apply);
  return text;
}

// Only a strictly smaller distance replaces the best, so on a tie the earlier, higher strike
// stays: for 110, 105, 100 and a price of 102.5 the answer is 1. An empty list also gives 0, so
// callers must check for that before indexing.
int NearestStrikeIndex(const std::vector<double>& strikesHighFirst, double dPrice) {
  int best = 0;
  for (size_t i = 1; i < strikesHighFirst.size(); ++i) {
    if (std::abs(strikesHighFirst[i] - dPrice) < std::abs(strikesHighFirst[static_cast<size_t>(best)] - dPrice))
      best = static_cast<int>(i);
  }
  return best;
}

}  // namespace optdesk::strategy
