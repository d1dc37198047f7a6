/*
 * Times AES deciphering, MD5 hashing and a DataCache save with Google Benchmark. Each case
 * prepares its input before the timed loop, so setup stays out of the figures. The save case works
 * on static engine and cache state, which it resets before and after its run.
 */
#include "korvet/core/crypto/Cryptography.h"
#include "korvet/core/data/DataCache.h"
#include "korvet/core/crypto/MD5.h"

#include "engine/core/testing/FramePump.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using korvet::Cryptography;

// Deciphering pays the PBKDF2 key derivation (1000 iterations) on every call.
void BM_Cryptography_DecryptAES(benchmark::State& state)
{
    const Cryptography::Bytes password = Cryptography::PasswordBytes("benchmark");
    const Cryptography::Bytes plain(static_cast<std::size_t>(state.range(0)), 0x41);
    // Enciphered once outside the loop, so every iteration deciphers the same bytes.
    const Cryptography::Bytes cipher = Cryptography::EncryptAES(plain, password);
    for (auto _ : state) benchmark::DoNotOptimize(Cryptography::DecryptAES(cipher, password));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Cryptography_DecryptAES)->Range(64, 256 << 10);

void BM_MD5_Hash(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'u');
    for (auto _ : state) benchmark::DoNotOptimize(korvet::MD5::Hash(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MD5_Hash)->Range(16, 4 << 10);

// A registering save: the record, then the key list read and written back.
void BM_DataCache_SaveData(benchmark::State& state)
{
    engine::testing::ResetEngine();
    korvet::DataCache::SetStorage(std::make_unique<korvet::DataCacheStorageDict>());
    std::vector<int> record(static_cast<std::size_t>(state.range(0)), 7);
    // All iterations save under one key, so only the first can meet an empty storage.
    for (auto _ : state) korvet::DataCache::SaveData("Settings", record, true);
    // An item is one save, whatever its size: a record of 4096 ints still counts as one.
    state.SetItemsProcessed(state.iterations());
    korvet::DataCache::ResetForTests();
    engine::testing::ResetEngine();
}
BENCHMARK(BM_DataCache_SaveData)->Range(8, 4 << 10);

} // namespace
