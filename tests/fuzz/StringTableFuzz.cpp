// A string table: any text is merged or refused with the table's own exception, never a crash.

#include "tests/fuzz/FuzzSupport.h"

#include "korvet/localization/LocalizationData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    korvet::LocalizationData table;
    try {
        table.AddJsonData(fuzz::Text(data, size));
    } catch (const korvet::LocalizationParseException&) {
    }
    return 0;
}
