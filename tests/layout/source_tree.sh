#!/usr/bin/env bash
# The source tree's work files against its last commit, and the check that a test run wrote
# none of them (tests write below build/<preset>/ only).
#   source_tree.sh SOURCE_DIR state           prints the state: each changed or new file with
#                                             its status and the hash of its content
#   source_tree.sh SOURCE_DIR check [FILE]    fails when the state differs from FILE's, the
#                                             state ./test took before the run, or without
#                                             FILE from a clean tree
# Exits 77 (skipped) outside a git work tree.
set -uo pipefail
src=${1:?source folder}
mode=${2:?state or check}

state() {
  local entry path hash
  git --no-optional-locks -C "$src" status --porcelain=v1 -z --untracked-files=all --no-renames | while IFS= read -r -d '' entry; do
    path=${entry:3}
    hash=-
    [ -f "$src/$path" ] && hash=$(git -C "$src" hash-object -- "$path")
    printf '%s %s\n' "${entry:0:2}" "$path $hash"
  done
}

if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "skipped: $src is not a git work tree"
  exit 77
fi
case $mode in
  state) state ;;
  check)
    before=${3:-}
    if [ -n "$before" ] && [ -f "$before" ]; then
      what="the state ./test took before the run"
    else
      before=/dev/null
      what="the last commit (no state from ./test)"
    fi
    now=$(state)
    if changed=$(diff <(cat "$before") <(printf '%s' "${now:+$now$'\n'}")); then
      echo "ok: the source tree is as it was before the run"
      exit 0
    fi
    echo "FAILED: the source tree differs from $what; a test wrote into it:"
    printf '%s\n' "$changed" | sed -n 's/^> /  now:    /p; s/^< /  before: /p'
    exit 1
    ;;
  *) echo "source_tree.sh: unknown mode $mode" >&2; exit 2 ;;
esac
