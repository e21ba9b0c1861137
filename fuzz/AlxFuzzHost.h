#pragma once

#include "core/AlxPlimsarFilter.h"

#include <cstdint>

// libFuzzer's entry points, one per target: runs one input; prepares the run (only the targets that
// load into the processor, AlxFuzzProcessorStart.cpp).
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);

// What the fuzz targets share. The processor is built once per process, with a JUCE message
// manager on the fuzzing thread: building it for every input would cost far more than reading the
// input. The targets deliver the messages that loading posts after every run (AlxMessageLoop);
// undelivered, they would pile up over millions of runs.
namespace AlxFuzzHost
{
    AlxPlimsarFilter& processor();

    // Puts the processor back into the state it was built with, so that every input meets the same
    // processor whatever the inputs before it loaded, and a crash found after a million inputs
    // shows again with that one input alone. Call after an input changed the state: the whole bank
    // (programIndex < 0) or one program.
    void restore (int programIndex);

    // Stops the run when the processor's bank differs from the one it was built with. Checked
    // after restoring the bank, on the inputs that check properties: restoring leaves out the
    // programs that look unchanged, and this shows a state it missed.
    void requireRestoredBank();

    // Forgets the names the input's documents brought into JUCE's pool of strings (every tag and
    // attribute name read is kept there). Call at the end of every input: left in the pool, the
    // names of millions of fuzzed documents make each lookup slower, and every input that adds
    // one looks to libFuzzer like a leak, which it checks by running the input again.
    void forgetNames();

    // Ends the run of an input that loads into the processor: delivers what the run left posted
    // (restoring delivers everything a loaded input posted, so most runs have nothing left, and a
    // delivery that finds nothing still costs a trip through the system queue), then forgets the
    // input's names.
    void endInput();

    // The input as the content of a file in memory-backed storage.
    juce::File fileWith (const std::uint8_t* data, size_t size);

    // Makes the file hold the input. Written in place: File::replaceWithData goes through a
    // temporary file and a rename, some twenty system calls per input where this takes three.
    void write (const juce::File& file, const std::uint8_t* data, size_t size);

    // Stops the run with a message when a property every input must keep is broken.
    void require (bool condition, const char* what);

    // Documents this system writes must load back and write out unchanged: saving after a load
    // and loading that again is checked here, for the bank (programIndex < 0) or one program.
    void requireRoundTrip (int programIndex);

    // Keeps the coverage of the code that runs while it lives out of the input's. libFuzzer keeps
    // every input that reaches code, or reaches it more often, than the inputs before it, and the
    // checks of properties run code (writing documents out) that unchecked inputs never run:
    // checked inputs were kept seven times as often as others (39 of 670 where one in 128 gives
    // 5), and each of them costs its checks again whenever the corpus is run. Restoring the
    // processor runs code whose paths say nothing about the input either. Both run under one;
    // they do not nest.
    class UncountedCoverage
    {
    public:
        UncountedCoverage();
        ~UncountedCoverage();

        UncountedCoverage (const UncountedCoverage&) = delete;
        UncountedCoverage& operator= (const UncountedCoverage&) = delete;
    };

    // Whether the run of this input checks the properties that cost far more than reading it. Under
    // the sanitizers a round trip writes the whole bank (some 100 KB with every program written
    // out) twice and reads it once in 60 to 80 ms, and the check of the restored bank writes it
    // again in some 20 ms, where an input that loads takes about 8 ms and one that does not a
    // fifth of a millisecond. While fuzzing, one input in 128 does, chosen by its content so that
    // an input that broke a property breaks it again when run alone: at one in thirty-two the
    // checks took a quarter of a bank fuzzer's time. Every input the run kept is checked after it
    // (scripts/fuzz.sh replays the corpus with PLIMSAR_FUZZ_CHECK_EVERY_INPUT set): those are the
    // inputs that each reached code no input before them did, where a broken property shows first.
    bool checksProperties (const std::uint8_t* data, size_t size);
}
