#include "string_util.h"

bool StringUtil::notEmpty(const std::optional<QString> &text)
{
    return text.has_value() && !text->isEmpty();
}
