#!/usr/bin/env bash
# Installs every Debian package the build and the tests need; with --tools also those of the
# content tools that remake committed files (tools/sounds/make-sounds), which the game and CI do
# not need. Idempotent and quiet when everything is already there.
#   scripts/install-deps.sh [--tools]
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgl-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libfmt-dev libspdlog-dev libstb-dev libtweeny-dev libimgui-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core sox
  clang libclang-rt-14-dev # the fuzz targets (libFuzzer comes with clang's runtime libraries)
)
TOOL_PACKAGES=(
  fluidsynth fluid-soundfont-gm # tools/sounds: the music and effects rendered from MIDI
)
case "${1:-}" in
  --tools) PACKAGES+=("${TOOL_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: scripts/install-deps.sh [--tools]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
