// Where the PDF form named in an XFDF file is.
#pragma once

#include <string>

namespace pdfform {

// The path of the form that href names: a "file:" URL is turned into its path
// ("file:///a/b%20c.pdf" gives "/a/b c.pdf"), an absolute path is taken as it
// is, and a relative one is taken relative to the folder of the XFDF file
// (relative to the current folder when xfdfPath has no folder part). An empty
// href gives an empty result. Throws FillError hrefRefused (naming the href)
// for a "file:" URL of another host (only none and "localhost" are this
// computer) and for one whose path holds a zero byte ("%00").
std::string ResolveFormPath(const std::string& xfdfPath, const std::string& href);

}  // namespace pdfform
