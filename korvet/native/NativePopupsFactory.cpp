/*
 * Chooses one of four dialog implementations from four platform flags, where the first flag that
 * matches wins. The flags travel in a plain struct, so a caller can ask for any combination; the
 * overload without arguments reads them from the running application.
 */
#include "korvet/native/NativePopupsFactory.h"

#include "engine/core/Application.h"
#include "korvet/native/NativePopupsRoutes.h"

namespace korvet {

NativePopupsPlatform NativePopupsPlatform::Current() {
    NativePopupsPlatform platform;
    platform.isEditor = engine::Application::IsEditor();
    platform.isAndroid = engine::Application::IsAndroid();
    platform.isIPhone = engine::Application::IsIos();
    platform.isDesktop = engine::Application::IsDesktop();
    return platform;
}

std::unique_ptr<INativePopups> NativePopupsFactory::CreateImplementation() {
    return CreateImplementation(NativePopupsPlatform::Current());
}

std::unique_ptr<INativePopups> NativePopupsFactory::CreateImplementation(const NativePopupsPlatform& platform) {
    // Has to stay ahead of the other tests: with isEditor and isAndroid both set, the result is
    // the editor route.
    if (platform.isEditor) {
        return std::make_unique<NativePopupsEditor>();
    }
    if (platform.isAndroid) {
        return std::make_unique<NativePopupsAndroid>();
    }
    if (platform.isIPhone) {
        return std::make_unique<NativePopupsIos>();
    }
    if (platform.isDesktop) {
        return std::make_unique<NativePopupsEditor>();
    }
    return std::make_unique<NativePopupsDummy>();
}

}  // namespace korvet
