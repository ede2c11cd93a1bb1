/*
 * Turns touch phases into text names and back. An unknown name gives nullopt, leaving the fallback
 * to the caller: TouchLogStore::readSamples takes Move.
 */
#include "core/TouchLog.h"

char const* TouchSample::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Down:
        return "down";
    case Phase::Move:
        return "move";
    case Phase::Up:
        return "up";
    }
    return "move";
}

std::optional<TouchSample::Phase> TouchSample::phaseNamed(std::string const& name)
{
    if (name == "down")
        return Phase::Down;
    if (name == "move")
        return Phase::Move;
    if (name == "up")
        return Phase::Up;
    return std::nullopt;
}
