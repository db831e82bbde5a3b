#include "fill/pdf/qpdf_form.h"

#include "fill/fill_error.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace pdfform {

void RunQpdf(const std::string& path, const std::function<void()>& work) {
    try {
        work();
    } catch (const FillError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const QPDFExc& e) {
        const bool locked = e.getErrorCode() == qpdf_e_password;
        throw FillError(locked ? FillErrorKind::formPassword : FillErrorKind::formNotPdf, path, e.what());
    } catch (const std::exception& e) {
        throw FillError(FillErrorKind::formNotPdf, path, e.what());
    }
}

void OpenQpdf(QPDF& document, std::string_view pdf, const std::string& path) {
    document.setSuppressWarnings(true);
    document.processMemoryFile(path.c_str(), pdf.data(), pdf.size());
}

namespace {

// The writer compresses a stream by decoding the filters it can and
// encoding the data again with Flate. A stream that has filters already is
// written as it is instead: as the form holds it, unless the fill gave it
// new data.
void KeepEncodedStreams(QPDF& document) {
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (object.isStream() && !object.getDict().getKey("/Filter").isNull()) object.setFilterOnWrite(false);
    }
}

}  // namespace

std::string WriteQpdf(QPDF& document) {
    KeepEncodedStreams(document);
    QPDFWriter writer(document);
    writer.setOutputMemory();
    // Objects that did not change go out as they came in: object streams
    // stay, streams with filters keep their data as it is, and only data
    // without any filter, such as the new appearances, is compressed.
    writer.setObjectStreamMode(qpdf_o_preserve);
    writer.setCompressStreams(true);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setRecompressFlate(false);
    // What is compressed (the new appearances, the embedded font, the object
    // streams, which qpdf always builds anew) is compressed for speed: a
    // copy some 3 % larger, a fill of 3 to 9 % fewer instructions than at
    // zlib's default level.
    Pl_Flate::setCompressionLevel(1);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

QPDFObjectHandle Entry(QPDFObjectHandle object, std::initializer_list<const char*> path) {
    for (const char* key : path) {
        if (!object.isDictionary()) return QPDFObjectHandle::newNull();
        object = object.getKey(key);
    }
    return object;
}

}  // namespace pdfform
