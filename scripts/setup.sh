#!/usr/bin/env bash
# Installs every build and test dependency on a Debian 12 machine. Run as root; safe to run again.
# V8 comes from Debian's libnode108/libnode-dev. Where the machine's own Node.js blocks installing
# them, the two packages are downloaded and unpacked into build/deps/libnode (ignored by git).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEPS="${DEPS_DIR:-$ROOT/build/deps}"
export DEBIAN_FRONTEND=noninteractive

PKGS=(
  build-essential cmake ninja-build pkg-config git
  zlib1g-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  libcpp-httplib-dev libwebsocketpp-dev libboost-dev libasio-dev
  clang libclang-rt-14-dev
  libicu72 libuv1 libuv1-dev libc-ares2 libnghttp2-14 libbrotli1
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's own pair only: a system Node.js's include/node (another V8) next to no libnode108 is not it.
have_system_v8() {
  grep -q '^#define V8_MAJOR_VERSION 10$' /usr/include/node/v8-version.h 2>/dev/null &&
    grep -q '^#define V8_MINOR_VERSION 2$' /usr/include/node/v8-version.h &&
    ls /usr/lib/*/libnode.so.108 >/dev/null 2>&1
}
if ! have_system_v8; then
  if ! apt-get install -y -qq --no-install-recommends libnode-dev >/dev/null 2>&1; then
    if [ ! -f "$DEPS/libnode/usr/include/node/v8.h" ]; then
      mkdir -p "$DEPS/download" "$DEPS/libnode"
      ( cd "$DEPS/download" && rm -f ./*.deb && apt-get download libnode108 libnode-dev )
      for deb in "$DEPS"/download/*.deb; do dpkg -x "$deb" "$DEPS/libnode"; done
      # libnode-dev's unversioned symlink points at the runtime in the same tree.
    fi
  fi
fi
echo "setup: dependencies ready"
