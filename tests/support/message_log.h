// Collects the framework's failure messages while it lives; afterwards
// they go to standard error again.
#pragma once

#include "framework/cstring.h"
#include "framework/user_feedback.h"

#include <iostream>
#include <string>
#include <vector>

namespace testsupport {

class MessageLog {
public:
    MessageLog() {
        SetFailureReporter([this](const CString& m) { m_messages.emplace_back(m.View()); });
    }
    ~MessageLog() {
        SetFailureReporter([](const CString& m) { std::cerr << m.View() << '\n'; });
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<std::string>& messages() const { return m_messages; }

private:
    std::vector<std::string> m_messages;
};

}  // namespace testsupport
