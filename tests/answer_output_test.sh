#!/usr/bin/env bash
# answer_output_test.sh PROGRAM - a lesson's --help and --version with an
# output that cannot take them (a full disk, a pipe whose reader has gone,
# a closed descriptor): exit code 1 and one line on stderr saying so; and
# with an output that can, exit code 0, the answer written and stderr empty.
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# run OPTION SINK: runs the program with its stdout sent to SINK and leaves
# the exit code in $work/code, stderr in $work/err and stdout (where it is a
# file) in $work/out.
run() {
    local option=$1 sink=$2
    : >"$work/out"
    case $sink in
        file) "$program" "$option" >"$work/out" 2>"$work/err" </dev/null; echo $? >"$work/code" ;;
        full) "$program" "$option" >/dev/full 2>"$work/err" </dev/null; echo $? >"$work/code" ;;
        closed) "$program" "$option" >&- 2>"$work/err" </dev/null; echo $? >"$work/code" ;;
        # The reader (true) has gone by the time the program writes.
        pipe) { sleep 0.2; "$program" "$option" 2>"$work/err" </dev/null; echo $? >"$work/code"; } | true ;;
    esac
}

for option in --version --help; do
    for sink in file full closed pipe; do
        run "$option" "$sink"
        code=$(cat "$work/code") lines=$(wc -l <"$work/err")
        if [ "$sink" = file ]; then
            want="exit 0, 0 stderr lines"
            [ -s "$work/out" ] || want="$want (and an answer)"
        else
            want="exit 1, 1 stderr lines"
        fi
        got="exit $code, $lines stderr lines"
        [ "$sink" = file ] && [ ! -s "$work/out" ] && got="$got (and no answer)"
        [ "$sink" != file ] && ! grep -q "^lessonkit: console output failed: " "$work/err" && got="$got (not the failure line)"
        if [ "$got" = "$want" ]; then
            echo "ok   $option to $sink: $got"
        else
            echo "FAIL $option to $sink: $got, expected $want"
            sed 's/^/       stderr: /' "$work/err"
            failed=1
        fi
    done
done
exit $failed
