/*
 * Wraps the synth in a module whose audio output pin receives, each block, what the synth renders
 * from the MIDI on its input pin, scaled by the current program's gain. initialise builds the
 * pins, synth, domains and gain parameter in an order that later steps depend on. processBlockBody
 * then fetches the gain through gainOfBlocks, renders with a ramp from the previous block's gain,
 * and guardSilence marks output that came out all zero. prepareToPlay, releaseResources and
 * applyPendingReset pass sample-rate changes and note stops on to the synth.
 */
#include "synth/AlxSynthModule.h"

AlxSynthModule::AlxSynthModule (AlxModuleContainer* container_) : AlxModule (container_, moduleId) {}

AlxSynthModule::~AlxSynthModule()
{
    destroyContents();
}

void AlxSynthModule::initialise()
{
    AlxModule::initialise();

    // The output is added first and the MIDI input second, matching the indices
    // audioOutputPinIndex (0) and midiInputPinIndex (1) that the pin getters look up.
    addPin<AlxPin<AlxAudioCable>> (AlxPinBase::outputMark);
    addPin<AlxPin<AlxMidiCable>> (AlxPinBase::inputMark);

    synth = std::make_unique<AlxSynth>();
    // lastGain is the ramp's start, so starting at 0 makes the first rendered block fade up from
    // silence to the program's gain.
    lastGain = 0.0f;
    registerInModuleMap();

    // The domain set has to exist before the parameter is added, because its gain domain is passed
    // to addProgramParameter.
    domainSet = std::make_unique<AlxSynthDomainSet>();
    addProgramParameter (gainParameterId, takeHostIndex(), domainSet->getGainDomain());
    // Runs after the gain parameter is added, so the id tables include it.
    rebuildIdTables();

    setCurrentProgram (0);
    registerParameters();
    addSinkRecursive (this, false);
}

AlxParameter* AlxSynthModule::getGainParameter() const
{
    auto* links = getProgramParameters();
    return links != nullptr ? links->findById (gainParameterId) : nullptr;
}

AlxPin<AlxAudioCable>* AlxSynthModule::getAudioOutputPin() const
{
    return getPin<AlxPin<AlxAudioCable>> (audioOutputPinIndex);
}

AlxPin<AlxMidiCable>* AlxSynthModule::getMidiInputPin() const
{
    return getPin<AlxPin<AlxMidiCable>> (midiInputPinIndex);
}

void AlxSynthModule::prepareToPlay (double sampleRate, int blockSize)
{
    AlxModule::prepareToPlay (sampleRate, blockSize);

    // The library changes the rate under its own lock, after stopping every note at once.
    if (synth != nullptr && sampleRate > 0.0)
        synth->setCurrentPlaybackSampleRate (sampleRate);
}

void AlxSynthModule::releaseResources()
{
    AlxModule::releaseResources();

    // Channel 0 stops notes on every channel, and false cuts the voices off without a release
    // tail.
    if (synth != nullptr)
        synth->allNotesOff (0, false);
}

void AlxSynthModule::applyPendingReset()
{
    // Here voices may tail off, and only when a reset is pending; the base class's own reset
    // handling runs afterwards.
    if (isResetPending() && synth != nullptr)
        synth->allNotesOff (0, true);

    AlxModule::applyPendingReset();
}

float AlxSynthModule::getGain() const
{
    auto* parameter = getGainParameter();

    if (parameter == nullptr)
        return 0.0f;

    const juce::ScopedLock sl (parameter->getLock());
    auto* value = parameter->getValue();
    // A parameter without a value yields 0. Example: a real value of 0.5 gives 0.5 × 0.65 = 0.325.
    return value != nullptr ? (float) value->getRealValue() * gainScale : 0.0f;
}

void AlxSynthModule::processBlockBody (int)
{
    auto* outPin = getAudioOutputPin();
    auto* midiPin = getMidiInputPin();
    auto* out = outPin != nullptr ? outPin->getObject() : nullptr;
    auto* midi = midiPin != nullptr ? midiPin->getObject() : nullptr;

    // If any piece is missing, the output buffer is left as it was for this block.
    if (synth == nullptr || out == nullptr || midi == nullptr)
        return;

    // The block ramps from the previous block's gain to this one. For example, going from 0.325 to
    // 0.65 rises linearly across every sample instead of jumping.
    const float gain = gainOfBlocks.get ([this] { return getGain(); });
    render (*synth, *out, *midi, lastGain, gain);
    lastGain = gain;
}

void AlxSynthModule::render (juce::Synthesiser& synthesiser, juce::AudioSampleBuffer& out, const juce::MidiBuffer& midi,
                             float startGain, float endGain)
{
    // Clearing first lets the voices add onto silence, and a buffer no voice touches keeps its
    // cleared flag for guardSilence.
    out.clear();

    if (out.getNumChannels() == 0)
        return;

    // Renders the whole buffer from sample 0, so the length comes from the buffer, not from
    // processBlockBody's numSamples argument.
    synthesiser.renderNextBlock (out, midi, 0, out.getNumSamples());
    out.applyGainRamp (0, out.getNumSamples(), startGain, endGain);
    guardSilence (out);
}

void AlxSynthModule::guardSilence (juce::AudioSampleBuffer& out)
{
    if (out.getNumChannels() == 0 || out.getNumSamples() == 0)
        return;

    // A buffer no voice wrote to is known to be silent. A sounding block mostly shows it in its
    // first samples, so the look stops at the first sample that is not zero instead of measuring
    // the whole block.
    if (! out.hasBeenCleared())
    {
        for (int c = 0; c < out.getNumChannels(); ++c)
        {
            const auto* samples = out.getReadPointer (c);

            for (int i = 0; i < out.getNumSamples(); ++i)
                if (samples[i] != 0.0f)
                    return;
        }
    }

    // Reached for a buffer still flagged as cleared, or for one whose every sample on every
    // channel is zero.
    out.setSample (0, 0, silenceMarker);
}
