// menubuild: writes the delivered menu files of the program folder from the readable
// menu source.
//
//   menubuild --source <menu source> --out <program folder>
//
// Writes Table/menu_china.tbl, Table/menu.tbl, SysFiles/Default/ScreenDef.ini,
// SysFiles/Default/NewRecommendScreen.ini and the default short screen names
// SysFiles/Default/ShortName.ini, each replaced whole. The short names are those the
// navigator would generate from the Chinese menu table in a folder without the file. The menu file key and the
// scrambler's constants come from SysFiles/Default/TextCipher.ini of the folder this
// program's base library was loaded from.
#include <cstdio>
#include <vector>

#include "basekit/profilewriter.h"
#include "menusource.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: menubuild --source <menu source> --out <program folder>\n");
  return 2;
}

bool ReadSource(const CString& path, std::vector<char>& bytes, CString& error) {
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
    error.Format("cannot open %s", path.GetString());
    return false;
  }
  try {
    const ULONGLONG length = file.GetLength();
    if (length > (4u << 20)) {
      error.Format("%s is too large for a menu source", path.GetString());
      return false;
    }
    bytes.resize(static_cast<size_t>(length));
    if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length) {
      error.Format("cannot read %s", path.GetString());
      return false;
    }
  } catch (CException* e) {
    e->Delete();
    error.Format("cannot read %s", path.GetString());
    return false;
  }
  return true;
}

// [ShortName]: one entry "number|name" per record that is not of kind #, P, S or X, keyed
// "%04d" from 0000 in menu order, and ShortName_Count.
CString ShortNameText(const std::vector<MAINMENU>& records) {
  CProfileWriter writer("ShortName.ini");
  writer.WriteProfileInt("ShortName", "ShortName_Count", 0);
  int nEntries = 0;
  for (const MAINMENU& m : records) {
    if (m.kind == '#' || m.kind == 'P' || m.kind == 'S' || m.kind == 'X') continue;
    CString key;
    key.Format("%04d", nEntries++);
    const CString number = CString(m.screenNo, sizeof(m.screenNo)).TrimRight();
    const CString name = CString(m.title, sizeof(m.title)).TrimRight();
    writer.WriteProfileString("ShortName", key, number + "|" + name);
  }
  writer.WriteProfileInt("ShortName", "ShortName_Count", nEntries);
  CString text;
  writer.Apply(CString(), text);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  CString source, out;
  for (int i = 1; i < argc; ++i) {
    const CString arg(argv[i]);
    if (arg == "--source" && i + 1 < argc)
      source = argv[++i];
    else if (arg == "--out" && i + 1 < argc)
      out = argv[++i];
    else
      return Usage();
  }
  if (source.IsEmpty() || out.IsEmpty()) return Usage();

  CString error;
  std::vector<char> text;
  menusource::CMenuSource menu;
  if (!ReadSource(source, text, error) || !menu.Parse(text.data(), text.size(), error)) {
    std::fprintf(stderr, "menubuild: %s: %s\n", source.GetString(), error.GetString());
    return 1;
  }
  LONG key = 0;
  if (!GetDataSecurityKey(DATASECURITY_MENU_FILE_KEY, key)) {
    std::fprintf(stderr, "menubuild: the menu file key is missing from SysFiles/Default/TextCipher.ini\n");
    return 1;
  }
  const CString screenDef = menu.ScreenDefText();
  const CString newRecommend = menu.NewRecommendText();
  const CString shortNames = ShortNameText(menu.Records(true));
  if (!menusource::WriteMenuTable(out + "/Table/menu_china.tbl", menu.Records(true), key, error) ||
      !menusource::WriteMenuTable(out + "/Table/menu.tbl", menu.Records(false), key, error) ||
      !menusource::WriteWholeFile(out + "/SysFiles/Default/ScreenDef.ini", screenDef.GetString(),
                                  static_cast<size_t>(screenDef.GetLength()), error) ||
      !menusource::WriteWholeFile(out + "/SysFiles/Default/NewRecommendScreen.ini", newRecommend.GetString(),
                                  static_cast<size_t>(newRecommend.GetLength()), error) ||
      !menusource::WriteWholeFile(out + "/SysFiles/Default/ShortName.ini", shortNames.GetString(),
                                  static_cast<size_t>(shortNames.GetLength()), error)) {
    std::fprintf(stderr, "menubuild: %s\n", error.GetString());
    return 1;
  }
  return 0;
}
