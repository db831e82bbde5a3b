// Helpers for the conversion tests that go through real files.
#pragma once

#include "tests/support/message_log.h"
#include "tests/support/test_files.h"
