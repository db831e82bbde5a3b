// pdfform on Linux: shows a filled-in PDF form from the data file named on
// the command line. The exit status is always 0.
#include "platform/gtk/gtk_desktop.h"
#include "shell/pdfform_app.h"

int main(int argc, char** argv) {
    const auto desktop = gtkui::CreateGtkDesktop(argc, argv);
    return RunPdfForm(*desktop);
}
