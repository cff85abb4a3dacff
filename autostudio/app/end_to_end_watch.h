#pragma once
// A diagnostic for end-to-end runs: when STUDIO_WATCH_FILE names a file, the studio appends
// a line for each account list it receives ("accounts COUNT NUMBER,NUMBER,...").
#include "tables/referencetables.h"

namespace autostudio {

void WatchAccountList(const CAccountList& accounts);

}  // namespace autostudio
