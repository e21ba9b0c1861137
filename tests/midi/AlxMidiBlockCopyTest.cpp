/*
 * Checks AlxMidiBlockCopy::copy against JUCE's MidiBuffer::addEvents limited to samples 0 to
 * blockSize - 1. Each case first fills the destination with an unrelated event, so the check also
 * shows that copy replaces what was there. Results are compared both as decoded events and as raw
 * bytes. The cases cover an empty source, chords at the block's edges, events added out of order,
 * system exclusive and meta messages, and events before, at and beyond the block's end.
 */
#include "midi/AlxMidiBlockCopy.h"

#include <gtest/gtest.h>

namespace
{
    juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }

    // A buffer filled as the host and the stages fill theirs: event by event, in any order.
    juce::MidiBuffer bufferOf (std::initializer_list<std::pair<int, juce::MidiMessage>> events)
    {
        juce::MidiBuffer buffer;

        // addEvent keeps the buffer sorted by position, so events passed out of order still end up
        // in time order.
        for (auto& [position, message] : events)
            buffer.addEvent (message, position);

        return buffer;
    }

    // Turning a buffer into position and byte pairs lets a failing comparison print which event
    // differs.
    std::vector<std::pair<int, std::vector<juce::uint8>>> eventsOf (const juce::MidiBuffer& buffer)
    {
        std::vector<std::pair<int, std::vector<juce::uint8>>> events;

        for (const auto event : buffer)
            events.push_back ({ event.samplePosition, { event.data, event.data + event.numBytes } });

        return events;
    }
}

TEST (AlxMidiBlockCopyTest, theCopyHoldsWhatAddingTheBlocksEventsGives)
{
    constexpr int blockSize = 64;
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x09, 0x01, 0xf7 };
    const auto tempo = juce::MidiMessage::tempoMetaEvent (500000);

    struct Case
    {
        const char* what;
        juce::MidiBuffer from;
    };

    const Case cases[] {
        { "nothing", {} },
        { "a chord at the first sample and its note-offs at the last",
          bufferOf ({ { 0, noteOn (60) }, { 0, noteOn (64) }, { 0, noteOn (67) },
                      { blockSize - 1, juce::MidiMessage::noteOff (1, 64) }, { blockSize - 1, juce::MidiMessage::noteOff (1, 60) } }) },
        { "events added out of order", bufferOf ({ { 40, noteOn (62) }, { 3, noteOn (60) }, { 20, juce::MidiMessage::midiClock() } }) },
        { "a system exclusive and a meta event",
          bufferOf ({ { 5, juce::MidiMessage (sysex, (int) sizeof (sysex)) }, { 5, tempo }, { 9, noteOn (48) } }) },
        { "an event at the first sample after the block", bufferOf ({ { 10, noteOn (60) }, { blockSize, noteOn (62) } }) },
        { "an event far beyond the block", bufferOf ({ { 10, noteOn (60) }, { 100000, noteOn (62) } }) },
        { "an event before the block", bufferOf ({ { -1, noteOn (59) }, { 10, noteOn (60) } }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MidiBuffer expected;
        // The expected block keeps events at positions 0 to blockSize - 1 without shifting them,
        // so those at -1, 64 and 100000 are left out.
        expected.addEvents (c.from, 0, blockSize, 0);

        // The copy replaces what the buffer held.
        auto copied = bufferOf ({ { 7, noteOn (30) } });
        // The destination starts with a note at 7 that no case contains, so a copy that appended
        // instead of replacing would fail.
        AlxMidiBlockCopy::copy (c.from, blockSize, copied);

        EXPECT_EQ (eventsOf (copied), eventsOf (expected));
        // Comparing the raw data as well requires the same layout byte for byte, including the
        // order of events that share a position.
        EXPECT_EQ (copied.data, expected.data);
    }
}
