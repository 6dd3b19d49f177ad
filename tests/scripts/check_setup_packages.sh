#!/usr/bin/env bash
# check_setup_packages.sh SETUP_SH: on a machine that has none of the packages, run.sh's
# set-up asks apt-get for no package that only tests use, and test.sh's asks for those too.
# dpkg-query, apt-get, sudo and cmake are stand-ins that note what they were asked, so
# nothing is installed or built.
set -euo pipefail
setup="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1" = install ] && shift && printf '%s\n' "$@" | grep -v '^-' >>"$APT_LOG"
exit 0
STUB
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$work/bin/"*

# Packages that only tests, benchmarks and the fuzz tree use.
test_only=(clang libclang-rt-14-dev gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 wine64 appstream
    desktop-file-utils openbox wmctrl imagemagick x11-utils libbenchmark-dev shared-mime-info
    xdg-utils bash-completion)
# What running and building layerdesk cannot do without.
needed=(cmake g++ qtbase5-dev qttools5-dev-tools libzstd-dev liblzma-dev fonts-dejavu-core
    xvfb xdotool)

asked() { # asked WITH_TESTS: the packages the set-up asks apt-get for
    APT_LOG="$work/apt-$1.log" PATH="$work/bin:$PATH" setup_with_tests="$1" \
        bash -c 'source "$0"' "$setup" >/dev/null
    cat "$work/apt-$1.log"
}
run_list="$(asked 0)"
test_list="$(asked 1)"

failures=0
for pkg in "${test_only[@]}"; do
    if grep -qx -- "$pkg" <<<"$run_list"; then
        echo "run.sh installs $pkg, which only tests use"
        failures=$((failures + 1))
    fi
    if ! grep -qx -- "$pkg" <<<"$test_list"; then
        echo "test.sh does not install $pkg"
        failures=$((failures + 1))
    fi
done
for pkg in "${needed[@]}"; do
    if ! grep -qx -- "$pkg" <<<"$run_list"; then
        echo "run.sh does not install $pkg"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "run.sh installs $(wc -l <<<"$run_list") packages, test.sh $(wc -l <<<"$test_list")"
