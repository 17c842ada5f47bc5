#pragma once

// Runs a text recording through TxtReader on a virtual clock and gives what it handed over,
// or its failure message.

#include "player/DecodedRecording.h"
#include "player/TxtReader.h"

#include "platform/timing/VirtualTime.h"

#include <QString>

#include <optional>

namespace formatstest {

struct TxtOutcome {
    std::optional<player::DecodedRecording> recording;
    std::optional<QString> failure;
    int calls = 0;
    double doneAt = -1; // virtual time of the hand-over or failure
};

inline TxtOutcome parseTxt(const QString& text, double maxMs = 1e9)
{
    platform::timing::VirtualTime time;
    player::TxtReader reader;
    TxtOutcome outcome;
    reader.setOnLoaded([&](player::DecodedRecording r) {
        outcome.recording = std::move(r);
        ++outcome.calls;
        outcome.doneAt = time.now();
    });
    reader.setOnFailed([&](const QString& message) {
        outcome.failure = message;
        ++outcome.calls;
        outcome.doneAt = time.now();
    });
    reader.processStr(text);
    while (reader.isParsing() && time.now() < maxMs) {
        time.advance(1000);
    }
    return outcome;
}

} // namespace formatstest
