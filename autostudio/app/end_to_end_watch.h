#pragma once
// A diagnostic for end-to-end runs: when STUDIO_WATCH_FILE names a file, the studio appends
// a line for each account list it receives ("accounts COUNT NUMBER,NUMBER,..."), for each
// strategy window shown ("strategy-window TITLE LINES") and each strategy its editor
// changed ("strategy-modified TITLE"), and the rows of a find-result pane after a search
// ("find-results PANE ROWS"), each completion list opened ("completion-list CLASS
// ENTRIES X Y", the first row's centre on the screen), each system or indicator an extended
// chart took from the terminal ("chart-system OBJECT NAME VARIABLES", "chart-indicator
// OBJECT SLOT NAME PARAMETERS"), the texts the output pane shows ("output STRATEGY TEXT"),
// the errors the error log lists ("error-logged STRATEGY LINE KIND TEXT"), where the newest
// of them shows once painted ("error-row STRATEGY LINE X Y", the row's screen centre) and the
// line the caret went to from one ("error-followed STRATEGY LINE"), and a second start that
// brought the running studio forward ("studio-second-start").
// When STUDIO_WATCH_SHOTS names a folder, the main window is pictured there once an error
// is painted ("studio-road-error.png") and once a verification succeeded
// ("studio-road-verified.png"), each with its line ("shot NAME").
#include <string>

#include "tables/referencetables.h"

namespace autostudio {

void WatchAccountList(const CAccountList& accounts);
void WatchStrategy(LPCSTR lpszEvent, LPCSTR lpszTitle, int nLines = -1);
// Whether STUDIO_WATCH_FILE names a file.
bool Watching();
// One line of words as they stand.
void WatchLine(const std::string& line);
// The window pictured into STUDIO_WATCH_SHOTS as NAME.png, when it names a folder.
void WatchShot(HWND hWnd, const char* pszName);

}  // namespace autostudio
