#!/usr/bin/env bash
# Makes the benchmarks' test clip: 1080p30 H.264 (ffmpeg's testsrc2 pattern,
# moving and detailed, unlike the solid-colour test streams), a key frame
# every 2 s. SIZE (default 1920x1080) makes another size, e.g. 1280x720.
#   bench/makeclip.sh SECONDS FILE [SIZE]
set -euo pipefail
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=s=${3:-1920x1080}:r=30:d=$1" \
    -c:v libx264 -preset veryfast -g 60 -pix_fmt yuv420p "$2"
