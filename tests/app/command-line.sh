#!/bin/sh
# Plays the game binary with wrong command lines and script files, and fails unless each one ends
# at once with its exit code and a message saying what is wrong.
# Usage: command-line.sh GAME WORK_FOLDER
set -u
game="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
mkfifo "$work/pipe"
printf 'frames 2\nframes 1e10\n' >"$work/huge-frames.txt"
printf 'frames 2\nwait 1e300\n' >"$work/huge-wait.txt"
head -c 1100000 /dev/zero | tr '\0' '#' >"$work/too-long.txt"
failures=0

# expect EXIT_CODE "MESSAGE" ARGUMENTS...: the run ends within 60 s with that code, printing MESSAGE.
expect() {
  code="$1"
  message="$2"
  shift 2
  output=$(timeout 60 "$game" "$@" --profile "$work/profile" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || ! printf '%s' "$output" | grep -qF -- "$message"; then
    echo "FAILED: longhaul $* exited $status (expected $code) saying:"
    printf '%s\n' "$output" | grep -v '^\[info\]' | head -5
    echo "  expected: $message"
    failures=$((failures + 1))
  fi
}

expect 2 "option --dump-scene needs a value, not an empty text" --headless --dump-scene ''
expect 2 "option --scene needs a value, not an empty text" --headless --scene ''
expect 2 "option --script needs a value" --script --headless
expect 2 "--frames expects a whole number of frames from 0 to 2147483647, got '-1'" --headless --frames -1
expect 2 "--frames expects a whole number of frames from 0 to 2147483647, got '1e10'" --headless --frames 1e10
expect 2 "--size expects WIDTHxHEIGHT in pixels, each from 1 to 8192, got '0x0'" --headless --size 0x0
expect 2 "--size expects WIDTHxHEIGHT in pixels, each from 1 to 8192, got '99999x99999'" --size 99999x99999
expect 1 "$work: not a script file (a folder, a device or a pipe)" --headless --script "$work"
expect 1 "/dev/zero: not a script file (a folder, a device or a pipe)" --headless --script /dev/zero
expect 1 "/dev/urandom: not a script file (a folder, a device or a pipe)" --headless --script /dev/urandom
expect 1 "$work/pipe: not a script file (a folder, a device or a pipe)" --headless --script "$work/pipe"
expect 1 "$work/too-long.txt: longer than 1048576 bytes, too long for a script" --headless --script "$work/too-long.txt"
expect 1 "$work/nothing.txt: the script cannot be opened" --headless --script "$work/nothing.txt"
expect 1 "huge-frames.txt:2: expected a whole number of frames from 0 to 5184000 after frames, got '1e10'" --headless --script "$work/huge-frames.txt"
expect 1 "huge-wait.txt:2: expected seconds from 0 to 86400 after wait, got '1e300'" --headless --script "$work/huge-wait.txt"
expect 1 "NoSuchScene.json at /: the file cannot be opened" --headless --dump-scene NoSuchScene

[ "$failures" -eq 0 ] || { echo "$failures command lines were not refused as they should be"; exit 1; }
echo "every wrong command line was refused with its message"
