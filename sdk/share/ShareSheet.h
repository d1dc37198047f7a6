#pragma once

// Stand-in of the platform share sheets: the Android chooser of the app's sharing plugin, the
// Android native share sheet aimed at one app, the iOS activity sheet and the iOS per-app posts.
// Each share writes one line to the "share" outbox with the picture beside it
// ("<data dir>/outbox/share-<n>.png") and opens an engine-drawn panel with "Mail" (the text as a
// mail), "Copy" (the text to the clipboard) and "Close". The iOS posts answer at once: success, or the failure a
// test scripted. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sdk {

using Png = std::vector<std::uint8_t>;

class ShareSheet {
public:
    static constexpr const char* PanelName = "Share Sheet";

    // ---- Android -------------------------------------------------------------------------------
    // "com.korvet.SharingAndroidHelper".OpenChooser: the system chooser with these packages first.
    static void OpenChooser(const std::string& title, const std::string& message, const std::string& subject, const Png& image,
                            const std::vector<std::string>& priorityPackages);
    // The native share sheet aimed at one package; `imageFile` empty: text only.
    static void NativeShare(const std::string& text, const Png& image, const std::string& imageFile, const std::string& targetPackage);

    // ---- iOS -----------------------------------------------------------------------------------
    using PostResult = std::function<void(bool success)>;
    static void ShowActivitySheet(const std::string& text, const Png& image, const std::vector<std::string>& excludedActivities);
    static void PostFacebookMessage(const std::string& text, PostResult result);
    static void PostWhatsapp(const std::string& text, PostResult result);
    static void PostTwitter(const std::string& text, const Png& image, PostResult result);
    static void PostInstagram(const Png& image, const std::string& text, PostResult result);

    // ---- The panel's actions, set by the program -----------------------------------------------
    static void SetMailOpener(std::function<bool(const std::string& mailtoUrl)> open);
    static void SetClipboard(std::function<void(const std::string& text)> copy);

    // ---- Tests ---------------------------------------------------------------------------------
    struct Share {
        std::string call;          // "OpenChooser", "NativeShare", "ShowActivitySheet", "Post..."
        std::string title, text, subject, target;
        std::vector<std::string> packages;
        std::size_t imageBytes = 0;
    };
    static std::vector<Share> Shares();
    static void SetPostFailsForTests(const std::string& call, bool fails);   // e.g. "PostWhatsapp"
    static void ResetForTests();
};

} // namespace sdk
