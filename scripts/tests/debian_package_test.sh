#!/usr/bin/env bash
# Builds the Debian package from a build tree into a scratch directory (cpack -G DEB),
# checks what it holds and declares and runs two of its executables from an
# extracted copy, without installing anything into the system. Then the same checks
# are given copies of the package with one fault planted in each (an executable
# gone, an instruction file gone, the SDL dependency gone, another version) and
# must refuse every one of them, each for its own reason.
#
# Usage: debian_package_test.sh CPACK BUILD_DIR VERSION HELP_SOURCE_DIR
set -euo pipefail

cpack=$1
build=$2
version=$3
help_source=$4

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

executables=(sorvata2 planika trasset fixora)
# What the executables need at run time: the libraries they are linked with (found by
# dpkg-shlibdeps) and SDL2, which is loaded with dlopen and has to be named by hand.
dependencies=(libsdl2-2.0-0 libncursesw6 libtinfo6 libglpk40 libexpat1 libc6 libstdc++6)

# The package names in a Depends field, one a line (versions and alternatives apart).
depends_names() {
  tr ',|' '\n\n' <<<"$1" | sed -e 's/(.*)//' -e 's/:.*//' -e 's/[[:space:]]//g' | grep -v '^$'
}

# Checks the package $1; on a fault prints what is wrong on stderr and fails.
check_package() {
  local deb=$1 listing field exe f dep out status
  listing="$(dpkg-deb -c "$deb")"
  for exe in "${executables[@]}"; do
    grep -Eq "^-rwxr-xr-x .* \./usr/bin/$exe\$" <<<"$listing" ||
      { echo "$deb: no executable usr/bin/$exe" >&2; return 1; }
  done
  for f in "$help_source"/*.hlp; do
    grep -Eq "^-rw-r--r-- .* \./usr/share/sorvata2/help/$(basename "$f")\$" <<<"$listing" ||
      { echo "$deb: no instruction file usr/share/sorvata2/help/$(basename "$f")" >&2; return 1; }
  done
  for f in man/man1/sorvata2.1.gz man/man1/fixora.1.gz man/ru/man1/trasset.1.gz man/ru/man1/planika.1.gz \
           bash-completion/completions/sorvata2 bash-completion/completions/trasset; do
    grep -Eq "^-rw-r--r-- .* \./usr/share/$f\$" <<<"$listing" ||
      { echo "$deb: no usr/share/$f" >&2; return 1; }
  done
  # Everything is laid out in /usr/bin and /usr/share (nothing in /usr/local, /opt
  # or the build tree).
  if grep -Ev ' \./(usr/((bin|share)(/.*)?)?)?$' <<<"$listing" >&2; then
    echo "$deb: files outside /usr/bin and /usr/share (above)" >&2
    return 1
  fi

  for field in "Package sorvata2" "Version $version" "Architecture $(dpkg --print-architecture)"; do
    local name=${field%% *} want=${field#* }
    [ "$(dpkg-deb -f "$deb" "$name")" = "$want" ] ||
      { echo "$deb: $name is \"$(dpkg-deb -f "$deb" "$name")\", not \"$want\"" >&2; return 1; }
  done
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || { echo "$deb: no Maintainer" >&2; return 1; }
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || { echo "$deb: no Description" >&2; return 1; }
  local depends
  depends="$(dpkg-deb -f "$deb" Depends)"
  for dep in "${dependencies[@]}"; do
    depends_names "$depends" | grep -Fxq "$dep" ||
      { echo "$deb: Depends \"$depends\" does not name $dep" >&2; return 1; }
  done

  # The extracted executables run, from wherever the package is unpacked.
  local root
  root="$(mktemp -d "$scratch/root.XXXXXX")"
  dpkg-deb -x "$deb" "$root"
  out="$("$root/usr/bin/sorvata2" --version </dev/null)" && status=0 || status=$?
  [ "$status" = 0 ] && [ "$out" = "sorvata2 $version" ] ||
    { echo "$deb: sorvata2 --version gave status $status and \"$out\"" >&2; return 1; }
  out="$("$root/usr/bin/fixora" --help </dev/null)" && status=0 || status=$?
  [ "$status" = 0 ] && grep -q '^  fixora ИМЯ.EXE ' <<<"$out" ||
    { echo "$deb: fixora --help gave status $status and \"$out\"" >&2; return 1; }
  return 0
}

# The package as the build makes it.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb: ${debs[*]}" >&2; exit 1; }
deb="${debs[0]}"
[ "$(basename "$deb")" = "sorvata2_${version}_$(dpkg --print-architecture).deb" ] ||
  { echo "the package is called $(basename "$deb")" >&2; exit 1; }
check_package "$deb" || { echo "FAIL: the built package" >&2; exit 1; }
echo "the built package: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"

# Planted faults: each copy must be refused, with the message that names its fault.
dpkg-deb -R "$deb" "$scratch/raw"
plant() {
  local what=$1 expect=$2 edit=$3 copy="$scratch/fault"
  rm -rf "$copy"
  cp -a "$scratch/raw" "$copy"
  (cd "$copy" && eval "$edit")
  dpkg-deb --root-owner-group -b "$copy" "$scratch/fault.deb" >/dev/null
  if check_package "$scratch/fault.deb" 2>"$scratch/fault.err"; then
    echo "FAIL: a package with $what passed the checks" >&2
    exit 1
  fi
  grep -q -- "$expect" "$scratch/fault.err" ||
    { echo "FAIL: a package with $what was refused for another reason:" >&2; cat "$scratch/fault.err" >&2; exit 1; }
  echo "refused: a package with $what"
}
plant "no trasset" "no executable usr/bin/trasset" 'rm usr/bin/trasset'
plant "no planika.hlp" "no instruction file usr/share/sorvata2/help/planika.hlp" \
  'rm usr/share/sorvata2/help/planika.hlp'
plant "no SDL dependency" "does not name libsdl2-2.0-0" \
  'sed -i -E "s/^(Depends:.*)libsdl2-2\.0-0(, )?/\1/" DEBIAN/control'
plant "no Russian manual page" "no usr/share/man/ru/man1/trasset.1.gz" 'rm usr/share/man/ru/man1/trasset.1.gz'
plant "another version" "Version is \"9.9.9\"" 'sed -i "s/^Version: .*/Version: 9.9.9/" DEBIAN/control'
plant "a file under /usr/local" "files outside /usr/bin" 'mkdir -p usr/local/bin && mv usr/bin/fixora usr/local/bin/ && cp usr/local/bin/fixora usr/bin/'
echo "PASS"
