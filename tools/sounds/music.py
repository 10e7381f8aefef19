"""The game's music as note data: the fight loop, the calmer menu loop and the win and lose
stings. Each loop function writes its body `passes` times one after another, so the renderer
can cut one pass out of the middle (the reverb tails of the pass before are then in it, and the
loop has no seam)."""
from midi import Song, parse, TICKS_PER_BEAT

DRUMS = 9
EIGHTH = TICKS_PER_BEAT // 2
SIXTEENTH = TICKS_PER_BEAT // 4

# ------------------------------------------------------------------ fight: A minor, 120 bpm
# 32 bars of 2 s = 64 s: A (lead), B (brass), A with arpeggios, B with both.
FIGHT_A_CHORDS = "A2 F2 C3 G2 A2 F2 G2 E2"
FIGHT_B_CHORDS = "F2 G2 A2 A2 F2 G2 C3 E2"
TRIADS = {"A": "A3+C4+E4", "F": "F3+A3+C4", "C": "C4+E4+G4", "G": "G3+B3+D4",
          "E": "E3+G#3+B3"}
FIGHT_A_LEAD = """E5:3 D5:1 C5:2 A4:2 | F5:3 E5:1 C5:2 A4:2 | G5:3 F5:1 E5:2 C5:2 | D5:4 B4:2 G4:2 |
                  E5:3 D5:1 C5:2 E5:2 | A5:3 G5:1 F5:2 A5:2 | G5:2 F5:2 E5:2 D5:2 | B4:4 G#4:2 E5:2 |"""
FIGHT_B_LEAD = """A4:4 C5:4 | B4:4 D5:4 | C5:6 B4:1 A4:1 | E5:8 |
                  F5:4 E5:2 D5:2 | D5:4 C5:2 B4:2 | C5:4 E5:2 G5:2 | G#5:6 r:2 |"""


def _bass_bar(root):
    r = int(root[-1])
    low, high = root, root[:-1] + str(r + 1)
    return f"{low}:1 {low}:1 {high}:1 {low}:1 {low}:1 {high}:1 {low}:1 {high}:1 |"


def _arp_bar(root):
    a, b, c = TRIADS[root[0]].split("+")
    up = lambda n: n[:-1] + str(int(n[-1]) + 1)
    return " ".join(f"{n}:1" for n in [a, b, c, up(a), up(b), up(c), up(a), c] * 2) + " |"


def _drum_bar(fill, busy):
    """Kick, snare and hi-hat of one bar in sixteenths; the last bar of a section has a fill."""
    if fill:
        kick, snare = "36:2 r:4 36:1 r:1 36:2 r:2 36:1 36:1 r:2", "r:4 38:4 r:4 38:1 38:1 38:1 38:1"
    else:
        kick = "36:2 r:4 36:1 r:1 36:2 r:6" if busy else "36:2 r:6 36:2 r:6"
        snare = "r:4 38:4 r:4 38:4"
    return kick + " |", snare + " |", " ".join(["42:2"] * 8) + " |"


def _octave_down(notes):
    return [(start, length, [p - 12 for p in pitches]) for start, length, pitches in notes]


def fight(passes):
    song = Song(bpm=120)
    bar = song.bar_ticks
    drums = song.part(DRUMS, 0, volume=100, reverb=20)
    bass = song.part(0, 38, volume=92, reverb=10)        # synth bass
    strings = song.part(1, 48, volume=72, pan=48)        # string ensemble
    brass = song.part(2, 61, volume=80, pan=80)          # brass section
    lead = song.part(3, 80, volume=70, pan=70)           # square lead
    arp = song.part(4, 45, volume=68, pan=40)            # pizzicato strings
    sections = [(FIGHT_A_CHORDS, "lead", False), (FIGHT_B_CHORDS, "brass", False),
                (FIGHT_A_CHORDS, "lead", True), (FIGHT_B_CHORDS, "both", True)]
    body = len(sections) * 8 * bar
    for p in range(passes):
        for s, (chords, melody, busy) in enumerate(sections):
            at = p * body + s * 8 * bar
            roots = chords.split()
            for i, root in enumerate(roots):
                k, sn, hh = _drum_bar(fill=i == 7, busy=busy)
                song.add(drums, parse(k, SIXTEENTH, 16), 112, at + i * bar)
                song.add(drums, parse(sn, SIXTEENTH, 16), 100, at + i * bar)
                song.add(drums, parse(hh, SIXTEENTH, 16), 62 if busy else 50, at + i * bar)
                song.add(bass, parse(_bass_bar(root), EIGHTH, 8), 100, at + i * bar)
                song.add(strings, parse(TRIADS[root[0]] + ":8 |", EIGHTH, 8), 70, at + i * bar,
                         gate=1.0)
                if busy:
                    song.add(arp, parse(_arp_bar(root), SIXTEENTH, 16), 64, at + i * bar)
            if s in (0, 2):  # a crash where a section with the lead starts
                song.add(drums, [(0, SIXTEENTH, [49])], 96, at)
            if melody in ("lead", "both"):
                tune = FIGHT_A_LEAD if melody == "lead" else FIGHT_B_LEAD
                song.add(lead, parse(tune, EIGHTH, 8, "fight lead"), 96, at)
                if melody == "both":
                    below = _octave_down(parse(FIGHT_B_LEAD, EIGHTH, 8, "fight brass"))
                    song.add(brass, below, 88, at)
            if melody == "brass":
                song.add(brass, parse(FIGHT_B_LEAD, EIGHTH, 8, "fight brass"), 92, at)
    return song, body


# ------------------------------------------------------------------ menu: C major, 90 bpm
# 12 bars of 8/3 s = 32 s: electric piano, a warm pad, soft bass and shaker, a sparse vibraphone.
MENU_CHORDS = [("C3", "E4+G4+B4"), ("A2", "E4+G4+C5"), ("F2", "E4+A4+C5"), ("G2", "D4+G4+B4"),
               ("C3", "E4+G4+B4"), ("E2", "D4+G4+B4"), ("F2", "E4+A4+C5"), ("G2", "D4+F4+B4"),
               ("A2", "E4+G4+C5"), ("F2", "E4+A4+C5"), ("D3", "D4+F4+A4"), ("G2", "D4+F4+B4")]
MENU_TUNE = """r:4 E5:2 G5:2 | C6:6 B5:2 | A5:8 | r:8 |
               r:4 E5:2 G5:2 | B5:6 A5:2 | G5:8 | r:4 D5:4 |
               E5:4 C5:4 | A4:6 C5:2 | D5:4 F5:4 | D5:8 |"""


def menu(passes):
    song = Song(bpm=90)
    bar = song.bar_ticks
    piano = song.part(0, 4, volume=84, pan=56, reverb=60)   # electric piano
    pad = song.part(1, 89, volume=66, reverb=70)            # warm pad
    bass = song.part(2, 33, volume=86, reverb=20)           # fingered bass
    vibes = song.part(3, 11, volume=72, pan=76, reverb=80)  # vibraphone
    shaker = song.part(DRUMS, 0, volume=60, reverb=30)
    body = len(MENU_CHORDS) * bar
    for p in range(passes):
        at = p * body
        for i, (root, chord) in enumerate(MENU_CHORDS):
            t = at + i * bar
            a, b, c = chord.split("+")
            song.add(piano, parse(f"{a}:1 {b}:1 {c}:1 {b}:1 {a}:1 {b}:1 {c}:1 {b}:1 |", EIGHTH, 8),
                     62, t, gate=1.6)
            song.add(pad, parse(chord + ":8 |", EIGHTH, 8), 58, t, gate=1.0)
            song.add(bass, parse(f"{root}:3 {root}:1 {root}:4 |", EIGHTH, 8), 80, t)
            song.add(shaker, parse("70:1 70:1 70:1 70:1 70:1 70:1 70:1 70:1 |", EIGHTH, 8),
                     38, t)
        song.add(vibes, parse(MENU_TUNE, EIGHTH, 8, "menu tune"), 74, at, gate=1.3)
    return song, body


# ------------------------------------------------------------------ stings
def win():
    song = Song(bpm=132)
    brass = song.part(0, 61, volume=100, reverb=60)
    strings = song.part(1, 48, volume=80, reverb=60)
    timpani = song.part(2, 47, volume=100, reverb=50)
    drums = song.part(DRUMS, 0, volume=100, reverb=60)
    song.add(brass, parse("G4:1 C5:1 E5:1 G5:3 E5:1 G5:1 C6+G5+E5:8", EIGHTH), 108)
    song.add(strings, parse("r:6 C4+E4+G4+C5:10", EIGHTH), 90, gate=1.0)
    song.add(timpani, parse("C3:1 G2:1 C3:1 r:3 G2:1 G2:1 C3:8", EIGHTH), 110)
    song.add(drums, parse("r:6 49:10", EIGHTH), 110)
    return song


def lose():
    song = Song(bpm=76)
    horn = song.part(0, 57, volume=90, reverb=70)     # trombone
    strings = song.part(1, 48, volume=76, reverb=70)
    song.add(horn, parse("A4:2 G4:2 F4:2 E4:6", EIGHTH), 92)
    song.add(strings, parse("D3+F3+A3:6 A2+C3+E3:6", EIGHTH), 80, gate=1.0)
    return song
