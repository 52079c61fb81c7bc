// replay.cpp -- the game's recorded demo: runs a script headless and prints the state as JSON lines
#include <cmath>
#include <cstdlib>
#include <deque>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/main.h"
#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/testing.h"

namespace {

struct RandomExhausted {};

struct Script {
    bool seeded = false;
    uint64_t seed = 0;
    std::vector<double> values;
    std::deque<DIMOUSESTATE> reads;
};

[[noreturn]] void Malformed(const std::string& file, int line, const std::string& why) {
    std::cerr << "pelloran-replay: " << file << ":" << line << ": " << why << "\n";
    std::exit(2);
}

Script ParseScript(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "pelloran-replay: cannot open " << file << "\n";
        std::exit(2);
    }
    Script script;
    std::string text;
    int line = 0;
    bool sawMouse = false;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        if (verb == "seed") {
            if (sawMouse || script.seeded || !script.values.empty())
                Malformed(file, line, "seed must come first, once, and not with random");
            long long n;
            if (!(words >> n)) Malformed(file, line, "seed takes a whole number");
            script.seeded = true;
            script.seed = static_cast<uint64_t>(n);
        } else if (verb == "random") {
            if (sawMouse || script.seeded)
                Malformed(file, line, "random lines come before mouse lines, without seed");
            std::string item;
            while (words >> item) {
                char* end = nullptr;
                double v = std::strtod(item.c_str(), &end);
                if (*end != '\0' || !(v >= 0.0 && v < 1.0))
                    Malformed(file, line, "random values lie in [0, 1): " + item);
                script.values.push_back(v);
            }
        } else if (verb == "mouse") {
            if (!script.seeded && script.values.empty())
                Malformed(file, line, "a seed or random line must come before the mouse lines");
            sawMouse = true;
            long long dx, dy, left, right;
            if (!(words >> dx >> dy >> left >> right) || (left != 0 && left != 1) ||
                (right != 0 && right != 1) || std::llabs(dx) > 100000 || std::llabs(dy) > 100000)
                Malformed(file, line, "mouse takes DX DY LEFT RIGHT (LEFT and RIGHT 0 or 1)");
            DIMOUSESTATE s{};
            s.lX = static_cast<int32_t>(dx);
            s.lY = static_cast<int32_t>(dy);
            s.buttons[0] = left ? 0x80 : 0;
            s.buttons[1] = right ? 0x80 : 0;
            script.reads.push_back(s);
        } else {
            Malformed(file, line, "unknown line '" + verb + "'");
        }
        std::string rest;
        if (verb != "random" && words >> rest) Malformed(file, line, "unexpected '" + rest + "'");
    }
    if (!script.seeded && script.values.empty())
        Malformed(file, line, "the script needs a seed or random line");
    return script;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

void PrintState(uint64_t iteration) {
    using namespace MainM;
    std::string line = "{\"iteration\": " + std::to_string(iteration) + ", \"ball\": [";
    for (int i = 0; i < BoardCells; ++i) line += (i ? ", " : "") + std::to_string(Board[i].ball);
    line += "], \"colour\": [";
    for (int i = 0; i < BoardCells; ++i) line += (i ? ", " : "") + std::to_string(Board[i].colour);
    line += "], \"ballCount\": " + std::to_string(ballCount);
    line += ", \"score\": " + std::to_string(score);
    line += ", \"hiScore\": " + std::to_string(hiScore);
    line += ", \"selected\": " + std::to_string(selected);
    line += ", \"selectedIndex\": " + std::to_string(selectedIndex);
    line += ", \"moving\": " + std::to_string(moving);
    line += ", \"cursor\": [" + std::to_string(cursorX) + ", " + std::to_string(cursorY) + "]";
    line += ", \"flickerCounter\": " + std::to_string(flickerCounter);
    line += ", \"draws\": " + std::to_string(RandomDrawCount());
    line += ", \"sounds\": [";
    const auto& sounds = Headless::Sounds();
    for (size_t i = 0; i < sounds.size(); ++i)
        line += (i ? ", \"" : "\"") + Escape(sounds[i]) + "\"";
    line += "]}";
    std::cout << line << "\n";
    Headless::ClearSounds();
}

void PrintEnd(const std::string& how, const std::string& message) {
    std::cout << "{\"end\": \"" << how << "\", \"message\": \"" << Escape(message) << "\"}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: pelloran-replay SCRIPT\n";
        return 2;
    }
    Script script = ParseScript(argv[1]);

    SelectBackend(Backend::Headless);
    Headless::Reset();
    Headless::SetMouseScript(script.reads);

    // The generator the script asks for replaces the clock-seeded one.
    std::mt19937_64 engine(script.seed);
    size_t next = 0;
    if (script.seeded) {
        MainM::SetRandomSource([&engine] {
            return MainM::UnitFromBits(engine());
        });
    } else {
        MainM::SetRandomSource([&script, &next] {
            if (next >= script.values.size()) throw RandomExhausted{};
            return script.values[next++];
        });
    }

    uint64_t iteration = 0;
    try {
        MainM::StartUp();
        PrintState(iteration);
        for (;;) {
            MainM::MainLoopStep();
            PrintState(++iteration);
        }
    } catch (const ProcessEnd& end) {
        if (end.status == 0)
            PrintEnd("game over", "");
        else
            PrintEnd("error", "the game ended with status " + std::to_string(end.status));
    } catch (const ReadsExhausted&) {
        PrintEnd("reads exhausted", "");
    } catch (const RandomExhausted&) {
        PrintEnd("random exhausted", "");
    } catch (const std::exception& e) {
        PrintEnd("error", e.what());
    }
    std::cout.flush();
    return 0;
}
