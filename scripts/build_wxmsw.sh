#!/usr/bin/env bash
# Builds a static, minimal wxMSW (base and core) for x86_64-w64-mingw32 from the source of
# Debian's wxwidgets3.2 package, into a cache folder outside the clone keyed by the package
# version, and prints that folder. Reuses the cache when it is there. The first build takes tens
# of minutes on two cores.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${ZELTRIX_WXMSW_CACHE:-/var/cache/zeltrix-wxmsw}
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# Debian's own source packages: add deb-src beside each deb entry of the Debian archives.
deb822_as_source() {
  grep -qE '^Types:.*\bdeb\b' <<<"$1" || return 0
  grep -qE '^URIs:.*debian' <<<"$1" || return 0
  sed -E 's/^Types:.*/Types: deb-src/; /^#/d' <<<"$1"
  echo
}

ensure_deb_src() {
  if apt-get source --print-uris -qq wxwidgets3.2 2>/dev/null | grep -q "\.dsc"; then
    return
  fi
  local list=/etc/apt/sources.list.d/zeltrix-deb-src.sources
  {
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      # deb822 stanzas of type deb on a Debian archive, repeated as deb-src
      stanza=""
      while IFS= read -r line || [ -n "$line" ]; do
        if [ -z "$line" ]; then
          deb822_as_source "$stanza"; stanza=""
        else
          stanza+="$line"$'\n'
        fi
      done <"$file"
      deb822_as_source "$stanza"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb [^#]*debian' /etc/apt/sources.list | while read -r _ rest; do
        uri=${rest%% *}; after=${rest#* }; suite=${after%% *}; components=${after#* }
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$components"
      done
    fi
  } | "${sudo[@]}" tee "$list" >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
}

ensure_deb_src
version=$(apt-cache showsrc wxwidgets3.2 | awk '/^Version:/ {print $2}' | sort -V | tail -n 1)
[ -n "$version" ] || { echo "no source of wxwidgets3.2 found" >&2; exit 1; }
# Keyed by the package version and by this recipe, so a changed recipe builds afresh.
recipe=$(cat "$0" "$top/cmake/mingw-w64.cmake" | sha256sum | cut -c1-12)
prefix="$cache_root/${version//[:+~]/_}-$recipe"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq --only-source "wxwidgets3.2=$version" >&2)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)

# Size-optimised, every function and datum in a section of its own so the program's link can drop
# what it never reaches. The build's temporary folders are mapped to fixed names, so the library's
# __FILE__ strings (kept by its assertions) are the same on every machine and in every folder.
flags="-Os -DNDEBUG -ffunction-sections -fdata-sections"
flags+=" -ffile-prefix-map=$source_dir=wxwidgets3.2 -ffile-prefix-map=$work/build=wxwidgets3.2-build"

# Only what the wizard uses: base and core (adv and qa come along, small), XPM pictures; no
# bundled third-party libraries. Accessibility (MSAA) is on so screen readers get the names the
# wizard gives its controls. Off, because every frame would otherwise carry them unused: C++
# stream support (it brings all of the C++ library's locale facets along), printing and MDI.
cmake -S "$source_dir" -B "$work/build" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
  -DwxUSE_ACCESSIBILITY=ON -DwxUSE_PRINTING_ARCHITECTURE=OFF \
  -DwxUSE_MDI=OFF -DwxUSE_MDI_ARCHITECTURE=OFF \
  -DwxBUILD_SHARED=OFF -DwxBUILD_MONOLITHIC=OFF -DwxBUILD_SAMPLES=OFF -DwxBUILD_TESTS=OFF \
  -DwxBUILD_DEMOS=OFF -DwxBUILD_BENCHMARKS=OFF -DwxBUILD_PRECOMP=OFF \
  -DwxUSE_LIBPNG=OFF -DwxUSE_LIBJPEG=OFF -DwxUSE_LIBTIFF=OFF -DwxUSE_ZLIB=OFF \
  -DwxUSE_EXPAT=OFF -DwxUSE_XML=OFF -DwxUSE_XRC=OFF -DwxUSE_REGEX=OFF -DwxUSE_NANOSVG=OFF \
  -DwxUSE_LIBLZMA=OFF -DwxUSE_WEBVIEW=OFF -DwxUSE_STC=OFF -DwxUSE_MEDIACTRL=OFF \
  -DwxUSE_OPENGL=OFF -DwxUSE_GLCANVAS=OFF -DwxUSE_RICHTEXT=OFF -DwxUSE_PROPGRID=OFF \
  -DwxUSE_RIBBON=OFF -DwxUSE_AUI=OFF -DwxUSE_HTML=OFF -DwxUSE_SOCKETS=OFF -DwxUSE_PROTOCOL=OFF \
  -DwxUSE_URL=OFF -DwxUSE_FS_INET=OFF -DwxUSE_SECRETSTORE=OFF -DwxUSE_WEBREQUEST=OFF \
  -DwxUSE_ARTPROVIDER_TANGO=OFF -DwxUSE_SVG=OFF -DwxUSE_WXHTML_HELP=OFF >&2
# The CMake build ties C++ streams to std::string support, which the wizard needs; its generated
# setup.h is where the two part.
setup=$(find "$work/build/lib" -path '*/mswu/wx/setup.h')
sed -i 's/^#define wxUSE_STD_IOSTREAM .*/#define wxUSE_STD_IOSTREAM 0/' "$setup"
grep -q '^#define wxUSE_STD_IOSTREAM 0$' "$setup" || { echo "setup.h not as expected" >&2; exit 1; }
cmake --build "$work/build" -j"$(nproc)" >&2
"${sudo[@]}" cmake --install "$work/build" >&2
"${sudo[@]}" touch "$prefix/.complete"
echo "$prefix"
