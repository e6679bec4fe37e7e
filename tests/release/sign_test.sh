#!/usr/bin/env bash
# Signing the release program with scripts/sign_windows.sh and a throw-away self-signed
# certificate: the signature verifies, any changed byte breaks it, and every failure leaves the
# unsigned program as it was, with one line that says why.
# Usage: sign_test.sh PATH/TO/zeltrix-setup.exe [INSTALL_CHECK...]
# INSTALL_CHECK, when given, is a command that is run with the signed program appended and must
# install it under Wine with byte-identical files.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=tests/release/checks.sh
source "$here/checks.sh"
original=$1
shift
install_check=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys=$work/keys
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=ZELTRIX test signer" \
    -addext "extendedKeyUsage=codeSigning" \
    -keyout "$keys/key.pem" -out "$keys/certificate.pem" 2>/dev/null
printf 'test password\n' >"$keys/password"
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/certificate.pem" \
    -passout "file:$keys/password" -out "$keys/signer.p12"
printf 'not the password\n' >"$keys/wrong-password"

fresh_copy() {
    mkdir -p "$work/$1"
    cp "$original" "$work/$1/zeltrix-setup.exe"
    echo "$work/$1/zeltrix-setup.exe"
}

sign() {  # sign PROGRAM PKCS12 PASSWORD_FILE [TIMESTAMP_URL]; output in $work/said
    ZELTRIX_SIGN_PKCS12=$2 ZELTRIX_SIGN_PASSWORD_FILE=$3 ZELTRIX_SIGN_TIMESTAMP_URL=${4:-} \
        bash "$top/scripts/sign_windows.sh" "$1" >"$work/said" 2>&1
}

verifies() {
    osslsigncode verify -CAfile "$keys/certificate.pem" -in "$1" >"$work/verify" 2>&1
}

# ---- A good signature.
signed=$(fresh_copy signed)
expect "signing succeeds" sign "$signed" "$keys/signer.p12" "$keys/password"
expect "the signature verifies" verifies "$signed"
sha256_signature() { grep -q "Message digest algorithm *: SHA256" "$work/verify"; }
expect "the signature is SHA-256 Authenticode" sha256_signature
changed() { ! cmp -s "$original" "$signed"; }
expect "the program was replaced in place" changed
no_leftovers() { [ "$(find "$(dirname "$1")" -mindepth 1 | wc -l)" -eq 1 ]; }
expect "nothing else left beside it" no_leftovers "$signed"

# A rebuilder checks a release: the published signature attached to their own build of the same
# commit gives the published signed program, byte for byte.
signature_reattaches() {
    rm -f "$work/signature.der" "$work/rebuilt-signed.exe"
    osslsigncode extract-signature -in "$signed" -out "$work/signature.der" >/dev/null 2>&1 &&
        osslsigncode attach-signature -sigin "$work/signature.der" -CAfile "$keys/certificate.pem" \
            -in "$original" -out "$work/rebuilt-signed.exe" >/dev/null 2>&1 &&
        cmp "$signed" "$work/rebuilt-signed.exe"
}
expect "the signature attached to the unsigned build gives the signed program" signature_reattaches

# ---- A changed payload byte breaks the signature. The carried application image starts with
# "MZ" and its own text; flip one byte in the middle of it.
tampered=$work/tampered.exe
cp "$signed" "$tampered"
python3 - "$tampered" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = len(data) // 2  # the payload is most of the file; its middle is the program's middle
data[at] ^= 0x01
open(path, "wb").write(data)
PY
fails_to_verify() { ! verifies "$1"; }
expect "one flipped payload byte fails verification" fails_to_verify "$tampered"

# ---- Failures: one line, the unsigned program untouched, nothing left beside it.
fails_cleanly() {  # fails_cleanly WHAT_THE_LINE_SAYS PKCS12 PASSWORD_FILE [TIMESTAMP_URL]
    local program
    program=$(fresh_copy "failure-$RANDOM")
    if sign "$program" "$2" "$3" "${4:-}"; then
        echo "  signing succeeded"
        return 1
    fi
    failed_cleanly "$1" "$program"
}
failed_cleanly() {  # failed_cleanly WHAT_THE_LINE_SAYS PROGRAM, after a signing that failed
    local lines
    lines=$(wc -l <"$work/said")
    [ "$lines" -eq 1 ] || { echo "  said $lines lines:"; cat "$work/said"; return 1; }
    grep -qi -- "$1" "$work/said" || { echo "  said: $(cat "$work/said")"; return 1; }
    cmp -s "$original" "$2" || { echo "  the program changed"; return 1; }
    no_leftovers "$2" || { echo "  something was left beside the program"; return 1; }
}
mkdir "$keys/a-folder"
while IFS='|' read -r name says certificate password url; do
    expect "$name" fails_cleanly "$says" "$certificate" "$password" "$url"
done <<TABLE
missing certificate file|no such certificate file|$keys/missing.p12|$keys/password|
missing password file|no such password file|$keys/signer.p12|$keys/missing|
unreadable certificate (a folder)|no such certificate file|$keys/a-folder|$keys/password|
unreadable password file (a folder)|no such password file|$keys/signer.p12|$keys/a-folder|
wrong password|wrong password|$keys/signer.p12|$keys/wrong-password|
certificate file that is no PKCS#12|no PKCS#12 file|$keys/certificate.pem|$keys/password|
time-stamp server that does not answer|signing failed|$keys/signer.p12|$keys/password|http://127.0.0.1:9/
TABLE

# Read permission binds everyone but root: as root, this one runs as the plain user nobody, on
# copies of its own (the script too: the checkout may be in a folder only root can read).
unreadable_password_file() {
    if [ "$(id -u)" -ne 0 ]; then
        chmod 000 "$keys/password"
        fails_cleanly "cannot read the password file" "$keys/signer.p12" "$keys/password"
        local status=$?
        chmod 600 "$keys/password"
        return "$status"
    fi
    local plain status=0
    plain=$(mktemp -d)
    cp "$keys/signer.p12" "$keys/password" "$top/scripts/sign_windows.sh" "$plain/"
    mkdir "$plain/program"
    cp "$original" "$plain/program/zeltrix-setup.exe"
    chown -R 65534:65534 "$plain"
    chmod 000 "$plain/password"
    setpriv --reuid=65534 --regid=65534 --clear-groups env ZELTRIX_SIGN_PKCS12="$plain/signer.p12" \
        ZELTRIX_SIGN_PASSWORD_FILE="$plain/password" ZELTRIX_SIGN_TIMESTAMP_URL= \
        bash "$plain/sign_windows.sh" "$plain/program/zeltrix-setup.exe" >"$work/said" 2>&1 &&
        { echo "  signing succeeded"; status=1; }
    [ "$status" -ne 0 ] ||
        failed_cleanly "cannot read the password file" "$plain/program/zeltrix-setup.exe" || status=1
    rm -rf "$plain"
    return "$status"
}
expect "password file without read permission" unreadable_password_file

# ---- The signed program still installs.
if [ ${#install_check[@]} -gt 0 ]; then
    expect "the signed program installs under Wine with byte-identical files" \
        "${install_check[@]}" "$signed"
fi

finish
