// The viewer launch of the progress dialog: ShowForm and its two registry
// readers.
#include "shell/pdfform_dlg.h"

#include "framework/exceptions.h"
#include "framework/hooks.h"
#include "res/resource.h"
#include "shell/viewer_command.h"
#include "shell/winapp.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

// ShellExecute's results up to this value are failures.
constexpr long kShellOpenFailureMax = 32;

// A key of the registry, opened by name and closed on every path out.
class RegistryKey {
public:
    explicit RegistryKey(os::Platform& platform) : m_platform(platform) {}
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { Close(); }

    bool Open(const char* name) {
        m_open = m_platform.RegOpenKey(CString(name), m_key) == os::kRegSuccess;
        return m_open;
    }
    void Close() {
        if (m_open) m_platform.RegCloseKey(m_key);
        m_open = false;
    }
    os::RegKey Get() const { return m_key; }

private:
    os::Platform& m_platform;
    os::RegKey m_key = nullptr;
    bool m_open = false;
};

std::unique_ptr<char[]> NewRegBuffer() {
    return std::make_unique<char[]>(kRegValueLimit);
}

}  // namespace

void CPdfFormDlg::ShowForm() {
    if (!m_bReady) return;
    const bool saved = SaveXfdf();
    m_bReady = FALSE;
    if (!saved) return;
    if (m_platform.ShellOpen(m_strXfdfFile, os::kShowMaximized) > kShellOpenFailureMax) return;
    if (IsAcrobatPdfHandler()) {
        RunPdfOpenCommand();
        return;
    }
    AfxMessageBox(m_platform.LoadString(IDS_ACROBAT_NOT_FOUND), os::MessageIcon::error);
}

// False, after the framework's message, when the document refuses the XFDF
// path; the document's own save failures are reported by the document.
bool CPdfFormDlg::SaveXfdf() {
    try {
        m_doc.SetPathName(m_doc.m_strXfdfPath, FALSE);
    } catch (const CFileException& e) {
        ReportFailure(e.GetErrorMessage());
        return false;
    }
    m_doc.SaveXfdf();
    return true;
}

void CPdfFormDlg::RunPdfOpenCommand() {
    std::array<char, kCommandBufferSize> command{};
    GetPdfOpenCommand(command.data());
    const CString templ(command.data());
    const CString line = SubstituteFile(templ, m_strXfdfFile);
    os::CommandLaunch launch;
    launch.file = m_strXfdfFile;
    if (FitsCommandBuffer(line)) {
        std::memcpy(command.data(), line.GetString(), static_cast<std::size_t>(line.GetLength()) + 1);
        launch.templ = templ;
        launch.commandLine = CString(command.data());
    }
    // else: the command would be cut; the empty command starts nothing.
    CWaitCursor wait;
    m_platform.StartCommand(launch, os::kShowDefault);
    wait.Restore();
}

BOOL CPdfFormDlg::IsAcrobatPdfHandler() {
    RegistryKey pdfKey(m_platform);
    if (!pdfKey.Open(".pdf")) return FALSE;
    const std::unique_ptr<char[]> buffer = NewRegBuffer();
    if (ReadDefaultValue(pdfKey.Get(), buffer.get()) != os::kRegSuccess) return FALSE;
    pdfKey.Close();
    RegistryKey classKey(m_platform);
    if (!classKey.Open(buffer.get())) return FALSE;
    if (ReadDefaultValue(classKey.Get(), buffer.get()) != os::kRegSuccess) return FALSE;
    return m_platform.ContainsText(buffer.get(), kAcrobatName) ? TRUE : FALSE;
}

void CPdfFormDlg::GetPdfOpenCommand(char* buffer) {
    buffer[0] = '\0';
    RegistryKey pdfKey(m_platform);
    if (!pdfKey.Open(".pdf")) return;
    const std::unique_ptr<char[]> keyName = NewRegBuffer();
    if (ReadDefaultValue(pdfKey.Get(), keyName.get()) != os::kRegSuccess) return;
    if (!OpenCommandKeyFits(keyName.get())) return;
    std::strcat(keyName.get(), kOpenCommandKeySuffix);
    pdfKey.Close();
    RegistryKey commandKey(m_platform);
    if (!commandKey.Open(keyName.get())) return;
    ReadDefaultValue(commandKey.Get(), buffer);  // on failure the buffer is empty
}

// Reads key's default value into buffer (kRegValueLimit bytes) as a
// zero-terminated text. On failure the buffer holds an empty text.
long CPdfFormDlg::ReadDefaultValue(os::RegKey key, char* buffer) {
    unsigned long size = kRegValueLimit;
    const long result = m_platform.RegQueryDefaultValue(key, buffer, size);
    if (result != os::kRegSuccess) {
        buffer[0] = '\0';
        return result;
    }
    return TerminateRegValue(buffer, kRegValueLimit, size) ? os::kRegSuccess : os::kRegMoreData;
}
