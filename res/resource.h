// Resource identifiers of the desktop program.
#pragma once

// Numeric identifiers of the dialog template, icon, string resources and dialog controls that the
// code and the resources share.
#define IDD_PDFFORM_DIALOG 102
#define IDR_MAINFRAME 135
#define IDS_WAIT_TEXT 145
#define IDS_DATA_FILE_NOT_FOUND 146
#define IDS_PDF_FORM_NOT_FOUND 147
#define IDS_ACROBAT_NOT_FOUND 148

#define IDC_DATA_FILE 1000
#define IDC_XFDF_FILE 1001
#define IDC_PDF_FILE 1002
#define IDC_WAIT_TEXT 145
