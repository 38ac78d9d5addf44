#pragma once

#include <QString>
#include <optional>

class StringUtil
{
public:
    static bool notEmpty(const std::optional<QString> &text);
};
