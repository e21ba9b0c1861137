/*
 * Checks the command-line render tool by calling AlxRenderTool::run in-process, with string
 * streams standing in for standard output and error. Arguments are written as one '|'-separated
 * string, and run rewrites "in/" and "out/" into two test folders that the destructor deletes. The
 * tests check that every problem ends in failure with one prefixed error line, nothing on standard
 * output and the output folder untouched. They also cover saving presets alone, choosing a program
 * by index, name or preset file, the render length for a tempo, time signature and sample rate,
 * playing a MIDI input file, and the help text.
 */
#include "render/AlxRenderTool.h"
#include "render/AlxRenderer.h"
#include "support/AlxTestFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace
{
    juce::MidiMessage at (juce::MidiMessage message, double tick)
    {
        message.setTimeStamp (tick);
        return message;
    }

    class AlxRenderToolTest : public ::testing::Test
    {
    protected:
        ~AlxRenderToolTest() override
        {
            inputs.deleteRecursively();
            outputs.deleteRecursively();
        }

        struct Result
        {
            int status;
            std::string out, err;
        };

        // Runs the command with arguments separated by '|' (names may hold spaces); "in/" and
        // "out/" stand for the two folders.
        Result run (const juce::String& commandLine)
        {
            // Splitting on '|' keeps a name with spaces, such as "chord climbing arp", as one
            // argument; the empty quote set means no quoting is recognised.
            auto arguments = juce::StringArray::fromTokens (commandLine, "|", {});

            for (auto& argument : arguments)
                argument = argument.replace ("in/", inputs.getFullPathName() + "/").replace ("out/", outputs.getFullPathName() + "/");

            std::ostringstream out, err;
            // Passing the streams lets each test compare exactly what the tool printed and where.
            const int status = AlxRenderTool::run (arguments, out, err);
            return { status, out.str(), err.str() };
        }

        void expectSuccess (const juce::String& commandLine)
        {
            const auto result = run (commandLine);
            // The tool's error text goes into the failure message, so a failed run shows why it
            // failed.
            EXPECT_EQ (result.status, AlxRenderTool::success) << commandLine << ": " << result.err;
        }

        // The names in the output folder, hidden files included.
        juce::StringArray outputNames() const
        {
            juce::StringArray names;

            // Folders are listed as well as files, so a subfolder left behind would also count as
            // output.
            for (const auto& file : outputs.findChildFiles (juce::File::findFilesAndDirectories, false))
                names.add (file.getFileName());

            // The case-sensitive sort gives a fixed order to compare with the expected name lists.
            names.sort (false);
            return names;
        }

        juce::String output (const char* name) const { return outputs.getChildFile (name).loadFileAsString(); }

        // A chord file: C major for one bar of 4/4, then F major, at 480 ticks per quarter note.
        void writeChordFile (const char* name)
        {
            juce::MidiMessageSequence track;

            // One 4/4 bar at 480 ticks per quarter note is 1920 ticks, so the first chord spans
            // ticks 0 to 1920 and the second spans 1920 to 3840.
            for (const auto& [first, last, notes] : { std::tuple (0.0, 1920.0, std::vector { 60, 64, 67 }),
                                                      std::tuple (1920.0, 3840.0, std::vector { 65, 69, 72 }) })
                for (int note : notes)
                {
                    track.addEvent (at (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), first));
                    track.addEvent (at (juce::MidiMessage::noteOff (1, note), last));
                }

            juce::MidiFile file;
            file.setTicksPerQuarterNote (480);
            file.addTrack (track);
            juce::FileOutputStream stream (inputs.getChildFile (name));
            // writeTo's second argument, 0, writes a single-track type 0 file; ASSERT_TRUE in a
            // void helper only leaves the helper, not the test.
            ASSERT_TRUE (file.writeTo (stream, 0));
        }

        const juce::File inputs = makeTestFolder ("plimsar-render-in");
        const juce::File outputs = makeTestFolder ("plimsar-render-out");
    };

    // Every output the command can write.
    const juce::String allOutputs = "|--midi-out|out/o.mid|--events-out|out/o.csv|--wav-out|out/o.wav"
                                    "|--save-bank|out/o.fxb|--save-preset|out/o.fxp";
}

TEST_F (AlxRenderToolTest, aProblemIsOneLineAndLeavesNoFileBehind)
{
    // The text begins with the tag that VST preset files start with, so the loaders have to reject
    // it on what follows.
    inputs.getChildFile ("garbage.bin").replaceWithText ("CcnK but nothing a preset file holds");
    writeChordFile ("chords.mid");
    // A real bank and preset in the input folder let the cases check that a bank is refused where
    // a preset is expected, and the reverse.
    expectSuccess ("--save-bank|in/bank.fxb|--save-preset|in/program.fxp");

    // What was in the output folder before stays as it was.
    outputs.getChildFile ("o.csv").replaceWithText ("keep");

    const auto in = inputs.getFullPathName() + "/";
    // Each case pairs the arguments with the message expected after the "plimsar-render: " prefix.
    const std::pair<juce::String, juce::String> cases[] = {
        { "--frobnicate", "unknown option '--frobnicate' (see --help)" },
        { "--tempo|1000", "--tempo: 1000 is out of range (20 to 999)" },
        { "--bank|in/garbage.bin", in + "garbage.bin is not a bank preset file plimsar can load" },
        { "--bank|in/program.fxp", in + "program.fxp is not a bank preset file plimsar can load" },
        { "--preset|in/bank.fxb", in + "bank.fxb is not a program preset file plimsar can load" },
        { "--bank|in/missing.fxb", "cannot read " + in + "missing.fxb" },
        { "--preset|in/", "cannot read " + inputs.getFullPathName() },
        { "--input|in/garbage.bin", in + "garbage.bin is not a Standard MIDI File" },
        { "--program|no such program", "no program is named 'no such program'" },
        { "--track|2", "there is no built-in track 2 (0 to 1)" },
        { "--seconds|1e10", "the render is too long: at most 6382652533 seconds at 44100 Hz" },
        { "--seconds|1e300", "the render is too long: at most 6382652533 seconds at 44100 Hz" },
        { "--seconds|0.00001", "the render is shorter than one sample" },
        { "--ppq|32767|--tempo|999|--sample-rate|8000|--seconds|40000",
          "--midi-out: the render is too long for a MIDI file at 32767 ticks per quarter note" },
    };

    // 40000 seconds at 999 bpm is 666000 quarter notes, or about 2.2e10 ticks at 32767 per
    // quarter, which the MIDI output refuses. The low sample rate keeps the audio itself at 3.2e8
    // samples, so only the MIDI limit is hit.
    for (const auto& [arguments, message] : cases)
    {
        const auto result = run (arguments + allOutputs);
        EXPECT_EQ (result.status, AlxRenderTool::failure) << arguments;
        EXPECT_EQ (result.err, "plimsar-render: " + message.toStdString() + "\n") << arguments;
        EXPECT_EQ (result.out, "");
        // Only the pre-existing o.csv may remain, which shows the failing runs neither wrote nor
        // removed anything.
        EXPECT_EQ (outputNames(), juce::StringArray { "o.csv" }) << arguments;
        EXPECT_EQ (output ("o.csv"), "keep");
    }

    // The parent folder does not exist, so the write is refused before any rendering output
    // appears.
    const auto noFolder = run ("--events-out|out/missing/o.csv");
    EXPECT_EQ (noFolder.err, "plimsar-render: cannot write " + outputs.getFullPathName() + "/missing/o.csv: no such folder\n");
    // Here "in/" becomes the input folder itself, which cannot be written as a file.
    const auto intoFolder = run ("--wav-out|in/");
    EXPECT_EQ (intoFolder.err, "plimsar-render: cannot write " + inputs.getFullPathName() + ": it is a folder\n");
}

TEST_F (AlxRenderToolTest, savingAloneWritesOnlyThePresetFiles)
{
    // With no render length or audio output asked for, only the two preset files are written.
    expectSuccess ("--program|chord climbing arp|--save-bank|out/bank.fxb|--save-preset|out/arp.fxp");
    EXPECT_EQ (outputNames(), (juce::StringArray { "arp.fxp", "bank.fxb" }));

    // The files load back: the bank remembers the selection, the preset carries the name.
    AlxRenderer renderer;
    renderer.loadBank (outputs.getChildFile ("bank.fxb"));
    EXPECT_EQ (renderer.getCurrentProgramName(), "chord climbing arp");
    // Switching to program 0 first shows that the name after loadPreset comes from the preset
    // file.
    renderer.selectProgram ("0");
    renderer.loadPreset (outputs.getChildFile ("arp.fxp"));
    EXPECT_EQ (renderer.getCurrentProgramName(), "chord climbing arp");

    // Converting a bank in place keeps it byte for byte.
    const auto before = outputs.getChildFile ("bank.fxb").loadFileAsString();
    // Loading and saving the same path must reproduce the file exactly.
    expectSuccess ("--bank|out/bank.fxb|--save-bank|out/bank.fxb");
    EXPECT_EQ (outputs.getChildFile ("bank.fxb").loadFileAsString(), before);
}

TEST_F (AlxRenderToolTest, programsAreChosenByIndexByNameOrByPresetFile)
{
    expectSuccess ("--program|12|--save-preset|in/arp.fxp");
    expectSuccess ("--program|12|--events-out|out/by-index.csv|--quiet");
    expectSuccess ("--program|chord climbing arp|--events-out|out/by-name.csv");
    // The preset loaded over program 3 renders the same events as program 12, so the preset's
    // contents replace the chosen program.
    expectSuccess ("--program|3|--preset|in/arp.fxp|--events-out|out/by-preset.csv");
    expectSuccess ("--program|0|--events-out|out/clean.csv");

    EXPECT_TRUE (output ("by-index.csv").isNotEmpty());
    EXPECT_EQ (output ("by-name.csv"), output ("by-index.csv"));
    EXPECT_EQ (output ("by-preset.csv"), output ("by-index.csv"));
    // Program 0 renders different events, so the matches above are not just empty or identical
    // output.
    EXPECT_NE (output ("clean.csv"), output ("by-index.csv"));
}

TEST_F (AlxRenderToolTest, theLengthFollowsTempoSignatureAndSampleRate)
{
    // Two bars of 3/4 are 6 quarter notes; at 96 bpm that is 3.75 seconds, or 165375 frames at the
    // default 44100 Hz.
    expectSuccess ("--tempo|96|--time-signature|3/4|--bars|2|--wav-out|out/bars.wav|--midi-out|out/bars.mid|--ppq|480");
    // 1.5 seconds at 48000 Hz is 72000 frames, with the block size of 100 dividing it evenly.
    expectSuccess ("--seconds|1.5|--sample-rate|48000|--block-size|100|--wav-out|out/seconds.wav");

    juce::WavAudioFormat wav;
    const std::tuple<const char*, juce::int64, double> cases[] = { { "bars.wav", 165375, 44100.0 }, { "seconds.wav", 72000, 48000.0 } };

    for (const auto& [name, frames, rate] : cases)
    {
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::FileInputStream (outputs.getChildFile (name)), true));
        ASSERT_NE (reader, nullptr) << name;
        EXPECT_EQ (reader->lengthInSamples, frames) << name;
        EXPECT_EQ (reader->sampleRate, rate) << name;
        EXPECT_EQ (reader->numChannels, 2u) << name;
        EXPECT_EQ (reader->bitsPerSample, 32u) << name;
        EXPECT_TRUE (reader->usesFloatingPointData) << name;
    }

    // Two bars of 3/4 at 480 ticks per quarter note end at tick 2880.
    juce::MidiFile midi;
    juce::FileInputStream stream (outputs.getChildFile ("bars.mid"));
    ASSERT_TRUE (midi.readFrom (stream, false));
    ASSERT_EQ (midi.getNumTracks(), 1);
    EXPECT_EQ (midi.getTimeFormat(), 480);
    // Six quarter notes at 480 ticks each end the track at tick 2880.
    EXPECT_EQ (midi.getTrack (0)->getEndTime(), 2880.0);
    EXPECT_EQ (midi.getLastTimestamp(), 2880.0);
}

TEST_F (AlxRenderToolTest, anInputFilePlaysThroughTheHostInput)
{
    writeChordFile ("chords.mid");
    expectSuccess ("--input|in/chords.mid|--tempo|96|--bars|2|--midi-out|out/chords.mid|--events-out|out/chords.csv");

    // The clean start fires what the file holds: C major in the first bar, F major in the second.
    juce::MidiFile midi;
    juce::FileInputStream stream (outputs.getChildFile ("chords.mid"));
    ASSERT_TRUE (midi.readFrom (stream, false));
    std::map<int, std::set<int>> pitchesByBar;

    // Bars are counted as 4 * 960 ticks, so the written file is expected at 960 ticks per quarter
    // note when no --ppq is given, not the input file's 480.
    for (const auto* holder : *midi.getTrack (0))
        if (holder->message.isNoteOn())
            pitchesByBar[(int) holder->message.getTimeStamp() / (4 * 960)].insert (holder->message.getNoteNumber());

    EXPECT_EQ (pitchesByBar, (std::map<int, std::set<int>> { { 0, { 60, 64, 67 } }, { 1, { 65, 69, 72 } } }));
}

TEST_F (AlxRenderToolTest, helpPrintsTheOptions)
{
    const auto result = run ("--help");
    EXPECT_EQ (result.status, AlxRenderTool::success);
    EXPECT_EQ (result.err, "");

    // Every option the tool accepts must appear in the help text.
    for (const char* option : { "--bank", "--preset", "--program", "--input", "--track", "--tempo", "--time-signature",
                                "--sample-rate", "--block-size", "--bars", "--seconds", "--midi-out", "--ppq",
                                "--events-out", "--wav-out", "--save-bank", "--save-preset", "--quiet" })
        EXPECT_NE (result.out.find (option), std::string::npos) << option;

    // Printing help writes no files.
    EXPECT_EQ (outputNames(), juce::StringArray {});
}
