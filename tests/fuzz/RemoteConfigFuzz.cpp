// Remote configuration as fetched: the defaults' form and the game's "game_config" record. Any
// text is read or refused with a decode error, never a crash.

#include "tests/fuzz/FuzzSupport.h"

#include "game/logic/controller/GameRemoteConfig.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/remoteconfig/RemoteConfigDefaults.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    try {
        korvet::DataCache::Deserialize<korvet::RemoteConfigDefaults>(text);
    } catch (const korvet::DataCacheException&) {
    }
    try {
        korvet::DataCache::Deserialize<solitaire::GameRemoteConfig::Data>(text);
    } catch (const korvet::DataCacheException&) {
    }
    return 0;
}
