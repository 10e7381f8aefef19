#!/usr/bin/env bash
# Synthesises the game's sounds into content/audio with sox (mono, 22.05 kHz, Ogg Vorbis).
# Every effect is short, starts and ends on silence (no clicks) and peaks at -3 dBFS; the music
# loop is quiet and made of whole bars that fade out, so it repeats without a seam.
# Run from anywhere: bash tools/make-sounds.sh
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/content/audio"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

rate=22050
mono=(-r "$rate" -c 1)

# One note of `secs` seconds: a wave shape at a frequency, with an attack and a release.
note() { # file shape freq secs
    sox -n "${mono[@]}" "$1" synth "$4" "$2" "$3" fade q 0.005 "$4" "$(awk "BEGIN { print $4 * 0.8 }")"
}
# Notes laid one after another, `step` seconds apart, overlapping into one mono file.
arpeggio() { # out shape step secs freq...
    local dest=$1 shape=$2 step=$3 secs=$4
    shift 4
    local parts=() delay=0 i=0
    for f in "$@"; do
        note "$tmp/n$i.wav" "$shape" "$f" "$secs"
        sox "$tmp/n$i.wav" "$tmp/d$i.wav" pad "$delay"
        parts+=("$tmp/d$i.wav")
        delay=$(awk "BEGIN { print $delay + $step }")
        i=$((i + 1))
    done
    sox -m "${parts[@]}" "$dest"
}
finish() { # in name [gain]
    sox "$1" "${mono[@]}" "$out/$2.ogg" gain -n "${3:--3}"
}

# Click: a tiny bright tick.
sox -n "${mono[@]}" "$tmp/click.wav" synth 0.045 sine 1900 fade q 0.002 0.045 0.04
finish "$tmp/click.wav" click -6

# Hit: a short low thump with a touch of filtered noise.
sox -n "${mono[@]}" "$tmp/thump.wav" synth 0.14 sine 190:70 fade q 0.003 0.14 0.12
sox -n "${mono[@]}" "$tmp/grit.wav" synth 0.06 pinknoise lowpass 1800 fade q 0.002 0.06 0.055 gain -8
sox -m "$tmp/thump.wav" "$tmp/grit.wav" "$tmp/hit.wav"
finish "$tmp/hit.wav" hit

# Death: a falling, wobbling tone.
sox -n "${mono[@]}" "$tmp/death.wav" synth 0.55 triangle 420:90 tremolo 14 40 \
    lowpass 2200 fade q 0.01 0.55 0.35
finish "$tmp/death.wav" death

# Merge: a quick rising chime.
arpeggio "$tmp/merge.wav" sine 0.06 0.22 660 880 1320
finish "$tmp/merge.wav" merge

# Landing: a soft thud.
sox -n "${mono[@]}" "$tmp/land.wav" synth 0.16 sine 110:55 fade q 0.004 0.16 0.13
sox -n "${mono[@]}" "$tmp/dust.wav" synth 0.08 brownnoise lowpass 700 fade q 0.004 0.08 0.07 gain -10
sox -m "$tmp/land.wav" "$tmp/dust.wav" "$tmp/landing.wav"
finish "$tmp/landing.wav" landing -5

# Win: a bright major arpeggio up to the octave.
arpeggio "$tmp/win.wav" sine 0.11 0.45 523.25 659.25 783.99 1046.5
finish "$tmp/win.wav" win

# Lose: a slow minor fall.
arpeggio "$tmp/lose.wav" triangle 0.2 0.5 392.0 311.13 261.63
sox "$tmp/lose.wav" "$tmp/lose_soft.wav" lowpass 1600
finish "$tmp/lose_soft.wav" lose -4

# Purchase: two coin-like pings.
arpeggio "$tmp/purchase.wav" sine 0.08 0.2 1318.5 1975.5
finish "$tmp/purchase.wav" purchase

# Music: four one-second pad chords (C, Am, F, G), each fading out within its bar.
bars=()
chord=0
for freqs in "261.63 329.63 392.0" "220.0 261.63 329.63" "174.61 220.0 261.63" "196.0 246.94 293.66"; do
    read -r a b c <<<"$freqs"
    sox -n -r "$rate" -c 3 "$tmp/c$chord.wav" synth 1 sine "$a" sine "$b" sine "$c" \
        remix - lowpass 1200 fade t 0.08 1 0.45
    bars+=("$tmp/c$chord.wav")
    chord=$((chord + 1))
done
sox "${bars[@]}" "$tmp/music.wav"
finish "$tmp/music.wav" music_loop -14

ls -l "$out"
