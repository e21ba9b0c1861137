#pragma once

#include <juce_core/juce_core.h>

// A new folder in the temporary directory for one test. ctest runs the cases of one file as
// separate processes side by side, so a fixed name would let one case's clean-up delete the
// folder another case is using: the random part keeps every process's folder its own.
inline juce::File makeTestFolder (const juce::String& prefix)
{
    const auto name = prefix + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, {}, false);
    folder.createDirectory();
    return folder;
}
