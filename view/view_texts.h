// The Czech texts of pdfform-view, in UTF-8, written like the string table
// of pdfform (res/texts.h): a sentence ending in "!", then two line breaks,
// then the path of the file concerned.
#pragma once

#include "res/texts.h"

// Holds the Czech texts of pdfform-view. Two come from pdfform's shared table, and the others are
// written here. The failure sentences end in two CR LF pairs so that CzechMessage can append the
// file's path directly. The field-problem texts are printf-style formats that FormatText fills
// with the shortened name and value.
#define VIEW_TEXT_XFDF_MISSING PDFFORM_TEXT_146
#define VIEW_TEXT_PATH_TOO_LONG PDFFORM_TEXT_150
#define VIEW_TEXT_XFDF_UNREADABLE "Soubor předaný jako parametr nelze přečíst!\r\n\r\n"
#define VIEW_TEXT_XFDF_MALFORMED "Soubor předaný jako parametr není platný soubor XFDF!\r\n\r\n"
#define VIEW_TEXT_NOT_XFDF "Soubor předaný jako parametr není soubor XFDF!\r\n\r\n"
#define VIEW_TEXT_XFDF_TOO_LARGE "Soubor XFDF obsahuje příliš dlouhé názvy polí nebo příliš mnoho hodnot!\r\n\r\n"
// Takes two ints, the line and the column; CzechMessage adds it only for a positive line.
#define VIEW_TEXT_LINE_COLUMN "Chyba na řádku %d ve sloupci %d."
#define VIEW_TEXT_NO_FORM_NAMED "Soubor XFDF neuvádí PDF sestavu!\r\n\r\n"
#define VIEW_TEXT_FORM_MISSING PDFFORM_TEXT_147
#define VIEW_TEXT_FORM_UNREADABLE "Soubor s PDF sestavou nelze přečíst!\r\n\r\n"
#define VIEW_TEXT_FORM_NOT_PDF "Soubor s PDF sestavou není platný soubor PDF!\r\n\r\n"
#define VIEW_TEXT_FORM_PASSWORD "Soubor s PDF sestavou je chráněn heslem!\r\n\r\n"
#define VIEW_TEXT_HREF_REFUSED "Soubor XFDF uvádí PDF sestavu adresou, kterou nelze otevřít!\r\n\r\n"
#define VIEW_TEXT_FILL_FAILED "PDF sestavu nelze vyplnit!\r\n\r\n"
#define VIEW_TEXT_OUTPUT_IS_FORM "Vyplněná PDF sestava by přepsala samotnou PDF sestavu!\r\n\r\n"
#define VIEW_TEXT_OUTPUT_FAILED "Vyplněnou PDF sestavu nelze uložit!\r\n\r\n"
#define VIEW_TEXT_VIEWER_MISSING "Prohlížeč PDF nebyl nalezen!\r\n\r\n"
#define VIEW_TEXT_VIEWER_FAILED "Prohlížeč PDF nelze spustit!\r\n\r\n"
// The header of the problem list; the problem lines follow it after the blank line it ends with.
#define VIEW_TEXT_PROBLEMS "Některé hodnoty nebyly do PDF sestavy vyplněny!\r\n\r\n"
#define VIEW_TEXT_NO_SUCH_FIELD "Pole „%s“ v PDF sestavě není."
#define VIEW_TEXT_VALUE_NOT_TAKEN "Pole „%s“ nemůže mít hodnotu „%s“."
#define VIEW_TEXT_SEVERAL_VALUES "Pole „%s“ může mít jen jednu hodnotu, vyplněna je „%s“."
#define VIEW_TEXT_LINES_JOINED "Pole „%s“ má jen jeden řádek, řádky hodnoty jsou v něm zobrazeny za sebou."
#define VIEW_TEXT_NOT_DRAWN "Pole „%s“: znaky %s nelze zobrazit, místo nich je zobrazen otazník."
#define VIEW_TEXT_CUT_OFF "Pole „%s“: hodnota „%s“ se do pole nevejde ani zmenšeným písmem, část z ní není vidět."
// The count of hidden lines fills the second %s as text, the value that CzechProblem passes.
#define VIEW_TEXT_LINES_HIDDEN "Pole „%s“: hodnota se do pole nevejde ani zmenšeným písmem; počet řádků, které nejsou vidět: %s."
#define VIEW_TEXT_FONT_TOO_LARGE "Pole „%s“: písmo formuláře „%s“ je příliš velké (přes 32 MB), hodnota je zobrazena písmem DejaVu Sans."
// Has no line break; a space and the form's file name are appended to it as the progress text.
#define VIEW_TEXT_FILLING "Vyplňuji PDF tiskopis…"
// Followed by the copy folder's native path, while the English words give why the copies stay.
#define VIEW_TEXT_COPIES_LEFT "Některé vyplněné PDF sestavy nelze smazat!\r\n\r\n"
// %zu takes the size_t count of the problems not listed.
#define VIEW_TEXT_MORE_PROBLEMS "Dalších nevyplněných hodnot: %zu."
