// A recording fake of viewer::Viewer: it plays a desktop for pdfform-view's
// flow from a few settings and writes down every task asked of it, in
// order, as one line of text.
#pragma once

#include "platform/viewer.h"

#include <string>
#include <vector>

class FakeViewer : public viewer::Viewer {
public:
    // What the fake answers.
    std::vector<std::string> arguments;
    viewer::CommandLineRules rules{false, false, true, '/'};
    viewer::CacheHome cacheHome;
    bool tooLong = false;
    viewer::OpenResult openResult;
    viewer::RegistrationOutcome registrationOutcome = viewer::RegistrationOutcome::done;

    // What the fake saw.
    struct Message {
        viewer::MessageKind kind;
        std::string czech;
        std::string english;
    };
    std::vector<std::string> tasks;
    std::vector<Message> messages;
    std::vector<viewer::RegistrationCommand> registrations;

    std::vector<std::string> Arguments() override { return arguments; }
    viewer::CommandLineRules Rules() const override { return rules; }
    bool ShowUsage(viewer::Usage why, bool quiet) override;
    bool ShowVersion(const std::string& text) override;
    void ShowMessage(viewer::MessageKind kind, const std::string& czech, const std::string& english) override;
    void RunShowingProgress(const std::function<void()>& work, const std::string& text) override;
    viewer::OpenResult OpenPdf(const std::string& path) override;
    viewer::CacheHome FindCacheHome() override;
    viewer::XfdfArgument XfdfPathOf(const std::string& argument) override;
    std::optional<std::string> Utf8OfAnsi(std::string_view) override { return std::nullopt; }
    viewer::RegistrationOutcome Register(const viewer::RegistrationCommand& command) override;
    void RemoveStaleRegistration() override { ++staleRegistrationChecks; }
    int staleRegistrationChecks = 0;
};
