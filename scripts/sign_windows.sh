#!/usr/bin/env bash
# Signs the Windows installer in place with an Authenticode SHA-256 signature:
#   ZELTRIX_SIGN_PKCS12=cert.p12 ZELTRIX_SIGN_PASSWORD_FILE=password.txt \
#     bash scripts/sign_windows.sh build-windows/zeltrix-setup.exe
# ZELTRIX_SIGN_TIMESTAMP_URL may name an RFC 3161 time-stamp server. The password is only ever
# read from its file, never put on a command line. The signed program is made beside the
# original and replaces it only once signing succeeded; on any failure the program is left as it
# was and one line says why.
set -euo pipefail

fail() {
    echo "sign_windows.sh: $*" >&2
    exit 1
}

[ $# -eq 1 ] || fail "usage: sign_windows.sh PATH/TO/zeltrix-setup.exe"
program=$1
[ -f "$program" ] || fail "no such program: $program"
[ -r "$program" ] && [ -w "$program" ] || fail "cannot read and replace $program"
certificate=${ZELTRIX_SIGN_PKCS12:-}
password_file=${ZELTRIX_SIGN_PASSWORD_FILE:-}
[ -n "$certificate" ] || fail "ZELTRIX_SIGN_PKCS12 names no certificate file"
[ -n "$password_file" ] || fail "ZELTRIX_SIGN_PASSWORD_FILE names no password file"
[ -f "$certificate" ] || fail "no such certificate file: $certificate"
[ -r "$certificate" ] || fail "cannot read the certificate file: $certificate"
[ -f "$password_file" ] || fail "no such password file: $password_file"
[ -r "$password_file" ] || fail "cannot read the password file: $password_file"
command -v osslsigncode >/dev/null || fail "osslsigncode is not installed (scripts/install_deps.sh --all)"

# The password opens the certificate file (older files use the legacy ciphers).
if ! openssl pkcs12 -in "$certificate" -passin "file:$password_file" -noout 2>/dev/null &&
    ! openssl pkcs12 -legacy -in "$certificate" -passin "file:$password_file" -noout 2>/dev/null
then
    fail "wrong password for $certificate, or it is no PKCS#12 file"
fi

folder=$(dirname "$program")
signed=$(mktemp "$folder/.$(basename "$program").signing-XXXXXX")
details=$(mktemp)
trap 'rm -f "$signed" "$details"' EXIT
rm -f "$signed"  # osslsigncode makes the output file itself

arguments=(sign -pkcs12 "$certificate" -readpass "$password_file" -h sha256)
if [ -n "${ZELTRIX_SIGN_TIMESTAMP_URL:-}" ]; then
    arguments+=(-ts "$ZELTRIX_SIGN_TIMESTAMP_URL")
fi
if ! osslsigncode "${arguments[@]}" -in "$program" -out "$signed" >"$details" 2>&1 </dev/null ||
    [ ! -s "$signed" ]; then
    reason=$(grep -v '^\s*$' "$details" | tail -n 1)
    fail "signing failed: ${reason:-osslsigncode gave no reason}"
fi
chmod --reference="$program" "$signed"
mv -f "$signed" "$program"
echo "signed: $program"
