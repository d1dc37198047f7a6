/*
 * Picks the mediation for the running platform and starts it. CreateMediation asks the providers
 * in list order, and the first active one builds its mediation and passes it through Started, so
 * callers receive it initialized.
 */
#include "korvet/ads/MediationFactory.h"

#include "korvet/ads/IosMediation.h"
#include "korvet/core/logging/Logger.h"
#include "korvet/native/Native.h"

#include <stdexcept>

namespace korvet {

namespace {

// Initialize runs before the name is read for the log. An exception from it passes through to the
// caller, who then gets no mediation.
std::shared_ptr<IAdsMediation> Started(std::shared_ptr<IAdsMediation> mediation)
{
    mediation->Initialize();
    Logger::Log("Created and initialized mediation: " + mediation->MediationName());
    return mediation;
}

} // namespace

bool EditorMediationProvider::IsActive() const { return Native::IsEditor(); }
std::shared_ptr<IAdsMediation> EditorMediationProvider::CreateMediation(std::shared_ptr<AdsConfig> config) const
{
    return Started(std::make_shared<AdmobMediation>(std::move(config)));
}

bool IosMediationProvider::IsActive() const { return Native::IsIos(); }
std::shared_ptr<IAdsMediation> IosMediationProvider::CreateMediation(std::shared_ptr<AdsConfig> config) const
{
    return Started(std::make_shared<IosMediation>(std::move(config)));
}

// The desktop has no mediation of its own and runs the Android one over the simulated SDK.
bool AndroidMediationProvider::IsActive() const { return Native::IsAndroid() || Native::IsDesktop(); }
std::shared_ptr<IAdsMediation> AndroidMediationProvider::CreateMediation(std::shared_ptr<AdsConfig> config) const
{
    return Started(std::make_shared<AdmobMediation>(std::move(config)));
}

// The order is the priority: if two providers were active at once, the earlier would win. The list
// holds makers, so a provider is built only when its turn comes.
const std::vector<MediationFactory::ProviderMaker>& MediationFactory::Providers()
{
    static const std::vector<ProviderMaker> providers = {
        [] { return std::make_unique<EditorMediationProvider>(); },
        [] { return std::make_unique<IosMediationProvider>(); },
        [] { return std::make_unique<AndroidMediationProvider>(); },
    };
    return providers;
}

std::shared_ptr<IAdsMediation> MediationFactory::CreateMediation(std::shared_ptr<AdsConfig> config)
{
    for (const ProviderMaker& make : Providers()) {
        const std::unique_ptr<IMediationProvider> provider = make();
        // Moving the config inside the loop is sound because this branch returns at once, so no
        // later turn sees the emptied pointer.
        if (provider->IsActive()) return provider->CreateMediation(std::move(config));
    }
    // Ads::SetupMediation catches this and puts the module into the Error status.
    throw std::runtime_error("No provider set for current platform.");
}

} // namespace korvet
