#!/usr/bin/env bash
# package_test.sh PACKAGE VERSION BUILT_BINARY
# The Debian package as a player gets it: its control fields, its files where Debian keeps them,
# and its program run from the unpacked tree: --version, and commissioning on the example report
# the package ships. PACKAGE must be newer than BUILT_BINARY, so the package tested is this build.
set -euo pipefail
deb=$1
version=$2
built=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got [$2], expected [$3]"
}

[ -f "$deb" ] || fail "no package $deb; scripts/package makes it"
[ "$deb" -nt "$built" ] || fail "$deb is older than the build; scripts/package makes it anew"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

expect "Package" "$(dpkg-deb -f "$deb" Package)" quorvane
expect "Version" "$(dpkg-deb -f "$deb" Version)" "$version"
expect "Section" "$(dpkg-deb -f "$deb" Section)" utils
expect "Priority" "$(dpkg-deb -f "$deb" Priority)" optional
# Worked out by dpkg-shlibdeps from the binary.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libtinfo6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done

# Every file, and nothing else.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expect "files" "$files" "$(sort <<'LIST'
./usr/bin/quorvane
./usr/share/bash-completion/completions/quorvane
./usr/share/doc/quorvane/README.md.gz
./usr/share/doc/quorvane/changelog.gz
./usr/share/doc/quorvane/copyright
./usr/share/doc/quorvane/examples/Planets
./usr/share/man/man1/quorvane.1.gz
LIST
)"

dpkg-deb -x "$deb" "$root/unpacked"
usr=$root/unpacked/usr
quorvane=$usr/bin/quorvane
[[ $(file -b "$quorvane") == *", stripped"* ]] || fail "not stripped: $(file -b "$quorvane")"
for page in "$usr/share/man/man1/quorvane.1.gz" "$usr/share/doc/quorvane/changelog.gz"; do
  gzip -t "$page" || fail "$page is not gzip"
done

expect "--version" "$("$quorvane" --version)" "quorvane $version"

# Commissioning the docked fleets of the example report: 22 lines of 25 bytes.
game=$root/game
mkdir "$game"
status=0
(cd "$game" && "$quorvane" commission --report "$usr/share/doc/quorvane/examples/Planets" \
  >"$root/out" 2>"$root/err") || status=$?
expect "commission status" "$status" 0
expect "commission output" "$(cat "$root/out")" "commish: 22 lines written"
expect "commission errors" "$(cat "$root/err")" ""
expect "commish size" "$(stat -c %s "$game/commish")" 550
expect "files written" "$(ls -A "$game")" commish

# And its refusal, with nothing written.
status=0
(cd "$game" && "$quorvane" commission --report turn12.rpt --out fleet >"$root/out" 2>"$root/err") ||
  status=$?
expect "refusal status" "$status" 1
expect "refusal output" "$(cat "$root/out")" ""
expect "refusal" "$(cat "$root/err")" 'quorvane: cannot read "turn12.rpt": No such file or directory'
expect "files after the refusal" "$(ls -A "$game")" commish

echo "package $deb: fine"
