// Fuzz target: the viewer launch on arbitrary registry values and paths,
// through the Windows back end on the recording fake of the Win32 calls. The
// registry readers (the PDF class, its display name, its open command), the
// Acrobat test and the "%1" substitution into the command buffer run on
// whatever the input puts in the registry; the XFDF file's path is
// arbitrary bytes too.
//
// Input: one byte of switches, then the class name, the display name, the
// open command and the XFDF path, separated by 0x01 bytes.

#include "framework/user_feedback.h"
#include "fuzz/require.h"
#include "fuzz/work_folder.h"
#include "platform/win32/pdf_registry.h"
#include "platform/win32/registry_value.h"
#include "platform/win32/win32_desktop.h"
#include "shell/pdfform_dlg.h"
#include "shell/viewer_command.h"
#include "tests/win32_desktop/fake_system_calls.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kOpenCommandSuffix[] = "\\shell\\open\\command";

struct Input {
    unsigned switches = 0;
    std::string className, displayName, command, xfdfPath;
};

Input Parse(const std::uint8_t* data, std::size_t size) {
    Input in;
    if (size == 0) return in;
    in.switches = data[0];
    std::string* fields[] = {&in.className, &in.displayName, &in.command, &in.xfdfPath};
    std::size_t field = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0x01 && field + 1 < std::size(fields))
            ++field;
        else
            *fields[field] += static_cast<char>(data[i]);
    }
    return in;
}

// The registry of the input: each switch bit that is clear leaves out a key
// or its default value.
void FillRegistry(FakeSystemCalls& fake, const Input& in) {
    const auto on = [&](unsigned bit) { return (in.switches & (1u << bit)) == 0; };
    // The keys are named as a C string names them: up to a zero byte.
    const std::string className(in.className.c_str());
    if (on(0)) fake.registry[".pdf"] = on(1) ? std::optional(in.className) : std::nullopt;
    if (on(2)) fake.registry[className] = on(3) ? std::optional(in.displayName) : std::nullopt;
    if (on(4))
        fake.registry[className + kOpenCommandSuffix] =
            on(5) ? std::optional(in.command) : std::nullopt;
    fake.shellExecuteResult = on(6) ? 2 : 42;
}

const std::string& WorkPath() {
    return fuzzsupport::WorkPath("pdfform-fuzz");
}

void CheckReaders(FakeSystemCalls& fake, const Input& in) {
    win32::PdfRegistry registry(fake);
    const bool acrobat = registry.DisplayNameContains(kAcrobatName);
    Require(!acrobat || std::string_view(in.displayName).find("Adobe Acrobat") != std::string::npos,
            "only a display name with \"Adobe Acrobat\" is Acrobat");
    Require(fake.openKeys == 0, "every key the Acrobat test opens is closed");

    std::array<char, win32::kCommandBufferSize + 1> buffer;
    buffer.fill('#');
    registry.GetPdfOpenCommand(buffer.data());
    const auto end = std::find(buffer.begin(), buffer.begin() + win32::kRegValueLimit, '\0');
    Require(end != buffer.begin() + win32::kRegValueLimit, "the open command is a text of the limit");
    Require(buffer[win32::kCommandBufferSize] == '#', "the open command stays in its buffer");
    Require(std::string_view(buffer.data()).empty() ||
                std::string_view(buffer.data()) == std::string_view(in.command.c_str()),
            "the open command is the registry's, or empty");
    Require(fake.openKeys == 0, "every key the command reader opens is closed");
}

// The input's XFDF path as a name in the work folder.
std::string NameInWorkFolder(const std::string& path) {
    std::string name = path.substr(0, 200);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

void CheckLaunch(FakeSystemCalls& fake, const Input& in) {
    win32::Win32Desktop desktop(fake);
    CPdfFormDlg dlg(desktop);
    const std::string xfdf = WorkPath() + "/" + NameInWorkFolder(in.xfdfPath);
    dlg.m_doc.m_strXfdfPath = CString(xfdf);
    dlg.m_strXfdfFile = CString(in.xfdfPath);
    try {
        dlg.ShowForm();
    } catch (const std::filesystem::filesystem_error&) {
        return;  // the fake's own limit: it looks the file up, and a name can be too long
    }
    std::error_code ignored;
    const bool saved = std::filesystem::is_regular_file(std::filesystem::symlink_status(xfdf, ignored)) &&
                       std::filesystem::remove(xfdf, ignored);
    Require(saved || fake.CallsStartingWith("ShellExecute").empty(), "only a file that was saved is opened");
    Require(fake.openKeys == 0, "every key the launch opens is closed");
    Require(!fake.WaitCursorShown(), "the wait cursor is ended");
    Require(fake.commandLines.size() <= 1, "at most one command is started");
    if (fake.commandLines.empty()) return;
    const std::string& line = fake.commandLines.front();
    Require(line.size() < win32::kCommandBufferSize, "the command line fits the command buffer");
    Require(line == SubstituteFile(CString(in.command.c_str()), dlg.m_doc.GetPathName()).Str(),
            "the command line is the registry's command with the saved path for each %1");
}

void CheckSubstitution(const Input& in) {
    const CString templ(in.command), file(in.xfdfPath);
    const CString line = SubstituteFile(templ, file);
    std::size_t count = 0;
    for (auto at = in.command.find("%1"); at != std::string::npos;
         at = in.command.find("%1", at + 2))
        ++count;
    Require(line.View().size() == in.command.size() + count * in.xfdfPath.size() - count * 2,
            "every %1 of the template, and only those, gives way to the file");
}

void CheckTermination(const Input& in) {
    // A value as the registry may store it: cut or not, terminated or not.
    using win32::kRegValueLimit;
    std::vector<char> buffer(kRegValueLimit + 1, '#');
    const std::size_t stored = std::min<std::size_t>(in.displayName.size(), kRegValueLimit);
    std::memcpy(buffer.data(), in.displayName.data(), stored);
    const bool ok = win32::TerminateRegValue(buffer.data(), kRegValueLimit, stored);
    const std::size_t length = std::strlen(buffer.data());
    Require(length < kRegValueLimit && buffer[kRegValueLimit] == '#',
            "a terminated value stays in its buffer");
    Require(ok || length == 0, "a refused value leaves an empty text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetFailureReporter([](const CString&) {});
    const Input in = Parse(data, size);
    {
        FakeSystemCalls fake;
        FillRegistry(fake, in);
        CheckReaders(fake, in);
    }
    {
        FakeSystemCalls fake;
        FillRegistry(fake, in);
        CheckLaunch(fake, in);
    }
    CheckSubstitution(in);
    CheckTermination(in);
    return 0;
}
