#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing.
#   scripts/deps.sh [STAMP]
# STAMP (optional) is a file that remembers a complete check: while the
# package list and the system's package database are unchanged the check is
# skipped (scripts/build.sh keeps one in its build folder).
case "${1:-}" in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
set -euo pipefail
stamp="${1:-}"

packages=(
    cmake ninja-build g++ pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev libqt5opengl5-dev libqt5x11extras5-dev libx11-dev
    qttranslations5-l10n
    libspdlog-dev libfmt-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    ffmpeg
    fonts-wqy-microhei unicode-data
    fonts-liberation2
    xvfb xauth libgl1-mesa-dri
    # A test reads the screen over its own X connection.
    libxcb1-dev
    iproute2 util-linux python3
    # Camera workbooks: written with libxlsxwriter, read with minizip and freexl.
    libxlsxwriter-dev libminizip-dev libfreexl-dev
    # Preview tests and try-out: local RTSP test streams (run by /usr/bin/python3).
    python3-gi gir1.2-gst-rtsp-server-1.0 gstreamer1.0-rtsp gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly
)

# What the check depends on: this list and the last change of the package database.
check_key() {
    { printf '%s\n' "${packages[@]}"; stat -c %Y /var/lib/dpkg/status 2>/dev/null || true; } | md5sum
}
if [ -n "$stamp" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(check_key)" ]; then
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    [ -n "$stamp" ] && check_key >"$stamp"
    exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
[ -n "$stamp" ] && check_key >"$stamp"
exit 0
