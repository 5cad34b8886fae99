#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 and is quiet when
# everything is already there: Debian packages first, then the page's npm
# packages from the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev nlohmann-json3-dev libicu-dev libgtest-dev googletest
  clang-format webkit2gtk-driver xvfb xauth openbox dbus dbus-x11 wmctrl xdotool x11-utils x11-xkb-utils procps
  poppler-utils ripgrep fonts-noto-cjk fonts-noto-color-emoji
  ibus ibus-anthy ibus-gtk3 python3-gi
)
if ! command -v node >/dev/null 2>&1; then packages+=(nodejs npm); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "Node.js 20 or newer is needed (found $(node --version))" >&2
  exit 1
fi

# npm ci only when the lock file's contents changed since the last install
# (by contents, not time: a checkout or a merge touches the file's time).
lock_hash=$(sha256sum package-lock.json | cut -d' ' -f1)
if [ "$(cat node_modules/.verdel-lock-hash 2>/dev/null)" != "$lock_hash" ]; then
  echo "Installing npm packages from package-lock.json"
  npm ci --no-audit --no-fund
  echo "$lock_hash" > node_modules/.verdel-lock-hash
fi
