#include "AlxFuzzHost.h"

#include "support/AlxMessageLoop.h"

#include "framework/AlxMessagePump.h"
#include "framework/AlxStateNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <vector>

// The ends of the section that holds the fuzzer's coverage counters, named by the linker.
extern "C" std::uint8_t __start___sancov_cntrs[];
extern "C" std::uint8_t __stop___sancov_cntrs[];

namespace AlxFuzzHost
{
    namespace
    {
        // Each parameter's value in one program, as it stood when the processor was built, over
        // every module. Comparing the processor with it costs a fraction of restoring the program
        // from its document, and most inputs change a few programs only. The parameters are kept
        // in a flat list: loading never adds or removes one, and the comparison runs for every
        // program after every input that loaded.
        class ProgramState
        {
        public:
            ProgramState() = default;

            ProgramState (const AlxModule& root, int program) { add (root, program); }

            bool matches() const
            {
                for (auto& entry : entries)
                    if (stateOf (*entry.parameter, entry.continuous) != entry.state)
                        return false;

                return true;
            }

        private:
            // What a parameter's state comes down to: the real value of a continuous one (its bits,
            // so that a value that is not a number equals itself), the value index of one with
            // values, whose real value follows the index (the value's normalised position). One
            // reading per parameter, as each takes the parameter's lock.
            struct Entry
            {
                const AlxParameter* parameter;
                bool continuous;
                std::uint32_t state;
            };

            static std::uint32_t stateOf (const AlxParameter& p, bool continuous)
            {
                if (! continuous)
                    return (std::uint32_t) p.getValueIndex();

                const float real = p.getRealValue();
                std::uint32_t bits;
                std::memcpy (&bits, &real, sizeof (bits));
                return bits;
            }

            void add (const AlxModule& module, int program)
            {
                if (auto* set = module.getProgramSet (program))
                    add (*set);

                for (auto& child : module.getChildren())
                    add (*child, program);
            }

            void add (const AlxParameterSet& set)
            {
                for (auto& p : set.getParameters())
                {
                    const bool continuous = p->getDomain()->isContinuous();
                    entries.push_back ({ p.get(), continuous, stateOf (*p, continuous) });
                }

                for (auto& subset : set.getSubsets())
                    add (*subset);
            }

            std::vector<Entry> entries;
        };

        // Every parameter set's id as it stood when the processor was built. A document sets the id
        // of a set whose element names one and leaves it otherwise, and the documents the processor
        // writes name only ids other than 0: restoring from them cannot put back an id an input
        // changed, so the ids are put back directly.
        class SetIds
        {
        public:
            SetIds() = default;

            explicit SetIds (const AlxModule& root) { add (root); }

            void restore() const
            {
                for (auto& [set, id] : ids)
                    if (set->getId() != id)
                        set->setId (id);
            }

        private:
            void add (const AlxModule& module)
            {
                add (*module.getGlobalParameters());

                for (auto& set : module.getProgramSets())
                    add (*set);

                for (auto& child : module.getChildren())
                    add (*child);
            }

            void add (AlxParameterSet& set)
            {
                ids.emplace_back (&set, set.getId());

                for (auto& subset : set.getSubsets())
                    add (*subset);
            }

            std::vector<std::pair<AlxParameterSet*, int>> ids;
        };

        // The bank's document with every module's programs taken out: what a bank holds besides
        // them (global settings, properties, the modules' own state).
        void removePrograms (juce::XmlElement& module)
        {
            if (auto* programs = module.getChildByName (AlxStateNames::programs))
                module.removeChildElement (programs, true);

            if (auto* children = module.getChildByName ("cm"))
                for (auto* child : children->getChildWithTagNameIterator (AlxStateNames::module))
                    removePrograms (*child);
        }

        struct Host
        {
            Host()
            {
                // The processor names every unknown id in a document it loads as a debug line on
                // std::cerr, and fuzzed documents hold thousands a second: each would cost a write
                // to the terminal. libFuzzer and the sanitizers report through stderr itself, which
                // stays open.
                std::cerr.setstate (std::ios::badbit);
                filter.initialise();
                AlxMessageLoop::deliverPending();
                auto& root = *filter.getRootModule();
                bankWithoutPrograms = root.createXml (false, 0);
                removePrograms (*bankWithoutPrograms);
                root.saveBankChunk (initialBankChunk);
                keepProperties (root);
                initialSetIds = SetIds (root);

                for (int program = 0; program < numPrograms; ++program)
                {
                    initialPrograms[program] = root.createXml (true, program);
                    initialProgramStates[program] = ProgramState (root, program);
                }
            }

            juce::ScopedJuceInitialiser_GUI juce;
            AlxPlimsarFilter filter;
            SetIds initialSetIds;
            // The state as parsed documents: restoring skips reading the text, which would cost
            // more than the input itself.
            std::unique_ptr<juce::XmlElement> bankWithoutPrograms;
            juce::MemoryBlock initialBankChunk;
            static constexpr int numPrograms = 128;
            std::unique_ptr<juce::XmlElement> initialPrograms[numPrograms];
            ProgramState initialProgramStates[numPrograms];
            // Each module's free-form properties. Loading a bank sets the properties its document
            // names and keeps the others, so restoring from the document alone would leave the
            // ones an input added.
            std::vector<std::pair<AlxPropertySet*, juce::StringPairArray>> initialProperties;

        private:
            void keepProperties (const AlxModule& module)
            {
                if (auto* properties = module.getPropertySet())
                    initialProperties.emplace_back (properties, properties->getAllProperties());

                for (auto& child : module.getChildren())
                    keepProperties (*child);
            }
        };

        Host& host()
        {
            static Host instance;
            return instance;
        }
    }

    AlxPlimsarFilter& processor()
    {
        return host().filter;
    }

    void restore (int programIndex)
    {
        // What loading a chunk does once the document is parsed, after the set ids are put back.
        // A bank is put back in steps: the modules' properties, what the bank holds besides the
        // programs, then each program whose values differ from their first state. The programs
        // come last because the step before puts back the value lists their values are counted in.
        const UncountedCoverage uncounted;
        auto& h = host();
        auto& root = *processor().getRootModule();
        h.initialSetIds.restore();

        if (programIndex < 0)
        {
            for (auto& [properties, initial] : h.initialProperties)
            {
                if (properties->getAllProperties() != initial)
                {
                    properties->clear();

                    for (auto& key : initial.getAllKeys())
                        properties->setValue (key, initial[key]);
                }
            }

            root.restoreXml (*h.bankWithoutPrograms, false, 0, false);

            for (int program = 0; program < Host::numPrograms; ++program)
                if (! h.initialProgramStates[program].matches())
                    root.restoreXml (*h.initialPrograms[program], true, program, false);
        }
        else
        {
            root.restoreXml (*h.initialPrograms[programIndex], true, programIndex, false);
        }

        root.domainsChanged();
        root.stateLoaded();
        root.resendParameterValues();
        AlxMessageLoop::deliverPending();
    }

    namespace
    {
        // The counters as they stood before the uncounted code ran. Kept from one use to the next:
        // allocated each time, a block this size costs the sanitizer a mapping of its own.
        std::vector<std::uint8_t>& savedCounters()
        {
            static std::vector<std::uint8_t> counters;
            return counters;
        }
    }

    UncountedCoverage::UncountedCoverage()
    {
        savedCounters().assign (__start___sancov_cntrs, __stop___sancov_cntrs);
    }

    UncountedCoverage::~UncountedCoverage()
    {
        std::copy (savedCounters().begin(), savedCounters().end(), __start___sancov_cntrs);
    }

    void requireRestoredBank()
    {
        const UncountedCoverage uncounted;
        juce::MemoryBlock bank;
        processor().getRootModule()->saveBankChunk (bank);
        require (bank == host().initialBankChunk, "restoring puts back the bank the processor was built with");
    }

    void forgetNames()
    {
        juce::StringPool::getGlobalPool().garbageCollect();
    }

    void endInput()
    {
        AlxMessagePump::deliverPosted();
        forgetNames();
    }

    juce::File fileWith (const std::uint8_t* data, size_t size)
    {
        // One file per process, removed when the run ends.
        struct Input
        {
            ~Input() { file.deleteFile(); }

            const juce::File file = (juce::File ("/dev/shm").isDirectory() ? juce::File ("/dev/shm")
                                                                           : juce::File::getSpecialLocation (juce::File::tempDirectory))
                                        .getChildFile ("plimsar-fuzz-" + juce::Uuid().toString());
        };

        static const Input input;
        write (input.file, data, size);
        return input.file;
    }

    void write (const juce::File& file, const std::uint8_t* data, size_t size)
    {
        auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
        const bool written = out != nullptr && std::fwrite (data, 1, size, out) == size;
        require (out != nullptr && std::fclose (out) == 0 && written, "the input is written to its file");
    }

    void require (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "broken: %s\n", what);
            std::abort();
        }
    }

    bool checksProperties (const std::uint8_t* data, size_t size)
    {
        static const bool everyInput = std::getenv ("PLIMSAR_FUZZ_CHECK_EVERY_INPUT") != nullptr;

        if (everyInput)
            return true;

        // FNV-1a: every byte counts, and it costs nothing next to the input's reading. Its top
        // seven bits decide: the low ones depend on the low bits of each byte only, so inputs
        // that differ in the top bit of a byte (a mutation that often reaches new code in a
        // reader of text) were checked or skipped together, and a corpus held nearly four times
        // as many checked inputs as one in 128 (23 of 793).
        std::uint32_t hash = 2166136261u;

        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ data[i]) * 16777619u;

        return (hash >> 25) == 0;
    }

    void requireRoundTrip (int programIndex)
    {
        const UncountedCoverage uncounted;
        auto& root = *processor().getRootModule();
        const bool bank = programIndex < 0;
        auto save = [&] (juce::MemoryBlock& chunk)
        {
            if (bank)
                root.saveBankChunk (chunk);
            else
                root.saveProgramChunk (programIndex, chunk);
        };

        juce::MemoryBlock first, second;
        save (first);
        const bool loaded = bank ? root.loadBankChunk (first.getData(), first.getSize())
                                 : root.loadProgramChunk (programIndex, first.getData(), first.getSize());
        require (loaded, "a document written here loads back");
        AlxMessageLoop::deliverPending();
        save (second);
        require (first == second, "a document written here is written again unchanged after loading");
    }
}
