/*
 * Wraps literals set at compile time, so both macros must expand to quoted strings.
 */
#include "platform/package_info.h"

QString PackageInfo::appName() const
{
    return QStringLiteral("Varuno");
}

QString PackageInfo::packageName() const
{
    return QStringLiteral(VARUNO_BUNDLE_ID);
}

QString PackageInfo::version() const
{
    return QStringLiteral(VARUNO_VERSION);
}
