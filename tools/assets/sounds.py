#!/usr/bin/env python3
"""Synthesizes tovik's music and sound effects.

Usage: sounds.py OUTDIR

Writes OUTDIR/music.wav (the tune, for make-assets to encode as Ogg Vorbis)
and the three effects winner.wav, launch.wav and crash.wav, all 16-bit PCM at
44.1 kHz stereo. The noise for the drums and effects comes from a fixed seed,
so running this again writes the same files.

The tune is a cheerful space march in C major at 112 beats a minute, about
four minutes long: an intro, a main theme with variations, a second theme, a
calm bridge, a change of key up a tone for the last rounds, and a short
ending. The game plays it at a quarter of full volume and moves on to the
credits while it still plays, so it is mixed loud and ends gently.
"""

import math
import os
import random
import sys
import wave

import numpy as np

RATE = 44100
BPM = 112
BEAT = 60.0 / BPM
BAR = 4 * BEAT

NOTE_NAMES = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def midi(name):
    """'C5', 'F#4', 'Bb3' to a MIDI note number (C4 = 60)."""
    n = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        n, rest = n + 1, rest[1:]
    elif rest.startswith('b'):
        n, rest = n - 1, rest[1:]
    return 12 * (int(rest) + 1) + n


def hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def noise(seed, seconds):
    """White noise from Python's own generator, the same on every machine."""
    rng = random.Random(seed)
    return np.array([rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))])


def highpass(x):
    """A crude high-pass: the difference of neighbouring samples."""
    return np.diff(x, prepend=0.0)


def lowpass(x, width):
    """A moving average over width samples."""
    kernel = np.ones(width) / width
    return np.convolve(x, kernel)[:len(x)]


def envelope(n, attack, decay, sustain, release):
    """Attack-decay-sustain over n samples, then a release tail appended."""
    t = np.arange(n) / RATE
    env = np.full(n, sustain)
    a = t < attack
    env[a] = t[a] / attack
    d = (t >= attack) & (t < attack + decay)
    env[d] = 1.0 - (1.0 - sustain) * (t[d] - attack) / decay
    tail = sustain * np.exp(-np.arange(int(release * RATE * 4)) / (release * RATE))
    return np.concatenate([env, tail])


# ------------------------------------------------------------ instruments ---

def lead(note, seconds):
    """A soft hollow lead: odd harmonics, vibrato that grows in."""
    env = envelope(int(seconds * RATE), 0.012, 0.12, 0.7, 0.07)
    t = np.arange(len(env)) / RATE
    f = hz(note)
    vib = 0.004 * np.minimum(t / 0.35, 1.0) * np.sin(2 * math.pi * 5.5 * t)
    phase = 2 * math.pi * f * (t + np.cumsum(vib) / RATE)
    wave_ = (np.sin(phase) + 0.3 * np.sin(3 * phase) + 0.12 * np.sin(5 * phase) + 0.05 * np.sin(7 * phase)
             + 0.2 * np.sin(2 * phase))
    return 0.26 * env * wave_


def bell(note, seconds):
    """A glockenspiel-like ping for the counter-melody."""
    n = int(max(seconds, 0.6) * RATE * 2)
    t = np.arange(n) / RATE
    f = hz(note)
    wave_ = (np.sin(2 * math.pi * f * t) * np.exp(-t / 0.5)
             + 0.35 * np.sin(2 * math.pi * f * 2.76 * t) * np.exp(-t / 0.12)
             + 0.15 * np.sin(2 * math.pi * f * 5.4 * t) * np.exp(-t / 0.05))
    attack = np.minimum(t / 0.003, 1.0)
    return 0.16 * attack * wave_


def pluck(note, seconds):
    """A short plucked string for the arpeggios: bright, fading fast."""
    n = int(seconds * RATE * 3)
    t = np.arange(n) / RATE
    f = hz(note)
    wave_ = np.zeros(n)
    for k in range(1, 7):
        wave_ += np.sin(2 * math.pi * f * k * t) / k * np.exp(-t * (3.0 + 2.5 * k))
    attack = np.minimum(t / 0.002, 1.0)
    return 0.13 * attack * wave_


def pad(notes, seconds):
    """A warm chord: each tone two slightly detuned voices, one per side."""
    env = envelope(int(seconds * RATE), 0.35, 0.3, 0.8, 0.45)
    t = np.arange(len(env)) / RATE
    left, right = np.zeros(len(t)), np.zeros(len(t))
    for note in notes:
        for detune, side in ((0.997, left), (1.003, right)):
            f = hz(note) * detune
            for k in range(1, 5):
                side += np.sin(2 * math.pi * f * k * t + k) / k ** 1.6
    return 0.045 * env * left, 0.045 * env * right


def bass(note, seconds):
    env = envelope(int(seconds * RATE), 0.006, 0.15, 0.6, 0.05)
    t = np.arange(len(env)) / RATE
    p = 2 * math.pi * hz(note) * t
    return 0.28 * env * (np.sin(p) + 0.35 * np.sin(2 * p) + 0.12 * np.sin(3 * p))


NOISE = noise(7, 1.0)


def kick():
    n = int(0.35 * RATE)
    t = np.arange(n) / RATE
    f = 45 + 110 * np.exp(-t / 0.03)
    return 0.45 * np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.11)


def snare():
    n = int(0.25 * RATE)
    t = np.arange(n) / RATE
    body = np.sin(2 * math.pi * 190 * t) * np.exp(-t / 0.04)
    rattle = highpass(NOISE[:n]) * np.exp(-t / 0.07)
    return 0.2 * body + 0.22 * rattle


def hat(open_):
    n = int((0.3 if open_ else 0.06) * RATE)
    t = np.arange(n) / RATE
    sizzle = highpass(highpass(NOISE[5000:5000 + n]))
    return 0.07 * sizzle * np.exp(-t / (0.09 if open_ else 0.015))


KICK, SNARE, HAT, OPEN_HAT = kick(), snare(), hat(False), hat(True)


# ------------------------------------------------------------------ score ---

# Chords as root note and quality, one per bar.
CHORD_TONES = {'': (0, 4, 7), 'm': (0, 3, 7), '7': (0, 4, 7, 10)}


def chord(name):
    """'C', 'Am', 'G7' to (root pitch class, intervals)."""
    root = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        root, rest = root + 1, rest[1:]
    return root, CHORD_TONES[rest]


def melody(text):
    """'E5:1 G5:0.5 r:0.5 | ...' to [(beat, beats, note)], bars of 4 beats."""
    notes, beat = [], 0.0
    for bar in text.split('|'):
        start = beat
        for token in bar.split():
            name, length = token.split(':')
            if name != 'r':
                notes.append((beat, float(length), midi(name)))
            beat += float(length)
        assert abs(beat - start - 4) < 1e-9, f'bar of {beat - start} beats: {bar}'
    return notes


PROG_A = 'C Am F G C Am Dm G'.split()
PROG_B = 'F G Em Am F G C C'.split()
PROG_C = 'Am F C G Am F G G'.split()
PROG_INTRO = 'C C F G'.split()
PROG_END = 'C F C C'.split()

THEME_A = melody(
    'E5:1 G5:1 C6:1.5 B5:0.5 | A5:1 E5:1 C5:2 | F5:1 A5:1 C6:1 A5:1 | G5:2.5 r:0.5 D5:0.5 E5:0.5 |'
    'E5:1 G5:1 C6:1.5 D6:0.5 | E6:1 D6:0.5 C6:0.5 A5:2 | F5:1 A5:1 D6:1 C6:1 | B5:1.5 A5:0.5 G5:2')
THEME_A2 = melody(
    'E5:1 G5:1 C6:1.5 B5:0.5 | A5:1 E5:1 C5:2 | F5:1 A5:1 C6:1 A5:1 | G5:2.5 r:0.5 D5:0.5 E5:0.5 |'
    'G5:0.5 E5:0.5 G5:0.5 C6:0.5 E6:1 D6:1 | C6:1 A5:1 E5:2 | F5:0.5 G5:0.5 A5:0.5 C6:0.5 D6:1 F6:1 |'
    'E6:1 D6:1 B5:1 G5:1')
THEME_B = melody(
    'C6:1.5 A5:0.5 F5:1 A5:1 | B5:1.5 G5:0.5 D5:1 G5:1 | B5:1 C6:1 B5:1 G5:1 | A5:3 r:1 |'
    'A5:1 C6:1 F6:1.5 E6:0.5 | D6:1 B5:1 G5:1 D6:1 | E6:1.5 D6:0.5 C6:1 G5:1 | C6:3 r:1')
THEME_C = melody(
    'A4:1.5 C5:0.5 E5:2 | F5:1.5 E5:0.5 C5:2 | E5:1 G5:1 C5:1 E5:1 | D5:3 r:1 |'
    'A4:1 C5:1 E5:1 A5:1 | A5:1.5 G5:0.5 F5:1 C5:1 | D5:1 G5:1 B5:1 D6:1 | D6:2 r:2')
# The counter-melody of the bells: answers in the gaps of the theme.
BELLS_A = melody(
    'r:3 G6:0.5 E6:0.5 | r:3 C7:0.5 A6:0.5 | r:3 F6:0.5 A6:0.5 | r:2 B6:0.5 G6:0.5 D6:0.5 B5:0.5 |'
    'r:3 G6:0.5 C7:0.5 | r:3 A6:0.5 E6:0.5 | r:3 D6:0.5 F6:0.5 | r:2 G6:0.5 B6:0.5 D7:1')
ENDING = melody('E5:1 G5:1 C6:2 | A5:1 C6:1 F6:2 | E6:4 | C6:4')

# name, progression, lead, bells, drums, key shift.
# drums: 0 none, 1 hats only, 2 light (kick and hats), 3 full.
SECTIONS = [
    ('intro', PROG_INTRO, [], [], 1, 0),
    ('A', PROG_A, THEME_A, [], 2, 0),
    ('A2', PROG_A, THEME_A2, BELLS_A, 3, 0),
    ('B', PROG_B, THEME_B, [], 3, 0),
    ('A', PROG_A, THEME_A, BELLS_A, 3, 0),
    ('bridge', PROG_C, [], [], 1, 0),
    ('C', PROG_C, THEME_C, [], 2, 0),
    ('B', PROG_B, THEME_B, [], 3, 0),
    ('A2', PROG_A, THEME_A2, BELLS_A, 3, 0),
    ('break', PROG_A, [], BELLS_A, 1, 0),
    ('A up', PROG_A, THEME_A, [], 3, 2),
    ('B up', PROG_B, THEME_B, [], 3, 2),
    ('C up', PROG_C, THEME_C, [], 2, 2),
    ('A2 up', PROG_A, THEME_A2, BELLS_A, 3, 2),
    ('end', PROG_END, ENDING, [], 2, 2),
]


class Mix:
    """Two float channels and a send to the echo."""

    def __init__(self, seconds):
        n = int(seconds * RATE)
        self.left, self.right = np.zeros(n), np.zeros(n)
        self.echo_left, self.echo_right = np.zeros(n), np.zeros(n)

    def add(self, at, sound, pan=0.0, echo=0.0, right=None):
        """Adds sound at second at; pan -1 left to 1 right; echo is the send."""
        i = int(at * RATE)
        r = sound if right is None else right
        n = min(len(sound), len(self.left) - i)
        if n <= 0:
            return
        gl, gr = math.sqrt((1 - pan) / 2) * 1.414, math.sqrt((1 + pan) / 2) * 1.414
        self.left[i:i + n] += gl * sound[:n]
        self.right[i:i + n] += gr * r[:n]
        if echo:
            self.echo_left[i:i + n] += echo * gl * sound[:n]
            self.echo_right[i:i + n] += echo * gr * r[:n]

    def finish(self):
        """Ping-pong echo on a dotted eighth, a soft room, a gentle limit."""
        delay = int(0.75 * BEAT * RATE)
        left, right = self.left, self.right
        el, er = lowpass(self.echo_left, 6), lowpass(self.echo_right, 6)
        gain = 0.42
        for k in range(1, 6):
            src = er if k % 2 else el
            dst = left if k % 2 else right
            d = k * delay
            dst[d:] += gain ** k * src[:-d]
        # A small room: a few early reflections of the whole mix.
        room_l, room_r = lowpass(left, 12), lowpass(right, 12)
        for ms, g in ((23, 0.13), (37, 0.11), (53, 0.09), (79, 0.07), (113, 0.05)):
            d = int(ms * RATE / 1000)
            left[d:] += g * room_r[:-d]
            right[d:] += g * room_l[:-d]
        out = np.stack([left, right], axis=1)
        out = np.tanh(out * 0.7)
        return out * (0.93 / np.max(np.abs(out)))


def play_bar(mix, at, chord_name, shift, drums, last_of_section, energy):
    root, tones = chord(chord_name)
    root += shift
    # Pad: the chord around middle C.
    chord_notes = [48 + (root + i) % 12 + (12 if (root + i) % 12 < 5 else 0) for i in tones]
    l, r = pad(chord_notes, BAR)
    mix.add(at, l, right=r, echo=0.0)
    # Bass: root, octave and fifth in a walking pulse.
    low = 36 + root % 12
    if low > 43:
        low -= 12
    pattern = ((0, 0.9, 0), (1.5, 0.4, 0), (2, 0.9, 7), (3, 0.4, 12), (3.5, 0.4, 7))
    for beat, length, step in pattern:
        mix.add(at + beat * BEAT, bass(low + step, length * BEAT))
    # Arpeggio: sixteenths across two octaves, sides alternating.
    arp = [60 + (root + i) % 12 for i in tones[:3]]
    arp = arp + [n + 12 for n in arp]
    order = (0, 1, 2, 3, 4, 3, 2, 1, 0, 2, 1, 3, 2, 4, 5, 4)
    for i, k in enumerate(order):
        if energy < 1 and i % 2:
            continue
        mix.add(at + i * BEAT / 4, pluck(arp[k], BEAT / 4), pan=(-0.45 if i % 2 else 0.45), echo=0.25)
    # Drums.
    if drums >= 1:
        for i in range(8):
            mix.add(at + i * BEAT / 2, OPEN_HAT if (drums >= 3 and i == 7) else HAT,
                    pan=0.3, echo=0.0)
    if drums >= 2:
        for beat in ((0, 2, 2.5) if drums >= 3 else (0, 2)):
            mix.add(at + beat * BEAT, KICK)
    if drums >= 3:
        if last_of_section:
            for i in range(4):
                mix.add(at + (2 + i * 0.5) * BEAT, SNARE * (0.6 + 0.1 * i), pan=-0.1)
        else:
            for beat in (1, 3):
                mix.add(at + beat * BEAT, SNARE, pan=-0.1)


def music():
    bars = sum(len(s[1]) for s in SECTIONS)
    mix = Mix(bars * BAR + 4.0)
    at = 0.0
    for name, prog, theme, bells, drums, shift in SECTIONS:
        ending = name == 'end'
        for i, chord_name in enumerate(prog):
            if ending and i == len(prog) - 1:
                # The last chord rings out alone.
                root, tones = chord(chord_name)
                notes = [48 + root + shift + step for step in tones] + [60 + root + shift]
                l, r = pad(notes, 2 * BAR)
                mix.add(at, l * 1.3, right=r * 1.3)
                mix.add(at, bass(36 + root + shift, 2 * BAR))
                mix.add(at, KICK)
                for k, n in enumerate(notes[1:]):
                    mix.add(at + k * 0.09, bell(n + 24, 2.0), echo=0.4)
                continue
            play_bar(mix, at + i * BAR, chord_name, shift, drums, i == len(prog) - 1,
                     energy=0 if name in ('intro', 'bridge') and i < 2 else 1)
        for beat, length, note in theme:
            mix.add(at + beat * BEAT, lead(note + shift, length * BEAT * 0.92), echo=0.35)
        for beat, length, note in bells:
            mix.add(at + beat * BEAT, bell(note + shift, length * BEAT), pan=0.35, echo=0.3)
        at += len(prog) * BAR
    return mix.finish()


# ---------------------------------------------------------------- effects ---

def winner():
    """A rising fanfare: three quick notes up to a bright held chord."""
    mix = Mix(1.6)
    for k, note in enumerate((midi('C5'), midi('E5'), midi('G5'))):
        mix.add(k * 0.11, brass(note, 0.1) * 0.9, pan=-0.2 + 0.2 * k)
    for note, pan in ((midi('C6'), 0.0), (midi('G5'), -0.3), (midi('E5'), 0.3)):
        mix.add(0.33, brass(note, 0.85, swell=True), pan=pan)
    for k, note in enumerate((72, 76, 79, 84, 88, 91, 96)):
        mix.add(0.36 + k * 0.05, bell(note + 12, 0.5) * 0.8, pan=-0.6 + 0.2 * k)
    return effect(mix, 1.6)


def brass(note, seconds, swell=False):
    env = envelope(int(seconds * RATE), 0.02, 0.1, 0.85, 0.12)
    t = np.arange(len(env)) / RATE
    vib = (0.006 * np.minimum(t / 0.3, 1.0) * np.sin(2 * math.pi * 6 * t)) if swell else 0 * t
    p = 2 * math.pi * hz(note) * (t + np.cumsum(vib) / RATE)
    bright = 1.0 + (0.4 * np.minimum(t / 0.4, 1.0) if swell else 0)
    wave_ = sum(np.sin(k * p) * (bright ** (k - 1)) / k ** 1.2 for k in range(1, 8))
    return 0.2 * env * wave_


def launch():
    """A springy boing and a rising whoosh."""
    mix = Mix(0.9)
    n = int(0.7 * RATE)
    t = np.arange(n) / RATE
    f = 180 * np.exp(t * 2.6) * (1 + 0.25 * np.sin(2 * math.pi * 14 * t) * np.exp(-t / 0.25))
    boing = np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.25) * np.minimum(t / 0.005, 1)
    mix.add(0.0, 0.5 * boing)
    whoosh = resonant(noise(11, 0.8), 300, 3000, 0.8) * np.sin(np.linspace(0, math.pi, int(0.8 * RATE))) ** 2
    mix.add(0.02, 0.5 * whoosh, pan=0.3)
    return effect(mix, 0.9)


def resonant(x, f_start, f_end, q):
    """Noise through a band-pass whose centre sweeps from f_start to f_end."""
    n = len(x)
    out = np.zeros(n)
    low = band = 0.0
    damp = 1.0 / q
    for i in range(n):
        f = f_start * (f_end / f_start) ** (i / n)
        c = 2 * math.sin(math.pi * f / RATE)
        low += c * band
        high = x[i] - low - damp * band
        band += c * high
        out[i] = band
    return out / np.max(np.abs(out))


def crash():
    """A cartoon bonk falling into a heavy thud and a crunch of rubble."""
    mix = Mix(1.2)
    n = int(0.3 * RATE)
    t = np.arange(n) / RATE
    f = 700 * np.exp(-t * 6)
    bonk = np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.12)
    mix.add(0.0, 0.35 * bonk)
    n = int(0.8 * RATE)
    t = np.arange(n) / RATE
    f = 32 + 90 * np.exp(-t / 0.06)
    thud = np.sin(2 * math.pi * np.cumsum(f) / RATE) * np.exp(-t / 0.22)
    mix.add(0.05, 0.9 * thud)
    rng = random.Random(23)
    grit = lowpass(noise(13, 0.9), 5)
    for k in range(9):
        at = 0.05 + rng.uniform(0, 0.35) * (k / 9)
        length = int(rng.uniform(0.03, 0.12) * RATE)
        start = rng.randrange(0, len(grit) - length)
        grain = grit[start:start + length] * np.exp(-np.arange(length) / (0.03 * RATE))
        mix.add(at, grain * rng.uniform(0.4, 0.8), pan=rng.uniform(-0.6, 0.6))
    return effect(mix, 1.2)


def effect(mix, seconds):
    out = np.stack([mix.left, mix.right], axis=1)[:int(seconds * RATE)]
    fade = int(0.05 * RATE)
    out[-fade:] *= np.linspace(1, 0, fade)[:, None]
    return out * (0.8 / np.max(np.abs(out)))


def write_wav(path, samples):
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype('<i2')
    with wave.open(path, 'wb') as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: sounds.py OUTDIR\n')
        return 2
    out = argv[1]
    write_wav(os.path.join(out, 'winner.wav'), winner())
    write_wav(os.path.join(out, 'launch.wav'), launch())
    write_wav(os.path.join(out, 'crash.wav'), crash())
    write_wav(os.path.join(out, 'music.wav'), music())
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
