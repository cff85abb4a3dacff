#pragma once
// What the terminal uses of the docking library: the six work-space stations under the MDI
// client (identifiers 9733 to 9738) and their screens.
#include "terminal.h"
#include "dock.h"

// The station of a group (0-5) among the children of the MDI client, or null.
TERMINAL_API CDockStation* FindGroupStation(HWND hWndMDIClient, int nGroup);
// The screens of a station that have buttons, null entries left out; the count.
TERMINAL_API int CollectButtonScreens(CDockStation* pStation, CPtrArray& screens);
// The number of screens open in all six stations.
TERMINAL_API int CountStationScreens(HWND hWndMDIClient);
// Asks every station whether it can close; FALSE when one wants the user asked.
TERMINAL_API BOOL CheckCloseAllStations(HWND hWndMDIClient);
// Shows the group's station and hides the others; FALSE when the group has none.
TERMINAL_API BOOL ShowGroupStation(HWND hWndMDIClient, int nGroup);
