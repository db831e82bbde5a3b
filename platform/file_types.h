// The MIME types under which the desktop knows the files the programs open.
// The XFDF type is declared to the desktop by pdfform-xfdf.xml (platform/gtk/).
#pragma once

namespace desktop {

// XFDF files. Given explicitly wherever a handler is looked up: guessed from
// the content, an XFDF file would be plain XML and go to a text editor.
inline constexpr char kXfdfType[] = "application/vnd.adobe.xfdf";
// PDF files: the type whose default handler is the PDF viewer.
inline constexpr char kPdfType[] = "application/pdf";

}  // namespace desktop
