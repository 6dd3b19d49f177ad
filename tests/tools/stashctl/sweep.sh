#!/usr/bin/env bash
# sweep.sh STASHCTL [CUTS] [ROUNDS] [SECONDS]: two sweeps over stashctl, each bounded by
# SECONDS (default 240 in all), printing their counts; the exit code is 1 when a section
# was lost.
#
# Power cuts: CUTS times (default 100) a write that replaces one section and adds two to a
# device of four is killed with SIGKILL at a random moment; then the device is read, and when
# the plain read refuses it, "stashctl restore" writes back the image kept before the write.
# Every section the device held before the write must then read back byte for byte.
#
# Concurrency: ROUNDS times (default 10) ten writes start at once, through the device's
# name, a symbolic link and a hard link to it, each adding its own section; every write that
# reported success must have its section on the device afterwards.
set -u
stashctl="$1"
cuts="${2:-100}"
rounds="${3:-10}"
budget="${4:-240}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2

for i in 1 2 3 4 5 6; do
    head -c $((3000 + 4000 * i)) /dev/urandom | od -An -tx1 | head -c $((6000 + 3000 * i)) >"in$i"
done
"$stashctl" write base.bin A 1 in1 B 1 in2 C 1 in3 D 1 in4 >/dev/null || exit 2
"$stashctl" read base.bin before >/dev/null || exit 2

# How long a whole write takes, to spread the cuts over it.
start=$(date +%s%N)
cp base.bin timing.bin
"$stashctl" write --latency 2 timing.bin A 2 in5 E 1 in5 F 1 in6 >/dev/null || exit 2
span=$(( ($(date +%s%N) - start) / 1000000 ))

deadline=$((SECONDS + budget / 2))
done_cuts=0 refused=0 restored=0 before=0 lost=0
while [ "$done_cuts" -lt "$cuts" ] && [ "$SECONDS" -lt "$deadline" ]; do
    rm -rf dev.bin dev.bin.prev out
    cp base.bin dev.bin
    "$stashctl" write --latency 2 dev.bin A 2 in5 E 1 in5 F 1 in6 >/dev/null 2>&1 &
    writer=$!
    sleep "$(awk -v span="$span" -v r="$RANDOM" 'BEGIN { printf "%.3f", span * r / 32768 / 1000 }')"
    kill -9 "$writer" 2>/dev/null
    wait "$writer" 2>/dev/null
    done_cuts=$((done_cuts + 1))
    if ! "$stashctl" read dev.bin out >/dev/null 2>&1; then
        refused=$((refused + 1))
        "$stashctl" restore dev.bin >/dev/null 2>&1 && restored=$((restored + 1))
        rm -rf out
        "$stashctl" read dev.bin out >/dev/null 2>&1
    fi
    for type in A B C D; do
        before=$((before + 1))
        # A was replaced by the write: the old or the new bytes are both what was asked.
        if ! cmp -s "before/$type" "out/$type" && ! { [ "$type" = A ] && cmp -s in5 out/A; }; then
            lost=$((lost + 1))
        fi
    done
done
echo "power cuts: $done_cuts (write of ${span} ms), plain read refused: $refused," \
    "restored: $restored, sections before: $before, sections lost: $lost"

deadline=$((SECONDS + budget / 2))
done_rounds=0 reported=0 writes_lost=0
while [ "$done_rounds" -lt "$rounds" ] && [ "$SECONDS" -lt "$deadline" ]; do
    rm -rf dev.bin sym.bin hard.bin out codes
    cp base.bin dev.bin
    ln -s dev.bin sym.bin
    ln dev.bin hard.bin
    mkdir codes
    names=(dev.bin sym.bin hard.bin)
    for i in 0 1 2 3 4 5 6 7 8 9; do
        ( "$stashctl" write --latency 2 --wait 60000 "${names[$((i % 3))]}" "T$i" 1 in5 \
            >/dev/null 2>&1; echo $? >"codes/$i" ) &
    done
    wait
    "$stashctl" read dev.bin out >/dev/null 2>&1
    for i in 0 1 2 3 4 5 6 7 8 9; do
        if [ "$(cat "codes/$i")" = 0 ]; then
            reported=$((reported + 1))
            cmp -s in5 "out/T$i" || writes_lost=$((writes_lost + 1))
        fi
    done
    done_rounds=$((done_rounds + 1))
done
echo "concurrent writes: $((done_rounds * 10)) in $done_rounds rounds through a name, a" \
    "symbolic link and a hard link, reported written: $reported, writes lost: $writes_lost"

[ "$lost" -eq 0 ] && [ "$writes_lost" -eq 0 ]
