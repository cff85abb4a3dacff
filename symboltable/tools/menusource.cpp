// The readable menu source and the files built from it.
#include "menusource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace menusource {

namespace {

struct TOKEN {
  CString strKey;    // empty for a plain word or a quoted text
  CString strValue;
  bool bQuoted = false;
};

struct OPTION_NAME {
  const char* name;
  int bit;
};
constexpr OPTION_NAME kOptions[] = {
    {"fixedfont", MENU_OPT_FIXED_FONT_RESIZE}, {"link", MENU_OPT_SYMBOL_LINK},   {"repeat", MENU_OPT_REPEAT},
    {"resize", MENU_OPT_RESIZING},             {"argument", MENU_OPT_ARGUMENT},  {"nostatus", MENU_OPT_NO_STATUS_BAR},
    {"title", MENU_OPT_TITLE},                 {"send", MENU_OPT_SEND},
};

MAINMENU Blank() {
  MAINMENU menu;
  std::memset(&menu, ' ', sizeof(menu));
  menu.image = 0;
  return menu;
}

void Put(char* field, size_t size, const CString& text) {
  std::memset(field, ' ', size);
  std::memcpy(field, text.GetString(), std::min(size, static_cast<size_t>(text.GetLength())));
}
#define PUT(menu, member, text) Put((menu).member, sizeof((menu).member), (text))

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool AllDigits(const CString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// A decimal number in [low, high].
bool Number(const CString& text, int low, int high, int& value) {
  if (!AllDigits(text) || text.GetLength() > 9) return false;
  const int n = std::atoi(text);
  if (n < low || n > high) return false;
  value = n;
  return true;
}

// UTF-8 text in the system code page; false for text that is not UTF-8.
bool ToCodePage(const CString& utf8, CString& out) {
  out.Empty();
  if (utf8.IsEmpty()) return true;
  const int wide = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, utf8.GetLength(), nullptr, 0);
  if (wide <= 0) return false;
  std::vector<WCHAR> buffer(static_cast<size_t>(wide));
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, utf8.GetLength(), buffer.data(), wide);
  const int bytes = ::WideCharToMultiByte(CP_ACP, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  std::vector<char> narrow(static_cast<size_t>(bytes));
  ::WideCharToMultiByte(CP_ACP, 0, buffer.data(), wide, narrow.data(), bytes, nullptr, nullptr);
  out = CString(narrow.data(), bytes);
  return true;
}

// Splits a line into words, key=value pairs and quoted texts.
bool Tokenize(const CString& line, std::vector<TOKEN>& tokens, CString& error) {
  tokens.clear();
  const char* p = line.GetString();
  const char* end = p + line.GetLength();
  while (p < end) {
    if (IsBlank(*p)) {
      ++p;
      continue;
    }
    TOKEN token;
    auto quoted = [&](CString& into) {
      const char* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
      if (close == nullptr) {
        error = "a text has no closing quote";
        return false;
      }
      into = CString(p + 1, static_cast<int>(close - p - 1));
      p = close + 1;
      return true;
    };
    if (*p == '"') {
      if (!quoted(token.strValue)) return false;
      token.bQuoted = true;
    } else {
      const char* start = p;
      while (p < end && !IsBlank(*p) && *p != '=' && *p != '"') ++p;
      const CString word(start, static_cast<int>(p - start));
      if (p < end && *p == '=') {
        token.strKey = word;
        ++p;
        if (p < end && *p == '"') {
          if (!quoted(token.strValue)) return false;
          token.bQuoted = true;
        } else {
          start = p;
          while (p < end && !IsBlank(*p) && *p != '"') ++p;
          token.strValue = CString(start, static_cast<int>(p - start));
        }
        if (token.strKey.IsEmpty()) {
          error = "an attribute has no name";
          return false;
        }
      } else if (p < end && *p == '"') {
        error = "a quote inside a word";
        return false;
      } else {
        token.strValue = word;
      }
    }
    if (p < end && !IsBlank(*p)) {
      error = "attributes must be separated by blanks";
      return false;
    }
    tokens.push_back(token);
  }
  return true;
}

}  // namespace

// ---- The parser -------------------------------------------------------------------------------

class CSourceParser {
 public:
  explicit CSourceParser(CMenuSource& source) : m_source(source) {}

  BOOL Run(const char* pText, size_t nLength, CString& strError) {
    size_t at = 0;
    if (nLength >= 3 && std::memcmp(pText, "\xEF\xBB\xBF", 3) == 0) at = 3;  // a byte-order mark
    int lineNumber = 0;
    while (at < nLength) {
      const char* start = pText + at;
      const char* newline = static_cast<const char*>(std::memchr(start, '\n', nLength - at));
      const size_t length = newline ? static_cast<size_t>(newline - start) : nLength - at;
      at += length + (newline ? 1 : 0);
      ++lineNumber;
      m_nLine = lineNumber;
      const CString line(start, static_cast<int>(length));
      if (std::memchr(start, '\0', length) != nullptr) return Fail(strError, "a NUL character");
      CString bare = line;
      bare.TrimLeft(" \t\r");
      if (bare.IsEmpty() || bare[0] == '#') continue;
      CString error;
      std::vector<TOKEN> tokens;
      if (!Tokenize(line, tokens, error)) return Fail(strError, error);
      if (tokens.empty()) continue;
      if (!Statement(tokens, error)) return Fail(strError, error);
    }
    if (!m_open.empty()) {
      m_nLine = m_open.back().nLine;
      return Fail(strError, "this menu has no \"end\"");
    }
    if (m_source.m_entries.empty()) {
      strError = "the source holds no menu entry";
      return FALSE;
    }
    return TRUE;
  }

 private:
  struct OPEN_MENU {
    size_t nEntry;
    int nLine;
  };

  BOOL Fail(CString& strError, const CString& message) {
    strError.Format("line %d: %s", m_nLine, message.GetString());
    return FALSE;
  }

  bool Statement(const std::vector<TOKEN>& tokens, CString& error) {
    const TOKEN& verb = tokens[0];
    if (verb.bQuoted || !verb.strKey.IsEmpty()) {
      error = "a line starts with a statement word";
      return false;
    }
    const CString& word = verb.strValue;
    if (word == "screenid") return ScreenId(tokens, error);
    if (word == "group") return Group(tokens, error);
    if (word == "menu") return Entry('P', tokens, error);
    if (word == "screen") return Entry('N', tokens, error);
    if (word == "dialog") return Entry('D', tokens, error);
    if (word == "heading") return Entry('E', tokens, error);
    if (word == "separator") return Entry('S', tokens, error);
    if (word == "end") return End(tokens, error);
    error.Format("unknown statement \"%s\"", word.GetString());
    return false;
  }

  static bool Words(const std::vector<TOKEN>& tokens, size_t count, CString& error) {
    if (tokens.size() != count) {
      error.Format("\"%s\" takes %d values", tokens[0].strValue.GetString(), static_cast<int>(count - 1));
      return false;
    }
    for (size_t i = 1; i < count; ++i) {
      if (tokens[i].bQuoted || !tokens[i].strKey.IsEmpty()) {
        error.Format("\"%s\" takes plain words", tokens[0].strValue.GetString());
        return false;
      }
    }
    return true;
  }

  static bool IsIdentifier(const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
      const char c = name[i];
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
  }

  const CMenuSource::NAMED* FindNamed(const std::vector<CMenuSource::NAMED>& list, const CString& name) const {
    for (const auto& named : list)
      if (named.strName == name) return &named;
    return nullptr;
  }

  bool ScreenId(const std::vector<TOKEN>& tokens, CString& error) {
    if (!Words(tokens, 3, error)) return false;
    const CString& name = tokens[1].strValue;
    int id = 0;
    if (!IsIdentifier(name)) return (error = "a screen identifier is a word of letters, digits and '_'"), false;
    if (!Number(tokens[2].strValue, 1, 9999, id)) return (error = "a screen id is a number from 1 to 9999"), false;
    if (FindNamed(m_source.m_screenIds, name)) return (error.Format("%s has a screen id already", name.GetString())), false;
    for (const auto& named : m_source.m_screenIds)
      if (named.nValue == id) return (error.Format("screen id %d is given to %s already", id, named.strName.GetString())), false;
    m_source.m_screenIds.push_back({name, id});
    return true;
  }

  bool Group(const std::vector<TOKEN>& tokens, CString& error) {
    if (!Words(tokens, 3, error)) return false;
    const CString& name = tokens[1].strValue;
    const CString& key = tokens[2].strValue;
    if (!IsIdentifier(name)) return (error = "a group name is a word of letters, digits and '_'"), false;
    if (key.GetLength() != 1 || key[0] == ' ') return (error = "a group key is one character"), false;
    if (FindNamed(m_source.m_groups, name)) return (error.Format("group %s is given twice", name.GetString())), false;
    for (const auto& named : m_source.m_groups)
      if (named.nValue == key[0]) return (error.Format("group key %s is taken by %s", key.GetString(), named.strName.GetString())), false;
    m_source.m_groups.push_back({name, key[0]});
    return true;
  }

  bool End(const std::vector<TOKEN>& tokens, CString& error) {
    if (!Words(tokens, 1, error)) return false;
    if (m_open.empty()) return (error = "\"end\" without a menu"), false;
    const CMenuSource::ENTRY& opening = m_source.m_entries[m_open.back().nEntry];
    m_open.pop_back();
    CMenuSource::ENTRY closing;
    closing.record = opening.record;  // an 'X' is its 'P' without a title
    closing.record.kind = 'X';
    std::memset(closing.record.title, ' ', sizeof(closing.record.title));
    m_source.m_entries.push_back(closing);
    return true;
  }

  bool Title(const CString& utf8, CString& title, CString& error) {
    if (!ToCodePage(utf8, title)) return (error = "a title is not UTF-8 text"), false;
    if (title.GetLength() > static_cast<int>(sizeof(MAINMENU::title)))
      return (error.Format("a title is longer than %d bytes", static_cast<int>(sizeof(MAINMENU::title)))), false;
    return true;
  }

  bool Entry(char kind, const std::vector<TOKEN>& tokens, CString& error) {
    size_t next = 1;
    CMenuSource::ENTRY entry;
    MAINMENU& menu = entry.record;
    menu = Blank();
    menu.viewMode = '0';
    PUT(menu, level, "fff");
    std::memcpy(&menu.orderScreen, "0000", 4);
    menu.screenOpt = 0;

    CString number;
    if (kind == 'N' || kind == 'D') {
      if (next >= tokens.size() || tokens[next].bQuoted || !tokens[next].strKey.IsEmpty())
        return (error = "a screen number comes first"), false;
      number = tokens[next++].strValue;
      const int digits = kind == 'N' ? 4 : 6;
      if (number.GetLength() != digits || !AllDigits(number))
        return (error.Format("a %s number has %d digits", kind == 'N' ? "screen" : "dialog", digits)), false;
      if (!UniqueNumber(kind, number, error)) return false;
      PUT(menu, screenNo, number);
    }
    CString title;
    if (kind != 'S') {
      if (next >= tokens.size() || !tokens[next].bQuoted || !tokens[next].strKey.IsEmpty())
        return (error = "a quoted title is missing"), false;
      if (!Title(tokens[next++].strValue, title, error)) return false;
      if (title.IsEmpty() || title[0] == ' ') return (error = "a title is empty or starts with a blank"), false;
    }
    PUT(menu, title, title);
    entry.strEnglish = title;

    bool hasId = false;
    for (; next < tokens.size(); ++next) {
      const TOKEN& t = tokens[next];
      if (t.bQuoted && t.strKey.IsEmpty()) return (error = "a second title"), false;
      if (!Attribute(kind, t, entry, hasId, error)) return false;
    }
    if (kind == 'N') {
      menu.division = 'N';
      if (!hasId) return (error = "a screen needs its id=<screen identifier>"), false;
      // A user screen of map\Builder: division 'B', so that the list of user-built screens
      // does not show it a second time.
      if (const CMenuSource::NAMED* script = FindNamed(m_source.m_screenIds, "ID_SCREEN_SCRIPT")) {
        CString text;
        text.Format("%04d", script->nValue);
        if (CString(menu.screenDefID, 4) == text) menu.division = 'B';
      }
    } else if (kind == 'D') {
      menu.kind = 'N';
      menu.division = 'D';
    } else {
      menu.kind = kind;
    }
    if (kind == 'N' || kind == 'D') menu.kind = 'N';
    if (kind == 'P') m_open.push_back({m_source.m_entries.size(), m_nLine});
    m_source.m_entries.push_back(entry);
    return true;
  }

  bool UniqueNumber(char kind, const CString& number, CString& error) {
    const CString screen = number.Left(4);
    for (const auto& e : m_source.m_entries) {
      if (e.record.kind != 'N') continue;
      if (CString(e.record.screenNo, 4) == screen) {
        error.Format("screen number %s is used twice", screen.GetString());
        return false;
      }
      if (kind == 'D' && e.record.division == 'D' && CString(e.record.screenNo + 4, 2) == number.Right(2)) {
        error.Format("dialog number %s is used twice", number.Right(2).GetString());
        return false;
      }
    }
    return true;
  }

  bool Attribute(char kind, const TOKEN& t, CMenuSource::ENTRY& entry, bool& hasId, CString& error) {
    MAINMENU& menu = entry.record;
    const bool screen = kind == 'N' || kind == 'D';
    const CString& key = t.strKey;
    const CString& value = t.strValue;
    int n = 0;
    if (key.IsEmpty()) {  // a flag word
      if (!screen || (value != "new" && value != "recommend"))
        return (error.Format("unknown word \"%s\"", value.GetString())), false;
      const int number = std::atoi(CString(menu.screenNo, 4));
      (value == "new" ? m_source.m_new : m_source.m_recommend).push_back(number);
      return true;
    }
    if (key == "en") {
      if (kind == 'S') return (error = "a separator has no title"), false;
      return Title(value, entry.strEnglish, error) &&
             (!entry.strEnglish.IsEmpty() || ((error = "an empty English title"), false));
    }
    if (key == "view") {
      if (value.GetLength() != 1 || value[0] == ' ') return (error = "view= takes one character"), false;
      menu.viewMode = value[0];
      return true;
    }
    if (key == "level") {
      char* end = nullptr;
      const long mask = std::strtol(value, &end, 16);
      if (value.IsEmpty() || value.GetLength() > 3 || *end != '\0' || mask < 0 || mask > 0xFFF)
        return (error = "level= takes 1 to 3 hexadecimal digits"), false;
      CString text;
      text.Format("%3lx", mask);
      PUT(menu, level, text);
      return true;
    }
    if (key == "flags") {
      if (value.GetLength() != 4 || value.SpanIncluding("01") != value)
        return (error = "flags= takes four characters 0 or 1"), false;
      std::memcpy(&menu.orderScreen, value.GetString(), 4);
      return true;
    }
    if (!screen) return (error.Format("%s= belongs to screens and dialogs", key.GetString())), false;
    if (key == "id") {
      const CMenuSource::NAMED* id = FindNamed(m_source.m_screenIds, value);
      if (id == nullptr) return (error.Format("unknown screen identifier %s", value.GetString())), false;
      CString text;
      text.Format("%04d", id->nValue);
      PUT(menu, screenDefID, text);
      hasId = true;
      return true;
    }
    if (key == "size") {
      const int x = value.Find('x');
      int width = 0, height = 0;
      if (x < 0 || !Number(value.Left(x), 1, 9999, width) || !Number(value.Mid(x + 1), 1, 9999, height))
        return (error = "size= takes <width>x<height>, each 1 to 9999"), false;
      CString text;
      text.Format("%d", width);
      PUT(menu, width, text);
      text.Format("%d", height);
      PUT(menu, height, text);
      return true;
    }
    if (key == "opt") {
      int bits = 0;
      int start = 0;
      for (;;) {
        const int comma = value.Find(',', start);
        const CString item = comma < 0 ? value.Mid(start) : value.Mid(start, comma - start);
        const OPTION_NAME* named = std::find_if(std::begin(kOptions), std::end(kOptions),
                                                [&](const OPTION_NAME& o) { return item == o.name; });
        if (named == std::end(kOptions)) return (error.Format("unknown screen option \"%s\"", item.GetString())), false;
        bits |= named->bit;
        if (comma < 0) break;
        start = comma + 1;
      }
      menu.screenOpt = static_cast<char>(bits);
      return true;
    }
    if (key == "group") {
      const CMenuSource::NAMED* group = FindNamed(m_source.m_groups, value);
      if (group == nullptr) return (error.Format("unknown group %s", value.GetString())), false;
      menu.groupNo = static_cast<char>(group->nValue);
      return true;
    }
    if (key == "mode") {
      if (value.GetLength() != 1 || value[0] == ' ') return (error = "mode= takes one character"), false;
      menu.groupMode = value[0];
      return true;
    }
    if (key == "arg" || key == "argext" || key == "image") {
      if (!Number(value, 0, 255, n)) return (error.Format("%s= takes a number from 0 to 255", key.GetString())), false;
      (key == "arg" ? menu.arg : key == "argext" ? menu.argExt : menu.image) = static_cast<char>(n);
      return true;
    }
    if (key == "tab") {
      if (value.GetLength() > static_cast<int>(sizeof(menu.scriptTab))) return (error = "tab= takes at most 8 characters"), false;
      PUT(menu, scriptTab, value);
      return true;
    }
    error.Format("unknown attribute %s=", key.GetString());
    return false;
  }

  CMenuSource& m_source;
  std::vector<OPEN_MENU> m_open;
  int m_nLine = 0;
};

// ---- The source ------------------------------------------------------------------------------

BOOL CMenuSource::Parse(const char* pText, size_t nLength, CString& strError) {
  *this = CMenuSource();
  if (pText == nullptr) {
    strError = "no source";
    return FALSE;
  }
  CMenuSource parsed;
  CSourceParser parser(parsed);
  if (!parser.Run(pText, nLength, strError)) return FALSE;
  *this = parsed;
  return TRUE;
}

std::vector<MAINMENU> CMenuSource::Records(bool bChinese) const {
  std::vector<MAINMENU> records;
  records.reserve(m_entries.size());
  for (const ENTRY& entry : m_entries) {
    MAINMENU menu = entry.record;
    if (!bChinese && menu.kind != 'X' && menu.kind != 'S') PUT(menu, title, entry.strEnglish);
    records.push_back(menu);
  }
  return records;
}

CString CMenuSource::ScreenDefText() const {
  CString text =
      "; Screen ids of the screen identifiers and the screen groups of the menus. Written by\r\n"
      "; the menu builder from the menu source; do not edit.\r\n"
      "[Screen ID]\r\n";
  CString line;
  for (const NAMED& id : m_screenIds) {
    line.Format("%s=%d\r\n", id.strName.GetString(), id.nValue);
    text += line;
  }
  text += "[Screen Group Index]\r\n";
  for (const NAMED& group : m_groups) {
    line.Format("%s=%c\r\n", group.strName.GetString(), static_cast<char>(group.nValue));
    text += line;
  }
  return text;
}

CString CMenuSource::NewRecommendText() const {
  CString text =
      "; The new and recommended screens of the menus. Written by the menu builder from the\r\n"
      "; menu source; do not edit.\r\n";
  CString line;
  const std::pair<const char*, const std::vector<int>*> sections[] = {{"NEW", &m_new}, {"RECOMMEND", &m_recommend}};
  for (const auto& [name, numbers] : sections) {
    line.Format("[%s]\r\nCount=%d\r\n", name, static_cast<int>(numbers->size()));
    text += line;
    for (size_t i = 0; i < numbers->size(); ++i) {
      line.Format("%d=%04d\r\n", static_cast<int>(i), (*numbers)[i]);
      text += line;
    }
  }
  return text;
}

// ---- Files ---------------------------------------------------------------------------------

BOOL WriteWholeFile(LPCSTR lpszPath, const void* pData, size_t nLength, CString& strError) {
  const CString target(lpszPath);
  const int slash = std::max(target.ReverseFind('/'), target.ReverseFind('\\'));
  const CString folder = slash >= 0 ? target.Left(slash) : CString(".");
  // The folder and any missing folder above it.
  for (int at = 1; at <= folder.GetLength(); ++at) {
    if (at < folder.GetLength() && folder[at] != '/' && folder[at] != '\\') continue;
    const CString part = folder.Left(at);
    if (::GetFileAttributes(part) == INVALID_FILE_ATTRIBUTES && !::CreateDirectory(part, nullptr)) {
      strError.Format("cannot make the folder %s", part.GetString());
      return FALSE;
    }
  }
  if (!platform::WriteFileAtomically(platform::ResolvePath(target),
                                     std::string_view(static_cast<const char*>(pData), nLength))) {
    strError.Format("cannot write %s", target.GetString());
    return FALSE;
  }
  return TRUE;
}

BOOL WriteMenuTable(LPCSTR lpszPath, const std::vector<MAINMENU>& records, LONG lKey, CString& strError) {
  std::vector<char> bytes(sizeof(int32_t) + records.size() * sizeof(MAINMENU));
  const int32_t header = 1;
  std::memcpy(bytes.data(), &header, sizeof(header));
  if (!records.empty()) std::memcpy(bytes.data() + sizeof(header), records.data(), records.size() * sizeof(MAINMENU));
  try {
    DataSecurity(bytes.data() + sizeof(header), static_cast<int>(records.size() * sizeof(MAINMENU)), lKey, 1);
  } catch (CException* e) {
    e->Delete();
    strError = "the scrambler's settings are missing or invalid";
    return FALSE;
  }
  return WriteWholeFile(lpszPath, bytes.data(), bytes.size(), strError);
}

}  // namespace menusource
