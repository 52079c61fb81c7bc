#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench_figures_test.sh -- scripts/bench-figures writes a bench's output between its section's
# markers and nowhere else, leaves the page as it was when the bench fails, and refuses a page
# without its markers before the bench runs. Usage: bench_figures_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "bench_figures_test: $*"
  failures=1
}

# A tree of its own: the script beside a page with two sections.
mkdir -p "$scratch/scripts" "$scratch/docs"
cp "$source_dir/scripts/bench-figures" "$scratch/scripts/"
page=$scratch/docs/benchmarks.md
cat > "$page" << 'EOF'
# Benchmarks
Prose about the native figures.
<!-- native figures: begin -->
old native figures
<!-- native figures: end -->
Prose about the page.
<!-- page figures: begin -->
old page figures
<!-- page figures: end -->
EOF
figures() { python3 "$scratch/scripts/bench-figures" "$@"; }

shown=$(figures native -- printf '\nFast  1.0 us\nSlow  2.0 us\n\n' 2> /dev/null) ||
  fail "a bench that succeeds failed"
[[ $shown == *"Fast  1.0 us"* ]] || fail "the bench's output was not shown: $shown"
section=$(sed -n '/native figures: begin/,/native figures: end/p' "$page")
[[ $section == *'```'$'\n''Fast  1.0 us'$'\n''Slow  2.0 us'$'\n''```'* ]] ||
  fail "the native section does not hold the output, blank lines trimmed: $section"
[[ $section == *"Measured by \`make bench\` on "*" cores "* ]] ||
  fail "the native section does not say when and where: $section"
[[ $section != *"old native figures"* ]] || fail "the old native figures stayed"
grep -q "old page figures" "$page" || fail "the page's section was touched"
grep -q "Prose about the native figures." "$page" && grep -q "Prose about the page." "$page" ||
  fail "the prose around the markers was touched"

before=$(cat "$page")
figures page -- bash -c 'echo half a table; exit 3' > /dev/null 2>&1
status=$?
((status == 3)) || fail "a failed bench ended with status $status, not its own 3"
[[ $(cat "$page") == "$before" ]] || fail "a failed bench changed the page"

if figures windows -- touch "$scratch/ran" > /dev/null 2>&1; then
  fail "a section without markers was accepted"
fi
[[ ! -e $scratch/ran ]] || fail "the bench ran although its section has no markers"
[[ $(cat "$page") == "$before" ]] || fail "a section without markers changed the page"

exit $failures
