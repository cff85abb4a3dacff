#pragma once
// A diagnostic for end-to-end runs: when STUDIO_WATCH_FILE names a file, the studio appends
// a line for each account list it receives ("accounts COUNT NUMBER,NUMBER,..."), for each
// strategy window shown ("strategy-window TITLE LINES") and each strategy its editor
// changed ("strategy-modified TITLE"), and the rows of a find-result pane after a search
// ("find-results PANE ROWS"), each completion list opened ("completion-list CLASS
// ENTRIES X Y", the first row's centre on the screen), and each system or indicator an
// extended chart took from the terminal ("chart-system OBJECT NAME VARIABLES",
// "chart-indicator OBJECT SLOT NAME PARAMETERS").
#include "tables/referencetables.h"

namespace autostudio {

void WatchAccountList(const CAccountList& accounts);
void WatchStrategy(LPCSTR lpszEvent, LPCSTR lpszTitle, int nLines = -1);

}  // namespace autostudio
