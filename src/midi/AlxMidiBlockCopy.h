#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Copies the events of one block from one MIDI buffer to another on the audio thread.
namespace AlxMidiBlockCopy
{
    // Makes to hold the events of from at positions 0 ... numSamples - 1, in their order, as
    // to.clear() and to.addEvents (from, 0, numSamples, 0) do. Where every event of from lies in
    // the block (the usual case) its bytes are copied at once: addEvents inserts one event at a
    // time, each after a walk over all the events before it, which costs a chord's worth of
    // events some thousand steps.
    void copy (const juce::MidiBuffer& from, int numSamples, juce::MidiBuffer& to);
}
