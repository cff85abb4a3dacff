// Fuzz target: stored compiled code through the checked loader. The input's first byte is the
// formula's kind (modulo 5), the rest the code. Code that loads must link or fail with a
// message, and its input values must compile or fail with a message; a failed load leaves
// nothing loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formulacore/compiler.h"
#include "formulacore/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20))
    return 0;
  static XA_MACHINE_S machine;
  static bool ready = false;
  if (!ready) {
    if (machine_init(&machine) != 0)
      abort();
    SetStatementParser(DialectQ, ParseQStatements);
    ready = true;
  }
  uint8_t kind = uint8_t(data[0] % 5);
  int rc = machine_load(&machine, 'Q', "Fuzz", kind, data + 1, int32_t(size - 1));
  if (rc != 0) {
    if (machine.loaded)
      abort();
    return 0;
  }
  int32_t before = machine.main.messages.count;
  rc = machine_link(&machine);
  if (rc != 0 && machine.main.messages.count == before)
    abort();
  if (rc == 0) {
    before = machine.main.messages.count;
    rc = machine_parse_inputs(&machine);
    if (rc != 0 && machine.main.messages.count == before)
      abort();
  }
  for (int32_t i = 0; i < machine.main.messages.count; ++i)
    if (!machine.main.messages.records[i].text)
      abort();
  return 0;
}
