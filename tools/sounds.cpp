// SPDX-License-Identifier: MIT
// sounds.cpp -- the game's three sounds, synthesised and written as 16-bit mono WAV files
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/assets.h"

namespace Assets {

namespace {

constexpr int32_t Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int32_t bytes) {
    for (int32_t i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Scales the samples to the given peak and writes a canonical 44-byte-header WAV.
void WriteWav(const std::string& path, std::vector<double> samples, double peak) {
    double loudest = 0;
    for (double s : samples) loudest = std::max(loudest, std::fabs(s));
    double gain = loudest > 0 ? peak / loudest : 0;
    const auto dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);  // size of the format chunk
    PutLe(out, 1, 2);   // PCM
    PutLe(out, 1, 2);   // mono
    PutLe(out, Rate, 4);
    PutLe(out, Rate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);         // bytes per frame
    PutLe(out, 16, 2);        // bits per sample
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (double s : samples) {
        auto v = int32_t(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0));
        PutLe(out, uint32_t(int16_t(v)) & 0xffffu, 2);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("cannot write " + path);
}

std::vector<double> Silence(double seconds) {
    return std::vector<double>(size_t(seconds * Rate));
}

// A short fade in and out, so that no sound starts or stops with a click.
double Edges(double t, double length, double in, double out) {
    return std::min({1.0, t / in, std::max(0.0, (length - t) / out)});
}

// A struck bar: a sine with a quickly fading octave and twelfth above it.
void AddMallet(std::vector<double>& samples, double start, double frequency, double decay,
               double level) {
    const size_t first = size_t(start * Rate);
    for (size_t i = first; i < samples.size(); ++i) {
        double t = double(i - first) / Rate;
        double body = std::exp(-t / decay);
        double v = std::sin(2 * Pi * frequency * t) +
                   0.30 * std::exp(-t / (decay * 0.35)) * std::sin(2 * Pi * 2 * frequency * t) +
                   0.10 * std::exp(-t / (decay * 0.2)) * std::sin(2 * Pi * 3 * frequency * t);
        samples[i] += level * std::min(1.0, t / 0.004) * body * v;
    }
}

}  // namespace

// A soft pop: a bubble whose pitch rises as it fades, over a small thump.
void WriteAppearSound(const std::string& path) {
    const double length = 0.14;
    auto samples = Silence(length);
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = double(i) / Rate;
        double frequency = 420 + 760 * (1 - std::exp(-t / 0.03));
        phase += 2 * Pi * frequency / Rate;
        double bubble = std::exp(-t / 0.035) * std::sin(phase);
        double thump = 0.5 * std::exp(-t / 0.008) * std::sin(2 * Pi * 160 * t);
        samples[i] = Edges(t, length, 0.003, 0.02) * (bubble + thump);
    }
    WriteWav(path, std::move(samples), 0.5);
}

// A low buzz: two slightly detuned, softened saw tones sagging in pitch.
void WriteNoWaySound(const std::string& path) {
    const double length = 0.3;
    auto samples = Silence(length);
    double phaseA = 0, phaseB = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = double(i) / Rate;
        double sag = 1 - 0.12 * t / length;
        phaseA += 2 * Pi * 110 * sag / Rate;
        phaseB += 2 * Pi * 116 * sag / Rate;
        double v = 0;
        for (int32_t k = 1; k <= 10; ++k) {
            double weight = 1.0 / (k * (1 + 0.25 * k));
            v += weight * (std::sin(k * phaseA) + std::sin(k * phaseB));
        }
        samples[i] = Edges(t, length, 0.012, 0.08) * v;
    }
    WriteWav(path, std::move(samples), 0.45);
}

// A falling phrase of four struck notes, G, E, C and a long low G.
void WriteGameOverSound(const std::string& path) {
    auto samples = Silence(1.45);
    const double notes[4] = {783.99, 659.26, 523.25, 392.00};
    for (int32_t n = 0; n < 4; ++n) {
        bool last = n == 3;
        AddMallet(samples, 0.2 * n, notes[n], last ? 0.4 : 0.18, last ? 1.0 : 0.8);
    }
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] *= Edges(double(i) / Rate, 1.45, 0.001, 0.15);
    WriteWav(path, std::move(samples), 0.55);
}

}  // namespace Assets
