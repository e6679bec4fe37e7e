# Sourced by the tests that run the wizard from a folder of their own.

# copy_program PROGRAM FOLDER: the program users start (PROGRAM, copied as zeltrix-setup) and the
# window program that it starts, which lies beside it, into FOLDER, mode 0755 each.
copy_program() {
  local program=$1 folder=$2
  install -m 0755 "$program" "$folder/zeltrix-setup"
  install -m 0755 "$(dirname "$program")/zeltrix-setup-window" "$folder/zeltrix-setup-window"
}
