// pdfform-view's tasks on Windows (platform/viewer.h), over the seam of the
// Win32 calls (system_calls.h): message boxes (with the English words on
// standard error, where there is one), the shell's open, the progress
// dialog of pdfform.exe, %LOCALAPPDATA% and the registration of
// xfdf_registration.h.
#pragma once

#include "platform/viewer.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/xfdf_registration.h"

namespace win32 {

// The longest path, in UTF-16 units, that Windows' programs all take.
inline constexpr std::size_t kLongestPath = 259;

class Win32Viewer : public viewer::Viewer {
public:
    // calls: with UTF-8 texts.
    explicit Win32Viewer(SystemCalls& calls) : calls_(calls) {}

    std::vector<std::string> Arguments() override;
    viewer::CommandLineRules Rules() const override { return {true, true, false, '\\'}; }
    bool ShowUsage(viewer::Usage why, bool quiet) override;
    bool ShowVersion(const std::string& text) override;
    void ShowMessage(viewer::MessageKind kind, const std::string& czech, const std::string& english) override;
    void RunShowingProgress(const std::function<void()>& work, const std::string& text) override;
    // The shell's "open" of path, shown normal.
    viewer::OpenResult OpenPdf(const std::string& path) override;
    // %LOCALAPPDATA%, or where the shell keeps it when the variable is not set.
    viewer::CacheHome FindCacheHome() override;
    // The full path of argument; too long from MAX_PATH characters on.
    viewer::XfdfArgument XfdfPathOf(const std::string& argument) override;
    std::optional<std::string> Utf8OfAnsi(std::string_view bytes) override;
    // For the user (HKEY_CURRENT_USER) or, with allUsers, the machine; says
    // what it did in a box unless quiet.
    viewer::RegistrationOutcome Register(const viewer::RegistrationCommand& command) override;
    // The user's (HKEY_CURRENT_USER) registration whose program is gone.
    void RemoveStaleRegistration() override { RemoveStaleUserRegistration(calls_); }

private:
    void Tell(BoxIcon icon, const std::string& czech, const std::string& english);
    std::string SystemText(unsigned long error);

    SystemCalls& calls_;
};

}  // namespace win32
