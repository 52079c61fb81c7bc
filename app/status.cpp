// SPDX-License-Identifier: MIT
// status.cpp -- the game's state as JSON fields, and the status lines a game writes frame by frame
#include "app/status.h"

#include <functional>
#include <memory>
#include <utility>

#include "model/mainm.h"
#include "model/random.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/system.h"
#include "render/animate.h"

namespace MainM {

namespace {

// Holds the open file and what its lines need; failed latches, so a write error is reported once
// and no later line is tried.
struct StatusFile {
    std::unique_ptr<LineFile> out;
    std::string fileName;
    std::function<uint64_t()> turnsTaken;
    bool failed = false;
    void Line(uint64_t frame, Phase phase) {
        std::string why;
        // failed is tested first, so after an error neither turnsTaken nor StatusLine runs again.
        if (failed || out->WriteLine(StatusLine(frame, turnsTaken(), phase), why)) return;
        failed = true;
        ReportError("the status lines " + fileName + " stop here: " + why);
    }
};

// Null while status lines are off. The frame hook uses it without a test, so it must be set for as
// long as the hook is.
std::unique_ptr<StatusFile> status;

}  // namespace

// Returns the fields without enclosing braces, so that StatusLine can put its own fields before
// them in one object.
std::string StateFields() {
    std::string fields = "\"ball\": [";
    // The separator goes before each entry but the first: balls 3, 0, 5 give "3, 0, 5".
    for (int i = 0; i < BoardCells; ++i) fields += (i ? ", " : "") + std::to_string(Board[i].ball);
    fields += "], \"colour\": [";
    for (int i = 0; i < BoardCells; ++i)
        fields += (i ? ", " : "") + std::to_string(Board[i].colour);
    fields += "], \"ballCount\": " + std::to_string(ballCount);
    fields += ", \"score\": " + std::to_string(score);
    fields += ", \"hiScore\": " + std::to_string(hiScore);
    fields += ", \"selected\": " + std::to_string(selected);
    fields += ", \"selectedIndex\": " + std::to_string(selectedIndex);
    fields += ", \"moving\": " + std::to_string(moving);
    fields += ", \"cursor\": [" + std::to_string(cursorX) + ", " + std::to_string(cursorY) + "]";
    fields += ", \"flickerCounter\": " + std::to_string(flickerCounter);
    fields += ", \"draws\": " + std::to_string(RandomDrawCount());
    return fields;
}

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Rest:
            return "rest";
        case Phase::Rolling:
            return "rolling";
        case Phase::Clearing:
            return "clearing";
        case Phase::Banners:
            return "banners";
        case Phase::Click:
            return "click";
    }
    // Reached only by a value that is none of the enumerators, such as a bad cast.
    throw PelloranError("no such phase");
}

// A playing animation outranks moving: with Clearing on and moving True the answer is Clearing.
// Click is never returned; StatusWaitsForClick passes it itself.
Phase PhaseNow() {
    switch (AnimationPlaying()) {
        case Animation::Clearing:
            return Phase::Clearing;
        case Animation::Banners:
            return Phase::Banners;
        case Animation::None:
            break;
    }
    return moving == True ? Phase::Rolling : Phase::Rest;
}

std::string StatusLine(uint64_t frame, uint64_t turn, Phase phase) {
    return "{\"frame\": " + std::to_string(frame) + ", \"turn\": " + std::to_string(turn) +
           ", \"phase\": \"" + PhaseName(phase) + "\", " + StateFields() + "}";
}

void ReportStatus(const std::string& fileName, bool overwrite,
                  std::function<uint64_t()> turnsTaken) {
    auto made = std::make_unique<StatusFile>();
    made->fileName = fileName;
    made->turnsTaken = std::move(turnsTaken);
    made->out = LineFile::Create(fileName, overwrite);
    // A refusal throws while made is still local, so status and the hook stay as they were.
    if (!made->out)
        throw PelloranError("the status file " + fileName +
                            " is there already: give --force to write over it");
    // Set before the hook, which dereferences it at the next flip.
    status = std::move(made);
    SetFrameHook([](uint64_t frame) { status->Line(frame, PhaseNow()); });
}

void StatusWaitsForClick() {
    if (status) status->Line(FramesFlipped(), Phase::Click);
}

void StopStatus() {
    // The hook goes first, so that no flip can reach a null status.
    SetFrameHook(nullptr);
    status.reset();
}

}  // namespace MainM
