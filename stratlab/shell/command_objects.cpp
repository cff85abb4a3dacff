// Drawing-tool commands and the tool kinds they place.
#include "stratlab/shell/chartview.h"

namespace {

struct CommandKind {
  UINT command;
  UINT kind;
};

// Lookup scans from the top and takes the first match, so a command should appear once; order is
// otherwise free. Kinds may repeat: 33077, 33078 and 33079 all give 605, so a kind can't be mapped
// back to one command.
constexpr CommandKind kCommandKinds[] = {
    {8132, 501},  {30004, 701}, {30007, 702}, {30023, 603}, {30024, 552}, {30025, 509}, {30026, 508},
    {30027, 507}, {30028, 510}, {30029, 512}, {30030, 511}, {30033, 502}, {30043, 515}, {30046, 563},
    {30049, 554}, {30050, 558}, {30051, 555}, {30052, 559}, {30053, 556}, {30054, 560}, {30055, 553},
    {30056, 557}, {30057, 513}, {30058, 516}, {30059, 551}, {30062, 562}, {30063, 505}, {30064, 504},
    {30065, 518}, {30066, 519}, {30073, 561}, {30074, 514}, {30075, 506}, {30076, 503}, {30079, 520},
    {33049, 521}, {33068, 524}, {33070, 523}, {33077, 605}, {33078, 605}, {33079, 605},
};

}  // namespace

UINT GetCommandToObjectID(UINT nCommand) {
  for (const CommandKind& entry : kCommandKinds)
    if (entry.command == nCommand) return entry.kind;
  // No table entry uses kind 0, so 0 unambiguously means the command places no tool.
  return 0;
}
