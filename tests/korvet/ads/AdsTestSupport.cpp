#include "tests/korvet/ads/AdsTestSupport.h"

#include "korvet/core/threads/ThreadManager.h"
#include "korvet/native/Native.h"
#include "sdk/ads/MobileAds.h"

namespace korvet::testing {

void AdsTest::SetUp()
{
    LibraryTest::SetUp();
    sdk::ads::ResetAdsSdkForTests();
    Native::ResetForTests();
    ThreadManager::Instance();
}

void AdsTest::TearDown()
{
    sdk::ads::ResetAdsSdkForTests();
    Native::ResetForTests();
    LibraryTest::TearDown();
}

void AdsTest::Step(double seconds)
{
    pump->Run(1, seconds);
    sdk::ads::Simulator::Pump();
}

void AdsTest::Wait(double seconds)
{
    const int steps = static_cast<int>(seconds / 0.1 + 0.5);
    for (int i = 0; i < steps; ++i) Step(0.1);
}

} // namespace korvet::testing
