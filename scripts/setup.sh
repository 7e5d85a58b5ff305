#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the sample run need, then configures
# build/ and builds the tessaro executable alone (what converting needs; scripts/test.sh builds
# the tests and benchmarks). Safe to run again: apt-get runs only when something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libzip-dev libpugixml-dev libcairo2-dev libfreetype-dev libqpdf-dev
  libpng-dev libjpeg-dev libgif-dev libtiff-dev libwebp-dev librsvg2-dev
  libicu-dev libssl-dev libfmt-dev libdeflate-dev
  # ICU's packaging tools, which cut its data table down to what the program reads
  # (cmake/icu_data.cmake)
  icu-devtools
  libgtest-dev libgmock-dev libpoppler-cpp-dev libbenchmark-dev
  # The static archives of QPDF's cryptography (GnuTLS and what it needs), linked into the
  # program with the other libraries' archives (cmake/static_archives.cmake)
  libgnutls28-dev nettle-dev libgmp-dev libtasn1-6-dev libidn2-dev libunistring-dev
  # clang and its libFuzzer runtime, for the fuzz targets (scripts/fuzz.sh)
  clang libclang-rt-14-dev time
  fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei qpdf poppler-utils
  # scripts/hostile-large.py makes the larger hostile inputs for scripts/test.sh
  python3
  # DejaVu Math TeX Gyre, the math font equations take their operators, braces and
  # mathematical alphabets (script, fraktur, double-struck) from.
  fonts-dejavu-extra
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "${TESSARO_SKIP_BUILD:-}" != 1 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TESSARO_CMAKE_ARGS:-}
  cmake --build build --target tessaro
fi
