"""Small numpy synthesiser used by tools/make_music: oscillators, drums and
filters that render whole notes or hits as float arrays at RATE."""
import numpy as np

RATE = 44100


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def seconds(n):
    return np.arange(n) / RATE


def lowpass_gain(freq, cutoff, resonance=0.0):
    """Magnitude of a two-pole low-pass with an optional bump at the cutoff."""
    x = freq / cutoff
    g = 1.0 / np.sqrt(1.0 + x ** 4)
    return g * (1.0 + resonance * np.exp(-((np.log2(np.maximum(x, 1e-6))) ** 2) * 8.0))


def additive(freq, n, cutoff, wave="saw", resonance=0.0, phase=0.0):
    """Band-limited saw or square at freq, through a low-pass whose cutoff may
    change over the note (scalar or array of n values)."""
    t = seconds(n)
    cutoff = np.broadcast_to(np.asarray(cutoff, dtype=float), (n,))
    top = min(18000.0, float(cutoff.max()) * 6.0)
    out = np.zeros(n)
    k = 1
    while k * freq < top:
        if wave == "saw" or k % 2 == 1:
            gain = lowpass_gain(k * freq, cutoff, resonance) / k
            out += gain * np.sin(2 * np.pi * k * freq * t + phase * k)
        k += 1
    return out * (2.0 / np.pi)


def envelope(n, attack, release, decay=None):
    """Attack ramp, optional exponential decay, and a release ramp at the end."""
    t = seconds(n)
    env = np.minimum(1.0, t / max(attack, 1e-4))
    if decay:
        env *= np.exp(-t / decay)
    r = int(release * RATE)
    if r > 0:
        env[-r:] *= np.linspace(1.0, 0.0, min(r, n))
    return env


def fft_filter(x, gain_of_freq):
    """Zero-phase filter of a short buffer (padded so the ends do not wrap)."""
    n = len(x)
    size = 1 << int(np.ceil(np.log2(2 * n)))
    spec = np.fft.rfft(x, size)
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    return np.fft.irfft(spec * gain_of_freq(freqs), size)[:n]


def band(lo, hi):
    """Gain curve passing lo..hi Hz with gentle slopes."""
    def gain(f):
        f = np.maximum(f, 1.0)
        return 1.0 / np.sqrt((1.0 + (lo / f) ** 4) * (1.0 + (f / hi) ** 4))
    return gain


def stft_filter(x, gain_at):
    """Time-varying filter over a long buffer: short-time FFT frames (Hann,
    half overlap), each scaled by gain_at(frequencies, seconds)."""
    size, hop = 2048, 1024
    window = np.hanning(size + 1)[:-1]
    freqs = np.fft.rfftfreq(size, 1.0 / RATE)
    out = np.zeros(len(x) + size)
    padded = np.concatenate([x, np.zeros(size)])
    for start in range(0, len(x), hop):
        frame = padded[start:start + size] * window
        gain = gain_at(freqs, (start + size / 2) / RATE)
        out[start:start + size] += np.fft.irfft(np.fft.rfft(frame) * gain, size)
    return out[:len(x)]


def band_around(centre, width_octaves=1.0):
    """Gain curve of a band-pass centred on centre Hz."""
    def gain(f):
        return np.exp(-((np.log2(np.maximum(f, 1.0)) - np.log2(centre)) / width_octaves) ** 2)
    return gain


def kick(rng):
    n = int(0.34 * RATE)
    t = seconds(n)
    pitch = 46.0 + 120.0 * np.exp(-t / 0.028)
    body = np.sin(2 * np.pi * np.cumsum(pitch) / RATE) * np.exp(-t / 0.16)
    click = fft_filter(rng.standard_normal(n) * np.exp(-t / 0.002), band(1500, 9000))
    hit = np.tanh(1.6 * body) + 0.25 * click
    hit[-200:] *= np.linspace(1, 0, 200)
    return hit


def clap(rng):
    n = int(0.25 * RATE)
    t = seconds(n)
    env = np.exp(-t / 0.06)
    for delay in (0.0, 0.011, 0.022):
        env += np.where(t >= delay, np.exp(-(t - delay) / 0.006), 0.0)
    return fft_filter(rng.standard_normal(n) * env, band(900, 7000)) * 0.45


def snare(rng):
    n = int(0.22 * RATE)
    t = seconds(n)
    tone = np.sin(2 * np.pi * 185 * t) * np.exp(-t / 0.05)
    noise = fft_filter(rng.standard_normal(n), band(1200, 9000)) * np.exp(-t / 0.07)
    return 0.5 * tone + 0.6 * noise


def hat(rng, decay):
    n = int(min(1.0, decay * 6) * RATE)
    t = seconds(n)
    metal = sum(np.sign(np.sin(2 * np.pi * f * t)) for f in (317, 443, 571, 689, 821, 1037))
    raw = rng.standard_normal(n) + 0.4 * metal
    return fft_filter(raw, band(7500, 16000)) * np.exp(-t / decay) * 0.5


def crash(rng):
    n = int(2.5 * RATE)
    t = seconds(n)
    return fft_filter(rng.standard_normal(n), band(3500, 16000)) * np.exp(-t / 0.7) * 0.35


def reverb(x, rng, length=1.6, decay=0.45):
    """Convolution with decaying, low-passed noise: a soft stereo room."""
    n = int(length * RATE)
    ir = fft_filter(rng.standard_normal(n) * np.exp(-seconds(n) / decay), band(150, 6000))
    ir /= np.sqrt(np.sum(ir ** 2))
    size = 1 << int(np.ceil(np.log2(len(x) + n)))
    wet = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)
    return wet[:len(x)]
