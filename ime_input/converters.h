#pragma once

#include "ime_input/context.h"

#include <QChar>
#include <QList>
#include <QVarLengthArray>

#include <utility>

namespace ime {

// One or two code points, or none; the inline storage keeps a conversion free of heap use.
using Codes = QVarLengthArray<char16_t, 2>;
using Converter = Codes (*)(const Context &);

// The letter keys in their fixed order, 36 in all.
const QList<std::pair<QChar, Converter>> &converters();

// Null when the letter has no converter.
Converter converterFor(QChar letter);

} // namespace ime
