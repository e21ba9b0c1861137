/*
 * Keeps a parameter's value in one of two forms: a real number for a continuous domain, or an
 * index into the domain's value list plus that value's text and normalised position. Every read
 * and write of the value, focus, gesture and enabled state runs under the parameter's lock, and
 * each accepted change bumps the global change count. It is a sink of its domain: after the domain
 * rebuilds its values, it finds its own value again by text and passes the domain's message on.
 * Changes are posted as messages whose code carries a kind and a reason.
 */
#include "framework/AlxRealParameter.h"

#include "framework/AlxChangeCount.h"
#include "framework/AlxMessageCode.h"
#include "framework/AlxNumberText.h"
#include "framework/AlxRealDomain.h"
#include "framework/AlxStateNames.h"

namespace
{
    // State documents write whole numbers without a fraction ("120", not "120.0").
    juce::String realValueText (float v)
    {
        // The bound keeps the int64 cast in range: 120.0f gives "120", 0.5f gives "0.5", and a
        // whole 1.0e10f falls through to the float text.
        if (v == std::floor (v) && std::abs (v) < 1.0e9f)
            return juce::String ((juce::int64) v);

        return juce::String (v);
    }
}

AlxRealParameter::AlxRealParameter (AlxParameterSet* owner_, int id_, int hostIndex_, AlxDomain* domain_,
                                    bool ownsDomain_, const juce::String& name_)
    : id (id_), domain (domain_), name (name_), owner (owner_), hostIndex (hostIndex_), ownsDomain (ownsDomain_)
{
    jassert (domain != nullptr);
    // The domain's default value may be null; a continuous parameter then starts at 0.
    auto* initial = domain->getDefaultValue();

    if (domain->isContinuous())
    {
        valueIndex = 0;
        realValue = initial != nullptr ? (float) initial->getRealValue() : 0.0f;
    }
    else
    {
        // The real value of a parameter with values is its value's normalised position, as
        // setValue keeps it: the same from the start as after the default is set again.
        valueIndex = domain->indexOf (initial);
        realValue = domain->normalisedOf (initial);
        // The text is kept so that handleMessage can find the same value in a rebuilt domain.
        currentText = initial != nullptr ? initial->getText() : juce::String();
    }

    // Registering lets handleMessage see the domain's rebuild messages; the destructor removes
    // this sink before it can delete an owned domain.
    domain->addSink (this);
}

AlxRealParameter::~AlxRealParameter()
{
    domain->removeSink (this);

    if (ownsDomain)
        delete domain;
}

AlxValue* AlxRealParameter::currentValue() const
{
    if (domain->isContinuous())
        return nullptr;

    const auto& values = domain->getValues();

    // An index left out of range by a rebuilt domain reads as the domain's default value.
    if (valueIndex >= 0 && valueIndex < (int) values.size())
        return values[(size_t) valueIndex].get();

    return domain->getDefaultValue();
}

AlxValue* AlxRealParameter::getValue() const
{
    const juce::ScopedLock sl (getLock());
    return currentValue();
}

int AlxRealParameter::getValueIndex() const
{
    // One lock for both steps: the stages ask for value indices many times per block.
    const juce::ScopedLock sl (getLock());
    // The index is derived again from currentValue, so a stale index reports the default value's
    // index.
    return domain->indexOf (currentValue());
}

float AlxRealParameter::getRealValue() const
{
    const juce::ScopedLock sl (getLock());
    return realValue;
}

void AlxRealParameter::setValue (AlxValue* v, int reason, bool force, bool notify)
{
    // A value of another domain is ignored without any message.
    if (v == nullptr || v->getDomain() != domain)
        return;

    const juce::ScopedLock sl (getLock());

    // juce::CriticalSection is re-entrant, so getValue can take the lock again here.
    if (! force && v == getValue())
        return;

    const int idx = domain->indexOf (v);

    if (idx < 0 || idx >= domain->getNumValues())
        return;

    valueIndex = idx;
    currentText = v->getText();
    realValue = domain->normalisedOf (v);
    // The text and the normalised position are stored with the index, so getRealValue and a later
    // rebuild both see this value.
    AlxChangeCount::bump();

    if (notify)
        postValueChanged (reason);
}

void AlxRealParameter::setRealValue (float x, int reason, bool force, bool notify)
{
    const juce::ScopedLock sl (getLock());

    // The comparison is exact; force sends a value again even when it is equal.
    if (! force && x == realValue)
        return;

    // A value the domain refuses leaves realValue unchanged. With notify set, a valueChanged
    // message is still posted, so listeners read the old value back.
    if (domain->acceptsRealValue (x))
    {
        realValue = x;
        AlxChangeCount::bump();

        if (notify)
            postValueChanged (reason);
    }
    else if (notify)
    {
        postValueRejected (reason);
    }
}

void AlxRealParameter::setModulationSource (AlxParameter* source)
{
    modulationSource = source;
    AlxChangeCount::bump();
}

juce::String AlxRealParameter::getName() const
{
    return name.isNotEmpty() ? name : domain->getName();
}

juce::String AlxRealParameter::getLabel() const
{
    return domain->getLabel();
}

juce::String AlxRealParameter::getFullName() const
{
    return prefix + getName() + suffix;
}

juce::String AlxRealParameter::getDescription() const
{
    return domain->getDescription();
}

bool AlxRealParameter::isEnabled() const
{
    const juce::ScopedLock sl (getLock());
    return enabled;
}

void AlxRealParameter::setEnabled (bool e, bool notify)
{
    const juce::ScopedLock sl (getLock());
    enabled = e;

    if (notify)
        postEnabledChanged (AlxMessageCode::internal);
}

std::unique_ptr<juce::XmlElement> AlxRealParameter::createXml() const
{
    const juce::ScopedLock sl (getLock());
    auto element = std::make_unique<juce::XmlElement> (AlxStateNames::parameterValue);
    element->setAttribute (AlxStateNames::id, id);

    // Indexed domains store the value's id, named domains its text, and continuous ones the real
    // number.
    if (domain->isIndexed())
    {
        auto* v = getValue();
        element->setAttribute (AlxStateNames::value, v != nullptr ? v->getId() : 0);
    }
    else if (domain->isNamed())
    {
        auto* v = getValue();
        element->setAttribute (AlxStateNames::value, v != nullptr ? v->getText() : juce::String());
    }
    else
    {
        element->setAttribute (AlxStateNames::value, realValueText (realValue));
    }

    return element;
}

void AlxRealParameter::restoreXml (const juce::XmlElement& element, bool force, bool notify)
{
    const juce::ScopedLock sl (getLock());

    // An element without this parameter's id is skipped; a missing id reads as -9999.
    if (element.getIntAttribute ("i", -9999) != id)
        return;

    if (domain->isIndexed())
    {
        const int valueId = element.getIntAttribute ("v", 0);

        // An unknown id or text only logs and keeps the current value.
        if (auto* v = domain->findById (valueId))
            setValue (v, AlxMessageCode::internal, force, notify);
        else
            juce::Logger::outputDebugString ("unknown index value id=" + juce::String (valueId));
    }
    else if (domain->isNamed())
    {
        const auto text = element.getStringAttribute ("v");

        if (auto* v = domain->findByText (text))
            setValue (v, AlxMessageCode::internal, force, notify);
        else
            juce::Logger::outputDebugString ("unknown display value id=" + text);
    }
    else
    {
        // A missing value attribute restores 0.
        setRealValue ((float) AlxNumberText::attribute (element, "v", 0.0), AlxMessageCode::internal, force, notify);
    }
}

bool AlxRealParameter::isFocused() const
{
    const juce::ScopedLock sl (getLock());
    return focused;
}

void AlxRealParameter::setFocused (bool f)
{
    const juce::ScopedLock sl (getLock());

    // Only an actual change posts a focus message.
    if (f == focused)
        return;

    focused = f;
    postFocusChanged();
}

void AlxRealParameter::post (int code)
{
    postMessage (this, code);
}

void AlxRealParameter::postValueChanged (int reason)
{
    post (AlxMessageCode::make (AlxMessageCode::valueChanged, AlxMessageCode::orInternal (reason)));
}

void AlxRealParameter::postDomainRebuilt (int reason)
{
    domain->postMessage (domain, AlxMessageCode::make (AlxMessageCode::valuesRebuilt, AlxMessageCode::orInternal (reason)));
}

void AlxRealParameter::postDomainTextsChanged (int reason)
{
    domain->postMessage (domain, AlxMessageCode::make (AlxMessageCode::textsChanged, AlxMessageCode::orInternal (reason)));
}

void AlxRealParameter::postFocusChanged()
{
    post (AlxMessageCode::make (AlxMessageCode::focusChanged, AlxMessageCode::internal));
}

void AlxRealParameter::postValueRejected (int reason)
{
    // A rejection posts the same message kind as a change, with the caller's reason.
    postValueChanged (reason);
}

void AlxRealParameter::postEnabledChanged (int reason)
{
    post (AlxMessageCode::make (AlxMessageCode::enabledChanged, AlxMessageCode::orInternal (reason)));
}

void AlxRealParameter::postGestureChanged (int reason)
{
    post (AlxMessageCode::make (AlxMessageCode::gestureChanged, AlxMessageCode::orInternal (reason)));
}

void AlxRealParameter::resendValue()
{
    const juce::ScopedLock sl (getLock());

    // The call is forced with reason 0, so listeners receive the current value even though it did
    // not change.
    if (domain->isContinuous())
        setRealValue (realValue, 0, true, true);
    else
        setValue (getValue(), 0, true, true);
}

bool AlxRealParameter::isGestureActive() const
{
    const juce::ScopedLock sl (getLock());
    return gestureActive;
}

void AlxRealParameter::setGestureActive (bool active)
{
    const juce::ScopedLock sl (getLock());

    if (active == gestureActive)
        return;

    gestureActive = active;
    postGestureChanged (AlxMessageCode::internal);
}

void AlxRealParameter::handleMessage (void* source, int code, std::uint32_t)
{
    // Only messages from this parameter's own domain are handled.
    if (source != domain)
        return;

    const int kind = AlxMessageCode::kindOf (code);

    if (kind == AlxMessageCode::valuesRebuilt || kind == AlxMessageCode::deviceValuesRebuilt)
    {
        const juce::ScopedLock sl (getLock());

        if (! domain->isContinuous())
        {
            // Example: the value "B" was at index 2, and the rebuilt list has "B" at index 0.
            // valueIndex becomes 0. If "B" is gone, the default value is set. Either way the set
            // is forced and posted.
            auto* v = domain->findByText (currentText);
            setValue (v != nullptr ? v : domain->getDefaultValue(), AlxMessageCode::reasonOf (code), true, true);
        }
    }

    // The domain's own message code is passed on unchanged, so listeners of the parameter also
    // learn of text changes and rebuilds.
    if (kind == AlxMessageCode::textsChanged || kind == AlxMessageCode::valuesRebuilt
        || kind == AlxMessageCode::deviceValuesRebuilt)
        post (code);
}
