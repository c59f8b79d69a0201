#!/usr/bin/env bash
# Installs, with apt-get, every Debian/Ubuntu package that building, playing and testing Lane Dash
# needs and that is not there yet. Runs as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libopenal-dev
    libfreetype-dev libharfbuzz-dev libfribidi-dev libstb-dev
    libpng-dev libjpeg-dev clang libclang-rt-14-dev clang-format
    libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev libcpp-httplib-dev libcli11-dev libboost-dev
    libsqlite3-dev libpq-dev postgresql
    xvfb xauth wrk
    emscripten chromium brotli dpkg-dev curl
    default-jdk-headless
)
# The browser test's driver comes from the npm registry; a Node.js from elsewhere brings its own npm.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
