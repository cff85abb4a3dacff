# Sourced by the end-to-end roads. A road that cannot run on this machine (no X server, a
# tool missing) says why and exits 77, which CTest counts as skipped. With
# TEST_REQUIRE_ROADS set (.ci/run: CI's machine, set up by scripts/setup, runs every road)
# it fails instead.
cannot_run() {  # reason
  if [ -n "${TEST_REQUIRE_ROADS:-}" ]; then
    echo "FAILED: $1 (TEST_REQUIRE_ROADS is set: this machine runs every road)"
    exit 1
  fi
  echo "skipped: $1"
  exit 77
}
