/*
 * Loads each input as a bank file into the shared processor. When the load succeeds, posted
 * messages are delivered and the processor is restored to its built state. Chosen inputs also have
 * their round trip and restored bank checked.
 */
#include "AlxFuzzHost.h"

#include "support/AlxMessageLoop.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& processor = AlxFuzzHost::processor();

    if (processor.loadBankFile (AlxFuzzHost::fileWith (data, size)))
    {
        AlxMessageLoop::deliverPending();
        const bool checks = AlxFuzzHost::checksProperties (data, size);

        if (checks)
            AlxFuzzHost::requireRoundTrip (-1);

        AlxFuzzHost::restore (-1);

        if (checks)
            AlxFuzzHost::requireRestoredBank();
    }

    AlxFuzzHost::endInput();
    return 0;
}
