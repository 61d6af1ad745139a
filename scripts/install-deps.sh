#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git zip
  # Qt 5.15
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev qttools5-dev qttools5-dev-tools
  qttranslations5-l10n qtbase5-private-dev
  # libraries
  libboost-dev libjpeg-dev libtiff-dev zlib1g-dev libminizip-dev libmd-dev libxcb1-dev libfontconfig-dev
  # sharing: the sign-in browser and the user's keyring
  qtwebengine5-dev qtkeychain-qt5-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri mesa-utils libgl-dev
  # OpenCV beside our resamplers and outlines in the benchmarks (bench/README.md)
  libopencv-imgproc-dev
  # the font the signature goldens are drawn with
  fonts-dejavu-core
  # the signature's font tests: a math font that cannot draw letters, and
  # fonts that take over "Arial" through fontconfig (no test may follow them)
  fonts-lyx fonts-urw-base35
  # the Japanese interface's glyphs (the window's texts, never the goldens)
  fonts-ipafont-gothic
  # references that tests compare against (never linked into the product)
  liblcms2-dev liblcms2-utils icc-profiles-free colord-data
  imagemagick libimage-exiftool-perl python3-numpy python3-opencv unzip libjpeg-turbo-progs pngcheck
  libtiff-tools python3-tifffile python3-scipy python3-psd-tools python3-pil
  # gdk-pixbuf's BMP reader (its thumbnailer writes what it read as a PNG)
  libgdk-pixbuf2.0-bin
  # GIMP's legacy layer modes beside our blend modes (gimp-console, batch mode)
  gimp
  # camera RAW references: sensor data and developed pictures (never linked into the product)
  dcraw libraw-bin libraw-dev
  # the share tests' independent OAuth signer and test certificate authority
  python3-oauthlib openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another installation may hold the package lock: wait for it (up to
# LOCK_WAIT seconds, default ten minutes) instead of failing at once.
wait=${LOCK_WAIT:-600}
[[ "$wait" =~ ^[0-9]+$ ]] || { echo "install-deps: LOCK_WAIT must be a number of seconds" >&2; exit 2; }
if command -v fuser >/dev/null &&
   fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock >/dev/null 2>&1; then
  echo "install-deps: another package installation holds the lock; waiting for it (up to ${wait} s)"
fi
lock=(-o "DPkg::Lock::Timeout=$wait")
$SUDO apt-get "${lock[@]}" update -q
$SUDO apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
