#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check_rooms_test.sh -- scripts/check-rooms passes on the tree as it is and fails, naming the
# fault, on a copy of it with one wall broken. Usage: check_rooms_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# A fresh copy of the rooms check-rooms looks at.
fresh_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  for room in model render app platform tools fuzz tests; do
    [[ -d $source_dir/$room ]] && cp -r "$source_dir/$room" "$scratch/tree/"
  done
}

if ! out=$(bash "$source_dir/scripts/check-rooms" "$source_dir" 2>&1); then
  echo "check_rooms_test: the tree as it is fails:"
  echo "$out"
  failures=1
fi

# Each case: the file that gets one more include, that include, and the words the complaint
# must hold (one case a line, fields split by |). Main already includes gameover, and options
# script, which includes hiscore.
cases='app/gameover.cpp|#include "app/main.h"|round a loop main gameover
app/hiscore.cpp|#include "app/options.h"|round a loop options script hiscore
platform/common/state.h|#include "platform/common/draw/draw.h"|round a loop platform/common platform/common/draw
platform/window/screen/screen.h|#include "platform/window/input/input.h"|never includes platform/window/screen/screen.h
platform/common/system.cpp|#include "platform/window/window_backend.h"|names no back end platform/common/system.cpp
platform/headless.cpp|#include "platform/window/window_backend.h"|names neither platform/headless.cpp
platform/window/window_backend.cpp|#include "platform/testing/testing.h"|interface platform/window/window_backend.cpp
platform/window/screen/scale.cpp|static const bool wide = __builtin_cpu_supports("avx2");|cpu.h platform/window/screen/scale.cpp
model/spawn.cpp|#include "platform/system.h"|only the model model/spawn.cpp round a loop model platform
platform/window/input/pointer.cpp|#include "model/geometry.h"|model/edge.h platform/window/input/pointer.cpp
platform/common/system.cpp|#include "platform/session.h"|round a loop platform/common platform/session.h
platform/common/sound.cpp|#include "render/draw.h"|round a loop platform render'
while IFS='|' read -r file line words; do
  fresh_tree
  echo "$line" >> "$scratch/tree/$file"
  if out=$(bash "$source_dir/scripts/check-rooms" "$scratch/tree" 2>&1); then
    echo "check_rooms_test: $file with $line passed"
    failures=1
    continue
  fi
  for word in $words; do
    if ! grep -qw "$word" <<< "$out"; then
      echo "check_rooms_test: $file with $line failed without \"$word\":"
      echo "$out"
      failures=1
    fi
  done
done <<< "$cases"
[[ $failures -eq 0 ]] && echo "check_rooms_test: check-rooms finds every broken wall"
exit $failures
