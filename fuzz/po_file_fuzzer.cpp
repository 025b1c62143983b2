// Feeds arbitrary bytes to the reader of PO files as korvex-pack import reads them;
// ExchangeReaderFuzzing.h says what the reader is held to.

#include "ExchangeReaderFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return exchangefuzzing::FuzzExchangeReader(ExchangeFormat::Po, data, size);
}
