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
  zlib1g-dev libssl-dev libcurl4-openssl-dev nlohmann-json3-dev rapidjson-dev libzip-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  libcpp-httplib-dev libwebsocketpp-dev libboost-dev libasio-dev
  clang libclang-rt-14-dev
  libicu72 libuv1 libuv1-dev libc-ares2 libnghttp2-14 libbrotli1
  libsdl2-dev libpng-dev xvfb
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
# V8's own include folder and its inspector protocol, from Debian's nodejs source package of the
# version libnode108 was built from: libnode-dev ships neither v8-fast-api-calls.h nor v8-inspector.h
# nor the protocol description a debugger endpoint serves at /json/protocol. apt runs with a deb-src
# entry and state of its own under build/deps/apt (the machine's sources stay as they are); only the
# headers, the protocol and its converter are kept, in build/deps/v8src.
V8SRC="$DEPS/v8src"
if [ ! -f "$V8SRC/include/v8-fast-api-calls.h" ] || [ ! -f "$V8SRC/js_protocol.json" ]; then
  node_version=""
  if ls "$DEPS"/download/libnode108_*.deb >/dev/null 2>&1; then
    node_version=$(dpkg-deb -f "$(ls "$DEPS"/download/libnode108_*.deb | head -n 1)" Version)
  else
    node_version=$(dpkg-query -W -f='${Version}' libnode108 2>/dev/null || true)
  fi
  if [ -n "$node_version" ]; then
    APT_DIR="$DEPS/apt"
    mkdir -p "$APT_DIR/sources" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
    cat >"$APT_DIR/sources/debian-src.sources" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt_own=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$APT_DIR/sources"
             -o "Dir::State::Lists=$APT_DIR/lists" -o "Dir::Cache=$APT_DIR/cache" -o "APT::Sandbox::User=root")
    work="$V8SRC.work"
    rm -rf "$work" && mkdir -p "$work"
    apt-get "${apt_own[@]}" update -qq
    # apt checks every file against the signed source index while downloading.
    ( cd "$work" && apt-get "${apt_own[@]}" source --download-only -qq "nodejs=$node_version" )
    tar -xJf "$(ls "$work"/nodejs_*.orig.tar.xz | head -n 1)" -C "$work" --wildcards \
      'node-v*/deps/v8/include' 'node-v*/deps/v8/third_party/inspector_protocol/*.py'
    src=$(ls -d "$work"/node-v*/deps/v8)
    rm -rf "$V8SRC" && mkdir -p "$V8SRC"
    mv "$src/include" "$V8SRC/include"
    python3 "$src/third_party/inspector_protocol/convert_protocol_to_json.py" \
      "$V8SRC/include/js_protocol.pdl" "$V8SRC/js_protocol.json"
    echo "$node_version" >"$V8SRC/VERSION"
    rm -rf "$work"
  fi
fi
echo "setup: dependencies ready"
