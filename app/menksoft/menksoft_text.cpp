/*
 * Offers QML and C++ one shared object for turning Menksoft text into Unicode, naming icon
 * controls and filling the clipboard. The QML engine gets the object through create(), which hands
 * out the same one as instance(). The methods keep no state between calls: conversion goes to
 * MenksoftConverter and the clipboard to ImeInputState.
 */
#include "menksoft/menksoft_text.h"

#include "component/ime_input_state.h"
#include "menksoft/menksoft_converter.h"

#include <QHash>
#include <QQmlEngine>

MenksoftText *MenksoftText::instance()
{
    // Made on the first call and never deleted, so the pointer outlives any QML engine that was
    // given it.
    static MenksoftText *self = new MenksoftText();
    return self;
}

MenksoftText *MenksoftText::create(QQmlEngine *, QJSEngine *)
{
    // An engine takes ownership of what a singleton factory returns unless told otherwise; it
    // would then delete the object at its own end, while instance() goes on returning the pointer.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

QString MenksoftText::toUnicode(const QString &menksoft)
{
    return MenksoftConverter::toUnicode(menksoft);
}

QString MenksoftText::controlName(const QString &key)
{
    // Only screen readers meet these, so they are kept in Unicode, not in Menksoft.
    static const QHash<QString, QString> names{
        {QStringLiteral("previous"), QStringLiteral("\u1821\u182E\u1826\u1828\u1821\u182C\u1822")},
        {QStringLiteral("next"), QStringLiteral("\u1833\u1820\u1837\u1820\u182D\u1820\u182C\u1822")},
        {QStringLiteral("play"), QStringLiteral("\u1832\u1823\u182D\u182F\u1820\u182D\u1824\u182F\u182C\u1824")},
        {QStringLiteral("pause"), QStringLiteral("\u1835\u1823\u182D\u1830\u1823\u182D\u1820\u182C\u1824")},
        {QStringLiteral("position"), QStringLiteral("\u182A\u1820\u1836\u1822\u1837\u1822")},
        {QStringLiteral("volume"), QStringLiteral("\u1833\u1820\u182D\u1824")},
        {QStringLiteral("play_mode"), QStringLiteral("\u182C\u1821\u182F\u182A\u1821\u1837\u1822")},
        {QStringLiteral("queue"), QStringLiteral("\u1835\u1822\u182D\u1830\u1820\u182D\u1820\u182F\u1832\u1820")},
        {QStringLiteral("back"), QStringLiteral("\u182A\u1824\u1834\u1820\u182C\u1824")},
        {QStringLiteral("help"), QStringLiteral("\u1832\u1824\u1830\u1820\u182F\u1820\u182E\u1835\u1822")},
        {QStringLiteral("minimize"), QStringLiteral("\u1835\u1822\u1835\u1822\u182D\u182F\u1821\u182C\u1826")},
        {QStringLiteral("maximize"),
         QStringLiteral("\u1832\u1823\u182E\u1823\u1837\u1820\u182D\u1824\u182F\u182C\u1824")},
        {QStringLiteral("restore"), QStringLiteral("\u1830\u1821\u1837\u182D\u1826\u182D\u1821\u182C\u1826")},
        {QStringLiteral("close"), QStringLiteral("\u182C\u1820\u182D\u1820\u182C\u1824")},
    };
    // value() leaves the shared table as it is when the key is missing.
    return names.value(key);
}

void MenksoftText::copy(const QString &menksoft)
{
    ImeInputState::putOnClipboard(menksoft);
}
