/*
 * Converts a document in the 1.0 layout into the module tree of `cm`, `m`-named modules, sets and
 * programs that the processor reads. convert picks the parts by tag and reads each value element's
 * "i" through the mapping and keeps its "v" as text. build then lays out the fixed modules of
 * slots, giving each the values mapped to its id. An entry is placed only where its module id
 * matches a slot's, so values whose index maps to no module are dropped.
 */
#include "core/AlxLegacyDocument.h"

#include "framework/AlxStateNames.h"

#include <map>
#include <vector>

namespace
{
    // One legacy value: its text as read, and the module and parameter the mapping gave its index.
    struct Entry
    {
        juce::String value;
        int moduleId;
        int parameterId;
    };

    // One legacy program: its name and its values in the order they were read.
    struct Record
    {
        juce::String name;
        std::vector<Entry> entries;
    };

    // The 1.0 layout's fixed counts; elements beyond them are not part of it.
    constexpr size_t globalValueCount = 9;
    constexpr size_t programCount = 128;
    // A program's groups of values, in order: the first keeps at most 17 values, the next two at
    // most 8 each, and any fourth group is not read.
    constexpr size_t groupSizes[] = { 17, 8, 8 };

    constexpr int rootId = 4;
    // The module that gets the program names and legacy index -1.
    constexpr int programModuleId = 1000;

    // The modules of a converted document in document order, each after its parent, with what the
    // module gets: a `glob`, and `pgms` (in a program document one `pgm`).
    struct Slot
    {
        int id;
        int parentId;
        bool global;
        bool programs;
    };

    // A parent must come before its children: build finds it with modules.at, which throws
    // std::out_of_range for an id not yet added.
    constexpr Slot slots[] = {
        { programModuleId, rootId, true, true },
        { 2000, rootId, true, true },
        { 3000, rootId, false, false },
        { 300100, 3000, true, true },
        { 3100, rootId, false, false },
        { 310100, 3100, true, true },
        { 4000, rootId, true, true },
        { 5000, rootId, true, true },
        { 6000, rootId, true, true },
        { 7000, rootId, true, false },
        { 700100, 7000, true, true },
        { 700101, 7000, true, true },
        { 8000, rootId, true, true },
    };

    // The element children of an element (text is skipped), at most limit of them.
    std::vector<const juce::XmlElement*> elementsOf (const juce::XmlElement& element, size_t limit)
    {
        std::vector<const juce::XmlElement*> result;

        for (auto* child : element.getChildIterator())
        {
            // The limit is checked before text is skipped, so it caps the element children taken,
            // and a limit of 0 gives an empty list.
            if (result.size() >= limit)
                break;

            if (! child->isTextElement())
                result.push_back (child);
        }

        return result;
    }

    void appendEntries (const juce::XmlElement& group, size_t limit, const AlxLegacyDocument::ParameterMapping& mapping,
                        std::vector<Entry>& entries)
    {
        for (auto* value : elementsOf (group, limit))
        {
            // Left at 0 if the mapping sets nothing, and no slot has id 0, so such a value is
            // never placed.
            int moduleId = 0, parameterId = 0;
            bool isGlobal = false;
            // A missing "i" becomes the lowest int, which lies in no range of mapParameter's
            // table.
            mapping (value->getIntAttribute ("i", std::numeric_limits<int>::min()), moduleId, parameterId, isGlobal);
            entries.push_back ({ value->getStringAttribute ("v"), moduleId, parameterId });
        }
    }

    Record readProgram (const juce::XmlElement& program, const AlxLegacyDocument::ParameterMapping& mapping)
    {
        Record record { program.getStringAttribute ("name"), {} };
        const auto groups = elementsOf (program, std::size (groupSizes));

        // Group g is read with its own cap; with four groups of 10 values, this reads 10, 8 and 8
        // values, and the fourth group is not read.
        for (size_t g = 0; g < groups.size(); ++g)
            appendEntries (*groups[g], groupSizes[g], mapping, record.entries);

        return record;
    }

    // A new last child, named by one of the names made once: a converted bank holds some ten
    // thousand elements, and naming each by text would look the text up in JUCE's string pool.
    juce::XmlElement* addChild (juce::XmlElement& parent, const juce::Identifier& tag)
    {
        auto* child = new juce::XmlElement (tag);
        // Once added, the parent owns the element and deletes it with itself.
        parent.addChildElement (child);
        return child;
    }

    // `ps` with one `pv` per entry of the module, in legacy order.
    void addParameterSet (juce::XmlElement& parent, const std::vector<Entry>& entries, int moduleId)
    {
        // The set is made even when no entry matches, so every module given a set gets one,
        // possibly empty.
        auto* ps = addChild (parent, AlxStateNames::parameterSet);

        for (auto& entry : entries)
        {
            // Each call scans every entry. Two entries for the same parameter are both written, in
            // the order read.
            if (entry.moduleId != moduleId)
                continue;

            auto* pv = addChild (*ps, AlxStateNames::parameterValue);
            pv->setAttribute (AlxStateNames::id, entry.parameterId);
            pv->setAttribute (AlxStateNames::value, entry.value);
        }
    }

    void addProgramNames (juce::XmlElement& module, const std::vector<Record>& programs, bool programOnly)
    {
        auto* ext = module.createNewChildElement ("ext");
        // A program document lists its names directly under `ext`; a bank nests them in a `dom`
        // named "Preset".
        auto* names = programOnly ? ext : ext->createNewChildElement ("dom");

        if (! programOnly)
            names->setAttribute ("n", "Preset");

        for (size_t k = 0; k < programs.size(); ++k)
        {
            auto* val = names->createNewChildElement ("val");
            // The id is the program's position in the list read, 0 for a program document's one
            // program.
            val->setAttribute (AlxStateNames::id, (int) k);
            val->setAttribute (AlxStateNames::name, programs[k].name);
        }
    }

    std::unique_ptr<juce::XmlElement> build (const juce::String& tag, const juce::String& pluginName, const juce::String& version,
                                             const std::vector<Entry>& globals, const std::vector<Record>& programs)
    {
        const bool programOnly = tag == "fxp";
        auto document = std::make_unique<juce::XmlElement> (tag);
        auto* root = addChild (*document, AlxStateNames::module);
        root->setAttribute (AlxStateNames::id, rootId);
        root->setAttribute (AlxStateNames::name, pluginName);
        root->setAttribute (AlxStateNames::version, version);

        std::map<int, juce::XmlElement*> modules { { rootId, root } };

        // Each program's number as text, made once and shared by its `pgm` in every module.
        std::vector<juce::String> programIds;

        for (size_t k = 0; k < programCount; ++k)
            programIds.emplace_back ((int) k);

        for (auto& slot : slots)
        {
            // std::map::at throws if the parent is missing, which the order of slots rules out.
            auto* parent = modules.at (slot.parentId);
            auto* cm = parent->getChildByName ("cm");

            // `cm` is made with a parent's first child and reused by the others.
            if (cm == nullptr)
                cm = parent->createNewChildElement ("cm");

            auto* module = addChild (*cm, AlxStateNames::module);
            module->setAttribute (AlxStateNames::id, slot.id);
            modules[slot.id] = module;

            if (slot.id == programModuleId)
                addProgramNames (*module, programs, programOnly);

            // A program document gets no global sets, and one `pgm` with id 0 only in the modules
            // that keep programs. programs.front() holds because convert always reads one program
            // for "fxp".
            if (programOnly)
            {
                if (slot.programs)
                {
                    auto* pgm = addChild (*module, AlxStateNames::program);
                    pgm->setAttribute (AlxStateNames::id, 0);
                    addParameterSet (*pgm, programs.front().entries, slot.id);
                }

                continue;
            }

            if (slot.global)
                addParameterSet (*addChild (*module, AlxStateNames::global), globals, slot.id);

            if (slot.programs)
            {
                auto* pgms = addChild (*module, AlxStateNames::programs);

                // Built from the last program to the first, each put in front: appending walks the
                // list of children to its end every time, some 8,000 steps per module.
                for (size_t k = programCount; k-- > 0;)
                {
                    auto* pgm = new juce::XmlElement (AlxStateNames::program);
                    pgms->prependChildElement (pgm);
                    pgm->setAttribute (AlxStateNames::id, programIds[k]);
                    // Programs past those read get empty sets. For example, a bank with 3 programs
                    // gives programs 3 to 127 empty sets in every module with programs.
                    addParameterSet (*pgm, k < programs.size() ? programs[k].entries : std::vector<Entry>(), slot.id);
                }
            }
        }

        return document;
    }
}

void AlxLegacyDocument::mapParameter (int legacyIndex, int& moduleId, int& parameterId, bool& isGlobal)
{
    struct Range
    {
        int firstIndex, lastIndex, moduleId, firstParameterId;
    };

    static constexpr Range table[] = {
        { -9, -9, 7000, 0 },
        { -8, -8, 310100, 1 },
        { -7, -7, 310100, 0 },
        // Both land on the same parameter of the MIDI input; restored in order, the later one wins.
        { -6, -6, 300100, 0 },
        { -5, -5, 300100, 0 },
        { -4, -4, 2000, 2 },
        { -3, -3, 2000, 1 },
        { -2, -2, 2000, 0 },
        { -1, -1, programModuleId, 0 },
        { 0, 0, 8000, 0 },
        { 1, 6, 4000, 0 },
        { 7, 10, 6000, 0 },
        { 11, 16, 5000, 0 },
        { 17, 24, 700100, 0 },
        { 25, 32, 700101, 0 },
    };

    // Negative indices are the global values, non-negative ones the program values.
    isGlobal = legacyIndex < 0;
    moduleId = 0;
    parameterId = 0;

    // The ranges do not overlap, so the first match is the only one. An index in no range leaves
    // module and parameter at 0.
    for (auto& range : table)
    {
        if (legacyIndex >= range.firstIndex && legacyIndex <= range.lastIndex)
        {
            moduleId = range.moduleId;
            // The offset into the range is added to its first parameter id. For example, index 20
            // falls in 17 to 24, giving module 700100 and parameter 0 + 20 - 17 = 3.
            parameterId = range.firstParameterId + legacyIndex - range.firstIndex;
            return;
        }
    }
}

std::unique_ptr<juce::XmlElement> AlxLegacyDocument::convert (const juce::XmlElement& legacy, const juce::String& tag,
                                                              const juce::String& pluginName, const juce::String& version,
                                                              const ParameterMapping& mapping)
{
    std::vector<Entry> globals;
    std::vector<Record> programs;

    if (tag == "fxb")
    {
        // A bank needs four element children. The first two are not read, the third holds the
        // global values, and the fourth holds the programs.
        const auto parts = elementsOf (legacy, 4);

        if (parts.size() < 4)
            return nullptr;

        appendEntries (*parts[2], globalValueCount, mapping, globals);

        // At most 128 programs are read, so programs.size() never exceeds programCount in build.
        for (auto* program : elementsOf (*parts[3], programCount))
            programs.push_back (readProgram (*program, mapping));
    }
    else if (tag == "fxp")
    {
        const auto parts = elementsOf (legacy, 1);

        // A program document needs one element child, and only the first is read as its program.
        if (parts.empty())
            return nullptr;

        programs.push_back (readProgram (*parts.front(), mapping));
    }
    else
    {
        // Any other tag is refused like a document with too few parts.
        return nullptr;
    }

    return build (tag, pluginName, version, globals, programs);
}
