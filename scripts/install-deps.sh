#!/usr/bin/env bash
# Installs Debian packages when missing: those named, or else the ones the
# build, the tests and the demo need.
set -euo pipefail
packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(g++ clang clang-tidy cmake ninja-build libgtest-dev libncurses-dev libfuse3-dev tmux)
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for pkg in "${packages[@]}"; do
  have "$pkg" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need[@]}"
fi
