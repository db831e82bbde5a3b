// The Czech texts that only pdfform-view.exe shows, in UTF-8, written like
// the program's other messages: its usage and its registration.
#pragma once

// The file type's name that Register hands to RegisterXfdfHandler.
#define WIN32_VIEW_TEXT_XFDF_TYPE "Data PDF formuláře (XFDF)"
// Each message below ends in a blank line because Register appends either the program's path or
// the registry key or program name from the result's detail.
#define WIN32_VIEW_TEXT_REGISTERED "Soubory XFDF nyní otevírá pdfform-view.\r\n\r\n"
#define WIN32_VIEW_TEXT_REGISTERED_ALL "Soubory XFDF nyní otevírá pdfform-view pro všechny uživatele.\r\n\r\n"
// The name of the program that keeps the association is appended to this text.
#define WIN32_VIEW_TEXT_KEPT "Soubory XFDF již otevírá jiný program, registrace se nemění!\r\n\r\n"
#define WIN32_VIEW_TEXT_UNREGISTERED "Registrace pdfform-view pro soubory XFDF je odstraněna.\r\n\r\n"
#define WIN32_VIEW_TEXT_UNREGISTERED_ALL \
    "Registrace pdfform-view pro soubory XFDF je odstraněna pro všechny uživatele.\r\n\r\n"
#define WIN32_VIEW_TEXT_NEEDS_ADMIN \
    "Registraci pro všechny uživatele může změnit jen správce počítače!\r\n\r\n"
#define WIN32_VIEW_TEXT_REGISTRY_FAILED "Registraci pro soubory XFDF nelze zapsat!\r\n\r\n"
// ShowUsage shows this in a box and writes WIN32_VIEW_ENGLISH_USAGE to standard error. A tab
// separates each option from its explanation.
#define WIN32_VIEW_TEXT_USAGE                                                        \
    "pdfform-view zobrazí PDF sestavu vyplněnou hodnotami ze souboru XFDF.\r\n\r\n"   \
    "pdfform-view.exe SOUBOR.xfdf\r\n"                                               \
    "pdfform-view.exe --register\t(otevírat soubory XFDF tímto programem)\r\n"     \
    "pdfform-view.exe --unregister\t(registraci odstranit, smazat vyplněné sestavy)\r\n\r\n" \
    "--all-users\t(pro všechny uživatele počítače, jen správce)\r\n"                \
    "--purge\t(s --unregister: smazat i vyplněné sestavy, které nejsou v seznamu)\r\n" \
    "--quiet\t(bez zpráv, jen návratový kód: 0 hotovo, 3 ponechán jiný program, " \
    "1 chyba, 2 chybné parametry)"
// The one-line English form that Tell writes to standard error beside the Czech box.
#define WIN32_VIEW_ENGLISH_USAGE                                                   \
    "usage: pdfform-view.exe FILE.xfdf | --register [--all-users] [--quiet] | " \
    "--unregister [--all-users] [--purge] [--quiet] | --version"
