/*
 * Wraps qpdf for the filler: it opens a PDF from memory, writes one back to memory, walks
 * dictionary keys, and turns qpdf's exceptions into FillErrors.
 */
#include "fill/qpdf_form.h"

#include "fill/fill_error.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace pdfform {

void RunQpdf(const std::string& path, const std::function<void()>& work) {
    try {
        work();
    } catch (const FillError&) {
        // Rethrown as is, so a FillError raised inside work keeps its own kind; bad_alloc below is
        // likewise not relabelled as a form that is not a PDF.
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const QPDFExc& e) {
        // Only a password error marks the form as locked; every other qpdf error, and any other
        // exception, counts as not a PDF.
        const bool locked = e.getErrorCode() == qpdf_e_password;
        throw FillError(locked ? FillErrorKind::formPassword : FillErrorKind::formNotPdf, path, e.what());
    } catch (const std::exception& e) {
        throw FillError(FillErrorKind::formNotPdf, path, e.what());
    }
}

void OpenQpdf(QPDF& document, std::string_view pdf, const std::string& path) {
    // Keeps qpdf from printing its warnings while it reads the form.
    document.setSuppressWarnings(true);
    document.processMemoryFile(path.c_str(), pdf.data(), pdf.size());
}

std::string WriteQpdf(QPDF& document) {
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

QPDFObjectHandle Entry(QPDFObjectHandle object, std::initializer_list<const char*> path) {
    for (const char* key : path) {
        // A missing key or a non-dictionary partway down gives null, so the caller checks the
        // result's type once instead of at each step; an empty path returns the object itself.
        if (!object.isDictionary()) return QPDFObjectHandle::newNull();
        object = object.getKey(key);
    }
    return object;
}

}  // namespace pdfform
