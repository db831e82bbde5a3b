// pdfform-view on Linux: shows the PDF form that an XFDF file names, filled
// with the file's values, in the desktop's PDF viewer (see show_xfdf.h).
#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"
#include "framework/os/process_signals.h"
#include "platform/gtk/gtk_viewer.h"
#include "view/show_xfdf.h"

#include <cstring>

int main(int argc, char** argv) {
    os::IgnoreSignalsOfFailedWrites();
    if (argc == 2 && std::strcmp(argv[1], pdfform::kFillWorkerOption) == 0) return pdfform::RunFillWorker();
    const auto viewer = gtkui::CreateGtkViewer(argc, argv);
    return pdfform::RunPdfformView(*viewer);
}
