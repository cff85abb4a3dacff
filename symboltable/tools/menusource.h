#pragma once
// The readable menu source and the delivered files built from it: the menu tables
// ("Table\menu_china.tbl" with the Chinese titles, "Table\menu.tbl" with the English
// ones), the screen ids and groups ("SysFiles\Default\ScreenDef.ini") and the new and
// recommended screens ("SysFiles\Default\NewRecommendScreen.ini").
//
// The source is UTF-8 text, one statement a line; '#' starts a comment line. Titles are
// quoted; other values are words or key=value attributes:
//
//   screenid ID_SCREEN_OPTIONREFER 5101   the screen id of an identifier (1-9999); the
//                                         id of ID_SCREEN_SCRIPT is given to user-built screens
//   group OPTIONREFER_SCREEN_GROUP 1      a screen group and its key character
//   menu "期权" en="Options" [view= level=] ... end   a (sub)menu
//   screen 5101 "综合行情表" en="..." id=ID_SCREEN_OPTIONREFER size=980x560 opt=link,resize
//          [view=0 level=fff flags=0011 group=NAME mode=A arg=1 argext=2 image=3 tab=.. new recommend]
//   dialog 220312 "转账" en="Transfer"    a dialog entry: screen number and dialog number 64000+n
//   heading "..." en="..."                a group heading
//   separator
//
// Every error names its line; nothing is written from a source with an error.
#include <vector>

#include "basekit/basekit.h"
#include "symboltable/symboltable.h"

namespace menusource {

class CMenuSource {
 public:
  // Parses the source text (UTF-8 bytes). FALSE with a message "line N: ..." on error.
  BOOL Parse(const char* pText, size_t nLength, CString& strError);

  // The records of the menu table with the Chinese (bChinese) or the English titles.
  std::vector<MAINMENU> Records(bool bChinese) const;
  // The settings files' text.
  CString ScreenDefText() const;
  CString NewRecommendText() const;

 private:
  struct ENTRY {
    MAINMENU record;      // Chinese title
    CString strEnglish;   // the English title, system code page
  };
  struct NAMED {
    CString strName;
    int nValue;
  };
  std::vector<ENTRY> m_entries;
  std::vector<NAMED> m_screenIds;
  std::vector<NAMED> m_groups;
  std::vector<int> m_new;
  std::vector<int> m_recommend;

  friend class CSourceParser;
};

// Writes a menu table file (the header 1, then the records scrambled under the key)
// beside the target and renames it over the target. FALSE with a message on failure.
BOOL WriteMenuTable(LPCSTR lpszPath, const std::vector<MAINMENU>& records, LONG lKey, CString& strError);
// Writes bytes the same way.
BOOL WriteWholeFile(LPCSTR lpszPath, const void* pData, size_t nLength, CString& strError);

}  // namespace menusource
