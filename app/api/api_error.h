#pragma once

#include <QString>

// A failed server call. Http200: the server answered 2xx but refused (or sent no body);
// HttpNot200: the exchange itself failed; Other: the answer could not be read.
struct ApiError
{
    enum Kind { Http200, HttpNot200, Other };
    Kind kind = Other;
    int code = 0;
    QString message;
    // Where it happened (the path), for the log.
    QString context;
    // The service could not be reached (or the program knows it is out of reach).
    bool unreachable = false;

    static ApiError http200(int code, QString message);
    static ApiError httpNot200(int code, QString message);
    static ApiError other(QString message);
    static ApiError offline(QString message);

    QString toString() const;
};
