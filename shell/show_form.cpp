// The viewer launch of the progress dialog: ShowForm and its two registry
// readers.
#include "shell/pdfform_dlg.h"

#include "framework/exceptions.h"
#include "framework/user_feedback.h"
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
    // A file that was not written is not opened: an old one at the path
    // would show another person's data.
    if (!saved) return;
    const CString xfdf = m_doc.GetPathName();  // the path the save wrote
    if (m_platform.ShellOpen(xfdf, os::kShowMaximized) > kShellOpenFailureMax) return;
    if (IsAcrobatPdfHandler()) {
        RunPdfOpenCommand(xfdf);
        return;
    }
    AfxMessageBox(m_platform.LoadString(IDS_ACROBAT_NOT_FOUND), os::MessageIcon::error);
}

// False when nothing was written: after the framework's message when the
// document refuses the XFDF path, or after the document's own message when
// the save failed (the document then stays modified).
bool CPdfFormDlg::SaveXfdf() {
    try {
        m_doc.SetPathName(m_doc.m_strXfdfPath, FALSE);
    } catch (const CFileException& e) {
        ReportFailure(e.GetErrorMessage());
        return false;
    }
    m_doc.SaveXfdf();
    return !m_doc.IsModified();
}

void CPdfFormDlg::RunPdfOpenCommand(const CString& file) {
    std::array<char, kCommandBufferSize> command{};
    const long lookup = ReadPdfOpenCommand(command.data());
    if (lookup != os::kRegSuccess || command[0] == '\0') {
        ReportLaunchFailure(lookup == os::kRegMoreData ? IDS_ACROBAT_COMMAND_TOO_LONG
                                                       : IDS_ACROBAT_COMMAND_NOT_FOUND);
        return;
    }
    const CString templ(command.data());
    const CString line = SubstituteFile(templ, file);
    if (!FitsCommandBuffer(line)) {
        ReportLaunchFailure(IDS_ACROBAT_COMMAND_TOO_LONG);  // it would be cut
        return;
    }
    std::memcpy(command.data(), line.GetString(), static_cast<std::size_t>(line.GetLength()) + 1);
    if (!StartPdfOpenCommand({templ, file, CString(command.data())}))
        ReportLaunchFailure(IDS_ACROBAT_NOT_STARTED, line);
}

bool CPdfFormDlg::StartPdfOpenCommand(const os::CommandLaunch& launch) {
    CWaitCursor wait;
    const bool started = m_platform.StartCommand(launch, os::kShowDefault);
    wait.Restore();
    return started;
}

void CPdfFormDlg::ReportLaunchFailure(unsigned messageId, const CString& detail) {
    AfxMessageBox(m_platform.LoadString(messageId) + detail, os::MessageIcon::error);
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
    ReadPdfOpenCommand(buffer);
}

// GetPdfOpenCommand, telling why the buffer stays empty: kRegSuccess when
// the command was read, kRegMoreData when a value or the key name is over
// its limit, another result when a key or value is missing.
long CPdfFormDlg::ReadPdfOpenCommand(char* buffer) {
    buffer[0] = '\0';
    RegistryKey pdfKey(m_platform);
    if (!pdfKey.Open(".pdf")) return os::kRegNotFound;
    const std::unique_ptr<char[]> keyName = NewRegBuffer();
    if (const long read = ReadDefaultValue(pdfKey.Get(), keyName.get()); read != os::kRegSuccess) return read;
    if (!OpenCommandKeyFits(keyName.get())) return os::kRegMoreData;
    std::strcat(keyName.get(), kOpenCommandKeySuffix);
    pdfKey.Close();
    RegistryKey commandKey(m_platform);
    if (!commandKey.Open(keyName.get())) return os::kRegNotFound;
    return ReadDefaultValue(commandKey.Get(), buffer);  // on failure the buffer is empty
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
