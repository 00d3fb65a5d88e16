#pragma once
#include "output/rules/PrintRules.h"

#include <QString>

// The settings of list printing, shared by every list: the group "Print Setting" of the
// program's settings. The faces are Nanum fonts, which have Hangul glyphs.
struct ListPrintSettings {
    MarginsMM margins;
    QString headFace = QStringLiteral("NanumGothic");
    QString footFace = QStringLiteral("NanumMyeongjo");
    QString listFace = QStringLiteral("NanumGothic");
    int headSize = 12;
    int footSize = 6;
    int listSize = 8;
    QString pageHead = QStringLiteral("This is the header of the file\r\nMultiline!\r\n");
    QString pageFooter = QStringLiteral("페니웰이 인쇄함 (_DATE_ _TIME_)");
    QString page = QStringLiteral("페이지 _PAGE_ / _PAGES_");
};

ListPrintSettings LoadListPrintSettings();
void SaveListPrintSettings(const ListPrintSettings& settings);
