# shellcheck shell=bash
# Sourced by the scripts that run a Windows test program under Wine. Gives:
#   wine_prefix_create       a fresh, throw-away 64-bit prefix, removed again when the script exits
#   wine_prefix_run PROGRAM [ARGUMENTS...]
#                            boots the prefix and runs PROGRAM in it, both on one display (a
#                            virtual one when there is none, of the size ZELTRIX_WINE_SCREEN says,
#                            1280x1024 by default); returns PROGRAM's exit code
#   wine_prefix_set_dpi DPI  the display scale the next program starts with (96 is 100 %)
# Every Wine run has a time limit: the prefix's start 300 s, a program ZELTRIX_WINE_TIMEOUT
# seconds (1800 by default). Past it, Wine and the program are ended, one line names what hung,
# and the status is 124. Crashes end the program with Wine's backtrace on stderr, never with a
# dialog that nobody answers.
# Needs: wine wine64 xvfb xauth.

# shellcheck source=tests/run/bounded.sh
source "$(dirname "${BASH_SOURCE[0]}")/bounded.sh"

wine_prefix_create() {
    # Debian puts the 64-bit loader outside PATH; the wine wrapper falls back to it too.
    if [ -x /usr/lib/wine/wine64 ]; then
        wine=/usr/lib/wine/wine64
    else
        wine="$(command -v wine64 || command -v wine)"
    fi
    wine_scratch="$(mktemp -d)"
    export wine wine_scratch
    export WINEPREFIX="$wine_scratch/prefix" WINEARCH=win64 WINEDEBUG=-all
    # A home of its own, so Wine links no desktop or menu folder of this machine's user into the
    # prefix; no Mono or Gecko download prompts, no menu entries mirrored out of the prefix.
    export HOME="$wine_scratch/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="
    mkdir -p "$HOME"
    trap wine_prefix_cleanup EXIT
}

# shellcheck disable=SC2317  # called by the trap
wine_prefix_cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$wine_scratch"
}

# `bounded` for a Wine command: once it hung, every program of the prefix is ended.
wine_bounded() {
    local status=0
    bounded "$@" || status=$?
    [ "$status" -ne 124 ] || wineserver -k >/dev/null 2>&1 || true
    return "$status"
}

# wineboot and the program in the same session, so both see the same display and wineserver.
wine_prefix_boot_and_run() {
    if ! wine_bounded 300 "wineboot (the prefix's start)" \
        wineboot -i >"$wine_scratch/wineboot.log" 2>&1 </dev/null; then
        echo "wineboot failed:" >&2
        cat "$wine_scratch/wineboot.log" >&2
    fi
    wine_bounded 120 "the prefix's start (wineserver -w)" wineserver -w || return
    # Wine links the user's desktop, documents and the like to the Unix home. Real folders of the
    # prefix instead, as on Windows: a test that moves one moves nothing outside the prefix.
    local link
    find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l -print0 |
        while IFS= read -r -d '' link; do
            rm "$link" && mkdir "$link"
        done
    # Wine draws its title-bar buttons with its own Marlett font (fonts-wine); this Wine does not
    # find it in its data folder, but it loads whatever font the prefix's Fonts folder holds.
    if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    # No window manager runs on the virtual display: Wine then waits two seconds for one on every
    # window it hides. Unmanaged windows need no such answer. A crash ends the program with a
    # backtrace on stderr; the dialog would wait for a click. A wine started while the last one's
    # wineserver is still going down can fail to reach any server: each setting is tried again,
    # after that server is gone, at most three times.
    local setting attempt what key value type data
    for setting in "window management:X11 Driver:Managed:REG_SZ:N" \
        "crash dialog:WineDbg:ShowCrashDialog:REG_DWORD:0"; do
        IFS=: read -r what key value type data <<<"$setting"
        for attempt in 1 2 3; do
            if wine_bounded 120 "wine reg ($what)" "$wine" reg add "HKCU\\Software\\Wine\\$key" \
                /v "$value" /t "$type" /d "$data" /f >/dev/null 2>&1 </dev/null; then
                break
            fi
            if [ "$attempt" -eq 3 ]; then
                echo "could not turn off Wine's $what" >&2
                [ "$what" != "crash dialog" ] || return 1
            fi
            wine_bounded 120 "wineserver -w" wineserver -w
        done
    done
    wine_bounded 120 "the prefix's settings (wineserver -w)" wineserver -w || return
    local status=0
    wine_bounded "${ZELTRIX_WINE_TIMEOUT:-1800}" "$(basename "$1") under Wine" \
        "$wine" "$@" </dev/null || status=$?
    [ "$status" -ne 124 ] || return 124
    wine_bounded 120 "what $(basename "$1") left running under Wine (wineserver -w)" \
        wineserver -w || return
    return "$status"
}

wine_prefix_run() {
    local status=0
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
        # xvfb-run is a POSIX shell script, which drops exported bash functions: pass the text.
        # Its own bound covers the display's start and end around the program's.
        bounded $((${ZELTRIX_WINE_TIMEOUT:-1800} + 900)) "xvfb-run for $(basename "$1")" \
            xvfb-run -a -s "-screen 0 ${ZELTRIX_WINE_SCREEN:-1280x1024}x24" \
            bash -c "$(declare -f bounded wine_bounded wine_prefix_boot_and_run)"'; wine_prefix_boot_and_run "$@"' \
            wine_prefix_run "$@" </dev/null || status=$?
    else
        wine_prefix_boot_and_run "$@" || status=$?
    fi
    return "$status"
}

# Wine reads the scale from the user's desktop settings when a program starts. A wine started
# while the last program's wineserver is still going down can fail to reach any server, so each
# value is written until reading it back gives it, at most three times.
wine_prefix_set_dpi() {
    local key attempt
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
        for attempt in 1 2 3; do
            if wine_bounded 120 "wine reg add LogPixels" "$wine" reg add "$key" /v LogPixels \
                /t REG_DWORD /d "$1" /f >"$wine_scratch/reg.log" 2>&1 </dev/null &&
                wine_bounded 120 "wine reg query LogPixels" "$wine" reg query "$key" /v LogPixels \
                2>/dev/null </dev/null |
                tr -d '\r' | grep -Eqi "LogPixels[[:space:]]+REG_DWORD[[:space:]]+0x0*$(printf '%x' "$1")\$"; then
                break
            fi
            if [ "$attempt" -eq 3 ]; then
                echo "could not set LogPixels under $key:" >&2
                cat "$wine_scratch/reg.log" >&2
                return 1
            fi
            wine_bounded 120 "wineserver -w" wineserver -w
        done
    done
    wine_bounded 120 "wineserver -w" wineserver -w
}
