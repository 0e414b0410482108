#!/usr/bin/env python3
"""Makes the game's music and sound effects and writes them as OGG Vorbis under assets/.

Music: five tracks composed here as MIDI (melody, bass, chords and a light rhythm; each track
with its own key, tempo, metre and instruments), rendered with FluidSynth and a General MIDI
sound font, evened out in loudness with sox and encoded with oggenc. Effects: synthesised here
sample by sample, shaped with sox and encoded the same way. Every choice is seeded, so a run
makes the same files every time (with the same versions of the tools).

    tools/sounds/make_sounds.py [--out assets] [--only music|effects] [--keep DIR]

Needs fluidsynth, fluid-soundfont-gm, sox and vorbis-tools (scripts/setup-deps installs them).
"""

import argparse
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
# Loudness every track is brought to (RMS, dBFS); peaks stay below PEAK_LIMIT.
MUSIC_RMS_DB = -19.0
EFFECT_RMS_DB = -17.0
PEAK_LIMIT_DB = -1.0

# ---------------------------------------------------------------------------------------------
# MIDI writing


def var_len(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


class Track:
    """Events of one MIDI track, in ticks; written sorted by time."""

    def __init__(self):
        self.events = []  # (tick, order, bytes)

    def add(self, tick, data, order=1):
        self.events.append((int(round(tick)), order, bytes(data)))

    def note(self, tick, length, channel, pitch, velocity):
        pitch = max(0, min(127, pitch))
        velocity = max(1, min(127, int(velocity)))
        self.add(tick, [0x90 | channel, pitch, velocity], 2)
        self.add(tick + length, [0x80 | channel, pitch, 0], 0)

    def program(self, tick, channel, program):
        self.add(tick, [0xC0 | channel, program], 0)

    def control(self, tick, channel, controller, value):
        self.add(tick, [0xB0 | channel, controller, value], 0)

    def meta(self, tick, kind, payload):
        self.add(tick, bytes([0xFF, kind]) + var_len(len(payload)) + payload, 0)

    def encode(self):
        out = bytearray()
        last = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += var_len(tick - last) + data
            last = tick
        out += var_len(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def write_midi(path, tracks, ppq):
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), ppq))
        for t in tracks:
            f.write(t.encode())


# ---------------------------------------------------------------------------------------------
# Composition

PPQ = 480
MAJOR = [0, 2, 4, 5, 7, 9, 11]
NAMES = {"C": 0, "D": 2, "Eb": 3, "E": 4, "F": 5, "G": 7, "A": 9, "Bb": 10}

# Rhythms of a melody bar, as note lengths in eighths (negative: a rest), per metre.
RHYTHMS = {
    4: [[2, 2, 2, 2], [3, 1, 2, 2], [2, 1, 1, 4], [1, 1, 2, 2, 2], [4, 2, 2], [2, 2, 4],
        [3, 1, 3, 1], [2, -1, 1, 2, 2]],
    3: [[2, 2, 2], [3, 1, 2], [4, 2], [2, 1, 1, 2], [6]],
}


class Song:
    def __init__(self, tune):
        self.tune = tune
        self.rng = random.Random(tune["seed"])
        self.beats = tune["metre"]
        self.bar = PPQ * self.beats
        self.tonic = 60 + NAMES[tune["key"]]
        if self.tonic > 65:
            self.tonic -= 12

    def scale_pitch(self, degree, octave=0):
        """Pitch of a scale degree (0 = tonic; may run past 6 or below 0)."""
        o, d = divmod(degree, 7)
        return self.tonic + 12 * (o + octave) + MAJOR[d]

    def chord_degrees(self, root):
        return [root, root + 2, root + 4]

    def melody_phrase(self, chords):
        """A phrase over the given chord roots: (start eighth, length in eighths, degree)."""
        notes = []
        degree = self.rng.choice([2, 4, 7])
        eighth = 0
        per_bar = self.beats * 2
        for i, root in enumerate(chords):
            rhythm = self.rng.choice(RHYTHMS[self.beats])
            last_bar = i == len(chords) - 1
            if last_bar:
                rhythm = [per_bar] if self.beats == 3 else [4, 4]
            pos = 0
            for j, length in enumerate(rhythm):
                if length < 0:
                    pos += -length
                    continue
                tones = [d + 7 * k for d in self.chord_degrees(root) for k in (0, 1)]
                if pos == 0 or (last_bar and j == len(rhythm) - 1):
                    # Strong beats land on a chord tone near the last note; phrases end home.
                    if last_bar and j == len(rhythm) - 1:
                        tones = [root, root + 7]
                    degree = min(tones, key=lambda t: (abs(t - degree), self.rng.random()))
                else:
                    degree += self.rng.choice([-2, -1, -1, 1, 1, 2])
                degree = max(0, min(9, degree))  # within a tenth
                notes.append((eighth + pos, length, degree))
                pos += length
            eighth += per_bar
        return notes

    def compose(self):
        tune = self.tune
        prog = tune["progression"]  # chord roots (scale degrees) of an 8-bar section
        bridge = tune["bridge"]
        phrase_a = self.melody_phrase(prog[:4])
        phrase_a2 = self.melody_phrase(prog[4:])
        phrase_b = self.melody_phrase(bridge[:4])
        phrase_b2 = self.melody_phrase(bridge[4:])
        # Intro, A A B A, a quieter A, B, A and an outro that comes home: bars of chords and
        # the melody phrases they carry (None: no melody).
        sections = [("intro", prog[:4], None)]
        for name in ["A", "A", "B", "A", "Asoft", "B", "A"]:
            if name.startswith("A"):
                sections.append((name, prog[:4], phrase_a))
                sections.append((name, prog[4:], phrase_a2 if name != "Asoft" else phrase_a))
            else:
                sections.append((name, bridge[:4], phrase_b))
                sections.append((name, bridge[4:], phrase_b2))
        sections.append(("outro", prog[:3] + [0], None))

        tempo = Track()
        tempo.meta(0, 0x51, struct.pack(">I", int(60_000_000 / tune["bpm"]))[1:])
        tempo.meta(0, 0x58, bytes([self.beats, 2, 24, 8]))
        melody, harmony, bass, drums = Track(), Track(), Track(), Track()
        for ch, trk, prg, vol in [(0, melody, tune["lead"], 96), (1, harmony, tune["chords"], 78),
                                  (2, bass, tune["bass"], 96)]:
            trk.program(0, ch, prg)
            trk.control(0, ch, 7, vol)
            trk.control(0, ch, 91, 52)  # reverb
            trk.control(0, ch, 10, [64, 46, 64][ch])
        if "counter" in tune:
            harmony.program(0, 3, tune["counter"])
            harmony.control(0, 3, 7, 70)
            harmony.control(0, 3, 91, 60)
            harmony.control(0, 3, 10, 84)
        drums.control(0, 9, 7, 64)
        drums.control(0, 9, 91, 30)

        eighth = PPQ // 2
        tick = 0
        for name, roots, phrase in sections:
            soft = name in ("Asoft", "intro", "outro")
            for bar_index, root in enumerate(roots):
                self.chords_bar(harmony, tick, root, soft)
                self.bass_bar(bass, tick, root)
                if name not in ("intro", "outro") or bar_index > 0:
                    self.drum_bar(drums, tick, soft, name == "outro" and bar_index == 3)
                if "counter" in tune and name == "B":
                    root_pitch = self.scale_pitch(root + 4, 1)
                    harmony.note(tick, self.bar - 20, 3, root_pitch, 58)
                tick += self.bar
            if phrase:
                start = tick - self.bar * len(roots)
                # The melody an octave over the chords, so that the two never blur.
                for pos, length, degree in phrase:
                    vel = (72 if soft else 88) + self.rng.randint(-6, 6) + (6 if pos % 4 == 0 else 0)
                    melody.note(start + pos * eighth, length * eighth - 30, 0,
                                self.scale_pitch(degree, 1), vel)
        # The last chord rings out for a bar before the end of the track.
        end = tick + self.bar
        tempo.meta(end, 0x01, b"end")
        return [tempo, melody, harmony, bass, drums], end

    def chords_bar(self, trk, tick, root, soft):
        style = self.tune["chord_style"]
        tones = [self.scale_pitch(d) for d in self.chord_degrees(root)]
        vel = 52 if soft else 62
        beat = PPQ
        if style == "arpeggio":
            order = [0, 1, 2, 1, 0, 2, 1, 2] if self.beats == 4 else [0, 1, 2, 1, 2, 1]
            for i, k in enumerate(order):
                trk.note(tick + i * beat // 2, beat, 1, tones[k] + (12 if i % 4 == 2 else 0), vel)
        elif style == "waltz":
            trk.note(tick, beat * 3 - 30, 1, tones[0] - 12, vel)
            for b in (1, 2):
                for p in tones:
                    trk.note(tick + b * beat, beat - 60, 1, p, vel - 8)
        elif style == "pad":
            for p in tones:
                trk.note(tick, self.bar - 30, 1, p, vel - 4)
        else:  # strum: on the beats, lightly spread
            for b in range(self.beats):
                for i, p in enumerate(tones):
                    trk.note(tick + b * beat + i * 18, beat - 40, 1, p, vel - (8 if b % 2 else 0))

    def bass_bar(self, trk, tick, root):
        r = self.scale_pitch(root, -2) if self.scale_pitch(root, -2) >= 36 else self.scale_pitch(root, -1)
        fifth = r + 7
        beat = PPQ
        if self.beats == 3:
            trk.note(tick, beat * 2 - 40, 2, r, 92)
            trk.note(tick + 2 * beat, beat - 40, 2, fifth, 78)
        else:
            pattern = self.tune.get("bass_pattern", "walk")
            if pattern == "walk":
                for b, p in enumerate([r, r + 4 if root in (0, 3, 4) else r + 3, fifth, r + 12]):
                    trk.note(tick + b * beat, beat - 40, 2, p, 90 if b == 0 else 76)
            else:
                trk.note(tick, beat * 2 - 40, 2, r, 92)
                trk.note(tick + 2 * beat, beat - 40, 2, fifth, 80)
                trk.note(tick + 3 * beat, beat - 40, 2, r, 76)

    def drum_bar(self, trk, tick, soft, last):
        beat = PPQ
        kit = self.tune["drums"]
        scale = 0.7 if soft else 1.0
        if last:
            trk.note(tick, beat, 9, 36, 70 * scale)
            return
        for b in range(self.beats):
            t = tick + b * beat
            if b == 0:
                trk.note(t, 60, 9, 36, 72 * scale)  # soft kick
            if self.beats == 4 and b in (1, 3):
                trk.note(t, 60, 9, kit["back"], 52 * scale)
            if self.beats == 3 and b > 0:
                trk.note(t, 60, 9, kit["back"], 40 * scale)
            for half in (0, 1):
                vel = (46 if half == 0 else 30) * scale
                trk.note(t + half * beat // 2, 40, 9, kit["tick"], vel + self.rng.randint(-4, 4))


# Five tracks, each its own key, tempo, metre and band.  Programs are General MIDI (0-based).
SONGS = [
    {"name": "1", "seed": 11, "key": "F", "bpm": 104, "metre": 4,
     "progression": [0, 5, 3, 4, 0, 5, 1, 4], "bridge": [3, 4, 2, 5, 3, 4, 0, 4],
     "lead": 73, "chords": 24, "bass": 32, "chord_style": "arpeggio",
     "drums": {"back": 37, "tick": 42}},          # flute over nylon guitar
    {"name": "2", "seed": 23, "key": "G", "bpm": 112, "metre": 4,
     "progression": [0, 3, 0, 4, 0, 3, 4, 0], "bridge": [3, 0, 3, 4, 5, 3, 1, 4],
     "lead": 71, "chords": 25, "bass": 33, "chord_style": "strum",
     "bass_pattern": "root", "drums": {"back": 39, "tick": 70}},  # clarinet, steel guitar
    {"name": "3", "seed": 37, "key": "D", "bpm": 92, "metre": 4,
     "progression": [0, 2, 3, 4, 5, 3, 1, 4], "bridge": [3, 4, 5, 2, 3, 1, 4, 4],
     "lead": 11, "chords": 4, "bass": 32, "chord_style": "pad",
     "counter": 48, "drums": {"back": 37, "tick": 42}},  # vibraphone over electric piano
    {"name": "4", "seed": 41, "key": "Bb", "bpm": 100, "metre": 4,
     "progression": [0, 4, 5, 3, 0, 4, 3, 4], "bridge": [5, 3, 0, 4, 5, 3, 1, 4],
     "lead": 21, "chords": 12, "bass": 32, "chord_style": "arpeggio",
     "drums": {"back": 37, "tick": 70}},          # accordion over marimba
    {"name": "5", "seed": 53, "key": "E", "bpm": 96, "metre": 3,
     "progression": [0, 3, 4, 0, 5, 1, 4, 0], "bridge": [3, 0, 1, 4, 3, 0, 4, 4],
     "lead": 0, "chords": 48, "bass": 45, "chord_style": "waltz",
     "drums": {"back": 42, "tick": 44}},          # a waltz: piano over strings
]

# ---------------------------------------------------------------------------------------------
# Effects, synthesised sample by sample (mono, RATE)


def envelope(t, attack, hold, release):
    if t < attack:
        return t / attack
    if t < attack + hold:
        return 1.0
    return max(0.0, 1.0 - (t - attack - hold) / release)


def whistle(rng):
    # A steam whistle: three chime pipes a chord apart and the octave of the lowest, breathy, each
    # blast rising a little in pitch as the steam comes up; two short blasts.
    out = []
    pipes = [(587.3, 0.5), (740.0, 0.35), (880.0, 0.3), (1174.6, 0.12)]
    phases = [0.0] * len(pipes)
    dur = 1.25
    for i in range(int(dur * RATE)):
        t = i / RATE
        since = t if t < 0.42 else t - 0.42
        blast = envelope(t, 0.05, 0.22, 0.08) if t < 0.42 else envelope(since, 0.06, 0.5, 0.27)
        rise = 1 + 0.015 * (1 - math.exp(-since / 0.06))
        s = 0.0
        for k, (f, a) in enumerate(pipes):
            phases[k] += 2 * math.pi * f * rise / RATE
            s += a * math.sin(phases[k])
        s += 0.05 * (rng.random() * 2 - 1)  # steam
        out.append(s * blast)
    return out


def bell(t, f, decay, partials=((1, 1.0), (2.76, 0.45), (5.4, 0.25), (8.93, 0.1))):
    # Partials above 16 kHz are left out (they would fold back below the Nyquist limit).
    return sum(a * math.sin(2 * math.pi * f * r * t) * math.exp(-t * decay * r ** 0.5)
               for r, a in partials if f * r < 16000)


def chime(rng):
    # Two bright bell strokes a major third apart.
    out = []
    dur = 1.4
    for i in range(int(dur * RATE)):
        t = i / RATE
        s = bell(t, 1318.5, 3.2) * min(1, t / 0.002)
        if t > 0.16:
            s += 0.9 * bell(t - 0.16, 1661.2, 3.0) * min(1, (t - 0.16) / 0.002)
        out.append(s)
    return out


def crash(rng):
    # A dull thump, a rumble of low noise, and debris clattering down for a second.
    out = [0.0] * int(1.8 * RATE)
    low = 0.0
    for i in range(len(out)):
        t = i / RATE
        thump = math.sin(2 * math.pi * (55 + 40 * math.exp(-t / 0.05)) * t) * math.exp(-t / 0.18)
        low += 0.04 * ((rng.random() * 2 - 1) - low)  # low-passed noise
        rumble = low * 6 * math.exp(-t / 0.35)
        out[i] = 0.9 * thump + rumble
    for _ in range(26):
        at = 0.12 + rng.random() ** 1.6 * 1.3
        size = 0.3 + 0.7 * rng.random()
        f = rng.uniform(900, 3200)
        start = int(at * RATE)
        for j in range(int(0.05 * RATE)):
            if start + j >= len(out):
                break
            tt = j / RATE
            out[start + j] += (size * 0.35 * math.exp(-tt / 0.012) *
                               (0.6 * math.sin(2 * math.pi * f * tt) + 0.4 * (rng.random() * 2 - 1)))
    return out


def cash_register(rng):
    # The drawer's mechanical clack, then the bell: "ka-ching".
    out = []
    dur = 0.95
    for i in range(int(dur * RATE)):
        t = i / RATE
        clack = 0.0
        for at in (0.0, 0.05):
            if at <= t < at + 0.03:
                clack += (rng.random() * 2 - 1) * math.exp(-(t - at) / 0.006) * 0.9
        s = clack
        if t > 0.1:
            tt = t - 0.1
            s += 0.8 * bell(tt, 2637.0, 5.0) * min(1, tt / 0.001)
            s += 0.5 * bell(tt, 3136.0, 6.0) * min(1, tt / 0.001)
        out.append(s)
    return out


EFFECTS = {
    "whistle": (whistle, "highpass 250 lowpass 7000 reverb 25 50 60"),
    "chime": (chime, "reverb 35 50 70"),
    "crash": (crash, "lowpass 2500 reverb 30 60 50"),
    "cash_register": (cash_register, "reverb 20 50 40"),
}

# ---------------------------------------------------------------------------------------------


def run(*cmd):
    if cmd[0] == "sox":
        cmd = ("sox", "-R") + cmd[1:]  # repeatable dither
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit(f"make_sounds: {' '.join(cmd)} failed:\n{r.stderr}")
    return r.stdout + r.stderr


def levels(path):
    """(peak dBFS, RMS dBFS, length in seconds) as sox measures them."""
    out = run("sox", path, "-n", "stats")
    peak = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", out).group(1))
    length = float(re.search(r"Length s\s+([\d.]+)", out).group(1))
    return peak, rms, length


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s / peak * 30000)) for s in samples))


def encode(wav, ogg, quality):
    # A serial number of the file's own, so that the same sound gives the same bytes.
    serial = sum(ord(c) * 31 ** i for i, c in enumerate(os.path.basename(ogg))) % 2**31
    run("oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", ogg, wav)


def make_music(out_dir, work):
    os.makedirs(out_dir, exist_ok=True)
    for tune in SONGS:
        song = Song(tune)
        tracks, _ = song.compose()
        mid = os.path.join(work, f"music{tune['name']}.mid")
        raw = os.path.join(work, f"music{tune['name']}_raw.wav")
        wav = os.path.join(work, f"music{tune['name']}.wav")
        write_midi(mid, tracks, PPQ)
        run("fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", raw, SOUND_FONT, mid)
        # Trim the render's silent tail, let the last chord fade, and bring the track to the
        # shared loudness (held under the peak limit).
        trim = os.path.join(work, "trim.wav")
        run("sox", raw, trim, "silence", "1", "0.01", "0.1%", "reverse", "silence", "1", "0.01",
            "0.1%", "reverse")
        peak, rms, _ = levels(trim)
        gain = min(MUSIC_RMS_DB - rms, PEAK_LIMIT_DB - peak)
        run("sox", trim, wav, "fade", "t", "0.05", "-0", "2.5", "gain", f"{gain:.2f}")
        encode(wav, os.path.join(out_dir, f"{tune['name']}.ogg"), -1)
        p, r, length = levels(wav)
        print(f"Music/{tune['name']}: {length:6.1f} s, {tune['bpm']} bpm in {tune['key']}, "
              f"peak {p:5.1f} dB, RMS {r:5.1f} dB")


def make_effects(out_dir, work):
    os.makedirs(out_dir, exist_ok=True)
    for i, (name, (synth, shaping)) in enumerate(EFFECTS.items()):
        rng = random.Random(100 + i)
        raw = os.path.join(work, f"{name}_raw.wav")
        wav = os.path.join(work, f"{name}.wav")
        write_wav(raw, synth(rng))
        shaped = os.path.join(work, f"{name}_shaped.wav")
        run("sox", raw, shaped, *shaping.split(), "reverse", "silence", "1", "0.01", "0.05%",
            "reverse")
        # As loud as each other (the whistle's long tone would be the loudest by far at the same
        # peak), and clear of clipping.
        peak, rms, _ = levels(shaped)
        gain = min(EFFECT_RMS_DB - rms, PEAK_LIMIT_DB - peak)
        run("sox", shaped, wav, "gain", f"{gain:.2f}")
        encode(wav, os.path.join(out_dir, f"{name}.ogg"), 3)
        p, r, length = levels(wav)
        print(f"Sounds/{name}: {length:4.2f} s, peak {p:5.1f} dB, RMS {r:5.1f} dB")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets"))
    ap.add_argument("--only", choices=["music", "effects"])
    ap.add_argument("--keep", help="keep the MIDI and WAV files in this folder")
    args = ap.parse_args()
    for tool in ("fluidsynth", "sox", "oggenc"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: {tool} is missing (run scripts/setup-deps)")
    if args.only != "effects" and not os.path.exists(SOUND_FONT):
        sys.exit(f"make_sounds: {SOUND_FONT} is missing (run scripts/setup-deps)")
    work = args.keep or tempfile.mkdtemp(prefix="make-sounds-")
    os.makedirs(work, exist_ok=True)
    try:
        if args.only != "effects":
            make_music(os.path.join(args.out, "Music"), work)
        if args.only != "music":
            make_effects(os.path.join(args.out, "Sounds"), work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
