// The program's Czech texts, in UTF-8: the one place they are written.
// The Linux back end shows them as they are; the Windows resource script
// (res/pdfform.rc) includes this file.
#pragma once

#define PDFFORM_TEXT_CAPTION "PDF tiskopisy"
#define PDFFORM_TEXT_145 "Vyčkejte na zobrazení PDF tiskopisu."
#define PDFFORM_TEXT_146 "Soubor předaný jako parametr, nebyl nalezen!\r\n\r\n"
#define PDFFORM_TEXT_147 "Soubor s PDF sestavou nebyl nalezen!\r\n\r\n"
#define PDFFORM_TEXT_148 "Acrobat nebyl nalezen!"
#define PDFFORM_TEXT_149 "Soubor předaný jako parametr je prázdný!\r\n\r\n"
#define PDFFORM_TEXT_150 "Cesta k souboru je příliš dlouhá!\r\n\r\n"
#define PDFFORM_TEXT_151 "Příkaz pro spuštění Acrobatu nebyl nalezen!"
#define PDFFORM_TEXT_152 "Příkaz pro spuštění Acrobatu je příliš dlouhý!"
#define PDFFORM_TEXT_153 "Acrobat nelze spustit!\r\n\r\n"
#define PDFFORM_TEXT_154 "Soubor XFDF by přepsal PDF sestavu, je to tentýž soubor!\r\n\r\n"
#define PDFFORM_TEXT_155 "Soubor XFDF by přepsal soubor předaný jako parametr, je to tentýž soubor!\r\n\r\n"
