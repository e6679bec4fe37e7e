#!/usr/bin/env bash
# Signs the Windows installer in place with an Authenticode SHA-256 signature, time-stamped by an
# RFC 3161 server, that names the program and its publisher's web address.
#
# With a key in a PKCS#11 token (a USB token, a network HSM, a cloud signing service's module):
#   ZELTRIX_SIGN_PKCS11_MODULE=/usr/lib/x86_64-linux-gnu/TOKEN-pkcs11.so \
#   ZELTRIX_SIGN_PKCS11_KEY='pkcs11:token=...;object=...;type=private' \
#   ZELTRIX_SIGN_PKCS11_CERT='pkcs11:token=...;object=...;type=cert' \
#   ZELTRIX_SIGN_PIN_FILE=pin.txt \
#   ZELTRIX_SIGN_TIMESTAMP_URL=http://timestamp.example.net \
#   ZELTRIX_SIGN_PUBLISHER_URL=https://publisher.example.com/ \
#     bash scripts/sign_windows.sh build-windows/zeltrix-setup.exe
# ZELTRIX_SIGN_PKCS11_CERT may instead name a PEM file with the certificate and the CA
# certificates above it, for a module that holds only the key.
# With a PKCS#12 file instead of the three PKCS11 settings and the PIN file:
#   ZELTRIX_SIGN_PKCS12=cert.p12 ZELTRIX_SIGN_PASSWORD_FILE=password.txt
#
# The PIN and the password are only ever read from their files, never put on a command line.
# A signature without a time stamp stops counting when the certificate expires, so one is
# required; --test-signature lets a test sign without one, and says so. The program's name in
# the signature is the FileDescription of its own version details. The signed program is made
# beside the original and replaces it only once signing and time stamp succeeded; on any failure
# the program is left as it was and one line says why.
# ZELTRIX_SIGN_TIMESTAMP_TIMEOUT (seconds, 60 when unset) bounds the wait for the time stamp.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

fail() {
    echo "sign_windows.sh: $*" >&2
    exit 1
}
readable_file() {  # readable_file WHAT PATH
    [ -f "$2" ] || fail "no such $1: $2"
    [ -r "$2" ] || fail "cannot read the $1: $2"
}

test_signature=false
if [ "${1:-}" = --test-signature ]; then
    test_signature=true
    shift
fi
[ $# -eq 1 ] || fail "usage: sign_windows.sh [--test-signature] PATH/TO/zeltrix-setup.exe"
program=$1
[ -f "$program" ] || fail "no such program: $program"
[ -r "$program" ] && [ -w "$program" ] || fail "cannot read and replace $program"
command -v osslsigncode >/dev/null ||
    fail "osslsigncode is not installed (scripts/install_deps.sh --all)"

publisher_url=${ZELTRIX_SIGN_PUBLISHER_URL:-}
[ -n "$publisher_url" ] || fail "ZELTRIX_SIGN_PUBLISHER_URL names no web address of the publisher"
[[ "$publisher_url" =~ ^https?://[^[:space:]]+$ ]] ||
    fail "ZELTRIX_SIGN_PUBLISHER_URL is no http(s) address: $publisher_url"
timestamp_url=${ZELTRIX_SIGN_TIMESTAMP_URL:-}
if [ -z "$timestamp_url" ] && ! $test_signature; then
    fail "ZELTRIX_SIGN_TIMESTAMP_URL names no time-stamp server: without a time stamp the" \
        "signature stops counting when the certificate expires (--test-signature signs" \
        "without one, for tests only)"
fi
timestamp_timeout=${ZELTRIX_SIGN_TIMESTAMP_TIMEOUT:-60}
[[ "$timestamp_timeout" =~ ^[1-9][0-9]*$ ]] ||
    fail "ZELTRIX_SIGN_TIMESTAMP_TIMEOUT is no number of seconds: $timestamp_timeout"

# What the program calls itself, as Windows shows it in the file's properties.
description=$(python3 "$top/tests/release/pe_facts.py" "$program" 2>/dev/null |
    jq -r '.Versions[0].StringTables | to_entries[0].value.FileDescription // empty' \
        2>/dev/null) || true
[ -n "$description" ] || fail "$program has no FileDescription in its version details"

module=${ZELTRIX_SIGN_PKCS11_MODULE:-}
certificate=${ZELTRIX_SIGN_PKCS12:-}
if [ -n "$module" ] && [ -n "$certificate" ]; then
    fail "both ZELTRIX_SIGN_PKCS11_MODULE and ZELTRIX_SIGN_PKCS12 are set: sign with one key"
elif [ -n "$module" ]; then
    key=${ZELTRIX_SIGN_PKCS11_KEY:-}
    token_certificate=${ZELTRIX_SIGN_PKCS11_CERT:-}
    secret_file=${ZELTRIX_SIGN_PIN_FILE:-}
    [ -n "$key" ] || fail "ZELTRIX_SIGN_PKCS11_KEY names no key (a pkcs11: URI)"
    [[ "$key" == pkcs11:* ]] || fail "ZELTRIX_SIGN_PKCS11_KEY is no pkcs11: URI: $key"
    [ -n "$token_certificate" ] ||
        fail "ZELTRIX_SIGN_PKCS11_CERT names no certificate (a pkcs11: URI or a PEM file)"
    [ -n "$secret_file" ] || fail "ZELTRIX_SIGN_PIN_FILE names no PIN file"
    readable_file "PKCS#11 module" "$module"
    if [[ "$token_certificate" == pkcs11:* ]]; then
        key_arguments=(-pkcs11cert "$token_certificate")
    else
        readable_file "certificate file" "$token_certificate"
        key_arguments=(-certs "$token_certificate")
    fi
    readable_file "PIN file" "$secret_file"
    key_arguments=(-pkcs11module "$module" "${key_arguments[@]}" -key "$key")
elif [ -n "$certificate" ]; then
    secret_file=${ZELTRIX_SIGN_PASSWORD_FILE:-}
    [ -n "$secret_file" ] || fail "ZELTRIX_SIGN_PASSWORD_FILE names no password file"
    readable_file "certificate file" "$certificate"
    readable_file "password file" "$secret_file"
    # The password opens the certificate file (older files use the legacy ciphers).
    if ! openssl pkcs12 -in "$certificate" -passin "file:$secret_file" -noout 2>/dev/null &&
        ! openssl pkcs12 -legacy -in "$certificate" -passin "file:$secret_file" -noout 2>/dev/null
    then
        fail "wrong password for $certificate, or it is no PKCS#12 file"
    fi
    key_arguments=(-pkcs12 "$certificate")
else
    fail "no key: set ZELTRIX_SIGN_PKCS11_MODULE (a token) or ZELTRIX_SIGN_PKCS12 (a .p12 file)"
fi

folder=$(dirname "$program")
signed=$(mktemp "$folder/.$(basename "$program").signing-XXXXXX")
stamped=$(mktemp "$folder/.$(basename "$program").stamping-XXXXXX")
details=$(mktemp)
trap 'rm -f "$signed" "$stamped" "$details"' EXIT
rm -f "$signed" "$stamped"  # osslsigncode makes its output files itself

# Whether osslsigncode or OpenSSL printed a line that matches PATTERN.
said() { grep -q -E -- "$1" "$details"; }

# Signing and time stamp are two runs, so that a failure says which went wrong, and only the
# wait for the server is bounded: a token may take its time.
if ! osslsigncode sign "${key_arguments[@]}" -readpass "$secret_file" -h sha256 \
    -n "$description" -i "$publisher_url" -in "$program" -out "$signed" \
    >"$details" 2>&1 </dev/null || [ ! -s "$signed" ]; then
    if said 'PIN incorrect'; then
        fail "wrong PIN for the token (ZELTRIX_SIGN_PIN_FILE $secret_file)"
    elif said 'PIN locked'; then
        fail "the token's PIN is locked: too many wrong PINs"
    elif said 'Unable to load module'; then
        # The loader's own reason is the line before.
        fail "cannot load the PKCS#11 module $module:" \
            "$(grep -m 1 -B 1 'Unable to load module' "$details" | head -n 1)"
    elif said 'No matching initialized token'; then
        fail "no token in $module matches $key or its certificate"
    elif said 'private key was not found'; then
        fail "no private key in the token at $key"
    elif said 'certificate was not found'; then
        fail "no certificate in the token at $token_certificate"
    fi
    reason=$(grep -v -E '^\s*$|^Failed$|^Engine ".*" set\.$' "$details" | tail -n 1)
    fail "signing failed: ${reason:-osslsigncode gave no reason}"
fi

if [ -n "$timestamp_url" ]; then
    status=0
    timeout --kill-after=5 "$timestamp_timeout" \
        osslsigncode add -ts "$timestamp_url" -h sha256 -in "$signed" -out "$stamped" \
        >"$details" 2>&1 </dev/null || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        fail "the time-stamp server $timestamp_url did not answer within $timestamp_timeout s"
    elif [ "$status" -ne 0 ] || [ ! -s "$stamped" ]; then
        # osslsigncode 2.5 (Debian 12) connects with curl, later ones with OpenSSL's own client.
        if said "Connection refused|Couldn't connect|Could not resolve|Name or service not known"
        then
            fail "cannot connect to the time-stamp server $timestamp_url"
        fi
        reason=$(grep -v -E '^\s*$|^Failed$|^Connecting to |Use the "-t" option' "$details" |
            head -n 1)
        fail "the time stamp from $timestamp_url failed: ${reason:-osslsigncode gave no reason}"
    fi
    mv -f "$stamped" "$signed"
fi
chmod --reference="$program" "$signed"
mv -f "$signed" "$program"
if [ -n "$timestamp_url" ]; then
    echo "signed and time-stamped ($timestamp_url): $program"
else
    echo "test signature, without a time stamp (it stops counting when the certificate" \
        "expires; not for release): $program"
fi
