#!/usr/bin/env bash
# Signing the release program with scripts/sign_windows.sh, with real parts and throw-away test
# CAs: a key made in a SoftHSM2 token with its certificate beside it, reached through PKCS#11;
# a key in a .p12 file; a local RFC 3161 time-stamp authority (`openssl ts` behind an HTTP server
# on 127.0.0.1). A release signature verifies with its time stamp, still does after the
# certificate expired, and names the program and the publisher's address; any changed byte
# breaks it; neither PIN nor password is on any command line; every failure leaves the unsigned
# program as it was, with one line that says which.
# Usage: sign_test.sh PATH/TO/zeltrix-setup.exe [INSTALL_CHECK...]
# INSTALL_CHECK, when given, is a command that is run with the token-signed program appended and
# must install it under Wine with byte-identical files.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=tests/release/checks.sh
source "$here/checks.sh"
# shellcheck source=tests/run/bounded.sh
source "$top/tests/run/bounded.sh"
original=$1
shift
install_check=("$@")

work=$(mktemp -d)
servers=()
cleanup() {
    local pid
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
keys=$work/keys
mkdir -p "$keys"

# A step of making the test's keys and servers: if one fails, the test fails, saying which.
setup() {
    "$@" >"$work/setup.log" 2>&1 && return
    echo "FAILED: test setup: $*"
    cat "$work/setup.log"
    exit 1
}

# ---- The test CA, and the certificates it issues: two code signers and a time-stamp authority.
cat >"$keys/openssl.cnf" <<'CNF'
[req]
distinguished_name = name
[name]
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[code_signing]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[time_stamping]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
make_ca() {  # make_ca NAME SUBJECT
    openssl req -x509 -config "$keys/openssl.cnf" -extensions ca -newkey rsa:2048 -nodes \
        -sha256 -days 3 -subj "$2" -keyout "$keys/$1.key" -out "$keys/$1.pem"
}
issue() {  # issue REQUEST EXTENSIONS CERTIFICATE: the test CA signs, for two days
    openssl x509 -req -in "$1" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -CAcreateserial \
        -sha256 -days 2 -extfile "$keys/openssl.cnf" -extensions "$2" -out "$3"
}
request() {  # request NAME SUBJECT: a software key and its certificate request
    openssl req -new -config "$keys/openssl.cnf" -newkey rsa:2048 -nodes -subj "$2" \
        -keyout "$keys/$1.key" -out "$keys/$1.csr"
}
setup make_ca ca "/CN=ZELTRIX test CA"
setup make_ca unrelated-ca "/CN=Unrelated test CA"
setup request tsa "/CN=ZELTRIX test time stamps"
setup issue "$keys/tsa.csr" time_stamping "$keys/tsa.pem"
setup request p12-signer "/CN=ZELTRIX test publisher (p12)"
setup issue "$keys/p12-signer.csr" code_signing "$keys/p12-signer.pem"
password="pw-6604-2291"
printf '%s\n' "$password" >"$keys/password"
printf 'not the password\n' >"$keys/wrong-password"
setup openssl pkcs12 -export -inkey "$keys/p12-signer.key" -in "$keys/p12-signer.pem" \
    -passout "file:$keys/password" -out "$keys/signer.p12"

# ---- The token: SoftHSM2 with a configuration and token folder of the test's own. The key is
# made in the token and never leaves it; the certificate request is signed there too.
export SOFTHSM2_CONF=$work/softhsm2.conf
mkdir "$work/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' \
    "$work/tokens" >"$SOFTHSM2_CONF"
softhsm=$(dpkg -L libsofthsm2 2>/dev/null | grep -m 1 '/libsofthsm2\.so$')
[ -n "$softhsm" ] || { echo "FAILED: test setup: SoftHSM2's module is not installed"; exit 1; }
pin="pin-7391-5820"
printf '%s\n' "$pin" >"$keys/pin"
printf '0000\n' >"$keys/wrong-pin"
token_uri="pkcs11:token=zeltrix-test;object=release-signer"
setup softhsm2-util --init-token --free --label zeltrix-test --so-pin so-8812-0417 --pin "$pin"
setup pkcs11-tool --module "$softhsm" --token-label zeltrix-test --login --pin "$pin" \
    --keypairgen --key-type rsa:3072 --id 01 --label release-signer
setup env OPENSSL_CONF= openssl req -new -config "$keys/openssl.cnf" \
    -engine pkcs11 -keyform engine -key "$token_uri;type=private;pin-value=$pin" -subj "/CN=ZELTRIX test publisher (token)" \
    -out "$keys/token-signer.csr"
setup issue "$keys/token-signer.csr" code_signing "$keys/token-signer.pem"
setup openssl x509 -in "$keys/token-signer.pem" -outform DER -out "$keys/token-signer.der"
setup pkcs11-tool --module "$softhsm" --token-label zeltrix-test --login --pin "$pin" \
    --write-object "$keys/token-signer.der" --type cert --id 01 --label release-signer

# ---- Time-stamp servers on 127.0.0.1: one that answers, one that takes requests and never
# answers, and a port where nothing listens.
start_authority() {  # start_authority NAME [--silent]; its port in $work/NAME.port
    python3 "$here/timestamp_authority.py" --signer "$keys/tsa.pem" --key "$keys/tsa.key" \
        --chain "$keys/ca.pem" --port-file "$work/$1.port" "${@:2}" >"$work/$1.log" 2>&1 &
    servers+=($!)
    local tries=0
    until [ -s "$work/$1.port" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "${servers[-1]}" 2>/dev/null; then
            echo "FAILED: test setup: the time-stamp server $1 did not start"
            cat "$work/$1.log"
            exit 1
        fi
        sleep 0.1
    done
}
start_authority answering
start_authority silent --silent
closed_port=$(python3 -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
timestamp_url=http://127.0.0.1:$(cat "$work/answering.port")/
silent_url=http://127.0.0.1:$(cat "$work/silent.port")/
closed_url=http://127.0.0.1:$closed_port/
publisher_url=https://zeltrix.example/
timeout_seconds=5

# ---- Signing. Every setting is given on each run, empty where unused, so that nothing from the
# caller's environment takes part.
release=(ZELTRIX_SIGN_PKCS11_MODULE= ZELTRIX_SIGN_PKCS11_KEY= ZELTRIX_SIGN_PKCS11_CERT=
    ZELTRIX_SIGN_PIN_FILE= ZELTRIX_SIGN_PKCS12= ZELTRIX_SIGN_PASSWORD_FILE=
    "ZELTRIX_SIGN_TIMESTAMP_URL=$timestamp_url" "ZELTRIX_SIGN_PUBLISHER_URL=$publisher_url"
    "ZELTRIX_SIGN_TIMESTAMP_TIMEOUT=$timeout_seconds")
# shellcheck disable=SC2034  # the ways to sign, read by name in sign()
token=("ZELTRIX_SIGN_PKCS11_MODULE=$softhsm" "ZELTRIX_SIGN_PKCS11_KEY=$token_uri;type=private"
    "ZELTRIX_SIGN_PKCS11_CERT=$token_uri;type=cert" "ZELTRIX_SIGN_PIN_FILE=$keys/pin")
# shellcheck disable=SC2034
token_pem=("${token[@]}" "ZELTRIX_SIGN_PKCS11_CERT=$keys/token-signer.pem")
# shellcheck disable=SC2034
p12=("ZELTRIX_SIGN_PKCS12=$keys/signer.p12" "ZELTRIX_SIGN_PASSWORD_FILE=$keys/password")

fresh_copy() {
    mkdir -p "$work/$1"
    cp "$original" "$work/$1/zeltrix-setup.exe"
    echo "$work/$1/zeltrix-setup.exe"
}
# sign PROGRAM WAY [--test-signature] [SETTING=VALUE...]; what it said in $work/said. A command
# in tracer runs it; a signing that hangs fails.
tracer=()
sign() {
    local program=$1 way=$2 switch=()
    shift 2
    if [ "${1:-}" = --test-signature ]; then
        switch=(--test-signature)
        shift
    fi
    local -n settings=$way
    bounded 300 "signing" "${tracer[@]}" env "${release[@]}" "${settings[@]}" "$@" \
        bash "$top/scripts/sign_windows.sh" "${switch[@]}" "$program" >"$work/said" 2>&1
}
# verify PROGRAM [OPTION...]: osslsigncode's account in $work/verify
verify() {
    local program=$1
    shift
    osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" "$@" -in "$program" \
        >"$work/verify" 2>&1 && grep -q "^Signature verification: ok" "$work/verify"
}
shows() {
    grep -qF -- "$1" "$work/verify" || { echo "  osslsigncode verify shows no \"$1\""; false; }
}
said() { grep -qF -- "$1" "$work/said" || { echo "  said: $(cat "$work/said")"; false; }; }
after_expiry=$(($(date +%s) + 5 * 24 * 3600))  # the certificates are good for two days
expires_unstamped() {
    ! verify "$1" -time "$after_expiry" && shows "certificate has expired"
}
changed() { ! cmp -s "$original" "$1"; }
no_leftovers() { [ "$(find "$(dirname "$1")" -mindepth 1 | wc -l)" -eq 1 ]; }

# ---- A release signature, each way: the token's key with the certificate in the token or from
# a PEM file (a module that holds only the key), and a .p12 file.
for way in token token_pem p12; do
    signed=$(fresh_copy "release-$way")
    expect "$way: signing succeeds" sign "$signed" "$way"
    expect "$way: it says it signed and time-stamped" \
        said "signed and time-stamped ($timestamp_url)"
    expect "$way: the signature verifies" verify "$signed"
    expect "$way: the signature is SHA-256 Authenticode" shows "Message digest algorithm: SHA256"
    expect "$way: the time stamp verifies against the test TSA's CA" \
        shows "Timestamp Server Signature verification: ok"
    expect "$way: the signature names the program" shows "Text description: ZELTRIX (1.0.0) setup"
    expect "$way: the signature names the publisher's address" \
        shows "URL description: $publisher_url"
    expect "$way: the signature still verifies after the certificate expired" \
        verify "$signed" -time "$after_expiry"
    expect "$way: the program was replaced in place" changed "$signed"
    expect "$way: nothing else left beside it" no_leftovers "$signed"
done
signed=$work/release-token/zeltrix-setup.exe

# The time stamp is checked, not just found: against another CA it fails.
stamp_fails_elsewhere() {
    osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/unrelated-ca.pem" -in "$signed" \
        >"$work/verify" 2>&1
    shows "Timestamp Server Signature verification: failed"
}
expect "the time stamp does not verify against an unrelated CA" stamp_fails_elsewhere

# A rebuilder checks a release: the published signature attached to their own build of the same
# commit gives the published signed program, byte for byte.
signature_reattaches() {
    rm -f "$work/signature.der" "$work/rebuilt-signed.exe"
    osslsigncode extract-signature -in "$signed" -out "$work/signature.der" >/dev/null 2>&1 &&
        osslsigncode attach-signature -sigin "$work/signature.der" -CAfile "$keys/ca.pem" \
            -TSA-CAfile "$keys/ca.pem" -in "$original" -out "$work/rebuilt-signed.exe" \
            >/dev/null 2>&1 &&
        cmp "$signed" "$work/rebuilt-signed.exe"
}
expect "the signature attached to the unsigned build gives the signed program" signature_reattaches

# A changed payload byte breaks the signature. The carried application image is most of the
# file; flip one byte in its middle.
tampered=$work/tampered.exe
cp "$signed" "$tampered"
python3 - "$tampered" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[len(data) // 2] ^= 0x01
open(path, "wb").write(data)
PY
fails_to_verify() { ! verify "$1"; }
expect "one flipped payload byte fails verification" fails_to_verify "$tampered"

# ---- A test signature: only with the switch, said so, and it stops counting at expiry.
test_signed=$(fresh_copy test-signature)
expect "test signature: signing without a time-stamp server succeeds with the switch" \
    sign "$test_signed" token --test-signature ZELTRIX_SIGN_TIMESTAMP_URL=
expect "test signature: it says it is a test signature without a time stamp" \
    said "test signature, without a time stamp"
expect "test signature: the signature verifies today" verify "$test_signed"
expect "test signature: it carries no time stamp" shows "Timestamp is not available"
expect "test signature: it no longer verifies after the certificate expired" \
    expires_unstamped "$test_signed"

# ---- Neither the PIN nor the password is on any command line or in any environment: every
# program the signing starts, as strace saw it started.
secret_stays_off_command_lines() {  # WAY SECRET
    local program
    program=$(fresh_copy "traced-$1")
    tracer=(strace -f -qq -v -s 4096 -e trace=execve -o "$work/exec-$1.log")
    sign "$program" "$1" || { tracer=(); echo "  signing failed: $(cat "$work/said")"; return 1; }
    tracer=()
    grep -q 'execve("[^"]*/osslsigncode", \[' "$work/exec-$1.log" ||
        { echo "  strace saw no osslsigncode started"; return 1; }
    ! grep -qF -- "$2" "$work/exec-$1.log" ||
        { echo "  on a command line:"; grep -F -- "$2" "$work/exec-$1.log" | cut -c 1-300; false; }
}
expect "the token's PIN is on no command line" secret_stays_off_command_lines token "$pin"
expect "the .p12 password is on no command line" secret_stays_off_command_lines p12 "$password"

# ---- Failures: one line that says which, the unsigned program untouched, nothing beside it.
failed_cleanly() {  # failed_cleanly WHAT_THE_LINE_SAYS PROGRAM, after a signing that failed
    local lines
    lines=$(wc -l <"$work/said")
    [ "$lines" -eq 1 ] || { echo "  said $lines lines:"; cat "$work/said"; return 1; }
    grep -qi -- "$1" "$work/said" || { echo "  said: $(cat "$work/said")"; return 1; }
    cmp -s "$original" "$2" || { echo "  the program changed"; return 1; }
    no_leftovers "$2" || { echo "  something was left beside the program"; return 1; }
}
fails_cleanly() {  # fails_cleanly WHAT_THE_LINE_SAYS WAY [SETTING=VALUE...]
    local says=$1 program
    shift
    program=$(fresh_copy "failure-$RANDOM")
    if sign "$program" "$@"; then
        echo "  signing succeeded"
        return 1
    fi
    failed_cleanly "$says" "$program"
}
mkdir "$keys/a-folder"
while IFS='|' read -r name says way settings; do
    read -ra settings <<<"$settings"
    expect "$name" fails_cleanly "$says" "$way" "${settings[@]}" </dev/null
done <<TABLE
wrong PIN|wrong PIN for the token|token|ZELTRIX_SIGN_PIN_FILE=$keys/wrong-pin
missing PKCS#11 module|no such PKCS#11 module|token|ZELTRIX_SIGN_PKCS11_MODULE=$work/missing-pkcs11.so
a file that is no PKCS#11 module|cannot load the PKCS#11 module|token|ZELTRIX_SIGN_PKCS11_MODULE=$keys/pin
key URI naming no token|no token in|token_pem|ZELTRIX_SIGN_PKCS11_KEY=pkcs11:token=none;type=private
key URI naming no key in the token|no private key in the token|token|ZELTRIX_SIGN_PKCS11_KEY=$token_uri-missing;type=private
certificate URI naming nothing in the token|no certificate in the token|token|ZELTRIX_SIGN_PKCS11_CERT=$token_uri-missing;type=cert
missing PIN file|no such PIN file|token|ZELTRIX_SIGN_PIN_FILE=$keys/missing
time-stamp server on a closed port|cannot connect to the time-stamp server|token|ZELTRIX_SIGN_TIMESTAMP_URL=$closed_url
time-stamp server that never answers|did not answer within $timeout_seconds s|token|ZELTRIX_SIGN_TIMESTAMP_URL=$silent_url
release signature without a time-stamp server|names no time-stamp server|token|ZELTRIX_SIGN_TIMESTAMP_URL=
no publisher address|no web address of the publisher|token|ZELTRIX_SIGN_PUBLISHER_URL=
a token and a .p12 both given|sign with one key|token|ZELTRIX_SIGN_PKCS12=$keys/signer.p12
no key given|no key|p12|ZELTRIX_SIGN_PKCS12=
missing certificate file|no such certificate file|p12|ZELTRIX_SIGN_PKCS12=$keys/missing.p12
missing password file|no such password file|p12|ZELTRIX_SIGN_PASSWORD_FILE=$keys/missing
unreadable certificate (a folder)|no such certificate file|p12|ZELTRIX_SIGN_PKCS12=$keys/a-folder
unreadable password file (a folder)|no such password file|p12|ZELTRIX_SIGN_PASSWORD_FILE=$keys/a-folder
wrong password|wrong password|p12|ZELTRIX_SIGN_PASSWORD_FILE=$keys/wrong-password
certificate file that is no PKCS#12|no PKCS#12 file|p12|ZELTRIX_SIGN_PKCS12=$keys/p12-signer.pem
time-stamp server that never answers (.p12)|did not answer within $timeout_seconds s|p12|ZELTRIX_SIGN_TIMESTAMP_URL=$silent_url
TABLE

# Read permission binds everyone but root: as root, this one runs as the plain user nobody, on
# copies of its own (the scripts too: the checkout may be in a folder only root can read).
unreadable_secret_file() {  # unreadable_secret_file WAY FILE WHAT_THE_LINE_SAYS
    local way=$1 file=$2 says=$3
    local -n way_settings=$way
    local plain status=0
    plain=$(mktemp -d)
    mkdir -p "$plain/scripts" "$plain/tests/release" "$plain/program"
    cp "$top/scripts/sign_windows.sh" "$plain/scripts/"
    cp "$here/pe_facts.py" "$plain/tests/release/"
    cp "$original" "$plain/program/zeltrix-setup.exe"
    cp -r "$keys" "$plain/keys"
    chmod 000 "$plain/keys/$file"
    local run=(env "${release[@]}" "${way_settings[@]//$keys/$plain/keys}"
        bash "$plain/scripts/sign_windows.sh" "$plain/program/zeltrix-setup.exe")
    if [ "$(id -u)" -eq 0 ]; then
        chown -R 65534:65534 "$plain"
        run=(setpriv --reuid=65534 --regid=65534 --clear-groups "${run[@]}")
    fi
    "${run[@]}" >"$work/said" 2>&1 && { echo "  signing succeeded"; status=1; }
    [ "$status" -ne 0 ] || failed_cleanly "$says" "$plain/program/zeltrix-setup.exe" || status=1
    rm -rf "$plain"
    return "$status"
}
expect "password file without read permission" \
    unreadable_secret_file p12 password "cannot read the password file"
expect "PIN file without read permission" \
    unreadable_secret_file token pin "cannot read the PIN file"

# ---- The signed program still installs.
if [ ${#install_check[@]} -gt 0 ]; then
    expect "the token-signed, time-stamped program installs under Wine with byte-identical files" \
        "${install_check[@]}" "$signed"
fi

finish
