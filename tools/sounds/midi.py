"""Standard MIDI files (format 1) from note lists, and a compact text notation for the notes.

A part is written as tokens separated by spaces: a note "C4:2" (name, optional # or b, octave
with C4 = 60, then its length in the part's units), a chord "C4+E4+G4:4", a rest "r:2", or a
drum "36:1" (a MIDI note number, as on the percussion channel). "|" marks a bar line and is
only checked: every bar must hold exactly the units of one bar.
"""
import struct

TICKS_PER_BEAT = 480
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """"C4" -> 60, "G#3" -> 56, "Bb4" -> 70, "36" -> 36."""
    if name.isdigit():
        return int(name)
    pitch = NAMES[name[0].upper()]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def parse(text, unit_ticks, bar_units=None, where="part"):
    """Tokens -> [(start tick, length ticks, [note numbers])]; rests give no entry."""
    notes, tick, bar_start, bar = [], 0, 0, 1
    for token in text.split():
        if token == "|":
            if bar_units is not None and tick - bar_start != bar_units * unit_ticks:
                raise ValueError(f"{where}: bar {bar} holds {(tick - bar_start) / unit_ticks} "
                                 f"units instead of {bar_units}")
            bar_start, bar = tick, bar + 1
            continue
        pitches, _, length = token.partition(":")
        ticks = round(float(length or 1) * unit_ticks)
        if pitches != "r":
            notes.append((tick, ticks, [note_number(p) for p in pitches.split("+")]))
        tick += ticks
    return notes


class Song:
    def __init__(self, bpm, beats_per_bar=4):
        self.bpm, self.beats_per_bar = bpm, beats_per_bar
        self.tracks = []  # (channel, program, volume, pan, reverb, [(tick, len, notes, velocity)])

    @property
    def bar_ticks(self):
        return self.beats_per_bar * TICKS_PER_BEAT

    def seconds(self, ticks):
        return ticks / TICKS_PER_BEAT * 60.0 / self.bpm

    def part(self, channel, program, volume=100, pan=64, reverb=40):
        track = (channel, program, volume, pan, reverb, [])
        self.tracks.append(track)
        return track[5]

    @staticmethod
    def add(events, notes, velocity, offset_ticks=0, gate=0.92):
        for start, length, pitches in notes:
            for p in pitches:
                events.append((start + offset_ticks, max(1, round(length * gate)), p, velocity))

    def write(self, path):
        chunks = [self._tempo_track()] + [self._track(*t) for t in self.tracks]
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS_PER_BEAT))
            for data in chunks:
                f.write(b"MTrk" + struct.pack(">I", len(data)) + data)

    def _tempo_track(self):
        micros = round(60_000_000 / self.bpm)
        return _events([(0, bytes([0xFF, 0x51, 3]) + micros.to_bytes(3, "big"))])

    @staticmethod
    def _track(channel, program, volume, pan, reverb, notes):
        ev = [(0, bytes([0xC0 | channel, program])),
              (0, bytes([0xB0 | channel, 7, volume])),
              (0, bytes([0xB0 | channel, 10, pan])),
              (0, bytes([0xB0 | channel, 91, reverb]))]
        for start, length, pitch, velocity in notes:
            ev.append((start, bytes([0x90 | channel, pitch, velocity])))
            ev.append((start + length, bytes([0x80 | channel, pitch, 0])))
        return _events(ev)


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _events(events):
    # At the same tick, note-offs (0x8n) and set-up messages come before note-ons.
    events.sort(key=lambda e: (e[0], (e[1][0] & 0xF0) == 0x90))
    data, last = bytearray(), 0
    for tick, message in events:
        data += _varlen(tick - last) + message
        last = tick
    return bytes(data + _varlen(0) + bytes([0xFF, 0x2F, 0]))
