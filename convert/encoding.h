// The value encoding as the span markup uses it, piece by piece.
#pragma once

#include "framework/types.h"

#include <string>
#include <string_view>

// Appends text to out as CXmlDoc::EncodeValue would return it.
void AppendEncoded(std::string& out, std::string_view text, BOOL utf8Input);
