#!/usr/bin/env bash
# Installs with apt-get whatever the build, the tests, the benchmarks' peers and the program need and
# is missing, on a minimal Debian 12 as on a desktop: recommended packages are not installed, so the
# toolkit's run-time pieces are named here (the SVG image loader of the theme's icons, the mime
# database, the desktop's default fonts). Does nothing when everything is present. Works as root or
# through sudo. `scripts/fresh-check.sh` proves the list on a pristine root.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config ccache clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libgtk-3-dev xvfb xauth imagemagick openbox
  libnetcdf-dev libmatio-dev zlib1g-dev libeigen3-dev libsodium-dev libtbb-dev
  locales
  python3-sklearn r-cran-pls
  netcdf-bin
  fonts-liberation2
  unixodbc-dev libsqliteodbc sqlite3 python3-xlwt python3-xlrd libwps-tools
  xclip locales-all poppler-utils acl
  adwaita-icon-theme librsvg2-common shared-mime-info fonts-dejavu-core
)

# The locale the decimal-comma tests switch to.
test_locale=de_DE.UTF-8

has_test_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ] && has_test_locale; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Need root or sudo to install: ${missing[*]} ${test_locale}" >&2
  exit 1
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! has_test_locale; then
  echo "Generating locale: ${test_locale}"
  if grep -q "^# *${test_locale} UTF-8" /etc/locale.gen 2>/dev/null; then
    "${sudo[@]}" sed -i "s/^# *${test_locale} UTF-8/${test_locale} UTF-8/" /etc/locale.gen
  elif ! grep -q "^${test_locale} UTF-8" /etc/locale.gen 2>/dev/null; then
    echo "${test_locale} UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen >/dev/null
fi
