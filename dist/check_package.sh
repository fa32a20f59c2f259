#!/usr/bin/env bash
# The Debian package from end to end: builds it with CPack, runs lintian, compares its files
# with what `cmake --install` installs, installs it with apt-get, runs both installed
# programs (a read from the simulator included), validates the installed desktop entry and
# AppStream file, purges it and checks that nothing of it is left.
#   dist/check_package.sh <build folder> <source folder>
# Installing needs root; otherwise the test is skipped (exit status 77).
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package needs root (run the test as root, as CI does)"
    exit 77
fi
for tool in cpack lintian dpkg-deb dpkg-shlibdeps apt-get; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (./build.sh test installs it)"
        exit 77
    fi
done
if dpkg-query -W -f='${Status}' korva77 2>/dev/null | grep -q "installed"; then
    echo "skipped: a korva77 package is installed on this machine already; the test would remove it"
    exit 77
fi

work=$(mktemp -d "$build/package-check.XXXXXX")
sim_pid=""
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
    if dpkg-query -W -f='${Status}' korva77 2>/dev/null | grep -q "installed"; then
        apt-get purge -y -qq korva77 >/dev/null 2>&1 || dpkg --purge korva77 >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

version=$(sed -n 's/^project(korva77 VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb="$work/korva77_${version}_${arch}.deb"

echo "== building the package"
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
[ -f "$deb" ] || fail "cpack made no $deb: $(ls "$work")"

echo "== control"
control=$(dpkg-deb -f "$deb")
echo "$control"
grep -qx "Version: $version" <<<"$control" || fail "the package version is not $version"
grep -qx "Section: hamradio" <<<"$control" || fail "the section is not hamradio"
grep -q "^Depends: .*libqt6serialport6" <<<"$control" || fail "dependencies were not computed"
for page in "$source/dist/korva77.1" "$source/cli/korva77-cli.1"; do
    head -n 1 "$page" | grep -q " $version\" \"User Commands\"$" ||
        fail "$page does not name version $version on its .TH line"
done

echo "== lintian"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

echo "== files against the install layout"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^/$' | sort \
    >"$work/package.list"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/stage" && find . -mindepth 1 | sed 's|^\.||') |
    sed 's|\(/share/man/man1/.*\.1\)$|\1.gz|' >"$work/expected.list"
printf '%s\n' /usr/share/doc /usr/share/doc/korva77 /usr/share/doc/korva77/copyright \
    /usr/share/doc/korva77/changelog.gz /usr/share/lintian /usr/share/lintian/overrides \
    /usr/share/lintian/overrides/korva77 >>"$work/expected.list"
sort -u -o "$work/expected.list" "$work/expected.list"
if ! diff -u "$work/expected.list" "$work/package.list"; then
    fail "the package's files differ from the install layout (- install only, + package only)"
fi
# Every file the install tests expect, under /usr, and what only the package adds.
expected_paths=$(sed -n '/^foreach(path/,/)/p' "$source/shell/check_install.cmake" \
                     "$source/cli/check_install.cmake" | grep -o '^ \+[a-z][^ )]*' | tr -d ' ')
for path in $expected_paths share/man/man1/korva77.1 lib/udev/rules.d/70-korva77.rules; do
    [ "${path##*.}" = 1 ] && path=$path.gz
    grep -qx "/usr/$path" "$work/package.list" || fail "not in the package: /usr/$path"
done

echo "== installing"
apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install failed"; }
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME"
/usr/bin/korva77 --version | grep -q "$version" || fail "/usr/bin/korva77 --version"
/usr/bin/korva77-cli --version | grep -q "$version" || fail "/usr/bin/korva77-cli --version"
lines=$(/usr/bin/korva77-cli ports | wc -l)
[ "$lines" -eq 99 ] || fail "korva77-cli ports printed $lines lines"
/usr/bin/korva77-cli ports --present >/dev/null || fail "korva77-cli ports --present"

echo "== a read from the simulator with the installed program"
"$build/tools/korva-radio-sim" --sample --link "$work/radio" >"$work/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do [ -e "$work/radio" ] && break; sleep 0.1; done
[ -e "$work/radio" ] || fail "the simulator did not start"
/usr/bin/korva77-cli read --port "$work/radio" -o "$work/read.rdat" ||
    fail "korva77-cli read from the simulator"
[ "$(stat -c %s "$work/read.rdat")" -eq 1057 ] || fail "the data file read is not 1057 bytes"
kill "$sim_pid" && wait "$sim_pid" 2>/dev/null || true
sim_pid=""

echo "== installed desktop entry and AppStream file"
desktop-file-validate /usr/share/applications/com.zorvek.korva77.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.zorvek.korva77.metainfo.xml >/dev/null ||
    fail "appstreamcli validate"

echo "== purging"
apt-get purge -y -qq korva77 >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "purge failed"; }
left=0
while read -r path; do
    [ -d "$path" ] && continue  # folders other packages share stay
    if [ -e "$path" ] || [ -L "$path" ]; then echo "left after purge: $path"; left=1; fi
done <"$work/package.list"
[ -d /usr/lib/korva77 ] && { echo "left after purge: /usr/lib/korva77"; left=1; }
[ -d /usr/share/doc/korva77 ] && { echo "left after purge: /usr/share/doc/korva77"; left=1; }
[ "$left" -eq 0 ] || fail "files of the package are left after purge"
echo "the package builds, passes lintian, installs, runs and purges cleanly"
