#pragma once

// Chooses the mediation of the running platform: the editor's, iOS's or Android's, asked in that
// order; the desktop takes the Android one. The mediation comes back initialized.

#include "korvet/ads/AdmobMediation.h"

#include <functional>
#include <memory>
#include <vector>

namespace korvet {

class IMediationProvider {
public:
    virtual ~IMediationProvider() = default;
    virtual bool IsActive() const = 0;
    virtual std::shared_ptr<IAdsMediation> CreateMediation(std::shared_ptr<AdsConfig> config) const = 0;
};

class EditorMediationProvider : public IMediationProvider {
public:
    bool IsActive() const override;
    std::shared_ptr<IAdsMediation> CreateMediation(std::shared_ptr<AdsConfig> config) const override;
};

class IosMediationProvider : public IMediationProvider {
public:
    bool IsActive() const override;
    std::shared_ptr<IAdsMediation> CreateMediation(std::shared_ptr<AdsConfig> config) const override;
};

class AndroidMediationProvider : public IMediationProvider {
public:
    bool IsActive() const override;
    std::shared_ptr<IAdsMediation> CreateMediation(std::shared_ptr<AdsConfig> config) const override;
};

class MediationFactory {
public:
    using ProviderMaker = std::function<std::unique_ptr<IMediationProvider>()>;
    static const std::vector<ProviderMaker>& Providers();   // editor, iOS, Android
    // Throws std::runtime_error "No provider set for current platform." when none is active.
    static std::shared_ptr<IAdsMediation> CreateMediation(std::shared_ptr<AdsConfig> config);
};

} // namespace korvet
