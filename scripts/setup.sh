#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root), only what is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libegl-dev libegl1-mesa-dev libgl1-mesa-dri libgles-dev
  libglm-dev libimgui-dev libfreetype-dev libstb-dev liberfa-dev nlohmann-json3-dev fonts-noto-cjk
  libfontconfig-dev librsvg2-bin ffmpeg lintian
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdg-utils desktop-file-utils appstream
  clang libclang-rt-14-dev llvm-14)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
