// pdfform on Linux: shows a filled-in PDF form from the data file named on
// the command line. The exit status is always 0; --help and --version are
// answered on standard output.
#include "framework/os/process_signals.h"
#include "platform/gtk/gtk_desktop.h"
#include "shell/information_options.h"
#include "shell/pdfform_app.h"

int main(int argc, char** argv) {
    os::IgnoreSignalsOfFailedWrites();
    if (const auto text = InformationAskedFor({argv + 1, argv + argc})) return PrintInformation(*text);
    const auto desktop = gtkui::CreateGtkDesktop(argc, argv);
    return RunPdfForm(*desktop);
}
