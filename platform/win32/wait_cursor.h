// The wait cursor on Windows: the system's IDC_WAIT, shown by SetCursor,
// with the cursor it replaced put back when the last wait ends.
#pragma once

#include "platform/win32/system_calls.h"

namespace win32 {

class WaitCursor {
public:
    // Installs itself as the framework's wait cursor (CWaitCursor) for its
    // lifetime.
    explicit WaitCursor(SystemCalls& calls);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Begin();
    // Shows the wait cursor again while a wait lasts.
    void Restore();
    void End();

private:
    SystemCalls& m_calls;
    int m_depth = 0;
    Cursor m_before = nullptr;
};

}  // namespace win32
