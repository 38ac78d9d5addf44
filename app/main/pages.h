#pragma once

#include <QString>

// The route table of the program.
class Pages
{
public:
    static void install();
    static inline const QString tabHome = QStringLiteral("/tab/home");
};
