#include "midi/AlxMidiBlockCopy.h"

void AlxMidiBlockCopy::copy (const juce::MidiBuffer& from, int numSamples, juce::MidiBuffer& to)
{
    to.clear();

    if (from.isEmpty())
        return;

    // Events are kept in time order, so the first and the last bound them all. An event read
    // back from a buffer is stored again unchanged, so equal bytes are the buffer addEvents
    // builds.
    if (from.getFirstEventTime() >= 0 && from.getLastEventTime() < numSamples)
        to.data.addArray (from.data.begin(), from.data.size());
    else
        to.addEvents (from, 0, numSamples, 0);
}
