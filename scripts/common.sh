# Shared by the scripts (test, sample, pack, screenshots, bench): installing what is missing,
# building, and a display and Wine prefix of their own. Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

log() { printf '==> %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian 12 packages; only what is missing is installed.
install_missing() {
  local want=(cmake make g++ python3 googletest libgtest-dev libbenchmark-dev
              g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
              wine wine64 wine32:i386 fonts-wine xvfb x11-utils clang libclang-rt-14-dev
              imagemagick genisoimage fonts-wqy-microhei "$@")
  local missing=() pkg
  for pkg in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# cross_build DIR TRIPLET [CMAKE OPTIONS...]
cross_build() {
  local dir=$1 triplet=$2
  shift 2
  cmake -S "$ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
        -DMINGW_TRIPLET="$triplet" -DWARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

native_build() {
  cmake -S "$ROOT" -B "$BUILD/native" -DWARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$BUILD/native" -j "$JOBS"
}

# Only collection-check of the native build: what scripts/sample and
# scripts/pack need, in build/native/bin/collection-check.
native_checker_build() {
  cmake -S "$ROOT" -B "$BUILD/native" -DWARNINGS_AS_ERRORS=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$BUILD/native" -j "$JOBS" --target collection-check >/dev/null
}

XVFB_PID=
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
}

# new_wine_prefix DIR: a fresh 32-bit prefix without the .NET and HTML installers,
# with unmanaged windows (closing a window otherwise waits about 2 s), and with
# the fonts of fonts-wine in its Fonts folder: Debian's Wine does not load them
# from where the package puts them, and without Marlett and Tahoma the caption
# buttons show letters and captions take a substitute face. WenQuanYi Micro Hei
# joins them for Chinese and Japanese (see link_cjk_font).
new_wine_prefix() {
  export WINEPREFIX=$1 WINEARCH=win32 WINEDEBUG=-all
  export TMPDIR=$(dirname "$1")/tmp
  rm -rf "$WINEPREFIX" "$TMPDIR"
  mkdir -p "$TMPDIR" "$WINEPREFIX"
  wineserver -p
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"
}

# link_cjk_font: in the current prefix, MS Sans Serif (the face of the
# launcher's dialogs and list) takes the Chinese and Japanese characters it
# lacks from WenQuanYi Micro Hei, as Windows takes them from its fallback
# fonts; without the link Wine draws boxes. Wine then draws the face's Latin
# text differently too (narrower, smoothed), so only the screenshots' prefix
# gets it, never the one of the pixel tests.
link_cjk_font() {
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
       /v 'MS Sans Serif' /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
}

stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
  return 0
}
