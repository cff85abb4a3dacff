#pragma once
// Shared fixture of the menu tests: the symbol master's test folder with the tests'
// string resources, a clean menu manager, and writers of menu files.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "symtest.h"

namespace menutest {

// A menu record built field by field; everything not set is blank.
struct Rec {
  MAINMENU m;
  explicit Rec(char kind, const char* number = "", const char* title = "") {
    std::memset(&m, ' ', sizeof(m));
    m.kind = kind;
    m.division = 'N';
    m.viewMode = '0';
    m.image = 0;
    Put(m.screenNo, sizeof(m.screenNo), number);
    Put(m.title, sizeof(m.title), title);
    Put(m.level, sizeof(m.level), "fff");
  }
  Rec& Division(char c) { return m.division = c, *this; }
  Rec& View(char c) { return m.viewMode = c, *this; }
  Rec& Level(const char* text) { return Put(m.level, sizeof(m.level), text), *this; }
  Rec& Flags(const char* four) { return std::memcpy(&m.orderScreen, four, 4), *this; }
  Rec& Group(char group, char mode) { return m.groupNo = group, m.groupMode = mode, *this; }
  Rec& Size(const char* width, const char* height) {
    Put(m.width, sizeof(m.width), width);
    Put(m.height, sizeof(m.height), height);
    return *this;
  }
  Rec& Option(int bits) { return m.screenOpt = static_cast<char>(bits), *this; }
  Rec& DefId(const char* id) { return Put(m.screenDefID, sizeof(m.screenDefID), id), *this; }
  operator MAINMENU() const { return m; }

  static void Put(char* field, size_t size, const char* text) {
    std::memset(field, ' ', size);
    std::memcpy(field, text, std::min(size, std::strlen(text)));
  }
};

// A field as text, trailing blanks removed.
std::string Trim(const char* field, size_t size);
#define MENU_TEXT(record, field) ::menutest::Trim((record)->field, sizeof((record)->field))

// The records of one table of the main (or total) menu.
std::vector<MAINMENU> Table(const MAINMENU_INFO* info, int index);

class MenuTest : public symtest::SymbolTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts the menu manager back to its start state.
  static void ResetMenus();

  // A menu table file: the header, then the records scrambled under the menu file key.
  void WriteMenuFile(const std::string& relative, const std::vector<MAINMENU>& records, int32_t header = 1);
  static std::string MenuFileBytes(const std::vector<MAINMENU>& records, int32_t header = 1);
  // A user-built screen's definition file: the text enciphered with the default cipher key.
  void WriteDefinition(const std::string& relative, const std::string& text);
  // [CUSTOM] LANGUAGE of the user settings file.
  void SetLanguage(const char* language);

  LONG key_ = 0;
};

}  // namespace menutest
