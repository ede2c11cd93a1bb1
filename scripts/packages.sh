#!/usr/bin/env bash
# Installs the Debian 12 packages that configuring, building, running and testing need,
# when any is missing. A name the package sources do not know is reported before
# anything is installed.
set -euo pipefail
packages=(
    # configuring (git names the commit built) and building
    cmake ninja-build g++ pkg-config git
    qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-multimedia-dev libgl-dev
    libsqlitecpp-dev libsqlite3-dev libpugixml-dev libhpdf-dev libjpeg-dev libicu-dev libxlsxwriter-dev
    libpqxx-dev
    # tests and benchmarks
    libgtest-dev libbenchmark-dev sqlite3 poppler-utils qpdf img2pdf
    # the clinic server the sync tests start for themselves, with a certificate of their own
    postgresql-15 openssl
    # reading workbooks back cell by cell
    python3 python3-openpyxl
    # scenarios played in a real window, on an X server the test starts itself; clicks
    # sent into it, and the listener (built with xcb) of the server's own event times
    xvfb xauth xdotool libxcb1-dev
    # running: the window's platform plugins and the interface's fonts; the Noto fonts
    # show names typed in other scripts and emoji
    qt6-qpa-plugins fonts-dejavu-core fonts-open-sans fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

if ! command -v apt-get >/dev/null; then
    echo "packages.sh: these packages are missing and there is no apt-get to install them: ${missing[*]}" >&2
    exit 1
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "packages.sh: these packages are missing; install them as root: ${missing[*]}" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
if ! "${sudo_cmd[@]}" apt-get update -qq; then
    echo "packages.sh: apt-get update failed, so these missing packages cannot be installed: ${missing[*]}" >&2
    exit 1
fi
unknown=()
for p in "${missing[@]}"; do
    candidate=$(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ { print $2 }')
    if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then
        unknown+=("$p")
    fi
done
if ((${#unknown[@]})); then
    for p in "${unknown[@]}"; do
        echo "packages.sh: package $p is missing from the package sources (is this Debian 12 with its main archive?)" >&2
    done
    exit 1
fi
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
