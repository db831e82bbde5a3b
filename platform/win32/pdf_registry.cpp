#include "platform/win32/pdf_registry.h"

#include "platform/win32/registry_value.h"

#include <cstring>
#include <memory>

namespace win32 {

namespace {

// A key of the registry, opened by name and closed on every path out.
class RegistryKey {
public:
    explicit RegistryKey(SystemCalls& calls) : m_calls(calls) {}
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey() { Close(); }

    // The registry's result; kRegSuccess when the key is open.
    long Open(const char* name) {
        const long result = m_calls.RegOpenKey(name, m_key);
        m_open = result == kRegSuccess;
        return result;
    }
    void Close() {
        if (m_open) m_calls.RegCloseKey(m_key);
        m_open = false;
    }
    RegKey Get() const { return m_key; }

private:
    SystemCalls& m_calls;
    RegKey m_key = nullptr;
    bool m_open = false;
};

std::unique_ptr<char[]> NewRegBuffer() {
    return std::make_unique<char[]>(kRegValueLimit);
}

}  // namespace

bool PdfRegistry::DisplayNameContains(const char* name) {
    RegistryKey pdfKey(m_calls);
    if (pdfKey.Open(".pdf") != kRegSuccess) return false;
    const std::unique_ptr<char[]> buffer = NewRegBuffer();
    if (ReadDefaultValue(pdfKey.Get(), buffer.get()) != kRegSuccess) return false;
    pdfKey.Close();
    RegistryKey classKey(m_calls);
    if (classKey.Open(buffer.get()) != kRegSuccess) return false;
    if (ReadDefaultValue(classKey.Get(), buffer.get()) != kRegSuccess) return false;
    return m_calls.Mbsstr(buffer.get(), name);
}

long PdfRegistry::GetPdfOpenCommand(char* buffer) {
    buffer[0] = '\0';
    RegistryKey pdfKey(m_calls);
    if (pdfKey.Open(".pdf") != kRegSuccess) return kRegNotFound;
    const std::unique_ptr<char[]> keyName = NewRegBuffer();
    if (const long read = ReadDefaultValue(pdfKey.Get(), keyName.get()); read != kRegSuccess) return read;
    if (!OpenCommandKeyFits(keyName.get())) return kRegMoreData;
    std::strcat(keyName.get(), kOpenCommandKeySuffix);
    pdfKey.Close();
    RegistryKey commandKey(m_calls);
    if (commandKey.Open(keyName.get()) != kRegSuccess) return kRegNotFound;
    return ReadDefaultValue(commandKey.Get(), buffer);  // on failure the buffer is empty
}

// Reads key's default value into buffer (kRegValueLimit bytes) as a
// zero-terminated text. On failure the buffer holds an empty text.
long PdfRegistry::ReadDefaultValue(RegKey key, char* buffer) {
    unsigned long size = kRegValueLimit;
    const long result = m_calls.RegQueryDefaultValue(key, buffer, size);
    if (result != kRegSuccess) {
        buffer[0] = '\0';
        return result;
    }
    return TerminateRegValue(buffer, kRegValueLimit, size) ? kRegSuccess : kRegMoreData;
}

}  // namespace win32
