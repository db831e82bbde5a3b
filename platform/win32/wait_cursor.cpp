/*
 * Counts nested waits: only the first Begin saves the cursor it replaces, only the End that closes
 * the last wait puts it back, and an End without a wait does nothing. The hooks set in the
 * constructor are cleared by the destructor.
 */
#include "platform/win32/wait_cursor.h"

#include "framework/user_feedback.h"

namespace win32 {

WaitCursor::WaitCursor(SystemCalls& calls) : m_calls(calls) {
    SetWaitCursorHooks({[this] { Begin(); }, [this] { Restore(); }, [this] { End(); }});
}

WaitCursor::~WaitCursor() {
    SetWaitCursorHooks({});
}

void WaitCursor::Begin() {
    const Cursor previous = m_calls.SetCursor(m_calls.LoadWaitCursor());
    if (m_depth++ == 0) m_before = previous;
}

void WaitCursor::Restore() {
    if (m_depth > 0) m_calls.SetCursor(m_calls.LoadWaitCursor());
}

void WaitCursor::End() {
    if (m_depth == 0) return;
    if (--m_depth == 0) m_calls.SetCursor(m_before);
}

}  // namespace win32
